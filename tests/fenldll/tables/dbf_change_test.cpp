// Inserting, overwriting and deleting records: key order, the questions asked, and what a
// failed change leaves.

#include <gtest/gtest.h>

#include <functional>

#include <QDir>
#include <QFile>

#include "support/dbf_fixture.h"
#include "support/file_fault_cases.h"
#include "support/test_env.h"
#include "tables/dbf.h"

namespace {

const QString kFood = QStringLiteral("料理食品.DBF");
const QString kTemporary = QStringLiteral("料理食品.TMP");

// Each test gets a fresh folder with the same small table of three records, in key order: 0002
// live, 0004 marked deleted and 0006 live. The marked record in the middle lets the tests check
// that it is skipped in searches but still occupies a place and a number.
class TableChange : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DbfBuilder table = FoodTable();
        table.Add({"0002", Sj("牛丼")}).Add({"0004", Sj("卵焼き")}, '*').Add({"0006", Sj("鯵フライ")});
        env.WriteFile(kFood, table.Build());
    }

    // Builds the fields of one record in table layout without the leading deletion mark. This is
    // the form the write takes and the read gives back.
    static std::vector<std::uint8_t> Food(const char *no, const char *label = "")
    {
        return FoodTable().Data({no, Sj(label)});
    }

    // The NO field of every record, with a '*' for records marked deleted.
    std::vector<std::string> TableKeys() const
    {
        std::vector<std::string> keys;
        // If the table cannot be loaded, the block is null and the list comes back empty, so a
        // comparison with expected keys fails instead of reading through a null pointer.
        const auto block = AllocDbfRecordMem(name);
        for (std::uint32_t r = 0; block && r < block->record_count; ++r) {
            const auto *record = reinterpret_cast<const char *>(block->Record(r));
            // The first byte of a record is its deletion mark, and the four bytes of NO follow it.
            keys.push_back((record[0] == '*' ? "*" : "") + std::string(record + 1, 4));
        }
        return keys;
    }

    TestEnv env;
    // The table functions take the name in CP932, while the test environment takes the Unicode
    // form in kFood. Both name the same file.
    const std::string name = Sj("料理食品.DBF");
};

using Keys = std::vector<std::string>;

TEST_F(TableChange, InsertKeepsKeyOrder)
{
    // A new record goes directly before the first live record with a larger key. For 0003 that is
    // 0006, which puts it behind the marked 0004 although its own key is smaller.
    struct Case
    {
        const char *no;
        Keys keys;
    } cases[] = {
        {"0001", {"0001", "0002", "*0004", "0006"}},
        {"0003", {"0002", "*0004", "0003", "0006"}},  // records marked deleted are passed over
        {"0005", {"0002", "*0004", "0005", "0006"}},  // a record marked deleted stays marked
        {"0007", {"0002", "*0004", "0006", "0007"}},  // appended in place
        {"0004", {"0002", "*0004", "0004", "0006"}},  // the deleted key does not count as equal
    };
    // Kept to put the table back before each case and to compare the field descriptors afterwards.
    const QByteArray original = env.ReadFile(kFood);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.no);
        env.WriteFile(kFood, original);
        EXPECT_EQ(WriteDBFRecord(nullptr, name, Food(c.no, "新"), "NO"), DBFWrite::Added);
        EXPECT_EQ(TableKeys(), c.keys);
        DBFHeader h;
        ASSERT_EQ(GetDBFInfo(name, h), 1);
        // The count takes in the marked record: three stored records and the new one.
        EXPECT_EQ(h.record_count, 4u);
        // The year is counted from 1900, so 126 stands for 2026.
        EXPECT_EQ(h.update_year, 126);
        EXPECT_EQ(h.update_day, 16);
        EXPECT_EQ(h.reserved[17], 0x13);
        const QByteArray after = env.ReadFile(kFood);
        // The header takes 32 + 4 * 32 + 1 = 161 bytes, four records of 31 bytes follow, and the
        // end mark adds one: 286 in all.
        EXPECT_EQ(after.size(), 161 + 4 * 31 + 1);
        EXPECT_EQ(after.mid(32, 129), original.mid(32, 129)) << "descriptors copied";
        EXPECT_EQ(after.back(), char(0x1A));
        EXPECT_EQ(TemporaryFilesIn(env.SystemDir()), QStringList());
    }
}

TEST_F(TableChange, QuestionsBeforeWriting)
{
    const QByteArray original = env.ReadFile(kFood);
    {
        ScriptedOwner owner;
        // An answer has to be queued before the call that asks for it. The text and title given
        // here are what the question must show.
        owner.Expect(MsgResult::No, "同じNOがあります。\n上書きしてもよろしいですか？", "書き込み");
        EXPECT_EQ(WriteDBFRecord(&owner, name, Food("0006", "変更"), "NO"), DBFWrite::Declined);
        // The key is shown as it stands in the record, padded to the four bytes of the field.
        owner.Expect(MsgResult::No, "7   \nを新しく書き込みます。よろしいですか？", "書き込み");
        EXPECT_EQ(WriteDBFRecord(&owner, name, Food("7"), "NO"), DBFWrite::Declined);
        // A key smaller than all others brings the same question as one that would be appended.
        owner.Expect(MsgResult::No, "0001\nを新しく書き込みます。よろしいですか？", "書き込み");
        EXPECT_EQ(WriteDBFRecord(&owner, name, Food("0001"), "NO"), DBFWrite::Declined);
        EXPECT_EQ(owner.shown().at(0).message.icon, MsgIcon::Question);
        EXPECT_EQ(owner.shown().at(0).message.buttons, MsgButtons::YesNo);
        // Three refusals in a row must leave the file as it was, byte for byte.
        EXPECT_EQ(env.ReadFile(kFood), original);
    }
    ScriptedOwner owner;
    owner.Expect(MsgResult::Yes, "同じNOがあります。\n上書きしてもよろしいですか？");
    EXPECT_EQ(WriteDBFRecord(&owner, name, Food("0006", "変更"), "NO"), DBFWrite::Overwritten);
    EXPECT_EQ(WriteDBFRecord(nullptr, name, Food("0002", "二"), "NO"), DBFWrite::Overwritten) << "no owner, no question";
    std::vector<std::uint8_t> data;
    // Numbers count from 0 and take in the marked record, so 0006 is number 2.
    EXPECT_EQ(ReadDBFRecord(nullptr, name, 2, data), DBFRead::Live);
    EXPECT_EQ(data, Food("0006", "変更"));
    EXPECT_EQ(ReadDBFRecord(nullptr, name, 0, data), DBFRead::Live);
    EXPECT_EQ(data, Food("0002", "二"));
    // Overwriting changes neither the order nor the count, and the marked record keeps its mark.
    EXPECT_EQ(TableKeys(), (Keys{"0002", "*0004", "0006"}));
}

TEST_F(TableChange, WriteErrors)
{
    ScriptedOwner owner;
    owner.Expect(MsgResult::Ok, "指定されたフィールド名が一致しませんでした");
    EXPECT_EQ(WriteDBFRecord(&owner, name, Food("0001"), "KEY"), DBFWrite::Error);
    // The fields of a record take 30 bytes, 31 less the deletion mark, so 29 are one too few.
    EXPECT_EQ(WriteDBFRecord(nullptr, name, std::vector<std::uint8_t>(29, ' '), "NO"), DBFWrite::Error)
        << "a buffer shorter than the record";
    // A missing table is an error; it is not created by the write.
    EXPECT_EQ(WriteDBFRecord(nullptr, Sj("無い.DBF"), Food("0001"), "NO"), DBFWrite::Error);
    EXPECT_EQ(TableKeys(), (Keys{"0002", "*0004", "0006"}));
}

TEST_F(TableChange, DeleteByKey)
{
    {
        ScriptedOwner owner;
        owner.Expect(MsgResult::No, "0006\nを削除します。よろしいですか？", "削除");
        EXPECT_EQ(DeleteDBFRecord(&owner, name, "0006", "NO"), DBFDelete::Declined);
        EXPECT_EQ(owner.shown().at(0).message.icon, MsgIcon::Question);
        // The four keys lie before the first record, on the marked record, between two records and
        // after the last one. The marked 0004 counts as missing although its bytes are still in
        // the file.
        for (const char *missing : {"0001", "0004", "0005", "0009"}) {
            owner.Expect(MsgResult::Ok, "削除を行うレコードが見つかりません。", "削除");
            // When nothing matches, the user gets a notice and no question.
            EXPECT_EQ(DeleteDBFRecord(&owner, name, missing, "NO"), DBFDelete::NotFound) << missing;
            EXPECT_EQ(owner.shown().back().message.icon, MsgIcon::Information);
        }
    }
    EXPECT_EQ(TableKeys(), (Keys{"0002", "*0004", "0006"}));
    // Without an owner the record goes without a question. It is taken out of the file, not
    // marked, so its key is gone from the list.
    EXPECT_EQ(DeleteDBFRecord(nullptr, name, "0006", "NO"), DBFDelete::Deleted);
    EXPECT_EQ(TableKeys(), (Keys{"0002", "*0004"}));
    // A key shorter than its field counts as padded with spaces.
    DbfBuilder users({{"NO", 3}, {Sj("氏名"), 10}});
    users.Add({"1", Sj("山田")}).Add({"2", Sj("佐藤")});
    env.WriteFile(QStringLiteral("ﾕｰｻﾞ.DBF"), users.Build());
    EXPECT_EQ(DeleteDBFRecord(nullptr, Sj("ﾕｰｻﾞ.DBF"), "1", "NO"), DBFDelete::Deleted);
    DBFHeader h;
    GetDBFInfo(Sj("ﾕｰｻﾞ.DBF"), h);
    EXPECT_EQ(h.record_count, 1u);
    // Two fields give a header of 32 + 2 * 32 + 1 = 97 bytes. The remaining record takes 1 + 3 +
    // 10 = 14, and the end mark one more.
    EXPECT_EQ(env.ReadFile(QStringLiteral("ﾕｰｻﾞ.DBF")).size(), 97 + 14 + 1);
    EXPECT_EQ(DeleteDBFRecord(nullptr, Sj("無い.DBF"), "1", "NO"), DBFDelete::Error);
}

TEST_F(TableChange, DeleteByNumber)
{
    const QByteArray original = env.ReadFile(kFood);
    // Numbers run from 0 to 2 in this table, so 3 is the first one past the end.
    EXPECT_EQ(DeleteDBFNoRecord(nullptr, name, 3), DBFDeleteNo::NotFound) << "index equal to the count";
    EXPECT_EQ(DeleteDBFNoRecord(nullptr, name, 1), DBFDeleteNo::NotFound) << "marked deleted";
    EXPECT_EQ(env.ReadFile(kFood), original);
    ScriptedOwner owner;  // asks nothing
    EXPECT_EQ(DeleteDBFNoRecord(&owner, name, 0), DBFDeleteNo::Deleted);
    // The records behind the deleted one move up, so the marked record is now number 0.
    EXPECT_EQ(TableKeys(), (Keys{"*0004", "0006"}));
    EXPECT_EQ(DeleteDBFNoRecord(nullptr, Sj("無い.DBF"), 0), DBFDeleteNo::Error);
}

// Every change of a table, failing at each step of the file layer in turn: the table stays
// byte for byte, the failure is kept for the caller's message and no temporary file is left.
// Inserting before the last record and deleting rewrite the table through a temporary file;
// appending and overwriting change it in place and undo a failed change.
TEST_F(TableChange, AFailureAtAnyStepLeavesTheTable)
{
    const QByteArray original = env.ReadFile(kFood);
    // Each entry returns true for its full success alone, so a declined or failed change counts as
    // not done.
    const struct
    {
        const char *label;
        std::function<bool()> change;
    } operations[] = {
        {"insert", [&] { return WriteDBFRecord(nullptr, name, Food("0003"), "NO") == DBFWrite::Added; }},
        {"append", [&] { return WriteDBFRecord(nullptr, name, Food("0009"), "NO") == DBFWrite::Added; }},
        {"overwrite", [&] { return WriteDBFRecord(nullptr, name, Food("0006", "変更"), "NO") == DBFWrite::Overwritten; }},
        {"delete by key", [&] { return DeleteDBFRecord(nullptr, name, "0002", "NO") == DBFDelete::Deleted; }},
        {"delete by number", [&] { return DeleteDBFNoRecord(nullptr, name, 2) == DBFDeleteNo::Deleted; }},
    };
    for (const auto &operation : operations) {
        // The listing needs a run in which the change goes through. The table is restored inside
        // the function so that such a run starts from the same content, whatever the previous
        // operation left.
        const auto cases = EveryStepFault([&] {
            env.WriteFile(kFood, original);
            ASSERT_TRUE(operation.change()) << operation.label;
        });
        // An empty list would let the loop below pass without testing anything.
        ASSERT_FALSE(cases.empty());
        for (const StepFault &c : cases) {
            SCOPED_TRACE(std::string(operation.label) + ", " + c.Label());
            // Restored for each fault, since a case in which the rename went through leaves the
            // changed table behind.
            env.WriteFile(kFood, original);
            const bool changed = WithFault(c, operation.change);
            const WriteResult failure = LastWriteFailure();
            // Once the rename is done, the new table is in place and cannot be compared with the
            // old one. The change still reports failure, because the folder entry may not have
            // reached the disk.
            if (failure.replaced) {  // only the folder flush after the rename failed
                EXPECT_FALSE(changed);
                continue;
            }
            EXPECT_FALSE(changed);
            EXPECT_NE(failure.error, WriteError::None);
            // The failure names the table the user knows, even when the step that failed was
            // working on a temporary file.
            EXPECT_TRUE(failure.path.endsWith(kFood)) << failure.path.toStdString();
            EXPECT_EQ(env.ReadFile(kFood), original);
            EXPECT_EQ(TemporaryFilesIn(env.SystemDir()), QStringList());
        }
    }
}

// A full disk: the rewrite's temporary file cannot take a byte. The table stays whole; it
// used to be replaced by the empty temporary file.
TEST_F(TableChange, AFullDiskLeavesTheTable)
{
    const QByteArray original = env.ReadFile(kFood);
    {
        // The disk counts as full while this object lives, so the scope ends before the table is
        // read again.
        const DiskFull full;
        EXPECT_EQ(DeleteDBFNoRecord(nullptr, name, 0), DBFDeleteNo::Error);
        // Checked right after the deletion, because the writes that follow fail as well and would
        // record failures of their own.
        EXPECT_EQ(LastWriteFailure().error, WriteError::NoSpace);
        // 0001 belongs before the first record and needs a rewrite, while 0009 comes last and is
        // appended in place. Both ways have to fail cleanly.
        EXPECT_EQ(WriteDBFRecord(nullptr, name, Food("0001"), "NO"), DBFWrite::Error);
        EXPECT_EQ(WriteDBFRecord(nullptr, name, Food("0009"), "NO"), DBFWrite::Error);
    }
    EXPECT_EQ(env.ReadFile(kFood), original);
    // The table is the sole file left, so the failed rewrites removed their temporary files.
    EXPECT_EQ(QDir(env.SystemDir()).entryList(QDir::Files), QStringList{kFood});
}

// The table keeps its permissions through a rewrite, and a read-only table is never changed.
TEST_F(TableChange, PermissionsAreKeptAndReadOnlyTablesRefused)
{
    constexpr QFile::Permissions kShared = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    // Qt also reports what the current user may do, in separate bits that depend on who runs the
    // test. They are masked out before the comparison.
    constexpr QFile::Permissions kUserBits = QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
    ASSERT_TRUE(QFile::setPermissions(env.Path(kFood), kShared));
    // Deleting and inserting before the last record both replace the file by a new one, which
    // would otherwise have the default permissions of a new file.
    ASSERT_EQ(DeleteDBFNoRecord(nullptr, name, 0), DBFDeleteNo::Deleted);
    ASSERT_EQ(WriteDBFRecord(nullptr, name, Food("0001"), "NO"), DBFWrite::Added);
    EXPECT_EQ(QFile::permissions(env.Path(kFood)) & ~kUserBits, kShared);

    const QByteArray before = env.ReadFile(kFood);
    ASSERT_TRUE(QFile::setPermissions(env.Path(kFood), QFile::ReadOwner | QFile::ReadGroup));
    // Clears any failure recorded earlier, so that the one checked below comes from these calls.
    ForgetWriteFailure();
    EXPECT_EQ(WriteDBFRecord(nullptr, name, Food("0003"), "NO"), DBFWrite::Error);  // rewrite
    EXPECT_EQ(WriteDBFRecord(nullptr, name, Food("0009"), "NO"), DBFWrite::Error);  // append
    EXPECT_EQ(WriteDBFRecord(nullptr, name, Food("0006", "変更"), "NO"), DBFWrite::Error);
    // The rename in a rewrite depends on the folder's permissions and not on the file's, so a
    // rewrite could replace a read-only table unless it is refused beforehand.
    EXPECT_EQ(DeleteDBFRecord(nullptr, name, "0006", "NO"), DBFDelete::Error);
    // The last failure is that of the deletion, which has to give the same reason as a refused
    // write.
    EXPECT_EQ(LastWriteFailure().error, WriteError::ReadOnly);
    EXPECT_EQ(LastWriteFailure().Reason(), "「料理食品.DBF」は読み取り専用のため、書き込めません。");
    EXPECT_EQ(env.ReadFile(kFood), before);
}

// Each rewrite makes a temporary file of its own: a file at the name of another program's
// temporary file (料理食品.TMP) is neither truncated nor renamed over the table.
TEST_F(TableChange, ARewriteNeverTouchesAnotherTemporaryFile)
{
    // The recognizable content shows whether the file was truncated, overwritten or moved.
    env.WriteFile(kTemporary, QByteArray("another writer's half-written table"));
    EXPECT_EQ(WriteDBFRecord(nullptr, name, Food("0001"), "NO"), DBFWrite::Added);
    // After the insertion 0001 is number 0, so number 1 is 0002.
    EXPECT_EQ(DeleteDBFNoRecord(nullptr, name, 1), DBFDeleteNo::Deleted);
    EXPECT_EQ(TableKeys(), (Keys{"0001", "*0004", "0006"}));
    EXPECT_EQ(env.ReadFile(kTemporary), QByteArray("another writer's half-written table"));
    // Exactly these two names may remain. A rewrite that took the other file for its own would
    // have renamed it away, and one that left its own file would add a third name.
    EXPECT_EQ(QDir(env.SystemDir()).entryList(QDir::Files), (QStringList{kFood, kTemporary}));
}

}  // namespace
