#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fenl_export.h"
#include "platform/files.h"
#include "platform/owner.h"

// The DBF table engine. Tables are dBASE III style files in the system folder; every field
// is raw fixed-width CP932 bytes, space padded. The engine keeps no state between calls:
// each call opens the table by name (through FileOpen), works and closes it.
// Table names, field lists and keys are CP932 bytes.
//
// Every table is checked before it is trusted: the header length must be 33 + 32 x fields
// with the 0x0D terminator after the last descriptor, the record length must be 1 + the sum
// of the field lengths, and records the file does not hold completely (a record count larger
// than the file, a truncated last record) are treated as absent. A table failing these
// checks gets the same error result as a table that cannot be opened.

struct FENL_EXPORT DBFHeader
{
    static constexpr std::size_t kSize = 32;
    std::uint8_t version = 3;
    std::uint8_t update_year = 0;   // years since 1900
    std::uint8_t update_month = 0;
    std::uint8_t update_day = 0;
    std::uint32_t record_count = 0;
    std::uint16_t header_length = 0;
    std::uint16_t record_length = 0;
    std::array<std::uint8_t, 20> reserved{};

    static DBFHeader Decode(const std::uint8_t *bytes);
    void Encode(std::uint8_t *bytes) const;
};

struct FENL_EXPORT DBFFieldDescriptor
{
    static constexpr std::size_t kSize = 32;
    std::array<char, 11> name{};     // NUL padded
    char type = 'C';
    std::array<std::uint8_t, 4> reserved1{};
    std::uint8_t length = 0;
    std::uint8_t decimals = 0;
    std::array<std::uint8_t, 14> reserved2{};

    static DBFFieldDescriptor Decode(const std::uint8_t *bytes);
    void Encode(std::uint8_t *bytes) const;
    // The name as a NUL-terminated text (at most 11 bytes).
    std::string_view Name() const;
    // Stores at most 10 bytes (never half a double-byte character), NUL padded.
    void SetName(std::string_view cp932);
};

struct DBFFieldRef
{
    std::uint16_t length = 0;
    std::uint16_t offset = 0;  // position in a record counted after the flag byte
};

// Result codes of the record and change functions.
enum class DBFRead : int { Error = 0, Live = 1, Deleted = 2 };
enum class DBFWrite : int { Error = 0, Added = 1, Overwritten = 2, Declined = 3 };
enum class DBFDelete : int { Error = 0, Deleted = 1, NotFound = 2, Declined = 3 };
enum class DBFDeleteNo : int { Error = 0, Deleted = 1, NotFound = 2 };

constexpr int kSearchResultCapacity = 30000;

struct DBFSearchIndex;

// All records of a table back to back, each record_length bytes including its flag byte.
struct FENL_EXPORT DBFRecordBlock
{
    std::vector<std::uint8_t> bytes;
    std::uint16_t record_length = 0;
    std::uint32_t record_count = 0;
    // What the searches over this block keep so that the next search is quick: built by the
    // first search of each field, and made again when bytes moved or the block changed
    // shape. Whoever changes records in place without replacing the block resets it.
    mutable std::shared_ptr<DBFSearchIndex> search_index;
    const std::uint8_t *Record(std::uint32_t r) const { return bytes.data() + std::size_t(r) * record_length; }
};

// Search results: the 16-bit numbers of the matching records. A search leaves exactly the
// matches in it (size() == the count returned); AllocSearchDBFMem reserves room for the
// 30000 numbers a search can return, so searches into it do not allocate.
using DBFSearchResults = std::vector<std::uint16_t>;

// Header and field functions.
// SetDBFInfo writes the header at offset 0 (creating the table when it does not exist) with
// today's date as the update date; SetDBFInfo2 writes it at the current position of file.
FENL_EXPORT int SetDBFInfo(std::string_view table, const DBFHeader &header);
FENL_EXPORT int SetDBFInfo2(HFILE file, std::string_view table, const DBFHeader &header);
// 1 and the first 32 bytes; 0 when the table cannot be opened or is shorter than a header.
FENL_EXPORT int GetDBFInfo(std::string_view table, DBFHeader &header);
// The same at the current position of file (callers seek to 0 first).
FENL_EXPORT int GetDBFInfo2(HFILE file, std::string_view table, DBFHeader &header);
// The number of fields, -1 when the table cannot be read or fails the checks above.
FENL_EXPORT int GetDBFField(std::string_view table);
// Descriptor index (at 32 x (index + 1)); with file 0 the table is opened for the call.
// 1, or 0 when it cannot be read.
FENL_EXPORT int GetDBFFieldInfo(HFILE file, std::string_view table, int index, DBFFieldDescriptor &descriptor);
// Writes descriptor index followed by 0x0D 0x1A; the header is the caller's to update.
FENL_EXPORT int SetDBFFieldInfo(HFILE file, std::string_view table, int index, const DBFFieldDescriptor &descriptor);
// Sum of the lengths of descriptors 0 .. count - 1 of an open table.
FENL_EXPORT std::uint16_t GetDBFFieldInfoLen(HFILE file, int count);
// One reference per '@'-separated name in names, in order: the first of the descriptors
// 0 .. fieldCount - 1 whose name equals it exactly. Nonzero on success; 0 after a message
// when a name has 12 bytes or more or matches no field, and 0 when the table is unusable.
FENL_EXPORT int GetDBFFieldInfo2(Owner *owner, std::string_view table, int ignored, std::string_view names,
                                 int fieldCount, std::vector<DBFFieldRef> &refs);

// Record functions. A record data buffer is the record without its flag byte
// (record_length - 1 bytes).
// GetDBFRecord/SetDBFRecord work on an open table at header_length + index x record_length;
// data must hold record_length - 1 bytes. GetDBFRecord gives Error when the record cannot
// be read whole. SetDBFRecord writes the flag ' ' and the data, followed by the end byte
// 0x1A when nothing follows the record in the file; 1, or 0 when the write fails.
FENL_EXPORT DBFRead GetDBFRecord(HFILE file, std::uint32_t index, std::uint8_t *data, std::uint16_t headerLength,
                                 std::uint16_t recordLength);
FENL_EXPORT int SetDBFRecord(HFILE file, std::uint32_t index, const std::uint8_t *data, std::uint16_t headerLength,
                             std::uint16_t recordLength);
// Record index into data (resized to record_length - 1): Live or Deleted; Error when the
// index is not below the number of records or the table is unusable.
FENL_EXPORT DBFRead ReadDBFRecord(Owner *owner, std::string_view table, std::uint32_t index, std::vector<std::uint8_t> &data);
FENL_EXPORT DBFRead ReadDBFRecord2(Owner *owner, HFILE file, std::uint32_t index, std::vector<std::uint8_t> &data);
// All records of the table; nothing when the table is unusable.
FENL_EXPORT std::optional<DBFRecordBlock> AllocDbfRecordMem(std::string_view table);
FENL_EXPORT DBFSearchResults AllocSearchDBFMem();
FENL_EXPORT int FreeSearchDBFMem(DBFSearchResults &results);

// Search functions: the count of matches with their numbers in results (ascending), -1 on error.
// key: conditions "field:value" separated by '@' ("all" as the field searches every field of
// fields); block: the records from AllocDbfRecordMem for the same table, or null.
// More than 30000 matches: the message "３００００件以上の検索はできません。" and 0.
FENL_EXPORT int SearchDBFRecord(Owner *owner, DBFSearchResults &results, const DBFRecordBlock *block,
                                std::string_view table, std::string_view fields, std::string_view key);
FENL_EXPORT int SearchDBFRecord2(Owner *owner, DBFSearchResults &results, std::string_view table,
                                 std::string_view fields, const char *low1, const char *high1, const char *low2,
                                 const char *high2);

// Change functions. data is a record data buffer of record_length - 1 bytes; the span form
// gives Error when its size is not exactly that.
FENL_EXPORT DBFWrite WriteDBFRecord(Owner *owner, std::string_view table, const std::uint8_t *data,
                                    std::string_view keyField);
FENL_EXPORT DBFWrite WriteDBFRecord(Owner *owner, std::string_view table, std::span<const std::uint8_t> data,
                                    std::string_view keyField);
// keyValue: the key field's bytes; a shorter value counts as padded with spaces.
FENL_EXPORT DBFDelete DeleteDBFRecord(Owner *owner, std::string_view table, std::string_view keyValue,
                                      std::string_view keyField);
FENL_EXPORT DBFDeleteNo DeleteDBFNoRecord(Owner *owner, std::string_view table, std::uint32_t index);

// Clean-up helpers: clear and release the given buffers (null pointers are skipped).
FENL_EXPORT void AfterSearchDBFRecord(int code, DBFSearchResults *b1, DBFRecordBlock *b2, DBFRecordBlock *b3);
FENL_EXPORT void AfterWriteDBFRecord(int code, DBFRecordBlock *block);
FENL_EXPORT void AfterDeleteDBFRecord(int code, DBFRecordBlock *block);
FENL_EXPORT void AfterConvertDBFToIDX(int code, DBFRecordBlock *b1, DBFRecordBlock *b2, DBFRecordBlock *b3,
                                      DBFRecordBlock *b4);
