/*
 * Draws pictures in code with QPainter: canvases with an optional pixel scale, fonts, ornaments, a
 * landscape and a set of icons. Sketch takes its image size from a process-wide scale that
 * SketchScale sets and puts back, so the guard must be alive when the Sketch is constructed. The
 * public ornaments save and restore the painter around their work. The icon helpers mostly change
 * pen and brush freely and rely on DrawIcon, which maps a 40 x 40 grid onto the box and restores
 * the painter at the end. Shapes are painted from back to front, so the order of the calls is part
 * of each picture.
 */
#include "wellog/resources/art_kit_renderer.h"

#include <cmath>

#include <QPainterPath>
#include <QRandomGenerator>

#include "controls/drawing.h"

namespace art {

namespace {

constexpr double kPi = 3.14159265358979323846;

QPen Ink(double width)
{
    QPen pen(kInk, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

} // namespace

QImage Canvas(int width, int height, const QColor &fill)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

namespace {

// Returned by reference so that the SketchScale guard can write it. The value is shared by the
// whole process, not kept per thread.
qreal &CurrentSketchScale()
{
    static qreal scale = 1.0;
    return scale;
}

QImage ScaledCanvas(QSize size, const QColor &fill)
{
    const qreal scale = CurrentSketchScale();
    if (scale == 1.0)
        return Canvas(size.width(), size.height(), fill);
    QImage image = Canvas(qRound(size.width() * scale), qRound(size.height() * scale), fill);
    image.setDevicePixelRatio(scale);
    return image;
}

} // namespace

// The initializer saves the old scale before the body overwrites it, so nested guards unwind
// correctly when destroyed in reverse order. A scale of zero or less counts as 1.0.
SketchScale::SketchScale(qreal scale) : m_previous(CurrentSketchScale())
{
    CurrentSketchScale() = scale > 0 ? scale : 1.0;
}

SketchScale::~SketchScale()
{
    CurrentSketchScale() = m_previous;
}

// The painter is opened on the image member, which must therefore be constructed first; the
// declaration order in the struct ensures this and also destroys the painter before the image.
Sketch::Sketch(QSize size, const QColor &fill)
    : image(ScaledCanvas(size, fill)), painter(&image)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

// The painter is ended first so that the image is released before it is handed out. Nothing more
// can be painted through this Sketch afterwards.
QImage Sketch::finish()
{
    painter.end();
    return image;
}

// The substitutions are registered before the font is built, so that a missing face can be
// resolved. Sizes are rounded to whole pixels and held at 1 or more, because Qt refuses a pixel
// size of zero: 0.3 becomes 1.
QFont Gothic(double pixelSize, bool bold)
{
    RegisterFontSubstitutions();
    QFont font(GothicFace());
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    font.setBold(bold);
    return font;
}

QFont Latin(double pixelSize, bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    font.setBold(bold);
    return font;
}

// The eight copies are shifted by width in steps of 45 degrees, for width 2 by (2, 0), then about
// (1.41, 1.41) and so on. The fill comes last to cover their inner parts. The outline can reach
// width units beyond where the text itself falls.
void OutlinedText(QPainter &p, const QRectF &r, int flags, const QString &text, const QFont &font,
                  const QColor &fill, const QColor &outline, double width)
{
    p.save();
    p.setFont(font);
    p.setPen(outline);
    for (int i = 0; i < 8; ++i) {
        const double a = i * kPi / 4;
        p.drawText(r.translated(width * std::cos(a), width * std::sin(a)), flags, text);
    }
    p.setPen(fill);
    p.drawText(r, flags, text);
    p.restore();
}

// The stem is drawn first so that the petals hide its upper end. Five petals of radius 0.6r sit 72
// degrees apart at 0.8r from the centre, so the bloom reaches 1.4r and the stem shows from there
// down to 2.2r.
void Flower(QPainter &p, QPointF c, double r, const QColor &petal)
{
    p.save();
    p.setPen(QPen(QColor(80, 150, 60), r * 0.35, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, c + QPointF(0, r * 2.2));
    p.setPen(QPen(kInk, 0.8));
    p.setBrush(petal);
    for (int i = 0; i < 5; ++i) {
        const double a = i * 72 * kPi / 180.0;
        p.drawEllipse(c + QPointF(r * 0.8 * std::cos(a), r * 0.8 * std::sin(a)), r * 0.6, r * 0.6);
    }
    p.setBrush(QColor(255, 220, 80));
    p.drawEllipse(c, r * 0.5, r * 0.5);
    p.restore();
}

void Cloud(QPainter &p, QPointF c, double r, const QColor &fill, bool outline)
{
    QPainterPath path;
    path.addEllipse(c + QPointF(-r * 0.9, r * 0.15), r * 0.7, r * 0.55);
    path.addEllipse(c + QPointF(0, -r * 0.1), r * 0.85, r * 0.75);
    path.addEllipse(c + QPointF(r * 0.9, r * 0.2), r * 0.65, r * 0.5);
    p.save();
    p.setPen(outline ? QPen(kInk, 1.4) : QPen(Qt::NoPen));
    p.setBrush(fill);
    // Merging the three ellipses leaves one outer contour. Without it the outline would cross the
    // inside, and the default odd-even fill would leave holes where two ellipses overlap.
    p.drawPath(path.simplified());
    p.restore();
}

void Rays(QPainter &p, QPointF c, double r, const QColor &colour, int count, double turn)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    for (int i = 0; i < count; ++i) {
        const double a = (turn + i * 360.0 / count) * kPi / 180.0;
        // Half the angle of one ray, chosen so that rays and gaps are equally wide: 12 rays stand
        // 30 degrees apart and each spans 15. A count of zero skips the loop and so this division
        // too.
        const double w = 180.0 / count * kPi / 180.0 * 0.5;
        QPainterPath ray;
        ray.moveTo(c);
        ray.lineTo(c + QPointF(r * std::cos(a - w), r * std::sin(a - w)));
        ray.lineTo(c + QPointF(r * std::cos(a + w), r * std::sin(a + w)));
        ray.closeSubpath();
        p.drawPath(ray);
    }
    p.restore();
}

// Each curve uses the centre as its control point, which pulls the sides inward and leaves four
// thin points at distance r.
void Sparkle(QPainter &p, QPointF c, double r, const QColor &colour)
{
    QPainterPath path;
    path.moveTo(c.x(), c.y() - r);
    path.quadTo(c, QPointF(c.x() + r, c.y()));
    path.quadTo(c, QPointF(c.x(), c.y() + r));
    path.quadTo(c, QPointF(c.x() - r, c.y()));
    path.quadTo(c, QPointF(c.x(), c.y() - r));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
    p.restore();
}

// Ten corners 36 degrees apart alternate between r and 0.46r. The start at -90 degrees puts the
// first point at the top, because y grows downward.
void Star(QPainter &p, QPointF c, double r, const QColor &fill, const QColor &line, double lineWidth)
{
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const double a = (-90 + i * 36) * kPi / 180.0;
        const double rr = i % 2 ? r * 0.46 : r;
        const QPointF pt(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    p.save();
    QPen pen(line, lineWidth);
    pen.setJoinStyle(Qt::RoundJoin);
    // A pen of width 0 would still draw a hairline in Qt, so no outline needs NoPen.
    p.setPen(lineWidth > 0 ? pen : QPen(Qt::NoPen));
    p.setBrush(fill);
    p.drawPath(path);
    p.restore();
}

// The outline starts at the lower tip, climbs the left side to the notch and returns down the
// mirrored right side. A translucent white spot at the upper left gives the shine.
void Heart(QPainter &p, QPointF c, double r, const QColor &fill)
{
    QPainterPath path;
    path.moveTo(c.x(), c.y() + r * 0.9);
    path.cubicTo(c.x() - r * 1.3, c.y() + r * 0.1, c.x() - r * 0.8, c.y() - r * 1.0, c.x(), c.y() - r * 0.35);
    path.cubicTo(c.x() + r * 0.8, c.y() - r * 1.0, c.x() + r * 1.3, c.y() + r * 0.1, c.x(), c.y() + r * 0.9);
    p.save();
    p.setPen(Ink(std::max(0.8, r * 0.16)));
    p.setBrush(fill);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 140));
    p.drawEllipse(QPointF(c.x() - r * 0.45, c.y() - r * 0.35), r * 0.18, r * 0.12);
    p.restore();
}

// The generator is seeded by the caller, so the same seed, area and count repeat the same scatter.
// Each piece draws three random numbers; adding or removing one shifts the pieces after it.
void Confetti(QPainter &p, const QRectF &area, int count, unsigned seed)
{
    static const QColor colours[] = {QColor(255, 110, 120), QColor(255, 200, 60), QColor(110, 190, 255),
                                     QColor(130, 210, 120), QColor(200, 140, 255), QColor(255, 150, 60)};
    QRandomGenerator random(seed);
    p.save();
    p.setPen(Qt::NoPen);
    // Pieces scale with the shorter side: an area of 300 x 120 gives a unit of 2, hence strips of
    // 5.6 x 2.4 and discs of radius 2.2.
    const double unit = std::min(area.width(), area.height()) / 60.0;
    for (int i = 0; i < count; ++i) {
        const QPointF c(area.left() + random.bounded(area.width()), area.top() + random.bounded(area.height()));
        // The divisor must match the length of the colour table. As every third piece is a disc,
        // discs take just the colours at index 0 and 3.
        p.setBrush(colours[i % 6]);
        p.save();
        p.translate(c);
        p.rotate(random.bounded(180.0));
        if (i % 3 == 0)
            p.drawEllipse(QPointF(0, 0), unit * 1.1, unit * 1.1);
        else
            p.drawRect(QRectF(-unit * 1.4, -unit * 0.6, unit * 2.8, unit * 1.2));
        p.restore();
    }
    p.restore();
}

// The given point is the upper tip; the body hangs below it and ends 2.4r lower. The outline is a
// darker shade of the fill instead of the common ink.
void Drop(QPainter &p, QPointF tip, double r, const QColor &fill)
{
    QPainterPath path;
    path.moveTo(tip);
    path.cubicTo(tip + QPointF(r * 0.4, r * 1.0), tip + QPointF(r * 1.0, r * 1.6), tip + QPointF(0, r * 2.4));
    path.cubicTo(tip + QPointF(-r * 1.0, r * 1.6), tip + QPointF(-r * 0.4, r * 1.0), tip);
    p.save();
    p.setPen(QPen(fill.darker(150), std::max(0.6, r * 0.25)));
    p.setBrush(fill);
    p.drawPath(path);
    p.restore();
}

void GroundShadow(QPainter &p, QPointF c, double rx, double ry)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 40, 30, 45));
    p.drawEllipse(c, rx, ry);
    p.restore();
}

void Panel(QPainter &p, const QRectF &r, const QColor &fill, const QColor &border, double radius)
{
    p.save();
    // The border stays 1 unit wide up to a radius of 6 and then grows with it, to 2 at radius 12.
    // It is centred on the edge of r, so half of it lies outside.
    p.setPen(QPen(border, std::max(1.0, radius / 6)));
    p.setBrush(fill);
    p.drawRoundedRect(r, radius, radius);
    p.restore();
}

// Both colours of the sky and the two greens are linear in warmth, which should stay within 0 to 1
// to keep the channels in range. The horizon is a fraction of the height and also serves as a
// gradient stop, so it has the same limits.
void Landscape(QPainter &p, const QRectF &r, double warmth, double horizon)
{
    p.save();
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    const QColor top = QColor::fromRgbF(0.62 + 0.36 * warmth, 0.84 - 0.04 * warmth, 0.98 - 0.38 * warmth);
    const QColor bottom = QColor::fromRgbF(0.96, 0.97 - 0.05 * warmth, 0.90 - 0.2 * warmth);
    sky.setColorAt(0, top);
    sky.setColorAt(horizon, bottom);
    p.fillRect(r, sky);
    // distant hill and near meadow
    QPainterPath far;
    // For a height of 200 and a horizon of 0.6 this lies 120 below the top. The hill rises to 20
    // above it at the right edge, while the meadow starts 12 below it at the left and covers the
    // foot of the hill.
    const double y = r.top() + r.height() * horizon;
    far.moveTo(r.left(), y);
    far.cubicTo(r.left() + r.width() * 0.3, y - r.height() * 0.12, r.left() + r.width() * 0.6, y - r.height() * 0.02,
                r.right(), y - r.height() * 0.1);
    far.lineTo(r.bottomRight());
    far.lineTo(r.bottomLeft());
    far.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgbF(0.70 + 0.1 * warmth, 0.87, 0.62));
    p.drawPath(far);
    QPainterPath near;
    near.moveTo(r.left(), y + r.height() * 0.06);
    near.cubicTo(r.left() + r.width() * 0.35, y + r.height() * 0.01, r.left() + r.width() * 0.7, y + r.height() * 0.08,
                 r.right(), y + r.height() * 0.03);
    near.lineTo(r.bottomRight());
    near.lineTo(r.bottomLeft());
    near.closeSubpath();
    p.setBrush(QColor::fromRgbF(0.56 + 0.1 * warmth, 0.80, 0.46));
    p.drawPath(near);
    p.restore();
}

// ---------------------------------------------------------------------------------------
// Icons, drawn on a 40 x 40 grid.

namespace {

// Leaves its pen and brush set on the painter. Code that draws directly after it must choose its
// own, or it inherits the ink outline and this fill.
void Shape(QPainter &p, const QPainterPath &path, const QColor &fill, double width = 2.0)
{
    p.setPen(Ink(width));
    p.setBrush(fill);
    p.drawPath(path);
}

QPainterPath Rounded(const QRectF &r, double radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

QPainterPath Circle(QPointF c, double r)
{
    QPainterPath path;
    path.addEllipse(c, r, r);
    return path;
}

// The body goes first so that the head overlaps the shoulders. Around c the figure spans 11 units
// to each side, 11 up and 14 down, before line widths.
void Person(QPainter &p, QPointF c, const QColor &shirt)
{
    QPainterPath body;
    body.moveTo(c + QPointF(-11, 14));
    body.cubicTo(c + QPointF(-11, 2), c + QPointF(11, 2), c + QPointF(11, 14));
    body.closeSubpath();
    Shape(p, body, shirt);
    Shape(p, Circle(c + QPointF(0, -4), 7), QColor(255, 220, 190));
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(c + QPointF(-2.5, -4), 1.1, 1.3);
    p.drawEllipse(c + QPointF(2.5, -4), 1.1, 1.3);
}

// The marks are made of strokes, so they need no font. A string other than the three tested here
// leaves a plain disc.
void Badge(QPainter &p, QPointF c, const QColor &fill, const QString &mark)
{
    Shape(p, Circle(c, 6.5), fill, 1.6);
    p.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap));
    if (mark == QLatin1String("+")) {
        p.drawLine(c + QPointF(-3.2, 0), c + QPointF(3.2, 0));
        p.drawLine(c + QPointF(0, -3.2), c + QPointF(0, 3.2));
    } else if (mark == QLatin1String("x")) {
        p.drawLine(c + QPointF(-2.6, -2.6), c + QPointF(2.6, 2.6));
        p.drawLine(c + QPointF(2.6, -2.6), c + QPointF(-2.6, 2.6));
    } else if (mark == QLatin1String("v")) {
        p.drawLine(c + QPointF(-3, 0), c + QPointF(-0.8, 2.6));
        p.drawLine(c + QPointF(-0.8, 2.6), c + QPointF(3.4, -2.8));
    }
}

// The page has its upper right corner cut off by 5 units. Ruled lines start 7 below the top and
// stop short of the last 3 units: a page from y 4 to 34 gets five, at 11, 15.5, 20, 24.5 and 29.
void Sheet(QPainter &p, const QRectF &r, const QColor &lines)
{
    QPainterPath page;
    page.moveTo(r.topLeft());
    page.lineTo(r.right() - 5, r.top());
    page.lineTo(r.right(), r.top() + 5);
    page.lineTo(r.bottomRight());
    page.lineTo(r.bottomLeft());
    page.closeSubpath();
    Shape(p, page, Qt::white);
    p.setPen(QPen(lines, 1.6, Qt::SolidLine, Qt::RoundCap));
    for (double y = r.top() + 7; y < r.bottom() - 3; y += 4.5)
        p.drawLine(QPointF(r.left() + 4, y), QPointF(r.right() - 4, y));
}

// The pencil is built upright with its point at the origin, then moved and turned, so it pivots on
// the tip. A positive angle leans the upper end to the right. The length must exceed 6, the part
// taken by the point; the rubber adds 4 more.
void PencilAt(QPainter &p, QPointF tip, double angle, double length)
{
    p.save();
    p.translate(tip);
    p.rotate(angle);
    QPainterPath body;
    body.addRect(QRectF(-3, -length, 6, length - 6));
    Shape(p, body, QColor(255, 196, 60), 1.6);
    QPainterPath point;
    point.moveTo(-3, -6);
    point.lineTo(3, -6);
    point.lineTo(0, 0);
    point.closeSubpath();
    Shape(p, point, QColor(250, 222, 180), 1.4);
    Shape(p, Rounded(QRectF(-3, -length - 4, 6, 4.5), 1.5), QColor(255, 140, 160), 1.4);
    p.restore();
}

// The bowl is painted over the lower part of the rice, and the chopsticks over both. The factor s
// scales the shapes but not the line widths, which stay fixed in grid units.
void BowlAt(QPainter &p, QPointF c, double s)
{
    QPainterPath rice;
    rice.addEllipse(c + QPointF(0, -2 * s), 10 * s, 6 * s);
    Shape(p, rice, Qt::white, 1.8);
    QPainterPath bowl;
    bowl.moveTo(c + QPointF(-13 * s, -1 * s));
    bowl.lineTo(c + QPointF(13 * s, -1 * s));
    bowl.cubicTo(c + QPointF(12 * s, 11 * s), c + QPointF(-12 * s, 11 * s), c + QPointF(-13 * s, -1 * s));
    Shape(p, bowl, QColor(220, 70, 70), 1.8);
    p.setPen(QPen(QColor(255, 220, 200), 1.4));
    p.drawLine(c + QPointF(-9 * s, 3 * s), c + QPointF(9 * s, 3 * s));
    p.setPen(QPen(QColor(150, 90, 50), 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(3 * s, -6 * s), c + QPointF(14 * s, -16 * s));
    p.drawLine(c + QPointF(6 * s, -5 * s), c + QPointF(17 * s, -13 * s));
}

// The weights are drawn after the bar and overlap each of its ends by one unit times s, so no gap
// shows between them.
void DumbbellAt(QPainter &p, QPointF c, double s)
{
    Shape(p, Rounded(QRectF(c.x() - 10 * s, c.y() - 2 * s, 20 * s, 4 * s), 1.5), QColor(170, 170, 185), 1.6);
    Shape(p, Rounded(QRectF(c.x() - 15 * s, c.y() - 8 * s, 6 * s, 16 * s), 2), QColor(90, 120, 210), 1.6);
    Shape(p, Rounded(QRectF(c.x() + 9 * s, c.y() - 8 * s, 6 * s, 16 * s), 2), QColor(90, 120, 210), 1.6);
}

// The clip comes last to lie over board and page. It sticks out 2 units above r, so the caller has
// to leave that room.
void Clipboard(QPainter &p, const QRectF &r)
{
    Shape(p, Rounded(r, 3), QColor(205, 160, 110));
    Sheet(p, r.adjusted(4, 5, -4, -3), QColor(150, 180, 230));
    Shape(p, Rounded(QRectF(r.center().x() - 6, r.top() - 2, 12, 6), 2), QColor(170, 170, 185), 1.6);
}

void Magnifier(QPainter &p, QPointF c, double r)
{
    // The handle is stroked twice, wide in ink and then narrower in brown, which gives a line with
    // an outline. The lens is painted afterwards and covers its inner end.
    p.setPen(QPen(kInk, r * 0.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(r * 0.7, r * 0.7), c + QPointF(r * 1.7, r * 1.7));
    p.setPen(QPen(QColor(150, 100, 60), r * 0.35, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(r * 0.85, r * 0.85), c + QPointF(r * 1.6, r * 1.6));
    Shape(p, Circle(c, r), QColor(210, 235, 255), 2.2);
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock: this
    // gleam runs from 100 to 170 degrees, at the upper left.
    p.drawArc(QRectF(c.x() - r * 0.6, c.y() - r * 0.6, r * 1.2, r * 1.2), 100 * 16, 70 * 16);
}

void Bulb(QPainter &p, QPointF c)
{
    p.setPen(Qt::NoPen);
    // The glow fades to full transparency exactly at the rim of the circle it fills, so no edge is
    // visible. It is painted before the glass to stay behind it.
    QRadialGradient glow(c, 17);
    glow.setColorAt(0, QColor(255, 240, 120, 200));
    glow.setColorAt(1, QColor(255, 240, 120, 0));
    p.setBrush(glow);
    p.drawEllipse(c, 17, 17);
    QPainterPath glass;
    glass.moveTo(c + QPointF(-5, 9));
    glass.cubicTo(c + QPointF(-14, 2), c + QPointF(-10, -13), c + QPointF(0, -13));
    glass.cubicTo(c + QPointF(10, -13), c + QPointF(14, 2), c + QPointF(5, 9));
    glass.closeSubpath();
    Shape(p, glass, QColor(255, 232, 90));
    Shape(p, Rounded(QRectF(c.x() - 5, c.y() + 9, 10, 6), 2), QColor(170, 170, 190), 1.6);
    p.setPen(QPen(QColor(230, 150, 30), 1.4));
    p.drawLine(c + QPointF(-2.5, 8), c + QPointF(-2, 0));
    p.drawLine(c + QPointF(2.5, 8), c + QPointF(2, 0));
}

void PocoFace(QPainter &p, QPointF c, double r)
{
    Shape(p, Circle(c, r), QColor(255, 198, 208));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 130, 150, 130));
    p.drawEllipse(c + QPointF(-r * 0.6, r * 0.25), r * 0.2, r * 0.13);
    p.drawEllipse(c + QPointF(r * 0.6, r * 0.25), r * 0.2, r * 0.13);
    p.setBrush(kInk);
    p.drawEllipse(c + QPointF(-r * 0.32, -r * 0.08), r * 0.1, r * 0.13);
    p.drawEllipse(c + QPointF(r * 0.32, -r * 0.08), r * 0.1, r * 0.13);
    p.setPen(Ink(1.6));
    // The brush still holds ink from the eyes; without this the open smile curve would be filled
    // as a solid shape.
    p.setBrush(Qt::NoBrush);
    QPainterPath smile;
    smile.moveTo(c + QPointF(-r * 0.18, r * 0.25));
    smile.quadTo(c + QPointF(0, r * 0.45), c + QPointF(r * 0.18, r * 0.25));
    p.drawPath(smile);
    QPainterPath leaf;
    leaf.moveTo(c + QPointF(0, -r));
    leaf.quadTo(c + QPointF(r * 0.3, -r * 1.5), c + QPointF(r * 0.6, -r * 1.25));
    leaf.quadTo(c + QPointF(r * 0.3, -r * 1.0), c + QPointF(0, -r));
    Shape(p, leaf, QColor(120, 190, 90), 1.4);
}

// Works in fixed grid coordinates. The body hides the bottom of the upper sheet, and the lower
// sheet is painted over the body, so paper seems to pass through.
void Printer(QPainter &p)
{
    Sheet(p, QRectF(11, 4, 18, 14), QColor(150, 180, 230));
    Shape(p, Rounded(QRectF(4, 15, 32, 14), 3), QColor(180, 200, 230));
    Shape(p, Rounded(QRectF(10, 24, 20, 12), 1), Qt::white, 1.8);
    p.setPen(QPen(QColor(150, 180, 230), 1.6));
    p.drawLine(QPointF(13, 29), QPointF(27, 29));
    p.drawLine(QPointF(13, 32.5), QPointF(24, 32.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 200, 110));
    p.drawEllipse(QPointF(31, 19.5), 1.6, 1.6);
}

} // namespace

void DrawIcon(QPainter &p, const QRectF &box, Icon icon)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const double s = std::min(box.width(), box.height()) / 40.0;
    p.translate(box.center().x() - 20 * s, box.center().y() - 20 * s);
    p.scale(s, s);
    switch (icon) {
    case Icon::NewUser:
        Person(p, QPointF(17, 20), QColor(120, 180, 240));
        Badge(p, QPointF(31, 29), QColor(90, 190, 100), QStringLiteral("+"));
        break;
    // The person stands between the two folder parts: the front flap is painted last and hides the
    // body from y 21 down. The braces keep the paths local, since a jump to a later case may not
    // pass their initialisation.
    case Icon::OpenUser: {
        QPainterPath back;
        back.moveTo(3, 10);
        back.lineTo(14, 10);
        back.lineTo(17, 13);
        back.lineTo(36, 13);
        back.lineTo(36, 33);
        back.lineTo(3, 33);
        back.closeSubpath();
        Shape(p, back, QColor(240, 190, 90));
        Person(p, QPointF(20, 19), QColor(240, 130, 150));
        QPainterPath front;
        front.moveTo(3, 33);
        front.lineTo(7, 21);
        front.lineTo(39, 21);
        front.lineTo(36, 33);
        front.closeSubpath();
        Shape(p, front, QColor(255, 214, 120));
        break;
    }
    case Icon::Print:
        Printer(p);
        break;
    case Icon::BlogCopy:
        Sheet(p, QRectF(6, 4, 22, 30), QColor(255, 160, 180));
        Heart(p, QPointF(14, 11), 4, QColor(255, 110, 140));
        PencilAt(p, QPointF(22, 36), 30, 26);
        break;
    case Icon::BlogSave: {
        Shape(p, Rounded(QRectF(4, 5, 26, 22), 2), QColor(200, 230, 255));
        QPainterPath hill;
        hill.moveTo(6, 25);
        hill.lineTo(14, 15);
        hill.lineTo(20, 21);
        hill.lineTo(24, 17);
        hill.lineTo(28, 25);
        hill.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(120, 200, 110));
        p.drawPath(hill);
        p.setBrush(QColor(255, 200, 60));
        p.drawEllipse(QPointF(11, 11), 2.8, 2.8);
        // a disk
        Shape(p, Rounded(QRectF(20, 20, 17, 17), 2), QColor(90, 120, 210), 1.8);
        Shape(p, QPainterPath([&] {
                  QPainterPath label;
                  label.addRect(QRectF(23, 20, 11, 6));
                  return label;
              }()),
              Qt::white, 1.4);
        Shape(p, Rounded(QRectF(23, 29, 11, 6), 1), QColor(220, 230, 250), 1.2);
        break;
    }
    // Both commands share one picture, the second sheet overlapping the first.
    case Icon::BulkCopy:
    case Icon::Copy:
        Sheet(p, QRectF(5, 4, 20, 25), QColor(150, 200, 150));
        Sheet(p, QRectF(14, 11, 20, 25), QColor(150, 180, 230));
        break;
    case Icon::Paste:
        Clipboard(p, QRectF(7, 6, 26, 31));
        break;
    case Icon::Input:
        Sheet(p, QRectF(5, 4, 24, 31), QColor(150, 180, 230));
        PencilAt(p, QPointF(23, 34), 35, 26);
        break;
    case Icon::HandInput: {
        Sheet(p, QRectF(5, 4, 24, 31), QColor(255, 190, 150));
        p.setPen(QPen(QColor(60, 120, 220), 2.0, Qt::SolidLine, Qt::RoundCap));
        QPainterPath scribble;
        scribble.moveTo(9, 26);
        scribble.cubicTo(12, 18, 15, 30, 18, 22);
        scribble.cubicTo(20, 17, 22, 27, 24, 22);
        // Sheet leaves a white brush behind, which would fill the scribble and blot out the ruled
        // lines beneath it.
        p.setBrush(Qt::NoBrush);
        p.drawPath(scribble);
        PencilAt(p, QPointF(26, 30), 25, 22);
        break;
    }
    case Icon::Amend: {
        Sheet(p, QRectF(5, 4, 24, 31), QColor(150, 180, 230));
        // The inner save confines the turn to the two halves of the rubber, so the sparkle below
        // is placed on the upright grid again.
        p.save();
        p.translate(27, 26);
        p.rotate(40);
        Shape(p, Rounded(QRectF(-5, -14, 10, 10), 1.5), QColor(255, 150, 170), 1.6);
        Shape(p, Rounded(QRectF(-5, -4, 10, 10), 1.5), QColor(120, 170, 240), 1.6);
        p.restore();
        Sparkle(p, QPointF(11, 30), 4, QColor(255, 200, 40));
        break;
    }
    case Icon::Delete: {
        Shape(p, Rounded(QRectF(8, 8, 24, 4), 1.5), QColor(170, 185, 200), 1.8);
        Shape(p, Rounded(QRectF(16, 4, 8, 4), 1.5), QColor(170, 185, 200), 1.6);
        QPainterPath can;
        can.moveTo(10, 12);
        can.lineTo(30, 12);
        can.lineTo(28, 36);
        can.lineTo(12, 36);
        can.closeSubpath();
        Shape(p, can, QColor(200, 215, 230));
        p.setPen(QPen(QColor(120, 140, 160), 1.8, Qt::SolidLine, Qt::RoundCap));
        for (double x : {16.0, 20.0, 24.0})
            p.drawLine(QPointF(x, 16), QPointF(x, 32));
        break;
    }
    case Icon::MakeFood:
        BowlAt(p, QPointF(17, 22), 1.0);
        Badge(p, QPointF(31, 30), QColor(90, 190, 100), QStringLiteral("+"));
        break;
    case Icon::Meal:
        BowlAt(p, QPointF(18, 22), 1.1);
        break;
    case Icon::MakeExercise:
        DumbbellAt(p, QPointF(18, 18), 1.0);
        Badge(p, QPointF(31, 30), QColor(90, 190, 100), QStringLiteral("+"));
        break;
    case Icon::Exercise:
        DumbbellAt(p, QPointF(20, 20), 1.1);
        break;
    case Icon::Goals: {
        p.setPen(Ink(2.6));
        p.drawLine(QPointF(10, 36), QPointF(10, 4));
        QPainterPath flag;
        flag.moveTo(10, 5);
        flag.quadTo(20, 1, 33, 8);
        flag.lineTo(31, 22);
        flag.quadTo(20, 16, 10, 20);
        flag.closeSubpath();
        Shape(p, flag, QColor(240, 80, 80));
        Star(p, QPointF(21, 12.5), 4.5, QColor(255, 230, 80), kInk, 1.0);
        // The ground is painted after the pole and covers its foot.
        Shape(p, QPainterPath([] {
                  QPainterPath ground;
                  ground.addEllipse(QPointF(10, 36), 7, 2.5);
                  return ground;
              }()),
              QColor(120, 200, 110), 1.4);
        break;
    }
    case Icon::Evaluation: {
        QPainterPath ribbon;
        ribbon.moveTo(13, 22);
        ribbon.lineTo(9, 37);
        ribbon.lineTo(14, 34);
        ribbon.lineTo(17, 38);
        ribbon.lineTo(20, 26);
        // Starts the second tail within the same path. Both tails are left open at the top, where
        // the medal, reaching down to y 30, hides the missing edge.
        ribbon.moveTo(27, 22);
        ribbon.lineTo(31, 37);
        ribbon.lineTo(26, 34);
        ribbon.lineTo(23, 38);
        ribbon.lineTo(20, 26);
        Shape(p, ribbon, QColor(90, 140, 230), 1.6);
        Shape(p, Circle(QPointF(20, 17), 13), QColor(255, 205, 50));
        Star(p, QPointF(20, 17), 8, QColor(255, 245, 190), kInk, 1.2);
        break;
    }
    case Icon::Character:
        PocoFace(p, QPointF(20, 23), 14);
        break;
    case Icon::Help: {
        Shape(p, Circle(QPointF(20, 20), 16), QColor(110, 180, 250));
        QFont font = Latin(24, true);
        // The font size is in grid units and grows with the box through the painter's scale. The
        // rectangle is one unit taller than wide, which sets the mark half a unit below the centre
        // of the disc.
        OutlinedText(p, QRectF(4, 4, 32, 33), Qt::AlignCenter, QStringLiteral("?"), font, Qt::white, kInk, 1.2);
        break;
    }
    case Icon::Search:
        Magnifier(p, QPointF(16, 16), 10);
        break;
    case Icon::Advice:
        Bulb(p, QPointF(20, 20));
        break;
    case Icon::Close: {
        Shape(p, Circle(QPointF(20, 20), 16), QColor(240, 100, 100));
        p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(13, 13), QPointF(27, 27));
        p.drawLine(QPointF(27, 13), QPointF(13, 27));
        break;
    }
    case Icon::Register:
        Shape(p, Rounded(QRectF(5, 5, 30, 30), 5), QColor(120, 200, 120));
        p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12, 20), QPointF(18, 27));
        p.drawLine(QPointF(18, 27), QPointF(29, 13));
        break;
    case Icon::RegisterEval:
        Shape(p, Rounded(QRectF(3, 9, 26, 26), 5), QColor(120, 200, 120));
        p.setPen(QPen(Qt::white, 4.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(9, 22), QPointF(14, 28));
        p.drawLine(QPointF(14, 28), QPointF(24, 16));
        Star(p, QPointF(30, 10), 9, QColor(255, 210, 50), kInk, 1.6);
        break;
    case Icon::Cancel:
        Shape(p, Circle(QPointF(20, 20), 15), QColor(200, 210, 225));
        p.setPen(QPen(QColor(220, 70, 70), 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(14, 14), QPointF(26, 26));
        p.drawLine(QPointF(26, 14), QPointF(14, 26));
        break;
    }
    // Undoes the grid mapping together with the pens and brushes the helpers left behind.
    p.restore();
}

} // namespace art
