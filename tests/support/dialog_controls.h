#pragma once

#include <QPushButton>
#include <QString>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

// A dialog's control by its object name; a missing control fails the test and gives nullptr.
template <class T = QWidget>
T *Find(const QWidget &dialog, const char *name)
{
    T *found = dialog.findChild<T *>(QString::fromLatin1(name));
    if (!found)
        ADD_FAILURE() << "no control " << name << " in " << dialog.objectName().toStdString();
    return found;
}

// Clicks a button of the dialog with the mouse, as the user does.
inline void Click(const QWidget &dialog, const char *button)
{
    if (auto *b = Find<QPushButton>(dialog, button))
        QTest::mouseClick(b, Qt::LeftButton);
}
