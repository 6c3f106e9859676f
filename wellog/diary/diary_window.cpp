/*
 * Runs the diary window: it lays out the list, date bar, selectors and graphs, and carries out the
 * commands that reach it from menu, list and date bar. Diary() is the state shared by the window
 * and its dialogs, while m_choices holds what the selectors show. After a change the order
 * matters: the list is rebuilt, the pickers are refilled, and SelectionFollowUp then moves date
 * bar, pickers and analysis to the selected line. Painting reads the stored analysis, so a method
 * that changes its input calls Analyse before update. Selector choices are kept in the user's
 * settings and restored by SetUpControls.
 */
#include "wellog/diary/diary_window.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "controls/dialogs.h"
#include "controls/message_owner.h"
#include "controls/picture_controls.h"
#include "platform/clock.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "wellog/coaching/diet_events.h"
#include "wellog/coaching/character_window.h"
#include "wellog/coaching/evaluation.h"
#include "wellog/coaching/goal_progress.h"
#include "wellog/diary/analysis.h"
#include "wellog/diary/bulk_copy.h"
#include "wellog/diary/bulk_copy_ui.h"
#include "wellog/diary/choice_lists.h"
#include "wellog/diary/csv_export_dialog.h"
#include "wellog/diary/day_list_widget.h"
#include "wellog/diary/diary_panels_ui.h"
#include "wellog/resources/commands.h"
#include "wellog/resources/palette.h"
#include "wellog/resources/program_switches.h"
#include "wellog/users/user_diary.h"
#include "wellog/users/user_search_dialog.h"
#include "wellog/users/user_wizard_dialog.h"
#include "wellog/resources/dialog_names.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

const char *const kNeedUserText = "ユーザーを開くか、新規作成してください。";

void StoreSetting(const char *name, int value)
{
    SetSettingsValue(SettingsScope::User, name, std::to_string(value));
}

std::string KeyOfDate(const QDate &date)
{
    return DiaryDateKey(date);
}

// The month graph is picked by month, the year graph by year.
AnalysisPeriod GraphPickerPeriod(int span)
{
    // Spans other than the month also answer with the year. SelectionFollowUp relies on getting
    // some period here even for spans that have no picker.
    return span == kSpanMonth ? kPeriodMonth : kPeriodYear;
}

// "IDD_GUIDE": the hint about switching the analysis view; modeless.
class GuideDialog : public QDialog
{
public:
    explicit GuideDialog(QWidget *owner) : QDialog(owner)
    {
        setObjectName(dialog_name::IDD_GUIDE);
        setWindowTitle(QStringLiteral("分析画面の切り替えについて"));
        // The hint is modeless and nobody waits for its end, so it deletes itself when it is
        // closed.
        setAttribute(Qt::WA_DeleteOnClose);
        auto *layout = new QVBoxLayout(this);
        auto *text = new QLabel(QStringLiteral(
            "レポートの左上のコンボボックスで、レポート・レーダーチャート・BMIチャートを切り替えることができます。\n"
            "真ん中のコンボボックスで、一日・週間・月間・年間の分析期間を切り替えることができます。"));
        text->setWordWrap(true);
        layout->addWidget(text);
        auto *pictures = new QGridLayout;
        // The four pictures fill two rows of two: i = 2 goes to row 1, column 0.
        for (int i = 0; i < 4; ++i)
            pictures->addWidget(new BmpDraw(QStringLiteral("IDB_GUIDE%1").arg(i + 1)), i / 2, i % 2);
        layout->addLayout(pictures);
        m_noMore = new QCheckBox(QStringLiteral("今後このメッセージを表示しない"));
        layout->addWidget(m_noMore);
        auto *close = new QPushButton(QStringLiteral("閉じる"));
        close->setDefault(true);
        layout->addWidget(close, 0, Qt::AlignRight);
        connect(close, &QPushButton::clicked, this, &QDialog::accept);
        close->setFocus();
    }

    void done(int result) override
    {
        // Both accept and reject end in done, so the check box is honoured however the dialog is
        // closed.
        if (m_noMore->isChecked())
            SetSettingsValue(SettingsScope::User, "GUIDE", "1");
        QDialog::done(result);
    }

private:
    QCheckBox *m_noMore;
};

}  // namespace

DiaryLayout ComputeDiaryLayout(int a, QSize window, int L)
{
    // Two units for the selectors: up to an ascent of 16 they are fixed at 16 and 8, above that
    // they follow the font, so an ascent of 20 gives 20 and 10.
    const int u = a < 17 ? 16 : a;
    const int v = a < 17 ? 8 : a / 2;
    const int W = window.width(), H = window.height();
    DiaryLayout layout;
    // The list gets two thirds of the window, rounded up: 400 of 600 pixels, and 401 of 601.
    const int listHeight = H - H / 3;
    layout.list = QRect(4, 2 * a + 7, L - 5, listHeight);
    // The bar starts 226 pixels from the right edge but is 244 wide, so its last 18 pixels are
    // clipped by the window.
    layout.calendar = QRect(W - 226, 0, 244, 37);
    const int top = u + 44;
    // The heights given for the combos are those of the opened lists; Relayout turns them into a
    // number of visible entries.
    layout.combos[DiaryWindow::kChartCombo] = QRect(L + 7, top, 12 * v, 10 * u);
    layout.combos[DiaryWindow::kPeriodCombo] = QRect(12 * v + L + 9, top, 12 * v, 10 * u);
    layout.combos[DiaryWindow::kPeriodPicker] = QRect(L + 24 * v + 11, top, 13 * v, 20 * u);
    const int graphTop = 2 * a + listHeight + 13;
    // Each of the four selectors starts 12 * v + 2 after the one before: with v = 8 at 28, 126,
    // 224 and 322. They lie over the top of the graph area, which begins one pixel higher.
    layout.combos[DiaryWindow::kGraph1] = QRect(3 * v + 4, graphTop, 12 * v, 20 * u);
    layout.combos[DiaryWindow::kGraph2] = QRect(15 * v + 6, graphTop, 12 * v, 20 * u);
    layout.combos[DiaryWindow::kSpanCombo] = QRect(27 * v + 8, graphTop, 12 * v, 20 * u);
    layout.combos[DiaryWindow::kGraphPicker] = QRect(39 * v + 10, graphTop, 13 * v, 20 * u);
    layout.areas.panel = QRect(L + 2, 2 * a + 5, W - L - 4, listHeight + 4);
    const int graphsTop = 2 * a + listHeight + 12;
    // The graphs take what is left below the list, with a margin of 4 pixels. At ascent 16 and a
    // height of 600 they start at 32 + 400 + 12 = 444 and are 152 high.
    layout.areas.graphs = QRect(4, graphsTop, W - 8, H - graphsTop - 4);
    return layout;
}

DiaryWindow::DiaryWindow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Weight"));
    // Qt no longer clears the window before painting, so paintEvent has to fill the whole area
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Messages go through this owner until SetMessageOwner names another one, so m_owner is set
    // from the start.
    m_defaultOwner = std::make_unique<MessageBoxOwner>(this);
    m_owner = m_defaultOwner.get();

    // The window begins without a user, whatever the shared diary held before.
    Diary().Reset();
    // The list, its header and the panels are sized from the ascent of the window's font;
    // below 16 pixels the dates of the list would no longer fit their column.
    m_ascent = std::max(QFontMetrics(font()).ascent(), 16);

    m_popup = new QMenu(this);
    const std::pair<const char *, int> popupItems[] = {{"入力", cmd::Input}, {"修正", cmd::Amend}, {"削除", cmd::DeleteDay}};
    for (const auto &[text, id] : popupItems) {
        QAction *action = m_popup->addAction(QString::fromUtf8(text));
        // The id is copied by an init capture, because a structured binding cannot be captured by
        // name in C++17.
        connect(action, &QAction::triggered, this, [this, id = id] { RunCommand(id); });
    }

    const auto palette = BuildPalette(ThemeSetting());
    // The order is kept, since the palette constants are used as indexes into m_colors.
    for (const PaletteColor &c : palette)
        m_colors.append(QColor(c.r, c.g, c.b));

    m_list = new DayListWidget(this);
    // The list keeps pointers to the diary and to m_colors. The colour list may change its
    // content, but it must stay the same object.
    m_list->SetSource(&Diary(), &m_colors, ComputeDayListColumns(m_ascent), m_ascent,
                      ProgramSwitches().StepsAsExercise());
    connect(m_list, &DayListWidget::commandRequested, this, [this](int id) { RunCommand(id); });
    connect(m_list, &DayListWidget::selectionFollowUp, this, [this] { SelectionFollowUp(false); });
    connect(m_list, &DayListWidget::popupRequested, this, [this](const QPoint &at) { m_popup->popup(at); });
    // When the scroll bar comes or goes, the list's base width changes, and with it the place of
    // everything to its right.
    connect(m_list->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
        Relayout();
        emit listWidthChanged(ListBaseWidth());
    });

    for (int id : {kChartCombo, kPeriodCombo, kPeriodPicker, kGraph1, kGraph2, kSpanCombo, kGraphPicker}) {
        auto *combo = new QComboBox(this);
        combo->setObjectName(QString::number(id));
        // The selectors stay disabled until a diary with at least one day is open.
        combo->setEnabled(false);
        m_combos[id] = combo;
    }
    m_combos[kChartCombo]->addItems(ChartKindNames());
    m_combos[kPeriodCombo]->addItems(PeriodKindNames());
    // The item number is stored with the entry, because index and number differ as soon as one
    // combo leaves out the item of the other.
    m_combos[kGraph1]->addItem(GraphItemName(0), 0);
    m_combos[kGraph2]->addItem(GraphItemName(0), 0);
    // The activated signal comes from the user's choice and not from setCurrentIndex. Code below
    // that sets an index therefore calls the handler itself where its effects are wanted.
    connect(m_combos[kChartCombo], &QComboBox::activated, this, &DiaryWindow::ChartKindChanged);
    connect(m_combos[kPeriodCombo], &QComboBox::activated, this, &DiaryWindow::PeriodKindChanged);
    connect(m_combos[kPeriodPicker], &QComboBox::activated, this, &DiaryWindow::PeriodPicked);
    connect(m_combos[kGraph1], &QComboBox::activated, this, [this] { GraphItemChanged(kGraph1); });
    connect(m_combos[kGraph2], &QComboBox::activated, this, [this] { GraphItemChanged(kGraph2); });
    connect(m_combos[kSpanCombo], &QComboBox::activated, this, &DiaryWindow::SpanChanged);
    connect(m_combos[kGraphPicker], &QComboBox::activated, this, &DiaryWindow::GraphPicked);
    m_trend = new QCheckBox(QStringLiteral("傾向"), this);
    m_trend->setObjectName(QStringLiteral("trend"));
    m_trend->setToolTip(QStringLiteral("体重の傾向（日々の増減をならした線）を重ねて表示します"));
    // Set before toggled is connected, so that restoring the state does not write the setting
    // again.
    m_trend->setChecked(ReadSettingInt(SettingsScope::User, "GRAPHTREND", 0) != 0);
    m_trend->setVisible(false);
    m_trend->setAutoFillBackground(true);
    connect(m_trend, &QCheckBox::toggled, this, [this](bool on) {
        StoreSetting("GRAPHTREND", on ? 1 : 0);
        update();
    });

    // The timer shows one title of the queue every 5 milliseconds and stops itself once the queue
    // is empty.
    m_titleTimer.setInterval(5);
    connect(&m_titleTimer, &QTimer::timeout, this, [this] {
        if (m_titleSteps.isEmpty()) {
            m_titleTimer.stop();
            return;
        }
        SetTitle(m_titleSteps.takeFirst());
        if (m_titleSteps.isEmpty())
            m_titleTimer.stop();
    });

    m_list->SelectLine(0);
    m_list->setFocus();
    SetTitle(QString());
    ShowGuideIfWanted();
}

DiaryWindow::~DiaryWindow()
{
    // The open diary is written while the owner for messages still exists.
    SaveDiary();
    if (m_calendar)
        m_calendar->SetDayRecords(nullptr);
    if (m_guide)
        delete m_guide.data();
}

void DiaryWindow::SetMessageOwner(Owner *owner)
{
    // Null goes back to the window's own message owner, so m_owner can be used without a test.
    m_owner = owner ? owner : m_defaultOwner.get();
}

Owner *DiaryWindow::MessageOwner() const
{
    return m_owner;
}

void DiaryWindow::SetDateBar(WLCalendar *calendar)
{
    m_calendar = calendar;
    if (!m_calendar)
        return;
    m_calendar->SetHost(this);
    m_calendar->SetColorTable(m_colors);
    // The bar gets its records here too, because a diary may have been opened before the bar was
    // attached.
    HandRecordsToCalendar();
    Relayout();
}

bool DiaryWindow::SaveDiary()
{
    // Having nothing to save counts as success; false is left for a save that failed.
    if (!Diary().IsOpen())
        return true;
    return SaveUser(m_owner, Diary());
}

QComboBox *DiaryWindow::Combo(int id) const
{
    const auto it = m_combos.find(id);
    return it == m_combos.end() ? nullptr : it->second;
}

int DiaryWindow::ListBaseWidth() const
{
    int width = m_list->Columns().BaseWidth();
    // Besides a visible bar, one that is about to appear counts: isVisible is still false before
    // the window is shown, though the range already calls for it. With a base width of 356 and a
    // bar of 17 pixels the result is 373.
    if (m_list->verticalScrollBar()->isVisible() ||
        (m_list->verticalScrollBar()->maximum() > 0 && m_list->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff))
        width += m_list->verticalScrollBar()->sizeHint().width();
    return width;
}

DiaryLayout DiaryWindow::Layout() const
{
    return ComputeDiaryLayout(m_ascent, size(), ListBaseWidth());
}

int DiaryWindow::DayCount() const
{
    return Diary().DayCount();
}

std::string DiaryWindow::DateKey(int index) const
{
    const auto &days = Diary().Days();
    // The blank line and other indexes outside the days give an empty key.
    return index >= 0 && index < int(days.size()) ? std::string(days[std::size_t(index)].DateKey()) : std::string();
}

int DiaryWindow::SelectedLine() const
{
    return m_list->SelectedLine();
}

QDate DiaryWindow::CalendarDate() const
{
    // Without a date bar the window behaves as if today were set in one.
    return m_calendar ? m_calendar->Date() : Today();
}

std::string DiaryWindow::CalendarKey() const
{
    return KeyOfDate(CalendarDate());
}

void DiaryWindow::SetTitle(const QString &title)
{
    m_title = title;
    emit titleChanged(title);
}

void DiaryWindow::StartTitleScroll(int stride)
{
    // A new sequence replaces what is left of a running one.
    m_titleSteps = TitleScrollSequence(Diary().Header(), stride);
    m_titleTimer.start();
}

void DiaryWindow::FinishTitleScroll()
{
    // With nothing queued, the title already stands at its end and is not sent again.
    if (m_titleSteps.isEmpty())
        return;
    // The timer stops and the queue is emptied before the last title is shown, so that no earlier
    // step can follow it.
    m_titleTimer.stop();
    const QString last = m_titleSteps.last();
    m_titleSteps.clear();
    SetTitle(last);
}

bool DiaryWindow::TrendShown() const
{
    // The box keeps its check while it is hidden, so the graph item has to be tested as well.
    return m_trend && m_trend->isChecked() && m_choices.graphItem1 == 1;
}

void DiaryWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Relayout();
}

void DiaryWindow::Relayout()
{
    const DiaryLayout layout = Layout();
    m_list->setGeometry(layout.list);
    if (m_calendar)
        m_calendar->setGeometry(layout.calendar);
    for (const auto &[id, rect] : layout.combos) {
        QComboBox *combo = m_combos[id];
        // The box itself gets its natural height, not the height of the layout rectangle.
        combo->setGeometry(rect.x(), rect.y(), rect.width(), combo->sizeHint().height());
        // A rectangle of 320 and boxes of 24 pixels show 13 entries at once. At least 5 are shown,
        // and the inner limit of 1 prevents a division by zero.
        combo->setMaxVisibleItems(std::max(rect.height() / std::max(combo->sizeHint().height(), 1), 5));
    }
    // The check sits in the plot's bottom-left corner, above the time axis: a losing
    // weight's line runs high there.
    const QSize check = m_trend->sizeHint();
    m_trend->setGeometry(layout.areas.graphs.left() + 40, layout.areas.graphs.bottom() - 22 - check.height(),
                         check.width(), check.height());
    update();
}

void DiaryWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor face = QApplication::palette().color(QPalette::Button);
    // This fill covers the background that Qt leaves out for an opaque window.
    painter.fillRect(rect(), face);
    const DiaryLayout layout = Layout();
    const DiaryHeader &header = Diary().Header();
    DayListHeaderData data;
    data.window = size();
    data.list = layout.list;
    data.ascent = m_ascent;
    data.columns = m_list->Columns();
    data.listBaseWidth = ListBaseWidth();
    data.userOpen = Diary().IsOpen();
    // The header switches decide which column titles are dimmed; weight and date are not among
    // them.
    data.bodyFat = header.item_body_fat;
    data.meals = header.item_meals;
    data.exercise = header.item_exercise;
    PaintDayListHeader(painter, data, m_colors);

    PaintDiaryPanels(painter, *this, layout.areas);

    if (!m_painted) {
        // Set at once, so that a second paint before the timer fires does not start the work
        // again.
        m_painted = true;
        // The rest of the first paint runs once the painter is gone: it may open windows.
        QTimer::singleShot(0, this, [this] {
            // The signal goes out before the diary is tested: if a directly connected slot opens a
            // user, the first branch below is taken.
            emit firstPainted();
            if (Diary().IsOpen()) {
                StartTitleScroll(3);
                ComputeGoalStep(Diary().Header(), Diary().Days(), CurrentProgress());
                // The character appears at the start if the setting says so, unless opening a user
                // has already brought it up.
                if (ReadSettingInt(SettingsScope::User, "POCOPOCO", 0) != 0 && !m_character) {
                    CreateCharacterWindow();
                    NotifyCharacter();
                    ProgressCheck();
                }
            } else {
                SetTitle(ProgramTitle());
            }
            update();
        });
    }
}

bool DiaryWindow::NeedUser(const char *caption)
{
    // The result is true when there is no user and the message was shown, so commands go on with
    // !NeedUser.
    if (Diary().IsOpen())
        return false;
    ShowOwnerMessage(m_owner, kNeedUserText, caption, MsgIcon::Information);
    return true;
}

void DiaryWindow::Analyse()
{
    // This stores the result without repainting; callers follow with update. The selected line,
    // the date bar and the period choice must be up to date beforehand.
    m_analysis = ComputeAnalysis(Diary().Header(), Diary().Days(), SelectedLine(), CalendarDate(),
                                        m_choices.periodKind, m_choices.periodKey,
                                        ProgramSwitches().StepsAsExercise());
}

void DiaryWindow::HandRecordsToCalendar()
{
    // The window itself serves as the source, through DayCount and DateKey. Null takes the records
    // away when no user is open.
    if (m_calendar)
        m_calendar->SetDayRecords(Diary().IsOpen() ? this : nullptr);
}

void DiaryWindow::NotifyCharacter()
{
    if (m_character)
        QMetaObject::invokeMethod(m_character, "Refresh", Qt::QueuedConnection);
}

// ---- the selection controls ----

void DiaryWindow::DisableAllSelectors()
{
    const QSignalBlocker b1(m_combos[kChartCombo]), b2(m_combos[kPeriodCombo]);
    for (auto &[id, combo] : m_combos) {
        if (combo->count())
            combo->setCurrentIndex(0);
        combo->setEnabled(false);
    }
    // The three lists that depend on a choice are emptied, while the others keep their entries.
    // GraphItemChanged takes an empty span list as the sign to fill it again.
    m_combos[kPeriodPicker]->clear();
    m_combos[kSpanCombo]->clear();
    m_combos[kGraphPicker]->clear();
}

void DiaryWindow::EnableSelectors(bool records)
{
    for (int id : {kChartCombo, kPeriodCombo, kGraph1, kGraph2})
        m_combos[id]->setEnabled(records);
    // The dependent selectors are switched off here but not on: whether they apply depends on the
    // period kind and the graph items, and their handlers decide that.
    if (!records) {
        for (int id : {kPeriodPicker, kSpanCombo, kGraphPicker})
            m_combos[id]->setEnabled(false);
    }
}

void DiaryWindow::FillGraphItemCombos()
{
    const std::vector<int> offered = OfferedGraphItems(Diary().Header());
    // While this is set, GraphItemChanged ignores calls, so refilling cannot overwrite the choices
    // that it reads.
    m_fillingCombos = true;
    for (int id : {kGraph1, kGraph2}) {
        QComboBox *combo = m_combos[id];
        const int other = id == kGraph1 ? m_choices.graphItem2 : m_choices.graphItem1;
        const int own = id == kGraph1 ? m_choices.graphItem1 : m_choices.graphItem2;
        combo->clear();
        // An item shown by the other combo is left out, so that it cannot be drawn twice. Item 0
        // stands for no graph and may be chosen in both.
        for (int item : offered)
            if (item == 0 || item != other)
                combo->addItem(GraphItemName(item), item);
        const int at = combo->findData(own);
        // An item no longer offered falls back to the first entry, but m_choices is left as it
        // was; callers that change the offered items reset the choices first.
        combo->setCurrentIndex(at >= 0 ? at : 0);
    }
    m_fillingCombos = false;
}

void DiaryWindow::FillPeriodPicker()
{
    QComboBox *picker = m_combos[kPeriodPicker];
    // Entries come from the recorded days, so this has to run again when days are added or
    // removed. The key to be marked must be in m_choices already.
    picker->clear();
    for (const PickerEntry &entry : PeriodPickerEntries(Diary().Days(), m_choices.periodKind, m_choices.periodKey)) {
        picker->addItem(entry.text, QString::fromStdString(entry.key));
        if (entry.selected)
            picker->setCurrentIndex(picker->count() - 1);
    }
}

void DiaryWindow::FillGraphPicker()
{
    QComboBox *picker = m_combos[kGraphPicker];
    picker->clear();
    // Other spans have no period to pick and leave the list empty.
    if (m_choices.span != kSpanMonth && m_choices.span != kSpanYear)
        return;
    for (const PickerEntry &entry : PeriodPickerEntries(Diary().Days(), GraphPickerPeriod(m_choices.span), m_choices.graphKey)) {
        picker->addItem(entry.text, QString::fromStdString(entry.key));
        if (entry.selected)
            picker->setCurrentIndex(picker->count() - 1);
    }
}

void DiaryWindow::ChartKindChanged(int index)
{
    // The index is the chart kind itself, so the order of the names has to match the enumeration.
    if (index == m_choices.chartKind)
        return;
    m_choices.chartKind = ChartKind(index);
    update();
    StoreSetting("ANALYZE1", index);
}

void DiaryWindow::PeriodKindChanged(int index)
{
    const auto period = AnalysisPeriod(index);
    // Without days there is nothing to divide into periods. The second test also ends calls that
    // change nothing, which SetUpControls gets round with kPeriodRebuild.
    if (Diary().DayCount() == 0 || period == m_choices.periodKind)
        return;
    m_choices.periodKind = period;
    StoreSetting("ANALYZE2", period);
    QComboBox *picker = m_combos[kPeriodPicker];
    if (period == kPeriodDay) {
        // A single day follows the selected line and needs no key.
        m_choices.periodKey.clear();
        picker->clear();
        picker->setEnabled(false);
    } else if (IsPickedPeriod(period)) {
        // The period begins as the one that contains the date of the bar, and it must be known
        // before the picker is filled, as it marks the entry.
        m_choices.periodKey = PeriodKeyOf(CalendarKey(), period);
        picker->setEnabled(true);
        FillPeriodPicker();
    }
    Analyse();
    update();
}

void DiaryWindow::PeriodPicked(int index)
{
    // The key is derived from the visible text, unlike in GraphPicked, which takes the one stored
    // with the entry. An unreadable text gives an empty key and changes nothing.
    const std::string key = PickerKeyFromText(m_choices.periodKind, m_combos[kPeriodPicker]->itemText(index));
    if (key.empty() || key == m_choices.periodKey)
        return;
    m_choices.periodKey = key;
    Analyse();
    update();
}

void DiaryWindow::GraphItemChanged(int comboId)
{
    // Guards against calls while one of the two combos is being refilled.
    if (m_fillingCombos)
        return;
    QComboBox *here = m_combos[comboId];
    QComboBox *other = m_combos[comboId == kGraph1 ? kGraph2 : kGraph1];
    const int chosen = here->currentData().toInt();

    // The other combo offers everything but the item chosen here.
    const int otherItem = other->currentData().toInt();
    m_fillingCombos = true;
    other->clear();
    for (int item : OfferedGraphItems(Diary().Header()))
        if (item == 0 || item != chosen)
            other->addItem(GraphItemName(item), item);
    // If its former item is gone, the other combo takes the entry at the index chosen here, or the
    // first one when its list is too short.
    int at = other->findData(otherItem);
    if (at < 0)
        at = here->currentIndex() < other->count() ? here->currentIndex() : 0;
    other->setCurrentIndex(at);
    m_fillingCombos = false;

    (comboId == kGraph1 ? m_choices.graphItem1 : m_choices.graphItem2) = chosen;
    (comboId == kGraph1 ? m_choices.graphItem2 : m_choices.graphItem1) = other->currentData().toInt();
    // The trend belongs to item 1 in the first graph, so the box is shown just then.
    m_trend->setVisible(m_choices.graphItem1 == 1);
    // The batch lasts to the end of the method and so spans both items as well as the span that
    // SpanChanged may store.
    const SettingsBatch batch;
    StoreSetting(comboId == kGraph1 ? "LINEGRAPH1" : "LINEGRAPH2", chosen);
    StoreSetting(comboId == kGraph1 ? "LINEGRAPH2" : "LINEGRAPH1", other->currentData().toInt());

    QComboBox *span = m_combos[kSpanCombo];
    // With both graphs switched off, span and period have no meaning. Emptying the span list makes
    // the next chosen item set it up afresh.
    if (here->currentIndex() == 0 && other->currentIndex() == 0) {
        span->clear();
        span->setEnabled(false);
        m_combos[kGraphPicker]->clear();
        m_combos[kGraphPicker]->setEnabled(false);
        (comboId == kGraph1 ? m_choices.graphItem1 : m_choices.graphItem2) = 0;
        m_choices.span = kSpanNone;
        m_choices.graphKey.clear();
    } else if (span->count() == 0) {
        // The first graph switched on brings the span list with it; later changes of an item find
        // it filled and keep the chosen span.
        span->addItems(GraphSpanNames());
        span->setEnabled(true);
        m_combos[kGraphPicker]->setEnabled(true);
        m_choices.span = kSpanNone;
        span->setCurrentIndex(0);
        // Called directly, because setting the index does not emit activated.
        SpanChanged(0);
    }
    update();
    // The keyboard goes back to the list, where the arrow keys and shortcuts are handled.
    m_list->setFocus();
}

void DiaryWindow::SpanChanged(int span)
{
    if (Diary().DayCount() == 0 || span == m_choices.span || span < 0)
        return;
    m_choices.span = span;
    const std::string key = CalendarKey();
    QComboBox *picker = m_combos[kGraphPicker];
    // Month and year need a particular period, taken at first from the date bar; for the other
    // spans the picker is emptied and disabled.
    if (span == kSpanMonth || span == kSpanYear) {
        m_choices.graphKey = PeriodKeyOf(key, GraphPickerPeriod(span));
        picker->setEnabled(true);
        FillGraphPicker();
    } else {
        picker->clear();
        picker->setEnabled(false);
    }
    StoreSetting("LINEGRAPH3", span);
    update();
}

void DiaryWindow::GraphPicked(int index)
{
    const std::string key = m_combos[kGraphPicker]->itemData(index).toString().toStdString();
    if (key.empty() || key == m_choices.graphKey)
        return;
    m_choices.graphKey = key;
    update();
}

void DiaryWindow::SetUpControls()
{
    const bool records = Diary().DayCount() > 0;
    m_choices = DiaryChoices();
    // Stored numbers are limited to valid kinds before they are cast, since the setting may hold
    // another value.
    m_choices.chartKind = ChartKind(std::clamp(ReadSettingInt(SettingsScope::User, "ANALYZE1", 0), int(kChartReport), int(kChartBmi)));
    m_combos[kChartCombo]->setCurrentIndex(m_choices.chartKind);
    const int periodKind = std::clamp(ReadSettingInt(SettingsScope::User, "ANALYZE2", 0), 0, 3);
    m_combos[kPeriodCombo]->setCurrentIndex(periodKind);
    m_combos[kPeriodPicker]->clear();
    m_combos[kSpanCombo]->clear();
    m_combos[kGraphPicker]->clear();
    // This value matches none of the four kinds, so PeriodKindChanged does its full work even if
    // the stored kind is the default one.
    m_choices.periodKind = kPeriodRebuild;
    PeriodKindChanged(periodKind);
    if (!records)
        m_choices.periodKind = AnalysisPeriod(periodKind);

    // The three settings are read before the combos are touched: GraphItemChanged stores both
    // items and may reset the span, so later reads would find its values instead of the saved
    // ones.
    const int savedSpan = ReadSettingInt(SettingsScope::User, "LINEGRAPH3", 99);
    const int item1 = ReadSettingInt(SettingsScope::User, "LINEGRAPH1", 0);
    const int item2 = ReadSettingInt(SettingsScope::User, "LINEGRAPH2", 0);
    FillGraphItemCombos();
    if (records) {
        // The first graph goes first. Its item then disappears from the second combo, so a saved
        // pair of equal items leaves the second graph off.
        for (auto [id, item] : {std::pair{int(kGraph1), item1}, std::pair{int(kGraph2), item2}}) {
            const int at = m_combos[id]->findText(GraphItemName(item));
            // Position 0 is no graph and -1 an item this diary does not offer; neither needs
            // setting up.
            if (at > 0) {
                m_combos[id]->setCurrentIndex(at);
                GraphItemChanged(id);
            }
        }
        // The span list is filled only if a graph was restored above. The default of 99 lies
        // outside it, so without a saved span the first one remains.
        if (m_combos[kSpanCombo]->count() && savedSpan >= 0 && savedSpan < m_combos[kSpanCombo]->count()) {
            m_combos[kSpanCombo]->setCurrentIndex(savedSpan);
            SpanChanged(savedSpan);
        }
    }
    EnableSelectors(records);
}

// ---- selection and navigation ----

void DiaryWindow::SelectionFollowUp(bool forced)
{
    // No date yields this key, so both comparisons below find a change and the pickers are set
    // anew even within the same period.
    if (forced) {
        m_choices.periodKey = "999999";
        m_choices.graphKey = "999999";
    }
    const int line = SelectedLine();
    // The blank line means a new entry for today; a record whose key is no date is treated the
    // same way.
    QDate date = Today();
    if (m_list->IsRecordLine(line)) {
        const QDate recorded = DiaryKeyDate(Diary().Days()[std::size_t(line)].DateKey());
        if (recorded.isValid())
            date = recorded;
    }
    // The date bar moves first, because Analyse takes its date from there.
    if (m_calendar)
        m_calendar->SetDate(date);
    const std::string key = KeyOfDate(date);

    const std::string periodKey = IsPickedPeriod(m_choices.periodKind) ? PeriodKeyOf(key, m_choices.periodKind) : std::string();
    // Within the same period the picker is left alone. Kinds without a picker give an empty key
    // and skip this.
    if (!periodKey.empty() && periodKey != m_choices.periodKey) {
        m_choices.periodKey = periodKey;
        QComboBox *picker = m_combos[kPeriodPicker];
        const int at = picker->findData(QString::fromStdString(periodKey));
        if (at >= 0)
            picker->setCurrentIndex(at);
    }

    // The graphs follow the selection into its month or year while at least one of them is on.
    if (m_choices.graphItem1 || m_choices.graphItem2) {
        const std::string graphKey = PeriodKeyOf(key, GraphPickerPeriod(m_choices.span));
        if (graphKey != m_choices.graphKey) {
            m_choices.graphKey = graphKey;
            QComboBox *picker = m_combos[kGraphPicker];
            const int at = picker->findData(QString::fromStdString(graphKey));
            if (at >= 0)
                picker->setCurrentIndex(at);
        }
    } else {
        m_choices.graphKey.clear();
    }
    Analyse();
    update();
    m_list->setFocus();
}

void DiaryWindow::MoveTo(int line)
{
    m_list->SelectLine(line);
    // The forced form brings pickers, date bar and analysis into line even when the line stays in
    // its period.
    SelectionFollowUp(true);
}

long DiaryWindow::CalendarNavigate(CalendarRequest request, int recordIndex)
{
    const auto &days = Diary().Days();
    const int n = int(days.size());
    const int selected = SelectedLine();
    // The first six characters, year and month, are enough to compare months.
    const auto month = [&](int i) { return days[std::size_t(i)].DateKey().substr(0, 6); };
    const auto answer = [&](int line) -> long {
        MoveTo(line);
        // The answer is the date as a number, 20261215 for that day. 0 is free to mean that there
        // was nowhere to go.
        return std::atol(std::string(days[std::size_t(line)].DateKey()).c_str());
    };
    switch (request) {
    case CalendarRequest::NextRecord:
        // The last record and the blank line after it have no next record.
        if (selected >= 0 && selected < n - 1)
            return answer(selected + 1);
        return 0;
    case CalendarRequest::PreviousRecord:
        // From the blank line, whose number is n, this leads to the last record; with no records
        // the selection is 0 and nothing moves.
        if (selected > 0)
            return answer(selected - 1);
        return 0;
    case CalendarRequest::NextMonth: {
        if (selected < 0 || selected >= n - 1)
            return 0;
        int line = selected + 1;
        while (line < n && month(line) == month(selected))
            ++line;
        return answer(std::min(line, n - 1));
    }
    case CalendarRequest::PreviousMonth: {
        if (selected <= 0)
            return 0;
        // Starts from the record before the selection and goes back to the first one of its month.
        // From 20260203 in the example above this gives 20260105. From the middle of a month it
        // gives the first record of that same month.
        int line = std::min(selected, n) - 1;
        while (line > 0 && month(line - 1) == month(line))
            --line;
        return answer(line);
    }
    case CalendarRequest::SelectRecord:
        // The upper limit n is allowed, as it is the blank line.
        MoveTo(std::clamp(recordIndex, 0, n));
        return 1;
    case CalendarRequest::SyncToDate: {
        const int line = ::FindDay(days, CalendarKey());
        // A negative result means that the date has no record, and the blank line is selected.
        MoveTo(line >= 0 ? line : n);
        return 1;
    }
    }
    return 0;
}

void DiaryWindow::CalendarMovedToToday()
{
    // The date bar went to today: the list follows to today's record or the blank line.
    const int line = ::FindDay(Diary().Days(), CalendarKey());
    MoveTo(line >= 0 ? line : Diary().DayCount());
}

void DiaryWindow::CalendarAmendDay()
{
    RunCommand(cmd::Amend);
}

void DiaryWindow::CalendarEnterDay()
{
    RunCommand(cmd::Input);
}

// ---- commands ----

void DiaryWindow::RunCommand(int command, int param)
{
    // Read before the switch, because the dialogs may change both the days and the selection.
    const int line = SelectedLine();
    const bool recordLine = m_list->IsRecordLine(line);
    switch (command) {
    case cmd::Print:
        CreateModalDialog(this, dialog_name::IDD_PRINT);
        break;
    case cmd::MakeExercises:
        CreateModalDialog(this, dialog_name::IDD_SPORTS_MENTE);
        break;
    case cmd::MakeDishes:
        CreateModalDialog(this, dialog_name::IDD_RYOURI_MENTE);
        break;
    case cmd::InputItems:
        if (!NeedUser("削除"))
            InputItemsCommand();
        break;
    case cmd::BlogCopy:
        if (!NeedUser("修正") && recordLine)
            CreateModalDialog(this, dialog_name::IDD_EDIT, line + 100001);
        break;
    case cmd::Amend:
        if (!NeedUser("修正") && recordLine)
            AfterEdit(CreateModalDialog(this, dialog_name::IDD_EDIT, line + 1));
        break;
    case cmd::Input:
        if (!NeedUser("入力")) {
            const int result = CreateModalDialog(this, dialog_name::IDD_EDIT, 0);
            // If this was the first day of the diary, the selectors are still disabled and have to
            // be switched on before AfterEdit fills the pickers.
            if (!m_combos[kChartCombo]->isEnabled() && Diary().DayCount() > 0) {
                EnableSelectors(true);
                FillGraphItemCombos();
            }
            // Runs even when nothing was stored; a result of 0 or less merely refreshes the
            // window.
            AfterEdit(result);
        }
        break;
    case cmd::DeleteDay:
        if (!NeedUser("削除"))
            DeleteDayCommand();
        break;
    case cmd::Restore:
        // The mascot showed the progress of a user whose diary was just replaced.
        CloseCharacterWindow();
        ResetToNoUser();
        break;
    case cmd::CopyAll:
        if (!NeedUser("まとめてコピー")) {
            SystemTextClipboard clipboard;
            CopyAllRecords(m_owner, Diary().Header(), Diary().Days(), ProgramSwitches().StepsAsExercise(), clipboard);
        }
        break;
    case cmd::Goals:
        if (!NeedUser("削除"))
            GoalsCommand(param);
        break;
    case cmd::AmendUser:
        if (!NeedUser("ユーザーの修正") && CreateModalDialog(this, dialog_name::IDD_USER_AMEND) > 0) {
            Analyse();
            update();
        }
        break;
    case cmd::NewUser:
        NewUserCommand();
        break;
    case cmd::OpenUser:
        OpenUserCommand();
        break;
    case cmd::ExportCsv:
        if (!NeedUser("CSVに書き出す"))
            CreateModalDialog(this, dialog_name::IDD_CSV_EXPORT);
        break;
    case cmd::ImportCsv:
        if (!NeedUser("CSVから読み込む") && CreateModalDialog(this, dialog_name::IDD_CSV_IMPORT) > 0) {
            // An import can bring the first days just as an entry can, so the selectors are
            // enabled in the same way.
            if (!m_combos[kChartCombo]->isEnabled() && Diary().DayCount() > 0) {
                EnableSelectors(true);
                FillGraphItemCombos();
            }
            DaysChanged();
        }
        break;
    case cmd::DeleteUsers:
        CreateModalDialog(this, dialog_name::IDD_DELETEDIALOG);
        m_list->setFocus();
        break;
    default:
        break;
    }
}

void DiaryWindow::AfterEdit(int result)
{
    // A positive result is the line of the stored day plus 1. The evaluation is shown when meals,
    // exercise or sleep are recorded.
    const DiaryHeader &header = Diary().Header();
    if (result > 0 && result <= Diary().DayCount() && (header.item_meals || header.item_exercise || header.item_sleep))
        CreateModalDialog(this, dialog_name::IDD_HANTEI, result - 1);
    if (m_choices.periodKind == kPeriodWeek)
        m_choices.periodKey = PeriodKeyOf(CalendarKey(), kPeriodWeek);
    // The list has to have its new length first, since SelectLine ignores a line that does not
    // exist yet.
    m_list->Rebuild();
    if (result > 0 && result <= Diary().DayCount())
        m_list->SelectLine(result - 1);
    // The pickers are refilled before the follow-up, which looks up the new period among their
    // entries.
    FillPeriodPicker();
    FillGraphPicker();
    SelectionFollowUp(true);
    HandRecordsToCalendar();
    NotifyCharacter();
    // This may open dialogs, so it comes after the window shows the new state; the focus is then
    // given back to the list.
    ProgressCheck();
    m_list->setFocus();
}

void DiaryWindow::DaysChanged()
{
    // 0 names no particular day: no evaluation appears, and Rebuild keeps the selected line.
    AfterEdit(0);
}

void DiaryWindow::SwitchesChanged()
{
    // Whether steps count is worked into the stored analysis, so a repaint alone would show old
    // sums.
    Analyse();
    update();
}

void DiaryWindow::DeleteDayCommand()
{
    if (!m_list->DeleteSelectedDay(m_owner, Diary()))
        return;
    if (Diary().DayCount() > 0) {
        FillPeriodPicker();
        FillGraphPicker();
    } else {
        // The last day is gone but the user is still open: the selectors go back to their state
        // for an empty diary, and the item choices are cleared before their combos are refilled.
        DisableAllSelectors();
        m_choices.graphItem1 = m_choices.graphItem2 = 0;
        m_choices.span = kSpanNone;
        m_choices.graphKey.clear();
        FillGraphItemCombos();
    }
    SelectionFollowUp(true);
    HandRecordsToCalendar();
    NotifyCharacter();
}

void DiaryWindow::InputItemsCommand()
{
    // The input items, and the goals of items switched on.
    if (RunInputItems(this) < 0)
        return;
    // The items offered for the graphs depend on the input items just changed, so the graphs start
    // again with none.
    m_choices.graphItem1 = m_choices.graphItem2 = 0;
    m_choices.span = kSpanNone;
    m_choices.graphKey.clear();
    FillGraphItemCombos();
    m_combos[kSpanCombo]->clear();
    m_combos[kSpanCombo]->setEnabled(false);
    m_combos[kGraphPicker]->clear();
    m_combos[kGraphPicker]->setEnabled(false);
    update();
}

void DiaryWindow::GoalsCommand(int param)
{
    if (!RunGoalPages(this, param == cmd::kGoalsRestart))
        return;
    // The goals are part of the header that the analysis is computed from.
    Analyse();
    update();
}

void DiaryWindow::NewUserCommand()
{
    // The wizard saves the open user first.
    const bool created = RunNewUserWizard(this) == 1 && Diary().IsOpen();
    if (created) {
        // The character belongs to the former user and is created anew below.
        CloseCharacterWindow();
        SetUpControls();
        // A new user has no days, so what SetUpControls restored from the settings is taken back,
        // the choices included.
        DisableAllSelectors();
        m_choices = DiaryChoices();
        FillGraphItemCombos();
        m_list->Rebuild();
        m_list->SelectLine(0);
        HandRecordsToCalendar();
        Analyse();
        StartTitleScroll(1);
        if (!m_character) {
            CreateCharacterWindow();
            // Creating a user turns the character on for later starts as well.
            SetSettingsValue(SettingsScope::User, "POCOPOCO", "1");
        }
        NotifyCharacter();
        ProgressCheck();
        ShowGuideIfWanted();
    }
    Relayout();
}

void DiaryWindow::OpenUserCommand()
{
    // The dialog ends with the chosen user's record number plus one, 0 when nobody was chosen.
    const int chosen = CreateModalDialog(this, dialog_name::IDD_SEARCHDIALOG);
    if (chosen > 0)
        OpenUser(std::uint32_t(chosen - 1));
}

bool DiaryWindow::OpenUser(std::uint32_t record)
{
    // The current user is written before loading can replace the shared diary.
    SaveDiary();
    const bool characterShown = !m_character.isNull();
    CloseCharacterWindow();
    bool converted = false;
    if (!LoadUser(m_owner, Diary(), record, PasswordQuestion(this), &converted)) {
        // After a failed load the character returns only if a diary is still open for it to show.
        if (characterShown && Diary().IsOpen())
            CreateCharacterWindow();
        return false;
    }
    // The list must have the length of the new diary before the initial line can be selected in
    // it.
    m_list->Rebuild();
    m_list->SelectLine(Diary().InitialSelection());
    // The stored period kind and graphs have to be in place before the follow-up, which works out
    // their keys from the selected day.
    SetUpControls();
    SelectionFollowUp(true);
    Analyse();
    // Before the first paint the title is left alone, as the work after that paint starts the same
    // sequence.
    if (m_painted)
        StartTitleScroll(3);
    update();
    if (characterShown)
        CreateCharacterWindow();
    HandRecordsToCalendar();
    // The step this user has already reached becomes the basis for ProgressCheck, instead of the
    // one left by the previous user.
    m_lastGoalStep = ComputeGoalStep(Diary().Header(), Diary().Days(), CurrentProgress());
    if (converted)
        RunCommand(cmd::Goals, cmd::kGoalsRestart);
    OfferSeasonalEvent(m_owner);
    ShowGuideIfWanted();
    return true;
}

void DiaryWindow::ResetToNoUser()
{
    // A title step still waiting would otherwise replace the program title set below.
    m_titleTimer.stop();
    m_titleSteps.clear();
    DisableAllSelectors();
    // The diary in memory is dropped without a save. A restore leads here, and the stored data has
    // just been replaced.
    Diary().Reset();
    m_choices = DiaryChoices();
    FillGraphItemCombos();
    m_list->Rebuild();
    m_list->SelectLine(0);
    // Has to follow the reset: with no user open it takes the records away from the date bar.
    HandRecordsToCalendar();
    m_analysis = AnalysisResult();
    SetTitle(ProgramTitle());
    update();
}

void DiaryWindow::ProgressCheck()
{
    auto &set = Diary();
    const GoalCheckDecision decision =
        DecideGoalCheck(m_lastGoalStep, set.Header(), set.Days(), set.IsOpen(), CurrentProgress());
    // Stored before a dialog opens, so that a check started meanwhile does not announce the same
    // step twice.
    m_lastGoalStep = decision.newStep;
    if (decision.stepDialog != StepDialogMode::None)
        CreateModalDialog(this, dialog_name::IDD_DIET_STEPUP, int(decision.stepDialog));
    if (decision.dietEndDialog) {
        const int result = CreateModalDialog(this, dialog_name::IDD_GOAL_DIET);
        // The end of the diet is marked as shown and saved at once, so it is not announced again.
        // A negative result leaves the mark unset.
        if (result >= 0) {
            set.Header().diet_end_shown = 1;
            SaveDiary();
        }
        // The answer 1 asks for new goals, which are set from the start.
        if (result == 1)
            RunCommand(cmd::Goals, cmd::kGoalsRestart);
    }
    if (set.IsOpen() && set.DayCount() > 0)
        update();
}

// ---- the character window and the hint ----

void DiaryWindow::CreateCharacterWindow()
{
    // A second call keeps the existing window, so there is at most one.
    if (!m_character)
        m_character = MakeCharacterWindow(this);
}

void DiaryWindow::CloseCharacterWindow()
{
    if (m_character)
        delete m_character.data();
}

void DiaryWindow::ToggleCharacterWindow()
{
    if (!m_character) {
        CreateCharacterWindow();
        // The setting is stored only if a window really came up.
        if (m_character)
            SetSettingsValue(SettingsScope::User, "POCOPOCO", "1");
    } else {
        CloseCharacterWindow();
        SetSettingsValue(SettingsScope::User, "POCOPOCO", "0");
    }
}

void DiaryWindow::ShowGuideIfWanted()
{
    // The check box of the hint writes this setting, after which the hint stays away.
    if (ReadSettingInt(SettingsScope::User, "GUIDE", 0) != 0)
        return;
    // The hint is about the analysis of a diary: it waits until one is open and no other
    // dialog (such as the new-user wizard) is in front.
    QTimer::singleShot(0, this, [this] {
        // Tested when the timer fires and not when it is set, since a dialog may have opened or
        // the user been closed in between. A hint still on screen is not doubled.
        if (m_guide || !isVisible() || !Diary().IsOpen() || QApplication::activeModalWidget())
            return;
        auto *guide = new GuideDialog(this);
        m_guide = guide;
        guide->setModal(false);
        guide->adjustSize();
        FitDialogIntoScreen(guide, window());
        guide->show();
        SetDialogPos(window(), guide);
        guide->activateWindow();
    });
}
