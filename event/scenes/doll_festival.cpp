// The doll festival: a red-carpeted tier of dolls before a golden screen, paper lanterns,
// diamond rice cakes and peach petals drifting down.

#include <cmath>

#include <QPainterPath>

#include "event/scenes/scene_kit.h"
#include "event/scenes/scenes.h"
#include "wellog/resources/art_kit_renderer.h"

using namespace stage;

namespace {

// The panels are 70 wide and stand edge to edge, covering x 110 to 530 and y 70 to 260. The foot
// reaches 10 below the top tier's upper edge at y 250, so the screen has to be painted before the
// tiers.
void Screen(QPainter &p)
{
    // A six-panel golden folding screen.
    for (int i = 0; i < 6; ++i) {
        const QRectF panel(110 + i * 70, 70, 70, 190);
        QLinearGradient gold(panel.topLeft(), panel.bottomRight());
        // Odd panels go from light to dark and even ones from dark to light, so neighbours catch
        // the light differently and read as folds.
        gold.setColorAt(0, i % 2 ? QColor(246, 214, 120) : QColor(238, 200, 100));
        gold.setColorAt(1, i % 2 ? QColor(226, 184, 84) : QColor(246, 218, 130));
        p.setPen(QPen(QColor(120, 70, 30), 2));
        p.setBrush(gold);
        p.drawRect(panel);
    }
    // clouds of gold leaf
    for (int i = 0; i < 4; ++i)
        art::Cloud(p, QPointF(170 + i * 100, 100 + (i % 2) * 40), 18, QColor(255, 240, 190, 170));
}

// Leaves its pen and brush on the painter, so whatever is drawn next has to set its own.
void Tier(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(QColor(110, 20, 20), 1.5));
    p.setBrush(QColor(210, 40, 50));
    p.drawRect(r);
    p.setPen(QPen(QColor(240, 90, 90), 1));
    p.drawLine(r.topLeft() + QPointF(2, 3), r.topRight() + QPointF(-2, 3));
}

// The base is the foot of the pole and everything is measured upwards from it. With base y 250 the
// pole ends at 190 and the paper body covers 146 to 192, hiding the joint.
void Lantern(QPainter &p, QPointF base, double glow)
{
    p.save();
    p.setPen(QPen(QColor(60, 40, 30), 3));
    p.drawLine(base, base - QPointF(0, 60));
    // The glow scales the alpha, so it must stay small enough to keep 120 * glow within 255; the
    // caller's 0.7 to 1.0 gives about 84 to 120.
    Glow(p, base - QPointF(0, 80), 50, QColor(255, 220, 140, int(120 * glow)));
    p.setPen(QPen(art::kInk, 1.4));
    p.setBrush(QColor(255, 246, 220));
    p.drawEllipse(QRectF(base.x() - 18, base.y() - 104, 36, 46));
    p.setPen(QPen(QColor(220, 80, 90), 2));
    // Qt takes arc angles in sixteenths of a degree: this starts at 30 degrees and sweeps 120,
    // over the top of the body.
    p.drawArc(QRectF(base.x() - 14, base.y() - 98, 28, 34), 30 * 16, 120 * 16);
    p.restore();
}

// The point c is the centre of the lowest diamond. The layers go from the bottom up, 9 apart but
// 16 high, so each overlaps the one before: for y 316 the centres are 316, 307 and 298.
void Hishimochi(QPainter &p, QPointF c)
{
    const QColor layers[] = {QColor(120, 190, 110), QColor(255, 255, 250), QColor(250, 160, 190)};
    p.setPen(QPen(art::kInk, 1.2));
    for (int i = 0; i < 3; ++i) {
        const double y = c.y() - i * 9;
        QPolygonF diamond;
        diamond << QPointF(c.x() - 26, y) << QPointF(c.x(), y - 8) << QPointF(c.x() + 26, y) << QPointF(c.x(), y + 8);
        p.setBrush(layers[i]);
        p.drawPolygon(diamond);
    }
}

void Petal(QPainter &p, QPointF c, double turn)
{
    p.save();
    p.translate(c);
    p.rotate(turn);
    QPainterPath petal;
    petal.moveTo(0, -6);
    petal.cubicTo(6, -6, 6, 4, 0, 7);
    petal.cubicTo(-6, 4, -6, -6, 0, -6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 170, 200, 220));
    p.drawPath(petal);
    p.restore();
}

// A side of 1 or -1 mirrors the horizontal offsets. The scatter salts are fixed, so both branches
// carry the same flowers, mirrored.
void PeachBranch(QPainter &p, QPointF from, int side)
{
    p.save();
    p.setPen(QPen(QColor(110, 70, 50), 5, Qt::SolidLine, Qt::RoundCap));
    const QPointF mid = from + QPointF(side * 40, 60), end = from + QPointF(side * 30, 150);
    p.drawLine(from, mid);
    p.drawLine(mid, end);
    for (int i = 0; i < 7; ++i) {
        const QPointF c = from + QPointF(side * (10 + 30 * Scatter(i, 3)), 20 + 130 * Scatter(i, 4));
        art::Flower(p, c, 6, QColor(255, 160, 190));
    }
    p.restore();
}

} // namespace

void DrawDollFestival(QPainter &p, double t)
{
    Sky(p, QColor(255, 236, 240), QColor(252, 214, 222), kHeight);
    // tatami floor
    p.fillRect(QRectF(0, 330, kWidth, 150), QColor(214, 206, 150));
    p.setPen(QPen(QColor(180, 170, 110), 1));
    for (int i = 1; i < 6; ++i)
        p.drawLine(QPointF(i * 110, 330), QPointF(i * 110 - 20, kHeight));
    Screen(p);
    // three tiers of red carpet
    Tier(p, QRectF(90, 250, 460, 40));
    Tier(p, QRectF(60, 290, 520, 40));
    Tier(p, QRectF(30, 330, 580, 50));
    const double glow = 0.7 + 0.3 * Swing(t, 1.6);
    Lantern(p, QPointF(150, 250), glow);
    Lantern(p, QPointF(490, 250), glow);
    // the round one and the rabbit as the lord and lady of the top tier
    Pose lord;
    lord.eyes = t > 2.5 ? Eyes::Happy : Eyes::Dot;
    lord.mouth = Mouth::Smile;
    lord.armLeft = 45;
    lord.armRight = 45;
    // The lord leans between -3 and 0 degrees. The lady copies his pose, then leans between 3 and
    // 0, 0.3 of a period ahead.
    lord.tilt = -3 + 3 * Swing(t, 2.4);
    Actor(p, Species::Poco, 280, 252, 118, lord);
    Pose lady = lord;
    lady.tilt = 3 - 3 * Swing(t, 2.4, 0.3);
    lady.held = Held::None;
    Actor(p, Species::Usagi, 370, 252, 118, lady);
    // the lady's fan and the lord's baton
    p.setPen(QPen(art::kInk, 1.2));
    p.setBrush(QColor(250, 150, 180));
    // The pie opens from 40 to 140 degrees, upwards. Fan and baton have fixed stage positions, so
    // moving either doll means moving them too.
    p.drawPie(QRectF(380, 196, 40, 40), 40 * 16, 100 * 16);
    p.setPen(QPen(QColor(230, 210, 160), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(258, 218), QPointF(250, 196));
    // the other two on the tiers below, waving
    Actor(p, Species::Inu, 150, 330, 92, Waving(t, 0));
    // Half a period apart from the other waver, so one arm is up while the other is down.
    Actor(p, Species::Kuma, 490, 330, 92, Waving(t, 0.5));
    Hishimochi(p, QPointF(320, 316));
    PeachBranch(p, QPointF(10, 60), 1);
    PeachBranch(p, QPointF(630, 60), -1);
    // petals drifting down across the room
    for (int i = 0; i < 26; ++i) {
        const double speed = 30 + 30 * Scatter(i, 1);
        // The fall wraps over 500 units and is shifted up by 10, so a petal jumps from y 490 to
        // -10 while it is out of sight. A scatter of 0.5 at speed 45 and t 10 gives 240 + 450 =
        // 690, wrapped to 190, so y is 180.
        const double y = std::fmod(Scatter(i, 2) * kHeight + t * speed, kHeight + 20) - 10;
        const double x = Scatter(i, 5) * kWidth + 18 * std::sin(t * 1.3 + i);
        Petal(p, QPointF(x, y), t * 60 + i * 40);
    }
    Title(p, QStringLiteral("ひなまつり"), t, QColor(255, 130, 170), Qt::white);
    Message(p, QStringLiteral("ひなあられは少しずつ。春の気分でお散歩もいいね"), t, 2.2);
}
