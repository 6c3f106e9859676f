// Autumn: a sports day race on a sunny afternoon that turns into an evening of moon
// viewing, with pampas grass and a stand of moon dumplings.

#include <cmath>

#include <QPainterPath>

#include "event/scenes/scene_kit.h"
#include "event/scenes/scenes.h"
#include "wellog/resources/art_kit_renderer.h"

using namespace stage;

namespace {

// The opacity comes in as an argument because setOpacity replaces the painter's current value
// instead of multiplying it; restore brings the caller's value back.
void Bunting(QPainter &p, double t, double opacity)
{
    p.save();
    p.setOpacity(opacity);
    p.setPen(QPen(QColor(90, 90, 90), 1.2));
    QPainterPath rope;
    rope.moveTo(-10, 80);
    rope.quadTo(320, 150, 650, 80);
    p.setBrush(Qt::NoBrush);
    p.drawPath(rope);
    const QColor colours[] = {QColor(230, 70, 70), QColor(250, 200, 60), QColor(70, 160, 90), QColor(70, 120, 220),
                              QColor(255, 255, 255)};
    for (int i = 0; i < 16; ++i) {
        // Each flag hangs in the middle of its sixteenth of the rope, so u runs from about 0.03 to
        // 0.97 and no flag sits right at an end.
        const double u = (i + 0.5) / 16;
        const QPointF at = rope.pointAtPercent(u);
        QPolygonF flag;
        // Only the lower tip sways, by up to 3 units; adding i shifts the phase so that the flags
        // don't move in step.
        const double sway = 3 * std::sin(t * 4 + i);
        flag << at + QPointF(-12, 0) << at + QPointF(12, 0) << at + QPointF(sway, 26);
        p.setPen(QPen(art::kInk, 1));
        p.setBrush(colours[i % 5]);
        p.drawPolygon(flag);
    }
    p.restore();
}

void Pampas(QPainter &p, double x, double ground, double t, int seed)
{
    p.save();
    for (int i = 0; i < 5; ++i) {
        // The lean is in degrees from upright, so below the sine gives the sideways offset of the
        // tip and the cosine its height, negated because y grows downwards. Time enters only
        // through the small sine term.
        const double lean = -20 + 40 * Scatter(i, seed) + 6 * std::sin(t * 1.2 + i + seed);
        const double h = 120 + 60 * Scatter(i, seed + 1);
        const QPointF root(x + i * 8, ground);
        const QPointF tip = root + QPointF(h * std::sin(lean * kPi / 180), -h * std::cos(lean * kPi / 180));
        p.setPen(QPen(QColor(150, 140, 90), 2));
        p.drawLine(root, tip);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(240, 225, 190, 220));
        p.save();
        // With the origin at the tip and the same lean applied, the plume lies along its stalk,
        // from 6 above the tip to 40 below it.
        p.translate(tip);
        p.rotate(lean);
        p.drawEllipse(QRectF(-7, -6, 14, 46));
        p.restore();
    }
    p.restore();
}

// A round tree in its autumn colour.
void AutumnTree(QPainter &p, double x, double ground, double r, const QColor &leaves)
{
    p.save();
    p.setPen(QPen(art::kInk, 1.3));
    p.setBrush(QColor(130, 90, 60));
    p.drawRect(QRectF(x - r * 0.12, ground - r * 1.1, r * 0.24, r * 1.1));
    // The crown comes after the trunk to hide its top: it reaches down to 0.65 r above the ground,
    // while the trunk rises to 1.1 r.
    p.setBrush(leaves);
    p.drawEllipse(QPointF(x, ground - r * 1.5), r, r * 0.85);
    p.setPen(Qt::NoPen);
    p.setBrush(leaves.lighter(125));
    p.drawEllipse(QPointF(x - r * 0.35, ground - r * 1.75), r * 0.35, r * 0.25);
    p.restore();
}

// The finish: two posts, the tape between them (loose once broken) and a goal flag.
void Finish(QPainter &p, double broken)
{
    p.save();
    p.setPen(QPen(art::kInk, 1.3));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(546, 330, 6, 84));
    p.drawRect(QRectF(590, 318, 6, 84));
    p.setPen(QPen(QColor(240, 80, 80), 4, Qt::SolidLine, Qt::RoundCap));
    // The tape has two states and nothing between: a value below 1 draws it taut, and from 1 on
    // its two halves hang from the posts.
    if (broken < 1) {
        p.drawLine(QPointF(552, 360), QPointF(590, 348));
    } else {
        p.drawLine(QPointF(552, 360), QPointF(560, 392));
        p.drawLine(QPointF(590, 348), QPointF(584, 380));
    }
    p.setPen(QPen(art::kInk, 1.3));
    p.setBrush(QColor(250, 90, 80));
    p.drawRect(QRectF(538, 300, 66, 26));
    art::OutlinedText(p, QRectF(538, 300, 66, 26), Qt::AlignCenter, QStringLiteral("GOAL"), art::Latin(16, true), Qt::white,
                      QColor(150, 40, 40), 1.2);
    p.restore();
}

void Dumplings(QPainter &p, QPointF base)
{
    p.save();
    p.setPen(QPen(art::kInk, 1.3));
    p.setBrush(QColor(220, 190, 140));
    p.drawRect(QRectF(base.x() - 40, base.y() - 16, 80, 16));
    p.drawRect(QRectF(base.x() - 26, base.y(), 52, 10));
    p.setBrush(QColor(255, 254, 245));
    const int rows[] = {4, 3, 2, 1};
    // Subtracting half of the last index centres each row: four dumplings sit at -25.5, -8.5, 8.5
    // and 25.5, the three above them at -17, 0 and 17, so each rests over a gap. The lowest row,
    // 25 above the base with a radius of 9, just touches the top of the tray at 16.
    for (int row = 0; row < 4; ++row)
        for (int i = 0; i < rows[row]; ++i)
            p.drawEllipse(QPointF(base.x() + (i - (rows[row] - 1) / 2.0) * 17, base.y() - 25 - row * 14), 9, 9);
    p.restore();
}

} // namespace

// One value, evening, drives the change from race to moon viewing. Strictly between 0 and 1 both
// halves are painted, the race at 1 - evening and the viewing at evening, so they cross-fade; at
// either end one of them is skipped. The layers go from back to front, and each block that changes
// the opacity sets it back to 1 for the next.
void DrawAutumn(QPainter &p, double t)
{
    // Afternoon for the race, evening for the moon.
    const double evening = Ramp(t, 4.6, 1.6);
    // Blends channel by channel: 0 gives a, 1 gives b. Alpha is not carried over, so the result is
    // opaque even for translucent inputs.
    auto mix = [&](const QColor &a, const QColor &b) {
        return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * evening, a.greenF() + (b.greenF() - a.greenF()) * evening,
                                a.blueF() + (b.blueF() - a.blueF()) * evening);
    };
    Sky(p, mix(QColor(110, 170, 240), QColor(20, 26, 70)), mix(QColor(255, 220, 170), QColor(70, 60, 120)), 400);
    if (evening > 0) {
        const QPointF moon(470, 220 - 90 * Ramp(t, 5.0, 2.5));
        // The moon fades in through the alpha of its colours, so the painter's opacity needs no
        // change here.
        Glow(p, moon, 110, QColor(255, 250, 200, int(160 * evening)));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 246, 190, int(255 * evening)));
        p.drawEllipse(moon, 52, 52);
        p.setBrush(QColor(230, 215, 150, int(120 * evening)));
        p.drawEllipse(moon + QPointF(-16, -10), 10, 8);
        p.drawEllipse(moon + QPointF(14, 14), 13, 9);
        for (int i = 0; i < 24; ++i)
            art::Sparkle(p, QPointF(kWidth * Scatter(i, 41), 250 * Scatter(i, 42)), 2 + 2 * Scatter(i, 43),
                         QColor(255, 255, 230, int(220 * evening * Swing(t, 1.5, Scatter(i, 44)))));
    }
    // the maples and ginkgos on the far side of the field, with clouds of a clear day
    if (evening < 1) {
        p.setOpacity(1 - evening);
        art::Cloud(p, QPointF(110 + t * 8, 170), 24, QColor(255, 255, 255, 220));
        art::Cloud(p, QPointF(420 + t * 5, 200), 18, QColor(255, 255, 255, 200));
        p.setOpacity(1);
    }
    const QColor leaves[] = {QColor(230, 90, 60), QColor(250, 190, 60), QColor(240, 140, 60)};
    for (int i = 0; i < 8; ++i)
        AutumnTree(p, 30 + i * 84, 372 - 6 * Scatter(i, 45), 22 + 8 * Scatter(i, 46), mix(leaves[i % 3], leaves[i % 3].darker(260)));
    Ground(p, 372, mix(QColor(200, 170, 90), QColor(60, 70, 60)));
    // the running track and the finish
    p.setOpacity(1 - evening);
    p.setPen(QPen(QColor(255, 255, 255, 200), 3, Qt::DashLine));
    p.drawLine(QPointF(0, 392), QPointF(kWidth, 392));
    // Finish sets no opacity of its own and so fades with the painter's current one, like the
    // track; Bunting sets its own and is handed the value.
    Finish(p, Ramp(t, 3.3, 0.3));
    p.setOpacity(1);
    Bunting(p, t, 1 - evening);
    // the race: the four friends run across; the rabbit breaks the tape first
    if (evening < 1) {
        p.setOpacity(1 - evening);
        const Species cast[] = {Species::Usagi, Species::Inu, Species::Poco, Species::Kuma};
        for (int i = 0; i < 4; ++i) {
            // Runners further back start later, run slower and stop earlier. The first goes from
            // -60 at 160 a second and reaches 600 after 660 / 160, about 4.1 seconds; the last
            // goes from -210 at 124 and reaches 390 after about 4.8.
            const double pace = 160 - i * 12;
            const double x = std::min(-60 - i * 50 + t * pace, 600.0 - i * 70);
            // The minimum above holds x at exactly this same expression once the runner is there,
            // so the comparison stays true from then on.
            const bool arrived = x >= 600.0 - i * 70;
            // The running step changes six times a second, and adding i puts neighbours on
            // opposite steps.
            Pose pose = arrived ? BanzaiPose(Hop(t, 0.6, 8, i * 0.3)) : RunPose(int(t * 6 + i) % 2);
            pose.headband = true;
            Actor(p, cast[i], x, 410 + (i % 2) * 10, i == 2 ? 100 : 88, pose);
        }
        p.setOpacity(1);
    }
    // the moon viewing: the friends sit together by the dumplings
    if (evening > 0) {
        p.setOpacity(evening);
        Pampas(p, 40, 400, t, 51);
        Pampas(p, 580, 400, t, 61);
        Dumplings(p, QPointF(320, 392));
        const Species cast[] = {Species::Inu, Species::Poco, Species::Usagi, Species::Kuma};
        const double xs[] = {140, 230, 420, 510};
        for (int i = 0; i < 4; ++i) {
            Pose pose;
            pose.eyes = Eyes::Happy;
            pose.squash = 0.92;
            pose.armLeft = 30;
            pose.armRight = 30;
            // The sign flips between the left and the right pair, so the two sides lean in
            // opposite directions around the dumplings.
            pose.tilt = (i < 2 ? 4 : -4) * Swing(t, 3, i * 0.2);
            Actor(p, cast[i], xs[i], 410, i == 1 ? 100 : 86, pose);
        }
        p.setOpacity(1);
    }
    // The captions don't cross-fade: title and message both switch at the halfway point, so a
    // frame never shows two texts on top of each other.
    if (evening < 0.5)
        Title(p, QStringLiteral("スポーツの秋！"), t, QColor(250, 140, 60), Qt::white);
    else
        Title(p, QStringLiteral("お月見"), t, QColor(255, 236, 150), QColor(60, 50, 110));
    if (evening < 0.5)
        Message(p, QStringLiteral("みんなでゴール！ 体を動かすと気持ちいいね"), t, 1.8);
    else
        Message(p, QStringLiteral("お月見だんごは、よくかんでゆっくり味わおう"), t, 5.6);
}
