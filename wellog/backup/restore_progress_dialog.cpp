/*
 * Runs a restore while a progress dialog shows it; the dialog is a local object, so it is gone
 * once the outcome returns.
 */
#include "wellog/backup/restore_progress_dialog.h"

#include "wellog/backup/backup_dialogs_ui.h"
#include "wellog/resources/dialog_names.h"

BackupOutcome RunRestoreWithProgress(QWidget *parent, Owner *owner, const QString &folder)
{
    ProgressDialog progress(parent, dialog_name::IDD_DATA_RESTORE2, QStringLiteral("リストア"),
                            QStringLiteral("リストア中です。"), QStringLiteral("しばらくお待ちください・・・"));
    return RunRestore(owner, folder, &progress);
}
