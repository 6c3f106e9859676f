/*
 * Drives the character window and its transparency dialog as Qt widgets and checks what they show,
 * where they stand and which settings they store. The first fixture fills the global diary in
 * memory; tests change the header, days or settings, call Refresh() or Tick() by hand, and read
 * the result from names, texts and grabbed pixels. Handlers registered by dialog name play the
 * user of modal dialogs. The second fixture writes a diary to disk and starts the diary window,
 * which creates, refreshes and hides the character itself. Stored positions must be set before a
 * window is made.
 */
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include "controls/calendar.h"
#include "controls/dialogs.h"
#include "controls/picture_store.h"
#include "platform/settings.h"
#include "support/diary_fixture.h"
#include "support/shell_fixture.h"
#include "support/test_env.h"
#include "wellog/coaching/character_window.h"
#include "wellog/coaching/transparency_dialog.h"
#include "wellog/diary/diary_window.h"
#include "wellog/resources/pictures_renderer.h"
#include "wellog/users/diary_set.h"
#include "wellog/users/user_diary.h"

namespace {

// A diary of the plan 70 kg -> 60 kg until 2026-12-31 held by the program, without files.
class CharacterWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterProgramPictures();
        Diary().Reset();
        Diary().Header() = SampleHeader();
        RegisterCharacterWindows(&m_owner);
        ClearDialogHandlers();
    }
    void TearDown() override
    {
        // Handlers in these tests capture local variables by reference. Left registered, they
        // would refer to dead variables when a later test opens a dialog of the same name.
        ClearDialogHandlers();
        Diary().Reset();
    }

    void SetDays(std::vector<DayRecord> days) { Diary().Days() = std::move(days); }
    // A given owner is the window's Qt parent and would delete it as its child, while the
    // unique_ptr deletes it too. Tests therefore declare the owner first, so that the window is
    // destroyed before it.
    std::unique_ptr<CharacterWindow> MakeWindow(QWidget *owner = nullptr)
    {
        auto window = std::make_unique<CharacterWindow>(owner);
        window->show();
        QApplication::processEvents();
        return window;
    }

    TestEnv m_env;
    ScriptedOwner m_owner;
};

QSize ScreenSize()
{
    return QGuiApplication::primaryScreen()->geometry().size();
}

// Counts exact matches only, so blended edge pixels of smoothed text are missed and tests compare
// with bounds instead of exact totals. Alpha plays no part, because QColor::rgb() reports it as
// opaque.
int CountColor(const QImage &image, const QRect &area, QColor color)
{
    int count = 0;
    // bottom() and right() of a QRect are the last row and column inside it, hence <=.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixelColor(x, y).rgb() == color.rgb();
    return count;
}

TEST_F(CharacterWindowTest, MadeBesideTheDiaryWithItsPictureAndCloseButton)
{
    // At 67.0 kg, 3 of the 10 kg are lost, which is 30 % and gives step 1. Picture names count
    // steps from 1, so this step is the first 2 in IDB_POCO_B_2_1.
    SetDays({Day("20261201", 68.0), Day("20261210", 67.0)});
    QWidget owner;
    auto window = MakeWindow(&owner);
    EXPECT_EQ(window->objectName(), QStringLiteral("POCOPOCO"));
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->parentWidget(), &owner);
    // A border of 3 surrounds the picture and 44 rows of status: 3 + 300 + 44 + 3 = 350 high and 3
    // + 300 + 3 = 306 wide.
    EXPECT_EQ(window->size(), QSize(306, 350));
    EXPECT_EQ(window->PictureWindow()->objectName(), QStringLiteral("POCOANIME"));
    EXPECT_EQ(window->PictureWindow()->geometry(), QRect(3, 3, 300, 300));
    EXPECT_EQ(window->CloseButton()->Text(), QStringLiteral("IDB_CLOSE"));
    EXPECT_EQ(window->CloseButton()->geometry(), QRect(3 + 279, 3 + 323, 19, 19));
    EXPECT_EQ(window->Step(), 1);
    EXPECT_EQ(window->PictureWindow()->Text(), QStringLiteral("IDB_POCO_B_2_1"));
    EXPECT_EQ(window->TimerPeriod(), 100);
    // Every frame the table can ask for is a picture of the program.
    const AnimationTable table = FillAnimationTable();
    // A sequence carries no length; kSequenceEnd closes it. An entry without that mark would send
    // the inner loop past the frames.
    for (int m = 0; m < kCharacterCount; ++m)
        for (int s = 0; s < kGoalSteps; ++s)
            for (int i = 0; table[m][s].frames[i] != kSequenceEnd; ++i)
                EXPECT_TRUE(HasPicture(CharacterFrameName(m, s, table[m][s].frames[i]))) << m << "/" << s << "/" << i;
}

// The stored position goes back to the top right corner when it is off the screen, and the
// window is then brought wholly into the free area of the screen.
TEST_F(CharacterWindowTest, PlacementFromTheSettingsAndStoredOnClosing)
{
    const QSize screen = ScreenSize();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // QRect::right() is the last column inside, so + 1 gives the edge, and a window 306 wide
    // placed at this x just touches it. The height of 350 works the same way.
    const int right = area.right() + 1 - 306, bottom = area.bottom() + 1 - 350;
    // Where the free area reaches the screen's edge, the default corner at 220 from the right
    // leaves 86 of the 306 columns outside, so even the default is moved left. At 250 from the
    // right, 56 stick out and only x changes; at 210 from the bottom, 140 rows stick out and only
    // y changes.
    struct Case
    {
        const char *what;
        int x, y;
        QPoint shown;
    } const cases[] = {
        {"off the screen: the default corner, whole", -5, 40, QPoint(right, 20)},
        {"the default corner", screen.width() - 220, 20, QPoint(right, 20)},
        {"near the right edge", screen.width() - 250, 100, QPoint(right, 100)},
        {"near the bottom edge", 100, screen.height() - 210, QPoint(100, bottom)},
        {"inside", 100, 120, QPoint(100, 120)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetRegistryValue("POCO X", std::to_string(c.x), 1);
        SetRegistryValue("POCO Y", std::to_string(c.y), 1);
        auto shown = MakeWindow();
        EXPECT_EQ(shown->pos(), c.shown);
        EXPECT_TRUE(area.contains(shown->frameGeometry()));
    }
    auto window = MakeWindow();
    window->move(100, 120);
    // Destroying the window is what writes its position; the next window must start there.
    window.reset();
    EXPECT_EQ(ReadSetting(SettingsScope::User, "POCO X"), "100");
    EXPECT_EQ(ReadSetting(SettingsScope::User, "POCO Y"), "120");
    window = MakeWindow();
    EXPECT_EQ(window->pos(), QPoint(100, 120));
}

TEST_F(CharacterWindowTest, FaintWhileThePointerIsAway)
{
    ASSERT_TRUE(IsLayeredWindowSupported());
    SetRegistryValue("POCOTRANS", "2", 1);
    SetRegistryValue("POCO X", "200", 1);
    SetRegistryValue("POCO Y", "100", 1);
    auto window = MakeWindow();
    // (10, 10) is outside the window, which starts at (200, 100), and the later point, 150 in from
    // its corner, is inside. The pointer is moved before Tick(), whose result is then checked.
    QCursor::setPos(10, 10);
    window->Tick();
    // Both levels tested fit 255 minus 50 per level: 2 gives 155 and 4 gives 55. Qt takes opacity
    // as a fraction, hence the division and the tolerance for rounding.
    EXPECT_EQ(window->LastOpacity(), 155);
    EXPECT_NEAR(window->windowOpacity(), 155 / 255.0, 0.01);
    QCursor::setPos(window->pos() + QPoint(150, 150));
    window->Tick();
    EXPECT_EQ(window->LastOpacity(), 255);
    EXPECT_NEAR(window->windowOpacity(), 1.0, 0.01);
    // A new level counts from the next tick on.
    SetRegistryValue("POCOTRANS", "4", 1);
    QCursor::setPos(10, 10);
    window->Tick();
    EXPECT_EQ(window->LastOpacity(), 55);
}

TEST_F(CharacterWindowTest, UsagiHopsAndTheTimerFollowsEachFrame)
{
    Diary().Header().mascot = 3;
    auto window = MakeWindow();
    EXPECT_EQ(window->PictureWindow()->Text(), QStringLiteral("IDB_USAGI_B_1_1"));
    const auto tick = [&] {
        window->Tick();
        return std::make_pair(window->PictureWindow()->Text(), window->TimerPeriod());
    };
    // The sequence has 14 entries and a new window already shows entry 0. After 13 ticks it shows
    // entry 13, the last, so the 14 ticks recorded next run through entries 0 to 13.
    for (int i = 0; i < 13; ++i)
        tick();
    std::vector<std::pair<QString, int>> cycle;
    for (int i = 0; i < 14; ++i)
        cycle.push_back(tick());
    std::vector<std::pair<QString, int>> expected;
    // Ten frames of 400 come before the four of the hop. A picture is paired with the period set
    // in the same tick, so a period taken from a neighbouring frame would fail here.
    for (int i = 0; i < 5; ++i)
        expected.insert(expected.end(), {{"IDB_USAGI_B_1_1", 400}, {"IDB_USAGI_B_1_2", 400}});
    expected.insert(expected.end(),
                    {{"IDB_USAGI_B_1_3", 500}, {"IDB_USAGI_B_1_4", 1000}, {"IDB_USAGI_B_1_5", 200}, {"IDB_USAGI_B_1_6", 200}});
    EXPECT_EQ(cycle, expected);
}

TEST_F(CharacterWindowTest, StepChangeRestartsTheAnimation)
{
    SetDays({Day("20261201", 68.0), Day("20261210", 67.0)});
    auto window = MakeWindow();
    window->Tick();
    EXPECT_EQ(window->PictureWindow()->Text(), QStringLiteral("IDB_POCO_B_2_2"));
    EXPECT_EQ(window->TimerPeriod(), 300);
    // The same step: the animation goes on.
    window->Refresh();
    // Entry 0 was shown at creation and entry 1 by the tick, so 2 comes next. A restart for an
    // unchanged step would put the index and the period back to their starting values.
    EXPECT_EQ(window->Animator().NextIndex(), 2);
    EXPECT_EQ(window->TimerPeriod(), 300);

    Diary().Days().back().weight = 64.0;  // 60 %: step 2
    // Called by name and queued: the ASSERT fails if Qt's meta-object knows no such method, and
    // the call runs only in processEvents().
    ASSERT_TRUE(QMetaObject::invokeMethod(window.get(), "Refresh", Qt::QueuedConnection));
    QApplication::processEvents();
    EXPECT_EQ(window->Step(), 2);
    EXPECT_EQ(window->PictureWindow()->Text(), QStringLiteral("IDB_POCO_B_3_1"));
    EXPECT_EQ(window->TimerPeriod(), 100);
    QStringList frames;
    // Picture 1 is already shown by the restart, so the full order is 1, 2, 1, 3, 1, 2. Keeping
    // the last character of the name works while picture numbers have one digit.
    for (int i = 0; i < 5; ++i) {
        window->Tick();
        frames << window->PictureWindow()->Text().right(1);
    }
    EXPECT_EQ(frames, QStringList({"2", "1", "3", "1", "2"}));
    EXPECT_EQ(window->TimerPeriod(), 300);
}

TEST_F(CharacterWindowTest, FollowsAnotherCharacterPickedInTheProfile)
{
    auto window = MakeWindow();
    window->Tick();
    window->Tick();
    EXPECT_EQ(window->PictureWindow()->Text(), QStringLiteral("IDB_POCO_B_1_3"));
    // The header is changed without a Refresh(), so Tick() itself must notice the new mascot. The
    // picture and the menu text, which names the character, have to follow in that same tick.
    Diary().Header().mascot = 1;
    window->Tick();
    EXPECT_EQ(window->PictureWindow()->Text(), QStringLiteral("IDB_INU_B_1_2"));
    EXPECT_EQ(window->PopupMenu()->actions().front()->text(), QStringLiteral("ぼたんの透明度を決める"));
    window->Tick();
    EXPECT_EQ(window->PictureWindow()->Text(), QStringLiteral("IDB_INU_B_1_1"));
}

TEST_F(CharacterWindowTest, StatusAndOverlayFollowTheDiary)
{
    const QColor teal(0, 130, 132), red(255, 0, 0), ink(245, 145, 15);
    const QRect status(3, 303, 300, 44), top(3, 3, 300, 50);
    SetDays({Day("20261201", 68.0), Day("20261210", 67.0)});
    auto window = MakeWindow();
    // From 67.0 down to 60 leaves 7.0 kg. The 22 days include both ends, 10 to 31 December: 31 -
    // 10 + 1.
    EXPECT_EQ(window->Status().first, QStringLiteral("目標体重まであと7.0kgです。"));
    EXPECT_EQ(window->Status().second, QStringLiteral("ゴールまであと22日です。"));
    ASSERT_TRUE(window->PictureWindow()->Overlay());
    EXPECT_EQ(window->PictureWindow()->Overlay()->progress, QStringLiteral("2026/12/10 67.0kg / 30%"));
    QImage shot = window->grab().toImage();
    EXPECT_GT(CountColor(shot, status, teal), 20);
    EXPECT_EQ(CountColor(shot, status, red), 0);
    const int inkWithOverlay = CountColor(shot, top, ink);
    EXPECT_GT(inkWithOverlay, 50);

    // Reached: red congratulations, no overlay.
    Diary().Days().back().weight = 59.5;
    // 59.5 is below the target of 60, so passing the target counts as reaching it. The pixel
    // counts below also show that the teal text was painted over.
    window->Refresh();
    EXPECT_EQ(window->Status().first, QStringLiteral("目標達成!オメデトウ!"));
    EXPECT_FALSE(window->PictureWindow()->Overlay());
    shot = window->grab().toImage();
    EXPECT_GT(CountColor(shot, status, red), 20);
    EXPECT_EQ(CountColor(shot, status, teal), 0);

    // No weight in the last day, then no day at all: no data, no overlay left from before.
    Diary().Days().back().weight = 0.0;
    // A weight of 0 means none was entered. Taken as a number it would be below the target and
    // bring the congratulation, so it has to be ruled out before that comparison.
    window->Refresh();
    EXPECT_EQ(window->Status().first, QStringLiteral("データがありません"));
    EXPECT_FALSE(window->PictureWindow()->Overlay());
    // A valid weight brings the overlay back first, so that emptying the diary has something to
    // remove.
    Diary().Days().back().weight = 67.0;
    window->Refresh();
    ASSERT_TRUE(window->PictureWindow()->Overlay());
    Diary().Days().clear();
    window->Refresh();
    EXPECT_EQ(window->Status().first, QStringLiteral("データがありません"));
    EXPECT_FALSE(window->PictureWindow()->Overlay());
    shot = window->grab().toImage();
    // The picture underneath may hold some pixels of the ink colour, so the bound is a quarter and
    // not zero.
    EXPECT_LT(CountColor(shot, top, ink), inkWithOverlay / 4);

    // The diary is still empty, so the flag of the ended diet must win over the message about
    // missing data.
    Diary().Header().diet_end_shown = 1;
    window->Refresh();
    EXPECT_EQ(window->Status().first, QStringLiteral("ダイエット期間終了"));
}

TEST_F(CharacterWindowTest, DraggedByTheStatusArea)
{
    SetRegistryValue("POCO X", "100", 1);
    SetRegistryValue("POCO Y", "100", 1);
    auto window = MakeWindow();
    // The point is below the picture, which ends at row 302, and left of the close button, which
    // starts at column 282.
    const QPoint local(40, 320), global = window->pos() + local;
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &press);
    // The local point stays the same while the global one moves by (30, 40), so the drag must be
    // worked out from global positions.
    QMouseEvent move(QEvent::MouseMove, local, global + QPoint(30, 40), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &move);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global + QPoint(30, 40), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(window.get(), &release);
    EXPECT_EQ(window->pos(), QPoint(130, 140));
}

TEST_F(CharacterWindowTest, RightClickOffersTheTransparencyDialogOverTheOwner)
{
    Diary().Header().mascot = 2;
    QWidget owner;
    auto window = MakeWindow(&owner);
    ASSERT_EQ(window->PopupMenu()->actions().size(), 1);
    QAction *item = window->PopupMenu()->actions().front();
    EXPECT_EQ(item->text(), QStringLiteral("まろんの透明度を決める"));
    // The press has to return with the menu still open, so the menu must not run a blocking
    // exec(), which would hold the test here.
    QTest::mousePress(window->PictureWindow(), Qt::RightButton, {}, QPoint(100, 100));
    EXPECT_TRUE(window->PopupMenu()->isVisible());
    window->PopupMenu()->hide();

    QWidget *dialogOwner = nullptr;
    SetDialogHandler(QStringLiteral("IDD_SET_POCO"), [&](QDialog &dialog) {
        dialogOwner = dialog.parentWidget();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("まろんの透明度を決める"));
        return 0;
    });
    item->trigger();
    EXPECT_EQ(dialogOwner, &owner);
}

TEST_F(CharacterWindowTest, TransparencyDialogScrollsAndStoresOnlyWhenConfirmed)
{
    Diary().Header().mascot = 3;
    SetRegistryValue("POCOTRANS", "3", 1);
    const std::string question = "もみじの透明度を設定します。\n\nよろしいですか？";
    // The answers are used in this order: the first click on apply gets No, the second Yes.
    // AllAnswered() shows that both questions were asked.
    m_owner.Expect(MsgResult::No, question, "確認").Expect(MsgResult::Yes, question, "確認");
    QWidget owner;
    SetDialogHandler(QStringLiteral("IDD_SET_POCO"), [&](QDialog &dialog) {
        auto &d = static_cast<TransparencyDialog &>(dialog);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("もみじの透明度を決める"));
        EXPECT_EQ(d.Level(), 3);
        EXPECT_EQ(d.Preview()->Text(), QStringLiteral("IDB_USAGI_TRANS4"));
        struct Step
        {
            QAbstractSlider::SliderAction action;
            int level;
        };
        // Starting from 3, the level stays within 0 and 4. One step up gives 4 and a page up is
        // held there; a page moves by 1 like a single step, so the next two lead to 3 and 2.
        // Preview names count from 1, so level 4 shows TRANS5.
        const Step steps[] = {{QAbstractSlider::SliderSingleStepAdd, 4}, {QAbstractSlider::SliderPageStepAdd, 4},
                              {QAbstractSlider::SliderPageStepSub, 3},   {QAbstractSlider::SliderSingleStepSub, 2},
                              {QAbstractSlider::SliderToMinimum, 0},     {QAbstractSlider::SliderSingleStepSub, 0}};
        for (const Step &s : steps) {
            d.ScrollBar()->triggerAction(s.action);
            EXPECT_EQ(d.Level(), s.level) << s.action;
            EXPECT_EQ(d.Preview()->Text(), QStringLiteral("IDB_USAGI_TRANS%1").arg(s.level + 1)) << s.action;
        }
        d.ScrollBar()->setSliderPosition(1);  // the thumb dragged
        EXPECT_EQ(d.Preview()->Text(), QStringLiteral("IDB_USAGI_TRANS2"));
        d.ApplyButton()->click();  // answered no: nothing stored, the dialog stays
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(ReadSetting(SettingsScope::User, "POCOTRANS"), "3");
        d.ApplyButton()->click();
        // This differs from the 1 and 0 expected of the dialog, so those results must come from
        // its buttons and not from the handler.
        return -1;
    });
    EXPECT_EQ(CreateModalDialog(&owner, QStringLiteral("IDD_SET_POCO")), 1);
    EXPECT_EQ(ReadSetting(SettingsScope::User, "POCOTRANS"), "1");
    EXPECT_TRUE(m_owner.AllAnswered());

    SetDialogHandler(QStringLiteral("IDD_SET_POCO"), [&](QDialog &dialog) {
        auto &d = static_cast<TransparencyDialog &>(dialog);
        EXPECT_EQ(d.Level(), 1);
        // The level is moved to 4 before cancelling, so the 1 still stored afterwards shows that
        // cancel drops the change.
        d.ScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
        d.CancelButton()->click();
        return -1;
    });
    EXPECT_EQ(CreateModalDialog(&owner, QStringLiteral("IDD_SET_POCO")), 0);
    EXPECT_EQ(ReadSetting(SettingsScope::User, "POCOTRANS"), "1");
}

// ---------------------------------------------------------------- with the diary window

// The program's start: the last user opened before the diary window first paints.
std::unique_ptr<DiaryWindow> StartProgram(ShellWorld &world)
{
    auto window = std::make_unique<DiaryWindow>();
    window->SetMessageOwner(&world.Owner());
    auto *calendar = new WLCalendar(window.get(), Today());
    window->SetDateBar(calendar);
    const auto users = ReadUserTable();
    // The conditions run from left to right, so a missing or empty user table is not dereferenced.
    // EXPECT is used because ASSERT can only leave a function that returns void.
    EXPECT_TRUE(users && !users->empty() && window->OpenUser(users->front().record));
    window->resize(1000, 700);
    window->show();
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    return window;
}

class CharacterWithDiaryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterProgramPictures();
        m_world.AddUsers({{1, "山田"}});
        std::vector<DayRecord> days = {Day("20070201", 68.0), Day("20070210", 67.0)};
        m_world.WriteUserDiary(1, "山田", days);
        RegisterCharacterWindows(&m_world.Owner());
    }

    ShellWorld m_world;
};

TEST_F(CharacterWithDiaryTest, ClosedCharacterStaysHiddenAtTheNextStart)
{
    SetRegistryValue("POCOPOCO", "1", 1);
    auto diary = StartProgram(m_world);
    auto *character = qobject_cast<CharacterWindow *>(diary->CharacterWindow());
    ASSERT_TRUE(character);
    EXPECT_TRUE(character->isVisible());
    EXPECT_EQ(character->parentWidget(), diary.get());
    EXPECT_EQ(character->Step(), 1);

    // A stored day reaches the window through the diary window.
    Diary().Days().back().weight = 64.0;
    diary->DaysChanged();
    QApplication::processEvents();
    EXPECT_EQ(character->Step(), 2);

    QTest::mouseClick(character->CloseButton(), Qt::LeftButton, {}, QPoint(9, 9));
    // The closed window is deleted by a posted event, which is delivered here before the pointer
    // is checked. From then on character refers to a deleted object and must not be used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(diary->CharacterWindow(), nullptr);
    EXPECT_EQ(ReadSetting(SettingsScope::User, "POCOPOCO"), "0");
    diary.reset();
    // The diary object outlives the window. Emptying it makes the next start read the file again,
    // while the stored switch of 0 stays and keeps the character hidden.
    Diary().Reset();

    diary = StartProgram(m_world);
    EXPECT_EQ(diary->CharacterWindow(), nullptr);
    // The menu's switch shows it again, and hides it.
    diary->ToggleCharacterWindow();
    ASSERT_TRUE(diary->CharacterWindow());
    EXPECT_EQ(diary->CharacterWindow()->objectName(), QStringLiteral("POCOPOCO"));
    EXPECT_EQ(ReadSetting(SettingsScope::User, "POCOPOCO"), "1");
    // No deletion is flushed after this call, so hiding through the switch must clear the pointer
    // at once.
    diary->ToggleCharacterWindow();
    EXPECT_EQ(diary->CharacterWindow(), nullptr);
    EXPECT_EQ(ReadSetting(SettingsScope::User, "POCOPOCO"), "0");
}

// Not a check: a picture of the sample user's diary window with the character beside it.
TEST(CharacterScreenshot, SampleUserWithTheCharacter)
{
    ShellWorld world(QDate(2026, 12, 1));
    if (!world.CopyStaging(QStringLiteral(WELLOG_STAGING_DIR)))
        GTEST_SKIP() << "no staging folder in this build";
    world.Owner().SetLenient(true);
    RegisterProgramPictures();
    RegisterCharacterWindows(&world.Owner());
    SetRegistryValue("POCOPOCO", "1", 1);
    SetRegistryValue("POCO X", "1020", 1);
    SetRegistryValue("POCO Y", "20", 1);
    auto diary = StartProgram(world);
    auto *character = qobject_cast<CharacterWindow *>(diary->CharacterWindow());
    ASSERT_TRUE(character);
    for (int i = 0; i < 3; ++i)
        character->Tick();
    QApplication::processEvents();

    const QPixmap left = diary->grab(), right = character->grab();
    QImage sheet(left.width() + 12 + right.width(), std::max(left.height(), right.height()), QImage::Format_RGB32);
    sheet.fill(QColor(58, 110, 165));
    {
        // The inner block ends the painter before the image is saved, as a QPainter should be
        // finished with its device first.
        QPainter painter(&sheet);
        painter.drawPixmap(0, 0, left);
        painter.drawPixmap(left.width() + 12, 0, right);
    }
    QDir().mkpath(QStringLiteral(WELLOG_SHOTS_DIR));
    EXPECT_TRUE(sheet.save(QStringLiteral(WELLOG_SHOTS_DIR "/diary_with_character.png")));
    {
        // The dialog is on the stack but has the diary window as its parent. It must be gone
        // before diary.reset(), or the parent would delete an object that was not made with new.
        TransparencyDialog dialog(&world.Owner(), diary.get());
        dialog.ScrollBar()->setValue(2);
        dialog.show();
        QApplication::processEvents();
        EXPECT_TRUE(dialog.grab().save(QStringLiteral(WELLOG_SHOTS_DIR "/transparency_dialog.png")));
    }
    diary.reset();
}

} // namespace
