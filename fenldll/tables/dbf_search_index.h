#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tables/dbf.h"
#include "tables/dbf_table.h"

// What the keyword search keeps beside a record block so that repeated searches over the
// same block do not scan every field of every record. Not exported.

namespace fenl::tables {

// True when one of forms occurs in the field starting at a character boundary of the field:
// a match may not begin on the second byte of a double-byte character.
bool FieldContains(const std::uint8_t *field, std::size_t length, const std::string_view *forms, std::size_t count,
                   const std::array<bool, 256> &lead);

// One bit per record of a block, record 0 in the lowest bit of the first word.
using RecordSet = std::vector<std::uint64_t>;

// Where the characters of one field start, in every record of a block, grouped by the
// character's first two bytes (a character that ends the field is grouped with any second
// byte; the match is checked against the record anyway). Characters starting with a space
// are left out: the padding is most of a field, and a form starting with a space is found
// by a scan instead.
class FieldIndex
{
public:
    FieldIndex(const std::uint8_t *records, std::uint32_t count, std::uint16_t recordLength, DBFFieldRef field,
               const std::array<bool, 256> &lead);
    // Sets the bit of every record whose field holds form at a character start.
    void Mark(const std::uint8_t *records, std::string_view form, RecordSet &matches) const;

private:
    std::uint16_t m_recordLength;
    std::uint32_t m_count;
    DBFFieldRef m_field;
    const std::array<bool, 256> &m_lead;
    std::vector<std::uint32_t> m_start;     // 65537 bounds into m_postings, by first two bytes
    std::vector<std::uint32_t> m_postings;  // record << 8 | position in the field
};

}  // namespace fenl::tables

// The indexes of the fields searched so far in one block, valid for the block's bytes at the
// address, size and shape they had when the first index was built; with them the header
// and fields of the table the block was searched as, read from its file by the first search.
struct DBFSearchIndex
{
    const std::uint8_t *data = nullptr;
    std::size_t size = 0;
    std::uint16_t record_length = 0;
    std::uint32_t count = 0;
    std::string table;
    std::optional<fenl::tables::DbfTable> shape;  // without records
    std::map<std::uint32_t, fenl::tables::FieldIndex> fields;  // by offset << 16 | length
};
