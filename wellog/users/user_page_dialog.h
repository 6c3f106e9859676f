#pragma once

#include <initializer_list>
#include <memory>

#include <QDialog>
#include <QHash>
#include <QList>

#include "controls/edit_controls.h"
#include "platform/owner.h"
#include "wellog/users/diary_set.h"

class QLabel;
class QSpinBox;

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

    // The widgets side by side from the left, as one widget for a layout cell.
    static QWidget *LeftRow(QWidget *parent, std::initializer_list<QWidget *> widgets);
    static QLabel *Unit(const char *text, QWidget *parent);
    // A value of 0 shows as an empty field.
    static void SetNumberOrEmpty(NumEdit *field, double value, int decimals);
    static int CurrentYear();

    int m_mode = 0;
    bool m_lastPage = false;  // its result 1 ends the run
    DiarySet *m_set = nullptr;
    Owner *m_owner = nullptr;
    std::unique_ptr<Owner> m_boxOwner;
    QList<QWidget *> m_order;
    QHash<QLineEdit *, QSpinBox *> m_spins;
};

// A password field: at most 8 characters shown as '*', input method off, no copying out.
QLineEdit *MakePasswordField(QWidget *parent, const char *objectName);
// Empties a password field and overwrites the characters it held.
void WipePasswordField(QLineEdit *field);

// The owner of the pages' messages, as RegisterUserDialogs set it (null: message boxes).
void SetUserDialogOwner(Owner *owner);
Owner *UserDialogOwner();
// The owner of the messages a command shows between its dialogs: the registered one, else
// message boxes over parent, made in fallback.
Owner *UserCommandOwner(QWidget *parent, std::unique_ptr<Owner> &fallback);
