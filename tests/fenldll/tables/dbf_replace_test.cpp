// Replacing one record: the record moves to its key's place in one rewrite.

#include <gtest/gtest.h>

#include "support/dbf_fixture.h"
#include "support/test_env.h"
#include "tables/dbf.h"
#include "tables/dbf_replace.h"

namespace {

using Keys = std::vector<std::string>;

// The NO field of every record, with a '*' for records marked deleted.
Keys TableKeys(const std::string &name)
{
    Keys keys;
    const auto block = AllocDbfRecordMem(name);
    // An unreadable table gives no block, so the list stays empty instead of the helper failing.
    for (std::uint32_t r = 0; block && r < block->record_count; ++r) {
        const auto *record = reinterpret_cast<const char *>(block->Record(r));
        // Byte 0 is the deletion mark and bytes 1 to 4 are NO, so a deleted 0004 becomes "*0004".
        keys.push_back((record[0] == '*' ? "*" : "") + std::string(record + 1, 4));
    }
    return keys;
}

} // namespace

TEST(TableReplace, TheRecordMovesToItsKeysPlace)
{
    const std::string name = Sj("料理食品.DBF");
    const struct
    {
        // Record number before the call, with the deleted record counted: 0 is 0002, 1 is *0004, 2
        // is 0006, 3 is 0008. Index 4 is therefore one past the end.
        std::uint32_t index;
        const char *no;
        DBFReplace result;
        Keys keys;
    } cases[] = {
        {2, "0001", DBFReplace::Replaced, {"0001", "0002", "*0004", "0008"}},  // forward, past a deleted one
        {0, "0009", DBFReplace::Replaced, {"*0004", "0006", "0008", "0009"}},  // to the end
        {2, "0007", DBFReplace::Replaced, {"0002", "*0004", "0007", "0008"}},  // in its own place
        {0, "0005", DBFReplace::Replaced, {"*0004", "0005", "0006", "0008"}},
        {0, "0006", DBFReplace::KeyTaken, {"0002", "*0004", "0006", "0008"}},
        {1, "0003", DBFReplace::NotFound, {"0002", "*0004", "0006", "0008"}},  // marked deleted
        {4, "0003", DBFReplace::NotFound, {"0002", "*0004", "0006", "0008"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.no);
        // A new environment and table for each case, so a record moved by one case cannot shift
        // the indexes of the next.
        TestEnv env;
        DbfBuilder table = FoodTable();
        table.Add({"0002", Sj("牛丼")}).Add({"0004", Sj("卵焼き")}, '*').Add({"0006", Sj("鯵フライ")}).Add({"0008", "x"});
        env.WriteFile(QStringLiteral("料理食品.DBF"), table.Build());
        const QByteArray before = env.ReadFile(QStringLiteral("料理食品.DBF"));
        EXPECT_EQ(c.result, ReplaceDBFRecord(nullptr, name, c.index, FoodTable().Data({c.no, "new"}), "NO"));
        EXPECT_EQ(c.keys, TableKeys(name));
        // A refused replacement must leave the file identical to the byte, not merely with the
        // same keys.
        if (c.result != DBFReplace::Replaced) {
            EXPECT_EQ(before, env.ReadFile(QStringLiteral("料理食品.DBF")));
        }
        // The table is the only file left in the folder, so the rewrite leaves no temporary file
        // behind.
        EXPECT_EQ(QStringList{QStringLiteral("料理食品.DBF")}, QDir(env.SystemDir()).entryList(QDir::Files));
    }
    // No table is written here, which must give Error and not NotFound.
    TestEnv env;
    EXPECT_EQ(DBFReplace::Error, ReplaceDBFRecord(nullptr, name, 0, FoodTable().Data({"0001", ""}), "NO"));
}
