/*
 * Copies the files of the system folder to a medium and, where the medium can be changed, spreads
 * them over several. Run clears the target and hands each name to CopyFile, which cuts the file to
 * the free room, writes with WritePart and calls NextMedium when a medium is full. The first step
 * whose BackupOutcome is not Done ends the run. m_info lives through the whole run, so each medium
 * gets the same time and its own disk number.
 */
#include "wellog/backup/backup_run.h"

#include <limits>

#include <QDir>
#include <QFileInfo>

#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "wellog/backup/backup_files.h"
#include "wellog/backup/backup_folder.h"
#include "wellog/backup/backup_info.h"
#include "wellog/backup/backup_run_steps.h"

BackupProgress::~BackupProgress() = default;

namespace {

const char *const kBackupCaption = "バックアップ";
// Room kept on every medium of a set for its information file.
constexpr std::int64_t kInfoReserve = 4096;

class BackupRun
{
public:
    BackupRun(Owner *owner, BackupProgress *progress, BackupMedium &medium)
        : m_owner(owner), m_progress(progress), m_medium(medium)
    {
    }

    BackupOutcome Run();

private:
    BackupOutcome CopyFile(const QString &name);
    BackupOutcome WritePart(const QString &name, std::int64_t offset, std::int64_t length);
    BackupOutcome NextMedium();
    BackupOutcome CannotWrite(const WriteResult &reason = {});
    BackupOutcome CannotRead(const QString &name);
    std::int64_t Room() const;

    Owner *m_owner;
    BackupProgress *m_progress;
    BackupMedium &m_medium;
    BackupInfo m_info;
    // Bytes of the parts already written and verified; the progress of the current part is added
    // on top.
    std::int64_t m_done = 0;
    bool m_mediumUsed = false;  // something was written on the medium now in the drive
};

BackupOutcome BackupRun::CannotWrite(const WriteResult &reason)
{
    // An Ok reason means that no write error is known, as after a failed verification, and the
    // plain text is shown.
    const std::string text = reason.Ok() ? std::string(kCannotWriteBackupText) : WithWriteReason(kCannotWriteBackupText, reason);
    ShowOwnerMessage(m_owner, text, kBackupFolderCaption, MsgIcon::Warning);
    return BackupOutcome::Failed;
}

BackupOutcome BackupRun::CannotRead(const QString &name)
{
    const QString text = QStringLiteral("%1のオープンに失敗しました。\nバックアップを中断します。").arg(name);
    ShowOwnerMessage(m_owner, text.toStdString(), kBackupCaption, MsgIcon::Warning);
    return BackupOutcome::Failed;
}

// Bytes of file data the medium can still take, 0 when the free space cannot be read. With
// 1,404,096 bytes free this is 1,400,000; with 1,000 free it is -3,096, so callers must expect
// negative values.
std::int64_t BackupRun::Room() const
{
    // A drive without changeable media counts as endless: files are never split there, and a full
    // disk shows up as a write error.
    if (!m_medium.Changeable())
        return std::numeric_limits<std::int64_t>::max();
    const auto free = m_medium.FreeBytes();
    return free ? std::int64_t(*free) - kInfoReserve : 0;
}

BackupOutcome BackupRun::WritePart(const QString &name, std::int64_t offset, std::int64_t length)
{
    const QString source = QDir(SystemDir()).filePath(name);
    const CopyOutcome copied = CopyPieces({{source, offset, length}}, QDir(m_medium.Folder()).filePath(name),
                                          [this](std::int64_t bytes) {
                                              if (m_progress)
                                                  m_progress->SetBytes(m_done + bytes);
                                              return !AskToAbort(m_owner, m_progress, AbortKind::Backup);
                                          });
    m_mediumUsed = true;
    switch (copied.kind) {
    case CopyOutcome::Kind::Done:
        m_done += copied.bytes;
        return BackupOutcome::Done;
    case CopyOutcome::Kind::ReadFailed:
        return CannotRead(name);
    case CopyOutcome::Kind::WriteFailed:
        return CannotWrite(copied.write);
    case CopyOutcome::Kind::VerifyFailed:
        return CannotWrite();
    case CopyOutcome::Kind::Aborted:
        break;
    }
    return BackupOutcome::Aborted;
}

// Closes the full medium and waits for the next. m_info keeps its old disk number until the new
// medium is cleared, because the information file of the old one is written first and the question
// asks for disk + 1.
BackupOutcome BackupRun::NextMedium()
{
    // The full medium is complete: its files were read back, so it may say so now.
    m_info.continued = true;
    if (const WriteResult written = WriteBackupInfo(m_medium.Folder(), m_info); !written.Ok())
        return CannotWrite(written);
    // Nobody can change the medium of a run without questions.
    if (!m_owner)
        return BackupOutcome::Failed;
    for (;;) {
        const QString question = QStringLiteral("ドライブ %1: のフロッピーを%2枚目に交換して下さい。")
                                     .arg(m_medium.DriveName())
                                     .arg(m_info.disk + 1);
        // Declining the change leads to the abort question; declining that too asks for the medium
        // again.
        if (!AskOwner(m_owner, question.toStdString(), "フロッピーの交換")) {
            if (ConfirmAbort(m_owner, AbortKind::Backup))
                return BackupOutcome::Aborted;
            continue;
        }
        m_medium.MediumChanged();
        // An equal start time reveals any medium this run has already filled, not just the last
        // one, since they all carry it.
        const auto inserted = ReadBackupInfo(m_medium.Folder());
        // The same medium again, or none mounted where the drive was.
        if ((inserted && inserted->time == m_info.time) || !m_medium.Changeable()) {
            ShowOwnerMessage(m_owner, "バックアップ先を新しいＦＤに入れ替えてください。", kBackupFolderCaption,
                             MsgIcon::Warning);
            continue;
        }
        break;
    }
    if (!QDir().mkpath(m_medium.Folder()) || !ClearBackupFolder(m_medium.Folder()))
        return CannotWrite();
    ++m_info.disk;
    m_info.continued = false;
    m_mediumUsed = false;
    return BackupOutcome::Done;
}

// Writes the file in as many parts as the media require, each under the same name. With 3,000,000
// bytes and room for 1,400,000 on each medium, the parts start at 0, 1,400,000 and 2,800,000, the
// last being 200,000 bytes long.
BackupOutcome BackupRun::CopyFile(const QString &name)
{
    const QFileInfo source(QDir(SystemDir()).filePath(name));
    if (!source.isReadable())
        return CannotRead(name);
    if (m_progress)
        m_progress->SetFile(name);
    std::int64_t offset = 0;
    std::int64_t left = source.size();
    for (;;) {
        const std::int64_t room = Room();
        if (left <= room)
            return WritePart(name, offset, left);
        // A medium that is empty and still too small for a part cannot take the set.
        if (room <= 0 && !m_mediumUsed)
            return CannotWrite(WriteResult{WriteError::NoSpace, m_medium.Folder()});
        // Without room on a used medium nothing is written here, and the file begins or goes on on
        // the next one.
        if (room > 0) {
            if (const BackupOutcome part = WritePart(name, offset, room); part != BackupOutcome::Done)
                return part;
            offset += room;
            left -= room;
        }
        if (const BackupOutcome next = NextMedium(); next != BackupOutcome::Done)
            return next;
    }
}

BackupOutcome BackupRun::Run()
{
    const QString system = SystemDir();
    const QStringList names = BackupFileNames(system);
    std::int64_t total = 0;
    for (const QString &name : names)
        total += QFileInfo(QDir(system).filePath(name)).size();
    m_info.disk = 1;
    // Taken once, because NextMedium compares it to recognise the media of this run.
    m_info.time = BackupTime::FromDateTime(Now());
    m_info.fileCount = std::uint16_t(names.size());

    // The earlier set goes first, its information file with it: from here until the end
    // the folder holds no information file, so a set cut short is never taken for a whole one.
    if (!QDir().mkpath(m_medium.Folder()) || !ClearBackupFolder(m_medium.Folder()))
        return CannotWrite();
    if (m_progress)
        m_progress->Begin(total);
    for (const QString &name : names) {
        if (const BackupOutcome copied = CopyFile(name); copied != BackupOutcome::Done)
            return copied;
    }
    m_info.continued = false;
    // Has to stay the last write: this file turns the copies into a set. An empty file list gets
    // here as well and yields a set of 0 files.
    if (const WriteResult written = WriteBackupInfo(m_medium.Folder(), m_info); !written.Ok())
        return CannotWrite(written);
    return BackupOutcome::Done;
}

}  // namespace

// The lambda builds a fresh BackupRun on the medium that RunOnMedium settled on, which is a
// LocalMedium when the pointer given here is null.
BackupOutcome RunBackup(Owner *owner, const QString &folder, BackupProgress *progress, BackupMedium *medium)
{
    const RunFrame frame{CheckBackupDestination, "お待たせ致しました。バックアップを終了しました。", kBackupCaption};
    return RunOnMedium(owner, folder, progress, medium, frame,
                       [&](BackupMedium &on) { return BackupRun(owner, progress, on).Run(); });
}
