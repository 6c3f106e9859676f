// The printed page's own rules: its scale on the paper, its colours, its texts and the
// print dialog's stored choices.

#include <gtest/gtest.h>

#include "support/diary_fixture.h"
#include "support/test_env.h"
#include "wellog/output/print_layout.h"

namespace {

QString U(const char *utf8) { return QString::fromUtf8(utf8); }

TEST(PrintMapping, ZoomAndOriginOfThePaper)
{
    struct Case
    {
        const char *what;
        double width, height;
        bool landscape, numbers;
        double top, left;
        double zoom;
    };
    // Aligned rows expect a zoom set by the orientation, whatever margins are passed. With numeric
    // margins in portrait, the larger margin decides which side is scaled: top 1.0 against left
    // 0.5 gives (287 - 10) / 287 = 0.965, the swapped pair (200 - 10) / 200 = 0.95. The landscape
    // row works on the 2000 units instead and takes off 1.0 x 100 for its margin.
    const Case cases[] = {
        {"A4 portrait aligned fills the width", 200, 287, false, false, 0.2, 0.2, 2000.0 / 1953},
        {"landscape aligned fills the height", 287, 200, true, false, 0, 0, 2000.0 / 2772},
        {"portrait, top margin larger", 200, 287, false, true, 1.0, 0.5, (287.0 - 10) / 287},
        {"portrait, left margin larger", 200, 287, false, true, 0.5, 1.0, (200.0 - 10) / 200},
        {"landscape in numbers", 287, 200, true, true, 1.0, 0.5, (2000.0 - 100 - 42) / 2772},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const PrintMapping m = ComputePrintMapping(c.width, c.height, c.landscape, c.numbers, c.top, c.left);
        EXPECT_DOUBLE_EQ(m.zoom, c.zoom);
        // The first row passes margins of 0.2 and still expects no shift, so aligned mode must
        // ignore them.
        if (!c.numbers) {
            EXPECT_EQ(m.origin, QPointF(0, 0));
        } else {
            // The page starts at the margins: the origin moves by the margin over the zoom.
            EXPECT_DOUBLE_EQ(m.origin.x(), -c.left * 100 / c.zoom);
            // For top 1.0 at zoom 0.965 this is about -103.6. Dividing by the zoom keeps the
            // margin's size on paper independent of the scale.
            EXPECT_DOUBLE_EQ(m.origin.y(), -c.top * 100 / c.zoom);
        }
    }
}

TEST(PrintColors, MonochromeTurnsTextsBlackAndFramesGrey)
{
    EXPECT_EQ(PrintColor(0, false), 0xFA3E96u);
    EXPECT_EQ(PrintColor(0, true), 0x969696u);   // frames and bands grey
    EXPECT_EQ(PrintColor(3, true), 0xC0BFC0u);
    // The colour value must be non-zero here, or the black expected in monochrome would prove
    // nothing.
    for (int i = 6; i < kPrintColorCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(PrintColor(i, false), 0u);
        EXPECT_EQ(PrintColor(i, true), 0u);
    }
    // Indexes outside the table, on either side, give black instead of reading past it.
    EXPECT_EQ(PrintColor(20, false), 0u);
    EXPECT_EQ(PrintColor(-1, false), 0u);
}

TEST(PrintHeader, TargetsOfTheItemsThatAreOn)
{
    DiaryHeader h = SampleHeader(1, "山田");
    QStringList lines = PageHeaderLines(h);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], U("山田 年齢:46歳 性別:男性 身長:170.0cm 活動強度:やや低い"));
    EXPECT_EQ(lines[1], U("目標値 体重:60.0kg 体脂肪率:20.0% 摂取㌍  :2000kc 運動㌍  :300kc 睡眠:08:00 歩数:8000歩"));
    EXPECT_EQ(lines[2], U("ﾒｯｾｰｼﾞ:がんばる"));

    // Each switched-off item drops its own entry from the target line; the weight entry stays.
    h.item_body_fat = 0;
    h.item_sleep = 0;
    h.item_meals = h.item_exercise = h.item_steps = 0;
    lines = PageHeaderLines(h);
    // The trailing blank belongs to the weight entry, which brings its own separator even when
    // nothing follows.
    EXPECT_EQ(lines[1], U("目標値 体重:60.0kg "));
    EXPECT_FALSE(lines[1].contains(U("体脂肪率")));
}

TEST(PrintReportTitle, PeriodTexts)
{
    struct Case
    {
        AnalysisPeriod period;
        const char *key;
        const char *title;
        const char *name;
    };
    // The key's length follows the period: eight digits for a day or week, six for a month, four
    // for a year. An empty key leaves the bare prefix with its two blanks.
    const Case cases[] = {
        {kPeriodDay, "20070203", "AnalyzeReport  2007/02/03", "～一日分析～"},
        // A week from its Sunday to the Saturday, across the month's end.
        {kPeriodWeek, "20070225", "AnalyzeReport  2007/02/25 - 2007/03/03", "～週間分析～"},
        {kPeriodMonth, "200702", "AnalyzeReport  2007/02", "～月間分析～"},
        {kPeriodYear, "2007", "AnalyzeReport  2007", "～年間分析～"},
        {kPeriodDay, "", "AnalyzeReport  ", "～一日分析～"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(ReportTitle(c.period, c.key), U(c.title));
        EXPECT_EQ(PeriodAnalysisName(c.period), U(c.name));
    }
}

TEST(PrintCharacterBox, WayToTheTargetWeight)
{
    DiaryHeader h = SampleHeader();  // 70 kg to 60 kg by 31 December 2026
    AnalysisResult a;
    a.weight_avg = 65.0;
    // Progress is the part of the way already covered: (70 - 65) / (70 - 60) = 50 %. From 22 to 31
    // December makes 10 days.
    CharacterBox box = ComputeCharacterBox(h, a, kPeriodDay, "20261222");
    EXPECT_EQ(box.picture, QStringLiteral("IDB_POCO_B_3_1"));  // 50 %: step 2
    ASSERT_EQ(box.lines.size(), 4u);
    EXPECT_EQ(box.lines[0].text, U("目標体重 60.0kgまで、"));
    // The number is a string apart from its text, padded with leading blanks; the day line's text
    // leaves a gap where it goes.
    EXPECT_EQ(box.lines[1].number, QStringLiteral("      5.0"));
    EXPECT_EQ(box.lines[2].text, U("ゴールまで    日です。"));
    EXPECT_EQ(box.lines[2].number, QStringLiteral("            10"));  // both ends counted
    EXPECT_EQ(box.lines[3].text, U("がんばって♪♪"));
    EXPECT_EQ(box.figure, QStringLiteral("65.0kg / 50%"));
    EXPECT_EQ(box.figureTop, 262);

    // A month has no day count; the goal reached by INU shows its fourth frame lower.
    h.mascot = 1;
    // 59.5 is under the target of 60, so the goal counts as reached and the figure loses its
    // percentage.
    a.weight_avg = 59.5;
    box = ComputeCharacterBox(h, a, kPeriodMonth, "202612");
    EXPECT_EQ(box.picture, QStringLiteral("IDB_INU_B_5_4"));
    ASSERT_EQ(box.lines.size(), 2u);
    EXPECT_EQ(box.lines[0].text, U("目標体重 60.0kgを達成！"));
    EXPECT_EQ(box.lines[0].ink, 12);
    EXPECT_EQ(box.figure, QStringLiteral("59.5kg"));
    EXPECT_EQ(box.figureTop, 262 + 462);

    // No weight in the period: nothing to show, whatever the target.
    a.weight_avg = 0;
    // An average of 0 means no weight. It has to be ruled out before the target is compared, since
    // 0 is also below 60 and would pass for a goal reached.
    box = ComputeCharacterBox(h, a, kPeriodDay, "20261222");
    EXPECT_TRUE(box.picture.isEmpty());
    EXPECT_TRUE(box.lines.empty());
    EXPECT_TRUE(box.figure.isEmpty());
}

TEST(PrintSettingsStore, StoredAndReadBack)
{
    TestEnv env;
    // Nothing has been stored yet, so this load must yield the defaults.
    PrintSettings s = LoadPrintSettings();
    EXPECT_FALSE(s.monochrome);
    EXPECT_FALSE(s.marginsInNumbers);
    EXPECT_EQ(s.top, QStringLiteral("0.2"));
    EXPECT_EQ(s.left, QStringLiteral("0.2"));
    // Every field moves away from its default, so one that was not stored shows up on reading
    // back. Top and left differ so that a swap is noticed too.
    s.monochrome = true;
    s.marginsInNumbers = true;
    s.top = QStringLiteral("1.0");
    s.left = QStringLiteral("0.5");
    ASSERT_TRUE(StorePrintSettings(s));
    const PrintSettings back = LoadPrintSettings();
    EXPECT_TRUE(back.monochrome);
    EXPECT_TRUE(back.marginsInNumbers);
    EXPECT_EQ(back.top, QStringLiteral("1.0"));
    EXPECT_EQ(back.left, QStringLiteral("0.5"));
}

}  // namespace
