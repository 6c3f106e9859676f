// The good program: the user's character celebrates a weight below the starting one,
// with its friends cheering, rays, confetti and a trophy.

#include <cmath>

#include <QPainterPath>
#include <QRadialGradient>

#include "event/scenes/scene_kit.h"
#include "event/scenes/scenes.h"
#include "wellog/coaching/evaluation.h"
#include "wellog/resources/art_kit_renderer.h"

using namespace stage;

namespace {

void Streamers(QPainter &p, double t)
{
    const QColor colours[] = {QColor(255, 90, 90), QColor(255, 200, 60), QColor(90, 190, 120), QColor(90, 150, 250),
                              QColor(220, 120, 230)};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 70; ++i) {
        const double speed = 60 + 70 * Scatter(i, 81);
        // Positions follow from the index and the time alone, with no state kept between frames,
        // so a single frame can be drawn for any moment. The wrap runs from 10 above the picture
        // to 10 below it, which hides the jump back to the top, as a piece is only 8 by 4.
        const double y = std::fmod(Scatter(i, 82) * kHeight + t * speed, kHeight + 20) - 10;
        const double x = Scatter(i, 83) * kWidth + 14 * std::sin(t * 2 + i);
        p.save();
        p.translate(x, y);
        // Taking off 0.5 lets some pieces turn one way and some the other, each at its own rate; i
        // * 30 gives them different starting angles.
        p.rotate(t * 200 * (Scatter(i, 84) - 0.5) + i * 30);
        p.setBrush(colours[i % 5]);
        p.drawRect(QRectF(-4, -2, 8, 4));
        p.restore();
    }
}

} // namespace

void DrawCelebration(QPainter &p, double t, Species species)
{
    QRadialGradient back(QPointF(320, 250), 420);
    back.setColorAt(0, QColor(255, 250, 210));
    back.setColorAt(1, QColor(255, 196, 120));
    p.fillRect(QRectF(0, 0, kWidth, kHeight), back);
    art::Rays(p, QPointF(320, 250), 520, QColor(255, 255, 255, 110), 16, t * 12);
    Ground(p, 380, QColor(150, 210, 110));
    // the friends at the sides clap (arms going up and down)
    const Species all[] = {Species::Poco, Species::Inu, Species::Kuma, Species::Usagi};
    const double sideX[] = {90, 190, 450, 550};
    int side = 0;
    for (const Species friendOf : all) {
        // The user's character is left out here, and side counts only the friends drawn, so places
        // stay filled in order whichever one is missing.
        if (friendOf == species)
            continue;
        Pose pose;
        pose.eyes = Eyes::Happy;
        pose.mouth = Mouth::Open;
        const double clap = Swing(t, 0.45, side * 0.3);
        pose.armLeft = 70 + 50 * clap;
        pose.armRight = 70 + 50 * clap;
        pose.jump = Hop(t, 0.9, 4, side * 0.3);
        // Three friends share four places: two stand at 90 and 190, the third at 550, and 450
        // stays empty. For Poco as the star, that is Inu, Kuma and Usagi.
        const int place = side == 0 ? 0 : side == 1 ? 1 : 3;
        Actor(p, friendOf, sideX[place], 408, 96, pose);
        ++side;
    }
    // the star of the day: jumps for joy, then lifts the trophy
    const double jump = t < 3.5 ? Hop(t, 0.7, 18) : Hop(t, 1.2, 6);
    Pose star = t < 3.5 ? BanzaiPose(jump) : Pose{};
    // This phase starts from a plain Pose, so the jump must be set by hand; BanzaiPose got it as
    // an argument.
    if (t >= 3.5) {
        star.eyes = Eyes::Star;
        star.mouth = Mouth::Grin;
        star.held = Held::Trophy;
        star.armLeft = 150;
        star.armRight = 150;
        star.jump = jump;
        star.tailWag = Swing(t, 0.4) * 2 - 1;
    }
    // As the ramp goes from 0 to 1, the height grows from 114 to 190.
    const double grow = 0.6 + 0.4 * Ramp(t, 0, 0.8);
    Actor(p, species, 320, 414, 190 * grow, star);
    Streamers(p, t);
    for (int i = 0; i < 6; ++i)
        art::Sparkle(p, QPointF(200 + 240 * Scatter(i, 91), 90 + 160 * Scatter(i, 92)), 6 + 6 * Swing(t, 0.8, i / 6.0),
                     Qt::white);
    Title(p, QStringLiteral("やったね！ 体重ダウン！"), t, QColor(255, 110, 60), Qt::white);
    // The enum value serves as the index for the name, so the order of Species has to agree with
    // the numbering MascotDisplayName uses.
    const int mascot = int(species);
    Message(p, MascotDisplayName(mascot) + QStringLiteral("もうれしいよ！ この調子でいこうね"), t, 2.0);
}
