// Goal steps, the progress state and the goal check's decisions.

#include <gtest/gtest.h>

#include "support/diary_fixture.h"
#include "wellog/coaching/goal_progress.h"

TEST(GoalProgress, StepsFollowTheAchievement)
{
    const DiaryHeader h = SampleHeader();  // 70 kg to 60 kg
    // Achievement is the loss so far over the planned loss, measured from the header's start
    // weight, not from the first day's 71 kg. 67.0 gives 3 / 10 = 30 % and step 1, 62.5 gives 75 %
    // and step 3. A gain to 72.0 is negative and stays at step 0, and passing the target stays at
    // step 4.
    const std::pair<double, int> cases[] = {{67.0, 1}, {72.0, 0}, {59.0, 4}, {60.0, 4}, {62.5, 3}, {65.0, 2}};
    for (const auto &[latest, step] : cases) {
        ProgressState state;
        EXPECT_EQ(step, ComputeGoalStep(h, {Day("20261201", 71.0), Day("20261215", latest)}, state)) << latest;
        // The state is filled from the last day in the list, both weight and date.
        EXPECT_EQ(latest, state.latest_weight);
        EXPECT_DOUBLE_EQ(latest - 60.0, state.remaining);
        EXPECT_EQ((std::array{2026, 12, 15}), (std::array{state.year, state.month, state.day}));
    }
    ProgressState state;
    ComputeGoalStep(h, {Day("20261201"), Day("20261215", 67.0)}, state);
    EXPECT_NEAR(30.0, state.achievement, 1e-9);
    ComputeGoalStep(h, {Day("20261201"), Day("20261215", 72.0)}, state);
    // The step stops at 0 but the achievement keeps its sign, and the second call overwrites the
    // first call's value.
    EXPECT_NEAR(-20.0, state.achievement, 1e-9);
}

TEST(GoalProgress, AFirstDayAtOrBelowTheTargetCountsNothing)
{
    const DiaryHeader h = SampleHeader();
    ProgressState state;
    // A leftover value is planted to prove that the weight is reset to 0 in this case, while the
    // date is still taken from the day.
    state.latest_weight = 99.0;
    EXPECT_EQ(0, ComputeGoalStep(h, {Day("20261215", 58.0)}, state));
    EXPECT_EQ(0.0, state.latest_weight);
    EXPECT_EQ(0.0, state.achievement);
    EXPECT_EQ(15, state.day);
    // An empty diary leaves the state as it was.
    state.latest_weight = 5.0;
    EXPECT_EQ(0, ComputeGoalStep(h, {}, state));
    EXPECT_EQ(5.0, state.latest_weight);
}

TEST(GoalProgress, AStartWeightEqualToTheTargetNeverDividesByZero)
{
    DiaryHeader h = SampleHeader();
    // Equal weights make the planned loss zero, so the usual division is impossible. The result is
    // then 100 % with step 4 at the target and 0 % with step 0 above it, as 60.0 and 60.5 show.
    // The first day is 61.0 to stay clear of the rule tested above.
    h.start_weight = h.target_weight = 60.0;
    ProgressState state;
    EXPECT_EQ(4, ComputeGoalStep(h, {Day("20261201", 61.0), Day("20261215", 60.0)}, state));
    EXPECT_EQ(100.0, state.achievement);
    EXPECT_EQ(0, ComputeGoalStep(h, {Day("20261201", 61.0), Day("20261215", 60.5)}, state));
    EXPECT_EQ(0.0, state.achievement);
    EXPECT_EQ(QStringLiteral("0.0％"), DietEndContent(0, h, state).achievement);
}

TEST(GoalProgress, TheGoalCheckDecidesWhichDialogToShow)
{
    DiaryHeader h = SampleHeader();
    h.end_year = 2026;
    h.end_month = 12;
    h.end_day = 16;
    ProgressState state;
    // The first argument is the step reached before. Going from 1 to 4 is also a step up, but
    // reaching the target takes precedence.
    GoalCheckDecision d = DecideGoalCheck(1, h, {Day("20261201", 70.0), Day("20261215", 59.0)}, true, state);
    EXPECT_EQ(4, d.newStep);
    EXPECT_EQ(StepDialogMode::TargetReached, d.stepDialog);  // never a plain step up
    EXPECT_FALSE(d.dietEndDialog);                           // the day before the end date

    d = DecideGoalCheck(3, h, {Day("20261201", 70.0), Day("20261216", 64.0)}, true, state);
    EXPECT_EQ(StepDialogMode::StepDown, d.stepDialog);
    // 64.0 kg is 60 % of the way, step 2 internally; the texts count steps from 1 and therefore
    // say 3.
    EXPECT_EQ(QStringLiteral("ステップ3へダウン！"), StepDialogContent(d.stepDialog, d.newStep, h).firstLine);
    EXPECT_TRUE(d.dietEndDialog);  // on the end date
    // Once the flag is set the end dialog stays away, even on 31 December, well past the end date.
    h.diet_end_shown = 1;
    EXPECT_FALSE(DecideGoalCheck(2, h, {Day("20261201", 70.0), Day("20261231", 64.0)}, true, state).dietEndDialog);

    d = DecideGoalCheck(0, h, {Day("20261201", 70.0), Day("20261216", 67.0)}, true, state);
    EXPECT_EQ(StepDialogMode::StepUp, d.stepDialog);
    const StepDialogTexts up = StepDialogContent(d.stepDialog, d.newStep, h);
    EXPECT_EQ(QStringLiteral("ステップアップ！"), up.title);
    EXPECT_EQ(QStringLiteral("ステップ2へレベルアップ！"), up.firstLine);
    EXPECT_EQ(QStringLiteral("IDB_POCO_STEPUP1"), up.picture);
    EXPECT_EQ(QStringLiteral("good.wav"), up.sound);
    EXPECT_EQ(QStringLiteral("目標体重60.0kgを達成しました！"),
              StepDialogContent(StepDialogMode::TargetReached, 4, h).firstLine);

    // Nothing to announce without days or without an open user.
    EXPECT_EQ(StepDialogMode::None, DecideGoalCheck(2, h, {}, true, state).stepDialog);
    // The step is still computed without an open user, but no dialog is requested.
    d = DecideGoalCheck(0, h, {Day("20261201", 70.0), Day("20261216", 59.0)}, false, state);
    EXPECT_EQ(4, d.newStep);
    EXPECT_EQ(StepDialogMode::None, d.stepDialog);
    // The step was already 4, so reaching the target is not announced a second time.
    EXPECT_EQ(StepDialogMode::None, DecideGoalCheck(4, h, {Day("20261201", 70.0), Day("20261216", 59.0)}, true, state).stepDialog);
}

TEST(GoalProgress, TheDietEndTexts)
{
    DiaryHeader h = SampleHeader();
    h.mascot = 1;
    ProgressState state;
    // Just the weight and the date are set: achievement and remaining weight in the texts must be
    // worked out from them and the header.
    state.latest_weight = 59.0;
    state.year = 2026;
    state.month = 12;
    state.day = 31;
    DietEndTexts t = DietEndContent(4, h, state);
    // The picture name carries the step twice, first plus one and then as it is: step 4 gives 5_4
    // here and step 1 gives 2_1 below.
    EXPECT_EQ(QStringLiteral("IDB_INU_B_5_4"), t.picture);
    EXPECT_EQ(QStringLiteral("60.0kg"), t.target);
    EXPECT_EQ(QStringLiteral("70.0kg (2026/01/01)"), t.start);
    EXPECT_EQ(QStringLiteral("59.0kg (2026/12/31)"), t.end);
    // (70 - 59) / (70 - 60) is 110 %, so the text is not capped at 100.
    EXPECT_EQ(QStringLiteral("110.0％"), t.achievement);
    EXPECT_TRUE(t.message.startsWith(QStringLiteral("目標体重60.0kgを達成しました！\nオメデトー！(^^)/もう一度")));
    // 63.0 is 3.0 kg above the target, the distance the message for a missed goal has to name.
    state.latest_weight = 63.0;
    h.mascot = 0;
    t = DietEndContent(1, h, state);
    EXPECT_EQ(QStringLiteral("IDB_POCO_B_2_1"), t.picture);
    EXPECT_TRUE(t.message.startsWith(QStringLiteral("目標体重60.0kgまであと3.0kgでした。つぎのダイエットはがんばってネ！もう一度")));
}
