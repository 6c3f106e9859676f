#pragma once

#include <string>

#include <QSize>
#include <QSizeF>

#include "wellog/diary/analysis.h"
#include "wellog/diary/panel_renderer.h"
#include "wellog/output/print_layout.h"

class QPainter;

// The printed page of the analysis: the header, the report with the character box, the
// radar chart and the line graph, drawn in logical units of 0.1 mm from the page's top
// left. The panels are the diary window's renderers in their paper style.

struct PrintPage
{
    PanelData panel;  // paper style, the print colour table as palette
    GraphData graph;  // likewise
    AnalysisPeriod period = kPeriodDay;
    std::string periodKey;
    bool monochrome = false;
};

// The print colour table of a colour mode as the paper renderers' palette.
QList<QColor> PrintColorTable(bool monochrome);

// The page's data from the panels' screen data: the paper style and the print colours of
// the colour mode replace the screen's.
PrintPage MakePrintPage(PanelData panel, GraphData graph, AnalysisPeriod period, const std::string &periodKey,
                        bool monochrome);

// The parts of the page in drawing order; the print job lets the user cancel between them.
enum class PagePart
{
    Header,
    Report,
    Radar,
    Graph,
};
inline constexpr PagePart kPageParts[] = {PagePart::Header, PagePart::Report, PagePart::Radar, PagePart::Graph};
void DrawPagePart(QPainter &painter, const PrintPage &page, PagePart part, PanelTextLog *log = nullptr);
void DrawPrintPage(QPainter &painter, const PrintPage &page, PanelTextLog *log = nullptr);

// Sets the painter's window and viewport so that one logical unit is 0.1 mm times the
// mapping's zoom on a device of devicePixels over a printable area of printableMm.
void ApplyPrintMapping(QPainter &painter, const PrintMapping &mapping, QSizeF printableMm, QSize devicePixels);
