/*
 * Runs the copy command: it refuses an empty diary, builds the text, hands it to the given
 * clipboard and tells the user the outcome. The clipboard is passed in, so the same path can run
 * without the system's.
 */
#include "wellog/diary/bulk_copy_ui.h"

#include <QClipboard>
#include <QGuiApplication>

#include "platform/text.h"
#include "wellog/diary/bulk_copy.h"

TextClipboard::~TextClipboard() = default;

bool SystemTextClipboard::PutText(const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    clipboard->setText(text);
    return true;
}

int CopyAllRecords(Owner *owner, const DiaryHeader &header, const std::vector<DayRecord> &days, bool systemCheck2,
                   TextClipboard &clipboard)
{
    const char *caption = "まとめてコピー";
    if (days.empty()) {
        ShowOwnerMessage(owner, "コピーするデータがありません。", caption, MsgIcon::Information);
        return 0;
    }
    // The table is built in CP932, while the clipboard takes a QString, hence the conversion back.
    const QString text = FromCp932(BuildBulkCopyText(header, days, systemCheck2));
    if (!clipboard.PutText(text)) {
        ShowOwnerMessage(owner, "コピーに失敗しました。", caption, MsgIcon::Information);
        return 0;
    }
    ShowOwnerMessage(owner, "編集データをコピーしました。\n表計算ソフト等に貼り付ける事ができます。", caption,
                     MsgIcon::Information);
    return 1;
}
