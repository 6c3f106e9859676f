/*
 * Runs the form for a user's own dishes and food materials, two kinds that share the same fields
 * but have separate category lists. The current kind, m_kind, picks the list in m_lists and
 * decides whether the amount field is in use. The three category boxes form a chain: the text in
 * one decides what the boxes below it offer, and FillCategoryBox renews those offers without
 * touching typed text. Register collects the fields, stores them and then rebuilds and reloads the
 * lists. FillFromSelectedFood goes the other way, from the shared SelectedFood buffer into the
 * fields, and has to set the kind first.
 */
#include "wellog/catalogues/food_maintenance_dialog.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "controls/dialogs.h"
#include "platform/text.h"
#include "wellog/catalogues/catalogue_query.h"
#include "wellog/catalogues/catalogue_selection.h"
#include "wellog/resources/dialog_names.h"

namespace {

// Katakana entry: native, katakana and double-byte characters, romaji as the user had it.
constexpr int kKatakanaMode = 0x0001 | 0x0002 | IME_MODE_DBCSCHAR;

StrEdit *MakeEdit(QWidget *parent, int byteLimit, const char *objectName)
{
    auto *edit = new StrEdit(parent);
    edit->SetByteLimit(byteLimit);
    edit->setObjectName(QString::fromLatin1(objectName));
    return edit;
}

NumEdit *MakeNumber(QWidget *parent, int integers, int decimals, const char *objectName)
{
    auto *edit = new NumEdit(parent);
    edit->SetFormat(integers, decimals);
    edit->setObjectName(QString::fromLatin1(objectName));
    edit->setMaximumWidth(70);
    return edit;
}

QLabel *Label(const char *text, QWidget *parent)
{
    return new QLabel(QString::fromUtf8(text), parent);
}

} // namespace

FoodMaintenanceDialog::FoodMaintenanceDialog(QWidget *parent) : CatalogueDialog(parent)
{
    setWindowTitle(QStringLiteral("料理・食品の作成"));
    auto *kinds = new QButtonGroup(this);
    auto *kindRow = new QHBoxLayout;
    const char *kindTexts[2] = {"料理・食品の作成", "食品素材の作成"};
    for (int kind = 0; kind < 2; ++kind) {
        m_kindButtons[kind] = new QRadioButton(QString::fromUtf8(kindTexts[kind]), this);
        m_kindButtons[kind]->setObjectName(QStringLiteral("kind%1").arg(kind));
        kinds->addButton(m_kindButtons[kind], kind);
        kindRow->addWidget(m_kindButtons[kind]);
        // The clicked signal comes from the user and not from setChecked, so SetKind can check a
        // button without being called again. A click on the kind already chosen is ignored, as
        // SetKind would empty the amount.
        connect(m_kindButtons[kind], &QRadioButton::clicked, this, [this, kind] {
            if (kind != m_kind)
                SetKind(kind);
        });
    }
    kindRow->addStretch();

    m_nameLabel = Label("料理･食品名", this);
    m_name = MakeEdit(this, 60, "name");
    const char *categoryNames[3] = {"category1", "category2", "category3"};
    const char *keywordNames[3] = {"keyword1", "keyword2", "keyword3"};
    for (int i = 0; i < 3; ++i) {
        m_category[i] = MakeEditableBox(10, categoryNames[i], m_categoryEdit[i]);
        m_keyword[i] = MakeEdit(this, 20, keywordNames[i]);
        // The filter switches the input method to katakana whenever a keyword field gets the
        // focus.
        m_keyword[i]->installEventFilter(this);
    }
    // A new first category changes what both lower boxes may offer, a new second one just the
    // third. FillCategoryBox blocks the signals of the box it fills, so these refills don't set
    // off one another.
    connect(m_category[0], &QComboBox::currentTextChanged, this, [this] {
        FillCategoryBox(1);
        FillCategoryBox(2);
    });
    connect(m_category[1], &QComboBox::currentTextChanged, this, [this] { FillCategoryBox(2); });
    m_guide = MakeEdit(this, 28, "guide");
    m_kcal = MakeNumber(this, 5, 0, "kcal");
    m_kcalHint = new QLabel(this);
    m_amount = MakeNumber(this, 3, 1, "amount");
    m_amountHint = new QLabel(this);
    m_memo = MakeEdit(this, 250, "memo");
    PrepareJapaneseInput(m_name);

    auto *grid = new QGridLayout;
    grid->addWidget(m_nameLabel, 0, 0);
    grid->addWidget(m_name, 0, 1, 1, 3);
    grid->addWidget(Label("分　　　類", this), 1, 0);
    grid->addWidget(Label("キーワード", this), 2, 0);
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(m_category[i], 1, 1 + i);
        grid->addWidget(m_keyword[i], 2, 1 + i);
    }
    grid->addWidget(Label("目　　　安", this), 3, 0);
    grid->addWidget(m_guide, 3, 1, 1, 3);
    // Lays out one number line: label, field with spin buttons and unit, then the hint over the
    // last two columns. Being a lambda, it can use the grid and the dialog directly.
    const auto numberRow = [&](int row, const char *label, NumEdit *field, QWidget *spin, const char *unit, QLabel *hint) {
        grid->addWidget(Label(label, this), row, 0);
        auto *box = new QHBoxLayout;
        box->addWidget(field);
        box->addWidget(spin);
        box->addWidget(Label(unit, this));
        box->addStretch();
        grid->addLayout(box, row, 1);
        grid->addWidget(hint, row, 2, 1, 2);
    };
    numberRow(4, "カロリー", m_kcal, MakeSpin(m_kcal, 1, 9999, 0), "kcal", m_kcalHint);
    numberRow(5, "目安分量", m_amount, MakeSpin(m_amount, 0.1, 999.9, 1), "g", m_amountHint);
    grid->addWidget(Label("メモ", this), 6, 0);
    grid->addWidget(m_memo, 6, 1, 1, 3);

    QPushButton *newButton = MakeButton(QStringLiteral("新規"), "new");
    QPushButton *registerButton = MakeButton(QStringLiteral("登録"), "register");
    QPushButton *searchButton = MakeButton(QStringLiteral("検索"), "search");
    QPushButton *deleteButton = MakeButton(QStringLiteral("削除"), "delete");
    QPushButton *cancelButton = MakeButton(QStringLiteral("ｷｬﾝｾﾙ"), "cancel");
    QPushButton *helpButton = MakeButton(QStringLiteral("ヘルプ"), "help");
    connect(newButton, &QPushButton::clicked, this, [this] { ClearFields(); });
    connect(registerButton, &QPushButton::clicked, this, [this] { Register(); });
    // The food search returns 1 for a dish and 2 for a material, and either one fills the form.
    connect(searchButton, &QPushButton::clicked, this, [this] {
        if (CreateModalDialog(this, dialog_name::IDD_RYOURI_SEARCH) > 0)
            FillFromSelectedFood();
    });
    // The category lists stay as they are after a deletion; the next stored entry renews them.
    connect(deleteButton, &QPushButton::clicked, this, [this] { CreateModalDialog(this, dialog_name::IDD_RYOURI_DELETE); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { reject(); });
    connect(helpButton, &QPushButton::clicked, this, [this] { ShowHelp(QStringLiteral("guide/cookmente")); });
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {newButton, registerButton, searchButton, deleteButton, cancelButton, helpButton})
        buttons->addWidget(button);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(kindRow);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // The index is the kind, 0 for dishes and foods, 1 for materials. Both lists must be loaded
    // before SetKind, which fills the boxes from them.
    m_lists[0] = LoadCategoryList(0);
    m_lists[1] = LoadCategoryList(1);
    m_kindButtons[0]->setChecked(true);
    m_kind = -1;
    SetKind(0);
}

// Switches labels, hints, the amount field and the category offers to the given kind, 0 or 1.
// Name, categories, keywords and the other texts stay, so a user who began under the wrong kind
// loses no more than the amount.
void FoodMaintenanceDialog::SetKind(int kind)
{
    m_kind = kind;
    {
        // The button is checked here as well because the kind can also change through a food
        // loaded from the search, without a click.
        const QSignalBlocker blocker(m_kindButtons[kind]);
        m_kindButtons[kind]->setChecked(true);
    }
    const bool material = kind == 1;
    m_nameLabel->setText(material ? QStringLiteral("食品素材名") : QStringLiteral("料理･食品名"));
    m_kcalHint->setText(material ? QStringLiteral("100gあたりのｶﾛﾘｰを入力します。") : QStringLiteral("料理のｶﾛﾘｰを入力します。"));
    m_amountHint->setText(material ? QStringLiteral("目安の分量を入力します。") : QString());
    // The amount belongs to materials. It is emptied on each switch so that no old number sits in
    // the disabled field.
    m_amount->clear();
    m_amount->setEnabled(material);
    FillCategoryBox(0);
    FillCategoryBox(1);
    FillCategoryBox(2);
    m_name->setFocus();
}

// Renews the values offered in one box. Level 0 offers the first categories of the kind, level 1
// those under the text of box 0, level 2 those under the texts of boxes 0 and 1.
void FoodMaintenanceDialog::FillCategoryBox(int level)
{
    const std::string first = ToCp932(m_category[0]->currentText());
    const std::string second = ToCp932(m_category[1]->currentText());
    std::vector<std::string> values;
    if (m_kind >= 0) {
        const CategoryList &list = m_lists[m_kind];
        values = level == 0 ? FirstLevelValues(list) : level == 1 ? SecondLevelValues(list, first)
                                                                  : ThirdLevelValues(list, first, second);
    }
    // The typed text stays; only the offered values change.
    ComboBox2 *box = m_category[level];
    // Clearing and refilling would otherwise report text changes, and the lower boxes would be
    // refilled for a moment's empty text.
    const QSignalBlocker blocker(box);
    // Taken before clear(), which empties the edit text along with the items.
    const QString typed = box->currentText();
    box->clear();
    for (const std::string &value : values)
        box->addItem(FromCp932(value));
    // For a typed text that is not among the new values findText gives -1, which selects no row
    // and blanks the edit; setEditText then puts the text back. An offered text ends up both
    // selected and shown.
    box->setCurrentIndex(box->findText(typed));
    box->setEditText(typed);
}

// Leaves the kind as it is, so several entries of one kind can be made in a row. Emptying a
// category text also renews the offers below it through the connected signals.
void FoodMaintenanceDialog::ClearFields()
{
    m_name->clear();
    for (int i = 0; i < 3; ++i) {
        m_category[i]->setEditText(QString());
        m_keyword[i]->clear();
    }
    m_guide->clear();
    m_kcal->clear();
    m_amount->clear();
    m_memo->clear();
    m_name->setFocus();
}

// Both numbers are passed on as text, so an empty field can still be told from a typed 0.
FoodForm FoodMaintenanceDialog::Form() const
{
    FoodForm form;
    form.kind = m_kind;
    form.name = m_name->text();
    for (int i = 0; i < 3; ++i) {
        form.category[i] = m_category[i]->currentText();
        form.keyword[i] = m_keyword[i]->text();
    }
    form.guide = m_guide->text();
    form.kcal = m_kcal->text();
    // Left empty for a dish, whatever the disabled field holds.
    form.amount = m_kind == 1 ? m_amount->text() : QString();
    form.memo = m_memo->text();
    return form;
}

// Finds the widget for the field that the store reported; None gives a null pointer, and Register
// then leaves the focus alone.
QWidget *FoodMaintenanceDialog::FieldWidget(FoodField field) const
{
    switch (field) {
    case FoodField::Name: return m_name;
    case FoodField::Category1: return m_category[0];
    case FoodField::Category2: return m_category[1];
    case FoodField::Category3: return m_category[2];
    case FoodField::Keyword1: return m_keyword[0];
    case FoodField::Keyword2: return m_keyword[1];
    case FoodField::Keyword3: return m_keyword[2];
    case FoodField::Guide: return m_guide;
    case FoodField::Kcal: return m_kcal;
    case FoodField::Amount: return m_amount;
    case FoodField::Memo: return m_memo;
    case FoodField::None: break;
    }
    return nullptr;
}

void FoodMaintenanceDialog::Register()
{
    FoodField focus = FoodField::None;
    // On anything but 1 the typed values stay for correction, with the focus on the reported
    // field.
    if (StoreFoodEntry(MessageOwner(), Form(), &focus) != 1) {
        if (QWidget *field = FieldWidget(focus))
            field->setFocus();
        return;
    }
    // By now the entry is stored, so the form is emptied even if the category lists can't be
    // rebuilt; that failure brings a warning and doesn't undo the entry.
    ClearFields();
    WriteResult failure;
    if (!RebuildCategoryLists(&failure))
        ShowOwnerMessage(MessageOwner(), WithWriteReason("分類の一覧を更新できませんでした。", failure), "登録",
                         MsgIcon::Warning);
    m_lists[0] = LoadCategoryList(0);
    m_lists[1] = LoadCategoryList(1);
    // The first box has no level above it whose change would renew it, so it is refilled here. The
    // lower ones are renewed when a text above them changes.
    FillCategoryBox(0);
}

void FoodMaintenanceDialog::FillFromSelectedFood()
{
    const auto food = DecodeFoodRecord(SelectedFood().data(), SelectedFood().size());
    if (!food)
        return;
    // The kind comes first: SetKind picks the category list used below and empties the amount,
    // which would wipe a value set earlier.
    SetKind(food->kind == '1' ? 1 : 0);
    m_name->setText(FromCp932(food->name));
    for (int i = 0; i < 3; ++i) {
        // Choosing the value in its box offers the values under it in the next box.
        const QString value = FromCp932(food->category[i]);
        const int index = m_category[i]->findText(value);
        if (index >= 0)
            m_category[i]->setCurrentIndex(index);
        // Set even after a row was chosen, so that a category missing from the list is shown too.
        // The levels go from top to bottom because each one renews the offers of the next.
        m_category[i]->setEditText(value);
        m_keyword[i]->setText(FromCp932(food->keyword[i]));
    }
    m_guide->setText(FromCp932(food->guide));
    m_memo->setText(FromCp932(food->memo));
    m_kcal->SetNumberText(QString::number(food->kcal));
    if (m_kind == 1)
        m_amount->SetNumber(food->guide_grams, 1);
    m_name->setFocus();
}

void FoodMaintenanceDialog::FieldKeyPressed(QWidget *field, int key, Qt::KeyboardModifiers)
{
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool down = key == Qt::Key_Down;
    const bool up = key == Qt::Key_Up;
    if (!enter && !down && !up)
        return;
    // From here on a category box is treated as its inner edit, so the comparisons below need to
    // know one widget per category.
    for (int i = 0; i < 3; ++i) {
        if (field == m_category[i])
            field = m_categoryEdit[i];
    }
    // From the last number: Enter goes on to the memo, the down arrow registers.
    QWidget *lastNumber = m_kind == 1 ? static_cast<QWidget *>(m_amount) : m_kcal;
    if (field == lastNumber && !up) {
        if (enter)
            m_memo->setFocus();
        else
            Register();
        return;
    }
    // Going up is not the reverse of going down. The first keyword leads straight to the name past
    // the categories, and the memo leads to the last number, which is the calories for a dish and
    // the amount for a material.
    if (up) {
        QWidget *back = nullptr;
        if (field == m_amount)
            back = m_kcal;
        else if (field == m_kcal)
            back = m_guide;
        else if (field == m_guide)
            back = m_keyword[2];
        else if (field == m_keyword[2])
            back = m_keyword[1];
        else if (field == m_keyword[1])
            back = m_keyword[0];
        else if (field == m_keyword[0] || field == m_categoryEdit[0])
            back = m_name;
        else if (field == m_categoryEdit[1])
            back = m_category[0];
        else if (field == m_categoryEdit[2])
            back = m_category[1];
        else if (field == m_memo)
            back = lastNumber;
        if (back)
            back->setFocus();
        return;
    }
    // A dish never moves from the calories to the disabled amount by this list, since that step
    // was handled above.
    const QList<QWidget *> order{m_name, m_categoryEdit[0], m_categoryEdit[1], m_categoryEdit[2], m_keyword[0],
                                 m_keyword[1], m_keyword[2], m_guide, m_kcal, m_amount};
    MoveFieldFocus(order, field, key);
}

bool FoodMaintenanceDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        for (StrEdit *keyword : m_keyword) {
            if (watched == keyword) {
                OpenIme(keyword);
                // Keeps the romaji bit as the user had it and replaces the other mode bits with
                // katakana entry.
                SetImeMode(keyword, (GetImeMode(keyword) & IME_MODE_ROMAN) | kKatakanaMode);
            }
        }
    }
    // The event is passed on, so the field still handles its focus in the usual way.
    return CatalogueDialog::eventFilter(watched, event);
}

void FoodMaintenanceDialog::reject()
{
    // Escape and the cancel button give the same result, -1.
    done(-1);
}
