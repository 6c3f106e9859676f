/*
 * Lets the user choose which items of a day to copy, puts them on the clipboard, and pastes them
 * into another day. The dialog returns only a result code; the choice itself travels through the
 * user settings, which the dialog writes before closing and CopyRecord reads afterwards.
 * PasteRecord reads the same settings, asks for confirmation and applies the record to the edited
 * day.
 */
#include "wellog/recording/record_copy_dialog.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/dialogs.h"
#include "controls/edit_controls.h"
#include "platform/text.h"
#include "wellog/resources/help_web_ui.h"
#include "wellog/users/diary_set.h"
#include "wellog/resources/dialog_names.h"

void RegisterRecordCopyDialog()
{
    RegisterDialog(dialog_name::IDD_COPY_EDIT, [](QWidget *owner, std::intptr_t) { return new RecordCopyDialog(owner); });
}

RecordCopyDialog::RecordCopyDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(dialog_name::IDD_COPY_EDIT);
    setWindowTitle(QStringLiteral("記録のコピー"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    // The captions must stay in the order of the record items, because they are picked by
    // CopyIndex.
    const char *texts[] = {"体　　重", "体脂肪率", "体　　温", "体　　調", "睡眠時間", "歩　　数", "食事の記録", "運動の記録", "日　　記"};
    const CopySelection stored = ReadCopySelection();
    const DiaryHeader &header = Diary().Header();
    for (RecordItem item : kRecordItems) {
        const int i = int(CopyIndex(item));
        auto *box = new QCheckBox(QString::fromUtf8(texts[i]), this);
        box->setObjectName(QStringLiteral("COPYITEM%1").arg(int(item)));
        // An item switched off in the diary is shown unchecked and greyed, whatever was stored.
        // Pressing copy then stores it as not chosen.
        const bool enabled = header.ItemEnabled(item);
        box->setEnabled(enabled);
        box->setChecked(enabled && Chosen(stored, item));
        // Fills column by column with five rows: indexes 0 to 4 go left and 5 to 8 right, so index
        // 8 lands in row 3 of the second column.
        grid->addWidget(box, i % 5, i / 5);
        m_boxes[i] = box;
    }
    auto *note = new QLabel(QStringLiteral("コピーした記録は、他の日の記録や表計算ソフトに貼付けることができます。"), this);
    note->setWordWrap(true);
    layout->addWidget(note);
    auto *buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    auto *copy = new Button2(QStringLiteral("コピー"), this);
    copy->setObjectName(QStringLiteral("copy"));
    auto *cancel = new Button2(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    auto *help = new Button2(QStringLiteral("ヘルプ"), this);
    help->setObjectName(QStringLiteral("help"));
    buttons->addStretch(1);
    for (QPushButton *b : {static_cast<QPushButton *>(copy), static_cast<QPushButton *>(cancel), static_cast<QPushButton *>(help)}) {
        // In a QDialog, an auto-default button becomes the default when it gets the focus. Turning
        // this off keeps the Enter key on the copy button set below.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    copy->setDefault(true);
    connect(copy, &QPushButton::clicked, this, [this] {
        CopySelection selection{};
        for (std::size_t i = 0; i < selection.size(); ++i)
            selection[i] = m_boxes[i]->isEnabled() && m_boxes[i]->isChecked();
        // Must happen before done(1), since CopyRecord reads the choice back from the settings as
        // soon as the dialog returns.
        WriteCopySelection(selection);
        done(1);
    });
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });
    connect(help, &QPushButton::clicked, this, [this] { ShowHelpTopic(this, QStringLiteral("guide/copy_paste")); });
}

int CopyRecord(QWidget *parent, Owner *owner, const DayRecord &source, bool diaryIsPlaceholder)
{
    if (CreateModalDialog(parent, dialog_name::IDD_COPY_EDIT) != 1)
        return 0;
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard) {
        ShowOwnerMessage(owner, "コピーに失敗しました。", "コピー", MsgIcon::Warning);
        return 0;
    }
    // The choice is filtered through the diary's header once more, so an item that is switched off
    // cannot enter the block even if its setting says "1".
    const QByteArray block =
        BuildClipboardBlock(source, AllowedCopySelection(ReadCopySelection(), Diary().Header()), diaryIsPlaceholder);
    // Other programs take the text before the block's terminator; this program takes the block.
    const qsizetype end = block.indexOf('\0');
    // The clipboard takes ownership of this object in setMimeData, so it is not deleted here.
    auto *data = new QMimeData;
    data->setText(FromCp932(std::string_view(block.constData(), std::size_t(end < 0 ? block.size() : end))));
    data->setData(QLatin1String(kDayRecordMimeType), block);
    clipboard->setMimeData(data);
    return 1;
}

// Returns nothing when the clipboard is unavailable, holds no usable record, or the user declines;
// in each case edited is left as it was.
std::optional<PasteFields> PasteRecord(QWidget *, Owner *owner, DayRecord &edited)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard) {
        ShowOwnerMessage(owner, "貼り付けに失敗しました。", "貼付け", MsgIcon::Warning);
        return std::nullopt;
    }
    // The pointer belongs to the clipboard and may be null, so it is tested and used at once
    // instead of being kept.
    const QMimeData *data = clipboard->mimeData();
    std::optional<DayRecord> copied;
    // Only the program's own format is read; plain text from elsewhere leads to the message that
    // there is no record to paste.
    if (data && data->hasFormat(QLatin1String(kDayRecordMimeType)))
        copied = ReadClipboardBlock(data->data(QLatin1String(kDayRecordMimeType)));
    if (!copied) {
        ShowOwnerMessage(owner, NoRecordToPasteMessage().toStdString(), "貼付け", MsgIcon::Information);
        return std::nullopt;
    }
    // The question names the copied day's date, so it can be asked only after the block has been
    // decoded.
    if (!AskOwner(owner, PasteQuestion(*copied).toStdString(), "貼付けの確認", MsgIcon::Question))
        return std::nullopt;
    // The block does not say which items were chosen when it was made. The settings as they stand
    // now decide what is pasted, without the header filter used for copying.
    return ApplyPaste(*copied, ReadCopySelection(), edited);
}
