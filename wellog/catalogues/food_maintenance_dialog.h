#pragma once

#include "wellog/catalogues/catalogue_dialog.h"
#include "wellog/catalogues/catalogue_lists.h"
#include "wellog/catalogues/catalogue_store.h"

class ComboBox2;
class NumEdit;
class QRadioButton;
class StrEdit;

// "IDD_RYOURI_MENTE": makes and changes the user's dishes, foods and food materials.
// Closes with -1.
class FoodMaintenanceDialog : public CatalogueDialog
{
    Q_OBJECT
public:
    explicit FoodMaintenanceDialog(QWidget *parent = nullptr);

    int Kind() const { return m_kind; }
    // "登録": stores the entry; on success empties the form and refreshes the category lists.
    void Register();
    // Fills the form from the selected food.
    void FillFromSelectedFood();

    void FieldKeyPressed(QWidget *field, int key, Qt::KeyboardModifiers modifiers) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void SetKind(int kind);
    void ClearFields();
    void FillCategoryBox(int level);
    QWidget *FieldWidget(FoodField field) const;
    FoodForm Form() const;

    int m_kind = 0;
    CategoryList m_lists[2];
    QRadioButton *m_kindButtons[2] = {};
    QLabel *m_nameLabel = nullptr;
    StrEdit *m_name = nullptr;
    ComboBox2 *m_category[3] = {};
    StrEdit *m_categoryEdit[3] = {};
    StrEdit *m_keyword[3] = {};
    StrEdit *m_guide = nullptr;
    NumEdit *m_kcal = nullptr;
    QLabel *m_kcalHint = nullptr;
    NumEdit *m_amount = nullptr;
    QLabel *m_amountHint = nullptr;
    StrEdit *m_memo = nullptr;
};
