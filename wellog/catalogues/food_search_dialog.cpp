/*
 * Searches the food catalogue by kind, up to three category levels and a keyword, and either
 * returns one food or deletes several. Kind, category and keyword changes all meet in Search,
 * which queries the block loaded by the constructor and passes the matches to the list. In search
 * mode a second tab offers frequent dishes, and both tabs answer through the shared SelectedFood
 * buffer with result 1 for a dish or 2 for a material. The last successful choice from the search
 * list is remembered outside the dialog so that a later one can resume there. A small separate
 * dialog shows a picture page with search tips.
 */
#include "wellog/catalogues/food_search_dialog.h"

#include <algorithm>

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "controls/dialogs.h"
#include "controls/picture_controls.h"
#include "controls/picture_store.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "wellog/catalogues/catalogue_query.h"
#include "wellog/catalogues/catalogue_selection.h"
#include "wellog/catalogues/frequent_dishes_widget.h"
#include "wellog/catalogues/match_order.h"
#include "wellog/resources/dialog_names.h"

namespace {

// These fill row 0 of each category box, which is why an index of 0 or less counts as no choice
// throughout.
const char *const kPlaceholders[3] = {"--分類１--", "--分類２--", "--分類３--"};
constexpr char kSearchCaption[] = "料理･食品の検索";
// Offsets in the record data.
constexpr std::size_t kNameOffset = 5;
constexpr std::size_t kNameWidth = 50;
// Follows the name directly: 5 + 50 = 55. The byte there is '1' for a material. Like the other
// offsets it counts from the data after the flag byte.
constexpr std::size_t kKindOffset = 55;

// The search that found the record chosen last, for a search opened to resume.
struct LastSearch
{
    // Stays false until a food has been chosen from the search list; until then there is nothing
    // to resume.
    bool valid = false;
    int kind = 0;
    QString category[3];
    QString keyword;
    int row = -1;
};

// One instance serves all dialogs and lives until the program ends, so the search outlasts the
// dialog that made it.
LastSearch &Last()
{
    static LastSearch last;
    return last;
}

QIcon PictureIcon(const char *name)
{
    return QIcon(QPixmap::fromImage(Picture(QString::fromLatin1(name))));
}

} // namespace

FoodSearchDialog::FoodSearchDialog(Mode mode, QWidget *parent, bool resume)
    : CatalogueListDialog(mode == Mode::Delete, parent)
{
    const bool deleting = mode == Mode::Delete;
    setWindowTitle(deleting ? QStringLiteral("料理・食品の削除") : QStringLiteral("料理・食品の検索"));

    auto *kinds = new QButtonGroup(this);
    const char *kindTexts[2] = {"料理･食品の検索", "食品素材の検索"};
    auto *kindRow = new QHBoxLayout;
    for (int kind = 0; kind < 2; ++kind) {
        m_kindButtons[kind] = new QRadioButton(QString::fromUtf8(kindTexts[kind]), this);
        m_kindButtons[kind]->setObjectName(QStringLiteral("kind%1").arg(kind));
        kinds->addButton(m_kindButtons[kind], kind);
        kindRow->addWidget(m_kindButtons[kind]);
        connect(m_kindButtons[kind], &QRadioButton::clicked, this, [this, kind] { ChooseKind(kind, true); });
    }
    kindRow->addStretch();

    auto *categoryRow = new QHBoxLayout;
    for (int level = 0; level < 3; ++level) {
        m_category[level] = new ComboBox2(this);
        m_category[level]->setObjectName(QStringLiteral("category%1").arg(level + 1));
        m_category[level]->setMinimumContentsLength(10);
        m_category[level]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        categoryRow->addWidget(m_category[level]);
    }
    connect(m_category[0], &QComboBox::currentIndexChanged, this, [this] { FirstLevelChosen(); });
    connect(m_category[1], &QComboBox::currentIndexChanged, this, [this] { SecondLevelChosen(); });
    connect(m_category[2], &QComboBox::currentIndexChanged, this, [this] { Search(SearchMode::Automatic); });

    m_keyword = new ComboBox2(this);
    m_keyword->setObjectName(QStringLiteral("keyword"));
    m_keyword->setEditable(true);
    // Enter must not add the typed text as an item; the list holds the keyword history and is
    // filled by FillKeywordList.
    m_keyword->setInsertPolicy(QComboBox::NoInsert);
    m_keywordEdit = new StrEdit(m_keyword);
    m_keywordEdit->SetByteLimit(50);
    m_keyword->setLineEdit(m_keywordEdit);
    // Comes after setLineEdit, because that call gives a line edit without a completer the default
    // one.
    m_keyword->setCompleter(nullptr);
    m_searchButton = MakeButton(QString(), "search");
    m_searchButton->setIcon(PictureIcon("IDB_SEARCH"));
    m_searchButton->setIconSize(Picture(QStringLiteral("IDB_SEARCH")).size());
    m_searchButton->setAccessibleName(QStringLiteral("検索"));
    connect(m_searchButton, &QPushButton::clicked, this, [this] { Search(SearchMode::User); });
    auto *keywordRow = new QHBoxLayout;
    keywordRow->addWidget(m_keyword, 1);
    keywordRow->addWidget(m_searchButton);

    QVBoxLayout *buttons = MakeListPart(deleting ? QStringLiteral("guide/cookdelete") : QStringLiteral("guide/cooksearch"));
    if (deleting) {
        connect(m_actionButton, &QPushButton::clicked, this, [this] {
            DeleteChosenRecords(FoodTableName(),
                                "選択されたデータを削除します。\n\nよろしいですか？\n※削除されたデータは復活できません。",
                                "料理・食品の削除");
        });
    }
    if (!deleting) {
        QPushButton *advice = MakeButton(QString(), "advice");
        advice->setAccessibleName(QStringLiteral("ﾜﾝﾎﾟｲﾝﾄ\nｱﾄﾞﾊﾞｲｽ"));
        advice->setToolTip(QStringLiteral("ﾜﾝﾎﾟｲﾝﾄ\nｱﾄﾞﾊﾞｲｽ"));
        advice->setIcon(PictureIcon("IDB_ADVICE"));
        advice->setIconSize(Picture(QStringLiteral("IDB_ADVICE")).size());
        connect(advice, &QPushButton::clicked, this, [this] { CreateModalDialog(this, dialog_name::IDD_POINT1); });
        buttons->addWidget(advice);
    }

    auto *left = new QVBoxLayout;
    left->addLayout(kindRow);
    left->addLayout(categoryRow);
    left->addLayout(keywordRow);
    left->addWidget(m_results, 1);
    left->addWidget(m_matchCount);
    auto *grid = new QHBoxLayout(this);
    // A deletion has no frequent dishes, so its list goes straight into the dialog.
    if (deleting)
        grid->addLayout(left, 1);
    else
        AddFrequentView(left, buttons, grid);
    grid->addLayout(buttons);

    // Opening: the category lists, the history, the whole catalogue, then dishes and
    // foods as if their button had been clicked.
    m_lists[0] = LoadCategoryList(0);
    m_lists[1] = LoadCategoryList(1);
    FillKeywordList();
    // The first item added to the empty box becomes current and would show an old keyword as if it
    // had been typed.
    m_keyword->setEditText(QString());
    LoadCatalogue(FoodTableName(), FoodEntry::kDataSize + 1);
    // Needs the loaded catalogue, as the widget looks up its dishes through CatalogueRecord.
    if (m_frequent)
        m_frequent->Refresh();
    m_kindButtons[0]->setChecked(true);
    ChooseKind(0, true);
    PrepareJapaneseInput(m_keywordEdit);
    m_keywordEdit->setFocus();
    // Runs last, on top of the ordinary opening, so that boxes, history and catalogue are ready to
    // take the old values.
    if (resume && !deleting && Last().valid)
        ResumeSearch();
}

// Called when a food is chosen from the search list, while the boxes still hold the search that
// found it. A box on its placeholder is remembered as an empty text.
void FoodSearchDialog::RememberSearch() const
{
    LastSearch &last = Last();
    last.valid = true;
    last.kind = m_kind;
    for (int level = 0; level < 3; ++level)
        last.category[level] = m_category[level]->currentIndex() > 0 ? m_category[level]->currentText() : QString();
    last.keyword = m_keywordEdit->text();
    last.row = m_results->currentRow();
}

// Replays the remembered search step by step: the kind, then the categories from the top, then the
// keyword and at last the row.
void FoodSearchDialog::ResumeSearch()
{
    const LastSearch last = Last();
    ChooseKind(last.kind, true);
    // Each chosen level fills the next and searches again.
    for (int level = 0; level < 3; ++level) {
        // Stops at the first level that was not chosen (-1 here) or is no longer offered (findText
        // gives -1), since the lower levels depend on it.
        const int index = last.category[level].isEmpty() ? -1 : m_category[level]->findText(last.category[level]);
        if (index <= 0)
            break;
        m_category[level]->setCurrentIndex(index);
    }
    // Setting the text starts no search. Without a keyword the matches of the last category step,
    // or of the opening, already are the result.
    m_keyword->setEditText(last.keyword);
    if (!last.keyword.isEmpty())
        Search(SearchMode::Automatic);
    // The row is remembered by number, so it is checked against a list that may have become
    // shorter.
    if (last.row >= 0 && last.row < m_results->count()) {
        m_results->setCurrentRow(last.row);
        m_results->setFocus();
    }
}

QString FoodSearchDialog::MatchLine(const std::uint8_t *data) const
{
    const auto food = DecodeFoodRecord(data, FoodEntry::kDataSize);
    if (!food)
        return {};
    QString line = FromCp932(food->name) + QStringLiteral("　%1kcal").arg(food->kcal);
    if (!food->guide.empty())
        line += QStringLiteral("／") + FromCp932(food->guide);
    return line;
}

// Puts the search part and the frequent dishes on two tabs and adds the star button. The results
// list stays in use on the first tab, so the star always works on the row chosen there.
void FoodSearchDialog::AddFrequentView(QVBoxLayout *search, QVBoxLayout *buttons, QHBoxLayout *grid)
{
    // The category search and the user's favourite and most-used dishes side by side.
    auto *views = new QTabWidget(this);
    views->setObjectName(QStringLiteral("views"));
    auto *page = new QWidget(views);
    page->setLayout(search);
    views->addTab(page, QStringLiteral("分類で探す"));
    m_frequent = new FrequentDishesWidget([this](std::string_view code) { return CatalogueRecord(code); },
                                          MessageOwner(), views);
    views->addTab(m_frequent, QStringLiteral("よく使う"));
    // The widget reports a code, which is looked up again to get the full record. A code no longer
    // in the catalogue does nothing and the dialog stays open. The remembered search is left
    // alone, as no search led to this dish.
    connect(m_frequent, &FrequentDishesWidget::DishChosen, this, [this](const QByteArray &code) {
        if (const std::uint8_t *record = CatalogueRecord(code.toStdString())) {
            std::copy_n(record, SelectedFood().size(), SelectedFood().begin());
            CloseIme(m_keywordEdit);
            Finish(record[kKindOffset] == '1' ? 2 : 1);
        }
    });
    // A star on the chosen search result.
    QPushButton *star = MakeButton(QStringLiteral("☆"), "favourite");
    star->setToolTip(QStringLiteral("お気に入りに追加／解除"));
    connect(star, &QPushButton::clicked, this, [this] {
        const std::uint8_t *record = ChosenRecordData();
        if (!record)
            return;
        // The code is the first 5 bytes of the data. Its padding is cut so that it equals the form
        // CatalogueRecord compares with.
        std::string code(reinterpret_cast<const char *>(record), 5);
        CutStringSpace(code);
        m_frequent->ToggleFavourite(code);
        m_frequent->Refresh();
    });
    buttons->insertWidget(1, star);
    grid->addWidget(views, 1);
}

// Looks through the records for a code, which must come without padding. Records flagged '*' are
// deleted and don't count. The pointer returned skips the flag byte and points into m_catalogue,
// so it must not be kept past a reload of the catalogue.
const std::uint8_t *FoodSearchDialog::CatalogueRecord(std::string_view code) const
{
    if (!m_catalogue)
        return nullptr;
    for (std::uint32_t r = 0; r < m_catalogue->record_count; ++r) {
        const std::uint8_t *record = m_catalogue->Record(r);
        std::string own(reinterpret_cast<const char *>(record) + 1, 5);
        CutStringSpace(own);
        if (record[0] != '*' && own == code)
            return record + 1;
    }
    return nullptr;
}

// Signals are blocked so that resetting a lower box doesn't run its own handler and search in
// between.
void FoodSearchDialog::ResetBox(int level)
{
    const QSignalBlocker blocker(m_category[level]);
    m_category[level]->clear();
    m_category[level]->addItem(QString::fromUtf8(kPlaceholders[level]));
    m_category[level]->setCurrentIndex(0);
}

// Appends the values below the placeholder, so ResetBox has to run first. A box without values is
// disabled, and the arrow keys then pass over it.
void FoodSearchDialog::FillBox(int level, const std::vector<std::string> &values)
{
    const QSignalBlocker blocker(m_category[level]);
    for (const std::string &value : values)
        m_category[level]->addItem(FromCp932(value));
    m_category[level]->setEnabled(!values.empty());
}

std::string FoodSearchDialog::ChosenCategory(int level) const
{
    // The placeholder (index 0) chooses nothing.
    if (m_category[level]->currentIndex() <= 0)
        return {};
    return ToCp932(m_category[level]->currentText());
}

// Starts the given kind afresh with no category chosen. Passing false for search lets Search
// itself change the kind and decide when to search again.
void FoodSearchDialog::ChooseKind(int kind, bool search)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    {
        // The button is checked here too, because the kind also changes when a search resumes or
        // moves to the other kind.
        const QSignalBlocker blocker(m_kindButtons[kind]);
        m_kindButtons[kind]->setChecked(true);
    }
    SetSettingsValue(SettingsScope::User, "RYOURI_SEARCH_KUBUN", std::to_string(kind));
    for (int level = 0; level < 3; ++level)
        ResetBox(level);
    FillBox(0, FirstLevelValues(m_lists[kind]));
    // FillBox disables a box without values, but the first one stays usable regardless.
    m_category[0]->setEnabled(true);
    m_category[1]->setEnabled(false);
    m_category[2]->setEnabled(false);
    if (search)
        Search(SearchMode::Automatic);
    m_keywordEdit->setFocus();
}

// Both lower levels lose their choice, since it belonged to the old first category. Resetting them
// is silent, so one search runs at the end instead of three.
void FoodSearchDialog::FirstLevelChosen()
{
    ResetBox(1);
    ResetBox(2);
    m_category[2]->setEnabled(false);
    const std::string first = ChosenCategory(0);
    if (first.empty())
        m_category[1]->setEnabled(false);
    else
        FillBox(1, SecondLevelValues(m_lists[m_kind], first));
    Search(SearchMode::Automatic);
}

void FoodSearchDialog::SecondLevelChosen()
{
    ResetBox(2);
    const std::string second = ChosenCategory(1);
    if (second.empty()) {
        m_category[2]->setEnabled(false);
        return;
    }
    FillBox(2, ThirdLevelValues(m_lists[m_kind], ChosenCategory(0), second));
    Search(SearchMode::Automatic);
}

// clear() also drops the typed text, and the first item takes its place; callers set the edit text
// again afterwards.
void FoodSearchDialog::FillKeywordList()
{
    const QSignalBlocker blocker(m_keyword);
    m_keyword->clear();
    for (const std::string &keyword : ReadKeywordHistory()) {
        if (!keyword.empty())
            m_keyword->addItem(QString::fromStdString(keyword));
    }
}

// An automatic search follows a change of kind or category and leaves the focus alone. A user
// search comes from the button or Enter, moves to the first match and may offer the other kind.
// SecondTry is that follow-up search: it moves to the list as well but asks nothing.
void FoodSearchDialog::Search(SearchMode mode)
{
    const QString typed = m_keywordEdit->text();
    const std::string keyword = ToCp932(typed);
    // An "@" would split the query into further terms; such a keyword is refused.
    if (HasQuerySeparator(keyword)) {
        ShowMatches(0, 0, 0);
        if (mode != SearchMode::Automatic) {
            ShowOwnerMessage(MessageOwner(), "キーワードに「@」は使えません。", kSearchCaption, MsgIcon::Information);
            m_keywordEdit->setFocus();
        }
        return;
    }
    const auto query = BuildFoodQuery(m_kind, ChosenCategory(0), ChosenCategory(1), ChosenCategory(2), keyword);
    if (!keyword.empty()) {
        // A keyword enters the history whether or not it finds anything. Refilling the list
        // replaces the edit text, so the typed one is put back.
        UpdateKeywordHistory(typed.toStdString());
        FillKeywordList();
        m_keyword->setEditText(typed);
    }
    // Remains -1 when there is no catalogue or no query. The question below wants exactly 0, so it
    // isn't asked after a search that never ran.
    int count = -1;
    if (m_catalogue && query)
        count = SearchDBFRecord(MessageOwner(), m_matches, &*m_catalogue, FoodTableName(), FoodAllFields(), *query);
    if (count > 0)
        PutCloseMatchesFirst(m_matches, [this](std::uint16_t r) { return RecordName(r, kNameOffset, kNameWidth); }, typed);
    ShowMatches(count, kNameOffset, kNameWidth, [this](const std::uint8_t *data) { return MatchLine(data); });
    if (!m_matches.empty()) {
        if (mode != SearchMode::Automatic) {
            m_results->setFocus();
            m_results->setCurrentRow(0);
        }
        return;
    }
    if (mode == SearchMode::User && !keyword.empty() && !IsDeleting() && count == 0) {
        const bool dishes = m_kind == 0;
        const char *question = dishes ? "料理･食品には見つかりませんでした。\n食品素材を検索しますか？"
                                      : "食品素材には見つかりませんでした。\n料理･食品を検索しますか？";
        if (AskOwner(MessageOwner(), question, kSearchCaption)) {
            // From kind 0 this goes to 1 - 0 = 1, and from 1 back to 0. ChooseKind also resets the
            // categories, so the second search covers the whole other kind with the same keyword.
            const int chosen = m_kind;
            ChooseKind(1 - chosen, false);
            // SecondTry can't reach the question again, so the nested calls end after one level.
            Search(SearchMode::SecondTry);
            if (m_matches.empty()) {
                // m_kind is already the other kind here, so the message names the one searched
                // second. Afterwards the user's kind comes back without another search.
                ShowOwnerMessage(MessageOwner(), m_kind == 1 ? "食品素材にも見つかりませんでした。" : "料理･食品にも見つかりませんでした。",
                                 kSearchCaption, MsgIcon::Information);
                ChooseKind(chosen, false);
                m_keywordEdit->setFocus();
            }
        }
    }
}

void FoodSearchDialog::Select()
{
    // "選択" over the "よく使う" view chooses its line.
    if (m_frequent && m_frequent->isVisible()) {
        m_frequent->Choose();
        return;
    }
    const std::uint8_t *record = IsDeleting() ? nullptr : ChosenRecordData();
    if (!record)
        return;
    // Buffer and remembered search are written while the dialog still has its state; Finish comes
    // last.
    std::copy_n(record, SelectedFood().size(), SelectedFood().begin());
    RememberSearch();
    CloseIme(m_keywordEdit);
    Finish(record[kKindOffset] == '1' ? 2 : 1);
}

void FoodSearchDialog::FieldKeyPressed(QWidget *field, int key, Qt::KeyboardModifiers)
{
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool forward = enter || key == Qt::Key_Down;
    if (field == m_keywordEdit || field == m_keyword) {
        if (enter) {
            Search(SearchMode::User);
        } else if (key == Qt::Key_Down && m_results->count() > 0) {
            m_results->setFocus();
            // A row that is already current, such as a resumed one, is kept.
            if (m_results->currentRow() < 0)
                m_results->setCurrentRow(0);
        } else if (key == Qt::Key_Up) {
            // Goes to the lowest category box in use: with the third disabled, that is the second,
            // and so on up to the first.
            for (int level = 2; level >= 0; --level) {
                if (m_category[level]->isEnabled()) {
                    m_category[level]->setFocus();
                    break;
                }
            }
        }
        return;
    }
    for (int level = 0; level < 3; ++level) {
        if (field != m_category[level])
            continue;
        if (forward) {
            // A disabled next level sends the focus straight on to the keyword.
            QWidget *next = m_keywordEdit;
            if (level < 2 && m_category[level + 1]->isEnabled())
                next = m_category[level + 1];
            next->setFocus();
        } else if (key == Qt::Key_Up && level > 0) {
            m_category[level - 1]->setFocus();
        }
        return;
    }
}

// Shows a stored picture as a page, with one button that closes it.
SearchTipDialog::SearchTipDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("料理・食品検索のワンポイント"));
    auto *layout = new QVBoxLayout(this);
    auto *page = new BmpDraw(QStringLiteral("IDB_POINT1"), this);
    page->setObjectName(QStringLiteral("page"));
    layout->addWidget(page);
    auto *close = new QPushButton(QStringLiteral("閉じる"), this);
    close->setObjectName(QStringLiteral("close"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignHCenter);
}
