/*
 * Builds the restore dialog by filling in the texts of a FolderDialog and giving it
 * ConfirmRestoreFolder as its check.
 */
#include "wellog/backup/restore_dialog.h"

#include "wellog/backup/backup_dialogs_ui.h"
#include "wellog/backup/backup_folder.h"
#include "wellog/resources/dialog_names.h"

QDialog *CreateRestoreDialog(QWidget *parent)
{
    FolderDialogTexts texts;
    texts.name = dialog_name::IDD_DATA_RESTORE;
    texts.title = QStringLiteral("リストア");
    texts.lines = {QStringLiteral("バックアップで保存したデータをリストア（復帰）できます。"),
                   QStringLiteral("パソコン側のダイエットの全データは、リストアデータに差し変わります。")};
    texts.fieldLabel = QStringLiteral("リストア元");
    texts.startText = QStringLiteral("リストア開始");
    texts.pickerTitle = QStringLiteral("リストア元フォルダを選択してください。");
    texts.helpTopic = QStringLiteral("backup_restore/restore");
    texts.confirm = ConfirmRestoreFolder;
    // texts is moved from and must not be used afterwards; the caller gets a new dialog with the
    // given parent.
    return new FolderDialog(parent, std::move(texts));
}
