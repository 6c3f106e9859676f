#pragma once

class QPainter;
class DiaryWindow;
struct DiaryPanelAreas;

// The diary window's painting of its analysis area: the panel of its chart kind for the
// window's analysis beside the day list, the graphs of its two graph items under it.
void PaintDiaryPanels(QPainter &painter, const DiaryWindow &window, const DiaryPanelAreas &areas);
