#pragma once

#include <cstdint>
#include <string_view>

#include <QString>

#include "fenl_export.h"
#include "platform/owner.h"

// File access relative to the system folder.
//
// Files are opened for writing only when they are not read-only; the failure of a write is
// kept for messages (LastWriteFailure, platform/atomic_file.h). Files written whole go
// through the checked write path of platform/atomic_file.h, never through OF_CREATE.
//
// Names arrive as CP932 bytes (the program's own texts converted with ToCp932). On POSIX
// they live on disk as UTF-8, and every component is matched without regard to ASCII
// letter case, so "se3.dat" written and "se3.DAT" deleted are the same file.
// A name may contain sub-folders separated by '/' or '\'.

using HFILE = int;
constexpr HFILE HFILE_ERROR = -1;

// FileOpen modes.
enum FileOpenMode : int {
    OF_READ = 0,
    OF_WRITE = 1,
    OF_READWRITE = 2,
    OF_CREATE = 4096,            // create or truncate, read/write
    OF_CREATE_WRITE = 4097,      // create or truncate, write only
    OF_EXIST = 16384,            // existence test: a non-negative value (not an open handle) or -1
};

FENL_EXPORT HFILE FileOpen(std::string_view name, int mode);
FENL_EXPORT HFILE FileOpen2(std::string_view path, int mode);
// The name arguments are used only for error reporting.
FENL_EXPORT long FileRead(HFILE file, std::string_view name, void *buffer, long count);
FENL_EXPORT long FileWrite(HFILE file, std::string_view name, const void *buffer, long count);
FENL_EXPORT long FileSeek(HFILE file, std::string_view name, long offset);
// Pushes what was written to the disk (flush and fsync, both checked): true when it is there.
// Writers that change a file in place call it before they count the change as done.
FENL_EXPORT bool FileSync(HFILE file, std::string_view name);
// Cuts or extends the file to length bytes.
FENL_EXPORT bool FileResize(HFILE file, std::string_view name, long length);
FENL_EXPORT void FileClose(HFILE file, std::string_view name);
FENL_EXPORT long GetFileLength(HFILE file);
// Reads the whole remaining content of source at once and writes it to target: 1 or 0.
FENL_EXPORT int FileCopy(HFILE source, HFILE target);
// Copies a file of the system folder in chunks of 10000 bytes, letting the owner pump its
// events between chunks: 1 copied, 0 failed, -1 interrupted (owner asked to quit).
FENL_EXPORT int _mCopyFile(Owner *owner, std::string_view source, std::string_view target);

// Folders. Windows rules for drive-letter and network paths ("C:\...", "\\server\..."),
// the platform's own meaning for POSIX paths ("/home/...").
FENL_EXPORT int MakeDir(int ignored, std::string_view path);   // 2 existed, 1 created, 0 failed
FENL_EXPORT int CheckDir(std::string_view path);               // 1 usable, 0 not
FENL_EXPORT int CheckDirSub(std::string_view name, int length);
// Free bytes of drive "A" + index (Windows only; elsewhere 0 and -1).
FENL_EXPORT int GetDiskFree(int driveIndex, std::uint64_t &freeBytes);
// Free bytes of the file system holding path (a drive "C:" or any existing path).
FENL_EXPORT int GetDiskFree(std::string_view path, std::uint64_t &freeBytes);
FENL_EXPORT int CheckDiskError(std::string_view name, int flag);
// Shows text (UTF-8) with the caption "エラーが発生しました。" and the error icon.
FENL_EXPORT void MsgErr(Owner *owner, std::string_view text);

// Path helpers for the program layers.
// The system folder as a local path ("SystemDir", machine scope), without trailing separator.
FENL_EXPORT QString SystemDir();

// Makes folder the system folder of this process while the object lives, whatever the
// settings say: the installer fills and merges the tables of a folder before it records
// the folder in the settings. Not nested.
class FENL_EXPORT ScopedSystemFolder
{
public:
    explicit ScopedSystemFolder(const QString &folder);
    ~ScopedSystemFolder();
    ScopedSystemFolder(const ScopedSystemFolder &) = delete;
    ScopedSystemFolder &operator=(const ScopedSystemFolder &) = delete;
};
// The local path of a name relative to the system folder, resolved without regard to ASCII
// letter case where an existing file or folder matches. Missing components keep the given case.
FENL_EXPORT QString SystemPath(std::string_view name);
// The same for an absolute path given as CP932 bytes.
FENL_EXPORT QString ResolvePath(std::string_view path);
FENL_EXPORT QString ResolvePath(const QString &path);
// Deletes a file of the system folder (letter case ignored): true when it is gone.
FENL_EXPORT bool DeleteSystemFile(std::string_view name);
