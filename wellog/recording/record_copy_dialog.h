#pragma once

#include <optional>

#include <QDialog>

#include "platform/owner.h"
#include "wellog/recording/record_clipboard.h"

class QCheckBox;

// The clipboard format that carries the whole block (text, marker and day record) for this
// program; other programs read the plain text beside it.
inline constexpr char kDayRecordMimeType[] = "application/x-wellog-day-record";

void RegisterRecordCopyDialog();

// "IDD_COPY_EDIT": which of the nine items a copy or paste takes, kept in "COPYITEM%d".
class RecordCopyDialog : public QDialog
{
    Q_OBJECT
public:
    explicit RecordCopyDialog(QWidget *parent);
    QCheckBox *Box(int n) const { return m_boxes[n - 1]; }

private:
    QCheckBox *m_boxes[kRecordItemCount] = {};
};

// Runs "IDD_COPY_EDIT" and places the chosen items of source (its measurements as the day
// dialog shows them) on the clipboard. 1 when copied, 0 when cancelled or failed.
int CopyRecord(QWidget *parent, Owner *owner, const DayRecord &source, bool diaryIsPlaceholder);

// Reads a copied record from the clipboard, asks, and applies the chosen items to edited.
// None when nothing was pasted (no record, refused, or the question answered No).
std::optional<PasteFields> PasteRecord(QWidget *parent, Owner *owner, DayRecord &edited);
