#pragma once

#include <optional>

#include <QString>

#include "platform/owner.h"
#include "wellog/backup/backup_medium.h"

// The folder a backup goes to or a restore comes from: its checks and the confirmations
// of the two dialogs.

// The field's text as a folder path: spaces around it cut, '\' read as '/', no trailing
// separator (except for "/").
QString FolderOfText(const QString &text);
// The folder with its trailing separator, as "BackupDir" keeps it.
QString WithTrailingSeparator(const QString &folder);

// The folder with symbolic links, "." and ".." resolved; the part that does not exist yet
// is appended to its nearest existing folder.
QString ResolvedFolder(const QString &folder);
// True when folder is the system folder, lies inside it or holds it, after resolving both.
bool OverlapsSystemFolder(const QString &folder);

// The checks of "ﾊﾞｯｸｱｯﾌﾟ開始" in order, each message with the caption "バックアップ先について":
// the drive exists and is no CD-ROM drive; the folder is not the system folder (nor inside
// it nor holding it); a missing folder is created when the user agrees; an earlier set, or
// *.DBF and *.DAT files that are no set, are replaced when the user agrees (No preselected);
// the drive and folder are confirmed. The folder with its
// trailing separator when everything was agreed, nothing when the dialog stays open.
std::optional<QString> ConfirmBackupFolder(Owner *owner, const QString &text);
// The same checks of "リストア開始" (caption "リストア元について"): the drive and folder
// exist, the folder holds the first medium of a set, and the user agrees twice.
std::optional<QString> ConfirmRestoreFolder(Owner *owner, const QString &text);

// The refusals of a backup folder that need no question (the first three checks above);
// true when the folder may be used, after the message otherwise.
bool CheckBackupDestination(Owner *owner, const QString &folder);
// The refusals of a restore source (drive, folder, information file, first medium).
bool CheckRestoreSource(Owner *owner, const QString &folder);

// "BackupDir" (per user) and what the dialogs show without it: the first mounted
// removable medium, else nothing.
QString InitialBackupFolder();
void StoreBackupFolder(const QString &folderWithSeparator);

extern const char *const kBackupFolderCaption;   // "バックアップ先について"
extern const char *const kRestoreFolderCaption;  // "リストア元について"
extern const char *const kCannotWriteBackupText;
