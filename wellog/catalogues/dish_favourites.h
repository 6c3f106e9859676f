#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QDate>

#include "wellog/users/diary_file.h"
#include "wellog/users/favourites_file.h"

// The dishes and foods a user reaches for besides the favourites: the most often recorded
// ones of the recent days, each with the portion and meal time it was last recorded with.

// A dish or food as it was last recorded, with how often it was recorded in the period.
struct FrequentDish
{
    std::string code;  // trailing spaces cut
    MealItem last;     // the most recent item, for its name, portion, grams, category and time
    int count = 0;
};

// The dishes and foods of the catalogue (not the hand-written ones) recorded in the days
// from today - spanDays + 1 to today, most often first (ties: the more recently used
// first), at most limit of them.
std::vector<FrequentDish> MostUsedDishes(const std::vector<DayRecord> &days, const QDate &today, int spanDays = 90,
                                         std::size_t limit = 30);
// The most recent item of a code in the days (any date); none when it was never recorded.
std::optional<MealItem> LastUseOf(const std::vector<DayRecord> &days, std::string_view code);

// What a choice in the "よく使う" view hands to the meal entry: the food and how it was last
// eaten. Taken once by the entry of that food.
struct DishPreset
{
    std::string code;
    int category = 0;
    int time_min = 0;
    double portions = 0.0;
    double grams = 0.0;
};
void SetDishPreset(std::optional<DishPreset> preset);
// The preset when it is for this code; it is cleared either way.
std::optional<DishPreset> TakeDishPreset(std::string_view code);
