/*
 * Averages the diary over a day, week, month or year and rates the averages against the user's
 * standards and targets. ComputeAnalysis finds the analysed day, GatherPeriod sums and averages
 * the period's records in Sums, RateMeasures turns the averages into the result's figures, and
 * Grade adds the score and the shortfall text from those figures. The day records must be in date
 * order, because a period is found by binary search and read until its key no longer matches. For
 * a week, month or year the caller passes the period's key in; for a day it is written back.
 */
#include "wellog/diary/analysis.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "wellog/recording/body_metrics.h"
#include "wellog/users/date_steps.h"

namespace {

// Holds totals while days are added and means after Average, in the same fields. The counters
// ending in N exist because a measure left blank on a day must not pull its mean down: each counts
// the days that had a value.
struct Sums
{
    double days = 0, weight = 0;
    double bodyFat = 0, temperature = 0, condition = 0, sleep = 0, steps = 0, stepsKcal = 0;
    int bodyFatN = 0, temperatureN = 0, conditionN = 0, sleepN = 0, stepsN = 0, mealsN = 0;
    double meal[5] = {0, 0, 0, 0, 0};  // breakfast, lunch, dinner, snack, intake
    double exercise = 0, minutes = 0;

    void Add(const DayRecord &d)
    {
        days += 1;
        weight += d.weight;
        if (d.body_fat > 0) {
            bodyFat += d.body_fat;
            ++bodyFatN;
        }
        if (d.temperature > 0) {
            temperature += d.temperature;
            ++temperatureN;
        }
        if (d.condition != 0) {
            condition += d.condition;
            ++conditionN;
        }
        if (d.sleep_min > 0) {
            sleep += d.sleep_min;
            ++sleepN;
        }
        if (d.steps != 0) {
            steps += d.steps;
            // Uses that day's own weight, so the energy has to be summed per day and cannot be
            // derived from the averages later. 10000 steps at 60 kg give 333. TakeDay repeats the
            // formula and must stay in step with it.
            stepsKcal += d.steps * d.weight * 0.000555;
            ++stepsN;
        }
        // The day's total decides for all the meals together. Intakes of 1800, 0 and 2200 average
        // to 2000 over two days, and a skipped breakfast on a recorded day still counts as 0.
        if (d.intake_kcal != 0) {
            meal[0] += d.kcal_breakfast;
            meal[1] += d.kcal_lunch;
            meal[2] += d.kcal_dinner;
            meal[3] += d.kcal_snack;
            meal[4] += d.intake_kcal;
            ++mealsN;
        }
        // Exercise has no counter of its own: Average divides it by all the days, so 300 on one
        // day of three gives 100.
        if (d.exercise_kcal != 0) {
            exercise += d.exercise_kcal;
            minutes += ExerciseMinutes(d);
        }
    }

    // Copies the values without the tests of Add and sets the counters to 1, so the later Average
    // divides by 1 and leaves them as they are.
    void TakeDay(const DayRecord &d)
    {
        days = 1;
        weight = d.weight;
        bodyFat = d.body_fat;
        temperature = d.temperature;
        condition = d.condition;
        sleep = d.sleep_min;
        steps = d.steps;
        stepsKcal = d.steps * d.weight * 0.000555;
        meal[0] = d.kcal_breakfast;
        meal[1] = d.kcal_lunch;
        meal[2] = d.kcal_dinner;
        meal[3] = d.kcal_snack;
        meal[4] = d.intake_kcal;
        exercise = d.exercise_kcal;
        minutes = ExerciseMinutes(d);
        bodyFatN = temperatureN = conditionN = sleepN = stepsN = mealsN = 1;
    }

    // Must run once, after the last day was added, since a second call would divide the means
    // again.
    void Average()
    {
        auto divide = [](double &sum, double count) {
            // A measure without any recorded day stays 0 instead of becoming a division of zero by
            // zero, and RateMeasures treats 0 as no data.
            if (count != 0)
                sum /= count;
        };
        divide(weight, days);
        divide(exercise, days);
        divide(minutes, days);
        divide(bodyFat, bodyFatN);
        divide(temperature, temperatureN);
        divide(condition, conditionN);
        divide(sleep, sleepN);
        divide(steps, stepsN);
        divide(stepsKcal, stepsN);
        for (double &m : meal)
            divide(m, mealsN);
    }
};

// The size test keeps memcmp inside key and makes a key of the wrong kind match nothing, such as a
// four-character year key passed for a month.
bool KeyPrefixIs(const DayRecord &d, const std::string &key, std::size_t length)
{
    return key.size() == length && std::memcmp(d.date_key.data(), key.data(), length) == 0;
}

// The first day whose date key is not below key: the days are kept in date order, so a
// period's days follow one another from there.
std::vector<DayRecord>::const_iterator FirstDayFrom(const std::vector<DayRecord> &days, std::string_view key)
{
    // Keys compare as text, and a shorter key sorts before the longer ones it begins: "202403"
    // lands on the first record of March 2024, even if that is not the first of the month.
    return std::lower_bound(days.begin(), days.end(), key,
                            [](const DayRecord &d, std::string_view k) { return d.DateKey() < k; });
}

// The analysed day: the selected line's, or for the blank line (or none) the day of the
// calendar's date; -1 when there is none.
int AnalysedDay(const std::vector<DayRecord> &days, int selectedLine, const QDate &calendarDate)
{
    const int dayCount = int(days.size());
    // Keeps the low 16 bits, so a line of -1 becomes 65535 and, like the blank line after the last
    // day, normally falls through to the calendar's date.
    const int index = selectedLine & 0xFFFF;
    if (index < dayCount)
        return index;
    if (!calendarDate.isValid())
        return -1;
    const std::string key = DateKeyOf({calendarDate.year(), calendarDate.month(), calendarDate.day()});
    const auto found = FirstDayFrom(days, key);
    // The search stops at the next later day when the date has no record, so the key has to be
    // compared as well.
    return found != days.end() && found->DateKey() == key ? int(found - days.begin()) : -1;
}

// The averages of the period's days; for a day, the analysed day alone, whose key is stored
// into periodKey.
Sums GatherPeriod(const std::vector<DayRecord> &days, int index, AnalysisPeriod period, std::string &periodKey)
{
    Sums s;
    switch (period) {
    case kPeriodDay:
        periodKey = std::string(days[std::size_t(index)].DateKey());
        s.TakeDay(days[std::size_t(index)]);
        break;
    case kPeriodWeek:
        // The week's days start at its Sunday's key and end before the next week's.
        for (auto d = FirstDayFrom(days, periodKey); d != days.end(); ++d) {
            // Each day's week is worked out from its own date. A day of an earlier week would be
            // passed over, and the first one of a later week ends the loop.
            const std::string start = PeriodKeyOf(d->DateKey(), kPeriodWeek);
            if (start == periodKey)
                s.Add(*d);
            else if (start > periodKey)
                break;
        }
        break;
    case kPeriodMonth:
    case kPeriodYear: {
        const std::size_t length = period == kPeriodMonth ? 6 : 4;
        // The key's length sets the period: six characters for year and month, four for the year.
        // The loop stops at the first day with another prefix, which is enough because the days
        // are in order.
        for (auto d = FirstDayFrom(days, periodKey); d != days.end() && KeyPrefixIs(*d, periodKey, length); ++d)
            s.Add(*d);
        break;
    }
    default:
        break;
    }
    s.Average();
    return s;
}

// The averages set against the user's standards and targets, for the input items recorded.
AnalysisResult RateMeasures(const DiaryHeader &header, const Sums &s, bool systemCheck2)
{
    AnalysisResult r;
    if (s.weight != 0) {
        r.weight_avg = s.weight;
        // The height is in centimetres, and the factor 10000 turns its square into square metres:
        // 60 kg at 160 cm gives 60 / 25600 * 10000, about 23.4.
        r.bmi = s.weight / (header.height_cm * header.height_cm) * 10000.0;
        r.bmi_class = std::uint8_t(BmiClass(r.bmi));
        const WeightRange range = AppropriateWeightRange(header.height_cm);
        r.ideal_weight_low = range.low;
        r.ideal_weight_high = range.high;
        const RangeFit fit = WeightAgainstRange(s.weight, range);
        r.weight_fit_pct = fit.pct;
        r.weight_gap_kg = fit.gap;
    }
    if (s.bodyFat > 0 && header.item_body_fat) {
        r.body_fat_avg = s.bodyFat;
        const WeightRange range = StandardBodyFatRange(header.sex, header.age);
        r.body_fat_std_low = range.low;
        r.body_fat_std_high = range.high;
        const RangeFit fit = BodyFatAgainstRange(s.bodyFat, range);
        r.body_fat_fit_pct = fit.pct;
        r.body_fat_gap = fit.gap;
        r.body_fat_vs_target = s.bodyFat - header.target_body_fat;
    }
    if (header.item_meals) {
        r.kcal_breakfast_avg = Truncate(s.meal[0]);
        r.kcal_lunch_avg = Truncate(s.meal[1]);
        r.kcal_dinner_avg = Truncate(s.meal[2]);
        r.kcal_snack_avg = Truncate(s.meal[3]);
        r.intake_avg = Truncate(s.meal[4]);
        if (r.intake_avg > 0) {
            const double total = r.intake_avg;
            // Shares are taken from the averages already passed through Truncate and are truncated
            // once more, so the four need not add up to 100.
            r.breakfast_share = Truncate(r.kcal_breakfast_avg / total * 100.0);
            r.lunch_share = Truncate(r.kcal_lunch_avg / total * 100.0);
            r.dinner_share = Truncate(r.kcal_dinner_avg / total * 100.0);
            r.snack_share = Truncate(r.kcal_snack_avg / total * 100.0);
            if (header.target_intake_kcal > 0) {
                r.intake_gap = r.intake_avg - header.target_intake_kcal;
                // Left uncapped, unlike the exercise percentage, because Grade has to see how far
                // the intake goes beyond the target.
                r.intake_pct = total / header.target_intake_kcal * 100.0;
            }
        }
    }
    // This block has to stay ahead of the exercise block, which adds steps_kcal_avg to its total.
    // That value remains 0 while systemCheck2 is off or there are no steps or no step target.
    if (header.item_steps && s.steps > 0 && header.target_steps > 0) {
        r.steps_avg = Truncate(s.steps);
        r.steps_kcal_avg = systemCheck2 ? Truncate(s.stepsKcal) : 0;
        r.steps_pct = std::min(double(r.steps_avg) / header.target_steps * 100.0, 100.0);
        r.steps_gap = r.steps_avg - header.target_steps;
    }
    if (header.item_exercise) {
        // Steps can carry the exercise measure alone. An average of 200 from exercise and 100 from
        // steps against a target of 400 gives 75 percent and a gap of -100.
        const int total = Truncate(s.exercise) + r.steps_kcal_avg;
        if (total > 0 && header.target_exercise_kcal > 0) {
            r.exercise_total = total;
            r.exercise_min_avg = Truncate(s.minutes);
            r.exercise_pct = std::min(double(total) / header.target_exercise_kcal * 100.0, 100.0);
            r.exercise_gap = total - header.target_exercise_kcal;
        }
    }
    if (header.item_temperature)
        r.temperature_avg = s.temperature;
    if (header.item_sleep) {
        r.sleep_avg_min = Truncate(s.sleep);
        if (s.sleep > 0 && header.target_sleep_min > 0) {
            r.sleep_pct = s.sleep / header.target_sleep_min * 100.0;
            r.sleep_gap_min = Truncate(s.sleep - header.target_sleep_min);
        }
    }
    if (header.item_condition) {
        r.condition_avg = std::uint8_t(Truncate(s.condition));
        if (s.condition > 0)
            r.condition_pct = (6 - s.condition) * 0.2 * 100.0;
    }
    return r;
}

// The score is the mean of the terms of meals, exercise and sleep, those switched on; a
// term is 0 for an item without data or target. Intake counts fully up to 100 percent
// and less the further it goes beyond.
void Grade(const DiaryHeader &header, AnalysisResult &r)
{
    double terms = 0;
    int termCount = 0;
    // An item that is switched on counts in the divisor even without a target, which differs from
    // ComputeDayScore. Meals at 100 percent and sleep without a target give 50 here.
    if (header.item_meals) {
        terms += r.intake_pct <= 100 ? r.intake_pct : r.intake_pct <= 200 ? 200 - r.intake_pct : 0;
        ++termCount;
    }
    if (header.item_exercise) {
        terms += r.exercise_pct;
        ++termCount;
    }
    if (header.item_sleep) {
        terms += std::min(r.sleep_pct, 100.0);
        ++termCount;
    }
    // With no item switched on, the score, grade and text keep their initial values.
    if (termCount == 0)
        return;

    r.score = terms / termCount;
    // The limits are those of LevelOfScore, but grades run from 1 to 5 where the levels run from 0
    // to 4.
    r.grade = r.score >= 95 ? 5 : r.score >= 85 ? 4 : r.score >= 75 ? 3 : r.score >= 65 ? 2 : 1;
    QString text;
    bool placed = false;
    // Joins the names of the measures that fall short: the first is written plain, later ones with
    // a leading と. Meals and sleep both below 85 percent give 食事と睡眠が少ないです.
    auto place = [&](bool shortOf, const char *first, const char *next) {
        if (!shortOf)
            return;
        text += QString::fromUtf8(placed ? next : first);
        placed = true;
    };
    // The item flag is needed because the percentage of a switched-off item stays 0 and would
    // otherwise be listed as a shortfall.
    place(r.intake_pct < 85 && header.item_meals, "食事", "と食事");
    place(r.exercise_pct < 85 && header.item_exercise, "運動", "と運動");
    place(r.sleep_pct < 85 && header.item_sleep, "睡眠", "と睡眠");
    if (placed)
        r.shortfall_text = text + QStringLiteral("が少ないです");
    // Comes last on purpose of order: too much food replaces the whole text, including any
    // shortfall of exercise or sleep already placed.
    if (r.intake_pct >= 125 && header.item_meals)
        r.shortfall_text = QStringLiteral("食事が多すぎです。");
}

} // namespace

// Gives the key that GatherPeriod compares with. For "20240306", a Wednesday, the week key is that
// of Sunday "20240303", the month key "202403" and the year key "2024".
std::string PeriodKeyOf(std::string_view dateKey, AnalysisPeriod period)
{
    switch (period) {
    case kPeriodDay: return std::string(dateKey);
    case kPeriodWeek: return GetWeekStart(dateKey);
    case kPeriodMonth: return std::string(dateKey.substr(0, 6));
    case kPeriodYear: return std::string(dateKey.substr(0, 4));
    default: return {};
    }
}

AnalysisResult ComputeAnalysis(const DiaryHeader &header, const std::vector<DayRecord> &days, int selectedLine,
                               const QDate &calendarDate, AnalysisPeriod periodKind, std::string &periodKey,
                               bool systemCheck2)
{
    const int index = AnalysedDay(days, selectedLine, calendarDate);
    // Without an analysed day the result is empty for every period, even if the month or year has
    // other records, and periodKey is left as it was.
    if (index < 0)
        return AnalysisResult();
    AnalysisResult r = RateMeasures(header, GatherPeriod(days, index, periodKind, periodKey), systemCheck2);
    // Grade reads the percentages that RateMeasures has just stored, so the two cannot change
    // places.
    Grade(header, r);
    return r;
}
