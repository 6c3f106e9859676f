/*
 * Paints the symbols, captions and arrows of the calendar buttons on demand and offers them to the
 * picture store. A size table built on first use decides which names exist: its keys are what gets
 * registered, and a name missing from it yields a null image. RenderCalendarPicture upper-cases
 * the name, takes the size from the table and splits off a state suffix, which chooses between
 * DrawTriple and DrawSingle. A new single picture therefore needs both a table entry and a branch
 * in DrawSingle.
 */
#include "controls/calendar_art.h"

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>

#include "controls/drawing.h"
#include "controls/picture_store.h"

namespace {

// The button's own edge colours: the picture buttons turn white into the highlight colour
// and grey 128 into the shadow colour of the user's colour scheme.
const QColor kEdgeLight(255, 255, 255);
// Both values have to stay exact: WithSystemColors compares whole pixels with 0xFFFFFF and
// 0x808080, so a slightly different shade would no longer follow the colour scheme.
const QColor kEdgeDark(128, 128, 128);

const QColor kArrow(52, 96, 196);
const QColor kArrowHover(240, 128, 20);
const QColor kArrowPushed(30, 60, 150);
const QColor kInk(60, 60, 90);

// The values index kStateSuffix: RenderCalendarPicture casts the position of the matching suffix
// straight to State, so both lists must keep the same order.
enum class State { Default, Over, Push };

struct Stem {
    const char *name;
    QSize size;
};

// Single pictures: one pixel smaller than their button on each side.
const Stem kSingles[] = {
    {"CALENDAR", {60, 9}}, {"TODAY", {49, 9}}, {"CLOSE", {10, 10}},
    {"LEFT3", {20, 18}},   {"RIGHT3", {20, 18}}, {"MONTH", {55, 13}}, {"YEAR", {55, 13}},
};

// Three-state pictures: the size of their button.
const Stem kTriples[] = {
    {"LEFT1", {24, 32}},  {"LEFT2", {24, 32}},  {"RIGHT1", {24, 32}},
    {"RIGHT2", {24, 32}}, {"LEFT4", {40, 40}},  {"RIGHT4", {40, 40}},
};

const char *const kStateSuffix[] = {"_DEF", "_OVER", "_PUSH"};

QImage Blank(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QFont TinyFont(int pixelSize, bool bold = true)
{
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

QFont GothicFont(int pixelSize)
{
    // Done before the font is made, so that a system without the face itself finds its
    // substitutes.
    RegisterFontSubstitutions();
    QFont font(GothicFace());
    font.setPixelSize(pixelSize);
    return font;
}

// A rounded arrow head pointing left (dir -1) or right (dir 1), centred on c.
void DrawArrowHead(QPainter &p, QPointF c, qreal w, qreal h, int dir, const QColor &fill)
{
    QPainterPath path;
    // The tip lies on the side of dir, half the width from the centre: c.x() 12, w 11 and dir -1
    // put the tip at 6.5 and the base at 17.5.
    path.moveTo(c.x() + dir * w / 2, c.y());
    path.lineTo(c.x() - dir * w / 2, c.y() - h / 2);
    path.lineTo(c.x() - dir * w / 2, c.y() + h / 2);
    path.closeSubpath();
    QPen pen(fill.darker(135), 1.0);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    QLinearGradient gradient(c.x(), c.y() - h / 2, c.x(), c.y() + h / 2);
    gradient.setColorAt(0, fill.lighter(135));
    gradient.setColorAt(1, fill);
    p.setBrush(gradient);
    p.drawPath(path);
}

void DrawEdge(QPainter &p, QSize size, State state)
{
    if (state == State::Default)
        return;
    // Smoothing could blend the one-pixel lines with the background, and blended pixels would no
    // longer equal the two edge colours.
    p.setRenderHint(QPainter::Antialiasing, false);
    const int w = size.width() - 1, h = size.height() - 1;
    const QColor topLeft = state == State::Over ? kEdgeLight : kEdgeDark;
    const QColor bottomRight = state == State::Over ? kEdgeDark : kEdgeLight;
    p.setPen(topLeft);
    p.drawLine(0, 0, w, 0);
    p.drawLine(0, 0, 0, h);
    p.setPen(bottomRight);
    p.drawLine(w, 1, w, h);
    p.drawLine(1, h, w, h);
    p.setRenderHint(QPainter::Antialiasing, true);
}

QImage DrawTriple(const QString &stem, QSize size, State state)
{
    QImage image = Blank(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    DrawEdge(p, size, state);
    const int dir = stem.startsWith(QLatin1String("LEFT")) ? -1 : 1;
    const bool twin = stem.endsWith(QLatin1Char('2'));
    const qreal shift = state == State::Push ? 1.0 : 0.0;
    const QColor fill = state == State::Over ? kArrowHover : state == State::Push ? kArrowPushed : kArrow;
    const QPointF centre(size.width() / 2.0 + shift, size.height() / 2.0 + shift);
    // Arrow sizes are given for a 24 pixel button and grow with the shorter side: 24 x 32 gives
    // unit 1 and a head of 11 x 15, 40 x 40 gives about 1.67 and a head of about 18 x 25.
    const qreal unit = std::min(size.width(), size.height()) / 24.0;
    if (twin) {
        // The trailing head comes first, so the leading one covers its tip: for an unpushed LEFT2
        // they span 11.5 to 20.5 and 3.5 to 12.5.
        DrawArrowHead(p, centre + QPointF(-dir * 4 * unit, 0), 9 * unit, 14 * unit, dir, fill);
        DrawArrowHead(p, centre + QPointF(dir * 4 * unit, 0), 9 * unit, 14 * unit, dir, fill);
    } else {
        DrawArrowHead(p, centre, 11 * unit, 15 * unit, dir, fill);
    }
    return image;
}

// A calendar leaf of w x h with its top at (x, y): red binding, white page, two dots.
void DrawLeaf(QPainter &p, QRectF r)
{
    p.setPen(QPen(kInk, 0.8));
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 60, 60));
    p.drawRect(QRectF(r.left(), r.top(), r.width(), r.height() * 0.3));
}

QImage DrawSingle(const QString &name, QSize size)
{
    QImage image = Blank(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const QRectF all(0, 0, size.width(), size.height());
    if (name == QLatin1String("CLOSE")) {
        QPen pen(QColor(190, 40, 40), 2.0, Qt::SolidLine, Qt::RoundCap);
        p.setPen(pen);
        p.drawLine(QPointF(2, 2), QPointF(8, 8));
        p.drawLine(QPointF(8, 2), QPointF(2, 8));
    } else if (name == QLatin1String("LEFT3") || name == QLatin1String("RIGHT3")) {
        const int dir = name.startsWith(QLatin1String("LEFT")) ? -1 : 1;
        DrawArrowHead(p, QPointF(10, 9), 9, 12, dir, kArrow);
    } else if (name == QLatin1String("CALENDAR")) {
        DrawLeaf(p, QRectF(1.5, 0.5, 7, 8));
        p.setFont(TinyFont(7));
        p.setPen(kInk);
        // The text box is a pixel taller than the picture above and below; its middle stays at
        // 4.5, the middle of the 9 rows.
        p.drawText(QRectF(10, -1, 50, 11), Qt::AlignCenter, QStringLiteral("CALENDAR"));
    } else if (name == QLatin1String("TODAY")) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(245, 145, 15));
        p.drawEllipse(QRectF(1.5, 1, 7, 7));
        p.setFont(TinyFont(7));
        p.setPen(kInk);
        p.drawText(QRectF(10, -1, 39, 11), Qt::AlignCenter, QStringLiteral("TODAY"));
    } else if (name == QLatin1String("MONTH") || name == QLatin1String("YEAR")) {
        DrawLeaf(p, QRectF(2.5, 1.5, 9, 10));
        p.setFont(GothicFont(11));
        p.setPen(kInk);
        const QString label = name == QLatin1String("MONTH") ? QStringLiteral("今月へ") : QStringLiteral("今年へ");
        p.drawText(all.adjusted(13, 0, 0, 0), Qt::AlignCenter, label);
    }
    return image;
}

QHash<QString, QSize> &Sizes()
{
    // Keys are upper case; 7 single names and 6 stems times 3 suffixes make 25 entries.
    static QHash<QString, QSize> sizes = [] {
        QHash<QString, QSize> table;
        for (const Stem &stem : kSingles)
            table.insert(QLatin1String(stem.name), stem.size);
        for (const Stem &stem : kTriples)
            for (const char *suffix : kStateSuffix)
                table.insert(QLatin1String(stem.name) + QLatin1String(suffix), stem.size);
        return table;
    }();
    return sizes;
}

QImage RenderCalendarPicture(const QString &name)
{
    const QSize size = CalendarPictureSize(name);
    if (size.isEmpty())
        return {};
    const QString upper = name.toUpper();
    for (int s = 0; s < 3; ++s) {
        const QLatin1String suffix(kStateSuffix[s]);
        // "left1_over" has become "LEFT1_OVER", matches at s = 1 and is drawn as stem "LEFT1" in
        // State::Over.
        if (upper.endsWith(suffix))
            return DrawTriple(upper.chopped(suffix.size()), size, static_cast<State>(s));
    }
    return DrawSingle(upper, size);
}

} // namespace

QSize CalendarPictureSize(const QString &name)
{
    return Sizes().value(name.toUpper());
}

void RegisterCalendarPictures()
{
    static bool done = false;
    if (done)
        return;
    // Set before registering, so that a call made in the course of RegisterPictureProvider returns
    // at once instead of registering again.
    done = true;
    RegisterPictureProvider(Sizes().keys(), RenderCalendarPicture);
}
