/*
 * Draws the radar chart, either inside the shared frame on screen or at fixed places on the
 * printed page. Both ways take their axes from RadarAxes and place points on a scale whose outer
 * ring is 150 percent, then paint from the bottom up: value area, axes, rings, labels and legend.
 * On screen PlanScreenRadar first settles font, label sizes and layout without painting.
 * RadarChartLayout hands out the layout of that same plan, so it agrees with the painted chart for
 * an equal panel size and data.
 */
#include <algorithm>
#include <limits>

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include "controls/drawing.h"
#include "wellog/diary/panel_geometry.h"
#include "wellog/diary/panel_renderer.h"

using panel::DoubleText;
using panel::Entry;

namespace {

// The ring at percentOf150, or the values (each up to largest) when it is negative.
QPolygon RadarPolygon(const RadarLayout &layout, const std::vector<RadarAxis> &axes, double percentOf150,
                      double largest = std::numeric_limits<double>::max())
{
    QPolygon polygon;
    const int n = int(axes.size());
    for (int k = 0; k < n; ++k) {
        int x, y;
        // A ring has the same percentage on each axis; the values have their own, cut at largest
        // so that an extreme one cannot stretch the polygon without end.
        const double percent = percentOf150 >= 0 ? percentOf150 : std::min(axes[k].value, largest);
        // 150 percent lies at the full radius: with a radius of 261, a value of 100 is 174 from
        // the centre and one of 200 is 348, outside the outer ring.
        const double r = layout.radius * percent / 150.0;
        RadarPoint(layout, k, n, r, x, y);
        polygon << QPoint(x, y);
    }
    return polygon;
}

// The chart on the printed page (0.1 mm, the page's own places): palette is the print
// colour table; in monochrome the rings differ by their dashes.
void DrawPaperRadarChart(QPainter &painter, const QRect &area, const PanelData &data, PanelTextLog *log)
{
    static const DiaryHeader kNoHeader;
    static const AnalysisResult kNoAnalysis;
    const DiaryHeader &h = data.header ? *data.header : kNoHeader;
    const AnalysisResult &a = data.analysis ? *data.analysis : kNoAnalysis;
    const QList<QColor> &ink = data.palette;
    constexpr int kLine = 6;           // the width of the chart's lines
    constexpr int kPaperLabelGap = 10;  // between the outer ring and the labels
    painter.save();
    painter.translate(area.topLeft());
    painter.setBackgroundMode(Qt::TransparentMode);

    painter.setFont(MakeFont(21, 42, QStringLiteral("Arial"), FontBold | FontItalic));
    // Drawn before the clip is set, since the title lies above the box and would be cut away.
    panel::Text(painter, log, 2, 1269, QStringLiteral("RadarChart"), Qt::black);
    painter.setPen(QPen(Entry(ink, 0), 10, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::white);
    painter.drawRect(QRect(QPoint(7, 1323), QPoint(1890, 1995)));
    // The frame's line is 10 wide around x = 7 and so covers 2 to 12; the clip starts at 12 to
    // keep the chart off it.
    painter.setClipRect(QRect(QPoint(12, 1328), QPoint(1885, 1990)));

    const std::vector<RadarAxis> axes = RadarAxes(h, a);
    const int n = int(axes.size());
    RadarLayout L;
    L.cx = 945;
    // 1659 is the middle of the box's height; the chart of three axes sits 84 lower and that of
    // five 42 lower.
    L.cy = n == 3 ? 1743 : n == 5 ? 1701 : 1659;
    L.radius = 261;

    // It takes three axes to enclose an area. Two give only a line and the rings, and a single one
    // just its axis and label.
    if (n >= 3) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Entry(ink, 3));
        painter.drawPolygon(RadarPolygon(L, axes, -1, kRadarLargestValue), Qt::OddEvenFill);
    }
    // drawPolygon fills with the current brush, so without this the outline and the rings would
    // paint over the value area.
    painter.setBrush(Qt::NoBrush);
    if (n >= 2) {
        painter.setPen(QPen(Entry(ink, 2), kLine, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.drawPolygon(RadarPolygon(L, axes, -1, kRadarLargestValue));
    }
    painter.setPen(QPen(QColor(192, 192, 192), kLine, Qt::DotLine, Qt::FlatCap));
    for (int k = 0; k < n; ++k) {
        int x, y;
        RadarPoint(L, k, n, L.radius, x, y);
        painter.drawLine(L.cx, L.cy, x, y);
    }
    // The rings of 150, 100 and 50 percent; on grey paper dashed, solid and dash-dotted.
    auto ringPen = [&](int j) {
        static const Qt::PenStyle kMono[] = {Qt::DashLine, Qt::SolidLine, Qt::DashDotLine};
        return QPen(Entry(ink, 9 + j), kLine, data.monochrome ? kMono[j] : Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    };
    if (n >= 2) {
        for (int j = 0; j < 3; ++j) {
            painter.setPen(ringPen(j));
            // Gives 150, 100 and 50 for j = 0, 1 and 2, the order that ringPen and the legend
            // count in.
            painter.drawPolygon(RadarPolygon(L, axes, 150.0 * (3 - j) / 3));
        }
    }

    // Name, mark and percentage side by side, beyond the end of each axis (and of its value
    // up to 200 %), kept inside the frame.
    painter.setFont(panel::GothicFont(21, 42));
    const QFontMetrics fm(painter.font());
    const QRect inside(QPoint(12, 1328), QPoint(1885, 1990));
    for (int k = 0; k < n; ++k) {
        const QString pct = QString::asprintf("%.0lf%%", axes[k].value);
        const double v = axes[k].value;
        const RadarMark mark = RateRadarValue(v);
        // Chosen by the unrounded value: 90 to 110 inclusive takes entry 17, less takes 18 and
        // more takes 19. A value of 89.6 is printed as 90% but takes 18.
        const int markInk = v >= 90 && v <= 110 ? 17 : v < 90 ? 18 : 19;
        const int wl = fm.horizontalAdvance(axes[k].name), wm = fm.horizontalAdvance(mark.text);
        const QSize size(wl + wm + fm.horizontalAdvance(pct), fm.height());
        const RadarLabelRoom room = RadarLabelRoomOf(size, v);
        QPoint at = RadarLabelAt(L, k, n, L.radius * room.reach + kPaperLabelGap, size);
        // right() is the last column inside, hence the + 1: a label 300 wide starts at 1586 at
        // most and ends at 1885. The label must not be wider than the box, because std::clamp
        // needs its bounds in order.
        at.setX(std::clamp(at.x(), inside.left(), inside.right() + 1 - size.width()));
        at.setY(std::clamp(at.y(), inside.top(), inside.bottom() + 1 - size.height()));
        int tx = at.x();
        panel::Text(painter, log, tx, at.y(), axes[k].name, Qt::black);
        tx += wl;
        panel::Text(painter, log, tx, at.y(), mark.text, Entry(ink, markInk));
        tx += wm;
        panel::Text(painter, log, tx, at.y(), pct, Qt::black);
    }

    // The legend of the rings.
    for (int l = 0; l < 3; ++l) {
        const int y = 1365 + 42 * l;
        panel::Text(painter, log, 21, y, QString::asprintf("%3d%%", 150 - 50 * l), Qt::black);
        // Set after the text in each turn, because panel::Text leaves the painter with the text's
        // own pen.
        painter.setPen(ringPen(l));
        painter.drawLine(126, y + 21, 210, y + 21);
    }
    painter.restore();
}

// Each axis's label on screen: its name over its mark and percentage, each text drawn
// twice one pixel apart.
struct ScreenLabel
{
    QString pct;
    RadarMark mark;
    // Widths of the name, the mark and the percentage, struck once; the pixel for the second
    // strike is added where the room is reckoned.
    int wl = 0, wm = 0, wp = 0;
};

// The chart in a panel v x P on screen: its font, the labels of its axes, the legend and
// the layout that leaves the labels room outside the outer ring.
struct ScreenRadar
{
    std::vector<RadarAxis> axes;
    RadarLayout layout;
    QFont font;
    // The height of a text row, twice the panel title width (the chart box starts at 3 * T), and
    // the width of the legend's "150%".
    int hgt = 0, T = 0, w150 = 0;
    std::vector<ScreenLabel> labels;
    // Runs parallel to axes and labels: the same index means the same axis in all three.
    std::vector<RadarLabelRoom> rooms;
    QRect inside;  // the chart box's inside, where the chart is clipped
};

ScreenRadar PlanScreenRadar(int v, int P, const DiaryHeader &h, const AnalysisResult &a, int ascent)
{
    ScreenRadar r;
    r.axes = RadarAxes(h, a);
    const QString zeros(48, QLatin1Char('0'));
    // The callback tells how wide 48 zeros run in a font of width f and height 2 * f, so the
    // layout can weigh font sizes without knowing the font.
    r.layout = ComputeRadarLayout(v, P, ascent, int(r.axes.size()), [&](int f) {
        return QFontMetrics(panel::GothicFont(f, 2 * f)).horizontalAdvance(zeros);
    });
    const RadarLayout &L = r.layout;
    r.font = L.fallback ? panel::GothicFont(7, 14) : panel::GothicFont(L.f, 2 * L.f);
    const QFontMetrics fm(r.font);
    r.hgt = fm.height();
    r.T = 2 * PanelTitleWidth(ascent);
    for (const RadarAxis &axis : r.axes) {
        ScreenLabel label;
        label.pct = QString::asprintf("%.0lf%%", axis.value);
        label.mark = RateRadarValue(axis.value);
        label.wl = fm.horizontalAdvance(axis.name);
        label.wm = fm.horizontalAdvance(label.mark.text);
        label.wp = fm.horizontalAdvance(label.pct);
        r.labels.push_back(label);
        // Leaves one pixel for the second strike of each text, and one row pixel because the mark
        // is drawn a pixel lower than the percentage. With wl = 40, wm = 14, wp = 28 and a row of
        // 14, the room is 44 x 29.
        r.rooms.push_back(
            RadarLabelRoomOf(QSize(std::max(label.wl + 1, label.wm + label.wp + 2), 2 * r.hgt + 1), axis.value));
    }
    // The legend of the rings in the top left corner.
    r.w150 = fm.horizontalAdvance(QString::asprintf("%3d%%", 150));
    // The corner the legend will take, with two pixels to spare beside its texts and lines. It
    // must change together with the legend's places in DrawRadarChart.
    const QRect legend(QPoint(16, 3 * r.T), QPoint(r.w150 + 47, 3 * r.T + 2 + 3 * r.hgt));
    r.inside = QRect(QPoint(8, 3 * r.T), QPoint(v - 8, P - 5));
    // Comes last because it needs the rooms of all labels, which are measured in the font chosen
    // above.
    FitRadarLayout(r.layout, r.inside.adjusted(1, 1, -1, -1), r.rooms, legend);
    return r;
}

}  // namespace

RadarLayout RadarChartLayout(QSize panel, const PanelData &data)
{
    static const DiaryHeader kNoHeader;
    static const AnalysisResult kNoAnalysis;
    return PlanScreenRadar(panel.width(), panel.height(), data.header ? *data.header : kNoHeader,
                           data.analysis ? *data.analysis : kNoAnalysis, data.ascent)
        .layout;
}

void DrawRadarChart(QPainter &painter, const QRect &area, const PanelData &data, PanelTextLog *log)
{
    // Decided before the frame is made, as the page has its own places and title.
    if (data.style == PanelStyle::Paper) {
        DrawPaperRadarChart(painter, area, data, log);
        return;
    }
    // Must stay a named object to the end of the function: its destructor undoes the move, the
    // clip and the chart's painter settings.
    const panel::Frame frame(painter, area, data, QStringLiteral("R a d a r C h a r t"), log);
    if (!frame.Drawn())
        return;
    const QList<QColor> &pal = data.palette;
    const int v = frame.Width(), P = frame.Height();
    const ScreenRadar chart = PlanScreenRadar(v, P, frame.Header(), frame.Analysis(), data.ascent);
    const std::vector<RadarAxis> &axes = chart.axes;
    const int n = int(axes.size());
    const RadarLayout &L = chart.layout;
    const int hgt = chart.hgt, T = chart.T;
    painter.setFont(chart.font);

    // The chart box; everything of the chart stays inside it.
    painter.setPen(QPen(Entry(pal, kThemeB), 2));
    painter.setBrush(Qt::white);
    painter.drawRect(QRect(QPoint(7, 3 * T - 1), QPoint(v - 6, P - 3)));
    // Replaces the clip of the whole panel, and only after the box is drawn, so that the box's
    // border is not cut.
    painter.setClipRect(chart.inside);
    painter.setRenderHint(QPainter::Antialiasing, false);

    // Serves both the area and the outline. The cut at the largest value touches only the drawing;
    // the labels show the real percentages.
    const QPolygon values = RadarPolygon(L, axes, -1, kRadarLargestValue);

    if (n >= 3) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Entry(pal, kRadarArea));
        painter.drawPolygon(values, Qt::OddEvenFill);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(192, 192, 192), 3, Qt::DotLine, Qt::FlatCap));
    for (int k = 0; k < n; ++k) {
        int x, y;
        RadarPoint(L, k, n, L.radius, x, y);
        painter.drawLine(L.cx, L.cy, x, y);
    }
    if (n >= 2) {
        for (int j = 0; j < 3; ++j) {
            // Relies on the palette roles of the three rings following one another from kRing150,
            // in the order 150, 100, 50.
            painter.setPen(QPen(Entry(pal, kRing150 + j), 3, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
            painter.drawPolygon(RadarPolygon(L, axes, 150.0 * (3 - j) / 3));
        }
        // Drawn after the rings, so that the outline of the values stays visible where they cross.
        painter.setPen(QPen(Entry(pal, kOutline), 4, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.drawPolygon(values);
    }

    // The names, percentages and marks beyond the ends of the axes.
    const QColor text = Entry(pal, kBelowTarget);
    for (int k = 0; k < n; ++k) {
        const ScreenLabel &label = chart.labels[k];
        const QPoint at = RadarLabelAt(L, k, n, chart.rooms[k]);
        const int w = chart.rooms[k].size.width();
        // Centres the name, including its second strike, in the room: with w = 44 and wl = 40 it
        // starts (44 - 41) / 2 = 1 pixel in.
        DoubleText(painter, log, at.x() + (w - label.wl - 1) / 2, at.y(), axes[k].name, text);
        const int markX = at.x() + (w - label.wm - label.wp - 2) / 2;
        // Starts one pixel after the mark's width, leaving the mark's second strike its place.
        DoubleText(painter, log, markX + label.wm + 1, at.y() + hgt, label.pct, text);
        DoubleText(painter, log, markX, at.y() + hgt + 1, label.mark.text, Entry(pal, label.mark.color));
    }

    // The legend of the rings.
    painter.setBackgroundMode(Qt::OpaqueMode);
    // Gives the legend's texts a white ground, so that parts of the chart reaching into the corner
    // do not show through them.
    painter.setBackground(Qt::white);
    for (int l = 0; l < 3; ++l) {
        DoubleText(painter, log, 18, 3 * T + 2 + l * hgt, QString::asprintf("%3d%%", 150 - 50 * l), text);
        // The middle of the text row: with T = 30 and hgt = 14 the lines lie at 97, 111 and 125.
        const int y = 3 * T + l * hgt + hgt / 2;
        painter.setPen(QPen(Entry(pal, kRing150 + l), 4, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(chart.w150 + 22, y, chart.w150 + 45, y);
    }
}
