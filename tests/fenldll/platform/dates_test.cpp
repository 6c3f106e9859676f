/*
 * Checks date validation, weekday numbers, packed date and time words, and random digits. The two
 * calendar tests go through tables of dates with no clock set up. The other two put a clock with
 * known contents in place first and then call free functions that take no clock argument, so the
 * order of installing and calling matters.
 */
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/dates.h"
#include "support/test_env.h"

TEST(Dates, CheckDayFollowsTheCalendar)
{
    struct Case { int y, m, d, expected; };
    // A result of 1 means a real date and -1 a year or month out of range. Otherwise the last day
    // of that month comes back, so day 0 of January 2007 gives 31.
    const Case cases[] = {
        {2008, 2, 29, 1}, {2007, 2, 29, 28}, {2007, 4, 31, 30}, {1979, 1, 1, -1}, {2007, 13, 1, -1},
        {2007, 0, 1, -1}, {2007, 1, 0, 31}, {1980, 1, 1, 1}, {2026, 12, 16, 1},
        // Gregorian centuries: 2100 is not a leap year, 2000 is.
        {2100, 2, 29, 28}, {2000, 2, 29, 1}, {2096, 2, 29, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.expected, CheckDay(c.y, c.m, c.d)) << c.y << "-" << c.m << "-" << c.d;
}

TEST(Dates, WeekdaysCountFromTheFirstOf1980)
{
    struct Case { int y, m, d, expected; };
    // Sunday counts as 1 and Saturday as 7, with 0 for a refused date. 1980-01-01 was a Tuesday,
    // hence 3.
    const Case cases[] = {
        {1980, 1, 1, 3}, {2007, 1, 1, 2}, {2026, 12, 16, 4}, {2000, 3, 1, 4}, {2100, 3, 1, 2},
        {2100, 12, 31, 6}, {2007, 2, 29, 0}, {1979, 12, 31, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.expected, GetWeekOfDay(c.y, c.m, c.d)) << c.y << "-" << c.m << "-" << c.d;
    // Agree with Qt's calendar over the whole accepted range.
    for (QDate d(1980, 1, 1); d.year() <= 2100; d = d.addDays(37))
        ASSERT_EQ(d.dayOfWeek() % 7 + 1, GetWeekOfDay(d.year(), d.month(), d.day())) << d.toString().toStdString();
}

TEST(Dates, PackedDateAndTodayComeFromTheClock)
{
    TestEnv env(QDate(2026, 12, 16));
    env.Clock().SetNow(QDateTime(QDate(2026, 12, 16), QTime(13, 45, 59)));
    const std::uint16_t packed = GetDate();
    // The year sits above nine bits of month and day: 126 * 512 + 12 * 32 + 16 = 64912.
    EXPECT_EQ(2026, packed / 512 + 1900);
    EXPECT_EQ(12, (packed >> 5) & 15);
    EXPECT_EQ(16, packed & 31);
    // Seconds are stored halved to fit five bits, so 59 becomes 29.
    EXPECT_EQ((13u << 11) | (45u << 5) | 29u, GetTime());

    // The packed form wraps after 2027; Today() does not.
    env.Clock().SetNow(QDateTime(QDate(2031, 5, 2), QTime(8, 0)));
    EXPECT_EQ(QDate(2031, 5, 2), Today());
    EXPECT_NE(2031, GetDate() / 512 + 1900);
}

TEST(Dates, FixedClockRepeatsItsDigits)
{
    FixedClock clock(QDateTime(QDate(2026, 1, 1), QTime(0, 0)), {3, 7});
    SetClock(&clock);
    EXPECT_EQ(3, RandomDigit());
    EXPECT_EQ(7, RandomDigit());
    EXPECT_EQ(3, RandomDigit());
    // The clock is a local object, so it has to be uninstalled before it goes out of scope.
    SetClock(nullptr);
    const int digit = RandomDigit();
    EXPECT_GE(digit, 0);
    EXPECT_LE(digit, 9);
}
