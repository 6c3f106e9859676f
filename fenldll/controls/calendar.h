#pragma once

#include <array>
#include <string>
#include <string_view>

#include <QColor>
#include <QDate>
#include <QList>
#include <QPalette>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "fenl_export.h"

class BmpButton;

// The calendar controls: the date bar of the diary window ("WLCalendar"), its floating
// month view ("WLMonthlyCalendar") and the month and year selectors ("WLCalendar2",
// "WLCalendar3").

// The diary's recorded days as the calendars see them: a read-only view of the day
// records in ascending date order, owned by the diary, never copied.
class FENL_EXPORT DayRecordView
{
public:
    virtual ~DayRecordView();
    virtual int DayCount() const = 0;
    // The 8-digit date key ("YYYYMMDD") of the record at index.
    virtual std::string DateKey(int index) const = 0;
    // The index of the record of a date key, -1 when there is none.
    virtual int FindDay(std::string_view dateKey) const;
};

// Navigation requests of the date bar (command 1025 with its sub-codes).
enum class CalendarRequest : int {
    NextRecord = 0,
    PreviousRecord = 1,
    NextMonth = 2,
    PreviousMonth = 3,
    SelectRecord = 4,  // the record at the index given
    SyncToDate = 5,    // the record of the calendar's date
};

// Implemented by the window that holds the date bar (the diary window). The date bar does
// not know which days are recorded; it asks.
class FENL_EXPORT CalendarHost
{
public:
    virtual ~CalendarHost();
    // Command 1025. For the moves 0 to 3 the new date as year * 10000 + month * 100 + day,
    // or 0 when nothing moved; for 4 and 5 the answer is not used.
    virtual long CalendarNavigate(CalendarRequest request, int recordIndex) = 0;
    // Command 1030: the date bar was set to today, which differs from its date before.
    virtual void CalendarMovedToToday() = 0;
    // Command 32794: the user double-clicked a recorded day in the month view (after
    // selecting it); amend the selected day.
    virtual void CalendarAmendDay() = 0;
    // The user chose "この日の記録を入力" on a day without a record in the month view (the
    // date bar shows that day already); enter the record of the date bar's day.
    virtual void CalendarEnterDay();
};

// "YYYY/MM/DD(曜)" for a date; weekday names "日" .. "土".
FENL_EXPORT QString CalendarDateText(const QDate &date);
// Parses "YYYY/MM/DD" with or without the weekday: an invalid date when it is not one.
FENL_EXPORT QDate ParseCalendarDate(const QString &text);
// A date from year * 10000 + month * 100 + day; invalid for 0 or a number that is no date.
FENL_EXPORT QDate DateFromNumber(long number);

class WLMonthlyCalendar;

// "WLCalendar": the date bar, 244 x 37, with its buttons: "Left2" (previous month),
// "Left1" (previous record), "Right1" (next record), "Right2" (next month), "CALENDAR"
// (opens and closes the month view) and "TODAY".
class FENL_EXPORT WLCalendar : public QWidget
{
    Q_OBJECT
public:
    // Button commands.
    enum Command { CmdPrevMonth = 1, CmdPrevRecord = 2, CmdNextRecord = 3, CmdNextMonth = 4, CmdSyncMonthView = 5,
                   CmdToggleMonthView = 6, CmdToday = 7 };

    explicit WLCalendar(QWidget *parent = nullptr, const QDate &date = {});
    ~WLCalendar() override;

    // The host that answers navigation requests; without one, the nearest ancestor that
    // is a CalendarHost.
    void SetHost(CalendarHost *host) { m_host = host; }
    CalendarHost *Host() const;

    // Message WM_USER: the diary window's colour table (entry 43 colours the date).
    void SetColorTable(const QList<QColor> &colors);
    // Message WM_USER + 2: the day records (nullptr for none); passed on to an open month
    // view. The view is read whenever the calendars draw, so the diary hands it again after
    // every change and hands nullptr before the view goes away.
    void SetDayRecords(const DayRecordView *records);
    const DayRecordView *DayRecords() const { return m_records; }

    QDate Date() const { return m_date; }
    QString Text() const { return CalendarDateText(m_date); }
    // Sets the date; an open month view follows.
    void SetDate(const QDate &date);
    // Sets the date from "YYYY/MM/DD"; false (and no change) when it is not a date.
    bool SetText(const QString &text);

    // Runs a button command.
    void RunCommand(int command);

    bool IsMonthViewOpen() const { return !m_monthView.isNull(); }
    WLMonthlyCalendar *MonthView() const { return m_monthView.data(); }
    void OpenMonthView();
    void CloseMonthView();
    // SetMonthlyCalendar: whether the month view takes the mouse (it does not while a
    // modal dialog is open).
    void SetMonthViewEnabled(bool enabled);
    bool IsMonthViewEnabled() const { return m_monthViewEnabled; }

    BmpButton *Button(int command) const;
    QSize sizeHint() const override { return {244, 37}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    friend class WLMonthlyCalendar;
    void Navigate(CalendarRequest request);
    void MonthViewClosed();
    void SelectFromMonthView(const QDate &date, int recordIndex);

    CalendarHost *m_host = nullptr;
    QDate m_date;
    QList<QColor> m_colors;
    const DayRecordView *m_records = nullptr;
    QPointer<WLMonthlyCalendar> m_monthView;
    bool m_monthViewEnabled = true;
    bool m_shownOnce = false;
    QList<BmpButton *> m_buttons;
};

// What the month view shows; the input of its renderer.
struct FENL_EXPORT MonthViewState
{
    int year = 2000;
    int month = 1;
    QDate selected;
    std::array<bool, 32> marked{};  // by day of the month
    int hoverDay = 0;               // a recorded day under the pointer, 0 for none
    bool pressed = false;           // the hovered day is held down
};

// Geometry of the month view: the cell of a day (its number is drawn at the cell's
// top-left plus (3, 0)), and the day under a point (0 for none).
FENL_EXPORT QRect MonthDayCell(int year, int month, int day);
FENL_EXPORT int MonthDayAt(int year, int month, QPoint point);
// The month view's opening position: the stored one, or (50, 50) when it is negative or
// within 50 pixels of the desktop's far edges.
FENL_EXPORT QPoint MonthViewPosition(QPoint stored, QSize desktop);
// The month name of the month view ("JANUARY" .. "DECEMBER").
FENL_EXPORT QString MonthName(int month);
// Draws the 150 x 155 month view.
FENL_EXPORT void PaintMonthView(QPainter &painter, const MonthViewState &state, const QPalette &palette);

// "WLMonthlyCalendar": the floating month view of a date bar. Marks the recorded days;
// clicking a recorded day selects it, double-clicking amends it; clicking a day without a
// record offers "この日の記録を入力"; dragging elsewhere moves the view. It turns
// translucent while the pointer is away.
class FENL_EXPORT WLMonthlyCalendar : public QWidget
{
    Q_OBJECT
public:
    enum Command { CmdClose = 1, CmdPrevMonth = 2, CmdNextMonth = 3 };
    static constexpr int kWidth = 150;
    static constexpr int kHeight = 155;

    explicit WLMonthlyCalendar(WLCalendar *dateBar);
    ~WLMonthlyCalendar() override;

    // Follows the date bar: shows the month of date with date selected.
    void SetDate(const QDate &date);
    QDate Date() const { return m_date; }
    void SetDayRecords(const DayRecordView *records);
    void RunCommand(int command);

    int ShownYear() const { return m_state.year; }
    int ShownMonth() const { return m_state.month; }
    QDate Selected() const { return m_state.selected; }
    bool IsMarked(int day) const;
    BmpButton *Button(int command) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private slots:
    // Once a second: opaque while the pointer is over the view, translucent otherwise.
    void CheckPointer();

private:
    void UpdateMarks();
    int RecordIndexOf(int day) const;
    int RecordedDayAt(QPoint point) const;
    // The menu of a day without a record ("dayMenu"), at a global position.
    void OfferDayEntry(int day, QPoint globalPosition);

    WLCalendar *m_dateBar;
    QDate m_date;
    MonthViewState m_state;
    const DayRecordView *m_records = nullptr;
    int m_pressedDay = 0;
    bool m_dragging = false;
    QPoint m_dragOffset;
    QPoint m_pressPosition;
    QTimer m_timer;
    QList<BmpButton *> m_buttons;
};

// SetMonthlyCalendar: finds the date bar in the window tree of window's top-level parent
// and lets its month view take the mouse (state 1) or not (any other state). 1 when a
// date bar was found, 0 otherwise.
FENL_EXPORT int SetMonthlyCalendar(QWidget *window, int state);
// The date bar in the window tree of window's top-level parent, nullptr when none.
FENL_EXPORT WLCalendar *FindDateBar(QWidget *window);

// "WLCalendar2" (a month, "YYYY/MM") and "WLCalendar3" (a year, "YYYY/01"): a value with a
// button back, one forward and one to the current month or year. Each change is
// reported with the command of the button.
class FENL_EXPORT WLCalendar2 : public QWidget
{
    Q_OBJECT
public:
    enum Command { CmdBack = 2, CmdForward = 3, CmdCurrent = 5 };

    explicit WLCalendar2(QWidget *parent = nullptr);

    QDate Value() const { return m_value; }  // the first day of the month or year
    QString Text() const;
    void SetValue(const QDate &date);
    void SetColorTable(const QList<QColor> &colors);
    void RunCommand(int command);
    BmpButton *Button(int command) const;
    QSize sizeHint() const override { return {154, 44}; }

signals:
    void changed(int command);

protected:
    explicit WLCalendar2(bool years, QWidget *parent);
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_years;
    QDate m_value;
    QList<QColor> m_colors;
    QList<BmpButton *> m_buttons;
};

class FENL_EXPORT WLCalendar3 : public WLCalendar2
{
    Q_OBJECT
public:
    explicit WLCalendar3(QWidget *parent = nullptr);
};
