#pragma once

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QString>

#include "wellog/resources/character_renderer.h"

// Small pieces the scenes share: the stage, timing curves, captions and the cast.

namespace stage {

constexpr double kWidth = 640;
constexpr double kHeight = 480;
constexpr double kPi = 3.14159265358979323846;

// 0 before `from`, 1 after `from + length`, smooth in between.
double Ramp(double t, double from, double length);
// A repeating 0..1..0 swing with the period in seconds, shifted by phase (0..1).
double Swing(double t, double period, double phase = 0);
// Hops of a figure: 0 on the ground, up to height at the top of each hop.
double Hop(double t, double period, double height, double phase = 0);
// A number in [0, 1) from an index, the same on every frame (snow, petals, stars).
double Scatter(int index, int salt);

// Sky from top to bottom colour over the whole stage above the horizon y.
void Sky(QPainter &p, const QColor &top, const QColor &bottom, double horizon = kHeight);
// Rolling ground from y down, in a colour with a lighter rim.
void Ground(QPainter &p, double y, const QColor &colour);

// A soft round glow of a colour (its alpha at the centre) fading out at radius r.
void Glow(QPainter &p, QPointF c, double r, const QColor &colour);

// The big title at the top and the message at the bottom, fading in at their times.
void Title(QPainter &p, const QString &text, double t, const QColor &fill, const QColor &outline);
void Message(QPainter &p, const QString &text, double t, double from = 1.6);

// A character standing on (x, ground), h high, with its shadow.
void Actor(QPainter &p, Species species, double x, double ground, double h, const Pose &pose);
// The top middle of a standing character's head (for hats), lifted by the pose's jump.
QPointF HeadTop(Species species, double x, double ground, double h, double jump = 0);
// A little hat on a head top: a pointed cap in a colour with a white brim and pompom.
void PointedHat(QPainter &p, QPointF headTop, double h, const QColor &colour, double lean);
// A pose that waves one arm, swinging with time.
Pose Waving(double t, double phase);

} // namespace stage
