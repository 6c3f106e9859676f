#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QByteArray>

#include "tables/dbf.h"

// Builds small DBF tables in memory for the tests, with knobs that break them the way
// damaged files are broken. Names and values are CP932 bytes (see Sj()).
struct FieldSpec
{
    std::string name;
    int length = 0;
};

class DbfBuilder
{
public:
    explicit DbfBuilder(std::vector<FieldSpec> fields);

    // One record; each value space padded (or cut) to its field's length.
    DbfBuilder &Add(const std::vector<std::string> &values, char flag = ' ');

    // The record data buffer (without the flag byte) of values.
    std::vector<std::uint8_t> Data(const std::vector<std::string> &values) const;

    QByteArray Build() const;

    std::uint8_t version = 3;
    std::optional<std::uint32_t> recordCount;    // header's record count
    std::optional<std::uint16_t> headerLength;
    std::optional<std::uint16_t> recordLength;
    bool terminator = true;                      // the 0x0D after the descriptors
    bool endByte = true;                         // the 0x1A after the records

private:
    std::vector<FieldSpec> m_fields;
    std::vector<std::vector<std::uint8_t>> m_records;  // with flag
};

// The table as the food catalogue's shape in small: NO, 料理名, 読み, 分類1.
DbfBuilder FoodTable();

// The keyword search worked out the plain way, for comparing the engine's search with: the
// records of block (ascending) whose fields hold keyword, its full-width form or its
// half-width form starting at a character of the field, character by character.
std::vector<int> PlainKeywordScan(const DBFRecordBlock &block, const std::vector<DBFFieldRef> &fields,
                                  const std::string &keyword);
