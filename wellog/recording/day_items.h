#pragma once

#include <QDate>
#include <QString>

#include "wellog/users/diary_file.h"

// The item arrays of one day: placing a meal or exercise in time order, removing one, and
// the day's date as the position of the day dialog's date spin.

// Places a meal item by its time: a new item (amendIndex < 0) goes after every item whose
// time is at most its own; an amended item keeps its slot when its time is unchanged and
// moves otherwise. Returns the item's index, or -1 when a new item finds 50 items.
int PlaceMealItem(DayRecord &day, const MealItem &item, int amendIndex);
// The same by start time for exercises.
int PlaceExerciseItem(DayRecord &day, const ExerciseItem &item, int amendIndex);

// Removes one item; the following items move up and the freed last slot is zeroed.
bool RemoveMealItem(DayRecord &day, int index);
bool RemoveExerciseItem(DayRecord &day, int index);

// The meals of a day with their sums (the count limited to 0..50), and its exercises with
// their sum: what copying and pasting a day's item lists carries.
void CopyMeals(const DayRecord &from, DayRecord &to);
void CopyExercises(const DayRecord &from, DayRecord &to);

// A day with no measurement and no item (its diary text does not count).
bool IsEmptyDay(const DayRecord &day);

// Days since 1999-12-31 (2000-01-01 is 1); 0 for dates before 2000.
int DateOrdinal(const QDate &date);
QDate OrdinalDate(int ordinal);
// "%04d/%02d/%02d(%s)" with the weekday name; ordinal 0 shows "2000/01/01" alone.
QString DayDateText(int ordinal);
QString WeekdayName(const QDate &date);
// The date of a text beginning "YYYY/MM/DD"; invalid when it does not.
QDate DateFromText(const QString &text);
QDate DateFromKey(std::string_view dateKey);

// How many of a diary's first bytes fit maxBytes without cutting a double-byte character
// or a line break's CR from its LF.
std::size_t DiaryFitLength(std::string_view diary, std::size_t maxBytes);

// The first meal time of a category when no time was remembered for it.
int DefaultMealTime(int category);
