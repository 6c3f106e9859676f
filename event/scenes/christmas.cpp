// Christmas: a snowy night, a tree with blinking lights and presents, and the friends in
// little red caps.

#include <cmath>

#include <QPainterPath>

#include "event/scenes/scene_kit.h"
#include "event/scenes/scenes.h"
#include "wellog/resources/art_kit_renderer.h"

using namespace stage;

namespace {

// Painted from the trunk up, so each tier overlaps the one below it. The pen and brush changes
// stay inside the save and restore.
void Tree(QPainter &p, double t)
{
    p.save();
    p.setPen(QPen(art::kInk, 1.6));
    p.setBrush(QColor(130, 80, 50));
    p.drawRect(QRectF(308, 360, 24, 36));
    // Each row holds the top, the bottom and the half width of a tier. The tip is drawn 10 above
    // the top, so the lowest tier starts at 290 and tucks under the one ending at 300.
    const double tiers[][3] = {{300, 360, 120}, {230, 300, 96}, {160, 240, 72}};
    for (const auto &tier : tiers) {
        QPolygonF cone;
        cone << QPointF(320, tier[0] - 10) << QPointF(320 + tier[2], tier[1]) << QPointF(320 - tier[2], tier[1]);
        // The gradient spans 200 to 440, the width of the widest tier, so the shading runs on
        // evenly from tier to tier.
        QLinearGradient green(200, 0, 440, 0);
        green.setColorAt(0, QColor(40, 130, 70));
        green.setColorAt(1, QColor(20, 90, 50));
        p.setBrush(green);
        p.drawPolygon(cone);
    }
    // a garland and the blinking lights along it
    p.setPen(QPen(QColor(250, 210, 80), 2.5));
    p.setBrush(Qt::NoBrush);
    for (int row = 0; row < 3; ++row) {
        QPainterPath garland;
        const double y = 214 + row * 58, half = 40 + row * 30;
        garland.moveTo(320 - half, y);
        garland.quadTo(320, y + 26, 320 + half, y - 6);
        p.drawPath(garland);
        for (int i = 0; i <= 6; ++i) {
            const QPointF at = garland.pointAtPercent(i / 6.0);
            // One bulb in three is dark, and the step changes three times a second. In the first
            // garland bulbs 0, 3 and 6 are dark at the start, then 2 and 5. As the colour also
            // follows i + row, the dark bulbs of a moment share one colour.
            const bool lit = (int(t * 3) + i + row) % 3 != 0;
            const QColor bulbs[] = {QColor(255, 80, 80), QColor(80, 170, 255), QColor(255, 230, 90)};
            QColor bulb = bulbs[(i + row) % 3];
            if (!lit)
                bulb = bulb.darker(170);
            else
                Glow(p, at, 12, QColor(bulb.red(), bulb.green(), bulb.blue(), 150));
            p.setPen(QPen(art::kInk, 1));
            p.setBrush(bulb);
            p.drawEllipse(at, 4.5, 4.5);
        }
        // The bulbs changed pen and brush; without this the next garland would be filled and drawn
        // in the thin ink line.
        p.setPen(QPen(QColor(250, 210, 80), 2.5));
        p.setBrush(Qt::NoBrush);
    }
    const double shine = 1 + 0.12 * std::sin(t * 4);
    art::Rays(p, QPointF(320, 150), 44 * shine, QColor(255, 240, 160, 110), 12, t * 20);
    art::Star(p, QPointF(320, 150), 20 * shine, QColor(255, 220, 60), art::kInk, 1.5);
    p.restore();
}

// Pen and brush stay changed on return, as there is no save and restore here. The bow is filled
// with the ribbon brush set for the bands.
void Present(QPainter &p, const QRectF &box, const QColor &paper, const QColor &ribbon)
{
    p.setPen(QPen(art::kInk, 1.4));
    p.setBrush(paper);
    p.drawRect(box);
    p.setPen(Qt::NoPen);
    p.setBrush(ribbon);
    p.drawRect(QRectF(box.center().x() - 4, box.top(), 8, box.height()));
    p.drawRect(QRectF(box.left(), box.center().y() - 4, box.width(), 8));
    p.setPen(QPen(art::kInk, 1.2));
    p.drawEllipse(QRectF(box.center().x() - 14, box.top() - 10, 14, 10));
    p.drawEllipse(QRectF(box.center().x(), box.top() - 10, 14, 10));
}

} // namespace

void DrawChristmas(QPainter &p, double t)
{
    Sky(p, QColor(20, 30, 80), QColor(70, 90, 160), 380);
    // a warm window glow in the distance
    for (int i = 0; i < 3; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 220, 140, 160));
        p.drawRect(QRectF(40 + i * 26, 300, 14, 18));
        p.drawRect(QRectF(540 + i * 26, 296, 14, 18));
    }
    Ground(p, 370, QColor(235, 240, 250));
    Tree(p, t);
    Present(p, QRectF(236, 364, 44, 34), QColor(230, 70, 70), QColor(255, 220, 90));
    Present(p, QRectF(362, 370, 38, 28), QColor(80, 150, 230), QColor(255, 255, 255));
    Present(p, QRectF(404, 374, 30, 24), QColor(250, 210, 80), QColor(220, 60, 60));
    // the friends in red caps, two on each side of the tree, swaying to the bells
    const Species cast[] = {Species::Poco, Species::Inu, Species::Kuma, Species::Usagi};
    const double xs[] = {110, 190, 470, 550};
    for (int i = 0; i < 4; ++i) {
        Pose pose = Waving(t, i * 0.25);
        const double jump = Hop(t, 1.0, 5, i * 0.25);
        pose.jump = jump;
        // As the swing goes from 0 to 1, the friend rocks from -5 to 5 degrees.
        pose.tilt = -5 + 10 * Swing(t, 1.6, i * 0.2);
        const double h = i == 0 ? 118 : 100;
        Actor(p, cast[i], xs[i], 410, h, pose);
        // The cap gets the same x, ground, height and jump as the figure, so it stays on the head
        // through each hop; its angle adds the body's tilt to a fixed 14. Change one of these
        // values in both calls.
        PointedHat(p, HeadTop(cast[i], xs[i], 410, h, jump), h, QColor(220, 50, 50), 14 + pose.tilt);
    }
    // falling snow, in front of everything
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 90; ++i) {
        const double speed = 20 + 40 * Scatter(i, 71);
        // Flakes wrap between 5 above and 5 below the picture, a little more than the radius of 4
        // that a scatter value of 1 gives, so they don't pop in or out at the edges.
        const double y = std::fmod(Scatter(i, 72) * kHeight + t * speed, kHeight + 10) - 5;
        const double x = Scatter(i, 73) * kWidth + 10 * std::sin(t + i);
        const double r = 1.5 + 2.5 * Scatter(i, 74);
        p.setBrush(QColor(255, 255, 255, 220));
        p.drawEllipse(QPointF(x, y), r, r);
    }
    // Title and message come after the snow, so no flake covers the text.
    Title(p, QStringLiteral("メリークリスマス！"), t, QColor(230, 60, 60), Qt::white);
    Message(p, QStringLiteral("ごちそうの日は楽しんで。明日からまたいつものペースで"), t, 2.2);
}
