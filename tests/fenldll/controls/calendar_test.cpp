/*
 * Drives the date bar, its month view and the month and year selectors with simulated mouse events
 * and checks the dates they show. The fixture's host plays the diary window: the bar sends it
 * requests, takes queued numbers such as 20070503 as answers, and the test then reads back what
 * was recorded. A list of date keys supplies the recorded days, which decide what the month view
 * marks and which days can be selected. The month view is created by the bar, so a test opens it
 * first and then asks the bar for the pointer. Its position and open state go through the user
 * settings, which lets a second bar pick them up.
 */
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include "controls/calendar.h"
#include "controls/picture_controls.h"
#include "platform/settings.h"
#include "support/test_env.h"

namespace {

// A record's index is its place in the list, and its key is the date as yyyymmdd. An index outside
// the list throws from at(), so a wrong index ends the test instead of giving a made-up date.
class Days : public DayRecordView
{
public:
    explicit Days(std::vector<std::string> keys) : m_keys(std::move(keys)) {}
    int DayCount() const override { return int(m_keys.size()); }
    std::string DateKey(int index) const override { return m_keys.at(index); }

private:
    std::vector<std::string> m_keys;
};

// The diary window's side of the date bar: answers from a queue, records every request.
class Host : public QWidget, public CalendarHost
{
public:
    // The request is recorded before the answer is looked up, so requests are counted even when no
    // answer is queued. An empty queue answers 0, which leaves the date alone for the arrow
    // buttons; a click on a recorded day still moves the bar with that answer.
    long CalendarNavigate(CalendarRequest request, int recordIndex) override
    {
        requests.push_back({int(request), recordIndex});
        if (answers.empty())
            return 0;
        const long answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    void CalendarMovedToToday() override { ++todayCalls; }
    void CalendarAmendDay() override { ++amends; }
    void CalendarEnterDay() override { ++entries; }

    std::vector<std::pair<int, int>> requests;
    std::vector<long> answers;
    int todayCalls = 0;
    int amends = 0;
    int entries = 0;
};

// A null point means the centre of the widget. QPoint(0, 0) counts as null too, so the top left
// pixel cannot be clicked through this helper.
void Click(QWidget *widget, QPoint at = {})
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
}

// The buttons argument is the state after the event: the left button for a press or a drag, none
// for a release. The button that caused the event is derived from the type, because a move is
// caused by no button. The event is delivered before the call returns.
void SendMouse(QWidget *widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The cell depends on the month on show, so ask again after the view has paged; a point kept from
// another month may lie on a different day.
QPoint DayCentre(const WLMonthlyCalendar &view, int day)
{
    return MonthDayCell(view.ShownYear(), view.ShownMonth(), day).center();
}

class CalendarTest : public ::testing::Test
{
protected:
    // Declared first, so it is built before the host and the records and destroyed after them.
    TestEnv env;
    Host host;
    // Indexes 0 to 2 fall in May 2007 and index 3 in June. Tests rely on these places: 3 May, for
    // example, is record 1.
    Days days{{"20070501", "20070503", "20070520", "20070601"}};
};

TEST(CalendarTexts, DateTextsCarryTheWeekdayAndBadNumbersAreNoDates)
{
    EXPECT_EQ(CalendarDateText(QDate(2007, 5, 1)), QStringLiteral("2007/05/01(火)"));
    EXPECT_EQ(CalendarDateText(QDate(2007, 2, 4)), QStringLiteral("2007/02/04(日)"));
    EXPECT_EQ(ParseCalendarDate(QStringLiteral("2007/02/04(日)")), QDate(2007, 2, 4));
    // The text has the right shape, but February has no 30th, so the shape alone must not be
    // enough.
    EXPECT_FALSE(ParseCalendarDate(QStringLiteral("2007/02/30")).isValid());
    EXPECT_EQ(DateFromNumber(20070215), QDate(2007, 2, 15));
    EXPECT_FALSE(DateFromNumber(0).isValid());
    // Splits into year 2007, month 13 and day 40, neither of which exists.
    EXPECT_FALSE(DateFromNumber(20071340).isValid());
}

TEST_F(CalendarTest, ArrowButtonsAskTheHostAndShowOnlyValidAnswers)
{
    WLCalendar bar(&host, QDate(2007, 5, 1));
    // Taken one per click, in this order. The first moves the bar to 3 May, the next two must
    // leave it there, and the last moves it to 1 June.
    host.answers = {20070503, 0, 20071340, 20070601};
    // Right1, Left1, Right2, Left2 ask for the codes 0, 1, 2, 3.
    Click(bar.Button(WLCalendar::CmdNextRecord));
    EXPECT_EQ(bar.Date(), QDate(2007, 5, 3));
    Click(bar.Button(WLCalendar::CmdPrevRecord));
    Click(bar.Button(WLCalendar::CmdNextMonth));
    EXPECT_EQ(bar.Date(), QDate(2007, 5, 3)) << "0 and an impossible date change nothing";
    Click(bar.Button(WLCalendar::CmdPrevMonth));
    EXPECT_EQ(bar.Text(), QStringLiteral("2007/06/01(金)"));
    // The first number is the request code, the second the record index, which is 0 for the arrow
    // buttons.
    const std::vector<std::pair<int, int>> expected{{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    EXPECT_EQ(host.requests, expected);
}

TEST_F(CalendarTest, TodayTellsTheHostOnlyWhenTheDateChanges)
{
    WLCalendar bar(&host, QDate(2007, 5, 1));
    Click(bar.Button(WLCalendar::CmdToday));
    EXPECT_EQ(bar.Date(), QDate(2026, 12, 16));
    // The bar already shows today after the first click, so this one changes nothing and the count
    // stays at 1.
    Click(bar.Button(WLCalendar::CmdToday));
    EXPECT_EQ(host.todayCalls, 1);
}

TEST_F(CalendarTest, MonthViewMarksRecordedDaysAndFollowsTheDateBar)
{
    WLCalendar bar(&host, QDate(2007, 5, 20));
    bar.SetDayRecords(&days);
    Click(bar.Button(WLCalendar::CmdToggleMonthView));
    WLMonthlyCalendar *view = bar.MonthView();
    // Stops the test here if the view did not open, since the lines below use the pointer.
    ASSERT_TRUE(view);
    EXPECT_EQ(view->size(), QSize(150, 155));
    EXPECT_TRUE(view->IsMarked(1) && view->IsMarked(3) && view->IsMarked(20));
    EXPECT_FALSE(view->IsMarked(2) || view->IsMarked(31));
    // The weekday may be left out of the text. The open view follows to June and its marks are
    // worked out again: 20070601 marks day 1, while the mark on day 3 belonged to May and must go.
    bar.SetText(QStringLiteral("2007/06/01"));
    EXPECT_EQ(view->ShownMonth(), 6);
    EXPECT_TRUE(view->IsMarked(1));
    EXPECT_FALSE(view->IsMarked(3));
    Click(bar.Button(WLCalendar::CmdToggleMonthView));
    EXPECT_FALSE(bar.IsMonthViewOpen());
}

TEST_F(CalendarTest, MonthViewStopsAtJanuary2000AndGoesForwardFreely)
{
    WLCalendar bar(&host, QDate(2000, 2, 10));
    bar.OpenMonthView();
    WLMonthlyCalendar *view = bar.MonthView();
    // February 2000 goes back to January; the second click below finds the lower limit and stays
    // there.
    Click(view->Button(WLMonthlyCalendar::CmdPrevMonth));
    EXPECT_EQ(std::pair(view->ShownYear(), view->ShownMonth()), std::pair(2000, 1));
    Click(view->Button(WLMonthlyCalendar::CmdPrevMonth));
    EXPECT_EQ(std::pair(view->ShownYear(), view->ShownMonth()), std::pair(2000, 1));
    // Twelve steps from January 2000 reach January 2001, and the thirteenth reaches February.
    for (int i = 0; i < 13; ++i)
        Click(view->Button(WLMonthlyCalendar::CmdNextMonth));
    EXPECT_EQ(std::pair(view->ShownYear(), view->ShownMonth()), std::pair(2001, 2));
    EXPECT_EQ(view->Selected(), QDate(2000, 2, 10)) << "paging keeps the selected day";
}

TEST_F(CalendarTest, ClickingARecordedDaySelectsItAndDoubleClickAmendsIt)
{
    WLCalendar bar(&host, QDate(2007, 5, 1));
    bar.SetDayRecords(&days);
    bar.OpenMonthView();
    WLMonthlyCalendar *view = bar.MonthView();

    Click(view, DayCentre(*view, 3));
    EXPECT_EQ(bar.Date(), QDate(2007, 5, 3));
    EXPECT_EQ(view->Selected(), QDate(2007, 5, 3));
    // Must hold before the first element is read on the next line.
    ASSERT_EQ(host.requests.size(), 1u);
    EXPECT_EQ(host.requests[0], std::pair(int(CalendarRequest::SelectRecord), 1));

    // A day without a record is not selected but offers to enter its record.
    Click(view, DayCentre(*view, 2));
    EXPECT_EQ(bar.Date(), QDate(2007, 5, 3));
    EXPECT_EQ(host.requests.size(), 1u);
    // The menu is looked up by object name among the view's children, so renaming it in the view
    // breaks this lookup.
    auto *menu = view->findChild<QMenu *>(QStringLiteral("dayMenu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().front()->text(), QStringLiteral("この日の記録を入力"));
    // Runs the action without a mouse click, so the popup does not close by itself and is closed
    // by hand. Entering a record also moves the bar to the empty day, 2 May.
    menu->actions().front()->trigger();
    menu->close();
    EXPECT_EQ(host.entries, 1);
    EXPECT_EQ(bar.Date(), QDate(2007, 5, 2));
    EXPECT_EQ(host.amends, 0);
    QTest::mouseDClick(view, Qt::LeftButton, {}, DayCentre(*view, 20));
    EXPECT_EQ(host.amends, 1);

    // Pressed on a day and released on another: no selection.
    const size_t before = host.requests.size();
    SendMouse(view, QEvent::MouseButtonPress, DayCentre(*view, 1), Qt::LeftButton);
    // Both 1 and 3 May have records, so it is only the change of cell between press and release
    // that prevents the selection.
    SendMouse(view, QEvent::MouseMove, DayCentre(*view, 3), Qt::LeftButton);
    SendMouse(view, QEvent::MouseButtonRelease, DayCentre(*view, 3), Qt::NoButton);
    EXPECT_EQ(host.requests.size(), before);

    // Without records nothing is marked and days cannot be clicked.
    bar.SetDayRecords(nullptr);
    EXPECT_FALSE(view->IsMarked(3));
    SendMouse(view, QEvent::MouseButtonPress, DayCentre(*view, 1), Qt::LeftButton);
    SendMouse(view, QEvent::MouseButtonRelease, DayCentre(*view, 1), Qt::NoButton);
    EXPECT_EQ(host.requests.size(), before);
    // Closes the popups the view still owns, so that none is left open when the test ends.
    for (QMenu *offered : view->findChildren<QMenu *>())
        offered->close();
}

TEST_F(CalendarTest, MonthViewOpensWhereItWasOrAt50And50)
{
    // At least 50 pixels must remain to the right and below: 1024 - 50 = 974 and 768 - 50 = 718
    // are the last good values, and 975 is one too many. If one coordinate fails, both are
    // replaced: {-10, 20} gives 50 for y as well, not 20.
    EXPECT_EQ(MonthViewPosition({-10, 20}, {1024, 768}), QPoint(50, 50));
    EXPECT_EQ(MonthViewPosition({975, 20}, {1024, 768}), QPoint(50, 50));
    EXPECT_EQ(MonthViewPosition({974, 718}, {1024, 768}), QPoint(974, 718));

    SetRegistryValue("MonthlyCalendar X", "-10", 1);
    SetRegistryValue("MonthlyCalendar Y", "20", 1);
    {
        // The bar lives only in this block. It is destroyed with the month view still open at
        // (120, 90), and the settings read afterwards must show that state.
        WLCalendar bar(&host, QDate(2007, 5, 1));
        bar.OpenMonthView();
        EXPECT_EQ(bar.MonthView()->pos(), QPoint(50, 50));
        bar.MonthView()->move(120, 90);
    }
    // The position and the open state outlive the date bar.
    EXPECT_EQ(ReadSetting(SettingsScope::User, "MonthlyCalendar X"), "120");
    EXPECT_EQ(ReadSetting(SettingsScope::User, "MonthlyCalendar Y"), "90");
    EXPECT_EQ(ReadSetting(SettingsScope::User, "MonthlyCalendar OpenFlg"), "1");
    // A bar without a host is allowed. Nothing opens the month view here by hand: showing the bar
    // has to reopen it from the stored open flag, at the stored place.
    WLCalendar again(nullptr, QDate(2007, 5, 1));
    again.show();
    ASSERT_TRUE(again.IsMonthViewOpen());
    EXPECT_EQ(again.MonthView()->pos(), QPoint(120, 90));
    again.CloseMonthView();
    EXPECT_FALSE(again.IsMonthViewOpen());
}

TEST_F(CalendarTest, MonthViewIsDraggedByItsBodyAndFadesWhenThePointerIsAway)
{
    WLCalendar bar(&host, QDate(2007, 5, 1));
    bar.OpenMonthView();
    WLMonthlyCalendar *view = bar.MonthView();
    // The pointer goes from (70, 10) to (90, 40) inside the view, a step of (20, 30), so the
    // window must go from (100, 100) to (120, 130). The release at the same local point adds no
    // further step.
    view->move(100, 100);
    SendMouse(view, QEvent::MouseButtonPress, {70, 10}, Qt::LeftButton);
    SendMouse(view, QEvent::MouseMove, {90, 40}, Qt::LeftButton);
    SendMouse(view, QEvent::MouseButtonRelease, {90, 40}, Qt::NoButton);
    EXPECT_EQ(view->pos(), QPoint(120, 130));

    // The view is 150 wide, so x = 75 lies inside and x = 400 well outside. CheckPointer is called
    // by name through the meta-object, which spares the test a wait; it must therefore stay a slot
    // or an invokable method under that name.
    QCursor::setPos(view->mapToGlobal(QPoint(75, 75)));
    QMetaObject::invokeMethod(view, "CheckPointer");
    EXPECT_DOUBLE_EQ(view->windowOpacity(), 1.0);
    QCursor::setPos(view->mapToGlobal(QPoint(400, 75)));
    QMetaObject::invokeMethod(view, "CheckPointer");
    // The tolerance leaves room for platforms that round the opacity.
    EXPECT_NEAR(view->windowOpacity(), 200.0 / 255.0, 0.01);
}

TEST_F(CalendarTest, SetMonthlyCalendarFindsTheDateBarFromAnyWindowOfTheTree)
{
    QWidget frame;
    // The field and the diary are siblings under the container, and the bar sits one level deeper
    // in the diary. From the field the bar is found only by going up the tree and down again.
    // Frame owns everything below it, so nothing is deleted by hand.
    auto *container = new QWidget(&frame);
    auto *diary = new Host;
    diary->setParent(container);
    auto *bar = new WLCalendar(diary, QDate(2007, 5, 1));
    bar->SetDayRecords(&days);
    bar->OpenMonthView();
    auto *someField = new QWidget(container);
    EXPECT_EQ(SetMonthlyCalendar(someField, 0), 1);
    EXPECT_FALSE(bar->MonthView()->isEnabled());
    Click(bar->MonthView(), DayCentre(*bar->MonthView(), 3));
    EXPECT_TRUE(diary->requests.empty()) << "a disabled month view ignores the mouse";
    EXPECT_EQ(SetMonthlyCalendar(someField, 1), 1);
    EXPECT_TRUE(bar->MonthView()->isEnabled());
    QWidget alone;
    // The result is 1 when a date bar was found and 0 when the tree holds none, as with this lone
    // window.
    EXPECT_EQ(SetMonthlyCalendar(&alone, 0), 0);
}

TEST_F(CalendarTest, SelectorsStepMonthsAndYearsAndReportTheirCommand)
{
    WLCalendar2 months;
    WLCalendar3 years;
    EXPECT_EQ(months.Text(), QStringLiteral("2026/12"));
    // The year selector keeps its text in the year/month form with the month fixed at January.
    EXPECT_EQ(years.Text(), QStringLiteral("2026/01"));
    QList<int> reported;
    QObject::connect(&months, &WLCalendar2::changed, [&](int command) { reported.append(command); });
    // Forward takes 2026/12 over the turn of the year to 2027/01. Current then returns to 2026/12,
    // so the step back ends at 2026/11, and the signal carries the codes 3, 5 and 2 in click
    // order.
    Click(months.Button(WLCalendar2::CmdForward));
    EXPECT_EQ(months.Text(), QStringLiteral("2027/01"));
    Click(months.Button(WLCalendar2::CmdCurrent));
    Click(months.Button(WLCalendar2::CmdBack));
    EXPECT_EQ(months.Text(), QStringLiteral("2026/11"));
    EXPECT_EQ(reported, (QList<int>{3, 5, 2}));
    Click(years.Button(WLCalendar2::CmdBack));
    EXPECT_EQ(years.Text(), QStringLiteral("2025/01"));
    months.grab().save(QDir::tempPath() + QStringLiteral("/wellog-controls/month_selector.png"));
}

TEST_F(CalendarTest, RendersTheDateBarAndTheMonthView)
{
    WLCalendar bar(&host, QDate(2007, 5, 3));
    bar.SetDayRecords(&days);
    bar.resize(244, 37);
    bar.OpenMonthView();
    WLMonthlyCalendar *view = bar.MonthView();
    // A move without a button held only hovers over day 20, whose cell is not sampled below.
    SendMouse(view, QEvent::MouseMove, DayCentre(*view, 20), Qt::NoButton);
    const QImage barImage = bar.grab().toImage();
    const QImage viewImage = view->grab().toImage();
    const QString dir = QDir::tempPath() + QStringLiteral("/wellog-controls");
    QDir().mkpath(dir);
    barImage.save(dir + QStringLiteral("/date_bar.png"));
    viewImage.save(dir + QStringLiteral("/month_view.png"));

    // Recorded days sit on the blue-green cell, the selected one on the caption colour.
    const QRect recorded = MonthDayCell(2007, 5, 1);
    // Sampled near the lower left corner rather than at the centre, where the day number could
    // cover the background.
    EXPECT_EQ(viewImage.pixelColor(recorded.left() + 1, recorded.bottom() - 1), QColor(0, 130, 132));
    const QRect selected = MonthDayCell(2007, 5, 3);
    // The active colour group is named outright, so the expected colour does not depend on which
    // window is active during the run.
    EXPECT_EQ(viewImage.pixelColor(selected.left() + 1, selected.bottom() - 1),
              view->palette().color(QPalette::Active, QPalette::Highlight));
    const QRect plain = MonthDayCell(2007, 5, 2);
    EXPECT_EQ(viewImage.pixelColor(plain.left() + 1, plain.bottom() - 1), view->palette().color(QPalette::Active, QPalette::Button));
    // The date is written in colour 43 of the diary's colours.
    bool dateInk = false;
    // One pixel of exactly this colour is enough, and finding it ends both loops. The area covers
    // x 57 to 168 and y 5 to 20, so moving the date text in the bar means changing these bounds.
    for (int x = 57; x < 169 && !dateInk; ++x) {
        for (int y = 5; y < 21 && !dateInk; ++y)
            dateInk = barImage.pixelColor(x, y) == QColor(42, 35, 201);
    }
    EXPECT_TRUE(dateInk);
}

} // namespace
