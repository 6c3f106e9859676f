#include <algorithm>

#include <QFontMetrics>
#include <QPainter>

#include "controls/drawing.h"
#include "wellog/diary/choice_lists.h"
#include "wellog/diary/panel_geometry.h"
#include "wellog/diary/panel_renderer.h"
#include "wellog/resources/palette.h"

using panel::DoubleText;
using panel::Entry;

namespace {

QDate DateOf(const DayRecord &day)
{
    const std::string_view key = day.DateKey();
    auto number = [&](std::size_t from, std::size_t count) {
        int value = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (key[i] < '0' || key[i] > '9')
                return -1;
            value = value * 10 + (key[i] - '0');
        }
        return value;
    };
    return QDate(number(0, 4), number(4, 2), number(6, 2));
}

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
    Line(painter, sampleFrom, p / 2, sampleTo, p / 2, color);
    Line(painter, sampleFrom, p / 2 - 1, sampleTo, p / 2 - 1, color);
}

struct ItemRange
{
    double max = 0, min = 0;
    bool any = false;
};

ItemRange RangeOf(const GraphData &data, const std::vector<int> &shown, int item)
{
    ItemRange range;
    for (int index : shown) {
        const double value = GraphItemValue(*data.header, (*data.days)[index], item, data.systemCheck2);
        if (value <= 0)
            continue;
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

}  // namespace

void DrawLineGraphs(QPainter &painter, const QRect &area, const GraphData &data, PanelTextLog *log)
{
    if (area.width() < 40 || area.height() < 20)
        return;
    static const DiaryHeader kNoHeader;
    static const std::vector<DayRecord> kNoDays;
    GraphData g = data;
    if (!g.header)
        g.header = &kNoHeader;
    if (!g.days)
        g.days = &kNoDays;
    const QList<QColor> &pal = g.palette;
    const int d = area.width(), e = area.height(), a = g.ascent, p = g.stripHeight;

    painter.save();
    painter.translate(area.topLeft());
    painter.setClipRect(0, 0, d, e);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setRenderHint(QPainter::Antialiasing, false);

    const QFontMetrics base(panel::GothicFont(8, 16));
    const int m = base.horizontalAdvance(QStringLiteral("000"));
    const int n = base.height();
    const QColor strip = Entry(pal, kThemeA);
    painter.fillRect(0, 0, d, e, Qt::white);
    FillBox(painter, 0, 0, m, e, strip);
    FillBox(painter, 0, e - n, d, e, strip);
    FillBox(painter, d - m, 0, d, e, strip);
    FillBox(painter, 0, 0, d, p, strip);

    const QColor color1 = Entry(pal, kBelowTarget), color2 = Entry(pal, kAboveTarget), planColor = Entry(pal, kProgressInk);
    LegendBox(painter, log, QRect(QPoint(d - 20 * a - m, 3), QPoint(d - 14 * a - m - 1, p - 4)),
              QString::fromUtf8("予定体重"), d - 17 * a - m + 10, d - 15 * a - m + 10, p, planColor);
    LegendBox(painter, log, QRect(QPoint(d - 13 * a - m, 3), QPoint(d - 7 * a - m - 1, p - 4)), GraphItemName(g.item1),
              d - 10 * a - m + 10, d - 8 * a - m + 10, p, color1);
    LegendBox(painter, log, QRect(QPoint(d - 6 * a - m, 3), QPoint(d - m - 1, p - 4)), GraphItemName(g.item2),
              d - 3 * a - m + 10, d - a - m + 10, p, color2);

    const QRect R(QPoint(m + 1, p), QPoint(d - m - 1, e - n - 1));
    const int t = d - 2 * m;

    // The units over the scales.
    painter.setFont(panel::GothicFont(6, 12));
    QFontMetrics small(painter.font());
    auto centredIn = [&](const QRect &box, const QString &text, const QColor &color) {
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
        if (axis.span >= kSpan30Days) {
            const QDate f = axis.first, l = axis.last;
            const QString interval = QString::asprintf("%d/%d/%d-%d/%d/%d", f.year(), f.month(), f.day(), l.year(),
                                                       l.month(), l.day());
            DoubleText(painter, log, d - m - 4 - small.horizontalAdvance(interval), n + 14, interval, color2);
        }
    }

    // The items: scale, target, planned weight and line.
    const std::vector<int> shown = ShownRecords(axis, *g.days);
    const int items[2] = {g.item1, g.item2};
    for (int side = 0; side < 2; ++side) {
        const int item = items[side];
        if (item <= 0 || !axis.valid)
            continue;
        const ItemRange range = RangeOf(g, shown, item);
        if (!range.any)
            continue;
        const QColor color = side == 0 ? color1 : color2;
        const GraphScale scale = ComputeGraphScale(item, range.max, range.min, R.top(), R.bottom(), side);
        if (!scale.valid)
            continue;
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

        painter.setClipRect(QRect(QPoint(0, p), QPoint(d - m, e - n)));
        const double target = GraphItemTarget(*g.header, item);
        if (target > 0) {
            const int y = int(ScaleY(scale, target));
            if (y >= int(scale.refY) && y < R.bottom()) {
                painter.setPen(QPen(color, 1, Qt::DotLine));
                painter.drawLine(R.left() - 1, y, R.right() + 1, y);
            }
        }
        if (item == 1) {
            QDate from, to;
            if (PlannedWeightEnds(*g.header, axis, from, to)) {
                auto planX = [&](const QDate &date) {
                    if (axis.span == kSpanYear)
                        return R.left() + 18 + int((date.dayOfYear() - 1) * axis.K);
                    return R.left() + GraphDayX(axis, date);
                };
                painter.setPen(QPen(planColor, 2, Qt::SolidLine, Qt::FlatCap));
                painter.drawLine(planX(from), int(ScaleY(scale, PlannedWeight(*g.header, from))), planX(to),
                                 int(ScaleY(scale, PlannedWeight(*g.header, to))));
            }
        }
        painter.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPoint previous;
        bool havePrevious = false;
        const bool bigDots = axis.span == kSpanMonth || (axis.span >= kSpan30Days && axis.span <= kSpan120Days);
        for (int index : shown) {
            const DayRecord &day = (*g.days)[index];
            const double value = GraphItemValue(*g.header, day, item, g.systemCheck2);
            if (value <= 0)
                continue;
            const int x = GraphDayX(axis, DateOf(day), true);
            if (x < 0)
                continue;
            const QPoint point(R.left() + x, int(ScaleY(scale, value)));
            if (havePrevious)
                painter.drawLine(previous, point);
            if (g.dotMode == 1) {
                painter.setBrush(color);
                if (bigDots)
                    painter.drawEllipse(QRect(point.x() - 2, point.y() - 2, 4, 4));
                else
                    painter.drawPoint(point);
                painter.setBrush(Qt::NoBrush);
            }
            previous = point;
            havePrevious = true;
        }
    }
    painter.restore();
}
