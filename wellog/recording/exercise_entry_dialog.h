#pragma once

#include <memory>

#include <QDialog>

#include "controls/edit_controls.h"
#include "platform/owner.h"
#include "wellog/users/diary_file.h"

class BmpDraw;
class QCheckBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class NumEdit;
class TimeEdit;
class StrEdit;

void RegisterExerciseEntryDialogs();

// Places an exercise item in the day by its start time and refreshes the day dialog above
// parent. An end before the start gives its message and stores nothing. amendIndex is the
// 0-based item amended or -1. True when stored.
bool StoreExerciseItem(QWidget *parent, Owner *owner, const ExerciseItem &item, int amendIndex);

// "IDD_INPUT_S" (an exercise of the catalogue, its energy computed from the exercise time
// or typed) and "IDD_INPUT_S2" (a hand-written exercise). Opened with 0 for a new item or
// the 1-based index of the item to amend; the result is 1 either way.
class ExerciseEntryDialog : public QDialog, public FieldKeyHandler
{
    Q_OBJECT
public:
    ExerciseEntryDialog(QWidget *parent, bool handWritten, std::intptr_t param);
    ~ExerciseEntryDialog() override;

    void Enter();
    void FieldKeyPressed(QWidget *field, int key, Qt::KeyboardModifiers modifiers) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SpanChanged();
    void DurationChanged();
    void SetTime(TimeEdit *field, QSpinBox *spin, int minutes);
    void Recompute();
    void SetComputeMode(bool compute, bool focus);
    bool Computing() const;
    QList<QWidget *> FocusOrder() const;
    Owner *MessageOwner() const;

    bool m_handWritten = false;
    int m_amend = -1;
    double m_rmr = 0.0;
    std::string m_catalogueName;  // CP932, trailing spaces cut
    std::string m_code;
    bool m_updating = false;
    mutable std::unique_ptr<Owner> m_fallbackOwner;

    QLineEdit *m_nameLine = nullptr;
    StrEdit *m_name = nullptr;
    TimeEdit *m_start = nullptr;
    TimeEdit *m_end = nullptr;
    TimeEdit *m_duration = nullptr;
    QSpinBox *m_startSpin = nullptr;
    QSpinBox *m_endSpin = nullptr;
    QSpinBox *m_durationSpin = nullptr;
    QRadioButton *m_compute = nullptr;
    QRadioButton *m_byHand = nullptr;
    NumEdit *m_energy = nullptr;
    QSpinBox *m_energySpin = nullptr;
    StrEdit *m_memo = nullptr;
    QCheckBox *m_link = nullptr;
    BmpDraw *m_animation = nullptr;
};
