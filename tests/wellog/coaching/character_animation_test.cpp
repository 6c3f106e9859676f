/*
 * Tests the desktop character: its frame sequences, its place on the screen, its opacity and the
 * texts shown with it. The animator walks through a table of frames and durations chosen by mascot
 * and step, and each tick returns the frame to show and how long. The status and overlay texts
 * depend on a ProgressState, which the status tests fill with ComputeGoalStep before asking for
 * the lines. Placement also goes through the user settings.
 */
#include <gtest/gtest.h>

#include "platform/settings.h"
#include "support/diary_fixture.h"
#include "support/test_env.h"
#include "wellog/coaching/character_animation.h"

namespace {

// The part of a tick the sequence tests compare; the defaulted equality lets whole vectors be
// checked at once.
struct Shown
{
    int frame, period;
    friend bool operator==(const Shown &, const Shown &) = default;
};

// Each call moves the animator on, so a following call continues where this one stopped.
std::vector<Shown> TickTimes(CharacterAnimator &animator, int ticks)
{
    std::vector<Shown> shown;
    for (int i = 0; i < ticks; ++i) {
        const auto s = animator.Tick();
        shown.push_back({s.frame, s.period});
    }
    return shown;
}

TEST(CharacterAnimation, SequencesOfTheTable)
{
    struct Case
    {
        int mascot, step;
        std::vector<int> frames;
        int ms;
    };
    const Case cases[] = {
        {0, 0, {1, 2, 3}, 400},       {0, 2, {1, 2, 1, 3}, 300}, {0, 4, {1, 2}, 300},
        {1, 0, {1, 2}, 400},          {1, 4, {1, 2, 3, 4, 5}, 300}, {2, 3, {1, 2}, 300},
        {3, 1, {1, 2}, 300},
    };
    const AnimationTable table = FillAnimationTable();
    for (const Case &c : cases) {
        const AnimationSequence &s = table[c.mascot][c.step];
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            EXPECT_EQ(s.frames[i], c.frames[i]) << c.mascot << "/" << c.step << " entry " << i;
            EXPECT_EQ(s.durations[i], c.ms) << c.mascot << "/" << c.step << " entry " << i;
        }
        // The end mark stands directly after the last frame, so a sequence needs one entry more
        // than it has frames.
        EXPECT_EQ(s.frames[c.frames.size()], kSequenceEnd) << c.mascot << "/" << c.step;
    }
}

TEST(CharacterAnimation, UsagiHopsTenFramesThenLooksAround)
{
    CharacterAnimator animator(3, 0);
    EXPECT_EQ(animator.FirstFrame(), 1);
    // The window shows the first entry when it is made; the ticks go on from the second.
    const std::vector<Shown> first = TickTimes(animator, 13);
    EXPECT_EQ(first.front(), (Shown{2, 400}));
    // The cycle has 14 entries, five hops of two frames and four for looking around. As entry one
    // is already on screen, 13 ticks reach the last.
    EXPECT_EQ(first.back(), (Shown{6, 200}));
    std::vector<Shown> cycle;
    for (int i = 0; i < 5; ++i)
        cycle.insert(cycle.end(), {{1, 400}, {2, 400}});
    cycle.insert(cycle.end(), {{3, 500}, {4, 1000}, {5, 200}, {6, 200}});
    EXPECT_EQ(TickTimes(animator, 14), cycle);
    // The second full round shows that the wrap goes back to the first entry without skipping or
    // repeating one.
    EXPECT_EQ(TickTimes(animator, 14), cycle);
}

TEST(CharacterAnimation, NewStepStartsOverAfterAShortTick)
{
    CharacterAnimator animator(0, 1);
    // Moves away from the start, so that the restart has a position to reset.
    TickTimes(animator, 2);
    animator.Restart(2);
    // Entry 0 counts as shown after a restart, just as when the window is made, so the next tick
    // takes entry 1.
    EXPECT_EQ(animator.NextIndex(), 1);
    EXPECT_EQ(animator.Period(), kFirstTickMs);
    const auto first = animator.Tick();
    // The short first period gives way to the 300 ms of the sequence, so the timer must be set
    // again. The following tick keeps 300 and reports no change.
    EXPECT_TRUE(first.periodChanged);
    EXPECT_EQ(first.frame, 2);
    EXPECT_FALSE(animator.Tick().periodChanged);
    // Two ticks have used entries 1 and 2 of 1, 2, 1, 3, so this run begins with the 3 and then
    // wraps.
    EXPECT_EQ(TickTimes(animator, 5), (std::vector<Shown>{{3, 300}, {1, 300}, {2, 300}, {1, 300}, {3, 300}}));
}

TEST(CharacterAnimation, FrameNames)
{
    // Mascot and step count from 0 and the step is written plus one, while the frame number is
    // used as it is: step 2, frame 3 gives 3_3.
    EXPECT_EQ(CharacterFrameName(0, 2, 3), QStringLiteral("IDB_POCO_B_3_3"));
    EXPECT_EQ(CharacterFrameName(3, 4, 1), QStringLiteral("IDB_USAGI_B_5_1"));
}

TEST(CharacterPlacement, OutsideTheScreenGoesBackToTheTopRight)
{
    const QSize screen(1280, 1024);
    struct Case
    {
        int x, y;
        QPoint expected;
    };
    // A position is kept from 0 up to the screen size less 200, so 1080 and 824 are the last good
    // values here. One pixel beyond on either axis replaces both coordinates with width less 220
    // and 20.
    const Case cases[] = {
        {-5, 20, {1060, 20}},   {100, -1, {1060, 20}},  {1081, 100, {1060, 20}}, {100, 825, {1060, 20}},
        {1080, 824, {1080, 824}}, {0, 0, {0, 0}},         {300, 200, {300, 200}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CharacterPosition(c.x, c.y, screen), c.expected) << c.x << "," << c.y;
}

TEST(CharacterPlacement, StoredPositionAndDefaults)
{
    TestEnv env;
    const QSize screen(1024, 768);
    // With nothing stored the default is the same top right corner: 1024 - 220 = 804.
    EXPECT_EQ(StoredCharacterPosition(screen), QPoint(804, 20));
    SetRegistryValue("POCO X", "-5", 1);
    SetRegistryValue("POCO Y", "300", 1);
    // The stored Y of 300 would be valid alone, but a bad X discards the pair.
    EXPECT_EQ(StoredCharacterPosition(screen), QPoint(804, 20));
    StoreCharacterPosition({40, 50});
    EXPECT_EQ(ReadSetting(SettingsScope::User, "POCO X"), "40");
    EXPECT_EQ(ReadSetting(SettingsScope::User, "POCO Y"), "50");
    EXPECT_EQ(StoredCharacterPosition(screen), QPoint(40, 50));
}

TEST(CharacterTranslucency, OpacityByPointerAndLevel)
{
    for (int level = 0; level <= 4; ++level) {
        EXPECT_EQ(CharacterOpacity(true, level), 255);
        // Each level takes off 50, from 255 at level 0 to 55 at level 4. With the pointer inside,
        // the level has no effect.
        EXPECT_EQ(CharacterOpacity(false, level), 255 - 50 * level);
    }
    // A hand-edited level beyond the scale never makes the window vanish.
    EXPECT_EQ(CharacterOpacity(false, 9), 55);
    EXPECT_EQ(CharacterOpacity(false, -3), 255);

    const QSize window(306, 350);
    // The edges count as outside: in a window of 306 by 350 the inside runs from 1 to 305 and from
    // 1 to 349.
    EXPECT_TRUE(PointerInsideCharacter({1, 1}, window));
    EXPECT_TRUE(PointerInsideCharacter({305, 349}, window));
    EXPECT_FALSE(PointerInsideCharacter({0, 10}, window));
    EXPECT_FALSE(PointerInsideCharacter({10, 0}, window));
    EXPECT_FALSE(PointerInsideCharacter({306, 10}, window));
    EXPECT_FALSE(PointerInsideCharacter({10, 350}, window));
}

TEST(CharacterStatusLines, ByDietStateAndRemainingWeight)
{
    const PaletteColor teal{0, 130, 132}, red{255, 0, 0};
    DiaryHeader header = SampleHeader();  // 70 kg to 60 kg until 2026-12-31
    struct Case
    {
        const char *name;
        bool dietEnded;
        std::vector<DayRecord> days;
        QString first, second;
        PaletteColor color;
    };
    // Days are counted from the last diary day, with the end day included: 12-10 to 12-31 gives
    // 22, and 12-31 itself gives 1. After the end the second line is empty. The weight also comes
    // from the last day, so a 0.0 there means no data even though an earlier day has 66.0.
    const Case cases[] = {
        {"ended", true, {Day("20261210", 67.0)}, "ダイエット期間終了", "", teal},
        {"no days", false, {}, "データがありません", "", teal},
        {"no weight in the last day", false, {Day("20261201", 66.0), Day("20261210", 0.0)}, "データがありません", "", teal},
        {"remaining", false, {Day("20261201", 68.0), Day("20261210", 67.0)}, "目標体重まであと7.0kgです。",
         "ゴールまであと22日です。", teal},
        {"remaining on the last day", false, {Day("20261201", 68.0), Day("20261231", 61.5)},
         "目標体重まであと1.5kgです。", "ゴールまであと1日です。", teal},
        {"remaining after the end", false, {Day("20261201", 68.0), Day("20270102", 61.5)},
         "目標体重まであと1.5kgです。", "", teal},
        {"reached", false, {Day("20261201", 68.0), Day("20261210", 59.5)}, "目標達成!オメデトウ!", "", red},
    };
    for (const Case &c : cases) {
        // The header is shared by the cases, so the flag is set anew in each round.
        header.diet_end_shown = c.dietEnded;
        ProgressState state;
        // Has to run before the status lines, which take the state it fills.
        ComputeGoalStep(header, c.days, state);
        const CharacterStatus status = CharacterStatusLines(header, c.days, state);
        EXPECT_EQ(status.first, c.first) << c.name;
        EXPECT_EQ(status.second, c.second) << c.name;
        EXPECT_EQ(status.color, c.color) << c.name;
    }
}

TEST(CharacterStatusLines, TheTrendLinesNeedTenRecentWeighings)
{
    TestEnv env;  // today 2026-12-16
    DiaryHeader header = SampleHeader();  // 70 kg to 60 kg
    std::vector<DayRecord> days;
    // Twelve weighings fall by 0.2 kg a day from 71.2 to 69.0. The remaining 9 kg take about 45
    // days at that pace, which puts the forecast into 2027.
    for (int d = 4; d <= 15; ++d)
        days.push_back(Day(QStringLiteral("202612%1").arg(d, 2, 10, QLatin1Char('0')).toLatin1().constData(), 72.0 - 0.2 * d));
    ProgressState state;
    ComputeGoalStep(header, days, state);
    const CharacterStatus status = CharacterStatusLines(header, days, state);
    EXPECT_TRUE(status.trend_rate.startsWith(QStringLiteral("1週間で -"))) << status.trend_rate.toStdString();
    EXPECT_TRUE(status.trend_forecast.startsWith(QStringLiteral("このペースで目標達成は 2027/"))) << status.trend_forecast.toStdString();
    // The last nine days are one weighing short of the ten needed, so the rate line stays empty.
    const std::vector<DayRecord> few(days.end() - 9, days.end());
    EXPECT_TRUE(CharacterStatusLines(header, few, state).trend_rate.isEmpty());
}

TEST(CharacterOverlay, DrawnOnlyOnTheWayToTheTarget)
{
    ProgressState state;
    state.year = 2026, state.month = 3, state.day = 9;
    state.latest_weight = 67.0;
    state.achievement = 30.0;
    // The step counts from 0 and is shown plus one, hence STEP2.
    const auto overlay = CharacterOverlayTexts(state, 1);
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->progress, QStringLiteral("2026/03/09 67.0kg / 30%"));
    EXPECT_EQ(overlay->step, QStringLiteral("STEP2"));

    state.achievement = -20.0;
    // A weight gain makes the achievement negative, and the overlay is still drawn.
    EXPECT_EQ(CharacterOverlayTexts(state, 0)->progress, QStringLiteral("2026/03/09 67.0kg / -20%"));
    state.achievement = 100.0;
    // At 100 percent the target is reached and there is no overlay.
    EXPECT_FALSE(CharacterOverlayTexts(state, 4));
    // Back to 30 percent, so that the missing weight is the one reason for no overlay.
    state.achievement = 30.0;
    state.latest_weight = 0.0;
    EXPECT_FALSE(CharacterOverlayTexts(state, 1));
}

} // namespace
