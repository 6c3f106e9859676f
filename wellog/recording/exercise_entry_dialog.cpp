/*
 * Enters or amends one exercise of the edited day, either picked from the catalogue or written by
 * hand. The constructor builds the fields, fills them from the stored item or from defaults, and
 * only then connects the signals. From there a change in a spin is written to its text field, and
 * the text's change signal adjusts the linked times and recomputes the energy; m_updating stops
 * the fields from answering changes the dialog makes itself. Enter gathers the fields into an
 * item, which is placed in the day before the day's energy total and the day dialog are refreshed.
 */
#include "wellog/recording/exercise_entry_dialog.h"

#include <algorithm>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "controls/dialogs.h"
#include "controls/field_spin.h"
#include "controls/picture_controls.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "wellog/catalogues/catalogue_query.h"
#include "wellog/catalogues/catalogue_selection.h"
#include "wellog/recording/body_metrics.h"
#include "wellog/recording/day_items.h"
#include "wellog/recording/day_record_dialog.h"
#include "wellog/recording/entry_support_ui.h"
#include "wellog/resources/mascot_animation_widget.h"
#include "wellog/users/diary_set.h"
#include "wellog/resources/dialog_names.h"

void RegisterExerciseEntryDialogs()
{
    RegisterDialog(dialog_name::IDD_INPUT_S,
                   [](QWidget *owner, std::intptr_t param) { return new ExerciseEntryDialog(owner, false, param); });
    RegisterDialog(dialog_name::IDD_INPUT_S2,
                   [](QWidget *owner, std::intptr_t param) { return new ExerciseEntryDialog(owner, true, param); });
}

bool StoreExerciseItem(QWidget *parent, Owner *owner, const ExerciseItem &item, int amendIndex)
{
    // Equal times pass, so the untouched defaults of a new item (360 and 360) can be stored.
    if (item.end_min < item.start_min) {
        ShowOwnerMessage(owner, "開始時間より終了時間が小さいです。\n終了時間を大きくして下さい。", "時間について",
                         MsgIcon::Warning);
        return false;
    }
    DayRecord &day = DayBeingEdited(parent);
    const int at = PlaceExerciseItem(day, item, amendIndex);
    // Nothing was placed, so the day's total and its list stay as they were.
    if (at < 0)
        return false;
    // The total is summed again from all items rather than adjusted, so an amended item is not
    // counted twice; it must be current before the day dialog redraws.
    day.exercise_kcal = ExerciseItemsKcal(day);
    DayItemsChanged(parent, at);
    return true;
}

// The base turns param into m_amend by the day's exercise count: with 5 exercises, 3 amends index
// 2, while 0 or 6 starts a new item.
ExerciseEntryDialog::ExerciseEntryDialog(QWidget *parent, bool handWritten, std::intptr_t param)
    : ItemEntryDialog(parent, DayBeingEdited(parent).ExerciseCount(), param), m_handWritten(handWritten)
{
    setObjectName(handWritten ? dialog_name::IDD_INPUT_S2 : dialog_name::IDD_INPUT_S);
    setWindowTitle(handWritten ? QStringLiteral("手書運動の入力") : QStringLiteral("運動の入力"));
    const DayRecord &day = DayBeingEdited(parent);
    ExerciseItem item;
    if (m_amend >= 0)
        item = day.exercises[std::size_t(m_amend)];
    // The catalogue selection is shared state outside the dialog. A hand-written item clears it,
    // an amended one selects its own exercise, and a new catalogue item uses whatever is selected
    // already.
    if (handWritten) {
        ClearSelectedExercise();
    } else if (m_amend >= 0 && !SelectExerciseByCode(FieldBytes(item.exercise_code))) {
        ClearSelectedExercise();
    }
    if (!handWritten) {
        // If no record decodes, m_rmr stays 0, and the energy can then only be typed.
        const auto entry = DecodeExerciseRecord(SelectedExercise().data(), SelectedExercise().size());
        if (entry) {
            m_rmr = entry->rmr;
            m_catalogueName = TrimmedBytes(entry->name);
            m_code.assign(reinterpret_cast<const char *>(SelectedExercise().data()), 5);
        }
        // An amended item keeps its stored code even when the catalogue no longer yields its
        // exercise.
        if (m_amend >= 0)
            m_code = std::string(FieldBytes(item.exercise_code));
    }

    // Exactly one of m_name and m_nameLine exists: the editable name for a hand-written item, the
    // read-only line for a catalogue one. Later code tests these pointers to tell which.
    if (handWritten) {
        AddNameRow("運動名", 5)->SetByteLimit(60);
    } else {
        m_nameLine = new QLineEdit(this);
        m_nameLine->setObjectName(QStringLiteral("catalogueName"));
        m_nameLine->setReadOnly(true);
        m_nameLine->setFocusPolicy(Qt::NoFocus);
        m_form->addWidget(m_nameLine);
    }
    m_form->addLayout(m_grid);

    m_start = MakeTimeField("start", m_startSpin);
    m_end = MakeTimeField("end", m_endSpin);
    m_duration = MakeTimeField("duration", m_durationSpin);
    m_grid->addWidget(new QLabel(QStringLiteral("運動時間帯"), this), m_row, 0);
    m_grid->addWidget(m_start, m_row, 1);
    m_grid->addWidget(m_startSpin, m_row, 2);
    m_grid->addWidget(new QLabel(QStringLiteral("～"), this), m_row, 3);
    m_grid->addWidget(m_end, m_row, 4);
    // m_row advances only with the last widget of a row, so the widgets before it share the same
    // row.
    m_grid->addWidget(m_endSpin, m_row++, 5);
    m_grid->addWidget(new QLabel(QStringLiteral("運動時間"), this), m_row, 0);
    m_grid->addWidget(m_duration, m_row, 1);
    m_grid->addWidget(m_durationSpin, m_row++, 2);
    // A hand-written item has no radio buttons. m_compute stays null, which Computing() reads as
    // typed energy.
    if (!handWritten) {
        m_compute = new QRadioButton(QStringLiteral("運動時間から運動消費カロリーを計算する"), this);
        m_compute->setObjectName(QStringLiteral("compute"));
        m_byHand = new QRadioButton(QStringLiteral("運動消費カロリーを手入力する"), this);
        m_byHand->setObjectName(QStringLiteral("byHand"));
        m_grid->addWidget(m_compute, m_row++, 0, 1, 6);
        m_grid->addWidget(m_byHand, m_row++, 0, 1, 6);
    }
    m_energy = AddNumberRow("運動消費カロリー", "energy", 4, 0, 9999, "kcal", m_energySpin);
    AddMemoRow("メモ", 5);
    m_link = new QCheckBox(QStringLiteral("運動時間帯と運動時間を連動する"), this);
    m_link->setObjectName(QStringLiteral("link"));
    m_grid->addWidget(m_link, m_row++, 0, 1, 6);
    m_grid->setColumnStretch(6, 1);

    AddEntryButtons(QStringLiteral("guide/sportsinput"), 1);
    PlaceAnimation(new SPORTPOCO(MascotName(), this));

    // Starting values.
    m_updating = true;
    // The remembered link setting, on when absent, applies to new items only; an amended item
    // brings its own flag.
    const bool linked = ReadSettingInt(SettingsScope::User, "SPORTS INPUT KUBUN2", 1) != 0;
    if (m_amend >= 0) {
        if (m_name)
            m_name->setText(FieldText(item.name));
        if (m_nameLine)
            m_nameLine->setText(FieldText(item.name));
        SetTime(m_start, m_startSpin, item.start_min);
        SetTime(m_end, m_endSpin, item.end_min);
        SetTime(m_duration, m_durationSpin, item.duration_min);
        m_energy->SetNumberText(QString::asprintf("%d", item.kcal));
        m_memo->setText(FieldText(item.memo));
        m_link->setChecked(item.link_times != 0);
    } else {
        if (m_nameLine)
            m_nameLine->setText(FromCp932(m_catalogueName));
        // Times are minutes from midnight: 360 is 06:00, for both start and end, which agrees with
        // a duration of 0.
        SetTime(m_start, m_startSpin, 360);
        SetTime(m_end, m_endSpin, 360);
        SetTime(m_duration, m_durationSpin, 0);
        m_energy->SetNumberText(QStringLiteral("0"));
        m_link->setChecked(linked);
    }
    // The energy field's signal is not connected yet, so its spin is brought level by hand.
    SetFieldSpin(m_energySpin, m_energy->text().toInt());
    m_updating = false;
    if (!handWritten) {
        bool compute = false;
        if (m_amend >= 0) {
            // The stored flag decides for an amended item. A new one follows the last choice, and
            // computes when none was remembered and the exercise has a positive m_rmr.
            compute = item.manual_kcal == 0;
        } else {
            std::string remembered;
            const bool byHand = GetSettingsValue(SettingsScope::User, "SPORTS INPUT KUBUN1", remembered) && remembered != "0";
            compute = !byHand && m_rmr > 0;
        }
        m_compute->setEnabled(m_rmr != 0.0);
        // Overrides even an item stored as computed, since the button for computing is disabled
        // without a factor.
        if (m_rmr == 0.0)
            compute = false;
        // Choosing computed energy recalculates at once, so an amended item may show another value
        // than the one stored. The focus is left for the end of the constructor.
        SetComputeMode(compute, false);
        connect(m_compute, &QRadioButton::clicked, this, [this] { SetComputeMode(true, true); });
        connect(m_byHand, &QRadioButton::clicked, this, [this] { SetComputeMode(false, true); });
    }
    // Ticking the link changes no time by itself; the times are brought together at the next edit.
    connect(m_link, &QCheckBox::clicked, this, [this] { m_duration->setFocus(); });
    connect(m_start, &QLineEdit::textChanged, this, &ExerciseEntryDialog::SpanChanged);
    connect(m_end, &QLineEdit::textChanged, this, &ExerciseEntryDialog::SpanChanged);
    connect(m_duration, &QLineEdit::textChanged, this, &ExerciseEntryDialog::DurationChanged);
    connect(m_startSpin, &QSpinBox::valueChanged, this, [this](int v) { ShowMinutes(m_start, v); });
    connect(m_endSpin, &QSpinBox::valueChanged, this, [this](int v) { ShowMinutes(m_end, v); });
    connect(m_durationSpin, &QSpinBox::valueChanged, this, [this](int v) { ShowMinutes(m_duration, v); });
    connect(m_energy, &QLineEdit::textChanged, this, [this] {
        if (!m_updating)
            SetFieldSpin(m_energySpin, m_energy->text().toInt());
    });
    connect(m_energySpin, &QSpinBox::valueChanged, this,
            [this](int v) { m_energy->SetNumberText(QString::asprintf("%u", unsigned(v))); });
    m_memo->installEventFilter(this);
    m_end->installEventFilter(this);
    if (m_name)
        m_name->installEventFilter(this);
    PrepareTextFields();
    if (m_name) {
        m_name->setFocus();
    } else {
        CloseIme(m_start);
        m_start->setFocus();
    }
}

ExerciseEntryDialog::~ExerciseEntryDialog() = default;

bool ExerciseEntryDialog::Computing() const
{
    return m_compute && m_compute->isChecked();
}

// Switches between computed and typed energy. In computed mode both the field and its spin are
// locked; in typed mode the last number stays as the starting point.
void ExerciseEntryDialog::SetComputeMode(bool compute, bool focus)
{
    (compute ? m_compute : m_byHand)->setChecked(true);
    m_energy->setReadOnly(compute);
    m_energySpin->setEnabled(!compute);
    if (compute) {
        Recompute();
        if (focus)
            m_duration->setFocus();
    } else {
        SetFieldSpin(m_energySpin, m_energy->text().toInt());
        if (focus) {
            m_energy->setFocus();
            m_energy->setCursorPosition(int(m_energy->text().size()));
        }
    }
}

void ExerciseEntryDialog::Recompute()
{
    if (!Computing())
        return;
    DayRecordDialog *day = EnclosingDayDialog(parentWidget());
    // The weight typed in the day dialog counts even before it is stored; without that dialog the
    // edited day's own weight is used.
    const double weight = day ? day->WeightValue() : Diary().EditedDay().weight;
    const DiaryHeader &header = Diary().Header();
    const int kcal = ExerciseItemKcal(weight, m_duration->Minutes(), m_rmr, m_catalogueName, header.sex, header.age);
    m_updating = true;
    // A negative result must become 0 before the unsigned conversion, or -1 would show as
    // 4294967295.
    m_energy->SetNumberText(QString::asprintf("%u", unsigned(std::max(kcal, 0))));
    SetFieldSpin(m_energySpin, kcal);
    m_updating = false;
}

void ExerciseEntryDialog::SetTime(TimeEdit *field, QSpinBox *spin, int minutes)
{
    // The old flag is restored rather than cleared, because the constructor calls this while its
    // own update is still running.
    const bool updating = m_updating;
    m_updating = true;
    ShowMinutes(field, std::clamp(minutes, 0, 1440));
    SetFieldSpin(spin, std::clamp(minutes, 0, 1440));
    m_updating = updating;
}

void ExerciseEntryDialog::SpanChanged()
{
    if (m_updating)
        return;
    SetFieldSpin(m_startSpin, m_start->Minutes());
    SetFieldSpin(m_endSpin, m_end->Minutes());
    if (!m_link->isChecked())
        return;
    const int start = m_start->Minutes();
    if (m_end->Minutes() < start) {
        // An end being typed may pass below the start on its way ("0" of "07:30" first):
        // it is left to the typing and put right when the field is left.
        if (m_end->hasFocus())
            return;
        // The end moves to keep the duration: with 07:00 to 07:30 and 30 minutes, a start changed
        // to 08:00 gives 480 + 30 = 510, an end of 08:30.
        SetTime(m_end, m_endSpin, start + m_duration->Minutes());
    }
    // SetTime silences DurationChanged, so the energy has to be recomputed here.
    SetTime(m_duration, m_durationSpin, m_end->Minutes() - start);
    Recompute();
}

void ExerciseEntryDialog::DurationChanged()
{
    if (m_updating)
        return;
    SetFieldSpin(m_durationSpin, m_duration->Minutes());
    // A changed duration moves the end and never the start. SetTime caps the end at 1440: 1430 +
    // 30 gives 1440, not 1460.
    if (m_link->isChecked())
        SetTime(m_end, m_endSpin, m_start->Minutes() + m_duration->Minutes());
    Recompute();
}

void ExerciseEntryDialog::Enter()
{
    ExerciseItem item;
    item.manual_kcal = Computing() ? 0 : 1;
    item.link_times = m_link->isChecked() ? 1 : 0;
    if (m_handWritten) {
        SetFieldBytes(item.exercise_code, "99998");
        SetFieldText(item.name, m_name->text());
    } else {
        SetFieldBytes(item.exercise_code, m_code);
        SetFieldText(item.name, m_nameLine->text());
    }
    item.start_min = m_start->Minutes();
    item.end_min = m_end->Minutes();
    item.duration_min = m_duration->Minutes();
    item.kcal = m_energy->text().toInt();
    SetFieldText(item.memo, m_memo->text());
    if (!StoreExerciseItem(parentWidget(), MessageOwner(), item, m_amend)) {
        // A refused time span keeps the dialog open at the end field. If the item could not be
        // placed for another reason, the dialog closes without remembering the settings.
        if (item.end_min < item.start_min) {
            m_end->setFocus();
            return;
        }
        done(1);
        return;
    }
    const SettingsBatch batch;
    // Remembered only where computing was possible; otherwise the forced typing would replace the
    // user's earlier choice.
    if (!m_handWritten && m_rmr > 0)
        SetSettingsValue(SettingsScope::User, "SPORTS INPUT KUBUN1", Computing() ? "0" : "1");
    SetSettingsValue(SettingsScope::User, "SPORTS INPUT KUBUN2", m_link->isChecked() ? "1" : "0");
    done(1);
}

QList<QWidget *> ExerciseEntryDialog::FocusOrder() const
{
    QList<QWidget *> order;
    if (m_name)
        order << m_name;
    order << m_start << m_end << m_duration;
    // Computed energy is read-only, so the keyboard passes it by.
    if (!Computing())
        order << m_energy;
    order << m_memo;
    return order;
}

void ExerciseEntryDialog::keyPressEvent(QKeyEvent *event)
{
    // Escape closes as "ｷｬﾝｾﾙ" does: the day dialog goes on searching exercises.
    if (event->key() == Qt::Key_Escape) {
        // QDialog's own Escape would give the result 0, while the cancel button gives 1.
        done(1);
        return;
    }
    ItemEntryDialog::keyPressEvent(event);
}

bool ExerciseEntryDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The field has lost the focus by now, so SpanChanged no longer leaves the end alone.
    if (watched == m_end && event->type() == QEvent::FocusOut) {
        SpanChanged();  // the end left before the start follows the link now
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() == QEvent::FocusIn) {
        // The filter is installed on fields of this dialog only, which makes the cast to QWidget
        // hold.
        OpenIme(static_cast<QWidget *>(watched));
        // Return in the memo enters the item, so the energy is refreshed on arrival there.
        if (watched == m_memo)
            Recompute();
    }
    return QDialog::eventFilter(watched, event);
}
