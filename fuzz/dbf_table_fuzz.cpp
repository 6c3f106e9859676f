// Fuzzes the DBF engine on a table file made of the input: header and descriptor checks,
// record reading, both searches and the three changes, with the engine's promises checked
// after each step.
//
// Input: one options byte, a length byte and that many bytes of search key, a length byte
// and that many bytes of field list, then the table file itself.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "tables/dbf.h"

namespace {

const std::string kTable = "FUZZ.DBF";

// The strings are copies, but table points into the fuzzer's buffer and is valid only during the
// call that passed it.
struct Input
{
    std::uint8_t options = 0;
    std::string key;
    std::string fields;
    const std::uint8_t *table = nullptr;
    std::size_t tableSize = 0;
};

// Short input leaves the later parts empty. The bytes 01 02 41 42 01 4E 43 give options 1, key
// "AB", fields "N" and a one-byte table.
Input Split(const std::uint8_t *data, std::size_t size)
{
    Input in;
    std::size_t at = 0;
    const auto take = [&](std::string &out) {
        std::size_t n = 0;
        if (at < size) {
            n = data[at];
            ++at;
            // A length byte larger than what is left is cut to the rest, so at never passes size.
            n = std::min(n, size - at);
        }
        out.assign(reinterpret_cast<const char *>(data + at), n);
        at += n;
    };
    if (at < size)
        in.options = data[at++];
    take(in.key);
    take(in.fields);
    in.table = data + at;
    in.tableSize = size - at;
    return in;
}

void CheckResults(const DBFSearchResults &results, int count, std::uint32_t records)
{
    Require(count == int(results.size()), "the count is the number of results");
    // greater_equal also catches equal neighbours, so 1, 3, 3 fails just as 3, 1 does. Ascending
    // order then lets the last result stand for all in the range check below.
    Require(std::adjacent_find(results.begin(), results.end(), std::greater_equal<>()) == results.end(),
            "results ascend");
    Require(results.empty() || results.back() < records, "results name records of the table");
}

// The table's record count when it is usable, -1 when not.
long UsableRecords()
{
    const auto block = AllocDbfRecordMem(kTable);
    Require(block.has_value() == (GetDBFField(kTable) >= 0), "a table is usable for all functions or none");
    return block ? long(block->record_count) : -1;
}

}  // namespace

// Reading and searching come first, while the file still holds the input; the changes come last,
// each checked against the record count before it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    EnsureFuzzSystemFolder();
    const Input in = Split(data, size);
    WriteSystemFile(kTable, in.table, in.tableSize);

    DBFHeader header;
    const bool hasHeader = GetDBFInfo(kTable, header) == 1;
    const int fieldCount = GetDBFField(kTable);
    // A negative count, which marks an unusable table, skips the loop.
    for (int i = 0; i < std::min(fieldCount, 4); ++i) {
        DBFFieldDescriptor descriptor;
        Require(GetDBFFieldInfo(0, kTable, i, descriptor) == 1, "the descriptors of a usable table are readable");
    }
    std::vector<DBFFieldRef> refs;
    GetDBFFieldInfo2(nullptr, kTable, 0, in.fields, fieldCount, refs);

    const auto block = AllocDbfRecordMem(kTable);
    const long records = UsableRecords();
    if (block) {
        Require(block->record_count <= header.record_count, "no more records than the header counts");
        Require(block->bytes.size() == std::size_t(block->record_count) * block->record_length,
                "the block holds whole records");
        std::vector<std::uint8_t> record;
        // Records count from 0, so the record count itself is the first number that must fail.
        Require(ReadDBFRecord(nullptr, kTable, block->record_count, record) == DBFRead::Error,
                "no record past the last");
        if (block->record_count > 0) {
            Require(ReadDBFRecord(nullptr, kTable, block->record_count - 1, record) != DBFRead::Error,
                    "the last record is readable");
            Require(record.size() + 1 == block->record_length, "a record buffer is the record without its flag");
        }
    }

    DBFSearchResults results = AllocSearchDBFMem(), again;
    const int count = SearchDBFRecord(nullptr, results, nullptr, kTable, in.fields, in.key);
    if (count >= 0)
        CheckResults(results, count, std::uint32_t(records));
    if (block) {
        // The same search runs without a block and then over the loaded one; return value and
        // results must agree, failures included.
        const int withBlock = SearchDBFRecord(nullptr, again, &*block, kTable, in.fields, in.key);
        Require(withBlock == count && again == results, "a loaded block gives the same answer");
    }
    // The bounds go in as C strings and end at the first zero byte; without one, find gives npos
    // and the whole string is kept.
    const std::string bound = in.key.substr(0, in.key.find('\0'));
    const std::string other = in.fields.substr(0, in.fields.find('\0'));
    // Three ranges: both bounds equal, two independent bounds that may be the wrong way round, and
    // no lower bound.
    for (const auto &[low, high] : {std::pair{bound.c_str(), bound.c_str()}, std::pair{bound.c_str(), other.c_str()},
                                    std::pair<const char *, const char *>{nullptr, other.c_str()}}) {
        const int ranged = SearchDBFRecord2(nullptr, results, kTable, in.fields, low, high, "", "");
        if (ranged >= 0)
            CheckResults(results, ranged, std::uint32_t(records));
    }

    // Bit 0 of the options turns the changes on; the other seven bits number the record to delete
    // below, so options 7 asks for record 3.
    if (!(in.options & 1) || !hasHeader)
        return 0;
    // The changes. A record of the header's length made of the key's bytes.
    std::vector<std::uint8_t> record(header.record_length > 0 ? header.record_length - 1u : 0u);
    // The key is repeated to fill the record: "AB" in five bytes gives "ABABA".
    for (std::size_t i = 0; i < record.size(); ++i)
        record[i] = in.key.empty() ? ' ' : std::uint8_t(in.key[i % in.key.size()]);
    const std::string keyField = in.fields.substr(0, in.fields.find('@'));

    const DBFWrite written = WriteDBFRecord(nullptr, kTable, record, keyField);
    // While a table stays unusable both counts are -1, so a reported insert would fail the check.
    const long afterWrite = UsableRecords();
    if (written == DBFWrite::Added)
        Require(afterWrite == records + 1, "an insert adds one record");
    else
        Require(afterWrite == records, "a write adds nothing else");

    const DBFDeleteNo removed = DeleteDBFNoRecord(nullptr, kTable, in.options >> 1);
    const long afterRemove = UsableRecords();
    Require(afterRemove == afterWrite - (removed == DBFDeleteNo::Deleted ? 1 : 0), "a delete removes one record");

    const DBFDelete byKey = DeleteDBFRecord(nullptr, kTable, in.key, keyField);
    // Even if several records hold the key, one call may remove only one: from 5 records, Deleted
    // must leave 4.
    Require(UsableRecords() == afterRemove - (byKey == DBFDelete::Deleted ? 1 : 0), "a delete removes one record");
    return 0;
}
