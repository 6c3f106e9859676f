#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include "controls/drawing.h"
#include "wellog/diary/panel_geometry.h"
#include "wellog/diary/panel_renderer.h"

using panel::DoubleText;
using panel::Entry;

void DrawRadarChart(QPainter &painter, const QRect &area, const PanelData &data, PanelTextLog *log)
{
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
    const RadarLayout L = ComputeRadarLayout(v, P, data.ascent, n, [&](int f) {
        return QFontMetrics(panel::GothicFont(f, 2 * f)).horizontalAdvance(zeros);
    });
    const QFont font = L.fallback ? panel::GothicFont(7, 14) : panel::GothicFont(L.f, 2 * L.f);
    painter.setFont(font);
    const QFontMetrics fm(font);
    const int hgt = fm.height();
    const int T = 2 * PanelTitleWidth(data.ascent);

    // The chart box; everything of the chart stays inside it.
    painter.setPen(QPen(Entry(pal, kThemeB), 2));
    painter.setBrush(Qt::white);
    painter.drawRect(QRect(QPoint(7, 3 * T - 1), QPoint(v - 6, P - 3)));
    painter.setClipRect(QRect(QPoint(8, 3 * T), QPoint(v - 8, P - 5)));
    painter.setRenderHint(QPainter::Antialiasing, false);

    auto ring = [&](double r) {
        QPolygon polygon;
        for (int k = 0; k < n; ++k) {
            int x, y;
            RadarPoint(L, k, n, r, x, y);
            polygon << QPoint(x, y);
        }
        return polygon;
    };
    QPolygon values;
    for (int k = 0; k < n; ++k) {
        int x, y;
        RadarPoint(L, k, n, L.radius * axes[k].value / 150.0, x, y);
        values << QPoint(x, y);
    }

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
            painter.drawPolygon(ring(L.radius * (3 - j) / 3.0));
        }
        painter.setPen(QPen(Entry(pal, kOutline), 4, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.drawPolygon(values);
    }

    // The names, percentages and marks at the ends of the axes.
    const QColor text = Entry(pal, kBelowTarget);
    for (int k = 0; k < n; ++k) {
        int x, y;
        RadarPoint(L, k, n, L.radius, x, y);
        const QString pct = QString::asprintf("%.0lf%%", axes[k].value);
        const RadarMark mark = RateRadarValue(axes[k].value);
        const int wl = fm.horizontalAdvance(axes[k].name);
        const int wp = fm.horizontalAdvance(pct);
        const int wm = fm.horizontalAdvance(mark.text);
        if (y + hgt >= P) {
            DoubleText(painter, log, x - wl / 2, y - hgt / 2 - hgt, axes[k].name, text);
            DoubleText(painter, log, x - wp / 2, y - hgt / 2, pct, text);
            DoubleText(painter, log, x - wp / 2 - wm, y - hgt / 2 + 1, mark.text, Entry(pal, mark.color));
        } else {
            DoubleText(painter, log, x - wl / 2, y - hgt / 2, axes[k].name, text);
            DoubleText(painter, log, x + wm / 2 - wp / 2, y + hgt - hgt / 2, pct, text);
            DoubleText(painter, log, x - wp / 2 - wm / 2, y + hgt - hgt / 2 + 1, mark.text, Entry(pal, mark.color));
        }
    }

    // The legend of the rings.
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(Qt::white);
    const int w150 = fm.horizontalAdvance(QString::asprintf("%3d%%", 150));
    for (int l = 0; l < 3; ++l) {
        DoubleText(painter, log, 18, 3 * T + 2 + l * hgt, QString::asprintf("%3d%%", 150 - 50 * l), text);
        const int y = 3 * T + l * hgt + hgt / 2;
        painter.setPen(QPen(Entry(pal, kRing150 + l), 4, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(w150 + 22, y, w150 + 45, y);
    }
}
