#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <QDialog>

#include "controls/edit_controls.h"
#include "platform/owner.h"
#include "tables/dbf.h"
#include "wellog/users/diary_set.h"
#include "wellog/users/user_diary.h"

class QLabel;
class QListWidget;
class QPushButton;

// "IDD_SEARCHDIALOG" (open a user: result the user-table record number plus one, -1
// cancelled) and
// "IDD_DELETEDIALOG" (delete several users: 1 after the deletion, -1 cancelled). The list
// shows the users whose names contain the keyword.
class UserSearchDialog : public QDialog, public FieldKeyHandler
{
    Q_OBJECT
public:
    UserSearchDialog(bool deleting, QWidget *parent);
    ~UserSearchDialog() override;

    void Search();
    void FieldKeyPressed(QWidget *field, int key, Qt::KeyboardModifiers modifiers) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Open();
    void Delete();
    void ShowDetails();

    Owner *m_owner = nullptr;
    std::unique_ptr<Owner> m_boxOwner;
    bool m_deleting = false;
    DBFSearchResults m_results;
    StrEdit *m_keyword = nullptr;
    QListWidget *m_list = nullptr;
    QPushButton *m_action = nullptr;
    QPushButton *m_details = nullptr;
};

// "IDD_CHECK_PASSWORD": the password of the diary being opened, compared exactly.
// 1 when it was typed right, 0 cancelled.
class PasswordDialog : public QDialog
{
    Q_OBJECT
public:
    PasswordDialog(const DiaryHeader &header, QWidget *parent);
    ~PasswordDialog() override;
    void done(int result) override;

private:
    void Check();

    Owner *m_owner = nullptr;
    std::unique_ptr<Owner> m_boxOwner;
    QByteArray m_stored;  // the stored password's bytes, wiped when the dialog goes
    QLineEdit *m_field = nullptr;
};

// "IDD_VIEW_USERINFO": name, age, sex, height and activity level of a user-table record.
class UserInfoDialog : public QDialog
{
    Q_OBJECT
public:
    UserInfoDialog(std::uint32_t record, QWidget *parent);
};

// Registers the factories of the dialogs above (RegisterUserDialogs calls it).
void RegisterUserSearchDialogs();

// The password question of the load: runs "IDD_CHECK_PASSWORD" over parent (over the
// start-up picture while that is shown) with the header being loaded as its parameter.
PasswordCheck PasswordQuestion(QWidget *parent);

// Command 57601: the open dialog; for a chosen user, saves the open one, calls
// beforeLoad (the caller closes its mascot window there) and loads the chosen user with
// the password question. 1 loaded (*converted tells whether an older diary was converted:
// the goal pages follow in restart mode), 0 nothing changed.
int OpenUserDialog(QWidget *parent, const std::function<void()> &beforeLoad = {}, bool *converted = nullptr);
// Command 57675: the delete dialog. 1 after a deletion, -1 cancelled.
int DeleteUsersDialog(QWidget *parent);
