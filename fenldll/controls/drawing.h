#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPalette>
#include <QRgb>
#include <QSize>
#include <QString>

#include "fenl_export.h"

class QPainter;
class QPixmap;
class QWidget;

// Drawing helpers of the library: the three-dimensional colours of the colour scheme,
// pixel-exact lines and boxes, outlined text, button edges, fonts and picture colours.

// The colours of the three-dimensional look, taken from the colour scheme.
enum class SystemColor { ButtonFace, ButtonHighlight, ButtonShadow, DarkShadow, Desktop, ActiveCaption };
FENL_EXPORT QColor GetSystemColor(SystemColor which);
FENL_EXPORT QColor GetSystemColor(SystemColor which, const QPalette &palette);

// A one-pixel line from (x1, y1) to (x2, y2) in the painter's pen colour. The end point
// itself is not drawn, so lines that meet at a corner never paint it twice.
FENL_EXPORT void Line(QPainter &painter, int x1, int y1, int x2, int y2);
FENL_EXPORT void Line(QPainter &painter, int x1, int y1, int x2, int y2, const QColor &color);
// Fills the box from (x1, y1) up to, not including, (x2, y2).
FENL_EXPORT void FillBox(QPainter &painter, int x1, int y1, int x2, int y2, const QColor &color);

// Draws text with its cell's top-left corner at (x, y) in the painter's pen colour.
FENL_EXPORT void DrawTextAt(QPainter &painter, int x, int y, const QString &text);
// Text outlined in white at the eight places offset pixels around (x, y), then in ink at
// (x, y) itself (the texts over the mascot pictures).
FENL_EXPORT void DrawOutlinedText(QPainter &painter, int x, int y, const QString &text, const QColor &ink,
                                  int offset);

// Text with an optional one-pixel outline and a two-step shadow. An invalid colour, or
// black (0, 0, 0), means none; callers that want a black outline pass RGB (1, 1, 1).
// Returns the painter's previous background mode (the painter keeps its own afterwards).
FENL_EXPORT Qt::BGMode OrnamentTextOut(QPainter &painter, int x, int y, const QString &text,
                                       const QColor &outline, const QColor &shadow);

// A raised and a sunken one-pixel button edge over the widget's size. Return 1.
FENL_EXPORT int PaintBmpButton(const QWidget *widget, QPainter &painter);
FENL_EXPORT int PaintPushBmpButton(const QWidget *widget, QPainter &painter);
// The same over a size, for renderers without a widget.
FENL_EXPORT void PaintRaisedEdge(QPainter &painter, QSize size);
FENL_EXPORT void PaintSunkenEdge(QPainter &painter, QSize size);

// Font flags of SetFont.
enum FontFlags : int { FontBold = 1, FontItalic = 2, FontUnderline = 4, FontStrikeOut = 8 };

// A font of the face with its cell height in pixels and, when width is above 0, its
// average character width in pixels (the face is stretched to reach it).
FENL_EXPORT QFont MakeFont(int width, int height, const QString &face, int flags = 0);
// Selects the font into the painter and returns the font it replaces; DeleteFont selects
// that font back. The character set argument is kept for callers; Qt picks glyphs itself.
FENL_EXPORT QFont SetFont(QPainter &painter, int width, int height, const QString &face, int charset, int flags);
FENL_EXPORT int DeleteFont(QPainter &painter, const QFont &previous);

// The panel face of the program. The program asks for it by this name everywhere; the
// substitution to an installed Japanese gothic face is registered once at start-up.
FENL_EXPORT QString GothicFace();
FENL_EXPORT void RegisterFontSubstitutions();

// The colours of a picture: how many colour-table entries it has (0 for a true-colour
// picture) and the entries. found is false for a name the picture store does not have.
struct FENL_EXPORT PictureColors
{
    bool found = false;
    int count = 0;
    QList<QRgb> colors;
};
FENL_EXPORT PictureColors SetDIBPalette(const QString &pictureName);

// The number of colour-table entries of a device-independent bitmap: the colours-used
// count when not 0, otherwise 2, 16 or 256 for 1, 4 and 8 bits and none for deeper ones.
FENL_EXPORT int DibColorCount(int bitCount, quint32 colorsUsed);

// A picture as the picture buttons draw it: light grey (192 or 194 in every component)
// becomes the button face, white the button highlight, grey (128) the button shadow and
// teal (0, 128, 128) dark blue (10, 20, 155), so pictures blend with any colour scheme.
FENL_EXPORT QImage WithSystemColors(const QImage &picture, const QPalette &palette);

// Draws a picture at its own scale into an area of the given size the way pictures were
// always placed: from the lower-left corner, so a too small area shows the picture's
// bottom-left part.
FENL_EXPORT void DrawPictureBottomUp(QPainter &painter, const QImage &picture, QSize area);
// The same for a picture of the store by name, over height x width. Returns 1.
FENL_EXPORT int PutDIB(QPainter &painter, const QString &pictureName, int height, int width);
// Copies a whole ready-made picture to (x, y). Returns 1.
FENL_EXPORT int PutDDB(QPainter &painter, const QPixmap &picture, int x, int y);
