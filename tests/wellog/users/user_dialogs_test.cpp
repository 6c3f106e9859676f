/*
 * Drives the user dialogs as a person would: the wizard for a new user, the amendment, item and
 * goal pages, and the lists that open, view and delete users. A test registers one handler per
 * dialog name and queues the expected messages with their answers, then calls the entry function,
 * which runs the handlers as its dialogs appear. The results are read back from the global diary
 * and from the files of a temporary environment. The dialogs and the diary outlive a test, so
 * handlers, message owner and diary have to be put back after it. Plain tests of the profile rules
 * stand in between.
 */
#include <functional>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include "controls/dialogs.h"
#include "controls/edit_controls.h"
#include "platform/file_faults.h"
#include "platform/text.h"
#include "support/dialog_controls.h"
#include "support/diary_fixture.h"
#include "support/test_env.h"
#include "tables/dbf.h"
#include "wellog/users/profile_rules.h"
#include "wellog/users/user_diary.h"
#include "wellog/users/user_search_dialog.h"
#include "wellog/users/user_wizard_dialog.h"

namespace {

// Types into a field as the keyboard does: a number field is emptied first (its first
// digit would replace the content anyway), a text field is given the text.
void Type(const QWidget &dialog, const char *name, const char *text)
{
    // Moving the focus here also leaves the field typed before, which is when a page completes a
    // year or works out an age. The last field typed therefore needs a further change of focus
    // before its effect can be checked.
    QLineEdit *field = Find<QLineEdit>(dialog, name);
    if (!field)
        return;
    // Focus changes reach the fields only in the active window.
    if (!dialog.isActiveWindow())
        QApplication::setActiveWindow(const_cast<QWidget *>(static_cast<const QWidget *>(&dialog)));
    field->setFocus();
    // Three ways of input. A number field is emptied and receives keys, so an empty text just
    // clears it. A time field takes its digits as keys over what it shows, "0800" giving 08:00.
    if (auto *number = qobject_cast<NumEdit *>(field)) {
        number->SetNumberText(QString());
        QTest::keyClicks(number, QString::fromUtf8(text));
    } else if (qobject_cast<TimeEdit *>(field)) {
        QTest::keyClicks(field, QString::fromUtf8(text));
    } else {
        // Clearing first makes the following setText a change even when the field already holds
        // the same text; otherwise textChanged would not be emitted.
        field->clear();
        field->setText(QString::fromUtf8(text));
    }
}

QString Text(const QWidget &dialog, const char *name)
{
    // Labels and edit fields share one namespace of object names here: a label is tried first,
    // then an edit field, and the result is empty when neither exists.
    if (auto *label = dialog.findChild<QLabel *>(QString::fromLatin1(name)))
        return label->text();
    if (auto *edit = Find<QLineEdit>(dialog, name))
        return edit->text();
    return {};
}

QString Focused(const QDialog &dialog)
{
    // QWidget::focusWidget remembers the child that was last given the focus, so this also works
    // when the window is not active.
    QWidget *focus = dialog.focusWidget();
    return focus ? focus->objectName() : QString();
}

QStringList Items(const QComboBox *box)
{
    QStringList items;
    // A null box gives an empty list, so a comparison fails instead of the test crashing.
    for (int i = 0; box && i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

QString U(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

std::string ShotsDir()
{
    // mkpath also succeeds when the folder exists, so this may be called before every picture.
    QDir().mkpath(QStringLiteral(WELLOG_SHOTS_DIR));
    return WELLOG_SHOTS_DIR;
}

void Shot(QDialog &dialog, const char *file)
{
    // The order matters: pending layout requests first, then the size that follows from them, then
    // the picture. Grabbed earlier, rows that were just shown or hidden could be cut off.
    QApplication::processEvents();  // pending layout requests of the rows
    dialog.adjustSize();
    const QString path = QStringLiteral("%1/%2").arg(QString::fromStdString(ShotsDir()), QString::fromLatin1(file));
    EXPECT_TRUE(dialog.grab().save(path)) << path.toStdString();
}

// Gives a test an environment with reference tables and an empty user table, plus a scripted owner
// that answers the messages. Message expectations must be queued before the entry function runs,
// in the order in which the clicks bring the messages up.
class UserDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // From here on the dialogs send their messages to this fixture's owner, so a test controls
        // the answers.
        RegisterUserDialogs(&owner);
        WriteReferenceTables(env);
        WriteUserTable(env, {});
        // The diary is global; a user left open by an earlier test would count as being edited
        // here.
        Diary().Reset();
    }
    void TearDown() override
    {
        ClearDialogHandlers();
        // Registered once more without an owner, because the scripted one dies with the fixture
        // and the dialogs must not keep a pointer to it.
        RegisterUserDialogs();
        Diary().Reset();
    }
    void On(const char *name, std::function<int(QDialog &)> handler)
    {
        // A later call for the same name takes the place of the earlier handler. Tests use this to
        // answer a dialog differently the second time.
        SetDialogHandler(QString::fromLatin1(name), std::move(handler));
    }
    // A wizard page that is filled (when fill is given) and left with "次へ".
    void Through(const char *name, std::function<void(QDialog &)> fill = {})
    {
        // The fill function is captured by value: the handler runs after Through has returned,
        // when its parameter no longer exists.
        On(name, [fill](QDialog &d) {
            if (fill)
                fill(d);
            Click(d, "next");
            return 0;
        });
    }
    // Opens a user of the table as the program does, without a password.
    void OpenUser(std::uint32_t record)
    {
        // The record is the position of the row in the table, counted from 0, and not the user
        // number: in OpenUsers, record 0 is user 1. A failed assertion leaves this helper but not
        // the calling test.
        ASSERT_TRUE(LoadUser(nullptr, Diary(), record));
    }

    TestEnv env;
    ScriptedOwner owner;
};

// The first page filled with a valid profile: 花子, born 20 May 1990, 155.0 cm.
void FillProfile(QDialog &d)
{
    // Sex and activity level are left at the page's own values, which register as sex 1 and level
    // 1. The suggested targets checked in the wizard tests depend on both, and on the age of 36
    // that this birthday gives on 16 December 2026.
    Type(d, "name", "花子");
    Type(d, "birthYear", "1990");
    Type(d, "birthMonth", "5");
    Type(d, "birthDay", "20");
    Type(d, "height", "155.0");
    Find<QRadioButton>(d, "mascot2")->click();
}

// ---------------------------------------------------------------------------------------

TEST_F(UserDialogs, WizardRegistersTheNewUserWithItsFileAndTableRow)
{
    // The four handlers form one walk through the wizard. What a page suggests depends on what the
    // pages before it were given, so the values checked later follow from the profile typed here.
    On("IDD_USER_REGISTRY", [](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), U("新規作成 1/4 - プロフィールの登録"));
        FillProfile(d);
        Type(d, "name", "花子　");  // a space typed after the name is not kept
        Type(d, "password", "Ab12cd");
        Type(d, "passwordConfirm", "Ab12cd");
        Shot(d, "wizard_1_profile.png");
        // The handler goes on after the click with the dialog object still there, which allows a
        // look at the fields of the closed page.
        Click(d, "next");
        // The page is closed: its password fields hold nothing any more.
        EXPECT_EQ(Text(d, "password") + Text(d, "passwordConfirm"), QString());
        return 0;
    });
    On("IDD_SET_ITEM", [](QDialog &d) {
        Find<QCheckBox>(d, "item1")->click();  // temperature off
        Shot(d, "wizard_2_items.png");
        Click(d, "next");
        return 0;
    });
    On("IDD_SET_TARGET", [](QDialog &d) {
        // 52.9 is the weight at a BMI of 22: 22 × 1.55 × 1.55 = 52.855, shown to one decimal. The
        // page offers the same figure as the target weight.
        EXPECT_EQ(Text(d, "bmiStandard"), U("48.1～ 57.6kg (52.9kg)"));
        EXPECT_EQ(Text(d, "targetWeight"), U("52.9"));
        Type(d, "weight", "60.0");
        Type(d, "targetWeight", "55.0");
        // The page starts at a loss of 3 % a month, and 3 % of 60.0 kg is 1.8 kg.
        EXPECT_EQ(Text(d, "monthlyLoss"), U("1.8kg"));
        EXPECT_EQ(Text(d, "remaining"), U("あと5.0kg"));
        // The first day counts as day one: 16 December plus 85 days is 11 March, hence 86 days.
        EXPECT_EQ(Text(d, "planDate"), U("2027/03/11 (86日間)"));
        // The three date fields are joined without padding, so 2027, 3 and 11 read 2027311. The
        // automatic date copies the end of the plan.
        EXPECT_EQ(Text(d, "targetYear") + Text(d, "targetMonth") + Text(d, "targetDay"), U("2027311"));
        EXPECT_EQ(Text(d, "dayCount"), U("86日間"));
        Shot(d, "wizard_3_target.png");
        Click(d, "next");
        return 0;
    });
    On("IDD_SET_TARGET2", [](QDialog &d) {
        // These are suggestions the page made by itself for a woman of 36 at level 1. Nothing but
        // the motto is typed, so they must register unchanged.
        EXPECT_EQ(Text(d, "targetBodyFat"), U("23.0"));
        EXPECT_EQ(Text(d, "targetIntake"), U("1600"));
        EXPECT_EQ(Text(d, "targetExercise"), U("100"));
        EXPECT_EQ(Text(d, "targetSleep"), U("08:00"));
        EXPECT_EQ(Text(d, "targetSteps"), U("5000"));
        EXPECT_EQ(Text(d, "bodyFatHint"), U("○ 標準体脂肪率は、20%～27%(女性:30歳以上)です。"));
        EXPECT_EQ(Text(d, "intakeHint"), U("○ 1日の摂取カロリーの目安は、1600kcalです。"));
        Type(d, "motto", "毎日歩く");
        Shot(d, "wizard_4_target2.png");
        Click(d, "register");
        return 0;
    });
    // The question appears when "register" is clicked on the last page; nothing is written before
    // it is answered with yes.
    owner.Expect(MsgResult::Yes, "「花子」さんを新規登録します。\n\nよろしいですか？", "新規登録の確認");

    ASSERT_EQ(RunNewUserWizard(nullptr), 1);
    EXPECT_TRUE(owner.AllAnswered());

    // The expected header is built field by field and compared with the file as bytes. A field
    // left out here counts as its default, so a new header field with another registered value has
    // to be added to this list.
    DiaryHeader expected;
    expected.user_number = 0;
    SetFieldText(expected.user_name, U("花子"));
    SetFieldBytes(expected.password, "Ab12cd");
    // On 16 December 2026 the birthday of 20 May has passed, so 2026 − 1990 = 36 needs no
    // correction.
    expected.birth_year = 1990, expected.birth_month = 5, expected.birth_day = 20, expected.age = 36;
    expected.sex = 1, expected.height_cm = 155.0, expected.activity_level = 1, expected.mascot = 2;
    expected.item_body_fat = 1, expected.item_temperature = 0, expected.item_condition = 1, expected.item_sleep = 1;
    expected.item_steps = 1, expected.item_meals = 1, expected.item_exercise = 1;
    expected.start_year = 2026, expected.start_month = 12, expected.start_day = 16;
    expected.end_year = 2027, expected.end_month = 3, expected.end_day = 11, expected.period_days = 86;
    // Both are choices and not amounts: loss choice 2 stands for 3 % a month and period choice 2
    // for 90 days.
    expected.plan_loss_choice = 2, expected.plan_period_choice = 2;
    expected.start_weight = 60.0, expected.initial_weight = 60.0, expected.target_weight = 55.0;
    expected.target_body_fat = 23.0, expected.target_intake_kcal = 1600, expected.target_exercise_kcal = 100;
    // Sleep is stored in minutes: the 08:00 of the page is 8 × 60 = 480.
    expected.target_sleep_min = 480, expected.target_steps = 5000;
    SetFieldText(expected.message, U("毎日歩く"));
    EXPECT_EQ(env.ReadFile(QStringLiteral("0.DAT")), EncodeDiaryFile(expected, {}));

    std::vector<std::uint8_t> row;
    ASSERT_EQ(ReadDBFRecord(nullptr, UserTableName(), 0, row), DBFRead::Live);
    std::string name = Sj("花子");
    // The row has 35 bytes: the number right-aligned in five, then the name filled up with blanks
    // to 30. resize counts bytes, not characters, which is what a fixed field needs.
    name.resize(30, ' ');
    EXPECT_EQ(std::string(row.begin(), row.end()), "    0" + name);
    EXPECT_EQ(ReadUserTable()->size(), 1u);
    // Registering also opens the new user, so the wizard leaves the program with this diary
    // loaded.
    EXPECT_TRUE(Diary().IsOpen());
    EXPECT_EQ(FieldText(Diary().Header().user_name), U("花子"));
}

// For the active the page suggests no exercise goal, and that suggestion registers.
TEST_F(UserDialogs, TheSuggestedExerciseGoalOfTheActiveRegisters)
{
    On("IDD_USER_REGISTRY", [](QDialog &d) {
        FillProfile(d);
        auto *activity = Find<QComboBox>(d, "activity");
        // The entry is looked up by its text because the list is shortened for some ages, and a
        // fixed position could then mean another level.
        activity->setCurrentIndex(activity->findText(U("適度")));
        Click(d, "next");
        return 0;
    });
    Through("IDD_SET_ITEM");
    Through("IDD_SET_TARGET", [](QDialog &d) {
        Type(d, "weight", "60.0");
        Type(d, "targetWeight", "55.0");
    });
    On("IDD_SET_TARGET2", [](QDialog &d) {
        EXPECT_EQ(Text(d, "exerciseHint"), U("○ 1日の運動は足りています。"));
        // Zero is a valid goal for exercise, unlike for steps, where the last page refuses it. The
        // page must therefore accept its own suggestion here.
        EXPECT_EQ(Text(d, "targetExercise"), U("0"));
        Type(d, "motto", "毎日歩く");
        Click(d, "register");
        return 0;
    });
    owner.Expect(MsgResult::Yes, "「花子」さんを新規登録します。\n\nよろしいですか？", "新規登録の確認");
    ASSERT_EQ(RunNewUserWizard(nullptr), 1);
    EXPECT_TRUE(owner.AllAnswered());
    EXPECT_EQ(Diary().Header().activity_level, 2);
    EXPECT_EQ(Diary().Header().target_exercise_kcal, 0);
}

TEST_F(UserDialogs, GoingBackFromTheLastPageKeepsWhatWasTyped)
{
    // Tells the two visits of pages 3 and 4 apart. The walk is 1, 2, 3, 4, back to 3, then 4
    // again, where it is cancelled.
    int visits = 0;
    On("IDD_USER_REGISTRY", [&](QDialog &d) {
        if (visits == 0)
            FillProfile(d);
        else
            EXPECT_EQ(Text(d, "name"), U("花子"));
        Click(d, "next");
        return 0;
    });
    Through("IDD_SET_ITEM");
    On("IDD_SET_TARGET", [&](QDialog &d) {
        if (visits == 0) {
            Type(d, "weight", "60.0");
            Type(d, "targetWeight", "55.0");
        } else {
            // A page built anew from suggestions would show 52.9 as the target weight; 55.0 proves
            // that the typed values came back, and the plan with them.
            EXPECT_EQ(Text(d, "weight"), U("60.0"));
            EXPECT_EQ(Text(d, "targetWeight"), U("55.0"));
            EXPECT_EQ(Text(d, "planDate"), U("2027/03/11 (86日間)"));
        }
        Click(d, "next");
        return 0;
    });
    On("IDD_SET_TARGET2", [&](QDialog &d) {
        if (visits == 0) {
            Type(d, "targetSteps", "8000");
            Type(d, "motto", "毎日歩く");
            // Counted before the click, so that page 3 already finds the second visit when it
            // opens.
            ++visits;
            Click(d, "back");  // back to page 3, which goes on to page 4 again
            return 0;
        }
        // 8000 instead of the suggested 5000 shows that going back and forth does not fill in the
        // suggestions again. The body fat was not typed and keeps the suggestion of the first
        // visit.
        EXPECT_EQ(Text(d, "targetSteps"), U("8000"));
        EXPECT_EQ(Text(d, "motto"), U("毎日歩く"));
        EXPECT_EQ(Text(d, "targetBodyFat"), U("23.0"));
        return 0;  // cancelled: nothing registered
    });
    // A cancelled wizard leaves neither a diary file nor an open diary, however many pages were
    // filled.
    EXPECT_EQ(RunNewUserWizard(nullptr), 0);
    EXPECT_FALSE(env.Exists(QStringLiteral("0.DAT")));
    EXPECT_FALSE(Diary().IsOpen());
}

// A check of a page: what is typed, the message it shows and the field it focuses.
struct CheckCase
{
    // Object name of the field and its text, typed in this order. The order can matter, because
    // leaving one field may change another, as a birth year does with the age.
    std::vector<std::pair<const char *, const char *>> typed;
    const char *message;
    const char *focus;
};

// Each case: what is typed over a valid profile, the message shown and the field focused.
TEST_F(UserDialogs, ProfilePageValidatesInOrderWithMessageAndFocus)
{
    // One registered name is needed for the case of a duplicate.
    WriteUserTable(env, {{0, "太郎"}});
    using Case = CheckCase;
    // A page stops at its first failing check, so a case with two faults must show the message of
    // the earlier one: the empty name wins over the year 1800. Values lie just outside the limits,
    // such as 1899 and 2027 for 1900 to 2026. February 2004 has 29 days, a leap year. The age is
    // asked for when the year is empty, since no birthday can supply it.
    const Case cases[] = {
        {{{"name", ""}, {"birthYear", "1800"}}, "名前を入力してください。", "name"},
        {{{"name", "太郎"}}, "「太郎」さんはすでに登録されています。新規登録できません。\n名前を変更してください。", "name"},
        {{{"birthYear", "1899"}}, "誕生日の年は1900～2026年の間で入力してください。", "birthYear"},
        {{{"birthYear", "2027"}}, "誕生日の年は1900～2026年の間で入力してください。", "birthYear"},
        {{{"birthMonth", "13"}}, "誕生日の月は1～12月を入力してください。", "birthMonth"},
        {{{"birthYear", "2004"}, {"birthMonth", "2"}, {"birthDay", "30"}}, "誕生日の日は1～29日を入力してください。", "birthMonth"},
        {{{"birthYear", ""}, {"age", ""}}, "年齢を入力してください。", "age"},
        {{{"birthYear", ""}, {"age", "101"}}, "年齢は100歳以下で入力してください。", "age"},
        {{{"height", ""}}, "身長を入力してください。", "height"},
        {{{"height", "99.9"}}, "身長は100.0～250.0cmで入力してください。", "height"},
        {{{"password", "abcd"}}, "確認用パスワードを入力してください。", "passwordConfirm"},
        {{{"passwordConfirm", "abcd"}}, "パスワードを入力してください。", "password"},
        {{{"password", "abcd"}, {"passwordConfirm", "abce"}},
         "パスワードと確認用パスワードが一致しません。\nパスワードと確認用パスワードは同じパスワードを入力してください。", "password"},
        {{{"password", "abc"}, {"passwordConfirm", "abc"}}, "パスワードは半角英数4文字以上で入力してください。", "password"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        // A new owner for each case keeps the messages apart, so that the count below is that of a
        // single case. It must be registered before the wizard runs, in place of the owner of the
        // previous round.
        ScriptedOwner messages;
        messages.Expect(MsgResult::Ok, c.message, "プロフィールの登録");
        RegisterUserDialogs(&messages);
        QString focus;
        On("IDD_USER_REGISTRY", [&](QDialog &d) {
            // The valid profile goes in first and the case on top of it, which leaves the typed
            // values as the sole reason for a refusal.
            FillProfile(d);
            for (auto [field, text] : c.typed)
                Type(d, field, text);
            Click(d, "next");
            // Read after the refused click, while the page is still open. Returning then cancels
            // the wizard, which gives the 0 expected below.
            focus = Focused(d);
            return 0;
        });
        EXPECT_EQ(RunNewUserWizard(nullptr), 0);
        EXPECT_TRUE(messages.AllAnswered());
        EXPECT_EQ(focus, QString::fromLatin1(c.focus));
        // An assertion and not an expectation, because the next line reads the first element.
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].message.icon, MsgIcon::Information);
    }
}

TEST(ProfileRules, TwoDigitBirthYearsAgesAndActivityLists)
{
    TestEnv env(QDate(2007, 6, 1));
    // A two-digit year is placed in the current century unless that lies in the future: in 2007, 7
    // becomes 2007 but 8 becomes 1908. In 1999 the 7 already falls back to 1907.
    EXPECT_EQ(ExpandBirthYear(45, 2, 2007), 1945);
    EXPECT_EQ(ExpandBirthYear(7, 2, 2007), 2007);
    EXPECT_EQ(ExpandBirthYear(8, 2, 2007), 1908);
    EXPECT_EQ(ExpandBirthYear(7, 2, 1999), 1907);
    EXPECT_EQ(AgeOnToday(1945, 6, 1), 62);
    EXPECT_EQ(AgeOnToday(1945, 6, 2), 61);  // birthday still ahead this year
    // Born one day after today: there is no age, which is different from an age of 0.
    EXPECT_EQ(AgeOnToday(2007, 6, 2), std::nullopt);
    // Children and the old get shorter lists, and they drop different entries: at 10 the lowest
    // level is missing, at 75 the highest. An age of 0 gets all four.
    EXPECT_EQ(ActivityLevelsForAge(10), QStringList({U("やや低い"), U("適度")}));
    EXPECT_EQ(ActivityLevelsForAge(75), QStringList({U("低い"), U("やや低い"), U("適度")}));
    EXPECT_EQ(ActivityLevelsForAge(0).size(), 4);
    // A position beyond the end of the shorter list moves to its last entry: 3 becomes 2 in a list
    // of three, and 2 becomes 1 in a list of two.
    EXPECT_EQ(FitActivityPosition(3, 75), 2);
    EXPECT_EQ(FitActivityPosition(2, 10), 1);
    EXPECT_EQ(BmiStandardText(155.0), U("48.1～ 57.6kg (52.9kg)"));
    const DietPlan plan = ComputeDietPlan(60, 55, 2);
    EXPECT_NEAR(plan.monthlyLoss, 1.8, 1e-9);
    EXPECT_EQ(plan.days, 86);
    // A target equal to the weight leaves nothing to lose, so there is no plan.
    EXPECT_FALSE(ComputeDietPlan(60, 60, 2).valid);
    // The loss is taken from the remaining weight each month: 60 × 0.97 × 0.97 × 0.97 = 54.76,
    // rounded to 54.8. Three times a fixed 1.8 kg would give 54.6.
    EXPECT_NEAR(RoundTenth(PeriodTarget(60, 2, 2)), 54.8, 1e-9);
}

TEST(ProfileRules, StandardTargetsBySexAgeAndActivity)
{
    TestEnv env;
    WriteReferenceTables(env);
    struct Case
    {
        int sex, age, level;
        double bodyFat;
        int exercise, intake;
        const char *exerciseHint;
    };
    // The ages 29 and 30 stand on both sides of the limit at which the standards change. Where the
    // sentence names a range the goal is its middle, 250 for 200 to 300 and 150 for 100 to 200;
    // where exercise is already sufficient the goal is 0.
    const Case cases[] = {
        {0, 29, 0, 17.0, 250, 2000, "○ 1日の運動消費カロリーの目安は、200～300kcalです。"},
        {0, 30, 1, 20.0, 150, 1900, "○ 1日の運動消費カロリーの目安は、100～200kcalです。"},
        {0, 40, 3, 20.0, 0, 2100, "○ 1日の運動は足りています。"},
        {1, 29, 0, 20.0, 150, 1700, "○ 1日の運動消費カロリーの目安は、100～200kcalです。"},
        {1, 30, 1, 23.0, 100, 1600, "○ 1日の運動消費カロリーの目安は、100kcalです。"},
        {1, 45, 2, 23.0, 0, 1700, "○ 1日の運動は足りています。"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.sex << " " << c.age << " " << c.level);
        DiaryHeader h;
        h.sex = std::uint8_t(c.sex), h.age = c.age, h.activity_level = std::uint8_t(c.level);
        const StandardTargets t = StandardTargetsOf(h);
        EXPECT_EQ(t.bodyFat, c.bodyFat);
        EXPECT_EQ(t.exercise, c.exercise);
        EXPECT_EQ(t.exerciseHint, U(c.exerciseHint));
        EXPECT_EQ(t.intake, c.intake);
        EXPECT_EQ(t.intakeHint, QStringLiteral("○ 1日の摂取カロリーの目安は、%1kcalです。").arg(c.intake));
        EXPECT_EQ(t.sleepMinutes, 480);
        EXPECT_EQ(t.steps, 5000);
    }
    // An untouched header has sex 0 and age 0 and therefore falls into the group of men under 30.
    EXPECT_EQ(StandardTargetsOf(DiaryHeader{}).bodyFatHint, U("○ 標準体脂肪率は、14%～20%(男性:30歳未満)です。"));
    // Without a line of the energy requirement table the intake stays as it is.
    env.WriteFile(QStringLiteral("日本所要.DBF"), QByteArray());
    // The emptied table takes effect at the next call. No value differs from a value of 0: the
    // caller can tell that it has nothing to suggest.
    EXPECT_EQ(StandardTargetsOf(DiaryHeader{}).intake, std::nullopt);
    EXPECT_TRUE(StandardTargetsOf(DiaryHeader{}).intakeHint.isEmpty());
}

// Runs without the fixture because it needs another date for today, June 2007. It therefore
// registers the dialogs itself and has to undo that at its end.
TEST(ProfilePage, BirthYearsAndAgeGroups)
{
    TestEnv env(QDate(2007, 6, 1));
    ScriptedOwner owner;
    RegisterUserDialogs(&owner);
    WriteReferenceTables(env);
    WriteUserTable(env, {});
    SetDialogHandler(QStringLiteral("IDD_USER_REGISTRY"), [](QDialog &d) {
        Type(d, "birthYear", "45");
        Type(d, "birthMonth", "12");
        Type(d, "birthDay", "1");
        // Leaves the day field. The year is completed and the age worked out at such a change of
        // focus, not while typing.
        Find<QWidget>(d, "sex")->setFocus();
        EXPECT_EQ(Text(d, "birthYear"), U("1945"));
        // On 1 June 2007 the birthday of 1 December is still ahead: 2007 − 1945 = 62, less one.
        EXPECT_EQ(Text(d, "age"), U("61"));
        Type(d, "birthYear", "07");
        Type(d, "birthMonth", "1");
        Find<QWidget>(d, "sex")->setFocus();
        // 2007 is not in the future, so "07" stays in this century, and a child born in January is
        // 0 years old.
        EXPECT_EQ(Text(d, "birthYear"), U("2007"));
        EXPECT_EQ(Text(d, "age"), U("0"));
        // Without a birth year the age is no longer derived from the birthday, and the typed age
        // decides which activity levels are offered.
        Type(d, "birthYear", "");
        Type(d, "age", "10");
        Find<QWidget>(d, "sex")->setFocus();
        EXPECT_EQ(Items(Find<QComboBox>(d, "activity")), QStringList({U("やや低い"), U("適度")}));
        Type(d, "age", "75");
        Find<QWidget>(d, "sex")->setFocus();
        EXPECT_EQ(Items(Find<QComboBox>(d, "activity")), QStringList({U("低い"), U("やや低い"), U("適度")}));
        return 0;
    });
    RunNewUserWizard(nullptr);
    // Both steps must come before the function ends, because the registered owner is a local
    // variable.
    ClearDialogHandlers();
    RegisterUserDialogs();
}

// Follows one page through a series of states, each built on the one before: no weight, a proposed
// target, an impossible target and a date typed by hand.
TEST_F(UserDialogs, PeriodProposalAndItsRefusals)
{
    Through("IDD_USER_REGISTRY", FillProfile);
    Through("IDD_SET_ITEM");
    On("IDD_SET_TARGET", [](QDialog &d) {
        Click(d, "usePeriod");  // no weight yet
        Type(d, "weight", "60.0");
        // The proposal works from the period to the weight: three months at 3 % take 60.0 kg to
        // 54.8 kg. The 90 days end on 15 March, since 16 December counts as the first.
        Click(d, "usePeriod");  // 90 days at 3 %
        EXPECT_EQ(Text(d, "targetWeight"), U("54.8"));
        EXPECT_EQ(Text(d, "planDate"), U("2027/03/15 (90日間)"));
        // A target not below the weight empties the plan and, computed automatically, the date.
        Type(d, "targetWeight", "61.0");
        // Joining the texts checks several fields at once: the sum is empty only if all of them
        // are.
        EXPECT_EQ(Text(d, "remaining") + Text(d, "monthlyLoss") + Text(d, "planDate"), QString());
        EXPECT_EQ(Text(d, "targetYear") + Text(d, "targetMonth") + Text(d, "targetDay") + Text(d, "dayCount"), QString());
        Click(d, "next");
        // The refused click leaves the page open, so the test can carry on with it.
        EXPECT_EQ(Focused(d), QStringLiteral("targetWeight"));
        // Typed by hand, the date stays as typed while the plan follows the weights.
        Find<QCheckBox>(d, "autoDate")->click();
        Type(d, "targetYear", "2027");
        Type(d, "targetMonth", "6");
        Type(d, "targetDay", "1");
        Type(d, "targetWeight", "55.0");
        EXPECT_EQ(Text(d, "planDate"), U("2027/03/11 (86日間)"));
        // The plan still ends on 11 March while the date fields keep 1 June: with the automatic
        // date off, the two are independent.
        EXPECT_EQ(Text(d, "targetYear") + Text(d, "targetMonth") + Text(d, "targetDay"), U("202761"));
        // Counted from 16 December to 1 June with both ends included: 167 days later, 168 days in
        // all.
        EXPECT_EQ(Text(d, "dayCount"), U("168日間"));
        return 0;
    });
    const char *caption = "ダイエット期間から目標体重を決める";
    owner.Expect(MsgResult::Ok, "現在の体重を20kg以上で入力してください。", caption)
        .Expect(MsgResult::Yes, "90日間ダイエット(１ヶ月3.0％減量)で目標体重を入力します。\n\nよろしいですか？", caption)
        .Expect(MsgResult::Ok, "本日の体重より軽い目標体重を入力してください。", "目標体重を決める");
    EXPECT_EQ(RunNewUserWizard(nullptr), 0);
    EXPECT_TRUE(owner.AllAnswered());
}

// The goal pages' checks in their order: each case types over valid values, and the
// message names the field that gets the focus.
TEST_F(UserDialogs, GoalPagesValidateInOrderWithMessageAndFocus)
{
    using Case = CheckCase;
    // The first case breaks both weights and must name today's weight, which is checked first. A
    // target equal to the weight is refused as well: it has to be lower, not merely no higher.
    const Case weights[] = {
        {{{"weight", "19.9"}, {"targetWeight", "10.0"}}, "本日の体重を20～200kgで入力してください。", "weight"},
        {{{"weight", "200.1"}}, "本日の体重を20～200kgで入力してください。", "weight"},
        {{{"targetWeight", "19.9"}}, "目標体重を20～200kgで入力してください。", "targetWeight"},
        {{{"targetWeight", "60.0"}}, "本日の体重より軽い目標体重を入力してください。", "targetWeight"},
    };
    // The first and third cases hold two faults each and expect the message of the earlier field.
    // Sleep of 00:00 and 0 steps count as no goal at all.
    const Case targets[] = {
        {{{"targetBodyFat", "9.9"}, {"targetIntake", "999"}}, "目標体脂肪率は10～50％で入力してください。", "targetBodyFat"},
        {{{"targetIntake", "5001"}}, "目標摂取カロリーは1000～5000kcalで入力してください。", "targetIntake"},
        {{{"targetSleep", "0000"}, {"targetSteps", "0"}}, "目標睡眠時間を入力してください。", "targetSleep"},
        {{{"targetSteps", "0"}}, "目標歩数を入力してください。", "targetSteps"},
        {{{"motto", ""}}, "目標達成への「メッセージ」を入力してください。", "motto"},
    };
    // Puts valid values into all the fields before it types the case, so that no fault of the
    // previous case remains. The list of valid values ends with a null name.
    const auto check = [](QDialog &d, const Case &c, const char *valid[][2], const char *button) {
        SCOPED_TRACE(c.message);
        for (int i = 0; valid[i][0]; ++i)
            Type(d, valid[i][0], valid[i][1]);
        for (auto [field, text] : c.typed)
            Type(d, field, text);
        Click(d, button);
        // A refused page stays open, which is why all the cases can run within one visit.
        EXPECT_EQ(Focused(d), QString::fromLatin1(c.focus));
    };
    Through("IDD_USER_REGISTRY", FillProfile);
    Through("IDD_SET_ITEM");
    On("IDD_SET_TARGET", [&](QDialog &d) {
        static const char *valid[][2] = {{"weight", "60.0"}, {"targetWeight", "55.0"}, {nullptr, nullptr}};
        for (const Case &c : weights)
            check(d, c, valid, "next");
        // The last case leaves an invalid target behind; valid weights are needed to get to the
        // next page.
        Type(d, "weight", "60.0");
        Type(d, "targetWeight", "55.0");
        Click(d, "next");
        return 0;
    });
    On("IDD_SET_TARGET2", [&](QDialog &d) {
        static const char *valid[][2] = {{"targetBodyFat", "23.0"}, {"targetIntake", "1600"}, {"targetExercise", "100"},
                                         {"targetSleep", "0800"},   {"targetSteps", "5000"},  {"motto", "毎日歩く"},
                                         {nullptr, nullptr}};
        for (const Case &c : targets)
            check(d, c, valid, "register");
        return 0;
    });
    // The owner expects messages in one sequence, so the two lists are queued in the order in
    // which the pages run through them.
    for (const Case &c : weights)
        owner.Expect(MsgResult::Ok, c.message, "目標体重を決める");
    for (const Case &c : targets)
        owner.Expect(MsgResult::Ok, c.message, "目標を決める");
    EXPECT_EQ(RunNewUserWizard(nullptr), 0);
    EXPECT_TRUE(owner.AllAnswered());
}

// Each case: the field, what is typed first (nothing: the page's own value), the spin
// steps taken and the text the field shows then.
struct SpinCase
{
    const char *field;
    // Null leaves the field as it is, while an empty text empties it: the first steps from the
    // page's own value, the second from the value that the spin assumes for an empty field.
    const char *typed;
    int steps;
    const char *shown;
};

void StepSpins(QDialog &d, std::initializer_list<SpinCase> cases)
{
    for (const SpinCase &c : cases) {
        SCOPED_TRACE(c.field);
        if (c.typed)
            Type(d, c.field, c.typed);
        // A spin carries the name of its field with "Spin" added; a new number field has to follow
        // this to be tested here.
        auto *spin = Find<QSpinBox>(d, (std::string(c.field) + "Spin").c_str());
        // A failed assertion ends this helper and skips its remaining cases, but the calling
        // handler goes on.
        ASSERT_TRUE(spin);
        EXPECT_EQ(spin->focusPolicy(), Qt::NoFocus);
        // stepBy does what the arrows do, without a mouse click; a negative count steps down.
        spin->stepBy(c.steps);
        EXPECT_EQ(Text(d, c.field), U(c.shown));
    }
}

TEST_F(UserDialogs, NumberFieldsStepWithTheirSpinsWithinTheirRanges)
{
    On("IDD_USER_REGISTRY", [](QDialog &d) {
        // An empty field has its own starting point: the year goes to 1981, the day to 2, the
        // height to 0.3 after three steps of 0.1. At the ends of the range the value stands still.
        // The spin of the height goes below the 100.0 cm that the page accepts, so a stepped value
        // still has to pass the check of the page.
        StepSpins(d, {{"birthYear", "", 1, "1981"},
                      {"birthYear", "1900", -1, "1900"},
                      {"birthMonth", "12", 1, "12"},
                      {"birthDay", "", 1, "2"},
                      {"age", "100", 1, "100"},
                      {"height", "155.0", 1, "155.1"},
                      {"height", "", 3, "0.3"}});
        // A spin does not take the focus: the age follows the birthday it sets.
        StepSpins(d, {{"birthYear", "2000", 0, "2000"}, {"birthMonth", "1", 0, "1"}, {"birthDay", "2", -1, "1"}});
        EXPECT_EQ(Text(d, "age"), U("26"));
        // Replaces the values left by the steps, some of which the page would refuse.
        FillProfile(d);
        Click(d, "next");
        return 0;
    });
    On("IDD_SET_ITEM", [](QDialog &d) {
        Find<QCheckBox>(d, "item0")->click();  // body fat off: its target and spin are off
        Click(d, "next");
        return 0;
    });
    On("IDD_SET_TARGET", [](QDialog &d) {
        // Two steps down from 60.0 make 59.8. Five steps from 199.9 would pass the limit and stop
        // at 200.0.
        StepSpins(d, {{"weight", "60.0", -2, "59.8"},
                      {"targetWeight", "199.9", 5, "200.0"},
                      {"targetYear", "2026", -1, "2026"},
                      {"targetDay", "31", 1, "31"}});
        Type(d, "weight", "60.0");
        Type(d, "targetWeight", "55.0");
        Click(d, "next");
        return 0;
    });
    On("IDD_SET_TARGET2", [](QDialog &d) {
        // The size of a step depends on the field: 10 for the steps walked and one minute for
        // sleep, so 30 steps turn 08:00 into 08:30. The spin of the intake reaches 9999 although
        // the page registers no more than 5000.
        StepSpins(d, {{"targetSteps", nullptr, 1, "5010"},
                      {"targetSteps", "99990", 1, "99990"},
                      {"targetSleep", nullptr, 30, "08:30"},
                      {"targetIntake", "9999", 1, "9999"}});
        // The item switched off on page 2 has no goal: its field stays empty and its spin is
        // disabled.
        EXPECT_FALSE(Find<QSpinBox>(d, "targetBodyFatSpin")->isEnabled());
        EXPECT_TRUE(Text(d, "targetBodyFat").isEmpty());
        return 0;
    });
    EXPECT_EQ(RunNewUserWizard(nullptr), 0);
}

TEST_F(UserDialogs, TargetButtonsAskBeforeTheyFillTheTargets)
{
    // Steers three rounds. In round 0 the buttons are tried and page 4 goes back; in round 1 the
    // goal page goes back further; in round 2 the items are changed and the wizard runs forward
    // again.
    int visit = 0;
    Through("IDD_USER_REGISTRY", FillProfile);
    On("IDD_SET_ITEM", [&](QDialog &d) {
        if (visit == 2) {
            // These are the items that have a goal. The remaining two stay on, so items are still
            // selected but there is no standard target to fill in.
            for (const char *goalItem : {"item0", "item3", "item4", "item5", "item6"})
                Find<QCheckBox>(d, goalItem)->click();
        }
        Click(d, "next");
        return 0;
    });
    On("IDD_SET_TARGET2", [&](QDialog &d) {
        if (visit == 0) {
            // Values different from the standard ones, so that it shows whether a declined
            // question left them alone.
            Type(d, "targetBodyFat", "30.0");
            Type(d, "targetIntake", "2500");
            Type(d, "targetSteps", "12000");
            Click(d, "standard");  // declined
            EXPECT_EQ(Text(d, "targetIntake"), U("2500"));
            Click(d, "standard");
            // One agreement fills all five goals, including those that were not typed over.
            EXPECT_EQ(Text(d, "targetBodyFat") + Text(d, "targetIntake") + Text(d, "targetExercise") +
                          Text(d, "targetSleep") + Text(d, "targetSteps"),
                      U("23.0") + U("1600") + U("100") + U("08:00") + U("5000"));
            ++visit;
            Click(d, "back");  // to the goals, then to the input items
            return 0;
        }
        Click(d, "standard");  // no item with a goal left
        return 0;
    });
    // The goal page goes on at first, then back to the input items.
    On("IDD_SET_TARGET", [&](QDialog &d) {
        if (visit == 0) {
            // 50.0 differs from the BMI weight, so the declined and the accepted question lead to
            // different texts.
            Type(d, "targetWeight", "50.0");
            Click(d, "useBmi");  // declined
            EXPECT_EQ(Text(d, "targetWeight"), U("50.0"));
            Click(d, "useBmi");
            EXPECT_EQ(Text(d, "targetWeight"), U("52.9"));
            Type(d, "weight", "60.0");
            Click(d, "next");
        } else if (visit == 1) {
            // Raised before going back, so that the page of the items finds round 2 when it opens.
            ++visit;
            Click(d, "back");
        } else {
            Click(d, "next");
        }
        return 0;
    });
    const char *weightCaption = "目標体重を決める";
    // Each button asks before it overwrites anything, first answered no and then yes. The last
    // message comes without a question, as there is nothing to fill in.
    owner.Expect(MsgResult::No, "目標体重にBMI標準体重(52.9kg)を入力します。\n\nよろしいですか？", weightCaption)
        .Expect(MsgResult::Yes, "目標体重にBMI標準体重(52.9kg)を入力します。\n\nよろしいですか？", weightCaption)
        .Expect(MsgResult::No, "各項目に標準目標値を入力します。\n\nよろしいですか？", "目標を決める")
        .Expect(MsgResult::Yes, "各項目に標準目標値を入力します。\n\nよろしいですか？", "目標を決める")
        .Expect(MsgResult::Ok,
                "標準目標を設定できる入力項目がありません。\n２つ前の画面に戻って入力項目を選択してください。",
                "標準目標の入力");
    EXPECT_EQ(RunNewUserWizard(nullptr), 0);
    EXPECT_TRUE(owner.AllAnswered());
}

// ---------------------------------------------------------------------------------------

class OpenUsers : public UserDialogs
{
protected:
    void SetUp() override
    {
        // Must come first: the base writes an empty user table, which would wipe out the rows
        // written below.
        UserDialogs::SetUp();
        // The numbers start at 1, so record 0 belongs to 1.DAT. The second name begins with the
        // first, which matters to searching and to deleting.
        WriteUserTable(env, {{1, "山田"}, {2, "山田花子"}, {3, "鈴木"}});
        DiaryHeader yamada = SampleHeader(1, "山田");
        // The other two users have no password and open without a question.
        SetFieldBytes(yamada.password, "Secret1");
        WriteDiary(env, yamada, {Day("20261201")});
        WriteDiary(env, SampleHeader(2, "山田花子"), {});
        WriteDiary(env, SampleHeader(3, "鈴木"), {});
    }
};

TEST_F(OpenUsers, AmendingRemovesOrRefusesThePassword)
{
    OpenUser(0);
    On("IDD_USER_AMEND", [](QDialog &d) {
        // The page says that there is a password but does not show it.
        EXPECT_EQ(Text(d, "passwordState"), U("★パスワードは設定されています。"));
        Shot(d, "amend_profile.png");
        // A password that is too short is refused and the page stays open. Typing empty texts into
        // both fields then removes the password; leaving the fields alone would keep it, as a
        // later test shows.
        Type(d, "password", "abc");
        Type(d, "passwordConfirm", "abc");
        Click(d, "register");
        Type(d, "password", "");
        Type(d, "passwordConfirm", "");
        Click(d, "register");
        return 0;
    });
    owner.Expect(MsgResult::Ok, "パスワードは半角英数4文字以上で入力してください。", "ユーザー情報の修正")
        .Expect(MsgResult::Yes, "「山田」さんを修正登録します。\n\nよろしいですか？", "ユーザー情報の修正登録");
    EXPECT_EQ(RunProfileAmendment(nullptr), 1);
    EXPECT_TRUE(owner.AllAnswered());
    EXPECT_TRUE(FieldBytes(Diary().Header().password).empty());
    const DiaryFileContent file = DecodeDiaryFile(env.ReadFile(QStringLiteral("1.DAT")));
    // Checked in the open diary and in the file, because the amendment has to reach both. The
    // recorded day must survive the rewriting of the header.
    EXPECT_TRUE(FieldBytes(file.header.password).empty());
    EXPECT_EQ(file.days.size(), 1u);
}

TEST_F(OpenUsers, InputItemsRegisterWithAndWithoutTheGoalPage)
{
    OpenUser(2);
    // Set in the open diary only, so that the clicks below switch these items on.
    Diary().Header().item_temperature = 0;
    Diary().Header().item_steps = 0;
    // Temperature alone has no goal: registered, no goal page.
    On("IDD_SET_ITEM2", [](QDialog &d) {
        Find<QCheckBox>(d, "item1")->click();
        Click(d, "register");
        return 0;
    });
    // Fails the test as soon as the page appears; the return value alone would not show that it
    // did.
    On("IDD_CORRECTION_TARGET3", [](QDialog &) {
        ADD_FAILURE() << "goal page shown";
        return 0;
    });
    owner.Expect(MsgResult::Yes, "「鈴木」さんの入力項目を修正登録します。\n\nよろしいですか？", "入力項目の修正登録");
    EXPECT_EQ(RunInputItems(nullptr), 1);
    EXPECT_EQ(Diary().Header().item_temperature, 1);

    // Steps have a goal: the goal page follows and cannot be cancelled.
    On("IDD_SET_ITEM2", [](QDialog &d) {
        Find<QCheckBox>(d, "item4")->click();
        Click(d, "register");
        return 0;
    });
    // Proves that the handler ran. Without it, a missing goal page would leave its expectations
    // unchecked.
    bool shown = false;
    On("IDD_CORRECTION_TARGET3", [&](QDialog &d) {
        shown = true;
        // The item has just been added and has no confirmed goal yet, so the page refuses to close
        // until one is registered.
        Click(d, "cancel");
        EXPECT_TRUE(d.isVisible());
        // An empty goal is refused too, which leaves registering a value as the way out.
        Type(d, "targetSteps", "");
        Click(d, "register");
        EXPECT_EQ(Focused(d), QStringLiteral("targetSteps"));
        Type(d, "targetSteps", "9000");
        Click(d, "register");
        return 0;
    });
    owner.Expect(MsgResult::Yes, "「鈴木」さんの入力項目を修正登録します。\n\nよろしいですか？", "入力項目の修正登録")
        .Expect(MsgResult::Ok, "入力項目が追加されました。\n追加された項目の目標を決めてください。", "確認")
        .Expect(MsgResult::Ok, "キャンセルできません。必ず目標値を登録してください。", "確認")
        .Expect(MsgResult::Ok, "目標歩数を入力してください。", "目標を決める")
        .Expect(MsgResult::Yes, "「鈴木」さんの目標を修正登録します。\n\nよろしいですか？", "目標の修正登録");
    EXPECT_EQ(RunInputItems(nullptr), 1);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(owner.AllAnswered());
    EXPECT_EQ(Diary().Header().target_steps, 9000);
    // The same goal has to be in the open diary and in the file of user 3.
    EXPECT_EQ(DecodeDiaryFile(env.ReadFile(QStringLiteral("3.DAT"))).header.target_steps, 9000);
}

TEST_F(OpenUsers, OpeningAsksThePasswordExactly)
{
    OpenUser(2);  // 鈴木 stays open when the question is cancelled
    On("IDD_SEARCHDIALOG", [](QDialog &d) {
        auto *list = Find<QListWidget>(d, "users");
        EXPECT_EQ(list->count(), 3);
        Type(d, "keyword", "山田");
        // Return in the search field filters the list and must not press a button of the dialog.
        // Two names contain the keyword.
        QTest::keyClick(Find<QLineEdit>(d, "keyword"), Qt::Key_Return);
        EXPECT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(0)->text().trimmed(), U("山田"));
        Shot(d, "open_user.png");
        // No row is chosen by the test: after the search the first hit is the one opened, as the
        // question about 山田 confirms.
        Click(d, "open");
        return 0;
    });
    int tries = 0;
    On("IDD_CHECK_PASSWORD", [&](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), U("パスワードの確認"));
        EXPECT_EQ(Text(d, "prompt"), U("山田さんのパスワードを入力してください。"));
        EXPECT_EQ(Find<QLineEdit>(d, "password")->echoMode(), QLineEdit::Password);
        // Differs from the password in the case of one letter, which is enough to be refused.
        Type(d, "password", "secret1");  // wrong case
        // displayText is what the field paints, seven marks for seven letters, while text would
        // return the password itself.
        EXPECT_EQ(Find<QLineEdit>(d, "password")->displayText(), QStringLiteral("*******"));
        Click(d, "ok");
        EXPECT_TRUE(d.isVisible());
        // Shows that the question was put once and not repeated after the cancellation.
        ++tries;
        return 0;  // cancelled
    });
    owner.Expect(MsgResult::Yes, "「山田」さんを読み込みます。\n\nよろしいですか？", "確認")
        .Expect(MsgResult::Ok, "パスワードが違います。\nもう一度確認してください。", "パスワード");
    EXPECT_EQ(OpenUserDialog(nullptr), 0);
    EXPECT_EQ(tries, 1);
    // The user opened before is replaced only after the password was accepted.
    EXPECT_EQ(FieldText(Diary().Header().user_name), U("鈴木"));

    // Takes the place of the handler above; the one for the search dialog stays and is run again.
    On("IDD_CHECK_PASSWORD", [](QDialog &d) {
        Type(d, "password", "Secret1");
        Click(d, "ok");
        // The accepted password is not left in the field of the closed dialog.
        EXPECT_TRUE(Text(d, "password").isEmpty());
        return 0;
    });
    owner.Expect(MsgResult::Yes, "「山田」さんを読み込みます。\n\nよろしいですか？", "確認");
    EXPECT_EQ(OpenUserDialog(nullptr), 1);
    EXPECT_TRUE(owner.AllAnswered());
    EXPECT_EQ(FieldText(Diary().Header().user_name), U("山田"));
}

TEST_F(OpenUsers, TheStartUpPictureOwnsThePasswordQuestion)
{
    QWidget splash(nullptr, Qt::SplashScreen);
    splash.show();
    // Hides the fixture's member of the same name, hence this->owner in the call below.
    QWidget *owner = nullptr;
    On("IDD_CHECK_PASSWORD", [&](QDialog &d) {
        owner = d.parentWidget();
        return 0;
    });
    const auto users = ReadUserTable();
    ASSERT_TRUE(users);
    // The question is given no parent and is expected to find the visible splash window by itself.
    // Its handler returns without an answer, so the user is not loaded.
    EXPECT_FALSE(LoadUser(&this->owner, Diary(), users->front().record, PasswordQuestion(nullptr)));
    EXPECT_EQ(owner, &splash);
}

TEST_F(OpenUsers, AnUnreadableDiaryIsNotOpened)
{
    // The row stays in the table, so the user is still listed and the failure shows when he is
    // opened.
    QFile::remove(env.Path(QStringLiteral("3.DAT")));
    On("IDD_SEARCHDIALOG", [](QDialog &d) {
        Find<QListWidget>(d, "users")->setCurrentRow(2);
        Click(d, "open");
        // After the failure the list remains open, so another user can be chosen.
        EXPECT_TRUE(d.isVisible());
        return -1;
    });
    owner.Expect(MsgResult::Yes, "「鈴木」さんを読み込みます。\n\nよろしいですか？", "確認")
        .Expect(MsgResult::Ok, "ユーザーデータ(*.DAT)の読み込みに失敗しました。");
    EXPECT_EQ(OpenUserDialog(nullptr), 0);
    EXPECT_TRUE(owner.AllAnswered());
}

TEST_F(OpenUsers, AUserTableOfAnotherLayoutListsNobodyAndSaysSo)
{
    // The exercise catalogue copied over the user table: its rows are no users.
    WriteExerciseCatalogue(env);
    env.WriteFile(QStringLiteral("ﾕｰｻﾞ.DBF"), env.ReadFile(QStringLiteral("運動種目.DBF")));
    // A value that no list can have, so that the 0 expected at the end proves the handler ran.
    int listed = -1;
    On("IDD_SEARCHDIALOG", [&](QDialog &d) {
        listed = Find<QListWidget>(d, "users")->count();
        EXPECT_FALSE(Find<QPushButton>(d, "open")->isEnabled());
        return -1;
    });
    owner.Expect(MsgResult::Ok, "ユーザー情報(ﾕｰｻﾞ.DBF)の読み込みに失敗しました。", "エラーが発生しました。");
    EXPECT_EQ(OpenUserDialog(nullptr), 0);
    EXPECT_EQ(listed, 0);
    EXPECT_TRUE(owner.AllAnswered());
}

TEST_F(OpenUsers, DeletingSeveralUsersRenumbersAndSparesTheOpenUser)
{
    OpenUser(0);  // 山田 is open; 山田花子 begins with that name
    // A further file of user 2, which has to go together with his diary.
    env.WriteFile(QStringLiteral("se2.dat"), QByteArray(120, '\0'));
    QFile::remove(env.Path(QStringLiteral("3.DAT")));  // 鈴木's files are already gone
    On("IDD_DELETEDIALOG", [](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), U("ユーザーの削除"));
        auto *list = Find<QListWidget>(d, "users");
        // Selects the open user as well, to show that his refusal does not stop the deletion of
        // the others.
        for (int row = 0; row < 3; ++row)
            list->item(row)->setSelected(true);
        Click(d, "delete");
        return -1;
    });
    owner.Expect(MsgResult::Yes,
                 "選択されたユーザー情報を削除します。\n\n「山田」さん\n「山田花子」さん\n「鈴木」さん\n\nよろしいですか？",
                 "削除の確認")
        .Expect(MsgResult::Ok, "山田さんは編集中のため削除できません。", "ユーザー情報の削除");
    EXPECT_EQ(DeleteUsersDialog(nullptr), 1);
    EXPECT_TRUE(owner.AllAnswered());
    EXPECT_EQ(owner.shown()[0].message.defaultButton, 1);
    // Rows move up as others are removed, so a deletion that kept using the old positions would
    // hit the wrong user. What must remain is the open user, while 山田花子 is gone although the name
    // begins the same way. 鈴木 loses his row even without a diary file.
    const auto users = ReadUserTable();
    ASSERT_TRUE(users && users->size() == 1);
    EXPECT_EQ(users->front().name, Sj("山田"));
    EXPECT_TRUE(env.Exists(QStringLiteral("1.DAT")));
    EXPECT_FALSE(env.Exists(QStringLiteral("2.DAT")));
    EXPECT_FALSE(env.Exists(QStringLiteral("se2.dat")));
}

// The table cannot be rewritten: the user stays listed with his diary (the diary went
// first, leaving a row that pointed at nothing), and the failure is told.
TEST_F(OpenUsers, AUserWhoseRowCannotBeRemovedKeepsHisDiary)
{
    On("IDD_DELETEDIALOG", [](QDialog &d) {
        auto *list = Find<QListWidget>(d, "users");
        list->item(2)->setSelected(true);  // 鈴木
        Click(d, "delete");
        return -1;
    });
    owner.Expect(MsgResult::Yes)
        .Expect(MsgResult::Ok, "ユーザー情報(ﾕｰｻﾞ.DBF)の書込みに失敗しました。\n「ﾕｰｻﾞ.DBF」を書き込めませんでした。",
                "ユーザー情報の削除");
    {
        // The fault is confined to this block, so the checks after it work on files that behave
        // normally again.
        const ScopedFileFault fault(FileStep::Rename, 1);
        EXPECT_EQ(DeleteUsersDialog(nullptr), 1);
    }
    EXPECT_TRUE(owner.AllAnswered());
    EXPECT_EQ(ReadUserTable()->size(), 3u);
    EXPECT_TRUE(env.Exists(QStringLiteral("3.DAT")));
}


}  // namespace

namespace {

TEST_F(OpenUsers, RestartingTheDietSetsNewGoalsFromToday)
{
    OpenUser(2);
    // Traces of the finished diet, which a restart has to clear.
    Diary().Header().advice_stage = 2;
    Diary().Header().diet_end_shown = 1;
    On("IDD_CORRECTION_TARGET", [](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), U("ダイエット再スタート 1/2"));
        // Started as a restart, the page is unlocked from the beginning and has no button for it.
        // Null is the expected answer here.
        EXPECT_EQ(d.findChild<QPushButton *>(QStringLiteral("restart")), nullptr);
        EXPECT_TRUE(Text(d, "startDate").startsWith(U("2026/12/16(")));
        Type(d, "weight", "70.0");
        Type(d, "targetWeight", "65.0");
        Click(d, "next");
        return 0;
    });
    On("IDD_CORRECTION_TARGET2", [](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), U("ダイエット再スタート 2/2"));
        // Comes from the diary and not from the standard targets, which would suggest 5000: a
        // restart keeps the goals that do not depend on the weight.
        EXPECT_EQ(Text(d, "targetSteps"), U("8000"));
        Click(d, "register");
        return 0;
    });
    owner.Expect(MsgResult::Yes, "「鈴木」さんのダイエットを再スタートします。\n\nよろしいですか？", "ダイエット再スタート");
    EXPECT_EQ(RunGoalPages(nullptr, true), 1);
    EXPECT_TRUE(owner.AllAnswered());
    const DiaryHeader h = DecodeDiaryFile(env.ReadFile(QStringLiteral("3.DAT"))).header;
    EXPECT_EQ(h.start_weight, 70.0);
    EXPECT_EQ(h.target_weight, 65.0);
    // Packs the date into one number, so that one comparison covers year, month and day.
    EXPECT_EQ(h.start_year * 10000 + h.start_month * 100 + h.start_day, 20261216);
    EXPECT_EQ(h.advice_stage, 0);
    EXPECT_EQ(h.diet_end_shown, 0);
    EXPECT_GT(h.period_days, 0);
}

TEST_F(OpenUsers, GoalPagesShowTheStoredPlanUntilTheRestartIsConfirmed)
{
    OpenUser(2);
    Diary().Header().advice_stage = 3;
    int visits = 0;
    On("IDD_CORRECTION_TARGET", [&](QDialog &d) {
        // The counter is raised on entry, so page 2 finds 1 after the first visit and goes back,
        // then 2 and registers.
        if (visits++ > 0) {  // back from page 2: still restarted, the typed weights kept
            EXPECT_TRUE(Find<QPushButton>(d, "restart")->isHidden());
            EXPECT_FALSE(Find<QLineEdit>(d, "weight")->isReadOnly());
            EXPECT_EQ(Text(d, "weight") + Text(d, "targetWeight"), U("72.0") + U("66.0"));
            Click(d, "next");
            return 0;
        }
        EXPECT_EQ(d.windowTitle(), U("目標を決める 1/2"));
        // The stored plan: 70 to 60 kg at 1 % from 1 January 2026; its 443 days do not end
        // on the stored 31 December, so the automatic date is off.
        EXPECT_EQ(Text(d, "startDate"), U("2026/01/01(木)"));
        EXPECT_EQ(Text(d, "remaining"), U("あと10.0kg"));
        // 1 % of the 70 kg at the start.
        EXPECT_EQ(Text(d, "monthlyLoss"), U("0.7kg"));
        // From 1 January to 31 December 2026 with both ends included.
        EXPECT_TRUE(Text(d, "planDate").endsWith(U(" (365日間)")));
        EXPECT_EQ(Text(d, "dayCount"), U("365日間"));
        EXPECT_FALSE(Find<QCheckBox>(d, "autoDate")->isChecked());
        // Asks the controls anew at each call and is true only while all four of them are shut, so
        // it can be used before and after the restart.
        const auto locked = [&] {
            return Find<QLineEdit>(d, "weight")->isReadOnly() && !Find<QSpinBox>(d, "weightSpin")->isEnabled() &&
                   !Find<QWidget>(d, "useBmi")->isEnabled() && !Find<QWidget>(d, "monthlyRate")->isEnabled();
        };
        EXPECT_TRUE(locked());
        EXPECT_EQ(Text(d, "weightLabel"), U("開始時の体重"));  // the stored weight of the start
        Shot(d, "goals_1_before_restart.png");
        // The first answer is no and must leave the page as it was; the second unlocks it and
        // moves the start to today.
        Click(d, "restart");  // declined
        EXPECT_TRUE(locked());
        Click(d, "restart");
        EXPECT_FALSE(locked());
        EXPECT_EQ(Text(d, "weightLabel"), U("本日の体重"));
        EXPECT_TRUE(Find<QPushButton>(d, "restart")->isHidden());
        EXPECT_EQ(Text(d, "startDate"), U("2026/12/16(水)"));
        EXPECT_EQ(Focused(d), QStringLiteral("weight"));
        Type(d, "weight", "72.0");
        Type(d, "targetWeight", "66.0");
        Click(d, "next");
        return 0;
    });
    On("IDD_CORRECTION_TARGET2", [&](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), U("目標を決める 2/2"));
        // Goes back once, to check that the restart confirmed on page 1 is still in force there,
        // and registers the second time.
        Click(d, visits == 1 ? "back" : "register");
        return 0;
    });
    owner.Expect(MsgResult::No, "ダイエットを再スタートします。\n目標体重・ダイエット期間を再設定できます。\n\nよろしいですか？",
                 "ダイエット再スタートの確認")
        .Expect(MsgResult::Yes, "ダイエットを再スタートします。\n目標体重・ダイエット期間を再設定できます。\n\nよろしいですか？",
                "ダイエット再スタートの確認")
        .Expect(MsgResult::Yes, "「鈴木」さんの目標を修正登録します。\n\nよろしいですか？", "目標の修正登録");
    EXPECT_EQ(RunGoalPages(nullptr, false), 1);
    EXPECT_TRUE(owner.AllAnswered());
    const DiaryHeader h = DecodeDiaryFile(env.ReadFile(QStringLiteral("3.DAT"))).header;
    // The restart becomes final when the pages are registered: the file then holds the new
    // weights, today as the start and the advice stage set back.
    EXPECT_EQ(h.start_weight, 72.0);
    EXPECT_EQ(h.target_weight, 66.0);
    EXPECT_EQ(h.start_year * 10000 + h.start_month * 100 + h.start_day, 20261216);
    EXPECT_EQ(h.advice_stage, 0);
}

TEST_F(OpenUsers, AmendingChecksTheNameOnlyWhenItChanged)
{
    OpenUser(0);
    On("IDD_USER_AMEND", [](QDialog &d) {
        // Another user's name is refused. Returning to the own name must pass, although the table
        // contains it.
        Type(d, "name", "鈴木");
        Click(d, "register");
        EXPECT_EQ(Focused(d), QStringLiteral("name"));
        Type(d, "name", "山田");  // its own name again
        Type(d, "height", "171.5");
        Click(d, "register");
        return 0;
    });
    owner.Expect(MsgResult::Ok, "「鈴木」さんはすでに登録されています。新規登録できません。\n名前を変更してください。",
                 "ユーザー情報の修正")
        .Expect(MsgResult::Yes, "「山田」さんを修正登録します。\n\nよろしいですか？", "ユーザー情報の修正登録");
    EXPECT_EQ(RunProfileAmendment(nullptr), 1);
    EXPECT_TRUE(owner.AllAnswered());
    const DiaryHeader h = DecodeDiaryFile(env.ReadFile(QStringLiteral("1.DAT"))).header;
    EXPECT_EQ(h.height_cm, 171.5);
    // The password fields were not touched, so the password is kept. Only emptying them by hand
    // removes it.
    EXPECT_EQ(FieldBytes(h.password), "Secret1");
}

TEST_F(OpenUsers, UserViewShowsTheProfileWithoutThePassword)
{
    QFile::remove(env.Path(QStringLiteral("3.DAT")));
    struct Case
    {
        int row;
        QStringList shown;  // name, age, sex, height, activity level
    };
    // With the diary file gone, only the name from the table is known; the other fields must be
    // empty and not show values of a default header.
    const Case cases[] = {
        {0, {U("山田"), U("46 歳"), U("男性"), U("170.0 cm"), U("やや低い")}},
        {2, {U("鈴木"), {}, {}, {}, {}}},  // its diary file is gone
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown.front().toStdString());
        On("IDD_SEARCHDIALOG", [&](QDialog &d) {
            Find<QListWidget>(d, "users")->setCurrentRow(c.row);
            Click(d, "details");
            return -1;
        });
        // Without this flag a view that does not open would pass unnoticed, because the
        // expectations stand in its handler.
        bool viewed = false;
        On("IDD_VIEW_USERINFO", [&](QDialog &d) {
            viewed = true;
            EXPECT_EQ(d.windowTitle(), U("ユーザー"));
            QStringList shown;
            // Read in the order of the list in the case, so both have to be changed together.
            for (const char *field : {"name", "age", "sex", "height", "activity"})
                shown << Text(d, field);
            EXPECT_EQ(shown, c.shown);
            if (c.row == 0)
                Shot(d, "user_view.png");
            Click(d, "close");
            return 0;
        });
        EXPECT_EQ(OpenUserDialog(nullptr), 0);
        EXPECT_TRUE(viewed);
    }
}

}  // namespace
