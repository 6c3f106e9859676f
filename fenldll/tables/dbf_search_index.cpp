/*
 * Finds text in fixed-width fields of single- and double-byte characters, accepting a match only
 * where a character starts. FieldContains scans one field directly. FieldIndex sorts the character
 * starts of one field over all records into groups by two leading bytes, and Mark then checks only
 * the groups a form can fall in. The index holds positions, not text, so Mark must be given the
 * same record bytes the constructor read.
 */
#include "tables/dbf_search_index.h"

#include <cstring>

namespace fenl::tables {

namespace {

constexpr std::size_t kGroups = 65536;

bool AtCharacterStart(const std::uint8_t *field, std::size_t length, std::size_t position,
                      const std::array<bool, 256> &lead)
{
    // The walk begins at the field's start because a byte alone does not show whether it is a
    // trail byte. In 0x83 0x41 0x41 it steps from 0 to 2, so "A" is refused at 1 and accepted at
    // 2.
    std::size_t i = 0;
    while (i < position)
        i += lead[field[i]] && i + 1 < length ? 2 : 1;
    return i == position;
}

std::size_t GroupOf(const std::uint8_t *field, std::size_t length, std::size_t position)
{
    return std::size_t(field[position]) << 8 | (position + 1 < length ? field[position + 1] : 0);
}

}  // namespace

bool FieldContains(const std::uint8_t *field, std::size_t length, const std::string_view *forms, std::size_t count,
                   const std::array<bool, 256> &lead)
{
    for (std::size_t f = 0; f < count; ++f) {
        const auto *form = reinterpret_cast<const std::uint8_t *>(forms[f].data());
        const std::size_t size = forms[f].size();
        // Keeps length - size from wrapping around. Forms must not be empty either, since form[0]
        // is read below.
        if (size > length)
            continue;
        const std::uint8_t *const last = field + (length - size);
        for (const std::uint8_t *p = field; p <= last; ++p) {
            p = static_cast<const std::uint8_t *>(std::memchr(p, form[0], std::size_t(last - p) + 1));
            if (!p)
                break;
            if (std::memcmp(p, form, size) == 0 && AtCharacterStart(field, length, std::size_t(p - field), lead))
                return true;
        }
    }
    return false;
}

FieldIndex::FieldIndex(const std::uint8_t *records, std::uint32_t count, std::uint16_t recordLength,
                       DBFFieldRef field, const std::array<bool, 256> &lead)
    : m_recordLength(recordLength), m_count(count), m_field(field), m_lead(lead), m_start(kGroups + 1, 0)
{
    // Two passes over the characters: count each group, then place the starts in record
    // order, so that each group lists its records in ascending order.
    const auto eachCharacter = [&](auto &&visit) {
        for (std::uint32_t r = 0; r < count; ++r) {
            const std::uint8_t *data = records + std::size_t(r) * recordLength + 1 + field.offset;
            for (std::size_t i = 0; i < field.length; i += lead[data[i]] && i + 1 < field.length ? 2 : 1) {
                if (data[i] != ' ')
                    visit(r, i, GroupOf(data, field.length, i));
            }
        }
    };
    // Counting one slot higher lets the running sum leave group g between m_start[g] and m_start[g
    // + 1].
    eachCharacter([&](std::uint32_t, std::size_t, std::size_t group) { ++m_start[group + 1]; });
    for (std::size_t g = 0; g < kGroups; ++g)
        m_start[g + 1] += m_start[g];
    m_postings.resize(m_start[kGroups]);
    std::vector<std::uint32_t> next(m_start.begin(), m_start.end() - 1);
    eachCharacter([&](std::uint32_t r, std::size_t i, std::size_t group) {
        // Record 5 at position 3 is stored as 1283. The position has only the low 8 bits, so it
        // must stay below 256.
        m_postings[next[group]++] = r << 8 | std::uint32_t(i);
    });
}

void FieldIndex::Mark(const std::uint8_t *records, std::string_view form, RecordSet &matches) const
{
    if (form.empty() || form.size() > m_field.length)
        return;
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(form.data());
    const auto fieldOf = [&](std::uint32_t r) {
        return records + std::size_t(r) * m_recordLength + 1 + m_field.offset;
    };
    // Characters that are spaces are left out of the index, so a form beginning with one needs the
    // full scan.
    if (bytes[0] == ' ') {
        for (std::uint32_t r = 0; r < m_count; ++r) {
            if (FieldContains(fieldOf(r), m_field.length, &form, 1, m_lead))
                matches[r >> 6] |= std::uint64_t(1) << (r & 63);
        }
        return;
    }
    // A one-byte form matches every character starting with its byte, whatever follows.
    const std::size_t first = form.size() == 1 ? std::size_t(bytes[0]) << 8 : std::size_t(bytes[0]) << 8 | bytes[1];
    // For "A" (0x41) the range is groups 16640 to 16895.
    const std::size_t last = form.size() == 1 ? first + 256 : first + 1;
    const std::size_t room = m_field.length - form.size();
    for (std::uint32_t k = m_start[first]; k < m_start[last]; ++k) {
        const std::uint32_t r = m_postings[k] >> 8;
        const std::size_t position = m_postings[k] & 0xFF;
        // The room test keeps the comparison inside the field. Bits are only ever set, so calls
        // for several forms add up in one set.
        if (position <= room && std::memcmp(fieldOf(r) + position, bytes, form.size()) == 0)
            matches[r >> 6] |= std::uint64_t(1) << (r & 63);
    }
}

}  // namespace fenl::tables
