/*
 * Removes the installation after two confirmations, offering a backup before the first file goes.
 * Uninstall leads the way: OfferBackup can still end the run with nothing deleted, then
 * DeleteFiles empties the release subfolders and last the system folder itself. The program's lock
 * is held from before the backup until the subfolders are done. A file that cannot be deleted does
 * not stop the run; its path is collected, and the shortcuts and settings entries are removed all
 * the same.
 */
#include "setup/uninstall_steps.h"

#include <optional>

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>

#include "platform/files.h"
#include "platform/settings.h"
#include "setup/desktop_entries.h"
#include "setup/install_steps.h"
#include "wellog/backup/backup_run.h"

const char *const kUninstallNameValue = "UninstallDisplayName";
const char *const kUninstallCommandValue = "UninstallString";

namespace {

const char *const kRemoveCaption = "削除の確認";

// Compares the whole name without regard to case, so "SETUP.EXE" is kept but "setup.exe.bak" is
// not.
bool IsSetupProgram(const QString &name)
{
    return name.compare(QStringLiteral("setup.exe"), Qt::CaseInsensitive) == 0
           || name.compare(QStringLiteral("wellog-setup"), Qt::CaseInsensitive) == 0;
}

// Deletes the files of folder (keeping a setup program); the names that stayed go to failed.
void DeleteFiles(const QString &folder, bool keepSetup, QStringList &failed)
{
    const QDir dir(folder);
    // Hidden and system files are asked for by name, since QDir leaves them out otherwise.
    // Subfolders are not entered.
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (keepSetup && IsSetupProgram(name))
            continue;
        if (!QFile::remove(dir.filePath(name)))
            failed << dir.filePath(name);
    }
}

// The backup before the diaries go: nothing when the removal may go on, else its outcome.
std::optional<UninstallOutcome> OfferBackup(Owner *owner, const QString &folder, const BackupFolderChoice &choose)
{
    const QString question =
        QStringLiteral("「%1」ﾌｫﾙﾀﾞにある、すべてのユーザーのダイエット日記も削除されます。\n"
                       "削除の前に、日記のバックアップを作成しますか？")
            .arg(folder);
    if (ShowOwnerMessage(owner, question.toStdString(), kRemoveCaption, MsgIcon::Question, MsgButtons::YesNo, 0)
        != MsgResult::Yes)
        return std::nullopt;
    const QString proposed = DefaultUninstallBackupFolder();
    // Without a chooser the proposed folder is used as it is.
    const QString target = choose ? choose(proposed) : proposed;
    // An empty path from the chooser ends the whole removal, not just the backup; nothing has been
    // deleted yet.
    if (target.isEmpty())
        return UninstallOutcome::Declined;
    if (RunBackup(owner, target) == BackupOutcome::Done)
        return std::nullopt;
    ShowOwnerMessage(owner, "バックアップが完了しなかったため、削除を中止しました。", kRemoveCaption, MsgIcon::Warning);
    return UninstallOutcome::BackupFailed;
}

}  // namespace

QString DefaultUninstallBackupFolder()
{
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath();
    return documents + QStringLiteral("/ウェルログ2007のバックアップ");
}

UninstallOutcome Uninstall(Owner *owner, const BackupFolderChoice &choose)
{
    if (ShowOwnerMessage(owner, "ウェルログ2007をパソコンから削除します。\nよろしいですか？", kRemoveCaption,
                         MsgIcon::Question, MsgButtons::OkCancel, 1) != MsgResult::Ok)
        return UninstallOutcome::Declined;
    const QString folder = SystemDir();
    if (ShowOwnerMessage(owner, "削除を開始します。よろしいですか？", kRemoveCaption, MsgIcon::Question,
                         MsgButtons::OkCancel, 1) != MsgResult::Ok)
        return UninstallOutcome::Declined;

    QStringList failed;
    if (!folder.isEmpty() && QDir(folder).exists()) {
        // A diary program still running would write its diary back into the emptied folder.
        QLockFile lock(QDir(folder).filePath(QStringLiteral("wellog.lock")));
        // Zero turns off Qt's age limit for locks, so a diary program left open for hours still
        // counts as running.
        lock.setStaleLockTime(0);
        if (!lock.tryLock(0)) {
            ShowOwnerMessage(owner, "ウェルログが起動しています。\nウェルログを終了してから削除してください。", kRemoveCaption,
                             MsgIcon::Warning);
            return UninstallOutcome::Busy;
        }
        // Any outcome returned here ends the run before the first deletion, and the lock's
        // destructor releases it.
        if (const auto backup = OfferBackup(owner, folder, choose))
            return *backup;
        for (const char *sub : kReleaseSubfolders) {
            const QString path = QDir(folder).filePath(QString::fromLatin1(sub));
            DeleteFiles(path, false, failed);
            // The help window keeps its search index in a folder of its own there.
            QDir(QDir(path).filePath(QStringLiteral(".wellog"))).removeRecursively();
            // rmdir removes only an empty folder, so one with a file that could not be deleted
            // stays.
            QDir().rmdir(path);
        }
        // Unlocking deletes wellog.lock. It must come before the next line, which would otherwise
        // meet the lock file, still held, among the files to delete.
        lock.unlock();
        DeleteFiles(folder, true, failed);
    }
    RemoveShortcuts();
    RemoveSettingsValue(SettingsScope::Machine, kUninstallNameValue);
    RemoveSettingsValue(SettingsScope::Machine, kUninstallCommandValue);

    if (!failed.isEmpty()) {
        ShowOwnerMessage(owner, "次のファイルを削除できませんでした。\n" + failed.join(QLatin1Char('\n')).toStdString(),
                         kRemoveCaption, MsgIcon::Warning);
        return UninstallOutcome::Incomplete;
    }
    const QString done = QStringLiteral("ウェルログ2007は削除されました。\n"
                                        "但し、「%1」ﾌｫﾙﾀﾞにｾｯﾄｱｯﾌﾟﾌﾟﾛｸﾞﾗﾑが残っておりいますので、お手数ですが\n"
                                        "ﾌｫﾙﾀﾞごと手動で削除してください。ご不明な場合、削除しないでも構いません。")
                             .arg(folder);
    ShowOwnerMessage(owner, done.toStdString(), "削除の完了", MsgIcon::Information);
    return UninstallOutcome::Done;
}
