/*
 * Drives the diary window through its combos, commands and calendar requests and checks what it
 * shows and stores. The fixture writes a diary and opens it; the window then keeps the day list,
 * the date bar and the period picker in step, so a test moves one and reads the others. Combos 101
 * and 102 pick the kind and the period of the analysis, 200 to 202 the graph items and the span.
 * Some choices are also read back from the user's settings. Dialogs are replaced by handlers, and
 * expected messages are queued before the command that shows them.
 */
#include <QApplication>
#include <QComboBox>

#include <gtest/gtest.h>

#include "controls/calendar.h"
#include "controls/dialogs.h"
#include "platform/settings.h"
#include "support/diary_fixture.h"
#include "support/shell_fixture.h"
#include "wellog/diary/day_list_widget.h"
#include "wellog/diary/diary_window.h"
#include "wellog/resources/commands.h"
#include "wellog/users/diary_set.h"
#include "wellog/users/user_diary.h"

namespace {

QStringList Texts(QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// Acts like a user's pick: setting the index in code does not emit activated, so the signal is
// sent by hand. The assertion needs a void function and, when it fails, leaves only this helper,
// not the calling test.
void Choose(QComboBox *combo, const QString &text)
{
    const int at = combo->findText(text);
    ASSERT_GE(at, 0) << text.toStdString();
    combo->setCurrentIndex(at);
    emit combo->activated(at);
}

TEST(DiaryWindowPalette, ThemeExamples)
{
    ShellWorld world;
    {
        // The inner scope closes the first window before the theme changes; the second one is
        // built with the new setting.
        const auto under = MakeDiaryWindow(world);  // theme 7 by default
        const auto &colors = under.window->Colors();
        ASSERT_EQ(colors.size(), 60);
        EXPECT_EQ(colors[47], QColor(219, 243, 227));
        EXPECT_EQ(colors[3], QColor(246, 191, 104));
        EXPECT_EQ(colors[55], QColor(205, 3, 32));
    }
    SetRegistryValue("SYSCOLOR", "15", 1);
    const auto under = MakeDiaryWindow(world);
    EXPECT_EQ(under.window->Colors()[7].green(), 247);
    EXPECT_EQ(under.window->Colors()[7].red(), 255);
}

class DiaryWindowTest : public ::testing::Test
{
protected:
    void Open(const std::vector<DayRecord> &days)
    {
        world.AddUsers({{0, "山田"}});
        world.WriteUserDiary(0, "山田", days);
        under = OpenFirstUser(world);
    }
    DiaryWindow &W() { return *under.window; }
    QComboBox *C(int id) { return W().Combo(id); }

    ShellWorld world;
    DiaryUnderTest under;
};

TEST_F(DiaryWindowTest, WeekPickerOfWednesday7February2007)
{
    Open(DaysOf({"20070128", "20070203", "20070207", "20070212"}));
    EXPECT_TRUE(C(100)->isEnabled());
    EXPECT_FALSE(C(102)->isEnabled());
    // Records count from 0, so 2 is 7 February, a Wednesday.
    under.window->CalendarNavigate(CalendarRequest::SelectRecord, 2);
    ASSERT_EQ(under.calendar->Date(), QDate(2007, 2, 7));

    Choose(C(101), QStringLiteral("週間分析"));
    EXPECT_EQ(W().Choices().periodKey, "20070204");
    EXPECT_TRUE(C(102)->isEnabled());
    // Four records but three weeks, as 3 February is the Saturday of the week from 28 January.
    EXPECT_EQ(Texts(C(102)), (QStringList{"07/01/28～", "07/02/04～", "07/02/11～"}));
    EXPECT_EQ(C(102)->currentText(), QStringLiteral("07/02/04～"));
    EXPECT_EQ(ReadSetting(SettingsScope::User, "ANALYZE2"), "1");

    // Moving to another week moves the picker with it.
    under.window->CalendarNavigate(CalendarRequest::NextRecord, 0);
    EXPECT_EQ(W().Choices().periodKey, "20070211");
    EXPECT_EQ(C(102)->currentText(), QStringLiteral("07/02/11～"));

    Choose(C(101), QStringLiteral("月間分析"));
    EXPECT_EQ(Texts(C(102)), (QStringList{"2007年01月", "2007年02月"}));
    // The month of the current record, 12 February, is preselected; picking another one changes
    // the period key.
    EXPECT_EQ(C(102)->currentText(), QStringLiteral("2007年02月"));
    Choose(C(102), QStringLiteral("2007年01月"));
    EXPECT_EQ(W().Choices().periodKey, "200701");

    Choose(C(101), QStringLiteral("一日分析"));
    // A single day has no period to pick, so the picker is emptied and disabled.
    EXPECT_FALSE(C(102)->isEnabled());
    EXPECT_EQ(C(102)->count(), 0);
}

TEST_F(DiaryWindowTest, GraphItemCombosNeverOfferTheSameItem)
{
    Open(DaysOf({"20070201", "20070202"}));
    EXPECT_FALSE(C(202)->isEnabled());
    Choose(C(200), QStringLiteral("体　　重"));
    // A picked item leaves the other combo but stays in its own; the entry for no item can be
    // chosen in both.
    EXPECT_EQ(C(201)->findText(QStringLiteral("体　　重")), -1);
    EXPECT_GE(C(200)->findText(QStringLiteral("体　　重")), 0);
    EXPECT_EQ(C(201)->itemText(0), QStringLiteral("-未設定-"));
    // An item picked: the span combo offers its 14 spans and starts on the monthly graph.
    EXPECT_TRUE(C(202)->isEnabled());
    EXPECT_EQ(C(202)->count(), 14);
    EXPECT_EQ(W().Choices().span, 0);
    EXPECT_EQ(W().Choices().graphKey, "200702");

    Choose(C(201), QStringLiteral("体脂肪率"));
    EXPECT_EQ(C(200)->findText(QStringLiteral("体脂肪率")), -1);
    EXPECT_EQ(C(200)->currentText(), QStringLiteral("体　　重"));
    EXPECT_EQ(ReadSetting(SettingsScope::User, "LINEGRAPH1"), "1");
    EXPECT_EQ(ReadSetting(SettingsScope::User, "LINEGRAPH2"), "2");

    Choose(C(200), QStringLiteral("-未設定-"));
    Choose(C(201), QStringLiteral("-未設定-"));
    EXPECT_FALSE(C(202)->isEnabled());
    EXPECT_FALSE(C(203)->isEnabled());
    // With both combos unset, 99 stands for no span and the graph key is empty.
    EXPECT_EQ(W().Choices().span, 99);
    EXPECT_EQ(W().Choices().graphKey, "");
}

TEST_F(DiaryWindowTest, NavigationSubCodes)
{
    Open(DaysOf({"20070130", "20070131", "20070201", "20070215", "20070301"}));
    struct Case
    {
        int from;
        CalendarRequest request;
        int param;
        int to;
        long result;
    } cases[] = {
        {0, CalendarRequest::NextRecord, 0, 1, 20070131},
        {4, CalendarRequest::NextRecord, 0, 4, 0},       // on the last record
        {5, CalendarRequest::NextRecord, 0, 5, 0},       // on the blank line
        {0, CalendarRequest::PreviousRecord, 0, 0, 0},
        {5, CalendarRequest::PreviousRecord, 0, 4, 20070301},
        {0, CalendarRequest::NextMonth, 0, 2, 20070201},
        {2, CalendarRequest::NextMonth, 0, 4, 20070301},
        {4, CalendarRequest::NextMonth, 0, 4, 0},
        {3, CalendarRequest::PreviousMonth, 0, 2, 20070201},  // the start of the current month
        {2, CalendarRequest::PreviousMonth, 0, 0, 20070130},  // already at a month's start
        {0, CalendarRequest::PreviousMonth, 0, 0, 0},
        {5, CalendarRequest::PreviousMonth, 0, 4, 20070301},
        {0, CalendarRequest::SelectRecord, 3, 3, 1},
    };
    for (const Case &c : cases) {
        // Each case sets its own starting line, so the order of the table does not matter.
        W().DayList()->SelectLine(c.from);
        EXPECT_EQ(W().CalendarNavigate(c.request, c.param), c.result) << c.from << " " << int(c.request);
        EXPECT_EQ(W().DayList()->SelectedLine(), c.to) << c.from << " " << int(c.request);
    }
    // 5: the record of the date bar's date, else the blank line (which shows today).
    under.calendar->SetDate(QDate(2007, 2, 15));
    EXPECT_EQ(W().CalendarNavigate(CalendarRequest::SyncToDate, 0), 1);
    EXPECT_EQ(W().DayList()->SelectedLine(), 3);
    under.calendar->SetDate(QDate(2007, 2, 16));
    W().CalendarNavigate(CalendarRequest::SyncToDate, 0);
    EXPECT_EQ(W().DayList()->SelectedLine(), 5);
    // The blank line moves the date bar off the 16th to the day the test world takes as today, 20
    // February 2007.
    EXPECT_EQ(under.calendar->Date(), QDate(2007, 2, 20));
}

TEST_F(DiaryWindowTest, FinalTitle)
{
    Open(DaysOf({"20070201"}));
    QApplication::processEvents();
    W().FinishTitleScroll();
    EXPECT_EQ(W().Title(), QStringLiteral("山田 - ウェルログ 2007 「%1」").arg(FieldText(Diary().Header().message)));
    EXPECT_FALSE(W().IsTitleScrolling());

    DiaryHeader header = Diary().Header();
    SetFieldText(header.message, QString());
    EXPECT_EQ(FrameTitle(header), QStringLiteral("山田 - ウェルログ 2007 「」"));

    // Restore closes the user: the title loses name and message, and only the blank line is left
    // in the list.
    W().RunCommand(cmd::Restore);
    EXPECT_EQ(W().Title(), QStringLiteral("ウェルログ 2007"));
    EXPECT_FALSE(Diary().IsOpen());
    EXPECT_FALSE(C(100)->isEnabled());
    EXPECT_EQ(W().DayList()->count(), 1);
}

TEST_F(DiaryWindowTest, CommandsThatNeedAUserSayIt)
{
    // Hides the fixture's member of the same name. This window has no user open, which is what
    // makes the commands refuse.
    const auto under = MakeDiaryWindow(world);
    const std::pair<int, const char *> cases[] = {{cmd::Input, "入力"}, {cmd::Amend, "修正"}, {cmd::DeleteDay, "削除"},
                                                  {cmd::CopyAll, "まとめてコピー"}, {cmd::AmendUser, "ユーザーの修正"},
                                                  {cmd::Goals, "削除"}};
    for (const auto &[command, caption] : cases) {
        SCOPED_TRACE(testing::Message() << "command " << command);
        world.Owner().Expect(MsgResult::Ok, "ユーザーを開くか、新規作成してください。", caption);
        under.window->RunCommand(command);
    }
    // Catches a command that stayed silent, since its expected message would be left over.
    EXPECT_TRUE(world.Owner().AllAnswered());
}

TEST_F(DiaryWindowTest, InputOpensTheDayDialogAndTheEvaluation)
{
    Open(DaysOf({"20070201", "20070205"}));
    SetDialogHandler(QStringLiteral("IDD_EDIT"), [&](QDialog &) {
        // The day dialog stores the day as the model does and ends with its position.
        return StoreDay(nullptr, Diary(), Day("20070203"));
    });
    int evaluated = 0;
    SetDialogHandler(QStringLiteral("IDD_HANTEI"), [&](QDialog &) {
        ++evaluated;
        return 1;
    });
    W().RunCommand(cmd::Input);
    // The evaluation comes up once by itself after the day is stored.
    EXPECT_EQ(evaluated, 1);
    EXPECT_EQ(W().DayList()->count(), 4);
    // 3 February belongs between the two days, so storing it returns position 1, which the window
    // then selects.
    EXPECT_EQ(W().DayList()->SelectedLine(), 1);
    EXPECT_EQ(under.calendar->Date(), QDate(2007, 2, 3));
}

}  // namespace
