// The star festival: a summer night with the river of stars, a bamboo branch hung with
// wish strips, and a shooting star that carries the friends' wish.

#include <cmath>

#include <QPainterPath>

#include "event/scenes/scene_kit.h"
#include "event/scenes/scenes.h"
#include "wellog/resources/art_kit_renderer.h"

using namespace stage;

namespace {

// The band is laid out level around its own centre and then turned by 28 degrees. At 840 long its
// ends still fall outside the 640-wide stage.
void MilkyWay(QPainter &p, double t)
{
    p.save();
    p.translate(320, 200);
    p.rotate(-28);
    QLinearGradient band(0, -70, 0, 70);
    // Both edges have alpha 0, so the river melts into the sky without a visible border.
    band.setColorAt(0, QColor(200, 210, 255, 0));
    band.setColorAt(0.5, QColor(210, 220, 255, 80));
    band.setColorAt(1, QColor(200, 210, 255, 0));
    p.fillRect(QRectF(-420, -70, 840, 140), band);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 160; ++i) {
        const double x = -420 + 840 * Scatter(i, 11);
        // Adding two random numbers favours the middle of the range, so the stars crowd towards
        // the centre line and stay within 60 of it, inside the band.
        const double y = 60 * (Scatter(i, 12) + Scatter(i, 13) - 1);
        const double twinkle = 0.5 + 0.5 * std::sin(t * 3 + i);
        // The alpha moves between 90 and 210. The index shifts the sine, so the stars do not blink
        // together.
        p.setBrush(QColor(255, 255, 255, int(90 + 120 * twinkle)));
        const double r = 0.8 + 1.2 * Scatter(i, 14);
        p.drawEllipse(QPointF(x, y), r, r);
    }
    p.restore();
}

// The point top is the strip's upper edge and the pivot of its swing. The string goes 10 further
// up, and a sway of 1 is a turn of 8 degrees.
void WishStrip(QPainter &p, QPointF top, const QColor &colour, const QString &text, double sway)
{
    p.save();
    p.translate(top);
    p.rotate(sway * 8);
    p.setPen(QPen(QColor(240, 240, 240), 1));
    p.drawLine(QPointF(0, -10), QPointF(0, 0));
    p.setPen(QPen(art::kInk, 1.2));
    p.setBrush(colour);
    // A blank strip is 56 long; one with writing is three times that, to hold a column of about
    // ten characters.
    const QRectF strip(-11, 0, 22, text.isEmpty() ? 56 : 168);
    p.drawRect(strip);
    if (!text.isEmpty()) {
        p.setFont(art::Gothic(12, true));
        p.setPen(art::kInk);
        QString vertical;
        // The text is stacked one character to a line. It is split by UTF-16 unit, so the wish
        // should keep to characters that take a single unit.
        for (const QChar c : text)
            vertical += QString(c) + QLatin1Char('\n');
        // The last line break would count as an empty line and push the centred column upwards.
        vertical.chop(1);
        p.drawText(strip, Qt::AlignHCenter | Qt::AlignVCenter, vertical);
    }
    p.restore();
}

void Bamboo(QPainter &p, double t)
{
    p.save();
    p.setPen(QPen(QColor(70, 130, 60), 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(520, 420), QPointF(540, 70));
    p.setPen(QPen(QColor(70, 130, 60), 3, Qt::SolidLine, Qt::RoundCap));
    // The first point of each pair lies on the stem and the second is the tip. If the stem moves,
    // these starting points have to move with it.
    const QPointF twigs[][2] = {{{536, 130}, {610, 100}}, {{534, 170}, {440, 130}}, {{531, 230}, {620, 210}},
                                {{529, 270}, {430, 240}}, {{526, 320}, {600, 310}}};
    for (const auto &twig : twigs)
        p.drawLine(twig[0], twig[1]);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 170, 80));
    for (int i = 0; i < 40; ++i) {
        // The remainder deals the 40 leaves out evenly, 8 to a twig, and u sets how far from the
        // stem each one hangs.
        const auto &twig = twigs[i % 5];
        const double u = Scatter(i, 21);
        const QPointF at = twig[0] + (twig[1] - twig[0]) * u;
        p.save();
        p.translate(at);
        // Each leaf has a fixed angle between -40 and 40 degrees and flutters 6 degrees around it.
        p.rotate(-40 + 80 * Scatter(i, 22) + 6 * std::sin(t * 1.5 + i));
        p.drawEllipse(QRectF(-3, 0, 6, 22));
        p.restore();
    }
    p.restore();
    const QColor colours[] = {QColor(250, 120, 140), QColor(255, 220, 90), QColor(130, 200, 250), QColor(160, 230, 140),
                              QColor(210, 160, 250)};
    // The strips hang from points on the twigs: the first twig passes x 600 at about y 104. Moving
    // a twig means moving its strip. The differing speeds and offsets keep the strips out of step.
    WishStrip(p, QPointF(600, 104), colours[0], {}, std::sin(t * 1.4));
    WishStrip(p, QPointF(488, 150), colours[1], QStringLiteral("目標達成しますように"), std::sin(t * 1.1 + 1));
    WishStrip(p, QPointF(604, 214), colours[2], {}, std::sin(t * 1.6 + 2));
    WishStrip(p, QPointF(580, 312), colours[3], {}, std::sin(t * 1.3 + 3));
    WishStrip(p, QPointF(442, 244), colours[4], {}, std::sin(t * 1.2 + 4));
}

} // namespace

void DrawStarFestival(QPainter &p, double t)
{
    Sky(p, QColor(14, 18, 60), QColor(50, 60, 130), kHeight);
    MilkyWay(p, t);
    for (int i = 0; i < 40; ++i) {
        const QPointF c(kWidth * Scatter(i, 31), 330 * Scatter(i, 32));
        // The brightness stays between 0.4 and 1, with a period of 1.2 to 2.2 seconds and a phase
        // of its own for each star. The separate salts keep place, rhythm and size unrelated.
        const double twinkle = 0.4 + 0.6 * Swing(t, 1.2 + Scatter(i, 33), Scatter(i, 34));
        art::Sparkle(p, c, 2 + 4 * twinkle * Scatter(i, 35), QColor(255, 250, 210, int(255 * twinkle)));
    }
    // the two bright stars on either side of the river
    art::Star(p, QPointF(200, 110), 12 + 2 * Swing(t, 1.0), QColor(255, 240, 150), QColor(255, 255, 255), 1);
    // Half a period behind the first, so one star swells while the other shrinks.
    art::Star(p, QPointF(430, 290), 12 + 2 * Swing(t, 1.0, 0.5), QColor(200, 230, 255), QColor(255, 255, 255), 1);
    // a shooting star after a while
    const double shoot = Ramp(t, 4.2, 1.2);
    // The ramp rests at 0 before t 4.2 and at 1 from 5.4 on, and the strict bounds keep the star
    // out of the picture at both times.
    if (shoot > 0 && shoot < 1) {
        const QPointF head(80 + 380 * shoot, 60 + 120 * shoot);
        // The offset (120, 38) has nearly the same slope as the path, 380 across and 120 down, so
        // the trail lies along the line of flight.
        QLinearGradient trail(head - QPointF(120, 38), head);
        trail.setColorAt(0, QColor(255, 255, 255, 0));
        trail.setColorAt(1, QColor(255, 255, 230, 230));
        p.setPen(QPen(QBrush(trail), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(head - QPointF(120, 38), head);
        art::Sparkle(p, head, 8, Qt::white);
    }
    Ground(p, 396, QColor(40, 70, 60));
    Bamboo(p, t);
    // the friends look up; the round one holds its own wish
    const Species cast[] = {Species::Usagi, Species::Poco, Species::Kuma};
    const double xs[] = {110, 220, 340};
    for (int i = 0; i < 3; ++i) {
        Pose pose;
        // The faces change when the eased value passes 0.2, at about t 4.54, shortly after the
        // star appears.
        pose.eyes = shoot > 0.2 ? Eyes::Star : Eyes::Big;
        pose.mouth = shoot > 0.2 ? Mouth::Open : Mouth::SmallO;
        pose.tilt = -4 + 4 * Swing(t, 3, i * 0.3);
        if (cast[i] == Species::Poco) {
            pose.held = Held::Paper;
            pose.armRight = 100;
        }
        // Comes after the paper is handed out because it overrides it: once the star has passed,
        // the three figures raise both arms with empty hands.
        if (shoot >= 1) {
            pose.armLeft = 150;
            pose.armRight = 150;
            pose.held = Held::None;
            pose.eyes = Eyes::Happy;
        }
        Actor(p, cast[i], xs[i], 412, i == 1 ? 120 : 100, pose);
    }
    Title(p, QStringLiteral("七夕の夜"), t, QColor(255, 230, 120), QColor(40, 40, 110));
    Message(p, QStringLiteral("ねがいごと、きっとかなうよ。コツコツつづけよう"), t, 2.0);
}
