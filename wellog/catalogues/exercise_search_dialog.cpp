/*
 * Filters the exercise catalogue by category and keyword, sorts the hits by name and lists them
 * for choosing or deleting. The constructor loads the table once; each search then runs over that
 * block and leaves record numbers in m_matches for the list. Select hands a choice to the caller
 * through the shared SelectedExercise buffer, while a deletion goes through the action button. The
 * category collector is a free function because the maintenance dialog fills its box with it too.
 */
#include "wellog/catalogues/exercise_search_dialog.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "platform/text.h"
#include "wellog/catalogues/catalogue_query.h"
#include "wellog/catalogues/catalogue_selection.h"
#include "wellog/catalogues/match_order.h"

namespace {

// Counted from the start of the record: the flag byte and 5 bytes before the category make 6.
constexpr std::size_t kCategoryOffset = 1 + 5;  // in a record with its flag byte
constexpr std::size_t kCategoryWidth = 20;
// Counted from the data after the flag byte: 5 + 20 = 25, which is byte 26 of the whole record.
// Code that starts from Record(r) has to add the 1 itself.
constexpr std::size_t kNameOffset = 25;
constexpr std::size_t kNameWidth = 60;

} // namespace

// Blank categories are left out, and the first record with a category decides its place.
QStringList ExerciseCategories(const DBFRecordBlock &catalogue)
{
    QStringList categories;
    for (std::uint32_t r = 0; r < catalogue.record_count; ++r) {
        const QString category =
            FromCp932Field(reinterpret_cast<const char *>(catalogue.Record(r) + kCategoryOffset), kCategoryWidth);
        if (!category.isEmpty() && !categories.contains(category))
            categories.append(category);
    }
    return categories;
}

ExerciseSearchDialog::ExerciseSearchDialog(Mode mode, QWidget *parent) : CatalogueListDialog(mode == Mode::Delete, parent)
{
    const bool deleting = mode == Mode::Delete;
    setWindowTitle(deleting ? QStringLiteral("運動種目の削除") : QStringLiteral("運動種目の検索"));

    m_category = new ComboBox2(this);
    m_category->setObjectName(QStringLiteral("category"));
    QVBoxLayout *buttons =
        MakeListPart(deleting ? QStringLiteral("guide/sportsdelete") : QStringLiteral("guide/sportssearch"));
    if (deleting) {
        connect(m_actionButton, &QPushButton::clicked, this, [this] {
            DeleteChosenRecords(ExerciseTableName(),
                                "選択された運動種目を削除します。\n\nよろしいですか？\n※削除されたデータは復活できません。",
                                "運動種目の削除");
        });
    }
    m_keyword = new StrEdit(this);
    m_keyword->setObjectName(QStringLiteral("keyword"));
    m_keyword->SetByteLimit(60);
    m_keyword->setPlaceholderText(QStringLiteral("キーワード"));
    auto *left = new QVBoxLayout;
    left->addWidget(m_category);
    left->addWidget(m_keyword);
    left->addWidget(m_results, 1);
    left->addWidget(m_matchCount);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    // One byte more than the data, for the flag in front of it.
    LoadCatalogue(ExerciseTableName(), ExerciseEntry::kDataSize + 1);
    {
        const QSignalBlocker blocker(m_category);
        m_category->addItem(deleting ? QStringLiteral("--------- 全ての運動種目 ---------")
                                     : QStringLiteral("------------ 全ての運動種目 ------------"));
        if (m_catalogue)
            m_category->addItems(ExerciseCategories(*m_catalogue));
        m_category->setCurrentIndex(0);
    }
    // Connected after the box is filled, so filling starts no search; the call below makes the
    // first one.
    connect(m_category, &QComboBox::currentIndexChanged, this, [this] { Search(false); });
    Search(false);
    PrepareJapaneseInput(m_category);
    PrepareJapaneseInput(m_keyword);
    m_category->setFocus();
}

void ExerciseSearchDialog::Search(bool user)
{
    // Row 0 is the line for all exercises and gives an empty category.
    const std::string category = m_category->currentIndex() > 0 ? ToCp932(m_category->currentText()) : std::string();
    const QString keyword = m_keyword->text().trimmed();
    const auto query = BuildExerciseQuery(category, ToCp932(keyword));
    if (!query && user)
        ShowOwnerMessage(MessageOwner(), "キーワードに「@」は使えません。", "運動種目の検索", MsgIcon::Information);
    // Stays -1 when no search runs, which keeps that case apart from a count of 0.
    int count = -1;
    if (m_catalogue && query)
        count = SearchDBFRecord(MessageOwner(), m_matches, &*m_catalogue, ExerciseTableName(), Utf8ToCp932("分類"), *query);
    if (count > 0) {
        // Gives the name without its padding, straight from the catalogue's bytes. For a blank
        // name find_last_not_of returns npos, and npos + 1 wraps to 0, so the view is empty.
        const auto bytes = [this](std::uint16_t r) {
            const auto *name = reinterpret_cast<const char *>(m_catalogue->Record(r) + 1 + kNameOffset);
            std::string_view field(name, kNameWidth);
            return field.substr(0, field.find_last_not_of(' ') + 1);
        };
        // Equal names keep their record order. The close matches are moved up afterwards, since
        // sorting later would scatter them again.
        std::stable_sort(m_matches.begin(), m_matches.end(),
                         [&](std::uint16_t l, std::uint16_t r) { return CompareNaturally(bytes(l), bytes(r)) < 0; });
        PutCloseMatchesFirst(m_matches, [this](std::uint16_t r) { return RecordName(r, kNameOffset, kNameWidth); }, keyword);
    }
    ShowMatches(count, kNameOffset, kNameWidth);
    if (user && !m_matches.empty()) {
        m_results->setFocus();
        m_results->setCurrentRow(0);
    }
}

void ExerciseSearchDialog::Select()
{
    // In a deletion list this chooses nothing; there the action button does the work.
    const std::uint8_t *record = IsDeleting() ? nullptr : ChosenRecordData();
    if (!record)
        return;
    // The buffer is filled before Finish, because the caller reads it once the dialog has
    // returned.
    std::copy_n(record, SelectedExercise().size(), SelectedExercise().begin());
    CloseIme(m_category);
    Finish(1);
}

void ExerciseSearchDialog::FieldKeyPressed(QWidget *field, int key, Qt::KeyboardModifiers)
{
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if ((field == m_category || field == m_keyword) && enter)
        Search(true);
    else if (field == m_keyword && key == Qt::Key_Up)
        m_category->setFocus();
    else if ((field == m_category || field == m_keyword) && key == Qt::Key_Down && m_results->count() > 0)
        m_results->setFocus();
}
