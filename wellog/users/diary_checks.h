#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "wellog/users/diary_file.h"

// What a diary may hold, checked wherever a diary, a day or a date key comes from outside
// (the diary file, a record on the clipboard).

// The ranges of a day's measurements, the same where a day is typed and where it is read;
// 0 stands for "not measured".
struct MeasureRange
{
    double low;
    double high;
};
constexpr MeasureRange kWeightRange{20.0, 200.0};
constexpr MeasureRange kBodyFatRange{1.0, 50.0};
constexpr MeasureRange kTemperatureRange{34.0, 42.0};

// An 8-digit "YYYYMMDD" key of a real calendar date from 1980 on (CheckDay's rule):
// 20270231 and 00000101 are not dates.
bool IsDiaryDateKey(std::string_view key);

// The fields of a day that hold a value the day dialog and the entry dialogs could never
// store (a weight that is not a number, a condition of 9, a meal at minute 5000 ...). Each
// such field is set to its "not recorded" value (0; an unknown meal category becomes a
// snack, an unknown meal kind a hand-written dish) and its name is added to `fields`
// once. Only the counted meals and exercises are looked at; the counts must already be
// within 0..50. Returns true when the day was sound.
bool RepairDayValues(DayRecord &day, std::vector<std::string> &fields);

// The same for the diary header: a field out of its range takes the value a new user
// starts with (sex female, age 20, height 150.0 cm, activity level 1, mascot 0, plan
// choices 2), weights and targets 0 (none), an impossible date none (0, 0, 0); a diet
// period that does not fit its end date is counted again from the start date. The user
// number is left to the caller, who knows which user the file belongs to.
bool RepairHeaderValues(DiaryHeader &header, std::vector<std::string> &fields);
