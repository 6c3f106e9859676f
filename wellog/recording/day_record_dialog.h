#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <QDialog>
#include <QString>

#include "controls/edit_controls.h"
#include "platform/owner.h"
#include "wellog/recording/day_measures.h"
#include "wellog/users/diary_file.h"

class BmpDraw;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabBar;
class QVBoxLayout;
class NumEdit;
class TimeEdit;
class ComboBox2;

// What the day record dialog needs from the window that opens it: the date shown in its
// date field ("YYYY/MM/DD..."), used when the dialog opens with 0, and a call after a day
// was stored while moving between dates (the day list and the analysis follow).
struct DayRecordHost
{
    std::function<QString()> dateText;
    std::function<void()> daysChanged;
};
void SetDayRecordHost(DayRecordHost host);

class DayRecordDialog;
// The blog copy of the day ("ブログコピー" and the blog-only opening), installed by the
// output functions: 1 when copied. Without one the button is unavailable.
using BlogCopyHandler = std::function<int(DayRecordDialog &dialog)>;
void SetBlogCopyHandler(BlogCopyHandler handler);

// Registers "IDD_EDIT" and the meal, exercise and copy dialogs it opens.
void RegisterRecordingDialogs();

// "IDD_EDIT": one day's record. The parameter is 0 for the date of the host's date field,
// 1..99999 for that day of the diary, above 99999 for the blog copy of day P - 100000.
// Result: 0, or the day's 1-based position after "登録して評価を見る".
class DayRecordDialog : public QDialog, public FieldKeyHandler
{
    Q_OBJECT
public:
    DayRecordDialog(QWidget *parent, std::intptr_t param);
    ~DayRecordDialog() override;

    void SetMessageOwner(Owner *owner);
    Owner *MessageOwner() const { return m_owner; }

    // For the entry dialogs: the day being edited, the typed weight, and the refresh after
    // an item was stored (the item's line is selected).
    DayRecord &EditedDay();
    double WeightValue() const;
    void ItemsChanged(int selectIndex);

    int CurrentTab() const { return m_tab; }
    int Ordinal() const { return m_ordinal; }
    QString DateText() const;
    QString TotalsText() const;
    QListWidget *List() const { return m_list; }
    QTabBar *Tabs() const { return m_tabs; }
    QSpinBox *DateSpin() const { return m_dateSpin; }
    QString MascotPicture() const;
    // The fields as they show now (typed, not yet stored), for the blog copy.
    QString WeightText() const;
    QString BodyFatText() const;
    QString TemperatureText() const;
    QString StepsText() const;
    int ConditionIndex() const;
    int SleepMinutes() const;
    QString DiaryText() const;

    // The item commands of the current tab, as the buttons run them.
    void EnterItems();
    void HandWrittenItem();
    void AmendItem();
    void DeleteItem();
    void Register(bool evaluate);
    void MoveToDate(int ordinal);
    void SwitchTab(int tab);

    void FieldKeyPressed(QWidget *field, int key, Qt::KeyboardModifiers modifiers) override;

    // Geometry of the list columns: left edges of the five columns for a font's digit width.
    static QList<int> ColumnEdges(int tab, int digitWidth);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Build();
    void BuildDateRow(QVBoxLayout *left);
    void BuildMeasureFields(QVBoxLayout *left);
    void ConnectMeasureFields();
    void BuildItemList(QVBoxLayout *left);
    void BuildDiary(QVBoxLayout *left);
    void BuildCommandColumn(QHBoxLayout *top);
    void LoadDay(const QDate &date);
    void FillList();
    void RefreshTotals();
    void RefreshExerciseTotals();
    void ApplyInputItems();
    void ShowMascot(int number);
    void WeightTyped();
    bool Validate(WeightRule rule);
    int StoreEditedDay();
    DayRecord DayFromFields() const;
    bool DiaryIsPlaceholder() const;
    void CopyDay();
    void PasteDay();
    QDate CurrentDate() const;
    bool ItemOn(RecordItem item) const;
    // The item of the current tab: meals or exercises.
    RecordItem TabItem() const;
    void EnableItemButtons();
    bool CheckEntryAllowed(bool exercise);
    int Message(const char *text, const char *caption);
    void StepDate(int ordinal);

    Owner *m_owner = nullptr;
    std::unique_ptr<Owner> m_defaultOwner;
    int m_tab = 0;
    int m_rowMemory[2] = {0, 0};
    int m_ordinal = 0;
    double m_exerciseWeight = 0.0;
    bool m_loading = false;
    int m_mascotNumber = 1;
    QString m_dateText;

    QLabel *m_date = nullptr;
    QSpinBox *m_dateSpin = nullptr;
    NumEdit *m_weight = nullptr;
    NumEdit *m_bodyFat = nullptr;
    NumEdit *m_temperature = nullptr;
    ComboBox2 *m_condition = nullptr;
    TimeEdit *m_sleep = nullptr;
    NumEdit *m_steps = nullptr;
    QSpinBox *m_spins[6] = {};
    QLabel *m_labels[6] = {};
    QLabel *m_stepsKcal = nullptr;
    QTabBar *m_tabs = nullptr;
    QListWidget *m_list = nullptr;
    QLabel *m_totals = nullptr;
    QPlainTextEdit *m_diary = nullptr;
    BmpDraw *m_mascot = nullptr;
    QPushButton *m_itemButtons[4] = {};
};
