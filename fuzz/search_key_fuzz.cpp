// Fuzzes the search key parser and the width forms of values on a fixed table with
// Japanese fields: the input is a field list, a NUL, and a search key (or only a key).

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "fuzz_support.h"
#include "platform/text.h"
#include "tables/dbf.h"

namespace {

// An ASCII name, so unlike the field names it reaches the engine without conversion to CP932.
const std::string kTable = "KEYS.DBF";

// A small food table written once: names, readings in both widths, a record marked deleted.
const DBFRecordBlock &Table()
{
    // The lambda runs on the first call only. Later inputs search the same block and the same
    // file, which is why the two can be compared.
    static const DBFRecordBlock block = [] {
        struct Field
        {
            const char *name;
            std::uint8_t length;
        } const fields[] = {{"NO", 4}, {"料理名", 16}, {"読み", 16}, {"分類1", 2}};
        const char *const rows[][4] = {
            {"0001", "鯵のたたき", "あじのたたき", "01"},  {"0002", "牛丼", "ｷﾞｭｳﾄﾞﾝ", "02"},
            {"0003", "ＡＢＣサラダ", "ａｂｃさらだ", "03"}, {"0004", "院　食堂＠", "いん　しょくどう", "01"},
            {"0005", "ｶﾞｰﾄﾞﾊﾟﾝ", "がーどぱん", "04"},      {"0006", "佐藤の卵焼き", "さとうのたまごやき", "01"},
        };
        std::vector<std::uint8_t> file(32, 0);
        // Starts at 1 for the deletion mark before the fields: 1 + 4 + 16 + 16 + 2 gives 39 bytes
        // a record.
        std::uint16_t recordLength = 1;
        for (const Field &f : fields) {
            DBFFieldDescriptor d;
            d.SetName(Utf8ToCp932(f.name));
            d.length = f.length;
            std::uint8_t raw[32];
            d.Encode(raw);
            file.insert(file.end(), raw, raw + 32);
            recordLength = std::uint16_t(recordLength + f.length);
        }
        file.push_back(0x0D);
        int row = 0;
        for (const auto &values : rows) {
            // Row 4, the entry "0005", is the one marked deleted; a space marks a live record.
            file.push_back(row++ == 4 ? '*' : ' ');
            for (std::size_t i = 0; i < 4; ++i) {
                std::string value = Utf8ToCp932(values[i]);
                // Pads with spaces or cuts to the field's width. The reading of "0006" takes 18
                // bytes in CP932, so its last character is dropped to fit 16.
                value.resize(fields[i].length, ' ');
                file.insert(file.end(), value.begin(), value.end());
            }
        }
        file.push_back(0x1A);
        DBFHeader header;
        header.record_count = std::size(rows);
        // 32 bytes of header, four descriptors of 32 and the closing 0x0D: 161. The header is
        // encoded last, over the 32 zeros reserved at the start, because the record length is
        // known only after the fields.
        header.header_length = std::uint16_t(33 + 32 * std::size(fields));
        header.record_length = recordLength;
        header.Encode(file.data());
        EnsureFuzzSystemFolder();
        WriteSystemFile(kTable, file.data(), file.size());
        return *AllocDbfRecordMem(kTable);
    }();
    return block;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const DBFRecordBlock &block = Table();
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const std::size_t nul = input.find('\0');
    // Without a NUL the whole input is the key and the names and readings are searched. Only the
    // first NUL divides; later ones stay in the key.
    const std::string fields = nul == std::string_view::npos ? Utf8ToCp932("料理名@読み") : std::string(input.substr(0, nul));
    const std::string key(nul == std::string_view::npos ? input : input.substr(nul + 1));

    DBFSearchResults results = AllocSearchDBFMem(), unloaded;
    const int count = SearchDBFRecord(nullptr, results, &block, kTable, fields, key);
    Require(count == -1 || count == int(results.size()), "the count is the number of results");
    Require(std::is_sorted(results.begin(), results.end()), "results ascend");
    // The results ascend, so checking the last one bounds them all.
    Require(results.empty() || results.back() < block.record_count, "results name records");
    Require(SearchDBFRecord(nullptr, unloaded, nullptr, kTable, fields, key) == count && unloaded == results,
            "the block and the file give the same answer");

    // Every condition narrows the search: adding one never finds more.
    // (Not when the key ends in a lead byte: the '@' would become its second byte.)
    if (count > 0 && !(key.size() > 0 && IsCp932LeadByte(std::uint8_t(key.back())))) {
        DBFSearchResults narrower;
        const int fewer = SearchDBFRecord(nullptr, narrower, &block, kTable, fields, key + "@" + key);
        Require(fewer <= count, "a repeated condition finds no more");
    }

    std::string fullWidth;
    if (ToFullWidthCp932(key, fullWidth))
        Require(fullWidth.size() <= 2 * key.size(), "a full-width form is at most twice as long");
    Require(ToHalfWidthCp932(key).size() <= key.size(), "a half-width form is never longer");

    // The bounds go in as C strings, so the key is cut at its first NUL; without one, substr keeps
    // it whole.
    const std::string bound = key.substr(0, key.find('\0'));
    // results still holds the matches of the first search, so the count agrees only if this search
    // replaces them.
    const int ranged = SearchDBFRecord2(nullptr, results, kTable, fields, bound.c_str(), bound.c_str(), "", "");
    Require(ranged == -1 || ranged == int(results.size()), "the count is the number of results");
    return 0;
}
