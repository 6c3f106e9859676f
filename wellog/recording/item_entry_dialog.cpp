/*
 * Common frame of the item entry dialogs: it decides between a new and an amended item, supplies
 * the layouts and builds labelled rows, while a derived class adds the rows it needs and
 * implements Enter and FocusOrder. The row builders share m_row and m_grid, so the order of calls
 * is the order on screen. Keys in the fields either enter the item or move the focus along
 * FocusOrder.
 */
#include "wellog/recording/item_entry_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include "controls/field_spin.h"
#include "controls/picture_controls.h"
#include "wellog/recording/entry_support_ui.h"

ItemEntryDialog::ItemEntryDialog(QWidget *parent, int itemCount, std::intptr_t param) : QDialog(parent)
{
    // An index outside the day's items leaves m_amend at -1, a new item.
    if (param >= 1 && param <= itemCount)
        m_amend = int(param) - 1;
    m_top = new QHBoxLayout(this);
    m_form = new QVBoxLayout;
    m_top->addLayout(m_form, 1);
    // The grid is not in the form yet; the derived class adds it, and can put a line above it
    // first.
    m_grid = new QGridLayout;
}

ItemEntryDialog::~ItemEntryDialog() = default;

Owner *ItemEntryDialog::MessageOwner() const
{
    return EntryMessageOwner(const_cast<ItemEntryDialog *>(this), m_fallbackOwner);
}

StrEdit *ItemEntryDialog::AddTextRow(const char *label, const char *objectName, int columns)
{
    auto *field = new StrEdit(this);
    field->setObjectName(QLatin1String(objectName));
    m_grid->addWidget(new QLabel(QString::fromUtf8(label), this), m_row, 0);
    m_grid->addWidget(field, m_row++, 1, 1, columns);
    return field;
}

StrEdit *ItemEntryDialog::AddNameRow(const char *label, int columns)
{
    m_name = AddTextRow(label, "name", columns);
    m_name->setMinimumWidth(260);
    return m_name;
}

StrEdit *ItemEntryDialog::AddMemoRow(const char *label, int columns)
{
    m_memo = AddTextRow(label, "memo", columns);
    m_memo->SetByteLimit(40);
    return m_memo;
}

NumEdit *ItemEntryDialog::AddNumberRow(const char *label, const char *objectName, int integers, int decimals,
                                       int high, const char *unit, QSpinBox *&spin)
{
    auto *field = new NumEdit(this);
    field->setObjectName(QLatin1String(objectName));
    field->SetFormat(integers, decimals);
    m_grid->addWidget(new QLabel(QString::fromUtf8(label), this), m_row, 0);
    m_grid->addWidget(field, m_row, 1);
    // With high at 0 the spin argument is left untouched, so the caller's pointer must already
    // hold a sensible value.
    if (high > 0) {
        spin = MakeFieldSpin(this, 0, high);
        m_grid->addWidget(spin, m_row, 2);
    }
    if (unit[0])
        m_grid->addWidget(new QLabel(QString::fromUtf8(unit), this), m_row, 3);
    ++m_row;
    return field;
}

TimeEdit *ItemEntryDialog::MakeTimeField(const char *objectName, QSpinBox *&spin)
{
    auto *field = new TimeEdit(this);
    field->setObjectName(QLatin1String(objectName));
    spin = MakeFieldSpin(this, 0, 1440);
    return field;
}

void ItemEntryDialog::AddEntryButtons(const QString &helpTopic, int cancelResult)
{
    // Call this after the grid was added to the form, or the buttons would stand above the fields.
    m_form->addLayout(MakeEntryButtons(this, helpTopic, [this] { Enter(); }, cancelResult));
}

void ItemEntryDialog::PlaceAnimation(BmpDraw *animation)
{
    m_animation = animation;
    m_top->addWidget(m_animation, 0, Qt::AlignTop);
}

void ItemEntryDialog::PrepareTextFields()
{
    // The memo row must exist by now; the name row is optional.
    PrepareJapaneseInput(m_memo);
    if (m_name)
        PrepareJapaneseInput(m_name);
}

void ItemEntryDialog::FieldKeyPressed(QWidget *field, int key, Qt::KeyboardModifiers)
{
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (field == m_memo && enter) {
        Enter();
        return;
    }
    // Down is swallowed in the memo, so it does not move the focus.
    if (field == m_memo && key == Qt::Key_Down)
        return;
    MoveFieldFocus(FocusOrder(), field, key);
}

void ItemEntryDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Accepting the key here keeps it from QDialog, which would press a default button.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
