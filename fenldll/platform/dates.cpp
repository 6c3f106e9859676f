/*
 * Packs the current date and time into bit fields and does calendar arithmetic for years from 1980
 * on. CheckDay() holds the rule for valid dates, and GetWeekOfDay() relies on it before counting
 * days.
 */
#include "platform/dates.h"

#include "platform/clock.h"

std::uint16_t GetDate()
{
    const QDate today = Today();
    // Seven bits of years since 1900: the value wraps after 2027, which is why nothing
    // in the program learns today's date from it.
    const unsigned years = unsigned(today.year() - 1900) & 0x7F;
    // 15 March 2024 gives 124 << 9 | 3 << 5 | 15 = 63599.
    return std::uint16_t(years << 9 | unsigned(today.month()) << 5 | unsigned(today.day()));
}

std::uint32_t GetTime()
{
    const QTime now = Now().time();
    return std::uint32_t(now.hour()) << 11 | std::uint32_t(now.minute()) << 5 | std::uint32_t(now.second() / 2);
}

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

int CheckDay(int year, int month, int day)
{
    if (year < 1980 || month < 1 || month > 12)
        return -1;
    const int last = DaysInMonth(year, month);
    // The two meanings cannot clash, as a month's last day is at least 28: 30 February 2023
    // returns 28.
    return day >= 1 && day <= last ? 1 : last;
}

const char *WeekdayName(int weekday)
{
    static const char *const kNames[] = {"日", "月", "火", "水", "木", "金", "土"};
    return weekday >= 1 && weekday <= 7 ? kNames[weekday - 1] : "";
}

int GetWeekOfDay(int year, int month, int day)
{
    if (CheckDay(year, month, day) != 1)
        return 0;
    // 1 January 1980 was a Tuesday (3); count the days from there.
    long days = 0;
    for (int y = 1980; y < year; ++y)
        days += IsLeapYear(y) ? 366 : 365;
    for (int m = 1; m < month; ++m)
        days += DaysInMonth(year, m);
    days += day - 1;
    // The 2 stands for Tuesday counted from Sunday as 0. For 1 March 1980, days is 60, 62 % 7 is
    // 6, and the result is 7, Saturday.
    return int((2 + days) % 7) + 1;
}
