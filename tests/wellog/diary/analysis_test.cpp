// The analysis of a day, a week, a month and a year.

#include <gtest/gtest.h>

#include "support/diary_fixture.h"
#include "wellog/diary/analysis.h"

namespace {

// Starts from the shared sample header and sets only the switches that decide which items are
// rated; the goals, such as 2000 kcal of intake, stay as they are.
DiaryHeader Header(bool meals, bool exercise, bool sleep)
{
    DiaryHeader h = SampleHeader();
    h.item_meals = meals;
    h.item_exercise = exercise;
    h.item_sleep = sleep;
    return h;
}

// Builds a day that has meals. The dinner takes whatever the integer division leaves, so the two
// add up to the intake: 1850 gives 462 and 1388.
DayRecord Meals(const char *key, int intake)
{
    DayRecord d = Day(key, 65.0);
    d.kcal_breakfast = intake / 4;
    d.kcal_dinner = intake - intake / 4;
    d.intake_kcal = intake;
    return d;
}

// Takes the key by value because ComputeAnalysis wants a modifiable string that it may fill in.
// The null date leaves no calendar day to fall back on, so the line must be that of a record.
AnalysisResult Analyse(const DiaryHeader &h, const std::vector<DayRecord> &days, AnalysisPeriod kind, std::string key,
                       int line = 0, bool stepsCount = false)
{
    return ComputeAnalysis(h, days, line, QDate(), kind, key, stepsCount);
}

} // namespace

TEST(Analysis, ADayOfWeightOnly)
{
    std::string key;
    const AnalysisResult r = ComputeAnalysis(Header(false, false, false), {Day("20070207", 65.0)}, 0, QDate(), kPeriodDay,
                                             key, false);
    EXPECT_EQ("20070207", key);
    EXPECT_NEAR(22.49, r.bmi, 0.01);
    EXPECT_EQ(1, r.bmi_class);
    EXPECT_DOUBLE_EQ(57.85, r.ideal_weight_low);
    EXPECT_DOUBLE_EQ(69.3311, r.ideal_weight_high);
    EXPECT_EQ(100.0, r.weight_fit_pct);
    EXPECT_EQ(0.0, r.weight_gap_kg);
    // With meals, exercise and sleep switched off there is nothing to rate: grade and score stay 0
    // and no shortfall is named.
    EXPECT_EQ(0, r.grade);
    EXPECT_EQ(0.0, r.score);
    EXPECT_TRUE(r.shortfall_text.isEmpty());
}

TEST(Analysis, TheAnalysedDayComesFromTheSelectionOrTheCalendar)
{
    const std::vector<DayRecord> days = {Day("20070205", 66.0), Day("20070207", 65.0)};
    std::string key;
    const DiaryHeader h = Header(false, false, false);
    EXPECT_EQ(66.0, ComputeAnalysis(h, days, 0, QDate(2007, 2, 7), kPeriodDay, key, false).weight_avg);
    // The blank line (or no selection) takes the calendar's date.
    EXPECT_EQ(65.0, ComputeAnalysis(h, days, 2, QDate(2007, 2, 7), kPeriodDay, key, false).weight_avg);
    EXPECT_EQ(65.0, ComputeAnalysis(h, days, -1, QDate(2007, 2, 7), kPeriodDay, key, false).weight_avg);
    // A calendar date without a record clears the result, whatever the period.
    key = "200702";
    // The key covers both records, which would average 65.5, but the missing day decides.
    EXPECT_EQ(0.0, ComputeAnalysis(h, days, 2, QDate(2007, 2, 6), kPeriodMonth, key, false).weight_avg);
    EXPECT_EQ(0.0, ComputeAnalysis(h, {}, 0, QDate(2007, 2, 6), kPeriodDay, key, false).weight_avg);
    EXPECT_EQ(0.0, ComputeAnalysis(h, days, 0, QDate(), kPeriodRebuild, key, false).weight_avg);
}

TEST(Analysis, AWeekAveragesIntakeOverTheDaysWithMeals)
{
    const std::vector<DayRecord> days = {Meals("20070203", 3000), Meals("20070204", 1800), Day("20070205", 65.0),
                                         Meals("20070210", 2200), Meals("20070211", 500)};
    // The week runs from Sunday 4 to Saturday 10 February, so 3000 and 500 fall outside. The 5th
    // is inside but has no meals and is not counted: (1800 + 2200) / 2 = 2000, where three days
    // would give 1333.
    const AnalysisResult r = Analyse(Header(true, false, false), days, kPeriodWeek, "20070204");
    EXPECT_EQ(2000, r.intake_avg);
    EXPECT_EQ(100.0, r.intake_pct);
    EXPECT_EQ(0, r.intake_gap);
    EXPECT_EQ(100.0, r.score);
    EXPECT_EQ(5, r.grade);
    EXPECT_EQ(25, r.breakfast_share);
    EXPECT_EQ(75, r.dinner_share);
    EXPECT_TRUE(r.shortfall_text.isEmpty());
}

TEST(Analysis, TooMuchFoodAndTheShortfallText)
{
    const AnalysisResult r = Analyse(Header(true, false, false), {Meals("20070201", 3000)}, kPeriodMonth, "200702");
    // 3000 kcal against a goal of 2000 is 150 %. Going over costs points too: 50 too many leave a
    // score of 50.
    EXPECT_EQ(150.0, r.intake_pct);
    EXPECT_EQ(50.0, r.score);
    EXPECT_EQ(1, r.grade);
    EXPECT_EQ(QStringLiteral("食事が多すぎです。"), r.shortfall_text);

    const DiaryHeader all = Header(true, true, true);
    EXPECT_EQ(QStringLiteral("食事と運動と睡眠が少ないです"), Analyse(all, {Day("20070201")}, kPeriodMonth, "200702").shortfall_text);
    DayRecord day = Meals("20070201", 2000);
    day.exercise_kcal = 300;
    day.sleep_min = 300;
    // Meals and exercise meet their goals, so sleep alone is named: 300 of 480 minutes is 62.5 %,
    // 180 minutes short. The score is the mean of the three items, 87.5, which is grade 4.
    const AnalysisResult s = Analyse(all, {day}, kPeriodMonth, "200702");
    EXPECT_EQ(QStringLiteral("睡眠が少ないです"), s.shortfall_text);
    EXPECT_DOUBLE_EQ(62.5, s.sleep_pct);
    EXPECT_EQ(-180, s.sleep_gap_min);
    EXPECT_DOUBLE_EQ((100 + 100 + 62.5) / 3, s.score);
    EXPECT_EQ(4, s.grade);
}

TEST(Analysis, ExerciseIsAveragedOverAllDaysAndStepsCountWhenSwitchedOn)
{
    DayRecord a = Day("20070201", 62.0), b = Day("20070202", 62.0), c = Day("20070203", 62.0), d = Day("20070204", 62.0);
    a.exercise_kcal = c.exercise_kcal = 300;
    a.exercise_count = 1;
    a.exercises[0].duration_min = 40;
    const AnalysisResult r = Analyse(Header(false, true, false), {a, b, c, d}, kPeriodMonth, "200702");
    // The field holds a daily average, not a sum: 600 kcal over four days is 150, half of the goal
    // of 300. Days without exercise count here, unlike days without meals in the intake average.
    EXPECT_EQ(150, r.exercise_total);
    EXPECT_EQ(50.0, r.exercise_pct);
    EXPECT_EQ(10, r.exercise_min_avg);
    EXPECT_EQ(-150, r.exercise_gap);

    DayRecord walk = Day("20070201", 62.0);
    walk.steps = 10000;
    DiaryHeader h = Header(false, true, false);
    // Steps turn into energy by weight: 10000 x 62.0 x 0.000555 = 344.1, cut to 344.
    EXPECT_EQ(344, Analyse(h, {walk}, kPeriodYear, "2007", 0, true).exercise_total);
    EXPECT_EQ(344, Analyse(h, {walk}, kPeriodYear, "2007", 0, true).steps_kcal_avg);
    EXPECT_EQ(0, Analyse(h, {walk}, kPeriodYear, "2007", 0, false).exercise_total);
    EXPECT_EQ(100.0, Analyse(h, {walk}, kPeriodYear, "2007", 0, true).steps_pct);  // capped
    // The gap is not capped like the percentage: 10000 steps are 2000 over a goal of 8000.
    EXPECT_EQ(2000, Analyse(h, {walk}, kPeriodYear, "2007", 0, true).steps_gap);
}

TEST(Analysis, BodyFatConditionAndTemperature)
{
    DiaryHeader h = Header(false, false, false);
    h.sex = 1;
    h.age = 35;
    DayRecord a = Day("20070201", 60.0), b = Day("20070202", 60.0);
    a.body_fat = 29.0;
    a.condition = 2;
    b.condition = 3;
    a.temperature = 36.5;
    const AnalysisResult r = Analyse(h, {a, b}, kPeriodMonth, "200702");
    // The second day has no body fat reading and is left out; counting it as 0 would give 14.5.
    EXPECT_EQ(29.0, r.body_fat_avg);
    EXPECT_EQ(20.0, r.body_fat_std_low);
    EXPECT_EQ(27.0, r.body_fat_std_high);
    // The standard range for this sex and age ends at 27, so the fit is 29 / 27 = 107.4 % and the
    // gap is taken from that upper end, while the comparison with the target is measured from
    // 20.0.
    EXPECT_NEAR(107.407, r.body_fat_fit_pct, 0.001);
    EXPECT_DOUBLE_EQ(2.0, r.body_fat_gap);
    EXPECT_DOUBLE_EQ(9.0, r.body_fat_vs_target);
    // The mean of 2 and 3 is cut to the whole number 2.
    EXPECT_EQ(2, r.condition_avg);
    EXPECT_DOUBLE_EQ(70.0, r.condition_pct);
    EXPECT_EQ(36.5, r.temperature_avg);
}

TEST(Analysis, PeriodsTakeTheirOwnDays)
{
    const std::vector<DayRecord> days = {Day("20061231", 80.0), Day("20070131", 70.0), Day("20070201", 60.0),
                                         Day("20070228", 62.0), Day("20080101", 50.0)};
    const DiaryHeader h = Header(false, false, false);
    EXPECT_DOUBLE_EQ(64.0, Analyse(h, days, kPeriodYear, "2007").weight_avg);
    EXPECT_DOUBLE_EQ(61.0, Analyse(h, days, kPeriodMonth, "200702").weight_avg);
    EXPECT_DOUBLE_EQ(80.0, Analyse(h, days, kPeriodWeek, "20061231").weight_avg);
    EXPECT_DOUBLE_EQ(65.0, Analyse(h, days, kPeriodWeek, "20070128").weight_avg);  // Wed 31 Jan and Thu 1 Feb
}

// In a diary of three years with gaps, every month, year and week (and keys outside the
// diary) averages exactly the days whose keys it covers, counted the plain way.
TEST(Analysis, EveryPeriodOfALongDiaryTakesExactlyItsDays)
{
    std::vector<DayRecord> days;
    // A day number divisible by three skips the next date, so the 3rd leads to the 5th and 30
    // December 2005 to 1 January 2006. The weights run through 17 values, so a day wrongly taken
    // or missed tends to shift the average.
    for (QDate d(2005, 12, 30); d <= QDate(2008, 1, 2); d = d.addDays(d.day() % 3 == 0 ? 2 : 1))
        days.push_back(Day(d.toString(QStringLiteral("yyyyMMdd")).toLatin1().constData(), 50.0 + d.dayOfYear() % 17));
    const DiaryHeader h = Header(false, false, false);
    std::vector<std::pair<AnalysisPeriod, std::string>> periods;
    for (const char *year : {"2004", "2005", "2006", "2007", "2008", "2009"})
        periods.push_back({kPeriodYear, year});
    for (QDate m(2005, 11, 1); m <= QDate(2008, 2, 1); m = m.addMonths(1))
        periods.push_back({kPeriodMonth, m.toString(QStringLiteral("yyyyMM")).toStdString()});
    for (QDate w(2005, 12, 25); w <= QDate(2008, 1, 6); w = w.addDays(7))  // Sundays
        periods.push_back({kPeriodWeek, w.toString(QStringLiteral("yyyyMMdd")).toStdString()});
    for (const auto &[kind, key] : periods) {
        SCOPED_TRACE(key);
        double sum = 0;
        int count = 0;
        for (const DayRecord &d : days) {
            // This plain count leans on PeriodKeyOf, whose own results are pinned down in the last
            // test.
            if (PeriodKeyOf(d.DateKey(), kind) == key) {
                sum += d.weight;
                ++count;
            }
        }
        EXPECT_DOUBLE_EQ(Analyse(h, days, kind, key).weight_avg, count ? sum / count : 0.0);
    }
    // The calendar's date finds its day anywhere in the diary.
    std::string key;
    for (const std::size_t i : {std::size_t(0), days.size() / 2, days.size() - 1}) {
        const QDate date = QDate::fromString(QString::fromLatin1(days[i].DateKey().data(), 8), QStringLiteral("yyyyMMdd"));
        EXPECT_EQ(days[i].weight, ComputeAnalysis(h, days, -1, date, kPeriodDay, key, false).weight_avg);
    }
}

// Week keys need calendar arithmetic, as Wednesday 3 January 2007 belongs to Sunday 31 December
// 2006, whereas month and year keys are the leading six and four digits. A key that is no real
// date has no week and yields an empty string.
TEST(Analysis, PeriodKeyOfADay)
{
    const struct
    {
        const char *name;
        const char *dateKey;
        AnalysisPeriod period;
        const char *key;
    } rows[] = {
        {"a day is its own key", "20070207", kPeriodDay, "20070207"},
        {"a week starts on its Sunday", "20070207", kPeriodWeek, "20070204"},
        {"a Sunday starts its own week", "20070204", kPeriodWeek, "20070204"},
        {"a week reaches back into the old year", "20070103", kPeriodWeek, "20061231"},
        {"a week of a key that is no date", "20070231", kPeriodWeek, ""},
        {"a month", "20070228", kPeriodMonth, "200702"},
        {"a year", "20071231", kPeriodYear, "2007"},
        {"rebuilding has no period", "20070207", kPeriodRebuild, ""},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.key, PeriodKeyOf(row.dateKey, row.period));
    }
}
