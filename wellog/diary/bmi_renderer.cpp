/*
 * Paints a chart of height against weight: coloured zones under curves of constant BMI, a cross
 * hair at the user's own position, the two scales and, if there is room, five lines of text and a
 * legend. ComputeBmiLayout settles the font and the geometry first, and everything after it is
 * placed from that result. The painting order matters, because zones, outlines, marker, axis
 * strips and texts lie over one another.
 */
#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include "controls/drawing.h"
#include "wellog/diary/panel_geometry.h"
#include "wellog/diary/panel_renderer.h"
#include "wellog/recording/body_metrics.h"

using panel::DoubleText;
using panel::Entry;

void DrawBmiChart(QPainter &painter, const QRect &area, const PanelData &data, PanelTextLog *log)
{
    const panel::Frame frame(painter, area, data, QStringLiteral("B M I C h a r t"), log);
    // Header and analysis are fetched only after this check, when the frame has reported that
    // there is something to paint.
    if (!frame.Drawn())
        return;
    const DiaryHeader &hd = frame.Header();
    const AnalysisResult &a = frame.Analysis();
    const QList<QColor> &pal = data.palette;
    const int v = frame.Width(), P = frame.Height();
    const bool records = data.dayCount > 0;

    // The layout gets a callback that measures 48 digits in a given font size, so it can choose
    // the size by real text width without touching the painter.
    const QString zeros(48, QLatin1Char('0'));
    const BmiLayout L = ComputeBmiLayout(v, P, data.ascent, hd.height_cm, a.weight_avg,
                                         data.lineSelected && records, data.userOpen, [&](int f) {
                                             return QFontMetrics(panel::GothicFont(f, 2 * f)).horizontalAdvance(zeros);
                                         });
    // When the layout reports a fallback, the fixed 7 by 14 font replaces the computed size.
    const QFont font = L.fallback ? panel::GothicFont(7, 14) : panel::GothicFont(L.f, 2 * L.f);
    painter.setFont(font);
    const QFontMetrics fm(font);
    // The width of three digits doubles as the thickness of both axis strips, so the scale numbers
    // fit inside them.
    const int m = fm.horizontalAdvance(QStringLiteral("000"));
    const int h = fm.height();
    const int left = L.left, top = L.top, right = L.right, bottom = L.bottom;
    const int Nw = L.Nw, Nh = L.Nh, B = L.heightBase;

    painter.fillRect(QRect(left, top, Nw, Nh), Entry(pal, kBmiZone0 + 3));
    // The curves run on far beyond the right edge (25 steps of Nw / 9) and the zones below the
    // bottom, so the clip is what keeps them inside the chart. Nothing later in this function
    // lifts it, so scales and texts are cut at the same edges.
    painter.setClipRect(QRect(left, top, Nw, Nh));

    // The zones under the curves of BMI 20, 24 and 26.5; the band above the last keeps
    // the colour of the chart. Filled from the highest curve down, each polygon covers the
    // area below its curve as the flood fill of the bands did.
    const double bmis[3] = {20.0, 24.0, 26.5};
    QPolygon curves[3];
    for (int q = 0; q < 3; ++q) {
        // The chart's height stands for 90 kg, counted upward: with Nh = 360 a value of 45 gives
        // 360 - 180 = 180 pixels below the top. The vertical scale relies on the same span, 18
        // steps of 5 kg, so the two must change together.
        auto yOf = [&](int heightCm) { return int(Nh - BmiCurveWeight(L, heightCm, bmis[q]) * Nh / 90.0) + top; };
        curves[q] << QPoint(left, yOf(B) - h - 3);
        // Each point is 10 cm taller and Nw / 9 pixels further right, which agrees with the
        // horizontal scale of 5 cm per Nw / 18.
        for (int k = 1; k <= 25; ++k)
            curves[q] << QPoint(left + 2 + k * (Nw / 9), yOf(B + 10 * k) - h - 2);
    }
    painter.setPen(Qt::NoPen);
    // Counting down matters: counted up, the polygon of 26.5 would be painted last and hide the
    // two lower zones.
    for (int q = 2; q >= 0; --q) {
        QPolygon zone = curves[q];
        // Two corners below the chart close the area; the surplus of 10 pixels is clipped away.
        zone << QPoint(zone.last().x(), bottom + 10) << QPoint(left, bottom + 10);
        painter.setBrush(Entry(pal, kBmiZone0 + q));
        painter.drawPolygon(zone);
    }
    painter.setBrush(Qt::NoBrush);
    // The outlines wait until every zone is filled, since a later fill would paint over part of
    // them.
    painter.setPen(QPen(Entry(pal, kOutline), 1));
    for (const QPolygon &curve : curves)
        painter.drawPolyline(curve);

    // The marker of the user's height and the period's weight.
    if (a.weight_avg > 0 && records) {
        int x, y;
        BmiMarker(L, hd.height_cm, a.weight_avg, m, x, y);
        // Each pass draws one vertical and one horizontal line, one pixel further on, so the cross
        // hair is three pixels thick with x and y in its middle.
        for (int i = 0; i < 3; ++i) {
            const QColor c = Entry(pal, kCrossHair + i);
            Line(painter, x - 1 + i, top, x - 1 + i, bottom - 1, c);
            Line(painter, left, y - 1 + i, right, y - 1 + i, c);
        }
        const QColor fills[3] = {Entry(pal, kCrossHair + 1), Entry(pal, kCrossHair), Qt::white};
        for (int i = 0; i < 3; ++i) {
            painter.setPen(fills[i]);
            painter.setBrush(fills[i]);
            // Both corners of this QRect are inclusive, so the boxes are 8, 5 and 2 pixels wide
            // for i = 0, 1 and 2: a dot of three shrinking discs, white on top.
            painter.drawEllipse(QRect(QPoint(x - 4 + i, y - 4 + i), QPoint(x + 4 - 2 * i - 1, y + 4 - 2 * i - 1)));
        }
        painter.setBrush(Qt::NoBrush);
    }

    // The axes.
    FillBox(painter, left + 1, top + 1, left + m, bottom, Entry(pal, kAxisStrip));
    // The strips come after the zones and the cross hair because both run through this space and
    // would make the numbers hard to read.
    FillBox(painter, left + m, bottom - m, right, bottom, Entry(pal, kAxisStrip));
    const QColor line = Entry(pal, kOutline);
    Line(painter, left, top, left, bottom, line);
    Line(painter, left + m, top, left + m, bottom - m, line);
    Line(painter, left, top, left + Nw - 1, top, line);
    Line(painter, left + m, bottom - m - 1, left + Nw, bottom - m - 1, line);
    Line(painter, left, bottom - 1, left + Nw, bottom - 1, line);
    Line(painter, left + Nw - 1, top, left + Nw - 1, bottom - 1, line);
    const QColor number = Entry(pal, kBelowTarget);
    auto centred = [&](int x, int y, const QString &text) {
        DoubleText(painter, log, x - fm.horizontalAdvance(text) / 2, y, text, number);
    };
    // The base height B belongs to the point where the axes meet, left + m; the ticks are counted
    // from there.
    centred(left + m, bottom - m / 2 - h / 2, QString::number(B));
    // A long tick with a number comes every 10 cm (2 steps of 5) if three spaces are narrower than
    // Nw / 13, otherwise every 20 cm. With B = 140 and kx = 4 the numbers are 160, 180 and 200.
    const int kx = fm.horizontalAdvance(QStringLiteral("   ")) < Nw / 13 ? 2 : 4;
    for (int q = 1; q <= 17; ++q) {
        const int x = left + m + q * (Nw / 18);
        const bool major = q % kx == 0;
        Line(painter, x, bottom - m, x, bottom - m - (major ? h : h / 2), line);
        // Step 16 gets a long tick but no number, as the unit is written at that end of the scale.
        if (major && q < 16)
            centred(x, bottom - m / 2 - h / 2, QString::number(B + 5 * q));
    }
    const int O = L.weightBase;
    DoubleText(painter, log, left - 1, bottom - m - h, QString::asprintf("%3d", O), number);
    // The same choice for the weights: numbers every 10 kg if a text line is lower than a tenth of
    // the chart, otherwise every 20 kg.
    const int ky = fm.height() < Nh / 10 ? 2 : 4;
    for (int q = 1; q <= 17; ++q) {
        const int y = bottom - q * (Nh / 18) - m;
        const bool major = q % ky == 0;
        Line(painter, left + m, y, left + m + (major ? h : h / 2), y, line);
        if (major && q < 16)
            DoubleText(painter, log, left - 1, y - h / 2, QString::asprintf("%3d", O + 5 * q), number);
    }
    DoubleText(painter, log, left + 4, top + 2, QStringLiteral("kg"), number);
    DoubleText(painter, log, right - m - 4, bottom - m / 2 - h / 2 - 2, QStringLiteral("cm"), number);

    // The five lines about the weight and the legend of the zones.
    if (fm.horizontalAdvance(QString(28, QLatin1Char('0'))) < v && data.userOpen && a.weight_avg > 0) {
        // A panel no wider than 28 digits shows the bare chart, without these lines and the
        // legend.
        const QColor ink = Entry(pal, kBmiText);
        QStringList lines;
        lines << QString::asprintf("体    重 %.1lfkg", a.weight_avg);
        lines << QString::fromUtf8("判　　定 ") + BmiClassName(BmiClass(a.bmi)) + QString::asprintf(" (%.1lf)", a.bmi);
        // The value in brackets is the middle of the range: 50.0 and 60.0 give 55.0.
        lines << QString::asprintf("適正体重 %.1lfkg～%.1lfkg (%.1lfkg)", a.ideal_weight_low, a.ideal_weight_high,
                                   a.ideal_weight_low + (a.ideal_weight_high - a.ideal_weight_low) * 0.5);
        lines << QString::asprintf("適 正 率 %5.1lf%%   差 %.1lf", a.weight_fit_pct, a.weight_gap_kg);
        // An average equal to the target already counts as reached. For 62.5 against a target of
        // 60.0 the line names the remaining 2.5 kg.
        const double rest = a.weight_avg - hd.target_weight;
        lines << (rest > 0 ? QString::asprintf("目標体重 %.1lfkgまであと%.1lfkgです", hd.target_weight, rest)
                           : QString::asprintf("目標体重 %.1lfkgを達成しました", hd.target_weight));
        for (int n = 0; n < lines.size(); ++n)
            DoubleText(painter, log, left + m + 20, top + 5 + n * (h + 5), lines[n], ink);
        // The legend counts down from class 3 so that its rows stand in the same order as the
        // zones, heaviest on top. Name and colour both use the index 3 - n and must stay in step.
        for (int n = 0; n < 4; ++n) {
            const QString label = BmiClassName(3 - n);
            const int y = bottom - 4 * h - int(L.s * 60) + n * (h + 5);
            const int x = right - fm.horizontalAdvance(label) - 20;
            DoubleText(painter, log, x, y, label, Qt::black);
            const int g = fm.height();
            // The larger box shows as a one pixel border around the coloured one painted into it.
            FillBox(painter, x - g - 25, y, x - 25, y + g, line);
            FillBox(painter, x - g - 24, y + 1, x - 26, y + g - 1, Entry(pal, kBmiZone0 + 3 - n));
        }
    }
}
