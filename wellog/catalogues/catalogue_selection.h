#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The catalogue records that the search dialogs hand to the entry and maintenance
// dialogs: one selected food and one selected exercise for the whole program, each the
// record data as the table stores it (without the flag byte).

using FoodRecordData = std::array<std::uint8_t, 434>;
using ExerciseRecordData = std::array<std::uint8_t, 90>;

FoodRecordData &SelectedFood();
ExerciseRecordData &SelectedExercise();

// Blanks the selected exercise (no code, no name, RMR value 0).
void ClearSelectedExercise();

// Amending an exercise item: the exercise with the item's five code characters becomes the
// selected exercise; when the catalogue has none the selection is blanked. True when found.
bool SelectExerciseByCode(std::string_view code);
