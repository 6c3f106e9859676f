/*
 * Reads and changes DBF tables: a header, field descriptors of 32 bytes, then fixed-length records
 * that each begin with a deletion flag. Functions that take a name open the file themselves, and
 * those that take a handle borrow it. Adding and deleting by key load the table, find the place by
 * comparing key bytes and ask the owner before anything is written. Overwriting and appending then
 * change the file in place, while inserting and deleting rebuild it through RewriteTable. Record
 * data passed in or out excludes the flag byte, but loaded tables include it, hence the + 1 when a
 * key is located in a stored record.
 */
#include "tables/dbf.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/text.h"
#include "tables/dbf_table.h"
#include "tables/table_file.h"

using fenl::tables::DbfTable;
using fenl::tables::LoadDbfTable;
using fenl::tables::OpenFile;

namespace {

constexpr std::uint8_t kEndOfFile = 0x1A;
constexpr std::uint8_t kLiveFlag = ' ';

// Numbers are stored low byte first and built byte by byte, so the result does not depend on the
// machine: Put32 of 0x00012345 gives 45 23 01 00.
void Put16(std::uint8_t *p, std::uint16_t v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}

void Put32(std::uint8_t *p, std::uint32_t v)
{
    Put16(p, std::uint16_t(v));
    Put16(p + 2, std::uint16_t(v >> 16));
}

std::uint16_t Get16(const std::uint8_t *p)
{
    return std::uint16_t(p[0] | (p[1] << 8));
}

std::uint32_t Get32(const std::uint8_t *p)
{
    return std::uint32_t(Get16(p)) | (std::uint32_t(Get16(p + 2)) << 16);
}

// Headers are written by way of this function, so the date in the caller's header is replaced in
// the bytes; the caller's copy stays as it is.
std::array<std::uint8_t, DBFHeader::kSize> EncodedHeader(const DBFHeader &header)
{
    std::array<std::uint8_t, DBFHeader::kSize> raw{};
    fenl::tables::StampedToday(header).Encode(raw.data());
    return raw;
}

// memcmp that accepts empty ranges (whose pointers may be null).
int CompareBytes(const std::uint8_t *a, const std::uint8_t *b, std::size_t length)
{
    return length == 0 ? 0 : std::memcmp(a, b, length);
}

// The product is made in 64 bits, so a large index cannot wrap. With a header of 97 bytes and
// records of 20, record 3 starts at 157.
std::uint64_t RecordPosition(std::uint32_t index, std::uint16_t headerLength, std::uint16_t recordLength)
{
    return headerLength + std::uint64_t(index) * recordLength;
}

// What SetDBFRecord writes at position: the live flag and the data, followed by the end
// byte when nothing follows the record in the file (a file of fileLength bytes).
std::vector<std::uint8_t> RecordBytes(std::uint64_t fileLength, std::uint64_t position, const std::uint8_t *data,
                                      std::uint16_t recordLength)
{
    // The 1 allows for an existing end byte. For a 20-byte record at 157, a file of up to 178
    // bytes holds nothing after it but that byte; in a longer file an end byte would overwrite the
    // next record's flag.
    const bool last = fileLength <= position + recordLength + 1;
    std::vector<std::uint8_t> bytes(recordLength + (last ? 1u : 0u));
    bytes[0] = kLiveFlag;
    // The record length includes the flag, so one byte less is copied. It must be at least 1 here.
    std::copy_n(data, recordLength - 1u, bytes.begin() + 1);
    if (last)
        bytes.back() = kEndOfFile;
    return bytes;
}

// Rewrites the table through its temporary file with the records of table, record skip
// left out (none when skip is out of range) and the record flag + inserted put in before
// record insertAt (none when inserted is empty). The header gets the new record count and
// today's date; descriptors and records are copied byte for byte, so records marked deleted
// stay marked.
bool RewriteTable(std::string_view name, const DbfTable &table, std::uint32_t skip, std::uint32_t insertAt,
                  std::span<const std::uint8_t> inserted)
{
    const std::size_t rl = table.RecordLength();
    // A call makes one change: callers pass either a skip in range or an inserted record, not
    // both, and the branches below rely on that.
    const std::uint32_t count = table.records - (skip < table.records ? 1 : 0) + (inserted.empty() ? 0 : 1);
    DBFHeader header = table.header;
    header.record_count = count;
    const auto rawHeader = EncodedHeader(header);
    static constexpr std::uint8_t live[1] = {kLiveFlag};
    static constexpr std::uint8_t end[1] = {kEndOfFile};

    const std::span<const std::uint8_t> all(table.data);
    // The pieces only point at rawHeader, table and inserted, so all of these must stay alive and
    // unchanged until the rewrite returns.
    std::vector<std::span<const std::uint8_t>> pieces;
    pieces.emplace_back(rawHeader);
    pieces.push_back(std::span<const std::uint8_t>(table.head).subspan(DBFHeader::kSize));
    if (skip < table.records) {
        // Removing record 2 of 20-byte records keeps bytes 0 to 39 and everything from byte 60.
        pieces.push_back(all.first(skip * rl));
        pieces.push_back(all.subspan((std::size_t(skip) + 1) * rl));
    } else if (!inserted.empty()) {
        // With 20-byte records and insertAt 2, the new flag and data go in after the first 40
        // bytes.
        const std::size_t at = std::min(insertAt, table.records) * rl;
        pieces.push_back(all.first(at));
        pieces.emplace_back(live, 1);
        pieces.push_back(inserted);
        pieces.push_back(all.subspan(at));
    } else {
        pieces.push_back(all);
    }
    pieces.emplace_back(end, 1);
    return fenl::tables::RewriteThroughTemporary(name, pieces);
}

// The table is loaded with false because only its header values are used here; the record itself
// is read from the file by GetDBFRecord. An index beyond the record count leaves data as it was.
DBFRead ReadRecordOf(const OpenFile &file, std::uint32_t index, std::vector<std::uint8_t> &data)
{
    DbfTable table;
    if (!LoadDbfTable(file, table, false) || index >= table.records)
        return DBFRead::Error;
    data.resize(table.RecordLength() - 1u);
    return GetDBFRecord(file.Handle(), index, data.data(), table.header.header_length, table.RecordLength());
}

// A key that fills its field has no NUL, so the search for one is limited to length.
std::string KeyText(const std::uint8_t *bytes, std::size_t length)
{
    const auto *begin = reinterpret_cast<const char *>(bytes);
    return Cp932ToUtf8(std::string_view(begin, strnlen(begin, length)));
}

// The scan over live records decides the outcome: an equal key means overwrite, a greater one
// means insert before it, and neither means append. A refused question returns before any write.
DBFWrite WriteRecord(Owner *owner, std::string_view name, const std::uint8_t *data, std::size_t size,
                     std::string_view keyField)
{
    if (!data)
        return DBFWrite::Error;
    WaitCursor wait;
    OpenFile file(name, OF_READWRITE);
    DbfTable table;
    std::vector<DBFFieldRef> key;
    // The key must be exactly one field; a list naming several is refused.
    if (!LoadDbfTable(file, table, true) ||
        !fenl::tables::ResolveFieldNames(owner, table, keyField, int(table.fields.size()), key) || key.size() != 1)
        return DBFWrite::Error;
    const std::size_t dataLength = table.RecordLength() - 1u;
    // A size of -1 comes from the overload that takes a bare pointer. The length cannot be checked
    // then, and data must hold at least dataLength bytes.
    if (size != std::size_t(-1) && size != dataLength)
        return DBFWrite::Error;

    const std::uint8_t *newKey = data + key[0].offset;
    std::uint32_t insertAt = table.records;
    for (std::uint32_t r = 0; r < table.records; ++r) {
        // Records marked deleted neither count as duplicates nor fix the insert position.
        if (table.IsDeleted(r))
            continue;
        // The order is that of the raw bytes, not of numbers or a language: "10" sorts before "9".
        const int order = CompareBytes(newKey, table.Record(r) + 1 + key[0].offset, key[0].length);
        if (order == 0) {
            const std::string question =
                "同じ" + Cp932ToUtf8(keyField) + "があります。\n上書きしてもよろしいですか？";
            if (!AskOwner(owner, question, "書き込み"))
                return DBFWrite::Declined;
            // Only the record is written; the header keeps its count and date.
            const std::uint64_t position = RecordPosition(r, table.header.header_length, table.RecordLength());
            const auto bytes = RecordBytes(file.Length(), position, data, table.RecordLength());
            fenl::tables::InPlaceChange change(file);
            return change.WriteAt(position, bytes.data(), bytes.size()) && change.Done() ? DBFWrite::Overwritten
                                                                                          : DBFWrite::Error;
        }
        // Remembers the first live record with a greater key, but the scan goes on because an
        // equal key may still follow. With keys 10, 20, 40, a new 30 gets position 2.
        if (order < 0 && insertAt == table.records)
            insertAt = r;
    }

    const std::string question = KeyText(newKey, key[0].length) + "\nを新しく書き込みます。よろしいですか？";
    if (!AskOwner(owner, question, "書き込み"))
        return DBFWrite::Declined;

    if (insertAt < table.records) {
        // The file is closed before RewriteTable replaces it. The records are already in memory,
        // and passing table.records as skip means that none is left out.
        file.Close();
        return RewriteTable(name, table, table.records, insertAt, std::span(data, dataLength)) ? DBFWrite::Added
                                                                                               : DBFWrite::Error;
    }
    // Appending: the record goes in first and the header's count last, so that an
    // interrupted append leaves at most an unused record after the counted ones. A failed
    // append is undone.
    DBFHeader header = table.header;
    header.record_count = table.records + 1;
    const std::uint64_t position = RecordPosition(table.records, header.header_length, header.record_length);
    // The new record starts where the old end byte normally stands, and RecordBytes puts a new one
    // after it. After 3 records of 20 bytes and a 97-byte header, the old end byte is at 157 and
    // the new one at 177.
    const auto bytes = RecordBytes(file.Length(), position, data, header.record_length);
    const auto rawHeader = EncodedHeader(header);
    fenl::tables::InPlaceChange change(file);
    if (!change.WriteAt(position, bytes.data(), bytes.size()) || !change.WriteAt(0, rawHeader.data(), rawHeader.size()) ||
        !change.Done())
        return DBFWrite::Error;
    return DBFWrite::Added;
}

}  // namespace

// The bytes must cover the whole fixed-size header. The reserved part is kept as read, so that
// Encode can write it back.
DBFHeader DBFHeader::Decode(const std::uint8_t *bytes)
{
    DBFHeader h;
    h.version = bytes[0];
    h.update_year = bytes[1];
    h.update_month = bytes[2];
    h.update_day = bytes[3];
    h.record_count = Get32(bytes + 4);
    h.header_length = Get16(bytes + 8);
    h.record_length = Get16(bytes + 10);
    std::copy_n(bytes + 12, h.reserved.size(), h.reserved.begin());
    return h;
}

void DBFHeader::Encode(std::uint8_t *bytes) const
{
    bytes[0] = version;
    bytes[1] = update_year;
    bytes[2] = update_month;
    bytes[3] = update_day;
    Put32(bytes + 4, record_count);
    Put16(bytes + 8, header_length);
    Put16(bytes + 10, record_length);
    std::copy(reserved.begin(), reserved.end(), bytes + 12);
}

// The type is at byte 11, the length at 16 and the decimals at 17. Both reserved parts are carried
// along for Encode, which uses the same offsets.
DBFFieldDescriptor DBFFieldDescriptor::Decode(const std::uint8_t *bytes)
{
    DBFFieldDescriptor d;
    std::copy_n(bytes, d.name.size(), d.name.begin());
    d.type = char(bytes[11]);
    std::copy_n(bytes + 12, d.reserved1.size(), d.reserved1.begin());
    d.length = bytes[16];
    d.decimals = bytes[17];
    std::copy_n(bytes + 18, d.reserved2.size(), d.reserved2.begin());
    return d;
}

void DBFFieldDescriptor::Encode(std::uint8_t *bytes) const
{
    std::copy(name.begin(), name.end(), bytes);
    bytes[11] = std::uint8_t(type);
    std::copy(reserved1.begin(), reserved1.end(), bytes + 12);
    bytes[16] = length;
    bytes[17] = decimals;
    std::copy(reserved2.begin(), reserved2.end(), bytes + 18);
}

// A name may fill the array without a NUL, so the length is bounded. The view points into this
// descriptor and must not outlive it.
std::string_view DBFFieldDescriptor::Name() const
{
    return std::string_view(name.data(), strnlen(name.data(), name.size()));
}

void DBFFieldDescriptor::SetName(std::string_view cp932)
{
    // Clearing first removes the rest of a longer old name. It also means that cp932 must not be a
    // view from this descriptor's own Name().
    name.fill('\0');
    const std::size_t n = Cp932FitLength(cp932, name.size() - 1);
    std::copy_n(cp932.data(), n, name.begin());
}

int SetDBFInfo(std::string_view table, const DBFHeader &header)
{
    // Create the table only when it does not exist: creating truncates.
    const bool exists = FileOpen(table, OF_EXIST) != HFILE_ERROR;
    // An existing table is opened without truncation, so writing the header leaves its descriptors
    // and records in place.
    const OpenFile file(table, exists ? OF_READWRITE : OF_CREATE);
    const auto raw = EncodedHeader(header);
    fenl::tables::InPlaceChange change(file);
    return file.IsOpen() && change.WriteAt(0, raw.data(), raw.size()) && change.Done() ? 1 : 0;
}

// No position is passed, so the handle must already stand at the start of the table. GetDBFInfo2
// needs the same.
int SetDBFInfo2(HFILE file, std::string_view table, const DBFHeader &header)
{
    const auto raw = EncodedHeader(header);
    return OpenFile::Borrow(file, table).Write(raw.data(), raw.size()) ? 1 : 0;
}

int GetDBFInfo(std::string_view table, DBFHeader &header)
{
    OpenFile file(table, OF_READ);
    std::uint8_t raw[DBFHeader::kSize];
    // The caller's header is assigned only after a full read and stays unchanged on failure.
    if (!file.ReadAt(0, raw, sizeof raw))
        return 0;
    header = DBFHeader::Decode(raw);
    return 1;
}

int GetDBFInfo2(HFILE file, std::string_view table, DBFHeader &header)
{
    std::uint8_t raw[DBFHeader::kSize];
    if (FileRead(file, table, raw, sizeof raw) != long(sizeof raw))
        return 0;
    header = DBFHeader::Decode(raw);
    return 1;
}

int GetDBFField(std::string_view table)
{
    DbfTable t;
    // Failure is -1, so that it differs from a count of 0.
    return LoadDbfTable(OpenFile(table, OF_READ), t, false) ? int(t.fields.size()) : -1;
}

int GetDBFFieldInfo(HFILE file, std::string_view table, int index, DBFFieldDescriptor &descriptor)
{
    if (index < 0)
        return 0;
    // A file of 0 means that the table is opened by name for this call; otherwise the caller's
    // handle is borrowed.
    const OpenFile f = file == 0 ? OpenFile(table, OF_READ) : OpenFile::Borrow(file, table);
    std::uint8_t raw[DBFFieldDescriptor::kSize];
    // Descriptors follow the 32-byte header, so index 0 is at 32 and index 2 at 96. The index is
    // not compared with the field count; callers must keep it in range.
    if (!f.ReadAt(32 * (std::uint64_t(index) + 1), raw, sizeof raw))
        return 0;
    descriptor = DBFFieldDescriptor::Decode(raw);
    return 1;
}

// Each call also writes the header terminator and an end byte after the descriptor, so fields must
// be written in ascending order. Field 0 takes 32 to 63 and its two closing bytes 64 and 65, which
// field 1 then overwrites. Writing field 0 again later would damage field 1's name.
int SetDBFFieldInfo(HFILE file, std::string_view table, int index, const DBFFieldDescriptor &descriptor)
{
    if (index < 0)
        return 0;
    std::uint8_t raw[DBFFieldDescriptor::kSize + 2];
    descriptor.Encode(raw);
    raw[DBFFieldDescriptor::kSize] = 0x0D;
    raw[DBFFieldDescriptor::kSize + 1] = kEndOfFile;
    return OpenFile::Borrow(file, table).WriteAt(32 * (std::uint64_t(index) + 1), raw, sizeof raw) ? 1 : 0;
}

// Reads just the length byte of each descriptor, at 48, 80 and so on. Lengths 8 and 20 give 28;
// the flag byte is not included. A failed read ends the loop and returns the sum so far, and the
// sum is kept to 16 bits.
std::uint16_t GetDBFFieldInfoLen(HFILE file, int count)
{
    const OpenFile f = OpenFile::Borrow(file, {});
    std::uint16_t sum = 0;
    for (int i = 0; i < count; ++i) {
        std::uint8_t length = 0;
        if (!f.ReadAt(32 * (std::uint64_t(i) + 1) + 16, &length, 1))
            break;
        sum = std::uint16_t(sum + length);
    }
    return sum;
}

int GetDBFFieldInfo2(Owner *owner, std::string_view table, int, std::string_view names, int fieldCount,
                     std::vector<DBFFieldRef> &refs)
{
    DbfTable t;
    // Cleared before loading, so a table that cannot be read leaves no old references behind.
    refs.clear();
    if (!LoadDbfTable(OpenFile(table, OF_READ), t, false))
        return 0;
    return fenl::tables::ResolveFieldNames(owner, t, names, fieldCount, refs) ? 1 : 0;
}

// The caller provides recordLength - 1 bytes. They are filled for a deleted record too, and any
// flag other than '*' counts as live.
DBFRead GetDBFRecord(HFILE file, std::uint32_t index, std::uint8_t *data, std::uint16_t headerLength,
                     std::uint16_t recordLength)
{
    if (recordLength == 0 || !data)
        return DBFRead::Error;
    const OpenFile f = OpenFile::Borrow(file, {});
    const std::uint64_t position = RecordPosition(index, headerLength, recordLength);
    std::uint8_t flag = 0;
    if (!f.ReadAt(position, &flag, 1) || !f.ReadAt(position + 1, data, recordLength - 1u))
        return DBFRead::Error;
    return flag == '*' ? DBFRead::Deleted : DBFRead::Live;
}

// The live flag is always written, so storing over a deleted record brings it back. The record
// count in the header is not changed; a caller that adds a record must update it.
int SetDBFRecord(HFILE file, std::uint32_t index, const std::uint8_t *data, std::uint16_t headerLength,
                 std::uint16_t recordLength)
{
    if (recordLength == 0 || !data)
        return 0;
    const OpenFile f = OpenFile::Borrow(file, {});
    const std::uint64_t position = RecordPosition(index, headerLength, recordLength);
    const auto bytes = RecordBytes(f.Length(), position, data, recordLength);
    return f.WriteAt(position, bytes.data(), bytes.size()) ? 1 : 0;
}

DBFRead ReadDBFRecord(Owner *, std::string_view table, std::uint32_t index, std::vector<std::uint8_t> &data)
{
    return ReadRecordOf(OpenFile(table, OF_READ), index, data);
}

DBFRead ReadDBFRecord2(Owner *, HFILE file, std::uint32_t index, std::vector<std::uint8_t> &data)
{
    return ReadRecordOf(OpenFile::Borrow(file, {}), index, data);
}

// The block holds the records back to back, each with its flag byte first, so record r starts at r
// * record_length. Records marked deleted are included.
std::optional<DBFRecordBlock> AllocDbfRecordMem(std::string_view table)
{
    DbfTable t;
    if (!LoadDbfTable(OpenFile(table, OF_READ), t, true))
        return std::nullopt;
    DBFRecordBlock block;
    block.bytes = std::move(t.data);
    block.record_length = t.RecordLength();
    block.record_count = t.records;
    return block;
}

DBFSearchResults AllocSearchDBFMem()
{
    DBFSearchResults results(kSearchResultCapacity, 0);
    return results;
}

int FreeSearchDBFMem(DBFSearchResults &results)
{
    // Swapping with an empty object gives up the storage as well, which clearing alone need not
    // do.
    DBFSearchResults().swap(results);
    return 1;
}

DBFWrite WriteDBFRecord(Owner *owner, std::string_view table, const std::uint8_t *data, std::string_view keyField)
{
    return WriteRecord(owner, table, data, std::size_t(-1), keyField);
}

DBFWrite WriteDBFRecord(Owner *owner, std::string_view table, std::span<const std::uint8_t> data,
                        std::string_view keyField)
{
    return WriteRecord(owner, table, data.data(), data.size(), keyField);
}

DBFDelete DeleteDBFRecord(Owner *owner, std::string_view table, std::string_view keyValue, std::string_view keyField)
{
    WaitCursor wait;
    DbfTable t;
    std::vector<DBFFieldRef> key;
    {
        const OpenFile file(table, OF_READ);
        if (!LoadDbfTable(file, t, true))
            return DBFDelete::Error;
    }
    if (!fenl::tables::ResolveFieldNames(owner, t, keyField, int(t.fields.size()), key) || key.size() != 1)
        return DBFDelete::Error;

    // The key value as the field holds it: cut to the field's length or padded with spaces.
    std::vector<std::uint8_t> wanted(key[0].length, ' ');
    std::copy_n(keyValue.begin(), std::min<std::size_t>(keyValue.size(), wanted.size()), wanted.begin());

    for (std::uint32_t r = 0; r < t.records; ++r) {
        if (t.IsDeleted(r))
            continue;
        const int order = CompareBytes(t.Record(r) + 1 + key[0].offset, wanted.data(), wanted.size());
        if (order > 0)
            break;  // the table is in ascending key order
        if (order == 0) {
            // The question shows the value only up to a NUL; without one, find returns npos and
            // substr takes it all.
            const std::string_view shown = keyValue.substr(0, keyValue.find('\0'));
            if (!AskOwner(owner, Cp932ToUtf8(shown) + "\nを削除します。よろしいですか？", "削除"))
                return DBFDelete::Declined;
            // The record is physically removed, not just marked. The insert position of 0 has no
            // effect, because nothing is inserted.
            return RewriteTable(table, t, r, 0, {}) ? DBFDelete::Deleted : DBFDelete::Error;
        }
    }
    ShowOwnerMessage(owner, "削除を行うレコードが見つかりません。", "削除", MsgIcon::Information);
    return DBFDelete::NotFound;
}

// The index counts stored records, deleted ones included, and no question is asked. Later records
// move down by one, so indexes the caller holds beyond this one are out of date afterwards.
DBFDeleteNo DeleteDBFNoRecord(Owner *, std::string_view table, std::uint32_t index)
{
    WaitCursor wait;
    DbfTable t;
    {
        const OpenFile file(table, OF_READ);
        if (!LoadDbfTable(file, t, true))
            return DBFDeleteNo::Error;
    }
    if (index >= t.records || t.IsDeleted(index))
        return DBFDeleteNo::NotFound;
    return RewriteTable(table, t, index, 0, {}) ? DBFDeleteNo::Deleted : DBFDeleteNo::Error;
}

namespace {

template<typename Buffer>
void Release(Buffer *buffer)
{
    if (buffer)
        Buffer().swap(*buffer);
}

// Chosen over the template for record blocks. Assigning a new block resets the length and count
// together with the bytes, so no old count remains beside an empty buffer.
void Release(DBFRecordBlock *block)
{
    if (block)
        *block = DBFRecordBlock();
}

}  // namespace

// The code is ignored and each pointer may be null, so a caller can pass just the buffers it has.
// The buffers are emptied, while the objects stay with the caller.
void AfterSearchDBFRecord(int, DBFSearchResults *b1, DBFRecordBlock *b2, DBFRecordBlock *b3)
{
    Release(b1);
    Release(b2);
    Release(b3);
}

void AfterWriteDBFRecord(int, DBFRecordBlock *block)
{
    Release(block);
}

void AfterDeleteDBFRecord(int code, DBFRecordBlock *block)
{
    AfterWriteDBFRecord(code, block);
}

void AfterConvertDBFToIDX(int, DBFRecordBlock *b1, DBFRecordBlock *b2, DBFRecordBlock *b3, DBFRecordBlock *b4)
{
    Release(b1);
    Release(b2);
    Release(b3);
    Release(b4);
}
