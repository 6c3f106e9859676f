/*
 * Shows the goals of a diet and lets the user set a new target weight, plan and end date. Mode 0
 * opens for typing, mode 1 only shows the stored goals until the restart button is pressed, and
 * mode 2 restarts at once. Changed weights, plan or automatic-date box lead to Recompute, which
 * works out the plan and may fill in the end date. Next checks the entries and stores them in the
 * editing header for the following page; nothing is written to disk here. The restarted flag
 * decides whether the fields or the stored header supply the figures.
 */
#include "wellog/users/target_dialog.h"

#include <algorithm>

#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/clock.h"
#include "wellog/users/date_steps.h"
#include "wellog/users/profile_rules.h"
#include "wellog/resources/dialog_names.h"

namespace {

QString Fixed1(double value)
{
    return QString::asprintf("%.1f", value);
}

QString DateWithWeekday(int year, int month, int day)
{
    return QString::asprintf("%04d/%02d/%02d(", year, month, day) +
           QString::fromUtf8(WeekdayName(WeekdayOf({year, month, day}))) + QLatin1Char(')');
}

}  // namespace

TargetDialog::TargetDialog(int mode, QWidget *parent)
    : UserPage(mode, mode == 0 ? dialog_name::IDD_SET_TARGET.data() : dialog_name::IDD_CORRECTION_TARGET.data(),
               mode == 0   ? QStringLiteral("新規作成 3/4 - 目標を決める")
               : mode == 2 ? QStringLiteral("ダイエット再スタート 1/2")
                           : QStringLiteral("目標を決める 1/2"),
               parent)
{
    UserDialogRun &run = CurrentUserDialogRun();
    // On the way back from page 2 goals is already set, and the editing copy and the restarted
    // flag must survive. Mode 0 keeps the copy that the wizard's earlier pages filled.
    if (m_mode != 0 && !run.goals) {
        // A new goal run: the editing copy is the live header, not restarted yet.
        run = UserDialogRun{};
        run.goals = true;
        Editing() = m_set->Header();
    }
    const DiaryHeader &h = Editing();
    m_weight = MakeNumber(3, 1, "weight");
    m_target = MakeNumber(3, 1, "targetWeight");
    m_endYear = MakeNumber(4, 0, "targetYear");
    m_endMonth = MakeNumber(2, 0, "targetMonth");
    m_endDay = MakeNumber(2, 0, "targetDay");
    m_dayCount = new QLabel(this);
    m_dayCount->setObjectName(QStringLiteral("dayCount"));
    m_auto = new QCheckBox(QStringLiteral("ダイエット達成日をダイエットプランから自動計算する。"), this);
    m_auto->setObjectName(QStringLiteral("autoDate"));
    m_auto->setChecked(true);
    m_bmi = new QLabel(BmiStandardText(h.height_cm), this);
    m_bmi->setObjectName(QStringLiteral("bmiStandard"));
    m_bmiButton = MakeButton(QStringLiteral("ＢＭＩ標準体重を目標体重に入力"), "useBmi");
    m_period = new ComboBox2(this);
    m_period->setObjectName(QStringLiteral("period"));
    // The position stands for the length: 0 is 30 days and 5 is 180. UsePeriodTarget and the
    // stored plan_period_choice go by it, so the order must not change.
    for (int p = 0; p < 6; ++p)
        m_period->addItem(QStringLiteral("%1日間ダイエット").arg((p + 1) * 30));
    m_periodButton = MakeButton(QStringLiteral("目標体重を入力"), "usePeriod");
    m_loss = new ComboBox2(this);
    m_loss->setObjectName(QStringLiteral("monthlyRate"));
    m_loss->addItems({QStringLiteral("１％ - スローダイエット"), QStringLiteral("２％ - じっくりダイエット"),
                      QStringLiteral("３％ - マイペースダイエット"), QStringLiteral("４％ - がんばるダイエット"),
                      QStringLiteral("５％ - スピードダイエット")});
    m_monthlyLoss = new QLabel(this);
    m_monthlyLoss->setObjectName(QStringLiteral("monthlyLoss"));
    m_planDate = new QLabel(this);
    m_planDate->setObjectName(QStringLiteral("planDate"));
    m_remaining = new QLabel(this);
    m_remaining->setObjectName(QStringLiteral("remaining"));

    // Values.
    if (h.start_weight != 0)
        m_weight->SetNumber(h.start_weight, 1);
    // A stored target of 0 means that there is none yet, and the standard weight for the height is
    // offered instead. StoreLeniently relies on this.
    m_target->SetNumber(h.target_weight != 0 ? h.target_weight : BmiStandardWeight(h.height_cm).standard, 1);
    if (h.end_year != 0)
        ShowDateFields(h.end_year, h.end_month, h.end_day);
    else {
        const Ymd end = DayFromToday(90);
        ShowDateFields(end.year, end.month, end.day);
    }
    m_period->setCurrentIndex(std::min<int>(h.plan_period_choice, 5));
    m_loss->setCurrentIndex(std::min<int>(h.plan_loss_choice, 4));

    auto *grid = new QGridLayout;
    int row = 0;
    // m_startDate stays null in mode 0. Restart uses it without a test, which holds because only
    // modes 1 and 2 call Restart.
    if (m_mode != 0) {
        m_startDate = new QLabel(DateWithWeekday(h.start_year, h.start_month, h.start_day), this);
        m_startDate->setObjectName(QStringLiteral("startDate"));
        grid->addWidget(new QLabel(QStringLiteral("ダイエット開始日"), this), row, 0);
        grid->addWidget(m_startDate, row++, 1);
    }
    // The stored goals show the weight the diet started with; a new or restarted diet asks
    // for today's.
    m_weightLabel = new QLabel(this);
    m_weightLabel->setObjectName(QStringLiteral("weightLabel"));
    grid->addWidget(m_weightLabel, row, 0);
    grid->addWidget(LeftRow(this, {WithSpin(m_weight, 0, 2000), Unit("kg", this)}), row++, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("目標体重"), this), row, 0);
    grid->addWidget(LeftRow(this, {WithSpin(m_target, 0, 2000), Unit("kg", this), m_remaining}), row++, 1, 1, 3);
    auto *date = new QHBoxLayout;
    const struct
    {
        NumEdit *field;
        const char *unit;
        int low, high;
    } dateFields[] = {{m_endYear, "年", CurrentYear(), 2100}, {m_endMonth, "月", 1, 12}, {m_endDay, "日", 1, 31}};
    for (const auto &f : dateFields) {
        date->addWidget(WithSpin(f.field, f.low, f.high, f.low));
        date->addWidget(new QLabel(QString::fromUtf8(f.unit), this));
    }
    date->addWidget(m_dayCount);
    date->addStretch();
    grid->addWidget(new QLabel(QStringLiteral("ダイエット達成日"), this), row, 0);
    grid->addLayout(date, row++, 1, 1, 3);
    grid->addWidget(m_auto, row++, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("BMI標準体重"), this), row, 0);
    grid->addWidget(m_bmi, row, 1, 1, 2);
    grid->addWidget(m_bmiButton, row++, 3);
    grid->addWidget(new QLabel(QStringLiteral("ダイエット期間"), this), row, 0);
    grid->addWidget(m_period, row, 1, 1, 2);
    grid->addWidget(m_periodButton, row++, 3);
    grid->addWidget(new QLabel(QStringLiteral("ダイエットプラン"), this), row, 0);
    grid->addWidget(m_loss, row++, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("１ヶ月の減量"), this), row, 0);
    grid->addWidget(m_monthlyLoss, row++, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("達成予定日"), this), row, 0);
    grid->addWidget(m_planDate, row++, 1, 1, 3);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    auto *buttons = new QHBoxLayout;
    if (m_mode == 1) {
        m_restart = MakeButton(QStringLiteral("ダイエットを再スタートする♪"), "restart");
        connect(m_restart, &QPushButton::clicked, this, [this] { Restart(true); });
        buttons->addWidget(m_restart);
    }
    buttons->addStretch();
    if (m_mode == 0) {
        Button2 *back = MakeButton(QStringLiteral("戻る"), "back");
        connect(back, &QPushButton::clicked, this, [this] {
            StoreLeniently();
            done(kPageBack);
        });
        buttons->addWidget(back);
    }
    Button2 *next = MakeButton(QStringLiteral("次へ"), "next");
    connect(next, &QPushButton::clicked, this, [this] {
        if (Next())
            done(kPageNext);
    });
    Button2 *cancel = MakeButton(QStringLiteral("キャンセル"), "cancel");
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(next);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    // Connected after the fields are filled, so that setting them above does not run Recompute on
    // a half-filled page.
    connect(m_weight, &QLineEdit::textChanged, this, &TargetDialog::Recompute);
    connect(m_target, &QLineEdit::textChanged, this, &TargetDialog::Recompute);
    connect(m_loss, &QComboBox::currentIndexChanged, this, &TargetDialog::Recompute);
    connect(m_auto, &QCheckBox::toggled, this, &TargetDialog::Recompute);
    for (NumEdit *field : {m_endYear, m_endMonth, m_endDay})
        connect(field, &QLineEdit::textChanged, this, &TargetDialog::ShowDayCount);
    connect(m_bmiButton, &QPushButton::clicked, this, &TargetDialog::UseStandardWeight);
    connect(m_periodButton, &QPushButton::clicked, this, &TargetDialog::UsePeriodTarget);
    m_order = {m_weight, m_target, m_endYear, m_endMonth, m_endDay, m_auto, m_bmiButton, m_period, m_periodButton,
               m_loss, next};

    m_weightLabel->setText(QStringLiteral("開始時の体重"));
    if (m_mode == 0 || CurrentUserDialogRun().restarted) {
        // Back from page 2 after a restart: the diet stays restarted.
        if (m_restart)
            m_restart->hide();
        m_weightLabel->setText(QStringLiteral("本日の体重"));
        SetEditable(true);
        Recompute();
        m_weight->setFocus();
    } else {
        // In mode 2 Restart unlocks the page again right away, without a question. The last branch
        // needs mode 1, the only one where m_restart exists.
        SetEditable(false);
        Recompute();
        if (m_mode == 2)
            Restart(false);
        else
            m_restart->setFocus();
    }
    ShowDayCount();
}

void TargetDialog::ShowDateFields(int year, int month, int day)
{
    m_endYear->SetNumber(year, 0);
    m_endMonth->SetNumber(month, 0);
    m_endDay->SetNumber(day, 0);
}

// Stored goals show the saved length of the diet, since a count from today would shrink with each
// day that passes. While editing, the count runs from today to the date in the fields.
void TargetDialog::ShowDayCount()
{
    const bool editing = m_mode == 0 || CurrentUserDialogRun().restarted;
    if (!editing) {
        m_dayCount->setText(QStringLiteral("%1日間").arg(Editing().period_days));
        return;
    }
    // The date is checked before it is counted. One that fails, or a count below 1, leaves the
    // label empty.
    const int days = IsTargetDate(m_endYear->text().toInt(), m_endMonth->text().toInt(), m_endDay->text().toInt())
                         ? CountDaysFromToday({m_endYear->text().toInt(), m_endMonth->text().toInt(), m_endDay->text().toInt()})
                         : -1;
    m_dayCount->setText(days > 0 ? QStringLiteral("%1日間").arg(days) : QString());
}

void TargetDialog::SetEditable(bool editable)
{
    for (NumEdit *field : {m_weight, m_target, m_endYear, m_endMonth, m_endDay})
        SetFieldEditable(field, editable);
    for (QWidget *w : {static_cast<QWidget *>(m_period), static_cast<QWidget *>(m_loss),
                       static_cast<QWidget *>(m_auto), static_cast<QWidget *>(m_bmiButton),
                       static_cast<QWidget *>(m_periodButton)})
        w->setEnabled(editable);
}

// Brings the labels in line with the weights and the chosen plan. Signals and direct calls can
// both run it for one change, so running it twice must do no harm.
void TargetDialog::Recompute()
{
    const bool editing = m_mode == 0 || CurrentUserDialogRun().restarted;
    const DiaryHeader &h = Editing();
    const double weight = editing ? m_weight->text().toDouble() : h.start_weight;
    const double target = editing ? m_target->text().toDouble() : h.target_weight;
    const DietPlan plan = ComputeDietPlan(weight, target, std::max(0, m_loss->currentIndex()));
    if (!plan.valid) {
        m_remaining->clear();
        m_monthlyLoss->clear();
        m_planDate->clear();
        // A calculated date no longer holds once the plan is invalid. With the box off the date is
        // the user's own and is left alone.
        if (editing && m_auto->isChecked()) {
            for (NumEdit *field : {m_endYear, m_endMonth, m_endDay})
                field->SetNumberText(QString());
            m_dayCount->clear();
        }
        return;
    }
    m_remaining->setText(QString::asprintf("あと%.1fkg", plan.remaining));
    m_monthlyLoss->setText(QString::asprintf("%.1fkg", plan.monthlyLoss));
    if (plan.days < 1) {
        m_planDate->clear();
        return;
    }
    Ymd date;
    int days = 0;
    // New goals count from today. Stored ones count from the day the diet started: GetPeriodEnd
    // takes date as the start and turns it into the end.
    if (editing) {
        date = DayFromToday(plan.days);
        // Counted by the same function as in ShowDayCount and StoreEndDate, so that the plan
        // label, the day count and the stored period agree.
        days = CountDaysFromToday(date);
    } else {
        date = {h.start_year, h.start_month, h.start_day};
        GetPeriodEnd(date, plan.days);
        days = h.period_days;
    }
    m_planDate->setText(QString::asprintf("%d/%02d/%02d (%d日間)", date.year, date.month, date.day, days));
    if (!editing) {
        // A stored end date that differs from the plan's is taken as not calculated, so the box is
        // shown off. Unchecking it fires toggled and runs Recompute once more, which ends there
        // because the box is then already off.
        if (date != Ymd{h.end_year, h.end_month, h.end_day})
            m_auto->setChecked(false);
        return;
    }
    if (m_auto->isChecked()) {
        ShowDateFields(date.year, date.month, date.day);
        ShowDayCount();
    }
}

// Begins a new diet in the editing copy; the live header stays as it is until registration. ask is
// false in mode 2, where the page is opened for the restart. Declining the question changes
// nothing.
void TargetDialog::Restart(bool ask)
{
    if (ask && !AskOwner(m_owner,
                         "ダイエットを再スタートします。\n目標体重・ダイエット期間を再設定できます。\n\nよろしいですか？",
                         "ダイエット再スタートの確認"))
        return;
    // Set before the calls below: Recompute and ShowDayCount read this flag to choose between the
    // fields and the stored header.
    CurrentUserDialogRun().restarted = true;
    m_weightLabel->setText(QStringLiteral("本日の体重"));
    SetEditable(true);
    const QDate today = Today();
    DiaryHeader &h = Editing();
    h.start_year = today.year();
    h.start_month = today.month();
    h.start_day = today.day();
    h.advice_stage = 0;
    m_startDate->setText(DateWithWeekday(today.year(), today.month(), today.day()));
    if (m_restart)
        m_restart->hide();
    // Showing the stored goals may have cleared the box. Setting it fires no signal when it is
    // already on, so Recompute is also called directly.
    m_auto->setChecked(true);
    Recompute();
    ShowDayCount();
    m_weight->setFocus();
}

void TargetDialog::UseStandardWeight()
{
    const double standard = BmiStandardWeight(Editing().height_cm).standard;
    if (AskOwner(m_owner,
                 QStringLiteral("目標体重にBMI標準体重(%1kg)を入力します。\n\nよろしいですか？").arg(Fixed1(standard)).toStdString(),
                 "目標体重を決める"))
        m_target->SetNumber(standard, 1);
}

// Works out the target from today's weight, the monthly loss and the period. The result is tested
// before the question, so the user is not asked to accept a target that Next would refuse as too
// low.
void TargetDialog::UsePeriodTarget()
{
    const std::string caption = "ダイエット期間から目標体重を決める";
    const double weight = m_weight->text().toDouble();
    if (weight < 20) {
        ShowOwnerMessage(m_owner, "現在の体重を20kg以上で入力してください。", caption, MsgIcon::Information);
        m_weight->setFocus();
        return;
    }
    const int lossPosition = std::max(0, m_loss->currentIndex());
    const int periodPosition = std::max(0, m_period->currentIndex());
    // Position 2 gives (2 + 1) * 30 = 90 days.
    const int days = (periodPosition + 1) * 30;
    const double target = PeriodTarget(weight, lossPosition, periodPosition);
    if (target < 20) {
        ShowOwnerMessage(m_owner,
                         "目標体重が20kgより小さくなります。\n目標体重を自動設定できませんでした。\n\n現在の体重をもう一度確認してみてください。",
                         caption, MsgIcon::Information);
        return;
    }
    if (!AskOwner(m_owner,
                  QStringLiteral("%1日間ダイエット(１ヶ月%2％減量)で目標体重を入力します。\n\nよろしいですか？")
                      .arg(days)
                      .arg(Fixed1(lossPosition + 1.0))
                      .toStdString(),
                  caption))
        return;
    // With the automatic box on, Recompute below puts the plan's own date in place of this one
    // when it has one; with the box off, the end of the period stays.
    const Ymd end = DayFromToday(days);
    m_target->SetNumber(RoundTenth(target), 1);
    ShowDateFields(end.year, end.month, end.day);
    Recompute();
    ShowDayCount();
}

// A date that fails the check is stored as zeros together with its period, and end_year 0 is what
// the constructor reads as no date.
void TargetDialog::StoreEndDate()
{
    DiaryHeader &h = Editing();
    const int year = m_endYear->text().toInt();
    const int month = m_endMonth->text().toInt();
    const int day = m_endDay->text().toInt();
    if (IsTargetDate(year, month, day)) {
        h.end_year = year, h.end_month = month, h.end_day = day;
        h.period_days = CountDaysFromToday({year, month, day});
    } else {
        h.end_year = h.end_month = h.end_day = 0;
        h.period_days = 0;
    }
    // The index is kept from being negative before the cast: -1 would become 255.
    h.plan_loss_choice = std::uint8_t(std::max(0, m_loss->currentIndex()));
    h.plan_period_choice = std::uint8_t(std::max(0, m_period->currentIndex()));
}

// The first failed check ends the method, so the header is written with all conditions met or not
// at all. 20 and 200 kg themselves are accepted; a target equal to the weight is not.
bool TargetDialog::Next()
{
    // Before a restart the stored goals stand; the page only shows them.
    if (m_mode != 0 && !CurrentUserDialogRun().restarted)
        return true;
    const QString caption = QStringLiteral("目標体重を決める");
    const double weight = m_weight->text().toDouble();
    const double target = m_target->text().toDouble();
    if (weight < 20 || weight > 200)
        return Fail(m_weight, QStringLiteral("本日の体重を20～200kgで入力してください。"), caption);
    if (target < 20 || target > 200)
        return Fail(m_target, QStringLiteral("目標体重を20～200kgで入力してください。"), caption);
    if (target >= weight)
        return Fail(m_target, QStringLiteral("本日の体重より軽い目標体重を入力してください。"), caption);
    DiaryHeader &h = Editing();
    h.start_weight = weight;
    h.initial_weight = weight;
    h.target_weight = target;
    // The diet starts on the day Next is pressed. In mode 0 this page sets the start nowhere else,
    // and after a restart it replaces the day Restart noted, in case midnight has passed.
    const QDate today = Today();
    h.start_year = today.year();
    h.start_month = today.month();
    h.start_day = today.day();
    StoreEndDate();
    return true;
}

// Used when going back in the wizard, where incomplete entries must not hold the user up: a weight
// below 20 becomes 0, which the constructor leaves as an empty field.
void TargetDialog::StoreLeniently()
{
    DiaryHeader &h = Editing();
    const double weight = m_weight->text().toDouble();
    const double target = m_target->text().toDouble();
    h.start_weight = weight >= 20 ? weight : 0;
    // A target equal to the standard weight is stored as 0 too. If the height changes before the
    // page is opened again, the constructor then offers the standard for the new height.
    h.target_weight = target >= 20 && target != BmiStandardWeight(h.height_cm).standard ? target : 0;
    StoreEndDate();
}
