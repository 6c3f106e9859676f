#pragma once

#include <string>

#include <QDate>
#include <QList>
#include <QRect>

#include "wellog/diary/panel_renderer.h"

class DiarySet;

// The data of the analysis panels and of the line graphs gathered from the open diary and
// the diary window's choices; DrawAnalysisPanel and DrawLineGraphs paint them.

// The panels' data for the open diary. selectedLine is the day list's selected line (-1
// for none); the basal metabolism standard is read from the reference table here, so that
// the renderers read nothing themselves.
PanelData MakePanelData(const DiarySet &diary, const AnalysisResult &analysis, const QList<QColor> &palette,
                        int ascent, int selectedLine, bool systemCheck2);

// The graphs' data for the open diary and the window's graph choices.
GraphData MakeGraphData(const DiarySet &diary, const QList<QColor> &palette, int ascent, int item1, int item2,
                        int span, const std::string &graphKey, const QDate &calendarDate, bool systemCheck2,
                        int stripHeight);
