/*
 * Runs the form on which a user's own exercise is entered as name, category and RMR. Values reach
 * the catalogue through Register, which passes them to StoreExerciseEntry and empties the form
 * once that succeeds. The way back in goes through the shared SelectedExercise buffer: the search
 * dialog writes a record there, and FillFromSelectedExercise decodes it into the fields. Enter and
 * the down arrow lead from field to field and finally register, so an exercise can be entered
 * without the mouse.
 */
#include "wellog/catalogues/exercise_maintenance_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/dialogs.h"
#include "platform/text.h"
#include "wellog/catalogues/catalogue_query.h"
#include "wellog/catalogues/catalogue_selection.h"
#include "wellog/catalogues/catalogue_store.h"
#include "wellog/catalogues/exercise_search_dialog.h"
#include "wellog/resources/table_layouts.h"
#include "wellog/resources/dialog_names.h"

ExerciseMaintenanceDialog::ExerciseMaintenanceDialog(QWidget *parent) : CatalogueDialog(parent)
{
    setWindowTitle(QStringLiteral("運動種目の作成"));
    m_name = new StrEdit(this);
    m_name->setObjectName(QStringLiteral("name"));
    m_name->SetByteLimit(60);
    PrepareJapaneseInput(m_name);
    // The category takes any length here so that an over-long one gets its message.
    m_category = MakeEditableBox(0, "category", m_categoryEdit);
    m_rmr = new NumEdit(this);
    m_rmr->setObjectName(QStringLiteral("rmr"));
    m_rmr->SetFormat(3, 1);
    m_rmr->setMaximumWidth(70);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("運動種目名"), this), 0, 0);
    grid->addWidget(m_name, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("分　　類"), this), 1, 0);
    grid->addWidget(m_category, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Ｒ Ｍ Ｒ"), this), 2, 0);
    auto *rmrRow = new QHBoxLayout;
    rmrRow->addWidget(m_rmr);
    rmrRow->addWidget(MakeSpin(m_rmr, 0.1, 999.9, 1));
    rmrRow->addWidget(new QLabel(QStringLiteral("RMRを利用しない場合は0.0で登録します。"), this));
    rmrRow->addStretch();
    grid->addLayout(rmrRow, 2, 1, 1, 2);
    grid->setColumnStretch(1, 1);

    QPushButton *newButton = MakeButton(QStringLiteral("新規(&N)"), "new");
    QPushButton *registerButton = MakeButton(QStringLiteral("登録(&W)"), "register");
    QPushButton *searchButton = MakeButton(QStringLiteral("検索(&S)"), "search");
    QPushButton *deleteButton = MakeButton(QStringLiteral("削除(&D)"), "delete");
    QPushButton *cancelButton = MakeButton(QStringLiteral("ｷｬﾝｾﾙ"), "cancel");
    QPushButton *helpButton = MakeButton(QStringLiteral("ヘルプ"), "help");
    connect(newButton, &QPushButton::clicked, this, [this] { ClearFields(); });
    connect(registerButton, &QPushButton::clicked, this, [this] { Register(); });
    // Result 1 means that a record was left in the selected exercise; after any other result the
    // form keeps what was typed.
    connect(searchButton, &QPushButton::clicked, this, [this] {
        if (CreateModalDialog(this, dialog_name::IDD_SPORTS_SEARCH) == 1)
            FillFromSelectedExercise();
        m_name->setFocus();
    });
    connect(deleteButton, &QPushButton::clicked, this, [this] {
        CreateModalDialog(this, dialog_name::IDD_SPORTS_DELETE);
        m_name->setFocus();
    });
    connect(cancelButton, &QPushButton::clicked, this, [this] { reject(); });
    connect(helpButton, &QPushButton::clicked, this, [this] { ShowHelp(QStringLiteral("guide/sportsmente")); });
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {newButton, registerButton, searchButton, deleteButton, cancelButton, helpButton})
        buttons->addWidget(button);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    if (const auto catalogue = ReadKnownTable(ExerciseTableName()))
        m_category->addItems(ExerciseCategories(*catalogue));
    // Adding the first item to an empty combo box makes it current, so the form is emptied after
    // the categories are in.
    ClearFields();
}

void ExerciseMaintenanceDialog::ClearFields()
{
    m_name->clear();
    m_category->setCurrentIndex(-1);
    m_category->setEditText(QString());
    // The label beside the field gives 0.0 for an exercise without RMR, so an emptied form starts
    // from that value.
    m_rmr->SetNumberText(QStringLiteral("0.0"));
    m_name->setFocus();
}

void ExerciseMaintenanceDialog::FillFromSelectedExercise()
{
    // A record that can't be decoded leaves the fields as they were.
    const auto exercise = DecodeExerciseRecord(SelectedExercise().data(), SelectedExercise().size());
    if (!exercise)
        return;
    m_name->setText(FromCp932(exercise->name));
    m_category->setEditText(FromCp932(exercise->category));
    m_rmr->SetNumber(exercise->rmr, 1);
}

void ExerciseMaintenanceDialog::Register()
{
    ExerciseForm form;
    form.name = m_name->text();
    form.category = m_category->currentText();
    // Text that is no number, an empty field included, becomes 0.0 here.
    form.rmr = m_rmr->text().toDouble();
    ExerciseField focus = ExerciseField::None;
    if (StoreExerciseEntry(MessageOwner(), form, &focus) == 0) {
        // Indexed by the number of the ExerciseField, so the order here must follow that enum.
        // None gives a null pointer and the focus stays where it is; the typed values are kept in
        // either case.
        QWidget *fields[] = {nullptr, m_name, m_category, m_rmr};
        if (QWidget *field = fields[int(focus)])
            field->setFocus();
        return;
    }
    // A category typed for the first time joins the offered ones at once, without reading the
    // table again.
    if (m_category->findText(form.category) < 0)
        m_category->addItem(form.category);
    ClearFields();
}

// Keys can arrive from the category box or from the edit inside it, so both count as the same
// field.
void ExerciseMaintenanceDialog::FieldKeyPressed(QWidget *field, int key, Qt::KeyboardModifiers)
{
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool down = key == Qt::Key_Down;
    if (field == m_name && (enter || down)) {
        m_category->setFocus();
    } else if (field == m_categoryEdit || field == m_category) {
        if (enter || down)
            m_rmr->setFocus();
        else if (key == Qt::Key_Up)
            m_name->setFocus();
    } else if (field == m_rmr) {
        if (enter || down)
            Register();
        else if (key == Qt::Key_Up)
            m_name->setFocus();
    }
}

void ExerciseMaintenanceDialog::reject()
{
    // Escape and the cancel button both end here, which gives callers -1 in place of Qt's usual 0.
    done(-1);
}
