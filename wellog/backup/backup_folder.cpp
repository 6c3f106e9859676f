/*
 * Decides whether a folder may serve as backup destination or restore source, and asks the user
 * before anything is overwritten. Typed text is first normalized by FolderOfText, then passes the
 * refusals of a Check function, then the questions of a Confirm function, which returns the folder
 * with a trailing separator or nullopt. Nothing is copied or cleared here; the only changes are a
 * newly created destination folder and the stored "BackupDir" setting. Overlap with the system
 * folder is judged on resolved paths.
 */
#include "wellog/backup/backup_folder.h"

#include <QDir>
#include <QFileInfo>

#include "platform/files.h"
#include "platform/settings.h"
#include "wellog/backup/backup_files.h"
#include "wellog/backup/backup_info.h"

const char *const kBackupFolderCaption = "バックアップ先について";
const char *const kRestoreFolderCaption = "リストア元について";
// Shown both when a file occupies the folder's path and when the folder cannot be created.
const char *const kCannotWriteBackupText =
    "指定されたバックアップ先にデータを保存することができません。\n"
    "お手数ですが書込み禁止になっていないかなど、確認してみてください。";

namespace {

void Tell(Owner *owner, const char *text, const char *caption)
{
    ShowOwnerMessage(owner, text, caption, MsgIcon::Warning);
}

// Numbers are not padded: 5 March 2024, 9:07 reads "2024年3月5日 9時7分".
QString SetTimeText(const BackupTime &t)
{
    return QStringLiteral("%1年%2月%3日 %4時%5分").arg(t.Year()).arg(t.Month()).arg(t.Day()).arg(t.Hour()).arg(t.Minute());
}

// The drive refusals shared by both dialogs: false after the message.
bool CheckDrive(Owner *owner, const QString &folder, const char *missing, const char *cdRom, const char *caption)
{
    switch (DriveKindOf(folder)) {
    case DriveKind::Missing:
        Tell(owner, missing, caption);
        return false;
    case DriveKind::CdRom:
        Tell(owner, cdRom, caption);
        return false;
    default:
        return true;
    }
}

}  // namespace

// Trims blanks and trailing slashes, so "/media/usb//" becomes "/media/usb". A lone "/" is kept,
// since chopping it would leave an empty path.
QString FolderOfText(const QString &text)
{
    QString folder = QDir::fromNativeSeparators(text.trimmed());
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

QString WithTrailingSeparator(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// Resolves links even for a folder that does not exist yet: it climbs to the nearest existing
// ancestor, makes that canonical and puts the absent parts back. If "/link" points to "/data" and
// "/link/a/b" is absent, the result is "/data/a/b".
QString ResolvedFolder(const QString &folder)
{
    QString existing = QDir::cleanPath(QDir(folder).absolutePath());
    QStringList missing;
    while (!QFileInfo::exists(existing)) {
        const QFileInfo info(existing);
        // At the root the parent equals the path itself; without this stop the loop would not end
        // if the root does not exist either.
        if (info.path() == existing)
            break;
        // The climb meets the innermost part first, so prepending restores the order from outer to
        // inner.
        missing.prepend(info.fileName());
        existing = info.path();
    }
    QString resolved = QFileInfo(existing).canonicalFilePath();
    // The canonical path is empty for something that does not exist; the cleaned absolute path
    // then has to do.
    if (resolved.isEmpty())
        resolved = existing;
    for (const QString &part : missing)
        resolved = QDir::cleanPath(resolved + u'/' + part);
    return resolved;
}

// Containment counts in both directions. With the system folder "/app/data", the folders "/app",
// "/app/data" and "/app/data/x" overlap it.
bool OverlapsSystemFolder(const QString &folder)
{
    const QString system = ResolvedFolder(SystemDir());
    const QString target = ResolvedFolder(folder);
    auto inside = [](const QString &inner, const QString &outer) {
        // The separator keeps the prefix test on whole folder names: "/app/data2" does not lie
        // inside "/app/data".
        return inner == outer || inner.startsWith(WithTrailingSeparator(outer));
    };
    return inside(target, system) || inside(system, target);
}

// Changes nothing on disk and asks nothing; the drive is tested first, so a missing drive gets its
// own message before any path is resolved.
bool CheckBackupDestination(Owner *owner, const QString &folder)
{
    if (!CheckDrive(owner, folder, "指定されたドライブは存在しません。\nバックアップ先をもう一度、確認してみて下さい。",
                    "ＣＤ－ＲＯＭドライブには保存できません。\nバックアップ先をもう一度、確認してみて下さい。",
                    kBackupFolderCaption))
        return false;
    // Compared as resolved folders: a trailing separator or a link must not let a backup
    // clear the live tables before copying them.
    if (OverlapsSystemFolder(folder)) {
        Tell(owner,
             "指定されたフォルダは、データフォルダと一致します。保存することはできません。\n"
             "バックアップ先フォルダを変更してください。",
             kBackupFolderCaption);
        return false;
    }
    return true;
}

// The destination is checked before the folder is created, so a refused place gets no new folder.
// Each "no" ends the whole confirmation with nullopt, and existing files are untouched throughout:
// the answers only give permission.
std::optional<QString> ConfirmBackupFolder(Owner *owner, const QString &text)
{
    const QString folder = FolderOfText(text);
    if (!CheckBackupDestination(owner, folder))
        return std::nullopt;
    if (!QFileInfo(folder).isDir()) {
        // Something exists here that is not a folder, so offering to create one would be
        // pointless.
        if (QFileInfo::exists(folder)) {
            Tell(owner, kCannotWriteBackupText, kBackupFolderCaption);
            return std::nullopt;
        }
        if (!AskOwner(owner, "指定されたフォルダは存在しません。\n新しくフォルダを作成しますか？", kBackupFolderCaption))
            return std::nullopt;
        if (!QDir().mkpath(folder)) {
            Tell(owner, kCannotWriteBackupText, kBackupFolderCaption);
            return std::nullopt;
        }
    }
    // At most one of the two erasure questions is asked: a readable information file gives the one
    // naming the set's time, otherwise leftover table and diary files are counted. An empty or new
    // folder goes straight to the last question.
    if (const auto info = ReadBackupInfo(folder)) {
        const QString question = QStringLiteral("指定されたバックアップ先は%1に保存されています。\n"
                                                "以前のデータは消去されますがよろしいですか？")
                                     .arg(SetTimeText(info->time));
        if (!AskOwner(owner, question.toStdString(), kBackupFolderCaption, MsgIcon::Question, 1))
            return std::nullopt;
    } else if (const qsizetype others = BackupFileNames(folder).size(); others > 0) {
        // A backup clears the *.DBF and *.DAT files of its folder: files that are no set
        // (another program's, or what a cut-short backup left) go only when the user agrees.
        const QString question = QStringLiteral("指定されたバックアップ先には、バックアップ以外のデータ（%1個の"
                                                "DBF・DATファイル）があります。\n"
                                                "これらのファイルは消去されますがよろしいですか？")
                                     .arg(others);
        if (!AskOwner(owner, question.toStdString(), kBackupFolderCaption, MsgIcon::Question, 1))
            return std::nullopt;
    }
    // Both values go into one arg call, so a "%1" or "%2" occurring in the drive text or folder
    // name is not taken for a placeholder.
    const QString confirm = QStringLiteral("%1の\n%2に保存します。\n\nよろしいですか？")
                                .arg(QString::fromUtf8(DriveKindText(DriveKindOf(folder))), WithTrailingSeparator(folder));
    if (!AskOwner(owner, confirm.toStdString(), kBackupFolderCaption))
        return std::nullopt;
    return WithTrailingSeparator(folder);
}

// The tests run from the outside in: drive, folder, overlap, information file, disk number. Each
// later one relies on the earlier ones, and the user sees only the first that fails.
bool CheckRestoreSource(Owner *owner, const QString &folder)
{
    if (!CheckDrive(owner, folder, "指定されたドライブは存在しません。\nリストア元をもう一度、確認してみて下さい。",
                    "ＣＤ－ＲＯＭドライブからはリストアできません。\nリストア元をもう一度、確認してみて下さい。",
                    kRestoreFolderCaption))
        return false;
    if (!QFileInfo(folder).isDir()) {
        Tell(owner, "指定されたフォルダは存在しません。\nリストア元をもう一度、確認してみて下さい。", kRestoreFolderCaption);
        return false;
    }
    // No set can lie there (a backup refuses it), and the restore's own folders are there.
    if (OverlapsSystemFolder(folder)) {
        Tell(owner,
             "指定されたフォルダは、データフォルダと一致します。リストアすることはできません。\n"
             "リストア元フォルダを変更してください。",
             kRestoreFolderCaption);
        return false;
    }
    const auto info = ReadBackupInfo(folder);
    if (!info) {
        Tell(owner, "指定されたリストア元にはデータは存在しませんでした。\nリストア元をもう一度、確認してみて下さい。",
             kRestoreFolderCaption);
        return false;
    }
    // A restore has to start with the first disk of a set. If the information file says 3, the
    // message names disk 3 and asks for disk 1.
    if (info->disk != 1) {
        const QString text =
            QStringLiteral("指定されたリストア元は %1枚目のフロッピーです。\n1枚目のフロッピーを入れて下さい。").arg(info->disk);
        ShowOwnerMessage(owner, text.toStdString(), kRestoreFolderCaption, MsgIcon::Warning);
        return false;
    }
    return true;
}

// Two questions follow the checks: the first warns that all present data will be replaced and
// gives the time of the set, the second names drive and folder. Both must be agreed to before the
// folder is returned.
std::optional<QString> ConfirmRestoreFolder(Owner *owner, const QString &text)
{
    const QString folder = FolderOfText(text);
    if (!CheckRestoreSource(owner, folder))
        return std::nullopt;
    const auto info = ReadBackupInfo(folder);
    const QString question = QStringLiteral("指定されたリストア元は%1に保存されています。\n"
                                            "リストアするとパソコンにあるダイエットの全データは消えて、"
                                            "リストア元のデータに差し変わります。\n\nよろしいですか？")
                                 .arg(SetTimeText(info->time));
    if (!AskOwner(owner, question.toStdString(), kRestoreFolderCaption, MsgIcon::Question, 1))
        return std::nullopt;
    const QString confirm = QStringLiteral("%1の\n%2からリストアします。\n\nよろしいですか？")
                                .arg(QString::fromUtf8(DriveKindText(DriveKindOf(folder))), WithTrailingSeparator(folder));
    if (!AskOwner(owner, confirm.toStdString(), kRestoreFolderCaption))
        return std::nullopt;
    return WithTrailingSeparator(folder);
}

// The setting counts only if it was read successfully and is not empty; otherwise a removable
// medium is proposed. The stored folder is not checked for existence here, as that is left to the
// confirmation.
QString InitialBackupFolder()
{
    std::string stored;
    if (GetSettingsValue(SettingsScope::User, "BackupDir", stored) == 1 && !stored.empty())
        return QString::fromStdString(stored);
    return FirstRemovableMedium();
}

// Backup and restore share this one setting, so the folder last accepted in either dialog is what
// the next one proposes.
void StoreBackupFolder(const QString &folderWithSeparator)
{
    SetSettingsValue(SettingsScope::User, "BackupDir", folderWithSeparator.toStdString());
}
