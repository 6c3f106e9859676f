// The two searches of the DBF engine: over the records held in memory, a scan, or over a
// caller's block, the indexes of the searched fields kept with the block.

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <span>
#include <tuple>

#include "platform/text.h"
#include "tables/dbf.h"
#include "tables/dbf_search_index.h"
#include "tables/dbf_table.h"

using fenl::tables::DbfTable;
using fenl::tables::FieldContains;
using fenl::tables::FieldIndex;
using fenl::tables::OpenFile;
using fenl::tables::RecordSet;

namespace {

// Record numbers are 16 bits wide: a table searched may hold at most 65536 records.
constexpr std::uint32_t kMaxSearchedRecords = 65536;

// One condition of a search key: the field it looks in (or every field of the "all" list)
// and the forms of its value that count as a match. forms points into the key and into the
// condition's own strings, so conditions stay where ParseKey built them.
struct Condition
{
    bool all = false;
    DBFFieldRef field{};             // length 0 when the name is no field
    std::string_view value;
    std::string fullWidth;
    std::string halfWidth;
    std::array<std::string_view, 3> forms{};
    std::size_t formCount = 0;
};

std::vector<Condition> ParseKey(std::string_view key, const DbfTable &table)
{
    const std::vector<std::string_view> parts = fenl::tables::SplitAtSeparators(key);
    std::vector<Condition> conditions(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        Condition &c = conditions[i];
        const std::string_view part = parts[i];
        const std::size_t colon = part.find(':');
        const std::string_view name = part.substr(0, colon);
        c.value = colon == std::string_view::npos ? std::string_view() : part.substr(colon + 1);
        c.all = name == "all";
        if (!c.all) {
            if (const DBFFieldRef *ref = table.FieldByTrimmedName(name))
                c.field = *ref;
        }
        if (c.value.empty())
            continue;
        c.forms[c.formCount++] = c.value;
        if (ToFullWidthCp932(c.value, c.fullWidth) && !c.fullWidth.empty())
            c.forms[c.formCount++] = c.fullWidth;
        c.halfWidth = ToHalfWidthCp932(c.value);
        if (!c.halfWidth.empty())
            c.forms[c.formCount++] = c.halfWidth;
    }
    return conditions;
}

bool ConditionMatches(const Condition &c, const std::uint8_t *data, const std::vector<DBFFieldRef> &allFields,
                      const std::array<bool, 256> &lead)
{
    if (c.value.empty())
        return true;
    if (!c.all)
        return FieldContains(data + c.field.offset, c.field.length, c.forms.data(), c.formCount, lead);
    return std::any_of(allFields.begin(), allFields.end(), [&](const DBFFieldRef &f) {
        return FieldContains(data + f.offset, f.length, c.forms.data(), c.formCount, lead);
    });
}

// The index kept with block for its bytes as they are now.
DBFSearchIndex &IndexOf(const DBFRecordBlock &block, std::uint32_t count)
{
    std::shared_ptr<DBFSearchIndex> &index = block.search_index;
    if (!index || index->data != block.bytes.data() || index->size != block.bytes.size() ||
        index->record_length != block.record_length || index->count != count) {
        index = std::make_shared<DBFSearchIndex>();
        index->data = block.bytes.data();
        index->size = block.bytes.size();
        index->record_length = block.record_length;
        index->count = count;
    }
    return *index;
}

const FieldIndex &FieldIndexOf(DBFSearchIndex &index, DBFFieldRef field, const std::array<bool, 256> &lead)
{
    const std::uint32_t key = std::uint32_t(field.offset) << 16 | field.length;
    auto it = index.fields.find(key);
    if (it == index.fields.end())
        it = index.fields
                 .emplace(std::piecewise_construct, std::forward_as_tuple(key),
                          std::forward_as_tuple(index.data, index.count, index.record_length, field, lead))
                 .first;
    return it->second;
}

// The records a condition holds for, found through the indexes of its fields.
RecordSet IndexedMatches(const Condition &c, DBFSearchIndex &index, const std::vector<DBFFieldRef> &allFields,
                         const std::array<bool, 256> &lead)
{
    RecordSet matches((index.count + 63) / 64, 0);
    const std::span<const DBFFieldRef> fields = c.all ? std::span<const DBFFieldRef>(allFields)
                                                      : std::span<const DBFFieldRef>(&c.field, 1);
    for (const DBFFieldRef &field : fields) {
        if (field.length == 0)
            continue;
        const FieldIndex &fieldIndex = FieldIndexOf(index, field, lead);
        for (std::size_t f = 0; f < c.formCount; ++f)
            fieldIndex.Mark(index.data, c.forms[f], matches);
    }
    return matches;
}

// Appends a record number unless the result buffer is full. Both searches stop at the
// 30000th match with the same message and give 0: a result that leaves matches out
// would list fewer entries than the table holds without saying so.
bool Append(Owner *owner, DBFSearchResults &results, std::uint32_t record)
{
    if (results.size() >= std::size_t(kSearchResultCapacity)) {
        ShowOwnerMessage(owner, "３００００件以上の検索はできません。", "検索", MsgIcon::Information);
        results.clear();
        return false;
    }
    results.push_back(std::uint16_t(record));
    return true;
}

// Compares the first bytes of a field with a bound of n bytes; a field shorter than the
// bound whose bytes begin it counts as smaller.
int ComparePrefix(const std::uint8_t *field, std::size_t length, std::string_view bound)
{
    const std::size_t common = std::min(length, bound.size());
    const int order = common == 0 ? 0 : std::memcmp(field, bound.data(), common);
    if (order != 0 || length >= bound.size())
        return order;
    return -1;
}

struct Bounds
{
    const char *low = nullptr;
    const char *high = nullptr;
};

// The range test of the user search: equal bounds look for the text anywhere in the field
// (at a character boundary); other bounds compare the field's first bytes with each bound.
bool FieldInBounds(const std::uint8_t *field, std::size_t length, Bounds b, const std::array<bool, 256> &lead)
{
    if (b.low && b.high && std::strcmp(b.low, b.high) == 0 && std::strlen(b.low) < length) {
        const std::string_view text(b.low);
        return text.empty() || FieldContains(field, length, &text, 1, lead);
    }
    if (b.low && ComparePrefix(field, length, b.low) < 0)
        return false;
    if (b.high && ComparePrefix(field, length, b.high) > 0)
        return false;
    return true;
}

bool SomeFieldInBounds(const std::uint8_t *data, const std::vector<DBFFieldRef> &fields, Bounds plain,
                       const std::optional<Bounds> &half, const std::array<bool, 256> &lead)
{
    return std::any_of(fields.begin(), fields.end(), [&](const DBFFieldRef &f) {
        return FieldInBounds(data + f.offset, f.length, plain, lead) ||
               (half && FieldInBounds(data + f.offset, f.length, *half, lead));
    });
}

}  // namespace

int SearchDBFRecord(Owner *owner, DBFSearchResults &results, const DBFRecordBlock *block, std::string_view table,
                    std::string_view fields, std::string_view key)
{
    WaitCursor wait;
    results.clear();
    // A block searched before holds the shape of its table from the file; the table is read
    // only at the first search of a block (or when another table's name is given with it).
    DBFSearchIndex *index = nullptr;
    if (block && block->record_length > 0)
        index = &IndexOf(*block, std::uint32_t(std::min<std::size_t>(block->record_count,
                                                                     block->bytes.size() / block->record_length)));
    DbfTable read;
    if (!index || !index->shape || index->table != table) {
        const OpenFile file(table, OF_READ);
        if (!fenl::tables::LoadDbfTable(file, read, block == nullptr))
            return -1;
        if (index && read.RecordLength() == block->record_length) {
            index->shape = read;
            index->table = std::string(table);
        }
    }
    const DbfTable &t = index && index->shape && index->table == table ? *index->shape : read;
    std::vector<DBFFieldRef> allFields;
    if (!fenl::tables::ResolveFieldNames(owner, t, fields, int(t.fields.size()), allFields))
        return -1;

    const std::uint16_t rl = t.RecordLength();
    const std::uint8_t *records = t.data.data();
    std::uint32_t count = t.records;
    if (block) {
        // The caller's block must have been read from a table of this shape.
        if (block->record_length != rl)
            return -1;
        records = block->bytes.data();
        count = std::uint32_t(std::min<std::size_t>(block->record_count, block->bytes.size() / rl));
    }
    if (count > kMaxSearchedRecords)
        return -1;

    const std::vector<Condition> conditions = ParseKey(key, t);
    const auto &lead = fenl::tables::LeadByteTable();
    results.reserve(kSearchResultCapacity);
    if (block) {
        // Every record at first; each condition with a value keeps the records it holds for.
        RecordSet kept((count + 63) / 64, ~std::uint64_t(0));
        if (count % 64)
            kept.back() = (std::uint64_t(1) << (count % 64)) - 1;
        for (const Condition &c : conditions) {
            if (c.value.empty())
                continue;
            const RecordSet matches = IndexedMatches(c, *index, allFields, lead);
            for (std::size_t w = 0; w < kept.size(); ++w)
                kept[w] &= matches[w];
        }
        for (std::size_t w = 0; w < kept.size(); ++w) {
            for (std::uint64_t bits = kept[w]; bits != 0; bits &= bits - 1) {
                if (!Append(owner, results, std::uint32_t(w * 64 + std::size_t(std::countr_zero(bits)))))
                    return 0;
            }
        }
        return int(results.size());
    }
    for (std::uint32_t r = 0; r < count; ++r) {
        // The flag byte is not looked at: records marked deleted are searched like live ones.
        const std::uint8_t *data = records + std::size_t(r) * rl + 1;
        const bool match = std::all_of(conditions.begin(), conditions.end(), [&](const Condition &c) {
            return ConditionMatches(c, data, allFields, lead);
        });
        if (match && !Append(owner, results, r))
            return 0;
    }
    return int(results.size());
}

int SearchDBFRecord2(Owner *owner, DBFSearchResults &results, std::string_view table, std::string_view fields,
                     const char *low1, const char *high1, const char *low2, const char *high2)
{
    WaitCursor wait;
    results.clear();
    const auto halfWidth = [](const char *bound) { return bound ? ToHalfWidthCp932(bound) : std::string(); };
    const std::string halfLow1 = halfWidth(low1), halfHigh1 = halfWidth(high1);
    const std::string halfLow2 = halfWidth(low2), halfHigh2 = halfWidth(high2);
    // The half-width bounds take part only when both bounds of the pair converted.
    const auto halfPair = [](const std::string &low, const std::string &high) -> std::optional<Bounds> {
        if (low.empty() || high.empty())
            return std::nullopt;
        return Bounds{low.c_str(), high.c_str()};
    };
    const Bounds first{low1, high1}, second{low2, high2};
    const std::optional<Bounds> firstHalf = halfPair(halfLow1, halfHigh1);
    const std::optional<Bounds> secondHalf = halfPair(halfLow2, halfHigh2);

    DbfTable t;
    std::vector<DBFFieldRef> refs;
    {
        const OpenFile file(table, OF_READ);
        if (!fenl::tables::LoadDbfTable(file, t, true))
            return -1;
    }
    if (!fenl::tables::ResolveFieldNames(owner, t, fields, int(t.fields.size()), refs) ||
        t.records > kMaxSearchedRecords)
        return -1;

    const auto &lead = fenl::tables::LeadByteTable();
    results.reserve(kSearchResultCapacity);
    for (std::uint32_t r = 0; r < t.records; ++r) {
        if (t.IsDeleted(r))
            continue;
        const std::uint8_t *data = t.Record(r) + 1;
        if (SomeFieldInBounds(data, refs, first, firstHalf, lead) &&
            SomeFieldInBounds(data, refs, second, secondHalf, lead) && !Append(owner, results, r))
            return 0;
    }
    return int(results.size());
}
