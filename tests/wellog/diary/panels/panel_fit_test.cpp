// Every panel of the diary window keeps its texts inside its rectangle and apart from each
// other, from the smallest main window to a full screen, with a diary whose texts are long.

#include <algorithm>

#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

#include "support/panel_fixture.h"
#include "wellog/diary/panel_geometry.h"
#include "wellog/resources/palette.h"

namespace {

QString U(const char *utf8) { return QString::fromUtf8(utf8); }

// The analysis panel and the graph area the diary window gives inside a main window of
// these sizes, with the toolbar shown or hidden (the window's text height 16, the day list
// with its scroll bar).
struct WindowCase
{
    const char *what;
    QSize panel, graphs;
};
const WindowCase kWindows[] = {
    {"800 x 600", {418, 350}, {784, 125}},
    {"800 x 600, no toolbar", {418, 386}, {784, 143}},
    {"1280 x 800", {898, 484}, {1264, 191}},
    {"1280 x 800, no toolbar", {898, 520}, {1264, 209}},
    {"1920 x 1080", {1538, 670}, {1904, 285}},
    {"1920 x 1080, no toolbar", {1538, 706}, {1904, 303}},
};

// A diary whose texts come out long: large and negative figures, every item switched on,
// a goal date, every target set.
struct LongDiary
{
    DiaryHeader header = PanelHeader();
    AnalysisResult analysis = PanelWeek();
    QList<QColor> palette = DefaultPaletteColors();
    std::vector<DayRecord> days;

    LongDiary()
    {
        header.start_weight = 118.5;
        header.target_weight = 99.5;
        header.start_month = header.start_day = 10;
        header.end_year = 2026;
        header.end_month = header.end_day = 12;
        header.target_intake_kcal = 2400;
        header.target_exercise_kcal = 1200;
        header.target_steps = 12000;
        header.target_body_fat = 25.5;
        analysis.grade = 5;
        analysis.shortfall_text = U("食事と運動と睡眠が少ないです");
        analysis.weight_avg = 123.4;  // above the start: the achievement is negative
        analysis.bmi = 42.7;
        analysis.bmi_class = 3;
        analysis.weight_fit_pct = 177.7;
        analysis.weight_gap_kg = -53.4;
        analysis.body_fat_avg = 38.8;
        analysis.body_fat_fit_pct = 168.7;
        analysis.body_fat_gap = -15.8;
        analysis.body_fat_vs_target = 13.3;
        analysis.intake_avg = 3988;
        analysis.kcal_breakfast_avg = 1200;
        analysis.kcal_lunch_avg = 1288;
        analysis.kcal_dinner_avg = 1400;
        analysis.kcal_snack_avg = 100;
        analysis.breakfast_share = 30;
        analysis.lunch_share = 32;
        analysis.dinner_share = 35;
        analysis.snack_share = 3;
        analysis.intake_pct = 166.2;
        analysis.intake_gap = -1588;
        analysis.exercise_total = 1234;
        analysis.exercise_min_avg = 95;
        analysis.exercise_pct = 102.8;
        analysis.exercise_gap = -34;
        analysis.steps_avg = 23456;
        analysis.steps_kcal_avg = 456;
        analysis.steps_pct = 260.5;  // cut at 200 % in the radar chart
        analysis.temperature_avg = 36.85;
        analysis.sleep_avg_min = 385;
        analysis.sleep_pct = 80.2;
        analysis.sleep_gap_min = -95;
        analysis.condition_avg = 4;
        analysis.condition_pct = 128;
        analysis.score = 125;
        for (int day = 1; day <= 30; ++day) {
            char key[9];
            std::snprintf(key, sizeof key, "202611%02d", day);
            days.push_back(PanelDay(key, 123.4 - day * 0.1));
            DayRecord &d = days.back();
            d.body_fat = 38.0 + day % 3;
            d.intake_kcal = 3000 + day * 40;
            d.exercise_kcal = 900 + day * 20;
            d.steps = 18000 + day * 300;
            d.sleep_min = 360 + day;
            d.temperature = 36.5 + day % 5 * 0.1;
            d.condition = 1 + day % 5;
        }
    }
    PanelData Panel()
    {
        PanelData data = PanelDataFor(header, analysis, palette);
        data.dayCount = int(days.size());
        data.systemCheck2 = true;  // the steps text carries its energy
        data.trendRate = U("1週間で +0.8kg");
        data.trendForecast = U("体重の傾向が目標と逆に向かっています");
        return data;
    }
    GraphData Graphs(int item1, int item2, int span)
    {
        GraphData g;
        g.header = &header;
        g.days = &days;
        g.palette = palette;
        g.ascent = 16;
        g.item1 = item1;
        g.item2 = item2;
        g.span = span;
        g.graphKey = span == kSpanYear ? "2026" : "202611";
        g.calendarDate = QDate(2026, 11, 30);
        g.stripHeight = 24;
        g.systemCheck2 = true;
        return g;
    }
};

// Keeps the picture for a look at it.
void Keep(const Rendered &r, const char *window, const char *what)
{
    QDir().mkpath(QStringLiteral(WELLOG_SHOTS_DIR "/panel_fit"));
    QString name = QString::fromUtf8(window) + QLatin1Char('_') + QString::fromUtf8(what);
    name.remove(QLatin1Char(',')).replace(QLatin1Char(' '), QLatin1Char('_'));
    EXPECT_TRUE(r.image.save(QStringLiteral(WELLOG_SHOTS_DIR "/panel_fit/") + name + QStringLiteral(".png")));
}

QString Describe(const PanelText &t, const QRect &box)
{
    return QStringLiteral("\"%1\" at %2,%3 %4x%5")
        .arg(t.text)
        .arg(box.x())
        .arg(box.y())
        .arg(box.width())
        .arg(box.height());
}

// What keeps the texts from fitting: a text leaving the room, two texts on each other. The
// first text may have a room of its own (a panel's title lies outside its chart).
QStringList FitFaults(const Rendered &r, const QRect &room, const QRect &firstRoom = {})
{
    QStringList faults;
    struct Piece
    {
        std::size_t text;
        QRect box;
    };
    std::vector<Piece> pieces;
    for (std::size_t i = 0; i < r.texts.size(); ++i) {
        for (const QRect &box : InkBoxes(r.texts[i])) {
            if (!(i == 0 && firstRoom.isValid() ? firstRoom : room).contains(box))
                faults << QStringLiteral("outside: ") + Describe(r.texts[i], box);
            pieces.push_back({i, box});
        }
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        for (std::size_t j = i + 1; j < pieces.size(); ++j) {
            if (pieces[i].text != pieces[j].text && pieces[i].box.intersects(pieces[j].box))
                faults << QStringLiteral("overlap: ") + Describe(r.texts[pieces[i].text], pieces[i].box) +
                              QStringLiteral(" and ") + Describe(r.texts[pieces[j].text], pieces[j].box);
        }
    }
    return faults;
}

// The title of a panel stays above the first of the rules under it.
void ExpectTitleClearOfRules(const Rendered &r, const QColor &rule)
{
    ASSERT_FALSE(r.texts.empty());
    const int x = r.image.width() - 8;
    int ruleTop = -1;
    for (int y = 0; y < r.image.height() / 2 && ruleTop < 0; ++y) {
        if (r.image.pixelColor(x, y) == rule)
            ruleTop = y;
    }
    ASSERT_GE(ruleTop, 0);
    int bottom = 0;
    for (const QRect &box : InkBoxes(r.texts.front()))
        bottom = std::max(bottom, box.bottom());
    EXPECT_LT(bottom, ruleTop) << r.texts.front().text.toStdString();
}

TEST(PanelFit, AnalysisPanelsAtEveryWindowSize)
{
    LongDiary diary;
    // Where the texts may go: the white inside the frame, or the chart's box (T = 18 is the
    // title height at the text height 16).
    constexpr int T = 18;
    const struct
    {
        const char *what;
        ChartKind kind;
        QMargins room;
    } kinds[] = {{"report", kChartReport, {2, 2, 2, 2}},
                 {"radar chart", kChartRadar, {8, 3 * T, 8, 5}},
                 {"BMI chart", kChartBmi, {6, 3 * T - 2, 6, 3}}};
    for (const WindowCase &w : kWindows) {
        for (const auto &k : kinds) {
            SCOPED_TRACE(std::string(k.what) + " in " + w.what);
            const Rendered r = RenderPanel(k.kind, diary.Panel(), w.panel);
            Keep(r, w.what, k.what);
            const QRect panel(QPoint(0, 0), w.panel);
            const QStringList faults =
                FitFaults(r, panel.marginsRemoved(k.room), panel.marginsRemoved({2, 2, 2, 2}));
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
            ExpectTitleClearOfRules(r, diary.palette[kThemeB]);
        }
    }
}

TEST(PanelFit, RadarLabelsLieBeyondTheRingsAndTheValues)
{
    LongDiary diary;
    const int n = int(RadarAxes(diary.header, diary.analysis).size());
    // The rings and the outline of the values.
    const QColor lines[] = {diary.palette[kRing150], diary.palette[kRing150 + 1], diary.palette[kRing150 + 2],
                            diary.palette[kOutline]};
    for (const WindowCase &w : kWindows) {
        SCOPED_TRACE(w.what);
        const Rendered r = RenderPanel(kChartRadar, diary.Panel(), w.panel);
        // After the title each axis's name, percentage and mark; no line runs through them.
        ASSERT_GE(int(r.texts.size()), 1 + 3 * n);
        for (int i = 1; i <= 3 * n; ++i) {
            int linePixels = 0;
            for (const QRect &box : InkBoxes(r.texts[i])) {
                for (int y = box.top() - 1; y <= box.bottom() + 1; ++y)
                    for (int x = box.left() - 1; x <= box.right() + 1; ++x)
                        linePixels += std::count(std::begin(lines), std::end(lines), r.image.pixelColor(x, y));
            }
            EXPECT_EQ(linePixels, 0) << r.texts[i].text.toStdString();
        }
    }
}

TEST(PanelFit, LineGraphsAtEveryWindowSize)
{
    LongDiary diary;
    const struct
    {
        const char *what;
        int item1, item2, span;
    } graphs[] = {
        {"steps and intake over 30 days", 8, 3, kSpan30Days},
        {"weight and evaluation over the month", 1, 9, kSpanMonth},
        {"nothing set", 0, 0, kSpanMonth},
        {"body fat and exercise over the year", 2, 4, kSpanYear},
    };
    for (const WindowCase &w : kWindows) {
        for (const auto &g : graphs) {
            SCOPED_TRACE(std::string(g.what) + " in " + w.what);
            const Rendered r = RenderGraphs(diary.Graphs(g.item1, g.item2, g.span), w.graphs);
            if (g.item1 == 8)
                Keep(r, w.what, "line graph");
            const QStringList faults = FitFaults(r, QRect(QPoint(0, 0), w.graphs));
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        }
    }
}

}  // namespace
