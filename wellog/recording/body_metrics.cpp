/*
 * Turns body measurements and a day's item lists into derived figures: body-mass index, weight and
 * body-fat ranges, metabolism, exercise and food energy, and the texts shown with them. Most rules
 * depend on nothing but their arguments; the exceptions read the basal metabolism table, the
 * exercise catalogue or a setting. ApplyIntakeSums and RecomputeExerciseItems write their results
 * into the day record. Energies worked out in floating point become integers through Truncate, so
 * its limits hold for them too.
 */
#include "wellog/recording/body_metrics.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/settings.h"
#include "platform/text.h"
#include "tables/dbf.h"
#include "wellog/catalogues/catalogue_query.h"
#include "wellog/resources/table_layouts.h"

namespace {

QString Pick(std::initializer_list<const char *> texts, int index)
{
    // An index outside the list gives an empty string, so a stored number can be passed without a
    // check.
    if (index < 0 || index >= int(texts.size()))
        return {};
    return QString::fromUtf8(texts.begin()[index]);
}

std::string TrimmedField(const std::vector<std::uint8_t> &data, std::size_t offset, std::size_t width)
{
    // A record too short for the field yields an empty text, which BasalMetabolicStandard then
    // reads as 0.
    if (data.size() < offset + width)
        return {};
    std::string text(reinterpret_cast<const char *>(data.data()) + offset, width);
    // A NUL may end the text before the field's full width; what follows it is dropped before the
    // spaces are cut.
    const auto nul = text.find('\0');
    if (nul != std::string::npos)
        text.resize(nul);
    CutStringSpace(text);
    return text;
}

} // namespace

int Truncate(double value)
{
    // NaN fails both comparisons below, and converting it to int is undefined, so it is settled
    // first.
    if (std::isnan(value))
        return 0;
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(value);
}

QString BmiClassName(int bmiClass)
{
    return Pick({"や　　せ", "正　　常", "やや肥満", "肥　　満"}, bmiClass);
}

QString MealCategoryName(int category)
{
    return Pick({"朝食", "昼食", "夕食", "間食"}, category);
}

QString ConditionName(int condition)
{
    return Pick({"-未設定-", "良　　い", "やや良い", "普　　通", "やや悪い", "悪　　い", "風　　邪"}, condition);
}

std::optional<double> BodyMassIndex(double weight, double heightCm)
{
    // The negated comparisons reject NaN as well as zero and negative values.
    if (!(weight > 0.0) || !(heightCm > 0.0))
        return std::nullopt;
    // The factor 10000 turns square centimetres into square metres: 60 kg at 170 cm gives 60 /
    // 28900 * 10000 = 20.76.
    return weight / (heightCm * heightCm) * 10000.0;
}

int BmiClass(double bmi)
{
    // Upper limits are exclusive, so 24.0 already belongs to class 2. The result is an index for
    // BmiClassName.
    if (bmi < 20.0)
        return 0;
    if (bmi < 24.0)
        return 1;
    if (bmi < 26.5)
        return 2;
    return 3;
}

WeightRange AppropriateWeightRange(double heightCm)
{
    // These are the weights at an index of 20 (plus 0.05) and of 23.99: 170 cm gives 57.85 to
    // 69.33 kg.
    return {heightCm * heightCm * 20.0 / 10000.0 + 0.05, heightCm * heightCm * 23.99 / 10000.0};
}

double SuggestedTargetWeight(double heightCm)
{
    const WeightRange r = AppropriateWeightRange(heightCm);
    char text[64];
    // Printing and reading back rounds the middle of the range to one decimal: at 170 cm, 63.59
    // becomes 63.6.
    std::snprintf(text, sizeof text, "%.1f", r.low + (r.high - r.low) * 0.5);
    return std::strtod(text, nullptr);
}

RangeFit WeightAgainstRange(double weight, const WeightRange &range)
{
    // The percentage is taken from the nearer bound: 52 kg against a low of 57.85 gives 89.9 and a
    // gap of -5.85.
    if (weight < range.low)
        return {weight / range.low * 100.0, weight - range.low};
    if (weight > range.high)
        return {weight / range.high * 100.0, weight - range.high};
    return {100.0, 0.0};
}

RangeFit BodyFatAgainstRange(double bodyFat, const WeightRange &range)
{
    if (range.low > 0.0 && bodyFat < range.low)
        return {bodyFat / range.low * 100.0, bodyFat - range.low};
    if (range.high > 0.0 && bodyFat > range.high)
        return {bodyFat / range.high * 100.0, bodyFat - range.high};
    return {100.0, 0.0};
}

WeightRange StandardBodyFatRange(int sex, int age)
{
    // Sex 1 from age 30 and every sex value other than 0 and 1 share the last range.
    if (sex == 0)
        return age < 30 ? WeightRange{14.0, 20.0} : WeightRange{17.0, 23.0};
    if (sex == 1 && age < 30)
        return {17.0, 24.0};
    return {20.0, 27.0};
}

QString DefaultTargetBodyFat(int sex, int age)
{
    // Each target lies within StandardBodyFatRange for the same sex and age; a change to one table
    // calls for a look at the other.
    if (sex == 0)
        return age < 30 ? QStringLiteral("17.0") : QStringLiteral("20.0");
    return age < 30 ? QStringLiteral("20.0") : QStringLiteral("23.0");
}

double BodyFatMass(double weight, double bodyFat)
{
    return bodyFat * 0.01 * weight;
}

int AgeBand(int age)
{
    // Limits are exclusive and the first one above the age wins: 17 gives band 5, 18 gives band 6,
    // 70 falls through to 9.
    static const int kUpper[] = {3, 6, 9, 12, 15, 18, 30, 50, 70};
    for (int band = 0; band < 9; ++band) {
        if (age < kUpper[band])
            return band;
    }
    return 9;
}

double BasalMetabolicStandard(int sex, int age)
{
    // The ten records of sex 1 follow the first ten: sex 1 at age 45 is band 7, hence record 17.
    const int record = AgeBand(age) + (sex == 1 ? 10 : 0);
    std::vector<std::uint8_t> data;
    if (ReadKnownRecord(nullptr, Utf8ToCp932("基礎代謝.DBF"), std::uint32_t(record), data) == DBFRead::Error)
        return 0.0;
    return std::strtod(TrimmedField(data, 13, 4).c_str(), nullptr);
}

int BasalMetabolism(double weight, double standard)
{
    if (!(weight > 0.0))
        return 0;
    // The 0.05 lifts a product just under a whole number: 1337.96 becomes 1338, while 1337.90
    // stays 1337.
    return Truncate(weight * standard + 0.05);
}

int BasalMetabolism(double weight, int sex, int age)
{
    return BasalMetabolism(weight, BasalMetabolicStandard(sex, age));
}

double LifeActivityConsumption(int basal, int activityLevel, int exerciseMinutes, bool scaled)
{
    static const double kFactor[] = {0.3, 0.5, 0.7, 0.9};
    // A level outside 0..3 gets factor 0, so the life activity energy becomes 0.
    const double factor = activityLevel >= 0 && activityLevel <= 3 ? kFactor[activityLevel] : 0.0;
    double life = basal * factor;
    // With basal 1400, level 1 and 60 minutes of exercise, 700 * 1380 / 1440 leaves 670.83.
    if (scaled && exerciseMinutes > 0 && exerciseMinutes <= 1440)
        life = life * (1440 - exerciseMinutes) / 1440.0;
    return life;
}

int ExerciseItemKcal(double weight, int minutes, double rmr, std::string_view nameCp932, double standard)
{
    const double base = standard / 1440.0 * minutes;
    // The word takes four bytes in CP932; a shorter name is compared whole and simply does not
    // match.
    const bool sleep = nameCp932.substr(0, 4) == Utf8ToCp932("睡眠");
    // With a standard of 24, 60 minutes give a base of 1.0; at 60 kg an RMR of 3 yields 180 kcal
    // and sleep 54.
    const double kcal = sleep ? base * weight * 0.9 + 0.05 : base * rmr * weight + 0.05;
    // The low 16 bits are kept, so a computed 70000 would be returned as 4464.
    return std::uint16_t(std::uint32_t(Truncate(kcal)));
}

int ExerciseItemKcal(double weight, int minutes, double rmr, std::string_view nameCp932, int sex, int age)
{
    return ExerciseItemKcal(weight, minutes, rmr, nameCp932, BasalMetabolicStandard(sex, age));
}

int StepsKcal(std::int32_t steps, double weight)
{
    return Truncate(steps * weight * 0.000555);
}

int CountedStepsKcal(std::int32_t steps, double weight, bool systemCheck2)
{
    return systemCheck2 ? StepsKcal(steps, weight) : 0;
}

bool StepsCountAsExercise()
{
    return ReadSettingInt(SettingsScope::Machine, "SystemCheck2", 0) != 0;
}

int DishKcal(long catalogueKcal, double servings)
{
    return Truncate(double(std::uint16_t(catalogueKcal)) * servings);
}

int FoodMaterialKcal(double grams, double kcalPer100g)
{
    return Truncate(grams * (kcalPer100g * 0.01));
}

IntakeSums ComputeIntakeSums(const DayRecord &day)
{
    IntakeSums sums;
    for (int i = 0; i < day.MealCount(); ++i) {
        const MealItem &item = day.meals[std::size_t(i)];
        // An item with a category above 3 enters the total but none of the four groups, so the
        // total can exceed their sum.
        if (item.category < 4) {
            sums.kcal[item.category] += item.kcal;
            ++sums.count[item.category];
        }
        sums.total += item.kcal;
        ++sums.countTotal;
    }
    return sums;
}

void ApplyIntakeSums(DayRecord &day)
{
    const IntakeSums sums = ComputeIntakeSums(day);
    day.kcal_breakfast = sums.kcal[0];
    day.kcal_lunch = sums.kcal[1];
    day.kcal_dinner = sums.kcal[2];
    day.kcal_snack = sums.kcal[3];
    day.intake_kcal = sums.total;
}

QString IntakeSumsText(const IntakeSums &s)
{
    char text[160];
    std::snprintf(text, sizeof text, "朝(%d):%4d  昼(%d):%4d  夕(%d):%4d  間(%d):%4d  合計(%d):%4d", s.count[0], s.kcal[0],
                  s.count[1], s.kcal[1], s.count[2], s.kcal[2], s.count[3], s.kcal[3], s.countTotal, s.total);
    return QString::fromUtf8(text);
}

int ExerciseItemsKcal(const DayRecord &day)
{
    int sum = 0;
    for (int i = 0; i < day.ExerciseCount(); ++i)
        sum += day.exercises[std::size_t(i)].kcal;
    return sum;
}

int ExerciseMinutes(const DayRecord &day)
{
    int sum = 0;
    for (int i = 0; i < day.ExerciseCount(); ++i)
        sum += day.exercises[std::size_t(i)].duration_min;
    return sum;
}

int CalorieBalance(double intake, double basal, double life, double exercise)
{
    // The fraction is dropped after the whole subtraction: 2000 - 1400.5 - 600.7 - 0 is -1.2 and
    // gives -1.
    return Truncate(intake - basal - life - exercise);
}

void RecomputeExerciseItems(DayRecord &day, double weight, int sex, int age)
{
    // Read once before the loop, because BasalMetabolicStandard reads the table at each call.
    const double standard = BasalMetabolicStandard(sex, age);
    for (int i = 0; i < day.ExerciseCount(); ++i) {
        ExerciseItem &item = day.exercises[std::size_t(i)];
        if (item.manual_kcal != 0)
            continue;
        const auto entry = FindExerciseByCode(FieldBytes(item.exercise_code));
        item.kcal = entry ? ExerciseItemKcal(weight, item.duration_min, entry->rmr, entry->name, standard) : 0;
    }
    // Summed after the loop so that the skipped hand-typed items are included.
    day.exercise_kcal = ExerciseItemsKcal(day);
}
