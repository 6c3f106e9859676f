// The palette from the colour themes and the period pickers.

#include <gtest/gtest.h>

#include "../diary_fixture.h"
#include "platform/settings.h"
#include "support/test_env.h"
#include "wellog/diary/palette.h"

// Checks the functions behind the diary's colours and pickers: BuildPalette turns a theme number
// into indexed colours, PeriodPickerEntries turns day records into picker texts and keys, and
// OfferedGraphItems derives the selectable graph items from the header's flags. The expectations
// are mostly fixed values, so a changed formula or label shows up here. The theme setting is read
// from the registry, and that part creates its TestEnv first.
TEST(Palette, ThemeColoursAndComputedEntries)
{
    const auto p = BuildPalette(kDefaultTheme);
    EXPECT_EQ((PaletteColor{219, 243, 227}), p[kSelection]);
    EXPECT_EQ((PaletteColor{246, 191, 104}), p[3]);
    // Entry 4 is entry 3 less 10 in each channel (246, 191, 104 becomes 236, 181, 94); entry 41 is
    // entry 3 less 30.
    EXPECT_EQ((PaletteColor{236, 181, 94}), p[4]);
    EXPECT_EQ((PaletteColor{255, 241, 154}), p[6]);
    EXPECT_EQ((PaletteColor{216, 161, 74}), p[41]);
    EXPECT_EQ((PaletteColor{140, 210, 160}), p[45]);
    EXPECT_EQ((PaletteColor{80, 80, 130}), p[kNormalText]);
    EXPECT_EQ((PaletteColor{205, 3, 32}), p[kSunday]);
    EXPECT_EQ((PaletteColor{248, 65, 16}), p[59]);

    const auto q = BuildPalette(15);  // f = 5
    EXPECT_EQ((PaletteColor{255, 247, 255}), q[7]);
    EXPECT_EQ((PaletteColor{227, 167, 183}), q[3]);
    EXPECT_EQ(BuildPalette(kDefaultTheme), BuildPalette(20));  // unknown themes use the default
    EXPECT_FALSE(IsReservedPaletteEntry(46));
    EXPECT_TRUE(IsReservedPaletteEntry(44));

    TestEnv env;
    EXPECT_EQ(7, ThemeSetting());
    // 12 is taken as stored, while 25 below falls back to 7, the result with nothing stored.
    SetRegistryValue("SYSCOLOR", "12", 1);
    EXPECT_EQ(12, ThemeSetting());
    SetRegistryValue("SYSCOLOR", "25", 1);
    EXPECT_EQ(7, ThemeSetting());
}

TEST(Palette, PickerEntriesOnePerPeriodWithTheirKeys)
{
    const std::vector<DayRecord> days = {Day("20070204"), Day("20070207"), Day("20070211"), Day("20070301"),
                                         Day("20080105")};
    const auto weeks = PeriodPickerEntries(days, kPeriodWeek, "20070204");
    ASSERT_EQ(4u, weeks.size());
    EXPECT_EQ(QStringLiteral("07/02/04～"), weeks[0].text);
    EXPECT_TRUE(weeks[0].selected);
    // Weeks start on Sunday. 1 March 2007 is a Thursday, so its week has the key of 25 February;
    // the week of 18 February holds no record and gets no entry.
    EXPECT_EQ("20070225", weeks[2].key);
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
    // Without the closing ～ the text has 8 characters instead of 9, so no key comes back.
    EXPECT_EQ("", PickerKeyFromText(kPeriodWeek, QStringLiteral("07/02/04")));
}

TEST(Palette, OfferedGraphItemsFollowTheInputItems)
{
    DiaryHeader h;
    EXPECT_EQ((std::vector<int>{0, 1}), OfferedGraphItems(h));
    h.item_sleep = 1;
    h.item_body_fat = 1;
    // Items come in ascending number: body fat (2) precedes sleep (7) although its flag was set
    // later.
    EXPECT_EQ((std::vector<int>{0, 1, 2, 7, 9}), OfferedGraphItems(h));
    EXPECT_EQ(QStringLiteral("評　　価"), GraphItemName(9));
    EXPECT_EQ(14, GraphSpanNames().size());
    EXPECT_EQ(QStringLiteral("360日ｸﾞﾗﾌ"), GraphSpanNames().back());
    EXPECT_EQ(QStringLiteral("年間分析"), PeriodKindNames()[3]);
    EXPECT_EQ(QStringLiteral("BMIﾁｬｰﾄ"), ChartKindNames()[2]);
}
