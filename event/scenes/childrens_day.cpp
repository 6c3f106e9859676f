// Children's day: carp streamers swimming in the May wind above the friends, who march
// along in their headbands.

#include <cmath>

#include <QPainterPath>

#include "event/scenes/scene_kit.h"
#include "event/scenes/scenes.h"
#include "wellog/resources/art_kit_renderer.h"

using namespace stage;

namespace {

// A carp streamer fluttering from (x, y) to the right, length long.
void Carp(QPainter &p, double x, double y, double length, const QColor &body, const QColor &belly, double t, double phase)
{
    const int steps = 24;
    QPolygonF upper, lower;
    // The factor u pins the mouth in place and lets the swing grow to 7 at the tail; subtracting
    // the time makes the wave travel from mouth to tail.
    auto wave = [&](double u) { return std::sin(u * 5 - t * 6 + phase) * 7 * u; };
    for (int i = 0; i <= steps; ++i) {
        const double u = double(i) / steps;
        // Half the body's height, tapering from 22 at the mouth to 12.1 at the tail.
        const double half = 22 * (1 - 0.45 * u);
        const double cx = x + u * length, cy = y + wave(u) + u * 6;
        upper << QPointF(cx, cy - half);
        lower << QPointF(cx, cy + half);
    }
    // the tail fin
    const double tailY = y + wave(1) + 6;
    // One closed outline: along the upper edge to the tail, around the fin, then back along the
    // lower edge. The lower points have to be taken in reverse, or the path would cross itself.
    QPainterPath path;
    path.moveTo(upper.first());
    for (const QPointF &pt : upper)
        path.lineTo(pt);
    path.lineTo(x + length + 26, tailY - 22 + 6 * std::sin(t * 7 + phase));
    // The notch of the fin lies 12 past the body and its tips 26, which gives the fork; the notch
    // keeps to the body's wave while the tips flap on a faster sine.
    path.lineTo(x + length + 12, tailY);
    path.lineTo(x + length + 26, tailY + 22 + 6 * std::sin(t * 7 + phase));
    for (int i = steps; i >= 0; --i)
        path.lineTo(lower[i]);
    path.closeSubpath();
    p.setPen(QPen(art::kInk, 1.8));
    p.setBrush(body);
    p.drawPath(path);
    // scales
    p.setPen(QPen(belly, 2));
    // Six columns, at points 4, 7, 10, 13, 16 and 19, leave the head and the tail root free. Each
    // has three arcs, centred at 1/6, 1/2 and 5/6 of the body's height there. Qt takes arc angles
    // in sixteenths of a degree, so these run from -60 to 60 degrees and bulge towards the tail.
    for (int i = 4; i < steps - 2; i += 3) {
        const QPointF a = upper[i], b = lower[i];
        const double r = (b.y() - a.y()) * 0.22;
        for (int k = 0; k < 3; ++k)
            p.drawArc(QRectF(a.x() - r, a.y() + (k + 0.5) * (b.y() - a.y()) / 3 - r, r * 2, r * 2), -60 * 16, 120 * 16);
    }
    // the mouth ring and the eye
    p.setPen(QPen(art::kInk, 1.8));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(x + 2, y), 6, 22);
    // The eye and its pupil use the same wave value near the head, so they ride with the body and
    // stay together.
    p.drawEllipse(QPointF(x + 24, y - 4 + wave(0.1)), 9, 9);
    p.setBrush(art::kInk);
    p.drawEllipse(QPointF(x + 25, y - 4 + wave(0.1)), 4.5, 4.5);
}

void Iris(QPainter &p, QPointF c)
{
    p.save();
    p.setPen(QPen(QColor(60, 140, 70), 3));
    p.drawLine(c, c + QPointF(0, 40));
    p.drawLine(c + QPointF(0, 40), c + QPointF(-8, 10));
    p.setPen(QPen(art::kInk, 1));
    p.setBrush(QColor(120, 90, 200));
    // The petals share their lower end at c and are turned by -60, 0 and 60 degrees around it.
    for (int i = 0; i < 3; ++i) {
        p.save();
        p.translate(c);
        p.rotate(-60 + i * 60);
        p.drawEllipse(QRectF(-5, -18, 10, 18));
        p.restore();
    }
    p.restore();
}

} // namespace

void DrawChildrensDay(QPainter &p, double t)
{
    Sky(p, QColor(90, 160, 240), QColor(200, 232, 255), 390);
    // The clouds wrap from x 700 back to -60, both outside the 640 wide layout, so the jump is out
    // of sight.
    art::Cloud(p, QPointF(std::fmod(120 + t * 12, 760) - 60, 100), 30, QColor(255, 255, 255, 230));
    art::Cloud(p, QPointF(std::fmod(520 + t * 8, 760) - 60, 180), 24, QColor(255, 255, 255, 200));
    Ground(p, 360, QColor(130, 200, 100));
    // the pole with its wheel and streamers
    p.setPen(QPen(art::kInk, 1.5));
    p.setBrush(QColor(230, 220, 200));
    p.drawRect(QRectF(96, 60, 10, 340));
    p.setBrush(QColor(255, 210, 80));
    p.drawEllipse(QPointF(101, 58), 10, 10);
    art::Rays(p, QPointF(101, 58), 22, QColor(240, 240, 255, 200), 8, t * 200);
    // the streamer of many colours on top, then the three carp
    QPainterPath banner;
    const double flap = std::sin(t * 5);
    banner.moveTo(106, 74);
    banner.cubicTo(200, 64 + flap * 8, 300, 90 - flap * 8, 380, 80 + flap * 6);
    banner.lineTo(380, 96 + flap * 6);
    // The lower edge runs back from right to left with the same flap terms as the upper one, so
    // the band bends without changing its width of 16 to 18.
    banner.cubicTo(300, 106 - flap * 8, 200, 82 + flap * 8, 106, 92);
    banner.closeSubpath();
    QLinearGradient stripes(106, 0, 380, 0);
    const QColor colours[] = {QColor(230, 60, 60), QColor(250, 200, 60), QColor(70, 170, 90), QColor(70, 120, 230),
                              QColor(255, 255, 255)};
    for (int i = 0; i < 5; ++i) {
        // Two stops per colour keep each stripe flat with a sharp edge: the first colour holds
        // from 0 to 0.199 and the second begins at 0.2. The small gap matters, as a second stop at
        // the same position would replace the first.
        stripes.setColorAt(i / 5.0, colours[i]);
        stripes.setColorAt((i + 1) / 5.0 - 0.001, colours[i]);
    }
    p.setBrush(stripes);
    p.drawPath(banner);
    // The streamers start at x 106, the right edge of the pole. Their phases lie 1.3 apart so that
    // they don't swing together.
    Carp(p, 106, 136, 300, QColor(50, 60, 80), QColor(120, 130, 160), t, 0);
    Carp(p, 106, 200, 250, QColor(230, 70, 60), QColor(255, 170, 150), t, 1.3);
    Carp(p, 106, 258, 200, QColor(70, 130, 230), QColor(170, 210, 255), t, 2.6);
    for (int i = 0; i < 5; ++i)
        Iris(p, QPointF(20 + i * 24, 352 + (i % 2) * 8));
    // the friends march in with headbands and stop to cheer
    const Species cast[] = {Species::Poco, Species::Inu, Species::Kuma, Species::Usagi};
    const double march = Ramp(t, 0.5, 3.5);
    for (int i = 0; i < 4; ++i) {
        // While march goes from 0 to 1, the first friend moves from 700 to 240 and the last from
        // 970 to 510, so all of them start outside the picture and keep their distance of 90.
        const double x = 700 + i * 90 - 460 * march;
        Pose pose;
        if (march < 1) {
            pose = WalkPose(int(t * 4 + i) % 2);
            pose.headband = true;
            pose.mouth = Mouth::Open;
        } else {
            pose = BanzaiPose(Hop(t, 0.7, 10, i * 0.2));
            pose.headband = true;
        }
        Actor(p, cast[i], x, 404, i == 0 ? 116 : 100, pose);
    }
    Title(p, QStringLiteral("こどもの日"), t, QColor(70, 130, 230), Qt::white);
    Message(p, QStringLiteral("こいのぼりみたいに元気よく！ 外で体を動かそう"), t, 2.0);
}
