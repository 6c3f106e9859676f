#pragma once

#include <QSize>
#include <QString>

#include "fenl_export.h"

// The library's own pictures: the buttons of the date bar, the month view and the month
// and year selectors. Single pictures: "CALENDAR", "TODAY", "CLOSE", "LEFT3", "RIGHT3",
// "MONTH", "YEAR". Three-state sets (stem + "_DEF", "_OVER", "_PUSH"): "LEFT1", "LEFT2",
// "LEFT4", "RIGHT1", "RIGHT2", "RIGHT4". Single pictures sit one pixel inside their
// flat button, whose edge the button draws itself; the three-state pictures fill their
// button and carry their own edge. Backgrounds are transparent, so the button face of
// the colour scheme shows through.

// Adds the calendar pictures to the picture store. The store calls this itself on first
// use; calling it again changes nothing.
void RegisterCalendarPictures();

// The size of a calendar picture; an empty size for a name that is not one.
FENL_EXPORT QSize CalendarPictureSize(const QString &name);
