/*
 * Draws the pictures of the cartoon characters with QPainter, each chosen by a short kind code and
 * two small numbers whose meaning depends on the kind. The entry function at the end maps the kind
 * to a scene function. That function paints a background, fills in a Pose, hands it to
 * DrawCharacter and lays extra marks on top where it needs them, so the order of the calls is the
 * order of the layers. The scenes paint through the painter of an art::Sketch and return the
 * result of finish(), which has to be the last step. Nothing here keeps state between calls.
 */
#include <cmath>

#include <QPainterPath>

#include "wellog/resources/art_kit_renderer.h"
#include "wellog/resources/picture_scenes_renderer.h"

namespace {

using art::kInk;

constexpr double kPi = 3.14159265358979323846;

using Scene = art::Sketch;

// The pose of the character window at a goal step (1..5) and frame. Frame 1 of steps 1 to
// 4 and the trophy frame of step 5 are the still pictures used in print and dialogs.
Pose StepPose(Species species, int step, int frame)
{
    // The cases change single fields of a default Pose or start from a ready-made one. Assigning a
    // ready-made pose replaces every field, so it has to come before the single changes or they
    // would be lost.
    Pose pose;
    switch (step) {
    case 1:
        switch (frame) {
        case 1:
            break;
        case 2:
            pose.squash = 0.94;
            pose.armLeft = 28;
            pose.armRight = 28;
            pose.tailWag = 1;
            pose.earTwitch = 0.4;
            break;
        case 3:
            // This is the one frame of step 1 that depends on the species: USAGI gets wide eyes
            // and a stretched body, the others close their eyes and lean.
            if (species == Species::Usagi) {
                pose.eyes = Eyes::Big;
                pose.mouth = Mouth::SmallO;
                pose.earTwitch = -0.4;
                pose.squash = 1.04;
            } else {
                pose.eyes = Eyes::Closed;
                pose.tilt = 4;
                pose.armRight = 35;
            }
            break;
        case 4:
            pose.eyes = Eyes::Happy;
            pose.mouth = Mouth::Chew;
            pose.armRight = -30;
            pose.held = Held::Carrot;
            break;
        case 5:
            pose.jump = 10;
            pose.squash = 1.04;
            pose.eyes = Eyes::Happy;
            pose.mouth = Mouth::Open;
            pose.armLeft = 70;
            pose.armRight = 70;
            pose.footLeft = 3;
            pose.footRight = 3;
            break;
        // Frame 6 and any number not named above end here, in a squashed pose that reads as the
        // landing after the leap of frame 5.
        default:
            pose.squash = 0.9;
            pose.eyes = Eyes::Happy;
            pose.armLeft = 50;
            pose.armRight = 50;
            break;
        }
        break;
    case 2:
        if (frame <= 3) {
            // Frames 1, 2 and 3 give 0, 1 and 0. Frame 3 is therefore the stride of frame 1 again,
            // and closing the eyes turns it into a blink.
            pose = WalkPose((frame + 1) % 2);
            if (frame == 3)
                pose.eyes = Eyes::Closed;
        } else if (frame == 4) {
            pose.armRight = 150;
            pose.eyes = Eyes::Happy;
            pose.mouth = Mouth::Open;
        } else if (frame == 5) {
            pose.jump = 12;
            pose.armLeft = 80;
            pose.armRight = 80;
            pose.eyes = Eyes::Happy;
            pose.mouth = Mouth::Open;
        } else {
            pose.squash = 0.92;
            pose.eyes = Eyes::Happy;
        }
        // Set after the branches because WalkPose replaces the whole pose. The flag is carried in
        // the walking frames 1 to 3 and is gone from frame 4 on.
        pose.held = frame <= 3 ? Held::Flag : Held::None;
        break;
    case 3:
        // Odd frames give 1 and even frames 0. Frame 3 repeats the stride of frame 1, with the
        // right arm raised and a wink.
        pose = RunPose(frame % 2);
        if (frame == 3) {
            pose.armRight = 150;
            pose.eyes = Eyes::Wink;
        }
        break;
    case 4:
        if (frame == 1) {
            pose = BanzaiPose(0);
            // The still picture keeps the character on the ground. StepScene also sizes the shadow
            // by the jump, so 0 gives the shadow its full width.
            pose.jump = 0;
            pose.armLeft = 120;
            pose.armRight = 120;
            pose.mouth = Mouth::Open;
        } else if (frame == 2) {
            pose = BanzaiPose(12);
        } else {
            pose = BanzaiPose(4);
            pose.armLeft = 30;
            pose.eyes = Eyes::Wink;
        }
        break;
    default: {
        // Step 5: the goal. The still frame (4 for INU, 2 for the others) holds the trophy.
        const int still = species == Species::Inu ? 4 : 2;
        // The trophy frame is tested first, since its number also appears in the branches below.
        // With INU, frame 4 stops here and frame 2 goes on; with the others it is the other way
        // round.
        if (frame == still) {
            pose.held = Held::Trophy;
            pose.armLeft = -35;
            pose.armRight = -35;
            pose.eyes = Eyes::Star;
            pose.mouth = Mouth::Grin;
        } else if (frame == 1 || frame == 5) {
            pose = BanzaiPose(frame == 1 ? 12 : 16);
            pose.eyes = Eyes::Star;
        } else if (frame == 2) {
            // Only INU gets here, because frame 2 is the trophy frame of the other species and was
            // taken above.
            pose = BanzaiPose(0);
            pose.squash = 0.93;
        } else {
            // Frame 3 of every species ends here, and so does frame 4 of those whose trophy frame
            // is 2.
            pose = BanzaiPose(8);
            pose.tilt = -12;
            pose.eyes = Eyes::Wink;
        }
        break;
    }
    }
    return pose;
}

// The goal road along the bottom of the character window: five marks, those reached
// filled, the current one crowned with a star.
void GoalRoad(QPainter &p, const QRectF &r, int step)
{
    const double y = r.center().y();
    // The first and last marks sit 22 units in from the edges, which leaves room for the largest
    // radius of 10 and its outline. These sizes do not follow the width of the picture.
    const double x0 = r.left() + 22, x1 = r.right() - 22;
    p.save();
    QPainterPath road;
    road.moveTo(x0, y);
    road.lineTo(x1, y);
    // The same path is stroked twice: the white line of width 9 under the brown one of width 5
    // leaves a pale edge of 2 on each side.
    p.setPen(QPen(QColor(255, 255, 255, 200), 9, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(road);
    p.setPen(QPen(QColor(200, 170, 120), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(road);
    p.setPen(QPen(QColor(255, 150, 60), 5, Qt::SolidLine, Qt::RoundCap));
    // Four gaps lie between five marks, so the orange part covers (step - 1) / 4 of the road. Step
    // 3 gives 2 / 4 and ends at the middle mark. The marks below use the same formula and so meet
    // the end of the line.
    p.drawLine(QPointF(x0, y), QPointF(x0 + (x1 - x0) * (step - 1) / 4.0, y));
    for (int i = 1; i <= 5; ++i) {
        const QPointF c(x0 + (x1 - x0) * (i - 1) / 4.0, y);
        const bool reached = i <= step;
        p.setPen(QPen(kInk, 1.6));
        p.setBrush(reached ? (i == 5 ? QColor(255, 205, 40) : QColor(255, 160, 80)) : QColor(250, 248, 240));
        const double radius = i == step ? 10 : 7.5;
        p.drawEllipse(c, radius, radius);
        // This font and pen serve the plain numbers of the marks still ahead. The outlined numbers
        // of the reached marks get their font and colours as arguments.
        p.setFont(art::Latin(i == step ? 12 : 9, true));
        p.setPen(reached ? Qt::white : QColor(170, 150, 130));
        if (reached)
            art::OutlinedText(p, QRectF(c.x() - 10, c.y() - 10, 20, 20), Qt::AlignCenter, QString::number(i),
                              art::Latin(i == step ? 12 : 9, true), Qt::white, kInk, 1.0);
        else
            p.drawText(QRectF(c.x() - 10, c.y() - 10, 20, 20), Qt::AlignCenter, QString::number(i));
    }
    p.restore();
}

// Draws a banner with a notched tail at each end. The tails hang outside r, so the caller must
// leave free space beside and below the rectangle.
void Ribbon(QPainter &p, const QRectF &r, const QString &text, const QColor &fill)
{
    p.save();
    // For a height of 30 the fold is 13.5: each tail reaches 21.6 out, its notch comes back to
    // 13.5, and it hangs 9 lower than the banner.
    const double fold = r.height() * 0.45;
    // The side is also the sign of the x offsets, so one set of points draws the left tail and its
    // mirror image on the right.
    for (int side : {-1, 1}) {
        QPainterPath tail;
        const double x = side < 0 ? r.left() : r.right();
        tail.moveTo(x, r.top() + r.height() * 0.3);
        tail.lineTo(x + side * fold * 1.6, r.top() + r.height() * 0.3);
        tail.lineTo(x + side * fold, r.center().y() + r.height() * 0.3);
        tail.lineTo(x + side * fold * 1.6, r.bottom() + r.height() * 0.3);
        tail.lineTo(x, r.bottom() + r.height() * 0.3);
        tail.closeSubpath();
        p.setPen(QPen(kInk, 1.6));
        p.setBrush(fill.darker(125));
        p.drawPath(tail);
    }
    // The body comes after the tails and covers their inner edges, which makes them look folded
    // behind it.
    p.setPen(QPen(kInk, 1.8));
    p.setBrush(fill);
    p.drawRoundedRect(r, 4, 4);
    art::OutlinedText(p, r, Qt::AlignCenter, text, art::Latin(r.height() * 0.62, true), Qt::white, kInk, 1.6);
    p.restore();
}

// Builds the goal picture from back to front: landscape, sky, flowers, character, then banner,
// sparkles and road. The step decides which extras appear, while the frame decides the pose and
// the small movements around it.
QImage StepScene(Species species, int step, int frame, QSize size)
{
    Scene scene(size);
    QPainter &p = scene.painter;
    const double w = size.width(), h = size.height();
    // Sizes multiplied by k are meant for a picture 300 wide; at 600 wide they double. Only the
    // width counts, so the height should keep its proportion to it.
    const double k = w / 300.0;
    // Runs from 0 at step 1 to 1 at step 5, so the value handed to the landscape rises from 0 to
    // 0.8 as the goal comes nearer.
    const double warmth = (step - 1) / 4.0;
    art::Landscape(p, QRectF(0, 0, w, h), warmth * 0.8, 0.62);
    if (step >= 5) {
        art::Rays(p, QPointF(w / 2, h * 0.55), w, QColor(255, 255, 220, 90), 16, frame * 11.0);
    }
    // sun and clouds
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 236, 150));
    p.drawEllipse(QPointF(w * 0.86, h * 0.14), 20 * k, 20 * k);
    art::Cloud(p, QPointF(w * (0.62 + 0.02 * (frame % 2)), h * 0.24), 16 * k, QColor(255, 255, 255, 220));
    if (step >= 4) {
        // a rainbow over the far hill
        p.save();
        const QColor bands[] = {QColor(255, 140, 140, 120), QColor(255, 210, 120, 120), QColor(160, 220, 140, 120),
                                QColor(140, 190, 255, 120)};
        for (int i = 0; i < 4; ++i) {
            p.setPen(QPen(bands[i], 6 * k, Qt::SolidLine, Qt::FlatCap));
            // The radii fall by 6 per band, 120, 114, 108 and 102, which equals the pen width, so
            // the bands touch without gaps. A change to one of the two needs the same change to
            // the other.
            const double r = (120 - i * 6) * k;
            // QPainter counts angles in sixteenths of a degree, so 180 * 16 is the upper half
            // circle. The flat caps end it level with its centre.
            p.drawArc(QRectF(w * 0.5 - r, h * 0.62 - r, 2 * r, 2 * r), 0, 180 * 16);
        }
        p.restore();
    }
    // flowers grow with the steps
    const QPointF spots[] = {{0.08, 0.78}, {0.92, 0.75}, {0.16, 0.86}, {0.84, 0.86}, {0.04, 0.9}, {0.96, 0.9},
                             {0.25, 0.76}, {0.75, 0.77}};
    const QColor petals[] = {QColor(255, 170, 190), QColor(255, 240, 130), QColor(190, 170, 255), QColor(255, 255, 255)};
    // Steps 1 to 5 show 0, 2, 4, 6 and 8 flowers. The spots are stored in left and right pairs, so
    // each step adds one flower on both sides; the limit of 8 keeps the index inside the array.
    for (int i = 0; i < std::min(8, (step - 1) * 2); ++i)
        art::Flower(p, QPointF(spots[i].x() * w, spots[i].y() * h), 5 * k, petals[i % 4]);
    if (step == 3 || step == 4) {
        // the goal flag waits in the distance
        const QPointF pole(w * 0.8, h * 0.56);
        p.setPen(QPen(kInk, 2 * k));
        p.drawLine(pole, pole + QPointF(0, -34 * k));
        QPainterPath flag;
        flag.moveTo(pole + QPointF(0, -34 * k));
        flag.lineTo(pole + QPointF(18 * k, -28 * k));
        flag.lineTo(pole + QPointF(0, -22 * k));
        flag.closeSubpath();
        p.setPen(QPen(kInk, 1.2 * k));
        p.setBrush(QColor(240, 80, 80));
        p.drawPath(flag);
    }
    if (step >= 5)
        art::Confetti(p, QRectF(0, 0, w, h * 0.75), 40, 7u + frame);

    // The character stands at 0.86 of the height, just above the road strip that starts at 0.88.
    const double ground = h * 0.86;
    const Pose pose = StepPose(species, step, frame);
    // The shadow narrows as the character rises: a jump of 12 gives 1 - 12 / 60 = 0.8 and a width
    // value of 41.6 * k instead of 52 * k. The jump has to stay below 60 for the width to remain
    // positive.
    art::GroundShadow(p, QPointF(w / 2, ground - 2 * k), 52 * k * (1 - pose.jump / 60.0), 9 * k);
    DrawCharacter(p, Stand(w / 2, ground, 212 * k), species, pose);
    if (step >= 5)
        Ribbon(p, QRectF(w * 0.3, h * 0.04, w * 0.4, 30 * k), QStringLiteral("GOAL!"), QColor(240, 90, 90));
    if (step >= 4) {
        // The two sparkles swap their sizes of 9 and 6 between odd and even frames, so they seem
        // to twinkle in turn.
        art::Sparkle(p, QPointF(w * 0.2, h * 0.42), (frame % 2 ? 9 : 6) * k, QColor(255, 240, 120));
        art::Sparkle(p, QPointF(w * 0.8, h * 0.36), (frame % 2 ? 6 : 9) * k, QColor(255, 255, 255));
    }
    if (step == 3)
        for (int i = 0; i < 3; ++i) {
            // speed lines behind the runner
            p.setPen(QPen(QColor(255, 255, 255, 200), 3 * k, Qt::SolidLine, Qt::RoundCap));
            const double y = h * (0.52 + i * 0.07);
            const double x = w * 0.2 - (frame % 2) * 6 * k;
            p.drawLine(QPointF(x, y), QPointF(x - 24 * k, y));
        }
    // Painted last so that no part of the scene covers the road. GoalRoad uses fixed sizes, so
    // this strip must stay high enough for a mark about 22 across.
    GoalRoad(p, QRectF(0, h * 0.88, w, h * 0.12), step);
    return scene.finish();
}

// ---------------------------------------------------------------------------------------

QImage EvaluationScene(Species species, int level, int frame, QSize size)
{
    Scene scene(size);
    QPainter &p = scene.painter;
    const double w = size.width(), h = size.height();
    const double k = w / 140.0;
    const QColor backs[] = {QColor(200, 212, 228), QColor(214, 220, 240), QColor(210, 236, 250), QColor(214, 244, 200),
                            QColor(255, 236, 160)};
    const QRectF round(4 * k, 4 * k, w - 8 * k, h - 8 * k);
    p.setPen(QPen(backs[level - 1].darker(130), 2 * k));
    // The level indexes the colours directly, so it must lie in 1 to 5. The default cases of the
    // two switches below stand for level 1 and do not catch a wrong level, which would already
    // have read outside the array here.
    p.setBrush(backs[level - 1]);
    p.drawEllipse(round);
    if (level == 5)
        art::Rays(p, round.center(), w * 0.48, QColor(255, 255, 255, 110), 12, frame * 15.0);

    Pose pose;
    switch (level) {
    case 5:
        // The ready-made pose comes first, and the eyes and arms set after it replace its own
        // values.
        pose = BanzaiPose(frame == 1 ? 0 : 10);
        pose.eyes = Eyes::Star;
        pose.armLeft = frame == 1 ? 150 : 120;
        pose.armRight = frame == 1 ? 150 : 120;
        break;
    case 4:
        pose.eyes = Eyes::Happy;
        pose.mouth = Mouth::Open;
        pose.armRight = frame == 1 ? 150 : 110;
        pose.armLeft = 20;
        pose.tilt = frame == 1 ? 0 : 4;
        pose.tailWag = frame == 1 ? 1 : -1;
        break;
    case 3:
        pose.eyes = frame == 1 ? Eyes::Dot : Eyes::Closed;
        pose.mouth = Mouth::Smile;
        pose.tilt = frame == 1 ? 0 : -3;
        break;
    case 2:
        pose.eyes = Eyes::Dot;
        pose.brows = Brows::Worried;
        pose.mouth = Mouth::Wavy;
        pose.sweat = true;
        pose.armLeft = -20;
        pose.armRight = -20;
        pose.tilt = frame == 1 ? 3 : -3;
        pose.blush = false;
        break;
    default:
        pose.eyes = frame == 1 ? Eyes::Squeeze : Eyes::Sad;
        pose.brows = Brows::Worried;
        pose.mouth = frame == 1 ? Mouth::Wail : Mouth::Frown;
        pose.tears = true;
        pose.armLeft = frame == 1 ? 100 : 10;
        pose.armRight = frame == 1 ? 100 : 10;
        pose.squash = frame == 1 ? 1.0 : 0.95;
        pose.blush = false;
        break;
    }
    const double ground = h * 0.9;
    art::GroundShadow(p, QPointF(w / 2, ground - 2 * k), 28 * k, 5 * k);
    DrawCharacter(p, Stand(w / 2, ground, 104 * k), species, pose);
    // The marks need a second switch because they belong on top of the character, which is drawn
    // between the two.
    switch (level) {
    case 5:
        art::Sparkle(p, QPointF(w * 0.18, h * 0.3), (frame == 1 ? 9 : 6) * k, QColor(255, 255, 255));
        art::Sparkle(p, QPointF(w * 0.84, h * 0.24), (frame == 1 ? 6 : 9) * k, QColor(255, 220, 60));
        art::Star(p, QPointF(w * 0.82, h * 0.62), 6 * k, QColor(255, 220, 60), kInk, 1.0 * k);
        art::Star(p, QPointF(w * 0.16, h * 0.6), 5 * k, QColor(255, 240, 150), kInk, 1.0 * k);
        break;
    case 4:
        art::Heart(p, QPointF(w * 0.82, h * (frame == 1 ? 0.26 : 0.22)), 7 * k, QColor(255, 120, 150));
        art::Sparkle(p, QPointF(w * 0.18, h * 0.3), 6 * k, QColor(255, 255, 255));
        break;
    case 3:
        art::Sparkle(p, QPointF(w * 0.82, h * 0.24), 5 * k, QColor(255, 255, 255));
        break;
    case 2:
        art::Cloud(p, QPointF(w * 0.78, h * 0.2), 13 * k, QColor(240, 242, 248), true);
        break;
    default:
        art::Cloud(p, QPointF(w * 0.5, h * 0.14), 18 * k, QColor(170, 178, 195), true);
        // The sum i + frame makes neighbouring drops differ in height and lets them swap with the
        // frame. The first drop is at 0.32 of the height in frame 1 and at 0.26 in frame 2, so the
        // rain seems to fall.
        for (int i = 0; i < 4; ++i)
            art::Drop(p, QPointF(w * (0.34 + i * 0.1), h * (0.26 + ((i + frame) % 2) * 0.06)), 2.2 * k,
                      QColor(140, 190, 250));
        break;
    }
    return scene.finish();
}

// Gives only the rounded card that several scenes share as a background. The callers copy it into
// their own sketch at the top left corner before anything else, as it would cover what was drawn
// earlier. Border inset and corner radius follow the width alone.
QImage SmallScene(QSize size, const QColor &back, const QColor &rim)
{
    QImage image = art::Canvas(size.width(), size.height());
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const double k = size.width() / 100.0;
    art::Panel(p, QRectF(2 * k, 2 * k, size.width() - 4 * k, size.height() - 4 * k), back, rim, 12 * k);
    return image;
}

// A single still picture, so there is no frame: the character holds up a bulb on a yellow card.
QImage AdviceScene(Species species, QSize size)
{
    Scene scene(size);
    QPainter &p = scene.painter;
    const double w = size.width(), h = size.height();
    p.drawImage(0, 0, SmallScene(size, QColor(255, 248, 214), QColor(236, 200, 120)));
    Pose pose;
    pose.eyes = Eyes::Happy;
    pose.mouth = Mouth::Open;
    pose.armRight = 140;
    pose.held = Held::Bulb;
    DrawCharacter(p, Stand(w / 2, h * 0.95, h * 0.86), species, pose);
    return scene.finish();
}

// The character waves goodbye before a low sun. Frame 1 has the arm high, any other number has it
// lower, and the body leans the other way.
QImage EndScene(Species species, int frame, QSize size)
{
    Scene scene(size);
    QPainter &p = scene.painter;
    const double w = size.width(), h = size.height();
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(255, 190, 150));
    // The gradient ends at 0.7 of the height; below that Qt carries on with the last colour, most
    // of which the ground hides.
    sky.setColorAt(0.7, QColor(255, 236, 200));
    p.setPen(QPen(QColor(230, 150, 110), 2));
    p.setBrush(sky);
    p.drawRoundedRect(QRectF(2, 2, w - 4, h - 4), 14, 14);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 150, 90, 160));
    p.drawEllipse(QPointF(w * 0.5, h * 0.72), w * 0.26, w * 0.26);
    p.setBrush(QColor(170, 210, 140));
    // Drawn after the sun, whose centre lies at 0.72 of the height, so the ground from 0.78 down
    // cuts off its lower part and it looks half set.
    p.drawRoundedRect(QRectF(2, h * 0.78, w - 4, h * 0.22 - 2), 12, 12);
    Pose pose;
    pose.eyes = Eyes::Happy;
    pose.mouth = Mouth::Open;
    pose.armRight = frame == 1 ? 150 : 115;
    pose.armLeft = 20;
    pose.tilt = frame == 1 ? -2 : 3;
    pose.tailWag = frame == 1 ? 1 : -1;
    pose.earTwitch = frame == 1 ? 0 : 0.3;
    art::GroundShadow(p, QPointF(w / 2, h * 0.9), w * 0.2, h * 0.035);
    DrawCharacter(p, Stand(w / 2, h * 0.92, h * 0.8), species, pose);
    // little "bye" motion marks by the hand
    p.setPen(QPen(art::kInk, 1.6, Qt::SolidLine, Qt::RoundCap));
    // The marks follow the hand: they sit higher in frame 1, when the arm is at 150, than in the
    // other frame, when it is at 115. A change to the arm values calls for a change here too.
    const double x = w * 0.82, y = h * (frame == 1 ? 0.32 : 0.4);
    // Angle 0 points right, so a start of -60 degrees and a span of 120 give a bracket that opens
    // towards the hand. The second arc is the same shape with a larger radius.
    p.drawArc(QRectF(x - 6, y - 6, 12, 12), -60 * 16, 120 * 16);
    p.drawArc(QRectF(x - 11, y - 11, 22, 22), -60 * 16, 120 * 16);
    return scene.finish();
}

// Tells a meal in three frames: eager, chewing, content. The table is painted before the
// character, so the body and the bowl stand in front of it.
QImage MealScene(Species species, int frame, QSize size)
{
    Scene scene(size);
    QPainter &p = scene.painter;
    const double w = size.width(), h = size.height();
    p.drawImage(0, 0, SmallScene(size, QColor(255, 240, 226), QColor(236, 180, 150)));
    // table top
    p.setPen(QPen(art::kInk, 1.4));
    p.setBrush(QColor(214, 160, 110));
    p.drawRoundedRect(QRectF(6, h * 0.82, w - 12, h * 0.12), 4, 4);
    Pose pose;
    pose.held = Held::Bowl;
    pose.armLeft = -35;
    pose.armRight = -35;
    switch (frame) {
    case 1:
        pose.eyes = Eyes::Big;
        pose.mouth = Mouth::Open;
        break;
    case 2:
        pose.eyes = Eyes::Happy;
        pose.mouth = Mouth::Chew;
        pose.squash = 0.96;
        break;
    // Any frame other than 1 and 2 gets the content pose, but the heart further down appears for
    // frame 3 alone.
    default:
        pose.eyes = Eyes::Happy;
        pose.mouth = Mouth::Grin;
        pose.tilt = 4;
        break;
    }
    DrawCharacter(p, Stand(w / 2, h * 0.9, h * 0.8), species, pose);
    if (frame == 3)
        art::Heart(p, QPointF(w * 0.82, h * 0.22), 6, QColor(255, 120, 150));
    if (frame == 2) {
        p.setFont(art::Latin(9, true));
        p.setPen(QColor(200, 100, 80));
        p.drawText(QRectF(w * 0.66, h * 0.08, w * 0.3, h * 0.2), Qt::AlignCenter, QStringLiteral("yum"));
    }
    return scene.finish();
}

// The variant picks the exercise: 1 runs, 2 does jumping jacks and any other number lifts
// dumbbells. Two frames make up each movement.
QImage ExerciseScene(Species species, int variant, int frame, QSize size)
{
    Scene scene(size);
    QPainter &p = scene.painter;
    const double w = size.width(), h = size.height();
    p.drawImage(0, 0, SmallScene(size, QColor(226, 246, 226), QColor(150, 200, 150)));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(190, 226, 170));
    p.drawRoundedRect(QRectF(6, h * 0.84, w - 12, h * 0.1), 4, 4);
    Pose pose;
    switch (variant) {
    case 1:
        // Odd frames give 1 and even frames 0, the same alternation as in the running step of the
        // goal pictures.
        pose = RunPose(frame % 2);
        break;
    case 2:
        pose.eyes = Eyes::Happy;
        pose.mouth = Mouth::Open;
        // jumping jacks: out and up in the air, then down and landed
        if (frame == 1) {
            pose.armLeft = 105;
            pose.armRight = 105;
            pose.footLeft = 2;
            pose.footRight = 2;
            pose.jump = 5;
        } else {
            pose.armLeft = 25;
            pose.armRight = 25;
            pose.squash = 0.93;
        }
        break;
    // Frame 1 is the strained lift with the arms at 150, and any other frame is the rest with the
    // arms at 60.
    default:
        pose.held = Held::Dumbbells;
        pose.headband = true;
        if (frame == 1) {
            pose.armLeft = 150;
            pose.armRight = 150;
            pose.eyes = Eyes::Squeeze;
            pose.mouth = Mouth::Grin;
            pose.sweat = true;
        } else {
            pose.armLeft = 60;
            pose.armRight = 60;
            pose.eyes = Eyes::Dot;
            pose.brows = Brows::Determined;
            pose.mouth = Mouth::Flat;
        }
        break;
    }
    art::GroundShadow(p, QPointF(w / 2, h * 0.88), w * 0.2, h * 0.035);
    DrawCharacter(p, Stand(w / 2, h * 0.9, h * 0.78), species, pose);
    if (variant == 1) {
        p.setPen(QPen(QColor(120, 170, 120), 2, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 3; ++i) {
            const double y = h * (0.45 + i * 0.1);
            const double x = w * 0.16 - (frame % 2) * 3;
            p.drawLine(QPointF(x, y), QPointF(x - 8, y));
        }
    }
    return scene.finish();
}

// A block arrow from its tip to the end of its shaft (up or down by where the end lies).
void BigArrow(QPainter &p, QPointF tip, double endY, double halfWidth, const QColor &fill, const QColor &line)
{
    // The y axis points down in Qt, so an end with a larger y lies below the tip and the arrow
    // points up. The sign then turns the same outline over for an arrow pointing down.
    const double dir = endY > tip.y() ? 1 : -1;
    // The head is 1.2 half widths long plus 15 percent of the whole length. A tip at 12.8, an end
    // at 112 and a half width of 24 give 12.8 + 28.8 + 14.88 = 56.48. The arrow must be longer
    // than about 1.41 half widths, or the shaft would fold back into the head.
    const double headY = tip.y() + dir * halfWidth * 1.2 * 1.0 + dir * std::abs(endY - tip.y()) * 0.15;
    const double shaft = halfWidth * 0.42;
    QPainterPath arrow;
    arrow.moveTo(tip);
    arrow.lineTo(tip.x() + halfWidth, headY);
    arrow.lineTo(tip.x() + shaft, headY);
    arrow.lineTo(tip.x() + shaft, endY);
    arrow.lineTo(tip.x() - shaft, endY);
    arrow.lineTo(tip.x() - shaft, headY);
    arrow.lineTo(tip.x() - halfWidth, headY);
    arrow.closeSubpath();
    p.setPen(QPen(line, halfWidth / 12));
    p.setBrush(fill);
    p.drawPath(arrow);
}

// Shows one of three messages: mode 1 an arrow up with a cheering character, mode 2 an arrow down
// with a worried one, mode 3 a trophy. The mode indexes the colours directly and must lie in 1 to
// 3.
QImage StepUpScene(Species species, int mode, QSize size)
{
    Scene scene(size);
    QPainter &p = scene.painter;
    const double w = size.width(), h = size.height();
    const double k = w / 160.0;
    const QColor backs[] = {QColor(255, 236, 200), QColor(220, 228, 244), QColor(255, 232, 150)};
    QPainterPath panel;
    panel.addRoundedRect(QRectF(2 * k, 2 * k, w - 4 * k, h - 4 * k), 16 * k, 16 * k);
    p.setPen(QPen(backs[mode - 1].darker(125), 2 * k));
    p.setBrush(backs[mode - 1]);
    p.drawPath(panel);
    // Keeps the arrows, rays, confetti and character inside the rounded corners. The clip stays on
    // until the border is drawn again at the end.
    p.setClipPath(panel);
    Pose pose;
    if (mode == 1) {
        // a big arrow up behind a jumping character
        BigArrow(p, QPointF(w * 0.2, h * 0.08), h * 0.7, 24 * k, QColor(255, 190, 110), QColor(240, 130, 60));
        pose = BanzaiPose(10);
        art::Sparkle(p, QPointF(w * 0.86, h * 0.2), 8 * k, QColor(255, 255, 255));
        art::Sparkle(p, QPointF(w * 0.9, h * 0.5), 7 * k, QColor(255, 240, 120));
    } else if (mode == 2) {
        // The tip at 0.72 of the height lies below the end at 0.1, so BigArrow points down here;
        // in mode 1 the order is reversed.
        BigArrow(p, QPointF(w * 0.2, h * 0.72), h * 0.1, 24 * k, QColor(150, 175, 240), QColor(90, 120, 200));
        pose.eyes = Eyes::Dot;
        pose.brows = Brows::Worried;
        pose.mouth = Mouth::Wavy;
        pose.sweat = true;
        pose.armLeft = -25;
        // a paw to the head; the round one's arms sit lower and would leave the picture
        pose.armRight = species == Species::Poco ? 70 : 120;
        pose.blush = false;
    } else {
        art::Rays(p, QPointF(w / 2, h * 0.5), w, QColor(255, 255, 255, 120), 14, 0);
        art::Confetti(p, QRectF(6 * k, 6 * k, w - 12 * k, h * 0.6), 30, 91);
        pose.held = Held::Trophy;
        pose.armLeft = -35;
        pose.armRight = -35;
        pose.eyes = Eyes::Star;
        pose.mouth = Mouth::Grin;
    }
    // the arrows stand at the left, the character beside them
    const double cx = mode == 3 ? w / 2 : w * 0.6;
    art::GroundShadow(p, QPointF(cx, h * 0.9), 34 * k, 5 * k);
    DrawCharacter(p, Stand(cx, h * 0.92, 124 * k), species, pose);
    // The clip must go before the border is stroked, because the pen is centred on the path and
    // its outer half would be cut off. The second stroke restores the inner half where the scene
    // painted over it.
    p.setClipping(false);
    p.setPen(QPen(backs[mode - 1].darker(125), 2 * k));
    p.setBrush(Qt::NoBrush);
    p.drawPath(panel);
    return scene.finish();
}

// Previews the transparency setting: a small character window lies over a desktop with a document,
// and the more transparent it is, the more of the document shows. The level must lie in 1 to 5, as
// it indexes the opacity table.
QImage TransScene(Species species, int level, QSize size)
{
    Scene scene(size);
    QPainter &p = scene.painter;
    const double w = size.width(), h = size.height();
    // a desktop with a document behind the character window
    QLinearGradient desk(0, 0, w, h);
    desk.setColorAt(0, QColor(110, 160, 220));
    desk.setColorAt(1, QColor(70, 120, 190));
    p.fillRect(QRectF(0, 0, w, h), desk);
    p.setPen(QPen(QColor(60, 80, 120), 1));
    p.setBrush(QColor(250, 250, 252));
    p.drawRect(QRectF(w * 0.06, h * 0.08, w * 0.7, h * 0.7));
    p.fillRect(QRectF(w * 0.06, h * 0.08, w * 0.7, h * 0.08), QColor(90, 130, 200));
    p.setPen(QPen(QColor(150, 160, 180), 2));
    for (int i = 0; i < 8; ++i) {
        const double y = h * (0.22 + i * 0.065);
        p.drawLine(QPointF(w * 0.1, y), QPointF(w * (i % 3 == 2 ? 0.5 : 0.7), y));
    }
    // the character window, fainter with each level
    const double opacity[] = {1.0, 205 / 255.0, 155 / 255.0, 105 / 255.0, 55 / 255.0};
    const QRectF win(w * 0.34, h * 0.26, w * 0.6, h * 0.68);
    // The window is painted as an image of its own, so the opacity later acts on it as a whole.
    // Painted piece by piece, the landscape would show through the character. The casts drop
    // fractions, which is why the drawing below measures the card and not win.
    QImage card = art::Canvas(static_cast<int>(win.width()), static_cast<int>(win.height()));
    {
        QPainter c(&card);
        c.setRenderHint(QPainter::Antialiasing, true);
        const double cw = card.width(), ch = card.height();
        art::Landscape(c, QRectF(0, 0, cw, ch * 0.82), 0.2, 0.6);
        c.fillRect(QRectF(0, ch * 0.82, cw, ch * 0.18), QColor(236, 233, 216));
        c.setPen(QPen(QColor(0, 130, 132)));
        c.setFont(art::Gothic(8));
        c.drawText(QRectF(3, ch * 0.82, cw - 6, ch * 0.18), Qt::AlignVCenter | Qt::AlignLeft,
                   QStringLiteral("あと2.5kg"));
        Pose pose;
        pose.eyes = Eyes::Happy;
        pose.armRight = 130;
        DrawCharacter(c, Stand(cw / 2, ch * 0.8, ch * 0.72), species, pose);
        c.setPen(QPen(QColor(60, 60, 80), 1));
        c.setBrush(Qt::NoBrush);
        // The half unit offset puts the pen of width 1 on the middle of the edge pixels, so the
        // frame stays sharp and whole.
        c.drawRect(QRectF(0.5, 0.5, cw - 1, ch - 1));
    }
    // The painter c has gone out of scope by now, so the card is complete before it is copied with
    // the chosen opacity.
    p.setOpacity(opacity[level - 1]);
    p.drawImage(win.topLeft(), card);
    p.setOpacity(1.0);
    return scene.finish();
}

QImage PrintScene(Species species, QSize size)
{
    Scene scene(size);
    QPainter &p = scene.painter;
    const double w = size.width(), h = size.height();
    p.drawImage(0, 0, SmallScene(size, QColor(232, 240, 255), QColor(150, 170, 220)));
    // The icon comes before the character, so the character covers it where the two overlap. The
    // figure stands left of the middle to leave most of the icon in view.
    art::DrawIcon(p, QRectF(w * 0.52, h * 0.06, w * 0.44, h * 0.44), art::Icon::Print);
    Pose pose;
    pose.held = Held::Paper;
    pose.armLeft = -30;
    pose.armRight = -30;
    pose.eyes = Eyes::Happy;
    pose.mouth = Mouth::Open;
    DrawCharacter(p, Stand(w * 0.42, h * 0.96, h * 0.8), species, pose);
    return scene.finish();
}

// Gives the pose and the held object for a diary topic. EditScene and ReportScene both use it, so
// a change here shows in both. Any number outside 1 to 7 gets the exercise pose.
Pose TopicPose(int topic)
{
    // topics: 1 weight, 2 body fat, 3 temperature, 4 condition, 5 sleep, 6 steps,
    // 7 meals, 8 exercise
    Pose pose;
    switch (topic) {
    case 1:
        pose.held = Held::Scale;
        pose.eyes = Eyes::Big;
        pose.mouth = Mouth::SmallO;
        pose.armLeft = 40;
        pose.armRight = 40;
        break;
    case 2:
        pose.held = Held::Tape;
        pose.eyes = Eyes::Dot;
        pose.mouth = Mouth::Smile;
        pose.armLeft = 70;
        pose.armRight = 70;
        break;
    case 3:
        pose.held = Held::Thermometer;
        pose.eyes = Eyes::Dot;
        pose.mouth = Mouth::Flat;
        break;
    case 4:
        pose.held = Held::Heart;
        pose.armLeft = -35;
        pose.armRight = -35;
        pose.eyes = Eyes::Happy;
        pose.mouth = Mouth::Open;
        break;
    case 5:
        pose.eyes = Eyes::Sleep;
        pose.mouth = Mouth::SmallO;
        pose.tilt = -8;
        pose.squash = 0.95;
        break;
    case 6:
        // WalkPose fills in the whole pose, so the eyes and mouth are set after it.
        pose = WalkPose(0);
        pose.eyes = Eyes::Happy;
        pose.mouth = Mouth::Open;
        break;
    case 7:
        pose.held = Held::Bowl;
        pose.armLeft = -35;
        pose.armRight = -35;
        pose.eyes = Eyes::Happy;
        pose.mouth = Mouth::Open;
        break;
    default:
        pose.held = Held::Dumbbells;
        pose.headband = true;
        pose.armLeft = 150;
        pose.armRight = 150;
        pose.eyes = Eyes::Squeeze;
        pose.mouth = Mouth::Grin;
        break;
    }
    return pose;
}

QImage EditScene(Species species, int topic, QSize size)
{
    Scene scene(size);
    QPainter &p = scene.painter;
    const double w = size.width(), h = size.height();
    const QColor backs[] = {QColor(226, 238, 255), QColor(255, 244, 214), QColor(255, 228, 228), QColor(255, 232, 242),
                            QColor(214, 214, 250), QColor(224, 246, 224), QColor(255, 238, 222), QColor(224, 244, 236)};
    // The remainder lets topics above 8 start again with the first colour, so topic 9 uses that of
    // topic 1. A topic below 1 would give a negative index and must not be passed.
    const QColor back = backs[(topic - 1) % 8];
    if (topic == 5) {
        // night sky for sleep
        p.drawImage(0, 0, SmallScene(size, QColor(70, 80, 150), QColor(50, 60, 120)));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 236, 150));
        p.drawEllipse(QPointF(w * 0.8, h * 0.2), w * 0.09, w * 0.09);
        p.setBrush(QColor(70, 80, 150));
        // This disc has the colour of the night panel and covers part of the yellow one, which
        // leaves a crescent moon. It must keep the same colour as the panel above.
        p.drawEllipse(QPointF(w * 0.84, h * 0.17), w * 0.08, w * 0.08);
        art::Star(p, QPointF(w * 0.2, h * 0.2), 3.5, QColor(255, 240, 160), Qt::transparent, 0);
        art::Star(p, QPointF(w * 0.55, h * 0.12), 2.5, QColor(255, 240, 160), Qt::transparent, 0);
    } else {
        p.drawImage(0, 0, SmallScene(size, back, back.darker(125)));
    }
    DrawCharacter(p, Stand(w / 2, h * 0.95, h * 0.84), species, TopicPose(topic));
    if (topic == 5) {
        art::OutlinedText(p, QRectF(w * 0.62, h * 0.3, w * 0.34, h * 0.2), Qt::AlignCenter, QStringLiteral("Zzz"),
                          art::Latin(h * 0.13, true), Qt::white, QColor(70, 80, 150), 1.0);
    } else if (topic == 6) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(150, 190, 140, 160));
        for (int i = 0; i < 3; ++i) {
            // Three ovals climb to the right, from 0.12 to 0.22 of the width and from 0.88 to 0.68
            // of the height, like a trail of steps.
            p.drawEllipse(QPointF(w * (0.12 + i * 0.05), h * (0.88 - i * 0.1)), w * 0.03, w * 0.045);
        }
    } else if (topic == 4) {
        art::Sparkle(p, QPointF(w * 0.18, h * 0.24), w * 0.06, QColor(255, 255, 255));
    }
    return scene.finish();
}

// Draws the character for one block of the report without a background card. An empty block keeps
// the object of its topic but gets a faded figure, a blank face and a question mark.
QImage ReportScene(Species species, int block, bool empty, QSize size)
{
    Scene scene(size);
    QPainter &p = scene.painter;
    const double w = size.width(), h = size.height();
    // Turns the block number into a topic of TopicPose: block 3, for example, becomes topic 7, the
    // meals. The block must lie in 1 to 4.
    static const int topics[] = {1, 2, 7, 8};
    Pose pose = TopicPose(topics[block - 1]);
    if (empty) {
        pose.faded = true;
        pose.eyes = Eyes::Closed;
        pose.mouth = Mouth::Flat;
        pose.blush = false;
    }
    // The dog and the bear have no ears above the head: they may fill more of the picture.
    const bool tall = species == Species::Usagi || species == Species::Poco;
    // For a picture of 100 by 100 the larger area runs from -6 to 106 across and from -12 to 100
    // down. The bottom edge stays where it is, so all species share the same lower limit.
    DrawCharacter(p, tall ? QRectF(0, 0, w, h) : QRectF(0, 0, w, h).adjusted(-w * 0.06, -h * 0.12, w * 0.06, 0), species,
                  pose);
    if (empty)
        art::OutlinedText(p, QRectF(w * 0.62, 0, w * 0.38, h * 0.42), Qt::AlignCenter, QStringLiteral("?"),
                          art::Latin(h * 0.34, true), QColor(160, 160, 170), Qt::white, 1.2);
    return scene.finish();
}

} // namespace

// The meaning of a and b depends on the kind: a is the step, level, variant, mode, topic or block,
// and b mostly the frame. The comparison is exact, so upper and lower case matter. Values are
// passed on unchecked, and the ranges of the scene functions apply to the caller.
QImage RenderCharacterScene(Species species, const QString &kind, int a, int b, QSize size)
{
    if (kind == QLatin1String("B"))
        return StepScene(species, a, b, size);
    if (kind == QLatin1String("E"))
        return EvaluationScene(species, a, b, size);
    if (kind == QLatin1String("A"))
        return AdviceScene(species, size);
    // The frame is taken from a here, whereas the meal pictures below take theirs from b and
    // ignore a.
    if (kind == QLatin1String("END"))
        return EndScene(species, a, size);
    if (kind == QLatin1String("M"))
        return MealScene(species, b, size);
    if (kind == QLatin1String("S"))
        return ExerciseScene(species, a, b, size);
    if (kind == QLatin1String("STEPUP"))
        return StepUpScene(species, a, size);
    if (kind == QLatin1String("TRANS"))
        return TransScene(species, a, size);
    if (kind == QLatin1String("PRINT"))
        return PrintScene(species, size);
    // For the report b is no frame: 2 asks for the empty block and any other number for the filled
    // one.
    if (kind == QLatin1String("REPORT"))
        return ReportScene(species, a, b == 2, size);
    if (kind == QLatin1String("EDIT"))
        return EditScene(species, a, size);
    // An unknown kind gives a null QImage, which a caller can detect with isNull().
    return {};
}
