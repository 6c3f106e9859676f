#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "fenl_export.h"

// The one way the program replaces a file. Every file it writes whole goes through here:
//
//   1. A target that exists and is read-only (no write permission at all, or none for this
//      process) is refused: nothing is created.
//   2. A temporary file is created beside the target, exclusively (it never opens a file
//      that exists), named
//          <target's file name>.<6 ASCII letters or digits>.tmp     e.g. "12.DAT.q3ZkT0.tmp"
//      IsWriteTemporaryName() tells these names apart; nothing else the program writes
//      ends like that, so a start-up clean-up may remove every match it finds.
//   3. The content is written (every byte; short writes are continued), the buffer flushed,
//      the file fsynced and closed, and every result is checked.
//   4. The temporary file gets the target's permissions (a new file keeps the default ones).
//   5. It is renamed over the target in one step.
//   6. The folder is fsynced, so that the rename survives a power loss.
//
// A failure in steps 1 to 5 removes the temporary file and leaves the target exactly as it
// was. A failure in step 6 comes after the new content took the target's place: it is still
// reported (replaced is set), since the change may not survive a power loss.

enum class WriteError : int {
    None,
    ReadOnly,  // the target (or its folder) may not be written
    NoSpace,   // the disk or the quota is full
    Failed,    // any other failure of a step
};

struct FENL_EXPORT WriteResult
{
    WriteError error = WriteError::None;
    QString path;           // the target
    bool replaced = false;  // with an error: the new content is in place, the folder flush failed

    bool Ok() const { return error == WriteError::None; }
    explicit operator bool() const { return Ok(); }
    // One sentence for messages, naming the file (UTF-8); empty when nothing failed.
    std::string Reason() const;
};

// A message followed by the reason of the failure on its own line.
FENL_EXPORT std::string WithWriteReason(std::string_view message, const WriteResult &result);

// The failure of the last checked write that failed anywhere in the program, for callers
// that learn only a result code from a layer in between (the table engine).
FENL_EXPORT WriteResult LastWriteFailure();
// Makes result the last failure (the file layer's in-place writes report through here).
FENL_EXPORT void NoteWriteFailure(const WriteResult &result);
// The error kind of an errno value.
FENL_EXPORT WriteError WriteErrorOf(int error);
// True when path exists and may not be written: no write permission at all (the read-only
// attribute), or none for this process.
FENL_EXPORT bool IsReadOnlyFile(const QString &path);

// A file written in steps (a table rewrite streaming its records): steps 1 and 2 happen in
// the constructor, Write() adds bytes, Commit() does the rest. Not committed, the temporary
// file is removed when the object goes (or at Abandon()).
class FENL_EXPORT CheckedFile
{
public:
    explicit CheckedFile(const QString &target);
    ~CheckedFile();
    CheckedFile(const CheckedFile &) = delete;
    CheckedFile &operator=(const CheckedFile &) = delete;

    // False once anything failed; the first failure is kept in Result().
    bool Write(const void *bytes, std::size_t size);
    bool Write(QByteArrayView bytes) { return Write(bytes.data(), std::size_t(bytes.size())); }
    WriteResult Commit();
    void Abandon();
    const WriteResult &Result() const { return m_result; }
    // The temporary file (empty when none could be made).
    const QString &TemporaryPath() const { return m_temporary; }

private:
    bool Fail(int error);
    bool WriteOut(const char *bytes, std::size_t size);
    bool Drain();
    void RemoveTemporary();

    WriteResult m_result;
    QString m_temporary;
    int m_fd = -1;
    bool m_done = false;
    std::vector<char> m_buffer;
};

// Replaces path with content in the steps above.
FENL_EXPORT WriteResult WriteFileAtomically(const QString &path, QByteArrayView content);
// The same with the content given in pieces, written one after the other.
FENL_EXPORT WriteResult WriteFileAtomically(const QString &path, const std::vector<std::span<const std::uint8_t>> &pieces);

// True for a name (without folder) of the temporary files made in step 2.
FENL_EXPORT bool IsWriteTemporaryName(const QString &fileName);
