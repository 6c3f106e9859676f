/*
 * Draws a mascot as layered vector shapes on a 100 x 100 figure grid with y pointing down, mapped
 * onto the caller's box by the painter's transform. DrawCharacter looks up the colours and the
 * geometry of the species, applies the pose to the transform and the hand positions, then calls
 * the part painters from back to front. That order is what hides limb roots, ear bases and the far
 * side of held things, so moving a call changes the picture. The helpers share the painter and
 * leave their pen and brush set, so each step sets what it needs before drawing. The pose builders
 * at the end only fill in values and draw nothing.
 */
#include "wellog/resources/character_renderer.h"

#include <cmath>

#include <QPainterPath>
#include <QPainterPathStroker>

#include "wellog/resources/art_kit_renderer.h"

namespace {

using art::kInk;

constexpr double kPi = 3.14159265358979323846;
constexpr double kLine = 2.2; // outline width in figure units

// Colour set of one species, shared by the part painters so that a body, its limbs and its ears
// match. Some details, such as noses and the collar, use fixed colours instead.
struct Look {
    QColor body;
    QColor light;  // muzzle and belly
    QColor accent; // ears, spots
    QColor cheek;
};

// Every enumerator returns from the switch. The empty Look at the end is reached only by a value
// cast from outside the enum, and its colours are then invalid QColors.
Look LookOf(Species s)
{
    switch (s) {
    case Species::Poco:
        return {QColor(255, 198, 208), QColor(255, 226, 232), QColor(120, 190, 90), QColor(255, 130, 150)};
    case Species::Inu:
        return {QColor(238, 170, 98), QColor(255, 246, 230), QColor(196, 116, 60), QColor(255, 140, 130)};
    case Species::Kuma:
        return {QColor(170, 114, 76), QColor(240, 210, 170), QColor(130, 84, 54), QColor(255, 140, 130)};
    case Species::Usagi:
        return {QColor(253, 252, 248), QColor(255, 255, 255), QColor(255, 180, 194), QColor(255, 150, 170)};
    }
    return {};
}

// Widths are in figure units, because the painter's scale also applies to the pen: an outline
// grows and shrinks with the figure. Round joins keep the narrow tips of leaves and ears from
// growing long mitre spikes.
QPen Outline(double width = kLine)
{
    QPen pen(kInk, width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

// Fills and outlines in one call. The outline is centred on the path, so half of its width lies
// outside the shape and half covers the fill. The pen and brush stay set afterwards, which is why
// callers switch to Qt::NoPen before drawing an unlined patch.
void Fill(QPainter &p, const QPainterPath &path, const QColor &fill, double width = kLine)
{
    p.setPen(Outline(width));
    p.setBrush(fill);
    p.drawPath(path);
}

QPainterPath Ellipse(QPointF c, double rx, double ry)
{
    QPainterPath path;
    path.addEllipse(c, rx, ry);
    return path;
}

// Turns the segment from a to b into a closed, fillable outline. The round caps reach width / 2
// beyond both points, so b is the centre of the rounded end and not its tip: an arm 13 long and 10
// wide covers 23 units. simplified() merges overlapping pieces so that no inner edges get stroked.
QPainterPath Capsule(QPointF a, QPointF b, double width)
{
    QPainterPath line;
    line.moveTo(a);
    line.lineTo(b);
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    return stroker.createStroke(line).simplified();
}

// Soft light on the upper left of a round shape.
void Gloss(QPainter &p, QPointF c, double rx, double ry, int strength)
{
    p.setPen(Qt::NoPen);
    // strength is the alpha of the white, 0 to 255. The callers pass a lower value for Kuma, whose
    // dark coat would show the patch more strongly.
    p.setBrush(QColor(255, 255, 255, strength));
    p.drawEllipse(QPointF(c.x() - rx * 0.35, c.y() - ry * 0.45), rx * 0.35, ry * 0.22);
}

// Finds the hand by polar offset from the shoulder. With y pointing down, angle 0 gives (0,
// length), straight below, and 90 gives a purely sideways arm; side is -1 or 1 and mirrors the
// result. For Poco's right arm, shoulder (83, 66), length 13 and angle 90 give (96, 66). A
// negative angle swings the hand inwards across the body.
QPointF Hand(QPointF shoulder, double angle, double length, int side)
{
    const double a = angle * kPi / 180.0;
    return shoulder + QPointF(side * length * std::sin(a), length * std::cos(a));
}

// Anchor points and radii in figure units, before the lean and squash of the pose. L and R mean
// left and right as seen on the picture, so L has the smaller x.
struct Geometry {
    QPointF eyeL, eyeR;
    double eyeRx, eyeRy;
    QPointF mouth;
    QPointF cheekL, cheekR;
    QPointF headCentre;
    double headRx, headRy;
    QPointF shoulderL, shoulderR;
    double armLength, armWidth;
    QPointF footL, footR;
};

// Only the feet depend on the pose; the arms are worked out later from the shoulders by Hand. A
// foot lift is subtracted because y grows downwards: a lift of 4 moves a foot from y 94 to y 90.
Geometry GeometryOf(Species s, const Pose &pose)
{
    Geometry g{};
    // Poco has no separate torso: the head ellipse is the whole body, spanning x 13 to 87 and y 29
    // to 95. Its shoulders therefore sit on the sides of that ellipse.
    if (s == Species::Poco) {
        g.headCentre = {50, 62};
        g.headRx = 37;
        g.headRy = 33;
        g.eyeL = {38, 57};
        g.eyeR = {62, 57};
        g.eyeRx = 3.6;
        g.eyeRy = 4.6;
        g.mouth = {50, 66};
        g.cheekL = {27, 66};
        g.cheekR = {73, 66};
        g.shoulderL = {17, 66};
        g.shoulderR = {83, 66};
        g.armLength = 13;
        g.armWidth = 10;
        g.footL = {38, 94 - pose.footLeft};
        g.footR = {62, 94 - pose.footRight};
    } else {
        // The other species share one layout with a smaller head, y 21 to 69, above a body that
        // DrawCharacter draws around (50, 80). The shoulders at y 74 are just under the head.
        g.headCentre = {50, 45};
        g.headRx = 29;
        g.headRy = 24;
        g.eyeL = {39, 46};
        g.eyeR = {61, 46};
        g.eyeRx = 3.2;
        g.eyeRy = 4.1;
        g.mouth = {50, 57};
        g.cheekL = {31, 55};
        g.cheekR = {69, 55};
        g.shoulderL = {37, 74};
        g.shoulderR = {63, 74};
        g.armLength = 12;
        g.armWidth = 8.5;
        g.footL = {41, 94 - pose.footLeft};
        g.footR = {59, 94 - pose.footRight};
    }
    return g;
}

// Draws one eye centred on c. side is -1 for the left eye and 1 for the right one; it matters only
// for the expressions that are not symmetrical, Wink and Squeeze.
void DrawEye(QPainter &p, QPointF c, const Geometry &g, Eyes eyes, int side)
{
    const double rx = g.eyeRx, ry = g.eyeRy;
    // The arcs and the squeeze mark are open paths. drawPath would fill them with whatever brush
    // the last step left, so the brush is cleared first.
    p.setBrush(Qt::NoBrush);
    QPen pen = Outline(2.0);
    switch (eyes) {
    case Eyes::Wink:
        // The right eye is drawn by a nested call as Happy, which goes no deeper. The left eye
        // falls through and becomes an ordinary open Dot.
        if (side > 0) {
            DrawEye(p, c, g, Eyes::Happy, side);
            return;
        }
        [[fallthrough]];
    case Eyes::Dot: {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(50, 36, 32));
        p.drawEllipse(c, rx, ry);
        p.setBrush(Qt::white);
        // Both radii of the highlight come from rx, so it stays a circle although the eye itself
        // is taller than it is wide.
        p.drawEllipse(c + QPointF(rx * 0.3, -ry * 0.35), rx * 0.38, rx * 0.38);
        p.drawEllipse(c + QPointF(-rx * 0.35, ry * 0.45), rx * 0.16, rx * 0.16);
        break;
    }
    case Eyes::Big: {
        p.setPen(Outline(1.4));
        p.setBrush(Qt::white);
        p.drawEllipse(c, rx * 1.5, ry * 1.4);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(50, 36, 32));
        p.drawEllipse(c + QPointF(0, 0.6), rx * 0.9, ry * 0.9);
        p.setBrush(Qt::white);
        p.drawEllipse(c + QPointF(rx * 0.3, -ry * 0.2), rx * 0.35, rx * 0.35);
        break;
    }
    case Eyes::Happy: {
        QPainterPath arc;
        arc.moveTo(c + QPointF(-rx * 1.3, ry * 0.5));
        // A quadratic curve only goes halfway to its control point. With ends at 0.5 ry below the
        // centre and the control 1.4 ry above it, the arch peaks 0.45 ry above the centre.
        arc.quadTo(c + QPointF(0, -ry * 1.4), c + QPointF(rx * 1.3, ry * 0.5));
        p.setPen(pen);
        p.drawPath(arc);
        break;
    }
    case Eyes::Closed:
    case Eyes::Sleep: {
        QPainterPath arc;
        arc.moveTo(c + QPointF(-rx * 1.3, -ry * 0.1));
        // The control point lies below the ends, so the lid sags. Sleep sags a little deeper than
        // Closed: 0.55 ry against 0.4 ry below the centre.
        arc.quadTo(c + QPointF(0, ry * (eyes == Eyes::Sleep ? 1.2 : 0.9)), c + QPointF(rx * 1.3, -ry * 0.1));
        p.setPen(pen);
        p.drawPath(arc);
        break;
    }
    case Eyes::Sad: {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(50, 36, 32));
        p.drawEllipse(c + QPointF(0, 1), rx * 0.85, ry * 0.75);
        p.setBrush(Qt::white);
        p.drawEllipse(c + QPointF(rx * 0.25, 0), rx * 0.3, rx * 0.3);
        break;
    }
    case Eyes::Squeeze: {
        QPainterPath mark;
        // For the left eye side is -1 and d is 1, so the point of the mark lies to the right of
        // the centre and the open end to the left. The right eye is the mirror image.
        const double d = -side; // points towards the nose
        mark.moveTo(c + QPointF(-d * rx * 1.2, -ry * 0.9));
        mark.lineTo(c + QPointF(d * rx * 1.0, 0));
        mark.lineTo(c + QPointF(-d * rx * 1.2, ry * 0.9));
        p.setPen(pen);
        p.drawPath(mark);
        break;
    }
    case Eyes::Star:
        art::Star(p, c, ry * 1.45, QColor(255, 214, 40), kInk, 0.9);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(c + QPointF(-1, -1.2), 0.9, 0.9);
        break;
    }
}

// The offsets are relative to g.mouth, with positive y downwards. Line-only mouths use the empty
// brush and 1.8 pen set here, while open ones set the brush for the cavity themselves.
void DrawMouth(QPainter &p, const Geometry &g, Mouth mouth, Species s)
{
    const QPointF m = g.mouth;
    const QColor inside(170, 50, 60);
    const QColor tongue(255, 120, 130);
    p.setBrush(Qt::NoBrush);
    p.setPen(Outline(1.8));
    switch (mouth) {
    case Mouth::Smile: {
        QPainterPath path;
        if (s == Species::Usagi || s == Species::Kuma || s == Species::Inu) {
            // the little "w" under the nose
            path.moveTo(m + QPointF(-5, -1));
            path.quadTo(m + QPointF(-2.5, 3), m + QPointF(0, -0.5));
            path.quadTo(m + QPointF(2.5, 3), m + QPointF(5, -1));
        } else {
            path.moveTo(m + QPointF(-5, -1));
            path.quadTo(m + QPointF(0, 4.5), m + QPointF(5, -1));
        }
        p.drawPath(path);
        break;
    }
    case Mouth::Open:
    case Mouth::Grin: {
        const double w = mouth == Mouth::Grin ? 7.5 : 5.5;
        const double h = mouth == Mouth::Grin ? 8 : 6;
        QPainterPath path;
        path.moveTo(m + QPointF(-w, -1));
        path.quadTo(m + QPointF(0, 0), m + QPointF(w, -1));
        // Runs back to the starting corner, which closes the shape. The lowest point is 0.675 h -
        // 0.25 below m: 5.15 for Grin and 3.8 for Open.
        path.cubicTo(m + QPointF(w, h * 0.9), m + QPointF(-w, h * 0.9), m + QPointF(-w, -1));
        p.setBrush(inside);
        p.drawPath(path);
        p.save();
        // The tongue is larger than the space left for it and needs the clip. In a Grin it reaches
        // from 2.8 to 9.2 below m, while the mouth ends at 5.15. restore() then brings back the
        // previous clip.
        p.setClipPath(path);
        p.setPen(Qt::NoPen);
        p.setBrush(tongue);
        p.drawEllipse(m + QPointF(0, h * 0.75), w * 0.6, h * 0.4);
        p.restore();
        p.setBrush(Qt::NoBrush);
        p.setPen(Outline(1.8));
        // Strokes the lips a second time, since the tongue has covered the inner half of the first
        // outline. The brush must be empty here or the fill would hide the tongue.
        p.drawPath(path);
        break;
    }
    case Mouth::Wail: {
        QPainterPath path = Ellipse(m + QPointF(0, 2.5), 5, 5.5);
        p.setBrush(inside);
        p.drawPath(path);
        p.setPen(Qt::NoPen);
        p.setBrush(tongue);
        // Small enough to lie within the ellipse, ending at 7.3 below m where the mouth ends at 8,
        // so this one needs no clip.
        p.drawEllipse(m + QPointF(0, 5.5), 3, 1.8);
        break;
    }
    case Mouth::SmallO:
        p.setBrush(inside);
        p.drawEllipse(m + QPointF(0, 1.5), 2.4, 2.8);
        break;
    case Mouth::Frown: {
        QPainterPath path;
        path.moveTo(m + QPointF(-5, 3.5));
        path.quadTo(m + QPointF(0, -2.5), m + QPointF(5, 3.5));
        p.drawPath(path);
        break;
    }
    case Mouth::Wavy: {
        QPainterPath path;
        path.moveTo(m + QPointF(-6, 1.5));
        path.quadTo(m + QPointF(-4.5, -1), m + QPointF(-3, 1.5));
        path.quadTo(m + QPointF(-1.5, 4), m + QPointF(0, 1.5));
        path.quadTo(m + QPointF(1.5, -1), m + QPointF(3, 1.5));
        path.quadTo(m + QPointF(4.5, 4), m + QPointF(6, 1.5));
        p.drawPath(path);
        break;
    }
    case Mouth::Chew: {
        QPainterPath path;
        path.moveTo(m + QPointF(-3, 1));
        path.quadTo(m + QPointF(0, 3), m + QPointF(3, 1));
        p.drawPath(path);
        break;
    }
    case Mouth::Flat:
        p.drawLine(m + QPointF(-4, 1.5), m + QPointF(4, 1.5));
        break;
    }
}

// Each brow is a straight line whose slope gives the expression. Both ends start 3.5 above the top
// of the eye, and the cases then shift them; negative y is up.
void DrawBrows(QPainter &p, const Geometry &g, Brows brows)
{
    if (brows == Brows::None)
        return;
    p.setPen(Outline(1.8));
    for (int side : {-1, 1}) {
        const QPointF e = side < 0 ? g.eyeL : g.eyeR;
        // inner is the end nearer the nose. For Poco's left eye at (38, 57), inner is (41.5, 48.9)
        // and outer is (34, 48.9).
        const QPointF inner = e + QPointF(-side * 3.5, -g.eyeRy - 3.5);
        const QPointF outer = e + QPointF(side * 4, -g.eyeRy - 3.5);
        switch (brows) {
        // Worried lifts the inner end and drops the outer one; Determined does the opposite, so
        // swapping the signs swaps the two moods.
        case Brows::Worried:
            p.drawLine(inner + QPointF(0, -2.2), outer + QPointF(0, 1.2));
            break;
        case Brows::Determined:
            p.drawLine(inner + QPointF(0, 1.6), outer + QPointF(0, -1.6));
            break;
        case Brows::Raised:
            p.drawLine(inner + QPointF(0, -2.5), outer + QPointF(0, -2.5));
            break;
        case Brows::None:
            break;
        }
    }
}

// Draws in just one of two passes per species. Kuma and Usagi have ears behind the head and draw
// when front is false; Inu and Poco draw on top when it is true. The head must be painted between
// the two passes, and calling both is harmless since the wrong one returns at once.
void DrawEars(QPainter &p, Species s, const Look &look, const Pose &pose, bool front)
{
    switch (s) {
    case Species::Kuma:
        if (front)
            return;
        for (int side : {-1, 1}) {
            const QPointF c(50 + side * 22, 25);
            Fill(p, Ellipse(c, 9, 9), look.body);
            p.setPen(Qt::NoPen);
            p.setBrush(look.light);
            p.drawEllipse(c + QPointF(0, 1), 5, 5);
        }
        break;
    case Species::Usagi:
        if (front)
            return;
        for (int side : {-1, 1}) {
            p.save();
            // The base point lies inside the head ellipse, so the head painted afterwards covers
            // the root of the ear at whatever angle it is turned.
            const QPointF base(50 + side * 10, 26);
            p.translate(base);
            double turn = side * 10;
            // Only the right ear twitches. A twitch of 1 turns it from 10 to 38 degrees, further
            // outwards.
            if (side > 0)
                turn += pose.earTwitch * 28;
            p.rotate(turn);
            Fill(p, Ellipse(QPointF(0, -12), 6.5, 15), look.body);
            p.setPen(Qt::NoPen);
            p.setBrush(look.accent);
            p.drawEllipse(QPointF(0, -11), 3.2, 11);
            p.restore();
        }
        break;
    case Species::Inu:
        if (!front)
            return;
        for (int side : {-1, 1}) {
            p.save();
            p.translate(50 + side * 22, 27);
            // Both ears move as mirror images. They hang below their pivot, so a positive twitch
            // swings the tips inwards, towards the face: 8 degrees at rest, 22 at a twitch of 1.
            p.rotate(side * (8 + pose.earTwitch * 14));
            QPainterPath ear;
            ear.moveTo(-side * 6, -2);
            ear.cubicTo(side * 10, -6, side * 12, 10, side * 6, 22);
            ear.cubicTo(side * 2, 24, -side * 4, 18, -side * 3, 8);
            ear.closeSubpath();
            Fill(p, ear, look.accent);
            p.restore();
        }
        break;
    case Species::Poco: {
        if (!front)
            return;
        // a little sprout on the crown
        p.save();
        // The pivot is one unit below the top of the body at y 29, so the stem stays attached when
        // it sways.
        p.translate(50, 30);
        p.rotate(pose.earTwitch * 18);
        QPainterPath stem;
        stem.moveTo(0, 0);
        stem.quadTo(-1, -7, 1, -12);
        // The stem is stroked twice along the same path. The green line of 1.2 over the ink line
        // of 2.6 leaves an ink edge of 0.7 on either side.
        p.setPen(QPen(kInk, 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(stem);
        p.setPen(QPen(QColor(96, 160, 70), 1.2, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(stem);
        for (int side : {-1, 1}) {
            QPainterPath leaf;
            leaf.moveTo(1, -12);
            leaf.quadTo(side * 6, -20, side * 12, -14);
            leaf.quadTo(side * 6, -9, 1, -12);
            Fill(p, leaf, look.accent, 1.6);
        }
        p.restore();
        break;
    }
    }
}

// Must run before the body is painted, which then hides the root of the tail. Poco and Kuma get no
// tail here.
void DrawTail(QPainter &p, Species s, const Look &look, const Pose &pose)
{
    if (s == Species::Inu) {
        p.save();
        p.translate(64, 82);
        // Wagging swings the tail between -45 degrees at -1 and 5 degrees at 1, around the pivot
        // set above.
        p.rotate(-20 + pose.tailWag * 25);
        QPainterPath tail;
        tail.moveTo(-2, 4);
        tail.cubicTo(10, 4, 16, -6, 10, -14);
        tail.cubicTo(6, -18, 0, -14, 4, -10);
        tail.cubicTo(8, -6, 4, -2, -2, -2);
        tail.closeSubpath();
        Fill(p, tail, look.body);
        p.restore();
    } else if (s == Species::Usagi) {
        Fill(p, Ellipse(QPointF(67 + pose.tailWag * 2, 88), 5.5, 5), Qt::white);
    }
}

// Counterpart of DrawHeldFront for things that belong behind the figure. The bulb has a fixed
// place on the grid and ignores the hands, but still follows the jump and lean through the
// transform.
void DrawHeldBehind(QPainter &p, const Pose &pose)
{
    if (pose.held == Held::Bulb)
        art::DrawIcon(p, QRectF(63, -3, 34, 34), art::Icon::Advice);
}

// c is the middle of the bar, which is where the hand grips it. turn is in degrees; 0 leaves the
// bar horizontal.
void DrawDumbbell(QPainter &p, QPointF c, double turn)
{
    p.save();
    p.translate(c);
    p.rotate(turn);
    p.setPen(Outline(1.4));
    p.setBrush(QColor(150, 150, 165));
    p.drawRoundedRect(QRectF(-7, -1.2, 14, 2.4), 1, 1);
    p.setBrush(QColor(90, 110, 200));
    p.drawRoundedRect(QRectF(-9, -4.5, 4, 9), 1.5, 1.5);
    p.drawRoundedRect(QRectF(5, -4.5, 4, 9), 1.5, 1.5);
    p.restore();
}

// Called last, so the object covers the body, arms and face. Things held in both hands are centred
// between them; flag, carrot, pointer, pencil and shoe follow the right hand alone; the
// thermometer and tape follow neither.
void DrawHeldFront(QPainter &p, const Pose &pose, QPointF handL, QPointF handR, const Geometry &g)
{
    // Things held in front stay below the mouth, so the face shows.
    const double low = g.mouth.y() + 16;
    switch (pose.held) {
    case Held::Bowl: {
        // Since y grows downwards, std::max picks the lower place: 2 above the lower hand, but no
        // higher than low. With arms at 20 degrees, Poco's hands are at y 78.2 and low, 82, wins;
        // for the others the hands are at 85.3 and the bowl sits at 83.3.
        const QPointF c((handL.x() + handR.x()) / 2, std::max(low, std::max(handL.y(), handR.y()) - 2));
        // rice
        Fill(p, Ellipse(c + QPointF(0, -2), 9, 5), QColor(255, 255, 250), 1.5);
        // Painted over the rice, so only the heap above the rim remains visible.
        QPainterPath bowl;
        bowl.moveTo(c + QPointF(-11, -1));
        bowl.lineTo(c + QPointF(11, -1));
        bowl.cubicTo(c + QPointF(10, 9), c + QPointF(-10, 9), c + QPointF(-11, -1));
        Fill(p, bowl, QColor(214, 64, 64), 1.6);
        p.setPen(QPen(QColor(255, 220, 200), 1.2));
        p.drawLine(c + QPointF(-8, 2.5), c + QPointF(8, 2.5));
        // chopsticks
        p.setPen(QPen(QColor(150, 90, 50), 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c + QPointF(4, -4), c + QPointF(16, -16));
        p.drawLine(c + QPointF(6, -3), c + QPointF(18, -13));
        break;
    }
    case Held::Dumbbells:
        // The bars tilt with the arms at 0.3 of their angle, in opposite directions so the pair
        // stays symmetrical. Arms at 150 give 45 and 135 degrees; hanging arms give 90, an upright
        // bar.
        DrawDumbbell(p, handL, 90 - pose.armLeft * 0.3);
        DrawDumbbell(p, handR, 90 + pose.armRight * 0.3);
        break;
    case Held::Flag: {
        const QPointF top = handR + QPointF(4, -34);
        p.setPen(QPen(kInk, 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(handR + QPointF(0, 4), top);
        QPainterPath flag;
        flag.moveTo(top);
        flag.quadTo(top + QPointF(9, -3), top + QPointF(18, 2));
        flag.lineTo(top + QPointF(17, 13));
        flag.quadTo(top + QPointF(8, 9), top + QPointF(0.6, 12));
        flag.closeSubpath();
        Fill(p, flag, QColor(240, 80, 80), 1.5);
        art::Star(p, top + QPointF(9, 6.5), 3.2, QColor(255, 230, 80), kInk, 0.6);
        break;
    }
    case Held::Trophy: {
        // Follows the higher hand, but the lower limit keeps it off the face. With arms raised to
        // 150, Kuma's hands are at y 63.6, which would put the cup at 59.6; the limit of 75
        // applies instead.
        const QPointF c((handL.x() + handR.x()) / 2, std::max(low + 2, std::min(handL.y(), handR.y()) - 4));
        QPainterPath cup;
        cup.moveTo(c + QPointF(-9, -10));
        cup.lineTo(c + QPointF(9, -10));
        cup.cubicTo(c + QPointF(9, 2), c + QPointF(4, 4), c + QPointF(0, 4));
        cup.cubicTo(c + QPointF(-4, 4), c + QPointF(-9, 2), c + QPointF(-9, -10));
        p.setPen(QPen(kInk, 2.0));
        p.setBrush(Qt::NoBrush);
        // The handles are drawn as full rings before the cup, which then hides their inner halves.
        p.drawEllipse(c + QPointF(-10, -5), 3.5, 4);
        p.drawEllipse(c + QPointF(10, -5), 3.5, 4);
        Fill(p, cup, QColor(255, 205, 40), 1.6);
        QPainterPath foot;
        foot.addRect(QRectF(c.x() - 2, c.y() + 4, 4, 4));
        foot.addRoundedRect(QRectF(c.x() - 7, c.y() + 8, 14, 4), 1.2, 1.2);
        // simplified() joins the touching stem and base so they are outlined as a single piece.
        Fill(p, foot.simplified(), QColor(230, 170, 30), 1.4);
        art::Star(p, c + QPointF(0, -4), 3.4, QColor(255, 250, 200), kInk, 0.6);
        break;
    }
    case Held::Carrot: {
        QPainterPath carrot;
        const QPointF h = handR;
        carrot.moveTo(h + QPointF(-3, -6));
        carrot.lineTo(h + QPointF(3, -4));
        carrot.lineTo(h + QPointF(-6, 12));
        carrot.closeSubpath();
        Fill(p, carrot, QColor(250, 140, 40), 1.4);
        p.setPen(QPen(QColor(80, 160, 60), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(h + QPointF(0, -5), h + QPointF(2, -11));
        p.drawLine(h + QPointF(0, -5), h + QPointF(5, -9));
        break;
    }
    case Held::Thermometer: {
        // Starts at the mouth and not at a hand, so it stays between the lips whatever the arms
        // do.
        const QPointF a = g.mouth + QPointF(2, 1);
        const QPointF b = a + QPointF(15, 5);
        // Three strokes of shrinking width build the tube: ink edge, glass, then the red column,
        // which runs back from the bulb at b along nearly the same slope.
        p.setPen(QPen(kInk, 4.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(a, b);
        p.setPen(QPen(QColor(235, 240, 250), 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(a, b);
        p.setPen(QPen(QColor(230, 50, 50), 1.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(b, b - QPointF(7, 2.3));
        Fill(p, Ellipse(b, 2.6, 2.6), QColor(230, 50, 50), 1.2);
        break;
    }
    case Held::Pointer: {
        p.setPen(QPen(QColor(150, 90, 50), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(handR, handR + QPointF(14, -26));
        art::Star(p, handR + QPointF(15, -28), 3.5, QColor(255, 220, 60), kInk, 0.7);
        break;
    }
    case Held::Paper: {
        // At its highest allowed place the centre is 16 below the mouth. The sheet reaches 12
        // above its centre, so its top edge still clears the mouth by 4.
        const QPointF c((handL.x() + handR.x()) / 2, std::max(low, std::min(handL.y(), handR.y()) - 4));
        QPainterPath sheet;
        sheet.addRect(QRectF(c.x() - 10, c.y() - 12, 20, 22));
        Fill(p, sheet, Qt::white, 1.4);
        p.setPen(QPen(QColor(120, 150, 220), 1.2));
        // Four lines of writing, 4.5 apart; the last one stops at x 2 instead of 7, like the end
        // of a paragraph.
        for (int i = 0; i < 4; ++i)
            p.drawLine(c + QPointF(-7, -8 + i * 4.5), c + QPointF(i == 3 ? 2 : 7, -8 + i * 4.5));
        break;
    }
    case Held::Pencil: {
        p.save();
        p.translate(handR);
        // The pencil is built upright with its point at (0, 5) and then turned about the hand, so
        // the point ends up to the lower left and the eraser to the upper right.
        p.rotate(35);
        QPainterPath body;
        body.addRect(QRectF(-2.5, -16, 5, 16));
        Fill(p, body, QColor(255, 200, 60), 1.3);
        QPainterPath tip;
        tip.moveTo(-2.5, 0);
        tip.lineTo(2.5, 0);
        tip.lineTo(0, 5);
        tip.closeSubpath();
        Fill(p, tip, QColor(245, 220, 180), 1.2);
        Fill(p, Ellipse(QPointF(0, -16), 2.5, 1.5), QColor(255, 150, 160), 1.1);
        p.restore();
        break;
    }
    case Held::Heart: {
        const QPointF c((handL.x() + handR.x()) / 2, std::max(low, std::min(handL.y(), handR.y()) - 3));
        art::Heart(p, c, 9, QColor(255, 100, 130));
        break;
    }
    case Held::Tape: {
        p.save();
        // The tape is a slice of an ellipse sharing its centre, (50, 80), with the separate torso
        // and 1.5 wider on each side. The clip keeps only y 74 to 86, so the curved sides get an
        // outline and the straight cuts do not. Changing the torso's size means changing these
        // numbers too.
        p.setClipRect(QRectF(0, 74, 100, 12));
        p.setPen(Outline(1.2));
        p.setBrush(QColor(255, 226, 80));
        p.drawEllipse(QPointF(50, 80), 18.5, 15.5);
        p.restore();
        p.setPen(QPen(kInk, 0.8));
        for (int i = -3; i <= 3; ++i)
            p.drawLine(QPointF(50 + i * 4.5, 75), QPointF(50 + i * 4.5, 77.5));
        break;
    }
    case Held::Shoe: {
        QPainterPath shoe;
        const QPointF h = handR + QPointF(2, -4);
        shoe.moveTo(h + QPointF(-7, 2));
        shoe.quadTo(h + QPointF(-6, -6), h + QPointF(0, -5));
        shoe.quadTo(h + QPointF(3, 0), h + QPointF(9, 1));
        shoe.quadTo(h + QPointF(11, 5), h + QPointF(8, 6));
        shoe.lineTo(h + QPointF(-7, 6));
        shoe.closeSubpath();
        Fill(p, shoe, QColor(90, 150, 230), 1.4);
        p.setPen(QPen(Qt::white, 1.2));
        p.drawLine(h + QPointF(-7, 4.5), h + QPointF(9, 4.5));
        break;
    }
    // Nothing to draw at this stage: the bulb was painted by DrawHeldBehind and the scale by
    // DrawCharacter, both before the body. Listing them keeps the switch complete.
    case Held::None:
    case Held::Bulb:
    case Held::Scale:
        break;
    }
}

void DrawScale(QPainter &p)
{
    QPainterPath deck;
    // The deck fills y 91 to 100, so its lower edge rests on the bottom of the box.
    deck.addRoundedRect(QRectF(24, 91, 52, 9), 3, 3);
    Fill(p, deck, QColor(235, 240, 248), 1.6);
    Fill(p, Ellipse(QPointF(50, 95.5), 5.5, 3), QColor(255, 255, 255), 1.0);
    p.setPen(QPen(QColor(220, 60, 60), 1.0));
    p.drawLine(QPointF(50, 95.5), QPointF(52.5, 93.8));
}

} // namespace

QColor CharacterColour(Species species)
{
    return LookOf(species).body;
}

void DrawCharacter(QPainter &p, const QRectF &box, Species species, const Pose &pose)
{
    const Look look = LookOf(species);
    const Geometry g = GeometryOf(species, pose);

    // Paired with the restore() at the end, so the caller gets back its transform, opacity, pen,
    // brush and render hints.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // The smaller side decides the scale, so the figure keeps its proportions. A box of 200 x 100
    // gives scale 1 with the figure in the middle; in a tall box it stands at the bottom with free
    // space above.
    const double scale = std::min(box.width(), box.height()) / 100.0;
    p.translate(box.center().x(), box.bottom());
    p.scale(scale, scale);
    // Painter transforms act on points in the reverse order of the calls. This one comes first for
    // a point: grid point (50, 100) moves to the origin, is scaled, and lands on the bottom centre
    // of the box.
    p.translate(-50, -100);
    if (pose.faded)
        p.setOpacity(0.5);

    // The scale is drawn before the jump, lean and squash are set, so it stays flat on the ground.
    // The figure is then raised by 7, which brings the soles from y 98.8 to 91.8, just onto the
    // deck that starts at 91.
    if (pose.held == Held::Scale) {
        DrawScale(p);
        p.translate(0, -7);
    }
    // Set before the rotation, so a jump goes straight up even when the figure leans.
    p.translate(0, -pose.jump);
    // Lean and squash about the feet.
    p.translate(50, 97);
    p.rotate(pose.tilt);
    // Widens the figure as it gets lower, and narrows it as it stretches: a squash of 0.81 gives 1
    // / 0.9, about 1.11 times the width. squash has to be greater than zero, as it is used under a
    // square root and as a divisor.
    p.scale(1.0 / std::sqrt(pose.squash), pose.squash);
    p.translate(-50, -97);

    // Worked out once and used for both the arms and the held things, so the two always meet. The
    // lean is not included here because the transform adds it.
    const QPointF handL = Hand(g.shoulderL, pose.armLeft, g.armLength, -1);
    const QPointF handR = Hand(g.shoulderR, pose.armRight, g.armLength, 1);

    DrawHeldBehind(p, pose);
    DrawTail(p, species, look, pose);

    // feet
    for (const QPointF &f : {g.footL, g.footR})
        Fill(p, Ellipse(f, species == Species::Poco ? 8 : 7.5, 4.8), species == Species::Usagi ? look.body : look.body.darker(104));

    if (species == Species::Poco) {
        // arms first, so the round body covers their roots
        Fill(p, Capsule(g.shoulderL, handL, g.armWidth), look.body);
        Fill(p, Capsule(g.shoulderR, handR, g.armWidth), look.body);
        Fill(p, Ellipse(g.headCentre, g.headRx, g.headRy), look.body);
        p.setPen(Qt::NoPen);
        p.setBrush(look.light);
        p.drawEllipse(g.headCentre + QPointF(0, 14), g.headRx * 0.55, g.headRy * 0.42);
        Gloss(p, g.headCentre, g.headRx, g.headRy, species == Species::Kuma ? 45 : 90);
        DrawEars(p, species, look, pose, true);
    } else {
        // body and belly
        Fill(p, Ellipse(QPointF(50, 80), 17, 14.5), look.body);
        p.setPen(Qt::NoPen);
        // Usagi's light colour is pure white and would hardly show on its nearly white body, so
        // the belly gets a pale pink.
        p.setBrush(species == Species::Usagi ? QColor(255, 236, 240) : look.light);
        p.drawEllipse(QPointF(50, 83), 10, 9);
        if (species == Species::Inu) {
            // collar with a round tag
            p.setPen(Outline(1.4));
            p.setBrush(QColor(222, 60, 70));
            p.drawRoundedRect(QRectF(37, 66, 26, 4.6), 2.3, 2.3);
            Fill(p, Ellipse(QPointF(50, 73), 3.2, 3.2), QColor(255, 210, 60), 1.2);
        }
        // Unlike Poco's, these arms lie on top of the body. The head comes later and covers
        // whatever reaches up behind it.
        Fill(p, Capsule(g.shoulderL, handL, g.armWidth), look.body);
        Fill(p, Capsule(g.shoulderR, handR, g.armWidth), look.body);
        DrawEars(p, species, look, pose, false);
        Fill(p, Ellipse(g.headCentre, g.headRx, g.headRy), look.body);
        Gloss(p, g.headCentre, g.headRx, g.headRy, species == Species::Kuma ? 45 : 90);
        if (species == Species::Inu || species == Species::Kuma) {
            p.setPen(Qt::NoPen);
            p.setBrush(look.light);
            p.drawEllipse(QPointF(50, 55), 11, 8);
            // The brow patches reuse the light brush and the missing outline set for the muzzle
            // just above, so they have to stay directly after it.
            if (species == Species::Inu) {
                // light brows over the eyes, as the breed has
                p.drawEllipse(g.eyeL + QPointF(0, -8), 3, 2);
                p.drawEllipse(g.eyeR + QPointF(0, -8), 3, 2);
            }
        }
        DrawEars(p, species, look, pose, true);
        if (species == Species::Usagi) {
            // a maple leaf clip at the base of the ear
            p.save();
            p.translate(62, 25);
            p.rotate(15);
            QPainterPath leaf;
            // Walks round a five-pointed outline, alternating a tip at radius 6 with a notch at
            // radius 2.4 placed 36 degrees further on. For i = 0 the angle is -90, which puts the
            // tip at (0, -6), straight up.
            for (int i = 0; i < 5; ++i) {
                const double a = (-90 + i * 72) * kPi / 180.0;
                const double b = a + 36 * kPi / 180.0;
                const QPointF tip(6 * std::cos(a), 6 * std::sin(a));
                const QPointF notch(2.4 * std::cos(b), 2.4 * std::sin(b));
                if (i == 0)
                    leaf.moveTo(tip);
                else
                    leaf.lineTo(tip);
                leaf.lineTo(notch);
            }
            leaf.closeSubpath();
            Fill(p, leaf, QColor(232, 84, 44), 1.2);
            p.restore();
        }
    }

    if (pose.headband) {
        p.save();
        // The band is a plain rectangle across the whole grid, trimmed to the head by this clip.
        // Shrinking the ellipse by 0.8 keeps the red off most of the head's outline.
        p.setClipPath(Ellipse(g.headCentre, g.headRx - 0.8, g.headRy - 0.8));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(235, 60, 60));
        const double y = species == Species::Poco ? 41 : 31;
        p.drawRect(QRectF(0, y, 100, 5.5));
        p.restore();
        p.setPen(QPen(QColor(235, 60, 60), 2.4, Qt::SolidLine, Qt::RoundCap));
        const double knotY = y + 2;
        // The loose ends start 2 units inside the right edge of the head, x 85 for Poco and 77 for
        // the others. They are drawn after restore() because the clip would cut them off.
        const double x = g.headCentre.x() + g.headRx - 2;
        p.drawLine(QPointF(x, knotY), QPointF(x + 7, knotY - 5));
        p.drawLine(QPointF(x, knotY + 1), QPointF(x + 8, knotY + 3));
    }

    // face
    if (pose.blush) {
        p.setPen(Qt::NoPen);
        QColor cheek = look.cheek;
        // Chewing gives fuller cheeks: stronger colour here and a radius of 6 instead of 4.6
        // below.
        cheek.setAlpha(pose.mouth == Mouth::Chew ? 200 : 130);
        p.setBrush(cheek);
        const double r = pose.mouth == Mouth::Chew ? 6 : 4.6;
        p.drawEllipse(g.cheekL, r, r * 0.62);
        p.drawEllipse(g.cheekR, r, r * 0.62);
    }
    DrawEye(p, g.eyeL, g, pose.eyes, -1);
    DrawEye(p, g.eyeR, g, pose.eyes, 1);
    DrawBrows(p, g, pose.brows);
    if (species == Species::Inu || species == Species::Kuma) {
        // The nose lies over the muzzle and just above the mouth anchor at y 57. Poco has none.
        Fill(p, Ellipse(QPointF(50, 52), 3.6, 2.6), QColor(60, 40, 34), 1.0);
    } else if (species == Species::Usagi) {
        Fill(p, Ellipse(QPointF(50, 53), 2.2, 1.6), QColor(255, 130, 150), 0.9);
    }
    DrawMouth(p, g, pose.mouth, species);

    if (pose.tears) {
        // The right drop hangs 2 units lower than the left one, so the tears do not look mirrored.
        art::Drop(p, g.eyeL + QPointF(-2, g.eyeRy + 4), 2.6, QColor(120, 190, 255));
        art::Drop(p, g.eyeR + QPointF(2, g.eyeRy + 6), 2.6, QColor(120, 190, 255));
    }
    if (pose.sweat)
        art::Drop(p, QPointF(g.headCentre.x() + g.headRx * 0.78, g.headCentre.y() - g.headRy * 0.55), 3.4,
                  QColor(150, 210, 255));

    DrawHeldFront(p, pose, handL, handR, g);
    p.restore();
}

// phase is used as a flag: 0 lifts the left foot and every other value the right. The two results
// mirror each other, so switching between them gives the walk; fields not set here keep the
// defaults of Pose.
Pose WalkPose(int phase)
{
    Pose pose;
    pose.footLeft = phase ? 0 : 4;
    pose.footRight = phase ? 4 : 0;
    pose.armLeft = phase ? -15 : 40;
    pose.armRight = phase ? 40 : -15;
    pose.tilt = phase ? 2 : -2;
    pose.tailWag = phase ? 1 : -1;
    return pose;
}

// A stronger version of the walk. The jump of 3 applies in both phases and adds to the foot lifts,
// so even the lower foot is 4 units off the ground.
Pose RunPose(int phase)
{
    Pose pose;
    pose.footLeft = phase ? 1 : 8;
    pose.footRight = phase ? 8 : 1;
    pose.armLeft = phase ? -40 : 80;
    pose.armRight = phase ? 80 : -40;
    pose.jump = 3;
    pose.tilt = phase ? 4 : -4;
    pose.mouth = Mouth::Open;
    pose.headband = true;
    pose.tailWag = phase ? 1 : -1;
    return pose;
}

Pose BanzaiPose(double jump)
{
    Pose pose;
    pose.armLeft = 150;
    pose.armRight = 150;
    pose.jump = jump;
    pose.eyes = Eyes::Happy;
    pose.mouth = Mouth::Grin;
    // The feet are tucked up only while the figure is in the air. With a jump of 0 it stands flat
    // with its arms raised.
    pose.footLeft = jump > 0 ? 3 : 0;
    pose.footRight = jump > 0 ? 3 : 0;
    pose.tailWag = 1;
    return pose;
}
