#pragma once

#include <functional>

#include <QString>

#include "platform/owner.h"

// The uninstallation ("wellog-setup --uninst" or "/uninst"): the two questions, the files
// of the system folder (every file except a setup program; "event" and "sound" with their
// folders), the shortcuts and the uninstall entry. The settings otherwise stay as they are.

// The uninstall entry of the machine-wide settings: its name and the command that removes
// the installation.
extern const char *const kUninstallNameValue;     // "UninstallDisplayName"
extern const char *const kUninstallCommandValue;  // "UninstallString"

// The removal deletes every user's diary: before anything is deleted, the backup is offered
// (the diary program's own backup of the system folder). The folder it goes into: the
// default is a folder in the user's documents.
QString DefaultUninstallBackupFolder();
using BackupFolderChoice = std::function<QString(const QString &proposed)>;  // empty: no backup

enum class UninstallOutcome { Done, Declined, Busy, BackupFailed, Incomplete };
// Runs every step; Busy (nothing removed) while a diary program holds the folder,
// BackupFailed (nothing removed) when the offered backup was wanted and did not finish,
// Incomplete when a file could not be deleted (the message names it). choose asks for the
// backup folder (none: the default folder).
UninstallOutcome Uninstall(Owner *owner, const BackupFolderChoice &choose = {});
