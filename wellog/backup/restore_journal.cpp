/*
 * Records which files a restore replaces and adds, and uses that record to undo a restore that
 * stopped. The folder "Restore.Before" is the sign of an unfinished restore:
 * RepairInterruptedRestore looks for it, reads the journal in it, removes the added files, copies
 * the kept ones back and deletes the folder last. When the undo fails the folder stays, so the
 * originals survive and the repair can be tried again.
 */
#include "wellog/backup/restore_journal.h"

#include <optional>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/files.h"
#include "wellog/backup/backup_files.h"
#include "wellog/backup/backup_run.h"

namespace {

const char *const kJournalName = "Restore.Journal";
const char *const kJournalHead = "wellog restore 1";
const char *const kReplaced = "replaced";
const char *const kAdded = "added";

// The journal's lists; nothing when it is damaged or names a file outside the system folder.
std::optional<RestoreChanges> ReadRestoreJournal(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    if (lines.isEmpty() || lines.front() != QLatin1String(kJournalHead))
        return std::nullopt;
    RestoreChanges changes;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // For the kind "replaced", a tab and the name A.DBF, the tab is at 8 and the name starts
        // at 9.
        const qsizetype tab = lines[i].indexOf(u'\t');
        const QString kind = lines[i].left(tab);
        const QString name = lines[i].mid(tab + 1);
        // Names from the journal are deleted and overwritten in the system folder, so a path or
        // dot name must not get through. One bad line rejects the whole journal, because half a
        // list would undo half a restore.
        if (tab < 0 || name.isEmpty() || name.contains(u'/') || name == QLatin1String("..") || name == QLatin1String("."))
            return std::nullopt;
        if (kind == QLatin1String(kReplaced))
            changes.replaced << name;
        else if (kind == QLatin1String(kAdded))
            changes.added << name;
        else
            return std::nullopt;
    }
    return changes;
}

}  // namespace

WriteResult WriteRestoreJournal(const QString &before, const RestoreChanges &changes)
{
    QString text = QLatin1String(kJournalHead) + u'\n';
    for (const QString &name : changes.replaced)
        text += QLatin1String(kReplaced) + u'\t' + name + u'\n';
    for (const QString &name : changes.added)
        text += QLatin1String(kAdded) + u'\t' + name + u'\n';
    // A journal cut at a line end would still read as valid, with files left out; the atomic write
    // prevents that.
    return WriteFileAtomically(QDir(before).filePath(QLatin1String(kJournalName)), text.toUtf8());
}

// Goes on after a failure and returns the names that could not be put back. The kept files are
// copied, not moved, so the call can be repeated with the same lists.
QStringList PutBackRestore(const QString &system, const QString &before, const RestoreChanges &changes)
{
    QStringList failed;
    for (const QString &name : changes.added) {
        const QString target = QDir(system).filePath(name);
        // An added file that is not there had not been put in place yet, and is no failure.
        if (QFileInfo::exists(target) && !QFile::remove(target))
            failed << name;
    }
    for (const QString &name : changes.replaced) {
        if (!CopyPieces({{QDir(before).filePath(name)}}, QDir(system).filePath(name)).Ok())
            failed << name;
    }
    return failed;
}

bool RestoreLeftHalfWay()
{
    return QFileInfo(QDir(SystemDir()).filePath(QLatin1String(kRestoreBeforeName))).isDir();
}

RestoreRepair RepairInterruptedRestore()
{
    const QString system = SystemDir();
    const QString before = QDir(system).filePath(QLatin1String(kRestoreBeforeName));
    if (!RestoreLeftHalfWay())
        return {};
    const QString journal = QDir(before).filePath(QLatin1String(kJournalName));
    // Without a journal the restore stopped while it kept the files: none was replaced yet.
    if (!QFileInfo::exists(journal)) {
        QDir(before).removeRecursively();
        return {RestoreRepair::Kind::Removed, {}};
    }
    const QString kept = QStringLiteral("元のデータは、データフォルダの「%1」フォルダに残っています。").arg(QLatin1String(kRestoreBeforeName));
    const auto changes = ReadRestoreJournal(journal);
    if (!changes)
        return {RestoreRepair::Kind::Failed,
                QStringLiteral("前回のリストアが途中で終わっていましたが、その記録が読めないため、リストア前のデータに戻せませんでした。") + kept};
    // A copy the restore was writing when it stopped must not be taken for a file of its own.
    const QStringList targets = changes->replaced + changes->added;
    for (const QString &name : QDir(system).entryList(QDir::Files | QDir::Hidden)) {
        // Cutting the last 11 characters leaves the name of the file being written; only when the
        // journal lists it is the copy removed, so other temporary files stay.
        if (IsWriteTemporaryName(name) && targets.contains(name.chopped(11)))
            QFile::remove(QDir(system).filePath(name));
    }
    const QStringList failed = PutBackRestore(system, before, *changes);
    if (!failed.isEmpty())
        return {RestoreRepair::Kind::Failed,
                QStringLiteral("前回のリストアが途中で終わっていましたが、「%1」をリストア前のデータに戻せませんでした。")
                        .arg(failed.join(QStringLiteral("」「"))) + kept};
    // Reached only with every file back in place; until then the next repair finds the folder and
    // starts over.
    QDir(before).removeRecursively();
    return {RestoreRepair::Kind::PutBack, QStringLiteral("前回のリストアが途中で終わっていたため、リストア前のデータに戻しました。")};
}
