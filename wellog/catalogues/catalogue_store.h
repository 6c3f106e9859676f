#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QString>

#include "platform/owner.h"

// Storing, numbering and deleting catalogue entries made by the user.

// The code counters of "SYSTEM.DBF", record 0: characters 1..5 the last food code,
// 6..10 the last exercise code.
enum class CatalogueCounter { Food, Exercise };
// Takes the next code of a counter and writes the counter back: the code as "%-5ld", or
// none after a message (caption) when the counter cannot be read or written, or when
// the codes are used up (the codes 99998 and 99999 are reserved for hand-written items).
std::optional<std::string> DrawCatalogueCode(Owner *owner, CatalogueCounter counter, std::string_view caption);

// The fields of the food maintenance dialog, as typed.
enum class FoodField { None, Name, Category1, Category2, Category3, Keyword1, Keyword2, Keyword3, Guide, Kcal, Amount, Memo };
struct FoodForm
{
    int kind = 0;  // 0 dish or food, 1 food material
    QString name;
    QString category[3];
    QString keyword[3];
    QString guide;
    QString kcal;
    QString amount;
    QString memo;
};

// Checks the form, asks whether to overwrite the entry of the same name or write a new
// one, gives a new entry its code and writes it into the food catalogue. 1 when written,
// 0 otherwise; focus (when given) names the field a message was about.
int StoreFoodEntry(Owner *owner, const FoodForm &form, FoodField *focus = nullptr);

enum class ExerciseField { None, Name, Category, Rmr };
struct ExerciseForm
{
    QString name;
    QString category;
    double rmr = 0.0;
};

// The same for the exercise catalogue: the result of the write (1 added, 2 overwritten),
// 0 when refused or declined.
int StoreExerciseEntry(Owner *owner, const ExerciseForm &form, ExerciseField *focus = nullptr);

// Deletes the records with the given numbers from a catalogue. Each deletion moves the
// later records up by one, so the k-th deletion in ascending order takes number r - k.
// True when every record was deleted.
bool DeleteCatalogueRecords(std::string_view table, std::vector<std::uint16_t> numbers);
