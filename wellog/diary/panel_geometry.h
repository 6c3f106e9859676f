#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QDate>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include "wellog/diary/analysis.h"
#include "wellog/diary/choice_lists.h"
#include "wellog/resources/palette.h"
#include "wellog/users/diary_file.h"

// The plain geometry of the analysis panels (report, radar chart, BMI chart) and of the
// line graphs: sizes, scales, positions and the values shown, computed without painting
// so that the screen, printing and the blog images place everything alike.

// ---- Panel frame and title (shared by the three panels) ----

// Title font width t from the window's text height a; the title is t wide and T = 2t high.
int PanelTitleWidth(int ascent);

// ---- Report ----

struct ReportLayout
{
    // The fixed sizes: the bar along the left edge, the blocks right of it with their
    // pictures, and the rule under each block.
    static constexpr int kBarLeft = 5;
    static constexpr int kIndent = 16;  // where the blocks' texts, pictures and rules start
    static constexpr int kBarRight = kIndent - 3;
    static constexpr int kPictureSide = 48;
    static constexpr int kPictureIndent = kPictureSide + 6;  // of the columns while pictures show
    static constexpr int kRuleHeight = 2;
    // The body font is narrowed down to this width while its rows would not fit the
    // panel's width; texts still too long are cut short with an ellipsis.
    static constexpr int kSmallestFontWidth = 5;
    static constexpr int kRightMargin = 4;  // the rules and texts end this far from the right edge

    int width = 0, height = 0;            // of the panel
    int titleWidth = 0, titleHeight = 0;  // of the title font
    double scale = 1.0;                   // of the body
    bool pictures = false;                // block pictures shown
    int raise = 0;                        // the progress line is raised by this much
    int fontWidth = 0;                    // of the body font, which is twice as high
    int pitch = 0;                        // from one row to the next
    int blockGap = 0;                     // the room between blocks
    int blockStride = 0;                  // from a block's last row to the next block's first
    int ruleOffset = 0;                   // of the rule below a block's last row
    int columnIndent = 0;                 // of the columns, kPictureIndent while pictures show
    int x1 = 0, x2 = 0, x3 = 0;           // block columns
    int c1 = 0, c2 = 0, c3 = 0;           // columns of the temperature, sleep and condition row
    int top = 0;                          // the first row of the evaluation
    int rows = 18;                        // of the body; 19 with the weight trend's row
};

// zerosWidth(f) gives the width of 52 characters "0" in the body font f wide and 2f high.
ReportLayout ComputeReportLayout(int width, int height, int ascent, const std::function<int(int f)> &zerosWidth);
// The same layout with the narrower body font f wide.
ReportLayout NarrowedReportLayout(const ReportLayout &layout, int fontWidth);

// The report on the printed page, in units of 0.1 mm: rows 42 apart from y 243, the
// columns at 21, 483 and 903, a blank line between blocks and the rule 63 below a
// block's last row, rules and texts reaching to x 1256. No pictures, nothing scaled.
ReportLayout PaperReportLayout();
// The same layout with one more row, for the weight trend: the gaps between the blocks shrink.
ReportLayout WithTrendRow(const ReportLayout &layout);

// The colour of a rated value: above target over 100, below target under 100, normal
// text at exactly 100.
PaletteRole RatedColor(double pct);

// The achievement towards the goal weight of the progress sentence, in percent. A start
// weight equal to the goal gives 0 rather than a division by zero.
double GoalAchievement(double current, double startWeight, double targetWeight);

// ---- Radar chart ----

struct RadarAxis
{
    int axis = 0;      // 0 weight .. 7 evaluation
    QString name;      // "体重" ..
    double value = 0;  // percent
};
// The axes present for the header's input items, in their fixed order.
std::vector<RadarAxis> RadarAxes(const DiaryHeader &header, const AnalysisResult &analysis);

struct RadarMark
{
    QString text;  // "●", "▲", "×"
    PaletteRole color = kMarkGood;
};
RadarMark RateRadarValue(double value);

struct RadarLayout
{
    double s = 1.0;
    int f = 0;           // font width (height 2f), or 7 x 14 when fallback is set
    bool fallback = false;
    int cx = 0, cy = 0;  // centre
    int radius = 0;      // the 150 percent ring
};
// zerosWidth(f) is the width of 48 characters "0" in the f x 2f font.
RadarLayout ComputeRadarLayout(int v, int P, int ascent, int axisCount, const std::function<int(int f)> &zerosWidth);
// The point at distance r on axis k of n (the first points up, the others follow clockwise).
void RadarPoint(const RadarLayout &layout, int k, int n, double r, int &x, int &y);
// The top-left corner of the label of axis k of n, sized size: the label lies outside the
// point at distance r, on the far side of it from the centre.
QPoint RadarLabelAt(const RadarLayout &layout, int k, int n, double r, QSize size);
// The values are drawn up to this percentage; beyond it they are cut.
constexpr double kRadarLargestValue = 200.0;
// The label of an axis: its size, and how far out it lies in radii (1 at the outer ring,
// further when the axis's value lies beyond it).
struct RadarLabelRoom
{
    QSize size;
    double reach = 1.0;
};
RadarLabelRoom RadarLabelRoomOf(QSize size, double value);
// Centres and sizes the chart inside box so that the labels lie beyond the outer ring and
// the axes' values, a gap away from them, inside box and clear of the legend. Nothing
// changes when no radius of at least kSmallestRadarRadius fits.
constexpr int kSmallestRadarRadius = 10;
constexpr int kRadarLabelGap = 6;  // clear of the outline's 4-pixel pen and its mitred corners
void FitRadarLayout(RadarLayout &layout, const QRect &box, const std::vector<RadarLabelRoom> &labels,
                    const QRect &legend);
// Where the label of axis k of n lies in the fitted layout.
QPoint RadarLabelAt(const RadarLayout &layout, int k, int n, const RadarLabelRoom &label);

// ---- BMI chart ----

struct BmiLayout
{
    double s = 1.0;
    int f = 0;
    bool fallback = false;  // 7 x 14, s = 0.9
    int left = 0, top = 0, right = 0, bottom = 0;
    int Nw = 0, Nh = 0;
    int heightBase = 0;  // B, cm
    int weightBase = 0;  // O, kg
};
// showWeight: a line of the day list is selected and records exist; userOpen: a user is open.
BmiLayout ComputeBmiLayout(int v, int P, int ascent, double heightCm, double weightAvg, bool showWeight, bool userOpen,
                           const std::function<int(int f)> &zerosWidth);
// Weight in kg on the curve of BMI b at height x cm, less the weight base.
int BmiCurveWeight(const BmiLayout &layout, int heightCm, double bmi);
// The marker of the height and the weight; m is the width of "000" in the chart's font.
void BmiMarker(const BmiLayout &layout, double heightCm, double weightAvg, int m, int &x, int &y);

// ---- Line graphs ----

// The value of a day for a graph item (1 weight .. 9 evaluation); 0 or less is no value.
double GraphItemValue(const DiaryHeader &header, const DayRecord &day, int item, bool systemCheck2);
// The target of an item, 0 when it has none.
double GraphItemTarget(const DiaryHeader &header, int item);
// The unit text of an item ("kg" ..); item 0 gives "評　　価".
QString GraphItemUnit(int item);

// Index of the day before the first of each month in the year (January 1 is day 0).
int MonthTableEntry(int year, int month);
int DaysInGraphMonth(int year, int month);  // February has 29 days in every year divisible by 4
int DaysInGraphYear(int year);

// The days the time axis shows: the month of the graph key, the year of the graph key, or
// the last 30 x (span - 1) days.
struct GraphTimeAxis
{
    int span = kSpanNone;
    int dayCount = 0;        // D, Y + 2 indices for the year, S
    double K = 0;            // pixels per day
    QDate first;             // first shown day (month: the 1st, year: 1 January, days: F)
    QDate last;              // last shown day
    int year = 0, month = 0; // of the graph key
    bool valid = false;
};
// t is the time scale width (picture width less both scale strips).
GraphTimeAxis ComputeGraphTimeAxis(int span, const std::string &graphKey, const QDate &calendarDate,
                                   const std::vector<DayRecord> &days, int t);
// The x of a date on the axis relative to the plot's left edge, or -1 when it is not shown.
// plotted: the x of a data point (the year span shifts by one day).
int GraphDayX(const GraphTimeAxis &axis, const QDate &date, bool plotted = true);
// The records the axis shows, as indices into days, in order.
std::vector<int> ShownRecords(const GraphTimeAxis &axis, const std::vector<DayRecord> &days);

struct GraphTick
{
    int x = 0;          // relative to the plot's left edge
    int length = 5;
    QString label;      // empty: tick only
};
// paper: the printed page's ticks (21 and 42 units long) and day labels "%d/%d".
std::vector<GraphTick> GraphTimeTicks(const GraphTimeAxis &axis, bool paper = false);

struct ScaleLabel
{
    double value = 0;
    double y = 0;
    QString text;
    bool drawn = false;  // far enough below the top to be drawn
};
struct GraphScale
{
    double s = 0;         // pixels per step unit as the table states it
    double pixelsPerUnit = 0;
    double refValue = 0, refY = 0;
    int labelHeight = 12, labelWidth = 6;
    std::vector<ScaleLabel> labels;
    bool valid = false;
};
// The scale of an item from its largest and smallest value over the plot from top to
// bottom; side 0 is the left scale, 1 the right one (their formats differ).
GraphScale ComputeGraphScale(int item, double maxValue, double minValue, int top, int bottom, int side);
// The same scale on the printed page (0.1 mm): the first candidate further down, every
// round candidate labelled, labels and ticks 15 units below their candidate, the right
// scale topped at its largest value x 1.05.
GraphScale ComputePaperGraphScale(int item, double maxValue, double minValue, int top, int bottom, int side);
double ScaleY(const GraphScale &scale, double value);

// The planned weight of a date by the diet plan of the header.
double PlannedWeight(const DiaryHeader &header, const QDate &date);
QDate DietStartDate(const DiaryHeader &header);
QDate DietEndDate(const DiaryHeader &header);
// The planned-weight line: the first shown day not before the start and the first not before
// the end (the last shown day when none); false when the line has no start on the axis.
bool PlannedWeightEnds(const DiaryHeader &header, const GraphTimeAxis &axis, QDate &from, QDate &to);
