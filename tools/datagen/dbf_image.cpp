/*
 * Turns fixed-width records into the bytes of a DBF table and converts texts to the CP932 they are
 * stored in. A caller defines the fields once, fills a RecordBuilder field by field in table
 * order, passes its data to AddRecord and calls Encode last. The builder keeps a reference to the
 * caller's field list, so that list must outlive it, while the image owns its copy.
 */
#include "tools/datagen/dbf_image.h"

#include <algorithm>

#include "platform/text.h"
#include "tables/dbf.h"

DbfImage::DbfImage(std::vector<DbfField> fields) : m_fields(std::move(fields))
{
    for (const DbfField &field : m_fields)
        m_dataLength += field.length;
}

bool DbfImage::AddRecord(std::string_view data)
{
    if (int(data.size()) != m_dataLength)
        return false;
    m_records.emplace_back(data);
    return true;
}

QByteArray DbfImage::Encode(QDate updated) const
{
    const int fieldCount = int(m_fields.size());
    DBFHeader header;
    header.version = 3;
    header.update_year = std::uint8_t(updated.year() - 1900);
    header.update_month = std::uint8_t(updated.month());
    header.update_day = std::uint8_t(updated.day());
    header.record_count = std::uint32_t(m_records.size());
    // With the four fields of the basal metabolism table (1 + 2 + 10 + 4 bytes) this gives 32 +
    // 128 + 1 = 161. A record there takes 18 bytes with its flag byte, so 20 records make a file
    // of 161 + 360 + 1 = 522 bytes.
    header.header_length = std::uint16_t(32 + 32 * fieldCount + 1);
    header.record_length = std::uint16_t(1 + m_dataLength);

    QByteArray bytes(int(header.header_length) + int(header.record_length) * RecordCount() + 1, '\0');
    auto *out = reinterpret_cast<std::uint8_t *>(bytes.data());
    header.Encode(out);
    for (int i = 0; i < fieldCount; ++i) {
        DBFFieldDescriptor descriptor;
        descriptor.SetName(m_fields[std::size_t(i)].name);
        descriptor.type = m_fields[std::size_t(i)].type;
        descriptor.length = std::uint8_t(m_fields[std::size_t(i)].length);
        descriptor.decimals = std::uint8_t(m_fields[std::size_t(i)].decimals);
        descriptor.Encode(out + 32 + 32 * i);
    }
    out[32 + 32 * fieldCount] = 0x0D;
    std::size_t at = header.header_length;
    for (const std::string &record : m_records) {
        out[at] = ' ';
        std::copy(record.begin(), record.end(), out + at + 1);
        at += header.record_length;
    }
    out[at] = 0x1A;
    return bytes;
}

bool RecordBuilder::Text(std::string_view cp932)
{
    if (m_next >= m_fields.size())
        return false;
    // m_next moves on even when the text is then refused. The refused field's bytes are missing
    // from m_data, so AddRecord rejects the record by its length.
    const std::size_t width = std::size_t(m_fields[m_next++].length);
    if (cp932.size() > width || Cp932FitLength(cp932, width) != cp932.size())
        return false;
    m_data.append(cp932);
    m_data.append(width - cp932.size(), ' ');
    return true;
}

bool RecordBuilder::RightAligned(std::string_view text)
{
    if (m_next >= m_fields.size())
        return false;
    const std::size_t width = std::size_t(m_fields[m_next++].length);
    if (text.size() > width)
        return false;
    m_data.append(width - text.size(), ' ');
    m_data.append(text);
    return true;
}

bool ToCp932Exactly(std::string_view utf8, std::string &cp932)
{
    cp932 = Utf8ToCp932(utf8);
    // Converting back and comparing catches a character that was replaced or dropped on the way.
    // cp932 is overwritten even when the result is false.
    return Cp932ToUtf8(cp932) == utf8;
}

std::string Cp932Literal(const char *utf8)
{
    return Utf8ToCp932(utf8);
}
