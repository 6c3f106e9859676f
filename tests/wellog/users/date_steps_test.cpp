#include <gtest/gtest.h>

#include "support/test_env.h"
#include "wellog/users/date_steps.h"

TEST(DateSteps, CountDaysCountsBothEnds)
{
    EXPECT_EQ(2, CountDays({2007, 2, 28}, {2007, 3, 1}));
    EXPECT_EQ(3, CountDays({2008, 2, 28}, {2008, 3, 1}));
    EXPECT_EQ(1, CountDays({2008, 2, 28}, {2008, 2, 28}));
    EXPECT_EQ(-1, CountDays({2008, 3, 1}, {2008, 2, 28}));
    EXPECT_EQ(366, CountDays({2008, 1, 1}, {2008, 12, 31}));
    // A date past its month's end counts up to the month's last day.
    EXPECT_EQ(2, CountDays({2007, 2, 27}, {2007, 2, 31}));
}

TEST(DateSteps, SteppingForwardAndToPeriodEnds)
{
    EXPECT_EQ((Ymd{2008, 2, 29}), StepDays(2007, 3, 1, 365));
    EXPECT_EQ((Ymd{2009, 3, 1}), StepDays(2008, 3, 1, 365));
    EXPECT_EQ((Ymd{2007, 3, 1}), StepDays(2007, 2, 30, 1));  // an invalid day steps into the next month
    Ymd end{2007, 1, 1};
    GetPeriodEnd(end, 90);
    EXPECT_EQ((Ymd{2007, 3, 31}), end);
    int month = 0, day = 0;
    GetDateOfYearDay(2007, 400, month, day);
    EXPECT_EQ(12, month);
    EXPECT_EQ(31, day);
    GetDateOfYearDay(2008, 59, month, day);
    EXPECT_EQ(2, month);
    EXPECT_EQ(29, day);
}

TEST(DateSteps, WeekStartAndEnd)
{
    EXPECT_EQ("20070204", GetWeekStart("20070204"));  // a Sunday is its own week start
    EXPECT_EQ("20070204", GetWeekStart("20070207"));
    EXPECT_EQ("20081228", GetWeekStart("20090101"));  // a Thursday 1 January
    EXPECT_EQ("19691228", GetWeekStart("19700101"));  // also before the library's 1980
    EXPECT_EQ(" - 2007/02/10", GetWeekEndText("20070207"));
    EXPECT_EQ("", GetWeekStart("2007020"));
    EXPECT_EQ("", GetWeekStart("20070230"));
    EXPECT_STREQ("日", WeekdayName(1));
    EXPECT_STREQ("土", WeekdayName(7));
}

TEST(DateSteps, CountDaysFromTodayUsesTheClock)
{
    TestEnv env(QDate(2026, 12, 16));
    EXPECT_EQ(1, CountDaysFromToday({2026, 12, 16}));
    EXPECT_EQ(-1, CountDaysFromToday({2026, 12, 15}));
    EXPECT_EQ(17, CountDaysFromToday({2027, 1, 1}));
}
