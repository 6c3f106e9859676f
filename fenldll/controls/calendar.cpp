/*
 * Shows and changes the diary's current date through a date bar, a floating month view and a small
 * month or year picker. The bar's buttons send a command to RunCommand, which asks the host for
 * the next date and passes the answer to SetDate, and that keeps an open month view in step. A
 * click in the month view travels the other way, through the bar to the host. Both widgets read
 * the recorded days through a DayRecordView pointer they do not own. The bar deletes its month
 * view, but the view can also close itself, and then tells the bar to forget it.
 */
#include "controls/calendar.h"

#include <algorithm>
#include <cstdio>

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "controls/control_classes.h"
#include "controls/dialogs.h"
#include "controls/drawing.h"
#include "controls/picture_controls.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/settings.h"

DayRecordView::~DayRecordView() = default;

// A binary search that returns the record's index, or -1 when there is none or the list is empty.
// The first 8 characters are compared as text, which matches date order because the keys are year,
// month and day in fixed-width digits. If several records share a day, whichever the search meets
// first is returned.
int DayRecordView::FindDay(std::string_view dateKey) const
{
    // Records are in ascending date order.
    int low = 0, high = DayCount() - 1;
    while (low <= high) {
        const int mid = (low + high) / 2;
        const std::string key = DateKey(mid);
        const int order = std::string_view(key).substr(0, 8).compare(dateKey.substr(0, 8));
        if (order == 0)
            return mid;
        if (order < 0)
            low = mid + 1;
        else
            high = mid - 1;
    }
    return -1;
}

CalendarHost::~CalendarHost() = default;

// Does nothing by default, so a host without day entry need not override it.
void CalendarHost::CalendarEnterDay() {}

QString CalendarDateText(const QDate &date)
{
    if (!date.isValid())
        return {};
    // Qt counts Monday as 1 and Sunday as 7, while the name lookup starts with Sunday as 1. Sunday
    // becomes 7 % 7 + 1 = 1 and Monday 1 % 7 + 1 = 2.
    return QString::asprintf("%04d/%02d/%02d(", date.year(), date.month(), date.day()) +
           QString::fromUtf8(WeekdayName(date.dayOfWeek() % 7 + 1)) + QLatin1Char(')');
}

// Reads the first ten characters and ignores the rest, so the output of CalendarDateText, weekday
// included, can be read back. Text in another layout gives an invalid date, as does an impossible
// day such as 2024/02/30.
QDate ParseCalendarDate(const QString &text)
{
    if (text.size() < 10 || text[4] != u'/' || text[7] != u'/')
        return {};
    bool ok1 = false, ok2 = false, ok3 = false;
    const int year = text.left(4).toInt(&ok1);
    const int month = text.mid(5, 2).toInt(&ok2);
    const int day = text.mid(8, 2).toInt(&ok3);
    if (!ok1 || !ok2 || !ok3)
        return {};
    return QDate(year, month, day);
}

// Splits a decimal yyyymmdd: 20240506 gives 2024, then 202405 % 100 = 5, then 6. Zero or less
// gives an invalid date, which SetDate ignores, so a host can answer that way to leave the date
// alone.
QDate DateFromNumber(long number)
{
    if (number <= 0)
        return {};
    return QDate(int(number / 10000), int(number / 100 % 100), int(number % 100));
}

namespace {

const QColor kDefaultDateColor(42, 35, 201);
const QColor kRecordedCell(0, 130, 132);
// The month view's opacity while the pointer is elsewhere.
constexpr double kAwayOpacity = 200.0 / 255.0;
const char kOpenFlagKey[] = "MonthlyCalendar OpenFlg";
const char kPosXKey[] = "MonthlyCalendar X";
const char kPosYKey[] = "MonthlyCalendar Y";

// Null when no button carries the command, so callers have to check.
BmpButton *ButtonOf(const QList<BmpButton *> &buttons, int command)
{
    for (BmpButton *button : buttons) {
        if (button->Id() == command)
            return button;
    }
    return nullptr;
}

QSize DesktopSize()
{
    // The virtual size covers the whole desktop across several monitors, so a month view left on a
    // second screen can return there.
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualSize() : QSize(1024, 768);
}

} // namespace

// ---------------------------------------------------------------- WLCalendar

WLCalendar::WLCalendar(QWidget *parent, const QDate &date)
    : QWidget(parent), m_date(date.isValid() ? date : Today())
{
    resize(244, 37);
    struct ButtonDef {
        bool threeState;
        const char *picture;
        int command;
        QRect geometry;
    };
    // The flag selects the button class and the command travels with the button, so one slot can
    // serve the whole row.
    const ButtonDef buttonDefs[] = {
        {true, "LEFT2", CmdPrevMonth, {1, 3, 24, 32}},      {true, "LEFT1", CmdPrevRecord, {29, 3, 24, 32}},
        {true, "RIGHT1", CmdNextRecord, {169, 3, 24, 32}},  {true, "RIGHT2", CmdNextMonth, {197, 3, 24, 32}},
        {false, "CALENDAR", CmdToggleMonthView, {55, 23, 62, 11}}, {false, "TODAY", CmdToday, {118, 23, 51, 11}},
    };
    for (const ButtonDef &def : buttonDefs) {
        BmpButton *button = def.threeState
                                ? static_cast<BmpButton *>(new BmpButton2DLL(QLatin1String(def.picture), def.command, this))
                                : new BmpButtonDLL(QLatin1String(def.picture), def.command, this);
        button->setGeometry(def.geometry);
        connect(button, &BmpButton::clicked, this, &WLCalendar::RunCommand);
        m_buttons.append(button);
    }
}

WLCalendar::~WLCalendar()
{
    // The month view opens again at the next start when it was open at the end.
    SetSettingsValue(SettingsScope::User, kOpenFlagKey, IsMonthViewOpen() ? "1" : "0");
    // Deleted here rather than left to the base class, because the view's destructor calls back
    // into this bar, whose own members must still exist.
    delete m_monthView.data();
}

// A host set explicitly wins over an ancestor. The ancestor is looked up at each call, so moving
// the bar to another parent takes effect at once. The result can be null.
CalendarHost *WLCalendar::Host() const
{
    return m_host ? m_host : FindAncestor<CalendarHost>(this);
}

void WLCalendar::SetColorTable(const QList<QColor> &colors)
{
    m_colors = colors;
    update();
}

// Keeps the pointer without copying, so the records must outlive their use here. A view opened
// later receives them in OpenMonthView.
void WLCalendar::SetDayRecords(const DayRecordView *records)
{
    m_records = records;
    if (m_monthView)
        m_monthView->SetDayRecords(records);
}

void WLCalendar::SetDate(const QDate &date)
{
    if (!date.isValid())
        return;
    m_date = date;
    // Repaints just the date text between the arrow buttons.
    update(QRect(57, 0, 112, 21));
    // The comparison leaves the view alone when the date came from it, and keeps the month the
    // user has paged to when the date is unchanged.
    if (m_monthView && m_monthView->Date() != date)
        m_monthView->SetDate(date);
}

bool WLCalendar::SetText(const QString &text)
{
    const QDate date = ParseCalendarDate(text);
    if (!date.isValid())
        return false;
    SetDate(date);
    return true;
}

BmpButton *WLCalendar::Button(int command) const
{
    return ButtonOf(m_buttons, command);
}

void WLCalendar::Navigate(CalendarRequest request)
{
    CalendarHost *host = Host();
    if (!host)
        return;
    // The host knows the recorded days; an answer that is no date changes nothing.
    SetDate(DateFromNumber(host->CalendarNavigate(request, 0)));
}

// Serves the bar's buttons and can also be called with a command directly; an unknown command is
// ignored.
void WLCalendar::RunCommand(int command)
{
    switch (command) {
    case CmdNextRecord:
        Navigate(CalendarRequest::NextRecord);
        break;
    case CmdPrevRecord:
        Navigate(CalendarRequest::PreviousRecord);
        break;
    case CmdNextMonth:
        Navigate(CalendarRequest::NextMonth);
        break;
    case CmdPrevMonth:
        Navigate(CalendarRequest::PreviousMonth);
        break;
    case CmdSyncMonthView:
        // Unlike SetDate on the bar, this passes the date on without comparing, so a view that was
        // paged away returns to the current date's month.
        if (m_monthView)
            m_monthView->SetDate(m_date);
        break;
    case CmdToggleMonthView:
        if (m_monthView)
            CloseMonthView();
        else
            OpenMonthView();
        break;
    case CmdToday: {
        const QDate today = Today();
        // The host hears about a move to today when the date really changes, not on repeated
        // presses.
        if (today != m_date) {
            SetDate(today);
            if (CalendarHost *host = Host())
                host->CalendarMovedToToday();
        }
        break;
    }
    default:
        break;
    }
}

void WLCalendar::OpenMonthView()
{
    if (m_monthView)
        return;
    auto *view = new WLMonthlyCalendar(this);
    m_monthView = view;
    view->SetDayRecords(m_records);
    view->SetDate(m_date);
    // The enabled state is remembered while no view exists and takes effect here, before the view
    // appears.
    view->setEnabled(m_monthViewEnabled);
    view->show();
}

void WLCalendar::CloseMonthView()
{
    // The view's destructor stores its position and calls MonthViewClosed, so the pointer is
    // already cleared once this returns.
    delete m_monthView.data();
    m_monthView = nullptr;
}

// Called by the view when it is closing. It drops the pointer and deletes nothing, as the view is
// on its way out already.
void WLCalendar::MonthViewClosed()
{
    m_monthView = nullptr;
}

void WLCalendar::SetMonthViewEnabled(bool enabled)
{
    m_monthViewEnabled = enabled;
    if (m_monthView)
        m_monthView->setEnabled(enabled);
}

// The bar moves first, so the host finds the new date in place when it is asked to select the
// record. Its answer is not needed, since the date is already known.
void WLCalendar::SelectFromMonthView(const QDate &date, int recordIndex)
{
    SetDate(date);
    if (CalendarHost *host = Host())
        host->CalendarNavigate(CalendarRequest::SelectRecord, recordIndex);
}

void WLCalendar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A widget is shown again after being hidden. Without this flag a month view the user had
    // closed would reopen each time the stored setting said so.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    if (ReadSettingInt(SettingsScope::User, kOpenFlagKey, 0) != 0)
        OpenMonthView();
}

void WLCalendar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), GetSystemColor(SystemColor::ButtonFace, palette()));
    painter.setFont(MakeFont(8, 16, GothicFace()));
    // Entry 43 needs a table of at least 44 colours; a shorter or empty one falls back to the
    // default.
    painter.setPen(m_colors.size() > 43 ? m_colors[43] : kDefaultDateColor);
    // Drawn twice, one pixel apart, for a bold look in any face.
    DrawTextAt(painter, 57, 5, Text());
    DrawTextAt(painter, 58, 5, Text());
}

// ---------------------------------------------------------------- month view geometry and drawing

QRect MonthDayCell(int year, int month, int day)
{
    // An impossible month or day gives an empty rectangle, which contains no point, so hit tests
    // need no check of their own.
    if (CheckDay(year, month, 1) != 1 || day < 1 || day > DaysInMonth(year, month))
        return {};
    // Weekdays count from 1, so the first day's weekday less one is the number of blank cells
    // before it. If the 1st has weekday 4, day 10 gets index 3 + 9 = 12, which is column 5, row 1,
    // and its cell starts at x 103, y 73.
    const int index = GetWeekOfDay(year, month, 1) - 1 + day - 1;
    const int column = index % 7, row = index / 7;
    return QRect(column * 20 + 3, 57 + row * 16, 20, 16);
}

// Tests the same cells that are painted, so clicks and drawing cannot drift apart. The result 0
// means no day, and callers use it as false.
int MonthDayAt(int year, int month, QPoint point)
{
    if (CheckDay(year, month, 1) != 1)
        return 0;
    for (int day = 1, last = DaysInMonth(year, month); day <= last; ++day) {
        if (MonthDayCell(year, month, day).contains(point))
            return day;
    }
    return 0;
}

// Keeps at least 50 pixels of room to the right and lower edges. On a 1024 x 768 desktop a stored
// x may go up to 974 and y up to 718; beyond that, or below zero, the view goes back to (50, 50).
QPoint MonthViewPosition(QPoint stored, QSize desktop)
{
    if (stored.x() < 0 || stored.y() < 0 || stored.x() > desktop.width() - 50 || stored.y() > desktop.height() - 50)
        return {50, 50};
    return stored;
}

QString MonthName(int month)
{
    static const char *const kNames[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                         "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
    return month >= 1 && month <= 12 ? QString::fromLatin1(kNames[month - 1]) : QString();
}

// Draws from the given state alone and changes nothing, so a caller updates the state first and
// then asks for a repaint.
void PaintMonthView(QPainter &painter, const MonthViewState &state, const QPalette &palette)
{
    const int w = WLMonthlyCalendar::kWidth, h = WLMonthlyCalendar::kHeight;
    const QColor face = GetSystemColor(SystemColor::ButtonFace, palette);
    const QColor light = GetSystemColor(SystemColor::ButtonHighlight, palette);
    const QColor shadow = GetSystemColor(SystemColor::ButtonShadow, palette);
    const QColor dark = GetSystemColor(SystemColor::DarkShadow, palette);
    const QColor caption = GetSystemColor(SystemColor::ActiveCaption, palette);
    const QColor grey(128, 128, 128);

    painter.fillRect(0, 0, w, h, face);
    Line(painter, 0, 0, w - 1, 0, light);
    Line(painter, 0, 0, 0, h - 1, light);
    Line(painter, w - 2, 1, w - 2, h - 1, shadow);
    Line(painter, 1, h - 2, w - 1, h - 2, shadow);
    Line(painter, w - 1, 0, w - 1, h, dark);
    Line(painter, 0, h - 1, w, h - 1, dark);

    // Title on a caption bar.
    FillBox(painter, 2, 2, 134, 15, caption);
    painter.setFont(MakeFont(0, 11, QStringLiteral("Arial"), FontBold));
    painter.setPen(grey);
    DrawTextAt(painter, 7, 2, QStringLiteral("Calendar"));
    painter.setPen(Qt::white);
    DrawTextAt(painter, 6, 1, QStringLiteral("Calendar"));

    // The month and its name.
    const QString month = QString::asprintf("%d.%02d", state.year, state.month);
    painter.setFont(MakeFont(12, 24, QStringLiteral("Arial"), FontBold));
    painter.setPen(grey);
    DrawTextAt(painter, 32, 18, month);
    painter.setPen(palette.color(QPalette::ButtonText));
    DrawTextAt(painter, 31, 17, month);
    painter.setFont(MakeFont(0, 9, QStringLiteral("Arial"), FontBold));
    painter.setPen(palette.color(QPalette::ButtonText));
    DrawTextAt(painter, 12, 41, MonthName(state.month));
    FillBox(painter, 3, 42, 9, 52, caption);
    Line(painter, 2, 53, w - 3, 53, shadow);
    Line(painter, 2, 54, w - 3, 54, light);

    // Recorded days, the selected day over them, the frame of the day under the pointer.
    const int days = CheckDay(state.year, state.month, 1) == 1 ? DaysInMonth(state.year, state.month) : 0;
    for (int day = 1; day <= days; ++day) {
        // One pixel less in each direction, which leaves a gap between neighbouring cells.
        const QRect cell = MonthDayCell(state.year, state.month, day).adjusted(0, 0, -1, -1);
        if (state.marked[day])
            painter.fillRect(cell, kRecordedCell);
        if (state.selected == QDate(state.year, state.month, day))
            painter.fillRect(cell, caption);
        // Recorded days alone get the frame, as they are the ones a click selects. Swapping the
        // light and dark edges while pressed makes the cell look pushed in.
        if (day == state.hoverDay && state.marked[day]) {
            const QColor topLeft = state.pressed ? dark : light;
            const QColor bottomRight = state.pressed ? light : dark;
            Line(painter, cell.left(), cell.top(), cell.right(), cell.top(), topLeft);
            Line(painter, cell.left(), cell.top(), cell.left(), cell.bottom(), topLeft);
            Line(painter, cell.right(), cell.top(), cell.right(), cell.bottom() + 1, bottomRight);
            Line(painter, cell.left(), cell.bottom(), cell.right(), cell.bottom(), bottomRight);
        }
    }
    painter.setFont(MakeFont(0, 12, QStringLiteral("Arial"), FontBold));
    // The numbers have a loop of their own so that no cell's fill is painted over a number drawn
    // before it.
    for (int day = 1; day <= days; ++day) {
        const QRect cell = MonthDayCell(state.year, state.month, day);
        const QString number = QString::asprintf("%2d", day);
        const int x = cell.left() + 3, y = cell.top() + 1;
        painter.setPen(grey);
        DrawTextAt(painter, x + 1, y + 1, number);
        // White numbers need the classic grey face; on a light face the days without a
        // cell of their own are written in the face's text colour to stay legible.
        const bool onCell = state.marked[day] || state.selected == QDate(state.year, state.month, day);
        const QColor plain = onCell || face.lightness() < 200 ? QColor(Qt::white) : palette.color(QPalette::ButtonText);
        // Weekday 1 is Sunday, and red takes precedence over the colour chosen for legibility.
        painter.setPen(GetWeekOfDay(state.year, state.month, day) == 1 ? QColor(Qt::red) : plain);
        DrawTextAt(painter, x, y, number);
    }
}

// ---------------------------------------------------------------- WLMonthlyCalendar

WLMonthlyCalendar::WLMonthlyCalendar(WLCalendar *dateBar)
    : QWidget(dateBar, Qt::Tool | Qt::FramelessWindowHint), m_dateBar(dateBar)
{
    setFixedSize(kWidth, kHeight);
    // Without tracking, Qt reports moves while a button is held and the hover frame would not
    // follow the pointer.
    setMouseTracking(true);
    // Opening the view leaves the keyboard with the diary window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowOpacity(1.0);
    const QPoint stored(ReadSettingInt(SettingsScope::User, kPosXKey, 50), ReadSettingInt(SettingsScope::User, kPosYKey, 50));
    move(MonthViewPosition(stored, DesktopSize()));

    struct ButtonDef {
        const char *picture;
        int command;
        QRect geometry;
    };
    const ButtonDef buttonDefs[] = {
        {"CLOSE", CmdClose, {136, 2, 12, 12}},
        {"LEFT3", CmdPrevMonth, {3, 18, 22, 20}},
        {"RIGHT3", CmdNextMonth, {125, 18, 22, 20}},
    };
    for (const ButtonDef &def : buttonDefs) {
        auto *button = new BmpButtonDLL(QLatin1String(def.picture), def.command, this);
        button->setGeometry(def.geometry);
        connect(button, &BmpButton::clicked, this, &WLMonthlyCalendar::RunCommand);
        m_buttons.append(button);
    }
    // Once a second CheckPointer settles opacity and hover from the real cursor position, whether
    // or not an enter or leave event arrived.
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &WLMonthlyCalendar::CheckPointer);
    m_timer.start();
}

WLMonthlyCalendar::~WLMonthlyCalendar()
{
    {
        // Lives until the end of the inner block, so both coordinates are written within one
        // batch.
        const SettingsBatch batch;
        SetSettingsValue(SettingsScope::User, kPosXKey, std::to_string(pos().x()));
        SetSettingsValue(SettingsScope::User, kPosYKey, std::to_string(pos().y()));
    }
    // Null after the close button, which has already told the bar. Telling it again here could
    // make the bar forget a new view opened in the meantime.
    if (m_dateBar)
        m_dateBar->MonthViewClosed();
}

// Also turns the view to the date's month, whereas paging with the arrows changes the month and
// leaves the selected date as it was.
void WLMonthlyCalendar::SetDate(const QDate &date)
{
    if (!date.isValid())
        return;
    m_date = date;
    m_state.year = date.year();
    m_state.month = date.month();
    m_state.selected = date;
    UpdateMarks();
    update();
}

void WLMonthlyCalendar::SetDayRecords(const DayRecordView *records)
{
    m_records = records;
    UpdateMarks();
    update();
}

// The range check guards the array and lets day 0, meaning no day, be passed in and answered with
// false.
bool WLMonthlyCalendar::IsMarked(int day) const
{
    return day >= 1 && day <= 31 && m_state.marked[day];
}

BmpButton *WLMonthlyCalendar::Button(int command) const
{
    return ButtonOf(m_buttons, command);
}

void WLMonthlyCalendar::RunCommand(int command)
{
    switch (command) {
    case CmdClose:
        // The bar is told first and the link cut before the object goes. Deletion is deferred
        // because this runs inside the click signal of a child button, which a direct delete would
        // destroy while it is still emitting.
        m_dateBar->MonthViewClosed();
        m_dateBar = nullptr;
        hide();
        deleteLater();
        return;
    case CmdPrevMonth:
        // The diary starts in 2000; there is nothing to show before it.
        if (m_state.year < 2000 || (m_state.year == 2000 && m_state.month == 1))
            return;
        // Stepping back from January wraps: month 1 of 2024 becomes 0, then 12 of 2023.
        if (--m_state.month == 0) {
            m_state.month = 12;
            --m_state.year;
        }
        break;
    case CmdNextMonth:
        // Stops at December 9999, the last month a four-digit year can express in the record keys.
        if (m_state.year >= 9999 && m_state.month == 12)
            return;
        if (++m_state.month == 13) {
            m_state.month = 1;
            ++m_state.year;
        }
        break;
    default:
        return;
    }
    // The hovered day belongs to the month just left; kept, it would frame the same number in the
    // new one.
    m_state.hoverDay = 0;
    UpdateMarks();
    update();
}

// Rebuilds the flags from scratch, so it has to run whenever the month or the records change.
// Several records on one day simply set the same flag.
void WLMonthlyCalendar::UpdateMarks()
{
    m_state.marked.fill(false);
    if (!m_records)
        return;
    char prefix[16];
    // The remainders hold the prefix to four and two digits, so its first six characters are the
    // month to look for.
    std::snprintf(prefix, sizeof prefix, "%04d%02d", m_state.year % 10000, m_state.month % 100);
    const std::string_view month(prefix, 6);
    for (int i = 0, count = m_records->DayCount(); i < count; ++i) {
        const std::string key = m_records->DateKey(i);
        if (key.size() < 8 || std::string_view(key).substr(0, 6) != month)
            continue;
        // For the key 20240506 in month 202405 this reads 0 * 10 + 6 = 6. Keys shorter than 8
        // characters were skipped above, and the range check below protects the array.
        const int day = (key[6] - '0') * 10 + (key[7] - '0');
        if (day >= 1 && day <= 31)
            m_state.marked[day] = true;
    }
}

// Gives -1 without records or when the day has none, and the bar hands that on to the host
// unchanged.
int WLMonthlyCalendar::RecordIndexOf(int day) const
{
    if (!m_records)
        return -1;
    char key[16];
    std::snprintf(key, sizeof key, "%04d%02d%02d", m_state.year, m_state.month, day);
    return m_records->FindDay(key);
}

int WLMonthlyCalendar::RecordedDayAt(QPoint point) const
{
    const int day = MonthDayAt(m_state.year, m_state.month, point);
    return IsMarked(day) ? day : 0;
}

void WLMonthlyCalendar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    PaintMonthView(painter, m_state, palette());
}

void WLMonthlyCalendar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int day = RecordedDayAt(event->position().toPoint());
    // A press on a recorded day works like a button and excludes dragging, so a view is moved by
    // its other areas.
    if (day) {
        m_pressedDay = day;
        m_state.hoverDay = day;
        m_state.pressed = true;
        update();
        return;
    }
    // Anywhere else the view is dragged by its body.
    m_dragging = true;
    // Keeps the distance from the window's corner to the pointer, so the view does not jump under
    // the cursor when it starts to move.
    m_dragOffset = event->globalPosition().toPoint() - pos();
    m_pressPosition = event->position().toPoint();
}

void WLMonthlyCalendar::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging) {
        move(event->globalPosition().toPoint() - m_dragOffset);
        return;
    }
    const int day = RecordedDayAt(event->position().toPoint());
    if (m_pressedDay) {
        // While the button is held, sliding off the day releases its frame and sliding back
        // presses it again. Other days do not light up during that time.
        const bool pressed = day == m_pressedDay;
        if (pressed != m_state.pressed) {
            m_state.pressed = pressed;
            update();
        }
        return;
    }
    // Repaints when the hovered day changes, not on each pointer movement.
    if (day != m_state.hoverDay) {
        m_state.hoverDay = day;
        update();
    }
}

void WLMonthlyCalendar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_dragging) {
        m_dragging = false;
        // A click that did not drag, on a day without a record, offers to enter that day.
        const QPoint at = event->position().toPoint();
        const int day = MonthDayAt(m_state.year, m_state.month, at);
        if (day && !IsMarked(day) && (at - m_pressPosition).manhattanLength() < QApplication::startDragDistance())
            OfferDayEntry(day, event->globalPosition().toPoint());
        return;
    }
    // The press is copied and cleared first, so the view is back at rest before the host is
    // called.
    const int pressedDay = m_pressedDay;
    m_pressedDay = 0;
    m_state.pressed = false;
    update();
    // The release has to fall on the day that was pressed, so sliding away cancels the click.
    if (!pressedDay || RecordedDayAt(event->position().toPoint()) != pressedDay)
        return;
    const QDate date(m_state.year, m_state.month, pressedDay);
    // Set before the bar is told: the bar then finds the view's date equal to its own and does not
    // call back into SetDate.
    m_date = date;
    m_state.selected = date;
    if (m_dateBar)
        m_dateBar->SelectFromMonthView(date, RecordIndexOf(pressedDay));
}

// Qt delivers the ordinary press and release first, so the first click has normally selected the
// day by the time the host is asked to amend it.
void WLMonthlyCalendar::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !RecordedDayAt(event->position().toPoint()))
        return;
    if (CalendarHost *host = m_dateBar ? m_dateBar->Host() : nullptr)
        host->CalendarAmendDay();
}

void WLMonthlyCalendar::contextMenuEvent(QContextMenuEvent *event)
{
    const int day = MonthDayAt(m_state.year, m_state.month, event->pos());
    // The entry menu is for days without a record; a recorded day gets no menu here.
    if (day && !IsMarked(day))
        OfferDayEntry(day, event->globalPos());
}

void WLMonthlyCalendar::OfferDayEntry(int day, QPoint globalPosition)
{
    // Without a host nobody could take the entry, so no menu is built.
    CalendarHost *host = m_dateBar ? m_dateBar->Host() : nullptr;
    if (!host || !isEnabled())
        return;
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("dayMenu"));
    // The menu opens without blocking and nothing here keeps it, so it has to delete itself when
    // closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Fixed now and captured by value, because the view may show another month by the time the
    // entry is chosen.
    const QDate date(m_state.year, m_state.month, day);
    QAction *enter = menu->addAction(QStringLiteral("この日の記録を入力"));
    connect(enter, &QAction::triggered, this, [this, date] {
        // Checked again because the view may have been closed, and its link to the bar cut, while
        // the menu was open.
        if (!m_dateBar)
            return;
        m_dateBar->SetDate(date);
        if (CalendarHost *host = m_dateBar->Host())
            host->CalendarEnterDay();
    });
    menu->popup(globalPosition);
}

void WLMonthlyCalendar::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    setWindowOpacity(1.0);
}

void WLMonthlyCalendar::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    setWindowOpacity(kAwayOpacity);
    // During a press the hovered day is kept, so the frame can return if the pointer comes back
    // with the button still down.
    if (m_state.hoverDay && !m_pressedDay) {
        m_state.hoverDay = 0;
        update();
    }
}

// Repeats the work of the enter and leave events from the cursor position, with the same exception
// for a day being pressed.
void WLMonthlyCalendar::CheckPointer()
{
    const QPoint p = mapFromGlobal(QCursor::pos());
    const bool inside = p.x() > 0 && p.y() > 0 && p.x() < kWidth && p.y() < kHeight;
    setWindowOpacity(inside ? 1.0 : kAwayOpacity);
    if (!inside && m_state.hoverDay && !m_pressedDay) {
        m_state.hoverDay = 0;
        update();
    }
}

// ---------------------------------------------------------------- SetMonthlyCalendar

WLCalendar *FindDateBar(QWidget *window)
{
    // The window may itself be a date bar; otherwise its descendants are searched and null means
    // there is none.
    QWidget *top = GetTopParent(window);
    if (!top)
        return nullptr;
    if (auto *bar = qobject_cast<WLCalendar *>(top))
        return bar;
    return top->findChild<WLCalendar *>();
}

int SetMonthlyCalendar(QWidget *window, int state)
{
    WLCalendar *bar = FindDateBar(window);
    if (!bar)
        return 0;
    // A state of 1 enables the month view and other values disable it. The result tells whether a
    // bar was found, not whether a view is open.
    bar->SetMonthViewEnabled(state == 1);
    return 1;
}

// ---------------------------------------------------------------- WLCalendar2, WLCalendar3

WLCalendar2::WLCalendar2(QWidget *parent) : WLCalendar2(false, parent) {}

WLCalendar2::WLCalendar2(bool years, QWidget *parent) : QWidget(parent), m_years(years)
{
    resize(sizeHint());
    // Gives the picker a valid value before anything is painted. The signal this emits reaches
    // nobody, as no one can have connected yet.
    RunCommand(CmdCurrent);
    auto *back = new BmpButton2DLL(QStringLiteral("LEFT4"), CmdBack, this);
    back->setGeometry(4, 2, 40, 40);
    auto *forward = new BmpButton2DLL(QStringLiteral("RIGHT4"), CmdForward, this);
    forward->setGeometry(110, 2, 40, 40);
    auto *current = new BmpButtonDLL(years ? QStringLiteral("YEAR") : QStringLiteral("MONTH"), CmdCurrent, this);
    current->setGeometry(49, 23, 57, 15);
    m_buttons = {back, forward, current};
    for (BmpButton *button : m_buttons)
        connect(button, &BmpButton::clicked, this, &WLCalendar2::RunCommand);
}

QString WLCalendar2::Text() const
{
    // The year picker still reports a month, 2024/01 for example, so both kinds return the same
    // layout.
    return m_years ? QString::asprintf("%04d/01", m_value.year())
                   : QString::asprintf("%04d/%02d", m_value.year(), m_value.month());
}

// Stores the first day of the month, or of the year, so stepping by months cannot be shortened by
// a missing day 31. It emits no signal; that is left to RunCommand.
void WLCalendar2::SetValue(const QDate &date)
{
    if (!date.isValid())
        return;
    m_value = QDate(date.year(), m_years ? 1 : date.month(), 1);
    update();
}

void WLCalendar2::SetColorTable(const QList<QColor> &colors)
{
    m_colors = colors;
    update();
}

BmpButton *WLCalendar2::Button(int command) const
{
    return ButtonOf(m_buttons, command);
}

void WLCalendar2::RunCommand(int command)
{
    switch (command) {
    case CmdBack:
        SetValue(m_years ? m_value.addYears(-1) : m_value.addMonths(-1));
        break;
    case CmdForward:
        SetValue(m_years ? m_value.addYears(1) : m_value.addMonths(1));
        break;
    case CmdCurrent:
        SetValue(Today());
        break;
    default:
        return;
    }
    // Sent after the value has changed, so a listener can read the new one. Unknown commands
    // return earlier without a signal.
    emit changed(command);
}

void WLCalendar2::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), GetSystemColor(SystemColor::ButtonFace, palette()));
    const QRect box(47, 2, 61, 20);
    painter.save();
    // PaintSunkenEdge is given a size and no position, so the painter is moved to the box for it.
    painter.translate(box.topLeft());
    PaintSunkenEdge(painter, box.size());
    painter.restore();
    const QString text = m_years ? QString::number(m_value.year())
                                 : QString::asprintf("%02d/%02d", m_value.year() % 100, m_value.month());
    painter.setFont(MakeFont(11, 16, GothicFace()));
    // Entry 32 needs at least 33 colours; otherwise the palette's button text colour is used.
    painter.setPen(m_colors.size() > 32 ? m_colors[32] : palette().color(QPalette::ButtonText));
    // Centres the text in the box: a text 44 wide starts at 47 + (61 - 44) / 2 = 55.
    const int x = box.left() + (box.width() - painter.fontMetrics().horizontalAdvance(text)) / 2;
    OrnamentTextOut(painter, x - 1, box.top() + 1, text, QColor(), QColor(192, 192, 192));
}

WLCalendar3::WLCalendar3(QWidget *parent) : WLCalendar2(true, parent) {}
