#include "tables/table_file.h"

#include <limits>
#include <utility>

#include "platform/atomic_file.h"
#include "platform/text.h"

namespace fenl::tables {

OpenFile::OpenFile(std::string_view name, int mode)
    : m_file(FileOpen(name, mode)), m_name(name)
{
}

OpenFile OpenFile::Borrow(HFILE file, std::string_view name)
{
    OpenFile borrowed;
    borrowed.m_file = file;
    borrowed.m_name = std::string(name);
    borrowed.m_owned = false;
    return borrowed;
}

OpenFile::~OpenFile()
{
    Close();
}

OpenFile::OpenFile(OpenFile &&other) noexcept
    : m_file(std::exchange(other.m_file, HFILE_ERROR)), m_name(std::move(other.m_name)), m_owned(other.m_owned)
{
}

void OpenFile::Close()
{
    if (m_file != HFILE_ERROR && m_owned)
        FileClose(m_file, m_name);
    m_file = HFILE_ERROR;
}

bool OpenFile::ReadAt(std::uint64_t position, void *buffer, std::size_t count) const
{
    if (!IsOpen() || position > std::uint64_t(std::numeric_limits<long>::max()) ||
        count > std::size_t(std::numeric_limits<long>::max()))
        return false;
    if (FileSeek(m_file, m_name, long(position)) != long(position))
        return false;
    return count == 0 || FileRead(m_file, m_name, buffer, long(count)) == long(count);
}

bool OpenFile::WriteAt(std::uint64_t position, const void *buffer, std::size_t count) const
{
    if (!IsOpen() || position > std::uint64_t(std::numeric_limits<long>::max()))
        return false;
    if (FileSeek(m_file, m_name, long(position)) != long(position))
        return false;
    return Write(buffer, count);
}

bool OpenFile::Write(const void *buffer, std::size_t count) const
{
    if (!IsOpen() || count > std::size_t(std::numeric_limits<long>::max()))
        return false;
    return count == 0 || FileWrite(m_file, m_name, buffer, long(count)) == long(count);
}

std::uint64_t OpenFile::Length() const
{
    const long length = IsOpen() ? GetFileLength(m_file) : -1;
    return length < 0 ? 0 : std::uint64_t(length);
}

std::string TemporaryName(std::string_view name)
{
    const std::size_t n = name.size();
    // The last three bytes must be three single-byte characters: no double-byte character
    // may end among them.
    bool replaceable = n > 3;
    for (std::size_t i = 0; replaceable && i < n;) {
        const bool lead = IsCp932LeadByte(std::uint8_t(name[i])) && i + 1 < n;
        if (lead && i + 1 >= n - 3)
            replaceable = false;
        i += lead ? 2 : 1;
    }
    if (replaceable) {
        const std::string_view tail = name.substr(n - 3);
        const bool endsInTmp = (tail[0] | 0x20) == 't' && (tail[1] | 0x20) == 'm' && (tail[2] | 0x20) == 'p';
        if (!endsInTmp)
            return std::string(name.substr(0, n - 3)) + "TMP";
    }
    return std::string(name) + ".TMP";
}

bool RewriteThroughTemporary(std::string_view name, const std::vector<std::span<const std::uint8_t>> &pieces)
{
    const std::string temporary = TemporaryName(name);
    OpenFile out(temporary, OF_CREATE);
    if (!out.IsOpen())
        return false;
    bool written = true;
    for (const auto &piece : pieces) {
        if (!out.Write(piece.data(), piece.size())) {
            written = false;
            break;
        }
    }
    out.Close();
    if (written && ReplaceFile(SystemPath(temporary), SystemPath(name)))
        return true;
    DeleteSystemFile(temporary);
    return false;
}

}  // namespace fenl::tables
