#pragma once

#include "platform/owner.h"

class QBoxLayout;
class QDialog;
class QPushButton;

// Asks the installation's abort question (the dialog's own wording); true when the user
// confirms with OK.
bool ConfirmAbortInstall(Owner *owner, const char *question);

// Adds the setup dialogs' button row "続行" (default) and "中断" to layout. "中断" asks
// question and rejects dialog once confirmed. Returns "続行" for the caller to connect.
QPushButton *AddContinueAbortRow(QDialog *dialog, QBoxLayout *layout, Owner *owner, const char *question);
