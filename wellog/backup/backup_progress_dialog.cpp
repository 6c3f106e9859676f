/*
 * Keeps a progress dialog on the stack for one RunBackup call, which reports to it through the
 * pointer and returns its outcome unchanged.
 */
#include "wellog/backup/backup_progress_dialog.h"

#include "wellog/backup/backup_dialogs_ui.h"
#include "wellog/resources/dialog_names.h"

BackupOutcome RunBackupWithProgress(QWidget *parent, Owner *owner, const QString &folder)
{
    ProgressDialog progress(parent, dialog_name::IDD_DATA_BACKUP2, QStringLiteral("バックアップ"),
                            QStringLiteral("バックアップ中です。"), QStringLiteral("しばらくお待ちください・・・。"));
    return RunBackup(owner, folder, &progress);
}
