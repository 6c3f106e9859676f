/*
 * Supplies the timing curves, backdrops, captions and figure helpers from which the scenes are
 * built. Nothing here keeps state between calls: a scene passes its time t through the curves and
 * hands the results to the painters, so the same t gives the same picture. Painting order is the
 * scene's business, usually backdrop first, then figures, then captions. Glow, Title, Message and
 * PointedHat restore the painter afterwards, while Ground leaves its own pen and brush set.
 */
#include "event/scenes/scene_kit.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include "wellog/resources/art_kit_renderer.h"

namespace stage {

// The polynomial has no slope at either end, so movements start and stop gently. A quarter of the
// way through, x = 0.25 gives 0.0625 * 2.5, about 0.16. The length must not be zero, as it
// divides.
double Ramp(double t, double from, double length)
{
    const double x = std::clamp((t - from) / length, 0.0, 1.0);
    return x * x * (3 - 2 * x);
}

// With phase 0 it starts at 0 and peaks half a period later: Swing(0.8, 1.6) is 1.
double Swing(double t, double period, double phase)
{
    return 0.5 - 0.5 * std::cos(2 * kPi * (t / period + phase));
}

// The absolute value folds the lower half of the sine upwards, so one period is one complete hop
// and the figure bounces off the ground sharply.
double Hop(double t, double period, double height, double phase)
{
    return height * std::abs(std::sin(kPi * (t / period + phase)));
}

// Use a different salt for each property of an item; the same salt would tie, say, its x to its y.
// Unsigned arithmetic wraps on overflow, which the hash relies on.
double Scatter(int index, int salt)
{
    // A small integer hash: the same index gives the same place on every frame.
    unsigned x = unsigned(index) * 747796405u + unsigned(salt) * 2891336453u + 12345u;
    x ^= x >> 16;
    x *= 0x45d9f3bu;
    x ^= x >> 16;
    // The remainder is at most 99999, so the result stops at 0.99999 and 1 is not reached.
    return (x % 100000u) / 100000.0;
}

void Sky(QPainter &p, const QColor &top, const QColor &bottom, double horizon)
{
    QLinearGradient sky(0, 0, 0, horizon);
    sky.setColorAt(0, top);
    sky.setColorAt(1, bottom);
    p.fillRect(QRectF(0, 0, kWidth, horizon), sky);
}

// The rim runs from y + 8 at the left to y - 2 at the right, so a sky behind it should reach at
// least y + 8.
void Ground(QPainter &p, double y, const QColor &colour)
{
    QPainterPath hill;
    hill.moveTo(0, y + 8);
    hill.cubicTo(kWidth * 0.3, y - 10, kWidth * 0.65, y + 14, kWidth, y - 2);
    hill.lineTo(kWidth, kHeight);
    hill.lineTo(0, kHeight);
    hill.closeSubpath();
    QLinearGradient fill(0, y, 0, kHeight);
    fill.setColorAt(0, colour.lighter(115));
    fill.setColorAt(1, colour.darker(115));
    p.setPen(QPen(colour.darker(135), 2));
    p.setBrush(fill);
    p.drawPath(hill);
}

void Glow(QPainter &p, QPointF c, double r, const QColor &colour)
{
    QRadialGradient glow(c, r);
    glow.setColorAt(0, colour);
    QColor clear = colour;
    // The outer colour differs from the inner one in alpha alone, so the glow fades without
    // changing hue.
    clear.setAlpha(0);
    glow.setColorAt(1, clear);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(c, r, r);
    p.restore();
}

void Title(QPainter &p, const QString &text, double t, const QColor &fill, const QColor &outline)
{
    const double shown = Ramp(t, 0.3, 0.7);
    if (shown <= 0)
        return;
    p.save();
    p.setOpacity(shown);
    // The title drops in from above and settles.
    const double drop = (1 - shown) * -24;
    // A long title is set smaller so that it keeps a margin at both sides.
    double size = 44;
    // The text may take 580 of the 640 units. The size falls in steps of 2 and stops at 24, even
    // if the text is still wider.
    while (size > 24 && QFontMetricsF(art::Gothic(size, true)).horizontalAdvance(text) > kWidth - 60)
        size -= 2;
    art::OutlinedText(p, QRectF(0, 14 + drop, kWidth, 64), Qt::AlignCenter, text, art::Gothic(size, true), fill, outline,
                      3.0);
    p.restore();
}

void Message(QPainter &p, const QString &text, double t, double from)
{
    const double shown = Ramp(t, from, 0.8);
    if (shown <= 0)
        return;
    p.save();
    p.setOpacity(shown);
    const QRectF band(40, kHeight - 62, kWidth - 80, 44);
    art::Panel(p, band, QColor(255, 253, 246, 235), QColor(art::kInk.red(), art::kInk.green(), art::kInk.blue(), 160), 14);
    p.setFont(art::Gothic(19, true));
    p.setPen(art::kInk);
    p.drawText(band, Qt::AlignCenter, text);
    p.restore();
}

void Actor(QPainter &p, Species species, double x, double ground, double h, const Pose &pose)
{
    art::GroundShadow(p, QPointF(x, ground - 1), h * 0.28, h * 0.05);
    DrawCharacter(p, Stand(x, ground, h), species, pose);
}

QPointF HeadTop(Species species, double x, double ground, double h, double jump)
{
    // The head's top on the figure's 100-unit grid: the round one's head is its body.
    const double top = species == Species::Poco ? 29 : 21;
    // The jump is given in the figure's 100-unit grid and scaled by h like the head. With ground
    // 400, h 200 and a top of 21, y is 242, and a jump of 10 lifts it to 222.
    return {x, ground - h + h * top / 100 - jump * h / 100};
}

void PointedHat(QPainter &p, QPointF headTop, double h, const QColor &colour, double lean)
{
    p.save();
    // The origin sits 5% of h below the head's top, so the brim overlaps the head and the hat
    // leans around that point.
    p.translate(headTop + QPointF(0, h * 0.05));
    p.rotate(lean);
    const double w = h * 0.26, tall = h * 0.3;
    QPainterPath cap;
    cap.moveTo(-w / 2, 0);
    cap.quadTo(-w * 0.1, -tall * 0.7, w * 0.35, -tall);
    cap.quadTo(w * 0.25, -tall * 0.5, w / 2, 0);
    cap.closeSubpath();
    p.setPen(QPen(art::kInk, 1.5));
    p.setBrush(colour);
    p.drawPath(cap);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(-w * 0.58, -h * 0.025, w * 1.16, h * 0.06), h * 0.03, h * 0.03);
    p.drawEllipse(QPointF(w * 0.35, -tall), h * 0.035, h * 0.035);
    p.restore();
}

Pose Waving(double t, double phase)
{
    Pose pose;
    pose.eyes = Eyes::Happy;
    pose.mouth = Mouth::Open;
    // The arm sweeps from 120 to 160 and back every 0.8 seconds. The phase shifts arm and tail, so
    // that several figures need not move in step.
    pose.armRight = 120 + 40 * Swing(t, 0.8, phase);
    pose.armLeft = 25;
    pose.tailWag = Swing(t, 0.5, phase) * 2 - 1;
    return pose;
}

} // namespace stage
