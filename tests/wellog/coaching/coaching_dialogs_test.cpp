/*
 * Opens the coaching dialogs by name, lets a handler read their fields and press a button, and
 * checks texts, pictures, sounds and return values. The first fixture keeps the diary in memory: a
 * test sets header and days, then mostly goes through Run(). The second works with files and a
 * diary window: Enter() stores a day through the input command, and handlers log which goal
 * dialogs follow. Both install a recording sound player globally and must remove it before the
 * fixture is gone. Mascot animations are stepped by hand with Tick().
 */
#include <functional>
#include <memory>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include "controls/dialogs.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "support/diary_fixture.h"
#include "support/shell_fixture.h"
#include "wellog/coaching/coaching_dialogs_ui.h"
#include "wellog/diary/diary_window.h"
#include "wellog/resources/commands.h"
#include "wellog/resources/mascot_animation_widget.h"
#include "wellog/resources/pictures_renderer.h"
#include "wellog/resources/program_switches.h"
#include "wellog/resources/sounds.h"
#include "wellog/users/diary_set.h"
#include "wellog/users/user_diary.h"

namespace {

// Remembers what the program asked of the sound player: "play <file>" and "stop".
class RecordingSoundPlayer : public SoundPlayer
{
public:
    // Only the file name is kept, so the expected calls do not depend on the folder of the test.
    void Play(const QString &path) override { calls << QStringLiteral("play ") + QFileInfo(path).fileName(); }
    void Stop() override { calls << QStringLiteral("stop"); }
    QStringList calls;
};

// A missing field gives a text with its name instead of a null pointer access, so the comparison
// fails with a readable message.
QString ShownText(const QDialog &dialog, const char *name)
{
    const auto *label = dialog.findChild<QLabel *>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<no field %1>").arg(QLatin1String(name));
}

// A failed ASSERT leaves only this function. The handler that called it goes on and still has to
// return to end the dialog.
void Click(QDialog &dialog, const char *name)
{
    auto *button = dialog.findChild<QPushButton *>(QLatin1String(name));
    ASSERT_TRUE(button) << name;
    button->click();
}

// What a run of a dialog showed, read while it was open.
struct Seen
{
    QString title;
    std::map<std::string, QString> fields;
    QString animation;     // the HANTEIPOCO's picture, empty when there is none
    // The -2 here, the -3 returned in Run() and the -1 of a dialog that did not open all differ
    // from the results the tests expect, which tells where a wrong value came from.
    int result = -2;
};

class CoachingDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Switches, player and diary are shared by the whole program. One test turns the sound
        // effects off, so the switches must be put back before the next one.
        ProgramSwitches() = StartupSwitches();
        SetSoundPlayer(&player);
        RegisterCoachingDialogs();
        Diary().Reset();
        Diary().Header() = SampleHeader(0, "ぽこぽこ");
        Diary().SetOpen(true);
    }
    void TearDown() override
    {
        // The player is a member of the fixture and dies with it, so the program must drop its
        // pointer first.
        SetSoundPlayer(nullptr);
        ClearDialogHandlers();
        Diary().Reset();
    }

    // Runs a dialog by name, reads the given fields and presses a button.
    Seen Run(const char *name, std::intptr_t param, std::initializer_list<const char *> fields, const char *button)
    {
        Seen seen;
        SetDialogHandler(QLatin1String(name), [&](QDialog &dialog) {
            seen.title = dialog.windowTitle();
            for (const char *field : fields)
                seen.fields[field] = ShownText(dialog, field);
            if (auto *animation = dialog.findChild<HANTEIPOCO *>())
                seen.animation = animation->Text();
            Click(dialog, button);
            return -3;
        });
        // The handler runs while the dialog is open, so the fields of seen are filled by the time
        // this call returns.
        seen.result = CreateModalDialog(nullptr, QLatin1String(name), param);
        // The handler refers to local variables of this function and must not stay registered once
        // they are gone.
        SetDialogHandler(QLatin1String(name), {});
        return seen;
    }

    // One day in the diary with only the sleep item on, 8 hours as the target.
    void SleepDay(int minutes)
    {
        DiaryHeader &h = Diary().Header();
        // With one item on, the day's achievement is simply minutes / 480: 420 give 87.5 %, and
        // 330 give 68.75 %, shown as 68.8.
        h.item_meals = h.item_exercise = 0;
        h.item_sleep = 1;
        DayRecord day = Day("20261215", 60.0);
        day.sleep_min = minutes;
        Diary().Days() = {day};
    }

    TestEnv env;
    RecordingSoundPlayer player;
};

TEST_F(CoachingDialogs, EvaluationShowsTheLevelWithItsPictureSoundAndComment)
{
    // Sleep sets the level and the digit picks one of its comments: at 480 minutes the digits 0, 6
    // and 9 give three different ones. Picture and sound numbers run in opposite directions, from
    // picture 5 with h1 for the best day to picture 1 with h5 for the worst, so a pair adds up to
    // 6.
    struct Case
    {
        int sleep, digit;
        const char *verdict, *achievement, *comment;
        int pictureLevel;
        const char *sound;
    } cases[] = {
        {480, 0, "とても良い ＼(^o^)／!! ", "100.0％", "素晴らしいです！この調子で頑張って！", 5, "h1.WAV"},
        {480, 6, "とても良い ＼(^o^)／!! ", "100.0％", "バランスの良い一日ですね！明日も頑張りましょう！", 5, "h1.WAV"},
        {480, 9, "とても良い ＼(^o^)／!! ", "100.0％", "この調子なら目標達成も近いかも。頑張って！", 5, "h1.WAV"},
        {420, 5, "やや良い(^-^)v", "87.5％", "今日はまぁまぁですね。もう一息です。", 4, "h2.WAV"},
        {420, 9, "やや良い(^-^)v", "87.5％", "だいたいバランスが取れています。もう少し頑張ってみましょう。", 4, "h2.WAV"},
        {380, 8, "ふつう(^_^)", "79.2％", "もう少し全体のバランスを気をつけてみて。日頃の努力が大切です。", 3, "h3.WAV"},
        {330, 2, "やや悪い(^_^;", "68.8％", "今日はあまり良くないですね。明日はもう少し頑張りましょう。", 2, "h4.WAV"},
        {330, 7, "やや悪い(^_^;", "68.8％", "毎日の心がけが大切です。もう少し頑張って！", 2, "h4.WAV"},
        {200, 4, "悪い(>_<)", "41.7％", "今日はバランスが崩れすぎです。目標と日頃の生活を再確認しましょう。", 1, "h5.WAV"},
        {200, 9, "悪い(>_<)", "41.7％", "バランスが悪いです。明日はこの様な結果にならないように頑張って。", 1, "h5.WAV"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "sleep " << c.sleep << " min, digit " << c.digit);
        SleepDay(c.sleep);
        env.Clock().SetDigits({c.digit});
        player.calls.clear();
        const Seen seen = Run("IDD_HANTEI", 0, {"date", "verdict", "achievement", "meals", "sleep", "comment"}, "close");
        EXPECT_EQ(seen.title, QStringLiteral("一日の評価"));
        EXPECT_EQ(seen.fields.at("date"), QStringLiteral("2026年12月15日"));
        EXPECT_EQ(seen.fields.at("verdict"), QString::fromUtf8(c.verdict));
        EXPECT_EQ(seen.fields.at("achievement"), QString::fromUtf8(c.achievement));
        EXPECT_EQ(seen.fields.at("meals"), QStringLiteral("--- 未入力 ---"));
        EXPECT_EQ(seen.fields.at("comment"), QString::fromUtf8(c.comment));
        EXPECT_EQ(seen.animation, QStringLiteral("IDB_POCO_E_%1_1").arg(c.pictureLevel));
        EXPECT_EQ(seen.result, 0);
        EXPECT_EQ(player.calls, (QStringList{QStringLiteral("play ") + QLatin1String(c.sound), QStringLiteral("stop")}));
    }
}

TEST_F(CoachingDialogs, EvaluationFieldsAndAdviceRotation)
{
    // Two lines are enough to show the rotation: the third opening must start again at the top.
    // The position has to outlive a single dialog.
    env.WriteFile(QStringLiteral("DIETADVICE.DAT"),
                  QByteArray::fromStdString(Sj("野菜から先に食べましょう。\r\nよく噛んで食べましょう。\r\n")));
    DayRecord day = FullDay();
    day.intake_kcal = 2400;
    day.exercise_kcal = 150;
    day.sleep_min = 425;
    Diary().Days() = {day};
    Diary().Header().mascot = 2;
    const auto open = [&] {
        return Run("IDD_HANTEI", 0, {"meals", "exercise", "sleep", "achievement", "advice"}, "close");
    };
    const Seen seen = open();
    // The figures imply targets of 2000 kcal, 300 kcal and 480 minutes. Meals show 120 %, but
    // excess counts against the day: 20 over the target is rated as 80. The 425 minutes are 7 h 5
    // min, or 88.5 %.
    EXPECT_EQ(seen.fields.at("meals"), QStringLiteral("2400 kcal (120.0％)"));
    EXPECT_EQ(seen.fields.at("exercise"), QStringLiteral("150 kcal (50.0％)"));
    EXPECT_EQ(seen.fields.at("sleep"), QStringLiteral("07:05 (88.5％)"));
    // (80 + 50 + 88.5) / 3: level 1, the second picture of the bear.
    EXPECT_EQ(seen.fields.at("achievement"), QStringLiteral("72.8％"));
    EXPECT_EQ(seen.animation, QStringLiteral("IDB_KUMA_E_2_1"));
    EXPECT_EQ(seen.fields.at("advice"), QStringLiteral("野菜から先に食べましょう。"));
    EXPECT_EQ(open().fields.at("advice"), QStringLiteral("よく噛んで食べましょう。"));
    EXPECT_EQ(open().fields.at("advice"), QStringLiteral("野菜から先に食べましょう。"));

    // Switched-off items and a target of 0 on a switched-on one.
    Diary().Header().item_meals = 0;
    Diary().Header().target_exercise_kcal = 0;
    // Only sleep is left to rate: meals are off although the day has 2400 kcal, and exercise has
    // no target to divide by. Both drop out of the mean instead of counting as 0, so the total
    // equals the 88.5 of sleep.
    const Seen partial = open();
    EXPECT_EQ(partial.fields.at("meals"), QStringLiteral("--- 未入力 ---"));
    EXPECT_EQ(partial.fields.at("exercise"), QStringLiteral("150 kcal (---％)"));
    EXPECT_EQ(partial.fields.at("achievement"), QStringLiteral("88.5％"));
}

TEST_F(CoachingDialogs, ADayWithoutALevelShowsItsFiguresOnly)
{
    SleepDay(420);
    // Sleep is the only item on, and with a target of 0 it cannot be rated. No item is left for a
    // mean, so the dialog has to show dashes instead of dividing by a count of 0.
    Diary().Header().target_sleep_min = 0;
    const Seen seen = Run("IDD_HANTEI", 0, {"verdict", "achievement", "sleep", "comment"}, "close");
    EXPECT_EQ(seen.fields.at("verdict"), QStringLiteral("---"));
    EXPECT_EQ(seen.fields.at("achievement"), QStringLiteral("---"));
    EXPECT_EQ(seen.fields.at("sleep"), QStringLiteral("07:00 (---％)"));
    EXPECT_EQ(seen.fields.at("comment"), QString());
    EXPECT_EQ(seen.animation, QString());
    // No sound starts; closing stops whatever might still play.
    EXPECT_EQ(player.calls, QStringList{QStringLiteral("stop")});

    // A day index the diary does not have opens nothing.
    EXPECT_EQ(CreateModalDialog(nullptr, QStringLiteral("IDD_HANTEI"), 1), -1);
}

TEST_F(CoachingDialogs, NothingIsHeardWithSoundEffectsOff)
{
    // With the effects off even the stop on closing is left out, so the list must be empty and not
    // hold a stop for each dialog.
    ProgramSwitches().check[0] = 0;
    SleepDay(480);
    Diary().Days().push_back(Day("20261231", 59.0));
    Run("IDD_HANTEI", 0, {}, "close");
    Run("IDD_DIET_STEPUP", 2, {}, "close");
    Run("IDD_GOAL_DIET", 0, {}, "close");
    EXPECT_EQ(player.calls, QStringList());
}

TEST_F(CoachingDialogs, SoundFilesAreFoundWhateverTheirLetterCase)
{
    // The names differ in letter case, which matters on file systems that tell them apart. The
    // path returned must be spelled as on disk, or it could not be opened there.
    env.WriteFile(QStringLiteral("Sound/H2.wav"), QByteArray("RIFF"));
    EXPECT_EQ(SoundFilePath(QStringLiteral("h2.WAV")), env.Path(QStringLiteral("Sound/H2.wav")));
    // A file that is not there keeps the name the program asked for.
    EXPECT_EQ(QFileInfo(SoundFilePath(QStringLiteral("h1.WAV"))).fileName(), QStringLiteral("h1.WAV"));
}

TEST_F(CoachingDialogs, StepDialogByMode)
{
    Diary().Days() = {Day("20261201", 67.0), Day("20261202", 64.0)};  // 60 %: step 2, shown as step 3
    // The mode chooses the title, the wording and the sound, while the step number comes from the
    // diary. That is why step up and step down both name step 3 for the same days, and the target
    // text appears although 64.0 is still above 60.
    struct Case
    {
        StepDialogMode mode;
        const char *title, *first, *second, *sound;
    } cases[] = {
        {StepDialogMode::StepUp, "ステップアップ！", "ステップ3へレベルアップ！", "素晴らしい！この調子で目標体重へゴー！",
         "good.wav"},
        {StepDialogMode::StepDown, "ステップダウン！", "ステップ3へダウン！", "体重が増えています。がんばって！", "bud.wav"},
        {StepDialogMode::TargetReached, "目標体重達成！", "目標体重60.0kgを達成しました！", "おめでとう！", "success.wav"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        player.calls.clear();
        const Seen seen = Run("IDD_DIET_STEPUP", int(c.mode), {"firstLine", "secondLine"}, "close");
        EXPECT_EQ(seen.title, QString::fromUtf8(c.title));
        EXPECT_EQ(seen.fields.at("firstLine"), QString::fromUtf8(c.first));
        EXPECT_EQ(seen.fields.at("secondLine"), QString::fromUtf8(c.second));
        EXPECT_EQ(player.calls, (QStringList{QStringLiteral("play ") + QLatin1String(c.sound), QStringLiteral("stop")}));
    }
    SetDialogHandler(QStringLiteral("IDD_DIET_STEPUP"), [](QDialog &dialog) {
        EXPECT_EQ(dialog.findChild<BmpDraw *>(QStringLiteral("picture"))->Text(), QStringLiteral("IDB_POCO_STEPUP2"));
        return 0;
    });
    CreateModalDialog(nullptr, QStringLiteral("IDD_DIET_STEPUP"), 1);
}

TEST_F(CoachingDialogs, EndDialogAsksBeforeTheProgramEnds)
{
    Diary().Header().mascot = 3;
    const Seen quit = Run("IDD_WLEND", 0, {"text"}, "quit");
    EXPECT_EQ(quit.title, QStringLiteral("ウェルログの終了"));
    EXPECT_EQ(quit.fields.at("text"), QStringLiteral("おつかれさまです。\nウェルログを終了します。"));
    EXPECT_EQ(quit.result, int(MsgResult::Yes));
    EXPECT_EQ(Run("IDD_WLEND", 0, {}, "cancel").result, int(MsgResult::No));
    // Closing the window keeps the program running.
    SetDialogHandler(QStringLiteral("IDD_WLEND"), [](QDialog &dialog) {
        EXPECT_EQ(dialog.findChild<ENDPOCO *>()->Text(), QStringLiteral("IDB_USAGI_END_1"));
        dialog.reject();
        return 0;
    });
    // A dialog closed without a button has to count as No, like the cancel button.
    EXPECT_EQ(CreateModalDialog(nullptr, QStringLiteral("IDD_WLEND")), int(MsgResult::No));
}

TEST(MascotAnimations, FramesByTick)
{
    TestEnv env;
    // Used up in this order, one digit for each SPORTPOCO made. The other animations must not take
    // one, or the exercises expected below would shift.
    env.Clock().SetDigits({4, 5, 7, 8, 9});
    struct Case
    {
        // A function and not a ready object, because the exercise is chosen on creation: the
        // animations have to be made in the loop, in table order.
        std::function<MascotAnimation *()> make;
        const char *name;
        int interval;
        QStringList frames;  // at creation, then after each tick
    } cases[] = {
        {[] { return new HANTEIPOCO(QStringLiteral("POCO"), 4); }, "HANTEIPOCO", 300,
         {"IDB_POCO_E_4_1", "IDB_POCO_E_4_2", "IDB_POCO_E_4_1", "IDB_POCO_E_4_2"}},
        {[] { return new ENDPOCO(QStringLiteral("INU")); }, "ENDPOCO", 500,
         {"IDB_INU_END_1", "IDB_INU_END_2", "IDB_INU_END_1", "IDB_INU_END_2"}},
        {[] { return new MEALPOCO(QStringLiteral("KUMA")); }, "MEALPOCO", 400,
         {"IDB_KUMA_M_1_1", "IDB_KUMA_M_1_2", "IDB_KUMA_M_1_3", "IDB_KUMA_M_1_1", "IDB_KUMA_M_1_2"}},
        // The digits 4, 5, 7, 8, 9 choose the exercises 1, 2, 2, 3, 3.
        {[] { return new SPORTPOCO(QStringLiteral("USAGI")); }, "SPORTPOCO", 400,
         {"IDB_USAGI_S_1_1", "IDB_USAGI_S_1_2", "IDB_USAGI_S_1_1"}},
        {[] { return new SPORTPOCO(QStringLiteral("USAGI")); }, "SPORTPOCO", 400, {"IDB_USAGI_S_2_1", "IDB_USAGI_S_2_2"}},
        {[] { return new SPORTPOCO(QStringLiteral("USAGI")); }, "SPORTPOCO", 400, {"IDB_USAGI_S_2_1"}},
        {[] { return new SPORTPOCO(QStringLiteral("USAGI")); }, "SPORTPOCO", 400, {"IDB_USAGI_S_3_1", "IDB_USAGI_S_3_2"}},
        {[] { return new SPORTPOCO(QStringLiteral("POCO")); }, "SPORTPOCO", 400, {"IDB_POCO_S_3_1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.frames.join(u' ').toStdString());
        // The animation has no parent, so the pointer owns it and removes it before the next case.
        std::unique_ptr<MascotAnimation> animation(c.make());
        EXPECT_EQ(animation->objectName(), QLatin1String(c.name));
        EXPECT_EQ(animation->IntervalMs(), c.interval);
        EXPECT_TRUE(animation->IsRunning());
        QStringList frames{animation->Text()};
        while (frames.size() < c.frames.size()) {
            animation->Tick();
            frames << animation->Text();
        }
        EXPECT_EQ(frames, c.frames);
    }
}

// The goal check of the diary window after a day was entered: the step dialog and the
// diet-end dialog as the diary's progress asks for them.
class GoalCheck : public ::testing::Test
{
protected:
    GoalCheck()
    {
        SetSoundPlayer(&player);
        RegisterCoachingDialogs();
        // An evaluation opened after a day is entered is ended at once, so it does not hold up the
        // goal dialogs these cases record.
        SetDialogHandler(QStringLiteral("IDD_HANTEI"), [](QDialog &) { return 0; });
        SetDialogHandler(QStringLiteral("IDD_DIET_STEPUP"), [this](QDialog &dialog) {
            steps << dialog.windowTitle() + QLatin1Char('/') + ShownText(dialog, "firstLine");
            return 0;
        });
        // The button is pressed because it decides what follows: restart leads on to the goal
        // pages, close does not.
        SetDialogHandler(QStringLiteral("IDD_GOAL_DIET"), [this](QDialog &dialog) {
            dietEnds << ShownText(dialog, "end") + QLatin1Char('/') + ShownText(dialog, "achievement");
            Click(dialog, "close");
            return 0;
        });
        // Nobody is asked about the goals while these cases run.
        SetDialogHandler(QStringLiteral("IDD_CORRECTION_TARGET"), [this](QDialog &) {
            ++goalPages;
            return 0;
        });
    }
    // Members are destroyed after this body, so the program lets go of the player while it still
    // exists.
    ~GoalCheck() override { SetSoundPlayer(nullptr); }

    void Open(std::vector<DayRecord> days)
    {
        world.AddUsers({{0, "山田"}});
        // The file has to be written before the user is opened, because the window gets its days
        // from it.
        WriteDiary(world.Env(), SampleHeader(0, "山田"), days);  // 70 to 60 kg until 2026-12-31
        under = OpenFirstUser(world);
    }
    // The day record dialog stores a day and the window follows.
    void Enter(const char *dateKey, double weight)
    {
        // Stands in for the record dialog by storing the day directly. Date and weight are
        // captured by reference, so the handler is valid only for the command run below; the next
        // call replaces it.
        SetDialogHandler(QStringLiteral("IDD_EDIT"),
                         [&](QDialog &) { return StoreDay(nullptr, Diary(), Day(dateKey, weight)); });
        under.window->RunCommand(cmd::Input);
    }
    // Read back from the file of record 0, so a flag changed only in memory would not pass.
    DiaryHeader Saved()
    {
        return DecodeDiaryFile(world.Env().ReadFile(QStringLiteral("0.DAT"))).header;
    }

    ShellWorld world{QDate(2026, 12, 20)};
    // Declared after world, so the window is destroyed while the world it was opened in still
    // exists.
    DiaryUnderTest under;
    RecordingSoundPlayer player;
    QStringList steps, dietEnds;
    int goalPages = 0;
};

TEST_F(GoalCheck, AJumpToTheTargetAnnouncesTheTargetOnly)
{
    Open({Day("20261201", 70.0), Day("20261202", 67.0)});  // step 1
    // 59.0 is past the target of 60 and skips the steps in between. The target dialog must come
    // alone, without a step-up for the same day.
    Enter("20261203", 59.0);
    EXPECT_EQ(steps, QStringList{QStringLiteral("目標体重達成！/目標体重60.0kgを達成しました！")});
    EXPECT_TRUE(dietEnds.isEmpty());
}

TEST_F(GoalCheck, AStepDownNamesTheStepReached)
{
    Open({Day("20261201", 70.0), Day("20261202", 62.0)});  // 80 %: step 3
    Enter("20261203", 64.5);                                // 55 %: step 2
    EXPECT_EQ(steps, QStringList{QStringLiteral("ステップダウン！/ステップ3へダウン！")});
    // 64.0 is 60 % and still step 2. An unchanged step is not announced, so the count stays at 1.
    Enter("20261204", 64.0);
    EXPECT_EQ(steps.size(), 1);
}

TEST_F(GoalCheck, TheDietEndsOnceOnThePlannedEndDate)
{
    Open({Day("20261201", 70.0), Day("20261202", 67.0)});
    // The clock of this world stands at 20 December throughout, so the end of the diet is judged
    // by the date of the day entered and not by today's.
    Enter("20261230", 66.0);  // the day before the end: two days to go
    EXPECT_TRUE(dietEnds.isEmpty());
    EXPECT_EQ(Saved().diet_end_shown, 0);

    // This is the end date itself, with 5 of the 10 kg lost, hence 50.0 %. The flag must reach
    // both the memory and the file, since it is what keeps the dialog from coming again.
    Enter("20261231", 65.0);
    EXPECT_EQ(dietEnds, QStringList{QStringLiteral("65.0kg (2026/12/31)/50.0％")});
    EXPECT_EQ(Diary().Header().diet_end_shown, 1);
    EXPECT_EQ(Saved().diet_end_shown, 1);
    EXPECT_EQ(player.calls.filter(QStringLiteral("goaldiet.wav")).size(), 1);

    // A later day is past the end date too; only the flag set before keeps the dialog away.
    Enter("20270101", 64.0);
    EXPECT_EQ(dietEnds.size(), 1);
    EXPECT_EQ(goalPages, 0);
}

TEST_F(GoalCheck, RestartOpensTheGoalsForANewDiet)
{
    Open({Day("20261201", 70.0)});
    SetDialogHandler(QStringLiteral("IDD_GOAL_DIET"), [](QDialog &dialog) {
        Click(dialog, "restart");
        return 0;
    });
    std::intptr_t mode = -1;
    // The maker of the dialog is replaced as well, because the parameter is passed to it and not
    // to the handler. The mode stays -1 if the goal pages do not open.
    RegisterDialog(QStringLiteral("IDD_CORRECTION_TARGET"), [&](QWidget *owner, std::intptr_t param) {
        mode = param;
        return new QDialog(owner);
    });
    SetDialogHandler(QStringLiteral("IDD_CORRECTION_TARGET"), [](QDialog &) { return 0; });
    // 5 January is already past the end date, so the end is noticed even when no day was entered
    // on the date itself.
    Enter("20270105", 61.0);
    EXPECT_EQ(mode, 2);  // the goal pages in restart mode
    // The maker refers to the local variable mode, so it must be taken out before the test
    // returns.
    RegisterDialog(QStringLiteral("IDD_CORRECTION_TARGET"), {});
}

// Pictures of the dialogs as the sample user sees them, for a look at their layout.
TEST_F(CoachingDialogs, Pictures)
{
    // Here the pictures are really drawn and not just compared by name, so they have to be
    // registered first.
    RegisterProgramPictures();
    env.WriteFile(QStringLiteral("DIETADVICE.DAT"),
                  QByteArray::fromStdString(Sj("夕食は寝る3時間前までに済ませると、体に脂肪がつきにくくなります。\r\n")));
    DayRecord day = FullDay();
    // With the targets of the sample header this is 92.5 % for meals, 80 % for exercise and 93.75
    // % for sleep. The mean of 88.75 gives the level 3 checked below.
    day.intake_kcal = 1850;
    day.exercise_kcal = 240;
    day.sleep_min = 450;
    day.weight = 64.0;
    Diary().Days() = {Day("20261201", 67.0), day};
    env.Clock().SetDigits({3});
    QDir().mkpath(QStringLiteral(WELLOG_SHOTS_DIR));
    const auto save = [](QDialog &dialog, const char *file) {
        // The dialogs are built but not shown, so they are fitted to their contents here before
        // being drawn into the picture.
        dialog.adjustSize();
        EXPECT_TRUE(dialog.grab().save(QStringLiteral(WELLOG_SHOTS_DIR "/") + QLatin1String(file)));
    };
    // Index 1 is the second day, the one with the figures set above.
    EvaluationDialog evaluation(nullptr, 1);
    EXPECT_EQ(evaluation.Evaluation().level, 3);
    save(evaluation, "evaluation.png");
    EndDialog end(nullptr);
    save(end, "end.png");
    StepDialog step(nullptr, StepDialogMode::StepUp);
    save(step, "step_up.png");
    DietEndDialog dietEnd(nullptr);
    save(dietEnd, "diet_end.png");
}

} // namespace
