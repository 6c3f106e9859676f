// Header, descriptor and record functions of the DBF engine, and damaged tables.

#include <gtest/gtest.h>

#include <functional>

#include "support/dbf_fixture.h"
#include "support/test_env.h"
#include "tables/dbf.h"

namespace {

const QString kFood = QStringLiteral("料理食品.DBF");

// Three records of 31 bytes behind a 161-byte header, the middle one marked deleted. The builder
// is returned unbuilt, so a test can still falsify its lengths, count, terminator or end byte
// before calling Build.
DbfBuilder ThreeFoods()
{
    DbfBuilder table = FoodTable();
    table.Add({"0001", Sj("鯵のたたき"), Sj("あじ"), "01"})
        .Add({"0002", Sj("牛丼"), Sj("ぎゅうどん"), "02"}, '*')
        .Add({"0003", Sj("卵焼き"), Sj("たまごやき"), "01"});
    return table;
}

TEST(DbfHeader, EncodesLittleEndianAndRoundTrips)
{
    DBFHeader h;
    h.version = 0x83;
    h.update_year = 126;
    h.update_month = 12;
    h.update_day = 16;
    // Each byte differs, so a wrong byte order shows: the lowest, 0x04, must land in raw[4] and
    // the highest, 0x01, in raw[7].
    h.record_count = 0x01020304;
    h.header_length = 0x0161;
    h.record_length = 0x01B3;
    // The reserved bytes start at offset 12 of the header, so index 17 is raw[29].
    h.reserved[17] = 0x13;
    std::uint8_t raw[32];
    h.Encode(raw);
    EXPECT_EQ(raw[4], 0x04);
    EXPECT_EQ(raw[7], 0x01);
    EXPECT_EQ(raw[8], 0x61);
    EXPECT_EQ(raw[9], 0x01);
    EXPECT_EQ(raw[10], 0xB3);
    EXPECT_EQ(raw[29], 0x13);
    const DBFHeader back = DBFHeader::Decode(raw);
    EXPECT_EQ(back.record_count, h.record_count);
    EXPECT_EQ(back.header_length, h.header_length);
    EXPECT_EQ(back.record_length, h.record_length);
    EXPECT_EQ(back.reserved, h.reserved);
    EXPECT_EQ(back.version, 0x83);
}

TEST(DbfHeader, FieldNameIsCutToTenBytesWithoutSplittingACharacter)
{
    DBFFieldDescriptor d;
    // Ten bytes hold five two-byte characters, which is what Name() gives back.
    d.SetName(Sj("分類分類分類"));  // 12 bytes: the sixth character does not fit
    EXPECT_EQ(d.Name(), Sj("分類分類分"));
    // A shorter name must leave nothing of the longer one before it.
    d.SetName("NO");
    EXPECT_EQ(d.Name(), "NO");
}

// A table built from nothing, the way a caller creates one: header, descriptors one at a
// time, then the header with the final lengths. The engine then reads and appends to it.
TEST(DbfTable, BuiltFromNothingIsReadAndWritten)
{
    TestEnv env;
    const std::string name = Sj("運動種目.DBF");
    DBFHeader header;
    header.reserved[17] = 0x13;
    // This call creates the file, which the FileOpen below needs. The header and record lengths
    // are not final yet; they are set once the descriptors are in place.
    ASSERT_EQ(SetDBFInfo(name, header), 1);

    const HFILE file = FileOpen(name, OF_READWRITE);
    ASSERT_NE(file, HFILE_ERROR);
    DBFFieldDescriptor no, label;
    no.SetName("NO");
    no.length = 3;
    label.SetName(Sj("種目"));
    label.length = 10;
    EXPECT_EQ(SetDBFFieldInfo(file, name, 0, no), 1);
    EXPECT_EQ(SetDBFFieldInfo(file, name, 1, label), 1);
    // The sum of the lengths of the fields before the given index: 3 + 10 for index 2, nothing for
    // index 0. The deletion mark is not counted.
    EXPECT_EQ(GetDBFFieldInfoLen(file, 2), 13);
    EXPECT_EQ(GetDBFFieldInfoLen(file, 0), 0);
    FileClose(file, name);

    // The header proper, two descriptors of 32 bytes and the 0x0D terminator make 97, so the
    // terminator is byte 96 and the first record starts at byte 97.
    header.header_length = 32 + 2 * 32 + 1;
    // One byte for the deletion mark, then the fields: 1 + 3 + 10.
    header.record_length = 14;
    ASSERT_EQ(SetDBFInfo(name, header), 1);  // an existing table is not truncated

    EXPECT_EQ(GetDBFField(name), 2);
    DBFFieldDescriptor read;
    ASSERT_EQ(GetDBFFieldInfo(0, name, 1, read), 1);
    EXPECT_EQ(read.Name(), Sj("種目"));
    EXPECT_EQ(read.length, 10);
    EXPECT_EQ(GetDBFFieldInfo(0, name, 2, read), 0) << "no descriptor beyond the file";

    // Record data is passed without the deletion mark, so it is 13 bytes and not 14. The engine
    // puts the mark in front, which the check of byte 97 shows.
    std::vector<std::uint8_t> data(13, ' ');
    std::copy_n("001", 3, data.begin());
    EXPECT_EQ(WriteDBFRecord(nullptr, name, data.data(), "NO"), DBFWrite::Added);

    DBFHeader after;
    ASSERT_EQ(GetDBFInfo(name, after), 1);
    EXPECT_EQ(after.record_count, 1u);
    // The year is stored as an offset from 1900: 2026 - 1900 = 126.
    EXPECT_EQ(after.update_year, 126);  // 2026-12-16, the test's today
    EXPECT_EQ(after.update_month, 12);
    EXPECT_EQ(after.update_day, 16);
    // The append rewrites the count and the date but must carry the reserved bytes over.
    EXPECT_EQ(after.reserved[17], 0x13);
    const QByteArray bytes = env.ReadFile(QStringLiteral("運動種目.DBF"));
    // Header, one record and the end byte: 97 + 14 + 1 = 112.
    EXPECT_EQ(bytes.size(), 97 + 14 + 1);
    EXPECT_EQ(bytes.at(96), char(0x0D));
    EXPECT_EQ(bytes.at(97), ' ');
    EXPECT_EQ(bytes.back(), char(0x1A));
}

TEST(DbfTable, FieldReferencesByExactName)
{
    TestEnv env;
    env.WriteFile(kFood, FoodTable().Build());
    std::vector<DBFFieldRef> refs;
    // The names are separated by '@' and the references come back in the order of the names, not
    // of the table.
    ASSERT_NE(GetDBFFieldInfo2(nullptr, Sj("料理食品.DBF"), 0, Sj("読み@NO@分類1"), 4, refs), 0);
    ASSERT_EQ(refs.size(), 3u);
    // Offsets count from the first byte after the deletion mark: NO takes 4 bytes and the dish
    // name 12, so the reading starts at 16 and, being 12 long, ends where 分類1 starts, at 28.
    EXPECT_EQ(refs[0].offset, 16);
    EXPECT_EQ(refs[0].length, 12);
    EXPECT_EQ(refs[1].offset, 0);
    EXPECT_EQ(refs[2].offset, 28);

    // Names are compared with letter case, so "no" does not find NO. A field count of 3 leaves out
    // 分類1, the fourth field. Twelve bytes are more than the ten a descriptor's name can hold, and
    // that has a message of its own.
    struct Case
    {
        const char *what;
        std::string names;
        int fieldCount;
        std::string message;
    } cases[] = {
        {"no such field", "no", 4, "指定されたフィールド名が一致しませんでした"},
        {"beyond the fields looked at", Sj("分類1"), 3, "指定されたフィールド名が一致しませんでした"},
        {"name too long", "ABCDEFGHIJKL", 4, "指定されたフィールドが長すぎます"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedOwner owner;
        owner.Expect(MsgResult::Ok, c.message);
        EXPECT_EQ(GetDBFFieldInfo2(&owner, Sj("料理食品.DBF"), 0, c.names, c.fieldCount, refs), 0);
        // One message for each failure: the search for names stops with the first error it
        // reports.
        ASSERT_EQ(owner.shown().size(), 1u);
        EXPECT_EQ(owner.shown()[0].message.caption, "");
        EXPECT_EQ(owner.shown()[0].message.buttons, MsgButtons::Ok);
    }
}

TEST(DbfRecords, ReadLiveDeletedAndMissing)
{
    TestEnv env;
    env.WriteFile(kFood, ThreeFoods().Build());
    const std::string name = Sj("料理食品.DBF");
    std::vector<std::uint8_t> data;
    EXPECT_EQ(ReadDBFRecord(nullptr, name, 0, data), DBFRead::Live);
    EXPECT_EQ(data, FoodTable().Data({"0001", Sj("鯵のたたき"), Sj("あじ"), "01"}));
    EXPECT_EQ(ReadDBFRecord(nullptr, name, 1, data), DBFRead::Deleted);
    // A deleted record still delivers its data; only the return value tells it from a live one.
    EXPECT_EQ(data, FoodTable().Data({"0002", Sj("牛丼"), Sj("ぎゅうどん"), "02"}));
    EXPECT_EQ(ReadDBFRecord(nullptr, name, 3, data), DBFRead::Error);
    EXPECT_EQ(ReadDBFRecord(nullptr, Sj("無い.DBF"), 0, data), DBFRead::Error);

    const HFILE file = FileOpen(Sj("料理食品.dbf"), OF_READ);  // letter case does not matter
    ASSERT_NE(file, HFILE_ERROR);
    // The file position is moved into the header on purpose: ReadDBFRecord2 has to find record 2
    // by itself, wherever the handle stands.
    FileSeek(file, name, 100);
    EXPECT_EQ(ReadDBFRecord2(nullptr, file, 2, data), DBFRead::Live);
    EXPECT_EQ(data, FoodTable().Data({"0003", Sj("卵焼き"), Sj("たまごやき"), "01"}));
    FileClose(file, name);

    const auto block = AllocDbfRecordMem(name);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->record_count, 3u);
    // In a block the length includes the deletion mark, so Record(r) points at the mark and the
    // data follows at Record(r) + 1. Deleted records are kept, and record numbers are the same as
    // in the file.
    EXPECT_EQ(block->record_length, 31);
    EXPECT_EQ(block->Record(1)[0], '*');
    EXPECT_FALSE(AllocDbfRecordMem(Sj("無い.DBF")));
}

TEST(DbfRecords, SetRecordEndsTheFileOnlyAfterTheLastRecord)
{
    TestEnv env;
    env.WriteFile(kFood, ThreeFoods().Build());
    const std::string name = Sj("料理食品.DBF");
    const QByteArray before = env.ReadFile(kFood);
    const HFILE file = FileOpen(name, OF_READWRITE);
    const auto data = FoodTable().Data({"0002", Sj("牛丼"), Sj("ぎゅうどん"), "03"});
    // The caller supplies the header length and the record length; the data is 30 bytes, one less
    // than the record, because the mark is not part of it. Writing record 1 sets its mark back to
    // live.
    EXPECT_EQ(SetDBFRecord(file, 1, data.data(), 161, 31), 1);  // revives the record marked deleted
    // GetDBFRecord gets a bare pointer, so the buffer must already have room for the record length
    // less one.
    std::vector<std::uint8_t> read(30);
    EXPECT_EQ(GetDBFRecord(file, 1, read.data(), 161, 31), DBFRead::Live);
    EXPECT_EQ(read, data);
    EXPECT_EQ(GetDBFRecord(file, 3, read.data(), 161, 31), DBFRead::Error) << "no record 3";
    // Record 3 would start at 161 + 3 * 31 = 254, exactly where the end byte stands. The record
    // overwrites it and a new one follows.
    EXPECT_EQ(SetDBFRecord(file, 3, data.data(), 161, 31), 1);  // appends, with the end byte
    FileClose(file, name);
    const QByteArray after = env.ReadFile(kFood);
    // Only 31 bytes more, since the end byte is moved and not doubled.
    EXPECT_EQ(after.size(), before.size() + 31);
    // Record 2 starts at 161 + 62 = 223, directly after the record rewritten above. An end byte
    // written there would have destroyed its deletion mark.
    EXPECT_EQ(after.mid(161 + 62, 31), before.mid(161 + 62, 31)) << "record 2 untouched";
    EXPECT_EQ(after.back(), char(0x1A));
}

TEST(DbfRecords, ResultBuffersAndCleanUp)
{
    DBFSearchResults results = AllocSearchDBFMem();
    // The buffer starts at the full limit of 30000 results, all zero.
    EXPECT_EQ(results.size(), 30000u);
    EXPECT_EQ(std::count(results.begin(), results.end(), 0), 30000);
    EXPECT_EQ(FreeSearchDBFMem(results), 1);
    EXPECT_TRUE(results.empty());
    DBFRecordBlock a{{1, 2, 3}, 3, 1, {}}, b{{4}, 1, 1, {}};
    // FreeSearchDBFMem has emptied the list, so it is filled again to give the clean-up something
    // to clear.
    results = {7};
    // Both clean-up functions accept null for what the caller does not have and empty the rest.
    AfterSearchDBFRecord(0, &results, &a, nullptr);
    AfterConvertDBFToIDX(0, nullptr, &b, nullptr, nullptr);
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(a.bytes.empty());
    EXPECT_EQ(b.record_count, 0u);
}

// Damaged tables: every function gives its error result and touches nothing.
TEST(DbfDamaged, UnusableTablesGiveErrorResults)
{
    // Four fields need a header of 33 + 4 * 32 = 161 bytes and records of 31. A length of 160 fits
    // no number of descriptors. With 193 the table without records ends too early, while the one
    // with records is long enough but has record bytes where the fifth descriptor should be.
    struct Case
    {
        const char *what;
        std::function<QByteArray()> bytes;
    } cases[] = {
        {"header length not 33 + 32 n", [] { auto t = ThreeFoods(); t.headerLength = 160; return t.Build(); }},
        {"header length past the end", [] { auto t = FoodTable(); t.endByte = false; t.headerLength = 33 + 32 * 5; return t.Build(); }},
        {"one descriptor too many", [] { auto t = ThreeFoods(); t.headerLength = 33 + 32 * 5; return t.Build(); }},
        {"record length above the fields", [] { auto t = ThreeFoods(); t.recordLength = 32; return t.Build(); }},
        {"record length below the fields", [] { auto t = ThreeFoods(); t.recordLength = 20; return t.Build(); }},
        {"record length zero", [] { auto t = ThreeFoods(); t.recordLength = 0; return t.Build(); }},
        {"no header terminator", [] { auto t = ThreeFoods(); t.terminator = false; return t.Build(); }},
        {"shorter than a header", [] { return ThreeFoods().Build().left(20); }},
        {"empty file", [] { return QByteArray(); }},
    };
    const std::string name = Sj("料理食品.DBF");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Declared inside the loop, so each case starts with a folder of its own.
        TestEnv env;
        const QByteArray bytes = c.bytes();
        env.WriteFile(kFood, bytes);
        std::vector<std::uint8_t> data;
        // Filled beforehand, so that the check for an empty list proves that the failed search
        // cleared it.
        DBFSearchResults results{1, 2};
        std::vector<DBFFieldRef> refs;
        const auto record = FoodTable().Data({"0000"});
        EXPECT_EQ(GetDBFField(name), -1);
        EXPECT_EQ(GetDBFFieldInfo2(nullptr, name, 0, "NO", 4, refs), 0);
        EXPECT_EQ(ReadDBFRecord(nullptr, name, 0, data), DBFRead::Error);
        EXPECT_FALSE(AllocDbfRecordMem(name));
        EXPECT_EQ(SearchDBFRecord(nullptr, results, nullptr, name, "NO", ""), -1);
        EXPECT_TRUE(results.empty());
        EXPECT_EQ(SearchDBFRecord2(nullptr, results, name, "NO", "", "", "", ""), -1);
        EXPECT_EQ(WriteDBFRecord(nullptr, name, record, "NO"), DBFWrite::Error);
        EXPECT_EQ(DeleteDBFRecord(nullptr, name, "0001", "NO"), DBFDelete::Error);
        EXPECT_EQ(DeleteDBFNoRecord(nullptr, name, 0), DBFDeleteNo::Error);
        // Compared after the write and both deletions, which must refuse the table before changing
        // a byte.
        EXPECT_EQ(env.ReadFile(kFood), bytes);
    }
}

// Records the file does not hold are absent; a missing end byte is no damage.
TEST(DbfDamaged, AbsentRecordsAreAbsent)
{
    struct Case
    {
        const char *what;
        std::function<QByteArray()> bytes;
        // How many whole records the file holds, whatever its header says. Cutting 5 bytes leaves
        // 26 of the third record's 31, so only two count.
        std::uint32_t present;
    } cases[] = {
        {"record count past the file", [] { auto t = ThreeFoods(); t.recordCount = 70000; return t.Build(); }, 3},
        {"truncated last record", [] { auto t = ThreeFoods(); t.endByte = false; return t.Build().chopped(5); }, 2},
        {"no end byte", [] { auto t = ThreeFoods(); t.endByte = false; return t.Build(); }, 3},
    };
    const std::string name = Sj("料理食品.DBF");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TestEnv env;
        env.WriteFile(kFood, c.bytes());
        std::vector<std::uint8_t> data;
        DBFSearchResults results;
        // The last record present is number 2, a live one, or number 1, the deleted one, when the
        // third is cut off.
        EXPECT_EQ(ReadDBFRecord(nullptr, name, c.present - 1, data), c.present == 3 ? DBFRead::Live : DBFRead::Deleted);
        EXPECT_EQ(ReadDBFRecord(nullptr, name, c.present, data), DBFRead::Error);
        EXPECT_EQ(AllocDbfRecordMem(name)->record_count, c.present);
        // An empty key matches every record, the deleted one included, so the search count equals
        // the records present.
        EXPECT_EQ(SearchDBFRecord(nullptr, results, nullptr, name, "NO", ""), int(c.present));

        // Appending repairs the count and ends the file properly.
        const auto record = FoodTable().Data({"0009", Sj("麺")});
        // The key 0009 is above the others, so the new record goes to the end. In the truncated
        // table it takes the place of the partial third record.
        EXPECT_EQ(WriteDBFRecord(nullptr, name, record, "NO"), DBFWrite::Added);
        DBFHeader h;
        GetDBFInfo(name, h);
        // The new count comes from the records really there: a header claiming 70000 ends up with
        // 4.
        EXPECT_EQ(h.record_count, c.present + 1);
        EXPECT_EQ(ReadDBFRecord(nullptr, name, c.present, data), DBFRead::Live);
        EXPECT_EQ(data, record);
        // Directly after the last record: at 161 + 31 * 3 = 254 for the truncated table and at 285
        // for the other two.
        EXPECT_EQ(env.ReadFile(kFood).at(161 + 31 * int(c.present + 1)), char(0x1A));
    }
}

}  // namespace
