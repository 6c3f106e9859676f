/*
 * Provides what the food and exercise catalogue dialogs share, and registers those dialogs by
 * name. CatalogueDialog settles where messages go and makes buttons and fields;
 * CatalogueListDialog adds a result list over a loaded catalogue. A derived dialog builds its
 * widgets with MakeListPart, loads the table with LoadCatalogue, fills m_matches by its search and
 * then calls ShowMatches. From then on row i of the list stands for m_matches[i], which choosing
 * and deleting rely on. Closing goes through Finish, which releases the loaded records.
 */
#include "wellog/catalogues/catalogue_dialog.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "controls/dialogs.h"
#include "controls/message_owner.h"
#include "platform/text.h"
#include "wellog/catalogues/catalogue_store.h"
#include "wellog/catalogues/exercise_maintenance_dialog.h"
#include "wellog/catalogues/exercise_search_dialog.h"
#include "wellog/catalogues/food_maintenance_dialog.h"
#include "wellog/catalogues/food_search_dialog.h"
#include "wellog/resources/help_web_ui.h"
#include "wellog/resources/table_layouts.h"
#include "wellog/resources/dialog_names.h"

// Walks up the parents to the nearest catalogue dialog and takes over its owner. The pointer is
// copied once, so a later SetMessageOwner on the outer dialog does not reach this one.
CatalogueDialog::CatalogueDialog(QWidget *parent)
    : QDialog(parent), m_defaultOwner(std::make_unique<MessageBoxOwner>(this))
{
    m_owner = m_defaultOwner.get();
    for (QWidget *w = parent; w; w = w->parentWidget()) {
        if (auto *outer = qobject_cast<CatalogueDialog *>(w)) {
            m_owner = outer->MessageOwner();
            break;
        }
    }
}

CatalogueDialog::~CatalogueDialog() = default;

// Null brings back the dialog's own message box. Another owner is only pointed to and must outlive
// its use here.
void CatalogueDialog::SetMessageOwner(Owner *owner)
{
    m_owner = owner ? owner : m_defaultOwner.get();
}

QPushButton *CatalogueDialog::MakeButton(const QString &text, const char *objectName)
{
    auto *button = new Button2(text, this);
    button->setObjectName(QString::fromLatin1(objectName));
    // Qt makes push buttons in a dialog auto-default, so both properties are switched off
    // explicitly.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

void CatalogueDialog::ShowHelp(const QString &topic)
{
    ShowHelpTopic(this, topic);
}

// NoInsert keeps typed text from being added to the list when Enter is pressed. The completer is
// taken away last, since setLineEdit gives the new field a default one.
ComboBox2 *CatalogueDialog::MakeEditableBox(int byteLimit, const char *objectName, StrEdit *&edit)
{
    auto *box = new ComboBox2(this);
    box->setObjectName(QString::fromLatin1(objectName));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    edit = new StrEdit(box);
    edit->SetByteLimit(byteLimit);
    box->setLineEdit(edit);
    box->setCompleter(nullptr);
    return box;
}

// Each click reads the number from the field's text, moves it by one step and clamps it. With step
// 0.5 and maximum 10, up from 9.8 gives 10 and down from 0.3 gives 0. Text that is no number
// counts as 0.
QWidget *CatalogueDialog::MakeSpin(NumEdit *field, double step, double maximum, int decimals)
{
    auto *spin = new QWidget(this);
    auto *layout = new QVBoxLayout(spin);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const double direction : {1.0, -1.0}) {
        auto *button = new QToolButton(spin);
        button->setArrowType(direction > 0 ? Qt::UpArrow : Qt::DownArrow);
        // The buttons take no focus, so the cursor stays in the field while they are clicked.
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRepeat(true);
        button->setFixedSize(16, 11);
        layout->addWidget(button);
        connect(button, &QToolButton::clicked, field, [field, step, maximum, decimals, direction] {
            // The buttons are not disabled together with the field, so the click has to look at
            // its state.
            if (!field->isEnabled())
                return;
            const double value = std::clamp(field->text().toDouble() + direction * step, 0.0, maximum);
            field->SetNumber(value, decimals);
        });
    }
    return spin;
}

CatalogueListDialog::CatalogueListDialog(bool deleting, QWidget *parent)
    : CatalogueDialog(parent), m_matches(AllocSearchDBFMem()), m_deleting(deleting)
{
}

CatalogueListDialog::~CatalogueListDialog() = default;

// Has to run before any method that uses the list. Only the buttons are put into the returned
// layout: the derived dialog places m_results and m_matchCount itself and, when deleting, connects
// the action button.
QVBoxLayout *CatalogueListDialog::MakeListPart(const QString &helpTopic)
{
    m_results = new QListWidget(this);
    m_results->setObjectName(QStringLiteral("results"));
    m_results->setSelectionMode(m_deleting ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    m_results->setMinimumSize(360, 260);
    // Lets eventFilter see the keys of the list before the list does.
    m_results->installEventFilter(this);
    m_matchCount = new QLabel(this);
    m_matchCount->setObjectName(QStringLiteral("matchCount"));
    m_actionButton = MakeButton(m_deleting ? QStringLiteral("削除") : QStringLiteral("選択"), m_deleting ? "delete" : "select");
    m_actionButton->setEnabled(false);
    if (!m_deleting) {
        connect(m_results, &QListWidget::itemDoubleClicked, this, [this] { Select(); });
        connect(m_actionButton, &QPushButton::clicked, this, [this] { Select(); });
    }
    QPushButton *close = MakeButton(QStringLiteral("閉じる"), "close");
    connect(close, &QPushButton::clicked, this, [this] { Finish(0); });
    QPushButton *help = MakeButton(QStringLiteral("ヘルプ"), "help");
    connect(help, &QPushButton::clicked, this, [this, helpTopic] { ShowHelp(helpTopic); });
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_actionButton);
    buttons->addWidget(close);
    buttons->addWidget(help);
    buttons->addStretch();
    return buttons;
}

// A table of another record length is dropped, because the offsets used on its records would point
// at the wrong fields. The other methods then behave as with no catalogue: no matches and no
// chosen record.
void CatalogueListDialog::LoadCatalogue(std::string_view table, std::size_t recordLength)
{
    m_catalogue = ReadKnownTable(table);
    if (m_catalogue && m_catalogue->record_length != recordLength)
        m_catalogue.reset();
}

// count only tells whether the search found something; the lines and the number shown come from
// m_matches, which the caller fills first. Nothing found, a failed search and a missing catalogue
// all clear the list and disable the action button.
void CatalogueListDialog::ShowMatches(int count, std::size_t nameOffset, std::size_t nameWidth, const MatchLine &describe)
{
    m_results->clear();
    if (count <= 0 || !m_catalogue) {
        m_matches.clear();
        m_actionButton->setEnabled(false);
        m_matchCount->setText(QStringLiteral("0件"));
        return;
    }
    // Each line keeps the record's name as its data, whatever else the line shows.
    for (std::uint16_t r : m_matches) {
        const QString name = RecordName(r, nameOffset, nameWidth);
        // The list is parent of the line and owns it. The data passed to describe begins after the
        // flag byte, hence the 1 added.
        auto *line = new QListWidgetItem(describe ? describe(m_catalogue->Record(r) + 1) : name, m_results);
        line->setData(Qt::UserRole, name);
    }
    m_matchCount->setText(QStringLiteral("%1件").arg(m_matches.size()));
    m_actionButton->setEnabled(true);
}

// A record number beyond the loaded block gives an empty name. nameOffset counts from the record
// data, so the flag byte before it is skipped here.
QString CatalogueListDialog::RecordName(std::uint16_t record, std::size_t nameOffset, std::size_t nameWidth) const
{
    if (!m_catalogue || record >= m_catalogue->record_count)
        return {};
    return FromCp932Field(reinterpret_cast<const char *>(m_catalogue->Record(record) + 1 + nameOffset), nameWidth);
}

const std::uint8_t *CatalogueListDialog::ChosenRecordData() const
{
    const int row = m_results->currentRow();
    // A list can have a current row that is not selected, so both are required before a record
    // counts as chosen.
    if (!m_catalogue || row < 0 || !m_results->currentItem()->isSelected() || std::size_t(row) >= m_matches.size())
        return nullptr;
    // Points into the loaded catalogue, so it must not be used after Finish or another
    // LoadCatalogue.
    return m_catalogue->Record(m_matches[std::size_t(row)]) + 1;
}

// Turns the selected rows into record numbers through m_matches. With no selection or a refused
// question the dialog stays open.
void CatalogueListDialog::DeleteChosenRecords(std::string_view table, const char *question, const char *caption)
{
    std::vector<std::uint16_t> numbers;
    for (const QListWidgetItem *item : m_results->selectedItems()) {
        const int row = m_results->row(item);
        if (row >= 0 && std::size_t(row) < m_matches.size())
            numbers.push_back(m_matches[std::size_t(row)]);
    }
    if (numbers.empty()) {
        ShowOwnerMessage(MessageOwner(), "データが選択されていません。", "削除", MsgIcon::Information);
        return;
    }
    if (!AskOwner(MessageOwner(), question, caption, MsgIcon::Question, 1))
        return;
    if (!DeleteCatalogueRecords(table, numbers))
        ShowOwnerMessage(MessageOwner(), "削除できなかったデータがあります。", caption, MsgIcon::Error);
    // Closes with 1 even after a failure: some records may be gone by then, and the loaded block
    // and its matches may no longer fit the table.
    Finish(1);
}

void CatalogueListDialog::Finish(int result)
{
    m_catalogue.reset();
    m_matches.clear();
    done(result);
}

// Escape and the window's close button arrive here, so they release the catalogue just as "閉じる"
// does.
void CatalogueListDialog::reject()
{
    Finish(0);
}

// Enter in the list selects and is consumed, so that neither the list nor the dialog handles it
// again. In a deletion dialog it passes through and deletes nothing by itself.
bool CatalogueListDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_results && event->type() == QEvent::KeyPress && !m_deleting) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Select();
            return true;
        }
    }
    return CatalogueDialog::eventFilter(watched, event);
}

// Each entry makes a new dialog when it is opened. The widget handed in becomes its parent, which
// lets the CatalogueDialog constructor find an outer catalogue dialog.
void RegisterCatalogueDialogs()
{
    // Opened with 1, the food search resumes the search of the last record chosen.
    RegisterDialog(dialog_name::IDD_RYOURI_SEARCH, [](QWidget *owner, std::intptr_t resume) {
        return new FoodSearchDialog(FoodSearchDialog::Mode::Search, owner, resume == 1);
    });
    RegisterDialog(dialog_name::IDD_RYOURI_DELETE, [](QWidget *owner, std::intptr_t) {
        return new FoodSearchDialog(FoodSearchDialog::Mode::Delete, owner);
    });
    RegisterDialog(dialog_name::IDD_POINT1, [](QWidget *owner, std::intptr_t) { return new SearchTipDialog(owner); });
    RegisterDialog(dialog_name::IDD_SPORTS_SEARCH, [](QWidget *owner, std::intptr_t) {
        return new ExerciseSearchDialog(ExerciseSearchDialog::Mode::Search, owner);
    });
    RegisterDialog(dialog_name::IDD_SPORTS_DELETE, [](QWidget *owner, std::intptr_t) {
        return new ExerciseSearchDialog(ExerciseSearchDialog::Mode::Delete, owner);
    });
    RegisterDialog(dialog_name::IDD_RYOURI_MENTE,
                   [](QWidget *owner, std::intptr_t) { return new FoodMaintenanceDialog(owner); });
    RegisterDialog(dialog_name::IDD_SPORTS_MENTE,
                   [](QWidget *owner, std::intptr_t) { return new ExerciseMaintenanceDialog(owner); });
}

// Opened by its registered name, so RegisterCatalogueDialogs must have run before.
int OpenFoodMaintenance(QWidget *owner)
{
    return CreateModalDialog(owner, dialog_name::IDD_RYOURI_MENTE);
}

int OpenExerciseMaintenance(QWidget *owner)
{
    return CreateModalDialog(owner, dialog_name::IDD_SPORTS_MENTE);
}
