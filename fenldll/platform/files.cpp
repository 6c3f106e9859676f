/*
 * Gives the program integer handles over QFile objects and turns CP932 names into local paths.
 * FileOpen puts a name below the system folder through SystemPath, FileOpen2 takes a path as
 * given, and both let ResolvePath settle the letter case before OpenPath registers the opened
 * file. Reading, writing, seeking and syncing then find the object again by its handle until
 * FileClose drops it. The handle table and the system folder override belong to the whole process
 * and hold no lock, so calls must not overlap between threads. The later part judges folder names,
 * creates folders and measures free space.
 */
#include "platform/files.h"

#include <map>
#include <memory>

#include <algorithm>
#include <cerrno>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include "platform/atomic_file.h"
#include "platform/file_faults.h"
#include "platform/settings.h"
#include "platform/text.h"

#if defined(Q_OS_WIN)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

// The table owns the files: erasing an entry destroys its QFile, which closes it. As a
// function-local static it is built on first use, whatever the order of static initialisation.
std::map<HFILE, std::unique_ptr<QFile>> &OpenFiles()
{
    static std::map<HFILE, std::unique_ptr<QFile>> files;
    return files;
}

// Keeps the failure of an in-place write for the callers' messages.
void NoteFailure(const QFile &file, int error)
{
    WriteResult result;
    result.path = file.fileName();
    // An error of 0 means that only the QFile knows what went wrong. Its ResourceError then counts
    // as a full disk and everything else as a plain failure.
    result.error = error ? WriteErrorOf(error)
                         : file.error() == QFileDevice::ResourceError ? WriteError::NoSpace : WriteError::Failed;
    NoteWriteFailure(result);
}

// The pointer is borrowed and dies with FileClose. HFILE_ERROR, closed handles and the 0 of an
// existence test are not in the table and give null.
QFile *FileOf(HFILE file)
{
    auto &files = OpenFiles();
    const auto it = files.find(file);
    return it == files.end() ? nullptr : it->second.get();
}

HFILE Register(std::unique_ptr<QFile> file)
{
    auto &files = OpenFiles();
    // Takes the lowest free number from 3 up, so 0 from OF_EXIST never names an open file. With 3
    // and 5 open the next handle is 4. Numbers are reused, so a handle kept after FileClose may
    // later mean another file.
    HFILE handle = 3;
    while (files.count(handle))
        ++handle;
    files.emplace(handle, std::move(file));
    return handle;
}

// Folds only A to Z, by adding 32 ('A' 65 becomes 'a' 97). Letters outside ASCII must match
// exactly.
bool SameIgnoringAsciiCase(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (x >= 'A' && x <= 'Z')
            x = char16_t(x + 32);
        if (y >= 'A' && y <= 'Z')
            y = char16_t(y + 32);
        if (x != y)
            return false;
    }
    return true;
}

QString ToLocalPath(std::string_view cp932)
{
    QString path = FromCp932(cp932);
#if !defined(Q_OS_WIN)
    // Replacing after the conversion to QString matters: in the CP932 bytes a trail byte can equal
    // '\' and would be torn out of its character.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
#endif
    return path;
}

HFILE OpenPath(const QString &path, int mode)
{
    // The existence test opens and registers nothing, so its 0 must not be passed to FileClose or
    // FileRead. A folder counts as not existing here.
    if (mode == OF_EXIST)
        return QFileInfo(path).isFile() ? 0 : HFILE_ERROR;

    auto file = std::make_unique<QFile>(path);
    QIODevice::OpenMode openMode;
    switch (mode) {
    case OF_READ:
        openMode = QIODevice::ReadOnly | QIODevice::ExistingOnly;
        break;
    case OF_WRITE:
    case OF_READWRITE:
        // The classic write mode opens an existing file without truncating it.
        openMode = QIODevice::ReadWrite | QIODevice::ExistingOnly;
        break;
    case OF_CREATE:
        openMode = QIODevice::ReadWrite | QIODevice::Truncate;
        break;
    case OF_CREATE_WRITE:
        openMode = QIODevice::WriteOnly | QIODevice::Truncate;
        break;
    // Modes are compared as whole values, not as flags: 4098 (OF_CREATE | OF_READWRITE) ends here,
    // and no write failure is noted.
    default:
        return HFILE_ERROR;
    }
    // Written files keep no bytes back in a buffer: every write reaches the file or fails at
    // once, and a failed change can be undone without stale bytes following it later.
    if (mode != OF_READ)
        openMode |= QIODevice::Unbuffered;
    // A read-only file is never written, not even by a process that could.
    if (mode != OF_READ && IsReadOnlyFile(path)) {
        // Refusing before the open protects the content: the create modes carry Truncate and would
        // empty the file on opening.
        NoteWriteFailure(WriteResult{WriteError::ReadOnly, path});
        CheckDiskError(ToCp932(path), 0);
        return HFILE_ERROR;
    }
    if (!file->open(openMode)) {
        if (mode != OF_READ)
            NoteFailure(*file, 0);
        CheckDiskError(ToCp932(path), 0);
        return HFILE_ERROR;
    }
    return Register(std::move(file));
}

// The folder of a ScopedSystemFolder, empty when none is alive.
QString g_systemFolderOverride;

} // namespace

ScopedSystemFolder::ScopedSystemFolder(const QString &folder)
{
    g_systemFolderOverride = folder;
}

// Clears the override instead of restoring an earlier one, so an inner object would also end the
// override of an outer one.
ScopedSystemFolder::~ScopedSystemFolder()
{
    g_systemFolderOverride.clear();
}

QString SystemDir()
{
    std::string value;
    if (!g_systemFolderOverride.isEmpty())
        value = g_systemFolderOverride.toStdString();
    else if (GetRegistryValue("SystemDir", value, 0) != 1)
        return {};
    QString dir = QString::fromUtf8(value.data(), qsizetype(value.size()));
#if !defined(Q_OS_WIN)
    dir.replace(QLatin1Char('\\'), QLatin1Char('/'));
#endif
    // Stops at one character so that the root "/" survives; "/data//" becomes "/data". SystemPath
    // relies on this when it adds its own separator.
    while (dir.size() > 1 && (dir.endsWith(QLatin1Char('/')) || dir.endsWith(QLatin1Char('\\'))))
        dir.chop(1);
    return dir;
}

QString ResolvePath(const QString &path)
{
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    // Walk the path and replace each component by an existing entry of the same name
    // in another letter case; components that do not exist keep the given case.
    const QString cleaned = QDir::fromNativeSeparators(path);
    const QStringList parts = cleaned.split(QLatin1Char('/'));
    // The first part is kept as given: it is empty for "/data/x" and "C:" for a drive path.
    // Matching starts with the part after it.
    QString resolved = parts.first();
    bool missing = false;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString &part = parts[i];
        const QString base = resolved.isEmpty() ? QStringLiteral("/") : resolved;
        QString next = resolved + QLatin1Char('/') + part;
        if (!missing && !part.isEmpty() && !QFileInfo::exists(next)) {
            const QStringList entries = QDir(base).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                             | QDir::NoDotAndDotDot);
            // Counts as missing until an entry matches. For "/data/SE3.DAT" with "se3.dat" on
            // disk, the match sets next to "/data/se3.dat" and clears the flag. If none matches,
            // the flag stays set and deeper parts are appended without listing folders that cannot
            // exist.
            missing = true;
            for (const QString &entry : entries) {
                if (SameIgnoringAsciiCase(entry, part)) {
                    next = resolved + QLatin1Char('/') + entry;
                    missing = false;
                    break;
                }
            }
        }
        resolved = next;
    }
    return resolved;
}

QString ResolvePath(std::string_view path)
{
    return ResolvePath(ToLocalPath(path));
}

QString SystemPath(std::string_view name)
{
    // Joined before resolving, so the folders of the system path get the same letter case matching
    // as the name.
    return ResolvePath(SystemDir() + QLatin1Char('/') + ToLocalPath(name));
}

bool DeleteSystemFile(std::string_view name)
{
    const QString path = SystemPath(name);
    // A file that is already absent counts as deleted; only a failed removal gives false.
    return !QFileInfo::exists(path) || QFile::remove(path);
}

HFILE FileOpen(std::string_view name, int mode)
{
    return OpenPath(SystemPath(name), mode);
}

HFILE FileOpen2(std::string_view path, int mode)
{
    return OpenPath(ResolvePath(path), mode);
}

long FileRead(HFILE file, std::string_view name, void *buffer, long count)
{
    QFile *f = FileOf(file);
    if (!f || count < 0) {
        CheckDiskError(name, 0);
        return -1;
    }
    // The buffer must hold count bytes. Near the end of the file the result is smaller than count,
    // and 0 at the end; neither is treated as an error.
    const qint64 read = f->read(static_cast<char *>(buffer), count);
    if (read < 0)
        CheckDiskError(name, 0);
    return long(read);
}

long FileWrite(HFILE file, std::string_view name, const void *buffer, long count)
{
    QFile *f = FileOf(file);
    if (!f || count < 0) {
        CheckDiskError(name, 0);
        return -1;
    }
    // The last argument tells whether the write would grow the file: at position 90 of 100 bytes,
    // a count of 20 gives 110 > 100, so true.
    const FileStepOutcome step = EnterFileStep(FileStep::Write, std::size_t(count), f->pos() + count > f->size());
    if (step.error) {
        NoteFailure(*f, step.error);
        CheckDiskError(name, 0);
        return -1;
    }
    const qint64 stored = qint64(std::min(step.limit, std::size_t(count)));
    const qint64 written = f->write(static_cast<const char *>(buffer), stored);
    // A short write is a failure too. With count 100 and a limit of 40, 40 bytes reach the file,
    // the failure is noted as ENOSPC and the result is -1. Those bytes stay in the file, so
    // undoing them is up to the caller.
    if (written != count) {
        NoteFailure(*f, written < 0 ? errno : ENOSPC);
        CheckDiskError(name, 0);
        return -1;
    }
    return long(written);
}

bool FileSync(HFILE file, std::string_view name)
{
    QFile *f = FileOf(file);
    if (!f) {
        CheckDiskError(name, 0);
        return false;
    }
    // Written files have no buffer (OpenPath): the flush has nothing to add to the file.
    const FileStepOutcome flush = EnterFileStep(FileStep::Flush, 0, false);
    // Flushing comes before the sync because the system can only sync bytes it has already
    // received. A step error skips the real flush.
    if (flush.error || !f->flush()) {
        NoteFailure(*f, flush.error);
        CheckDiskError(name, 0);
        return false;
    }
    const FileStepOutcome sync = EnterFileStep(FileStep::Sync);
#if defined(Q_OS_WIN)
    const bool synced = !sync.error && _commit(f->handle()) == 0;
#else
    const bool synced = !sync.error && ::fsync(f->handle()) == 0;
#endif
    if (!synced) {
        // errno is read at once, before another call can overwrite it. An error given by the step
        // takes precedence, since the system call was then never made.
        NoteFailure(*f, sync.error ? sync.error : errno);
        CheckDiskError(name, 0);
        return false;
    }
    return true;
}

bool FileResize(HFILE file, std::string_view name, long length)
{
    QFile *f = FileOf(file);
    // The tests run in order, so a null file or a negative length never reaches resize. With an
    // unknown handle there is no file whose failure could be noted.
    if (!f || length < 0 || !f->resize(length)) {
        if (f)
            NoteFailure(*f, 0);
        CheckDiskError(name, 0);
        return false;
    }
    return true;
}

long FileSeek(HFILE file, std::string_view name, long offset)
{
    QFile *f = FileOf(file);
    // The offset counts from the start of the file. A failed seek changes no data and is not noted
    // as a write failure.
    if (!f || offset < 0 || !f->seek(offset)) {
        CheckDiskError(name, 0);
        return -1;
    }
    return long(f->pos());
}

void FileClose(HFILE file, std::string_view)
{
    // Erasing an unknown handle does nothing, so a second close is harmless unless the number has
    // been given out again meanwhile.
    OpenFiles().erase(file);
}

long GetFileLength(HFILE file)
{
    QFile *f = FileOf(file);
    return f ? long(f->size()) : -1;
}

int FileCopy(HFILE source, HFILE target)
{
    QFile *from = FileOf(source);
    QFile *to = FileOf(target);
    if (!from || !to)
        return 0;
    // Copying starts at the current position of both files and holds the whole rest in memory. An
    // empty rest compares 0 with 0 and counts as copied.
    const QByteArray content = from->readAll();
    return to->write(content) == content.size() ? 1 : 0;
}

int _mCopyFile(Owner *owner, std::string_view source, std::string_view target)
{
    QFile from(SystemPath(source));
    if (!from.open(QIODevice::ReadOnly))
        return 0;
    // The copy goes to a temporary file that replaces the target only when complete, so an
    // interrupted or failed copy leaves the old target as it was.
    CheckedFile to(SystemPath(target));
    constexpr qint64 kChunk = 10000;
    QByteArray chunk(kChunk, Qt::Uninitialized);
    for (;;) {
        // A file of 25000 bytes arrives as 10000, 10000 and 5000, then a read of 0 ends the loop.
        // The owner is asked after each chunk, the last included, so a request to quit can still
        // stop a fully read copy before Commit.
        const qint64 read = from.read(chunk.data(), kChunk);
        if (read < 0)
            return 0;
        if (read == 0)
            break;
        if (!to.Write(chunk.constData(), std::size_t(read)))
            return 0;
        if (owner && owner->PumpMessages())
            return -1;
    }
    return to.Commit() ? 1 : 0;
}

// ---------------------------------------------------------------------------------------
// Folders

namespace {

bool IsDrivePath(std::string_view path)
{
    return path.size() >= 2 && path[1] == ':'
           && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

// Splits a CP932 path at separators, never at a trail byte that happens to equal '\'.
std::vector<std::string_view> SplitCp932(std::string_view path, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < path.size()) {
        // Lead and trail byte are stepped over together: in 0x83 0x5C the second byte is half of a
        // character, not a backslash. A lead byte at the very end has no partner and is handled as
        // a single byte.
        if (IsCp932LeadByte(std::uint8_t(path[i])) && i + 1 < path.size()) {
            i += 2;
            continue;
        }
        if (path[i] == separator) {
            parts.push_back(path.substr(start, i - start));
            start = i + 1;
        }
        ++i;
    }
    // The last piece is added even when empty: "a\" gives "a" and "". The folder checks depend on
    // this to notice a trailing separator. The pieces are views into path and must not outlive its
    // bytes.
    parts.push_back(path.substr(start));
    return parts;
}

int CheckWindowsDir(std::string_view path)
{
    // Needs at least two characters, which IsDrivePath has assured. "C:" alone and "C:data" fail
    // the next test for lack of a backslash.
    const std::string_view rest = path.substr(2);
    if (rest.empty() || rest[0] != '\\')
        return 0;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const std::uint8_t byte = std::uint8_t(rest[i]);
        // Trail bytes are passed over because they can equal '[', ']' or '|' within a valid
        // character.
        if (IsCp932LeadByte(byte) && i + 1 < rest.size()) {
            ++i;
            continue;
        }
        if (std::string_view("*/+=|:;,[]\"").find(char(byte)) != std::string_view::npos)
            return 0;
    }
    // Without its first backslash "\data\wellog" gives "data" and "wellog". "C:\" leaves a single
    // empty part, so the root of a drive is refused.
    const auto parts = SplitCp932(rest.substr(1), '\\');
    for (const std::string_view part : parts) {
        if (part.empty())
            return 0; // "\\" in a row or a trailing backslash
        if (part[0] == '.')
            return 0;
        if (!CheckDirSub(part, int(part.size())))
            return 0;
    }
    return 1;
}

int CheckPosixDir(std::string_view path)
{
    // The root needs its own case: splitting it would give one empty part, which the loop refuses.
    if (path == "/")
        return 1;
    const auto parts = SplitCp932(path.substr(1), '/');
    for (const std::string_view part : parts) {
        if (part.empty() || part[0] == '.' || part.size() > 255)
            return 0;
        // The cast keeps bytes from 0x80 up from comparing as negative numbers where char is
        // signed; they would otherwise count as control characters.
        for (const char c : part)
            if (std::uint8_t(c) < 0x20)
                return 0;
    }
    return 1;
}

} // namespace

int CheckDirSub(std::string_view name, int length)
{
    // Only the first length bytes are judged, and length must lie within name. A length of 0
    // passes, so CheckWindowsDir refuses empty parts itself.
    if (length < 0 || std::size_t(length) > name.size())
        return 0;
    const std::string_view part = name.substr(0, std::size_t(length));
    static constexpr std::string_view kDevices[] = {"CON", "PRN", "AUX", "NUL", "COM1", "COM2",
                                                    "COM3", "COM4", "LPT1", "LPT2", "LPT3"};
    for (const std::string_view device : kDevices)
        if (part == device)
            return 0;
    // 8.3 names: at most 8 bytes before the dot, the dot and at most 3 after it.
    std::size_t dot = std::string_view::npos;
    for (std::size_t i = 0; i < part.size(); ++i) {
        if (IsCp932LeadByte(std::uint8_t(part[i])) && i + 1 < part.size()) {
            ++i;
            continue;
        }
        if (part[i] == '.') {
            if (dot != std::string_view::npos)
                return 0; // a second '.' in one component
            dot = i;
        }
    }
    // Sizes are bytes, so four double-byte characters fill the stem. "ABCDEFGH.TXT" has its dot at
    // 8 and 12 - 8 = 4, which passes; "A.TEXT" gives 6 - 1 = 5 and fails.
    const std::size_t stem = dot == std::string_view::npos ? part.size() : dot;
    if (stem > 8)
        return 0;
    if (dot != std::string_view::npos && part.size() - dot > 4)
        return 0;
    return 1;
}

int CheckDir(std::string_view path)
{
    if (IsDrivePath(path))
        return CheckWindowsDir(path);
    if (!path.empty() && path[0] == '/')
        return CheckPosixDir(path);
    return 0;
}

int MakeDir(int, std::string_view path)
{
    if (path.empty())
        return 0;
    const QString local = ResolvePath(path);
    const QFileInfo info(local);
    // Tested before mkpath, which also succeeds for an existing folder and could not tell 2 from
    // 1. A file of that name gives 0.
    if (info.exists())
        return info.isDir() ? 2 : 0;
    // Creates missing parents too. ResolvePath has already matched existing parents, so no second
    // folder differing only in letter case appears beside them.
    return QDir().mkpath(local) ? 1 : 0;
}

int GetDiskFree(int driveIndex, std::uint64_t &freeBytes)
{
#if defined(Q_OS_WIN)
    const QString root = QString(QChar(u'A' + driveIndex)) + QStringLiteral(":/");
    const QStorageInfo storage(root);
    if (driveIndex >= 0 && driveIndex < 26 && storage.isValid() && storage.isReady()) {
        freeBytes = std::uint64_t(storage.bytesAvailable());
        return 1;
    }
#else
    Q_UNUSED(driveIndex);
#endif
    // All bits set is the unsigned form of -1, the largest value; the result 0, not the number,
    // tells that nothing was measured.
    freeBytes = ~std::uint64_t(0);
    return 0;
}

int GetDiskFree(std::string_view path, std::uint64_t &freeBytes)
{
    // The nearest existing folder along the path tells which file system holds it.
    QString local = ResolvePath(path);
    // For "/data/new/sub" with only "/data" present, this climbs over "/data/new" to "/data". A
    // root is its own parent, and the comparison ends the loop there.
    while (!local.isEmpty() && !QFileInfo::exists(local)) {
        const QString parent = QFileInfo(local).path();
        if (parent == local)
            break;
        local = parent;
    }
    const QStorageInfo storage(local);
    if (local.isEmpty() || !storage.isValid() || !storage.isReady()) {
        freeBytes = ~std::uint64_t(0);
        return 0;
    }
    // Counts the bytes available to the current user, which can be fewer than all free bytes.
    freeBytes = std::uint64_t(storage.bytesAvailable());
    return 1;
}

int CheckDiskError(std::string_view, int)
{
    return 1;
}

void MsgErr(Owner *owner, std::string_view text)
{
    // With only an Ok button there is no answer to pass on, so the result is dropped.
    ShowOwnerMessage(owner, text, "エラーが発生しました。", MsgIcon::Error, MsgButtons::Ok);
}
