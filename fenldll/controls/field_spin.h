#pragma once

#include "fenl_export.h"

class QSpinBox;
class QWidget;

// The small up-down control beside a field of a dialog. It never takes the focus: the
// dialog's code moves it along with what is typed, and its steps change the field.
FENL_EXPORT QSpinBox *MakeFieldSpin(QWidget *parent, int low, int high);
// Moves a spin without running its reaction.
FENL_EXPORT void SetFieldSpin(QSpinBox *spin, int position);
