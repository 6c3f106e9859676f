// The user table and the open diary: numbers, load, save, register, store and delete,
// and what happens to damaged and unwritable files.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

#include <QDate>
#include <QDir>
#include <QFile>

#include "platform/text.h"
#include "support/diary_fixture.h"
#include "support/file_fault_cases.h"
#include "support/test_env.h"
#include "wellog/users/seasonal_marks.h"
#include "wellog/users/user_diary.h"

namespace {

// The read message is only passed to find(), so a plain pointer will do. The write message is a
// std::string because the tests append a reason to it with +, which two string literals cannot do.
const char *const kReadFailed = "ユーザーデータ(*.DAT)の読み込みに失敗しました。";
const std::string kWriteFailed = "ユーザーデータ(*.DAT)の書込みに失敗しました。";

// count days from 2026-11-01 on.
std::vector<DayRecord> Days(int count)
{
    // Keys run on across the month end, with each day 0.1 lighter than the one before: Days(33)
    // starts at 20261101 with 70.0 and ends at 20261203 with 66.8. The result is in date order and
    // has no duplicate dates.
    std::vector<DayRecord> days;
    for (int i = 0; i < count; ++i) {
        // The named byte array has to outlive the call to Day, because constData() points into it.
        const QByteArray key = QDate(2026, 11, 1).addDays(i).toString("yyyyMMdd").toLatin1();
        days.push_back(Day(key.constData(), 70.0 - i * 0.1));
    }
    return days;
}

} // namespace

TEST(UserTable, ANewUserGetsTheLowestFreeNumber)
{
    TestEnv env;
    WriteUserTable(env, {});
    EXPECT_EQ(0, ChooseUserNumber());
    // The answer is the first gap and not one more than the highest number: with 0 and 2 taken it
    // is 1. Row order does not matter either, since 1 followed by 0 gives 2, and a table without
    // gaps gives the next number.
    WriteUserTable(env, {{0, "a"}, {2, "b"}});
    EXPECT_EQ(1, ChooseUserNumber());
    WriteUserTable(env, {{1, "a"}, {0, "b"}});
    EXPECT_EQ(2, ChooseUserNumber());
    WriteUserTable(env, {{0, "a"}, {1, "b"}, {2, "c"}});
    EXPECT_EQ(3, ChooseUserNumber());
}

// Fixture with two listed users of whom one has a diary. Row 0 is user 3, who has no 3.DAT, and
// row 1 is user 5, whose 5.DAT holds two days. LoadUser takes the row and not the user number, so
// LoadUser(&owner, set, 1) opens 5.DAT.
class UserDiary : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WriteUserTable(env, {{3, "ぽこぽこ"}, {5, "山田"}});
        WriteDiary(env, SampleHeader(5, "山田"), {Day("20261201", 70.0), Day("20261203", 69.0)});
    }

    TestEnv env;
    ScriptedOwner owner;
    DiarySet set;
};

TEST_F(UserDiary, LoadCountsTheOpeningAndSaveWritesTheSameFile)
{
    ASSERT_TRUE(LoadUser(&owner, set, 1));
    EXPECT_TRUE(set.IsOpen());
    EXPECT_EQ(2, set.DayCount());
    // The selection starts on the last day, index 1 of two. A diary without days gives 0, as the
    // test of the empty diary shows.
    EXPECT_EQ(1, set.InitialSelection());
    // Loading raises the count in memory from 0 to 1, and the file gets it with the next save.
    // That is why the second load further down arrives at 2 although two saves lie between.
    EXPECT_EQ(1, set.Header().open_count);
    EXPECT_EQ(QStringLiteral("山田 - ウェルログ 2007 「がんばる」"), FrameTitle(set.Header()));

    ASSERT_TRUE(SaveUser(&owner, set));
    ASSERT_TRUE(SaveUser(&owner, set));  // saving does not count
    DiaryHeader expected = SampleHeader(5, "山田");
    expected.open_count = 1;
    // Comparing whole files shows that the opening count is the one thing a load and save changes;
    // the other header fields and both days come back byte for byte.
    EXPECT_EQ(EncodeDiaryFile(expected, {Day("20261201", 70.0), Day("20261203", 69.0)}), env.ReadFile("5.DAT"));
    ASSERT_TRUE(LoadUser(&owner, set, 1));
    EXPECT_EQ(2, set.Header().open_count);
    EXPECT_TRUE(owner.shown().empty());
}

// A diary is written when its bytes would change or the file is no longer the one last read
// or written, and otherwise left alone: the exit's second save writes nothing.
TEST_F(UserDiary, OnlyAChangedDiaryIsWritten)
{
    // A written file is put in place by a rename, so counting the rename steps counts the
    // completed writes.
    const auto writes = [] { return FileStepCalls(FileStep::Rename); };
    // The counts expected below are absolute, so counting has to start from zero here.
    DisarmFileFaults();
    ASSERT_TRUE(LoadUser(&owner, set, 1));
    ASSERT_TRUE(SaveUser(&owner, set));
    EXPECT_EQ(1, writes()) << "the opening count changed";
    ASSERT_TRUE(SaveUser(&owner, set));
    EXPECT_EQ(1, writes()) << "nothing changed since";

    set.Days()[0].weight = 68.0;
    ASSERT_TRUE(SaveUser(&owner, set));
    EXPECT_EQ(2, writes());
    set.Header().age = 41;
    ASSERT_TRUE(SaveUser(&owner, set));
    EXPECT_EQ(3, writes());

    // The file replaced behind the program's back gets the diary again.
    const QByteArray saved = env.ReadFile("5.DAT");
    // The diary in memory has not changed since the last save, so just the exchanged file can
    // cause this write. The replacement holds no days, which makes it plain whose bytes are there
    // afterwards.
    QFile::remove(env.Path("5.DAT"));
    env.WriteFile("5.DAT", EncodeDiaryFile(SampleHeader(5, "山田"), {}));
    ASSERT_TRUE(SaveUser(&owner, set));
    EXPECT_EQ(4, writes());
    EXPECT_EQ(saved, env.ReadFile("5.DAT"));

    // A sound diary read and saved back unchanged is not written; a damaged one is.
    DiarySet again;
    ASSERT_TRUE(LoadUser(&owner, again, 1));
    // Loading raised the count to 2. Setting it back to the stored 1 makes the encoded diary equal
    // to the file, so the save finds nothing to write.
    again.Header().open_count = set.Header().open_count;
    ASSERT_TRUE(SaveUser(&owner, again));
    EXPECT_EQ(4, writes());
    QByteArray damaged = saved;
    // Two stray bytes after the last day make the file count as damaged while both days stay
    // readable. The save can therefore restore exactly the bytes in saved.
    damaged.append("xx");
    env.WriteFile("5.DAT", damaged);
    owner.SetLenient(true);
    ASSERT_TRUE(LoadUser(&owner, again, 1));  // keeps the original beside it
    again.Header().open_count = set.Header().open_count;
    // The load of a damaged diary makes a copy of it, which may itself pass through the file
    // layer, so the count is taken afresh and just the save is measured.
    const int beforeSave = writes();
    ASSERT_TRUE(SaveUser(&owner, again));
    EXPECT_EQ(beforeSave + 1, writes());
    EXPECT_EQ(saved, env.ReadFile("5.DAT"));
}

TEST_F(UserDiary, AnEmptyDiaryLoadsAndSavesAsItsHeader)
{
    WriteDiary(env, SampleHeader(5, "山田"), {});
    ASSERT_TRUE(LoadUser(&owner, set, 1));
    EXPECT_EQ(0, set.InitialSelection());
    ASSERT_TRUE(SaveUser(&owner, set));
    // 251 bytes is the header alone; each day adds 15282 bytes to it.
    EXPECT_EQ(251, env.ReadFile("5.DAT").size());
}

TEST_F(UserDiary, PasswordsOfFourBytesOrMoreAreAsked)
{
    int asked = 0;
    // Makes a password check that counts its calls and gives a fixed answer. The counter is
    // captured by reference, so the checks made here share it.
    auto check = [&asked](bool answer) {
        return [&asked, answer](const DiaryHeader &) {
            ++asked;
            return answer;
        };
    };
    DiaryHeader h = SampleHeader(5, "山田");
    SetFieldBytes(h.password, "abc");
    WriteDiary(env, h, {});
    // The check would refuse, yet the diary opens: a password of three bytes is treated as none,
    // and the check is not called.
    EXPECT_TRUE(LoadUser(&owner, set, 1, check(false)));
    EXPECT_EQ(0, asked);

    SetFieldBytes(h.password, "abcd");
    WriteDiary(env, h, {});
    // A new set is needed because the load above left set open, and IsOpen() must show that a
    // refused password opens nothing.
    DiarySet other;
    EXPECT_FALSE(LoadUser(&owner, other, 1, check(false)));
    EXPECT_EQ(1, asked);
    EXPECT_FALSE(other.IsOpen());
    EXPECT_TRUE(LoadUser(&owner, other, 1, check(true)));
}

TEST_F(UserDiary, AMissingOrForeignDiaryLeavesTheOpenUserAsHeWas)
{
    ASSERT_TRUE(LoadUser(&owner, set, 1));
    owner.Expect(MsgResult::Ok);
    // Both failures hit row 0 while user 5 is open. A load must not touch the set before the new
    // diary has been accepted, or the open user would be lost with it.
    EXPECT_FALSE(LoadUser(&owner, set, 0));  // 3.DAT does not exist
    EXPECT_EQ("ユーザーデータの読み込みに失敗しました。", owner.shown().back().message.text);
    env.WriteFile("3.DAT", "not a diary at all");
    owner.Expect(MsgResult::Ok);
    EXPECT_FALSE(LoadUser(&owner, set, 0));
    // Finding the text at position 0 means the message begins with it; more text may follow. The
    // missing file above has a shorter message of its own, compared in full.
    EXPECT_EQ(0u, owner.shown().back().message.text.find(kReadFailed));
    EXPECT_EQ(5, set.Header().user_number);
    EXPECT_EQ(2, set.DayCount());
    EXPECT_EQ(QByteArray("not a diary at all"), env.ReadFile("3.DAT"));
}

TEST_F(UserDiary, ADamagedDiaryOpensOnlyWhenAskedAndKeepsItsOriginalBytes)
{
    QByteArray damaged = env.ReadFile("5.DAT");
    // The file shrinks from 251 + 2 * 15282 to ten bytes less, so the first day is still whole and
    // the second is not.
    damaged.chop(10);  // the second day is cut short
    env.WriteFile("5.DAT", damaged);

    // Declining must leave no trace: the set stays closed, the file keeps its bytes and no copy is
    // made. The copy belongs to the answer Yes.
    owner.Expect(MsgResult::No);
    EXPECT_FALSE(LoadUser(&owner, set, 1));
    EXPECT_FALSE(set.IsOpen());
    EXPECT_EQ(damaged, env.ReadFile("5.DAT"));
    EXPECT_FALSE(env.Exists("5.DAT.damaged"));

    owner.Expect(MsgResult::Yes).Expect(MsgResult::Ok);
    ASSERT_TRUE(LoadUser(&owner, set, 1));
    // Index 0 is the question declined above, so index 1 is the question of this second load. It
    // tells how many days can be read, here one.
    EXPECT_NE(std::string::npos, owner.shown()[1].message.text.find("1日分"));
    EXPECT_EQ(1, set.DayCount());
    EXPECT_EQ(damaged, env.ReadFile("5.DAT.damaged"));
    ASSERT_TRUE(SaveUser(&owner, set));
    // The save writes the header and the one whole day, 15533 bytes. From then on the cut-off day
    // exists just in the copy, which the save must leave alone.
    EXPECT_EQ(251 + 15282, env.ReadFile("5.DAT").size());
    EXPECT_EQ(damaged, env.ReadFile("5.DAT.damaged"));

    // A second damage keeps its own copy beside the first.
    env.WriteFile("5.DAT", damaged);
    owner.Expect(MsgResult::Yes).Expect(MsgResult::Ok);
    ASSERT_TRUE(LoadUser(&owner, set, 1));
    // The name 5.DAT.damaged is taken by the first copy, so the next one gets a number instead of
    // overwriting it.
    EXPECT_TRUE(env.Exists("5.DAT.damaged2"));
}

TEST_F(UserDiary, ValuesNoDialogCouldStoreAskTheDamagedDiaryQuestionAndOpenReset)
{
    // One kind of damage per case. damage changes the header or the second day before encoding,
    // days is the number of days that should survive, and reset checks the repaired value in the
    // opened set.
    struct Case
    {
        const char *what;
        std::function<void(DiaryHeader &, DayRecord &)> damage;
        int days;
        std::function<bool(const DiarySet &)> reset;
    };
    // A day whose date does not exist has no place in the diary and is dropped, leaving one day.
    // The other bad values are replaced by a default, so both days remain: weight becomes 0.0, the
    // mascot 0, the diet period 365 and the user number that of the opened row.
    const std::vector<Case> cases = {
        {"31 February", [](DiaryHeader &, DayRecord &d) { d.SetDateKey(2027, 2, 31); }, 1,
         [](const DiarySet &s) { return s.Days()[0].DateKey() == "20261201"; }},
        {"weight not a number", [](DiaryHeader &, DayRecord &d) { d.weight = std::nan(""); }, 2,
         [](const DiarySet &s) { return s.Days()[1].weight == 0.0; }},
        {"mascot 200", [](DiaryHeader &h, DayRecord &) { h.mascot = 200; }, 2,
         [](const DiarySet &s) { return s.Header().mascot == 0; }},
        {"diet period 0", [](DiaryHeader &h, DayRecord &) { h.period_days = 0; }, 2,
         [](const DiarySet &s) { return s.Header().period_days == 365; }},
        // Saved under its header's number, it would have replaced user 3's diary.
        {"the header names another user", [](DiaryHeader &h, DayRecord &) { h.user_number = 3; }, 2,
         [](const DiarySet &s) { return s.Header().user_number == 5; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        DiaryHeader h = SampleHeader(5, "山田");
        DayRecord second = Day("20261203", 69.0);
        c.damage(h, second);
        const QByteArray damaged = EncodeDiaryFile(h, {Day("20261201", 70.0), second});
        env.WriteFile("5.DAT", damaged);
        // Without this the second case would find the copy of the first and store its own as
        // 5.DAT.damaged2, and the comparison at the end of the loop would read the wrong file.
        QFile::remove(env.Path("5.DAT.damaged"));
        // An owner per case keeps shown() at exactly two messages, the question and the one after
        // it.
        ScriptedOwner asked;
        asked.Expect(MsgResult::Yes).Expect(MsgResult::Ok);
        DiarySet opened;
        ASSERT_TRUE(LoadUser(&asked, opened, 1));
        ASSERT_EQ(2u, asked.shown().size());
        EXPECT_EQ("ユーザーを開く", asked.shown()[0].message.caption);
        EXPECT_NE(std::string::npos, asked.shown()[0].message.text.find(std::to_string(c.days) + "日分"));
        EXPECT_EQ(c.days, opened.DayCount());
        EXPECT_TRUE(c.reset(opened));
        EXPECT_EQ(damaged, env.ReadFile("5.DAT.damaged"));
    }
}

TEST_F(UserDiary, AFailedSaveShowsTheMessageAndLeavesTheOldFile)
{
    ASSERT_TRUE(LoadUser(&owner, set, 1));
    const QByteArray before = env.ReadFile("5.DAT");
    // The file name of a save comes from the number in the header, so this sends the diary to
    // 9.DAT, where the folder made next blocks it.
    set.Header().user_number = 9;
    QDir(env.SystemDir()).mkdir("9.DAT");  // a folder where the file should go
    owner.Expect(MsgResult::Ok, kWriteFailed + "\n「9.DAT」を書き込めませんでした。");
    EXPECT_FALSE(SaveUser(&owner, set));
    EXPECT_EQ(2, set.DayCount());
    EXPECT_EQ(before, env.ReadFile("5.DAT"));
    // A set that was never opened has no diary to write, and saving it fails too.
    DiarySet closed;
    EXPECT_FALSE(SaveUser(&owner, closed));
}

// A save of 0, 1 and 33 days failing at each step of the file layer: the message with its
// reason, and the old diary byte for byte.
TEST_F(UserDiary, ASaveFailingAtAnyStepKeepsTheOldDiary)
{
    ASSERT_TRUE(LoadUser(&owner, set, 1));
    const QByteArray before = env.ReadFile("5.DAT");
    for (const int dayCount : {0, 1, 33}) {
        set.Days() = Days(dayCount);
        // The fault cases are gathered from a save that works, so this run has to start from the
        // same file and days as the failing runs below.
        const auto cases = EveryStepFault([&] {
            env.WriteFile("5.DAT", before);
            ASSERT_TRUE(SaveUser(&owner, set));
        });
        for (const StepFault &c : cases) {
            SCOPED_TRACE(std::to_string(dayCount) + " days, " + c.Label());
            // Besides giving a known starting point, this makes the file differ from the one last
            // written. The days have not changed since the run that gathered the cases, so
            // otherwise the save would have nothing to write and would not reach the fault.
            env.WriteFile("5.DAT", before);
            ScriptedOwner failed;
            failed.SetLenient(true);
            EXPECT_FALSE(WithFault(c, [&] { return SaveUser(&failed, set); }));
            ASSERT_EQ(1u, failed.shown().size());
            const Message &message = failed.shown().front().message;
            // rfind with position 0 tests for a prefix without searching the rest of the text.
            EXPECT_EQ(0u, message.text.rfind(kWriteFailed + "\n", 0)) << message.text;
            EXPECT_NE(std::string::npos, message.text.find("「5.DAT」")) << message.text;
            EXPECT_EQ(MsgIcon::Error, message.icon);
            // A fault that strikes after the new file has taken the old one's place cannot leave
            // the old bytes, so they are compared just when no replacement happened.
            if (!LastWriteFailure().replaced) {
                EXPECT_EQ(before, env.ReadFile("5.DAT"));
            }
            // A failed save has to remove its half-made temporary file, or each failure would
            // leave another one in the user's folder.
            EXPECT_EQ(QStringList(), TemporaryFilesIn(env.SystemDir()));
        }
    }
}

// A full disk: a 1-day diary used to become 0 bytes while the save reported success.
TEST_F(UserDiary, ASaveOnAFullDiskIsReportedAndKeepsTheOldDiary)
{
    ASSERT_TRUE(LoadUser(&owner, set, 1));
    const QByteArray before = env.ReadFile("5.DAT");
    set.Days() = Days(1);
    owner.Expect(MsgResult::Ok, kWriteFailed + "\nディスクの空き容量が足りないため、「5.DAT」を書き込めません。");
    {
        // The disk is full only inside this block, so the checks that follow read the file under
        // normal conditions.
        const DiskFull full;
        EXPECT_FALSE(SaveUser(&owner, set));
    }
    EXPECT_TRUE(owner.AllAnswered());
    EXPECT_EQ(before, env.ReadFile("5.DAT"));
}

// A read-only diary is never replaced; the message says which file.
TEST_F(UserDiary, AReadOnlyDiaryIsNotReplaced)
{
    ASSERT_TRUE(LoadUser(&owner, set, 1));
    const QByteArray before = env.ReadFile("5.DAT");
    // On POSIX systems a rename over a file depends on the rights of the folder, not of the file.
    // The read-only flag alone would not stop the replacement, so the save has to look at it.
    ASSERT_TRUE(QFile::setPermissions(env.Path("5.DAT"), QFile::ReadOwner | QFile::ReadGroup));
    set.Days() = Days(3);
    owner.Expect(MsgResult::Ok, kWriteFailed + "\n「5.DAT」は読み取り専用のため、書き込めません。");
    EXPECT_FALSE(SaveUser(&owner, set));
    EXPECT_EQ(before, env.ReadFile("5.DAT"));
}

TEST_F(UserDiary, StoringAndDeletingDaysKeepsDateOrderAndSavesAtOnce)
{
    ASSERT_TRUE(LoadUser(&owner, set, 1));
    // StoreDay returns a position counted from 1: 1202 goes between 1201 and 1203 and gives 2.
    // FindDay and DeleteDay below count from 0, so the same day has a different number there.
    EXPECT_EQ(2, StoreDay(&owner, set, Day("20261202", 69.5)));
    EXPECT_EQ(1, StoreDay(&owner, set, Day("20261130", 71.0)));   // earlier than all: first
    EXPECT_EQ(5, StoreDay(&owner, set, Day("20261224", 68.0)));   // later than all: last
    EXPECT_EQ(2, StoreDay(&owner, set, Day("20261201", 70.2)));   // same date: overwritten
    ASSERT_EQ(5, set.DayCount());
    EXPECT_EQ(70.2, set.Days()[1].weight);
    EXPECT_EQ(0, FindDay(set.Days(), "20261130"));
    EXPECT_EQ(-1, FindDay(set.Days(), "20261231"));

    // No SaveUser was called, so what is decoded here was written by StoreDay itself.
    DiaryFileContent onDisk = DecodeDiaryFile(env.ReadFile("5.DAT"));
    ASSERT_EQ(5u, onDisk.days.size());
    EXPECT_EQ("20261224", onDisk.days[4].DateKey());

    EXPECT_TRUE(DeleteDay(&owner, set, 0));
    // Four days are left with indexes 0 to 3, so 4 is just past the end. A bad index is refused
    // and changes neither the diary nor the file.
    EXPECT_FALSE(DeleteDay(&owner, set, 4));
    EXPECT_FALSE(DeleteDay(&owner, set, -1));
    onDisk = DecodeDiaryFile(env.ReadFile("5.DAT"));
    ASSERT_EQ(4u, onDisk.days.size());
    EXPECT_EQ("20261201", onDisk.days[0].DateKey());
    EXPECT_TRUE(owner.shown().empty());
}

TEST_F(UserDiary, RegisteringANewUser)
{
    set.EditingHeader() = SampleHeader(0, "山");  // a prefix of 山田 is another name
    // A value unlike the sample header's shows that the edited header, and not a blank one,
    // becomes the header of the new diary.
    set.EditingHeader().target_weight = 55.0;
    owner.Expect(MsgResult::Yes, "「山」さんを新規登録します。\n\nよろしいですか？", "新規登録の確認");
    ASSERT_TRUE(RegisterUser(&owner, set, RegisterKind::NewUser));
    EXPECT_EQ(0, set.Header().user_number);  // the lowest free number
    EXPECT_TRUE(set.IsOpen());
    EXPECT_EQ(0, set.DayCount());
    EXPECT_EQ(55.0, set.Header().target_weight);
    EXPECT_EQ(251, env.ReadFile("0.DAT").size());
    // The list is ordered by name and not by number, so user 0 stands between 3 and 5.
    EXPECT_EQ((std::vector<std::string>{"3:ぽこぽこ", "0:山", "5:山田"}), UserNames());

    // The same name again (also with trailing blanks) is refused with nothing written.
    set.EditingHeader() = SampleHeader(0, "山田  ");
    // The refusal is the one message scripted here: for a new user the name is checked before the
    // question is asked. The text shows the name without its trailing blanks.
    owner.Expect(MsgResult::Ok, "「山田」さんはすでに登録されています。新規登録できません。\n名前を変更してください。");
    EXPECT_FALSE(RegisterUser(&owner, set, RegisterKind::NewUser));
    // Declining the question writes nothing.
    set.EditingHeader() = SampleHeader(0, "鈴木");
    owner.Expect(MsgResult::No);
    EXPECT_FALSE(RegisterUser(&owner, set, RegisterKind::NewUser));
    EXPECT_EQ(3u, UserNames().size());
    // With 0, 3 and 5 taken, the declined user would have received number 1, so this is the file
    // to look for.
    EXPECT_FALSE(env.Exists("1.DAT"));
    EXPECT_TRUE(owner.AllAnswered());
}

// A fresh system folder has no user table: the first registration makes it, empty but for
// the new row. A table that is there but unreadable is never replaced.
TEST_F(UserDiary, TheFirstUserOfAFolderWithoutAUserTableCreatesTheTable)
{
    struct Case
    {
        const char *what;
        std::optional<QByteArray> table;  // none: no file at all
        bool registered;
    } const cases[] = {
        {"no user table", std::nullopt, true},
        {"a damaged user table", QByteArray("not a table at all"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has to start without the table and diary left by the fixture or the case
        // before.
        QFile::remove(env.Path("ﾕｰｻﾞ.DBF"));
        QFile::remove(env.Path("0.DAT"));
        if (c.table)
            env.WriteFile("ﾕｰｻﾞ.DBF", *c.table);
        DiarySet fresh;
        fresh.EditingHeader() = SampleHeader(0, "鈴木");
        ScriptedOwner o;
        if (c.registered)
            o.Expect(MsgResult::Yes, "「鈴木」さんを新規登録します。\n\nよろしいですか？", "新規登録の確認");
        else
            o.Expect(MsgResult::Ok, "ユーザー情報(ﾕｰｻﾞ.DBF)の読み込みに失敗しました。");
        EXPECT_EQ(c.registered, RegisterUser(&o, fresh, RegisterKind::NewUser));
        EXPECT_TRUE(o.AllAnswered());
        if (c.registered) {
            EXPECT_EQ((std::vector<std::string>{"0:鈴木"}), UserNames());
            EXPECT_EQ(251, env.ReadFile("0.DAT").size());
        } else {
            EXPECT_EQ(*c.table, env.ReadFile("ﾕｰｻﾞ.DBF"));
            EXPECT_FALSE(env.Exists("0.DAT"));
        }
    }
}

TEST_F(UserDiary, ANewUserNeverOverwritesADiaryLeftUnderItsNumber)
{
    // The number is chosen from the table alone, so 0 counts as free even though a 0.DAT lies in
    // the folder. The stray file is renamed to 0.DAT.old before the new diary takes its place.
    env.WriteFile("0.DAT", "old bytes");
    set.EditingHeader() = SampleHeader(0, "鈴木");
    owner.Expect(MsgResult::Yes);
    ASSERT_TRUE(RegisterUser(&owner, set, RegisterKind::NewUser));
    EXPECT_EQ(QByteArray("old bytes"), env.ReadFile("0.DAT.old"));
    EXPECT_EQ(251, env.ReadFile("0.DAT").size());
}

// The row comes after the diary: a new user whose diary cannot be made is not listed,
// so the name stays free and no row points at nothing.
TEST_F(UserDiary, ANewUserWhoseDiaryCannotBeMadeIsNotListed)
{
    QDir(env.SystemDir()).mkdir("0.DAT");  // a folder where the diary should go
    set.EditingHeader() = SampleHeader(0, "鈴木");
    owner.Expect(MsgResult::Yes).Expect(MsgResult::Ok, "新規ファイルの作成に失敗しました。", "新規作成");
    EXPECT_FALSE(RegisterUser(&owner, set, RegisterKind::NewUser));
    EXPECT_FALSE(set.IsOpen());
    EXPECT_EQ((std::vector<std::string>{"3:ぽこぽこ", "5:山田"}), UserNames());
}

// A new user failing at each step of the file layer: the user is either listed with his
// diary or not at all (the table byte for byte as before), and a failure is always told.
TEST_F(UserDiary, ANewUserFailingAtAnyStepIsNeverARowWithoutItsDiary)
{
    const QByteArray table = env.ReadFile("ﾕｰｻﾞ.DBF");
    // Without an owner the registration goes ahead unasked, which lets the run that gathers the
    // cases use the same lambda as the failing ones.
    auto registerNew = [](Owner *o) {
        DiarySet fresh;
        fresh.EditingHeader() = SampleHeader(0, "鈴木");
        return RegisterUser(o, fresh, RegisterKind::NewUser);
    };
    // A run that succeeded would otherwise make the next one fail for the wrong reason: the name
    // would be listed already and number 0 taken.
    auto reset = [&] {
        env.WriteFile("ﾕｰｻﾞ.DBF", table);
        QFile::remove(env.Path("0.DAT"));
    };
    const auto cases = EveryStepFault([&] {
        reset();
        ASSERT_EQ(1, registerNew(nullptr));
    });
    for (const StepFault &c : cases) {
        SCOPED_TRACE(c.Label());
        reset();
        ScriptedOwner o;
        o.SetLenient(true);
        const bool registered = WithFault(c, [&] { return registerNew(&o); });
        // The fixture lists two users, so a third row means the new one got in.
        const bool listed = UserNames().size() == 3;
        EXPECT_EQ(listed, env.Exists("0.DAT"));
        EXPECT_EQ(registered, listed);
        if (!listed) {
            EXPECT_EQ(table, env.ReadFile("ﾕｰｻﾞ.DBF"));
        }
        ASSERT_EQ(2u, o.shown().size());  // the question, then what failed
        const Message &told = o.shown()[1].message;
        // A fault that comes too late to stop the registration is a warning, because the user
        // exists with his diary. An error means that nothing was registered.
        EXPECT_EQ(listed ? MsgIcon::Warning : MsgIcon::Error, told.icon);
        EXPECT_TRUE(told.text.find("「0.DAT」") != std::string::npos || told.text.find("「ﾕｰｻﾞ.DBF」") != std::string::npos)
            << told.text;
        EXPECT_EQ(QStringList(), TemporaryFilesIn(env.SystemDir()));
    }
}

// A renamed profile failing at each step (a short write leaves the disk full, so nothing
// after it can be written either): the user is always in the table, with his diary whole.
TEST_F(UserDiary, ARenameFailingAtAnyStepNeverTakesTheUserOutOfTheTable)
{
    const QByteArray table = env.ReadFile("ﾕｰｻﾞ.DBF"), diary = env.ReadFile("5.DAT");
    auto rename = [&](Owner *o) {
        // A new set is loaded in each run, so no state in memory carries over from a failed one.
        DiarySet open;
        if (!LoadUser(nullptr, open, 1)) {
            // ASSERT macros return void and cannot be used in a lambda that returns a bool, hence
            // the failure is added by hand.
            ADD_FAILURE() << "the user does not open";
            return false;
        }
        open.EditingHeader() = open.Header();
        SetFieldText(open.EditingHeader().user_name, QStringLiteral("あ山田"));  // moves before ぽこぽこ
        return RegisterUser(o, open, RegisterKind::Profile);
    };
    auto reset = [&] {
        env.WriteFile("ﾕｰｻﾞ.DBF", table);
        env.WriteFile("5.DAT", diary);
    };
    const auto cases = EveryStepFault([&] {
        reset();
        ASSERT_EQ(1, rename(nullptr));
        ASSERT_EQ((std::vector<std::string>{"5:あ山田", "3:ぽこぽこ"}), UserNames());
    });
    for (const StepFault &c : cases) {
        SCOPED_TRACE(c.Label());
        reset();
        ScriptedOwner o;
        o.SetLenient(true);
        const bool renamed = WithFault(c, [&] { return rename(&o); });
        const std::vector<std::string> names = UserNames();
        // The new name sorts to a different place, so the row has to move. Just two outcomes are
        // allowed, the old list or the new one; a list with the row missing or present twice
        // fails.
        EXPECT_TRUE(names == (std::vector<std::string>{"3:ぽこぽこ", "5:山田"}) ||
                    names == (std::vector<std::string>{"5:あ山田", "3:ぽこぽこ"}))
            << ::testing::PrintToString(names);
        const DiaryFileContent onDisk = DecodeDiaryFile(env.ReadFile("5.DAT"));
        EXPECT_EQ(DiaryFileContent::Status::Sound, onDisk.status);
        EXPECT_EQ(2u, onDisk.days.size());
        // A rename reported as failed must not leave the new name in the diary either, or the
        // diary and the message would disagree.
        if (!renamed) {
            EXPECT_EQ(QStringLiteral("山田"), FieldText(onDisk.header.user_name));
        }
        ASSERT_EQ(2u, o.shown().size());
        EXPECT_NE(MsgIcon::Question, o.shown()[1].message.icon);
        EXPECT_EQ(QStringList(), TemporaryFilesIn(env.SystemDir()));
    }
}

// Deleting a user failing at each step: the row goes first, so a user still listed keeps
// his diary, and the failure is told.
TEST_F(UserDiary, ADeleteFailingAtAnyStepNeverLeavesARowWithoutItsDiary)
{
    // A complete seasonal marks file for user 5: twelve entries of ten bytes, all empty.
    env.WriteFile("se5.dat", QByteArray(120, '\0'));
    const QByteArray table = env.ReadFile("ﾕｰｻﾞ.DBF"), diary = env.ReadFile("5.DAT");
    auto reset = [&] {
        env.WriteFile("ﾕｰｻﾞ.DBF", table);
        env.WriteFile("5.DAT", diary);
    };
    const auto cases = EveryStepFault([&] {
        reset();
        // The user is named by row, number and name together: row 1, number 5, 山田. Row 7 at the
        // end of the test does not exist and gives Gone.
        ASSERT_EQ(DeleteUserResult::Deleted, DeleteUser(nullptr, 1, 5, Sj("山田")));
    });
    // With no cases the loop below would pass without checking anything.
    ASSERT_FALSE(cases.empty());
    for (const StepFault &c : cases) {
        SCOPED_TRACE(c.Label());
        reset();
        ScriptedOwner o;
        o.SetLenient(true);
        const DeleteUserResult result = WithFault(c, [&] { return DeleteUser(&o, 1, 5, Sj("山田")); });
        const bool listed = UserNames().size() == 2;
        // Kept has to mean that the row is still there, and the other results that it is gone. The
        // diary's bytes are compared only while a row points at them.
        EXPECT_EQ(result == DeleteUserResult::Kept, listed);
        if (listed) {
            EXPECT_EQ(diary, env.ReadFile("5.DAT"));
            EXPECT_EQ(table, env.ReadFile("ﾕｰｻﾞ.DBF"));
        }
        ASSERT_EQ(1u, o.shown().size());
        EXPECT_NE(std::string::npos, o.shown()[0].message.text.find("「ﾕｰｻﾞ.DBF」")) << o.shown()[0].message.text;
        EXPECT_EQ(QStringList(), TemporaryFilesIn(env.SystemDir()));
    }
    EXPECT_EQ(DeleteUserResult::Gone, DeleteUser(nullptr, 7, 9, Sj("誰")));  // a record that is not there
}

// A rename onto another user's name is refused: the other user's row is never
// overwritten (which would leave that user's diary without a row).
TEST_F(UserDiary, ARenameOntoAnotherUsersNameIsRefused)
{
    WriteDiary(env, SampleHeader(3, "ぽこぽこ"), {});
    ASSERT_TRUE(LoadUser(&owner, set, 1));
    const QByteArray before = env.ReadFile("5.DAT");
    set.EditingHeader() = set.Header();
    SetFieldText(set.EditingHeader().user_name, QStringLiteral("ぽこぽこ"));
    // Unlike a new registration, a changed profile asks first and finds the name taken after the
    // Yes, so two answers are scripted.
    owner.Expect(MsgResult::Yes)
        .Expect(MsgResult::Ok, "「ぽこぽこ」さんはすでに登録されています。新規登録できません。\n名前を変更してください。",
                "ユーザー情報の修正登録");
    EXPECT_FALSE(RegisterUser(&owner, set, RegisterKind::Profile));
    EXPECT_EQ((std::vector<std::string>{"3:ぽこぽこ", "5:山田"}), UserNames());
    EXPECT_EQ(before, env.ReadFile("5.DAT"));
    // The edit lives in EditingHeader() and reaches Header() only when the registration succeeds,
    // so the open user still has his old name.
    EXPECT_EQ(QStringLiteral("山田"), FieldText(set.Header().user_name));
}

TEST_F(UserDiary, AmendmentsRenameTheUserAndRewriteTheDiary)
{
    ASSERT_TRUE(LoadUser(&owner, set, 1));
    const struct
    {
        RegisterKind kind;
        const char *question;
        const char *caption;
    } kinds[] = {
        {RegisterKind::Profile, "「山田太郎」さんを修正登録します。\n\nよろしいですか？", "ユーザー情報の修正登録"},
        {RegisterKind::Goals, "「山田太郎」さんの目標を修正登録します。\n\nよろしいですか？", "目標の修正登録"},
        {RegisterKind::InputItems, "「山田太郎」さんの入力項目を修正登録します。\n\nよろしいですか？", "入力項目の修正登録"},
        {RegisterKind::DietRestart, "「山田太郎」さんのダイエットを再スタートします。\n\nよろしいですか？",
         "ダイエット再スタート"},
    };
    double target = 64.0;
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.caption);
        // Each pass edits a copy of the header last registered. The No leaves this copy as it is,
        // so the Yes can follow without filling it in again.
        set.EditingHeader() = set.Header();
        SetFieldText(set.EditingHeader().user_name, QStringLiteral("山田太郎"));
        set.EditingHeader().target_weight = target;
        owner.Expect(MsgResult::No, k.question, k.caption);
        EXPECT_FALSE(RegisterUser(&owner, set, k.kind));
        owner.Expect(MsgResult::Yes, k.question, k.caption);
        ASSERT_TRUE(RegisterUser(&owner, set, k.kind));
        EXPECT_EQ(target, set.Header().target_weight);
        const DiaryFileContent onDisk = DecodeDiaryFile(env.ReadFile("5.DAT"));
        EXPECT_EQ(target, onDisk.header.target_weight);
        EXPECT_EQ(2u, onDisk.days.size());
        EXPECT_EQ((std::vector<std::string>{"3:ぽこぽこ", "5:山田太郎"}), UserNames());
        // The targets run 64, 63, 62, 61. A kind that failed to store its value would still show
        // the one from the pass before and be caught.
        target -= 1.0;
    }
}

TEST(FrameTitle, ScrollsInFromTheRightThenShowsTheMotto)
{
    DiaryHeader h = SampleHeader(1, "花子");
    const QStringList loading = TitleScrollSequence(h, 3);
    const QStringList registering = TitleScrollSequence(h, 1);
    // The title starts behind 200 blanks and loses the given number per frame, followed by a
    // closing frame with the motto. In steps of 3 the blanks go 200, 197 down to 2, which is 67
    // frames and the last makes 68; in steps of 1 they go from 200 to 1, giving 200 + 1.
    EXPECT_EQ(68, loading.size());
    EXPECT_EQ(201, registering.size());
    EXPECT_EQ(QString(200, ' ') + QStringLiteral("花子 - ウェルログ 2007"), registering.front());
    EXPECT_EQ(QStringLiteral(" 花子 - ウェルログ 2007"), registering[199]);
    EXPECT_EQ(QStringLiteral("花子 - ウェルログ 2007 「がんばる」"), loading.back());
    SetFieldBytes(h.message, "");
    EXPECT_EQ(QStringLiteral("花子 - ウェルログ 2007 「」"), FrameTitle(h));
}

TEST(SeasonalMarks, TwelveEntriesOfTenBytes)
{
    TestEnv env;
    EXPECT_EQ(SeasonalMarks{}, ReadSeasonalMarks(4));
    ASSERT_TRUE(WriteSeasonalMark(nullptr, 4, 3, "202603"));
    ASSERT_TRUE(WriteSeasonalMark(nullptr, 4, 12, "202512"));
    // Months run from 1 to 12. A thirteenth entry would start at byte 120, past the end of the
    // file.
    EXPECT_FALSE(WriteSeasonalMark(nullptr, 4, 13, "202613"));
    const QByteArray bytes = env.ReadFile("se4.dat");
    ASSERT_EQ(120, bytes.size());
    // A month's entry starts at (month - 1) * 10, so March is at 20 and December at 110. The
    // length 10 is given because a byte array made from a literal alone would stop at the first
    // zero byte.
    EXPECT_EQ(QByteArray("202603\0\0\0\0", 10), bytes.mid(20, 10));
    EXPECT_EQ(QByteArray("202512\0\0\0\0", 10), bytes.mid(110, 10));
    const SeasonalMarks marks = ReadSeasonalMarks(4);
    EXPECT_EQ("202603", marks[2]);
    EXPECT_EQ("", marks[0]);
    // 35 bytes hold the entries of January to March and half of April's. March at bytes 20 to 29
    // is whole and still read, while December is beyond the end and comes back empty.
    env.WriteFile("se4.dat", bytes.left(35));  // a short file keeps its whole entries
    EXPECT_EQ("202603", ReadSeasonalMarks(4)[2]);
    EXPECT_EQ("", ReadSeasonalMarks(4)[11]);
}

// A marker that cannot be written keeps the marks of the other months and says so.
TEST(SeasonalMarks, AFailedWriteKeepsTheOldMarks)
{
    TestEnv env;
    ASSERT_TRUE(WriteSeasonalMark(nullptr, 4, 3, "202603"));
    const QByteArray before = env.ReadFile("se4.dat");
    const auto cases = EveryStepFault([&] {
        // Each run starts from the file with just the March mark, so adding May is a real change
        // and the old marks have known bytes to compare with.
        env.WriteFile("se4.dat", before);
        ASSERT_TRUE(WriteSeasonalMark(nullptr, 4, 5, "202605"));
    });
    for (const StepFault &c : cases) {
        SCOPED_TRACE(c.Label());
        env.WriteFile("se4.dat", before);
        ScriptedOwner owner;
        owner.SetLenient(true);
        EXPECT_FALSE(WithFault(c, [&] { return WriteSeasonalMark(&owner, 4, 5, "202605"); }));
        ASSERT_EQ(1u, owner.shown().size());
        const std::string &text = owner.shown()[0].message.text;
        EXPECT_EQ(0u, text.rfind("季節のイベントの記録の書込みに失敗しました。\n", 0)) << text;
        EXPECT_NE(std::string::npos, text.find("「se4.dat」")) << text;
        // As with the diary, the old bytes can be expected only if the fault came before the new
        // file took their place.
        if (!LastWriteFailure().replaced) {
            EXPECT_EQ(before, env.ReadFile("se4.dat"));
        }
        EXPECT_EQ(QStringList(), TemporaryFilesIn(env.SystemDir()));
    }
    ScriptedOwner owner;
    owner.Expect(MsgResult::Ok, "季節のイベントの記録の書込みに失敗しました。\n"
                                "ディスクの空き容量が足りないため、「se4.dat」を書き込めません。");
    {
        const DiskFull full;
        EXPECT_FALSE(WriteSeasonalMark(&owner, 4, 5, "202605"));
    }
    EXPECT_EQ(before, env.ReadFile("se4.dat"));
}
