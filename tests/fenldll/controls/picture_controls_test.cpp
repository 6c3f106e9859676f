/*
 * Drives picture buttons, picture windows, frames and drawing helpers and reads the results back
 * as pixels, states or signals. The test pictures come from in-memory providers registered under
 * fixed names, so a known colour at a known point tells which picture was drawn and where. Mouse
 * events are sent straight to the widget, and grab() then renders it as it stands at that moment.
 * Bitmap files are built as bytes in memory, some of them with a header field changed or the end
 * cut off, before the loading code sees them.
 */
#include <QApplication>
#include <QBuffer>
#include <QCursor>
#include <QDir>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

#include "controls/drawing.h"
#include "controls/picture_controls.h"
#include "controls/picture_store.h"
#include "support/test_env.h"

namespace {

// Set as the palette's button colour, so a pixel of this green shows that the colour came from the
// palette and not from the picture.
const QColor kFace(10, 200, 30);

QImage Filled(QSize size, QColor color)
{
    // A 32-bit format has no colour table; the check that TEST_GREY reports a colour count of 0
    // rests on this.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// Test pictures: a grey square with one red pixel, three state pictures, a two-colour bar.
void RegisterTestPictures()
{
    // Several tests call this within one process, so the flag keeps the providers from being
    // registered again.
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterPictureProvider({QStringLiteral("TEST_GREY")}, [](const QString &) {
        QImage image = Filled({6, 6}, QColor(192, 192, 192));
        // The red corner marks the picture's origin: a test that finds it at (1, 1) or (2, 2)
        // knows how far the picture was shifted.
        image.setPixelColor(0, 0, Qt::red);
        return image;
    });
    RegisterPictureProvider({QStringLiteral("TEST3_DEF"), QStringLiteral("TEST3_OVER"), QStringLiteral("TEST3_PUSH")},
                            [](const QString &name) {
                                // One provider serves all three names and picks the colour by
                                // suffix: blue for _DEF, red for _OVER, and green for what
                                // remains, here only _PUSH.
                                const QColor color = name.endsWith(QLatin1String("_DEF"))    ? QColor(1, 1, 200)
                                                     : name.endsWith(QLatin1String("_OVER")) ? QColor(200, 1, 1)
                                                                                              : QColor(1, 200, 1);
                                return Filled({8, 8}, color);
                            });
    RegisterPictureProvider({QStringLiteral("TEST_BARS")}, [](const QString &) {
        QImage image = Filled({10, 10}, Qt::blue);
        // The painter is a temporary that ends with this statement, so nothing is painting on the
        // image when it is returned. Rows 0 to 4 become red and rows 5 to 9 stay blue.
        QPainter(&image).fillRect(0, 0, 10, 5, Qt::red);
        return image;
    });
}

// Delivers one event synchronously, so the caller can check the new state on the next line. The
// point is in widget coordinates and may lie outside the widget, as for a pointer dragged off
// while the button is held. The buttons argument is what is held after the event: the left button
// for a press, none for a release.
void SendMouse(QWidget *widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    // A move is caused by no button, so the changed button is NoButton there, while the held
    // buttons still tell a drag from plain hovering.
    QMouseEvent event(type, at, widget->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

class ButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterTestPictures();
        QPalette palette = button.palette();
        palette.setColor(QPalette::Button, kFace);
        button.setPalette(palette);
        // Inside a larger window, so that a pointer leaving the button stays in the window
        // and no leave event reaches the button.
        window.setGeometry(100, 100, 300, 300);
        button.setGeometry(20, 20, 24, 24);
        window.show();
    }
    QWidget window;
    // Declared after the window because its initialiser takes the window's address and members are
    // built in declaration order. The window owns the button as its child and deletes it, hence a
    // reference and no delete here. The id 42 is what the clicked signal must carry.
    BmpButton &button = *new BmpButton(QStringLiteral("TEST_GREY"), 42, &window);
};

TEST_F(ButtonTest, PressedDraggedOutAndBackInStillClicks)
{
    QSignalSpy clicks(&button, &BmpButton::clicked);
    SendMouse(&button, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton);
    EXPECT_EQ(button.CurrentState(), BmpButton::Pressed);
    SendMouse(&button, QEvent::MouseMove, {40, 5}, Qt::LeftButton);
    EXPECT_EQ(button.CurrentState(), BmpButton::Normal);
    SendMouse(&button, QEvent::MouseMove, {-3, 5}, Qt::LeftButton);
    EXPECT_EQ(button.CurrentState(), BmpButton::Normal) << "left of the button is outside";
    // The button is 24 pixels wide and high, so its last pixel is (23, 23); (24, 24) lies one past
    // it and must still count as inside.
    SendMouse(&button, QEvent::MouseMove, {24, 24}, Qt::LeftButton);
    EXPECT_EQ(button.CurrentState(), BmpButton::Pressed) << "the right and bottom edge count as inside";
    SendMouse(&button, QEvent::MouseButtonRelease, {5, 5}, Qt::NoButton);
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0].toInt(), 42);
    EXPECT_FALSE(button.HasCapture());
    // With no button held, a move inside must now give Hover; Pressed here would mean the release
    // had not ended the press.
    SendMouse(&button, QEvent::MouseMove, {6, 6}, Qt::NoButton);
    EXPECT_EQ(button.CurrentState(), BmpButton::Hover);
}

// The pointer is already outside when the release arrives, so the state has gone back to Normal
// and no click may follow.
TEST_F(ButtonTest, ReleasedOutsideSendsNothing)
{
    QSignalSpy clicks(&button, &BmpButton::clicked);
    SendMouse(&button, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton);
    SendMouse(&button, QEvent::MouseMove, {60, 5}, Qt::LeftButton);
    SendMouse(&button, QEvent::MouseButtonRelease, {60, 5}, Qt::NoButton);
    EXPECT_EQ(clicks.size(), 0);
    EXPECT_EQ(button.CurrentState(), BmpButton::Normal);
}

TEST_F(ButtonTest, HoverEndsSoonAfterThePointerLeavesWithoutAMoveOutside)
{
    // The real cursor is placed as well as the event being sent, because the later part of the
    // test moves only the cursor and expects the button to notice.
    QCursor::setPos(button.mapToGlobal(QPoint(5, 5)));
    SendMouse(&button, QEvent::MouseMove, {5, 5}, Qt::NoButton);
    ASSERT_EQ(button.CurrentState(), BmpButton::Hover);
    // Waiting three check intervals with the cursor still on the button shows that the repeated
    // check does not end a hover that is still true.
    QTest::qWait(3 * BmpButton::kHoverCheckMs);
    EXPECT_EQ(button.CurrentState(), BmpButton::Hover);
    // Point (150, 150) of the button is (170, 170) of the 300 x 300 window, so the cursor leaves
    // the button but not the window. No mouse event is sent by hand here.
    QCursor::setPos(button.mapToGlobal(QPoint(150, 150)));
    // Polls for up to 20 intervals instead of expecting the change after exactly one, so a slow
    // machine does not fail the test.
    EXPECT_TRUE(QTest::qWaitFor([&] { return button.CurrentState() == BmpButton::Normal; }, 20 * BmpButton::kHoverCheckMs));

    // A reported leave puts the light out at once.
    SendMouse(&button, QEvent::MouseMove, {5, 5}, Qt::NoButton);
    ASSERT_EQ(button.CurrentState(), BmpButton::Hover);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    EXPECT_EQ(button.CurrentState(), BmpButton::Normal);
}

TEST_F(ButtonTest, PictureGreyTakesTheButtonFaceAndTheEdgeFollowsTheState)
{
    // The 6 x 6 picture covers pixels 1 to 6 in both directions, so (3, 3) is picture grey and (0,
    // 0) belongs to the button itself.
    QImage normal = button.grab().toImage();
    EXPECT_EQ(normal.pixelColor(3, 3), kFace) << "picture grey (192, 192, 192) is drawn in the face colour";
    EXPECT_EQ(normal.pixelColor(1, 1), QColor(Qt::red)) << "the picture sits one pixel in";
    EXPECT_EQ(normal.pixelColor(0, 0), kFace) << "a flat button has no edge";

    SendMouse(&button, QEvent::MouseMove, {5, 5}, Qt::NoButton);
    QImage hover = button.grab().toImage();
    EXPECT_EQ(hover.pixelColor(0, 0).rgb(), button.palette().color(QPalette::Light).rgb());
    // Column 23 is the last of the 24, so this reads the right edge, which is dark while the top
    // left corner is light.
    EXPECT_EQ(hover.pixelColor(23, 10).rgb(), button.palette().color(QPalette::Shadow).rgb());

    SendMouse(&button, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton);
    QImage pressed = button.grab().toImage();
    EXPECT_EQ(pressed.pixelColor(0, 0).rgb(), button.palette().color(QPalette::Shadow).rgb());
    EXPECT_EQ(pressed.pixelColor(2, 2), QColor(Qt::red)) << "pressed pictures move one pixel";
    SendMouse(&button, QEvent::MouseButtonRelease, {5, 5}, Qt::NoButton);
}

// The button gets only the base name TEST3 and must find the _DEF, _OVER and _PUSH pictures by
// itself. It is never shown; grab() renders it all the same.
TEST(BmpButton2, ShowsTheStateOfItsThreePictures)
{
    RegisterTestPictures();
    BmpButton2DLL button(QStringLiteral("TEST3"), 1);
    button.resize(8, 8);
    // Grabs afresh on each call, so the colour belongs to the state left by the last event. The
    // pictures are one flat colour, so a single pixel is enough.
    const auto colour = [&] { return button.grab().toImage().pixelColor(4, 4); };
    EXPECT_EQ(colour(), QColor(1, 1, 200));
    SendMouse(&button, QEvent::MouseMove, {4, 4}, Qt::NoButton);
    EXPECT_EQ(colour(), QColor(200, 1, 1));
    SendMouse(&button, QEvent::MouseButtonPress, {4, 4}, Qt::LeftButton);
    EXPECT_EQ(colour(), QColor(1, 200, 1));
    // Dragging out with the button held must bring back the default picture, not the hover one.
    SendMouse(&button, QEvent::MouseMove, {30, 4}, Qt::LeftButton);
    EXPECT_EQ(colour(), QColor(1, 1, 200));
}

// The picture is red above and blue below. In a window 5 pixels high, row 0 shows picture row 5,
// which is blue; at the full 10 pixels it shows picture row 0, which is red.
TEST(BmpDraw, ATooSmallWindowShowsThePicturesBottomPartAndNoNameShowsNothing)
{
    RegisterTestPictures();
    BmpDraw draw(QStringLiteral("TEST_BARS"));
    draw.resize(10, 5);
    EXPECT_EQ(draw.grab().toImage().pixelColor(5, 0), QColor(Qt::blue));
    draw.resize(10, 10);
    EXPECT_EQ(draw.grab().toImage().pixelColor(5, 0), QColor(Qt::red));
    draw.SetText(QString());
    EXPECT_EQ(draw.Text(), QStringLiteral("TEST_BARS")) << "an empty name is ignored";
}

// ---------------------------------------------------------------- bitmap files

QByteArray BmpBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// A 2 x 2 picture of 4 bits per pixel whose header leaves the colours-used count at 0.
QByteArray FourBitBmp(quint32 pixelOffset)
{
    // 126 bytes: a 14-byte file header, a 40-byte info header, 16 colours of 4 bytes, and two
    // pixel rows each padded to 4 bytes. Zero filling leaves the fields not written below at 0,
    // among them the colours-used count.
    QByteArray bytes(14 + 40 + 16 * 4 + 8, '\0');
    char *d = bytes.data();
    d[0] = 'B';
    d[1] = 'M';
    qToLittleEndian<quint32>(quint32(bytes.size()), d + 2);
    // The caller chooses where the header says the pixels start: 118 is their true place, 0 leaves
    // it unstated.
    qToLittleEndian<quint32>(pixelOffset, d + 10);
    qToLittleEndian<quint32>(40, d + 14);
    qToLittleEndian<qint32>(2, d + 18);
    qToLittleEndian<qint32>(2, d + 22);
    qToLittleEndian<quint16>(1, d + 26);
    qToLittleEndian<quint16>(4, d + 28);
    for (int i = 0; i < 16; ++i)
        qToLittleEndian<quint32>(quint32(i * 0x101010), d + 54 + i * 4);
    // Each row holds two 4-bit colour indexes in its first byte: 15 and 0 in one row, 0 and 15 in
    // the other. The second row starts 4 bytes later because of the padding.
    d[118] = char(0xF0);
    d[122] = char(0x0F);
    return bytes;
}

// Each damaged file is a copy of the good one with a single thing wrong, so a rejection can be
// traced to that one check. The two-byte file and the missing one cover input too short to hold a
// header and no input at all.
TEST(BmpFiles, OnlyWholeAndTruthfulFilesAreShown)
{
    TestEnv env;
    const QByteArray good = BmpBytes(Filled({30, 20}, Qt::darkCyan));
    QByteArray lying = good;
    qToLittleEndian<qint32>(200, lying.data() + 22);  // claims 200 rows
    QByteArray offsetBeyond = good;
    // Moves the stated start of the pixels to 10 bytes past the end of the file.
    qToLittleEndian<quint32>(quint32(good.size() + 10), offsetBeyond.data() + 10);
    QByteArray notBm = good;
    notBm[0] = 'X';
    env.WriteFile(QStringLiteral("good.bmp"), good);
    env.WriteFile(QStringLiteral("short.bmp"), good.left(good.size() - 7));
    env.WriteFile(QStringLiteral("lying.bmp"), lying);
    env.WriteFile(QStringLiteral("offset.bmp"), offsetBeyond);
    env.WriteFile(QStringLiteral("notbm.bmp"), notBm);
    env.WriteFile(QStringLiteral("tiny.bmp"), QByteArray("BM"));

    BmpDraw2 draw;
    // The file was written as good.bmp, so finding it under this name shows that the lookup
    // ignores case.
    draw.SetText(QStringLiteral("GOOD.BMP"));
    EXPECT_TRUE(draw.HasPicture());
    EXPECT_EQ(draw.PictureSize(), QSize(30, 20));
    // The good picture is still loaded when this loop starts, so a refused file must also drop the
    // picture shown before it.
    for (const char *name : {"short.bmp", "lying.bmp", "offset.bmp", "notbm.bmp", "tiny.bmp", "missing.bmp", ""}) {
        draw.SetText(QString::fromLatin1(name));
        EXPECT_FALSE(draw.HasPicture()) << name;
    }
    draw.resize(40, 40);
    EXPECT_EQ(draw.grab().toImage().pixelColor(20, 20), QColor(Qt::white));

    // The colour table of a 4-bit picture without a colours-used count has 16 entries.
    EXPECT_EQ(DibColorCount(4, 0), 16);
    EXPECT_EQ(DibColorCount(8, 0), 256);
    EXPECT_EQ(DibColorCount(24, 0), 0);
    // A count given in the header wins over the one derived from the depth, which is 2 to the
    // power of the bits: 16 for 4 bits, 256 for 8. At 24 bits there is no table.
    EXPECT_EQ(DibColorCount(8, 5), 5);
    EXPECT_TRUE(IsValidBmp(FourBitBmp(14 + 40 + 64)));
    EXPECT_TRUE(IsValidBmp(FourBitBmp(0)));
    // Cuts the file at 114 bytes, 4 short of the end of the colour table, so the last colour and
    // all pixels are gone.
    EXPECT_FALSE(IsValidBmp(FourBitBmp(14 + 40 + 64).left(14 + 40 + 60)));
}

// The first size is the window, the second the picture. With true the picture is scaled in
// proportion: 400 x 100 is halved to 200 x 50 and centred at y = (100 - 50) / 2 = 25. With false
// it keeps its size, but a side that is too long is squeezed alone: 100 x 300 becomes 100 x 100,
// centred at x = 50.
TEST(BmpFiles, PicturesAreFittedOrCentredAndSqueezed)
{
    EXPECT_EQ(PictureDrawRect({200, 100}, {100, 100}, true), QRect(50, 0, 100, 100));
    EXPECT_EQ(PictureDrawRect({200, 100}, {400, 100}, true), QRect(0, 25, 200, 50));
    EXPECT_EQ(PictureDrawRect({200, 100}, {100, 300}, false), QRect(50, 0, 100, 100));
    EXPECT_EQ(PictureDrawRect({200, 100}, {300, 40}, false), QRect(0, 30, 200, 40));
}

// ---------------------------------------------------------------- drawing helpers

QImage Canvas(QSize size = {60, 30})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

TEST(Drawing, OrnamentWithoutColoursIsPlainTextAtItsPlace)
{
    QImage plain = Canvas(), ornament = Canvas(), outlined = Canvas();
    // Each pass has its own painter, which ends with the pass, so the three images are complete
    // before they are compared. Font, pen, text and position are the same throughout; only the way
    // of drawing differs.
    for (QImage *image : {&plain, &ornament, &outlined}) {
        QPainter painter(image);
        painter.setFont(MakeFont(0, 16, QStringLiteral("Arial")));
        painter.setPen(Qt::blue);
        if (image == &plain)
            DrawTextAt(painter, 5, 4, QStringLiteral("Wel"));
        else if (image == &ornament)
            EXPECT_EQ(OrnamentTextOut(painter, 5, 4, QStringLiteral("Wel"), QColor(), QColor(0, 0, 0)), Qt::TransparentMode);
        else
            OrnamentTextOut(painter, 5, 4, QStringLiteral("Wel"), QColor(1, 1, 1), QColor(128, 128, 128));
    }
    // Compares whole images, so even one stray outline pixel in the version without a valid first
    // colour would fail.
    EXPECT_EQ(plain, ornament);
    EXPECT_NE(plain, outlined);
}

TEST(Drawing, LinesLeaveTheirEndPointAndFontsRestore)
{
    QImage image = Canvas({10, 10});
    QPainter painter(&image);
    Line(painter, 1, 1, 6, 1, Qt::black);
    // Drawn upwards, so the end point left out is the top one, (8, 2), and not the lower one.
    Line(painter, 8, 8, 8, 2, Qt::black);
    // A diagonal through (0, 4), (1, 5) and (2, 6); its end point (3, 7) stays white.
    Line(painter, 0, 4, 3, 7, Qt::black);
    painter.end();
    EXPECT_EQ(image.pixelColor(2, 6), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(3, 7), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(5, 1), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(6, 1), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(8, 3), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(8, 2), QColor(Qt::white));

    QImage canvas = Canvas();
    QPainter fonts(&canvas);
    const QFont before = fonts.font();
    // SetFont hands back the font that was active, and DeleteFont needs exactly that value to
    // restore the painter.
    const QFont previous = SetFont(fonts, 0, 16, GothicFace(), 128, FontBold | FontItalic);
    EXPECT_TRUE(fonts.font().bold());
    EXPECT_TRUE(fonts.font().italic());
    EXPECT_EQ(fonts.font().pixelSize(), 16);
    EXPECT_EQ(DeleteFont(fonts, previous), 1);
    EXPECT_EQ(fonts.font(), before);
    // The program's face name reaches an installed Japanese face.
    EXPECT_TRUE(QFontInfo(MakeFont(0, 16, GothicFace())).family().contains(QStringLiteral("IPA")));
}

TEST(Drawing, ButtonEdgesAndPictureColours)
{
    QWidget button;
    button.resize(10, 8);
    QImage raised = Canvas({10, 8}), sunken = Canvas({10, 8});
    {
        // The painters live in their own block so that they have ended before the pixels are read.
        QPainter onRaised(&raised), onSunken(&sunken);
        EXPECT_EQ(PaintBmpButton(&button, onRaised), 1);
        EXPECT_EQ(PaintPushBmpButton(&button, onSunken), 1);
    }
    const QRgb light = GetSystemColor(SystemColor::ButtonHighlight).rgb();
    const QRgb shadow = GetSystemColor(SystemColor::ButtonShadow).rgb();
    // On a 10 x 8 button the last column is 9 and the last row 7. Raised, the light line is at the
    // top left, with black outermost at the right and bottom and shadow just inside it; sunken,
    // light and dark change sides.
    EXPECT_EQ(raised.pixel(0, 0), light);
    EXPECT_EQ(raised.pixel(9, 3), qRgb(0, 0, 0));
    EXPECT_EQ(raised.pixel(8, 3), shadow);
    EXPECT_EQ(raised.pixel(4, 7), qRgb(0, 0, 0));
    EXPECT_EQ(sunken.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(sunken.pixel(1, 3), shadow);
    EXPECT_EQ(sunken.pixel(9, 3), light);

    RegisterTestPictures();
    const PictureColors grey = SetDIBPalette(QStringLiteral("TEST_GREY"));
    EXPECT_TRUE(grey.found);
    EXPECT_EQ(grey.count, 0) << "a true-colour picture has no colour table";
    EXPECT_FALSE(SetDIBPalette(QStringLiteral("NO_SUCH_PICTURE")).found);
}

TEST(Drawing, SystemColoursReplaceOnlyTheNamedPictureColours)
{
    QPalette palette;
    palette.setColor(QPalette::Button, kFace);
    palette.setColor(QPalette::Light, QColor(250, 250, 240));
    palette.setColor(QPalette::Dark, QColor(90, 90, 90));
    QImage picture = Filled({6, 1}, Qt::black);
    // The greys 192 and 194 both turn into the button colour, while (193, 192, 192) must pass
    // unchanged: a colour that is merely close is not replaced.
    const QColor in[] = {{192, 192, 192}, {194, 194, 194}, {255, 255, 255}, {128, 128, 128}, {0, 128, 128}, {193, 192, 192}};
    for (int x = 0; x < 6; ++x)
        picture.setPixelColor(x, 0, in[x]);
    const QImage mapped = WithSystemColors(picture, palette);
    const QColor out[] = {kFace, kFace, {250, 250, 240}, {90, 90, 90}, {10, 20, 155}, {193, 192, 192}};
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(mapped.pixelColor(x, 0), out[x]) << x;
}

TEST(Frames, HeaderWritesItsTextOnlyOnceItHasColours)
{
    Header header(QStringLiteral("Wellog"));
    header.resize(200, 30);
    // Looks for any pixel of exactly (1, 1, 1), which the test takes as the sign that outlined
    // text was drawn.
    const auto hasOutline = [&] {
        const QImage image = header.grab().toImage();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y).rgb() == qRgb(1, 1, 1))
                    return true;
            }
        }
        return false;
    };
    EXPECT_FALSE(hasOutline());
    header.SetColorTable({Qt::white});
    EXPECT_TRUE(hasOutline());
    // Saved for looking at only; the test does not depend on whether the file could be written.
    header.grab().save(QDir::tempPath() + QStringLiteral("/wellog-controls/header.png"));
}

TEST(Frames, TakkuFrameIsDrawnLineForLine)
{
    TAKKU frame;
    frame.resize(300, 200);
    const QImage image = frame.grab().toImage();
    image.save(QDir::tempPath() + QStringLiteral("/wellog-controls/takku.png"));
    // The frame is drawn 4 pixels narrower than the widget: w is 296, so column 295 is the frame's
    // own right edge and column 297 lies in the shadow strip beside it.
    const int w = 300 - 4, h = 200;
    EXPECT_EQ(image.pixelColor(w + 1, 50), QColor(Qt::black)) << "shadow strip on the right";
    EXPECT_EQ(image.pixelColor(100, h - 30), QColor(Qt::black)) << "shadow strip below";
    EXPECT_EQ(image.pixelColor(w - 1, 50).rgb(), frame.palette().color(QPalette::Shadow).rgb());
    EXPECT_EQ(image.pixelColor(100, h - 10).rgb(), GetSystemColor(SystemColor::Desktop).rgb());
    EXPECT_EQ(image.pixelColor(1, 50).rgb(), GetSystemColor(SystemColor::ButtonHighlight).rgb());

    // Message WM_USER n presses the child with id n + 1000.
    auto *child = new BmpButton(QStringLiteral("TEST_GREY"), 1005, &frame);
    // Number 6 would need a child with id 1006, and the only one here has 1005, so nothing is
    // pressed and false comes back.
    EXPECT_FALSE(frame.PressChild(6));
    EXPECT_TRUE(frame.PressChild(5));
    EXPECT_EQ(child->CurrentState(), BmpButton::Pressed);
}

} // namespace
