#pragma once

#include <QString>

#include "platform/owner.h"

struct InstalledPrograms;

// The shortcuts of an installation are desktop entries: the program, the home page and the
// user guide (userguide.pdf of the installation folder) in the user's applications folder ($XDG_DATA_HOME/applications), the program on the desktop
// folder (xdg-user-dir DESKTOP). The program's entry there is named like the package's
// ("wellog.desktop"), so that it stands in for it in the menu instead of doubling it.

// The user's applications folder and desktop folder.
QString ApplicationsFolder();
QString DesktopFolder();

// Creates the entries (the desktop one only when the desktop folder exists, the user guide's
// only when the installation holds the guide). A
// failure is told in one message; the installation goes on without that shortcut.
void CreateShortcuts(Owner *owner, const QString &installFolder, const InstalledPrograms &programs);
// Removes the entries CreateShortcuts makes.
void RemoveShortcuts();
// Removes the entries of an older generation of the program.
void RemoveOlderShortcuts();

// The files of the entries.
QString ProgramEntryPath();
QString HomePageEntryPath();
QString UserGuideEntryPath();
QString DesktopEntryPath();  // empty without a desktop folder
