#include "wellog/users/diary_checks.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/dates.h"
#include "wellog/users/date_steps.h"

namespace {

// Collects the names of the fields that were out of range, each once.
class Repairs
{
public:
    explicit Repairs(std::vector<std::string> &fields) : m_fields(fields) {}

    // value within low..high (a number, not NaN or infinite), else replacement.
    template <typename T, typename R>
    void Range(const char *name, T &value, R low, R high, R replacement)
    {
        bool inside;
        if constexpr (std::is_floating_point_v<T>)
            inside = std::isfinite(value) && value >= low && value <= high;
        else
            inside = value >= low && value <= high;
        if (!inside)
            Repaired(name), value = T(replacement);
    }
    // 0 (not recorded) or within low..high, else 0.
    void ZeroOr(const char *name, double &value, MeasureRange range)
    {
        if (value != 0.0 && !(std::isfinite(value) && value >= range.low && value <= range.high))
            Repaired(name), value = 0.0;
    }
    void Repaired(const char *name)
    {
        m_sound = false;
        if (std::find(m_fields.begin(), m_fields.end(), name) == m_fields.end())
            m_fields.emplace_back(name);
    }
    bool Sound() const { return m_sound; }

private:
    std::vector<std::string> &m_fields;
    bool m_sound = true;
};

// The most calories one item can come to: typed, an item has at most four digits, but one
// computed from a catalogue entry made by the user (99999 kcal a portion, an RMR of
// 999.9) can hold far more. Beyond this, and below 0, the number is not a count of calories.
constexpr int kItemKcal = 10'000'000;
constexpr int kDayKcal = kMaxDayItems * kItemKcal;
constexpr int kDayMinutes = 1440;
// The goal page takes end dates up to the year 2100, so a diet lasts at most about 120 years.
constexpr int kLongestPeriod = 121 * 366;

bool NoDate(int year, int month, int day)
{
    return year == 0 && month == 0 && day == 0;
}

// A date of the diet plan: none, or a calendar date of CheckDay's rule.
void PlanDate(Repairs &r, const char *name, std::int32_t &year, std::int32_t &month, std::int32_t &day)
{
    if (!NoDate(year, month, day) && CheckDay(year, month, day) != 1) {
        r.Repaired(name);
        year = month = day = 0;
    }
}

} // namespace

bool IsDiaryDateKey(std::string_view key)
{
    Ymd date;
    return ParseDateKey(key, date) && CheckDay(date.year, date.month, date.day) == 1;
}

bool RepairDayValues(DayRecord &d, std::vector<std::string> &fields)
{
    Repairs r(fields);
    r.ZeroOr("weight", d.weight, kWeightRange);
    r.ZeroOr("body fat", d.body_fat, kBodyFatRange);
    r.ZeroOr("temperature", d.temperature, kTemperatureRange);
    r.Range("condition", d.condition, 0, 6, 0);
    r.Range("sleep time", d.sleep_min, 0, kDayMinutes, 0);
    r.Range("steps", d.steps, 0, 99999, 0);
    for (int i = 0; i < d.MealCount(); ++i) {
        MealItem &m = d.meals[std::size_t(i)];
        r.Range("meal category", m.category, 0, 3, 3);
        r.Range("meal time", m.time_min, 0, kDayMinutes, 0);
        r.Range("meal kind", m.kind, 1, 3, 3);
        r.Range("meal portions", m.portions, 0.0, 99.9, 0.0);
        r.Range("meal grams", m.grams, 0.0, 999.9, 0.0);
        r.Range("meal calories", m.kcal, 0, kItemKcal, 0);
        r.Range("meal calories", m.base_kcal, 0, 99999, 0);
    }
    for (std::int32_t *sum : {&d.kcal_breakfast, &d.kcal_lunch, &d.kcal_dinner, &d.kcal_snack, &d.intake_kcal})
        r.Range("meal calories", *sum, 0, kDayKcal, 0);
    for (int i = 0; i < d.ExerciseCount(); ++i) {
        ExerciseItem &e = d.exercises[std::size_t(i)];
        r.Range("exercise time", e.start_min, 0, kDayMinutes, 0);
        r.Range("exercise time", e.end_min, 0, kDayMinutes, 0);
        r.Range("exercise time", e.duration_min, 0, kDayMinutes, 0);
        r.Range("exercise calories", e.kcal, 0, kItemKcal, 0);
    }
    r.Range("exercise calories", d.exercise_kcal, 0, kDayKcal, 0);
    return r.Sound();
}

bool RepairHeaderValues(DiaryHeader &h, std::vector<std::string> &fields)
{
    Repairs r(fields);
    if (!NoDate(h.birth_year, h.birth_month, h.birth_day)
        && !(h.birth_year >= 1900 && h.birth_year <= 2100 && h.birth_day >= 1
             && h.birth_day <= DaysInMonth(h.birth_year, h.birth_month))) {
        r.Repaired("birthday");
        h.birth_year = h.birth_month = h.birth_day = 0;
    }
    r.Range("age", h.age, 0, 100, 20);
    r.Range("sex", h.sex, 0, 1, 1);
    r.Range("height", h.height_cm, 100.0, 250.0, 150.0);
    r.Range("activity level", h.activity_level, 0, 3, 1);
    r.Range("mascot", h.mascot, 0, 3, 0);
    PlanDate(r, "diet start", h.start_year, h.start_month, h.start_day);
    PlanDate(r, "diet end", h.end_year, h.end_month, h.end_day);
    // The goal page stores the period with the end date: the days from the start to the
    // end, both counted (-1 for an end before the start), or 0 without an end date.
    auto periodFits = [](const DiaryHeader &d) {
        const bool hasEnd = !NoDate(d.end_year, d.end_month, d.end_day);
        return hasEnd ? d.period_days >= -1 && d.period_days != 0 && d.period_days <= kLongestPeriod : d.period_days == 0;
    };
    if (!periodFits(h)) {
        r.Repaired("diet period");
        h.period_days = 0;
        if (!NoDate(h.start_year, h.start_month, h.start_day) && !NoDate(h.end_year, h.end_month, h.end_day))
            h.period_days = CountDays({h.start_year, h.start_month, h.start_day}, {h.end_year, h.end_month, h.end_day});
        if (!periodFits(h))
            h.end_year = h.end_month = h.end_day = h.period_days = 0;
    }
    r.Range("plan choice", h.plan_loss_choice, 0, 4, 2);
    r.Range("plan choice", h.plan_period_choice, 0, 5, 2);
    r.Range("start weight", h.start_weight, 0.0, 200.0, 0.0);
    r.Range("target weight", h.target_weight, 0.0, 200.0, 0.0);
    r.Range("initial weight", h.initial_weight, 0.0, 200.0, 0.0);
    r.Range("target body fat", h.target_body_fat, 0.0, 50.0, 0.0);
    r.Range("target intake", h.target_intake_kcal, 0, 5000, 0);
    r.Range("target exercise", h.target_exercise_kcal, 0, 9999, 0);
    r.Range("target sleep time", h.target_sleep_min, 0, kDayMinutes, 0);
    r.Range("target steps", h.target_steps, 0, 99999, 0);
    // Counted up at every opening: kept below the top so that counting never overflows.
    r.Range("open count", h.open_count, 0, std::numeric_limits<std::int32_t>::max() - 1, 0);
    r.Range("advice stage", h.advice_stage, 0, 3, 3);
    return r.Sound();
}
