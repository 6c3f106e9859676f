/*
 * Loads a DBF table from an open file and resolves field names against it. The loader checks the
 * header, then the descriptors, and fills two parallel vectors, so one index gives both a field's
 * descriptor and its place in the record. The name lookups rely on that pairing and need a table
 * that loaded successfully. Field lists are cut at '@' with the help of one shared lead-byte
 * table.
 */
#include "tables/dbf_table.h"

#include <algorithm>
#include <cstring>

#include "platform/clock.h"
#include "platform/text.h"

namespace fenl::tables {

namespace {

constexpr std::uint8_t kHeaderTerminator = 0x0D;

// Field names of a condition or field list are at most 11 bytes; 12 or more is refused.
constexpr std::size_t kMaxFieldNameBytes = 11;

}  // namespace

const std::array<bool, 256> &LeadByteTable()
{
    // Built on the first call and kept until the process ends, so FieldIndex can hold a reference
    // instead of a copy.
    static const std::array<bool, 256> table = [] {
        std::array<bool, 256> t{};
        for (int b = 0; b < 256; ++b)
            t[std::size_t(b)] = IsCp932LeadByte(std::uint8_t(b));
        return t;
    }();
    return table;
}

std::vector<std::string_view> SplitAtSeparators(std::string_view text)
{
    const auto &lead = LeadByteTable();
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = std::uint8_t(text[i]);
        // Both bytes are stepped over, so 0x81 0x40 does not split. A lead byte that ends the text
        // has no partner and counts as a single byte.
        if (lead[byte] && i + 1 < text.size()) {
            i += 2;
        } else if (byte == '@') {
            parts.push_back(text.substr(start, i - start));
            start = ++i;
        } else {
            ++i;
        }
    }
    parts.push_back(text.substr(start));
    return parts;
}

// Only the stored name is trimmed, so a name passed with trailing spaces finds nothing. Of
// duplicate names the first wins, and the pointer is good only while refs is unchanged.
const DBFFieldRef *DbfTable::FieldByTrimmedName(std::string_view name) const
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        std::string_view own = fields[i].Name();
        while (!own.empty() && own.back() == ' ')
            own.remove_suffix(1);
        if (own == name)
            return &refs[i];
    }
    return nullptr;
}

// On false the table can already hold the new header and some fields, so use it only after true.
bool LoadDbfTable(const OpenFile &file, DbfTable &table, bool withRecords)
{
    if (!file.IsOpen())
        return false;
    const std::uint64_t length = file.Length();
    std::uint8_t raw[DBFHeader::kSize];
    if (length < DBFHeader::kSize || !file.ReadAt(0, raw, sizeof raw))
        return false;
    table.header = DBFHeader::Decode(raw);
    const DBFHeader &h = table.header;

    // The header length must hold the header, whole descriptors and the terminator, and the
    // file must hold the header length.
    if (h.header_length < DBFHeader::kSize + 1 || (h.header_length - DBFHeader::kSize - 1) % 32 != 0 ||
        h.header_length > length)
        return false;
    table.head.resize(h.header_length);
    if (!file.ReadAt(0, table.head.data(), table.head.size()) || table.head.back() != kHeaderTerminator)
        return false;

    // A header length of 97 leaves 64 bytes for descriptors, which makes 2.
    const std::size_t count = (h.header_length - DBFHeader::kSize - 1) / 32;
    table.fields.clear();
    table.refs.clear();
    table.fields.reserve(count);
    table.refs.reserve(count);
    std::uint32_t offset = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const auto descriptor = DBFFieldDescriptor::Decode(table.head.data() + DBFHeader::kSize * (i + 1));
        table.refs.push_back(DBFFieldRef{descriptor.length, std::uint16_t(offset)});
        table.fields.push_back(descriptor);
        // Checking after each field keeps offset below the 16-bit record length, so the cast above
        // loses nothing.
        offset += descriptor.length;
        if (offset + 1 > h.record_length)
            return false;
    }
    // The record length must be exactly the flag byte and the fields.
    if (offset + 1 != h.record_length)
        return false;

    // Records the file does not hold whole are absent.
    const std::uint64_t present = (length - h.header_length) / h.record_length;
    // With 36-byte records, 82 bytes after the header make 2 records, even if the header counts 3.
    // The divisor is at least 1, because the check above counts the flag byte.
    table.records = std::uint32_t(std::min<std::uint64_t>(h.record_count, present));
    table.data.clear();
    if (withRecords) {
        table.data.resize(std::size_t(table.records) * h.record_length);
        if (!file.ReadAt(h.header_length, table.data.data(), table.data.size()))
            return false;
    }
    return true;
}

DBFHeader StampedToday(DBFHeader header)
{
    const QDate today = Today();
    header.update_year = std::uint8_t(std::clamp(today.year() - 1900, 0, 255));
    header.update_month = std::uint8_t(today.month());
    header.update_day = std::uint8_t(today.day());
    return header;
}

bool ResolveFieldNames(Owner *owner, const DbfTable &table, std::string_view names, int fieldCount,
                       std::vector<DBFFieldRef> &refs)
{
    refs.clear();
    // A negative fieldCount searches no descriptors, so the first non-empty name fails.
    const std::size_t searched = std::min<std::size_t>(std::size_t(std::max(fieldCount, 0)), table.fields.size());
    for (std::string_view name : SplitAtSeparators(names)) {
        if (name.empty())
            continue;
        if (name.size() > kMaxFieldNameBytes) {
            ShowOwnerMessage(owner, "指定されたフィールドが長すぎます", "");
            refs.clear();
            return false;
        }
        std::size_t i = 0;
        while (i < searched && table.fields[i].Name() != name)
            ++i;
        if (i == searched) {
            ShowOwnerMessage(owner, "指定されたフィールド名が一致しませんでした", "");
            refs.clear();
            return false;
        }
        // References follow the order of the list, and a repeated name is added again.
        refs.push_back(table.refs[i]);
    }
    return true;
}

}  // namespace fenl::tables
