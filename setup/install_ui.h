#pragma once

#include <QString>

#include "setup/install_steps.h"

// The installation with its windows: the permission probe, "IDD_WELCOME", the upgrade
// questions or "IDD_SETINSTDIR", the copy under "INSTINFO04", the shortcuts and the
// settings. finishMessage adds step 9's closing message (wellog-setup shows it; the diary
// program's first start goes straight on to the diary). True when everything was done.
bool RunInstallWithDialogs(Owner *owner, const QString &source, const InstalledPrograms &programs, bool finishMessage);

// Registers the three dialogs by their template names (idempotent).
void RegisterSetupDialogs();
