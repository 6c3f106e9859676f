// New Year: the first sunrise over the mountain, pine-and-bamboo gate ornaments, a kite
// in the wind and the four friends greeting the year.

#include <cmath>

#include <QPainterPath>

#include "event/scenes/scene_kit.h"
#include "event/scenes/scenes.h"
#include "wellog/resources/art_kit_renderer.h"

using namespace stage;

namespace {

// The snow cap repeats the summit points of the hill, (280, 190) to (360, 190) with the same curve
// between, so the two outlines coincide. Change them together, and keep the snow second, as it
// lies on the rock.
void Mountain(QPainter &p)
{
    QPainterPath hill;
    hill.moveTo(120, 360);
    hill.lineTo(280, 190);
    hill.quadTo(320, 170, 360, 190);
    hill.lineTo(540, 360);
    hill.closeSubpath();
    QLinearGradient rock(0, 180, 0, 360);
    rock.setColorAt(0, QColor(96, 110, 160));
    rock.setColorAt(1, QColor(60, 70, 120));
    p.setPen(Qt::NoPen);
    p.setBrush(rock);
    p.drawPath(hill);
    QPainterPath snow;
    snow.moveTo(258, 214);
    snow.lineTo(280, 190);
    snow.quadTo(320, 170, 360, 190);
    snow.lineTo(384, 214);
    snow.lineTo(362, 208);
    snow.lineTo(346, 222);
    snow.lineTo(330, 206);
    snow.lineTo(312, 224);
    snow.lineTo(296, 208);
    snow.lineTo(278, 220);
    snow.closeSubpath();
    p.setBrush(QColor(250, 250, 255));
    p.drawPath(snow);
}

// A gate ornament: three bamboo stems cut on the slant, pine sprigs, a straw base.
void Kadomatsu(QPainter &p, double x, double ground)
{
    p.save();
    p.setPen(QPen(art::kInk, 1.6));
    // Heights and positions are paired by index: the tall middle stem first, then the two shorter
    // ones 16 to either side.
    const double tops[] = {ground - 150, ground - 120, ground - 130};
    const double xs[] = {x, x - 16, x + 16};
    for (int i = 0; i < 3; ++i) {
        QPainterPath stem;
        // The stem starts 30 above the ground, behind the straw base that reaches up to 40. Its
        // left side ends 8 lower than its right, which makes the slanted cut.
        stem.moveTo(xs[i] - 8, ground - 30);
        stem.lineTo(xs[i] - 8, tops[i] + 8);
        stem.lineTo(xs[i] + 8, tops[i]);
        stem.lineTo(xs[i] + 8, ground - 30);
        stem.closeSubpath();
        QLinearGradient green(xs[i] - 8, 0, xs[i] + 8, 0);
        green.setColorAt(0, QColor(90, 170, 90));
        green.setColorAt(1, QColor(50, 120, 60));
        p.setBrush(green);
        p.drawPath(stem);
        p.setBrush(QColor(230, 240, 200));
        p.drawEllipse(QPointF(xs[i], tops[i] + 4), 8, 3);
    }
    // The sprigs are 13 apart with the odd ones 6 higher. They come before the straw so that the
    // base covers the lower half of the even ones.
    p.setBrush(QColor(40, 110, 60));
    for (int i = 0; i < 5; ++i)
        p.drawEllipse(QPointF(x - 26 + i * 13, ground - 40 - (i % 2) * 6), 11, 6);
    QLinearGradient straw(0, ground - 40, 0, ground);
    straw.setColorAt(0, QColor(236, 206, 130));
    straw.setColorAt(1, QColor(196, 160, 90));
    p.setBrush(straw);
    p.drawRoundedRect(QRectF(x - 30, ground - 40, 60, 40), 6, 6);
    p.setPen(QPen(QColor(170, 40, 40), 3));
    p.drawLine(QPointF(x - 30, ground - 22), QPointF(x + 30, ground - 22));
    p.restore();
}

// The sway is expected in -1 to 1 and becomes a tilt of up to 10 degrees around c.
void Kite(QPainter &p, QPointF c, double sway)
{
    p.save();
    p.translate(c);
    p.rotate(sway * 10);
    // the tails
    p.setPen(QPen(QColor(220, 60, 60), 3, Qt::SolidLine, Qt::RoundCap));
    for (int side : {-1, 1}) {
        QPainterPath tail;
        tail.moveTo(side * 10, 36);
        // The sway enters the control points with opposite signs, so the tails ripple instead of
        // just leaning.
        tail.cubicTo(side * 14 + sway * 10, 60, side * 4 - sway * 14, 80, side * 12 + sway * 8, 104);
        p.setBrush(Qt::NoBrush);
        p.drawPath(tail);
    }
    p.setPen(QPen(art::kInk, 1.6));
    p.setBrush(QColor(255, 250, 235));
    p.drawRect(QRectF(-30, -36, 60, 72));
    art::OutlinedText(p, QRectF(-30, -36, 60, 72), Qt::AlignCenter, QStringLiteral("福"), art::Gothic(44, true),
                      QColor(220, 50, 50), Qt::white, 1.5);
    p.restore();
    // the string down to the hand below
    p.setPen(QPen(QColor(255, 255, 255, 180), 1));
    // Drawn after the restore, in stage coordinates, because the lower end is a fixed point above
    // the figure standing at x 470. Move both together.
    p.drawLine(c + QPointF(0, 36), QPointF(470, 330));
}

} // namespace

void DrawNewYear(QPainter &p, double t)
{
    // Night blue turns to dawn as the sun comes up.
    const double dawn = Ramp(t, 0, 4.5);
    // Colour parts must stay within 0 to 1. At full dawn the red of the lower colour is 0.55 +
    // 0.45 = 1, already at the limit.
    const QColor top = QColor::fromRgbF(0.12 + 0.25 * dawn, 0.16 + 0.35 * dawn, 0.38 + 0.4 * dawn);
    const QColor low = QColor::fromRgbF(0.55 + 0.45 * dawn, 0.4 + 0.4 * dawn, 0.45 + 0.2 * dawn);
    // The ground at 372 begins 8 lower at the left edge, so the sky has to reach 380 to leave no
    // gap.
    Sky(p, top, low, 380);
    // The sun's centre climbs from y 330 to 180, the height of the summit. The mountain is painted
    // later and hides it at first, then leaves the upper half showing.
    const QPointF sun(320, 330 - 150 * dawn);
    Glow(p, sun, 170, QColor(255, 230, 150, 200));
    art::Rays(p, sun, 330, QColor(255, 240, 190, int(60 * dawn)), 18, t * 6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 90, 60));
    p.drawEllipse(sun, 46, 46);
    Mountain(p);
    art::Cloud(p, QPointF(90 + t * 6, 120), 28, QColor(255, 255, 255, 200));
    art::Cloud(p, QPointF(560 - t * 4, 90), 22, QColor(255, 255, 255, 170));
    Kite(p, QPointF(500 + 10 * std::sin(t * 1.3), 120 + 8 * std::sin(t * 2.1)), std::sin(t * 1.7));
    Ground(p, 372, QColor(150, 196, 120));
    Kadomatsu(p, 56, 410);
    Kadomatsu(p, 584, 410);
    // The friends bow in turn, then greet with raised arms.
    const Species cast[] = {Species::Inu, Species::Poco, Species::Usagi, Species::Kuma};
    const double xs[] = {170, 265, 375, 470};
    for (int i = 0; i < 4; ++i) {
        Pose pose;
        // The bows start 0.35 seconds apart, at 1.0, 1.35, 1.7 and 2.05, and each figure begins
        // its greeting 1.2 seconds after its own start.
        const double start = 1.0 + i * 0.35;
        if (t < start + 1.2) {
            pose.eyes = Eyes::Closed;
            pose.tilt = 0;
            // For the first figure the squash goes from 1 to 0.9 between t 1.0 and 1.4, holds
            // until 1.6 and is back at 1 by 2.0, so it stands upright before the greeting takes
            // over at 2.2.
            pose.squash = 1 - 0.1 * Ramp(t, start, 0.4) + 0.1 * Ramp(t, start + 0.6, 0.4);
        } else {
            pose = BanzaiPose(Hop(t, 0.9, 8, i * 0.25));
            // BanzaiPose replaces the whole pose, so this change has to follow it. The arm differs
            // here because the kite string ends at this figure's x.
            if (cast[i] == Species::Kuma) {
                pose.armLeft = 20;
                pose.held = Held::None;
            }
        }
        Actor(p, cast[i], xs[i], 402, i == 1 ? 130 : 112, pose);
    }
    Title(p, QStringLiteral("あけましておめでとう！"), t, QColor(255, 90, 70), Qt::white);
    Message(p, QStringLiteral("今年も体にやさしく、楽しくつづけていこうね"), t, 2.4);
}
