#include <algorithm>

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include "controls/drawing.h"
#include "wellog/diary/panel_geometry.h"
#include "wellog/diary/panel_renderer.h"

using panel::DoubleText;
using panel::Entry;

namespace {

QPolygon RadarPolygon(const RadarLayout &layout, const std::vector<RadarAxis> &axes, double percentOf150)
{
    QPolygon polygon;
    const int n = int(axes.size());
    for (int k = 0; k < n; ++k) {
        int x, y;
        const double r = percentOf150 >= 0 ? layout.radius * percentOf150 / 150.0 : layout.radius * axes[k].value / 150.0;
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
    constexpr int kLine = 6;  // the width of the chart's lines
    painter.save();
    painter.translate(area.topLeft());
    painter.setBackgroundMode(Qt::TransparentMode);

    painter.setFont(MakeFont(21, 42, QStringLiteral("Arial"), FontBold | FontItalic));
    panel::Text(painter, log, 2, 1269, QStringLiteral("RadarChart"), Qt::black);
    painter.setPen(QPen(Entry(ink, 0), 10, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::white);
    painter.drawRect(QRect(QPoint(7, 1323), QPoint(1890, 1995)));
    painter.setClipRect(QRect(QPoint(12, 1328), QPoint(1885, 1990)));

    const std::vector<RadarAxis> axes = RadarAxes(h, a);
    const int n = int(axes.size());
    RadarLayout L;
    L.cx = 945;
    L.cy = n == 3 ? 1743 : n == 5 ? 1701 : 1659;
    L.radius = 261;

    if (n >= 3) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Entry(ink, 3));
        painter.drawPolygon(RadarPolygon(L, axes, -1), Qt::OddEvenFill);
    }
    painter.setBrush(Qt::NoBrush);
    if (n >= 2) {
        painter.setPen(QPen(Entry(ink, 2), kLine, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.drawPolygon(RadarPolygon(L, axes, -1));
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
            painter.drawPolygon(RadarPolygon(L, axes, 150.0 * (3 - j) / 3));
        }
    }

    // Name, mark and percentage side by side, centred on the end of each axis.
    painter.setFont(panel::GothicFont(21, 42));
    const QFontMetrics fm(painter.font());
    for (int k = 0; k < n; ++k) {
        int x, y;
        RadarPoint(L, k, n, L.radius, x, y);
        const QString pct = QString::asprintf("%.0lf%%", axes[k].value);
        const double v = axes[k].value;
        const RadarMark mark = RateRadarValue(v);
        const int markInk = v >= 90 && v <= 110 ? 17 : v < 90 ? 18 : 19;
        const int wl = fm.horizontalAdvance(axes[k].name), wm = fm.horizontalAdvance(mark.text);
        const int hgt = fm.height();
        int tx = x - (wl + wm + fm.horizontalAdvance(pct)) / 2;
        const int ty = y - hgt + hgt / 2;
        panel::Text(painter, log, tx, ty, axes[k].name, Qt::black);
        tx += wl;
        panel::Text(painter, log, tx, ty, mark.text, Entry(ink, markInk));
        tx += wm;
        panel::Text(painter, log, tx, ty, pct, Qt::black);
    }

    // The legend of the rings.
    for (int l = 0; l < 3; ++l) {
        const int y = 1365 + 42 * l;
        panel::Text(painter, log, 21, y, QString::asprintf("%3d%%", 150 - 50 * l), Qt::black);
        painter.setPen(ringPen(l));
        painter.drawLine(126, y + 21, 210, y + 21);
    }
    painter.restore();
}

}  // namespace

void DrawRadarChart(QPainter &painter, const QRect &area, const PanelData &data, PanelTextLog *log)
{
    if (data.style == PanelStyle::Paper) {
        DrawPaperRadarChart(painter, area, data, log);
        return;
    }
    const panel::Frame frame(painter, area, data, QStringLiteral("R a d a r C h a r t"), log);
    if (!frame.Drawn())
        return;
    const DiaryHeader &h = frame.Header();
    const AnalysisResult &a = frame.Analysis();
    const QList<QColor> &pal = data.palette;
    const int v = frame.Width(), P = frame.Height();

    const std::vector<RadarAxis> axes = RadarAxes(h, a);
    const int n = int(axes.size());
    const QString zeros(48, QLatin1Char('0'));
    RadarLayout L = ComputeRadarLayout(v, P, data.ascent, n, [&](int f) {
        return QFontMetrics(panel::GothicFont(f, 2 * f)).horizontalAdvance(zeros);
    });
    const QFont font = L.fallback ? panel::GothicFont(7, 14) : panel::GothicFont(L.f, 2 * L.f);
    painter.setFont(font);
    const QFontMetrics fm(font);
    const int hgt = fm.height();
    const int T = 2 * PanelTitleWidth(data.ascent);

    // Each axis's label: its name over its mark and percentage, each text drawn twice one
    // pixel apart.
    struct Label
    {
        QString pct;
        RadarMark mark;
        int wl = 0, wm = 0, wp = 0;
        QSize size;
    };
    std::vector<Label> labels;
    std::vector<QSize> sizes;
    for (const RadarAxis &axis : axes) {
        Label label;
        label.pct = QString::asprintf("%.0lf%%", axis.value);
        label.mark = RateRadarValue(axis.value);
        label.wl = fm.horizontalAdvance(axis.name);
        label.wm = fm.horizontalAdvance(label.mark.text);
        label.wp = fm.horizontalAdvance(label.pct);
        label.size = QSize(std::max(label.wl + 1, label.wm + label.wp + 2), 2 * hgt + 1);
        labels.push_back(label);
        sizes.push_back(label.size);
    }
    // The legend of the rings in the top left corner.
    const int w150 = fm.horizontalAdvance(QString::asprintf("%3d%%", 150));
    const QRect legend(QPoint(16, 3 * T), QPoint(w150 + 47, 3 * T + 2 + 3 * hgt));
    // The chart and its labels inside the box, the labels outside the outer ring.
    const QRect inside(QPoint(8, 3 * T), QPoint(v - 8, P - 5));
    FitRadarLayout(L, inside.adjusted(1, 1, -1, -1), sizes, legend);

    // The chart box; everything of the chart stays inside it.
    painter.setPen(QPen(Entry(pal, kThemeB), 2));
    painter.setBrush(Qt::white);
    painter.drawRect(QRect(QPoint(7, 3 * T - 1), QPoint(v - 6, P - 3)));
    painter.setClipRect(inside);
    painter.setRenderHint(QPainter::Antialiasing, false);

    const QPolygon values = RadarPolygon(L, axes, -1);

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
            painter.setPen(QPen(Entry(pal, kRing150 + j), 3, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
            painter.drawPolygon(RadarPolygon(L, axes, 150.0 * (3 - j) / 3));
        }
        painter.setPen(QPen(Entry(pal, kOutline), 4, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.drawPolygon(values);
    }

    // The names, percentages and marks beyond the ends of the axes.
    const QColor text = Entry(pal, kBelowTarget);
    for (int k = 0; k < n; ++k) {
        const Label &label = labels[k];
        const QPoint at = RadarLabelAt(L, k, n, L.radius + kRadarLabelGap, label.size);
        const int w = label.size.width();
        DoubleText(painter, log, at.x() + (w - label.wl - 1) / 2, at.y(), axes[k].name, text);
        const int markX = at.x() + (w - label.wm - label.wp - 2) / 2;
        DoubleText(painter, log, markX + label.wm + 1, at.y() + hgt, label.pct, text);
        DoubleText(painter, log, markX, at.y() + hgt + 1, label.mark.text, Entry(pal, label.mark.color));
    }

    // The legend of the rings.
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(Qt::white);
    for (int l = 0; l < 3; ++l) {
        DoubleText(painter, log, 18, 3 * T + 2 + l * hgt, QString::asprintf("%3d%%", 150 - 50 * l), text);
        const int y = 3 * T + l * hgt + hgt / 2;
        painter.setPen(QPen(Entry(pal, kRing150 + l), 4, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(w150 + 22, y, w150 + 45, y);
    }
}
