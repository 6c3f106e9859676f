#include "wellog/recording/entry_support_ui.h"

#include <QSignalBlocker>
#include <QSpinBox>

#include "wellog/recording/day_record_dialog.h"
#include "wellog/resources/pictures_renderer.h"
#include "wellog/users/diary_set.h"

DayRecordDialog *EnclosingDayDialog(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *dialog = qobject_cast<DayRecordDialog *>(w))
            return dialog;
    }
    return nullptr;
}

DayRecord &DayBeingEdited(QWidget *widget)
{
    DayRecordDialog *dialog = EnclosingDayDialog(widget);
    return dialog ? dialog->EditedDay() : Diary().EditedDay();
}

Owner *DayDialogOwner(QWidget *widget)
{
    DayRecordDialog *dialog = EnclosingDayDialog(widget);
    return dialog ? dialog->MessageOwner() : nullptr;
}

void DayItemsChanged(QWidget *widget, int selectIndex)
{
    if (DayRecordDialog *dialog = EnclosingDayDialog(widget))
        dialog->ItemsChanged(selectIndex);
}

QSpinBox *MakeFieldSpin(QWidget *parent, int low, int high)
{
    auto *spin = new QSpinBox(parent);
    spin->setRange(low, high);
    spin->setFocusPolicy(Qt::NoFocus);
    spin->setFixedWidth(18);
    spin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    spin->setKeyboardTracking(false);
    return spin;
}

void SetFieldSpin(QSpinBox *spin, int position)
{
    const QSignalBlocker block(spin);
    spin->setValue(position);
}

std::string TrimmedBytes(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

QString MascotName()
{
    const QString name = CharacterResourceName(Diary().Header().mascot);
    return name.isEmpty() ? QStringLiteral("POCO") : name;
}
