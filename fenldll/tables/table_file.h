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

// The temporary file of a whole-file rewrite: the name with its last three characters
// replaced by "TMP" ("料理食品.DBF" -> "料理食品.TMP"). A name too short for that, or whose
// last three bytes are not three single-byte characters, gets ".TMP" appended instead, and
// so does a name that already ends in "TMP", so that the temporary file never is the file.
std::string TemporaryName(std::string_view name);

// Writes content to the temporary file of name and renames it over the file in one step, so
// that a crash leaves either the old file or the new one. The temporary file is removed when
// anything fails; false then, and the file is unchanged.
bool RewriteThroughTemporary(std::string_view name, const std::vector<std::span<const std::uint8_t>> &pieces);

}  // namespace fenl::tables
