/*
 * Checks that a list of days becomes tab-separated text, one CRLF-ended line per day below a fixed
 * header line. The result is CP932, so it is converted to UTF-8 before it is compared. The flag at
 * the end decides whether steps count as exercise, which also feeds the rating in the last column.
 */
#include <gtest/gtest.h>

#include "platform/text.h"
#include "support/diary_fixture.h"
#include "wellog/diary/bulk_copy.h"

TEST(BulkCopy, OneLinePerDayUnderTheHeader)
{
    DiaryHeader h = SampleHeader();
    DayRecord d = Day("20070207", 65.2);
    d.intake_kcal = 1850;
    d.steps = 8000;
    d.condition = 3;
    d.sleep_min = 450;
    DayRecord e = Day("20070208", 65.0);
    e.temperature = 36.5;
    e.body_fat = 20.25;
    e.intake_kcal = 2000;
    e.exercise_kcal = 300;
    e.sleep_min = 480;
    const std::string header = "日付\t体重(kg)\t体脂肪率(%)\t摂取㌍(kc)\t運動消費㌍(kc)\t体温(℃)\t体調\t睡眠\t歩数\t評価\r\n";
    // 8000 x 65.2 x 0.000555 = 289.48; the day scores (92.5 + 96.3 + 93.75) / 3 = 94.2: level 3, shown 4.
    EXPECT_EQ(header + "2007/02/07\t65.2\t0.0\t1850\t289\t0.00\t普　　通\t07:30\t8000\t4\r\n"
                       "2007/02/08\t65.0\t20.2\t2000\t300\t36.50\t\t08:00\t0\t5\r\n",
              Cp932ToUtf8(BuildBulkCopyText(h, {d, e}, true)));
    EXPECT_NE(std::string::npos, Cp932ToUtf8(BuildBulkCopyText(h, {d}, false)).find("\t1850\t0\t0.00"));
    // Without rated items the last column shows 0.
    h.item_meals = h.item_exercise = h.item_sleep = 0;
    EXPECT_EQ(header + "2007/02/07\t65.2\t0.0\t1850\t289\t0.00\t普　　通\t07:30\t8000\t0\r\n",
              Cp932ToUtf8(BuildBulkCopyText(h, {d}, true)));
    EXPECT_EQ(header, Cp932ToUtf8(BuildBulkCopyText(h, {}, true)));
}
