/*
 * Wraps file handles in an owner that closes them, moves whole blocks at absolute positions, and
 * makes changes in place that can be rolled back. A change sends each piece through
 * InPlaceChange::WriteAt and ends with Done; if Done fails or is not reached, the destructor puts
 * back the old bytes and length. The change holds only a reference to its OpenFile, so the file
 * must stay open and outlive it.
 */
#include "tables/table_file.h"

#include <algorithm>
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

// The source is left with HFILE_ERROR, so its destructor does not close the handle a second time.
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
    // FileSeek and FileRead are given long values, so larger numbers are refused before the casts
    // could change them.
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
    // A closed file and a failed query both give 0, which LoadDbfTable refuses as shorter than a
    // header.
    const long length = IsOpen() ? GetFileLength(m_file) : -1;
    return length < 0 ? 0 : std::uint64_t(length);
}

bool RewriteThroughTemporary(std::string_view name, const std::vector<std::span<const std::uint8_t>> &pieces)
{
    return WriteFileAtomically(SystemPath(name), pieces).Ok();
}

InPlaceChange::InPlaceChange(const OpenFile &file)
    : m_file(file), m_length(file.Length())
{
}

InPlaceChange::~InPlaceChange()
{
    if (!m_done)
        Undo();
}

bool InPlaceChange::WriteAt(std::uint64_t position, const void *buffer, std::size_t count)
{
    if (m_failed || !m_file.IsOpen())
        return Failed();
    // The bytes about to be overwritten are kept first.
    if (position < m_length) {
        // Only the part inside the original length needs keeping: with a length of 100, 20 bytes
        // written at 90 save 10, and Undo cuts off the rest.
        Saved saved{position, std::vector<std::uint8_t>(std::size_t(std::min<std::uint64_t>(count, m_length - position)))};
        if (!m_file.ReadAt(position, saved.bytes.data(), saved.bytes.size()))
            return Failed();
        m_saved.push_back(std::move(saved));
    }
    return m_file.WriteAt(position, buffer, count) || Failed();
}

bool InPlaceChange::Done()
{
    if (m_failed || !FileSync(m_file.Handle(), m_file.Name()))
        return Failed();
    m_done = true;
    return true;
}

bool InPlaceChange::Failed()
{
    // Once set, later writes and Done are refused, which leaves the undo to the destructor.
    m_failed = true;
    return false;
}

void InPlaceChange::Undo()
{
    m_done = true;
    if (!m_file.IsOpen() || (m_saved.empty() && m_file.Length() == m_length))
        return;
    // The failure stays the one reported, whatever the undo meets.
    const WriteResult failure = LastWriteFailure();
    bool undone = FileResize(m_file.Handle(), m_file.Name(), long(m_length));
    // Newest first: where writes overlap, the oldest copy holds the original bytes and must go in
    // last.
    for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it)
        undone = m_file.WriteAt(it->position, it->bytes.data(), it->bytes.size()) && undone;
    if (undone)
        FileSync(m_file.Handle(), m_file.Name());
    NoteWriteFailure(failure);
}

}  // namespace fenl::tables
