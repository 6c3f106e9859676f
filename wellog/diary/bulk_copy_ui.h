#pragma once

#include <vector>

#include <QString>

#include "platform/owner.h"
#include "wellog/users/diary_file.h"

// The command "記録のまとめてコピー": every day of the open diary as tab-separated text on
// the clipboard.

// Where the text goes: the system clipboard in the program, a recorder in tests.
class TextClipboard
{
public:
    virtual ~TextClipboard();
    // Puts the text on the clipboard as plain text; false when the clipboard refused it.
    virtual bool PutText(const QString &text) = 0;
};

// The application's clipboard.
class SystemTextClipboard : public TextClipboard
{
public:
    bool PutText(const QString &text) override;
};

// Copies all days with the command's messages (caption "まとめてコピー"): 1 when copied,
// 0 when there was nothing to copy or the clipboard failed. The diary is never changed.
int CopyAllRecords(Owner *owner, const DiaryHeader &header, const std::vector<DayRecord> &days, bool systemCheck2,
                   TextClipboard &clipboard);
