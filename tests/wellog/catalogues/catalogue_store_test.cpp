/*
 * Exercises what the catalogues keep on disk and in the settings: the category list files derived
 * from the foods, the search keyword history, and new or overwritten food and exercise records.
 * Each test builds its own environment, writes a catalogue and, where entries are stored, the
 * counters from which new codes come. ScriptedOwner supplies the expected questions and their
 * answers, and the tests then read back raw record bytes, counters or files. The file fault
 * helpers make single steps of a list rebuild fail.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include <QFile>

#include "platform/settings.h"
#include "platform/text.h"
#include "support/catalogue_fixture.h"
#include "support/file_fault_cases.h"
#include "support/test_env.h"
#include "wellog/catalogues/catalogue_lists.h"
#include "wellog/catalogues/catalogue_selection.h"
#include "wellog/catalogues/catalogue_store.h"

namespace {

// Builds one 30-byte list entry: each level is converted to the catalogue's encoding and filled
// with spaces to 10 bytes. The fill works on bytes, not characters, so 魚 gets eight spaces. A
// level over 10 bytes would be cut.
std::string Triple(const char *a, const char *b, const char *c)
{
    std::string out;
    for (const char *level : {a, b, c}) {
        std::string bytes = Sj(level);
        bytes.resize(10, ' ');
        out += bytes;
    }
    return out;
}

void SetHistory(const std::vector<std::string> &history)
{
    // The registry names count from 1 while the vector counts from 0, so history[0] lands in
    // RYOURI_SEARCH_KEY1, the newest slot.
    for (std::size_t i = 0; i < history.size(); ++i)
        SetRegistryValue("RYOURI_SEARCH_KEY" + std::to_string(i + 1), history[i], 1);
}

// Both ends are included: Range(1, 19) gives k1 to k19, a full history.
std::vector<std::string> Range(int from, int to)
{
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i)
        out.push_back("k" + std::to_string(i));
    return out;
}

// Gives the smallest form the store accepts: a name, a first category and calories. The kind keeps
// its default, which ends up as '0' in the record and needs no amount. Tests change single fields
// from here.
FoodForm Dish(const char *name)
{
    FoodForm form;
    form.name = QString::fromUtf8(name);
    form.category[0] = QStringLiteral("自作");
    form.kcal = QStringLiteral("320");
    return form;
}

} // namespace

TEST(CategoryLists, RebuildKeepsEachTripleOfAKindOnceInCatalogueOrder)
{
    TestEnv env;
    // With no catalogue the rebuild reports failure and must not create an empty list file.
    EXPECT_FALSE(RebuildCategoryLists());
    EXPECT_FALSE(env.Exists(QStringLiteral("分類1.DAT")));

    // The second value is the kind: '0' feeds 分類1.DAT, '1' feeds 分類2.DAT, and '2' goes into
    // neither, so a5 must leave no trace.
    WriteFoods(env, {{"a1", '0', "魚", "焼き"},
                     {"a2", '0', "汁物"},
                     {"a3", '0', "魚", "焼き"},  // same triple: one entry
                     {"a4", '1', "野菜"},
                     {"a5", '2', "どれでもない"},
                     {"a6", '0', "魚", "煮る"}});
    ASSERT_TRUE(RebuildCategoryLists());
    // Entries stand in order of first appearance and are not grouped: a6 shares its first level
    // with a1 but comes after 汁物, because its triple first occurs there.
    EXPECT_EQ(Triple("魚", "焼き", "") + Triple("汁物", "", "") + Triple("魚", "煮る", ""),
              env.ReadFile(QStringLiteral("分類1.DAT")).toStdString());
    EXPECT_EQ(Triple("野菜", "", ""), env.ReadFile(QStringLiteral("分類2.DAT")).toStdString());

    const CategoryList dishes = LoadCategoryList(0);
    ASSERT_EQ(3u, dishes.size());
    // 魚 occurs in two of the three entries and is offered once.
    EXPECT_EQ((std::vector<std::string>{Sj("魚"), Sj("汁物")}), FirstLevelValues(dishes));
    EXPECT_EQ((std::vector<std::string>{Sj("焼き"), Sj("煮る")}), SecondLevelValues(dishes, Sj("魚")));
    // The blank second level of 汁物 is not offered as a choice.
    EXPECT_TRUE(SecondLevelValues(dishes, Sj("汁物")).empty());
}

// A start with the catalogue as it was writes neither list; a changed catalogue rewrites
// the list whose entries changed, and only that one.
TEST(CategoryLists, OnlyAListWhoseEntriesChangedIsWritten)
{
    TestEnv env;
    WriteFoods(env, {{"a1", '0', "魚", "焼き"}, {"a4", '1', "野菜"}});
    ASSERT_TRUE(RebuildCategoryLists());
    // Renames stand for finished list writes. The first rebuild has already written both lists, so
    // counting has to start afresh at the next line. From there the totals run on: 0, then 1, then
    // 2.
    const auto writes = [] { return FileStepCalls(FileStep::Rename); };
    DisarmFileFaults();
    ASSERT_TRUE(RebuildCategoryLists());
    EXPECT_EQ(0, writes());

    // Only a dish is added, so 分類1.DAT gains an entry while the materials list stays equal and
    // must not be replaced.
    WriteFoods(env, {{"a1", '0', "魚", "焼き"}, {"a2", '0', "汁物"}, {"a4", '1', "野菜"}});
    ASSERT_TRUE(RebuildCategoryLists());
    EXPECT_EQ(1, writes());
    EXPECT_EQ(Triple("魚", "焼き", "") + Triple("汁物", "", ""), env.ReadFile(QStringLiteral("分類1.DAT")).toStdString());

    // The catalogue is unchanged here, but the file is not. The rebuild has to compare against
    // what is on disk, or the damage would remain.
    env.WriteFile(QStringLiteral("分類2.DAT"), "damaged");
    ASSERT_TRUE(RebuildCategoryLists());
    EXPECT_EQ(2, writes());
    EXPECT_EQ(Triple("野菜", "", ""), env.ReadFile(QStringLiteral("分類2.DAT")).toStdString());
}

// A rebuild failing at any step of the file layer: the list it was writing stays as it was,
// the second list is not written after a failure of the first, and the failure names the file.
TEST(CategoryLists, AFailedRebuildKeepsTheListItWasWriting)
{
    TestEnv env;
    WriteFoods(env, {{"a1", '0', "魚", "焼き"}, {"a4", '1', "野菜"}});
    const QString names[2] = {QStringLiteral("分類1.DAT"), QStringLiteral("分類2.DAT")};
    const QByteArray old[2] = {"old dishes", "old materials"};
    // Puts content in both files that differs from any rebuilt list. Without that a rebuild would
    // find the lists up to date and write nothing, so no fault could strike.
    const auto writeOld = [&] {
        for (int kind = 0; kind < 2; ++kind)
            env.WriteFile(names[kind], old[kind]);
    };
    writeOld();
    ASSERT_TRUE(RebuildCategoryLists());
    // Keeps the contents of a successful rebuild as the reference for lists that were replaced
    // before or despite a failure.
    const QByteArray rebuilt[2] = {env.ReadFile(names[0]), env.ReadFile(names[1])};

    const auto cases = EveryStepFault([&] {
        writeOld();
        ASSERT_TRUE(RebuildCategoryLists());
    });
    for (const StepFault &c : cases) {
        SCOPED_TRACE(c.Label());
        writeOld();
        WriteResult failure;
        EXPECT_FALSE(WithFault(c, [&] { return RebuildCategoryLists(&failure); }));
        ASSERT_FALSE(failure.Ok());
        // A path that names neither file also gives 0 here, and the check on the next line then
        // fails.
        const int failed = failure.path.endsWith(names[1]) ? 1 : 0;
        EXPECT_TRUE(failure.path.endsWith(names[failed])) << failure.path.toStdString();
        // A step can fail after the new file has taken the old one's place. The replaced flag
        // tells the two outcomes apart: new contents if it is set, untouched old ones if not. A
        // half-written list is wrong in both.
        EXPECT_EQ(failure.replaced ? rebuilt[failed] : old[failed], env.ReadFile(names[failed]));
        // The dishes list is written first. If the materials list failed, the dishes are already
        // rebuilt; if the dishes failed, the materials must not have been started.
        if (failed == 1)
            EXPECT_EQ(rebuilt[0], env.ReadFile(names[0]));
        else
            EXPECT_EQ(old[1], env.ReadFile(names[1]));
        EXPECT_EQ(QStringList(), TemporaryFilesIn(env.SystemDir()));
    }
    // A full disk used to leave an empty list behind a rebuild that reported success.
    writeOld();
    WriteResult full;
    {
        // The shortage lasts as long as this object, so the block has to end before the read-only
        // case, which expects a different reason.
        const DiskFull noSpace;
        EXPECT_FALSE(RebuildCategoryLists(&full));
    }
    EXPECT_EQ(WriteError::NoSpace, full.error);
    EXPECT_EQ(old[0], env.ReadFile(names[0]));

    WriteResult readOnly;
    // The failed attempt above left the old contents in place, so this rebuild still has something
    // to write and runs into the missing write permission.
    ASSERT_TRUE(QFile::setPermissions(env.Path(names[0]), QFile::ReadOwner));
    EXPECT_FALSE(RebuildCategoryLists(&readOnly));
    EXPECT_EQ("「分類1.DAT」は読み取り専用のため、書き込めません。", readOnly.Reason());
}

TEST(CategoryLists, AListFileWithARemainderOrNulPaddingReadsItsWholeEntries)
{
    TestEnv env;
    std::string nulPadded = Sj("肉");
    // One whole entry is 30 bytes, so the file holds 33: the entry plus three stray bytes that
    // must not become a second one. The NULs also fill levels two and three, which have to read as
    // empty.
    nulPadded.resize(30, '\0');
    env.WriteFile(QStringLiteral("分類2.DAT"), QByteArray::fromStdString(nulPadded + "xyz"));
    const CategoryList list = LoadCategoryList(1);
    ASSERT_EQ(1u, list.size());
    EXPECT_EQ(Sj("肉"), list[0].level[0]);
    EXPECT_EQ("", list[0].level[1]);
    // No dishes list was written, and a missing file loads as an empty list.
    EXPECT_TRUE(LoadCategoryList(0).empty());
}

TEST(KeywordHistory, MovesAKeywordToTheTopAndDropsTheOldest)
{
    struct Case
    {
        const char *what;
        std::vector<std::string> before;
        std::string keyword;
        std::vector<std::string> after;
    };
    // Taking k5 from slot 5 moves k1 to k4 down by one; k6 to k19 keep their places.
    std::vector<std::string> moved5{"k5", "k1", "k2", "k3", "k4"};
    for (int i = 6; i <= 19; ++i)
        moved5.push_back("k" + std::to_string(i));
    // A new keyword moves each older one down a slot, so k19 falls off the end.
    std::vector<std::string> pushed{"new"};
    for (int i = 1; i <= 18; ++i)
        pushed.push_back("k" + std::to_string(i));
    const Case cases[] = {
        {"slot 1 again", Range(1, 19), "k1", Range(1, 19)},
        {"slot 5", Range(1, 19), "k5", moved5},
        {"a 20th keyword", Range(1, 19), "new", pushed},
        {"into a short history", {"a", "b"}, "c", {"c", "a", "b"}},
        {"a gap moves down and leaves no stale value", {"a", "", "c"}, "d", {"d", "a", "", "c"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TestEnv env;
        SetHistory(c.before);
        // SetHistory stored an empty string in slot 2. Removing the value makes the slot truly
        // absent, which is the gap this case is about.
        if (c.before.size() > 1 && c.before[1].empty())
            RemoveSettingsValue(SettingsScope::User, "RYOURI_SEARCH_KEY2");
        UpdateKeywordHistory(c.keyword);
        std::vector<std::string> expected = c.after;
        // Unused slots read back as empty strings, so the short expectations are padded to the
        // full number of slots.
        expected.resize(kKeywordHistorySlots);
        EXPECT_EQ(expected, ReadKeywordHistory());
    }
}

TEST(StoreFoodEntry, RefusesIncompleteFormsAndWritesNothing)
{
    struct Case
    {
        const char *message;
        FoodField focus;
        void (*change)(FoodForm &);
    };
    // Each case spoils one thing in a valid form. A third category over a blank second one puts
    // the focus on the second, and kind 1 is the one that asks for an amount.
    const Case cases[] = {
        {"料理名を入力してください。", FoodField::Name, [](FoodForm &f) { f.name.clear(); }},
        {"分類1を入力してください。", FoodField::Category1, [](FoodForm &f) { f.category[0].clear(); }},
        {"分類2を入力してください。", FoodField::Category2, [](FoodForm &f) { f.category[2] = QStringLiteral("焼き"); }},
        {"カロリーを入力してください。", FoodField::Kcal, [](FoodForm &f) { f.kcal.clear(); }},
        {"目安分量を入力してください。", FoodField::Amount, [](FoodForm &f) { f.kind = 1; }},
        {"分類に「@」は使えません。", FoodField::Category2,
         [](FoodForm &f) { f.category[1] = QStringLiteral("a@b"); }},
    };
    TestEnv env;
    WriteSampleFoods(env);
    WriteCounters(env, "8", "3");
    const QByteArray before = env.ReadFile(QStringLiteral("料理食品.DBF"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        FoodForm form = Dish("自作カレー");
        c.change(form);
        ScriptedOwner owner;
        owner.Expect(MsgResult::Ok, c.message, "登録");
        FoodField focus = FoodField::None;
        // The script holds a single message and no write question, so a refusal has to come before
        // the confirmation.
        EXPECT_EQ(0, StoreFoodEntry(&owner, form, &focus));
        EXPECT_EQ(c.focus, focus);
        EXPECT_TRUE(owner.AllAnswered());
    }
    EXPECT_EQ(before, env.ReadFile(QStringLiteral("料理食品.DBF")));
    // The two counters are five bytes each, left-aligned with spaces: foods first, exercises
    // second.
    EXPECT_EQ("8    3    ", Counters());
}

TEST(StoreFoodEntry, ALongNameIsStoredAsItsFirst50BytesAndASecondStoreOverwrites)
{
    TestEnv env;
    WriteSampleFoods(env);
    WriteCounters(env, "8", "3");
    const std::string name55(55, 'A');
    FoodForm form = Dish(name55.c_str());
    form.category[1] = QStringLiteral("手作り");  // a second category without a third is fine
    form.keyword[0] = QStringLiteral("ｶﾚｰﾗｲｽﾄﾞﾗｲｶﾚｰｷｰ");    // 15 characters
    form.memo = QStringLiteral("辛口");

    ScriptedOwner owner;
    // The question shows the full 55 characters; the cut to 50 affects only the stored record.
    owner.Expect(MsgResult::No, "「" + name55 + "」を\n新しく書込みます。\n\nよろしいですか？", "書き込み");
    EXPECT_EQ(0, StoreFoodEntry(&owner, form));
    EXPECT_EQ("8    3    ", Counters()) << "a declined entry uses up no code";

    owner.Expect(MsgResult::Yes, "「" + name55 + "」を\n新しく書込みます。\n\nよろしいですか？", "書き込み");
    ASSERT_EQ(1, StoreFoodEntry(&owner, form));
    EXPECT_EQ("9    3    ", Counters()) << "the food counter moves, the exercise counter stays";

    const auto names = FoodNames();
    // The entry is looked up by its shortened name, since the record's place in the catalogue is
    // not assumed.
    const auto at = std::find(names.begin(), names.end(), std::string(50, 'A'));
    ASSERT_NE(names.end(), at);
    const std::string record = FoodRecord(int(at - names.begin()));
    // The offsets follow the record: code at 0, name at 5, kind at 55, three categories of 10
    // bytes from 56, the first keyword at 86, calories at 174, memo at 184.
    EXPECT_EQ("9    ", record.substr(0, 5));
    EXPECT_EQ(std::string(50, 'A'), record.substr(5, 50));
    EXPECT_EQ('0', record[55]);
    // The two characters take 4 bytes, and NULs fill the other 6. The code above is padded with
    // spaces instead.
    EXPECT_EQ(Sj("自作") + std::string(6, '\0'), record.substr(56, 10));
    EXPECT_EQ(Sj("手作り") + std::string(4, '\0'), record.substr(66, 10));
    EXPECT_EQ(std::string(10, '\0'), record.substr(76, 10));
    EXPECT_EQ(Sj("ｶﾚｰﾗｲｽﾄﾞﾗｲｶﾚｰｷｰ") + std::string(5, '\0'), record.substr(86, 20));
    EXPECT_EQ(std::string("320\0\0", 5), record.substr(174, 5));
    EXPECT_EQ(Sj("辛口"), record.substr(184, 4));

    // The name as cut is the stored name, so this form meets the record just written and leads to
    // the overwrite question.
    form.name = QString::fromStdString(std::string(50, 'A'));
    form.kcal = QStringLiteral("300");
    owner.Expect(MsgResult::Yes, "「" + std::string(50, 'A') + "」と\n同じデータがあります。\n\n上書きしてよろしいですか？",
                 "書き込み");
    ASSERT_EQ(1, StoreFoodEntry(&owner, form));
    EXPECT_EQ(names.size(), FoodNames().size());
    EXPECT_EQ("9    3    ", Counters());
    const std::string overwritten = FoodRecord(int(at - names.begin()));
    EXPECT_EQ("9    ", overwritten.substr(0, 5)) << "an overwritten entry keeps its code";
    EXPECT_EQ(std::string("300\0\0", 5), overwritten.substr(174, 5));
}

TEST(StoreFoodEntry, ANameIsNeverCutInsideACharacterAndAnAtSignLooksUpOnlyItself)
{
    TestEnv env;
    WriteFoods(env, {{"ab", '0', "x"}});
    WriteCounters(env, "1", "0");
    // 24 kanji and three more bytes: the 26th byte pair would cross the 50-byte edge.
    std::string name = "A";
    for (int i = 0; i < 27; ++i)
        name += "鮭";
    FoodForm form = Dish(name.c_str());
    ASSERT_EQ(1, StoreFoodEntry(nullptr, form));
    // One byte and 24 two-byte characters make 49. A 25th character would need bytes 50 and 51, so
    // the name ends at 49 instead of keeping half a character.
    std::string expected = "A";
    for (int i = 0; i < 24; ++i)
        expected += "鮭";
    const auto names = FoodNames();
    EXPECT_NE(names.end(), std::find(names.begin(), names.end(), expected));

    // "ab@c" is a new name, whatever a query made of it would have matched.
    ScriptedOwner owner;
    owner.Expect(MsgResult::Yes, "「ab@c」を\n新しく書込みます。\n\nよろしいですか？");
    ASSERT_EQ(1, StoreFoodEntry(&owner, Dish("ab@c")));
    // The original ab, the shortened name and ab@c: had ab@c been matched to ab, there would be
    // two.
    EXPECT_EQ(3u, FoodNames().size());
}

TEST(StoreFoodEntry, CodesRunOutBeforeTheReservedOnesAndAMissingCounterTableRefuses)
{
    TestEnv env;
    WriteSampleFoods(env);
    ScriptedOwner owner;
    // No counters were written yet. The question still comes first: the counter table is needed
    // only once the user has agreed.
    owner.Expect(MsgResult::Yes).Expect(MsgResult::Ok, "「SYSTEM.DBF」を読み込めませんでした。", "登録");
    EXPECT_EQ(0, StoreFoodEntry(&owner, Dish("新料理")));

    // The next code would be 99998, which is refused; the counter must stay where it was.
    WriteCounters(env, "99997", "3");
    owner.Expect(MsgResult::Yes).Expect(MsgResult::Ok, "新しいコードを割り当てられません。\n登録できる件数の上限に達しました。");
    EXPECT_EQ(0, StoreFoodEntry(&owner, Dish("新料理")));
    EXPECT_EQ(8u, FoodNames().size());
    // A five-digit value fills its field, so the exercise counter follows without a space.
    EXPECT_EQ("999973    ", Counters());
}

TEST(StoreExerciseEntry, ChecksNameAndCategoryLengths)
{
    TestEnv env;
    WriteExercises(env, {{"歩く", "散歩", "3.0"}});
    WriteCounters(env, "8", "3");
    struct Case
    {
        std::string name, category, message;
        ExerciseField focus;
    };
    // The long values are one byte over the limits of 60 and 20, and each case sends the focus to
    // the field at fault.
    const Case cases[] = {
        {"", "歩く", "運動種目名が入力されていません。", ExerciseField::Name},
        {std::string(61, 'x'), "歩く", "運動種目名は半角60文字以内で入力してください。", ExerciseField::Name},
        {"水泳", "", "分類が入力されていません。", ExerciseField::Category},
        {"水泳", std::string(21, 'c'), "分類は半角20文字以内で入力してください。", ExerciseField::Category},
        {"水泳", "水@中", "分類に「@」は使えません。", ExerciseField::Category},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        ScriptedOwner owner;
        owner.Expect(MsgResult::Ok, c.message, "運動種目");
        ExerciseField focus = ExerciseField::None;
        EXPECT_EQ(0, StoreExerciseEntry(&owner, {QString::fromStdString(c.name), QString::fromStdString(c.category), 0.0},
                                        &focus));
        EXPECT_EQ(c.focus, focus);
    }
    EXPECT_EQ(1u, ExerciseNames().size());

    // 20 bytes are accepted; the new code comes from the exercise counter.
    ScriptedOwner owner;
    owner.Expect(MsgResult::Yes, "「水泳」を\n新しく書込みます。\n\nよろしいですか？", "書き込み");
    // The result is 1 for a new exercise and 2 for an overwritten one below, unlike the food
    // store, which returns 1 for both.
    EXPECT_EQ(1, StoreExerciseEntry(&owner, {QStringLiteral("水泳"), QString(20, u'c'), 7.25}));
    EXPECT_EQ("8    4    ", Counters());
    const auto names = ExerciseNames();
    ASSERT_EQ((std::vector<std::string>{"散歩", "水泳"}), names);
    const std::string record = ExerciseRecord(1);
    EXPECT_EQ("4    " + std::string(20, 'c'), record.substr(0, 25));
    // Exercise names are filled with spaces, not with NULs as in a new food record.
    EXPECT_EQ(Sj("水泳") + std::string(56, ' '), record.substr(25, 60));
    // The value keeps one decimal in a five-byte field: 7.25 is stored as 7.2.
    EXPECT_EQ("7.2  ", record.substr(85, 5));

    owner.Expect(MsgResult::Yes, "「水泳」と\n同じデータがあります。\n\n上書きしてよろしいですか？", "書き込み");
    // The match goes by name alone. The category differs, yet record 1 is overwritten and keeps
    // code 4.
    EXPECT_EQ(2, StoreExerciseEntry(&owner, {QStringLiteral("水泳"), QStringLiteral("泳ぐ"), 8.0}));
    EXPECT_EQ("4    " + Sj("泳ぐ"), ExerciseRecord(1).substr(0, 9));
    EXPECT_EQ("8    4    ", Counters());
}

TEST(SelectedExercise, ALookupByCodeFillsOrBlanksTheSelection)
{
    TestEnv env;
    WriteExercises(env, {{"歩く", "散歩", "3.0"}, {"走る", "ジョギング", "6.0"}});
    ASSERT_TRUE(SelectExerciseByCode("2    "));
    EXPECT_EQ("2    " + Sj("走る"), std::string(SelectedExercise().begin(), SelectedExercise().begin() + 9));
    // The failed lookup has to clear the selection; otherwise 走る from the lookup above would still
    // count as chosen.
    EXPECT_FALSE(SelectExerciseByCode("12   "));
    EXPECT_EQ(ExerciseRecordData{}, SelectedExercise());
}
