#pragma once

#include <string>
#include <vector>

#include <QColor>
#include <QDate>
#include <QFont>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include "wellog/diary/analysis.h"
#include "wellog/diary/choice_lists.h"
#include "wellog/resources/palette.h"
#include "wellog/users/diary_file.h"

class QPainter;
struct RadarLayout;

// The renderers of the diary window's analysis area (report, radar chart, BMI chart) and
// of its line graphs. Each draws into the rectangle it is given with the painter it is
// given, from the data handed in and nothing else, so the window, printing and the blog
// images share them.

// Every text a renderer draws, in drawing order, when a log is handed in (the panels'
// tests read it; painting does not need it). With the font and the strikes the box the
// text covers is known.
struct PanelText
{
    QPoint at;      // the top-left corner of the text cell, relative to the rectangle
    QString text;
    QColor color;
    QFont font;
    int strikes = 1;  // drawn this many times, one pixel apart to the right (a bold look)
};
using PanelTextLog = std::vector<PanelText>;

// Where a renderer draws: the window's panel in pixels, or the printed page in units of
// 0.1 mm with the paper's own places, colours and pens.
enum class PanelStyle
{
    Screen,
    Paper,
};

// What the analysis panels show.
struct PanelData
{
    const DiaryHeader *header = nullptr;
    const AnalysisResult *analysis = nullptr;
    QList<QColor> palette;        // the 60 entries of the diary window's palette
    int ascent = 13;              // the window's text height
    bool userOpen = false;
    int dayCount = 0;
    bool lineSelected = false;    // the day list has a selected line
    bool systemCheck2 = false;    // steps energy counts as exercise
    double basalStandard = 0.0;   // kcal per kg and day of the user's sex and age
    PanelStyle style = PanelStyle::Screen;
    bool monochrome = false;      // paper: printed in greys
    // The weight trend's weekly rate and forecast of the target weight, shown in the weight
    // block of the screen's report; empty without enough recent weighings.
    QString trendRate, trendForecast;
};

// Paints the analysis area of the chart kind.
void DrawAnalysisPanel(QPainter &painter, const QRect &area, ChartKind chartKind, const PanelData &data,
                       PanelTextLog *log = nullptr);
void DrawReportPanel(QPainter &painter, const QRect &area, const PanelData &data, PanelTextLog *log = nullptr);
void DrawRadarChart(QPainter &painter, const QRect &area, const PanelData &data, PanelTextLog *log = nullptr);
void DrawBmiChart(QPainter &painter, const QRect &area, const PanelData &data, PanelTextLog *log = nullptr);
// Where the radar chart lies in a panel of this size on screen: its labels decide the room
// left for it.
RadarLayout RadarChartLayout(QSize panel, const PanelData &data);

// What the line graphs show.
struct GraphData
{
    const DiaryHeader *header = nullptr;
    const std::vector<DayRecord> *days = nullptr;
    QList<QColor> palette;
    int ascent = 13;
    int item1 = 0, item2 = 0;  // 0 not set, 1 weight .. 9 evaluation
    int span = kSpanNone;      // a GraphSpan
    std::string graphKey;      // "YYYYMM" (month) or "YYYY" (year)
    QDate calendarDate;        // the day selected in the day list
    bool systemCheck2 = false;
    int stripHeight = 24;      // the top strip: the height of a graph combo box plus 2
    bool trend = false;        // the weight trend over item 1 when it is the weight
    int dotMode = 2;           // 1 a dot at every point, 2 none
    PanelStyle style = PanelStyle::Screen;
    bool monochrome = false;   // paper: printed in greys
};

// Paints the graph area: the strips, the legend, the time axis, and the scale, target and
// line of item 1 (left, blue) and item 2 (right, pink).
void DrawLineGraphs(QPainter &painter, const QRect &area, const GraphData &data, PanelTextLog *log = nullptr);

// Helpers shared by the renderers.
namespace panel {

QColor Entry(const QList<QColor> &palette, int index);
// Draws text with its cell's top-left corner at (x, y), strikes times one pixel apart to the
// right, and logs it once.
void Text(QPainter &painter, PanelTextLog *log, int x, int y, const QString &text, const QColor &color,
          int strikes = 1);
// The same, twice one pixel apart horizontally (the panels' bold look).
void DoubleText(QPainter &painter, PanelTextLog *log, int x, int y, const QString &text, const QColor &color);
// Grey background, sunken bevel, white inside, the spaced title and its three rules.
void DrawFrameAndTitle(QPainter &painter, int v, int P, int ascent, const QString &title, const QList<QColor> &palette,
                       PanelTextLog *log);
QFont GothicFont(int width, int height, bool bold = false);

// The start and end every panel shares. An area of at least 8 x 8 is drawn: the painter
// is moved into it and clipped to it, the frame and title are drawn, and the painter is
// restored when the frame goes. A panel handed no header or analysis shows empty ones.
class Frame
{
public:
    Frame(QPainter &painter, const QRect &area, const PanelData &data, const QString &title, PanelTextLog *log);
    ~Frame();
    Frame(const Frame &) = delete;
    Frame &operator=(const Frame &) = delete;

    bool Drawn() const { return m_drawn; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const DiaryHeader &Header() const { return *m_header; }
    const AnalysisResult &Analysis() const { return *m_analysis; }

private:
    QPainter &m_painter;
    bool m_drawn = false;
    int m_width = 0, m_height = 0;
    const DiaryHeader *m_header;
    const AnalysisResult *m_analysis;
};

}  // namespace panel
