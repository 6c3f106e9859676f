/*
 * Restores a backup set in stages, so that the system folder is touched only after the whole set
 * has been collected and checked. Run first has an interrupted earlier restore undone, then
 * gathers the files of one medium after another in "Restore.Temp", where CheckCollected examines
 * them. PutInPlace then copies the files about to be replaced to "Restore.Before", writes the
 * journal and only after that changes the system folder. The stages share m_collected, the names
 * gathered so far, and m_placed, the changes RollBack has to undo. Any outcome other than Done
 * ends the sequence.
 */
#include "wellog/backup/backup_run.h"


#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/files.h"
#include "wellog/backup/backup_files.h"
#include "wellog/backup/backup_folder.h"
#include "wellog/backup/backup_info.h"
#include "wellog/backup/backup_run_steps.h"
#include "wellog/backup/restore_journal.h"

const char *const kRestoreTempName = "Restore.Temp";
const char *const kRestoreBeforeName = "Restore.Before";

namespace {

const char *const kRestoreCaption = "リストア";

// A folder of the restore's own inside the system folder, emptied.
bool FreshFolder(const QString &path)
{
    // Leftovers that cannot be removed count as a failure, because files of an earlier run would
    // otherwise mix with those of this one.
    QDir dir(path);
    if (dir.exists() && !dir.removeRecursively())
        return false;
    return QDir().mkpath(path);
}

// One object serves one run: m_collected and m_placed start empty and only grow. The medium is
// held by reference and has to outlive the object.
class RestoreRun
{
public:
    RestoreRun(Owner *owner, BackupProgress *progress, BackupMedium &medium)
        : m_owner(owner), m_progress(progress), m_medium(medium), m_system(SystemDir()),
          m_temp(QDir(m_system).filePath(QLatin1String(kRestoreTempName))),
          m_before(QDir(m_system).filePath(QLatin1String(kRestoreBeforeName)))
    {
    }

    BackupOutcome Run();

private:
    BackupOutcome Collect();
    BackupOutcome NextMedium(int disk);
    BackupOutcome CheckCollected();
    BackupOutcome PutInPlace();
    bool RollBack();
    BackupOutcome Fail(const std::string &text);
    CopyTick Ticker(std::int64_t base);

    Owner *m_owner;
    BackupProgress *m_progress;
    BackupMedium &m_medium;
    // m_system has to stay declared before the other two: members are initialised in the order of
    // declaration, and both paths are built from it.
    QString m_system, m_temp, m_before;
    BackupInfo m_info;
    QStringList m_collected;
    // What PutInPlace changed so far: the files replaced (kept in m_before) and those added.
    RestoreChanges m_placed;
};

// Returns Failed after the message, so that a caller can report and leave in one statement.
BackupOutcome RestoreRun::Fail(const std::string &text)
{
    ShowOwnerMessage(m_owner, text, kRestoreCaption, MsgIcon::Warning);
    return BackupOutcome::Failed;
}

// Makes the callback that ties one copy to the progress of the whole stage. base is what the files
// before it amounted to: with 500 bytes done, a tick of 40 shows 540. The callback returns false
// to stop the copy, which the callers then see as Aborted. It captures this, so it must not
// outlive the run.
CopyTick RestoreRun::Ticker(std::int64_t base)
{
    return [this, base](std::int64_t bytes) {
        if (m_progress)
            m_progress->SetBytes(base + bytes);
        return !AskToAbort(m_owner, m_progress, AbortKind::Restore);
    };
}

// Copies the files of the medium now inserted into m_temp. It runs once for each medium, and the
// progress begins anew each time with the total of that medium.
BackupOutcome RestoreRun::Collect()
{
    const QString folder = m_medium.Folder();
    const QStringList names = BackupFileNames(folder);
    std::int64_t total = 0;
    for (const QString &name : names)
        total += QFileInfo(QDir(folder).filePath(name)).size();
    if (m_progress)
        m_progress->Begin(total);
    std::int64_t done = 0;
    for (const QString &name : names) {
        if (m_progress)
            m_progress->SetFile(name);
        const QString source = QDir(folder).filePath(name);
        // A file split by the backup continues the part collected from the previous medium.
        const QString collected = FindInFolder(m_temp, name);
        // For a continued file the part already in m_temp is the first piece and also the target,
        // so the new part is appended to it. The order of the pieces is the order of the bytes in
        // the joined file.
        std::vector<CopyPiece> pieces;
        if (!collected.isEmpty())
            pieces.push_back({collected});
        pieces.push_back({source});
        const CopyOutcome copied =
            CopyPieces(pieces, collected.isEmpty() ? QDir(m_temp).filePath(name) : collected, Ticker(done));
        switch (copied.kind) {
        case CopyOutcome::Kind::Done:
            break;
        case CopyOutcome::Kind::Aborted:
            return BackupOutcome::Aborted;
        case CopyOutcome::Kind::ReadFailed:
            return Fail(QStringLiteral("%1のオープンに失敗しました。\nリストアを中断します。").arg(name).toStdString());
        case CopyOutcome::Kind::WriteFailed:
        case CopyOutcome::Kind::VerifyFailed:
            return Fail(WithWriteReason("リストアするデータを一時フォルダに書き込めませんでした。\nリストアを中断します。",
                                        copied.write));
        }
        done += QFileInfo(source).size();
        // A split file is listed once, with its first part: one spread over media 1 and 2 is
        // copied twice but adds one name. CheckCollected compares this number with the file count
        // of the set.
        if (collected.isEmpty())
            m_collected << name;
    }
    return BackupOutcome::Done;
}

// Asks until the right medium is in or the user confirms the abort; declining the exchange without
// confirming only brings the question back.
BackupOutcome RestoreRun::NextMedium(int disk)
{
    // Nobody can change the medium of a run without questions.
    if (!m_owner)
        return BackupOutcome::Failed;
    for (;;) {
        const QString question =
            QStringLiteral("ドライブ %1: のフロッピーを%2枚目に交換して下さい。").arg(m_medium.DriveName()).arg(disk);
        if (!AskOwner(m_owner, question.toStdString(), "フロッピーの交換")) {
            if (ConfirmAbort(m_owner, AbortKind::Restore))
                return BackupOutcome::Aborted;
            continue;
        }
        // The medium is told of the exchange before its information file is read, so that the
        // check below concerns the new one.
        m_medium.MediumChanged();
        const auto inserted = ReadBackupInfo(m_medium.Folder());
        // The disk number alone would accept the same disk of another backup, so the time must
        // also equal that of the first medium.
        if (inserted && inserted->disk == disk && inserted->time == m_info.time)
            return BackupOutcome::Done;
        const QString wrong = QStringLiteral("ドライブ %1:のフロッピーは%2枚目ではありません。\n"
                                             "お手数ですがリストア元をもう一度、確認してみて下さい。")
                                  .arg(m_medium.DriveName())
                                  .arg(disk);
        ShowOwnerMessage(m_owner, wrong.toStdString(), kRestoreFolderCaption, MsgIcon::Warning);
    }
}

// Last check before the system folder is changed. All problems are gathered before the message, so
// the user sees them together, for example a set of 11 files whose information file counts 12.
BackupOutcome RestoreRun::CheckCollected()
{
    std::vector<std::string> problems;
    if (m_collected.size() != m_info.fileCount)
        problems.push_back("the set holds " + std::to_string(m_collected.size()) + " files, its information file counts "
                           + std::to_string(m_info.fileCount));
    const std::vector<std::string> files = CheckSetFiles(m_temp, m_collected);
    problems.insert(problems.end(), files.begin(), files.end());
    if (problems.empty())
        return BackupOutcome::Done;
    std::string text = "指定されたリストア元のデータは壊れているため、リストアできません。\n"
                       "パソコンのデータは変更していません。\n";
    for (const std::string &problem : problems)
        text += "\n" + problem;
    ShowOwnerMessage(m_owner, text, kRestoreFolderCaption, MsgIcon::Warning);
    return BackupOutcome::Failed;
}

// Undoes m_placed, not the journal: the journal names every file the restore means to change,
// m_placed only those changed so far.
bool RestoreRun::RollBack()
{
    return PutBackRestore(m_system, m_before, m_placed).isEmpty();
}

// Needs a collected set that has passed CheckCollected. It works in two passes over the same
// files, keeping the old ones and then placing the new ones, with the journal written between
// them.
BackupOutcome RestoreRun::PutInPlace()
{
    if (!FreshFolder(m_before))
        return Fail("リストアの準備ができませんでした。パソコンのデータは変更していません。");
    // First the files to be replaced are kept, so that any failure below can put them back.
    // The progress runs over both: the files kept, then the files put in place.
    QStringList targets;
    std::int64_t total = 0;
    // targets runs parallel to m_collected, so index i means the same file in both. A file already
    // there is replaced under the path found for it. One of 300 bytes replaced by one of 200 adds
    // 500 to the total, a new one of 200 only its 200.
    for (const QString &name : std::as_const(m_collected)) {
        const QString existing = FindInFolder(m_system, name);
        targets << (existing.isEmpty() ? QDir(m_system).filePath(name) : existing);
        total += QFileInfo(existing).size() + QFileInfo(QDir(m_temp).filePath(name)).size();
    }
    if (m_progress)
        m_progress->Begin(total);
    std::int64_t done = 0;
    for (qsizetype i = 0; i < targets.size(); ++i) {
        // A target that does not exist yet has nothing to keep; the journal lists it as added.
        if (!QFileInfo::exists(targets[i]))
            continue;
        if (m_progress)
            m_progress->SetFile(m_collected[i]);
        const CopyOutcome kept =
            CopyPieces({{targets[i]}}, QDir(m_before).filePath(QFileInfo(targets[i]).fileName()), Ticker(done));
        // Nothing in the system folder has changed yet, so dropping the kept copies is enough and
        // no rollback is needed.
        if (!kept.Ok()) {
            QDir(m_before).removeRecursively();
            if (kept.kind == CopyOutcome::Kind::Aborted)
                return BackupOutcome::Aborted;
            return Fail(WithWriteReason("リストアの準備ができませんでした。パソコンのデータは変更していません。", kept.write));
        }
        done += kept.bytes;
    }
    // From here on the system folder changes: the journal lets the next start undo a restore
    // that stops half-way.
    RestoreChanges journal;
    // Sorted before the first file is placed: afterwards the added files would exist too and pass
    // for replaced ones.
    for (const QString &target : std::as_const(targets))
        (QFileInfo::exists(target) ? journal.replaced : journal.added) << QFileInfo(target).fileName();
    const WriteResult journalled = WriteRestoreJournal(m_before, journal);
    // Without a journal an interrupted restore could not be undone at the next start, so no file
    // is placed.
    if (!journalled) {
        QDir(m_before).removeRecursively();
        return Fail(WithWriteReason("リストアの準備ができませんでした。パソコンのデータは変更していません。", journalled));
    }
    for (qsizetype i = 0; i < m_collected.size(); ++i) {
        const QString source = QDir(m_temp).filePath(m_collected[i]);
        // Has to be asked before the copy, after which the target exists in either case.
        const bool existed = QFileInfo::exists(targets[i]);
        if (m_progress)
            m_progress->SetFile(m_collected[i]);
        const CopyOutcome placed = CopyPieces({{source}}, targets[i], Ticker(done));
        // A copy that fails its verification has already written the target, so it is recorded as
        // well and RollBack undoes it.
        if (placed.Ok() || placed.kind == CopyOutcome::Kind::VerifyFailed)
            (existed ? m_placed.replaced : m_placed.added) << QFileInfo(targets[i]).fileName();
        if (!placed.Ok()) {
            const bool whole = RollBack();
            // The kept files go only when everything is back. Otherwise the folder stays with its
            // journal, and the next start can try again.
            if (whole)
                QDir(m_before).removeRecursively();
            // An abort is reported as such only when the old data is back; with an incomplete
            // rollback the user gets the failure message instead.
            if (placed.kind == CopyOutcome::Kind::Aborted && whole)
                return BackupOutcome::Aborted;
            std::string text = whole ? "データのリストアに失敗しました。\nパソコンのデータは元に戻しました。"
                                     : "データのリストアに失敗しました。\n元のデータは、データフォルダの「Restore.Before」フォルダに"
                                       "残っています。";
            return Fail(placed.kind == CopyOutcome::Kind::WriteFailed ? WithWriteReason(text, placed.write) : text);
        }
        done += placed.bytes;
    }
    // Removing the folder completes the restore: while it exists with its journal, the next start
    // would undo the files just placed.
    QDir(m_before).removeRecursively();
    return BackupOutcome::Done;
}

// A source without readable information is refused before anything is touched. m_info stays that
// of the first medium throughout, as NextMedium and CheckCollected compare with it.
BackupOutcome RestoreRun::Run()
{
    const auto info = ReadBackupInfo(m_medium.Folder());
    if (!info)
        return BackupOutcome::Refused;
    m_info = *info;
    // A restore that stopped half-way is undone first: "Restore.Before" holds the only copy of
    // the data it replaced, and this restore would empty it.
    const RestoreRepair repair = RepairInterruptedRestore();
    if (repair.kind == RestoreRepair::Kind::Failed)
        return Fail((repair.text + QStringLiteral("\nリストアを中断します。")).toStdString());
    if (repair.kind == RestoreRepair::Kind::PutBack)
        ShowOwnerMessage(m_owner, repair.text.toStdString(), kRestoreCaption, MsgIcon::Information);
    if (!FreshFolder(m_temp))
        return Fail("リストアの準備ができませんでした。パソコンのデータは変更していません。");
    BackupOutcome outcome = BackupOutcome::Done;
    for (;;) {
        // The information file is read again after each medium, because its continued mark decides
        // whether another follows: disk 1 marked as continued leads to a request for disk 2.
        outcome = Collect();
        if (outcome != BackupOutcome::Done)
            break;
        const auto current = ReadBackupInfo(m_medium.Folder());
        if (!current || !current->continued)
            break;
        outcome = NextMedium(current->disk + 1);
        if (outcome != BackupOutcome::Done)
            break;
    }
    if (outcome == BackupOutcome::Done)
        outcome = CheckCollected();
    if (outcome == BackupOutcome::Done)
        outcome = PutInPlace();
    // Reached by every outcome of the stages above, so the collected files do not stay behind
    // after a failure or an abort.
    QDir(m_temp).removeRecursively();
    return outcome;
}

}  // namespace

// RunOnMedium receives the source check, the closing message and the caption in the frame, and
// hands the medium to the callback, which makes a new RestoreRun for it.
BackupOutcome RunRestore(Owner *owner, const QString &folder, BackupProgress *progress, BackupMedium *medium)
{
    const RunFrame frame{CheckRestoreSource, "お待たせいたしました。データのリストアを終了しました。", kRestoreCaption};
    return RunOnMedium(owner, folder, progress, medium, frame,
                       [&](BackupMedium &on) { return RestoreRun(owner, progress, on).Run(); });
}
