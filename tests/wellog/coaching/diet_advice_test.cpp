/*
 * Exercises the advice offer made when the program ends, from the question through the page to the
 * counters it leaves in the diary header. The fixture fills shared global state (diary, switches,
 * progress, sound player, program starter) with a case in which the first page is due. A test then
 * changes one part of it and calls OfferDietAdvice directly, or goes through the end dialog.
 * Scripted answers stand in for the user, and dialog handlers inspect a modal page while it is
 * open. TearDown has to detach the hooks before the fixture's members are destroyed.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include "controls/calendar.h"
#include "controls/dialogs.h"
#include "controls/picture_controls.h"
#include "platform/clock.h"
#include "support/diary_fixture.h"
#include "support/test_env.h"
#include "wellog/coaching/coaching_dialogs_ui.h"
#include "wellog/coaching/diet_events.h"
#include "wellog/coaching/goal_progress.h"
#include "wellog/resources/pictures_renderer.h"
#include "wellog/resources/program_switches.h"
#include "wellog/resources/sounds.h"
#include "wellog/users/diary_set.h"

namespace {

// The expected question must match the program's text exactly, line breaks included; three tests
// script their answer against it.
const std::string k30Days = "ダイエットのスタートから30日がたちました。調子はいかがですか？\n焦らずマイペースで行きましょう！\n\n"
                            "頑張っているあなたにダイエットアドバイスがあります。表示しますか？";

class RecordingSoundPlayer : public SoundPlayer
{
public:
    // Keeps just the file name, so expectations do not depend on the directory the sounds are
    // loaded from.
    void Play(const QString &path) override { calls << QStringLiteral("play ") + QFileInfo(path).fileName(); }
    void Stop() override { calls << QStringLiteral("stop"); }
    QStringList calls;
};

// A diary started on 2008-01-01 with one day, looked at on day 40; the end dialog's owner
// sits in a window with a date bar.
class DietAdviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterProgramPictures();
        // The switches are global and TearDown leaves them alone, so this line undoes the
        // events-off setting another test may have left behind.
        ProgramSwitches() = StartupSwitches();
        SetSoundPlayer(&player);
        RegisterCoachingDialogs(&owner);
        Diary().Reset();
        DiaryHeader h = SampleHeader(3, "山田");
        h.start_year = 2008;
        h.start_month = 1;
        h.start_day = 1;
        // Mascot 1 selects the INU variants expected below, both the page pictures and the program
        // good_INU.
        h.mascot = 1;
        h.initial_weight = 65.0;
        // Three openings is not a multiple of ten, so no end program starts unless a test raises
        // the count.
        h.open_count = 3;
        Diary().Header() = h;
        Diary().Days() = {Day("20080201", 64.0)};
        Diary().SetOpen(true);
        // 64.0 is below the initial weight of 65.0, which selects the good program; a test that
        // wants the other one raises this value.
        CurrentProgress().latest_weight = 64.0;
        QDir().mkpath(env.Path(QStringLiteral("event")));
        for (const char *name : {"good_INU", "worst"}) {
            env.WriteFile(QStringLiteral("event/") + QLatin1String(name), "#!/bin/sh\n");
            // The files are made executable so that they count as installed programs; nothing runs
            // them, because the starter below replaces the real start.
            QFile::setPermissions(env.Path(QStringLiteral("event/") + QLatin1String(name)),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // Returning true reports a successful start. The lambda captures the fixture, so it must
        // be removed before the fixture goes away.
        SetEventProgramStarter([this](const QString &program, const QStringList &) {
            started << QFileInfo(program).fileName();
            return true;
        });
        // The calendar and the end dialog are children of top, which deletes them; the raw
        // pointers must not be deleted here.
        calendar = new WLCalendar(&top, Today());
        endDialog = new QWidget(&top);
    }
    void TearDown() override
    {
        // The starter and the player refer to members of this fixture, and the handlers capture
        // locals of the test body, so leaving one registered would give the next test a dangling
        // reference.
        SetEventProgramStarter({});
        SetSoundPlayer(nullptr);
        ClearDialogHandlers();
        Diary().Reset();
        CurrentProgress() = ProgressState();
    }

    // Declared first, so it is constructed before the other members and destroyed after them.
    TestEnv env{QDate(2008, 2, 9)};
    ScriptedOwner owner;
    RecordingSoundPlayer player;
    QStringList started;
    QWidget top;
    WLCalendar *calendar = nullptr;
    QWidget *endDialog = nullptr;
};

TEST_F(DietAdviceTest, The30DayOfferOpensThePageOnceWithItsSoundAndMenuLine)
{
    owner.Expect(MsgResult::Yes, k30Days, "メッセージ");
    QWidget *pageOwner = nullptr;
    SetDialogHandler(QStringLiteral("IDD_DIET_ADVICE"), [&](QDialog &dialog) {
        // The parent is stored and compared after the call: the page must belong to the window
        // around the end dialog, not to the end dialog itself.
        pageOwner = dialog.parentWidget();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ダイエットアドバイス"));
        EXPECT_EQ(dialog.findChild<BmpDraw *>(QStringLiteral("picture"))->Text(), QStringLiteral("IDB_INU_DIET_ADVICE1"));
        EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("menuLine"))->text(),
                  QStringLiteral("メニューの「表示」→「ダイエットアドバイス」からいつでも見ることができます。"));
        // The month view is locked while the page is open and must be enabled again once the offer
        // returns.
        EXPECT_FALSE(calendar->IsMonthViewEnabled());
        // At this moment the sound has started but not stopped; the stop is expected after the
        // page closes.
        EXPECT_EQ(player.calls, QStringList{QStringLiteral("play advice.wav")});
        dialog.findChild<QPushButton *>(QStringLiteral("close"))->click();
        // With -1 the handler leaves the result to the dialog, here the one set by the click on
        // the close button.
        return -1;
    });
    OfferDietAdvice(endDialog, &owner);
    EXPECT_EQ(pageOwner, &top);
    EXPECT_EQ(player.calls, (QStringList{QStringLiteral("play advice.wav"), QStringLiteral("stop")}));
    EXPECT_TRUE(calendar->IsMonthViewEnabled());
    EXPECT_EQ(Diary().Header().advice_stage, 1);
    // Offered once: the next end asks nothing.
    OfferDietAdvice(endDialog, &owner);
    EXPECT_TRUE(owner.AllAnswered());
    EXPECT_EQ(owner.shown().size(), 1u);
    EXPECT_TRUE(started.isEmpty());
}

TEST_F(DietAdviceTest, ADeclinedOfferCountsAndThe60DayOfferWaitsForDay61)
{
    owner.Expect(MsgResult::No, k30Days);
    // This handler exists to fail the test: after a No the page must not be created at all.
    SetDialogHandler(QStringLiteral("IDD_DIET_ADVICE"), [](QDialog &) {
        ADD_FAILURE() << "a declined page opened";
        return 0;
    });
    OfferDietAdvice(endDialog, &owner);
    EXPECT_EQ(Diary().Header().advice_stage, 1);
    // 2008 is a leap year, so 31 + 29 makes 29 February day 60. No answer is scripted for this
    // call, and the final count of two questions confirms that it asked nothing.
    env.Clock().SetNow(QDateTime(QDate(2008, 2, 29), QTime(9, 0)));  // day 60
    OfferDietAdvice(endDialog, &owner);
    env.Clock().SetNow(QDateTime(QDate(2008, 3, 1), QTime(9, 0)));  // day 61
    // No text is given here; the question is examined at the end of the test by looking for the
    // 60-day wording.
    owner.Expect(MsgResult::No);
    OfferDietAdvice(endDialog, &owner);
    EXPECT_EQ(Diary().Header().advice_stage, 2);
    EXPECT_EQ(owner.shown().size(), 2u);
    EXPECT_NE(owner.shown().back().message.text.find("60日"), std::string::npos);
}

TEST_F(DietAdviceTest, TheTwentiethOpeningStartsTheCharactersGoodOrTheWorstProgram)
{
    // At stage 3 the three pages have been offered, so no question gets in the way of the end
    // program.
    Diary().Header().advice_stage = 3;
    Diary().Header().open_count = 20;
    OfferDietAdvice(endDialog, &owner);
    // A weight equal to the initial 65.0 is no loss, so the second call starts worst instead of
    // good_INU. The opening count is still 20, which shows that a start does not use it up.
    CurrentProgress().latest_weight = 65.0;
    OfferDietAdvice(endDialog, &owner);
    EXPECT_EQ(started, (QStringList{QStringLiteral("good_INU"), QStringLiteral("worst")}));
}

TEST_F(DietAdviceTest, WithEventsOffNothingHappensButOfferedPagesStayInTheMenu)
{
    // Day 40 and 20 openings would otherwise bring both a question and a program; the switch
    // suppresses both and leaves the stage at 0.
    ProgramSwitches().check[2] = 0;
    Diary().Header().open_count = 20;
    OfferDietAdvice(endDialog, &owner);
    EXPECT_TRUE(owner.shown().empty());
    EXPECT_TRUE(started.isEmpty());
    EXPECT_EQ(Diary().Header().advice_stage, 0);

    // The menu's page: no menu line, the page asked for.
    for (int page = 0; page < 3; ++page) {
        SetDialogHandler(QStringLiteral("IDD_DIET_ADVICE2"), [&](QDialog &dialog) {
            EXPECT_EQ(dialog.findChild<BmpDraw *>(QStringLiteral("picture"))->Text(),
                      QStringLiteral("IDB_INU_DIET_ADVICE%1").arg(page + 1));
            EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("menuLine")), nullptr);
            QDir().mkpath(QStringLiteral(WELLOG_SHOTS_DIR));
            // Saves a picture of the page as well as checking it. The macro must expand to a
            // string literal, since it is joined to the file name at compile time.
            EXPECT_TRUE(dialog.grab().save(QStringLiteral(WELLOG_SHOTS_DIR "/diet_advice%1.png").arg(page + 1)));
            return 0;
        });
        EXPECT_EQ(CreateModalDialog(&top, QStringLiteral("IDD_DIET_ADVICE2"), page), 0);
    }
    // Index 3 is past the last page, and the call reports this with -1 instead of a dialog result.
    EXPECT_EQ(CreateModalDialog(&top, QStringLiteral("IDD_DIET_ADVICE2"), 3), -1);
}

TEST_F(DietAdviceTest, ConfirmingTheEndDialogMakesTheOffer)
{
    // The test hands the end dialog only its parent window; the question still reaches this owner
    // because SetUp registered it with the coaching dialogs.
    owner.Expect(MsgResult::No, k30Days);
    SetDialogHandler(QStringLiteral("IDD_WLEND"), [](QDialog &dialog) {
        dialog.findChild<QPushButton *>(QStringLiteral("quit"))->click();
        return -1;
    });
    EXPECT_EQ(CreateModalDialog(&top, QStringLiteral("IDD_WLEND")), int(MsgResult::Yes));
    EXPECT_TRUE(owner.AllAnswered());
    EXPECT_EQ(Diary().Header().advice_stage, 1);
}

} // namespace
