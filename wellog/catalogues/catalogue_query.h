#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QString>

#include "platform/owner.h"

// The queries the food and exercise searches build over the catalogue tables, and the
// catalogue records they deliver. Query texts, field lists and values are CP932 bytes:
// terms "field:value" joined by "@".

// Table names (CP932).
std::string FoodTableName();       // "料理食品.DBF"
std::string ExerciseTableName();   // "運動種目.DBF"
// The fields the food search's "all" term looks through.
std::string FoodAllFields();       // "料理食品名@分類1@分類2@分類3@ｷｰﾜｰﾄﾞ1@ｷｰﾜｰﾄﾞ2@ｷｰﾜｰﾄﾞ3"

// True when value holds an "@" that would split the query into further terms (an "@"
// that is the second byte of a double-byte character does not).
bool HasQuerySeparator(std::string_view cp932);

// "区分:%d", then "@分類1:%s", "@分類2:%s", "@分類3:%s" for the chosen categories and
// "@all:%s" for a keyword; empty values are left out. None when a value holds a separator.
std::optional<std::string> BuildFoodQuery(int kind, std::string_view category1, std::string_view category2,
                                          std::string_view category3, std::string_view keyword);
// "分類:%s", or the empty query (every exercise) for an empty category.
std::optional<std::string> BuildExerciseCategoryQuery(std::string_view category);
// The same with "@運動種目:%s" for a keyword in the name (or "運動種目:%s" alone).
std::optional<std::string> BuildExerciseQuery(std::string_view category, std::string_view keyword);
// "NO:%s" with the five code characters.
std::string BuildExerciseCodeQuery(std::string_view code);

struct FoodEntry
{
    static constexpr std::size_t kDataSize = 434;
    std::string code;        // trailing spaces cut, CP932
    std::string name;
    char kind = '0';         // '0' dish or food, '1' food material
    std::string category[3];
    std::string keyword[3];
    std::string guide;
    long kcal = 0;
    double guide_grams = 0.0;
    std::string memo;
};
struct ExerciseEntry
{
    static constexpr std::size_t kDataSize = 90;
    std::string code;
    std::string category;
    std::string name;
    double rmr = 0.0;
};

// Records as the engine delivers them (without the flag byte); none when too short.
std::optional<FoodEntry> DecodeFoodRecord(const std::uint8_t *data, std::size_t size);
std::optional<ExerciseEntry> DecodeExerciseRecord(const std::uint8_t *data, std::size_t size);

// Searches a catalogue with a query: record numbers in ascending order, or none when the
// table cannot be read.
std::optional<std::vector<std::uint16_t>> SearchCatalogue(Owner *owner, std::string_view table, std::string_view fields,
                                                          std::string_view query);
// The first exercise with the code; none when the catalogue has none.
std::optional<ExerciseEntry> FindExerciseByCode(std::string_view code);
