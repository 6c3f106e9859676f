// The worst program: no loss yet. A calm morning road, the friends walking side by side,
// and a warm word to begin again.

#include <cmath>

#include <QPainterPath>

#include "event/scenes/scene_kit.h"
#include "event/scenes/scenes.h"
#include "wellog/resources/art_kit_renderer.h"

using namespace stage;

void DrawStartAgain(QPainter &p, double t)
{
    art::Landscape(p, QRectF(0, 0, kWidth, kHeight), 0.35 - 0.25 * Ramp(t, 0, 6), 0.7);
    // the morning sun, coming out
    const QPointF sun(470, 190 - 40 * Ramp(t, 0, 6));
    Glow(p, sun, 140, QColor(255, 240, 190, 200));
    art::Rays(p, sun, 260, QColor(255, 250, 220, 70), 14, t * 5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 214, 110));
    p.drawEllipse(sun, 36, 36);
    art::Cloud(p, QPointF(130 + t * 5, 110), 26, QColor(255, 255, 255, 220));
    // a road winding up the hill towards the sun
    QPainterPath road;
    road.moveTo(180, kHeight);
    road.cubicTo(280, 420, 300, 380, 420, 336);
    road.lineTo(436, 336);
    road.cubicTo(340, 384, 360, 430, 470, kHeight);
    road.closeSubpath();
    p.setBrush(QColor(236, 216, 170));
    p.setPen(QPen(QColor(200, 176, 130), 1.5));
    p.drawPath(road);
    for (int i = 0; i < 10; ++i)
        art::Flower(p, QPointF(40 + 560 * Scatter(i, 101), 370 + 70 * Scatter(i, 102)), 4,
                    i % 2 ? QColor(255, 200, 220) : QColor(255, 250, 200));
    // the friends walk in, then stop and the round one turns to cheer
    const Species cast[] = {Species::Inu, Species::Poco, Species::Usagi, Species::Kuma};
    const double walk = Ramp(t, 0.2, 3.6);
    for (int i = 0; i < 4; ++i) {
        const double x = -80 + (160 + i * 110) * walk;
        Pose pose;
        if (walk < 1) {
            pose = WalkPose(int(t * 3 + i) % 2);
            pose.eyes = Eyes::Dot;
        } else if (cast[i] == Species::Poco) {
            pose.eyes = Eyes::Happy;
            pose.mouth = Mouth::Open;
            pose.armRight = 150;
            pose.armLeft = 150 * Ramp(t, 5.0, 0.5);
            pose.jump = t > 5.5 ? Hop(t, 0.8, 6) : 0;
        } else {
            pose = Waving(t, i * 0.3);
            pose.held = cast[i] == Species::Usagi ? Held::Heart : Held::None;
        }
        Actor(p, cast[i], x, 418, cast[i] == Species::Poco ? 120 : 96, pose);
    }
    // hearts rising softly
    for (int i = 0; i < 6; ++i) {
        const double rise = std::fmod(t * 22 + Scatter(i, 111) * 200, 220);
        art::Heart(p, QPointF(80 + 480 * Scatter(i, 112), 340 - rise), 6 + 4 * Scatter(i, 113),
                   QColor(255, 130, 150, int(200 * (1 - rise / 220))));
    }
    Title(p, QStringLiteral("もう一度、いっしょに始めよう"), t, QColor(255, 150, 90), Qt::white);
    Message(p, QStringLiteral("大丈夫、あせらずに。今日の一歩からまた始めよう"), t, 2.2);
}
