// Numbers of the panels' and graphs' geometry, without painting.

#include <gtest/gtest.h>

#include "support/panel_fixture.h"
#include "wellog/diary/panel_geometry.h"

namespace {

// A fixed-pitch font f wide: 52 zeros are 52 f wide.
int Zeros52(int f) { return 52 * f; }

TEST(PanelGeometry, ReportLayoutFollowsTheTextHeightAndThePanelSize)
{
    EXPECT_EQ(PanelTitleWidth(16), 9);
    EXPECT_EQ(PanelTitleWidth(18), 9);
    EXPECT_EQ(PanelTitleWidth(27), 12);

    // 600 x 500 with a title 18 high: the body wants 370 of the 448 pixels below it.
    const ReportLayout l = ComputeReportLayout(600, 500, 16, Zeros52);
    EXPECT_EQ(l.titleHeight, 18);
    EXPECT_DOUBLE_EQ(l.scale, 0.9);
    EXPECT_TRUE(l.pictures);
    EXPECT_EQ(l.raise, 4);
    EXPECT_EQ(l.fontWidth, 7);
    EXPECT_EQ(l.pitch, 16);
    EXPECT_EQ(l.blockGap, 25);
    EXPECT_EQ(l.blockStride, 41);
    EXPECT_EQ(l.ruleOffset, 16 + 12);
    EXPECT_EQ(l.x1, 54 + 16);
    EXPECT_EQ(l.x2, 278);
    EXPECT_EQ(l.c2, 200 + 14 + 10);
    EXPECT_EQ(l.top, 52);

    // Narrower than 561: no pictures although the height suffices; columns without indent.
    const ReportLayout narrow = ComputeReportLayout(540, 500, 16, Zeros52);
    EXPECT_FALSE(narrow.pictures);
    EXPECT_EQ(narrow.x1, 16);

    // Too low: the body shrinks to the room it has, no pictures, no raise.
    const ReportLayout low = ComputeReportLayout(800, 300, 16, Zeros52);
    EXPECT_NEAR(low.scale, (300.0 - 52) / 370, 1e-9);
    EXPECT_FALSE(low.pictures);
    EXPECT_EQ(low.raise, 0);
    EXPECT_EQ(low.fontWidth, int(low.scale * 8));

    // When 52 zeros do not fit the width the font is the scale x 7.2.
    const ReportLayout tight = ComputeReportLayout(600, 500, 16, [](int f) { return f == 7 ? 595 : 0; });
    EXPECT_EQ(tight.fontWidth, int(0.9 * 7.2));
}

TEST(PanelGeometry, RatedColourAndGoalAchievement)
{
    EXPECT_EQ(RatedColor(100.0), 32);
    EXPECT_EQ(RatedColor(98.7), 43);
    EXPECT_EQ(RatedColor(100.01), 44);
    EXPECT_DOUBLE_EQ(GoalAchievement(65, 70, 60), 50.0);
    EXPECT_LT(GoalAchievement(72, 70, 60), 0.0);
    // A start weight equal to the goal does not divide by zero.
    EXPECT_DOUBLE_EQ(GoalAchievement(65, 60, 60), 0.0);
}

TEST(PanelGeometry, RadarAxesMarksAndCentre)
{
    DiaryHeader h{};
    AnalysisResult a;
    ASSERT_EQ(RadarAxes(h, a).size(), 1u);  // weight only
    h.item_body_fat = h.item_steps = 1;
    std::vector<RadarAxis> axes = RadarAxes(h, a);
    ASSERT_EQ(axes.size(), 3u);
    EXPECT_EQ(axes[1].name, QString::fromUtf8("体脂"));
    EXPECT_EQ(axes[2].name, QString::fromUtf8("歩数"));
    h.item_sleep = 1;
    axes = RadarAxes(h, a);
    ASSERT_EQ(axes.size(), 5u);
    EXPECT_EQ(axes.back().name, QString::fromUtf8("評価"));

    const struct
    {
        double value;
        const char *mark;
        int color;
    } marks[] = {{105, "●", 57}, {90, "●", 57}, {110, "●", 57}, {85, "▲", 58}, {115, "▲", 59},
                 {60, "×", 58},  {130, "×", 59}};
    for (const auto &c : marks) {
        const RadarMark m = RateRadarValue(c.value);
        EXPECT_EQ(m.text, QString::fromUtf8(c.mark)) << c.value;
        EXPECT_EQ(m.color, c.color) << c.value;
    }

    const int T = 18, P = 500;
    EXPECT_EQ(ComputeRadarLayout(600, P, 16, 3, {}).cy, P / 2 + 3 * T);
    EXPECT_EQ(ComputeRadarLayout(600, P, 16, 5, {}).cy, P / 2 + 2 * T);
    EXPECT_EQ(ComputeRadarLayout(600, P, 16, 8, {}).cy, P / 2 + 2 * T - 10);
    const RadarLayout l = ComputeRadarLayout(600, P, 16, 4, {});
    EXPECT_EQ(l.radius, (P - 3 * T) / 2 - 12);
    int x, y;
    RadarPoint(l, 0, 4, 100, x, y);  // the first axis points up
    EXPECT_EQ(x, l.cx);
    EXPECT_EQ(y, l.cy - 100);
    RadarPoint(l, 1, 4, 100, x, y);  // the next one to the right
    EXPECT_NEAR(x, l.cx + 100, 1);
    EXPECT_NEAR(y, l.cy, 1);
}

TEST(PanelGeometry, BmiBasesAndMarker)
{
    const struct
    {
        double height, weight;
        bool shown, open;
        int B, O;
    } cases[] = {
        {172.5, 63.4, true, true, 130, 20},
        {172.5, 35.0, true, true, 130, 0},   // -10 is raised to 0
        {172.5, 63.4, false, true, 130, 0},  // no line selected
        {0.0, 0.0, false, false, 110, 0},    // no user open
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << " cm, " << c.weight << " kg, line " << c.shown << ", open "
                                        << c.open);
        const BmiLayout l = ComputeBmiLayout(600, 500, 16, c.height, c.weight, c.shown, c.open, {});
        EXPECT_EQ(l.heightBase, c.B);
        EXPECT_EQ(l.weightBase, c.O);
    }
    const BmiLayout l = ComputeBmiLayout(600, 500, 16, 172.5, 63.4, true, true, {});
    int x170, x172, y;
    BmiMarker(l, 170.0, 63.4, 20, x170, y);
    BmiMarker(l, 172.5, 63.4, 20, x172, y);
    EXPECT_EQ(x170 - l.left - 20, (40 / 5) * (l.Nw / 18));
    EXPECT_EQ(x172 - x170, int(l.Nw / 90.0 * 2.5));
    int y60, y70;
    BmiMarker(l, 170.0, 60.0, 20, x170, y60);
    BmiMarker(l, 170.0, 70.0, 20, x170, y70);
    EXPECT_EQ(y60 - y70, 2 * (l.Nh / 18));  // 10 kg higher is two 5 kg steps up
}

TEST(GraphGeometry, ItemValuesAndTargets)
{
    DiaryHeader h = PanelHeader();
    DayRecord day = PanelDay("20260410", 64.0);
    day.condition = 1;
    day.temperature = 36.5;
    day.sleep_min = 450;
    EXPECT_DOUBLE_EQ(GraphItemValue(h, day, 6, false), 6.0);  // good plots at 6
    EXPECT_DOUBLE_EQ(GraphItemValue(h, day, 5, false), 36.5);
    EXPECT_DOUBLE_EQ(GraphItemValue(h, day, 7, false), 7.5);
    day.condition = 6;  // a cold: 1, and no temperature
    EXPECT_DOUBLE_EQ(GraphItemValue(h, day, 6, false), 1.0);
    EXPECT_DOUBLE_EQ(GraphItemValue(h, day, 5, false), 0.0);
    day.steps = 10000;
    day.exercise_kcal = 100;
    EXPECT_DOUBLE_EQ(GraphItemValue(h, day, 4, false), 100.0);
    EXPECT_DOUBLE_EQ(GraphItemValue(h, day, 4, true), 100.0 + 355);  // 10000 x 64 x 0.000555
    EXPECT_DOUBLE_EQ(GraphItemTarget(h, 7), 8.0);
    EXPECT_DOUBLE_EQ(GraphItemTarget(h, 5), 0.0);
    EXPECT_EQ(GraphItemUnit(0), QString::fromUtf8("評　　価"));
    EXPECT_EQ(GraphItemUnit(8), QString::fromUtf8("歩"));
    // The evaluation: level + 1, nothing when no item takes part.
    h.item_meals = h.item_exercise = h.item_sleep = 0;
    EXPECT_DOUBLE_EQ(GraphItemValue(h, day, 9, false), 0.0);
}

TEST(GraphGeometry, TimeAxesOfTheSpans)
{
    const std::vector<DayRecord> none;
    // February 2008: 29 days, a tick each.
    GraphTimeAxis month = ComputeGraphTimeAxis(0, "200802", {}, none, 580);
    ASSERT_TRUE(month.valid);
    EXPECT_EQ(month.dayCount, 29);
    EXPECT_EQ(GraphTimeTicks(month).size(), 29u);
    EXPECT_EQ(GraphDayX(month, QDate(2008, 2, 1)), 12);
    EXPECT_EQ(GraphDayX(month, QDate(2008, 2, 11)), 12 + int(10 * 580 / 29.0));
    EXPECT_EQ(GraphDayX(month, QDate(2008, 3, 1)), -1);

    // The year 2008 labels March at index 62, 2007 at 61.
    for (auto [year, march] : {std::pair{"2008", 62}, std::pair{"2007", 61}}) {
        SCOPED_TRACE(year);
        const GraphTimeAxis y = ComputeGraphTimeAxis(1, year, {}, none, 750);
        const std::vector<GraphTick> ticks = GraphTimeTicks(y);
        ASSERT_EQ(ticks.size(), 12u);
        EXPECT_EQ(ticks[0].x, 13);
        EXPECT_EQ(ticks[1].x, 13 + int(33 * y.K));
        EXPECT_EQ(ticks[2].x, 13 + int(march * y.K));
        EXPECT_EQ(ticks[2].label, QString::fromUtf8("3月"));
    }

    // 30 days ending at the calendar's date when a day was recorded 29 days before it.
    std::vector<DayRecord> days;
    for (const char *key : {"20260301", "20260312", "20260315", "20260410"})
        days.push_back(PanelDay(key, 65));
    const GraphTimeAxis thirty = ComputeGraphTimeAxis(2, "", QDate(2026, 4, 10), days, 610);
    ASSERT_TRUE(thirty.valid);
    EXPECT_EQ(thirty.first, QDate(2026, 3, 12));
    EXPECT_EQ(thirty.last, QDate(2026, 4, 10));
    EXPECT_DOUBLE_EQ(thirty.K, 600.0 / 30);
    EXPECT_EQ(ShownRecords(thirty, days), (std::vector<int>{1, 2, 3}));
    // Every other day a month/day label; the 1st of a month at an odd index gets the month.
    const std::vector<GraphTick> ticks = GraphTimeTicks(thirty);
    ASSERT_EQ(ticks.size(), 30u);
    EXPECT_EQ(ticks[0].label, QStringLiteral("03/12"));
    EXPECT_TRUE(ticks[1].label.isEmpty());
    EXPECT_EQ(ticks[2].label, QStringLiteral("03/14"));
    EXPECT_EQ(ticks[20].label, QStringLiteral("04/01"));
    // A calendar date long after the last record: the window starts at the first record.
    const GraphTimeAxis later = ComputeGraphTimeAxis(2, "", QDate(2027, 1, 1), days, 610);
    EXPECT_EQ(later.first, QDate(2026, 3, 1));
    // 60 days: month/day on the 1st and 15th with long ticks only there.
    const GraphTimeAxis sixty = ComputeGraphTimeAxis(3, "", QDate(2026, 4, 10), days, 610);
    int labelled = 0;
    for (const GraphTick &tick : GraphTimeTicks(sixty)) {
        EXPECT_EQ(tick.length, tick.label.isEmpty() ? 5 : 9);
        labelled += !tick.label.isEmpty();
    }
    EXPECT_EQ(labelled, 4);  // 03/01, 03/15, 04/01, 04/15 of 1 March .. 29 April
}

TEST(GraphGeometry, ScalesOfTheItems)
{
    // Weights 60.0 to 65.0 over 180 pixels: 58.0 to 66.0, 2.25 pixels per 0.1 kg, every
    // whole kilogram labelled, the first, 65, 23.5 pixels below the top.
    const GraphScale weight = ComputeGraphScale(1, 65.0, 60.0, 100, 280, 0);
    ASSERT_TRUE(weight.valid);
    EXPECT_DOUBLE_EQ(weight.s, 2.25);
    ASSERT_GE(weight.labels.size(), 6u);
    EXPECT_DOUBLE_EQ(weight.labels[0].value, 65.0);
    EXPECT_DOUBLE_EQ(weight.labels[0].y, 100 + 23.5);
    EXPECT_EQ(weight.labels[0].text, QStringLiteral(" 65"));
    EXPECT_DOUBLE_EQ(weight.labels[1].value, 64.0);
    EXPECT_DOUBLE_EQ(weight.labels[1].y - weight.labels[0].y, 22.5);
    EXPECT_DOUBLE_EQ(ScaleY(weight, 60.0), 100 + 23.5 + 5 * 22.5);
    EXPECT_EQ(ComputeGraphScale(1, 65.0, 60.0, 100, 280, 1).labels[0].text, QStringLiteral("65"));

    // Steps 3000 to 12000: 2000 to 13000, labels every 1000 when 1000 steps take 7 pixels.
    const GraphScale steps = ComputeGraphScale(8, 12000, 3000, 0, 220, 0);
    ASSERT_GE(steps.labels.size(), 2u);
    EXPECT_DOUBLE_EQ(steps.labels[0].value, 12000);
    EXPECT_DOUBLE_EQ(steps.labels[1].value, 11000);
    const GraphScale tightSteps = ComputeGraphScale(8, 12000, 3000, 0, 60, 0);  // 1000 steps: 5.5 px
    ASSERT_GE(tightSteps.labels.size(), 2u);
    EXPECT_DOUBLE_EQ(tightSteps.labels[0].value - tightSteps.labels[1].value, 2000);

    // Temperatures: a span of 2 degrees or less labels every tenth (spacing allowing).
    const GraphScale narrowT = ComputeGraphScale(5, 37.0, 36.2, 0, 600, 0);
    ASSERT_GE(narrowT.labels.size(), 2u);
    EXPECT_NEAR(narrowT.labels[0].value - narrowT.labels[1].value, 0.1, 1e-9);
    const GraphScale wideT = ComputeGraphScale(5, 38.5, 35.8, 0, 600, 0);
    for (const ScaleLabel &label : wideT.labels)
        EXPECT_EQ(std::llround(label.value * 10) % 5, 0) << label.value;

    // Condition: 6 at the top, 1 near the bottom; evaluation 5 down to 1.
    const GraphScale condition = ComputeGraphScale(6, 6, 1, 0, 180, 0);
    EXPECT_DOUBLE_EQ(condition.labels[0].value, 6);
    EXPECT_DOUBLE_EQ(ScaleY(condition, 1) - ScaleY(condition, 6), 5 * 10 * condition.s);
    const GraphScale level = ComputeGraphScale(9, 5, 1, 0, 180, 0);
    EXPECT_DOUBLE_EQ(level.labels[0].value, 5);

    // Intake: labels on multiples of 50 or 100.
    const GraphScale intake = ComputeGraphScale(3, 2400, 1500, 0, 180, 0);
    for (const ScaleLabel &label : intake.labels)
        EXPECT_EQ(std::llround(label.value) % 50, 0);

    // A damaged record with an absurd value still gives a short scale at once.
    const GraphScale absurd = ComputeGraphScale(3, 2.0e9, 1500, 0, 180, 0);
    ASSERT_TRUE(absurd.valid);
    EXPECT_LT(absurd.labels.size(), 40u);
}

TEST(GraphGeometry, PlannedWeightOfTheDietPlan)
{
    DiaryHeader h = PanelHeader();
    h.start_year = 2026, h.start_month = 3, h.start_day = 1;
    h.end_year = 2026, h.end_month = 5, h.end_day = 31;
    h.period_days = 91;
    h.start_weight = 70;
    h.target_weight = 61;
    EXPECT_DOUBLE_EQ(PlannedWeight(h, QDate(2026, 2, 1)), 70.0);
    EXPECT_DOUBLE_EQ(PlannedWeight(h, QDate(2026, 5, 31)), 70.0 - 91.0 / 91 * 9);
    EXPECT_DOUBLE_EQ(PlannedWeight(h, QDate(2026, 8, 1)), 61.0);

    const std::vector<DayRecord> none;
    QDate from, to;
    const GraphTimeAxis april = ComputeGraphTimeAxis(0, "202604", {}, none, 600);
    ASSERT_TRUE(PlannedWeightEnds(h, april, from, to));
    EXPECT_EQ(from, QDate(2026, 4, 1));
    EXPECT_EQ(to, QDate(2026, 4, 30));
    const GraphTimeAxis june = ComputeGraphTimeAxis(0, "202606", {}, none, 600);
    ASSERT_TRUE(PlannedWeightEnds(h, june, from, to));
    EXPECT_EQ(from, QDate(2026, 6, 1));
    EXPECT_EQ(to, QDate(2026, 6, 1));
    const GraphTimeAxis february = ComputeGraphTimeAxis(0, "202602", {}, none, 600);
    EXPECT_FALSE(PlannedWeightEnds(h, february, from, to));
}

}  // namespace
