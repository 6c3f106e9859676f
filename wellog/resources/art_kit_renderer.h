#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>

// Shared pieces of the program's artwork: the ink and paper colours, fonts, outlined
// text, small decorations and the icon set used by the toolbar, the buttons and the tabs.

namespace art {

// Ink of every outline; a warm dark brown reads softer than black.
inline const QColor kInk(84, 58, 48);
inline const QColor kPaper(255, 253, 246);
// The colour the picture buttons replace by the button face of the colour scheme.
inline const QColor kFace(192, 192, 192);

QImage Canvas(int width, int height, const QColor &fill = Qt::transparent);

// A picture being drawn: its image and a painter with smooth rendering on it. While a
// SketchScale is alive the image has that many pixels per unit and carries the factor as
// its device pixel ratio, so the same drawing code makes pictures for dense screens.
struct Sketch {
    explicit Sketch(QSize size, const QColor &fill = Qt::transparent);
    QImage finish(); // ends the painting and gives the image
    QImage image;
    QPainter painter;
};

class SketchScale {
public:
    explicit SketchScale(qreal scale);
    ~SketchScale();
    SketchScale(const SketchScale &) = delete;
    SketchScale &operator=(const SketchScale &) = delete;

private:
    qreal m_previous;
};

// "ＭＳ ゴシック" at a pixel size; the face is substituted where it is missing.
QFont Gothic(double pixelSize, bool bold = false);
// A Latin face for numbers and short words.
QFont Latin(double pixelSize, bool bold = true);

// Text with a soft outline (drawn eight times around, then itself).
void OutlinedText(QPainter &p, const QRectF &r, int flags, const QString &text, const QFont &font,
                  const QColor &fill, const QColor &outline, double width = 2.0);

void Sparkle(QPainter &p, QPointF c, double r, const QColor &colour);
void Star(QPainter &p, QPointF c, double r, const QColor &fill, const QColor &line = kInk,
          double lineWidth = 1.0);
void Heart(QPainter &p, QPointF c, double r, const QColor &fill);
void Confetti(QPainter &p, const QRectF &area, int count, unsigned seed);
void Drop(QPainter &p, QPointF tip, double r, const QColor &fill);
// A flower on a short stem, a puffy cloud and sun rays turned by `turn` degrees.
void Flower(QPainter &p, QPointF c, double r, const QColor &petal);
void Cloud(QPainter &p, QPointF c, double r, const QColor &fill, bool outline = false);
void Rays(QPainter &p, QPointF c, double r, const QColor &colour, int count, double turn);
// A soft shadow ellipse on the ground under a figure.
void GroundShadow(QPainter &p, QPointF c, double rx, double ry);
// A rounded panel with a one-unit border, the frame of most scenes.
void Panel(QPainter &p, const QRectF &r, const QColor &fill, const QColor &border, double radius);
// Sky with a hill, used behind the character scenes. warmth 0 (morning) .. 1 (golden).
void Landscape(QPainter &p, const QRectF &r, double warmth, double horizon);

enum class Icon {
    NewUser, OpenUser, Print, BlogCopy, BlogSave, BulkCopy, Input, Amend, Delete, MakeFood,
    MakeExercise, Goals, Evaluation, Character, Help, Search, Advice, Close, HandInput, Copy,
    Paste, Register, RegisterEval, Cancel, Meal, Exercise
};

// Draws an icon into a square box; line widths follow the box.
void DrawIcon(QPainter &p, const QRectF &box, Icon icon);

} // namespace art
