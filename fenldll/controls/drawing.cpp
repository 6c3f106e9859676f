/*
 * Painting helpers that work in whole pixels: lines, boxes, text, button edges, fonts, and
 * pictures taken from the store by name. Line and FillBox leave out their end coordinates, and the
 * edge functions count on that, passing w + 1 where the last pixel has to be included. Both fill
 * rectangles instead of stroking, so the width and style of the painter's pen play no part.
 * SetFont and DeleteFont belong together: the first returns the font that the second puts back.
 */
#include "controls/drawing.h"

#include <algorithm>
#include <cstdlib>

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include "controls/picture_store.h"

QColor GetSystemColor(SystemColor which)
{
    return GetSystemColor(which, QGuiApplication::palette());
}

QColor GetSystemColor(SystemColor which, const QPalette &palette)
{
    // The Active group is asked for throughout, so the colours stay the same when a window loses
    // the focus.
    switch (which) {
    case SystemColor::ButtonFace:
        return palette.color(QPalette::Active, QPalette::Button);
    case SystemColor::ButtonHighlight:
        return palette.color(QPalette::Active, QPalette::Light);
    case SystemColor::ButtonShadow:
        return palette.color(QPalette::Active, QPalette::Dark);
    case SystemColor::DarkShadow:
        return palette.color(QPalette::Active, QPalette::Shadow);
    case SystemColor::Desktop:
        return palette.color(QPalette::Active, QPalette::Window).darker(115);
    case SystemColor::ActiveCaption:
        return palette.color(QPalette::Active, QPalette::Highlight);
    }
    return {};
}

void Line(QPainter &painter, int x1, int y1, int x2, int y2)
{
    Line(painter, x1, y1, x2, y2, painter.pen().color());
}

void Line(QPainter &painter, int x1, int y1, int x2, int y2, const QColor &color)
{
    // Bresenham's walk, stopping before the end point.
    const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    if (dy == 0 && dx > 0) {
        // Going left, the rectangle starts one past the end: from 5 to 2 it covers 3, 4 and 5. A
        // line of no length takes neither shortcut, and the loop below ends at once without
        // painting.
        painter.fillRect(QRect(x1 < x2 ? x1 : x2 + 1, y1, dx, 1), color);
        return;
    }
    if (dx == 0 && dy < 0) {
        painter.fillRect(QRect(x1, y1 < y2 ? y1 : y2 + 1, 1, -dy), color);
        return;
    }
    int err = dx + dy;
    int x = x1, y = y1;
    while (!(x == x2 && y == y2)) {
        painter.fillRect(QRect(x, y, 1, 1), color);
        // Both tests use the error from before this step. From (0, 0) to (3, 1) the walk paints
        // (0, 0), (1, 0) and (2, 1).
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void FillBox(QPainter &painter, int x1, int y1, int x2, int y2, const QColor &color)
{
    if (x2 > x1 && y2 > y1)
        painter.fillRect(QRect(x1, y1, x2 - x1, y2 - y1), color);
}

void DrawTextAt(QPainter &painter, int x, int y, const QString &text)
{
    // drawText takes the baseline; the ascent is added so that y is the top of the text.
    painter.drawText(QPoint(x, y + painter.fontMetrics().ascent()), text);
}

void DrawOutlinedText(QPainter &painter, int x, int y, const QString &text, const QColor &ink, int offset)
{
    painter.setPen(Qt::white);
    // offset is also the step of both loops, so it must be positive; 1 gives the eight neighbours
    // of (x, y).
    for (int dy = -offset; dy <= offset; dy += offset)
        for (int dx = -offset; dx <= offset; dx += offset)
            if (dx != 0 || dy != 0)
                DrawTextAt(painter, x + dx, y + dy, text);
    painter.setPen(ink);
    DrawTextAt(painter, x, y, text);
}

namespace {

// Black counts as no colour, like an invalid one, and alpha is ignored; a black outline or shadow
// is therefore not drawn.
bool IsNoColor(const QColor &color)
{
    return !color.isValid() || (color.rgb() & 0xFFFFFF) == 0;
}

} // namespace

Qt::BGMode OrnamentTextOut(QPainter &painter, int x, int y, const QString &text, const QColor &outline,
                           const QColor &shadow)
{
    const Qt::BGMode previousMode = painter.backgroundMode();
    const QPen previousPen = painter.pen();
    painter.setBackgroundMode(Qt::TransparentMode);
    // With an outline the text moves one pixel right and down, so that the outline does not start
    // before x or y: for (10, 5) the text goes to (11, 6), the outline to (10, 6), (11, 5), (12,
    // 6) and (11, 7), the shadow to (13, 8) and (14, 9).
    const int d = IsNoColor(outline) ? 0 : 1;
    const int X = x + d, Y = y + d;
    if (!IsNoColor(shadow)) {
        painter.setPen(shadow);
        DrawTextAt(painter, X + 2, Y + 2, text);
        DrawTextAt(painter, X + 3, Y + 3, text);
    }
    if (!IsNoColor(outline)) {
        painter.setPen(outline);
        DrawTextAt(painter, x, Y, text);
        DrawTextAt(painter, X, y, text);
        DrawTextAt(painter, X + 1, Y, text);
        DrawTextAt(painter, X, Y + 1, text);
    }
    // The text itself is drawn in the caller's pen, so that pen has to be back before the last
    // drawing.
    painter.setPen(previousPen);
    DrawTextAt(painter, X, Y, text);
    painter.setBackgroundMode(previousMode);
    return previousMode;
}

void PaintRaisedEdge(QPainter &painter, QSize size)
{
    const int w = size.width() - 1, h = size.height() - 1;
    const QColor light = GetSystemColor(SystemColor::ButtonHighlight);
    const QColor shadow = GetSystemColor(SystemColor::ButtonShadow);
    Line(painter, 0, 0, w, 0, light);
    Line(painter, 0, 0, 0, h, light);
    Line(painter, w - 1, 1, w - 1, h - 1, shadow);
    Line(painter, 1, h - 1, w, h - 1, shadow);
    // Painted last, so black takes the corners it shares: at 20 x 10 it covers column 19 and the
    // whole of row 9, with the shadow inside it in column 18 and row 8.
    Line(painter, w, 0, w, h, Qt::black);
    Line(painter, 0, h, w + 1, h, Qt::black);
}

void PaintSunkenEdge(QPainter &painter, QSize size)
{
    const int w = size.width() - 1, h = size.height() - 1;
    const QColor light = GetSystemColor(SystemColor::ButtonHighlight);
    const QColor shadow = GetSystemColor(SystemColor::ButtonShadow);
    // The black lines below stop short of w and h, so the top right and bottom left corners keep
    // this light colour.
    Line(painter, w, 0, w, h, light);
    Line(painter, 0, h, w + 1, h, light);
    Line(painter, 1, 1, w - 1, 1, shadow);
    Line(painter, 1, 1, 1, h - 1, shadow);
    Line(painter, 0, 0, w, 0, Qt::black);
    Line(painter, 0, 0, 0, h, Qt::black);
}

int PaintBmpButton(const QWidget *widget, QPainter &painter)
{
    PaintRaisedEdge(painter, widget->size());
    return 1;
}

int PaintPushBmpButton(const QWidget *widget, QPainter &painter)
{
    PaintSunkenEdge(painter, widget->size());
    return 1;
}

QFont MakeFont(int width, int height, const QString &face, int flags)
{
    QFont font(face);
    // The face's regular cut where it has one; a style name would override bold and
    // italic, so it is only asked for a plain font.
    const QString regular = QStringLiteral("Regular");
    if (!(flags & (FontBold | FontItalic)) && QFontDatabase::styles(face).contains(regular))
        font.setStyleName(regular);
    font.setPixelSize(std::max(1, height));
    font.setBold(flags & FontBold);
    font.setItalic(flags & FontItalic);
    font.setUnderline(flags & FontUnderline);
    font.setStrikeOut(flags & FontStrikeOut);
    if (width > 0) {
        // Measured with weight and slant already set, since they can affect the width. Natural 6
        // and wanted 9 give a stretch of 150 per cent.
        const int natural = QFontMetrics(font).averageCharWidth();
        if (natural > 0 && natural != width)
            font.setStretch(std::clamp(width * 100 / natural, 1, 4000));
    }
    return font;
}

QFont SetFont(QPainter &painter, int width, int height, const QString &face, int /*charset*/, int flags)
{
    const QFont previous = painter.font();
    painter.setFont(MakeFont(width, height, face, flags));
    return previous;
}

int DeleteFont(QPainter &painter, const QFont &previous)
{
    painter.setFont(previous);
    return 1;
}

QString GothicFace()
{
    return QStringLiteral("ＭＳ ゴシック");
}

void RegisterFontSubstitutions()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QFont::insertSubstitutions(GothicFace(), {QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック")});
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"), {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});
}

int DibColorCount(int bitCount, quint32 colorsUsed)
{
    // A count given explicitly wins over the bit depth and is capped to fit an int: 8 bits with 16
    // colours used gives 16, with 0 it gives 256.
    if (colorsUsed != 0)
        return int(std::min<quint32>(colorsUsed, 0x7FFFFFFF));
    switch (bitCount) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

PictureColors SetDIBPalette(const QString &pictureName)
{
    PictureColors result;
    const QImage picture = Picture(pictureName);
    if (picture.isNull())
        return result;
    result.found = true;
    result.colors = picture.colorTable();
    result.count = int(result.colors.size());
    return result;
}

namespace {

QRgb MapSystemColor(QRgb pixel, QRgb face, QRgb highlight, QRgb shadow)
{
    // Compared without alpha, which is carried over unchanged, so a transparent table entry stays
    // transparent.
    const QRgb rgb = pixel & 0xFFFFFF;
    const QRgb alpha = pixel & 0xFF000000;
    if (rgb == 0xC0C0C0 || rgb == 0xC2C2C2)
        return alpha | (face & 0xFFFFFF);
    if (rgb == 0xFFFFFF)
        return alpha | (highlight & 0xFFFFFF);
    if (rgb == 0x808080)
        return alpha | (shadow & 0xFFFFFF);
    if (rgb == 0x008080)
        return alpha | 0x0A149B;
    return pixel;
}

} // namespace

QImage WithSystemColors(const QImage &picture, const QPalette &palette)
{
    if (picture.isNull())
        return picture;
    const QRgb face = GetSystemColor(SystemColor::ButtonFace, palette).rgb();
    const QRgb highlight = GetSystemColor(SystemColor::ButtonHighlight, palette).rgb();
    const QRgb shadow = GetSystemColor(SystemColor::ButtonShadow, palette).rgb();
    if (picture.colorCount() > 0) {
        // With a colour table only the table changes; the pixels keep their indexes, and the
        // caller's picture stays as it was.
        QImage mapped = picture;
        QList<QRgb> table = mapped.colorTable();
        for (QRgb &entry : table)
            entry = MapSystemColor(entry, face, highlight, shadow);
        mapped.setColorTable(table);
        return mapped;
    }
    // Only fully opaque pixels are compared, so smoothed edges keep their own colours.
    QImage mapped = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < mapped.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(mapped.scanLine(y));
        for (int x = 0; x < mapped.width(); ++x) {
            if (qAlpha(line[x]) == 255)
                line[x] = MapSystemColor(line[x], face, highlight, shadow);
        }
    }
    return mapped;
}

void DrawPictureBottomUp(QPainter &painter, const QImage &picture, QSize area)
{
    if (picture.isNull() || area.isEmpty())
        return;
    // A picture taller than the area loses its top rows: height 50 in an area of 30 starts at -20.
    // A shorter one starts at 0.
    const int top = std::min(0, area.height() - picture.height());
    painter.save();
    painter.setClipRect(QRect(QPoint(0, 0), area), Qt::IntersectClip);
    painter.drawImage(QPoint(0, top), picture);
    painter.restore();
}

int PutDIB(QPainter &painter, const QString &pictureName, int height, int width)
{
    // Height comes before width in the parameters, and only the low 16 bits of each count: 0x10010
    // becomes 16. A null picture paints nothing, and the result is still 1.
    DrawPictureBottomUp(painter, Picture(pictureName), QSize(width & 0xFFFF, height & 0xFFFF));
    return 1;
}

int PutDDB(QPainter &painter, const QPixmap &picture, int x, int y)
{
    painter.drawPixmap(x, y, picture);
    return 1;
}
