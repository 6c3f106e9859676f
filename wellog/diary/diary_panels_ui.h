#pragma once

#include "wellog/diary/panel_renderer.h"

class QPainter;
class DiaryWindow;
struct DiaryPanelAreas;

// The data the window's analysis panel and line graphs are drawn from: its analysis, its
// choices and its day list's selection (the blog images draw the same).
PanelData WindowPanelData(const DiaryWindow &window);
GraphData WindowGraphData(const DiaryWindow &window);

// The diary window's painting of its analysis area: the panel of its chart kind for the
// window's analysis beside the day list, the graphs of its two graph items under it.
void PaintDiaryPanels(QPainter &painter, const DiaryWindow &window, const DiaryPanelAreas &areas);
