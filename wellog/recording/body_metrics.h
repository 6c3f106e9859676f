#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <QString>

#include "wellog/users/diary_file.h"

// Every derived body and energy number of the program. All screens, reports and copies
// call these rules; none computes them differently. To truncate is to drop the fraction
// (toward zero); several rules add 0.05 (not 0.5) first, which is the rule.

struct WeightRange
{
    double low = 0.0;
    double high = 0.0;
};

struct RangeFit
{
    double pct = 0.0;  // 100 inside the range
    double gap = 0.0;  // negative below, positive above, 0 inside
};

// Drops the fraction; values beyond the 32-bit range are held at its ends.
int Truncate(double value);

// The names shown with the numbers.
QString BmiClassName(int bmiClass);            // "や　　せ", "正　　常", "やや肥満", "肥　　満"
QString MealCategoryName(int category);        // "朝食", "昼食", "夕食", "間食"
QString ConditionName(int condition);          // "-未設定-", "良　　い", ... "風　　邪"

// Body-mass index; none when weight or height is not above 0.
std::optional<double> BodyMassIndex(double weight, double heightCm);
int BmiClass(double bmi);
WeightRange AppropriateWeightRange(double heightCm);
double SuggestedTargetWeight(double heightCm);
RangeFit WeightAgainstRange(double weight, const WeightRange &range);
WeightRange StandardBodyFatRange(int sex, int age);
// As WeightAgainstRange, but a bound of 0 or less never counts.
RangeFit BodyFatAgainstRange(double bodyFat, const WeightRange &range);
// The target body fat the profile proposes: "17.0", "20.0" or "23.0".
QString DefaultTargetBodyFat(int sex, int age);
double BodyFatMass(double weight, double bodyFat);

// Age band 0..9 of the basal metabolism table.
int AgeBand(int age);
// kcal per kg and day from "基礎代謝.DBF" (record age band + 10 x sex, 4 characters at
// offset 13); 0 when the table or the record is missing.
double BasalMetabolicStandard(int sex, int age);
// truncate(weight x standard + 0.05); 0 when the weight is not above 0.
int BasalMetabolism(double weight, double standard);
int BasalMetabolism(double weight, int sex, int age);
// basal x factor of the level (0.3, 0.5, 0.7, 0.9); scaled by (1440 - M) / 1440 when
// 0 < M <= 1440 exercise minutes and scaled is true (the screen); the printout is unscaled.
double LifeActivityConsumption(int basal, int activityLevel, int exerciseMinutes, bool scaled = true);
// The energy of an exercise computed from its time, an unsigned 16-bit quantity. An
// exercise whose name (CP932) begins with "睡眠" uses 0.9 in place of its RMR value.
int ExerciseItemKcal(double weight, int minutes, double rmr, std::string_view nameCp932, double standard);
int ExerciseItemKcal(double weight, int minutes, double rmr, std::string_view nameCp932, int sex, int age);
// truncate(steps x weight x 0.000555).
int StepsKcal(std::int32_t steps, double weight);
// The steps energy as exercise: 0 unless "SystemCheck2" is on.
int CountedStepsKcal(std::int32_t steps, double weight, bool systemCheck2);
// Whether "SystemCheck2" (count the energy of steps as exercise) is on; default off.
bool StepsCountAsExercise();
// A dish: truncate(catalogue kcal as unsigned 16-bit x servings).
int DishKcal(long catalogueKcal, double servings);
// A food material: truncate(grams x (kcal per 100 g x 0.01)).
int FoodMaterialKcal(double grams, double kcalPer100g);

struct IntakeSums
{
    int kcal[4] = {0, 0, 0, 0};  // breakfast, lunch, dinner, snack
    int total = 0;
    int count[4] = {0, 0, 0, 0};
    int countTotal = 0;
};
IntakeSums ComputeIntakeSums(const DayRecord &day);
// Stores the five sums in the record.
void ApplyIntakeSums(DayRecord &day);
// "朝(%d):%4d  昼(%d):%4d  夕(%d):%4d  間(%d):%4d  合計(%d):%4d"
QString IntakeSumsText(const IntakeSums &sums);
// Sum of the exercise items' kcal, stored as exercise_kcal by the callers.
int ExerciseItemsKcal(const DayRecord &day);
int ExerciseMinutes(const DayRecord &day);

// truncate(intake - basal - life - exercise), in floating point.
int CalorieBalance(double intake, double basal, double life, double exercise);

// After a weight change: every item computed from its time is computed again from the
// exercise catalogue (looked up by code); an item whose code is not found gets 0 kcal.
// Items typed by hand keep their value. exercise_kcal is updated.
void RecomputeExerciseItems(DayRecord &day, double weight, int sex, int age);
