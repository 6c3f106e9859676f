/*
 * Checks the picture store against a list of names and sizes written out here by hand.
 * ProgramNames and CalendarNames give the expected pictures; the cases fetch them by name, compare
 * their sizes and use InkOf to tell a drawn picture from a blank one. Further cases compare
 * animation frames, toolbar images, tab masks and the versions for dense screens, and the last one
 * registers a picture of its own to watch the cache. The store outlives a single case, so whatever
 * a case registers there is still present for the next.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QSet>

#include "controls/calendar_art.h"
#include "controls/picture_store.h"
#include "wellog/resources/pictures_renderer.h"

namespace {

// The application is the offscreen one of the test support.
void EnsureApplication()
{
    RegisterProgramPictures();
}

// The order must match the rows of kFrames, because one index m is used for both. For example
// kFrames[3][0] is 6, so USAGI has IDB_USAGI_B_1_1 to IDB_USAGI_B_1_6.
const char *const kCharacters[] = {"POCO", "INU", "KUMA", "USAGI"};

// Frames of the character window per character and goal step, as the animation tables
// of the character window use them.
const int kFrames[4][5] = {{3, 3, 3, 3, 2}, {2, 2, 2, 2, 5}, {2, 2, 2, 2, 2}, {6, 6, 3, 2, 2}};

struct Expected {
    QString name;
    QSize size; // empty: the size of the program's table, which must then be non-empty
};

// Every name the program builds, written out from the naming patterns the windows use.
QList<Expected> ProgramNames()
{
    QList<Expected> names;
    // Without a size the entry keeps a default QSize, which counts as empty; the size test then
    // asks ProgramPictureSize instead.
    auto add = [&](const QString &name, QSize size = {}) { names.append({name, size}); };
    for (int m = 0; m < 4; ++m) {
        const QString c = QLatin1String(kCharacters[m]);
        for (int step = 1; step <= 5; ++step)
            for (int frame = 1; frame <= kFrames[m][step - 1]; ++frame)
                add(QStringLiteral("IDB_%1_B_%2_%3").arg(c).arg(step).arg(frame), QSize(300, 300));
        for (int level = 1; level <= 5; ++level)
            for (int frame = 1; frame <= 2; ++frame)
                add(QStringLiteral("IDB_%1_E_%2_%3").arg(c).arg(level).arg(frame));
        add(QStringLiteral("IDB_%1_A_1").arg(c));
        add(QStringLiteral("IDB_%1_END_1").arg(c));
        add(QStringLiteral("IDB_%1_END_2").arg(c));
        for (int frame = 1; frame <= 3; ++frame)
            add(QStringLiteral("IDB_%1_M_1_%2").arg(c).arg(frame));
        for (int variant = 1; variant <= 3; ++variant)
            for (int frame = 1; frame <= 2; ++frame)
                add(QStringLiteral("IDB_%1_S_%2_%3").arg(c).arg(variant).arg(frame));
        for (int mode = 1; mode <= 3; ++mode)
            add(QStringLiteral("IDB_%1_STEPUP%2").arg(c).arg(mode));
        for (int level = 1; level <= 5; ++level)
            add(QStringLiteral("IDB_%1_TRANS%2").arg(c).arg(level));
        add(QStringLiteral("IDB_%1_PRINT").arg(c));
        for (int block = 1; block <= 4; ++block) {
            add(QStringLiteral("IDB_%1_REPORT_%2").arg(c).arg(block), QSize(48, 48));
            add(QStringLiteral("IDB_%1_REPORT_%2_2").arg(c).arg(block), QSize(48, 48));
        }
        for (int field = 1; field <= 8; ++field)
            add(QStringLiteral("IDB_%1_EDIT_%2").arg(c).arg(field));
        for (int page = 1; page <= 3; ++page)
            add(QStringLiteral("IDB_%1_DIET_ADVICE%2").arg(c).arg(page), QSize(570, 420));
    }
    add(QStringLiteral("IDB_OPNING"), QSize(450, 450));
    // Fifteen toolbar images of 40 x 40 side by side, 600 x 40 in total; the toolbar case below
    // cuts them apart again.
    add(QStringLiteral("IDR_MAINFRAME"), QSize(15 * 40, 40));
    for (const char *button : {"INPUT", "HANDINPUT", "AMEND", "DELETE", "COPY", "PASTE", "BROGCOPY", "REC", "REC2",
                               "CANCEL", "MENTE1", "MENTE2", "HELP"})
        add(QStringLiteral("IDB_EDIT_%1").arg(QLatin1String(button)));
    for (const char *name : {"IDB_MENU", "IDB_MENUM", "IDB_SPORTS", "IDB_SPORTSM", "IDB_SEARCH", "IDB_ADVICE", "IDB_POINT1",
                             "IDB_ABOUT", "IDB_GOAL_DIET"})
        add(QLatin1String(name));
    add(QStringLiteral("IDB_CLOSE"), QSize(17, 17)); // inside the 19 x 19 close button
    for (int theme = 1; theme <= 20; ++theme)
        add(QStringLiteral("IDB_COLOR%1").arg(theme));
    for (int page = 1; page <= 3; ++page)
        add(QStringLiteral("IDB_DIET_ADVICE%1").arg(page));
    for (int hint = 1; hint <= 4; ++hint)
        add(QStringLiteral("IDB_GUIDE%1").arg(hint));
    return names;
}

// The calendar's pictures and the buttons they fill (single pictures sit one pixel inside
// their flat button).
QList<Expected> CalendarNames()
{
    QList<Expected> names = {
        {QStringLiteral("CALENDAR"), {60, 9}}, {QStringLiteral("TODAY"), {49, 9}}, {QStringLiteral("CLOSE"), {10, 10}},
        {QStringLiteral("LEFT3"), {20, 18}},   {QStringLiteral("RIGHT3"), {20, 18}},
        {QStringLiteral("MONTH"), {55, 13}},   {QStringLiteral("YEAR"), {55, 13}},
    };
    // These buttons have one picture per state and no picture under the bare stem: LEFT1 stands
    // for LEFT1_DEF, LEFT1_OVER and LEFT1_PUSH.
    const QPair<const char *, QSize> triples[] = {{"LEFT1", {24, 32}},  {"LEFT2", {24, 32}},  {"RIGHT1", {24, 32}},
                                                  {"RIGHT2", {24, 32}}, {"LEFT4", {40, 40}}, {"RIGHT4", {40, 40}}};
    for (const auto &[stem, size] : triples)
        for (const char *state : {"_DEF", "_OVER", "_PUSH"})
            names.append({QLatin1String(stem) + QLatin1String(state), size});
    return names;
}

// How many pixels are drawn (not transparent), and whether more than one colour is used.
struct Ink {
    int drawn = 0;
    bool varied = false;
};

// The image must not be null, since the top left pixel is read as the reference for the
// comparison. Transparent pixels take part in it too, so a shape in a single colour on a
// transparent ground counts as varied.
Ink InkOf(const QImage &image)
{
    Ink ink;
    // One known format lets the alpha be read the same way for every picture; one without an alpha
    // channel comes out opaque and counts as fully drawn.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb first = argb.pixel(0, 0);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb px = argb.pixel(x, y);
            if (qAlpha(px) > 0)
                ++ink.drawn;
            if (px != first)
                ink.varied = true;
        }
    return ink;
}

class PicturesTest : public ::testing::Test
{
protected:
    // Registration runs once for the whole suite, not before each case, so the cases share the
    // providers and the pictures already drawn.
    static void SetUpTestSuite() { EnsureApplication(); }
};

TEST_F(PicturesTest, EveryNameTheProgramBuildsIsARealPictureOfItsSize)
{
    for (const Expected &expected : ProgramNames() + CalendarNames()) {
        SCOPED_TRACE(expected.name.toStdString());
        const QImage image = Picture(expected.name);
        // An ASSERT leaves the test at the first missing picture, because the checks below need
        // real pixels to read.
        ASSERT_FALSE(image.isNull());
        QSize size = expected.size;
        if (size.isEmpty())
            size = ProgramPictureSize(expected.name);
        // Reached with an empty size only when the program's table has no entry for the name,
        // which is an error in the table or in the list above.
        ASSERT_FALSE(size.isEmpty());
        EXPECT_EQ(image.size(), size);
        const Ink ink = InkOf(image);
        EXPECT_TRUE(ink.varied);
        // At least a twentieth of the area must be covered: more than 4500 pixels for a picture of
        // 300 x 300, more than 14 for the 17 x 17 IDB_CLOSE.
        EXPECT_GT(ink.drawn, image.width() * image.height() / 20) << "hardly anything drawn";
    }
}

// Compares the two sets in both directions, so a picture added to the program has to be added to
// the lists above as well, and a removed one taken out.
TEST_F(PicturesTest, TheStoreHoldsExactlyTheseNames)
{
    QSet<QString> expected;
    for (const Expected &e : ProgramNames() + CalendarNames())
        expected.insert(e.name);
    QSet<QString> actual;
    // Skipped because the store may already hold TEST_PICTURE, depending on the order in which the
    // cases run.
    for (const QString &name : PictureNames())
        if (!name.startsWith(QLatin1String("TEST_"))) // the store's own case below
            actual.insert(name);
    EXPECT_EQ(actual - expected, QSet<QString>()) << "pictures nobody asks for";
    EXPECT_EQ(expected - actual, QSet<QString>()) << "pictures missing";
}

// The names lie just past the valid ranges: POCO has 3 frames in step 1, so frame 4 is unknown,
// and INU has 5 in step 5, so frame 6 is. LEFT1 exists only with a state added, LEFT3 only without
// one.
TEST_F(PicturesTest, UnknownNamesDrawNothingAndNamesIgnoreCase)
{
    for (const char *name : {"", "IDB_NOTHING", "IDB_POCO_B_1_4", "IDB_INU_B_5_6", "IDB_USAGI_B_3_4", "IDB_KUMA_E_6_1",
                             "IDB_POCO_E_0_1", "IDB_COLOR0", "IDB_COLOR21", "LEFT1", "LEFT3_DEF"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Picture(QLatin1String(name)).isNull());
        EXPECT_FALSE(HasPicture(QLatin1String(name)));
    }
    // The date bar names its buttons "Left2", "Right1": resource names ignore case.
    EXPECT_EQ(Picture(QStringLiteral("Left2_DEF")), Picture(QStringLiteral("LEFT2_DEF")));
    // Program pictures follow the same rule as the calendar's: the case of the name does not
    // matter.
    EXPECT_EQ(Picture(QStringLiteral("idb_poco_b_1_1")), Picture(QStringLiteral("IDB_POCO_B_1_1")));
}

TEST_F(PicturesTest, AnimationFramesDifferFromEachOther)
{
    // Compares each pair once, so 6 frames need 15 comparisons. Two null pictures are equal to
    // each other, so a sequence whose names are missing from the store fails here too.
    auto framesDiffer = [](const QStringList &frames) {
        for (int i = 0; i < frames.size(); ++i)
            for (int j = i + 1; j < frames.size(); ++j)
                EXPECT_NE(Picture(frames[i]), Picture(frames[j])) << frames[i].toStdString() << " = " << frames[j].toStdString();
    };
    for (int m = 0; m < 4; ++m) {
        const QString c = QLatin1String(kCharacters[m]);
        // Frames are compared within one step only; the same drawing may appear again in another
        // step.
        for (int step = 1; step <= 5; ++step) {
            QStringList frames;
            for (int frame = 1; frame <= kFrames[m][step - 1]; ++frame)
                frames << QStringLiteral("IDB_%1_B_%2_%3").arg(c).arg(step).arg(frame);
            framesDiffer(frames);
        }
        for (int level = 1; level <= 5; ++level)
            framesDiffer({QStringLiteral("IDB_%1_E_%2_1").arg(c).arg(level), QStringLiteral("IDB_%1_E_%2_2").arg(c).arg(level)});
        framesDiffer({QStringLiteral("IDB_%1_END_1").arg(c), QStringLiteral("IDB_%1_END_2").arg(c)});
        framesDiffer({QStringLiteral("IDB_%1_M_1_1").arg(c), QStringLiteral("IDB_%1_M_1_2").arg(c),
                      QStringLiteral("IDB_%1_M_1_3").arg(c)});
        for (int variant = 1; variant <= 3; ++variant)
            framesDiffer({QStringLiteral("IDB_%1_S_%2_1").arg(c).arg(variant), QStringLiteral("IDB_%1_S_%2_2").arg(c).arg(variant)});
    }
    for (const char *stem : {"LEFT1", "LEFT2", "LEFT4", "RIGHT1", "RIGHT2", "RIGHT4"})
        framesDiffer({QLatin1String(stem) + QLatin1String("_DEF"), QLatin1String(stem) + QLatin1String("_OVER"),
                      QLatin1String(stem) + QLatin1String("_PUSH")});
}

TEST_F(PicturesTest, ToolbarStripHasFifteenDrawnImages)
{
    const QImage strip = Picture(QStringLiteral("IDR_MAINFRAME"));
    ASSERT_EQ(strip.size(), QSize(600, 40));
    QList<QImage> cells;
    // Image i begins at x = i * 40, so the last one, 14, covers 560 to 599.
    for (int i = 0; i < 15; ++i) {
        const QImage cell = strip.copy(i * 40, 0, 40, 40);
        // More than 200 of the 1600 pixels must be drawn, an eighth of the image.
        EXPECT_GT(InkOf(cell).drawn, 200) << "image " << i;
        // Comparing with the images cut out before this one covers each pair in the strip.
        for (const QImage &other : cells)
            EXPECT_NE(cell, other) << "image " << i << " repeats";
        cells.append(cell);
    }
}

// The mask has the name of its picture with an M added. It must be pure black where the picture is
// at least half opaque and pure white elsewhere, with no shades between.
TEST_F(PicturesTest, TabMasksCoverTheirImages)
{
    for (const char *stem : {"IDB_MENU", "IDB_SPORTS"}) {
        const QImage image = Picture(QLatin1String(stem)).convertToFormat(QImage::Format_ARGB32);
        // RGB32 pixels read back with full alpha, as qRgb builds them, so the comparisons below
        // can test for equality.
        const QImage mask = Picture(QLatin1String(stem) + QLatin1Char('M')).convertToFormat(QImage::Format_RGB32);
        // The loops run over the size of the picture and read the mask at the same position, so
        // the sizes must agree first.
        ASSERT_EQ(image.size(), mask.size());
        int black = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb m = mask.pixel(x, y);
                ASSERT_TRUE(m == qRgb(0, 0, 0) || m == qRgb(255, 255, 255));
                EXPECT_EQ(m == qRgb(0, 0, 0), qAlpha(image.pixel(x, y)) >= 128);
                black += m == qRgb(0, 0, 0);
            }
        // A fully transparent picture with a white mask would satisfy the loop above; this makes
        // sure that something is covered.
        EXPECT_GT(black, 0);
    }
}

TEST_F(PicturesTest, PicturesForDenseScreensAreDrawnAtTheirPixelsNotScaledUp)
{
    for (const char *name : {"IDB_EDIT_REC2", "IDB_MENUM"}) {
        SCOPED_TRACE(name);
        const QImage plain = Picture(QLatin1String(name));
        const QImage dense = ProgramPictureAt(QLatin1String(name), 2.0);
        // The size is in device pixels: at ratio 2 both sides double, while the logical size stays
        // that of the plain picture.
        EXPECT_EQ(dense.size(), plain.size() * 2);
        EXPECT_EQ(dense.devicePixelRatio(), 2.0);
        // Drawn afresh: not the plain picture blown up, roughly or smoothly.
        for (const Qt::TransformationMode mode : {Qt::FastTransformation, Qt::SmoothTransformation}) {
            QImage blownUp = plain.scaled(plain.size() * 2, Qt::IgnoreAspectRatio, mode);
            blownUp.setDevicePixelRatio(2.0);
            // QImage counts images of different formats as different, so both are brought to one
            // format; otherwise the check could succeed without any difference in the drawing.
            EXPECT_NE(dense.convertToFormat(QImage::Format_ARGB32), blownUp.convertToFormat(QImage::Format_ARGB32));
        }
    }
    // At ratio 1 the result must equal the picture from the store, so both ways of asking agree on
    // an ordinary screen.
    EXPECT_EQ(ProgramPictureAt(QStringLiteral("IDB_EDIT_REC2"), 1.0), Picture(QStringLiteral("IDB_EDIT_REC2")));
    EXPECT_TRUE(ProgramPictureAt(QStringLiteral("IDB_NOSUCH"), 2.0).isNull());
}

TEST_F(PicturesTest, StoreDrawsOnceAndANewProviderReplacesTheOldPicture)
{
    int calls = 0;
    // The provider refers to the local counter, so it must be replaced before this case ends; the
    // registrations below do that.
    RegisterPictureProvider({QStringLiteral("TEST_PICTURE")}, [&](const QString &name) {
        ++calls;
        EXPECT_EQ(name, QStringLiteral("TEST_PICTURE"));
        QImage image(3, 2, QImage::Format_RGB32);
        image.fill(Qt::red);
        return image;
    });
    // Asked for in lower case, but the provider is expected to receive the name as it was
    // registered.
    EXPECT_EQ(Picture(QStringLiteral("test_picture")).pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(Picture(QStringLiteral("TEST_PICTURE")).size(), QSize(3, 2));
    // Two requests with different spelling share one cached picture, so the provider ran once.
    EXPECT_EQ(calls, 1);

    // The new spelling means the same entry. Registering it must also drop the red picture already
    // drawn, since the cache is not cleared before the next check.
    RegisterPictureProvider({QStringLiteral("Test_Picture")}, [](const QString &) {
        QImage image(1, 1, QImage::Format_RGB32);
        image.fill(Qt::blue);
        return image;
    });
    EXPECT_EQ(Picture(QStringLiteral("TEST_PICTURE")).pixel(0, 0), qRgb(0, 0, 255));

    // Clearing removes the drawn pictures but not the providers: the blue picture can be drawn
    // again afterwards.
    ClearPictureCache();
    EXPECT_EQ(Picture(QStringLiteral("TEST_PICTURE")).pixel(0, 0), qRgb(0, 0, 255));
    // Leave the store as the other cases expect it.
    RegisterPictureProvider({QStringLiteral("TEST_PICTURE")}, [](const QString &) { return QImage(); });
}

} // namespace
