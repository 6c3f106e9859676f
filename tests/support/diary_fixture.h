#pragma once

#include <string>
#include <vector>

#include <QByteArray>

#include "wellog/users/diary_file.h"

class TestEnv;

// Small diaries and tables for the model's tests.

// A header of a user with all input items on and round targets.
DiaryHeader SampleHeader(int userNumber = 1, const char *nameUtf8 = "山田");
// A day with a weight and nothing else ("YYYYMMDD").
DayRecord Day(const char *dateKey, double weight = 60.0);
MealItem Meal(int category, int timeMin, const char *nameUtf8, int kcal);
ExerciseItem Exercise(const char *code, const char *nameUtf8, int start, int minutes, int kcal);
// 2026-12-15 with every measurement, three meals (the first name space padded), one
// exercise and a diary text.
DayRecord FullDay();

// The user table "ﾕｰｻﾞ.DBF" with (number, name) records in the given order.
void WriteUserTable(const TestEnv &env, const std::vector<std::pair<int, std::string>> &users);
// "number:name" (UTF-8) of every user of the user table, in table order.
std::vector<std::string> UserNames();
// A diary file "<number>.DAT".
void WriteDiary(const TestEnv &env, const DiaryHeader &header, const std::vector<DayRecord> &days);
// The reference tables with a standard of 22.3 (male) / 21.7 (female) kcal per kg for
// every age band and one energy requirement row per level and sex below 30 and below 200.
void WriteReferenceTables(const TestEnv &env);
// The exercise catalogue with a few entries (codes "1    ".."3    ").
void WriteExerciseCatalogue(const TestEnv &env);
