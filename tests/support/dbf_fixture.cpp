/*
 * Assembles DBF images byte by byte in memory and offers a plain keyword scan over loaded records.
 * Add lays out a record's values through Data and stores them; Build then writes header, field
 * descriptors, records and end byte in file order. The public knobs are read only in Build, so
 * they may be set at any point before it.
 */
#include "support/dbf_fixture.h"

#include <algorithm>

#include "platform/text.h"
#include "support/test_env.h"

DbfBuilder::DbfBuilder(std::vector<FieldSpec> fields)
    : m_fields(std::move(fields))
{
}

std::vector<std::uint8_t> DbfBuilder::Data(const std::vector<std::string> &values) const
{
    std::vector<std::uint8_t> data;
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        // Values left out at the end become blank fields; values beyond the last field are
        // ignored.
        std::string value = i < values.size() ? values[i] : std::string();
        // Lengths count CP932 bytes, not characters: 12 bytes hold six double-byte characters, and
        // a longer value can be cut inside one.
        value.resize(std::size_t(m_fields[i].length), ' ');
        data.insert(data.end(), value.begin(), value.end());
    }
    return data;
}

DbfBuilder &DbfBuilder::Add(const std::vector<std::string> &values, char flag)
{
    std::vector<std::uint8_t> record{std::uint8_t(flag)};
    const auto data = Data(values);
    record.insert(record.end(), data.begin(), data.end());
    m_records.push_back(std::move(record));
    return *this;
}

QByteArray DbfBuilder::Build() const
{
    int sum = 0;
    for (const auto &f : m_fields)
        sum += f.length;
    const auto put16 = [](QByteArray &b, int at, unsigned v) {
        b[at] = char(v & 0xFF);
        b[at + 1] = char((v >> 8) & 0xFF);
    };
    QByteArray bytes(32, '\0');
    bytes[0] = char(version);
    bytes[1] = char(99);
    bytes[2] = char(1);
    bytes[3] = char(2);
    // An override changes only what the header claims. The records are still written as added, so
    // the two can disagree.
    const std::uint32_t count = recordCount.value_or(std::uint32_t(m_records.size()));
    put16(bytes, 4, count & 0xFFFF);
    put16(bytes, 6, count >> 16);
    // 32 fixed bytes, 32 per field and one for the terminator, counted even when that byte is
    // switched off: FoodTable's four fields give 161, and its records 1 + 30 = 31.
    put16(bytes, 8, headerLength.value_or(std::uint16_t(33 + 32 * m_fields.size())));
    put16(bytes, 10, recordLength.value_or(std::uint16_t(1 + sum)));
    bytes[29] = char(0x13);  // the language byte, copied and never interpreted
    for (const auto &f : m_fields) {
        QByteArray descriptor(32, '\0');
        // At most 10 bytes, so a zero always remains between the name and the type at offset 11.
        std::copy_n(f.name.begin(), std::min<std::size_t>(f.name.size(), 10), descriptor.begin());
        descriptor[11] = 'C';
        descriptor[16] = char(f.length);
        bytes += descriptor;
    }
    if (terminator)
        bytes += char(0x0D);
    for (const auto &r : m_records)
        bytes += QByteArray(reinterpret_cast<const char *>(r.data()), qsizetype(r.size()));
    if (endByte)
        bytes += char(0x1A);
    return bytes;
}

DbfBuilder FoodTable()
{
    return DbfBuilder({{"NO", 4}, {Sj("料理名"), 12}, {Sj("読み"), 12}, {Sj("分類1"), 2}});
}

std::vector<int> PlainKeywordScan(const DBFRecordBlock &block, const std::vector<DBFFieldRef> &fields,
                                  const std::string &keyword)
{
    std::vector<std::string> forms{keyword};
    // An empty form would match at every position, so a conversion that yields nothing is left
    // out.
    if (std::string full; ToFullWidthCp932(keyword, full) && !full.empty())
        forms.push_back(full);
    if (const std::string half = ToHalfWidthCp932(keyword); !half.empty())
        forms.push_back(half);
    std::vector<int> found;
    for (std::uint32_t r = 0; r < block.record_count; ++r) {
        bool holds = keyword.empty();
        for (const DBFFieldRef &f : fields) {
            const std::string_view field(reinterpret_cast<const char *>(block.Record(r)) + 1 + f.offset, f.length);
            for (std::size_t at = 0; at < field.size() && !holds; ++at) {
                for (const std::string &form : forms)
                    holds = holds || field.substr(at).starts_with(form);
                // Skips the trail byte, which can equal an ASCII letter, so that no match starts
                // inside a double-byte character.
                if (IsCp932LeadByte(std::uint8_t(field[at])) && at + 1 < field.size())
                    ++at;
            }
        }
        if (holds)
            found.push_back(int(r));
    }
    return found;
}
