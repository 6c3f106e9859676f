#pragma once

#include <optional>
#include <string>

#include "tables/dbf.h"
#include "wellog/catalogues/catalogue_dialog.h"
#include "wellog/catalogues/catalogue_lists.h"

class ComboBox2;
class FrequentDishesWidget;
class QHBoxLayout;
class QVBoxLayout;
class QListWidget;
class QRadioButton;
class StrEdit;

// "IDD_RYOURI_SEARCH": finds a dish, food or food material by kind, three levels of
// category and a keyword, and leaves the chosen record in the selected food (result 1
// dish or food, 2 food material, 0 closed). "IDD_RYOURI_DELETE" is the same search with
// a list of several choices that deletes them (result 1 after a deletion, 0 closed).
//
// The catalogue is loaded once when the dialog opens; every search scans it in memory.
// Opened to resume, it shows again the search of the last record chosen (its kind,
// categories, keyword, results and line): the day record dialog does so after the entry
// of that record was cancelled.
class FoodSearchDialog : public CatalogueListDialog
{
    Q_OBJECT
public:
    enum class Mode { Search, Delete };
    // Automatic: after a kind or category change. User: the search button or Enter in the
    // keyword box. SecondTry: the same keyword over the other kind after the user agreed.
    enum class SearchMode { Automatic, User, SecondTry };

    explicit FoodSearchDialog(Mode mode, QWidget *parent = nullptr, bool resume = false);

    int Kind() const { return m_kind; }
    // Runs a search with what the boxes hold.
    void Search(SearchMode mode);

    void FieldKeyPressed(QWidget *field, int key, Qt::KeyboardModifiers modifiers) override;

protected:
    void Select() override;

private:
    void ChooseKind(int kind, bool search);
    void FirstLevelChosen();
    void SecondLevelChosen();
    void FillKeywordList();
    void ResetBox(int level);
    void FillBox(int level, const std::vector<std::string> &values);
    std::string ChosenCategory(int level) const;
    void AddFrequentView(QVBoxLayout *search, QVBoxLayout *buttons, QHBoxLayout *grid);
    // The record data of a code in the loaded catalogue; nullptr when it has none.
    const std::uint8_t *CatalogueRecord(std::string_view code) const;
    // The line of a record in the results: name, energy and its measure.
    QString MatchLine(const std::uint8_t *data) const;
    void RememberSearch() const;
    void ResumeSearch();

    int m_kind = -1;
    CategoryList m_lists[2];

    QRadioButton *m_kindButtons[2] = {};
    ComboBox2 *m_category[3] = {};
    ComboBox2 *m_keyword = nullptr;
    StrEdit *m_keywordEdit = nullptr;
    QPushButton *m_searchButton = nullptr;
    FrequentDishesWidget *m_frequent = nullptr;
};

// "IDD_POINT1": the tip page of the food search, one picture and "閉じる".
class SearchTipDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SearchTipDialog(QWidget *parent = nullptr);
};
