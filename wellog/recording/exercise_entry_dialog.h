#pragma once

#include <string>

#include "wellog/recording/item_entry_dialog.h"
#include "wellog/users/diary_file.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class NumEdit;
class TimeEdit;

void RegisterExerciseEntryDialogs();

// Places an exercise item in the day by its start time and refreshes the day dialog above
// parent. An end before the start gives its message and stores nothing. amendIndex is the
// 0-based item amended or -1. True when stored.
bool StoreExerciseItem(QWidget *parent, Owner *owner, const ExerciseItem &item, int amendIndex);

// "IDD_INPUT_S" (an exercise of the catalogue, its energy computed from the exercise time
// or typed) and "IDD_INPUT_S2" (a hand-written exercise). Opened with 0 for a new item or
// the 1-based index of the item to amend; the result is 1 either way.
class ExerciseEntryDialog : public ItemEntryDialog
{
    Q_OBJECT
public:
    ExerciseEntryDialog(QWidget *parent, bool handWritten, std::intptr_t param);
    ~ExerciseEntryDialog() override;

    void Enter() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    QList<QWidget *> FocusOrder() const override;

private:
    void SpanChanged();
    void DurationChanged();
    void SetTime(TimeEdit *field, QSpinBox *spin, int minutes);
    void Recompute();
    void SetComputeMode(bool compute, bool focus);
    bool Computing() const;

    bool m_handWritten = false;
    double m_rmr = 0.0;
    std::string m_catalogueName;  // CP932, trailing spaces cut
    std::string m_code;

    QLineEdit *m_nameLine = nullptr;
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
    QCheckBox *m_link = nullptr;
};
