#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <QDate>
#include <QString>

#include "wellog/users/diary_file.h"

// The analysis of one period (a day, a week, a month or a year) of the open diary: the
// averages of the measures, set against the user's standards and targets, with the overall
// score and grade and the text naming the measures that fall short.

enum AnalysisPeriod : std::uint8_t {
    kPeriodDay = 0,
    kPeriodWeek = 1,
    kPeriodMonth = 2,
    kPeriodYear = 3,
    kPeriodRebuild = 99,  // accumulates nothing
};

// Week, month and year are chosen in the period picker; a day is the day list's line.
constexpr bool IsPickedPeriod(int period)
{
    return period == kPeriodWeek || period == kPeriodMonth || period == kPeriodYear;
}

// The key of the period that holds the day dateKey ("YYYYMMDD"): the date key of the
// week's Sunday, "YYYYMM", "YYYY", or for a day the date key itself. Empty for
// kPeriodRebuild and for a week of a key that is no date.
std::string PeriodKeyOf(std::string_view dateKey, AnalysisPeriod period);

struct AnalysisResult
{
    std::uint8_t grade = 0;  // 0 no grade, 1 poorest .. 5 best
    double score = 0.0;
    QString shortfall_text;
    double weight_avg = 0.0;
    double bmi = 0.0;
    std::uint8_t bmi_class = 0;
    double ideal_weight_low = 0.0;
    double ideal_weight_high = 0.0;
    double weight_fit_pct = 0.0;
    double weight_gap_kg = 0.0;
    double body_fat_avg = 0.0;
    double body_fat_std_low = 0.0;
    double body_fat_std_high = 0.0;
    double body_fat_fit_pct = 0.0;
    double body_fat_gap = 0.0;
    double body_fat_vs_target = 0.0;
    std::int32_t kcal_breakfast_avg = 0;
    std::int32_t kcal_lunch_avg = 0;
    std::int32_t kcal_dinner_avg = 0;
    std::int32_t kcal_snack_avg = 0;
    std::int32_t intake_avg = 0;
    std::int32_t breakfast_share = 0;
    std::int32_t lunch_share = 0;
    std::int32_t dinner_share = 0;
    std::int32_t snack_share = 0;
    double intake_pct = 0.0;
    std::int32_t intake_gap = 0;
    std::int32_t exercise_total = 0;
    std::int32_t exercise_min_avg = 0;
    std::int32_t steps_avg = 0;
    double exercise_pct = 0.0;
    std::int32_t exercise_gap = 0;
    std::int32_t steps_kcal_avg = 0;
    double steps_pct = 0.0;
    std::int32_t steps_gap = 0;
    double temperature_avg = 0.0;
    std::int32_t sleep_avg_min = 0;
    double sleep_pct = 0.0;
    std::int32_t sleep_gap_min = 0;
    std::uint8_t condition_avg = 0;
    double condition_pct = 0.0;
};

// The inputs from the diary window: the day list's selected line (lines are the days in
// order, then one blank line; the low 16 bits count), the calendar's date, the period kind
// and its key ("YYYYMMDD" of the week's Sunday, "YYYYMM", "YYYY"; for a day the analysed
// day's key is stored into it) and "SystemCheck2".
AnalysisResult ComputeAnalysis(const DiaryHeader &header, const std::vector<DayRecord> &days, int selectedLine,
                               const QDate &calendarDate, AnalysisPeriod periodKind, std::string &periodKey,
                               bool systemCheck2);
