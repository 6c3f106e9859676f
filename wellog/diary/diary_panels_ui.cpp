/*
 * Gathers what the analysis panel and the line graphs need from the diary window, the open diary
 * and the program switches, and paints both. The two data functions read the current state on each
 * call and keep nothing, so a repaint is enough after a change.
 */
#include "wellog/diary/diary_panels_ui.h"

#include <QComboBox>
#include <QPainter>

#include "controls/drawing.h"
#include "wellog/diary/analysis.h"
#include "wellog/diary/analysis_area_ui.h"
#include "wellog/diary/day_list_widget.h"
#include "wellog/diary/diary_window.h"
#include "wellog/resources/program_switches.h"
#include "wellog/users/diary_set.h"

PanelData WindowPanelData(const DiaryWindow &window)
{
    // -1 stands for no selection when the window has no list.
    const int selected = window.DayList() ? window.DayList()->SelectedLine() : -1;
    return MakePanelData(Diary(), window.Analysis(), window.Colors(), window.Ascent(), selected,
                         ProgramSwitches().StepsAsExercise());
}

GraphData WindowGraphData(const DiaryWindow &window)
{
    const DiaryChoices &choices = window.Choices();
    const QComboBox *item1 = window.Combo(DiaryWindow::kGraph1);
    // The strip covers the combo boxes lying over the top of the graph area, plus 2 pixels.
    const int stripHeight = (item1 ? item1->height() : 20) + 2;
    const QDate date = window.DateBar() ? window.DateBar()->Date() : QDate();
    GraphData data = MakeGraphData(Diary(), window.Colors(), window.Ascent(), choices.graphItem1, choices.graphItem2,
                                   choices.span, choices.graphKey, date, ProgramSwitches().StepsAsExercise(), stripHeight);
    data.trend = window.TrendShown();
    return data;
}

void PaintDiaryPanels(QPainter &painter, const DiaryWindow &window, const DiaryPanelAreas &areas)
{
    DrawAnalysisPanel(painter, areas.panel, window.Choices().chartKind, WindowPanelData(window));

    const QRect &graphs = areas.graphs;
    // The sunken edge around the graph area.
    painter.save();
    // The edge is painted from the origin, so the painter moves 2 pixels out and the size grows by
    // 4.
    painter.translate(graphs.left() - 2, graphs.top() - 2);
    PaintSunkenEdge(painter, QSize(graphs.width() + 4, graphs.height() + 4));
    painter.restore();
    DrawLineGraphs(painter, graphs, WindowGraphData(window));
}
