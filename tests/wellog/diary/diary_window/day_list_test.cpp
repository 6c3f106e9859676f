/*
 * Checks the list of days at two levels. The drawing tests paint single lines into an image
 * without a window and look for palette colours inside a column's rectangle, which comes from the
 * geometry computed from the font's ascent. The tests built on the fixture write a diary, open it
 * in a real diary window and send key and mouse events, then compare the selection, the commands
 * sent and the stored diary. Answers to dialogs and message boxes are set up before the event that
 * brings them up.
 */
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include "controls/dialogs.h"
#include "platform/settings.h"
#include "support/diary_fixture.h"
#include "support/shell_fixture.h"
#include "wellog/diary/day_list_widget.h"
#include "wellog/diary/diary_window.h"
#include "wellog/resources/palette.h"
#include "wellog/resources/program_switches.h"
#include "wellog/users/diary_set.h"

namespace {

QList<QColor> Colors()
{
    QList<QColor> colors;
    for (const PaletteColor &c : BuildPalette(kDefaultTheme))
        colors << QColor(c.r, c.g, c.b);
    return colors;
}

// Whether the colour appears inside the rectangle of the image.
bool HasColour(const QImage &image, const QRect &rect, const QColor &colour)
{
    // QRect's bottom and right are the last pixels inside, hence the inclusive bounds.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

QImage Line(const DayLineData &line, const DayListColumns &columns)
{
    QImage image(columns.BaseWidth(), 20, QImage::Format_RGB32);
    QPainter painter(&image);
    PaintDayLine(painter, image.rect(), line, columns, Colors());
    return image;
}

TEST(DayListGeometry, ColumnsFromTheAscent)
{
    const DayListColumns columns = ComputeDayListColumns(13);  // k = 6
    EXPECT_EQ(columns.b, (std::array<int, 7>{2, 77, 116, 155, 200, 245, 272}));
}

TEST(DayListDrawing, WeekendDatesAndHearts)
{
    const DayListColumns columns = ComputeDayListColumns(16);
    // Leaves out 6 pixels at each side of the column, so colours at its borders do not count.
    const QRect dateCell(columns.b[0] + 6, 0, columns.b[1] - columns.b[0] - 12, 20);
    const QRect heartCell(columns.b[5], 0, columns.b[6] - columns.b[5], 20);
    const DayRecord saturday = Day("20070203"), sunday = Day("20070204"), monday = Day("20070205");
    EXPECT_EQ(DayLineDateText(saturday), QStringLiteral("2007.02.03(土)"));

    const QImage sat = Line({&saturday, false, 2, 0}, columns);
    EXPECT_TRUE(HasColour(sat, dateCell, QColor(3, 74, 205)));
    // Heart colours start at palette entry 36, one per level: level 2 is entry 38, and level 4
    // further down is entry 40.
    EXPECT_TRUE(HasColour(sat, heartCell, Colors()[36 + 2]));
    const QImage sun = Line({&sunday, false, 99, 0}, columns);
    EXPECT_TRUE(HasColour(sun, dateCell, QColor(205, 3, 32)));
    EXPECT_FALSE(HasColour(sun, heartCell, Colors()[36 + 2]));
    for (int level = 0; level < 5; ++level)
        EXPECT_FALSE(HasColour(sun, heartCell, Colors()[36 + level])) << "no heart for level 99";
    const QImage mon = Line({&monday, false, 4, 0}, columns);
    EXPECT_FALSE(HasColour(mon, dateCell, QColor(3, 74, 205)));
    EXPECT_FALSE(HasColour(mon, dateCell, QColor(205, 3, 32)));
    EXPECT_TRUE(HasColour(mon, heartCell, Colors()[40]));

    // Empty cells: no body fat, no intake, no exercise.
    const QRect numbers(columns.b[2], 0, columns.b[5] - columns.b[2] - 6, 20);
    EXPECT_FALSE(HasColour(mon, numbers, Colors()[32]));
    DayRecord full = monday;
    full.body_fat = 25.0;
    // A body fat of 0 left the cell empty above; a real value brings the number colour into it.
    EXPECT_TRUE(HasColour(Line({&full, false, 4, 0}, columns), numbers, Colors()[32]));
}

class DayListTest : public ::testing::Test
{
protected:
    void Open(const std::vector<DayRecord> &days)
    {
        world.AddUsers({{0, "山田"}});
        world.WriteUserDiary(0, "山田", days);
        under = OpenFirstUser(world);
    }
    DayListWidget &List() { return *under.window->DayList(); }
    ShellWorld world;
    // Declared after the world and therefore destroyed before it, so the window goes first.
    DiaryUnderTest under;
};

TEST_F(DayListTest, StepsCountAsExerciseWhenSwitchedOn)
{
    SetRegistryValue("SystemCheck2", "1", 0);
    // The registry value takes effect once the switches are loaded, so this comes before the diary
    // is opened.
    ProgramSwitches() = LoadStartupSwitches();
    DayRecord day = Day("20070201", 50.0);
    day.steps = 6000;
    Open({day});
    // 6000 x 50.0 x 0.000555 = 166.5, cut to 166.
    EXPECT_EQ(List().LineData(0).exercise, 166);
}

TEST_F(DayListTest, DoubleClickOpensInputOrAmend)
{
    Open(DaysOf({"20070201", "20070202"}));
    int opened = 0;
    SetDialogHandler(QStringLiteral("IDD_EDIT"), [&](QDialog &) {
        ++opened;
        return 0;
    });
    const auto doubleClick = [&](int line) {
        // The item's rectangle is in viewport coordinates, so the click has to go to the viewport,
        // not to the list.
        const QPoint at = List().visualItemRect(List().item(line)).center();
        QTest::mouseDClick(List().viewport(), Qt::LeftButton, {}, at);
    };
    doubleClick(2);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(List().SelectedLine(), 2);
    doubleClick(0);
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(List().SelectedLine(), 0);
}

TEST_F(DayListTest, KeysGoToTheDiaryWindow)
{
    Open(DaysOf({"20070201", "20070202"}));
    std::vector<int> commands;
    QObject::connect(&List(), &DayListWidget::commandRequested, [&](int command) { commands.push_back(command); });
    List().setFocus();
    QTest::keyClick(&List(), Qt::Key_F2);
    QTest::keyClick(&List(), Qt::Key_F3);
    QTest::keyClick(&List(), Qt::Key_P, Qt::ControlModifier);
    QTest::keyClick(&List(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(commands, (std::vector<int>{32794, 32795, 32771, 32850}));

    // Arrow keys move the selection and the date bar follows.
    List().SelectLine(1);
    QTest::keyClick(&List(), Qt::Key_Up);
    EXPECT_EQ(List().SelectedLine(), 0);
    EXPECT_EQ(under.calendar->Date(), QDate(2007, 2, 1));
}

TEST_F(DayListTest, DeletingTheOnlyDayAsksAndResetsTheSelectors)
{
    Open(DaysOf({"20070203"}));
    ASSERT_TRUE(under.window->Combo(100)->isEnabled());
    List().SelectLine(0);
    world.Owner().Expect(MsgResult::No, "「2007/02/03(土)」の記録を削除します。\n\nよろしいですか？", "削除の確認");
    QTest::keyClick(&List(), Qt::Key_Delete);
    // The day and the blank line: answering No deleted nothing.
    EXPECT_EQ(List().count(), 2);

    world.Owner().Expect(MsgResult::Yes);
    QTest::keyClick(&List(), Qt::Key_Delete);
    EXPECT_TRUE(world.Owner().AllAnswered());
    EXPECT_EQ(List().count(), 1);
    EXPECT_EQ(Diary().DayCount(), 0);
    // An empty diary leaves nothing to analyse or to graph.
    EXPECT_FALSE(under.window->Combo(100)->isEnabled());
    EXPECT_FALSE(under.window->Combo(200)->isEnabled());
    // The diary file no longer holds the day.
    Diary().Reset();
    EXPECT_TRUE(under.window->OpenUser(0));
    EXPECT_EQ(Diary().DayCount(), 0);
}

}  // namespace
