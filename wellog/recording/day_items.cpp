/*
 * Keeps a day's meal and exercise arrays without gaps and in time order, and converts between
 * dates, day ordinals and texts. Both kinds of item share the templates PlaceItem and RemoveItem;
 * for placing, a small function names the time field to sort by. The stored count is limited to
 * the array's size before it serves as a bound. Placing and removing leave the energy sums alone,
 * so callers must recompute them afterwards.
 */
#include "wellog/recording/day_items.h"

#include <algorithm>
#include <cstring>

#include "platform/dates.h"
#include "platform/text.h"

namespace {

// An amended item is taken out and inserted again like a new one, but the count is written for new
// items alone, as amending does not change it. An amendIndex past the last item also returns -1
// and changes nothing.
template <typename Item, typename TimeOf>
int PlaceItem(std::array<Item, kMaxDayItems> &items, std::int32_t &count, const Item &item, int amendIndex,
              TimeOf timeOf)
{
    int n = std::clamp(int(count), 0, kMaxDayItems);
    if (amendIndex >= 0) {
        if (amendIndex >= n)
            return -1;
        // Overwriting in place keeps the order among items of equal time; inserting again would
        // put this one behind them.
        if (timeOf(items[std::size_t(amendIndex)]) == timeOf(item)) {
            items[std::size_t(amendIndex)] = item;
            return amendIndex;
        }
        for (int i = amendIndex; i + 1 < n; ++i)
            items[std::size_t(i)] = items[std::size_t(i + 1)];
        items[std::size_t(n - 1)] = Item{};
        // With one item fewer, the insertion below has a free slot even on a full day.
        --n;
    } else if (n >= kMaxDayItems) {
        return -1;
    }
    int at = n;
    // Stops at an equal time: placing 720 into 420, 720, 720, 900 shifts the 900 and returns index
    // 3.
    while (at > 0 && timeOf(items[std::size_t(at - 1)]) > timeOf(item)) {
        items[std::size_t(at)] = items[std::size_t(at - 1)];
        --at;
    }
    items[std::size_t(at)] = item;
    if (amendIndex < 0)
        count = n + 1;
    return at;
}

template <typename Item>
bool RemoveItem(std::array<Item, kMaxDayItems> &items, std::int32_t &count, int index)
{
    const int n = std::clamp(int(count), 0, kMaxDayItems);
    if (index < 0 || index >= n)
        return false;
    for (int i = index; i + 1 < n; ++i)
        items[std::size_t(i)] = items[std::size_t(i + 1)];
    items[std::size_t(n - 1)] = Item{};
    count = n - 1;
    return true;
}

const QDate kOrdinalBase(1999, 12, 31);

}  // namespace

int PlaceMealItem(DayRecord &day, const MealItem &item, int amendIndex)
{
    return PlaceItem(day.meals, day.meal_count, item, amendIndex, [](const MealItem &m) { return m.time_min; });
}

int PlaceExerciseItem(DayRecord &day, const ExerciseItem &item, int amendIndex)
{
    return PlaceItem(day.exercises, day.exercise_count, item, amendIndex,
                     [](const ExerciseItem &e) { return e.start_min; });
}

bool RemoveMealItem(DayRecord &day, int index)
{
    return RemoveItem(day.meals, day.meal_count, index);
}

bool RemoveExerciseItem(DayRecord &day, int index)
{
    return RemoveItem(day.exercises, day.exercise_count, index);
}

bool IsEmptyDay(const DayRecord &day)
{
    return day.weight == 0.0 && day.body_fat == 0.0 && day.temperature == 0.0 && day.condition == 0 &&
           day.sleep_min == 0 && day.steps == 0 && day.MealCount() == 0 && day.ExerciseCount() == 0;
}

int DateOrdinal(const QDate &date)
{
    if (!date.isValid() || date.year() < 2000)
        return 0;
    return int(kOrdinalBase.daysTo(date));
}

QDate OrdinalDate(int ordinal)
{
    // Ordinals below 1 are raised to 1, so 0 and 1 both give 2000-01-01.
    return kOrdinalBase.addDays(std::max(ordinal, 1));
}

QString WeekdayName(const QDate &date)
{
    // Qt counts Monday as 1 and Sunday as 7; this turns them into 2 and 1, with Saturday as 7.
    return QString::fromUtf8(WeekdayName(date.dayOfWeek() % 7 + 1));
}

QString DayDateText(int ordinal)
{
    if (ordinal <= 0)
        return QStringLiteral("2000/01/01");
    const QDate date = OrdinalDate(ordinal);
    return QString::asprintf("%04d/%02d/%02d(", date.year(), date.month(), date.day()) + WeekdayName(date) +
           QLatin1Char(')');
}

QDate DateFromText(const QString &text)
{
    // Only the first ten characters matter, so the weekday that DayDateText appends is accepted.
    if (text.size() < 10 || text[4] != QLatin1Char('/') || text[7] != QLatin1Char('/'))
        return {};
    bool ok1 = false, ok2 = false, ok3 = false;
    const QDate date(text.left(4).toInt(&ok1), text.mid(5, 2).toInt(&ok2), text.mid(8, 2).toInt(&ok3));
    return ok1 && ok2 && ok3 ? date : QDate();
}

QDate DateFromKey(std::string_view key)
{
    if (key.size() < 8)
        return {};
    const QString text = QString::fromLatin1(key.data(), 8);
    return QDate::fromString(text, QStringLiteral("yyyyMMdd"));
}

int DefaultMealTime(int category)
{
    // Minutes after midnight: 7:00, 12:00, 19:00 and 15:00 for breakfast, lunch, dinner and snack.
    static const int times[] = {420, 720, 1140, 900};
    return category >= 0 && category < 4 ? times[category] : 420;
}

std::size_t DiaryFitLength(std::string_view diary, std::size_t maxBytes)
{
    std::size_t fit = Cp932FitLength(diary, maxBytes);
    // With "ab", CR, LF and a limit of 3, the cut would fall after the CR, so the result is 2. A
    // text that fits whole is left as it is.
    if (fit > 0 && fit < diary.size() && diary[fit - 1] == '\r')
        --fit;
    return fit;
}

void CopyMeals(const DayRecord &from, DayRecord &to)
{
    to.meal_count = from.MealCount();
    to.meals = from.meals;
    to.kcal_breakfast = from.kcal_breakfast;
    to.kcal_lunch = from.kcal_lunch;
    to.kcal_dinner = from.kcal_dinner;
    to.kcal_snack = from.kcal_snack;
    to.intake_kcal = from.intake_kcal;
}

void CopyExercises(const DayRecord &from, DayRecord &to)
{
    to.exercise_count = from.ExerciseCount();
    to.exercises = from.exercises;
    to.exercise_kcal = from.exercise_kcal;
}
