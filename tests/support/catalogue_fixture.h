#pragma once

#include <string>
#include <vector>

class TestEnv;

// Small catalogues for the catalogue tests. Texts are UTF-8; the tables get CP932.
struct FoodRow
{
    const char *name;
    char kind;
    const char *category1;
    const char *category2 = "";
    const char *category3 = "";
    const char *keyword = "";
    const char *kcal = "100";
    const char *amount = "";
    const char *memo = "";
};

// "料理食品.DBF" with the rows sorted by name as the table keeps them; codes 1, 2, ... in
// the given order.
void WriteFoods(const TestEnv &env, std::vector<FoodRow> rows);
// The fixture most tests share: dishes under ごはん/汁物/魚 and materials under 野菜/肉.
void WriteSampleFoods(const TestEnv &env);

struct ExerciseRow
{
    const char *category;
    const char *name;
    const char *rmr;
};
void WriteExercises(const TestEnv &env, std::vector<ExerciseRow> rows);

// "SYSTEM.DBF" with the two code counters.
void WriteCounters(const TestEnv &env, const char *food, const char *exercise);
// The counters as stored: characters 1..10 of record 0.
std::string Counters();

// The names of a catalogue in record order (trailing spaces cut, UTF-8).
std::vector<std::string> FoodNames();
std::vector<std::string> ExerciseNames();
// Record data of a catalogue record (without the flag byte).
std::string FoodRecord(int index);
std::string ExerciseRecord(int index);
