/*
 * Drives the day record dialog, and the meal, exercise and copy dialogs it opens, with real key
 * presses and clicks. The fixture fills the shared Diary(); a test opens a day, edits the dialog's
 * own copy of it and registers, then checks Diary().Days(), the settings, the clipboard or the
 * file on disk. Dialogs opened on the way are played by handlers set with SetDialogHandler, and
 * message boxes by answers announced with owner.Expect, so both must be in place before the step
 * that needs them. A search hands its choice over through a shared selection, not through its
 * return value alone.
 */
#include <cstring>
#include <functional>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include "controls/dialogs.h"
#include "controls/edit_controls.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "support/dialog_controls.h"
#include "support/diary_fixture.h"
#include "support/test_env.h"
#include "wellog/catalogues/catalogue_selection.h"
#include "wellog/recording/body_metrics.h"
#include "wellog/recording/day_items.h"
#include "wellog/recording/day_record_dialog.h"
#include "wellog/recording/exercise_entry_dialog.h"
#include "wellog/recording/meal_entry_dialog.h"
#include "wellog/recording/record_copy_dialog.h"
#include "wellog/resources/pictures_renderer.h"
#include "wellog/users/diary_set.h"

namespace {

// Types into a field as the keyboard does: the field's old text is replaced.
// Time fields take their four digits over "HH:MM".
void Type(QLineEdit *field, const QString &text)
{
    // A widget gets the keyboard focus only in a visible, active window. Some tests build a dialog
    // without showing it, so it is shown here first.
    QWidget *window = field->window();
    if (!window->isVisible())
        window->show();
    QApplication::setActiveWindow(window);
    field->clearFocus();  // typing starts afresh at the field's first position
    field->setFocus();
    // A time field is not emptied, because its digits are typed over the ones already there. Any
    // other field is cleared first, or the new text would be added to the old.
    const bool time = qobject_cast<TimeEdit *>(field) != nullptr;
    if (!time) {
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
    }
    QTest::keyClicks(field, text);
    // Checks that the field took the keys as typed. For a time the colon is dropped before
    // comparing: "1845" shows as "18:45" and is compared as "1845". A mismatch is reported without
    // stopping the test.
    QString shown = field->text();
    if (time)
        shown.remove(QLatin1Char(':'));
    if (shown != text)
        ADD_FAILURE() << "typed " << text.toStdString() << ", field shows " << field->text().toStdString();
}

// A catalogue record as the food search leaves it in the selected-food buffer.
void SelectFood(const char *code, const char *nameUtf8, char kind, const char *kcal, const char *guideUtf8 = "",
                const char *grams = "", const char *memoUtf8 = "")
{
    // The record is a shared buffer of fixed-width fields. Filling it with blanks first pads each
    // field and removes what an earlier call left, such as the memo of the food chosen before.
    FoodRecordData &data = SelectedFood();
    std::memset(data.data(), ' ', data.size());
    // Copies at most width bytes, so a long text cannot run into the next field; a shorter one
    // keeps the blanks behind it.
    auto put = [&](std::size_t offset, std::size_t width, const std::string &bytes) {
        std::memcpy(data.data() + offset, bytes.data(), std::min(width, bytes.size()));
    };
    put(0, 5, code);
    put(5, 50, Sj(nameUtf8));
    // The kind is stored as a character, '0' or '1', not as a number. In the recording test '0'
    // leads to a meal of kind 1 and '1' to a meal of kind 2.
    data[55] = std::uint8_t(kind);
    put(146, 28, Sj(guideUtf8));
    put(174, 5, kcal);
    put(179, 5, grams);
    put(184, 250, Sj(memoUtf8));
}

std::string Bytes(const DayRecord &day)
{
    // Encode gets a bare pointer without a length, so the string must have its full size
    // beforehand. Comparing two encoded records checks all encoded fields at once, including those
    // a test did not think to name.
    std::string bytes(DayRecord::kSize, '\0');
    day.Encode(reinterpret_cast<std::uint8_t *>(bytes.data()));
    return bytes;
}

std::string Name50(const char *utf8)
{
    // Catalogue names reach the meal with the blanks of their 50-byte field, so an expected name
    // needs them too. A name typed by hand is stored without them.
    std::string name = Sj(utf8);
    name.resize(50, ' ');
    return name;
}

// Each test starts from one diary with days on 1 and 20 December 2026 and works mostly on the 10th
// between them. A day stored there lands at Days()[1], an index many tests rely on.
class RecordingDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // GoogleTest builds a new fixture for each test, while these registrations are made for
        // the whole process; the static flag keeps them to one run.
        static bool registered = false;
        if (!registered) {
            RegisterProgramPictures();
            RegisterRecordingDialogs();
            registered = true;
        }
        WriteExerciseCatalogue(env);
        WriteReferenceTables(env);  // the basal metabolism standards of exercise energy
        DiaryHeader header = SampleHeader(1);
        // All these items start switched on, so a test names just the ones it switches off. It
        // does so before Open(), as the dialog is then built from the changed header.
        header.item_body_fat = header.item_temperature = header.item_condition = 1;
        header.item_sleep = header.item_steps = header.item_meals = header.item_exercise = 1;
        header.sex = 0;
        header.age = 40;
        Diary().Reset();
        Diary().Header() = header;
        Diary().Days() = {Day("20261201", 61.0), Day("20261220", 60.5)};
        Diary().SetOpen(true);
        // The first callback supplies the date shown when the dialog is opened without a position,
        // the second counts how often the dialog reports changed days. It captures this fixture,
        // so TearDown has to replace the host before the fixture goes away.
        SetDayRecordHost({[] { return QStringLiteral("2026/12/10(木)"); }, [this] { ++daysChanged; }});
    }
    void TearDown() override
    {
        // Handlers and host are shared by the whole process, and their lambdas refer to locals of
        // the test or to the fixture. Left in place, they would be called by a later test with
        // dangling references.
        ClearDialogHandlers();
        SetDayRecordHost({});
        Diary().Reset();
        // Fails a test whose announced message never appeared; without this a missing warning
        // would go unnoticed.
        EXPECT_TRUE(owner.AllAnswered());
    }

    // With 0 the dialog opens on the host's date, 10 December. Another small number is a position
    // in Days() counted from 1, so Open(2) shows Days()[1], which is 20 December after SetUp.
    std::unique_ptr<DayRecordDialog> Open(std::intptr_t param = 0)
    {
        auto dialog = std::make_unique<DayRecordDialog>(nullptr, param);
        dialog->SetMessageOwner(&owner);
        dialog->show();
        return dialog;
    }

    // 2026-12-10 at 60.0 kg with a catalogue jogging at 7:00 and a hand-written weeding at 10:00
    // (after the basal metabolism when asked), opened on the exercise tab.
    std::unique_ptr<DayRecordDialog> OpenOnExercises(bool withBasal)
    {
        // Inserting at begin() + 1 keeps the list in date order only while it holds 1 December in
        // front and 20 December behind. Without the basal metabolism the jogging is item 0 and the
        // weeding item 1, together 273 kcal; with it both move up by one.
        DayRecord stored = Day("20261210", 60.0);
        if (withBasal)
            stored.exercises[stored.exercise_count++] = Exercise("99999", "基礎代謝", 0, 0, 1300);
        stored.exercises[stored.exercise_count++] = Exercise("3    ", "ジョギング", 420, 30, 150);
        ExerciseItem &weeding = stored.exercises[stored.exercise_count++];
        weeding = Exercise("99998", "草むしり", 600, 60, 123);
        // Marks the energy as typed by hand instead of computed from the time and the weight.
        weeding.manual_kcal = 1;
        Diary().Days().insert(Diary().Days().begin() + 1, stored);
        auto day = Open();
        day->SwitchTab(1);
        return day;
    }

    // The diary file as written after each stored day.
    std::vector<DayRecord> DaysOnDisk() const
    {
        // Reads the file of diary 1 again, so a test sees what was really written and not the
        // records still in memory.
        return DecodeDiaryFile(env.ReadFile(QString::fromStdString(DiaryFileName(1)))).days;
    }

    TestEnv env;
    ScriptedOwner owner;
    int daysChanged = 0;
};

// The meal entry dialog opened from the day dialog: choose a meal and time, set the values, enter.
DialogHandler EnterMeal(std::function<void(QDialog &)> fill)
{
    // The handler keeps its own copy of fill, so it can run long after EnterMeal has returned.
    // fill sees the entry dialog as it opened, which lets it check the starting values before
    // changing them.
    return [fill](QDialog &dialog) {
        fill(dialog);
        Click(dialog, "enter");
        return dialog.result();
    };
}

// Takes one day through the whole path: two catalogue meals, one written by hand, one exercise,
// then registering. At the end the record on disk is compared byte by byte with one built by hand.
TEST_F(RecordingDialogs, RecordsADayWithMealsAndAnExerciseAndStoresItInDateOrder)
{
    auto day = Open();
    EXPECT_EQ(day->DateText(), QStringLiteral("2026/12/10(木)"));
    EXPECT_EQ(day->windowTitle(), QStringLiteral("一日の記録"));
    Type(Find<QLineEdit>(*day, "weight"), QStringLiteral("60.0"));
    Find<QPlainTextEdit>(*day, "diary")->setPlainText(QStringLiteral("朝は晴れ\n夜は雨"));

    // Two catalogue meals through the search, which then is closed.
    int searches = 0;
    // The day dialog asks the search again after each entered meal until it returns 0. Two meals
    // therefore take three searches, and a handler that kept returning a choice would keep the
    // repetition going.
    SetDialogHandler(QStringLiteral("IDD_RYOURI_SEARCH"), [&](QDialog &) {
        ++searches;
        if (searches == 1) {
            SelectFood("00012", "ごはん", '0', "240", "茶碗1杯(150g)");
            return 1;
        }
        if (searches == 2) {
            SelectFood("01001", "ぶた肉", '1', "356", "1切れ", "150", "脂身を除く");
            return 2;
        }
        return 0;
    });
    SetDialogHandler(QStringLiteral("IDD_INPUT_C"), EnterMeal([](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("料理の入力"));
        EXPECT_EQ(Find<QLineEdit>(d, "energy")->text(), QStringLiteral("240"));
        // The energy follows the multiplier as it is typed: 240 kcal for one portion times 2.5
        // gives 600.
        Type(Find<QLineEdit>(d, "multiplier"), QStringLiteral("2.5"));
        EXPECT_EQ(Find<QLineEdit>(d, "energy")->text(), QStringLiteral("600"));
        Find<QLineEdit>(d, "memo")->setText(QStringLiteral("大盛り"));
    }));
    // A catalogue entry with a memo opens the entry dialog that shows it.
    SetDialogHandler(QStringLiteral("IDD_INPUT_B2"), EnterMeal([](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("食品素材の入力"));
        EXPECT_EQ(Find<QPlainTextEdit>(d, "catalogueMemo")->toPlainText(), QStringLiteral("脂身を除く"));
        EXPECT_EQ(Find<QLineEdit>(d, "energy")->text(), QStringLiteral("534"));  // 150 g of 356 kcal/100 g
        auto *category = Find<QComboBox>(d, "category");
        category->setCurrentIndex(2);
        // setCurrentIndex does not emit activated, which Qt sends only for a choice by the user.
        // Emitting it here makes the dialog react as to a real choice and move the time to dinner,
        // 19:00 or 1140 minutes.
        emit category->activated(2);
        EXPECT_EQ(Find<TimeEdit>(d, "time")->Minutes(), 1140);
        Type(Find<QLineEdit>(d, "time"), QStringLiteral("1845"));
    }));
    Click(*day, "IDB_EDIT_INPUT");
    EXPECT_EQ(searches, 3);

    // A hand-written snack, placed by its time between the two.
    SetDialogHandler(QStringLiteral("IDD_INPUT_C3"), EnterMeal([](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("手書料理の入力"));
        EXPECT_EQ(Find<TimeEdit>(d, "time")->Minutes(), 1125);  // the dinner entered last: 18:45
        Find<QLineEdit>(d, "name")->setText(QStringLiteral("手作りケーキ"));
        // Choosing the snack category replaces the 18:45 taken over from the last meal with 15:00,
        // so the item lands between breakfast at 420 and dinner at 1125 minutes.
        auto *category = Find<QComboBox>(d, "category");
        category->setCurrentIndex(3);
        emit category->activated(3);
        Type(Find<QLineEdit>(d, "energy"), QStringLiteral("320"));
    }));
    Click(*day, "IDB_EDIT_HANDINPUT");
    // The sums per category are 600, 0, 534 and 320, which make 1454. The counts in brackets are
    // the meals of each category and then their total.
    EXPECT_EQ(day->TotalsText(),
              QStringLiteral("朝(1): 600  昼(0):   0  夕(1): 534  間(1): 320  合計(3):1454"));

    // One exercise of the catalogue, computed from its time.
    day->SwitchTab(1);
    int exerciseSearches = 0;
    // The choice travels through the shared selection that SelectExerciseByCode sets; the return
    // value 1 only says that something was chosen. The second call returns 0 and so ends the
    // repetition.
    SetDialogHandler(QStringLiteral("IDD_SPORTS_SEARCH"), [&](QDialog &) {
        if (++exerciseSearches > 1)
            return 0;
        EXPECT_TRUE(SelectExerciseByCode("3"));
        return 1;
    });
    int exerciseKcal = 0;
    SetDialogHandler(QStringLiteral("IDD_INPUT_S"), [&](QDialog &d) {
        EXPECT_TRUE(Find<QRadioButton>(d, "compute")->isChecked());
        // With the link on, the end follows from start and exercise time: 420 + 30 = 450, or 7:30.
        // The energy is read back instead of fixed here, because it is computed from the reference
        // tables.
        Find<QCheckBox>(d, "link")->setChecked(true);
        Type(Find<QLineEdit>(d, "start"), QStringLiteral("0700"));
        Type(Find<QLineEdit>(d, "duration"), QStringLiteral("0030"));
        EXPECT_EQ(Find<TimeEdit>(d, "end")->Minutes(), 450);
        exerciseKcal = Find<QLineEdit>(d, "energy")->text().toInt();
        Click(d, "enter");
        return d.result();
    });
    Click(*day, "IDB_EDIT_INPUT");
    // The expected record takes over this energy, so a computation that gave 0 would still match
    // there. This check rules that out.
    EXPECT_GT(exerciseKcal, 0);
    // The exercise and the empty line that ends the list.
    EXPECT_EQ(day->List()->count(), 2);

    Click(*day, "IDB_EDIT_REC");
    // Registering with IDB_EDIT_REC leaves the result at 0 although the day is stored;
    // IDB_EDIT_REC2, tested below, closes with the day's position.
    EXPECT_EQ(day->result(), 0);

    // Built field by field, without help from the dialogs. What is not set here must have its
    // default value in the file too, so a stray value left by an entry dialog shows up in the
    // comparison.
    DayRecord expected;
    expected.SetDateKey(2026, 12, 10);
    expected.weight = 60.0;
    expected.meal_count = 3;
    MealItem &rice = expected.meals[0];
    rice.category = 0;
    rice.time_min = 420;
    SetFieldBytes(rice.food_code, "00012");
    SetFieldBytes(rice.name, Name50("ごはん"));
    SetFieldBytes(rice.unit_text, Sj("茶碗1杯(150g)"));
    rice.kind = 1;
    rice.portions = 2.5;
    // kcal is the energy eaten, base_kcal the value the catalogue gives for one portion: 240 × 2.5
    // = 600.
    rice.kcal = 600;
    rice.base_kcal = 240;
    SetFieldBytes(rice.memo, Sj("大盛り"));
    MealItem &cake = expected.meals[1];
    cake.category = 3;
    cake.time_min = 900;
    // A dish written by hand has the code 99999 and kind 3, and carries no unit text, base energy
    // or padded name, since no catalogue record stands behind it.
    SetFieldBytes(cake.food_code, "99999");
    SetFieldBytes(cake.name, Sj("手作りケーキ"));
    cake.kind = 3;
    cake.kcal = 320;
    MealItem &pork = expected.meals[2];
    pork.category = 2;
    pork.time_min = 1125;
    SetFieldBytes(pork.food_code, "01001");
    SetFieldBytes(pork.name, Name50("ぶた肉"));
    SetFieldBytes(pork.unit_text, Sj("1切れ"));
    pork.kind = 2;
    // 356 kcal for 100 g give 534 for 150 g. A food measured by weight fills grams and leaves
    // portions at its default.
    pork.kcal = 534;
    pork.base_kcal = 356;
    pork.grams = 150.0;
    expected.kcal_breakfast = 600;
    expected.kcal_dinner = 534;
    expected.kcal_snack = 320;
    expected.intake_kcal = 1454;
    expected.exercise_count = 1;
    ExerciseItem &run = expected.exercises[0];
    run.link_times = 1;
    // The code was chosen as "3" but is stored padded with blanks to five characters, as in the
    // catalogue.
    SetFieldBytes(run.exercise_code, "3    ");
    SetFieldBytes(run.name, Sj("ジョギング"));
    run.start_min = 420;
    run.end_min = 450;
    run.duration_min = 30;
    run.kcal = exerciseKcal;
    expected.exercise_kcal = exerciseKcal;
    SetFieldBytes(expected.diary_text, Sj("朝は晴れ\r\n夜は雨"));  // line breaks as the file holds them

    // The new day must stand between the two that were there, so its place in the file is checked
    // along with its content. The size is asserted first because the indexes below depend on it.
    const auto onDisk = DaysOnDisk();
    ASSERT_EQ(onDisk.size(), 3u);
    EXPECT_EQ(onDisk[0].DateKey(), "20261201");
    EXPECT_EQ(onDisk[2].DateKey(), "20261220");
    EXPECT_EQ(Bytes(onDisk[1]), Bytes(expected));
}

TEST_F(RecordingDialogs, RegisteringChecksTheMeasurementsInOrder)
{
    struct Case
    {
        const char *weight, *fat, *temperature;
        const char *message;  // null: stored
    };
    // The fourth row breaks two rules at once, body fat 0.5 and temperature 30.00, and must report
    // the body fat. The last two rows are stored: a 0 counts as not measured, and 20.0, 1.0 and
    // 42.00 lie exactly on their bounds.
    const Case cases[] = {
        {"", "", "", "体重は20.0～200.0の間で入力してください。"},
        {"15.0", "", "", "体重は20.0～200.0の間で入力してください。"},
        {"200.1", "20.0", "", "体重は20.0～200.0の間で入力してください。"},
        {"60.0", "0.5", "30.00", "体脂肪率は1.0～50.0の間で入力してください。"},
        {"60.0", "50.1", "", "体脂肪率は1.0～50.0の間で入力してください。"},
        {"60.0", "22.0", "33.99", "体温は34.00～42.00の間で入力してください。"},
        {"60.0", "0", "0", nullptr},
        {"20.0", "1.0", "42.00", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.weight) + "/" + c.fat + "/" + c.temperature);
        auto day = Open();
        Find<NumEdit>(*day, "weight")->SetNumberText(QString::fromUtf8(c.weight));
        Find<NumEdit>(*day, "bodyFat")->SetNumberText(QString::fromUtf8(c.fat));
        Find<NumEdit>(*day, "temperature")->SetNumberText(QString::fromUtf8(c.temperature));
        if (c.message)
            owner.Expect(MsgResult::Ok, c.message, "一日の記録");
        // A refused day must leave the list as it was, a good one adds exactly one record. The
        // result then is 2, as the 10th follows the 1st and positions count from 1.
        const auto before = Diary().Days().size();
        Click(*day, "IDB_EDIT_REC2");
        EXPECT_EQ(Diary().Days().size(), before + (c.message ? 0 : 1));
        EXPECT_EQ(day->result(), c.message ? 0 : 2);  // the stored day's position
        EXPECT_EQ(day->isVisible(), c.message != nullptr);
        // Puts the two days back, so the next row again starts on a 10 December without a record
        // and the expected growth and position stay the same.
        Diary().Days() = {Day("20261201", 61.0), Day("20261220", 60.5)};
    }
}

// Registering demands a weight from 20.0 to 200.0, while moving to another date applies the looser
// rule from 1.0. That gives three outcomes on leaving: a day that can be registered is stored, one
// that merely passes the looser rule is left out silently, and one that fails it keeps the date.
TEST_F(RecordingDialogs, MovingTheDateStoresAGoodDayDropsAnEmptyOneAndStopsAtABadWeight)
{
    auto day = Open();
    QSpinBox *spin = day->DateSpin();
    const int start = day->Ordinal();
    EXPECT_EQ(start, DateOrdinal(QDate(2026, 12, 10)));

    // Only a diary text: cannot be registered, and is dropped when moving on.
    Find<QPlainTextEdit>(*day, "diary")->setPlainText(QStringLiteral("日記だけ"));
    owner.Expect(MsgResult::Ok, "体重は20.0～200.0の間で入力してください。", "一日の記録");
    Click(*day, "IDB_EDIT_REC");
    // The spin's value is the day's ordinal, so setting it moves the dialog as the arrows would.
    // No message is announced here, because an empty weight passes on leaving.
    spin->setValue(start + 1);
    EXPECT_EQ(day->DateText(), QStringLiteral("2026/12/11(金)"));
    EXPECT_EQ(Diary().Days().size(), 2u);

    // 15.0 kg leaves the day unstored without a word.
    Find<NumEdit>(*day, "weight")->SetNumberText(QStringLiteral("15.0"));
    // 15.0 lies between the two lower bounds: good enough to move on, too low to be stored.
    spin->setValue(start + 2);
    EXPECT_EQ(Diary().Days().size(), 2u);
    EXPECT_EQ(day->DateText(), QStringLiteral("2026/12/12(土)"));

    // 0.5 kg keeps the date.
    Find<NumEdit>(*day, "weight")->SetNumberText(QStringLiteral("0.5"));
    owner.Expect(MsgResult::Ok, "体重は1.0～200.0の間で入力してください。", "一日の記録");
    spin->setValue(start + 3);
    EXPECT_EQ(day->DateText(), QStringLiteral("2026/12/12(土)"));
    // The refused step must also put the spin back. Otherwise it would stand one day ahead of the
    // date shown.
    EXPECT_EQ(spin->value(), start + 2);

    // A complete day is stored, breakfast comes first again and the window is told.
    Find<NumEdit>(*day, "weight")->SetNumberText(QStringLiteral("59.5"));
    // Sets the remembered meal category to dinner first, so that its return to breakfast, "0", can
    // be seen after the day is stored.
    SetRegistryValue("COOKKUBUN", "2", 1);
    spin->setValue(start + 3);
    ASSERT_EQ(Diary().Days().size(), 3u);
    EXPECT_EQ(Diary().Days()[1].DateKey(), "20261212");
    // Three earlier moves or attempts stored nothing and must not have been reported, so the count
    // is exactly 1.
    EXPECT_EQ(daysChanged, 1);
    EXPECT_EQ(ReadSetting(SettingsScope::User, "COOKKUBUN"), "0");

    // Going back shows the stored day; the empty day of 12/13 is left as it was.
    spin->setValue(start + 2);
    EXPECT_EQ(Find<QLineEdit>(*day, "weight")->text(), QStringLiteral("59.5"));
    EXPECT_EQ(Diary().Days().size(), 3u);
}

// The diary box's hint is never text of the diary: not when the box has the focus while the
// date changes, and not when an older version stored the hint as the day's diary.
TEST_F(RecordingDialogs, TheDiaryHintIsNeverPartOfTheDiary)
{
    const QString hint = QStringLiteral("◇◇◇日記を書込めます 〆(．．)ﾒﾓﾒﾓ ◇◇◇");
    // The hint stands here as ordinary diary text in a stored record, so the dialog has to
    // recognise it by its content when it loads the day.
    DayRecord old = Day("20261211", 60.0);
    SetFieldBytes(old.diary_text, Sj("◇◇◇日記を書込めます 〆(．．)ﾒﾓﾒﾓ ◇◇◇"));
    Diary().Days().insert(Diary().Days().begin() + 1, old);
    auto day = Open();  // 2026-12-10, no record yet
    auto *diary = Find<QPlainTextEdit>(*day, "diary");
    EXPECT_TRUE(diary->toPlainText().isEmpty());
    EXPECT_EQ(hint, diary->placeholderText());

    // The box keeps the focus while the date changes, which is the case where a hint written into
    // the box as real text could be mistaken for the user's own.
    QApplication::setActiveWindow(day.get());
    diary->setFocus();
    day->DateSpin()->setValue(day->Ordinal() + 1);  // the day whose diary is the stored hint
    EXPECT_TRUE(diary->toPlainText().isEmpty());
    QTest::keyClicks(diary, QStringLiteral("walk"));
    Type(Find<QLineEdit>(*day, "weight"), QStringLiteral("60.0"));
    Click(*day, "IDB_EDIT_REC");
    // The 11th had a record from the start, so registering replaces it and the count stays at 3.
    // The typed word must be the whole text, with nothing of the hint before it.
    ASSERT_EQ(Diary().Days().size(), 3u);
    EXPECT_EQ("walk", FieldBytes(Diary().Days()[1].diary_text));
}

TEST_F(RecordingDialogs, EscapeDiscardsTheDay)
{
    auto day = Open(2);  // 2026-12-20
    EXPECT_EQ(day->DateText(), QStringLiteral("2026/12/20(日)"));
    EXPECT_EQ(Find<QLineEdit>(*day, "weight")->text(), QStringLiteral("60.5"));
    // Changes the dialog's fields alone; the record in Diary() must still hold 60.5 after Escape.
    Find<NumEdit>(*day, "weight")->SetNumberText(QStringLiteral("70.0"));
    QTest::keyClick(day.get(), Qt::Key_Escape);
    EXPECT_FALSE(day->isVisible());
    EXPECT_EQ(day->result(), 0);
    EXPECT_EQ(Diary().Days()[1].weight, 60.5);
}

// With body fat, sleep and steps switched off, the way by Enter is weight, temperature, condition.
// Enter on the last of these has no field to go to and registers the day.
TEST_F(RecordingDialogs, EnterMovesThroughTheFieldsThatAreOnAndRegistersAfterTheLast)
{
    Diary().Header().item_body_fat = 0;
    Diary().Header().item_steps = 0;
    Diary().Header().item_sleep = 0;
    auto day = Open();
    EXPECT_FALSE(Find<QLineEdit>(*day, "bodyFat")->isEnabled());
    EXPECT_TRUE(Find<QLineEdit>(*day, "sleep")->text().isEmpty());  // switched off with 0 minutes
    Type(Find<QLineEdit>(*day, "weight"), QStringLiteral("61.5"));
    QTest::keyClick(Find<QLineEdit>(*day, "weight"), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>(*day, "temperature"));
    // In a text field the Down key moves on as Enter does, unlike in the condition box that
    // follows.
    QTest::keyClick(Find<QLineEdit>(*day, "temperature"), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>(*day, "condition"));
    // In the closed condition box the arrows choose the condition.
    QTest::keyClick(Find<QComboBox>(*day, "condition"), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>(*day, "condition"));
    EXPECT_EQ(Find<QComboBox>(*day, "condition")->currentIndex(), 1);
    QTest::keyClick(Find<QComboBox>(*day, "condition"), Qt::Key_Return);  // sleep and steps are off: registers
    EXPECT_FALSE(day->isVisible());
    ASSERT_EQ(Diary().Days().size(), 3u);
    EXPECT_EQ(Diary().Days()[1].weight, 61.5);
    EXPECT_EQ(Diary().Days()[1].condition, 1);
    EXPECT_EQ(Diary().Days()[1].sleep_min, 0);
}

// The rest of the dialog by keyboard: Tab leaves the diary (Ctrl+Tab writes a tab), the date
// spin is a Tab stop, Page Up / Page Down and Ctrl+arrows step the day, Enter presses a button.
TEST_F(RecordingDialogs, TheKeyboardReachesTheDiaryTheDateAndTheButtons)
{
    auto day = Open();
    QApplication::setActiveWindow(day.get());
    auto *diary = Find<QPlainTextEdit>(*day, "diary");
    diary->setFocus();
    QTest::keyClicks(diary, QStringLiteral("a"));
    // Ctrl+Tab must put a tab character into the text. The plain Tab after it has to move the
    // focus without changing the text, hence the second look at the content.
    QTest::keyClick(diary, Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClicks(diary, QStringLiteral("b"));
    EXPECT_EQ(diary->toPlainText(), QStringLiteral("a\tb"));
    QTest::keyClick(diary, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), diary);
    EXPECT_EQ(diary->toPlainText(), QStringLiteral("a\tb"));

    EXPECT_NE(day->DateSpin()->focusPolicy() & Qt::TabFocus, 0);
    const int start = day->Ordinal();
    struct Step
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int ordinal;
    } const steps[] = {{Qt::Key_PageDown, Qt::NoModifier, start + 1},
                       {Qt::Key_PageUp, Qt::NoModifier, start},
                       {Qt::Key_Right, Qt::ControlModifier, start + 1},
                       {Qt::Key_Left, Qt::ControlModifier, start}};
    auto *weight = Find<QLineEdit>(*day, "weight");
    for (const Step &s : steps) {
        SCOPED_TRACE(s.ordinal - start);
        // The list would use these keys itself for scrolling and selecting. Starting from it shows
        // that the dialog acts on them wherever the focus is.
        Find<QListWidget>(*day, "items")->setFocus();  // any field of the dialog
        QTest::keyClick(QApplication::focusWidget(), s.key, s.modifiers);
        EXPECT_EQ(day->Ordinal(), s.ordinal);
    }
    weight->setFocus();
    QTest::keyClick(weight, Qt::Key_PageDown);
    EXPECT_EQ(day->Ordinal(), start + 1);

    auto *cancel = Find<QPushButton>(*day, "IDB_EDIT_CANCEL");
    // With a button in focus Enter must press that button, and not move on or register as it does
    // in the fields.
    cancel->setFocus();
    QTest::keyClick(cancel, Qt::Key_Return);
    EXPECT_FALSE(day->isVisible());
}

TEST_F(RecordingDialogs, TheBlogOnlyOpeningClosesWithZero)
{
    // The 2 at the end picks the same day as Open(2); the large part asks for the opening that
    // closes by itself.
    auto day = Open(100002);
    EXPECT_EQ(day->DateText(), QStringLiteral("2026/12/20(日)"));
    // The dialog closes after show() has returned, so the check has to keep the event loop running
    // until it happens or the time runs out.
    QTRY_VERIFY(!day->isVisible());
    EXPECT_EQ(day->result(), 0);
}

TEST_F(RecordingDialogs, TheFiftiethMealOrExerciseEndsTheRepetition)
{
    DayRecord full = Day("20261210", 60.0);
    // One short of the limit, so the first entry reaches it. The search handler below always
    // returns a choice; only the limit can end the repetition, and searches must stay at 1.
    full.meal_count = 49;
    for (int i = 0; i < 49; ++i)
        full.meals[std::size_t(i)] = Meal(0, 420 + i, "パン", 100);
    Diary().Days().insert(Diary().Days().begin() + 1, full);
    auto day = Open();
    int searches = 0;
    SetDialogHandler(QStringLiteral("IDD_RYOURI_SEARCH"), [&](QDialog &) {
        ++searches;
        SelectFood("00012", "ごはん", '0', "240");
        return 1;
    });
    SetDialogHandler(QStringLiteral("IDD_INPUT_C"), EnterMeal([](QDialog &) {}));
    owner.Expect(MsgResult::Ok, "50件以上の料理･食品を記録できません。\n料理･食品の入力を終了します。", "料理･食品の記録");
    Click(*day, "IDB_EDIT_INPUT");
    EXPECT_EQ(searches, 1);
    EXPECT_EQ(day->EditedDay().MealCount(), 50);

    owner.Expect(MsgResult::Ok, "50件以上の料理･食品を記録できません。", "食事の記録");
    // With 50 meals the command is refused before an entry dialog opens, so no handler is set for
    // one.
    Click(*day, "IDB_EDIT_HANDINPUT");
    EXPECT_EQ(searches, 1);

    // The same on the exercise tab.
    DayRecord &edited = day->EditedDay();
    edited.exercise_count = 49;
    for (int i = 0; i < 49; ++i)
        edited.exercises[std::size_t(i)] = Exercise("99998", "体操", 300 + i, 5, 10);
    day->SwitchTab(1);
    int exerciseSearches = 0;
    SetDialogHandler(QStringLiteral("IDD_SPORTS_SEARCH"), [&](QDialog &) {
        ++exerciseSearches;
        EXPECT_TRUE(SelectExerciseByCode("1"));
        return 1;
    });
    SetDialogHandler(QStringLiteral("IDD_INPUT_S"), [](QDialog &d) {
        Click(d, "enter");
        return d.result();
    });
    owner.Expect(MsgResult::Ok, "50件以上の運動を記録できません。\n運動記録の入力を終了します。", "運動の記録");
    Click(*day, "IDB_EDIT_INPUT");
    EXPECT_EQ(exerciseSearches, 1);
    EXPECT_EQ(day->EditedDay().ExerciseCount(), 50);
    // Fifty exercises and the empty line.
    EXPECT_EQ(day->List()->count(), 51);
    owner.Expect(MsgResult::Ok, "50件以上の運動を記録できません。", "運動の記録");
    Click(*day, "IDB_EDIT_HANDINPUT");
}

TEST_F(RecordingDialogs, DeletingTheLastItemLeavesTheEmptyLineSelected)
{
    DayRecord stored = Day("20261210", 60.0);
    stored.meal_count = 2;
    stored.meals[0] = Meal(0, 420, "パン", 200);
    stored.meals[1] = Meal(1, 720, "うどん", 400);
    Diary().Days().insert(Diary().Days().begin() + 1, stored);
    auto day = Open();
    QListWidget *list = day->List();
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->currentRow(), 2);  // the empty line after the last meal
    list->setCurrentRow(1);
    QTest::keyClick(list, Qt::Key_Delete);
    // Two meals and the empty line were three rows. Deleting row 1 moves the empty line up into
    // it, so the selection stays on a row that exists.
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_TRUE(list->item(1)->text().isEmpty());
    EXPECT_EQ(day->TotalsText(), QStringLiteral("朝(1): 200  昼(0):   0  夕(0):   0  間(0):   0  合計(1): 200"));
    // The empty line stands for no item, so Delete must not fall back on the meal before it.
    Click(*day, "IDB_EDIT_DELETE");  // on the empty line nothing happens
    EXPECT_EQ(day->EditedDay().MealCount(), 1);
    EXPECT_EQ(Diary().Days()[1].MealCount(), 2);  // stored only by registering
}

TEST_F(RecordingDialogs, AWeightChangeRecomputesCatalogueExercisesOnly)
{
    auto day = OpenOnExercises(false);
    // The stored 150 kcal is a fixed sample value, not a computed one. Typing 60.0 again makes the
    // dialog compute the energy, so that both weights are compared by the same formula.
    Type(Find<QLineEdit>(*day, "weight"), QStringLiteral("60.0"));
    const int at60 = day->EditedDay().exercises[0].kcal;
    Type(Find<QLineEdit>(*day, "weight"), QStringLiteral("62.0"));
    const int at62 = day->EditedDay().exercises[0].kcal;
    EXPECT_GT(at60, 0);
    EXPECT_GT(at62, at60);
    EXPECT_EQ(day->EditedDay().exercises[1].kcal, 123);
    // The total is the new jogging energy plus the unchanged 123 of the weeding; the widths %4d
    // and, in the list, %5d are part of the expected text.
    EXPECT_EQ(day->TotalsText(), QStringLiteral("運動消費カロリー(2):") + QString::asprintf("%4d", at62 + 123));
    EXPECT_TRUE(day->List()->item(0)->text().contains(QString::asprintf("%5d", at62)));
}

TEST_F(RecordingDialogs, StepsShowTheirEnergyWhichCountsAsExerciseOnlyWhenSwitchedOn)
{
    // Uses the 60.0 kg of the day that OpenOnExercises stores. Another weight there would need the
    // same change here.
    const int stepsKcal = StepsKcal(8000, 60.0);
    ASSERT_GT(stepsKcal, 0);
    for (const bool counted : {false, true}) {
        SCOPED_TRACE(counted);
        SetRegistryValue("SystemCheck2", counted ? "1" : "0", 0);
        // The previous round stored its day. Without this reset OpenOnExercises would insert a
        // second 10 December beside it.
        Diary().Days() = {Day("20261201", 61.0), Day("20261220", 60.5)};
        auto day = OpenOnExercises(false);
        const QString mascot = QStringLiteral("IDB_") + CharacterResourceName(Diary().Header().mascot);
        EXPECT_EQ(day->MascotPicture(), mascot + QStringLiteral("_EDIT_8"));
        Type(Find<QLineEdit>(*day, "steps"), QStringLiteral("8000"));
        EXPECT_EQ(day->MascotPicture(), mascot + QStringLiteral("_EDIT_6"));
        // The spin counts in tens of steps: 8000 steps are 800.
        EXPECT_EQ(Find<QSpinBox>(*day, "stepsSpin")->value(), 800);
        EXPECT_EQ(Find<QLabel>(*day, "stepsKcal")->text(), QStringLiteral("(%1kcal)").arg(stepsKcal));
        // The two items give 150 + 123 = 273. The energy of the steps is added to the shown total
        // only when the setting is on, and never reaches the stored exercise_kcal checked below.
        EXPECT_EQ(day->TotalsText(),
                  QStringLiteral("運動消費カロリー(2):") + QString::asprintf("%4d", 273 + (counted ? stepsKcal : 0)));
        Click(*day, "IDB_EDIT_REC");
        EXPECT_EQ(Diary().Days()[1].exercise_kcal, 273);  // the items alone are stored
    }
}

TEST_F(RecordingDialogs, SwitchedOffItemsGreyTheirFieldsAndTheItemButtonsOfTheirTab)
{
    // Only meals and condition are switched off. The item buttons serve both tabs, so they must
    // come back when the exercise tab is shown, where recording is still on.
    Diary().Header().item_meals = 0;
    Diary().Header().item_condition = 0;
    auto day = Open();
    EXPECT_FALSE(Find<QWidget>(*day, "condition")->isEnabled());
    EXPECT_TRUE(Find<QWidget>(*day, "temperature")->isEnabled());
    for (const char *button : {"IDB_EDIT_INPUT", "IDB_EDIT_HANDINPUT", "IDB_EDIT_AMEND", "IDB_EDIT_DELETE"})
        EXPECT_FALSE(Find<QPushButton>(*day, button)->isEnabled()) << button;
    day->SwitchTab(1);
    EXPECT_TRUE(Find<QPushButton>(*day, "IDB_EDIT_INPUT")->isEnabled());
    day->SwitchTab(0);
    // The list's double-click still reaches the command, which explains the setting.
    owner.Expect(MsgResult::Ok,
                 "食事の記録は入力できない設定になっています。\n食事の記録を利用するには、メニューの「決める」→"
                 "「入力する項目を決める」を選び設定してください。",
                 "食事の記録");
    // The meal list has just its empty line, so item 0 exists. The signal is emitted directly,
    // since the greyed buttons offer no way to the command.
    emit day->List()->itemDoubleClicked(day->List()->item(0));
}

TEST_F(RecordingDialogs, ExercisesNeedAWeight)
{
    auto day = Open();
    day->SwitchTab(1);
    // The handler reports a failure if the search opens at all, and returns 0 so that the
    // repetition would still end.
    SetDialogHandler(QStringLiteral("IDD_SPORTS_SEARCH"), [](QDialog &) {
        ADD_FAILURE() << "the search opened without a weight";
        return 0;
    });
    owner.Expect(MsgResult::Ok, "運動を記録するには、先に体重を入力してください。", "運動の記録");
    Click(*day, "IDB_EDIT_INPUT");
    owner.Expect(MsgResult::Ok, "運動を記録するには、先に体重を入力してください。", "運動の記録");
    Click(*day, "IDB_EDIT_HANDINPUT");
}

TEST_F(RecordingDialogs, AmendingExercisesByTheirCode)
{
    // The rows are basal metabolism, jogging and weeding, in this order. The item's code decides
    // what amending does: refuse, open the catalogue entry or open the entry by hand.
    auto day = OpenOnExercises(true);
    QListWidget *list = day->List();

    // The basal metabolism is not an exercise to amend, and its line has no time columns.
    EXPECT_FALSE(list->item(0)->text().contains(QLatin1Char(':')));
    SetDialogHandler(QStringLiteral("IDD_INPUT_S"), [](QDialog &) {
        ADD_FAILURE() << "the basal metabolism opened an entry dialog";
        return 1;
    });
    list->setCurrentRow(0);
    owner.Expect(MsgResult::Ok, "基礎代謝の修正はできません。", "確認");
    Click(*day, "IDB_EDIT_AMEND");

    // A hand-written exercise opens its own dialog; an earlier start moves it before the catalogue one.
    SetDialogHandler(QStringLiteral("IDD_INPUT_S2"), [](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("手書運動の入力"));
        EXPECT_EQ(Find<QLineEdit>(d, "name")->text(), QStringLiteral("草むしり"));
        EXPECT_EQ(Find<QLineEdit>(d, "energy")->text(), QStringLiteral("123"));
        // The link is switched off before the start is typed. The end therefore stays at 660,
        // which is 10:00 plus 60 minutes, while the start moves to 300.
        Find<QCheckBox>(d, "link")->setChecked(false);
        Type(Find<QLineEdit>(d, "start"), QStringLiteral("0500"));
        Type(Find<QLineEdit>(d, "energy"), QStringLiteral("200"));
        Click(d, "enter");
        return d.result();
    });
    list->setCurrentRow(2);
    QTest::keyClick(list, Qt::Key_F2);
    const DayRecord &edited = day->EditedDay();
    ASSERT_EQ(edited.ExerciseCount(), 3);
    const ExerciseItem &weeding = edited.exercises[1];
    EXPECT_EQ(FieldBytes(weeding.exercise_code), "99998");
    EXPECT_EQ(FieldBytes(weeding.name), Sj("草むしり"));
    EXPECT_EQ(weeding.start_min, 300);
    EXPECT_EQ(weeding.end_min, 660);
    EXPECT_EQ(weeding.kcal, 200);
    EXPECT_EQ(weeding.manual_kcal, 1);
    EXPECT_EQ(FieldBytes(edited.exercises[2].name), Sj("ジョギング"));
    // The selection follows the amended item from row 2 to row 1, so a further command still acts
    // on the same exercise.
    EXPECT_EQ(list->currentRow(), 1);
    // The changed 200 kcal replaces the old 123 in the sum: 1300 + 200 + 150 = 1650.
    EXPECT_EQ(edited.exercise_kcal, 1300 + 200 + 150);

    // A catalogue exercise opens the catalogue entry, with its energy typed when it was typed.
    int catalogueOpened = 0;
    // Replaces the handler that failed on any opening, because the jogging rightly opens this
    // dialog. Its energy was not typed, so the computing mode must be chosen.
    SetDialogHandler(QStringLiteral("IDD_INPUT_S"), [&](QDialog &d) {
        ++catalogueOpened;
        EXPECT_EQ(Find<QLineEdit>(d, "catalogueName")->text(), QStringLiteral("ジョギング"));
        EXPECT_TRUE(Find<QRadioButton>(d, "compute")->isChecked());
        Click(d, "cancel");
        return d.result();
    });
    const QPoint at = list->visualItemRect(list->item(2)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);  // the line is chosen, then double-clicked
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(catalogueOpened, 1);
    // Cancelling must leave the stored 150 as it is and not put a newly computed value in its
    // place.
    EXPECT_EQ(day->EditedDay().exercises[2].kcal, 150);
}

TEST_F(RecordingDialogs, TheCopyDialogGreysTheItemsThatAreSwitchedOff)
{
    Diary().Header().item_temperature = 0;
    Diary().Header().item_meals = 0;
    // All nine items start as chosen, so an unchecked box in the dialog can come only from the
    // item being switched off.
    WriteCopySelection({true, true, true, true, true, true, true, true, true});
    SetDialogHandler(QStringLiteral("IDD_COPY_EDIT"), [](QDialog &d) {
        for (int n = 1; n <= 9; ++n) {
            SCOPED_TRACE(n);
            // The third box belongs to the temperature and the seventh to the meals, the two items
            // switched off above.
            const bool off = n == 3 || n == 7;
            // The name is built in a temporary, so the pointer from constData() is good for this
            // one call only and must not be kept.
            auto *box = Find<QCheckBox>(d, QStringLiteral("COPYITEM%1").arg(n).toLatin1().constData());
            EXPECT_EQ(box->isEnabled(), !off);
            EXPECT_EQ(box->isChecked(), !off);
        }
        Click(d, "copy");
        return d.result();
    });
    auto day = Open(1);
    Click(*day, "IDB_EDIT_COPY");
    // The greyed items are written as not chosen, and the block leaves them out.
    EXPECT_EQ(ReadSetting(SettingsScope::User, "COPYITEM3"), "0");
    EXPECT_EQ(ReadSetting(SettingsScope::User, "COPYITEM7"), "0");
    EXPECT_EQ(ReadSetting(SettingsScope::User, "COPYITEM8"), "1");
    const QString text = QGuiApplication::clipboard()->text();
    // Weight and body fat are followed by no temperature. The exercises are still there, so
    // leaving out the meals does not end the text early.
    EXPECT_TRUE(text.startsWith(QStringLiteral("体重(kg)\t61.0\r\n体脂肪率(%)\t")));
    EXPECT_FALSE(text.contains(QStringLiteral("体温")));
    EXPECT_FALSE(text.contains(QStringLiteral("○食事の記録")));
    EXPECT_TRUE(text.contains(QStringLiteral("○運動の記録")));

    // Cancelling changes neither the settings nor the clipboard.
    SetDialogHandler(QStringLiteral("IDD_COPY_EDIT"), [](QDialog &d) {
        Find<QCheckBox>(d, "COPYITEM1")->setChecked(false);
        Click(d, "cancel");
        return d.result();
    });
    Click(*day, "IDB_EDIT_COPY");
    EXPECT_EQ(ReadSetting(SettingsScope::User, "COPYITEM1"), "1");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
}

TEST_F(RecordingDialogs, CopyWithWeightAndMealsThenPasteIntoAnotherDay)
{
    // Source and target differ in each measured value and in their lists. Each check after pasting
    // can thus tell a replaced item from one that was kept.
    DayRecord source = Day("20261210", 58.4);
    source.body_fat = 25.0;
    source.meal_count = 1;
    source.meals[0] = Meal(0, 420, "パン", 200);
    SetFieldBytes(source.diary_text, Sj("元の日記"));
    DayRecord target = Day("20261215", 61.0);
    target.body_fat = 22.0;
    target.meal_count = 2;
    target.meals[0] = Meal(1, 720, "うどん", 400);
    target.meals[1] = Meal(2, 1140, "そば", 380);
    target.exercise_count = 1;
    target.exercises[0] = Exercise("99998", "草むしり", 600, 60, 123);
    Diary().Days() = {source, target};

    SetDialogHandler(QStringLiteral("IDD_COPY_EDIT"), [](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("記録のコピー"));
        // Sets every box and not just the two wanted ones, because the dialog opens with a choice
        // from the settings. Box 1 is the weight, box 7 the meals.
        for (int n = 1; n <= 9; ++n)
            Find<QCheckBox>(d, QStringLiteral("COPYITEM%1").arg(n).toLatin1().constData())->setChecked(n == 1 || n == 7);
        Click(d, "copy");
        return d.result();
    });
    {
        auto day = Open(1);
        Click(*day, "IDB_EDIT_COPY");
        // The copying dialog is closed and destroyed before the other day opens, so the paste can
        // draw on the clipboard alone.
        day->reject();
    }
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->text().startsWith(QStringLiteral("体重(kg)\t58.4\r\n\r\n○食事の記録\r\n")));
    // Beside the readable text the clipboard holds a block of fixed size under its own type;
    // pasting needs this block, as plain text is refused as a record.
    EXPECT_EQ(data->data(QLatin1String(kDayRecordMimeType)).size(), kClipboardBlockSize);

    auto day = Open(2);
    // Answering No must change nothing. The same paste is then repeated with Yes, which needs its
    // own announced answer.
    owner.Expect(MsgResult::No, "2026年12月10日の記録を貼付けます。\n\nよろしいですか？", "貼付けの確認");
    Click(*day, "IDB_EDIT_PASTE");
    EXPECT_EQ(Find<QLineEdit>(*day, "weight")->text(), QStringLiteral("61.0"));
    EXPECT_EQ(day->EditedDay().MealCount(), 2);
    owner.Expect(MsgResult::Yes, "2026年12月10日の記録を貼付けます。\n\nよろしいですか？", "貼付けの確認");
    Click(*day, "IDB_EDIT_PASTE");
    EXPECT_EQ(Find<QLineEdit>(*day, "weight")->text(), QStringLiteral("58.4"));
    // Body fat was not copied, so the target keeps its own 22.0 although the source has 25.0.
    EXPECT_EQ(Find<QLineEdit>(*day, "bodyFat")->text(), QStringLiteral("22.0"));
    // The copied meal replaces the two of the target and is not added to them. The exercise list,
    // which was not chosen, stays.
    EXPECT_EQ(day->EditedDay().MealCount(), 1);
    EXPECT_EQ(day->EditedDay().ExerciseCount(), 1);
    EXPECT_EQ(day->List()->count(), 2);
    Click(*day, "IDB_EDIT_REC");
    const DayRecord &stored = Diary().Days()[1];
    EXPECT_EQ(stored.weight, 58.4);
    EXPECT_EQ(stored.body_fat, 22.0);
    EXPECT_EQ(stored.MealCount(), 1);
    // The sums belong to the pasted state: 200 from the one copied meal, 123 from the target's own
    // exercise.
    EXPECT_EQ(stored.intake_kcal, 200);
    EXPECT_EQ(stored.exercise_kcal, 123);
    EXPECT_EQ(FieldBytes(stored.diary_text), "");  // the diary was not chosen: it shows the placeholder
}

TEST_F(RecordingDialogs, ALongDiaryIsCopiedAsItsFirst254Bytes)
{
    auto day = Open();
    Find<NumEdit>(*day, "weight")->SetNumberText(QStringLiteral("60.0"));
    Find<QPlainTextEdit>(*day, "diary")->setPlainText(QString(300, QLatin1Char('a')));
    // Chooses the ninth item alone, the diary, so the copied text consists of its heading and
    // body.
    WriteCopySelection({false, false, false, false, false, false, false, false, true});
    SetDialogHandler(QStringLiteral("IDD_COPY_EDIT"), [](QDialog &d) {
        Click(d, "copy");
        return d.result();
    });
    Click(*day, "IDB_EDIT_COPY");
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    // The text on the clipboard is cut at the same 254 bytes as the block, so both forms of the
    // copy hold the same diary: 46 of the 300 letters are left out.
    EXPECT_EQ(data->text(), QStringLiteral("○日記\r\n") + QString(254, QLatin1Char('a')) + QStringLiteral("\r\n"));
    const auto copied = ReadClipboardBlock(data->data(QLatin1String(kDayRecordMimeType)));
    ASSERT_TRUE(copied);
    EXPECT_EQ(FieldBytes(copied->diary_text).size(), 254u);

    // The box itself holds at most 1000 bytes, a line break counting as two, however much is pasted.
    auto *diary = Find<QPlainTextEdit>(*day, "diary");
    diary->setPlainText(QString(100000, QLatin1Char('b')));
    EXPECT_EQ(diary->toPlainText(), QString(1000, QLatin1Char('b')));
    // 998 letters and a line break counted as two make exactly 1000, so the break still fits and
    // the letter after it is dropped.
    diary->setPlainText(QString(998, QLatin1Char('c')) + QStringLiteral("\nd"));
    EXPECT_EQ(diary->toPlainText(), QString(998, QLatin1Char('c')) + QLatin1Char('\n'));
}

TEST_F(RecordingDialogs, TextOfAnotherProgramIsNoRecordToPaste)
{
    auto day = Open(1);
    // The text looks like a copied day, but it comes without the program's own block, so it must
    // not be read as a record.
    QGuiApplication::clipboard()->setText(QStringLiteral("体重(kg)\t58.4\r\n"));
    owner.Expect(MsgResult::Ok, "貼付ける記録がクリップボードにありません。\n貼付けたい記録をコピーしてください。", "貼付け");
    Click(*day, "IDB_EDIT_PASTE");
    // A block of the right size whose marker is cut off is refused the same way.
    auto *data = new QMimeData;
    data->setData(QLatin1String(kDayRecordMimeType), QByteArray(kClipboardBlockSize - 100, 'x'));
    QGuiApplication::clipboard()->setMimeData(data);
    owner.Expect(MsgResult::Ok, "貼付ける記録がクリップボードにありません。\n貼付けたい記録をコピーしてください。", "貼付け");
    Click(*day, "IDB_EDIT_PASTE");
    EXPECT_EQ(Find<QLineEdit>(*day, "weight")->text(), QStringLiteral("61.0"));
}

// PlaceMealItem puts an item in by its time and returns its new index. The last argument is -1 for
// a new item, or the index of the one being replaced; a new item goes behind others of the same
// time.
TEST(MealPlacing, ItemsStayInTimeOrder)
{
    DayRecord day;
    day.meal_count = 2;
    day.meals[0] = Meal(0, 420, "A", 1);
    day.meals[1] = Meal(0, 480, "B", 2);
    EXPECT_EQ(PlaceMealItem(day, Meal(0, 420, "C", 3), -1), 1);  // after the 7:00 item, before 8:00
    EXPECT_EQ(FieldBytes(day.meals[1].name), "C");
    EXPECT_EQ(day.MealCount(), 3);
    // A changed copy is passed together with its old index 2. The item is moved, not added, so the
    // count stays at 3 and the order becomes B, A, C.
    MealItem early = day.meals[2];  // B at 8:00 moves to 6:30
    early.time_min = 390;
    EXPECT_EQ(PlaceMealItem(day, early, 2), 0);
    EXPECT_EQ(FieldBytes(day.meals[0].name), "B");
    EXPECT_EQ(day.MealCount(), 3);
    // A and C are both at 7:00. Changing only the energy of A must not send it behind C, as a new
    // item would be.
    MealItem same = day.meals[1];
    same.kcal = 99;
    EXPECT_EQ(PlaceMealItem(day, same, 1), 1);  // same time: stays
    EXPECT_EQ(day.meals[1].kcal, 99);
    EXPECT_TRUE(RemoveMealItem(day, 0));
    EXPECT_EQ(day.MealCount(), 2);
    // The freed slot behind the last meal has to be cleared, or old data would be left in the
    // record.
    EXPECT_EQ(day.meals[2].time_min, 0);
    day.meal_count = 50;
    // A full day is left alone and reports -1, which callers must not use as an index.
    EXPECT_EQ(PlaceMealItem(day, Meal(0, 1, "X", 1), -1), -1);
}

TEST_F(RecordingDialogs, DishEnergyFollowsTheMultiplierAndAMultiplierFollowsATypedEnergy)
{
    SelectFood("00012", "ごはん", '0', "240", "茶碗1杯");
    SetRegistryValue("COOKKUBUN", "2", 1);  // a dinner, but no time remembered for it
    MealEntryDialog dialog(nullptr, QStringLiteral("IDD_INPUT_C"), 0);
    dialog.show();
    EXPECT_EQ(Find<QComboBox>(dialog, "category")->currentIndex(), 2);
    EXPECT_EQ(Find<TimeEdit>(dialog, "time")->Minutes(), 420);
    auto *energy = Find<QLineEdit>(dialog, "energy");
    // 3000 / 240 would be 12.5, but the multiplier stops at 9.9. While the energy field has the
    // focus it keeps the typed number; on leaving it, the value is worked out again as 240 × 9.9 =
    // 2376.
    Type(energy, QStringLiteral("3000"));
    EXPECT_EQ(Find<QLineEdit>(dialog, "multiplier")->text(), QStringLiteral("9.9"));
    EXPECT_EQ(energy->text(), QStringLiteral("3000"));
    Find<QLineEdit>(dialog, "memo")->setFocus();
    EXPECT_EQ(energy->text(), QStringLiteral("2376"));
    // A snack with no remembered time starts at 15:00.
    auto *category = Find<QComboBox>(dialog, "category");
    category->setCurrentIndex(3);
    emit category->activated(3);
    EXPECT_EQ(Find<TimeEdit>(dialog, "time")->Minutes(), 900);
    // The spin beside the field holds the same minutes and has to follow, or its next step would
    // start from the old time.
    EXPECT_EQ(Find<QSpinBox>(dialog, "timeSpin")->value(), 900);

    // Saving a picture does not create missing folders, so the folder is made first.
    QDir().mkpath(QStringLiteral(WELLOG_SHOTS_DIR));
    dialog.adjustSize();
    EXPECT_TRUE(dialog.grab().save(QStringLiteral(WELLOG_SHOTS_DIR "/meal_entry.png")));
}

TEST_F(RecordingDialogs, ExerciseTimesFollowTheLinkAndAnEndBeforeTheStartIsRefused)
{
    auto day = Open();
    Find<NumEdit>(*day, "weight")->SetNumberText(QStringLiteral("60.0"));
    day->SwitchTab(1);
    ASSERT_TRUE(SelectExerciseByCode("1"));
    {
        ExerciseEntryDialog dialog(day.get(), false, 0);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("運動の入力"));
        Find<QCheckBox>(dialog, "link")->setChecked(true);
        Type(Find<QLineEdit>(dialog, "start"), QStringLiteral("0700"));
        Type(Find<QLineEdit>(dialog, "duration"), QStringLiteral("0045"));
        EXPECT_EQ(Find<TimeEdit>(dialog, "end")->Minutes(), 465);
        // Sets 6:30, before the start at 7:00. With the link on this is not accepted: the end goes
        // back to 420 + 45 = 465 at once and the exercise time is kept.
        Find<TimeEdit>(dialog, "end")->SetMinutes(390);  // as the spin sets it
        EXPECT_EQ(Find<TimeEdit>(dialog, "end")->Minutes(), 465);  // start + exercise time again
        EXPECT_EQ(Find<TimeEdit>(dialog, "duration")->Minutes(), 45);

        Find<QCheckBox>(dialog, "link")->setChecked(false);
        // Without the link an end before the start can stand in the field, so the check comes in
        // Enter(), which warns and stores nothing.
        Type(Find<QLineEdit>(dialog, "end"), QStringLiteral("0630"));
        owner.Expect(MsgResult::Ok, "開始時間より終了時間が小さいです。\n終了時間を大きくして下さい。", "時間について");
        dialog.Enter();
        EXPECT_EQ(day->EditedDay().ExerciseCount(), 0);
        Type(Find<QLineEdit>(dialog, "end"), QStringLiteral("0730"));
        // 7:00 to 7:30 is half an hour, yet one hour is typed. The mismatch shows that unlinked
        // times are taken over without being fitted to each other.
        Type(Find<QLineEdit>(dialog, "duration"), QStringLiteral("0100"));
        dialog.Enter();  // with the link off the times are stored as typed
        EXPECT_EQ(dialog.result(), 1);
    }
    // Refers to the first slot of the record, not to this exercise. The next one starts at 6:00
    // and takes that slot, so the walk must be checked before it is entered.
    const ExerciseItem &walk = day->EditedDay().exercises[0];
    EXPECT_EQ(walk.start_min, 420);
    EXPECT_EQ(walk.end_min, 450);
    EXPECT_EQ(walk.duration_min, 60);
    EXPECT_EQ(walk.manual_kcal, 0);
    EXPECT_EQ(ReadSetting(SettingsScope::User, "SPORTS INPUT KUBUN1"), "0");
    EXPECT_EQ(ReadSetting(SettingsScope::User, "SPORTS INPUT KUBUN2"), "0");

    // An exercise without an RMR value is typed by hand and does not change the remembered mode.
    ASSERT_TRUE(SelectExerciseByCode("2"));
    ExerciseEntryDialog sleep(day.get(), false, 0);
    EXPECT_FALSE(Find<QRadioButton>(sleep, "compute")->isEnabled());
    EXPECT_TRUE(Find<QRadioButton>(sleep, "byHand")->isChecked());
    Type(Find<QLineEdit>(sleep, "energy"), QStringLiteral("55"));
    sleep.Enter();
    EXPECT_EQ(day->EditedDay().ExerciseCount(), 2);
    EXPECT_EQ(day->EditedDay().exercises[0].kcal, 55);  // 6:00 comes before 7:00
    EXPECT_EQ(day->EditedDay().exercises[0].manual_kcal, 1);
    // The computing mode chosen earlier is still remembered, although this exercise was entered by
    // hand because it offers no other way.
    EXPECT_EQ(ReadSetting(SettingsScope::User, "SPORTS INPUT KUBUN1"), "0");
    EXPECT_EQ(day->List()->count(), 3);
}

// With the link on, an end typed digit by digit may pass below the start on its way: the
// typing is kept and the exercise time follows; an end left below the start follows the link.
TEST_F(RecordingDialogs, ALinkedEndTimeCanBeTyped)
{
    auto day = Open();
    Find<NumEdit>(*day, "weight")->SetNumberText(QStringLiteral("60.0"));
    day->SwitchTab(1);
    ASSERT_TRUE(SelectExerciseByCode("1"));
    ExerciseEntryDialog dialog(day.get(), false, 0);
    Find<QCheckBox>(dialog, "link")->setChecked(true);
    auto *end = Find<TimeEdit>(dialog, "end");
    auto *duration = Find<TimeEdit>(dialog, "duration");
    // 7:40 plus 0:50 gives 8:30. The end starts above the new one, so that typing over it goes
    // through a time before the start.
    Type(Find<QLineEdit>(dialog, "start"), QStringLiteral("0740"));
    Type(duration, QStringLiteral("0050"));
    EXPECT_EQ(end->text(), QStringLiteral("08:30"));
    // Unlike a value set by the spin, a typed end is not corrected at each key. Once complete it
    // decides the exercise time: 7:50 less 7:40 is 10 minutes.
    Type(end, QStringLiteral("0750"));  // passes 07:30 on the way
    EXPECT_EQ(duration->Minutes(), 10);

    Type(end, QStringLiteral("0730"));
    // Leaving the field ends the typing, and only then is 7:30 replaced by 7:40 plus the last good
    // exercise time of 10 minutes.
    duration->setFocus();
    EXPECT_EQ(end->text(), QStringLiteral("07:50"));  // start + exercise time
    EXPECT_EQ(duration->Minutes(), 10);
}

TEST_F(RecordingDialogs, AmendingAMealByItsKindMovesItOnlyWhenItsTimeChanges)
{
    DayRecord stored = Day("20261210", 60.0);
    stored.meal_count = 3;
    stored.meals[0] = Meal(0, 420, "パン", 200);
    stored.meals[1] = Meal(0, 480, "ごはん", 240);
    stored.meals[2] = Meal(1, 720, "うどん", 400);
    // Kind 3 and the code 99999 make this a dish written by hand, so amending it opens
    // IDD_INPUT_C3 and not the catalogue entry used for the others.
    stored.meals[2].kind = 3;
    SetFieldBytes(stored.meals[2].food_code, "99999");
    Diary().Days().insert(Diary().Days().begin() + 1, stored);
    auto day = Open();
    SetDialogHandler(QStringLiteral("IDD_INPUT_C"), EnterMeal([](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("料理の修正"));
        EXPECT_EQ(Find<QLineEdit>(d, "multiplier")->text(), QStringLiteral("1.0"));
        // Moving the dish from 8:00 to 6:30 puts it before the 7:00 item, and the selected row
        // goes with it to 0.
        Type(Find<QLineEdit>(d, "time"), QStringLiteral("0630"));
    }));
    day->List()->setCurrentRow(1);
    QTest::keyClick(day->List(), Qt::Key_F2);
    EXPECT_EQ(FieldBytes(day->EditedDay().meals[0].name), Sj("ごはん"));
    EXPECT_EQ(day->EditedDay().meals[0].time_min, 390);
    EXPECT_EQ(day->List()->currentRow(), 0);
    EXPECT_EQ(day->EditedDay().MealCount(), 3);

    SetDialogHandler(QStringLiteral("IDD_INPUT_C3"), EnterMeal([](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("手書料理の修正"));
        Type(Find<QLineEdit>(d, "energy"), QStringLiteral("450"));
    }));
    // Only the energy changes here, so the dish must stay at index 2.
    day->List()->setCurrentRow(2);
    Click(*day, "IDB_EDIT_AMEND");
    EXPECT_EQ(day->EditedDay().meals[2].kcal, 450);
    EXPECT_EQ(FieldBytes(day->EditedDay().meals[2].name), Sj("うどん"));

    // A hand-written dish needs a name of at most 50 bytes.
    SetDialogHandler(QStringLiteral("IDD_INPUT_C3"), [this](QDialog &d) {
        auto *name = Find<QLineEdit>(d, "name");
        name->setText(QString());
        owner.Expect(MsgResult::Ok, "料理名を入力してください。", "確認");
        Click(d, "enter");
        // The limit counts bytes: 26 of these characters take two each, which makes 52, over the
        // 50 allowed.
        name->setText(QString(26, QChar(0x3042)));  // 52 bytes
        owner.Expect(MsgResult::Ok, "料理名は50文字(半角)以内で入力してください。", "確認");
        Click(d, "enter");
        // A refused Enter leaves the dialog open, which is why the same dialog can be tried twice
        // and has to be cancelled at the end.
        Click(d, "cancel");
        return d.result();
    });
    Click(*day, "IDB_EDIT_HANDINPUT");
    EXPECT_EQ(day->EditedDay().MealCount(), 3);
}

// Saves pictures of the dialogs for looking at. The checks cover only that each file could be
// written, not what it shows.
TEST_F(RecordingDialogs, Screenshots)
{
    Diary().Days() = {FullDay()};
    Diary().Days()[0].exercise_count = 2;
    Diary().Days()[0].exercises[0] = Exercise("3    ", "ジョギング", 420, 30, 150);
    Diary().Days()[0].exercises[1] = Exercise("99998", "草むしり", 600, 60, 123);
    auto day = Open(1);
    day->adjustSize();
    QDir().mkpath(QStringLiteral(WELLOG_SHOTS_DIR));
    EXPECT_TRUE(day->grab().save(QStringLiteral(WELLOG_SHOTS_DIR "/day_record_meals.png")));
    day->SwitchTab(1);
    EXPECT_TRUE(day->grab().save(QStringLiteral(WELLOG_SHOTS_DIR "/day_record_exercises.png")));

    // The last argument is the position of the exercise counted from 1, so 1 amends exercises[0];
    // the tests above pass 0 to enter a new one.
    ExerciseEntryDialog exercise(day.get(), false, 1);  // the jogging
    exercise.show();
    exercise.adjustSize();
    EXPECT_TRUE(exercise.grab().save(QStringLiteral(WELLOG_SHOTS_DIR "/exercise_entry.png")));
    RecordCopyDialog copy(day.get());
    copy.show();
    copy.adjustSize();
    EXPECT_TRUE(copy.grab().save(QStringLiteral(WELLOG_SHOTS_DIR "/record_copy.png")));
}

}  // namespace
