// The day's score and level, the texts the evaluation shows, and the advice rotation.

#include <gtest/gtest.h>

#include "platform/settings.h"
#include "support/diary_fixture.h"
#include "support/test_env.h"
#include "wellog/coaching/evaluation.h"

namespace {

// Switches the three scored items on or off and keeps the sample targets, which the cases below
// use as 2000 kcal intake, 300 kcal exercise and 480 minutes of sleep.
DiaryHeader Items(bool meals, bool exercise, bool sleep)
{
    DiaryHeader h = SampleHeader();
    h.item_meals = meals;
    h.item_exercise = exercise;
    h.item_sleep = sleep;
    return h;
}

} // namespace

// The score is the mean over the items switched on. Intake loses a point per percent away from its
// target, so 120 % gives 80, and 205 % stops at 0 instead of going negative. Exercise is capped at
// 100, so double the target earns no more. With the three items at 100, 50 and 100 the mean is
// 83.3, level 2. Level 99 means there was nothing to score.
TEST(Evaluation, ScoresAndLevels)
{
    const struct
    {
        const char *what;
        DiaryHeader header;
        std::uint32_t intake, exercise;
        std::int32_t sleep;
        double score;
        int level;
    } cases[] = {
        {"7 of 8 hours slept", Items(false, false, true), 0, 0, 420, 87.5, 3},
        {"intake at 120 %", Items(true, false, false), 2400, 0, 0, 80.0, 2},
        {"intake at 205 %", Items(true, false, false), 4100, 0, 0, 0.0, 0},
        {"exercise at twice the target", Items(false, true, false), 600, 600, 0, 100.0, 4},
        {"exactly 95", Items(false, true, false), 0, 285, 0, 95.0, 4},
        {"all three", Items(true, true, true), 2000, 150, 480, (100 + 50 + 100) / 3.0, 2},
        {"nothing on", Items(false, false, false), 2000, 300, 480, 0.0, 99},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(c.score, ComputeDayScore(c.header, c.intake, c.exercise, c.sleep));
        EXPECT_EQ(c.level, EvaluateDayLevel(c.header, c.intake, c.exercise, c.sleep));
    }
    // A zero target cannot be divided by, so the item drops out; as it is the one item on, the day
    // has no level.
    DiaryHeader zero = Items(false, false, true);
    zero.target_sleep_min = 0;
    EXPECT_EQ(99, EvaluateDayLevel(zero, 0, 0, 480));
    // Limits belong to the higher level: 95 gives level 4 above, while 94.99 stays at 3.
    EXPECT_EQ(3, LevelOfScore(94.99));
    EXPECT_EQ(1, LevelOfScore(65.0));
}

TEST(Evaluation, TheStepsCountOnlyWhenSwitchedOn)
{
    DayRecord d = Day("20261201", 60.0);
    d.exercise_kcal = 100;
    d.steps = 10000;
    EXPECT_EQ(100u, DayExerciseMeasure(d, false));
    // The 10000 steps add 333 whole kcal to the 100 entered.
    EXPECT_EQ(433u, DayExerciseMeasure(d, true));
    // The day's number is the level plus one, with 0 for a day that has no level. With steps 433
    // of 300 kcal is capped at 100 and gives 5; without them 100 of 300 is 33.3 and gives 1.
    EXPECT_EQ(5, DayLevelNumber(Items(false, true, false), d, true));
    EXPECT_EQ(1, DayLevelNumber(Items(false, true, false), d, false));
    EXPECT_EQ(0, DayLevelNumber(Items(false, false, false), d, true));
}

TEST(Evaluation, TheTextsOfTheEvaluation)
{
    EXPECT_EQ(QStringLiteral("とても良い ＼(^o^)／!! "), VerdictText(4));
    EXPECT_EQ(QStringLiteral("悪い(>_<)"), VerdictText(0));
    EXPECT_EQ(QString(), VerdictText(99));
    // The second argument picks among several comments for one level; 5, 6 and 9 fall on three
    // different texts at level 4.
    EXPECT_EQ(QStringLiteral("素晴らしいです！この調子で頑張って！"), DayComment(4, 5));
    EXPECT_EQ(QStringLiteral("バランスの良い一日ですね！明日も頑張りましょう！"), DayComment(4, 6));
    EXPECT_EQ(QStringLiteral("この調子なら目標達成も近いかも。頑張って！"), DayComment(4, 9));
    EXPECT_EQ(QStringLiteral("毎日の心がけが大切です。もう少し頑張って！"), DayComment(1, 9));
    // The sound numbers run against the levels: the best level, 4, plays h1 and the worst, 0,
    // plays h5.
    EXPECT_EQ(QStringLiteral("h1.WAV"), EvaluationSoundName(4));
    EXPECT_EQ(QStringLiteral("h5.WAV"), EvaluationSoundName(0));

    DiaryHeader h = Items(true, true, false);
    h.mascot = 2;
    DayRecord d = Day("20070207", 60.0);
    d.intake_kcal = 1900;
    d.exercise_kcal = 300;
    d.sleep_min = 450;
    // Meals reach 1900 / 2000 = 95 % and exercise 100 %, so the mean is 97.5 and the level 4. The
    // final 7 selects the comment, as the comparison with DayComment(4, 7) shows.
    const DayEvaluation e = EvaluateDay(h, d, false, 7);
    EXPECT_EQ(QStringLiteral("2007年2月7日"), e.date);
    EXPECT_EQ(4, e.level);
    EXPECT_EQ(QStringLiteral("97.5％"), e.achievement);
    EXPECT_EQ(QStringLiteral("1900 kcal (95.0％)"), e.meals);
    EXPECT_EQ(QStringLiteral("300 kcal (100.0％)"), e.exercise);
    // Sleep is switched off in this header, so the text says not entered although the day holds
    // 450 minutes.
    EXPECT_EQ(QStringLiteral("--- 未入力 ---"), e.sleep);
    EXPECT_EQ(QStringLiteral("IDB_KUMA_E_5_1"), e.firstImage);
    EXPECT_EQ(QStringLiteral("IDB_KUMA_E_5_2"), e.secondImage);
    EXPECT_EQ(QStringLiteral("IDB_KUMA_A_1"), e.adviceImage);
    EXPECT_EQ(QStringLiteral("h1.WAV"), e.sound);
    EXPECT_EQ(DayComment(4, 7), e.comment);
    h.item_sleep = 1;
    // 450 of 480 minutes is 93.75 %, shown rounded to one decimal as 93.8.
    EXPECT_EQ(QStringLiteral("07:30 (93.8％)"), EvaluateDay(h, d, false, 0).sleep);
}

TEST(Evaluation, OnePointAdviceRotatesThroughTheFileAcrossRuns)
{
    TestEnv env;
    // Without the tips file the result is an empty text, not an error.
    EXPECT_EQ(QString(), ShowOnePointAdvice());
    // The 600-byte line between the first two tips is expected to be skipped, and the last tip
    // must be read although no line end follows it.
    env.WriteFile("DIETADVICE.DAT", QByteArray::fromStdString(Sj("一つ目\r\n")) + QByteArray(600, 'x') + "\r\n"
                                        + QByteArray::fromStdString(Sj("二つ目\r\n三つ目")));
    QStringList shown;
    for (int i = 0; i < 4; ++i)
        shown << ShowOnePointAdvice();
    EXPECT_EQ((QStringList{"一つ目", "二つ目", "三つ目", "一つ目"}), shown);
    // The position is kept in the user settings, which lets the rotation continue in a later run.
    // After the wrap back to the first tip it is 1.
    EXPECT_EQ("1", ReadSetting(SettingsScope::User, "ADVICE"));
    SetRegistryValue("ADVICE", "17", 1);  // not a tip: the rotation starts again
    EXPECT_EQ(QStringLiteral("一つ目"), ShowOnePointAdvice());
    // Text that is not a number is handled like a number out of range: back to the first tip.
    SetRegistryValue("ADVICE", "two", 1);
    EXPECT_EQ(QStringLiteral("一つ目"), ShowOnePointAdvice());
}
