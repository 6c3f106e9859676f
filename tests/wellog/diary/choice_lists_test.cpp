// The entries of the diary window's choice boxes: the period pickers, graph items and names.

#include <gtest/gtest.h>

#include "support/diary_fixture.h"
#include "wellog/diary/choice_lists.h"

TEST(ChoiceLists, PickerEntriesOnePerPeriodWithTheirKeys)
{
    const std::vector<DayRecord> days = {Day("20070204"), Day("20070207"), Day("20070211"), Day("20070301"),
                                         Day("20080105")};
    // 4 and 7 February share a week, and the empty week of the 18th gets no entry, so 1 March
    // brings up 20070225 as the third; the fourth starts on 30 December 2007.
    const auto weeks = PeriodPickerEntries(days, kPeriodWeek, "20070204");
    ASSERT_EQ(4u, weeks.size());
    EXPECT_EQ(QStringLiteral("07/02/04～"), weeks[0].text);
    EXPECT_TRUE(weeks[0].selected);
    EXPECT_EQ("20070225", weeks[2].key);
    // The text has a two-digit year, and the key gets its century back.
    EXPECT_EQ("20070204", PickerKeyFromText(kPeriodWeek, weeks[0].text));

    const auto months = PeriodPickerEntries(days, kPeriodMonth, "200703");
    ASSERT_EQ(3u, months.size());
    EXPECT_EQ(QStringLiteral("2007年03月"), months[1].text);
    EXPECT_TRUE(months[1].selected && !months[0].selected);
    EXPECT_EQ("200703", PickerKeyFromText(kPeriodMonth, months[1].text));

    const auto years = PeriodPickerEntries(days, kPeriodYear, "");
    ASSERT_EQ(2u, years.size());
    EXPECT_EQ(QStringLiteral("2008年"), years[1].text);
    EXPECT_EQ("2008", PickerKeyFromText(kPeriodYear, years[1].text));
    EXPECT_EQ("", PickerKeyFromText(kPeriodYear, QStringLiteral("2008")));   // unexpected lengths are ignored
    // Only the closing wave mark is missing here, which is enough to be refused.
    EXPECT_EQ("", PickerKeyFromText(kPeriodWeek, QStringLiteral("07/02/04")));
}

TEST(ChoiceLists, OfferedGraphItemsFollowTheInputItems)
{
    DiaryHeader h;
    // Items 0 and 1 depend on no input item; they are offered even with an empty header.
    EXPECT_EQ((std::vector<int>{0, 1}), OfferedGraphItems(h));
    h.item_sleep = 1;
    h.item_body_fat = 1;
    // The numbers have holes, since an item that is not recorded is left out.
    EXPECT_EQ((std::vector<int>{0, 1, 2, 7, 9}), OfferedGraphItems(h));
    EXPECT_EQ(QStringLiteral("評　　価"), GraphItemName(9));
    EXPECT_EQ(14, GraphSpanNames().size());
    EXPECT_EQ(QStringLiteral("360日ｸﾞﾗﾌ"), GraphSpanNames().back());
    EXPECT_EQ(QStringLiteral("年間分析"), PeriodKindNames()[3]);
    EXPECT_EQ(QStringLiteral("BMIﾁｬｰﾄ"), ChartKindNames()[2]);
}
