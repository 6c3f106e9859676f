#pragma once

#include "wellog/recording/item_entry_dialog.h"
#include "wellog/users/diary_file.h"

class QLabel;
class QSpinBox;
class NumEdit;
class TimeEdit;
class ComboBox2;

void RegisterMealEntryDialogs();

// Places a meal item in the day in time order and refreshes the day dialog above parent.
// amendIndex is the 0-based item amended, or -1 for a new item. The item's index, or -1
// when a new item finds the day full.
int StoreMealItem(QWidget *parent, const MealItem &item, int amendIndex);

// The meal entry dialogs: "IDD_INPUT_C" and "IDD_INPUT_C2" (a dish or food eaten in
// servings), "IDD_INPUT_B" and "IDD_INPUT_B2" (a food material weighed in grams),
// "IDD_INPUT_C3" (a hand-written dish). Opened with 0 for a new item (from the selected
// food) or the 1-based index of the item to amend. Result 1 stored, 0 cancelled.
class MealEntryDialog : public ItemEntryDialog
{
    Q_OBJECT
public:
    enum class Kind { Dish, Material, HandWritten };
    MealEntryDialog(QWidget *parent, const QString &templateName, std::intptr_t param);
    ~MealEntryDialog() override;

    void Enter() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    QList<QWidget *> FocusOrder() const override;

private:
    void CategoryChosen(int category);
    void MultiplierChanged();
    void EnergyTyped();
    void AmountChanged();
    void BringDownToLimit();

    Kind m_kind = Kind::Dish;
    MealItem m_item;  // the catalogue values, or the item amended
    long m_catalogueKcal = 0;

    ComboBox2 *m_category = nullptr;
    TimeEdit *m_time = nullptr;
    QSpinBox *m_timeSpin = nullptr;
    NumEdit *m_multiplier = nullptr;
    QSpinBox *m_multiplierSpin = nullptr;
    NumEdit *m_energy = nullptr;
    QSpinBox *m_energySpin = nullptr;
    NumEdit *m_amount = nullptr;
    QSpinBox *m_amountSpin = nullptr;
};
