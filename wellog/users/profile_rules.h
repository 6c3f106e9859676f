#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include "wellog/users/date_steps.h"
#include "wellog/users/diary_file.h"

// The rules behind the profile and goal pages: birthdays and ages, the activity levels
// offered for an age, the standard weight of a height, the diet plan and the standard
// targets. No widgets here; the pages call these.

// The names of a profile's values.
QString ActivityLevelName(int level);  // "低い", "やや低い", "適度", "高い"
QString SexName(int sex);              // "男性", "女性"

// The daily exercise a profile is advised, and the target the goal page proposes.
struct ExerciseGuide
{
    QString sentence;
    QString defaultTarget;
};
ExerciseGuide RecommendedExercise(int sex, int activityLevel);
// The energy requirement from "日本所要.DBF": the first of records 0..95 with the level,
// the sex and an age bound above the age; none when no record matches.
std::optional<int> EnergyRequirement(int activityLevel, int sex, int age);

// A birth year typed with one or two digits: 2000 + year when that is not after the
// current year, else 1900 + year (always 1900 + year before 2000). Other years unchanged.
int ExpandBirthYear(int typed, int digits, int currentYear);
// Completed years on today (one less while this year's birthday is ahead), at most 99;
// none when the date is not a valid date of 1900..2099 or lies after today.
std::optional<int> AgeOnToday(int year, int month, int day);
// The length of a month (February has 29 days in a year divisible by 4).
int BirthMonthLength(int year, int month);

// The activity levels offered for an age: the level names shown and the level of their
// first line. Ages 1..14 see "やや低い", "適度"; 70 and over the first three; others all four.
QStringList ActivityLevelsForAge(int age);
// A kept list position that the list of the age no longer has becomes its last one.
int FitActivityPosition(int position, int age);

struct BmiStandard
{
    double lower = 0.0;
    double upper = 0.0;
    double standard = 0.0;  // rounded to one decimal
};
BmiStandard BmiStandardWeight(double heightCm);
// "%.1lf～%skg (%.1lfkg)" with the upper value formatted "%6.2lf" and cut to 5 characters.
QString BmiStandardText(double heightCm);

// The diet plan of a weight, a target and a monthly loss list position (p + 1 percent of
// the weight a month, a month counted as 31 days).
struct DietPlan
{
    bool valid = false;     // false when w < 20, t < 20 or t >= w
    double remaining = 0;   // w - t
    double monthlyLoss = 0; // r x w
    int days = 0;           // round((w - t) / (r x w / 31)), halves up
};
DietPlan ComputeDietPlan(double weight, double target, int lossPosition);
// The target of a period list position ((p + 1) x 30 days) and a loss position.
double PeriodTarget(double weight, int lossPosition, int periodPosition);
// The d-th day counted from today as day 1.
Ymd DayFromToday(int n);
// Rounded to one decimal, halves away from zero.
double RoundTenth(double value);

// The standard targets of a profile.
struct StandardTargets
{
    QString bodyFatHint;
    double bodyFat = 0.0;
    QString exerciseHint;
    int exercise = 0;
    std::optional<int> intake;  // none when the energy requirement table has no line
    QString intakeHint;         // empty then
    int sleepMinutes = 480;
    int steps = 5000;
};
StandardTargets StandardTargetsOf(const DiaryHeader &header);

// A date the goal pages accept as an end date: valid, from the current year to 2100.
bool IsTargetDate(int year, int month, int day);
