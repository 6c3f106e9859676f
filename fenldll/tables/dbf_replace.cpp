/*
 * Moves a changed record to the place its key belongs, keeping the rows in key order. The table is
 * loaded whole, scanned once for a duplicate key and for the insertion point, then written again
 * from slices of the loaded bytes, so nothing is written until every check has passed.
 */
#include "tables/dbf_replace.h"

#include <cstring>
#include <vector>

#include "tables/dbf.h"
#include "tables/dbf_table.h"
#include "tables/table_file.h"

using namespace fenl::tables;

DBFReplace ReplaceDBFRecord(Owner *owner, std::string_view table, std::uint32_t index,
                            std::span<const std::uint8_t> data, std::string_view keyField)
{
    WaitCursor wait;
    DbfTable t;
    {
        const OpenFile file(table, OF_READ);
        if (!LoadDbfTable(file, t, true))
            return DBFReplace::Error;
    }
    std::vector<DBFFieldRef> key;
    // Exactly one key field is accepted, and data lacks the flag byte, hence the + 1.
    if (!ResolveFieldNames(owner, t, keyField, int(t.fields.size()), key) || key.size() != 1 ||
        data.size() + 1 != t.RecordLength())
        return DBFReplace::Error;
    if (index >= t.records || t.IsDeleted(index))
        return DBFReplace::NotFound;

    const std::uint8_t *newKey = data.data() + key[0].offset;
    // The value t.records means no larger key was found, which puts the record at the end.
    std::uint32_t insertAt = t.records;
    for (std::uint32_t r = 0; r < t.records; ++r) {
        if (r == index || t.IsDeleted(r))
            continue;
        const int order = std::memcmp(newKey, t.Record(r) + 1 + key[0].offset, key[0].length);
        if (order == 0)
            return DBFReplace::KeyTaken;
        // The first larger key fixes the place, but the scan goes on because an equal key further
        // down must still be refused.
        if (order < 0 && insertAt == t.records)
            insertAt = r;
    }

    DBFHeader header = t.header;
    header.record_count = t.records;
    std::uint8_t rawHeader[DBFHeader::kSize];
    StampedToday(header).Encode(rawHeader);
    static constexpr std::uint8_t live[1] = {' '};
    static constexpr std::uint8_t end[1] = {0x1A};
    const std::size_t rl = t.RecordLength();
    const std::span<const std::uint8_t> all(t.data);
    auto rows = [&](std::uint32_t from, std::uint32_t to) { return all.subspan(from * rl, (to - from) * rl); };

    std::vector<std::span<const std::uint8_t>> pieces{{rawHeader, sizeof rawHeader},
                                                      std::span<const std::uint8_t>(t.head).subspan(DBFHeader::kSize)};
    if (insertAt <= index) {
        pieces.insert(pieces.end(), {rows(0, insertAt), live, data, rows(insertAt, index), rows(index + 1, t.records)});
    } else {
        // With keys 10, 20, 30, 40, replacing index 1 by key 35 gives insertAt 3 and writes 10,
        // 30, 35, 40.
        pieces.insert(pieces.end(), {rows(0, index), rows(index + 1, insertAt), live, data, rows(insertAt, t.records)});
    }
    pieces.emplace_back(end);
    return RewriteThroughTemporary(table, pieces) ? DBFReplace::Replaced : DBFReplace::Error;
}
