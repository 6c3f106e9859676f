// The line graphs rendered for a small diary: legend, scales, the dotted target line, the
// planned weight and the span of the last 30 days.

#include <QFontMetrics>

#include <gtest/gtest.h>

#include "support/panel_fixture.h"
#include "wellog/diary/panel_geometry.h"
#include "wellog/recording/weight_trend.h"

namespace {

QString U(const char *utf8) { return QString::fromUtf8(utf8); }

struct GraphCase
{
    DiaryHeader header = PanelHeader();
    std::vector<DayRecord> days;
    QList<QColor> palette = DefaultPaletteColors();
    GraphData data;
    QSize size{800, 260};

    GraphCase()
    {
        const double weights[] = {65.0, 64.5, 64.0, 63.0, 62.5, 61.8, 60.0};
        int day = 3;
        for (double w : weights) {
            char key[9];
            std::snprintf(key, sizeof key, "202604%02d", day);
            days.push_back(PanelDay(key, w));
            days.back().steps = 6000 + day * 100;
            day += 4;
        }
        data.header = &header;
        data.days = &days;
        data.palette = palette;
        data.ascent = 16;
        data.item1 = 1;
        data.item2 = 8;
        data.span = 0;
        data.graphKey = "202604";
        data.calendarDate = QDate(2026, 4, 15);
        data.stripHeight = 24;
    }
    // The plot rectangle of the renderer.
    QRect Plot() const
    {
        const QFontMetrics base(panel::GothicFont(8, 16));
        const int m = base.horizontalAdvance(QStringLiteral("000")), n = base.height();
        return QRect(QPoint(m + 1, data.stripHeight), QPoint(size.width() - m - 1, size.height() - n - 1));
    }
};

TEST(GraphLine, LegendUnitsAndScales)
{
    GraphCase c;
    Rendered r = RenderGraphs(c.data, c.size);
    for (const char *text : {"予定体重", "体　　重", "歩　　数", "kg", "歩"})
        EXPECT_TRUE(r.Has(U(text))) << text;
    // The weight scale (left, blue) and the steps scale (right, pink).
    const PanelText *w65 = r.Find(QStringLiteral(" 65"));
    ASSERT_NE(w65, nullptr);
    EXPECT_EQ(w65->color, c.palette[43]);
    const PanelText *s8000 = r.Find(QStringLiteral("8000"));
    ASSERT_NE(s8000, nullptr);
    EXPECT_EQ(s8000->color, c.palette[44]);
    EXPECT_EQ(s8000->at.x(), c.Plot().right() + 2);
    // The days of April on the time axis, in white.
    EXPECT_TRUE(r.Has(QStringLiteral("30")));
    EXPECT_EQ(r.Find(QStringLiteral("30"))->color, QColor(Qt::white));

    // Unset items: "-未設定-" in the legend, no scale.
    c.data.item1 = 0;
    c.data.item2 = 0;
    r = RenderGraphs(c.data, c.size);
    EXPECT_TRUE(r.Has(U("-未設定-")));
    EXPECT_FALSE(r.Has(QStringLiteral(" 65")));
}

TEST(GraphLine, DottedTargetAndPlannedWeight)
{
    GraphCase c;
    c.data.item2 = 0;
    const Rendered r = RenderGraphs(c.data, c.size);
    const QRect plot = c.Plot();
    const GraphScale scale = ComputeGraphScale(1, 65.0, 60.0, plot.top(), plot.bottom(), 0);
    // The target, 60 kg, as a dotted line across the plot in entry 43.
    const int y = int(ScaleY(scale, 60.0));
    int blue = 0, white = 0;
    for (int x = plot.left() + 30; x < plot.right() - 30; ++x) {
        const QColor px = r.image.pixelColor(x, y);
        blue += px == c.palette[43];
        white += px == QColor(Qt::white);
    }
    EXPECT_GT(blue, 100);
    EXPECT_GT(white, 100);  // dotted, not solid

    // The plan runs from 70 kg on 1 January to 60 kg on 30 June: in April it is a line in
    // entry 48 at the planned weight of the 20th.
    const GraphTimeAxis axis = ComputeGraphTimeAxis(0, "202604", {}, c.days, plot.width() + 1);
    const int px = plot.left() + GraphDayX(axis, QDate(2026, 4, 20));
    const int py = int(ScaleY(scale, PlannedWeight(c.header, QDate(2026, 4, 20))));
    bool orange = false;
    for (int dy = -2; dy <= 2; ++dy)
        orange = orange || r.image.pixelColor(px, py + dy) == c.palette[48];
    EXPECT_TRUE(orange);
}

TEST(GraphLine, ThirtyDaysEndAtTheCalendarDate)
{
    GraphCase c;
    c.data.span = 2;
    c.data.graphKey.clear();
    c.data.calendarDate = QDate(2026, 4, 27);  // a recorded day; 29 days before: 29 March
    c.days.insert(c.days.begin(), PanelDay("20260329", 66.0));
    const Rendered r = RenderGraphs(c.data, c.size);
    const PanelText *interval = r.Find(QStringLiteral("2026/3/29-2026/4/27"));
    ASSERT_NE(interval, nullptr);
    EXPECT_EQ(interval->color, c.palette[44]);
    EXPECT_TRUE(r.Has(QStringLiteral("03/29")));
    EXPECT_TRUE(r.Has(QStringLiteral("04/26")));  // every other day from the first
}

}  // namespace

TEST(GraphLine, TheWeightTrendInASofterShade)
{
    GraphCase c;
    c.data.item2 = 0;
    const QColor blue = c.palette[43];
    const QColor soft((blue.red() + 510) / 3, (blue.green() + 510) / 3, (blue.blue() + 510) / 3);
    auto softPixels = [&](const QImage &image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixelColor(x, y) == soft;
        return n;
    };
    EXPECT_EQ(0, softPixels(RenderGraphs(c.data, c.size).image));
    c.data.trend = true;
    const Rendered r = RenderGraphs(c.data, c.size);
    EXPECT_GT(softPixels(r.image), 50);
    // On the 27th the trend is where the smoothing puts it, well above that day's 60 kg.
    const QRect plot = c.Plot();
    const GraphScale scale = ComputeGraphScale(1, 65.0, 60.0, plot.top(), plot.bottom(), 0);
    const GraphTimeAxis axis = ComputeGraphTimeAxis(0, "202604", {}, c.days, plot.width() + 1);
    const double trend = ComputeWeightTrend(c.days).back().trend;
    EXPECT_GT(trend, 61.5);
    const int px = plot.left() + GraphDayX(axis, QDate(2026, 4, 27), true);
    const int py = int(ScaleY(scale, trend));
    bool found = false;
    for (int dx = -2; dx <= 0; ++dx)
        for (int dy = -2; dy <= 2; ++dy)
            found = found || r.image.pixelColor(px + dx, py + dy) == soft;
    EXPECT_TRUE(found);
}
