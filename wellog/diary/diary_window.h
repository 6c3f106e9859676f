#pragma once

#include <map>
#include <memory>
#include <string>

#include <QColor>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include "controls/calendar.h"
#include "platform/owner.h"
#include "wellog/diary/analysis.h"
#include "wellog/diary/choice_lists.h"

class QCheckBox;
class QComboBox;
class QMenu;
class DayListWidget;
class DiaryWindow;

// Where the analysis panel (report, radar chart, BMI chart) and the line graphs are drawn.
// The combo boxes of both lie over the top band of their area.
struct DiaryPanelAreas
{
    QRect panel;   // from (L + 2, 2a + 5), as wide as the window less the list and 4, as high as the list plus 4
    QRect graphs;  // from 2a + list height + 12 to 4 above the bottom, 4 in from both sides
};

// The layout of the diary window from the ascent a of its font, its size and the list's
// base width L (scroll bar included).
struct DiaryLayout
{
    QRect list, calendar;
    std::map<int, QRect> combos;  // by control id; the height is the drop-down height
    DiaryPanelAreas areas;
};
DiaryLayout ComputeDiaryLayout(int ascent, QSize window, int listBaseWidth);

// The state of the window's choices, kept in the per-user settings "ANALYZE1", "ANALYZE2",
// "LINEGRAPH1", "LINEGRAPH2" and "LINEGRAPH3".
struct DiaryChoices
{
    ChartKind chartKind = kChartReport;
    AnalysisPeriod periodKind = kPeriodDay;
    std::string periodKey;
    int graphItem1 = 0, graphItem2 = 0;
    int span = kSpanNone;  // a GraphSpan
    std::string graphKey;
};

// "Weight": the diary window, the hub of the program. It shows the open user's days,
// carries out the diary commands of the menu and answers the date bar.
class DiaryWindow : public QWidget, public CalendarHost, public DayRecordView
{
    Q_OBJECT
public:
    // The weight trend is drawn over the weight's line (the check "傾向", setting "GRAPHTREND").
    bool TrendShown() const;
    explicit DiaryWindow(QWidget *parent = nullptr);
    // Saves the open diary.
    ~DiaryWindow() override;

    // Messages and questions go to this owner (a message box over the window by default).
    void SetMessageOwner(Owner *owner);
    Owner *MessageOwner() const;

    // The date bar made by the view inside this window.
    void SetDateBar(WLCalendar *calendar);
    WLCalendar *DateBar() const { return m_calendar; }

    // A command of the menu, the toolbar or the day list (WM_COMMAND); param is the second
    // parameter (999 for the goals in restart mode).
    void RunCommand(int command, int param = 0);

    // Opens a user of the user table (start-up and "ユーザーを開く"): true when loaded.
    bool OpenUser(std::uint32_t record);
    // Back to no user open.
    void ResetToNoUser();
    // The progress check after a day was entered (WM_USER).
    void ProgressCheck();
    // Saves the open diary (closing, logout, terminate signal): false when it failed.
    bool SaveDiary();

    // The title the frame ends with; titleChanged reports every step of the scroll.
    QString Title() const { return m_title; }
    bool IsTitleScrolling() const { return m_titleTimer.isActive(); }
    void FinishTitleScroll();

    // CalendarHost
    long CalendarNavigate(CalendarRequest request, int recordIndex) override;
    void CalendarMovedToToday() override;
    void CalendarAmendDay() override;
    void CalendarEnterDay() override;
    // DayRecordView
    int DayCount() const override;
    std::string DateKey(int index) const override;

    DayListWidget *DayList() const { return m_list; }
    // The combo boxes by control id (also their object names).
    enum ComboId : int {
        kChartCombo = 100,
        kPeriodCombo = 101,
        kPeriodPicker = 102,
        kGraph1 = 200,
        kGraph2 = 201,
        kSpanCombo = 202,
        kGraphPicker = 203,
    };
    QComboBox *Combo(int id) const;
    const DiaryChoices &Choices() const { return m_choices; }
    // The analysis of the chosen period, as the panels show it.
    const AnalysisResult &Analysis() const { return m_analysis; }
    const QList<QColor> &Colors() const { return m_colors; }
    int Ascent() const { return m_ascent; }
    // The list's base width, widened by the scroll bar while it shows.
    int ListBaseWidth() const;
    QWidget *CharacterWindow() const { return m_character; }
    bool HasPainted() const { return m_painted; }
    QMenu *PopupMenu() const { return m_popup; }
    DiaryLayout Layout() const;

    // Days were stored or deleted outside the window's own commands (the day record dialog
    // moving between dates): the list, pickers, panels and calendar follow.
    void DaysChanged();

    // The system switches changed (steps energy as exercise among them): the analysis
    // and the panels follow at once.
    void SwitchesChanged();

    // The character switch of the menu.
    void ToggleCharacterWindow();

signals:
    void titleChanged(const QString &title);
    // The first complete paint (the splash goes then).
    void firstPainted();
    // The list's base width changed (the frame's smallest size follows).
    void listWidthChanged(int width);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool NeedUser(const char *caption);
    void SetTitle(const QString &title);
    void StartTitleScroll(int stride);
    void Relayout();
    void Analyse();
    int SelectedLine() const;
    QDate CalendarDate() const;
    std::string CalendarKey() const;

    void EnableSelectors(bool records);
    void DisableAllSelectors();
    void SetUpControls();
    void FillGraphItemCombos();
    void FillPeriodPicker();
    void FillGraphPicker();
    void ChartKindChanged(int index);
    void PeriodKindChanged(int kind);
    void PeriodPicked(int index);
    void GraphItemChanged(int comboId);
    void SpanChanged(int span);
    void GraphPicked(int index);
    void SelectionFollowUp(bool forced);
    void MoveTo(int line);
    void AfterEdit(int result);
    void HandRecordsToCalendar();
    void NotifyCharacter();
    void DeleteDayCommand();
    void NewUserCommand();
    void OpenUserCommand();
    void GoalsCommand(int param);
    void InputItemsCommand();
    void ShowGuideIfWanted();
    void CloseCharacterWindow();
    void CreateCharacterWindow();

    std::unique_ptr<Owner> m_defaultOwner;
    Owner *m_owner = nullptr;
    QCheckBox *m_trend = nullptr;
    WLCalendar *m_calendar = nullptr;
    DayListWidget *m_list = nullptr;
    std::map<int, QComboBox *> m_combos;
    QMenu *m_popup = nullptr;
    QList<QColor> m_colors;
    int m_ascent = 13;
    DiaryChoices m_choices;
    AnalysisResult m_analysis;
    QString m_title;
    QStringList m_titleSteps;
    QTimer m_titleTimer;
    bool m_painted = false;
    bool m_fillingCombos = false;
    int m_lastGoalStep = 0;
    QPointer<QWidget> m_character;
    QPointer<QWidget> m_guide;
};
