/*
 * Compares the system tables on disk with a built-in list of expected fields. TableLayoutProblem
 * does the comparison; TableLayoutFits and the two guarded readers rest on its answer and pass on
 * to the engine only when it names no problem. EmptyTableImage builds a table from the same list,
 * so both sides agree on names and widths. The list is in UTF-8, so names are converted to CP932
 * before they meet table names or descriptors.
 */
#include "wellog/resources/table_layouts.h"

#include <algorithm>

#include <QDate>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/text.h"

namespace {

struct FieldLayout
{
    const char *name;  // UTF-8, as the shipped table names it
    // Bytes the field takes in a record. The descriptor stores it in one byte, so 255 is the
    // limit; the widest here is 250.
    int width;
    bool byName;       // the readers look the field up by this name (else by position only)
};

struct TableLayout
{
    const char *file;  // UTF-8
    const char *what;
    std::vector<FieldLayout> fields;
};

// Built on the first call and kept for the process, so the pointers that LayoutOf returns into it
// stay valid.
const std::vector<TableLayout> &Layouts()
{
    static const std::vector<TableLayout> layouts = {
        {"ﾕｰｻﾞ.DBF", "the user table", {{"NO", 5, false}, {"氏名", 30, true}}},
        {"料理食品.DBF",
         "the food catalogue",
         {{"NO", 5, false},
          {"料理食品名", 50, true},
          {"区分", 1, true},
          {"分類1", 10, true},
          {"分類2", 10, true},
          {"分類3", 10, true},
          {"ｷｰﾜｰﾄﾞ1", 20, true},
          {"ｷｰﾜｰﾄﾞ2", 20, true},
          {"ｷｰﾜｰﾄﾞ3", 20, true},
          {"目安", 28, false},
          {"ｶﾛﾘｰ", 5, false},
          {"目安分量", 5, false},
          {"ﾒﾓ", 250, false}}},
        {"運動種目.DBF",
         "the exercise catalogue",
         {{"NO", 5, false}, {"分類", 20, true}, {"運動種目", 60, true}, {"RMR", 5, false}}},
        {"SYSTEM.DBF", "the code counters", {{"CODE", 1, true}, {"FOOD", 5, false}, {"SPORTS", 5, false}}},
        {"基礎代謝.DBF",
         "the basal metabolism table",
         {{"性別", 1, false}, {"年齢区分", 2, false}, {"年齢", 10, false}, {"基準値", 4, false}}},
        {"日本所要.DBF",
         "the energy requirement table",
         {{"強度", 1, false}, {"性別", 1, false}, {"年齢", 3, false}, {"所要量", 6, false}}},
    };
    return layouts;
}

// Names of the system folder match without regard to ASCII letter case.
bool SameFileName(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal gets no end for b and would read past a
    // shorter one.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

const TableLayout *LayoutOf(std::string_view table)
{
    // The table name is compared as a whole, so it must come as a bare file name in CP932; a name
    // with a folder in front finds no layout.
    for (const TableLayout &layout : Layouts()) {
        if (SameFileName(table, Utf8ToCp932(layout.file)))
            return &layout;
    }
    return nullptr;
}

std::string Describe(const TableLayout &layout)
{
    std::string text;
    for (const FieldLayout &f : layout.fields)
        text += (text.empty() ? "" : ", ") + std::string(f.name) + " " + std::to_string(f.width);
    return "the fields are not those of " + std::string(layout.what) + " (" + text + ")";
}

} // namespace

std::string TableLayoutProblem(std::string_view table)
{
    const TableLayout *layout = LayoutOf(table);
    if (!layout)
        return {};
    const int count = GetDBFField(table);
    if (count < 0)
        return {};
    // Settled before the file is opened; from here on one index is good for both the file's fields
    // and the expected ones.
    if (count != int(layout->fields.size()))
        return Describe(*layout);
    const HFILE file = FileOpen(table, OF_READ);
    if (file == HFILE_ERROR)
        return {};
    bool fits = true;
    // The first mismatch ends the loop rather than the function, so the file is still closed
    // below.
    for (int i = 0; i < count && fits; ++i) {
        DBFFieldDescriptor d;
        const FieldLayout &expected = layout->fields[std::size_t(i)];
        // The width must match at each position because the readers rely on offsets; the name
        // counts only where they search by it. In the user table a renamed "NO" of width 5 still
        // fits, a renamed "氏名" does not.
        fits = GetDBFFieldInfo(file, table, i, d) == 1 && d.length == expected.width
               && (!expected.byName || d.Name() == Utf8ToCp932(expected.name));
    }
    FileClose(file, table);
    return fits ? std::string() : Describe(*layout);
}

bool TableLayoutFits(std::string_view table)
{
    return TableLayoutProblem(table).empty();
}

QByteArray EmptyTableImage(std::string_view table)
{
    const TableLayout *layout = LayoutOf(table);
    if (!layout)
        return {};
    const int fields = int(layout->fields.size());
    const QDate today = Today();
    DBFHeader header;
    // The year is kept in one byte as an offset from 1900: 2024 is stored as 124.
    header.update_year = std::uint8_t(today.year() - 1900);
    header.update_month = std::uint8_t(today.month());
    header.update_day = std::uint8_t(today.day());
    // The last 1 is the terminator byte that follows the field descriptors.
    header.header_length = std::uint16_t(DBFHeader::kSize + DBFFieldDescriptor::kSize * fields + 1);
    // Each record begins with a deletion flag of one byte. The user table gives 1 + 5 + 30 = 36.
    header.record_length = 1;
    for (const FieldLayout &f : layout->fields)
        header.record_length = std::uint16_t(header.record_length + f.width);
    // One byte more than the header, for the end-of-file mark.
    QByteArray bytes(header.header_length + 1, '\0');
    auto *out = reinterpret_cast<std::uint8_t *>(bytes.data());
    header.Encode(out);
    for (int i = 0; i < fields; ++i) {
        DBFFieldDescriptor descriptor;
        descriptor.SetName(Utf8ToCp932(layout->fields[std::size_t(i)].name));
        descriptor.length = std::uint8_t(layout->fields[std::size_t(i)].width);
        descriptor.Encode(out + DBFHeader::kSize + DBFFieldDescriptor::kSize * i);
    }
    out[header.header_length - 1] = 0x0D;
    out[header.header_length] = 0x1A;  // end of file after no records
    return bytes;
}

std::optional<DBFRecordBlock> ReadKnownTable(std::string_view table)
{
    // Unknown and unreadable tables pass this test too; the engine's reader then gives its own
    // answer for them.
    if (!TableLayoutFits(table))
        return std::nullopt;
    return AllocDbfRecordMem(table);
}

DBFRead ReadKnownRecord(Owner *owner, std::string_view table, std::uint32_t index, std::vector<std::uint8_t> &data)
{
    if (!TableLayoutFits(table))
        return DBFRead::Error;
    return ReadDBFRecord(owner, table, index, data);
}
