/*
 * Edits the daily targets and the motto of a diet and has them registered. The constructor fills
 * the fields from the shared editing header, or with standard values on the wizard's first visit,
 * and empties those whose input item is off. Store writes the fields back to that header: going
 * back does so unchecked, while Register runs Validate first. RegisterUser then asks the user and
 * writes the files, and the page closes only when that succeeds.
 */
#include "wellog/users/target2_dialog.h"

#include <algorithm>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "wellog/users/profile_rules.h"
#include "wellog/users/user_diary.h"

// Mode 3 has no goal page before it, so it takes a fresh copy of the live header here. In the
// other modes the editing copy already holds what the earlier pages stored and must not be
// overwritten.
Target2Dialog::Target2Dialog(int mode, const char *templateName, QWidget *parent)
    : UserPage(mode, templateName,
               mode == 0   ? QStringLiteral("新規作成 4/4 - 目標を決める")
               : mode == 2 ? QStringLiteral("ダイエット再スタート 2/2")
               : mode == 3 ? QStringLiteral("目標を決める")
                           : QStringLiteral("目標を決める 2/2"),
               parent)
{
    m_lastPage = true;
    if (m_mode == 3)
        Editing() = m_set->Header();
    const DiaryHeader &h = Editing();
    m_bodyFat = MakeNumber(2, 1, "targetBodyFat");
    m_intake = MakeNumber(4, 0, "targetIntake");
    m_exercise = MakeNumber(4, 0, "targetExercise");
    m_sleep = new TimeEdit(this);
    m_sleep->setObjectName(QStringLiteral("targetSleep"));
    m_steps = MakeNumber(5, 0, "targetSteps");
    // One width for the column of targets.
    for (QLineEdit *field : {static_cast<QLineEdit *>(m_bodyFat), static_cast<QLineEdit *>(m_intake),
                             static_cast<QLineEdit *>(m_exercise), static_cast<QLineEdit *>(m_sleep)})
        field->setFixedWidth(m_steps->width());
    m_motto = new StrEdit(this);
    m_motto->setObjectName(QStringLiteral("motto"));
    m_motto->SetByteLimit(80);
    m_bodyFatHint = new QLabel(this);
    m_bodyFatHint->setObjectName(QStringLiteral("bodyFatHint"));
    m_intakeHint = new QLabel(this);
    m_intakeHint->setObjectName(QStringLiteral("intakeHint"));
    m_exerciseHint = new QLabel(this);
    m_exerciseHint->setObjectName(QStringLiteral("exerciseHint"));

    // The flag has to be read before the next line sets it. A user who goes back and returns then
    // gets the values Store kept, not the standard ones.
    const bool firstVisit = m_mode == 0 && !CurrentUserDialogRun().targetsShown;
    CurrentUserDialogRun().targetsShown = true;
    if (firstVisit) {
        m_steps->SetNumber(5000, 0);
        m_sleep->SetMinutes(480);
    } else {
        SetNumberOrEmpty(m_bodyFat, h.target_body_fat, 1);
        SetNumberOrEmpty(m_intake, h.target_intake_kcal, 0);
        SetNumberOrEmpty(m_exercise, h.target_exercise_kcal, 0);
        m_sleep->SetMinutes(h.target_sleep_min);
        SetNumberOrEmpty(m_steps, h.target_steps, 0);
    }
    m_motto->setText(FieldText(h.message));
    const StandardTargets standard = StandardTargetsOf(h);
    m_bodyFatHint->setText(standard.bodyFatHint);
    m_exerciseHint->setText(standard.exerciseHint);
    m_intakeHint->setText(standard.intakeHint);

    auto *grid = new QGridLayout;
    int row = 0;
    const auto add = [&](const char *label, QWidget *field, const char *unit, QWidget *hint) {
        grid->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0);
        grid->addWidget(field, row, 1);
        grid->addWidget(new QLabel(QString::fromUtf8(unit), this), row, 2);
        grid->addWidget(hint, row++, 3);
    };
    add("目標体脂肪率", WithSpin(m_bodyFat, 0, 500), "％", m_bodyFatHint);
    add("1日の摂取カロリー", WithSpin(m_intake, 0, 9999), "kcal", m_intakeHint);
    add("1日の運動消費カロリー", WithSpin(m_exercise, 0, 9999), "kcal", m_exerciseHint);
    add("睡眠時間", WithSpin(m_sleep, 0, 1440), "",
        new QLabel(QStringLiteral("○ 1日、8時間の睡眠が目安です。しっかり休んで疲れをとりましょう。"), this));
    add("1日の歩数", WithSpin(m_steps, 0, 9999, 0, 10), "歩",
        new QLabel(QStringLiteral("○ 1日、１万歩が目安です。ダイエットの基本はウォーキングから。"), this));
    grid->addWidget(new QLabel(QStringLiteral("★目標達成へのメッセージ"), this), row++, 0, 1, 4);
    grid->addWidget(m_motto, row++, 0, 1, 4);

    // A field whose input item is off is emptied and read-only.
    const std::pair<QLineEdit *, std::uint8_t> items[] = {{m_bodyFat, h.item_body_fat}, {m_intake, h.item_meals},
                                                          {m_exercise, h.item_exercise}, {m_sleep, h.item_sleep},
                                                          {m_steps, h.item_steps}};
    // Disabled is the mark the other methods go by: FillStandard skips such a field, Validate does
    // not check it and Store writes 0 for it.
    for (auto [field, on] : items) {
        if (!on) {
            field->clear();
            field->setEnabled(false);
            SetFieldEditable(field, false);
        }
    }
    if (firstVisit)
        FillStandard();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    auto *buttons = new QHBoxLayout;
    Button2 *standardButton = MakeButton(QStringLiteral("標準目標値を入力"), "standard");
    connect(standardButton, &QPushButton::clicked, this, [this] {
        // The list also holds the register button, which the cast drops, and the motto, which has
        // no standard value; what is left are the enabled target fields. It is filled further
        // down, before a click can reach this code.
        const bool any = std::any_of(std::begin(m_order), std::end(m_order), [](QWidget *w) {
            auto *edit = qobject_cast<QLineEdit *>(w);
            return edit && edit->isEnabled() && edit->objectName() != QStringLiteral("motto");
        });
        if (!any) {
            ShowOwnerMessage(m_owner,
                             "標準目標を設定できる入力項目がありません。\n２つ前の画面に戻って入力項目を選択してください。",
                             "標準目標の入力", MsgIcon::Information);
            return;
        }
        if (AskOwner(m_owner, "各項目に標準目標値を入力します。\n\nよろしいですか？", "目標を決める"))
            FillStandard();
    });
    buttons->addWidget(standardButton);
    buttons->addStretch();
    if (m_mode != 3) {
        Button2 *back = MakeButton(QStringLiteral("戻る"), "back");
        connect(back, &QPushButton::clicked, this, [this] {
            Store();
            done(kPageBack);
        });
        buttons->addWidget(back);
    }
    Button2 *ok = MakeButton(QStringLiteral("登録"), "register");
    connect(ok, &QPushButton::clicked, this, &Target2Dialog::Register);
    Button2 *cancel = MakeButton(QStringLiteral("キャンセル"), "cancel");
    connect(cancel, &QPushButton::clicked, this, &Target2Dialog::reject);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    m_order = {m_bodyFat, m_intake, m_exercise, m_sleep, m_steps, m_motto, ok};
    PrepareJapaneseInput(m_motto);
    // The motto has no input item and stays enabled, so the loop finds a field even when all five
    // targets are off.
    for (QWidget *w : m_order) {
        if (w->isEnabled()) {
            w->setFocus();
            break;
        }
    }
}

// Escape and the window's close button also end in reject, so the refusal in mode 3 covers them
// too. Register closes the page through done(), which does not pass through here.
void Target2Dialog::reject()
{
    if (m_mode == 3) {
        ShowOwnerMessage(m_owner, "キャンセルできません。必ず目標値を登録してください。", "確認",
                         MsgIcon::Information);
        return;
    }
    QDialog::reject();
}

// Overwrites what the enabled fields hold without asking; the standard button asks before it calls
// this. The figures come from the editing header, not from the fields on the page.
void Target2Dialog::FillStandard()
{
    const StandardTargets standard = StandardTargetsOf(Editing());
    if (m_bodyFat->isEnabled())
        m_bodyFat->SetNumber(standard.bodyFat, 1);
    // The standard intake is optional; without one the typed value and the hint stay as they are.
    if (m_intake->isEnabled() && standard.intake)
        m_intake->SetNumber(*standard.intake, 0);
    if (m_intake->isEnabled() && standard.intake)
        m_intakeHint->setText(standard.intakeHint);
    if (m_exercise->isEnabled())
        m_exercise->SetNumber(standard.exercise, 0);
    if (m_sleep->isEnabled())
        m_sleep->SetMinutes(standard.sleepMinutes);
    if (m_steps->isEnabled())
        m_steps->SetNumber(standard.steps, 0);
}

// Checks nothing: text that is empty or no number becomes 0, and so does a target whose item is
// off. Only the editing copy changes; the live header follows when RegisterUser succeeds.
void Target2Dialog::Store()
{
    DiaryHeader &h = Editing();
    h.target_body_fat = m_bodyFat->isEnabled() ? std::trunc(m_bodyFat->text().toDouble()) : 0.0;
    h.target_intake_kcal = m_intake->isEnabled() ? m_intake->text().toInt() : 0;
    h.target_exercise_kcal = m_exercise->isEnabled() ? m_exercise->text().toInt() : 0;
    h.target_sleep_min = m_sleep->isEnabled() ? m_sleep->Minutes() : 0;
    h.target_steps = m_steps->isEnabled() ? m_steps->text().toInt() : 0;
    SetFieldText(h.message, m_motto->text());
}

bool Target2Dialog::Validate()
{
    const QString caption = QStringLiteral("目標を決める");
    // An empty field counts as 0 and so fails on the lower limit, while the limits themselves
    // pass: with 10 and 50, 9.9 is refused and 50 accepted. A disabled field is not tested.
    const auto outside = [](QLineEdit *field, double low, double high) {
        const double value = field->text().toDouble();
        return field->isEnabled() && (value < low || value > high);
    };
    if (outside(m_bodyFat, 10, 50))
        return Fail(m_bodyFat, QStringLiteral("目標体脂肪率は10～50％で入力してください。"), caption);
    if (outside(m_intake, 1000, 5000))
        return Fail(m_intake, QStringLiteral("目標摂取カロリーは1000～5000kcalで入力してください。"), caption);
    // No exercise goal (0 or nothing typed) is a choice: it is what the page suggests to the
    // active, and the day's evaluation then leaves exercise out. The field holds at most 9999.
    if (m_sleep->isEnabled() && m_sleep->Minutes() == 0)
        return Fail(m_sleep, QStringLiteral("目標睡眠時間を入力してください。"), caption);
    if (m_steps->isEnabled() && m_steps->text().toInt() == 0)
        return Fail(m_steps, QStringLiteral("目標歩数を入力してください。"), caption);
    if (m_motto->text().trimmed().isEmpty())
        return Fail(m_motto, QStringLiteral("目標達成への「メッセージ」を入力してください。"), caption);
    return true;
}

// When RegisterUser fails or the user declines its question, the page stays open with the entries
// in place and the button can be pressed again.
void Target2Dialog::Register()
{
    if (!Validate())
        return;
    Store();
    if (CurrentUserDialogRun().restarted)
        Editing().diet_end_shown = 0;
    // Mode 1 counts as Goals even when its button on page 1 restarted the diet; only mode 2 gets
    // the restart question.
    const RegisterKind kind = m_mode == 0   ? RegisterKind::NewUser
                              : m_mode == 2 ? RegisterKind::DietRestart
                                                        : RegisterKind::Goals;
    if (RegisterUser(m_owner, *m_set, kind))
        done(kPageNext);
}
