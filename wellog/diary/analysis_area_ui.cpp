/*
 * Collects what the panel and graph painters need from the open diary and the window's choices
 * into two plain structs. Header, analysis and day list are stored as pointers, not copies, so the
 * diary and the analysis must outlive the returned struct. The remaining choices are passed on as
 * they come.
 */
#include "wellog/diary/analysis_area_ui.h"

#include "platform/clock.h"
#include "wellog/recording/body_metrics.h"
#include "wellog/recording/weight_trend.h"
#include "wellog/users/diary_set.h"

PanelData MakePanelData(const DiarySet &diary, const AnalysisResult &analysis, const QList<QColor> &palette,
                        int ascent, int selectedLine, bool systemCheck2)
{
    PanelData data;
    data.header = &diary.Header();
    data.analysis = &analysis;
    data.palette = palette;
    data.ascent = ascent;
    data.userOpen = diary.IsOpen();
    data.dayCount = diary.DayCount();
    data.lineSelected = selectedLine >= 0;
    data.systemCheck2 = systemCheck2;
    // The trend texts keep their defaults when no diary is open or once diet_end_shown is set;
    // otherwise one forecast made for today supplies both.
    if (diary.IsOpen() && !diary.Header().diet_end_shown) {
        const DiaryHeader &h = diary.Header();
        const TrendForecast trend = ForecastWeightTrend(diary.Days(), Today(), h.target_weight, h.start_weight);
        data.trendRate = WeeklyRateText(trend);
        data.trendForecast = ForecastText(trend);
    }
    // Without an average weight and an average intake above 0, basalStandard keeps its default and
    // the reference table is not read.
    if (diary.IsOpen() && analysis.weight_avg > 0 && analysis.intake_avg > 0)
        data.basalStandard = BasalMetabolicStandard(diary.Header().sex, diary.Header().age);
    return data;
}

GraphData MakeGraphData(const DiarySet &diary, const QList<QColor> &palette, int ascent, int item1, int item2,
                        int span, const std::string &graphKey, const QDate &calendarDate, bool systemCheck2,
                        int stripHeight)
{
    GraphData data;
    data.header = &diary.Header();
    data.days = &diary.Days();
    data.palette = palette;
    data.ascent = ascent;
    data.item1 = item1;
    data.item2 = item2;
    data.span = span;
    data.graphKey = graphKey;
    data.calendarDate = calendarDate;
    data.systemCheck2 = systemCheck2;
    data.stripHeight = stripHeight;
    return data;
}
