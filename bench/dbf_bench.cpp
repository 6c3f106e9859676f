// The DBF engine on a table shaped like the food catalogue: 3000 records of 435 bytes with
// Japanese names, readings and keyword fields. Keyword search over the "all" field list
// (from a loaded block and from the file), inserting one record, deleting one record.

#include <benchmark/benchmark.h>

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/text.h"
#include "support/test_env.h"
#include "tables/dbf.h"

namespace {

// Times keyword search, insertion and deletion on a generated DBF table, with two plain file
// writes as yardsticks. FoodRecord makes one record's bytes from a number and a variant, and
// FoodCatalogue puts header, field descriptors and 3000 such records together. A single Catalogue
// writes that image into a test folder and keeps it in memory. Insert and delete change the table
// on disk, so they call Restore, with the clock stopped, before the next iteration or benchmark
// uses it.
struct Field
{
    const char *name;
    std::uint8_t length;
};

// 434 bytes of fields + the flag byte = 435.
const Field kFields[] = {
    {"NO", 5},        {"料理名", 40},   {"読み", 40},     {"分類1", 2},     {"分類2", 2},
    {"分類3", 2},     {"検索語1", 20}, {"検索語2", 20}, {"検索語3", 20}, {"検索語4", 20},
    {"検索語5", 20}, {"エネルギー", 6}, {"蛋白質", 6},   {"脂質", 6},       {"炭水化物", 6},
    {"量", 20},       {"単位", 10},     {"作り方", 100},  {"備考", 89},
};
// Goes into the header's record count and also bounds the loop that appends the records, so the
// two agree.
constexpr int kRecords = 3000;
const std::string kTableUtf8 = "料理食品.DBF";

// Written form, then reading. The row is picked by the last decimal digit of the variant, so the
// table needs exactly ten rows.
const char *const kFoods[][2] = {
    {"鶏", "とり"}, {"豚", "ぶた"}, {"牛", "ぎゅう"}, {"鯵", "あじ"}, {"鮭", "さけ"},
    {"卵", "たまご"}, {"豆腐", "とうふ"}, {"野菜", "やさい"}, {"海老", "えび"}, {"茄子", "なす"},
};
const char *const kDishes[][2] = {
    {"照り焼き", "てりやき"}, {"唐揚げ", "からあげ"}, {"煮物", "にもの"}, {"サラダ", "さらだ"},
    {"炒め", "いため"},       {"スープ", "すーぷ"},  {"丼", "どん"},     {"カレー", "かれー"},
    {"フライ", "ふらい"},     {"ソテー", "そてー"},
};
const char *const kKeywords[] = {"和食", "洋食", "中華", "肉料理", "魚料理", "野菜", "揚げ物", "汁物",
                                 "ご飯もの", "ﾍﾙｼｰ", "お弁当", "おつまみ", "定番", "季節", "子供向け"};

// The width counts CP932 bytes, not characters, so text has to be converted before it is padded:
// "鶏" fills 2 bytes of a 40-byte field and 38 spaces follow.
std::string Padded(const std::string &cp932, std::size_t width)
{
    std::string value = cp932.substr(0, width);
    value.resize(width, ' ');
    return value;
}

// Deterministic, so every run searches the same data. Variant 37 gives food 7 and dish 3,
// "野菜のサラダ", with categories 3 and 3 and energy 137.
std::vector<std::uint8_t> FoodRecord(int number, int variant)
{
    const auto &food = kFoods[variant % 10];
    const auto &dish = kDishes[(variant / 10) % 10];
    char no[8];
    // Leading zeros fill the 5-byte key, so byte order and numeric order agree: "00998" sorts
    // before "01000".
    std::snprintf(no, sizeof no, "%05d", number);
    // One value for each entry of kFields, in the same order; a field added or moved there needs
    // the same change here. Ten foods and ten dishes give only 100 names, so variants from 100 up
    // carry their number to stay distinct.
    const std::string values[] = {
        no,
        Utf8ToCp932(std::string(food[0]) + "の" + dish[0] + (variant >= 100 ? "（" + std::to_string(variant) + "）" : "")),
        Utf8ToCp932(std::string(food[1]) + "の" + dish[1]),
        std::to_string(variant % 7 + 1),
        std::to_string(variant % 5 + 1),
        "",
        Utf8ToCp932(kKeywords[variant % 15]),
        Utf8ToCp932(kKeywords[(variant / 3) % 15]),
        Utf8ToCp932(kKeywords[(variant / 7) % 15]),
        "",
        "",
        std::to_string(100 + variant % 700),
        "12.5", "8.0", "40.2",
        Utf8ToCp932("1人前"),
        Utf8ToCp932("皿"),
        Utf8ToCp932("材料を切って調理する。"),
        "",
    };
    std::vector<std::uint8_t> data;
    for (std::size_t i = 0; i < std::size(kFields); ++i) {
        const std::string v = Padded(values[i], kFields[i].length);
        data.insert(data.end(), v.begin(), v.end());
    }
    return data;
}

QByteArray FoodCatalogue()
{
    DBFHeader header;
    header.record_count = kRecords;
    // 32 bytes of header, 32 for each of the 19 descriptors and the 0x0D terminator: 33 + 608 =
    // 641.
    header.header_length = std::uint16_t(33 + 32 * std::size(kFields));
    // Starts at 1 for the deletion flag; the loop below adds the field lengths and ends at 435.
    header.record_length = 1;
    QByteArray bytes(32, '\0');
    for (const Field &f : kFields) {
        DBFFieldDescriptor d;
        d.SetName(Utf8ToCp932(f.name));
        d.length = f.length;
        std::uint8_t raw[32];
        d.Encode(raw);
        bytes.append(reinterpret_cast<const char *>(raw), 32);
        header.record_length = std::uint16_t(header.record_length + f.length);
    }
    // Filled in last, over the 32 zero bytes reserved at the start, because the record length is
    // known only after the loop over the fields.
    header.Encode(reinterpret_cast<std::uint8_t *>(bytes.data()));
    bytes.append(char(0x0D));
    for (int r = 0; r < kRecords; ++r) {
        // Keys are the even numbers 00002 to 06000 in ascending order. As 37 and 1000 share no
        // factor, the variants run through all of 0 to 999 before repeating, so each occurs three
        // times, scattered over the table.
        const auto data = FoodRecord(2 * r + 2, r * 37 % 1000);
        bytes.append(' ');
        bytes.append(reinterpret_cast<const char *>(data.data()), qsizetype(data.size()));
    }
    bytes.append(char(0x1A));
    return bytes;
}

// One system folder with the catalogue for the whole run.
struct Catalogue
{
    Catalogue()
    {
        env.WriteFile(QString::fromStdString(kTableUtf8), bytes);
    }
    // Puts the catalogue back and onto the disk, as a catalogue the user changes has long
    // been: an insert's sync must not pay for the restore's bytes.
    void Restore() const
    {
        env.WriteFile(QString::fromStdString(kTableUtf8), bytes);
        // A read-only descriptor is enough here: fsync works on the file's data, not just on what
        // was written through this descriptor.
        const int fd = ::open(QFile::encodeName(env.Path(QString::fromStdString(kTableUtf8))).constData(), O_RDONLY);
        ::fsync(fd);
        ::close(fd);
    }
    TestEnv env;
    // The complete image, 641 + 3000 * 435 + 1 = 1305642 bytes, built before the constructor body
    // writes it out.
    const QByteArray bytes = FoodCatalogue();
    const std::string table = Utf8ToCp932(kTableUtf8);
    // Field names joined by "@"; they must be spelled as in kFields.
    const std::string allFields = Utf8ToCp932("料理名@読み@検索語1@検索語2@検索語3@検索語4@検索語5");
};

Catalogue &TheCatalogue()
{
    // Built on the first call, which the benchmarks make ahead of their timed loops, and never
    // deleted.
    static Catalogue *catalogue = new Catalogue;
    return *catalogue;
}

// Searches a block loaded once, as the food search dialog does.
void BM_KeywordSearchAllLoaded(benchmark::State &state, const char *keyUtf8)
{
    Catalogue &c = TheCatalogue();
    const auto block = AllocDbfRecordMem(c.table);
    DBFSearchResults results = AllocSearchDBFMem();
    const std::string key = Utf8ToCp932(keyUtf8);
    int found = 0;
    for (auto _ : state) {
        found = SearchDBFRecord(nullptr, results, &*block, c.table, c.allFields, key);
        benchmark::DoNotOptimize(found);
    }
    // A search without a match would give a meaningless time, so it is reported as an error.
    if (found <= 0)
        state.SkipWithError("the search found nothing");
    state.counters["found"] = found;
}
// The key occurs only in the reading field, in those records whose dish is "唐揚げ": 300 of the 3000.
BENCHMARK_CAPTURE(BM_KeywordSearchAllLoaded, one_keyword, "@all:からあげ")
    ->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);
// Variant 170 meets all three conditions: 170 % 7 + 1 is category 3, (170 / 7) % 15 picks "ﾍﾙｼｰ"
// as third keyword, and 170 % 10 picks "鶏".
BENCHMARK_CAPTURE(BM_KeywordSearchAllLoaded, category_and_two_keywords, "分類1:3@all:ﾍﾙｼｰ@all:鶏")
    ->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_KeywordSearchAllFromFile(benchmark::State &state)
{
    Catalogue &c = TheCatalogue();
    DBFSearchResults results = AllocSearchDBFMem();
    const std::string key = Utf8ToCp932("@all:からあげ");
    int found = 0;
    for (auto _ : state) {
        // The null block makes the search read the table file, where the benchmark above hands
        // over its loaded block.
        found = SearchDBFRecord(nullptr, results, nullptr, c.table, c.allFields, key);
        benchmark::DoNotOptimize(found);
    }
    if (found <= 0)
        state.SkipWithError("the search found nothing");
}
BENCHMARK(BM_KeywordSearchAllFromFile)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_InsertOneRecord(benchmark::State &state)
{
    Catalogue &c = TheCatalogue();
    const auto record = FoodRecord(3001, 5);  // odd: goes in the middle of the even keys
    for (auto _ : state) {
        // Key 03001 falls between 03000 and 03002, with 1500 records on either side. Without the
        // restore below, the next iteration would meet a table that already holds this key.
        if (WriteDBFRecord(nullptr, c.table, record, "NO") != DBFWrite::Added)
            state.SkipWithError("insert failed");
        state.PauseTiming();
        c.Restore();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InsertOneRecord)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The floor for an insert: the table's bytes written once into a new file and synced.
void BM_WriteTableBytesOnceWithSync(benchmark::State &state)
{
    Catalogue &c = TheCatalogue();
    const QByteArray path = QFile::encodeName(c.env.Path(QStringLiteral("copy.DBF")));
    for (auto _ : state) {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The sync is inside the timed part and is reached only after a complete write.
        if (fd < 0 || ::write(fd, c.bytes.constData(), std::size_t(c.bytes.size())) != c.bytes.size() || ::fsync(fd) != 0)
            state.SkipWithError("the write failed");
        ::close(fd);
        // Removing the copy is not timed, and it makes the next iteration create the file anew.
        state.PauseTiming();
        ::unlink(path.constData());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WriteTableBytesOnceWithSync)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The floor for an insert that keeps the table safe from a crash: the same bytes through
// the checked write path (temporary file, sync, rename, sync of the folder).
void BM_ReplaceTableBytesThroughCheckedWrite(benchmark::State &state)
{
    Catalogue &c = TheCatalogue();
    const QString path = c.env.Path(QStringLiteral("copy.DBF"));
    for (auto _ : state) {
        // The copy is left in place, so from the second iteration on an existing file is replaced.
        if (!WriteFileAtomically(path, QByteArrayView(c.bytes)))
            state.SkipWithError("the write failed");
    }
}
BENCHMARK(BM_ReplaceTableBytesThroughCheckedWrite)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_DeleteOneRecord(benchmark::State &state)
{
    Catalogue &c = TheCatalogue();
    for (auto _ : state) {
        // The key must have all five digits as stored. 03000 is the 1500th record, so half the
        // table follows it; the restore brings it back for the next iteration.
        if (DeleteDBFRecord(nullptr, c.table, "03000", "NO") != DBFDelete::Deleted)
            state.SkipWithError("delete failed");
        state.PauseTiming();
        c.Restore();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteOneRecord)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
