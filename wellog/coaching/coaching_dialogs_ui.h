#pragma once

#include <QDialog>

#include "wellog/coaching/evaluation.h"
#include "wellog/coaching/goal_progress.h"

// The coaching dialogs: the evaluation of a day ("IDD_HANTEI"), the end of the program
// ("IDD_WLEND"), the goal step changes ("IDD_DIET_STEPUP") and the end of the diet period
// ("IDD_GOAL_DIET") and the diet advice pages ("IDD_DIET_ADVICE", "IDD_DIET_ADVICE2"). They show the open user's diary and play their sounds while the
// sound effects are on.

class Owner;

// Registers the dialogs by their template names. Their questions go to owner, or to
// message boxes when it is null.
void RegisterCoachingDialogs(Owner *owner = nullptr);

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

// The diet advice page 1..3, given as the page minus one: "IDD_DIET_ADVICE" when it was
// offered (with a line telling where to find it again), "IDD_DIET_ADVICE2" from the menu.
// The advice sound plays while it is open (run by name, the date bar's month view is
// disabled meanwhile like under every dialog).
class DietAdviceDialog : public SoundEffectDialog
{
    Q_OBJECT
public:
    DietAdviceDialog(QWidget *parent, int pageIndex, bool offered);
};

// Called when the user confirms the end of the program, owner being the end dialog: offers
// the advice page that the diet has reached (the page opens over owner's parent), then
// starts the end program on every tenth opening of the diary.
void OfferDietAdvice(QWidget *owner, Owner *messages);
