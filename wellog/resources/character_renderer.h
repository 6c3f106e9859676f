#pragma once

#include <QPainter>
#include <QRectF>

// The four mascot characters, drawn from one parametric figure. Every character picture
// of the program (window animation, evaluation faces, meal and exercise animations, the
// report and day-record pictures) is a pose of this figure in a scene.

enum class Species { Poco, Inu, Kuma, Usagi };

enum class Eyes { Dot, Happy, Closed, Star, Big, Sad, Squeeze, Wink, Sleep };
enum class Mouth { Smile, Open, Grin, SmallO, Frown, Wavy, Chew, Flat, Wail };
enum class Brows { None, Worried, Determined, Raised };

// What the character holds; drawn in its hands.
enum class Held {
    None, Bowl, Dumbbells, Flag, Trophy, Carrot, Thermometer, Pointer, Paper, Bulb, Pencil,
    Heart, Tape, Scale, Shoe
};

struct Pose {
    Eyes eyes = Eyes::Dot;
    Mouth mouth = Mouth::Smile;
    Brows brows = Brows::None;
    // Arm angles in degrees from hanging down; 90 is straight out, 170 straight up.
    double armLeft = 20;
    double armRight = 20;
    // Foot lifts in figure units (walking, running), and a jump of the whole figure.
    double footLeft = 0;
    double footRight = 0;
    double jump = 0;
    double tilt = 0;     // lean in degrees, positive to the right
    double squash = 1.0; // 1.0 normal; below 1 squashed, above stretched
    double tailWag = 0;  // -1 .. 1
    double earTwitch = 0;
    bool tears = false;
    bool sweat = false;
    bool blush = true;
    bool headband = false;
    bool faded = false; // drawn washed out ("no data")
    Held held = Held::None;
};

// Draws the character standing in box (feet on the box's bottom edge, centred). The
// figure is laid out on a 100 x 100 grid scaled to the box.
void DrawCharacter(QPainter &p, const QRectF &box, Species species, const Pose &pose);

// The box of a figure of the given height standing on (cx, groundY).
inline QRectF Stand(double cx, double groundY, double height)
{
    return {cx - height / 2, groundY - height, height, height};
}

// Poses shared by several scenes: a walking or running step (phase 0 or 1) and both arms
// up in joy, jumping by the given figure units.
Pose WalkPose(int phase);
Pose RunPose(int phase);
Pose BanzaiPose(double jump);

// The character's own colour (body fill), for scenes that tint by character.
QColor CharacterColour(Species species);
