#pragma once

#include <vector>

#include <QImage>
#include <QList>
#include <QColor>
#include <QRect>

#include "wellog/diary/analysis.h"
#include "wellog/diary/panel_renderer.h"
#include "wellog/users/diary_file.h"

// Small fixtures of the panels' tests: a header with every item on and round targets, the
// default palette, and rendering into an image with the texts logged.

// The sample header of the model's tests, aged 40, with a plan ending on 30 June 2026.
DiaryHeader PanelHeader();
// The panels' data of an open diary of seven days with a selected line.
PanelData PanelDataFor(const DiaryHeader &header, const AnalysisResult &analysis, const QList<QColor> &palette);
// A week of 65 kg against a plan from 70 to 60 kg, with every measure recorded, above and
// below its targets.
AnalysisResult PanelWeek();
QList<QColor> DefaultPaletteColors();
DayRecord PanelDay(const char *dateKey, double weight);

struct Rendered
{
    QImage image;
    PanelTextLog texts;
    // The first logged text that contains the needle; nullptr when none does.
    const PanelText *Find(const QString &needle) const;
    bool Has(const QString &needle) const { return Find(needle) != nullptr; }
};

// The boxes the ink of a logged text covers, one for each run of characters between blanks
// (a text may leave blanks for another to fill), each widened by its extra strikes.
std::vector<QRect> InkBoxes(const PanelText &text);

Rendered RenderPanel(ChartKind chartKind, const PanelData &data, QSize size);
Rendered RenderGraphs(const GraphData &data, QSize size);
