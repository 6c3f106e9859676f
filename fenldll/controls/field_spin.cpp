/*
 * Builds a narrow spin box that takes no focus from the field, and sets its value with signals
 * blocked, so listeners are not called.
 */
#include "controls/field_spin.h"

#include <QSignalBlocker>
#include <QSpinBox>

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
