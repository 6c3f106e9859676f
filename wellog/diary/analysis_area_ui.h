#pragma once

#include <string>

#include <QDate>
#include <QList>
#include <QRect>

#include "wellog/diary/panel_renderer.h"

class DiarySet;
class QPainter;

// What the diary window calls to paint its analysis area and its graph area: the data is
// gathered from the open diary and the window's choices, and the renderers do the rest.

// The panels' data for the open diary. selectedLine is the day list's selected line (-1
// for none); the basal metabolism standard is read from the reference table here, so that
// the renderers read nothing themselves.
PanelData MakePanelData(const DiarySet &diary, const AnalysisResult &analysis, const QList<QColor> &palette,
                        int ascent, int selectedLine, bool systemCheck2);

// The graphs' data for the open diary and the window's graph choices.
GraphData MakeGraphData(const DiarySet &diary, const QList<QColor> &palette, int ascent, int item1, int item2,
                        int span, const std::string &graphKey, const QDate &calendarDate, bool systemCheck2,
                        int stripHeight);

// The analysis area of chart kind 0 (report), 1 (radar chart) or 2 (BMI chart).
void PaintAnalysisArea(QPainter &painter, const QRect &area, int chartKind, const PanelData &data);
// The graph area with line graph 1 (left scale) and line graph 2 (right scale).
void PaintLineGraphs(QPainter &painter, const QRect &area, const GraphData &data);
