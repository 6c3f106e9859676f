#pragma once

#include <cstdint>
#include <memory>

#include <QDialog>

#include "controls/edit_controls.h"
#include "platform/owner.h"

class BmpDraw;
class QGridLayout;
class QHBoxLayout;
class QSpinBox;
class QVBoxLayout;
class NumEdit;
class StrEdit;
class TimeEdit;

// The ground of the meal and exercise entry dialogs. One item of the day being edited is
// entered new (parameter 0) or amended (its 1-based index): the fields stand in a grid in
// the form column, "入力", "ｷｬﾝｾﾙ" and "ヘルプ" below them and the item's animation on the
// right. Enter in the memo enters the item, Enter elsewhere never closes the dialog, and
// messages go to the owner of the day dialog above.
class ItemEntryDialog : public QDialog, public FieldKeyHandler
{
    Q_OBJECT
public:
    virtual void Enter() = 0;
    void FieldKeyPressed(QWidget *field, int key, Qt::KeyboardModifiers modifiers) override;

protected:
    // itemCount: the items of the day in the dialog's list, to tell an amendment.
    ItemEntryDialog(QWidget *parent, int itemCount, std::intptr_t param);
    ~ItemEntryDialog() override;

    // The fields in their keyboard order.
    virtual QList<QWidget *> FocusOrder() const = 0;
    Owner *MessageOwner() const;
    void keyPressEvent(QKeyEvent *event) override;

    // Rows of the grid, each with its label in column 0. The hand-written name ("name")
    // and the memo ("memo", at most 40 bytes) span columns 1..columns.
    StrEdit *AddNameRow(const char *label, int columns);
    StrEdit *AddMemoRow(const char *label, int columns);
    StrEdit *AddTextRow(const char *label, const char *objectName, int columns);
    // A number field with its spin (none when high is 0) and its unit.
    NumEdit *AddNumberRow(const char *label, const char *objectName, int integers, int decimals, int high,
                          const char *unit, QSpinBox *&spin);
    // A time field and its spin over 0..1440 minutes, not yet placed.
    TimeEdit *MakeTimeField(const char *objectName, QSpinBox *&spin);
    // The entry buttons under the form; cancelling closes with cancelResult.
    void AddEntryButtons(const QString &helpTopic, int cancelResult);
    // The item's animation beside the form, showing its first picture.
    void PlaceAnimation(BmpDraw *animation);
    // The name and the memo take Japanese input.
    void PrepareTextFields();

    int m_amend = -1;  // the 0-based item amended, or -1 for a new item
    bool m_updating = false;
    QHBoxLayout *m_top = nullptr;
    QVBoxLayout *m_form = nullptr;
    QGridLayout *m_grid = nullptr;
    int m_row = 0;  // the next row of the grid
    StrEdit *m_name = nullptr;
    StrEdit *m_memo = nullptr;
    BmpDraw *m_animation = nullptr;

private:
    mutable std::unique_ptr<Owner> m_fallbackOwner;
};
