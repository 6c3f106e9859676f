/*
 * Writes small food, exercise and counter tables for tests and reads them back in a comparable
 * form. The writers number the rows in the order given, sort them by the bytes of the name and
 * build the file through DbfBuilder, so a row's number and its position usually differ. The
 * readers go through the program's own table functions, which makes them suitable for checking
 * what the code under test has stored. Their offsets and widths repeat the column lists of the
 * writers, so both have to change together.
 */
#include "support/catalogue_fixture.h"

#include <algorithm>

#include "platform/text.h"
#include "support/dbf_fixture.h"
#include "support/test_env.h"
#include "tables/dbf.h"

namespace {

// Cuts one fixed-width column out of every record, trims the padding and converts it to UTF-8. The
// 1 added to the offset skips the deletion flag in front of each DBF record. A table that cannot
// be loaded gives an empty list.
std::vector<std::string> Names(const char *table, std::size_t offset, std::size_t width)
{
    std::vector<std::string> names;
    const auto block = AllocDbfRecordMem(Sj(table));
    for (std::uint32_t r = 0; block && r < block->record_count; ++r) {
        std::string name(reinterpret_cast<const char *>(block->Record(r)) + 1 + offset, width);
        CutStringSpace(name);
        names.push_back(Cp932ToUtf8(name));
    }
    return names;
}

std::string Record(const char *table, int index)
{
    std::vector<std::uint8_t> data;
    ReadDBFRecord(nullptr, Sj(table), std::uint32_t(index), data);
    return std::string(data.begin(), data.end());
}

} // namespace

void WriteFoods(const TestEnv &env, std::vector<FoodRow> rows)
{
    // The column order must match the values pushed for each row below, as these carry no field
    // names.
    DbfBuilder table({{"NO", 5},
                      {Sj("料理食品名"), 50},
                      {Sj("区分"), 1},
                      {Sj("分類1"), 10},
                      {Sj("分類2"), 10},
                      {Sj("分類3"), 10},
                      {Sj("ｷｰﾜｰﾄﾞ1"), 20},
                      {Sj("ｷｰﾜｰﾄﾞ2"), 20},
                      {Sj("ｷｰﾜｰﾄﾞ3"), 20},
                      {Sj("目安"), 28},
                      {Sj("ｶﾛﾘｰ"), 5},
                      {Sj("目安分量"), 5},
                      {Sj("ﾒﾓ"), 250}});
    std::vector<std::pair<std::string, std::vector<std::string>>> records;
    int code = 0;
    for (const FoodRow &row : rows) {
        // The number is given before sorting. The name is kept a second time as the sort key,
        // already in the table's encoding.
        records.push_back({Sj(row.name),
                           {std::to_string(++code), Sj(row.name), std::string(1, row.kind), Sj(row.category1),
                            Sj(row.category2), Sj(row.category3), Sj(row.keyword), "", "", Sj("1人前"), row.kcal,
                            row.amount, Sj(row.memo)}});
    }
    // Bytes are compared unsigned, because with a signed char those from 0x80 up would sort before
    // ASCII. For the sample foods this puts さばの味噌煮, number 5, in record 0 and ﾄﾏﾄ, number 7, last.
    // Equal names keep their given order.
    std::stable_sort(records.begin(), records.end(), [](const auto &a, const auto &b) {
        return std::lexicographical_compare(a.first.begin(), a.first.end(), b.first.begin(), b.first.end(),
                                            [](char x, char y) { return std::uint8_t(x) < std::uint8_t(y); });
    });
    for (const auto &record : records)
        table.Add(record.second);
    env.WriteFile(QStringLiteral("料理食品.DBF"), table.Build());
}

// Five rows of kind '0' and three of kind '1'; only the latter state an amount.
void WriteSampleFoods(const TestEnv &env)
{
    WriteFoods(env, {
                        {"カレーライス", '0', "ごはん", "カレー", "", "ｶﾚｰ", "700"},
                        {"親子丼", '0', "ごはん", "丼", "鶏", "", "650"},
                        {"みそ汁", '0', "汁物", "", "", "", "40"},
                        {"焼き鮭", '0', "魚", "焼き", "鮭", "", "150"},
                        {"さばの味噌煮", '0', "魚", "煮る", "", "", "250", "", "甘め"},
                        {"キャベツ", '1', "野菜", "葉", "", "", "23", "100.0"},
                        {"ﾄﾏﾄ", '1', "野菜", "実", "", "", "19", "150.0"},
                        {"鶏むね肉", '1', "肉", "鶏", "", "", "108", "100.0"},
                    });
}

void WriteExercises(const TestEnv &env, std::vector<ExerciseRow> rows)
{
    DbfBuilder table({{"NO", 5}, {Sj("分類"), 20}, {Sj("運動種目"), 60}, {"RMR", 5}});
    std::vector<std::vector<std::string>> records;
    int code = 0;
    for (const ExerciseRow &row : rows)
        records.push_back({std::to_string(++code), Sj(row.category), Sj(row.name), row.rmr});
    // Element 2 is the exercise name, so the category has no influence on the order. The byte
    // comparison is the same as for foods.
    std::stable_sort(records.begin(), records.end(), [](const auto &a, const auto &b) {
        return std::lexicographical_compare(a[2].begin(), a[2].end(), b[2].begin(), b[2].end(),
                                            [](char x, char y) { return std::uint8_t(x) < std::uint8_t(y); });
    });
    for (const auto &record : records)
        table.Add(record);
    env.WriteFile(QStringLiteral("運動種目.DBF"), table.Build());
}

// Writes a single record with CODE 1. Each counter is passed as text and has a field of five
// characters.
void WriteCounters(const TestEnv &env, const char *food, const char *exercise)
{
    DbfBuilder table({{"CODE", 1}, {"FOOD", 5}, {"SPORTS", 5}});
    table.Add({"1", food, exercise});
    env.WriteFile(QStringLiteral("SYSTEM.DBF"), table.Build());
}

std::string Counters()
{
    // Ten characters are FOOD and SPORTS together, 5 + 5, after the one-character CODE. The record
    // must exist, since substr throws on an empty string here.
    return Record("SYSTEM.DBF", 0).substr(1, 10);
}

std::vector<std::string> FoodNames()
{
    // The name starts after the five characters of NO.
    return Names("料理食品.DBF", 5, 50);
}

std::vector<std::string> ExerciseNames()
{
    // NO and the category come first, 5 + 20 = 25.
    return Names("運動種目.DBF", 25, 60);
}

// The index is the zero-based position in the sorted file, not the value of NO.
std::string FoodRecord(int index)
{
    return Record("料理食品.DBF", index);
}

std::string ExerciseRecord(int index)
{
    return Record("運動種目.DBF", index);
}
