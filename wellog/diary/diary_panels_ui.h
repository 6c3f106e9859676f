#pragma once

#include <QRect>

class DiaryWindow;

// Connects the analysis panels and the line graphs to the diary window: once installed,
// every painting of the window draws the panel of its chart kind beside the day list and
// the graphs of its two graph items under it.
void InstallDiaryPanels();

// Where they go in the window: the analysis panel from (L + 2, 2a + 5), as wide as the
// window less the list and 4, as high as the list plus 4; the graph area from 2a + list
// height + 12 down to 4 pixels above the bottom, 4 pixels in from both sides. The combo
// boxes of both lie over the top band of their area.
QRect AnalysisPanelRect(const DiaryWindow &window);
QRect GraphAreaRect(const DiaryWindow &window);
