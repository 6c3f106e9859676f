/*
 * Builds the backup variant of the shared folder dialog by filling a FolderDialogTexts with its
 * wording, help topic and confirm function. Layout, browsing and storing the folder all happen in
 * FolderDialog.
 */
#include "wellog/backup/backup_dialog.h"

#include "wellog/backup/backup_dialogs_ui.h"
#include "wellog/backup/backup_folder.h"
#include "wellog/resources/dialog_names.h"

QDialog *CreateBackupDialog(QWidget *parent)
{
    FolderDialogTexts texts;
    texts.name = dialog_name::IDD_DATA_BACKUP;
    texts.title = QStringLiteral("バックアップ");
    texts.lines = {QStringLiteral("システムで使用されている全てのバックアップできます。"),
                   QStringLiteral("大切なデータを保護するためにも定期的に行って下さい。")};
    texts.notesTitle = QStringLiteral("バックアップの注意点");
    texts.notes = QStringLiteral("フロッピーディスク、ハードディスク、USBメモリ、MOなどに保存できます。"
                                 "CD-R/RW、DVDには保存できません。\n"
                                 "フロッピーディスクに保存する場合は、フォーマット済みのフロッピーディスクを"
                                 "2～3枚ご用意ください。");
    texts.fieldLabel = QStringLiteral("ﾊﾞｯｸｱｯﾌﾟ先");
    texts.startText = QStringLiteral("ﾊﾞｯｸｱｯﾌﾟ開始");
    texts.pickerTitle = QStringLiteral("バックアップ先フォルダを選択してください。");
    texts.helpTopic = QStringLiteral("backup_restore/backup");
    // The start button runs this check; the dialog closes only when it returns a folder, so every
    // refusal and question about the destination belongs there.
    texts.confirm = ConfirmBackupFolder;
    return new FolderDialog(parent, std::move(texts));
}
