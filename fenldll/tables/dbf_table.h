#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "tables/dbf.h"
#include "tables/table_file.h"

// A DBF table read and checked in memory: what every engine function works on. Not exported.

namespace fenl::tables {

struct DbfTable
{
    DBFHeader header;
    std::vector<std::uint8_t> head;          // the header_length bytes: header, descriptors, 0x0D
    std::vector<DBFFieldDescriptor> fields;
    std::vector<DBFFieldRef> refs;           // one per descriptor, in descriptor order
    std::uint32_t records = 0;               // whole records present (never above the header's count)
    std::vector<std::uint8_t> data;          // records x record_length bytes, when loaded

    std::uint16_t RecordLength() const { return header.record_length; }
    const std::uint8_t *Record(std::uint32_t r) const { return data.data() + std::size_t(r) * RecordLength(); }
    bool IsDeleted(std::uint32_t r) const { return Record(r)[0] == '*'; }
    // The reference of the field whose name, trailing spaces cut, equals name.
    const DBFFieldRef *FieldByTrimmedName(std::string_view name) const;
};

// Reads the header and the descriptors of an open table and checks them against each other
// and against the file's length; with withRecords also reads the records. False when the
// file cannot be read or fails a check.
bool LoadDbfTable(const OpenFile &file, DbfTable &table, bool withRecords);

// The header with today's date as its update date.
DBFHeader StampedToday(DBFHeader header);

// The references of the '@'-separated names in names, looked up among the first fieldCount
// descriptors (exact, byte-wise). Shows the engine's message through owner and gives false
// when a name has 12 bytes or more or matches no field.
bool ResolveFieldNames(Owner *owner, const DbfTable &table, std::string_view names, int fieldCount,
                       std::vector<DBFFieldRef> &refs);

// Splits text at the '@' bytes that are not the second byte of a double-byte character
// (0x8140, the full-width space, holds one). Empty pieces are kept.
std::vector<std::string_view> SplitAtSeparators(std::string_view text);

// A 256-entry table of the CP932 lead bytes, for scans that test every byte.
const std::array<bool, 256> &LeadByteTable();

}  // namespace fenl::tables
