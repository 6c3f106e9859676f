/*
 * Paints the page in logical units of 0.1 mm on an area of 1890 by 2772, whatever the device.
 * MakePrintPage comes first and stores the ink table for the chosen mode in the panel and graph
 * data, so the drawing code asks for colours by index and need not know the mode.
 * ApplyPrintMapping then ties the units to the device, and the parts are drawn either one at a
 * time with DrawPagePart, which lets a caller stop in between, or all at once with DrawPrintPage.
 * An optional text log is handed down to the drawing calls.
 */
#include "wellog/output/print_page_renderer.h"

#include <cmath>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "controls/drawing.h"
#include "controls/picture_store.h"
#include "wellog/coaching/evaluation.h"

namespace {

constexpr int u = 21;  // the column unit
constexpr int w = 42;  // the line unit

QFont ArialTitle(int width, int height)
{
    return MakeFont(width, height, QStringLiteral("Arial"), FontBold | FontItalic);
}

QColor Ink(const PrintPage &page, int index)
{
    return panel::Entry(page.panel.palette, index);
}

void DrawHeader(QPainter &painter, const PrintPage &page, PanelTextLog *log)
{
    static const DiaryHeader kNoHeader;
    // Without a header the default values of an empty one are printed, so the layout stays the
    // same.
    const DiaryHeader &h = page.panel.header ? *page.panel.header : kNoHeader;
    FillBox(painter, 2, 54, 16, 180, Ink(page, 0));
    painter.setFont(panel::GothicFont(u, w, true));
    panel::Text(painter, log, 2, 0, QString::fromUtf8(kPrintTitle), Qt::black);
    painter.setFont(panel::GothicFont(18, 36));
    const QStringList lines = PageHeaderLines(h);
    // Three lines come back, at 54, 96 and 138.
    for (int i = 0; i < lines.size(); ++i)
        panel::Text(painter, log, u, 54 + i * w, lines[i], Qt::black);
}

void DrawCharacterBox(QPainter &painter, const PrintPage &page, PanelTextLog *log)
{
    static const DiaryHeader kNoHeader;
    static const AnalysisResult kNoAnalysis;
    const DiaryHeader &h = page.panel.header ? *page.panel.header : kNoHeader;
    const AnalysisResult &a = page.panel.analysis ? *page.panel.analysis : kNoAnalysis;
    painter.setPen(QPen(Ink(page, 0), 10, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::white);
    // The frame is drawn before the weight is looked at, so a page without one shows an empty
    // white box.
    painter.drawRect(QRect(QPoint(1283, 243), QPoint(1890, 1260)));
    painter.setBrush(Qt::NoBrush);
    const CharacterBox box = ComputeCharacterBox(h, a, page.period, page.periodKey);
    // An empty picture name is the sign that there is no analysed weight.
    if (box.picture.isEmpty())
        return;
    const QImage picture = Picture(box.picture);
    // A picture that cannot be loaded is left out and the texts are still printed. It would end at
    // 829, above the first line at 882.
    if (!picture.isNull())
        painter.drawImage(QRect(1297, 252, 577, 577), picture);
    painter.setFont(panel::GothicFont(27, 54));
    for (int i = 0; i < int(box.lines.size()); ++i) {
        const BoxLine &line = box.lines[i];
        // At most four lines come, the last at 1107, which stays above the frame's lower edge at
        // 1260.
        const int y = 882 + 75 * i;
        panel::Text(painter, log, 1302, y, line.text, Ink(page, line.ink));
        // The number falls into the blanks of the text only because both start at the same x in
        // the same font. It is empty for lines without a number.
        panel::Text(painter, log, 1302, y, line.number, Ink(page, 12));
    }
    // The weight, right-aligned, outlined in white so that it reads over the picture.
    painter.setFont(ArialTitle(35, 71));
    // Measured with the font just set, so that the text ends at 1848: a figure 400 wide starts at
    // 1448.
    const int x = 1848 - QFontMetrics(painter.font()).horizontalAdvance(box.figure);
    painter.setPen(Qt::white);
    // Eight white copies, 5 units away on each side and corner, form the outline. The middle
    // position is skipped because the coloured figure goes there, and only that one is given to
    // the log.
    for (int dx = -5; dx <= 5; dx += 5) {
        for (int dy = -5; dy <= 5; dy += 5) {
            if (dx || dy)
                DrawTextAt(painter, x + dx, box.figureTop + dy, box.figure);
        }
    }
    panel::Text(painter, log, x, box.figureTop, box.figure, Ink(page, 6));
}

void DrawReport(QPainter &painter, const PrintPage &page, PanelTextLog *log)
{
    painter.setFont(ArialTitle(u, w));
    const QString title = ReportTitle(page.period, page.periodKey);
    panel::Text(painter, log, 2, 189, title, Qt::black);
    // The period name starts 42 units after the end of the title, which itself begins at 2. The
    // width has to be taken before the font changes.
    const int x = 44 + QFontMetrics(painter.font()).horizontalAdvance(title);
    painter.setFont(panel::GothicFont(u, w));
    panel::Text(painter, log, x, 189, PeriodAnalysisName(page.period), Qt::black);
    DrawReportPanel(painter, QRect(0, 0, 1890, 2772), page.panel, log);
    // Drawn after the report panel, so its white ground covers whatever the panel has painted
    // there.
    DrawCharacterBox(painter, page, log);
}

}  // namespace

QList<QColor> PrintColorTable(bool monochrome)
{
    QList<QColor> table;
    // The table keeps the order of PrintColor, so an index means the same in both. fromRgb ignores
    // the empty top byte and makes the colours opaque.
    for (int i = 0; i < kPrintColorCount; ++i)
        table << QColor::fromRgb(PrintColor(i, monochrome));
    return table;
}

PrintPage MakePrintPage(PanelData panel, GraphData graph, AnalysisPeriod period, const std::string &periodKey,
                        bool monochrome)
{
    PrintPage page;
    const QList<QColor> ink = PrintColorTable(monochrome);
    // Style, mode and palette must be set before the two are moved into the page below.
    panel.style = graph.style = PanelStyle::Paper;
    panel.monochrome = graph.monochrome = monochrome;
    panel.palette = graph.palette = ink;
    page.panel = std::move(panel);
    page.graph = std::move(graph);
    page.period = period;
    page.periodKey = periodKey;
    page.monochrome = monochrome;
    return page;
}

void DrawPagePart(QPainter &painter, const PrintPage &page, PagePart part, PanelTextLog *log)
{
    // Pen, brush and font changes end with the part, so parts do not depend on each other and the
    // mapping set by the caller stays in force.
    painter.save();
    painter.setBackgroundMode(Qt::TransparentMode);
    const QRect pageRect(0, 0, 1890, 2772);
    switch (part) {
    case PagePart::Header:
        DrawHeader(painter, page, log);
        break;
    case PagePart::Report:
        DrawReport(painter, page, log);
        break;
    case PagePart::Radar:
        DrawRadarChart(painter, pageRect, page.panel, log);
        break;
    case PagePart::Graph:
        DrawLineGraphs(painter, pageRect, page.graph, log);
        break;
    }
    painter.restore();
}

void DrawPrintPage(QPainter &painter, const PrintPage &page, PanelTextLog *log)
{
    for (PagePart part : kPageParts)
        DrawPagePart(painter, page, part, log);
}

void ApplyPrintMapping(QPainter &painter, const PrintMapping &mapping, QSizeF printableMm, QSize devicePixels)
{
    // The window is the printable area in 0.1 mm: 200 by 287 mm becomes 2000 by 2870 units. An
    // origin of -20 makes it start 20 units before the page, which moves the page in by that much.
    const QRect window(int(std::lround(mapping.origin.x())), int(std::lround(mapping.origin.y())),
                       std::max(1, int(std::lround(printableMm.width() * 10))),
                       std::max(1, int(std::lround(printableMm.height() * 10))));
    painter.setWindow(window);
    // Only the viewport is multiplied by the zoom, so one unit prints as 0.1 mm times zoom. The
    // lower limit of 1 keeps a zoom of 0 or less from giving an empty or mirrored viewport; the
    // limit on the window above prevents a division by zero.
    painter.setViewport(0, 0, std::max(1, int(std::lround(devicePixels.width() * mapping.zoom))),
                        std::max(1, int(std::lround(devicePixels.height() * mapping.zoom))));
}
