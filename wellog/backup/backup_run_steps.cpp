/*
 * Wraps a run in its refusal check, progress end and success message, and holds the abort question
 * that copying asks between chunks. RunOnMedium leaves the work itself to the callback it is
 * given.
 */
#include "wellog/backup/backup_run_steps.h"

#include <memory>

#include "wellog/backup/backup_folder.h"

bool ConfirmAbort(Owner *owner, AbortKind kind)
{
    const char *text = kind == AbortKind::Backup ? "バックアップを中断します。\n\nよろしいですか？"
                                                 : "リストアを中断します。\n\nよろしいですか？";
    return AskOwner(owner, text, "中断", MsgIcon::Question, 1);
}

bool AskToAbort(Owner *owner, BackupProgress *progress, AbortKind kind)
{
    // The program is ending: there is nobody left to ask.
    if (owner && owner->PumpMessages())
        return true;
    // The order matters: AbortPressed also handles the waiting events, and the question comes up
    // only after a press.
    return progress && progress->AbortPressed() && ConfirmAbort(owner, kind);
}

BackupOutcome RunOnMedium(Owner *owner, const QString &folder, BackupProgress *progress, BackupMedium *medium,
                          const RunFrame &frame, const std::function<BackupOutcome(BackupMedium &)> &run)
{
    // A given medium's own folder wins over the folder argument.
    const QString path = FolderOfText(medium ? medium->Folder() : folder);
    if (!frame.check(owner, path))
        return BackupOutcome::Refused;
    std::unique_ptr<BackupMedium> local;
    if (!medium) {
        local = std::make_unique<LocalMedium>(path);
        medium = local.get();
    }
    const BackupOutcome outcome = run(*medium);
    // Comes before the success message, so the display has ended when the user reads it.
    if (progress)
        progress->End();
    if (outcome == BackupOutcome::Done)
        ShowOwnerMessage(owner, frame.doneText, frame.doneCaption, MsgIcon::Information);
    return outcome;
}
