// The event program: which scene each name plays, that every scene draws a moving picture,
// that its window ends on a key, a click or by itself, and that the build staged a runnable
// copy under every name the diary starts.

#include <set>

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "event/event_scene.h"
#include "event/event_window.h"
#include "wellog/coaching/diet_events.h"
#include "wellog/users/diary_file.h"
#include "tools/soundgen/jingles.h"

namespace {

// Every name the diary can start: the seasonal events of the year and the end programs of
// each character.
QStringList NamesTheDiaryStarts()
{
    // A set drops repeated names and hands them back sorted, which the comparison with the
    // program's own list relies on.
    std::set<QString> names;
    // Day 28 exists in every month, so the date is always valid. Months without an event give an
    // empty name and are left out.
    for (int month = 1; month <= 12; ++month) {
        const QString name = SeasonalEventName(QDate(2008, month, 28));
        if (!name.isEmpty())
            names.insert(name);
    }
    // The braces zero the remaining fields. With a starting weight of 60, a weight of 59.0 is a
    // loss and is asked for once per mascot; 60.0 is no loss and adds the other ending.
    DiaryHeader header{};
    header.open_count = 10;
    header.initial_weight = 60;
    for (std::uint8_t mascot = 0; mascot < 4; ++mascot) {
        header.mascot = mascot;
        names.insert(EndEventName(header, 59.0));
    }
    names.insert(EndEventName(header, 60.0));
    return QStringList(names.begin(), names.end());
}

// Looks at every fourth pixel in both directions, so the count is a lower limit: a 160 by 120
// picture gives 40 times 30 samples.
int DistinctColours(const QImage &image)
{
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

} // namespace

TEST(EventNames, EachNamePlaysItsScene)
{
    // The extension may be in either case, as "12.exe" and "good_KUMA.EXE" show, but the name
    // itself must match exactly: "good_poco" and "01" play nothing. Scenes that do not depend on
    // the character carry Poco.
    struct Case {
        const char *name;
        std::optional<EventScene> scene;
    } const cases[] = {
        {"1", EventScene{SceneKind::NewYear, Species::Poco}},
        {"3", EventScene{SceneKind::DollFestival, Species::Poco}},
        {"5", EventScene{SceneKind::ChildrensDay, Species::Poco}},
        {"7", EventScene{SceneKind::StarFestival, Species::Poco}},
        {"10", EventScene{SceneKind::Autumn, Species::Poco}},
        {"12.exe", EventScene{SceneKind::Christmas, Species::Poco}},
        {"good_POCO", EventScene{SceneKind::Good, Species::Poco}},
        {"good_INU", EventScene{SceneKind::Good, Species::Inu}},
        {"good_KUMA.EXE", EventScene{SceneKind::Good, Species::Kuma}},
        {"good_USAGI", EventScene{SceneKind::Good, Species::Usagi}},
        {"worst", EventScene{SceneKind::Worst, Species::Poco}},
        {"2", std::nullopt},
        {"01", std::nullopt},
        {"good_", std::nullopt},
        {"good_poco", std::nullopt},
        {"wellog_event", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SceneForName(QString::fromLatin1(c.name)), c.scene);
    }
    EXPECT_EQ(ProgramNameOf(QStringLiteral("/home/a/.local/share/wellog/event/good_INU")), QStringLiteral("good_INU"));
    EXPECT_EQ(ProgramNameOf(QStringLiteral("C:/wellog/event/10.exe")), QStringLiteral("10"));
}

TEST(EventNames, TheProgramAnswersToExactlyTheNamesTheDiaryStarts)
{
    // Sorted to match the order of the other list. Equality then fails both for a name the program
    // lacks and for one the diary does not start.
    QStringList own = EventProgramNames();
    own.sort();
    EXPECT_EQ(own, NamesTheDiaryStarts());
}

TEST(EventScenes, EveryScenePaintsAMovingPictureWithItsJingle)
{
    // Makes the folder for the saved frames, including its parents, and does no harm if it already
    // exists.
    QDir().mkpath(QStringLiteral(WELLOG_SHOTS_DIR));
    for (const QString &name : EventProgramNames()) {
        SCOPED_TRACE(name.toStdString());
        const EventScene scene = *SceneForName(name);
        // Starts as a null image, so the first frame differs from it in any case. The check for
        // movement takes effect from the second time on.
        QImage previous;
        for (double t : {0.0, 2.5, 6.0, 9.0}) {
            const QImage frame = RenderEventFrame(scene, QSize(kSceneWidth, kSceneHeight), t);
            ASSERT_EQ(frame.size(), QSize(kSceneWidth, kSceneHeight));
            EXPECT_GT(DistinctColours(frame), 200) << "at " << t;
            EXPECT_NE(frame, previous) << "no movement before " << t;
            previous = frame;
            frame.save(QStringLiteral(WELLOG_SHOTS_DIR "/event_%1_%2.png").arg(name).arg(int(t * 10)));
        }
        // The end fades to white.
        const QImage last = RenderEventFrame(scene, QSize(160, 120), kSceneSeconds);
        EXPECT_EQ(DistinctColours(last), 1);
        // One pixel is enough, since the line before has found a single colour in the whole
        // sample.
        EXPECT_EQ(last.pixel(80, 60), qRgb(255, 255, 255));
        // The jingle is heard whole: it ends well before the scene does.
        const Jingle jingle = EventJingle(SceneJingleTheme(scene));
        EXPECT_FALSE(jingle.notes.empty());
        // The number of samples divided by the rate gives the length in seconds. The cast comes
        // first so that the division keeps its fraction.
        const double seconds = double(RenderJingle(jingle, kSoundRate).size()) / kSoundRate;
        EXPECT_GT(seconds, 2.0);
        EXPECT_LT(seconds, kSceneSeconds - 1);
    }
}

TEST(EventWindow, AKeyAClickOrTheEndOfTheSceneClosesIt)
{
    const EventScene scene{SceneKind::Christmas, Species::Poco};
    {
        // Each block has its own window and its own spy, so the signal counts start from zero. The
        // spy is attached before the window is shown and misses nothing.
        EventWindow window(scene);
        QSignalSpy finished(&window, &EventWindow::Finished);
        window.show();
        QTest::keyClick(&window, Qt::Key_Space);
        EXPECT_FALSE(window.isVisible());
        // keyClick sends a press and a release, and the two together must give a single signal.
        EXPECT_EQ(finished.count(), 1);
    }
    {
        EventWindow window(scene);
        QSignalSpy finished(&window, &EventWindow::Finished);
        window.show();
        QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(100, 100));
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(finished.count(), 1);
    }
    {
        // The second argument shortens the scene to 0.2 seconds, so the test need not sit through
        // a whole one.
        EventWindow window(scene, 0.2);
        QSignalSpy finished(&window, &EventWindow::Finished);
        window.show();
        // wait runs the event loop, without which no timer would fire, and returns as soon as the
        // signal arrives. The 5000 milliseconds are just the limit for a slow machine.
        EXPECT_TRUE(finished.wait(5000));
        EXPECT_FALSE(window.isVisible());
    }
}

TEST(EventStaging, TheBuildStagesARunnableCopyUnderEveryName)
{
    // This subfolder holds one program per name, and the list of names comes from the diary's
    // side, not from the event program.
    const QDir staged(QStringLiteral(WELLOG_STAGING_DIR "/event"));
    for (const QString &name : NamesTheDiaryStarts()) {
        SCOPED_TRACE(name.toStdString());
#if defined(Q_OS_WIN)
        const QFileInfo program(staged.filePath(name + QStringLiteral(".exe")));
#else
        const QFileInfo program(staged.filePath(name));
#endif
        EXPECT_TRUE(program.isFile());
        EXPECT_TRUE(program.isExecutable());
    }
    // A copy knows its scene by its own name, as the diary starts it (no scene argument).
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    // One seasonal name and one end program, so both forms of name are tried on real copies.
    for (const char *name : {"7", "good_USAGI"}) {
        SCOPED_TRACE(name);
        const QString picture = out.filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
        QProcess run;
        // Draws the frame at 5 seconds into a file. No scene is passed, so the copy can tell it
        // from its file name alone.
        run.start(staged.filePath(QString::fromLatin1(name)),
                  {QStringLiteral("--silent"), QStringLiteral("--frame"), QStringLiteral("5"), QStringLiteral("--save"), picture});
        // An ASSERT, since the exit code means nothing until the process has ended.
        ASSERT_TRUE(run.waitForFinished(30000));
        EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
        // A missing or unreadable picture loads as a null image of size 0 by 0, so this also
        // checks that the file was written.
        EXPECT_EQ(QImage(picture).size(), QSize(kSceneWidth, kSceneHeight));
    }
}
