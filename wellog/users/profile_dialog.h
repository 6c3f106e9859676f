#pragma once

#include "wellog/users/user_page_dialog.h"

class QRadioButton;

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
