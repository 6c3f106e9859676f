// The two searches of the DBF engine: key syntax, the width forms of a value, character
// boundaries, the range test of the user search and the 30000-result limit.

#include <gtest/gtest.h>

#include "platform/text.h"
#include "support/dbf_fixture.h"
#include "support/test_env.h"
#include "tables/dbf.h"

namespace {

const QString kFood = QStringLiteral("料理食品.DBF");
const QString kUsers = QStringLiteral("ﾕｰｻﾞ.DBF");

class FoodSearch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DbfBuilder table = FoodTable();
        table.Add({"0001", Sj("鯵のたたき"), Sj("あじのたたき"), "01"})   // 0
            .Add({"0002", Sj("牛丼"), Sj("ぎゅうどん"), "02"})             // 1
            .Add({"0003", Sj("ｶﾞｰﾄﾞﾊﾟﾝ"), Sj("がーどぱん"), "03"})        // 2
            .Add({"0004", Sj("アジフライ"), Sj("あじふらい"), "01"})       // 3
            .Add({"0005", Sj("ＡＢＣサラダ"), Sj("ａｂｃさらだ"), "04"})   // 4: both fill their fields
            .Add({"0006", Sj("院　食堂"), Sj("ﾐｿｼﾙ"), "01"}, '*');         // 5: marked deleted
        env.WriteFile(kFood, table.Build());
    }

    // Searches the table read by the engine and the block loaded once (through the indexes
    // kept with it); both must give the same records.
    std::vector<int> Search(const std::string &key, const std::string &fields = Sj("料理名@読み"))
    {
        DBFSearchResults results = AllocSearchDBFMem();
        const int count = SearchDBFRecord(nullptr, results, nullptr, Sj("料理食品.DBF"), fields, key);
        EXPECT_EQ(count < 0 ? 0u : std::size_t(count), results.size());
        const auto block = AllocDbfRecordMem(Sj("料理食品.DBF"));
        DBFSearchResults fromBlock = AllocSearchDBFMem();
        EXPECT_EQ(SearchDBFRecord(nullptr, fromBlock, &*block, Sj("料理食品.DBF"), fields, key), count);
        EXPECT_EQ(fromBlock, results) << "the block's search differs from the scan";
        return count < 0 ? std::vector<int>{count} : std::vector<int>(results.begin(), results.end());
    }

    TestEnv env;
};

using Found = std::vector<int>;

TEST_F(FoodSearch, KeySyntax)
{
    struct Case
    {
        std::string key;
        Found found;
    } cases[] = {
        {"", {0, 1, 2, 3, 4, 5}},                                 // no condition: every record
        {Sj("料理名"), {0, 1, 2, 3, 4, 5}},                       // a name without ':' has an empty value
        {"NO:0002", {1}},
        {Sj("分類1:01"), {0, 3, 5}},                              // records marked deleted are searched too
        {Sj("分類1:01@読み:ふらい"), {3}},                        // every condition must match
        {Sj("@分類1:01@all:たたき"), {0}},                        // keys built by appending parts
        {"XX:01", {}},                                            // no such field: matches nothing...
        {"XX:", {0, 1, 2, 3, 4, 5}},                              // ...unless the value is empty
        {Sj("all:ぎゅう"), {1}},                                  // "all" looks in every field of the list
        {Sj("all:0002"), {}},                                     // and only there
        {Sj("料理名:院　食"), {5}},                               // 0x81 0x40 (full-width space) does not split
        {Sj("料理名:院"), {5}},                                   // 0x89 0x40 does not split either
        {Sj("読み:ａ@NO:0005"), {4}},                             // "ａ" is 0x82 0x81: the '@' after it splits
        {Sj("料理名:アジ@NO:0004"), {3}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Search(c.key), c.found) << Cp932ToUtf8(c.key);
}

TEST_F(FoodSearch, WidthForms)
{
    struct Case
    {
        const char *key;
        Found found;
    } cases[] = {
        {"all:ｶﾞｰﾄﾞ", {2}},       // half-width finds itself...
        {"all:ガード", {2}},       // ...and full-width katakana finds its half-width form
        {"all:がーど", {2}},       // hiragana too (the reading holds it as it is)
        {"all:ｱｼﾞ", {3}},          // half-width with a voiced mark finds アジ
        {"all:ABC", {4}},          // ASCII finds its full-width form ＡＢＣ...
        {"all:abc", {4}},          // ...letter case kept: ａｂｃ in the reading
        {"all:みそしる", {5}},     // hiragana finds half-width ﾐｿｼﾙ
        {"all:ミソ", {5}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Search(Sj(c.key)), c.found) << c.key;
}

// A match must start at a character boundary: "ｱ" (0xB1) is the second byte of "鯵"
// (0x88 0xB1) and "A" (0x41) the second byte of "ア" (0x83 0x41).
TEST_F(FoodSearch, MatchesStartAtCharacterBoundaries)
{
    EXPECT_EQ(Search(Sj("料理名:ｱ")), (Found{3}));
    EXPECT_EQ(Search(Sj("料理名:A")), (Found{4}));  // through its full-width form "Ａ"
}

// A full-width form that ends exactly at the end of the field is found.
TEST_F(FoodSearch, FullWidthFormAtTheEndOfTheField)
{
    EXPECT_EQ(Search(Sj("料理名:ｻﾗﾀﾞ")), (Found{4}));
}

TEST_F(FoodSearch, FieldListErrorsAndTheRecordBlock)
{
    ScriptedOwner owner;
    owner.Expect(MsgResult::Ok, "指定されたフィールド名が一致しませんでした");
    DBFSearchResults results{9};
    EXPECT_EQ(SearchDBFRecord(&owner, results, nullptr, Sj("料理食品.DBF"), Sj("料理名@無し"), ""), -1);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(SearchDBFRecord(nullptr, results, nullptr, Sj("無い.DBF"), Sj("料理名"), ""), -1);

    // A block loaded once serves repeated searches and gives the same answers.
    const auto block = AllocDbfRecordMem(Sj("料理食品.DBF"));
    ASSERT_TRUE(block);
    EXPECT_EQ(SearchDBFRecord(nullptr, results, &*block, Sj("料理食品.DBF"), Sj("料理名@読み"), Sj("all:あじ")), 2);
    EXPECT_EQ(results, (DBFSearchResults{0, 3}));
    DBFRecordBlock other = *block;
    other.record_length = 30;
    EXPECT_EQ(SearchDBFRecord(nullptr, results, &other, Sj("料理食品.DBF"), Sj("料理名"), ""), -1)
        << "a block of another table's shape is refused";
    other = *block;
    other.record_count = 100;  // claims more than it holds
    EXPECT_EQ(SearchDBFRecord(nullptr, results, &other, Sj("料理食品.DBF"), Sj("料理名"), ""), 6);

    // The block keeps its table's shape from the first search; another table's name given
    // with it is read and refused when its shape differs, and the block still serves its own.
    DbfBuilder users({{"NO", 3}, {Sj("氏名"), 10}});
    users.Add({"001", Sj("山田")});
    env.WriteFile(kUsers, users.Build());
    EXPECT_EQ(SearchDBFRecord(nullptr, results, &*block, Sj("ﾕｰｻﾞ.DBF"), Sj("氏名"), ""), -1);
    EXPECT_EQ(SearchDBFRecord(nullptr, results, &*block, Sj("料理食品.DBF"), Sj("料理名@読み"), Sj("all:あじ")), 2);
    EXPECT_EQ(results, (DBFSearchResults{0, 3}));
    ScriptedOwner again;
    again.Expect(MsgResult::Ok, "指定されたフィールド名が一致しませんでした");
    EXPECT_EQ(SearchDBFRecord(&again, results, &*block, Sj("料理食品.DBF"), Sj("料理名@無し"), ""), -1)
        << "the field list is checked at every search";
}

class UserSearch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DbfBuilder table({{"NO", 3}, {Sj("氏名"), 10}, {Sj("区分"), 1}});
        table.Add({"001", Sj("山田花子"), "1"})
            .Add({"002", Sj("ﾔﾏﾀﾞﾀﾛｳ"), "1"})
            .Add({"003", Sj("山田一郎"), "2"}, '*')
            .Add({"004", Sj("佐藤ひろ子"), "1"})   // fills the field exactly; 佐 is 0x8D 0xB2
            .Add({"005", "Bob", "2"});
        env.WriteFile(kUsers, table.Build());
    }

    std::vector<int> Range(const char *l1, const char *h1, const char *l2 = "", const char *h2 = "",
                           const std::string &fields = Sj("氏名"))
    {
        DBFSearchResults results;
        const int count = SearchDBFRecord2(nullptr, results, Sj("ﾕｰｻﾞ.DBF"), fields, l1, h1, l2, h2);
        return count < 0 ? std::vector<int>{count} : std::vector<int>(results.begin(), results.end());
    }

    TestEnv env;
};

TEST_F(UserSearch, EqualBoundsLookForTheNameAnywhere)
{
    const std::string yamada = Sj("山田"), yamadaKana = Sj("やまだ"), ko = Sj("ひろ子");
    const std::string i = Sj("ｲ"), rou = Sj("ﾛｳ");
    EXPECT_EQ(Range(yamada.c_str(), yamada.c_str()), (Found{0})) << "deleted users are skipped";
    EXPECT_EQ(Range(yamadaKana.c_str(), yamadaKana.c_str()), (Found{1})) << "through the half-width form";
    EXPECT_EQ(Range(ko.c_str(), ko.c_str()), (Found{3})) << "a name ending at the end of the field";
    EXPECT_EQ(Range("", ""), (Found{0, 1, 3, 4}));
    EXPECT_EQ(Range(rou.c_str(), rou.c_str()), (Found{1}));
    EXPECT_EQ(Range(i.c_str(), i.c_str()), (Found{})) << "ｲ (0xB2) is not in 佐 (0x8D 0xB2)";
}

TEST_F(UserSearch, RangeBoundsCompareTheFirstBytes)
{
    EXPECT_EQ(Range("A", "C"), (Found{4}));
    EXPECT_EQ(Range("Bob", nullptr), (Found{0, 1, 3, 4})) << "CP932 kanji and kana sort above ASCII";
    EXPECT_EQ(Range(nullptr, "Bo"), (Found{4})) << "only the bound's length is compared";
    EXPECT_EQ(Range("Bob        ", nullptr), (Found{0, 1, 3})) << "a field shorter than the bound is below it";
    EXPECT_EQ(Range("", "", "2", "2", Sj("氏名@区分")), (Found{4}));
    ScriptedOwner owner;
    owner.Expect(MsgResult::Ok, "指定されたフィールドが長すぎます");
    DBFSearchResults results;
    EXPECT_EQ(SearchDBFRecord2(&owner, results, Sj("ﾕｰｻﾞ.DBF"), "ABCDEFGHIJKLM", "", "", "", ""), -1);
}

// Keywords as users type them, over names chosen to catch a search that finds too much or
// too little: every keyword gives the records a plain scan of the fields finds.
TEST(KeywordSearch, SameRecordsAsAPlainScan)
{
    TestEnv env;
    DbfBuilder table = FoodTable();
    const char *const names[][2] = {
        {"カレーライス", "かれーらいす"}, {"ｶﾚｰうどん", "かれーうどん"}, {"からあげ定食", "からあげ"},
        {"八宝菜", "はっぽうさい"},       {"ﾗｰﾒﾝ", "らーめん"},         {"味噌ラーメン", "みそらーめん"},
        {"かき氷", "かきごおり"},         {"ABC定食", "えーびーしー"},   {"ＡＢＣ丼", "ａｂｃどん"},
        {"鯵のたたき", "あじ"},           {"ハンバーグ定食", "はんばーぐ"}, {"aアイウエオカ", "ｱｲｳｴｵ"},
        {"ﾊﾟﾝ ｶﾚｰ", "ぱん かれー"},
    };
    for (const auto &[name, reading] : names)
        table.Add({"0001", Sj(name), Sj(reading), "01"});
    env.WriteFile(QStringLiteral("料理食品.DBF"), table.Build());
    const auto block = AllocDbfRecordMem(Sj("料理食品.DBF"));
    ASSERT_TRUE(block);
    std::vector<DBFFieldRef> refs;
    ASSERT_NE(GetDBFFieldInfo2(nullptr, Sj("料理食品.DBF"), 0, Sj("料理名@読み"), 4, refs), 0);

    const struct Case
    {
        const char *what;
        std::string keyword;
    } cases[] = {
        {"katakana and its half-width form", Sj("カレー")},
        {"one hiragana character", Sj("か")},
        {"kanji", Sj("八宝菜")},
        {"half-width katakana", Sj("ﾗｰﾒﾝ")},
        {"hiragana and its half-width form", Sj("からあげ")},
        {"a keyword that fills the field", Sj("ハンバーグ定食")},
        {"ASCII and its full-width form", "ABC"},
        {"one ASCII letter", "a"},
        {"full-width Latin", Sj("ＡＢＣ")},
        {"the second byte of 鯵 (0x88 0xB1) is ｱ", Sj("ｱ")},
        {"the second byte of ア (0x83 0x41) is A", "A"},
        {"a lone lead byte, the last byte of a cut field", "\x83"},
        {"a keyword starting with a space", Sj(" ｶﾚｰ")},
        {"nothing has it", Sj("寿司")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<int> expected = PlainKeywordScan(*block, refs, c.keyword);
        for (const DBFRecordBlock *from : {&*block, static_cast<const DBFRecordBlock *>(nullptr)}) {
            DBFSearchResults results = AllocSearchDBFMem();
            const int count = SearchDBFRecord(nullptr, results, from, Sj("料理食品.DBF"), Sj("料理名@読み"),
                                              "all:" + c.keyword);
            EXPECT_EQ(count, int(expected.size())) << (from ? "block" : "file");
            EXPECT_EQ(std::vector<int>(results.begin(), results.end()), expected) << (from ? "block" : "file");
        }
    }
}

// No search returns more than 30000 record numbers: the 30001st match stops it with a message.
TEST(SearchLimit, ThirtyThousandResults)
{
    TestEnv env;
    for (const int records : {30000, 30001}) {
        SCOPED_TRACE(records);
        DbfBuilder table({{"K", 1}});
        for (int i = 0; i < records; ++i)
            table.Add({"x"});
        env.WriteFile(QStringLiteral("BIG.DBF"), table.Build());
        const int expected = records == 30000 ? 30000 : 0;

        ScriptedOwner owner;
        if (records > 30000)
            owner.Expect(MsgResult::Ok, "３００００件以上の検索はできません。", "検索")
                .Expect(MsgResult::Ok, "３００００件以上の検索はできません。", "検索")
                .Expect(MsgResult::Ok, "３００００件以上の検索はできません。", "検索");
        DBFSearchResults results = AllocSearchDBFMem();
        EXPECT_EQ(SearchDBFRecord(&owner, results, nullptr, "BIG.DBF", "K", "K:x"), expected);
        EXPECT_EQ(results.size(), std::size_t(expected));
        EXPECT_EQ(SearchDBFRecord2(&owner, results, "BIG.DBF", "K", "x", "x", "", ""), expected);
        EXPECT_EQ(results.size(), std::size_t(expected));
        const auto block = AllocDbfRecordMem("BIG.DBF");
        EXPECT_EQ(SearchDBFRecord(&owner, results, &*block, "BIG.DBF", "K", "K:x"), expected);
        EXPECT_EQ(results.size(), std::size_t(expected));
        EXPECT_TRUE(owner.AllAnswered());
        for (const auto &shown : owner.shown())
            EXPECT_EQ(shown.message.icon, MsgIcon::Information);
    }
}

}  // namespace
