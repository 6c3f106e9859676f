/*
 * Drives the main window from its stored placement to its commands, partly through plain rule
 * functions and partly through a live frame. The placement and command rules are tested on values
 * alone, which keeps screens and enable states independent of the machine. MainFrameTest prepares
 * a user with two days, and its tests build a CMainFrame, trigger actions and read back settings,
 * dialogs and the open diary. Dialogs are answered by handlers registered under their object names
 * and message boxes by a scripted owner, so both must be set up before the action that opens them.
 * Program switches, dialog handlers, the sound player and the URL opener are shared state, and
 * several tests put theirs back at the end.
 */
#include <utility>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include "controls/dialogs.h"
#include "platform/settings.h"
#include "support/diary_fixture.h"
#include "support/shell_fixture.h"
#include "wellog/diary/day_list_widget.h"
#include "wellog/diary/diary_window.h"
#include "wellog/resources/commands.h"
#include "wellog/resources/help_web_ui.h"
#include "wellog/resources/program_switches.h"
#include "wellog/resources/sounds.h"
#include "wellog/settings/system_dialog.h"
#include "wellog/shell/frame_rules.h"
#include "wellog/shell/main_frame.h"
#include "wellog/shell/wellog_view.h"
#include "wellog/users/diary_set.h"

namespace {

std::string Setting(const char *name)
{
    // The default text tells a value that was never written from one stored as empty.
    return ReadSetting(SettingsScope::User, name, "(absent)");
}

TEST(FramePlacement, StoredAndRestored)
{
    TestEnv env;
    // First run: maximized over 0, 0, 800 x 600.
    FramePlacement first = ReadFramePlacement();
    EXPECT_EQ(first.show, FramePlacement::Maximized);
    EXPECT_EQ(first.normal, QRect(0, 0, 800, 600));

    // Two flags hold the state: Icon says minimized, and Zoom says maximized or, for a minimized
    // frame, that it returns to maximized. Minimized from maximized therefore gives Zoom 1 and
    // Icon 1, minimized from normal Zoom 0 and Icon 1.
    struct Case
    {
        const char *what;
        FramePlacement closed;
        const char *zoom, *icon;
    } cases[] = {
        {"normal", {FramePlacement::Normal, false, QRect(100, 120, 900, 700)}, "0", "0"},
        {"maximized", {FramePlacement::Maximized, true, QRect(10, 20, 800, 600)}, "1", "0"},
        {"minimized from maximized", {FramePlacement::Minimized, true, QRect(10, 20, 800, 600)}, "1", "1"},
        {"minimized from normal", {FramePlacement::Minimized, false, QRect(30, 40, 850, 650)}, "0", "1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        StoreFramePlacement(c.closed);
        EXPECT_EQ(Setting("WindowSize Zoom"), c.zoom);
        EXPECT_EQ(Setting("WindowSize Icon"), c.icon);
        const FramePlacement opened = ReadFramePlacement();
        EXPECT_EQ(opened.show, c.closed.show);
        EXPECT_EQ(opened.normal, c.closed.normal);
        // The flag is compared only for a minimized frame; in the other cases the show state
        // already says whether the frame is maximized.
        if (c.closed.show == FramePlacement::Minimized) {
            EXPECT_EQ(opened.restoreMaximized, c.closed.restoreMaximized);
        }
    }
    // These are the values of the last case, QRect(30, 40, 850, 650), which replaced those of the
    // cases before it.
    EXPECT_EQ(Setting("WindowSize PosX"), "30");
    EXPECT_EQ(Setting("WindowSize Width"), "850");
}

TEST(FramePlacement, StoredGeometryIsBroughtOntoTheScreens)
{
    // The two screens stand side by side, so x = 2000 is a valid place on the second one and must
    // not be pulled back to the first.
    const QRect left(0, 0, 1920, 1040), right(1920, 0, 1280, 1024);
    const QSize minimum(800, 600);
    // The size is settled before the position. Half off the edge, 900 x 700 at (1500, 800) moves
    // to x = 1920 - 900 = 1020 and y = 1040 - 700 = 340. A frame touching neither screen lands on
    // the first one. Where a screen is smaller than the minimum the screen wins, giving 640 x 480,
    // and without screens the rectangle passes unchanged.
    struct Case
    {
        const char *what;
        QRect stored;
        QList<QRect> screens;
        QRect opened;
    } cases[] = {
        {"fits", QRect(100, 120, 900, 700), {left, right}, QRect(100, 120, 900, 700)},
        {"on the second screen", QRect(2000, 50, 900, 700), {left, right}, QRect(2000, 50, 900, 700)},
        {"far to the right", QRect(1 << 20, 0, 900, 700), {left, right}, QRect(1020, 0, 900, 700)},
        {"above and left", QRect(-5000, -5000, 900, 700), {left, right}, QRect(0, 0, 900, 700)},
        {"huge", QRect(0, 0, 1 << 20, 1 << 20), {left, right}, QRect(0, 0, 1920, 1040)},
        {"half off the edge", QRect(1500, 800, 900, 700), {left}, QRect(1020, 340, 900, 700)},
        {"below the minimum", QRect(10, 10, 0, 0), {left}, QRect(10, 10, 800, 600)},
        {"a screen smaller than the minimum", QRect(10, 10, 900, 700), {QRect(0, 0, 640, 480)}, QRect(0, 0, 640, 480)},
        {"no screens", QRect(10, 10, 900, 700), {}, QRect(10, 10, 900, 700)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FitToScreens(c.stored, c.screens, minimum), c.opened) << c.what;

    TestEnv env;
    // The extremes of a 32-bit int would overflow as soon as a position and a width were added.
    SetRegistryValue("WindowSize PosX", "2147483647", 1);
    SetRegistryValue("WindowSize PosY", "-2147483648", 1);
    SetRegistryValue("WindowSize Width", "2147483647", 1);
    SetRegistryValue("WindowSize Height", "-5", 1);
    const QRect read = ReadFramePlacement().normal;
    // Reading limits positions to plus or minus 1 << 20 and sizes to 0 up to 1 << 20, so the
    // height of -5 becomes 0.
    EXPECT_EQ(read, QRect(1 << 20, -(1 << 20), 1 << 20, 0));
    // The width is cut to the screen's 1920 and the height of 0 raised to the minimum of 600; the
    // position is then pulled back to the corner.
    EXPECT_EQ(FitToScreens(read, {left}, minimum), QRect(0, 0, 1920, 600));
}

// A first run's window is larger where the screen allows, never below the smallest frame.
TEST(FramePlacement, FirstRunSizeFollowsTheScreen)
{
    // The wanted size is 1200 x 900, centred in the available area: (1920 - 1200) / 2 = 360 and
    // (1040 - 900) / 2 = 70. A side that does not fit takes the whole extent, as the height of 770
    // does. The last case starts at (1920, 30), so the result has to follow the origin of the
    // screen too.
    struct Case
    {
        QRect available;
        QRect opened;
    } const cases[] = {
        {QRect(0, 0, 1920, 1040), QRect(360, 70, 1200, 900)},
        {QRect(0, 0, 1280, 770), QRect(40, 0, 1200, 770)},
        {QRect(0, 0, 800, 600), QRect(0, 0, 800, 600)},
        {QRect(1920, 30, 1024, 738), QRect(1920, 30, 1024, 738)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DefaultFrameRect(c.available), c.opened) << c.available.width() << "x" << c.available.height();
    TestEnv env;
    // The stored flag tells a first run from a saved placement, even when what was saved is a
    // default-constructed one.
    EXPECT_FALSE(ReadFramePlacement().stored);
    StoreFramePlacement(FramePlacement{});
    EXPECT_TRUE(ReadFramePlacement().stored);
}

TEST(FramePlacement, SmallestFrame)
{
    // The width is a step, not a smooth maximum: a list of 543 gives 800, while 544 gives 544 +
    // 276 = 820 and 600 gives 600 + 276 = 876.
    EXPECT_EQ(MinimumFrameSize(543), QSize(800, 600));
    EXPECT_EQ(MinimumFrameSize(544), QSize(820, 600));
    EXPECT_EQ(MinimumFrameSize(600), QSize(876, 600));
}

TEST(CommandRules, EnableRulesOfTheEdgeCases)
{
    // The base context has a user, three days and the second line selected. The variants below are
    // copies that differ from it in one respect, so a changed answer points to that one condition.
    CommandContext open;
    open.userOpen = true;
    open.header = SampleHeader();
    open.header.day_count = 3;
    open.selectedLine = 1;

    CommandContext noUser = open;
    noUser.userOpen = false;
    noUser.header = DiaryHeader();
    CommandContext blankLine = open;
    blankLine.selectedLine = 3;
    CommandContext nothingRecorded = open;
    // With meals, exercise and sleep all switched off there is nothing to evaluate; sleep alone is
    // enough to enable the command again.
    nothingRecorded.header.item_meals = nothingRecorded.header.item_exercise = nothingRecorded.header.item_sleep = 0;
    CommandContext sleepOnly = nothingRecorded;
    sleepOnly.header.item_sleep = 1;

    EXPECT_TRUE(IsCommandEnabled(cmd::EvaluateDay, open));
    EXPECT_FALSE(IsCommandEnabled(cmd::EvaluateDay, noUser));
    EXPECT_FALSE(IsCommandEnabled(cmd::EvaluateDay, blankLine));
    EXPECT_FALSE(IsCommandEnabled(cmd::EvaluateDay, nothingRecorded));
    EXPECT_TRUE(IsCommandEnabled(cmd::EvaluateDay, sleepOnly));

    // A stage offers its own page and the lower ones: stage 2 enables Advice1 and Advice2 but not
    // Advice3. Without a recorded day Advice2 stays disabled whatever the stage.
    for (int stage = 0; stage <= 3; ++stage) {
        CommandContext c = open;
        c.header.advice_stage = stage;
        EXPECT_EQ(IsCommandEnabled(cmd::Advice1, c), stage >= 1) << stage;
        EXPECT_EQ(IsCommandEnabled(cmd::Advice2, c), stage >= 2) << stage;
        EXPECT_EQ(IsCommandEnabled(cmd::Advice3, c), stage >= 3) << stage;
        c.header.day_count = 0;
        EXPECT_FALSE(IsCommandEnabled(cmd::Advice2, c)) << stage;
    }
    // Pages already offered stay in the menu with the events switched off.
    const StartupSwitches switches = ProgramSwitches();
    // ProgramSwitches() hands out the shared switches themselves, so the change reaches the rule
    // without being part of the context. The copy taken above is written back after the check.
    ProgramSwitches().check[2] = 0;
    CommandContext offered = open;
    offered.header.advice_stage = 3;
    EXPECT_TRUE(IsCommandEnabled(cmd::Advice3, offered));
    ProgramSwitches() = switches;

    // An open user is not enough; the restart needs the mark that the end of the diet has been
    // shown.
    EXPECT_FALSE(IsCommandEnabled(cmd::RestartDiet, open));
    CommandContext ended = open;
    ended.header.diet_end_shown = 1;
    EXPECT_TRUE(IsCommandEnabled(cmd::RestartDiet, ended));
    EXPECT_FALSE(IsCommandEnabled(cmd::Goals, noUser));
    EXPECT_FALSE(IsCommandEnabled(cmd::InputItems, noUser));
    CommandContext noLayers = open;
    noLayers.layeredWindows = false;
    EXPECT_FALSE(IsCommandEnabled(cmd::Transparency, noLayers));
    EXPECT_FALSE(IsCommandEnabled(cmd::Migrate, open));
    EXPECT_TRUE(IsCommandEnabled(cmd::Input, noUser));  // passed on; the diary window asks for a user
}

// Prepares a world in which user 0 has two days and is the remembered user, so a frame made by a
// test comes up with that diary open. A test can still change settings before it calls MakeFrame,
// since the frame reads them while it is built and shown.
class MainFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        world.AddUsers({{0, "山田"}});
        world.WriteUserDiary(0, "山田", DaysOf({"20070201", "20070202"}));
        SetRegistryValue("UserName", "山田", 1);
    }
    std::unique_ptr<CMainFrame> MakeFrame()
    {
        auto frame = std::make_unique<CMainFrame>(nullptr, &world.Owner());
        frame->ShowWithStoredPlacement();
        // Lets work that waits for the event loop finish, so the tests meet a frame that has
        // completed its start.
        QApplication::processEvents();
        return frame;
    }
    // Outlives the frames, which are locals of the tests and hold a pointer to its owner.
    ShellWorld world;
};

TEST_F(MainFrameTest, MenuAndToolbar)
{
    auto frame = MakeFrame();
    const QStringList menus = [&] {
        QStringList titles;
        for (QAction *a : frame->menuBar()->actions())
            titles << a->text();
        return titles;
    }();
    EXPECT_EQ(menus,
              (QStringList{"ﾌｧｲﾙ(&F)", "編集(&E)", "ブログ(&B)", "表示(&V)", "作る(&M)", "決める(&S)", "ﾍﾙﾌﾟ(&H)"}));
    // The command numbers are written out instead of taken from cmd, so renumbering a command
    // fails here even if the constant and the menu change together.
    const std::pair<int, const char *> items[] = {
        {57600, "ユーザーの新規作成"}, {32787, "ウェルログフリーからデータ移行"}, {57665, "ウェルログの終了"},
        {32844, "記録のまとめてコピー"}, {32780, "アドバイス2"}, {32854, "料理・食品を作る"},
        {32782, "ダイエット再スタート"}, {32853, "フェンネルソフトのホームページ"}, {57664, "ウェルログについて"}};
    for (const auto &[id, text] : items) {
        ASSERT_NE(frame->Action(id), nullptr) << id;
        EXPECT_EQ(frame->Action(id)->text(), QString::fromUtf8(text)) << id;
    }
    EXPECT_EQ(frame->Action(cmd::NewUser)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_EQ(frame->Action(cmd::OpenUser)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));

    QStringList tips;
    int separators = 0;
    // Separators are actions as well and have to be sorted out first. The index 9 used below is
    // thus the tenth button, not the tenth entry of the bar.
    for (QAction *a : frame->ToolBar()->actions()) {
        if (a->isSeparator())
            ++separators;
        else
            tips << a->toolTip();
    }
    EXPECT_EQ(tips.size(), 15);
    EXPECT_EQ(separators, 9);
    EXPECT_EQ(tips.at(9), QStringLiteral("料理･食品を作る"));
    EXPECT_EQ(tips.last(), QStringLiteral("ヘルプ"));

    // The evaluation follows the list: enabled on a day, disabled on the blank line.
    DayListWidget *list = frame->View()->Diary()->DayList();
    list->SelectLine(1);
    frame->UpdateCommandUi();
    EXPECT_TRUE(frame->Action(cmd::EvaluateDay)->isEnabled());
    list->SelectLine(2);
    frame->UpdateCommandUi();
    EXPECT_FALSE(frame->Action(cmd::EvaluateDay)->isEnabled());
}

// The menus open from the keyboard: F10, and Alt pressed and released alone.
TEST_F(MainFrameTest, MenusOpenWithF10AndAlt)
{
    auto frame = MakeFrame();
    QApplication::setActiveWindow(frame.get());
    QMenuBar *bar = frame->menuBar();
    // Keys go to the focused widget as they would from a real keyboard; the frame stands in when
    // nothing has the focus.
    QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : frame.get();
    QTest::keyClick(focus, Qt::Key_F10);
    EXPECT_EQ(bar->activeAction(), bar->actions().first());
    // Clears the active title and hides the menus, as a leftover from F10 would make the Alt check
    // pass by itself.
    bar->setActiveAction(nullptr);
    for (QMenu *menu : bar->findChildren<QMenu *>())
        menu->hide();

    // The focus is asked for again, since opening and closing a menu may have moved it.
    focus = QApplication::focusWidget() ? QApplication::focusWidget() : frame.get();
    QTest::keyPress(focus, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(focus, Qt::Key_Alt);
    EXPECT_EQ(bar->activeAction(), bar->actions().first());
    bar->setActiveAction(nullptr);
    for (QMenu *menu : bar->findChildren<QMenu *>())
        menu->hide();

    // Alt used with another key opens nothing.
    QTest::keyPress(focus, Qt::Key_Alt, Qt::AltModifier);
    // The X between press and release is what sets this apart from Alt alone.
    QTest::keyClick(focus, Qt::Key_X, Qt::AltModifier);
    QTest::keyRelease(focus, Qt::Key_Alt);
    EXPECT_EQ(bar->activeAction(), nullptr);
}

TEST_F(MainFrameTest, ToolbarSwitchIsKept)
{
    // Set before the frame exists, because the stored switch decides whether the toolbar starts
    // hidden.
    SetRegistryValue("Toolbar", "0", 1);
    auto frame = MakeFrame();
    // isHidden() reports the bar's own state, whereas isVisible() would also depend on its parents
    // being shown.
    EXPECT_TRUE(frame->ToolBar()->isHidden());
    EXPECT_FALSE(frame->Action(cmd::Toolbar)->isChecked());
    frame->Action(cmd::Toolbar)->trigger();
    EXPECT_FALSE(frame->ToolBar()->isHidden());
    EXPECT_TRUE(frame->Action(cmd::Toolbar)->isChecked());
    // The setting is written by the command itself, without waiting for the frame to close.
    EXPECT_EQ(Setting("Toolbar"), "1");
    frame->Action(cmd::Toolbar)->trigger();
    EXPECT_EQ(Setting("Toolbar"), "0");
}

TEST_F(MainFrameTest, ClosingStoresPlacementAndAsksWhenWanted)
{
    // Stored before MakeFrame, which reads the placement as it shows the frame. Zoom 0 asks for a
    // normal window instead of the maximized one of a first run.
    SetRegistryValue("WindowSize Zoom", "0", 1);
    SetRegistryValue("WindowSize PosX", "100", 1);
    SetRegistryValue("WindowSize PosY", "120", 1);
    SetRegistryValue("WindowSize Width", "900", 1);
    SetRegistryValue("WindowSize Height", "700", 1);
    auto frame = MakeFrame();
    EXPECT_FALSE(frame->isMaximized());
    // The offscreen screen is 800 x 800: the stored 900 x 700 frame is narrowed onto it.
    EXPECT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 800, 800));
    EXPECT_EQ(frame->geometry().size(), QSize(800, 700));

    // With the question switched on, "いいえ" in the end dialog keeps the program running.
    SetRegistryValue("SystemCheck4", "1", 0);
    // The running program looks at the loaded switches, so a change in the store counts only after
    // this reload.
    ProgramSwitches() = LoadStartupSwitches();
    int asked = 0;
    SetDialogHandler(QStringLiteral("IDD_WLEND"), [&](QDialog &) {
        ++asked;
        return int(MsgResult::No);
    });
    frame->Action(cmd::Quit)->trigger();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(frame->isVisible());
    // The placement is stored although the user chose to stay. Width shows it: 900 went in, 800
    // comes out, the size the frame really had.
    EXPECT_EQ(Setting("WindowSize Zoom"), "0");
    EXPECT_EQ(Setting("WindowSize Width"), "800");
    EXPECT_EQ(Setting("WindowSize Height"), "700");

    SetRegistryValue("SystemCheck4", "0", 0);
    ProgramSwitches() = LoadStartupSwitches();
    frame->Action(cmd::Quit)->trigger();
    // The count stays at 1: with the switch off the frame closes without asking.
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(frame->isVisible());
}

TEST_F(MainFrameTest, SmallestSizeFollowsTheList)
{
    auto frame = MakeFrame();
    // The expected size is derived from the width the list reports, not from a fixed number, so
    // the test checks that the frame uses this rule.
    const int width = frame->View()->Diary()->ListBaseWidth();
    EXPECT_EQ(frame->minimumSize(), MinimumFrameSize(width));
}

// Each user command opens its dialog (cancelled here) in its mode.
TEST_F(MainFrameTest, UserCommandsOpenTheirDialogs)
{
    auto frame = MakeFrame();
    ASSERT_TRUE(Diary().IsOpen());
    Diary().Header().diet_end_shown = 1;  // the restart is offered after a diet's end
    struct Case
    {
        int command;
        const char *dialog;
        const char *title;
    };
    const Case cases[] = {
        {cmd::NewUser, "IDD_USER_REGISTRY", "新規作成 1/4 - プロフィールの登録"},
        {cmd::OpenUser, "IDD_SEARCHDIALOG", "ユーザーを開く"},
        {cmd::AmendUser, "IDD_USER_AMEND", "ユーザー情報の修正"},
        {cmd::DeleteUsers, "IDD_DELETEDIALOG", "ユーザーの削除"},
        {cmd::InputItems, "IDD_SET_ITEM2", "入力する項目を決める"},
        {cmd::Goals, "IDD_CORRECTION_TARGET", "目標を決める 1/2"},
        {cmd::RestartDiet, "IDD_CORRECTION_TARGET", "ダイエット再スタート 1/2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        QStringList opened;
        // A handler stands on every dialog that one of these commands could bring up, and each one
        // notes its name and title. The comparison with a list of exactly one entry then catches a
        // wrong dialog as well as a second one. They are registered anew in each round because
        // they write to that round's list.
        for (const char *name : {"IDD_USER_REGISTRY", "IDD_SEARCHDIALOG", "IDD_USER_AMEND", "IDD_DELETEDIALOG",
                                 "IDD_SET_ITEM2", "IDD_CORRECTION_TARGET", "IDD_CORRECTION_TARGET2"}) {
            SetDialogHandler(QString::fromLatin1(name), [&opened](QDialog &d) {
                opened << d.objectName() + QLatin1Char(' ') + d.windowTitle();
                return 0;
            });
        }
        frame->Action(c.command)->trigger();
        QApplication::processEvents();
        EXPECT_EQ(opened, QStringList{QString::fromLatin1(c.dialog) + QLatin1Char(' ') + QString::fromUtf8(c.title)});
        // Cancelling must leave the open user alone, which matters most for the commands that
        // create, open or delete users.
        EXPECT_EQ(FieldText(Diary().Header().user_name), QStringLiteral("山田"));
    }
}

// Confirmed system settings act at once through the menu command: the steps switch
// re-analyses the shown period, the sound switch silences the next sound.
TEST_F(MainFrameTest, ConfirmedSystemSettingsTakeEffectWithoutARestart)
{
    std::vector<DayRecord> days = DaysOf({"20070201", "20070202", "20070220"});
    for (DayRecord &day : days)
        day.steps = 9000;
    world.WriteUserDiary(0, "山田", days);
    // The start is the reverse of what the dialog will choose: sounds on, steps not counted.
    SetSettingsValue(SettingsScope::Machine, "SystemCheck1", "1");
    SetSettingsValue(SettingsScope::Machine, "SystemCheck2", "0");
    ProgramSwitches() = LoadStartupSwitches();
    // Notes the paths instead of playing them, so silence can be checked as an empty list.
    struct Player : SoundPlayer {
        void Play(const QString &path) override { played << path; }
        void Stop() override {}
        QStringList played;
    } player;
    SetSoundPlayer(&player);
    auto frame = MakeFrame();
    auto *diary = frame->findChild<DiaryWindow *>();
    ASSERT_NE(diary, nullptr);
    // Steps are present but yield no calories yet. A value above 0 after the command can then come
    // only from the switch, not from the data.
    ASSERT_GT(diary->Analysis().steps_avg, 0);
    EXPECT_EQ(diary->Analysis().steps_kcal_avg, 0);

    world.Owner().Expect(MsgResult::Yes, "システムを設定します。\n\nよろしいですか？", "システムの設定");
    SetDialogHandler(QStringLiteral("IDD_SET_SYSTEM"), [](QDialog &dialog) {
        // The cast holds because the handler is registered for IDD_SET_SYSTEM alone, the dialog of
        // the system settings.
        auto &settings = static_cast<SystemDialog &>(dialog);
        settings.Switch(0)->setChecked(false);  // sounds
        settings.Switch(1)->setChecked(true);   // steps count as exercise
        settings.ApplyButton()->click();
        return -1;
    });
    frame->Action(cmd::SystemSettings)->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(world.Owner().AllAnswered());
    EXPECT_GT(diary->Analysis().steps_kcal_avg, 0);
    PlaySoundEffect(QStringLiteral("advice.wav"));
    EXPECT_TRUE(player.played.isEmpty());
    // The player is a local, so it is unregistered before it goes out of scope; the switches
    // return to their defaults for later tests.
    SetSoundPlayer(nullptr);
    ProgramSwitches() = StartupSwitches();
}

// The wizard of the new-user command registers the user, who is then the open one with the
// mascot window switched on.
TEST_F(MainFrameTest, NewUserCommandOpensTheRegisteredUser)
{
    // Starts with the mascot switched off, so the 1 found at the end must come from the
    // registration.
    SetRegistryValue("POCOPOCO", "0", 1);
    auto frame = MakeFrame();
    // An ASSERT inside the lambda leaves only the lambda: a missing field is reported, and the
    // wizard still goes on to its button.
    const auto type = [](QDialog &d, const char *name, const char *text) {
        auto *field = d.findChild<QLineEdit *>(QString::fromLatin1(name));
        ASSERT_NE(field, nullptr) << name;
        field->setText(QString::fromUtf8(text));
    };
    const auto click = [](QDialog &d, const char *name) {
        auto *button = d.findChild<QPushButton *>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        button->click();
    };
    // Each page: the fields typed and the button that leaves it.
    const auto page = [&](const char *name, std::vector<std::pair<const char *, const char *>> typed,
                          const char *button) {
        // Captured by value because the handler runs when the wizard opens the page, long after
        // this call has returned and its arguments are gone.
        SetDialogHandler(QString::fromLatin1(name), [=](QDialog &d) {
            for (const auto &[field, text] : typed)
                type(d, field, text);
            click(d, button);
            return 0;
        });
    };
    // All four pages are prepared before the command is triggered, as the wizard runs through them
    // within that one call. The last page leaves by "register" instead of "next", which leads to
    // the confirmation expected below.
    page("IDD_USER_REGISTRY", {{"name", "花子"}, {"height", "155.0"}}, "next");
    page("IDD_SET_ITEM", {}, "next");
    page("IDD_SET_TARGET", {{"weight", "60.0"}, {"targetWeight", "55.0"}}, "next");
    page("IDD_SET_TARGET2", {{"targetIntake", "1800"}, {"motto", "毎日歩く"}}, "register");
    world.Owner().Expect(MsgResult::Yes, "「花子」さんを新規登録します。\n\nよろしいですか？", "新規登録の確認");
    world.Owner().SetLenient(true);  // what the mascot may say after the registration
    frame->Action(cmd::NewUser)->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(world.Owner().AllAnswered());
    // The new user replaces the one who was open and begins with no days.
    EXPECT_EQ(FieldText(Diary().Header().user_name), QStringLiteral("花子"));
    EXPECT_EQ(Diary().DayCount(), 0);
    EXPECT_EQ(Setting("POCOPOCO"), "1");
    EXPECT_NE(frame->View()->Diary()->CharacterWindow(), nullptr);
    // The user who was open before is saved with the days.
    EXPECT_EQ(DecodeDiaryFile(world.Env().ReadFile(QStringLiteral("0.DAT"))).days.size(), 2u);
}

TEST(WebPages, AddressGoesToTheOpenerAsOneAddress)
{
    TestEnv env;
    std::vector<QUrl> opened;
    SetUrlOpener([&](const QUrl &url) {
        opened.push_back(url);
        return true;
    });
    ScriptedOwner owner;
    // Answering No must stop before the opener is called, so the list stays empty.
    owner.Expect(MsgResult::No, "インターネットへ接続します。\n\nよろしいですか？", "接続確認");
    EXPECT_FALSE(OpenWebPage(&owner, QStringLiteral("https://example.jp/a b")));
    EXPECT_TRUE(opened.empty());

    owner.Expect(MsgResult::Yes);
    EXPECT_TRUE(OpenWebPage(&owner, QStringLiteral("https://example.jp/page?x=1&y=2")));
    ASSERT_EQ(opened.size(), 1u);
    // The "?" and "&" arrive unchanged in a single address, not split or cut at the "&".
    EXPECT_EQ(opened[0].toString(), QStringLiteral("https://example.jp/page?x=1&y=2"));

    // Only web addresses are opened: anything else gets the browser message.
    owner.Expect(MsgResult::Yes);
    owner.Expect(MsgResult::Ok, "ブラウザを起動できません。\nインターネット環境を設定後に、再度お試しください。",
                 "FennelSoftのﾎｰﾑﾍﾟｰｼﾞ");
    // The question still comes first and is answered Yes; the refusal follows with the browser
    // message, and the opener's count stays at 1.
    EXPECT_FALSE(OpenWebPage(&owner, QStringLiteral("file:///etc/passwd")));
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(owner.AllAnswered());
    // The opener refers to the local list, so it is removed before that list goes away.
    SetUrlOpener({});
}

}  // namespace
