#pragma once

#include <functional>

#include <QString>

#include "platform/owner.h"
#include "wellog/backup/backup_run.h"

// Steps that the backup and the restore run share.

enum class AbortKind { Backup, Restore };

// "バックアップを中断します。…" or "リストアを中断します。…" with the caption "中断", No
// preselected: true when the user wants to abort.
bool ConfirmAbort(Owner *owner, AbortKind kind);

// Called between chunks: handles the waiting events; true when the run is to stop, because
// the user pressed "中断" and confirmed it, or the session is ending.
bool AskToAbort(Owner *owner, BackupProgress *progress, AbortKind kind);

// The frame of a backup or restore run: the folder's refusals (check), then run on the
// medium (a LocalMedium of folder when none is given), the progress display ended however
// the run ends, and the success message (doneText, doneCaption) when it is done.
struct RunFrame
{
    bool (*check)(Owner *owner, const QString &folder);
    const char *doneText;
    const char *doneCaption;
};
BackupOutcome RunOnMedium(Owner *owner, const QString &folder, BackupProgress *progress, BackupMedium *medium,
                          const RunFrame &frame, const std::function<BackupOutcome(BackupMedium &)> &run);
