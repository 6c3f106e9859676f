#pragma once

#include <optional>

#include "tables/dbf.h"
#include "wellog/catalogues/catalogue_dialog.h"

class ComboBox2;
class QListWidget;
class StrEdit;

// "IDD_SPORTS_SEARCH": lists the exercises of a category (or all) whose names hold the
// keyword, in the order of their names with numbers read as numbers (6.4, 8, 16 km/h) and
// those named by the keyword or beginning with it first, and leaves the chosen one in the
// selected exercise (result 1, 0 when closed). "IDD_SPORTS_DELETE" is the same
// list with several choices that deletes them (result 1 after a deletion, 0 closed).
class ExerciseSearchDialog : public CatalogueListDialog
{
    Q_OBJECT
public:
    enum class Mode { Search, Delete };

    explicit ExerciseSearchDialog(Mode mode, QWidget *parent = nullptr);

    // Lists the exercises of the chosen category and keyword; a user search moves to the list.
    void Search(bool user);

    void FieldKeyPressed(QWidget *field, int key, Qt::KeyboardModifiers modifiers) override;

protected:
    void Select() override;

private:
    ComboBox2 *m_category = nullptr;
    StrEdit *m_keyword = nullptr;
};

// The distinct categories of the exercise catalogue in record order (UTF-8 ready texts).
QStringList ExerciseCategories(const DBFRecordBlock &catalogue);
