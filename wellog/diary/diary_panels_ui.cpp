#include "wellog/diary/diary_panels_ui.h"

#include <QComboBox>
#include <QPainter>

#include "controls/drawing.h"
#include "wellog/diary/analysis.h"
#include "wellog/diary/analysis_area_ui.h"
#include "wellog/diary/day_list_widget.h"
#include "wellog/diary/diary_window.h"
#include "wellog/shell/startup.h"
#include "wellog/users/diary_set.h"

QRect AnalysisPanelRect(const DiaryWindow &window)
{
    const int a = window.Ascent();
    const int L = window.ListBaseWidth();
    const int listHeight = window.Layout().list.height();
    return QRect(L + 2, 2 * a + 5, window.width() - L - 4, listHeight + 4);
}

QRect GraphAreaRect(const DiaryWindow &window)
{
    const int a = window.Ascent();
    const int y0 = 2 * a + window.Layout().list.height() + 12;
    return QRect(4, y0, window.width() - 8, window.height() - y0 - 4);
}

void InstallDiaryPanels()
{
    SetDiaryPanelPainter([](QPainter &painter, const DiaryWindow &window, const DiaryPanelAreas &) {
        const bool stepsAsExercise = ProgramSwitches().StepsAsExercise();
        const DiaryChoices &choices = window.Choices();
        const int selected = window.DayList() ? window.DayList()->SelectedLine() : -1;
        const PanelData panel =
            MakePanelData(Diary(), CurrentAnalysis(), window.Colors(), window.Ascent(), selected, stepsAsExercise);
        DrawAnalysisPanel(painter, AnalysisPanelRect(window), choices.chartKind, panel);

        const QRect graphs = GraphAreaRect(window);
        // The sunken edge around the graph area.
        painter.save();
        painter.translate(graphs.left() - 2, graphs.top() - 2);
        PaintSunkenEdge(painter, QSize(graphs.width() + 4, graphs.height() + 4));
        painter.restore();
        const QComboBox *item1 = window.Combo(200);
        const int stripHeight = (item1 ? item1->height() : 20) + 2;
        const QDate date = window.DateBar() ? window.DateBar()->Date() : QDate();
        const GraphData data = MakeGraphData(Diary(), window.Colors(), window.Ascent(), choices.graphItem1,
                                             choices.graphItem2, choices.span, choices.graphKey, date,
                                             stepsAsExercise, stripHeight);
        DrawLineGraphs(painter, graphs, data);
    });
}
