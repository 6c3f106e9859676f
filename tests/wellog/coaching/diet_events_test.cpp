/*
 * Checks the rules that decide which event program or advice page is offered and when. Pure
 * functions (SeasonalEventName, DietAdviceDue, EndEventName) are run through tables of dates and
 * counts, while OfferSeasonalEvent is driven end to end with a settable clock and scripted
 * answers. An accepted seasonal offer is noted in the user's marks file and then started through a
 * recording starter, so later calls in the same test depend on earlier ones. Diary, switches and
 * starter are global and are put back after a test.
 */
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "support/diary_fixture.h"
#include "support/test_env.h"
#include "wellog/coaching/diet_events.h"
#include "wellog/resources/program_switches.h"
#include "wellog/users/diary_set.h"
#include "wellog/users/seasonal_marks.h"

namespace {

const char *const kOffer = "%1月のイベントがあります。表示しますか？\n\n※イベントはすぐに終了できます。";

std::string OfferText(int month)
{
    // The month replaces %1, so OfferText(12) begins with 12月.
    return QString::fromUtf8(kOffer).arg(month).toStdString();
}

// A diary with one day, the events on, the event programs installed, the starts recorded.
class DietEventsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProgramSwitches() = StartupSwitches();
        Diary().Reset();
        // The user number 3 reappears below in se3.dat and in ReadSeasonalMarks(3).
        Diary().Header() = SampleHeader(3, "山田");
        Diary().Days() = {Day("20080101", 64.0)};
        Diary().SetOpen(true);
        QDir().mkpath(m_env.Path(QStringLiteral("event")));
        // Programs 5, 7 and 10 and good_POCO are left out on purpose: tests below rely on May's
        // program and good_POCO being missing.
        for (const char *name : {"1", "3", "12", "good_KUMA", "worst"})
            Install(name);
        SetEventProgramStarter([this](const QString &program, const QStringList &arguments) {
            // Arguments are appended after a space, so a start with the silent option is recorded
            // as "1 --silent" and one without arguments as the bare name.
            started << QFileInfo(program).fileName() + (arguments.isEmpty() ? QString() : u' ' + arguments.join(u' '));
            return true;
        });
    }
    void TearDown() override
    {
        SetEventProgramStarter({});
        Diary().Reset();
        ProgramSwitches() = StartupSwitches();
    }
    void Install(const char *name)
    {
        const QString path = m_env.Path(QStringLiteral("event/") + QLatin1String(name));
        m_env.WriteFile(QStringLiteral("event/") + QLatin1String(name), "#!/bin/sh\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void SetToday(int year, int month, int day) { m_env.Clock().SetNow(QDateTime(QDate(year, month, day), QTime(9, 0))); }

    // Starts on the day before December's offer begins, so the first call of a test can show that
    // the 23rd is too early.
    TestEnv m_env{QDate(2008, 12, 23)};
    ScriptedOwner m_owner;
    QStringList started;
};

TEST_F(DietEventsTest, SeasonalEventsByMonthAndDecemberFromThe24th)
{
    // An empty name means no event on that date. December is the month with a start day, hence the
    // rows for the 23rd, 24th and 31st.
    const std::pair<QDate, const char *> cases[] = {
        {QDate(2008, 1, 1), "1"},    {QDate(2008, 2, 14), ""},  {QDate(2008, 3, 31), "3"},  {QDate(2008, 5, 5), "5"},
        {QDate(2008, 7, 7), "7"},    {QDate(2008, 8, 1), ""},   {QDate(2008, 10, 10), "10"}, {QDate(2008, 11, 30), ""},
        {QDate(2008, 12, 23), ""},   {QDate(2008, 12, 24), "12"}, {QDate(2008, 12, 31), "12"},
    };
    for (const auto &[date, name] : cases)
        EXPECT_EQ(SeasonalEventName(date), QLatin1String(name)) << date.toString(Qt::ISODate).toStdString();
}

TEST_F(DietEventsTest, DecemberIsOfferedFromThe24thAndOnlyUntilAccepted)
{
    EXPECT_EQ(OfferSeasonalEvent(&m_owner), 0);  // the 23rd: nothing asked

    SetToday(2008, 12, 24);
    m_owner.Expect(MsgResult::Yes, OfferText(12), "イベント");
    // The result 1 stands for an accepted offer; 0 is returned both when nothing is asked and when
    // the user declines.
    EXPECT_EQ(OfferSeasonalEvent(&m_owner), 1);
    EXPECT_EQ(started, QStringList{QStringLiteral("12")});
    // Marks are indexed from 0, so December is entry 11. The value holds year and month, which is
    // why the same month is offered again a year later.
    EXPECT_EQ(ReadSeasonalMarks(3)[11], "200812");
    EXPECT_EQ(m_env.ReadFile(QStringLiteral("se3.dat")).size(), 120);

    SetToday(2008, 12, 30);
    EXPECT_EQ(OfferSeasonalEvent(&m_owner), 0);  // not again this December
    SetToday(2009, 12, 24);
    // The stored 200812 does not match December 2009, so the question returns.
    m_owner.Expect(MsgResult::Yes, OfferText(12));
    EXPECT_EQ(OfferSeasonalEvent(&m_owner), 1);
    EXPECT_EQ(started.size(), 2);
    EXPECT_TRUE(m_owner.AllAnswered());
}

TEST_F(DietEventsTest, DecliningComesAgainAndAMissingProgramIsSkippedSilently)
{
    SetToday(2009, 3, 3);
    // Two answers are queued for the same question: the first call gets the No, the second the
    // Yes.
    m_owner.Expect(MsgResult::No, OfferText(3)).Expect(MsgResult::Yes, OfferText(3));
    EXPECT_EQ(OfferSeasonalEvent(&m_owner), 0);
    // A refusal writes no mark, not even the file, so the next call on the same day asks again.
    EXPECT_FALSE(m_env.Exists(QStringLiteral("se3.dat")));
    EXPECT_EQ(OfferSeasonalEvent(&m_owner), 1);
    EXPECT_EQ(started, QStringList{QStringLiteral("3")});

    // May's program is not installed: the offer is made and noted, nothing else happens.
    SetToday(2009, 5, 5);
    // Switches the sounds off for the rest of the test. It has no visible effect in May, as no
    // program starts, and shows in January's arguments.
    ProgramSwitches().check[0] = 0;
    m_owner.Expect(MsgResult::Yes, OfferText(5));
    EXPECT_EQ(OfferSeasonalEvent(&m_owner), 1);
    // Still the one start from March: the missing program never reaches the starter, though the
    // offer counts as accepted and May is marked.
    EXPECT_EQ(started.size(), 1);
    EXPECT_EQ(ReadSeasonalMarks(3)[4], "200905");
    // With the sounds off the program is told to stay silent.
    SetToday(2010, 1, 2);
    m_owner.Expect(MsgResult::Yes, OfferText(1));
    EXPECT_EQ(OfferSeasonalEvent(&m_owner), 1);
    EXPECT_EQ(started.last(), QStringLiteral("1 --silent"));
    EXPECT_TRUE(m_owner.AllAnswered());
}

TEST_F(DietEventsTest, NothingIsOfferedWithoutAnOpenDiaryADayOrTheSwitch)
{
    // On this date an offer would be due, so the refusals below come from the condition being
    // tested. One condition is broken at a time and repaired before the next.
    SetToday(2008, 12, 24);
    ProgramSwitches().check[2] = 0;
    EXPECT_EQ(OfferSeasonalEvent(&m_owner), 0);
    ProgramSwitches().check[2] = 1;
    Diary().Days().clear();
    EXPECT_EQ(OfferSeasonalEvent(&m_owner), 0);
    Diary().Days() = {Day("20080101")};
    Diary().SetOpen(false);
    EXPECT_EQ(OfferSeasonalEvent(&m_owner), 0);
    EXPECT_TRUE(m_owner.shown().empty());
    EXPECT_TRUE(started.isEmpty());
}

TEST_F(DietEventsTest, AdviceIsDueAfter30_60And90DaysOneStageAtATime)
{
    DiaryHeader h = SampleHeader();
    h.start_year = 2008;
    h.start_month = 1;
    h.start_day = 1;
    struct Case
    {
        QDate today;  // day 31 is 2008-01-31
        int stage;
        int page;
    };
    // The start date counts as day 1, so page 1 is due from day 31, page 2 from day 61 (1 March)
    // and page 3 from day 91 (31 March). At stage 0 on day 61 the answer is still page 1, because
    // stages are not skipped. A date before the start gives nothing.
    const Case cases[] = {
        {QDate(2008, 1, 30), 0, 0}, {QDate(2008, 1, 31), 0, 1}, {QDate(2008, 2, 9), 0, 1},
        {QDate(2008, 2, 9), 1, 0},  {QDate(2008, 2, 29), 1, 0}, {QDate(2008, 3, 1), 1, 2},
        {QDate(2008, 3, 1), 0, 1},  {QDate(2008, 3, 31), 2, 3}, {QDate(2008, 3, 30), 2, 0},
        {QDate(2009, 1, 1), 3, 0},  {QDate(2007, 12, 1), 0, 0},
    };
    for (const Case &c : cases) {
        h.advice_stage = c.stage;
        const DietAdviceOffer offer = DietAdviceDue(h, c.today);
        EXPECT_EQ(offer.page, c.page) << c.today.toString(Qt::ISODate).toStdString() << " stage " << c.stage;
        // The question is empty exactly when no page is due, so either field can be tested by a
        // caller.
        EXPECT_EQ(offer.question.empty(), c.page == 0);
    }
    h.advice_stage = 1;
    EXPECT_EQ(DietAdviceDue(h, QDate(2008, 3, 1)).question,
              "ダイエットのスタートから60日がたちました。そろそろ効果は現われていますか？\n毎日の食事と運動のバランスを大切に！\n\n"
              "頑張っているあなたにダイエットアドバイスがあります。表示しますか？");
}

TEST_F(DietEventsTest, EveryTenthOpeningEndsWithTheGoodOrTheWorstProgram)
{
    DiaryHeader h = SampleHeader();
    h.mascot = 2;
    h.initial_weight = 65.0;
    struct Case
    {
        int openings;
        double latest;
        const char *program;
    };
    // The good program needs a weight strictly below the initial 65.0: 64.9 qualifies, 65.0 does
    // not. Zero openings starts nothing, although 0 is divisible by ten.
    const Case cases[] = {{20, 64.9, "good_KUMA"}, {20, 65.0, "worst"}, {10, 66.0, "worst"},
                          {19, 60.0, ""},          {0, 60.0, ""},        {21, 60.0, ""}};
    for (const Case &c : cases) {
        h.open_count = c.openings;
        EXPECT_EQ(EndEventName(h, c.latest), QLatin1String(c.program)) << c.openings << " " << c.latest;
    }
    EXPECT_TRUE(StartEventProgram(QStringLiteral("good_KUMA")));
    // A program that is not installed yields false before the starter is called, so the record
    // below holds a single start.
    EXPECT_FALSE(StartEventProgram(QStringLiteral("good_POCO")));  // not installed
    EXPECT_EQ(started, QStringList{QStringLiteral("good_KUMA")});
}

} // namespace
