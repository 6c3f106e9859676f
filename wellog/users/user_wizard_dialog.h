#pragma once

#include <memory>

#include <QDialog>
#include <QHash>
#include <QList>

#include "controls/edit_controls.h"
#include "platform/owner.h"
#include "wellog/users/diary_set.h"

class QCheckBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class TimeEdit;

// The pages through which a user is registered and later changes the profile, the input
// items and the goals. They all work on the editing copy of the program's diary set and
// end by registering it. The pages are run by name (CreateModalDialog); the parameter of
// the goal pages is their mode: 0 new-user wizard, 1 goals, 2 diet restart, 3 the goals of
// newly chosen input items.

// What the pages of one run (the wizard, or the goal pages) share between them. A run
// begins with its first page and ends when a page is cancelled or the last one registers.
struct UserDialogRun
{
    bool wizard = false;        // the wizard's editing copy holds the typed values
    bool goals = false;         // a goal run is under way
    bool restarted = false;     // the diet was restarted in this goal run
    bool targetsShown = false;  // the wizard's last page was shown before
};
UserDialogRun &CurrentUserDialogRun();

// The results of a page: on to the next page (or registered), back, or cancelled (0).
enum UserPageResult : int { kPageNext = 1, kPageBack = -1 };

// The ground of the pages: the fields in their keyboard order, messages to the context's
// owner with the focus put on the field named.
class UserPage : public QDialog, public FieldKeyHandler
{
    Q_OBJECT
public:
    UserPage(int mode, const char *templateName, const QString &title, QWidget *parent);
    ~UserPage() override;
    void FieldKeyPressed(QWidget *field, int key, Qt::KeyboardModifiers modifiers) override;
    // A cancelled page, or the last page registered, ends the run.
    void done(int result) override;

protected:
    DiaryHeader &Editing() { return m_set->EditingHeader(); }
    // Shows an information message and focuses field: always false, for "return Fail(..)".
    bool Fail(QWidget *field, const QString &text, const QString &caption);
    Button2 *MakeButton(const QString &text, const char *objectName);
    NumEdit *MakeNumber(int integers, int decimals, const char *objectName);
    // The field boxed with its spin for the layouts. Position p of the spin stands for
    // p x perStep units of the field's last digit (tenths for one decimal, minutes for a
    // time field); an empty field leaves the spin at start.
    QWidget *WithSpin(QLineEdit *field, int low, int high, int start = 0, int perStep = 1);
    QSpinBox *SpinOf(QLineEdit *field) const { return m_spins.value(field); }
    // Read-only fields have their spins disabled.
    void SetFieldEditable(QLineEdit *field, bool editable);

    int m_mode = 0;
    bool m_lastPage = false;  // its result 1 ends the run
    DiarySet *m_set = nullptr;
    Owner *m_owner = nullptr;
    std::unique_ptr<Owner> m_boxOwner;
    QList<QWidget *> m_order;
    QHash<QLineEdit *, QSpinBox *> m_spins;
};

// "IDD_USER_REGISTRY" (wizard page 1) and "IDD_USER_AMEND" (amendment, registers kind 1).
class ProfileDialog : public UserPage
{
    Q_OBJECT
public:
    ProfileDialog(bool amend, QWidget *parent);
    ~ProfileDialog() override;

    // The birthday rules run when a birthday field, the sex, the level or a password
    // field loses the focus: two-digit years, the age, the activity list of the age.
    void ApplyBirthday();
    bool Validate();
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString TypedName() const;
    void Store();
    void RebuildActivityList();
    void ClearPasswords();

    bool m_amend = false;
    StrEdit *m_name = nullptr;
    NumEdit *m_year = nullptr;
    NumEdit *m_month = nullptr;
    NumEdit *m_day = nullptr;
    NumEdit *m_age = nullptr;
    ComboBox2 *m_sex = nullptr;
    NumEdit *m_height = nullptr;
    ComboBox2 *m_activity = nullptr;
    QLineEdit *m_password = nullptr;
    QLineEdit *m_confirm = nullptr;
    QRadioButton *m_mascots[4] = {};
};

// "IDD_SET_ITEM" (wizard page 2) and "IDD_SET_ITEM2" (amendment: result 2 when an item
// with a goal was switched on, 1 when registered without, 0 nothing changed, -1 cancelled).
class ItemDialog : public UserPage
{
    Q_OBJECT
public:
    ItemDialog(bool amend, QWidget *parent);
    void reject() override;

private:
    void Store();
    void Register();

    bool m_amend = false;
    QCheckBox *m_items[7] = {};
};

// Goal page 1: "IDD_SET_TARGET" (wizard) and "IDD_CORRECTION_TARGET" (modes 1 and 2).
class TargetDialog : public UserPage
{
    Q_OBJECT
public:
    TargetDialog(int mode, QWidget *parent);

    void Recompute();

private:
    void Restart(bool ask);
    void SetEditable(bool editable);
    void UseStandardWeight();
    void UsePeriodTarget();
    bool Next();
    void StoreLeniently();
    void ShowDateFields(int year, int month, int day);
    void ShowDayCount();
    void StoreEndDate();

    NumEdit *m_weight = nullptr;
    NumEdit *m_target = nullptr;
    NumEdit *m_endYear = nullptr;
    NumEdit *m_endMonth = nullptr;
    NumEdit *m_endDay = nullptr;
    QLabel *m_dayCount = nullptr;
    QCheckBox *m_auto = nullptr;
    QLabel *m_bmi = nullptr;
    Button2 *m_bmiButton = nullptr;
    ComboBox2 *m_period = nullptr;
    Button2 *m_periodButton = nullptr;
    ComboBox2 *m_loss = nullptr;
    QLabel *m_monthlyLoss = nullptr;
    QLabel *m_planDate = nullptr;
    QLabel *m_remaining = nullptr;
    QLabel *m_startDate = nullptr;
    Button2 *m_restart = nullptr;
};

// Goal page 2: "IDD_SET_TARGET2" (wizard, registers the new user), "IDD_CORRECTION_TARGET2"
// (modes 1 and 2) and "IDD_CORRECTION_TARGET3" (mode 3, cannot be cancelled).
class Target2Dialog : public UserPage
{
    Q_OBJECT
public:
    Target2Dialog(int mode, const char *templateName, QWidget *parent);
    void reject() override;

private:
    void FillStandard();
    void Store();
    bool Validate();
    void Register();

    NumEdit *m_bodyFat = nullptr;
    NumEdit *m_intake = nullptr;
    NumEdit *m_exercise = nullptr;
    TimeEdit *m_sleep = nullptr;
    NumEdit *m_steps = nullptr;
    StrEdit *m_motto = nullptr;
    QLabel *m_bodyFatHint = nullptr;
    QLabel *m_intakeHint = nullptr;
    QLabel *m_exerciseHint = nullptr;
};

// A password field: at most 8 characters shown as '*', input method off, no copying out.
QLineEdit *MakePasswordField(QWidget *parent, const char *objectName);
// Empties a password field and overwrites the characters it held.
void WipePasswordField(QLineEdit *field);

// Registers the factories of every user dialog under their template names. Their messages
// go to owner; without one each dialog shows message boxes over itself.
void RegisterUserDialogs(Owner *owner = nullptr);
Owner *UserDialogOwner();
// The owner of the messages a command shows between its dialogs: the registered one, else
// message boxes over parent, made in fallback.
Owner *UserCommandOwner(QWidget *parent, std::unique_ptr<Owner> &fallback);

// The commands, as the diary window runs them by name. Command 57600: saves the open user,
// then the four wizard pages; 1 when a user was registered (then open, with no days).
int RunNewUserWizard(QWidget *parent);
// Command 32850: the profile amendment. 1 when registered.
int RunProfileAmendment(QWidget *parent);
// Command 32773: the input items, then the goals of items switched on (mode 3).
// 1 when something was registered, 0 nothing changed, -1 cancelled.
int RunInputItems(QWidget *parent);
// Commands 32848 (restart false; parameter 999: true) and 32782 (restart true): the two
// goal pages. 1 when the goals were registered.
int RunGoalPages(QWidget *parent, bool restart);
