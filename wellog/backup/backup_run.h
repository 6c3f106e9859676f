#pragma once

#include <cstdint>

#include <QString>

#include "platform/owner.h"
#include "wellog/backup/backup_medium.h"

// Backing up every table and data file of the system folder into another folder, and
// bringing such a set back.

// The progress seam: the progress dialog shows the file being copied and the bytes done;
// tests and scripts pass none.
class BackupProgress
{
public:
    virtual ~BackupProgress();
    // A run (or, in a restore, one medium) of totalBytes starts.
    virtual void Begin(std::int64_t totalBytes) = 0;
    virtual void SetFile(const QString &name) = 0;
    virtual void SetBytes(std::int64_t done) = 0;
    // Handles the waiting events; true when the user pressed "中断" since the last call.
    virtual bool AbortPressed() = 0;
    // The run is over (finished, failed or aborted).
    virtual void End() = 0;
};

enum class BackupOutcome {
    Done,     // every file copied and verified; the success message was shown
    Refused,  // the folder may not be used; the message said why; nothing was changed
    Aborted,  // the user aborted
    Failed,   // a file could not be read or written; the message said which
};

// Backs up every *.DBF and *.DAT file of the system folder into folder (created when
// missing), after deleting the *.DBF and *.DAT files of an earlier set there. A folder that
// is, holds or lies inside the system folder is refused. Each medium's information file
// is written only after its files were written and read back, so an aborted or failed set
// is never taken for a whole one. Files that do not fit a changeable medium go on on the
// next one after the medium-change question. medium: nullptr for the folder as it is
// (LocalMedium). The owner answers the questions; with a null owner nothing is shown,
// every question counts as yes and a full medium fails the backup.
BackupOutcome RunBackup(Owner *owner, const QString &folder, BackupProgress *progress = nullptr,
                        BackupMedium *medium = nullptr);

// Restores the set whose first medium is folder: all media are collected into
// "Restore.Temp" in the system folder and checked (the file count of the information
// file, every table opens, every diary decodes); the files they replace are kept in
// "Restore.Before" until each restored file is in place. Any failure or abort leaves the
// system folder as it was. Files of the system folder that are not in the set stay. A
// journal in "Restore.Before" lists what is replaced and added, so that a restore that stops
// half-way is undone at the next start, or by the next restore before it begins (which
// stops when that cannot be done whole).
BackupOutcome RunRestore(Owner *owner, const QString &folder, BackupProgress *progress = nullptr,
                         BackupMedium *medium = nullptr);

extern const char *const kRestoreTempName;    // "Restore.Temp"
extern const char *const kRestoreBeforeName;  // "Restore.Before"
