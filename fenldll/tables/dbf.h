#pragma once

#include <array>
#include <cstdint>
#include <optional>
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
    // The name as a NUL-terminated text.
    std::string_view Name() const;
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

// All records of a table back to back, each record_length bytes including its flag byte.
struct FENL_EXPORT DBFRecordBlock
{
    std::vector<std::uint8_t> bytes;
    std::uint16_t record_length = 0;
    std::uint32_t record_count = 0;
    const std::uint8_t *Record(std::uint32_t r) const { return bytes.data() + std::size_t(r) * record_length; }
};

// Search result buffer: room for 30000 record numbers.
using DBFSearchResults = std::vector<std::uint16_t>;

// Header and field functions.
FENL_EXPORT int SetDBFInfo(std::string_view table, const DBFHeader &header);
FENL_EXPORT int SetDBFInfo2(HFILE file, std::string_view table, const DBFHeader &header);
FENL_EXPORT int GetDBFInfo(std::string_view table, DBFHeader &header);
FENL_EXPORT int GetDBFInfo2(HFILE file, std::string_view table, DBFHeader &header);
FENL_EXPORT int GetDBFField(std::string_view table);
FENL_EXPORT int GetDBFFieldInfo(HFILE file, std::string_view table, int index, DBFFieldDescriptor &descriptor);
FENL_EXPORT int SetDBFFieldInfo(HFILE file, std::string_view table, int index, const DBFFieldDescriptor &descriptor);
FENL_EXPORT std::uint16_t GetDBFFieldInfoLen(HFILE file, int count);
FENL_EXPORT int GetDBFFieldInfo2(Owner *owner, std::string_view table, int ignored, std::string_view names,
                                 int fieldCount, std::vector<DBFFieldRef> &refs);

// Record functions. A record data buffer is the record without its flag byte.
FENL_EXPORT DBFRead GetDBFRecord(HFILE file, std::uint32_t index, std::uint8_t *data, std::uint16_t headerLength,
                                 std::uint16_t recordLength);
FENL_EXPORT int SetDBFRecord(HFILE file, std::uint32_t index, const std::uint8_t *data, std::uint16_t headerLength,
                             std::uint16_t recordLength);
FENL_EXPORT DBFRead ReadDBFRecord(Owner *owner, std::string_view table, std::uint32_t index, std::vector<std::uint8_t> &data);
FENL_EXPORT DBFRead ReadDBFRecord2(Owner *owner, HFILE file, std::uint32_t index, std::vector<std::uint8_t> &data);
FENL_EXPORT std::optional<DBFRecordBlock> AllocDbfRecordMem(std::string_view table);
FENL_EXPORT DBFSearchResults AllocSearchDBFMem();
FENL_EXPORT int FreeSearchDBFMem(DBFSearchResults &results);

// Search functions: the count of matches with their numbers in results (ascending), -1 on error.
FENL_EXPORT int SearchDBFRecord(Owner *owner, DBFSearchResults &results, const DBFRecordBlock *block,
                                std::string_view table, std::string_view fields, std::string_view key);
FENL_EXPORT int SearchDBFRecord2(Owner *owner, DBFSearchResults &results, std::string_view table,
                                 std::string_view fields, const char *low1, const char *high1, const char *low2,
                                 const char *high2);

// Change functions. data is a record data buffer of record_length - 1 bytes.
FENL_EXPORT DBFWrite WriteDBFRecord(Owner *owner, std::string_view table, const std::uint8_t *data,
                                    std::string_view keyField);
FENL_EXPORT DBFDelete DeleteDBFRecord(Owner *owner, std::string_view table, const char *keyValue,
                                      std::string_view keyField);
FENL_EXPORT DBFDeleteNo DeleteDBFNoRecord(Owner *owner, std::string_view table, std::uint32_t index);

// Clean-up helpers: clear and release the given buffers (null pointers are skipped).
FENL_EXPORT void AfterSearchDBFRecord(int code, DBFSearchResults *b1, DBFRecordBlock *b2, DBFRecordBlock *b3);
FENL_EXPORT void AfterWriteDBFRecord(int code, DBFRecordBlock *block);
FENL_EXPORT void AfterDeleteDBFRecord(int code, DBFRecordBlock *block);
FENL_EXPORT void AfterConvertDBFToIDX(int code, DBFRecordBlock *b1, DBFRecordBlock *b2, DBFRecordBlock *b3,
                                      DBFRecordBlock *b4);
