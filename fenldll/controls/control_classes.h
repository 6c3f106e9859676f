#pragma once

#include <functional>

#include <QString>
#include <QStringList>

#include "fenl_export.h"

class QWidget;

// Window classes by name. Every control of the library is a widget whose class name is
// its window class ("NumEdit", "WLCalendar", "BmpButton"); dialogs described by tables
// create their controls here by that name. Controls also carry the numeric control id
// their dialog or parent knows them by.

using ControlFactory = std::function<QWidget *(QWidget *parent)>;

// Registers a class: the class identifier (from 0xC000 up, 16 bits), or 0 when the name
// is empty, the factory is empty or the name is already registered.
FENL_EXPORT unsigned short SetWindowClass(const QString &className, ControlFactory factory);
// True when a class of that name exists (the library's own classes always do).
FENL_EXPORT bool IsWindowClass(const QString &className);
// A new control of the class, or nullptr for an unknown class.
FENL_EXPORT QWidget *CreateControl(const QString &className, QWidget *parent);
FENL_EXPORT QStringList WindowClassNames();

// Registers the five field classes "StrEdit", "NumEdit", "TimeEdit", "Button2" and
// "ComboBox2": 1 when all five are registered afterwards, 0 otherwise.
FENL_EXPORT int RegisterWindowsStandardClass();

// The control id of a widget (0 when none was given) and the child of a window with an id.
FENL_EXPORT void SetControlId(QWidget *control, int id);
FENL_EXPORT int ControlId(const QWidget *control);
FENL_EXPORT QWidget *FindControl(const QWidget *window, int id);

// The nearest ancestor (the widget itself not included) that implements T, or nullptr.
template <typename T>
T *FindAncestor(const QWidget *widget);

#include <QWidget>

template <typename T>
T *FindAncestor(const QWidget *widget)
{
    for (QWidget *w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (T *found = dynamic_cast<T *>(w))
            return found;
    }
    return nullptr;
}
