#pragma once

#include <optional>

#include "tables/dbf.h"
#include "wellog/catalogues/catalogue_dialog.h"

class ComboBox2;
class QListWidget;

// "IDD_SPORTS_SEARCH": lists the exercises of a category (or all) and leaves the chosen
// one in the selected exercise (result 1, 0 when closed). "IDD_SPORTS_DELETE" is the same
// list with several choices that deletes them (result 1 after a deletion, 0 closed).
class ExerciseSearchDialog : public CatalogueListDialog
{
    Q_OBJECT
public:
    enum class Mode { Search, Delete };

    explicit ExerciseSearchDialog(Mode mode, QWidget *parent = nullptr);

    // Lists the exercises of the chosen category; a user search moves to the list.
    void Search(bool user);

    void FieldKeyPressed(QWidget *field, int key, Qt::KeyboardModifiers modifiers) override;

protected:
    void Select() override;

private:
    ComboBox2 *m_category = nullptr;
};

// The distinct categories of the exercise catalogue in record order (UTF-8 ready texts).
QStringList ExerciseCategories(const DBFRecordBlock &catalogue);
