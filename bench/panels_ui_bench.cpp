// Painting the diary window's analysis area and graph area at 1280 x 800: each panel
// alone, the graphs alone, and the full repaint (the panel of a chart kind plus the graphs
// with both items), which must stay within a few milliseconds.

#include <cstdio>

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "controls/drawing.h"
#include "wellog/diary/analysis.h"
#include "wellog/diary/panel_renderer.h"
#include "wellog/resources/palette.h"
#include "wellog/resources/pictures_renderer.h"

namespace {

// The areas of a 1280 x 800 diary window with a text height of 16.
const QRect kPanelArea(362, 68, 914, 474);
const QRect kGraphArea(4, 580, 1272, 216);

struct Fixture
{
    DiaryHeader header;
    std::vector<DayRecord> days;
    AnalysisResult analysis;
    QList<QColor> palette;
    QImage image{1280, 800, QImage::Format_ARGB32_Premultiplied};

    Fixture()
    {
        static int argc = 1;
        static char name[] = "panels_ui_bench";
        static char *argv[] = {name, nullptr};
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static QGuiApplication *app = new QGuiApplication(argc, argv);
        (void)app;
        RegisterFontSubstitutions();
        RegisterProgramPictures();

        header.age = 40;
        header.height_cm = 168;
        header.activity_level = 1;
        header.item_body_fat = header.item_temperature = header.item_condition = header.item_sleep =
            header.item_steps = header.item_meals = header.item_exercise = 1;
        header.start_year = 2026, header.start_month = 1, header.start_day = 1;
        header.end_year = 2026, header.end_month = 12, header.end_day = 31;
        header.period_days = 365;
        header.start_weight = 72;
        header.target_weight = 64;
        header.target_body_fat = 22;
        header.target_intake_kcal = 1900;
        header.target_exercise_kcal = 250;
        header.target_sleep_min = 450;
        header.target_steps = 8000;
        // A year of days, every day recorded.
        QDate date(2026, 1, 1);
        for (int i = 0; i < 365; ++i, date = date.addDays(1)) {
            DayRecord day;
            day.SetDateKey(date.year(), date.month(), date.day());
            day.weight = 72.0 - i * 0.02 + (i % 7) * 0.1;
            day.body_fat = 26.0 - i * 0.01;
            day.temperature = 36.2 + (i % 5) * 0.1;
            day.condition = std::uint8_t(1 + i % 5);
            day.sleep_min = 400 + (i % 6) * 15;
            day.steps = 5000 + (i % 9) * 700;
            day.intake_kcal = 1700 + (i % 8) * 60;
            day.exercise_kcal = (i % 3) * 120;
            days.push_back(day);
        }
        std::string key = "202612";
        analysis = ComputeAnalysis(header, days, int(days.size()) - 1, date, kPeriodMonth, key, false);
        for (const PaletteColor &c : BuildPalette(kDefaultTheme))
            palette.append(QColor(c.r, c.g, c.b));
    }

    PanelData Panel() const
    {
        PanelData d;
        d.header = &header;
        d.analysis = &analysis;
        d.palette = palette;
        d.ascent = 16;
        d.userOpen = true;
        d.dayCount = int(days.size());
        d.lineSelected = true;
        d.basalStandard = 22.3;
        return d;
    }
    GraphData Graphs(int span) const
    {
        GraphData g;
        g.header = &header;
        g.days = &days;
        g.palette = palette;
        g.ascent = 16;
        g.item1 = 1;
        g.item2 = 8;
        g.span = span;
        g.graphKey = span == 0 ? "202612" : "2026";
        g.calendarDate = QDate(2026, 12, 31);
        return g;
    }
};

Fixture &TheFixture()
{
    static Fixture fixture;
    return fixture;
}

void Panel(benchmark::State &state)
{
    Fixture &f = TheFixture();
    const PanelData data = f.Panel();
    for (auto _ : state) {
        QPainter painter(&f.image);
        DrawAnalysisPanel(painter, kPanelArea, ChartKind(state.range(0)), data);
    }
}

void Graphs(benchmark::State &state)
{
    Fixture &f = TheFixture();
    const GraphData data = f.Graphs(int(state.range(0)));
    for (auto _ : state) {
        QPainter painter(&f.image);
        DrawLineGraphs(painter, kGraphArea, data);
    }
}

// The diary window's full repaint: its background, the panel of the chart kind and the
// graphs of a month with weight and steps.
void FullRepaint(benchmark::State &state)
{
    Fixture &f = TheFixture();
    const PanelData panel = f.Panel();
    const GraphData graphs = f.Graphs(int(state.range(1)));
    for (auto _ : state) {
        QPainter painter(&f.image);
        painter.fillRect(f.image.rect(), QColor(212, 208, 200));
        DrawAnalysisPanel(painter, kPanelArea, ChartKind(state.range(0)), panel);
        DrawLineGraphs(painter, kGraphArea, graphs);
    }
}

}  // namespace

// Arguments: chart kind 0 report, 1 radar chart, 2 BMI chart; span 0 month, 1 year, 13 360 days.
BENCHMARK(Panel)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(Graphs)->Arg(0)->Arg(1)->Arg(13)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(FullRepaint)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({0, 13})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
