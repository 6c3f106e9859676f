/*
 * Turns a profile's numbers into the ages, lists, texts and targets shown for it. Nothing is kept
 * between calls: results come from the arguments, today's date and, for the energy requirement, a
 * table on disk. StandardTargetsOf joins the exercise and energy rules and picks the body fat
 * figures itself. Activity levels run 0..3 and sex 0 is male.
 */
#include "wellog/users/profile_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <QDate>

#include "platform/clock.h"
#include "platform/text.h"
#include "tables/dbf.h"
#include "wellog/resources/table_layouts.h"

namespace {

// An index outside the table gives an empty QString, so a bad level or sex shows as blank instead
// of reading past the array.
template <std::size_t N>
QString NameAt(const char *const (&names)[N], int index)
{
    return index >= 0 && index < int(N) ? QString::fromUtf8(names[index]) : QString();
}

} // namespace

QString ActivityLevelName(int level)
{
    static const char *const kNames[] = {"低い", "やや低い", "適度", "高い"};
    return NameAt(kNames, level);
}

QString SexName(int sex)
{
    static const char *const kNames[] = {"男性", "女性"};
    return NameAt(kNames, sex);
}

ExerciseGuide RecommendedExercise(int sex, int activityLevel)
{
    const auto range = [](const char *kcal) {
        return QStringLiteral("○ 1日の運動消費カロリーの目安は、%1kcalです。").arg(QString::fromUtf8(kcal));
    };
    if (activityLevel >= 2)
        return {QStringLiteral("○ 1日の運動は足りています。"), QStringLiteral("0.0")};
    // A level below 2 other than 0 takes the second choice. Where the sentence gives a range, the
    // target is its middle: 250 for 200～300.
    if (sex == 0)
        return activityLevel == 0 ? ExerciseGuide{range("200～300"), QStringLiteral("250")}
                                  : ExerciseGuide{range("100～200"), QStringLiteral("150")};
    return activityLevel == 0 ? ExerciseGuide{range("100～200"), QStringLiteral("150")}
                              : ExerciseGuide{range("100"), QStringLiteral("100")};
}

std::optional<int> EnergyRequirement(int activityLevel, int sex, int age)
{
    const auto block = ReadKnownTable(Utf8ToCp932("日本所要.DBF"));
    // One flag byte, the level, the sex, three bytes of age bound and six of energy make 12, the
    // least a record must hold for the reads below.
    if (!block || block->record_length < 12)
        return std::nullopt;
    const std::uint32_t records = std::min<std::uint32_t>(block->record_count, 96);
    for (std::uint32_t r = 0; r < records; ++r) {
        const auto *data = reinterpret_cast<const char *>(block->Record(r)) + 1;
        if (data[0] != char('0' + activityLevel) || data[1] != char('0' + sex))
            continue;
        // The fields have no terminating zero, so each is copied before strtol. The first bound
        // above the age wins, so the bounds of a level and sex must ascend: with bounds 30 and 50,
        // age 30 takes the 50 record.
        const long bound = std::strtol(std::string(data + 2, 3).c_str(), nullptr, 10);
        if (bound > age)
            return int(std::strtol(std::string(data + 5, 6).c_str(), nullptr, 10));
    }
    return std::nullopt;
}

int ExpandBirthYear(int typed, int digits, int currentYear)
{
    // The digit count tells "0085", which stays 85, from "85", which is expanded.
    if (typed < 0 || typed >= 100 || digits > 2)
        return typed;
    if (currentYear < 2000)
        return 1900 + typed;
    // In 2024, 24 becomes 2024 and 25 becomes 1925.
    return 2000 + typed <= currentYear ? 2000 + typed : 1900 + typed;
}

std::optional<int> AgeOnToday(int year, int month, int day)
{
    if (year < 1900 || year > 2099)
        return std::nullopt;
    const QDate birth(year, month, day);
    const QDate today = Today();
    if (!birth.isValid() || birth > today)
        return std::nullopt;
    int age = today.year() - year;
    // A birthday on 29 February counts from 1 March in common years, as 28 February still compares
    // as earlier.
    if (today.month() < month || (today.month() == month && today.day() < day))
        --age;
    return std::min(age, 99);
}

int BirthMonthLength(int year, int month)
{
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 31;
    if (month == 2 && year % 4 == 0)
        return 29;
    return kDays[month - 1];
}

QStringList ActivityLevelsForAge(int age)
{
    QStringList all;
    for (int level = 0; level < 4; ++level)
        all << ActivityLevelName(level);
    // This list starts at level 1, so its position 0 means level 1, not 0. Age 0 gets all four
    // levels.
    if (age >= 1 && age <= 14)
        return all.mid(1, 2);
    if (age >= 70)
        return all.mid(0, 3);
    return all;
}

int FitActivityPosition(int position, int age)
{
    // Position 3 from a full list becomes 2 at age 70. The list is never empty, so clamp gets a
    // valid range.
    const int count = int(ActivityLevelsForAge(age).size());
    return std::clamp(position, 0, count - 1);
}

double RoundTenth(double value)
{
    return std::round(value * 10.0) / 10.0;
}

BmiStandard BmiStandardWeight(double heightCm)
{
    // Centimetres squared to square metres: 165 cm gives 2.7225, hence lower 54.5, upper about
    // 65.31 and standard 59.9.
    const double m2 = heightCm * heightCm / 10000.0;
    BmiStandard s;
    s.lower = 20.0 * m2 + 0.05;
    s.upper = 23.99 * m2;
    s.standard = RoundTenth(s.lower + (s.upper - s.lower) / 2.0);
    return s;
}

QString BmiStandardText(double heightCm)
{
    const BmiStandard s = BmiStandardWeight(heightCm);
    char upper[64];
    // Cutting to 5 characters drops the second decimal without rounding and keeps the padding of
    // values below 100: " 65.31" becomes " 65.3".
    std::snprintf(upper, sizeof upper, "%6.2lf", s.upper);
    char text[160];
    std::snprintf(text, sizeof text, "%.1lf", s.lower);
    QString lower = QString::fromLatin1(text);
    std::snprintf(text, sizeof text, "%.1lf", s.standard);
    return QStringLiteral("%1～%2kg (%3kg)").arg(lower, QString::fromLatin1(upper).left(5), QString::fromLatin1(text));
}

DietPlan ComputeDietPlan(double weight, double target, int lossPosition)
{
    DietPlan plan;
    if (weight < 20 || target < 20 || target >= weight)
        return plan;
    const double rate = (lossPosition + 1) / 100.0;
    plan.valid = true;
    plan.remaining = weight - target;
    plan.monthlyLoss = rate * weight;
    // From 70 kg to 65 kg at position 1, the loss is 1.4 kg a month and 5 / (1.4 / 31) is about
    // 110.7, so 111 days. Position -1 would make the divisor zero.
    plan.days = int(std::floor(plan.remaining / (plan.monthlyLoss / 31.0) + 0.5));
    return plan;
}

double PeriodTarget(double weight, int lossPosition, int periodPosition)
{
    const double rate = (lossPosition + 1) / 100.0;
    // A period month has 30 days, while the loss is spread over 31: 70 kg with loss position 1 and
    // period position 0 gives about 68.65, left unrounded.
    const int days = (periodPosition + 1) * 30;
    return weight - weight * rate / 31.0 * days;
}

Ymd DayFromToday(int n)
{
    const QDate today = Today();
    Ymd date{today.year(), today.month(), today.day()};
    GetPeriodEnd(date, n);
    return date;
}

StandardTargets StandardTargetsOf(const DiaryHeader &header)
{
    StandardTargets t;
    // A sex other than 0 gets the female figures, and age 30 belongs to the older group.
    const bool male = header.sex == 0;
    const bool young = header.age < 30;
    if (male && young)
        t.bodyFatHint = QStringLiteral("○ 標準体脂肪率は、14%～20%(男性:30歳未満)です。"), t.bodyFat = 17.0;
    else if (male)
        t.bodyFatHint = QStringLiteral("○ 標準体脂肪率は、17%～23%(男性:30歳以上)です。"), t.bodyFat = 20.0;
    else if (young)
        t.bodyFatHint = QStringLiteral("○ 標準体脂肪率は、17%～24%(女性:30歳未満)です。"), t.bodyFat = 20.0;
    else
        t.bodyFatHint = QStringLiteral("○ 標準体脂肪率は、20%～27%(女性:30歳以上)です。"), t.bodyFat = 23.0;
    const ExerciseGuide guide = RecommendedExercise(header.sex, header.activity_level);
    t.exerciseHint = guide.sentence;
    t.exercise = int(guide.defaultTarget.toDouble());
    t.intake = EnergyRequirement(header.activity_level, header.sex, header.age);
    if (t.intake)
        t.intakeHint = QStringLiteral("○ 1日の摂取カロリーの目安は、%1kcalです。").arg(*t.intake);
    return t;
}

bool IsTargetDate(int year, int month, int day)
{
    // Only the year is compared with today, so a day already past in the current year is accepted.
    return year >= Today().year() && year <= 2100 && QDate(year, month, day).isValid();
}
