#pragma once

#include <cstdint>
#include <functional>

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include "fenl_export.h"

class QDialog;
class QWidget;

// Dialogs by name. Every dialog of the program is a QDialog whose object name is its
// template name ("IDD_EDIT"); it is made by a factory registered under that name and run
// modally with CreateModalDialog. Tests register a handler for a name to drive the
// dialog headlessly when it opens.

// Makes the dialog of a template; param is the caller's initial parameter.
using DialogFactory = std::function<QDialog *(QWidget *owner, std::intptr_t param)>;
// Registers (or, with an empty factory, removes) the factory of a template name.
FENL_EXPORT void RegisterDialog(const QString &templateName, DialogFactory factory);
FENL_EXPORT bool IsDialogRegistered(const QString &templateName);

// Runs the dialog of a template modally over owner: centred on owner (SetDialogPos), the
// month view of the diary window ignoring the mouse while it is open. Returns the value
// the dialog ended with (QDialog::done), or -1 when there is no such dialog.
FENL_EXPORT int CreateModalDialog(QWidget *owner, const QString &templateName, std::intptr_t param = 0);

// A test's hand on a dialog: called once the dialog is open and running modally. It may
// type, click and close the dialog; when it returns with the dialog still open, the
// dialog ends with the handler's result. A name with a handler but no factory gets a bare
// dialog of that name, so a test can stand in for a dialog of another part.
using DialogHandler = std::function<int(QDialog &dialog)>;
// Installs (or, with an empty handler, removes) the handler of a template name.
FENL_EXPORT void SetDialogHandler(const QString &templateName, DialogHandler handler);
FENL_EXPORT void ClearDialogHandlers();

// The outermost ancestor of window (window itself when it has no parent).
FENL_EXPORT QWidget *GetTopParent(QWidget *window);

// A dialog larger than the free area of its screen (owner's screen when given) shows its
// contents in a scrolling area of the size the screen allows, so that every field and
// button can be reached. True when it was too large. CreateModalDialog does this for every
// dialog it runs.
FENL_EXPORT bool FitDialogIntoScreen(QDialog *dialog, const QWidget *owner = nullptr);
// Where a dialog of size dialog is centred over the rectangle owner: halves of the
// difference, kept inside the owner's right and bottom edges, never negative.
FENL_EXPORT QPoint CentredDialogPosition(const QRect &owner, QSize dialog);
// Moves dialog there over owner (the desktop when owner is nullptr), keeping its size.
// Nonzero when the dialog was moved.
FENL_EXPORT int SetDialogPos(QWidget *owner, QWidget *dialog);
