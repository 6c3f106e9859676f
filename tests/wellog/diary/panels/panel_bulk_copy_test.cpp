// The command that copies all days to the clipboard, with its messages.

#include <gtest/gtest.h>

#include "support/panel_fixture.h"
#include "support/test_env.h"
#include "wellog/diary/bulk_copy_ui.h"

namespace {

// Runs the copy-all command without a real clipboard or message box. This clipboard keeps each
// text it is given, even when it reports failure, and ScriptedOwner supplies the replies. An
// expected message is queued with Expect before CopyAllRecords runs, and AllAnswered confirms
// afterwards that it was shown.
class RecordingClipboard : public TextClipboard
{
public:
    bool PutText(const QString &text) override
    {
        puts.push_back(text);
        return works;
    }
    std::vector<QString> puts;
    bool works = true;
};

TEST(PanelBulkCopy, CopiesTheDaysAndSaysSo)
{
    TestEnv env;
    const DiaryHeader header = PanelHeader();
    std::vector<DayRecord> days = {PanelDay("20260410", 65.2), PanelDay("20260411", 65.0)};
    // 450 minutes are 7 hours 30, looked for below as 07:30.
    days[0].sleep_min = 450;
    RecordingClipboard clipboard;
    ScriptedOwner owner;
    owner.Expect(MsgResult::Ok, "編集データをコピーしました。\n表計算ソフト等に貼り付ける事ができます。", "まとめてコピー");
    // The result tells success and is no count of days: two days give 1.
    EXPECT_EQ(CopyAllRecords(&owner, header, days, false, clipboard), 1);
    ASSERT_EQ(clipboard.puts.size(), 1u);
    const QStringList lines = clipboard.puts[0].split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // The heading row plus one row for each of the two days; SkipEmptyParts drops an empty piece
    // after a closing line break.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith(QString::fromUtf8("日付\t体重(kg)")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("2026/04/10\t65.2\t0.0\t")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("\t07:30\t")));
    EXPECT_TRUE(owner.AllAnswered());
    EXPECT_EQ(owner.shown()[0].message.icon, MsgIcon::Information);
}

TEST(PanelBulkCopy, NothingToCopyOrAFailingClipboard)
{
    TestEnv env;
    const DiaryHeader header = PanelHeader();
    RecordingClipboard clipboard;
    ScriptedOwner owner;
    owner.Expect(MsgResult::Ok, "コピーするデータがありません。", "まとめてコピー");
    EXPECT_EQ(CopyAllRecords(&owner, header, {}, false, clipboard), 0);
    EXPECT_TRUE(clipboard.puts.empty());  // the clipboard is left alone

    clipboard.works = false;
    owner.Expect(MsgResult::Ok, "コピーに失敗しました。", "まとめてコピー");
    // A day is passed here because an empty list would end with the other message before the
    // clipboard is tried.
    EXPECT_EQ(CopyAllRecords(&owner, header, {PanelDay("20260410", 65.0)}, false, clipboard), 0);
    EXPECT_TRUE(owner.AllAnswered());
    EXPECT_EQ(owner.shown().size(), 2u);
}

}  // namespace
