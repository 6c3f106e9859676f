#pragma once

#include "wellog/users/user_page_dialog.h"

class QLabel;
class TimeEdit;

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
