// Flat record files: write, read, delete and search by key.

#include <gtest/gtest.h>

#include <QDir>

#include "support/file_fault_cases.h"
#include "support/test_env.h"
#include "tables/bin_records.h"

namespace {

// Ten records of 20 bytes; the key "KEY" at offset 5 in records 4 and 7 (1-based).
QByteArray TenRecords()
{
    // Record 1 is filled with 'b' and record 10 with 'k', so each record can be told from the
    // others. Together they take 200 bytes, which makes 200 the append position in the tests.
    QByteArray bytes;
    for (int n = 1; n <= 10; ++n) {
        QByteArray record(20, char('a' + n));
        if (n == 4 || n == 7)
            record.replace(5, 3, "KEY");
        bytes += record;
    }
    return bytes;
}

TEST(BinRecords, WriteAndRead)
{
    TestEnv env;
    env.WriteFile(QStringLiteral("SCORES.BIN"), TenRecords());
    // The text takes 10 bytes and the rest of the 20 are zero. They are written as part of the
    // record and end the string when it is read back.
    const char record[20] = "new record";
    EXPECT_EQ(WriteBINRecord(nullptr, 200, 20, "scores.bin", record), 1) << "at the end: appends";
    EXPECT_EQ(env.ReadFile(QStringLiteral("SCORES.BIN")).size(), 220);
    EXPECT_EQ(WriteBINRecord(nullptr, 221, 20, "SCORES.BIN", record), 0) << "one byte beyond the end";
    // Offset 20 is the start of the second record, which is overwritten without changing the file
    // size.
    EXPECT_EQ(WriteBINRecord(nullptr, 20, 20, "SCORES.BIN", record), 1);
    // Writing does not create a missing file, even at offset 0.
    EXPECT_EQ(WriteBINRecord(nullptr, 0, 20, "NONE.BIN", record), 0);
    // A write that fails, is cut short or cannot be pushed to the disk is undone.
    const QByteArray before = env.ReadFile(QStringLiteral("SCORES.BIN"));
    for (const auto &[step, fault] : {std::pair{FileStep::Write, FileFault::Fail}, {FileStep::Write, FileFault::Short},
                                      {FileStep::Flush, FileFault::Fail}, {FileStep::Sync, FileFault::Fail}}) {
        // The file has 220 bytes, so the first offset appends and the second overwrites. Undoing
        // an append means cutting the file back to its old length; undoing an overwrite means
        // restoring the old 20 bytes.
        for (const std::uint32_t at : {220u, 40u}) {
            // The fault is armed anew in each pass and strikes the first time the step is reached.
            const ScopedFileFault armed(step, 1, fault);
            EXPECT_EQ(WriteBINRecord(nullptr, at, 20, "SCORES.BIN", record), 0) << int(step) << " at " << at;
            EXPECT_EQ(env.ReadFile(QStringLiteral("SCORES.BIN")), before) << int(step) << " at " << at;
        }
    }

    // One byte more than the record, so the text is terminated whatever the record holds.
    char read[21] = {};
    EXPECT_EQ(ReadBINRecord(nullptr, 200, 20, "SCORES.BIN", read), 1);
    EXPECT_STREQ(read, "new record");
    EXPECT_EQ(ReadBINRecord(nullptr, 20, 20, "SCORES.BIN", read), 1);
    EXPECT_STREQ(read, "new record");
    // The filling shows whether a refused read touched the buffer. At 210 the file has 10 bytes
    // left and 20 are asked for.
    std::fill(std::begin(read), std::end(read), 'x');
    EXPECT_EQ(ReadBINRecord(nullptr, 210, 20, "SCORES.BIN", read), 0) << "fewer than 20 bytes there";
    EXPECT_EQ(ReadBINRecord(nullptr, 221, 1, "SCORES.BIN", read), 0);
    EXPECT_EQ(read[0], 'x') << "the buffer is left alone";
    EXPECT_EQ(ReadBINRecord(nullptr, 0, 1, "NONE.BIN", read), 0);
}

TEST(BinRecords, SearchFromARecordOn)
{
    TestEnv env;
    env.WriteFile(QStringLiteral("SCORES.BIN"), TenRecords() + "tail");  // a partial record is no record
    // Record numbers count from 1, and a result of 0 means not found. Starting at 11 finds
    // nothing, as the 4 bytes after the tenth record do not make an eleventh. A key of 3 bytes at
    // offset 18 would end at 21 in a record of 20.
    struct Case
    {
        std::uint16_t first;
        std::uint16_t keyOffset;
        std::uint16_t keyLength;
        const char *key;
        std::uint16_t found;
    } cases[] = {
        {1, 5, 3, "KEY", 4}, {4, 5, 3, "KEY", 4}, {5, 5, 3, "KEY", 7}, {8, 5, 3, "KEY", 0},
        {11, 5, 3, "KEY", 0}, {12, 5, 3, "KEY", 0},
        {0, 5, 3, "KEY", 4},    // record 0 counts as the first
        {1, 18, 3, "KEY", 0},   // a key running past the record is refused
        {1, 6, 2, "EY", 4},
        {9, 0, 0, "", 9},       // an empty key matches the first record looked at
    };
    // The call takes the key length before the key offset, the reverse of the order in the table.
    // Both are 16-bit numbers, so swapping them would compile.
    for (const Case &c : cases)
        EXPECT_EQ(SearchBINRecord(nullptr, 20, c.keyLength, c.keyOffset, c.first, "SCORES.BIN", c.key),
                  c.found)
            << c.first << " " << c.keyOffset;
    // A record size of 0 is refused; there would be no way to count the records.
    EXPECT_EQ(SearchBINRecord(nullptr, 0, 3, 5, 1, "SCORES.BIN", "KEY"), 0);
    EXPECT_EQ(SearchBINRecord(nullptr, 20, 3, 5, 1, "NONE.BIN", "KEY"), 0);
}

TEST(BinRecords, DeleteRewritesTheFile)
{
    TestEnv env;
    const QByteArray three = QByteArray("AAAA") + "BBBB" + "CCCC";
    // The index counts from 0 here, unlike the record numbers of the search: 0 removes AAAA and 2
    // removes CCCC. With three records, 3 still succeeds and 4 is refused.
    struct Case
    {
        std::uint16_t index;
        int result;
        QByteArray after;
    } cases[] = {
        {0, 1, "BBBBCCCC"},
        {2, 1, "AAAABBBB"},
        {3, 1, three},       // index equal to the count: rewritten unchanged
        {4, 0, three},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "record " << c.index);
        // Each case starts from the full file, so the cases do not depend on their order.
        env.WriteFile(QStringLiteral("SCORES.BIN"), three);
        EXPECT_EQ(DeleteBINRecord(nullptr, c.index, 4, "SCORES.BIN"), c.result);
        EXPECT_EQ(env.ReadFile(QStringLiteral("SCORES.BIN")), c.after);
        EXPECT_EQ(TemporaryFilesIn(env.SystemDir()), QStringList());
    }
    env.WriteFile(QStringLiteral("SCORES.BIN"), three + "xy");
    EXPECT_EQ(DeleteBINRecord(nullptr, 1, 4, "SCORES.BIN"), 1);
    EXPECT_EQ(env.ReadFile(QStringLiteral("SCORES.BIN")), "AAAACCCCxy") << "trailing bytes are kept";

    EXPECT_EQ(DeleteBINRecord(nullptr, 0, 0, "SCORES.BIN"), 0);
    EXPECT_EQ(DeleteBINRecord(nullptr, 0, 4, "NONE.BIN"), 0);
    {
        // The new content is prepared under another name and takes the table's place by renaming.
        // When that last step fails, the old file has to be intact.
        const ScopedFileFault fault(FileStep::Rename, 1);
        EXPECT_EQ(DeleteBINRecord(nullptr, 0, 4, "SCORES.BIN"), 0);
    }
    EXPECT_EQ(env.ReadFile(QStringLiteral("SCORES.BIN")), "AAAACCCCxy");

    env.WriteFile(QStringLiteral("記録"), three);
    EXPECT_EQ(DeleteBINRecord(nullptr, 0, 4, Sj("記録")), 1);
    EXPECT_EQ(env.ReadFile(QStringLiteral("記録")), "BBBBCCCC");
    // The two files are SCORES.BIN and 記録. A leftover temporary file or a newly made NONE.BIN
    // would raise the count.
    EXPECT_EQ(QDir(env.SystemDir()).entryList(QDir::Files).size(), 2);
}

}  // namespace
