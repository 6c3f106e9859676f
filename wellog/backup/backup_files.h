#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

#include "platform/atomic_file.h"

// The files of a backup set and the copying of them.

// The path of the file name in folder, its letter case ignored; empty when there is none.
QString FindInFolder(const QString &folder, const QString &name);

// The files a backup takes from folder, or a restore from a medium: every *.DBF, then every
// *.DAT (letter case ignored), each group sorted by name; never the information file, the
// program's lock "wellog.lock", a temporary file of the checked write path or a folder.
QStringList BackupFileNames(const QString &folder);

// Deletes every *.DBF and *.DAT file in folder, the information file with them (true when
// all are gone).
bool ClearBackupFolder(const QString &folder);

// A run of bytes of a file.
struct CopyPiece
{
    QString source;
    std::int64_t offset = 0;
    std::int64_t length = -1;  // to the end of the file
};

struct CopyOutcome
{
    enum class Kind { Done, ReadFailed, WriteFailed, VerifyFailed, Aborted } kind = Kind::Done;
    QString failedSource;  // ReadFailed: the file that could not be read
    WriteResult write;     // WriteFailed: why
    std::int64_t bytes = 0;  // bytes written to the target
    bool Ok() const { return kind == Kind::Done; }
};

// Called after every chunk with the bytes copied so far in this call; false stops the copy.
using CopyTick = std::function<bool(std::int64_t bytes)>;

// Writes the pieces one after the other into target through the checked write path, in
// chunks of 64 KiB. The target changes only when everything was read and written; it is
// then read back and compared with what was read (size and checksum). An abort or any
// failure leaves the target as it was (VerifyFailed: the new content is in place but does
// not read back as written).
CopyOutcome CopyPieces(const std::vector<CopyPiece> &pieces, const QString &target, const CopyTick &tick = {});

// What is wrong with the set of files in folder: a table that does not open, a diary that
// does not decode or decodes only with repairs, each as one line naming the file. Empty
// when every file is sound.
std::vector<std::string> CheckSetFiles(const QString &folder, const QStringList &names);
