#pragma once

#include "wellog/catalogues/catalogue_dialog.h"

class ComboBox2;
class NumEdit;
class StrEdit;

// "IDD_SPORTS_MENTE": makes and changes the user's exercises. Closes with -1.
class ExerciseMaintenanceDialog : public CatalogueDialog
{
    Q_OBJECT
public:
    explicit ExerciseMaintenanceDialog(QWidget *parent = nullptr);

    // "登録(W)": stores the exercise; on success empties the form.
    void Register();

    void FieldKeyPressed(QWidget *field, int key, Qt::KeyboardModifiers modifiers) override;

protected:
    void reject() override;

private:
    void ClearFields();
    void FillFromSelectedExercise();

    StrEdit *m_name = nullptr;
    ComboBox2 *m_category = nullptr;
    StrEdit *m_categoryEdit = nullptr;
    NumEdit *m_rmr = nullptr;
};
