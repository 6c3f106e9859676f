#pragma once

#include <QDialog>

#include "wellog/coaching/evaluation.h"
#include "wellog/coaching/goal_progress.h"

// The coaching dialogs: the evaluation of a day ("IDD_HANTEI"), the end of the program
// ("IDD_WLEND"), the goal step changes ("IDD_DIET_STEPUP") and the end of the diet period
// ("IDD_GOAL_DIET"). They show the open user's diary and play their sounds while the
// sound effects are on.

// Registers the four dialogs by their template names.
void RegisterCoachingDialogs();

// A dialog with a sound effect: however it ends, the sound stops (while sound effects
// are on).
class SoundEffectDialog : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;
    void done(int result) override;
};

// "IDD_HANTEI": the evaluation of the day at an index of the loaded diary, with the
// one-point advice. A day that cannot be evaluated (every target of a switched-on item
// is 0) shows its figures with "---" for the verdict and achievement, no comment, no
// animation and no sound.
class EvaluationDialog : public SoundEffectDialog
{
    Q_OBJECT
public:
    EvaluationDialog(QWidget *parent, int dayIndex);
    const DayEvaluation &Evaluation() const { return m_evaluation; }

private:
    DayEvaluation m_evaluation;
};

// "IDD_WLEND": asks before the program ends. "終了" ends with Yes (6), "ｷｬﾝｾﾙ" and Escape
// with No (7).
class EndDialog : public QDialog
{
    Q_OBJECT
public:
    explicit EndDialog(QWidget *parent);
    void reject() override;
};

// "IDD_DIET_STEPUP": a goal step change in a mode (0 step up, 1 step down, 2 target
// weight reached), for the step the diary is at now.
class StepDialog : public SoundEffectDialog
{
    Q_OBJECT
public:
    StepDialog(QWidget *parent, StepDialogMode mode);
};

// "IDD_GOAL_DIET": the diet period has ended. Opening it sets the diary's diet-ended flag
// so that it shows once per diet. "再スタート" ends with 1, "閉じる" and Escape with 0.
class DietEndDialog : public SoundEffectDialog
{
    Q_OBJECT
public:
    explicit DietEndDialog(QWidget *parent);
};
