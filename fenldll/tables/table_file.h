#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

// Helpers shared by the table engines (DBF tables and flat record files). Not exported.

namespace fenl::tables {

// An open file of the system folder, closed when it goes out of scope.
class OpenFile
{
public:
    OpenFile(std::string_view name, int mode);
    // Takes no ownership: the caller's handle stays open.
    static OpenFile Borrow(HFILE file, std::string_view name);
    ~OpenFile();
    OpenFile(OpenFile &&other) noexcept;
    OpenFile(const OpenFile &) = delete;
    OpenFile &operator=(const OpenFile &) = delete;
    OpenFile &operator=(OpenFile &&) = delete;

    bool IsOpen() const { return m_file != HFILE_ERROR; }
    HFILE Handle() const { return m_file; }
    std::string_view Name() const { return m_name; }

    // Whole reads and writes at an absolute position: false unless every byte moved.
    bool ReadAt(std::uint64_t position, void *buffer, std::size_t count) const;
    bool WriteAt(std::uint64_t position, const void *buffer, std::size_t count) const;
    bool Write(const void *buffer, std::size_t count) const;
    std::uint64_t Length() const;
    void Close();

private:
    OpenFile() = default;
    HFILE m_file = HFILE_ERROR;
    std::string m_name;
    bool m_owned = true;
};

// Replaces the file with the pieces, one after the other, through the checked write path
// (platform/atomic_file.h): a crash leaves either the old file or the new one, and on any
// failure the file is unchanged and false is returned (LastWriteFailure tells why).
bool RewriteThroughTemporary(std::string_view name, const std::vector<std::span<const std::uint8_t>> &pieces);

// A change of an open file in place (an appended record, a record overwritten, a header):
// the bytes it overwrites and the file's length are kept, so that a failed change can be
// undone. Done() pushes the change to disk; a change not done (a write or the push failed,
// or the object goes first) is undone, which leaves the file as it was.
class InPlaceChange
{
public:
    explicit InPlaceChange(const OpenFile &file);
    ~InPlaceChange();
    InPlaceChange(const InPlaceChange &) = delete;
    InPlaceChange &operator=(const InPlaceChange &) = delete;

    bool WriteAt(std::uint64_t position, const void *buffer, std::size_t count);
    bool Done();

private:
    struct Saved
    {
        std::uint64_t position;
        std::vector<std::uint8_t> bytes;
    };
    bool Failed();
    void Undo();

    const OpenFile &m_file;
    std::uint64_t m_length;
    std::vector<Saved> m_saved;
    bool m_failed = false;
    bool m_done = false;
};

}  // namespace fenl::tables
