/*
 * Calculates with dates that may not exist, such as 30 February or month 13. Counting walks such a
 * date day by day until it is a real one and only then uses QDate, which cannot count from an
 * invalid date. The week functions refuse invalid dates instead. Order is decided by comparing
 * 8-digit keys as text.
 */
#include "wellog/users/date_steps.h"

#include <algorithm>
#include <cstdio>

#include <QDate>

#include "platform/clock.h"
#include "platform/dates.h"

namespace {

bool IsValid(const Ymd &d)
{
    return d.year >= 1 && d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= DaysInMonth(d.year, d.month);
}

void StepOne(Ymd &d)
{
    // An invalid month is left in one step, whatever the day: 2024-00-05 becomes 2024-01-01 and
    // 2024-13-05 becomes 2025-01-01.
    ++d.day;
    if (d.month < 1 || d.month > 12 || d.day > DaysInMonth(d.year, d.month)) {
        d.day = 1;
        if (++d.month > 12) {
            d.month = 1;
            ++d.year;
        }
    }
}

void StepBackOne(Ymd &d)
{
    if (--d.day < 1) {
        if (--d.month < 1) {
            d.month = 12;
            --d.year;
        }
        d.day = DaysInMonth(d.year, d.month);
    }
}

// Steps count days; a valid date jumps by its day number, which is the same walk.
Ymd Advance(Ymd d, long long count)
{
    // With count 0 an invalid date comes back unchanged; 2024-02-30 with count 1 becomes
    // 2024-03-01.
    while (count > 0 && !IsValid(d)) {
        StepOne(d);
        --count;
    }
    if (count > 0) {
        const QDate date = QDate(d.year, d.month, d.day).addDays(count);
        d = {date.year(), date.month(), date.day()};
    }
    return d;
}

std::string Format(const char *pattern, const Ymd &d)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, d.year, d.month, d.day);
    return text;
}

} // namespace

std::string DateKeyOf(const Ymd &date)
{
    return Format("%04d%02d%02d", date);
}

bool ParseDateKey(std::string_view key, Ymd &date)
{
    // Characters after the eighth are ignored, and only digits are checked: "20241399" passes, so
    // the week functions add IsValid. On false, date is untouched.
    if (key.size() < 8)
        return false;
    int v[8];
    for (int i = 0; i < 8; ++i) {
        if (key[std::size_t(i)] < '0' || key[std::size_t(i)] > '9')
            return false;
        v[i] = key[std::size_t(i)] - '0';
    }
    date = {v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3], v[4] * 10 + v[5], v[6] * 10 + v[7]};
    return true;
}

int WeekdayOf(const Ymd &date)
{
    if (!IsValid(date))
        return 0;
    // QDate counts Monday as 1 and Sunday as 7; the remainder turns Sunday into 1 and Saturday
    // into 7.
    return QDate(date.year, date.month, date.day).dayOfWeek() % 7 + 1;
}

std::string GetWeekStart(std::string_view dateKey)
{
    Ymd d;
    if (!ParseDateKey(dateKey, d) || !IsValid(d))
        return {};
    // At most six steps back, across month and year ends: 20240103, a Wednesday, gives 20231231.
    while (WeekdayOf(d) != 1)
        StepBackOne(d);
    return DateKeyOf(d);
}

std::string GetWeekEndText(std::string_view dateKey)
{
    Ymd d;
    if (!ParseDateKey(dateKey, d) || !IsValid(d))
        return {};
    while (WeekdayOf(d) != 7)
        StepOne(d);
    return Format(" - %04d/%02d/%02d", d);
}

Ymd StepDays(int year, int month, int day, int count)
{
    return Advance({year, month, day}, std::max(count, 0));
}

void GetDateOfYearDay(int year, int count, int &month, int &day)
{
    Ymd d = Advance({year, 1, 1}, std::max(count, 0));
    // In 2023 a count of 365 reaches 1 January 2024 and is held at 31 December; in the leap year
    // 2024 it is 31 December itself.
    if (d.year != year)
        d = {year, 12, 31};
    month = d.month;
    day = d.day;
}

void GetPeriodEnd(Ymd &date, int n)
{
    date = Advance(date, std::max(n - 1, 0));
}

int CountDays(const Ymd &from, const Ymd &to)
{
    if (DateKeyOf(from) > DateKeyOf(to))
        return -1;
    Ymd d = from;
    int count = 0;
    // Walk to the first valid date the way the calendar steps, then count by day numbers.
    while (!IsValid(d) && DateKeyOf(d) <= DateKeyOf(to)) {
        StepOne(d);
        ++count;
    }
    if (DateKeyOf(d) > DateKeyOf(to))
        return count;
    Ymd end = to;
    // The limits keep an out-of-range field invalid but shorten the walk back: month 99 becomes
    // 13. An end of 2024-02-31 walks back to 2024-02-29.
    end.month = std::clamp(end.month, 0, 13);
    end.day = std::clamp(end.day, 0, 32);
    while (!IsValid(end))
        StepBackOne(end);  // an invalid end day counts up to the month's last day
    if (DateKeyOf(d) > DateKeyOf(end))
        return count;
    // From 2024-02-30 to 2024-03-02, one step leads to 1 March, QDate adds 1 day and the end day 1
    // more: 3.
    return count + int(QDate(d.year, d.month, d.day).daysTo(QDate(end.year, end.month, end.day))) + 1;
}

int CountDaysFromToday(const Ymd &date)
{
    const QDate today = Today();
    return CountDays({today.year(), today.month(), today.day()}, date);
}
