/*
 * Reads, writes, removes and finds fixed-size records in files without a header, opening the file
 * by name in each call and keeping no state between calls. Writes change the file in place, while
 * a removal loads the whole file and replaces it.
 */
#include "tables/bin_records.h"

#include <cstring>
#include <span>
#include <vector>

#include "platform/files.h"
#include "tables/table_file.h"

using fenl::tables::OpenFile;

int WriteBINRecord(Owner *, std::uint32_t position, std::uint16_t size, std::string_view name, const void *data)
{
    // Only the start is checked against the length, so data that begins inside the file may extend
    // it.
    const OpenFile file(name, OF_READWRITE);
    if (!file.IsOpen() || position > file.Length() || (size > 0 && !data))
        return 0;
    fenl::tables::InPlaceChange change(file);
    return change.WriteAt(position, data, size) && change.Done() ? 1 : 0;
}

int ReadBINRecord(Owner *, std::uint32_t position, std::uint16_t size, std::string_view name, void *buffer)
{
    const OpenFile file(name, OF_READ);
    // The sum is made in 64 bits, as a position near the 32-bit limit would otherwise wrap and
    // pass.
    if (!file.IsOpen() || std::uint64_t(position) + size > file.Length() || (size > 0 && !buffer))
        return 0;
    return file.ReadAt(position, buffer, size) ? 1 : 0;
}

int DeleteBINRecord(Owner *, std::uint16_t index, std::uint16_t recordSize, std::string_view name)
{
    // The inner block ends the use of the file before it is replaced below.
    std::vector<std::uint8_t> content;
    {
        const OpenFile file(name, OF_READ);
        if (!file.IsOpen() || recordSize == 0)
            return 0;
        content.resize(file.Length());
        if (!file.ReadAt(0, content.data(), content.size()))
            return 0;
    }
    const std::uint64_t count = content.size() / recordSize;
    if (index > count)
        return 0;
    // Every byte but the record's is kept, a trailing partial record included.
    const std::span<const std::uint8_t> all(content);
    const std::size_t start = std::size_t(index) * recordSize;
    // With 10 bytes, record size 4 and index 1, bytes 0 to 3 and 8 to 9 are kept.
    const std::size_t end = index < count ? start + recordSize : start;
    return fenl::tables::RewriteThroughTemporary(name, {all.first(start), all.subspan(end)}) ? 1 : 0;
}

std::uint16_t SearchBINRecord(Owner *, std::uint16_t recordSize, std::uint16_t keyLength, std::uint16_t keyOffset,
                              std::uint16_t firstRecord, std::string_view name, const void *key)
{
    if (recordSize == 0 || std::uint32_t(keyOffset) + keyLength > recordSize || (keyLength > 0 && !key))
        return 0;
    const OpenFile file(name, OF_READ);
    if (!file.IsOpen())
        return 0;
    const std::uint64_t count = file.Length() / recordSize;
    std::vector<std::uint8_t> field(keyLength);
    // Numbers are 16 bits: record 65535 is the last one that can be reported.
    for (std::uint64_t n = firstRecord == 0 ? 0 : firstRecord - 1u; n < count && n < 0xFFFF; ++n) {
        // A failed read ends the search with 0, the same answer as no match.
        if (!file.ReadAt(n * recordSize + keyOffset, field.data(), field.size()))
            return 0;
        if (keyLength == 0 || std::memcmp(field.data(), key, keyLength) == 0)
            return std::uint16_t(n + 1);
    }
    return 0;
}
