// The radar chart and the BMI chart rendered for known results.

#include <QFontMetrics>

#include <gtest/gtest.h>

#include "support/panel_fixture.h"
#include "wellog/diary/panel_geometry.h"

namespace {

QString U(const char *utf8) { return QString::fromUtf8(utf8); }

struct ChartCase
{
    DiaryHeader header = PanelHeader();
    AnalysisResult analysis;
    QList<QColor> palette = DefaultPaletteColors();

    ChartCase()
    {
        analysis.weight_avg = 63.4;
        analysis.bmi = 63.4 / (1.7 * 1.7);
        analysis.ideal_weight_low = 57.85;
        analysis.ideal_weight_high = 69.33;
        analysis.weight_fit_pct = 100;
        analysis.body_fat_fit_pct = 85;
        analysis.intake_pct = 105;
        analysis.exercise_pct = 60;
        analysis.condition_pct = 115;
        analysis.sleep_pct = 130;
        analysis.steps_pct = 100;
        analysis.score = 95;
    }
    PanelData Data() { return PanelDataFor(header, analysis, palette); }
};

TEST(PanelRadar, AxesOnlyForSwitchedOnItemsWithMarks)
{
    ChartCase c;
    Rendered r = RenderPanel(kChartRadar, c.Data(), QSize(600, 500));
    EXPECT_TRUE(r.Has(U("R a d a r C h a r t")));
    for (const char *name : {"体重", "体脂", "摂取", "運動", "体調", "睡眠", "歩数", "評価"})
        EXPECT_TRUE(r.Has(U(name))) << name;
    // Each percentage is followed by its mark in the rating colour.
    const struct
    {
        const char *pct, *mark;
        int entry;
    } rated[] = {{"105%", "●", 57}, {"85%", "▲", 58}, {"115%", "▲", 59}, {"60%", "×", 58}, {"130%", "×", 59}};
    for (const auto &e : rated) {
        const PanelText *pct = nullptr;
        for (const PanelText &t : r.texts)
            if (t.text == U(e.pct) && !pct)
                pct = &t;
        ASSERT_NE(pct, nullptr) << e.pct;
        EXPECT_EQ((pct + 1)->text, U(e.mark)) << e.pct;
        EXPECT_EQ((pct + 1)->color, c.palette[e.entry]) << e.pct;
    }

    c.header.item_body_fat = c.header.item_condition = c.header.item_steps = 0;
    r = RenderPanel(kChartRadar, c.Data(), QSize(600, 500));
    for (const char *name : {"体脂", "体調", "歩数"})
        EXPECT_FALSE(r.Has(U(name))) << name;
    EXPECT_TRUE(r.Has(U("睡眠")));
}

TEST(PanelRadar, ValueAreaAndRings)
{
    ChartCase c;
    c.header.item_body_fat = 1;
    c.header.item_meals = c.header.item_exercise = c.header.item_sleep = c.header.item_condition = 0;
    c.header.item_steps = 1;  // weight, body fat, steps: three axes
    c.analysis.weight_fit_pct = c.analysis.body_fat_fit_pct = c.analysis.steps_pct = 100;
    const Rendered r = RenderPanel(kChartRadar, c.Data(), QSize(600, 500));
    const RadarLayout l = RadarChartLayout(QSize(600, 500), c.Data());
    // The centre lies inside the value area, in entry 6.
    EXPECT_EQ(r.image.pixelColor(l.cx, l.cy + 5), c.palette[6]);
    // The first axis points up; at 100 % its value point sits on the middle ring, drawn
    // over by the value outline (entry 41).
    EXPECT_EQ(r.image.pixelColor(l.cx, l.cy - l.radius * 2 / 3), c.palette[41]);
    // The outer ring (150 %, entry 33) on the upward axis.
    EXPECT_EQ(r.image.pixelColor(l.cx, l.cy - l.radius), c.palette[33]);
}

TEST(PanelRadar, OnlyWeightRecordedDrawsOneAxisInsideTheBox)
{
    ChartCase c;
    c.header.item_body_fat = c.header.item_meals = c.header.item_exercise = c.header.item_sleep =
        c.header.item_condition = c.header.item_steps = 0;
    c.analysis.weight_fit_pct = 200;  // beyond the outer ring: cut at the chart box
    const Rendered r = RenderPanel(kChartRadar, c.Data(), QSize(600, 500));
    EXPECT_TRUE(r.Has(U("体重")));
    EXPECT_FALSE(r.Has(U("評価")));
    // No ring, outline or value area: the ring colours appear only in the legend.
    int ringPixels = 0;
    for (int y = 100; y < 495; ++y)
        for (int x = 80; x < 595; ++x)
            for (int entry : {33, 34, 35, 41, 6})
                ringPixels += r.image.pixelColor(x, y) == c.palette[entry];
    EXPECT_EQ(ringPixels, 0);
}

TEST(PanelBmi, ZonesMarkerTextsAndLegend)
{
    ChartCase c;
    const QSize size(600, 500);
    Rendered r = RenderPanel(kChartBmi, c.Data(), size);
    const BmiLayout l = ComputeBmiLayout(600, 500, 16, 170.0, 63.4, true, true, {});
    ASSERT_EQ(l.heightBase, 130);
    ASSERT_EQ(l.weightBase, 20);
    // At the right edge of the chart (height 220 cm) a light weight is thin (entry 50),
    // and at the top left (130 cm, 110 kg) the chart keeps the overweight colour.
    EXPECT_EQ(r.image.pixelColor(l.right - 5, l.bottom - 60), c.palette[50]);
    EXPECT_EQ(r.image.pixelColor(l.left + 40, l.top + 5), c.palette[53]);
    // Down a vertical line the zones follow each other: overweight, somewhat, normal, thin.
    std::vector<QColor> seen;
    const int x = l.left + l.Nw * 2 / 3;
    for (int y = l.top + 2; y < l.bottom - 40; ++y) {
        const QColor px = r.image.pixelColor(x, y);
        for (int entry : {53, 52, 51, 50})
            if (px == c.palette[entry] && (seen.empty() || seen.back() != px))
                seen.push_back(px);
    }
    const std::vector<QColor> order = {c.palette[53], c.palette[52], c.palette[51], c.palette[50]};
    EXPECT_EQ(seen, order);

    // The marker: white at its centre, cross-hair lines in entries 8..10.
    int mx, my;
    const int m = QFontMetrics(panel::GothicFont(8, 16)).horizontalAdvance(QStringLiteral("000"));
    BmiMarker(l, 170.0, 63.4, m, mx, my);
    int white = 0, inner = 0;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            white += r.image.pixelColor(mx + dx, my + dy) == QColor(Qt::white);
            inner += r.image.pixelColor(mx + dx, my + dy) == c.palette[9];
        }
    EXPECT_GT(white, 0);
    EXPECT_GT(inner, 0);
    EXPECT_EQ(r.image.pixelColor(mx - 1, l.top + 3), c.palette[8]);

    EXPECT_TRUE(r.Has(U("体    重 63.4kg")));
    EXPECT_TRUE(r.Has(U("判　　定 正　　常 (21.9)")));
    EXPECT_TRUE(r.Has(U("適正体重 57.9kg～69.3kg (63.6kg)")));
    EXPECT_TRUE(r.Has(U("適 正 率 100.0%   差 0.0")));
    EXPECT_TRUE(r.Has(U("目標体重 60.0kgまであと3.4kgです")));
    for (const char *zone : {"肥　　満", "やや肥満", "正　　常", "や　　せ"})
        EXPECT_TRUE(r.Has(U(zone))) << zone;

    // Below the goal: reached.
    c.analysis.weight_avg = 59.0;
    r = RenderPanel(kChartBmi, c.Data(), size);
    EXPECT_TRUE(r.Has(U("目標体重 60.0kgを達成しました")));

    // Narrow: no texts and no legend. No user: zones from 110 cm, no marker, no texts.
    r = RenderPanel(kChartBmi, c.Data(), QSize(150, 500));
    EXPECT_FALSE(r.Has(U("体    重")));
    PanelData none = c.Data();
    none.userOpen = false;
    none.dayCount = 0;
    none.lineSelected = false;
    r = RenderPanel(kChartBmi, none, size);
    EXPECT_TRUE(r.Has(QStringLiteral("110")));
    EXPECT_FALSE(r.Has(U("体    重")));
}

}  // namespace
