/*
 * Replaces files by way of a temporary file beside the target, so that a reader finds either the
 * old or the new content. CheckedFile creates the temporary file in its constructor, gathers bytes
 * in Write() and does the flush, sync, close and rename in Commit(). Each step first asks
 * EnterFileStep() whether a test wants it to fail. The first error sticks in m_result and turns
 * the later steps into no-ops, so callers may check Commit() alone. Failures are also copied to a
 * process-wide record, guarded by a mutex, for LastWriteFailure().
 */
#include "platform/atomic_file.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <utility>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include "platform/file_faults.h"

#if defined(Q_OS_WIN)
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

constexpr std::size_t kBufferBytes = 64 * 1024;
constexpr int kNameAttempts = 100;

// The few system calls of the write path.
#if defined(Q_OS_WIN)
int OpenNew(const QString &path)
{
    // _O_EXCL fails with EEXIST instead of opening a file that is there, and _O_BINARY keeps
    // newline bytes from being translated.
    return _wopen(reinterpret_cast<const wchar_t *>(path.utf16()), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                  _S_IREAD | _S_IWRITE);
}
long long WriteSome(int fd, const char *bytes, std::size_t size)
{
    // _write takes an unsigned count and returns an int, so one call is held to 1 GiB; WriteOut()
    // loops for the rest.
    return _write(fd, bytes, unsigned(std::min<std::size_t>(size, std::size_t(1) << 30)));
}
int SyncFile(int fd) { return _commit(fd); }
int CloseFile(int fd) { return _close(fd); }
// Windows makes a rename durable by itself; there is no folder to flush.
int SyncFolder(const QString &) { return 0; }
bool CopyMode(int, const QString &) { return true; }
#else
int OpenNew(const QString &path)
{
    return ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}
long long WriteSome(int fd, const char *bytes, std::size_t size)
{
    return ::write(fd, bytes, size);
}
int SyncFile(int fd) { return ::fsync(fd); }
int CloseFile(int fd) { return ::close(fd); }
int SyncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // File systems that cannot flush a folder say so with EINVAL; their renames are as safe
    // as they get.
    const int error = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    ::close(fd);
    // The error is saved before close(), which may change errno.
    return error;
}
// Gives the temporary file the permission bits of the target.
bool CopyMode(int fd, const QString &target)
{
    struct stat st {};
    // A target that has vanished since it was looked up is no failure: there is no mode left to
    // copy.
    if (::stat(QFile::encodeName(target).constData(), &st) != 0)
        return errno == ENOENT;
    return ::fchmod(fd, st.st_mode & 07777) == 0;
}
#endif

// Sorts an errno value into the kinds the messages know: ENOSPC gives NoSpace, EROFS gives
// ReadOnly, EIO gives Failed. EDQUOT is tested by itself because std::errc has no name for it.
WriteError KindOf(int error)
{
    const std::error_condition condition = std::generic_category().default_error_condition(error);
    if (condition == std::errc::no_space_on_device || condition == std::errc::file_too_large)
        return WriteError::NoSpace;
#if defined(EDQUOT)
    if (error == EDQUOT)
        return WriteError::NoSpace;
#endif
    if (condition == std::errc::permission_denied || condition == std::errc::operation_not_permitted ||
        condition == std::errc::read_only_file_system)
        return WriteError::ReadOnly;
    return WriteError::Failed;
}

std::mutex g_lastMutex;
// A later success does not clear this; it holds the latest failure until another one replaces it.
WriteResult g_last;

bool IsReadOnly(const QFileInfo &info)
{
    constexpr QFile::Permissions kAnyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    // Both tests are needed: a privileged process may be able to write a file that has no write
    // bit at all, and a file with write bits may still be closed to this process.
    return !(info.permissions() & kAnyWrite) || !info.isWritable();
}

// The name lies in the target's folder so that the rename stays within one file system. Its form
// must keep matching IsWriteTemporaryName(). The "- 1" leaves out the terminating NUL of kLetters.
QString TemporaryCandidate(const QFileInfo &target)
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix;
    for (int i = 0; i < 6; ++i)
        suffix += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))]);
    return target.absolutePath() + QLatin1Char('/') + target.fileName() + QLatin1Char('.') + suffix +
           QStringLiteral(".tmp");
}

}  // namespace

std::string WriteResult::Reason() const
{
    const QString name = QFileInfo(path).fileName();
    QString text;
    switch (error) {
    case WriteError::None:
        return {};
    case WriteError::ReadOnly:
        text = QStringLiteral("「%1」は読み取り専用のため、書き込めません。");
        break;
    case WriteError::NoSpace:
        text = QStringLiteral("ディスクの空き容量が足りないため、「%1」を書き込めません。");
        break;
    case WriteError::Failed:
        // Only Failed looks at replaced, so a folder flush error has to be stored under that kind
        // to get the right sentence.
        text = replaced ? QStringLiteral("「%1」は書き換えましたが、ディスクへの書き込みを確かめられませんでした。")
                        : QStringLiteral("「%1」を書き込めませんでした。");
        break;
    }
    return text.arg(name).toStdString();
}

std::string WithWriteReason(std::string_view message, const WriteResult &result)
{
    const std::string reason = result.Reason();
    return reason.empty() ? std::string(message) : std::string(message) + "\n" + reason;
}

WriteError WriteErrorOf(int error)
{
    return KindOf(error);
}

void NoteWriteFailure(const WriteResult &result)
{
    const std::lock_guard lock(g_lastMutex);
    g_last = result;
}

bool IsReadOnlyFile(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && info.isFile() && IsReadOnly(info);
}

WriteResult LastWriteFailure()
{
    const std::lock_guard lock(g_lastMutex);
    return g_last;
}

CheckedFile::CheckedFile(const QString &target)
{
    m_result.path = target;
    const QFileInfo info(target);
    if (info.exists() && (info.isDir() || IsReadOnly(info))) {
        m_result.error = info.isDir() ? WriteError::Failed : WriteError::ReadOnly;
        NoteWriteFailure(m_result);
        return;
    }
    // Only a name clash is worth another try; any other error would hit the next name as well.
    // m_temporary is set only after a successful open, so clean-up cannot delete a file that
    // belongs to someone else.
    for (int attempt = 0; attempt < kNameAttempts && m_fd < 0; ++attempt) {
        const QString candidate = TemporaryCandidate(info);
        m_fd = OpenNew(candidate);
        if (m_fd >= 0)
            m_temporary = candidate;
        else if (errno != EEXIST)
            break;
    }
    if (m_fd < 0) {
        // EEXIST here means that all 100 names were taken, which is reported as a general failure.
        Fail(errno == EEXIST ? EIO : errno);
        return;
    }
    if (info.exists() && !CopyMode(m_fd, target))
        Fail(errno);
}

CheckedFile::~CheckedFile()
{
    if (!m_done)
        RemoveTemporary();
}

// Keeps the first failure and ignores later ones, which are often mere consequences. It returns
// false so that callers can write "return Fail(...)".
bool CheckedFile::Fail(int error)
{
    if (m_result.Ok()) {
        m_result.error = KindOf(error);
        NoteWriteFailure(m_result);
    }
    return false;
}

bool CheckedFile::Write(const void *bytes, std::size_t size)
{
    if (!m_result.Ok() || m_fd < 0)
        return false;
    const char *p = static_cast<const char *>(bytes);
    // Small writes collect here up to 64 KiB. With 60000 bytes waiting, another 10000 would make
    // 70000, more than 65536, so the 60000 are drained first and the 10000 start a new buffer. A
    // piece of 65536 bytes or more that does not fit goes straight out after the drain, which
    // keeps the order of the bytes.
    if (m_buffer.size() + size <= kBufferBytes) {
        m_buffer.insert(m_buffer.end(), p, p + size);
        return true;
    }
    if (!Drain())
        return false;
    if (size < kBufferBytes) {
        m_buffer.assign(p, p + size);
        return true;
    }
    return WriteOut(p, size);
}

// Every byte goes to the file, in as many writes as the system needs.
bool CheckedFile::WriteOut(const char *bytes, std::size_t size)
{
    while (size > 0) {
        const FileStepOutcome step = EnterFileStep(FileStep::Write, size);
        if (step.error)
            return Fail(step.error);
        const long long written = WriteSome(m_fd, bytes, std::min(size, step.limit));
        if (written < 0) {
            // An interrupted call stored nothing and is repeated; the repeat counts as a further
            // Write step for fault injection.
            if (errno == EINTR)
                continue;
            return Fail(errno);
        }
        // No progress is treated as a full disk, or the loop would never end.
        if (written == 0)
            return Fail(ENOSPC);
        bytes += written;
        size -= std::size_t(written);
    }
    return true;
}

// Flush: the buffered bytes go to the file.
bool CheckedFile::Drain()
{
    const FileStepOutcome flush = EnterFileStep(FileStep::Flush);
    if (flush.error)
        return Fail(flush.error);
    const bool written = WriteOut(m_buffer.data(), m_buffer.size());
    m_buffer.clear();
    return written;
}

WriteResult CheckedFile::Commit()
{
    if (m_done)
        return m_result;
    // The drain comes before the sync, as fsync covers only bytes already handed to the system. An
    // empty buffer still counts as one Flush step.
    if (m_result.Ok() && m_fd >= 0 && Drain()) {
        const FileStepOutcome sync = EnterFileStep(FileStep::Sync);
        if (sync.error)
            Fail(sync.error);
        else if (SyncFile(m_fd) != 0)
            Fail(errno);
    }
    if (m_result.Ok()) {
        const FileStepOutcome close = EnterFileStep(FileStep::Close);
        // m_fd is cleared before closing so that RemoveTemporary() cannot close the same
        // descriptor twice. The file is really closed even when a fault is injected, so no
        // descriptor leaks.
        const int fd = std::exchange(m_fd, -1);
        if (CloseFile(fd) != 0)
            Fail(errno);
        else if (close.error)
            Fail(close.error);
    }
#if defined(Q_OS_WIN)
    // CopyMode() does nothing on Windows, so the permissions are copied here by path.
    if (m_result.Ok() && QFileInfo::exists(m_result.path))
        QFile::setPermissions(m_temporary, QFile::permissions(m_result.path));
#endif
    if (m_result.Ok()) {
        const FileStepOutcome rename = EnterFileStep(FileStep::Rename);
        std::error_code error;
        if (rename.error)
            error = std::error_code(rename.error, std::generic_category());
        else
            std::filesystem::rename(std::filesystem::path(m_temporary.toStdU16String()),
                                    std::filesystem::path(m_result.path.toStdU16String()), error);
        if (error)
            Fail(error.default_error_condition().value());
    }
    // Up to here the target has not been touched, so dropping the temporary file undoes
    // everything.
    if (!m_result.Ok()) {
        RemoveTemporary();
        m_done = true;
        return m_result;
    }
    m_done = true;
    const FileStepOutcome sync = EnterFileStep(FileStep::Sync);
    const int folderError = sync.error ? sync.error : SyncFolder(QFileInfo(m_result.path).absolutePath());
    if (folderError) {
        // Set directly and not through Fail(), which could choose ReadOnly or NoSpace and so lose
        // the sentence saying that the file was replaced.
        m_result.error = WriteError::Failed;
        m_result.replaced = true;
        NoteWriteFailure(m_result);
    }
    return m_result;
}

// Afterwards Write() returns false, as m_fd is -1, and Commit() returns the stored result without
// touching the target.
void CheckedFile::Abandon()
{
    RemoveTemporary();
    m_done = true;
}

void CheckedFile::RemoveTemporary()
{
    // Closed before removal, since Windows does not normally delete an open file.
    if (m_fd >= 0)
        CloseFile(std::exchange(m_fd, -1));
    if (!m_temporary.isEmpty())
        QFile::remove(m_temporary);
    m_buffer.clear();
}

WriteResult WriteFileAtomically(const QString &path, QByteArrayView content)
{
    CheckedFile file(path);
    // The result may be ignored: Commit() returns the first failure.
    file.Write(content);
    return file.Commit();
}

WriteResult WriteFileAtomically(const QString &path, const std::vector<std::span<const std::uint8_t>> &pieces)
{
    CheckedFile file(path);
    for (const auto &piece : pieces) {
        if (!file.Write(piece.data(), piece.size()))
            break;
    }
    return file.Commit();
}

bool IsWriteTemporaryName(const QString &fileName)
{
    // "<name>.XXXXXX.tmp" with a name of at least one character.
    constexpr qsizetype kTail = 1 + 6 + 4;
    if (fileName.size() <= kTail || !fileName.endsWith(QStringLiteral(".tmp")))
        return false;
    // "12.DAT.q3ZkT0.tmp" has 17 characters, so the dot is expected at index 6, right after
    // "12.DAT".
    const qsizetype dot = fileName.size() - kTail;
    if (fileName[dot] != QLatin1Char('.'))
        return false;
    for (qsizetype i = dot + 1; i < dot + 7; ++i) {
        const char16_t c = fileName[i].unicode();
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}
