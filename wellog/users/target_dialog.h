/*
 * Lets the user choose the target weight and end date of a diet, on a page that recomputes the
 * plan as its inputs change and leaves the result in the shared editing header for the goal page
 * after it.
 */
#pragma once

#include "wellog/users/user_page_dialog.h"

class QCheckBox;
class QLabel;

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
    // Null in mode 0, which has no start date row.
    QLabel *m_startDate = nullptr;
    QLabel *m_weightLabel = nullptr;
    // Made only in mode 1, so test it for null elsewhere.
    Button2 *m_restart = nullptr;
};
