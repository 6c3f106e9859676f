/*
 * Draws named and file-based pictures, picture buttons and two decorative frames as plain widgets.
 * Named pictures are fetched from the picture store whenever they are painted or measured, while
 * BmpDraw2 keeps the image that LoadBmpFile returned after IsValidBmp accepted its bytes. In the
 * buttons, mouse events, leave events and a timer feed one state, and painting depends on that
 * state together with the capture flag, which is set from a left press to its release. BmpButton2
 * reuses this machinery and changes only the picture name, its origin and the edge.
 */
#include "controls/picture_controls.h"

#include <algorithm>
#include <cstring>

#include <QCoreApplication>
#include <QCursor>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QtEndian>

#include "controls/control_classes.h"
#include "controls/drawing.h"
#include "controls/picture_store.h"
#include "platform/files.h"
#include "platform/text.h"

// ---------------------------------------------------------------- BmpDraw

BmpDraw::BmpDraw(const QString &pictureName, QWidget *parent) : QWidget(parent), m_text(pictureName) {}

void BmpDraw::SetText(const QString &pictureName)
{
    // An empty name leaves the old picture standing, so a picture cannot be cleared this way.
    if (pictureName.isEmpty() || pictureName == m_text)
        return;
    m_text = pictureName;
    repaint();
}

QSize BmpDraw::sizeHint() const
{
    const QImage picture = Picture(m_text);
    return picture.isNull() ? QWidget::sizeHint() : picture.size();
}

void BmpDraw::paintEvent(QPaintEvent *)
{
    if (m_text.isEmpty())
        return;
    QPainter painter(this);
    PutDIB(painter, m_text, height(), width());
}

void BmpDraw::mousePressEvent(QMouseEvent *event)
{
    // The picture is a handle of its window: dragging it drags the window (the splash
    // window, a dialog). Other buttons go to the parent.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_dragging = true;
    // The offset is taken from the frame's corner because move() places a window by its frame. A
    // press at (130, 90) on a window at (100, 50) stores (30, 40); moving the pointer to (200,
    // 150) then puts the window at (170, 110).
    m_dragOffset = event->globalPosition().toPoint() - window()->frameGeometry().topLeft();
}

void BmpDraw::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging) {
        event->ignore();
        return;
    }
    window()->move(event->globalPosition().toPoint() - m_dragOffset);
}

void BmpDraw::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
    else
        event->ignore();
}

// ---------------------------------------------------------------- bitmap files

namespace {

// Reads at any alignment but does not check the length: the caller must know that two bytes exist
// at the position.
quint16 U16(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 U32(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

} // namespace

// Works from the fixed headers outwards, each step proving the length that the next one reads.
// Sums are kept in 64 bits, so large 32-bit header values cannot wrap round and pass a comparison.
bool IsValidBmp(const QByteArray &bytes)
{
    constexpr qint64 kFileHeader = 14;
    const qint64 size = bytes.size();
    // 26 bytes is the file header plus the smallest info header, enough for all the fields read
    // before the header kind is known.
    if (size < kFileHeader + 12 || bytes[0] != 'B' || bytes[1] != 'M')
        return false;
    const qint64 pixelOffset = U32(bytes, 10);
    const qint64 infoSize = U32(bytes, 14);
    if (infoSize < 12 || kFileHeader + infoSize > size)
        return false;

    qint64 width = 0, height = 0;
    int bitCount = 0;
    quint32 compression = 0, imageSize = 0, colorsUsed = 0;
    int entrySize = 4;
    // The 12-byte header has unsigned 16-bit sizes, no compression field and colour entries of
    // three bytes instead of four.
    if (infoSize == 12) {
        width = U16(bytes, 18);
        height = U16(bytes, 20);
        bitCount = U16(bytes, 24);
        entrySize = 3;
    } else {
        if (infoSize < 40)
            return false;
        width = qint32(U32(bytes, 18));
        height = qint32(U32(bytes, 22));
        bitCount = U16(bytes, 28);
        compression = U32(bytes, 30);
        imageSize = U32(bytes, 34);
        colorsUsed = U32(bytes, 46);
    }
    // A negative height marks rows stored from the top down; only its amount matters here. In 64
    // bits even the lowest 32-bit value can be negated, and the limit below then refuses it.
    height = height < 0 ? -height : height;
    // Sizes beyond any real picture are a lie; they are refused before anything is allocated.
    if (width <= 0 || height <= 0 || width > 32768 || height > 32768)
        return false;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return false;
    const int colors = DibColorCount(bitCount, colorsUsed);
    if (bitCount <= 8 && colors > (1 << bitCount))
        return false;
    // With a 40-byte header the three colour masks follow it as 12 extra bytes; longer headers
    // hold them within their own size.
    const qint64 masks = (infoSize == 40 && compression == 3) ? 12 : 0;
    const qint64 tableEnd = kFileHeader + infoSize + masks + qint64(colors) * entrySize;
    if (tableEnd > size)
        return false;
    // A pixel offset of zero is taken to mean that the pixels follow the colour table directly.
    const qint64 start = pixelOffset != 0 ? pixelOffset : tableEnd;
    if (start < kFileHeader + infoSize || start > size)
        return false;
    switch (compression) {
    case 0:  // rows as they are
    case 3:  // rows with colour masks
        // Rows are padded to four bytes. At 24 bits and a width of 10, (240 + 31) / 32 gives 8
        // units, or 32 bytes a row; 5 rows from offset 54 need a file of at least 214 bytes.
        return start + ((width * bitCount + 31) / 32) * 4 * height <= size;
    case 1:  // run-length coded, 8 bits
    case 2:  // run-length coded, 4 bits
        // The length of coded rows cannot be worked out from the picture's size, so the header
        // must state it and the file must hold that much.
        return bitCount == (compression == 1 ? 8 : 4) && imageSize > 0 && start + imageSize <= size;
    default:
        return false;
    }
}

QImage LoadBmpFile(std::string_view name)
{
    if (name.empty())
        return {};
    QFile file(SystemPath(name));
    // The size is tested before readAll, so an oversized file is never loaded into memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 256 * 1024 * 1024)
        return {};
    const QByteArray bytes = file.readAll();
    if (!IsValidBmp(bytes))
        return {};
    return QImage::fromData(bytes, "BMP");
}

QRect PictureDrawRect(QSize window, QSize picture, bool fitted)
{
    if (picture.isEmpty() || window.isEmpty())
        return {};
    if (fitted) {
        // The smaller ratio decides, and it may enlarge as well as shrink. A 100 x 100 picture in
        // a 300 x 200 window gets min(2, 3) = 2 and is drawn 200 x 200 at (50, 0).
        const double ratio = std::min(double(window.height()) / picture.height(), double(window.width()) / picture.width());
        const int w = int(picture.width() * ratio), h = int(picture.height() * ratio);
        return QRect((window.width() - w) / 2, (window.height() - h) / 2, w, h);
    }
    // Each axis is settled alone, so proportions can change: a 60 x 80 picture in a 100 x 50
    // window keeps its width of 60 at x = 20 but is squeezed to a height of 50 at y = 0.
    const auto axis = [](int windowLength, int pictureLength) {
        return windowLength > pictureLength ? std::pair{(windowLength - pictureLength) / 2, pictureLength}
                                            : std::pair{0, windowLength};
    };
    const auto [x, w] = axis(window.width(), picture.width());
    const auto [y, h] = axis(window.height(), picture.height());
    return QRect(x, y, w, h);
}

// ---------------------------------------------------------------- BmpDraw2

BmpDraw2::BmpDraw2(QWidget *parent) : QWidget(parent) {}

void BmpDraw2::SetText(const QString &fileName)
{
    m_text = fileName;
    // Loaded even when the name is unchanged, so setting the same name again picks up a file that
    // was rewritten. A failed load replaces the previous picture with a null one.
    m_picture = LoadBmpFile(ToCp932(fileName));
    update();
}

void BmpDraw2::SetFitted(bool fitted)
{
    m_fitted = fitted;
    update();
}

void BmpDraw2::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // White goes down first because the picture may leave margins, or be missing altogether.
    painter.fillRect(rect(), Qt::white);
    if (m_picture.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(PictureDrawRect(size(), m_picture.size(), m_fitted), m_picture);
}

// ---------------------------------------------------------------- BmpButton

BmpButton::BmpButton(const QString &text, int id, QWidget *parent) : QWidget(parent), m_text(text)
{
    SetControlId(this, id);
    // Without tracking, moves arrive only while a mouse button is held, and the button would never
    // light up under a passing pointer.
    setMouseTracking(true);
    m_hoverTimer.setInterval(kHoverCheckMs);
    connect(&m_hoverTimer, &QTimer::timeout, this, &BmpButton::CheckPointer);
}

void BmpButton::SetText(const QString &text)
{
    m_text = text;
    update();
}

int BmpButton::Id() const
{
    return ControlId(this);
}

QSize BmpButton::sizeHint() const
{
    const QImage picture = Picture(CurrentPictureName());
    // Two extra pixels in each direction leave a one-pixel border around the picture for the edge.
    return picture.isNull() ? QSize(16, 16) : picture.size() + QSize(2, 2);
}

QString BmpButton::CurrentPictureName() const
{
    return m_text;
}

QPoint BmpButton::PictureOrigin() const
{
    // Shifting the picture one pixel right and down makes it appear to sink with the button.
    return ShowsPressed() ? QPoint(2, 2) : QPoint(1, 1);
}

bool BmpButton::IsInside(QPoint point) const
{
    // Positions left of or above the button count as outside; the right and bottom edge
    // still count as inside.
    return point.x() >= 0 && point.y() >= 0 && point.x() <= width() && point.y() <= height();
}

// The one place that starts or stops the timer, which runs only during Hover. An unchanged state
// returns early without repainting.
void BmpButton::SetState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    if (state == Hover)
        m_hoverTimer.start();
    else
        m_hoverTimer.stop();
    repaint();
}

void BmpButton::CheckPointer()
{
    // The pointer may leave faster than a move arrives outside; the timer notices.
    const QPoint p = mapFromGlobal(QCursor::pos());
    // Stricter than IsInside: the outermost positions count as outside here, so at a width of 20
    // both x = 0 and x = 20 put the light out.
    const bool strictlyInside = p.x() > 0 && p.y() > 0 && p.x() < width() && p.y() < height();
    if (m_state == Hover && !strictlyInside)
        SetState(Normal);
}

void BmpButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_capture = true;
    // A release leaves the state at Pressed, so a second press without a move between would make
    // SetState return early and the button would not be redrawn as pressed. Resetting it first
    // forces the change.
    m_state = Normal;
    SetState(Pressed);
}

void BmpButton::mouseMoveEvent(QMouseEvent *event)
{
    const bool inside = IsInside(event->position().toPoint());
    // Without capture a move can only light the button. With capture it switches between Pressed
    // and Normal as the pointer crosses the border, so dragging off and releasing cancels the
    // click.
    if (!m_capture) {
        if (inside && m_state != Hover)
            SetState(Hover);
    } else if (!inside && m_state == Pressed) {
        SetState(Normal);
    } else if (inside && m_state == Normal) {
        SetState(Pressed);
    }
}

void BmpButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_capture) {
        event->ignore();
        return;
    }
    // Cleared before drawing, since ShowsPressed needs the capture: the repaint shows the button
    // released before the slots of clicked run, even if one of them opens a dialog and blocks.
    m_capture = false;
    // The state stays; the next pointer move lights the button again.
    if (IsInside(event->position().toPoint())) {
        repaint();
        emit clicked(Id());
    } else {
        update();
    }
}

void BmpButton::leaveEvent(QEvent *event)
{
    // Where the platform reports the pointer leaving, the light goes out at once; the
    // timer covers the platforms and moments where it does not.
    QWidget::leaveEvent(event);
    // During a press the move handler decides the state, so leaving changes nothing then.
    if (!m_capture && m_state == Hover)
        SetState(Normal);
}

void BmpButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), GetSystemColor(SystemColor::ButtonFace, palette()));
    const QImage picture = Picture(CurrentPictureName());
    if (!picture.isNull())
        painter.drawImage(PictureOrigin(), WithSystemColors(picture, palette()));
    // The button face and picture are already drawn; subclasses without an edge stop here.
    if (!DrawsEdge())
        return;
    const int w = width(), h = height();
    const QColor light = GetSystemColor(SystemColor::ButtonHighlight, palette());
    const QColor dark = GetSystemColor(SystemColor::DarkShadow, palette());
    if (ShowsPressed()) {
        Line(painter, 0, 0, w, 0, dark);
        Line(painter, 0, 0, 0, h, dark);
        if (ShortPressedEdge()) {
            Line(painter, w - 1, 0, w - 1, h - 1, light);
            Line(painter, 0, h - 1, w - 1, h - 1, light);
        } else {
            Line(painter, w - 1, 1, w - 1, h, light);
            Line(painter, 1, h - 1, w - 1, h - 1, light);
        }
    } else if (m_state == Hover) {
        // A state still at Pressed after a release has no capture and matches neither branch, so
        // the button is drawn flat until the pointer moves.
        Line(painter, 0, 0, w, 0, light);
        Line(painter, 0, 0, 0, h, light);
        Line(painter, w - 1, 1, w - 1, h, dark);
        Line(painter, 1, h - 1, w - 1, h - 1, dark);
    }
}

BmpButtonDLL::BmpButtonDLL(const QString &text, int id, QWidget *parent) : BmpButton(text, id, parent) {}

BmpButton2::BmpButton2(const QString &stem, int id, QWidget *parent) : BmpButton(stem, id, parent) {}

QString BmpButton2::CurrentPictureName() const
{
    // With the stem LEFT1 a held button asks for LEFT1_PUSH. After the release it asks for
    // LEFT1_DEF, and for LEFT1_OVER once the pointer moves on it.
    const char *suffix = ShowsPressed() ? "_PUSH" : CurrentState() == Hover ? "_OVER" : "_DEF";
    return Text() + QLatin1String(suffix);
}

BmpButton2DLL::BmpButton2DLL(const QString &stem, int id, QWidget *parent) : BmpButton2(stem, id, parent) {}

// ---------------------------------------------------------------- TAKKU

TAKKU::TAKKU(QWidget *parent) : QWidget(parent) {}

void TAKKU::SetColorTable(const QList<QColor> &colors)
{
    m_colors = colors;
    update();
}

bool TAKKU::PressChild(int n)
{
    // For n = 5 this looks for control id 1005.
    QWidget *child = FindControl(this, n + 1000);
    if (!child)
        return false;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(0, 0), child->mapToGlobal(QPointF(0, 0)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack.
    // No release follows: a BmpButton pressed this way keeps its capture until it receives one.
    // The result tells that the child was found, not that it accepted the press.
    QCoreApplication::sendEvent(child, &press);
    return true;
}

void PaintTakkuFrame(QPainter &painter, QSize size)
{
    // w is the width of the frame without the four columns at the right that belong to the shadow:
    // a size of 104 gives w = 100. The order of drawing matters from here on, because later lines
    // cover parts of earlier ones.
    const int w = size.width() - 4, h = size.height();
    const QColor desktop = GetSystemColor(SystemColor::Desktop);
    FillBox(painter, 0, h - 29, w + 4, h, desktop);
    Line(painter, w - 2, 0, w + 5, 0, desktop);
    Line(painter, w, 1, w + 5, 1, desktop);
    Line(painter, w, 2, w + 5, 2, desktop);
    Line(painter, w, 3, w + 5, 3, desktop);
    Line(painter, w + 4, 4, w + 5, 4, desktop);
    FillBox(painter, 0, h - 32, 3, h - 27, desktop);

    const QColor light = GetSystemColor(SystemColor::ButtonHighlight);
    Line(painter, 1, 1, w - 1, 1, light);
    Line(painter, 1, 0, 1, h - 32, light);

    const QColor face = GetSystemColor(SystemColor::ButtonFace);
    // Drawn after the highlight so that the outer line covers the point (1, 0), where the vertical
    // highlight begins.
    Line(painter, 0, 0, w, 0, face);
    Line(painter, 0, 0, 0, h - 32, face);

    const QColor shadow = GetSystemColor(SystemColor::ButtonShadow);
    Line(painter, w - 2, 2, w - 2, h - 32, shadow);
    Line(painter, 2, h - 33, w - 1, h - 33, shadow);

    const QColor dark = GetSystemColor(SystemColor::DarkShadow);
    Line(painter, w - 1, 1, w - 1, h - 32, dark);
    Line(painter, 2, h - 32, w - 1, h - 32, dark);

    // The shadow comes last, over the desktop colour laid down at the start. Its lower box begins
    // at x = 3, which leaves the bottom left corner in the desktop colour and makes the shadow
    // look offset.
    FillBox(painter, w, 3, w + 3, h - 28, Qt::black);
    Line(painter, w + 3, 4, w + 3, h, Qt::black);
    FillBox(painter, 3, h - 31, w + 3, h - 28, Qt::black);
    Line(painter, 4, h - 28, w + 3, h - 28, Qt::black);
    Line(painter, w - 1, h - 32, w - 2, h - 33, Qt::black);
}

void TAKKU::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    PaintTakkuFrame(painter, size());
}

// ---------------------------------------------------------------- Header

Header::Header(const QString &text, QWidget *parent) : QWidget(parent), m_text(text) {}

void Header::SetText(const QString &text)
{
    m_text = text;
    update();
}

void Header::SetColorTable(const QList<QColor> &colors)
{
    // Painting asks only whether the list is empty: a filled one turns the text on, an empty one
    // turns it off, and the colours themselves do not affect the strip.
    m_colors = colors;
    update();
}

void Header::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int w = width(), h = height();
    const QColor lightGrey(192, 192, 192), grey(164, 160, 164), darkGrey(128, 128, 128);
    // The strip: light grey face with a white and a light edge above and left, grey and
    // dark grey lines below and right, and a black shadow strip on the right and bottom.
    FillBox(painter, 0, 0, w - 2, h - 2, lightGrey);
    Line(painter, 0, 0, w - 2, 0, Qt::white);
    Line(painter, 0, 0, 0, h - 2, Qt::white);
    Line(painter, 1, 1, w - 3, 1, lightGrey.lighter(110));
    Line(painter, 1, 1, 1, h - 3, lightGrey.lighter(110));
    Line(painter, 1, h - 4, w - 3, h - 4, grey);
    Line(painter, w - 4, 1, w - 4, h - 3, grey);
    Line(painter, 0, h - 3, w - 2, h - 3, darkGrey);
    Line(painter, w - 3, 0, w - 3, h - 2, darkGrey);
    FillBox(painter, w - 2, 2, w, h, Qt::black);
    FillBox(painter, 2, h - 2, w, h, Qt::black);
    if (m_colors.isEmpty() || m_text.isEmpty())
        return;
    // The lower bound keeps the value positive in a very low strip: a height of 24 gives 18, a
    // height of 5 gives 1 instead of -1.
    painter.setFont(MakeFont(18, std::max(1, h - 6), QStringLiteral("Arial"), FontBold | FontItalic));
    painter.setPen(Qt::white);
    OrnamentTextOut(painter, 6, 1, m_text, QColor(1, 1, 1), QColor(128, 128, 128));
}
