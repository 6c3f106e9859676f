/*
 * Draws the line graph of one or two diary items over a month, a year or a run of days, on the
 * screen panel or the printed page. DrawLineGraphs is the way in: it passes the paper style to
 * DrawPaperLineGraph and draws the screen style itself. Both compute a time axis first, then pick
 * the shown records, and for each side that has values compute a scale and draw labels, target,
 * planned weight and line in that order. Records travel as indices into the day list, and a value
 * of zero or less counts as not recorded.
 */
#include <algorithm>
#include <optional>

#include <QFontMetrics>
#include <QPainter>

#include "controls/drawing.h"
#include "wellog/diary/choice_lists.h"
#include "wellog/diary/panel_geometry.h"
#include "wellog/diary/panel_renderer.h"
#include "wellog/recording/weight_trend.h"
#include "wellog/resources/palette.h"

using panel::DoubleText;
using panel::Entry;

namespace {

// Splits a key laid out as YYYYMMDD, so "20070204" gives 2007, 2 and 4. The key must have at least
// eight characters, because the positions are read without a length check.
QDate DateOf(const DayRecord &day)
{
    const std::string_view key = day.DateKey();
    auto number = [&](std::size_t from, std::size_t count) {
        int value = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            // A character that is not a digit turns the whole number into -1; as a month or a day
            // that makes the QDate invalid.
            if (key[i] < '0' || key[i] > '9')
                return -1;
            value = value * 10 + (key[i] - '0');
        }
        return value;
    };
    return QDate(number(0, 4), number(4, 2), number(6, 2));
}

// The coloured frame comes from two filled shapes: the outer one in the item's colour, then a
// white one inset by 2 on each side. The legend font stays set on the painter, so callers must
// choose their own font before they draw more text.
void LegendBox(QPainter &painter, PanelTextLog *log, const QRect &outer, const QString &text, int sampleFrom,
               int sampleTo, int p, const QColor &color)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(outer, 2.5, 2.5);
    const QRect inner = outer.adjusted(2, 2, -2, -2);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(inner, 2.5, 2.5);
    painter.setBrush(Qt::NoBrush);
    painter.setFont(panel::GothicFont(6, 12, true));
    const QFontMetrics fm(painter.font());
    const int y = inner.top() + (inner.height() - fm.height()) / 2;
    panel::Text(painter, log, inner.left() + 2, y, text, color);
    // Lines on two adjacent rows thicken the sample, in keeping with the pen of width 2 that draws
    // the items themselves.
    Line(painter, sampleFrom, p / 2, sampleTo, p / 2, color);
    Line(painter, sampleFrom, p / 2 - 1, sampleTo, p / 2 - 1, color);
}

// max and min carry a meaning only while any is true; without a recorded value both stay 0.
struct ItemRange
{
    double max = 0, min = 0;
    bool any = false;
};

// Scans the records that shown points at. Values of 0, 62.5 and 61.8 give max 62.5 and min 61.8,
// since the 0 is passed over as missing.
ItemRange RangeOf(const GraphData &data, const std::vector<int> &shown, int item)
{
    ItemRange range;
    for (int index : shown) {
        const double value = GraphItemValue(*data.header, (*data.days)[index], item, data.systemCheck2);
        if (value <= 0)
            continue;
        // The first value seeds both ends. Starting from the default 0 would pin min at 0, because
        // the values that get here are positive.
        if (!range.any) {
            range.max = range.min = value;
            range.any = true;
        } else {
            range.max = std::max(range.max, value);
            range.min = std::min(range.min, value);
        }
    }
    return range;
}

// The items that draw: set, on a valid axis, with a value among the shown records.
struct GraphSide
{
    int side = 0;  // 0 item 1 on the left, 1 item 2 on the right
    int item = 0;
    ItemRange range;
};
// Side 0 comes before side 1 in the result, so item 2 is drawn over item 1 where they cross. An
// invalid axis gives an empty list, which makes the callers' item loops do nothing.
std::vector<GraphSide> DrawnSides(const GraphData &g, const GraphTimeAxis &axis, const std::vector<int> &shown)
{
    std::vector<GraphSide> sides;
    const int items[2] = {g.item1, g.item2};
    for (int side = 0; side < 2; ++side) {
        if (items[side] <= 0 || !axis.valid)
            continue;
        const ItemRange range = RangeOf(g, shown, items[side]);
        if (range.any)
            sides.push_back({side, items[side], range});
    }
    return sides;
}

// The points of an item's line: every shown record with a value, at the x of its day
// from the plot's left edge and the y of the scale.
std::vector<QPoint> ItemPoints(const GraphData &g, const GraphTimeAxis &axis, const GraphScale &scale,
                               const std::vector<int> &shown, int item, int left)
{
    std::vector<QPoint> points;
    for (int index : shown) {
        const DayRecord &day = (*g.days)[index];
        const double value = GraphItemValue(*g.header, day, item, g.systemCheck2);
        // A skipped record leaves no gap: the callers join consecutive points, so the line runs
        // straight from the day before the hole to the day after it.
        if (value <= 0)
            continue;
        const int x = GraphDayX(axis, DateOf(day), true);
        // A negative x means that the day has no place on this axis.
        if (x < 0)
            continue;
        points.emplace_back(left + x, int(ScaleY(scale, value)));
    }
    return points;
}

// The planned-weight line from its first to its last shown day; false when it has none.
bool PlannedLine(const GraphData &g, const GraphTimeAxis &axis, const GraphScale &scale, int left, QPoint &from,
                 QPoint &to)
{
    // Only the two ends are computed and the caller joins them with one straight line. from and to
    // are left untouched when the result is false.
    QDate first, last;
    if (!PlannedWeightEnds(*g.header, axis, first, last))
        return false;
    auto planX = [&](const QDate &date) {
        // In the year span the x follows from the day of the year: 1 January lands 18 to the right
        // of the plot's left edge, and each further day adds axis.K before the sum is cut to a
        // whole number.
        if (axis.span == kSpanYear)
            return left + 18 + int((date.dayOfYear() - 1) * axis.K);
        return left + GraphDayX(axis, date);
    };
    from = QPoint(planX(first), int(ScaleY(scale, PlannedWeight(*g.header, first))));
    to = QPoint(planX(last), int(ScaleY(scale, PlannedWeight(*g.header, last))));
    return true;
}

// The weight trend over the shown days, in a softer shade of the weight's colour.
void DrawTrendLine(QPainter &painter, const GraphData &g, const GraphTimeAxis &axis, const GraphScale &scale, int left,
                   const QColor &color)
{
    // One part colour to two parts white. A colour of (42, 35, 201) becomes (184, 181, 237), light
    // enough for the item's own line to stand out on top of it.
    const QColor soft((color.red() + 2 * 255) / 3, (color.green() + 2 * 255) / 3, (color.blue() + 2 * 255) / 3);
    painter.setPen(QPen(soft, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    std::optional<QPoint> previous;
    // The trend is computed from the whole day list and cut to the axis afterwards, so earlier
    // records are part of its input even when they are not shown.
    for (const TrendPoint &p : ComputeWeightTrend(*g.days)) {
        const int x = GraphDayX(axis, p.date, true);
        if (x < 0)
            continue;
        const QPoint point(left + x, int(ScaleY(scale, p.trend)));
        if (previous)
            painter.drawLine(*previous, point);
        // previous moves only on points that were placed, so days off the axis neither start nor
        // break the line.
        previous = point;
    }
}

// Decides by how crowded the days are: a month and the spans of 30 to 120 days have room for round
// dots, while the year and the longer spans get single points.
bool BigDots(int span)
{
    return span == kSpanMonth || (span >= kSpan30Days && span <= kSpan120Days);
}

GraphData WithDefaults(const GraphData &data)
{
    static const DiaryHeader kNoHeader;
    static const std::vector<DayRecord> kNoDays;
    GraphData g = data;
    if (!g.header)
        g.header = &kNoHeader;
    if (!g.days)
        g.days = &kNoDays;
    return g;
}

// The graph on the printed page (0.1 mm, the page's own places): palette is the print
// colour table; in monochrome the items' lines differ by their dashes.
void DrawPaperLineGraph(QPainter &painter, const QRect &area, const GraphData &data, PanelTextLog *log)
{
    // Of area only the top left corner is used here; all places below are fixed page coordinates
    // relative to it.
    const GraphData g = WithDefaults(data);
    const QList<QColor> &ink = g.palette;
    constexpr int kLine = 6;  // the width of the graph's lines
    painter.save();
    painter.translate(area.topLeft());
    painter.setBackgroundMode(Qt::TransparentMode);

    // The axis is needed this early because the title takes its year and month from it. The width
    // of 1701 is that of the plot, 1806 less 105.
    const GraphTimeAxis monthly = ComputeGraphTimeAxis(g.span, g.graphKey, g.calendarDate, *g.days, 1701);
    QString title = QStringLiteral("LineGraph");
    if (g.span == kSpanMonth)
        title = QString::asprintf("LineGraph %4d/%02d", monthly.year, monthly.month);
    else if (g.span == kSpanYear)
        title = QString::asprintf("LineGraph %02d", monthly.year);
    else if (g.span >= kSpan30Days && g.span <= kSpan360Days)
        title = QString::asprintf("LineGraph %ddays", 30 * (g.span - 1));
    painter.setFont(MakeFont(21, 42, QStringLiteral("Arial"), FontBold | FontItalic));
    panel::Text(painter, log, 2, 2004, title, Qt::black);
    painter.setPen(QPen(Entry(ink, 0), 10, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::white);
    painter.drawRect(QRect(QPoint(7, 2057), QPoint(1890, 2730)));
    painter.setBrush(Qt::NoBrush);
    // The title lies above this region and the frame's outer edge reaches beyond it, so both must
    // be drawn before the clip is set.
    painter.setClipRect(QRect(QPoint(8, 2058), QPoint(1882, 2722)));

    const QRect R(QPoint(105, 2058), QPoint(1806, 2688));
    const int t = 1701;
    painter.setFont(panel::GothicFont(21, 42));
    // fm measures the font set just above, which has to stay current through the units, the legend
    // and the tick labels. The item loop later switches to a smaller font with metrics of its own.
    const QFontMetrics fm(painter.font());
    // A unit wider than its box (the placeholder of an unset item) is left out.
    auto centredIn = [&](const QRect &box, const QString &text) {
        if (fm.horizontalAdvance(text) > box.width())
            return;
        panel::Text(painter, log, box.left() + (box.width() - fm.horizontalAdvance(text)) / 2,
                    box.top() + (box.height() - fm.height()) / 2, text, Qt::black);
    };
    centredIn(QRect(QPoint(0, 2079), QPoint(84, 2121)), GraphItemUnit(g.item1));
    centredIn(QRect(QPoint(1806, 2079), QPoint(1890, 2121)), GraphItemUnit(g.item2));

    // Item 1 dotted and item 2 dash-dotted on grey paper.
    auto itemPen = [&](int side) {
        // Two greys may be hard to tell apart on paper, so monochrome relies on the line style; in
        // colour both items are solid.
        const Qt::PenStyle style = !g.monochrome ? Qt::SolidLine : side == 0 ? Qt::DotLine : Qt::DashDotLine;
        return QPen(Entry(ink, 7 + side), kLine, style, Qt::RoundCap, Qt::RoundJoin);
    };
    const QPen planPen(Entry(ink, 6), kLine, Qt::SolidLine, Qt::RoundCap);
    auto legend = [&](int textX, const QString &text, int from, int to, const QPen &pen, const QColor &fill) {
        // The text is centred in a row 42 high that starts at 2079. The middle of that row is
        // 2100, which is where the sample line and its two end dots go.
        panel::Text(painter, log, textX, 2079 + (42 - fm.height()) / 2, text, Qt::black);
        painter.setPen(pen);
        painter.drawLine(from, 2100, to, 2100);
        painter.setPen(QPen(fill, 1));
        painter.setBrush(fill);
        painter.drawEllipse(QPoint(from, 2100), 5, 5);
        painter.drawEllipse(QPoint(to, 2100), 5, 5);
        painter.setBrush(Qt::NoBrush);
    };
    legend(840, QString::fromUtf8("予定体重"), 1029, 1134, planPen, Entry(ink, 6));
    legend(1155, GraphItemName(g.item1), 1344, 1449, itemPen(0), Entry(ink, 7));
    legend(1470, GraphItemName(g.item2), 1659, 1764, itemPen(1), Entry(ink, 8));

    // The time axis: the day spans spread their days over the whole width.
    GraphTimeAxis axis = monthly;
    // The day width must be replaced before the ticks, the today line and the points are placed,
    // since they all work from this axis. For 30 days it is 1701 / 30 = 56.7; the cast to double
    // keeps the fraction, and a whole 56 would end the last day 21 short of the edge.
    if (axis.valid && axis.span >= kSpan30Days)
        axis.K = double(t) / axis.dayCount;
    if (axis.valid) {
        for (const GraphTick &tick : GraphTimeTicks(axis, true)) {
            const int x = R.left() + tick.x;
            painter.fillRect(QRect(QPoint(x, R.bottom() - tick.length), QPoint(x, R.bottom() + 1)), Qt::black);
            if (!tick.label.isEmpty())
                panel::Text(painter, log, x - fm.horizontalAdvance(tick.label) / 2, R.bottom(), tick.label, Qt::black);
        }
        const int todayX = GraphDayX(axis, g.calendarDate, false);
        // A negative x means today is outside the shown time, and no line is drawn.
        if (todayX >= 0) {
            painter.setPen(QPen(Entry(ink, 0), kLine, Qt::DotLine, Qt::FlatCap));
            // The line starts at 2142, clear of the legend row that ends at 2121, and stops 42
            // above the time axis.
            painter.drawLine(R.left() + todayX, R.top() + 84, R.left() + todayX, R.bottom() - 42);
        }
    }

    const std::vector<int> shown = ShownRecords(axis, *g.days);
    for (const auto &[side, item, range] : DrawnSides(g, axis, shown)) {
        // Each side has its own scale from its own range, so the heights of the two lines can't be
        // compared with each other.
        const GraphScale scale = ComputePaperGraphScale(item, range.max, range.min, R.top(), R.bottom(), side);
        if (!scale.valid)
            continue;
        painter.setFont(panel::GothicFont(15, 21));
        const QFontMetrics lfm(painter.font());
        for (const ScaleLabel &label : scale.labels) {
            if (!label.drawn)
                continue;
            const int y = int(label.y);
            const int ty = y - lfm.height() / 2;
            // Left labels are right-aligned to end at 84, where their tick begins and runs to the
            // plot edge at 105. On the right the ticks lie inside the plot, from 1785 to 1806, and
            // the labels start at the edge.
            if (side == 0) {
                panel::Text(painter, log, 84 - lfm.horizontalAdvance(label.text), ty, label.text, Qt::black);
                painter.fillRect(QRect(QPoint(84, y), QPoint(105, y)), Qt::black);
            } else {
                panel::Text(painter, log, 1806, ty, label.text, Qt::black);
                painter.fillRect(QRect(QPoint(1785, y), QPoint(1806, y)), Qt::black);
            }
        }
        const QPen pen = itemPen(side);
        const double target = GraphItemTarget(*g.header, item);
        if (target > 0) {
            const int y = int(ScaleY(scale, target));
            // y grows downwards, so this accepts a target from refY down to just above the bottom
            // edge. A target outside is left out rather than moved to the border.
            if (y >= int(scale.refY) && y < R.bottom()) {
                painter.setPen(pen);
                painter.drawLine(R.left() - 1, y, R.right() + 1, y);
            }
        }
        QPoint from, to;
        // Item 1 is the body weight, the one item whose scale suits planned weights. It can be on
        // either side.
        if (item == 1 && PlannedLine(g, axis, scale, R.left(), from, to)) {
            painter.setPen(planPen);
            painter.drawLine(from, to);
        }
        const std::vector<QPoint> points = ItemPoints(g, axis, scale, shown, item, R.left());
        painter.setPen(pen);
        // The whole line is drawn before the dots, so no segment crosses a dot that is already in
        // place.
        for (std::size_t i = 1; i < points.size(); ++i)
            painter.drawLine(points[i - 1], points[i]);
        const QColor fill = Entry(ink, 7 + side);
        painter.setPen(QPen(Entry(ink, side == 0 ? 2 : 4), 1));
        painter.setBrush(fill);
        for (const QPoint &point : points) {
            if (BigDots(axis.span))
                painter.drawEllipse(point, 5, 5);
            else
                painter.fillRect(QRect(point, QSize(1, 1)), fill);
        }
        painter.setBrush(Qt::NoBrush);
    }
    painter.restore();
}

}  // namespace

// The paper style is chosen before the size check because its layout doesn't depend on the size of
// area. The screen style derives its layout from the panel's size and font, and leaves a panel
// under 40 by 20 untouched.
void DrawLineGraphs(QPainter &painter, const QRect &area, const GraphData &data, PanelTextLog *log)
{
    if (data.style == PanelStyle::Paper) {
        DrawPaperLineGraph(painter, area, data, log);
        return;
    }
    if (area.width() < 40 || area.height() < 20)
        return;
    const GraphData g = WithDefaults(data);
    const QList<QColor> &pal = g.palette;
    const int d = area.width(), e = area.height(), a = g.ascent, p = g.stripHeight;

    painter.save();
    painter.translate(area.topLeft());
    painter.setClipRect(0, 0, d, e);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setRenderHint(QPainter::Antialiasing, false);

    const QFontMetrics base(panel::GothicFont(8, 16));
    // The side strips are as wide as three digits and the bottom strip is as high as one text
    // line, so the plot shrinks as the font grows.
    const int m = base.horizontalAdvance(QStringLiteral("000"));
    const int n = base.height();
    const QColor strip = Entry(pal, kThemeA);
    painter.fillRect(0, 0, d, e, Qt::white);
    FillBox(painter, 0, 0, m, e, strip);
    FillBox(painter, 0, e - n, d, e, strip);
    FillBox(painter, d - m, 0, d, e, strip);
    FillBox(painter, 0, 0, d, p, strip);

    const QColor color1 = Entry(pal, kBelowTarget), color2 = Entry(pal, kAboveTarget), planColor = Entry(pal, kProgressInk);
    // The three boxes are placed from the right in units of the ascent, each 6 wide with a gap of
    // 1. With d = 600, a = 12 and m = 24 they cover 336 to 407, 420 to 491 and 504 to 575.
    LegendBox(painter, log, QRect(QPoint(d - 20 * a - m, 3), QPoint(d - 14 * a - m - 1, p - 4)),
              QString::fromUtf8("予定体重"), d - 17 * a - m + 10, d - 15 * a - m + 10, p, planColor);
    LegendBox(painter, log, QRect(QPoint(d - 13 * a - m, 3), QPoint(d - 7 * a - m - 1, p - 4)), GraphItemName(g.item1),
              d - 10 * a - m + 10, d - 8 * a - m + 10, p, color1);
    LegendBox(painter, log, QRect(QPoint(d - 6 * a - m, 3), QPoint(d - m - 1, p - 4)), GraphItemName(g.item2),
              d - 3 * a - m + 10, d - a - m + 10, p, color2);

    const QRect R(QPoint(m + 1, p), QPoint(d - m - 1, e - n - 1));
    const int t = d - 2 * m;

    // The units over the scales; a unit wider than its strip (the placeholder of an unset
    // item) is left out.
    painter.setFont(panel::GothicFont(6, 12));
    // These metrics serve the units, the tick labels and the interval text, all of which must be
    // drawn before the item loop changes the font.
    QFontMetrics small(painter.font());
    auto centredIn = [&](const QRect &box, const QString &text, const QColor &color) {
        if (small.horizontalAdvance(text) + 1 > box.width())
            return;
        DoubleText(painter, log, box.left() + (box.width() - small.horizontalAdvance(text)) / 2,
                   box.top() + (box.height() - small.height()) / 2, text, color);
    };
    centredIn(QRect(0, 0, m, p), GraphItemUnit(g.item1), color1);
    centredIn(QRect(d - m, 0, m, p), GraphItemUnit(g.item2), color2);

    // The time axis.
    const GraphTimeAxis axis = ComputeGraphTimeAxis(g.span, g.graphKey, g.calendarDate, *g.days, t);
    if (axis.valid) {
        for (const GraphTick &tick : GraphTimeTicks(axis)) {
            const int x = R.left() + tick.x;
            Line(painter, x, R.bottom() - tick.length, x, R.bottom() + 2, strip);
            if (!tick.label.isEmpty()) {
                const int centre = axis.span == kSpanMonth ? x + 1 : x;
                DoubleText(painter, log, centre - small.horizontalAdvance(tick.label) / 2, R.bottom() + 2, tick.label,
                           Qt::white);
            }
        }
        const int todayX = GraphDayX(axis, g.calendarDate, false);
        if (todayX >= 0) {
            painter.setPen(QPen(strip, 1, Qt::DotLine));
            painter.drawLine(R.left() + todayX, R.top(), R.left() + todayX, R.bottom());
        }
        // Only the spans counted in days print their first and last date, at the right above the
        // plot's lines.
        if (axis.span >= kSpan30Days) {
            const QDate f = axis.first, l = axis.last;
            const QString interval = QString::asprintf("%d/%d/%d-%d/%d/%d", f.year(), f.month(), f.day(), l.year(),
                                                       l.month(), l.day());
            DoubleText(painter, log, d - m - 4 - small.horizontalAdvance(interval), n + 14, interval, color2);
        }
    }

    // The items: scale, target, planned weight and line.
    const std::vector<int> shown = ShownRecords(axis, *g.days);
    for (const auto &[side, item, range] : DrawnSides(g, axis, shown)) {
        const QColor color = side == 0 ? color1 : color2;
        const GraphScale scale = ComputeGraphScale(item, range.max, range.min, R.top(), R.bottom(), side);
        if (!scale.valid)
            continue;
        // The clip of the previous item is still set here and excludes the right strip. Without
        // this reset the labels of side 1 would be cut away.
        painter.setClipRect(0, 0, d, e);
        painter.setFont(panel::GothicFont(scale.labelWidth, scale.labelHeight));
        const QFontMetrics lfm(painter.font());
        for (const ScaleLabel &label : scale.labels) {
            const int y = int(label.y);
            if (!label.drawn)
                continue;
            const int ty = y - lfm.height() / 2;
            if (side == 0)
                DoubleText(painter, log, R.left() - 1 - lfm.horizontalAdvance(label.text) - 1, ty, label.text, color);
            else
                DoubleText(painter, log, R.right() + 2, ty, label.text, color);
            if (side == 0)
                Line(painter, R.left() - 1, y, R.left() + 6, y, strip);
            else
                Line(painter, R.right() + 1, y, R.right() - 6, y, strip);
        }

        // From here on the lines are kept out of the top, right and bottom strips. The labels and
        // ticks had to come first, as part of them lies outside this region.
        painter.setClipRect(QRect(QPoint(0, p), QPoint(d - m, e - n)));
        const double target = GraphItemTarget(*g.header, item);
        if (target > 0) {
            const int y = int(ScaleY(scale, target));
            if (y >= int(scale.refY) && y < R.bottom()) {
                painter.setPen(QPen(color, 1, Qt::DotLine));
                painter.drawLine(R.left() - 1, y, R.right() + 1, y);
            }
        }
        QPoint from, to;
        if (item == 1 && PlannedLine(g, axis, scale, R.left(), from, to)) {
            painter.setPen(QPen(planColor, 2, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(from, to);
        }
        // The trend belongs to the weight on the left side only, and goes under the weight's line.
        if (side == 0 && item == 1 && g.trend)
            DrawTrendLine(painter, g, axis, scale, R.left(), color);
        // The pen must be set after the planned line and the trend, because both leave their own
        // pen on the painter.
        painter.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const bool bigDots = BigDots(axis.span);
        const std::vector<QPoint> points = ItemPoints(g, axis, scale, shown, item, R.left());
        for (std::size_t i = 0; i < points.size(); ++i) {
            const QPoint &point = points[i];
            if (i > 0)
                painter.drawLine(points[i - 1], point);
            // Dots are optional on the screen: any dotMode other than 1 leaves just the line.
            if (g.dotMode == 1) {
                painter.setBrush(color);
                if (bigDots)
                    painter.drawEllipse(QRect(point.x() - 2, point.y() - 2, 4, 4));
                else
                    painter.drawPoint(point);
                painter.setBrush(Qt::NoBrush);
            }
        }
    }
    painter.restore();
}
