#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <QByteArray>
#include <QDate>

// A new table built whole in memory, in the layout the table engine reads: header,
// field descriptors, terminator, live records and the end-of-file byte. Field names and
// record bytes are CP932.
struct DbfField
{
    std::string name;   // at most 10 bytes
    char type = 'C';
    int length = 0;
    int decimals = 0;
};

class DbfImage
{
public:
    explicit DbfImage(std::vector<DbfField> fields);

    // Length of the record data (without the flag byte).
    int DataLength() const { return m_dataLength; }
    // Appends a record; data must be exactly DataLength() bytes. False otherwise.
    bool AddRecord(std::string_view data);
    int RecordCount() const { return int(m_records.size()); }
    const std::string &Record(int index) const { return m_records[std::size_t(index)]; }

    // The table file with the given update date.
    QByteArray Encode(QDate updated) const;

private:
    std::vector<DbfField> m_fields;
    int m_dataLength = 0;
    std::vector<std::string> m_records;
};

// Builds one record's data field by field. Texts are CP932 bytes, padded with spaces;
// a text longer than its field is an error the caller reports.
class RecordBuilder
{
public:
    explicit RecordBuilder(const std::vector<DbfField> &fields) : m_fields(fields) {}
    // Appends the next field; false when the text does not fit.
    bool Text(std::string_view cp932);
    // A number right-aligned in the field ("%5ld" style), false when it does not fit.
    bool RightAligned(std::string_view text);
    const std::string &Data() const { return m_data; }
    bool Complete() const { return m_next == m_fields.size(); }

private:
    const std::vector<DbfField> &m_fields;
    std::size_t m_next = 0;
    std::string m_data;
};

// The CP932 bytes of a UTF-8 text; false when a character has no CP932 form.
bool ToCp932Exactly(std::string_view utf8, std::string &cp932);
// The CP932 bytes of one of the program's own texts (field names and the like).
std::string Cp932Literal(const char *utf8);
