// What an interrupted run leaves in the system folder and how a start repairs it.

#include <gtest/gtest.h>

#include <QDir>

#include "platform/text.h"
#include "support/diary_fixture.h"
#include "support/test_env.h"
#include "wellog/users/system_folder_repair.h"
#include "wellog/users/user_diary.h"

namespace {

const char *const kIntro = "データフォルダを点検し、途中で終わっていた作業の跡を次のとおり直しました。\n\n";

QStringList Files(const TestEnv &env)
{
    return QDir(env.SystemDir()).entryList(QDir::Files, QDir::Name);
}

} // namespace

TEST(SystemFolderRepair, OnlyThePatternsOfTheProgramsOwnTemporaryFilesCount)
{
    const struct
    {
        const char *name;
        bool temporary;
    } cases[] = {
        {"12.DAT.q3ZkT0.tmp", true}, {"ﾕｰｻﾞ.DBF.Ab12Cd.tmp", true}, {"ﾕｰｻﾞ.TMP", true},        {"料理食品.TMP", true},  {"ﾕｰｻﾞ.DBF.TMP", true}, {"12.DAT.tmp", true},
        {"5.DAT.a1B2c3", true},     {"分類1.DAT.Zz9x0Q", true}, {"ﾕｰｻﾞ.DBF.000000", true},
        {"5.DAT", false},           {"5.DAT.old", false},    {"5.DAT.damaged", false}, {"5.DAT.damaged2", false},
        {"5.DAT.unlisted", false},  {"wellog.lock", false},  {"メモ.txt.a1B2c3", false}, {"5.DAT.a1B2c", false},
        {"userchk", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.temporary, IsLeftoverTemporaryName(QString::fromUtf8(c.name))) << c.name;
}

TEST(SystemFolderRepair, ASoundFolderIsLeftAloneWithoutAMessage)
{
    TestEnv env;
    WriteUserTable(env, {{0, "ぽこぽこ"}});
    WriteDiary(env, SampleHeader(0, "ぽこぽこ"), {Day("20261201")});
    env.WriteFile("5.DAT.damaged", "kept");
    const QStringList before = Files(env);
    EXPECT_TRUE(InspectSystemFolder().empty());
    ScriptedOwner owner;  // fails on any message
    RepairSystemFolder(&owner);
    EXPECT_EQ(before, Files(env));
}

// Every kind of left-over at once: one message lists what was done, and a second start
// finds nothing more.
TEST(SystemFolderRepair, RowsDiariesAndTemporaryFilesAreRepairedInOneMessage)
{
    TestEnv env;
    WriteUserTable(env, {{0, "ぽこぽこ"}, {3, "山田"}, {6, "佐藤"}});
    WriteDiary(env, SampleHeader(0, "ぽこぽこ"), {});
    WriteDiary(env, SampleHeader(6, "佐藤"), {});
    WriteDiary(env, SampleHeader(7, "鈴木"), {Day("20261201")});      // no row: listed again
    WriteDiary(env, SampleHeader(4, "ぽこぽこ"), {});                   // no row, its name is taken
    env.WriteFile("8.DAT", "not a diary");                              // no row, no header
    env.WriteFile("ﾕｰｻﾞ.TMP", "half a table");
    env.WriteFile("6.DAT.a1B2c3", "half a diary");
    const QByteArray suzuki = env.ReadFile("7.DAT");

    using Kind = FolderFinding::Kind;
    std::vector<std::pair<Kind, QString>> found;
    for (const FolderFinding &f : InspectSystemFolder())
        found.emplace_back(f.kind, f.file);
    EXPECT_EQ((std::vector<std::pair<Kind, QString>>{{Kind::LeftoverTemporary, "6.DAT.a1B2c3"},
                                                     {Kind::LeftoverTemporary, "ﾕｰｻﾞ.TMP"},
                                                     {Kind::RowWithoutDiary, "3.DAT"},
                                                     {Kind::DiaryWithoutRow, "4.DAT"},
                                                     {Kind::DiaryWithoutRow, "7.DAT"},
                                                     {Kind::DiaryWithoutRow, "8.DAT"}}),
              found);

    ScriptedOwner owner;
    owner.Expect(MsgResult::Ok,
                 std::string(kIntro) +
                     "・書込みの途中で残った一時ファイルを2個削除しました。\n"
                     "・「山田」さんのユーザーデータ「3.DAT」が無いため、「山田」さんをユーザーの一覧から外しました。\n"
                     "・ユーザーデータ「4.DAT」はどのユーザーのものか分からないため、「4.DAT.unlisted」という名前で残しました。\n"
                     "・ユーザーの一覧に無かったユーザーデータ「7.DAT」を「鈴木」さんとして一覧に戻しました。\n"
                     "・ユーザーデータ「8.DAT」はどのユーザーのものか分からないため、「8.DAT.unlisted」という名前で残しました。",
                 "データの点検");
    RepairSystemFolder(&owner);
    EXPECT_TRUE(owner.AllAnswered());
    EXPECT_EQ((std::vector<std::string>{"0:ぽこぽこ", "6:佐藤", "7:鈴木"}), UserNames());
    EXPECT_EQ(QStringList({"0.DAT", "4.DAT.unlisted", "6.DAT", "7.DAT", "8.DAT.unlisted", "ﾕｰｻﾞ.DBF"}), Files(env));
    EXPECT_EQ(suzuki, env.ReadFile("7.DAT"));
    EXPECT_EQ(QByteArray("not a diary"), env.ReadFile("8.DAT.unlisted"));

    EXPECT_TRUE(InspectSystemFolder().empty());
    RepairSystemFolder(&owner);
    EXPECT_EQ(1u, owner.shown().size());
}

// A save that wrote its copy whole but never renamed it, over a diary that is gone: the
// copy is the diary, and the user keeps his row.
TEST(SystemFolderRepair, AWholeCopyOfAMissingDiaryTakesItsPlace)
{
    TestEnv env;
    WriteUserTable(env, {{5, "山田"}});
    const QByteArray diary = EncodeDiaryFile(SampleHeader(5, "山田"), {Day("20261201")});
    env.WriteFile("5.DAT.q3ZkT0.tmp", diary);
    env.WriteFile("6.DAT.tmp", diary.left(300));  // cut short: only removed
    ScriptedOwner owner;
    owner.Expect(MsgResult::Ok,
                 std::string(kIntro) +
                     "・ユーザーデータ「5.DAT」が無かったため、書き終えていた一時ファイル「5.DAT.q3ZkT0.tmp」を「5.DAT」に戻しました。\n"
                     "・書込みの途中で残った一時ファイルを1個削除しました。");
    RepairSystemFolder(&owner);
    EXPECT_EQ(diary, env.ReadFile("5.DAT"));
    EXPECT_EQ((std::vector<std::string>{"5:山田"}), UserNames());
    EXPECT_EQ(QStringList({"5.DAT", "ﾕｰｻﾞ.DBF"}), Files(env));
}

// A table that cannot be read is never written to: rows and diaries wait for it.
TEST(SystemFolderRepair, AnUnreadableUserTableIsNotTouched)
{
    TestEnv env;
    env.WriteFile("ﾕｰｻﾞ.DBF", "damaged");
    WriteDiary(env, SampleHeader(7, "鈴木"), {});
    EXPECT_TRUE(InspectSystemFolder().empty());
    ScriptedOwner owner;
    RepairSystemFolder(&owner);
    EXPECT_EQ(QByteArray("damaged"), env.ReadFile("ﾕｰｻﾞ.DBF"));
    EXPECT_TRUE(env.Exists("7.DAT"));
}
