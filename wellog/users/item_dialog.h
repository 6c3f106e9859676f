#pragma once

#include "wellog/users/user_page_dialog.h"

class QCheckBox;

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
