#pragma once

#include <functional>
#include <memory>
#include <string>

#include <QString>

#include "platform/owner.h"
#include "wellog/users/diary_file.h"

class DayRecordDialog;
class QDialog;
class QHBoxLayout;
class QWidget;
class TimeEdit;

// What the meal and exercise entry dialogs share with the day record dialog that opens them.

// The day record dialog above a widget, or null when it was opened on its own.
DayRecordDialog *EnclosingDayDialog(QWidget *widget);
// The day being edited (the diary set's edited day when no day dialog is above).
DayRecord &DayBeingEdited(QWidget *widget);
// The message owner of the day dialog above, or null (a fallback owner is the caller's).
Owner *DayDialogOwner(QWidget *widget);
// The day dialog's owner, else one made for dialog and kept in fallback.
Owner *EntryMessageOwner(QWidget *dialog, std::unique_ptr<Owner> &fallback);
// The "入力", "ｷｬﾝｾﾙ" and "ヘルプ" row of an entry dialog; cancelling closes with cancelResult.
QHBoxLayout *MakeEntryButtons(QDialog *dialog, const QString &helpTopic, std::function<void()> enter,
                              int cancelResult);
// After an item was stored: the day dialog redraws its list and totals with the item selected.
void DayItemsChanged(QWidget *widget, int selectIndex);

// Shows minutes in a time field; its text stays selected only while it has the focus, so an
// unfocused field never shows a selection.
void ShowMinutes(TimeEdit *field, int minutes);

// The text with its trailing spaces cut.
std::string TrimmedBytes(std::string text);
// The mascot's name in picture keys ("POCO" when unknown).
QString MascotName();
