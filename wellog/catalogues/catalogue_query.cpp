/*
 * Builds the query texts for the food and exercise catalogues, runs them and decodes the
 * fixed-width records they find. The builders that take categories or keywords give none when a
 * value would break the "@" syntax, so a caller has to test the result before it goes to
 * SearchCatalogue. That search yields record numbers, not records; FindExerciseByCode runs the
 * whole path from code to query, number, raw bytes and decoded entry. The functions here keep no
 * state of their own.
 */
#include "wellog/catalogues/catalogue_query.h"

#include <cstdlib>

#include "platform/text.h"
#include "tables/dbf.h"
#include "wellog/resources/table_layouts.h"

namespace {

// The NUL cut comes before the space cut, so spaces standing before a NUL go too: "AB  " followed
// by NULs gives "AB". The caller has to make sure that offset + width lies within data.
std::string Field(const std::uint8_t *data, std::size_t offset, std::size_t width)
{
    std::string text(reinterpret_cast<const char *>(data) + offset, width);
    const auto nul = text.find('\0');
    if (nul != std::string::npos)
        text.resize(nul);
    CutStringSpace(text);
    return text;
}

// strtod stops at the first character that is no part of a number, and an empty field gives 0.
double Number(const std::string &text)
{
    return std::strtod(text.c_str(), nullptr);
}

} // namespace

std::string FoodTableName()
{
    return Utf8ToCp932("料理食品.DBF");
}

std::string ExerciseTableName()
{
    return Utf8ToCp932("運動種目.DBF");
}

std::string FoodAllFields()
{
    return Utf8ToCp932("料理食品名@分類1@分類2@分類3@ｷｰﾜｰﾄﾞ1@ｷｰﾜｰﾄﾞ2@ｷｰﾜｰﾄﾞ3");
}

bool HasQuerySeparator(std::string_view cp932)
{
    for (std::size_t i = 0; i < cp932.size(); ++i) {
        // Steps over the second byte of a double-byte character, which can have the same value as
        // "@" (0x40). A lead byte at the very end has no partner and is tested like a single byte.
        if (IsCp932LeadByte(std::uint8_t(cp932[i])) && i + 1 < cp932.size())
            ++i;
        else if (cp932[i] == '@')
            return true;
    }
    return false;
}

std::optional<std::string> BuildFoodQuery(int kind, std::string_view category1, std::string_view category2,
                                          std::string_view category3, std::string_view keyword)
{
    // The kind term is always present, so each later term can bring its own leading "@": kind 0,
    // category1 X and keyword Y give "区分:0@分類1:X@all:Y".
    std::string query = Utf8ToCp932("区分:") + std::to_string(kind);
    const std::pair<const char *, std::string_view> terms[] = {
        {"@分類1:", category1}, {"@分類2:", category2}, {"@分類3:", category3}, {"@all:", keyword}};
    for (const auto &[field, value] : terms) {
        if (value.empty())
            continue;
        if (HasQuerySeparator(value))
            return std::nullopt;
        query += Utf8ToCp932(field);
        query += value;
    }
    return query;
}

std::optional<std::string> BuildExerciseCategoryQuery(std::string_view category)
{
    if (category.empty())
        return std::string();
    if (HasQuerySeparator(category))
        return std::nullopt;
    return Utf8ToCp932("分類:") + std::string(category);
}

std::optional<std::string> BuildExerciseQuery(std::string_view category, std::string_view keyword)
{
    std::optional<std::string> query = BuildExerciseCategoryQuery(category);
    if (!query || keyword.empty())
        return query;
    if (HasQuerySeparator(keyword))
        return std::nullopt;
    // The joining "@" is left out after an empty category query, so the text never starts with a
    // separator.
    return *query + (query->empty() ? "" : "@") + Utf8ToCp932("運動種目:") + std::string(keyword);
}

std::string BuildExerciseCodeQuery(std::string_view code)
{
    return "NO:" + std::string(code.substr(0, 5));
}

std::optional<FoodEntry> DecodeFoodRecord(const std::uint8_t *data, std::size_t size)
{
    if (!data || size < FoodEntry::kDataSize)
        return std::nullopt;
    FoodEntry e;
    e.code = Field(data, 0, 5);
    e.name = Field(data, 5, 50);
    e.kind = char(data[55]);
    // Three 10-byte categories start at 56 and three 20-byte keywords at 86, so i = 2 reads bytes
    // 76..85 and 126..145.
    for (int i = 0; i < 3; ++i) {
        e.category[i] = Field(data, 56 + 10 * std::size_t(i), 10);
        e.keyword[i] = Field(data, 86 + 20 * std::size_t(i), 20);
    }
    e.guide = Field(data, 146, 28);
    e.kcal = std::strtol(Field(data, 174, 5).c_str(), nullptr, 10);
    e.guide_grams = Number(Field(data, 179, 5));
    e.memo = Field(data, 184, 250);
    return e;
}

std::optional<ExerciseEntry> DecodeExerciseRecord(const std::uint8_t *data, std::size_t size)
{
    if (!data || size < ExerciseEntry::kDataSize)
        return std::nullopt;
    ExerciseEntry e;
    e.code = Field(data, 0, 5);
    e.category = Field(data, 5, 20);
    e.name = Field(data, 25, 60);
    e.rmr = Number(Field(data, 85, 5));
    return e;
}

std::optional<std::vector<std::uint16_t>> SearchCatalogue(Owner *owner, std::string_view table, std::string_view fields,
                                                          std::string_view query)
{
    const auto block = ReadKnownTable(table);
    if (!block)
        return std::nullopt;
    DBFSearchResults results = AllocSearchDBFMem();
    const int count = SearchDBFRecord(owner, results, &*block, table, fields, query);
    // A negative count means failure; a search without matches gives an empty list instead of
    // none.
    if (count < 0)
        return std::nullopt;
    results.resize(std::size_t(count));
    return results;
}

std::optional<ExerciseEntry> FindExerciseByCode(std::string_view code)
{
    const std::string table = ExerciseTableName();
    const auto found = SearchCatalogue(nullptr, table, "NO", BuildExerciseCodeQuery(code));
    if (!found || found->empty())
        return std::nullopt;
    std::vector<std::uint8_t> data;
    if (ReadKnownRecord(nullptr, table, found->front(), data) == DBFRead::Error)
        return std::nullopt;
    return DecodeExerciseRecord(data.data(), data.size());
}
