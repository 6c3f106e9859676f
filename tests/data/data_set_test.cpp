/*
 * Checks the staged tables, list files, advice tips and sample diary against fixed layouts,
 * against the TSV sources they were made from and against one another. The fixture copies the
 * files into its own folder before a test body runs, and its static helpers turn a table name into
 * raw records, cut fields out of them by byte offset or decode them as foods. The byte offsets
 * used by the later tests follow from the column widths that the layout test pins down, so a
 * changed width has to be carried through to them by hand.
 */
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "platform/text.h"
#include "support/dbf_fixture.h"
#include "support/test_env.h"
#include "tables/dbf.h"
#include "tools/datagen/tsv_table.h"
#include "wellog/catalogues/catalogue_query.h"
#include "wellog/coaching/evaluation.h"
#include "wellog/recording/body_metrics.h"
#include "wellog/users/diary_file.h"
#include "wellog/users/profile_rules.h"
#include "wellog/users/user_diary.h"

// The data set exactly as a plain build stages it. Each test copies the staged files into
// a private system folder and reads them only through the table engine and the program's
// own rules, as the program will.

namespace {

// Both macros come from the build and must expand to string literals. The first folder holds the
// staged output under test, the second the TSV sources it is compared with.
const char *const kStaging = WELLOG_STAGING_DIR;
const char *const kData = WELLOG_DATA_DIR;

// Expected name and width in bytes of one column. The name is written in UTF-8 and converted with
// Sj before it is compared with the descriptor.
struct Field
{
    const char *name;
    int length;
};

class ShippedData : public ::testing::Test
{
protected:
    // A failed ASSERT here ends the set-up at once, so a missing or unreadable staging folder is
    // reported as such and not as a series of odd table errors.
    void SetUp() override
    {
        // The program's files and, as on a new installation, the sample user's.
        for (const QString &folder : {QString(), QStringLiteral("user")}) {
            // Both source folders are flattened into the one system folder. entryList with
            // QDir::Files leaves out directories, so the first pass does not trip over the "user"
            // subfolder that the second pass reads.
            const QDir staging(QString::fromUtf8(kStaging) + QLatin1Char('/') + folder);
            const QStringList files = staging.entryList(QDir::Files);
            ASSERT_FALSE(files.isEmpty()) << "nothing staged in " << staging.path().toStdString();
            for (const QString &name : files) {
                QFile file(staging.filePath(name));
                ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                m_env.WriteFile(name, file.readAll());
            }
        }
    }

    // Takes the table name in UTF-8 and reads the whole table into memory. A function that returns
    // a value cannot use ASSERT, so a failed read is recorded with EXPECT and an empty block is
    // handed back.
    static DBFRecordBlock Records(const char *tableUtf8)
    {
        auto block = AllocDbfRecordMem(Sj(tableUtf8));
        EXPECT_TRUE(block) << tableUtf8;
        return block ? *block : DBFRecordBlock{};
    }
    // A field of record r of a block: offset counted after the flag byte.
    static std::string Bytes(const DBFRecordBlock &block, std::uint32_t r, int offset, int width)
    {
        // The 1 steps over the flag byte that starts a record in the block, so callers can add up
        // column widths from 0. There is no bounds check: r must be below record_count, and offset
        // plus width must stay within the record.
        return std::string(reinterpret_cast<const char *>(block.Record(r)) + 1 + offset, std::size_t(width));
    }
    // Works on its own copy because CutStringSpace changes the string in place. Fields come out of
    // Bytes with their padding, which has to go before they are compared with codes or names.
    static std::string Trimmed(std::string text)
    {
        CutStringSpace(text);
        return text;
    }
    // On a read error the failure is recorded and a table with the single column "x" stands in, so
    // the caller still has an object to work with.
    static TsvTable Tsv(const char *name)
    {
        std::string error;
        auto table = TsvTable::Read(QDir(QString::fromUtf8(kData)).filePath(QString::fromLatin1(name)), error);
        EXPECT_TRUE(table) << error;
        return table ? *table : *TsvTable::Parse("x\n", QStringLiteral("empty"), error);
    }
    // Decodes the food table in record order. The decoder wants the fields without the flag byte,
    // hence the pointer moved on by one and the length shortened by one.
    static std::vector<FoodEntry> Foods()
    {
        const DBFRecordBlock block = Records("料理食品.DBF");
        std::vector<FoodEntry> foods;
        for (std::uint32_t r = 0; r < block.record_count; ++r)
            foods.push_back(*DecodeFoodRecord(block.Record(r) + 1, block.record_length - 1u));
        return foods;
    }

    // Built anew for each test, since the framework makes a fresh fixture object per test. Files
    // that one test changes are therefore not seen by the next.
    TestEnv m_env;
};

// The order of the columns counts as well as their widths, because field i of the file is compared
// with entry i of the list.
TEST_F(ShippedData, TablesHaveTheirLayouts)
{
    struct Table
    {
        const char *name;
        std::vector<Field> fields;
        // Both bounds are inclusive. Equal bounds demand an exact number of records, as for the
        // single counter record and the two reference tables.
        std::uint32_t minRecords;
        std::uint32_t maxRecords;
    };
    // Adding the widths gives the offsets used elsewhere: in the food table the name starts at 5,
    // the kind at 55 and the categories at 56. The upper bound of 99997 for exercises is also the
    // number of different codes the range 1 to 99997 offers.
    const Table tables[] = {
        {"料理食品.DBF",
         {{"NO", 5}, {"料理食品名", 50}, {"区分", 1}, {"分類1", 10}, {"分類2", 10}, {"分類3", 10}, {"ｷｰﾜｰﾄﾞ1", 20},
          {"ｷｰﾜｰﾄﾞ2", 20}, {"ｷｰﾜｰﾄﾞ3", 20}, {"目安", 28}, {"ｶﾛﾘｰ", 5}, {"目安分量", 5}, {"ﾒﾓ", 250}},
         3000, 65535},
        {"運動種目.DBF", {{"NO", 5}, {"分類", 20}, {"運動種目", 60}, {"RMR", 5}}, 150, 99997},
        {"SYSTEM.DBF", {{"CODE", 1}, {"FOOD", 5}, {"SPORTS", 5}}, 1, 1},
        {"基礎代謝.DBF", {{"性別", 1}, {"年齢区分", 2}, {"年齢", 10}, {"基準値", 4}}, 20, 20},
        {"日本所要.DBF", {{"強度", 1}, {"性別", 1}, {"年齢", 3}, {"所要量", 6}}, 96, 96},
    };
    for (const Table &table : tables) {
        SCOPED_TRACE(table.name);
        const std::string name = Sj(table.name);
        // Must hold before the loop, which asks the file for as many columns as the expected list
        // has.
        ASSERT_EQ(int(table.fields.size()), GetDBFField(name));
        // Starts at 1 for the flag byte. The food columns add up to 434, so the header has to give
        // a record length of 435; the exercise columns add up to 90, giving 91.
        int length = 1;
        for (std::size_t i = 0; i < table.fields.size(); ++i) {
            DBFFieldDescriptor descriptor;
            // An ASSERT, because the descriptor is read on the next lines and has no useful
            // content if the call failed.
            ASSERT_EQ(1, GetDBFFieldInfo(0, name, int(i), descriptor));
            EXPECT_EQ(Sj(table.fields[i].name), descriptor.Name());
            EXPECT_EQ(table.fields[i].length, descriptor.length);
            length += table.fields[i].length;
        }
        DBFHeader header;
        ASSERT_EQ(1, GetDBFInfo(name, header));
        EXPECT_EQ(length, header.record_length);
        EXPECT_GE(header.record_count, table.minRecords);
        EXPECT_LE(header.record_count, table.maxRecords);
        // The whole file is there: header, records and the end byte.
        EXPECT_EQ(qint64(header.header_length) + qint64(header.record_length) * header.record_count + 1,
                  QFileInfo(m_env.Path(QString::fromUtf8(table.name))).size());
    }
    // The basal metabolic standard lies at offset 13 of the record data.
    const DBFRecordBlock basal = Records("基礎代謝.DBF");
    // Offset 13 is the sum of the three columns before it, 1 + 2 + 10. Record 6 is the seventh, as
    // records count from 0.
    EXPECT_EQ("24.0", Bytes(basal, 6, 13, 4));
}

TEST_F(ShippedData, CataloguesAreSortedWithUniqueNamesAndCodes)
{
    // Offsets leave out the flag byte. The food name follows the 5-byte code directly, while the
    // exercise name also has the 20-byte category before it, hence 25.
    struct Catalogue { const char *table; int codeWidth; int nameOffset; int nameWidth; };
    for (const Catalogue c : {Catalogue{"料理食品.DBF", 5, 5, 50}, Catalogue{"運動種目.DBF", 5, 25, 60}}) {
        SCOPED_TRACE(c.table);
        const DBFRecordBlock block = Records(c.table);
        // Codes are collected over the whole table, since a duplicate need not stand next to its
        // twin when the records are sorted by name.
        std::set<long> codes;
        for (std::uint32_t r = 0; r < block.record_count; ++r) {
            const std::string code = Bytes(block, r, 0, c.codeWidth);
            const long number = std::strtol(code.c_str(), nullptr, 10);
            // A blank code field also fails here, because strtol returns 0 when it finds no
            // digits.
            EXPECT_TRUE(number >= 1 && number < 99998) << code;
            // Printing the number again and comparing it with the text catches leading zeros and
            // stray characters that strtol accepts: "007" reads as 7, but "7" differs from "007".
            EXPECT_EQ(std::to_string(number), Trimmed(code)) << "codes are \"%-5ld\"";
            EXPECT_TRUE(codes.insert(number).second) << "code used twice: " << number;
            if (r > 0) {
                // Strictly ascending in unsigned bytes: sorted and no name twice.
                const std::string a = Bytes(block, r - 1, c.nameOffset, c.nameWidth);
                // The fields are compared at full width with their padding. The cast matters where
                // char is signed: a lead byte such as 0x83 would count as negative and sort before
                // ASCII letters.
                const std::string b = Bytes(block, r, c.nameOffset, c.nameWidth);
                EXPECT_TRUE(std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return std::uint8_t(x) < std::uint8_t(y); }))
                    << Cp932ToUtf8(a) << " / " << Cp932ToUtf8(b);
            }
        }
    }
    const std::vector<FoodEntry> foods = Foods();
    const auto dishes = std::count_if(foods.begin(), foods.end(), [](const FoodEntry &f) { return f.kind == '0'; });
    const auto materials = std::count_if(foods.begin(), foods.end(), [](const FoodEntry &f) { return f.kind == '1'; });
    EXPECT_GE(dishes, 1000);
    EXPECT_GE(materials, 1500);
    // The two counts add up to the whole table only if no entry has a kind other than '0' or '1'.
    EXPECT_EQ(std::ptrdiff_t(foods.size()), dishes + materials);
    for (const FoodEntry &food : foods) {
        if (food.kind == '1') {
            EXPECT_GT(food.guide_grams, 0.0) << Cp932ToUtf8(food.name) << ": a food material needs its usual amount";
        }
    }
}

TEST_F(ShippedData, TextFieldsAreWholeCp932)
{
    // Every field holds whole characters that survive a round trip through Unicode, and
    // the text columns keep their padding of spaces.
    for (const char *table : {"料理食品.DBF", "運動種目.DBF", "基礎代謝.DBF", "日本所要.DBF"}) {
        SCOPED_TRACE(table);
        const std::string name = Sj(table);
        const int fields = GetDBFField(name);
        // The widths come from the file itself, so this check follows the table's columns without
        // a second list to maintain.
        std::vector<int> widths;
        for (int i = 0; i < fields; ++i) {
            DBFFieldDescriptor d;
            GetDBFFieldInfo(0, name, i, d);
            widths.push_back(d.length);
        }
        const DBFRecordBlock block = Records(table);
        for (std::uint32_t r = 0; r < block.record_count; ++r) {
            // Runs over the widths of the columns already read, again without the flag byte, which
            // Bytes adds itself. It must grow at the end of each pass, after the field has been
            // cut out.
            int offset = 0;
            for (const int width : widths) {
                const std::string text = Trimmed(Bytes(block, r, offset, width));
                // If the field ends in the first half of a double-byte character, the length that
                // fits is shorter than the text, and the two sizes differ.
                EXPECT_EQ(text.size(), Cp932FitLength(text, text.size())) << "split character in record " << r;
                EXPECT_EQ(std::string::npos, text.find('\0')) << "record " << r;
                // The round trip catches bytes that have no Unicode form, and also those that come
                // back as a different CP932 code.
                EXPECT_EQ(text, Utf8ToCp932(Cp932ToUtf8(text))) << "record " << r;
                offset += width;
            }
        }
    }
}

TEST_F(ShippedData, CountersAreTheHighestCodesInUse)
{
    // The highest codes are worked out from the catalogues first and then compared with the
    // counter record, so the test needs no fixed numbers and goes on working when entries are
    // added.
    long food = 0;
    long exercise = 0;
    for (const FoodEntry &f : Foods())
        food = std::max(food, std::strtol(f.code.c_str(), nullptr, 10));
    const DBFRecordBlock exercises = Records("運動種目.DBF");
    for (std::uint32_t r = 0; r < exercises.record_count; ++r)
        exercise = std::max(exercise, std::strtol(Bytes(exercises, r, 0, 5).c_str(), nullptr, 10));

    std::vector<std::uint8_t> data;
    // The bytes returned here start with the CODE field, not with a flag byte as in a block. FOOD
    // therefore lies at 1 to 5 and SPORTS at 6 to 10.
    ASSERT_EQ(DBFRead::Live, ReadDBFRecord(nullptr, "SYSTEM.DBF", 0, data));
    const std::string record(data.begin(), data.end());
    EXPECT_EQ(food, std::strtol(record.substr(1, 5).c_str(), nullptr, 10));
    EXPECT_EQ(exercise, std::strtol(record.substr(6, 5).c_str(), nullptr, 10));
    // Two codes of at most five digits fill ten characters plus the terminator. Comparing the text
    // as well as the numbers checks the left alignment, which strtol does not notice: 4321 and 207
    // must be stored as "4321 207  ".
    char expected[16];
    std::snprintf(expected, sizeof expected, "%-5ld%-5ld", food, exercise);
    EXPECT_EQ(expected, record.substr(1, 10));
}

// Derives both category files from the food table alone and compares them byte for byte, so a
// catalogue change without a matching change of the lists fails here.
TEST_F(ShippedData, CategoryListsAreWhatARebuildGives)
{
    // The rebuild reads the catalogue in record order and keeps each distinct triple of a
    // kind once, in order of first appearance.
    std::map<char, std::vector<std::string>> lists;
    const DBFRecordBlock block = Records("料理食品.DBF");
    for (std::uint32_t r = 0; r < block.record_count; ++r) {
        // The kind follows the 5-byte code and the 50-byte name, at 5 + 50 = 55. The three
        // categories of 10 bytes each come next and are taken as one piece of 30 bytes with their
        // padding.
        const char kind = Bytes(block, r, 55, 1)[0];
        const std::string triple = Bytes(block, r, 56, 30);
        auto &list = lists[kind];
        // A linear search in a vector keeps the order of first appearance. A set would sort the
        // triples, and the comparison with the file would fail.
        if (std::find(list.begin(), list.end(), triple) == list.end())
            list.push_back(triple);
    }
    for (const auto &[kind, file] : {std::pair{'0', "分類1.DAT"}, std::pair{'1', "分類2.DAT"}}) {
        SCOPED_TRACE(file);
        const QByteArray bytes = m_env.ReadFile(QString::fromUtf8(file));
        // The file has no separators or header: the triples simply follow each other, so n
        // categories make a file of n times 30 bytes.
        std::string expected;
        for (const std::string &triple : lists[kind])
            expected += triple;
        EXPECT_EQ(expected, bytes.toStdString());
        EXPECT_GE(lists[kind].size(), 30u) << "enough categories to make the boxes useful";
    }
}

TEST_F(ShippedData, CaloriesAreTheSourceFiguresAndDishesFollowTheirRecipes)
{
    // Keyed by the UTF-8 name, which is how the TSV files spell it. The name can serve as a key
    // because the catalogue admits no name twice.
    std::map<std::string, FoodEntry> byName;
    for (FoodEntry &food : Foods())
        byName[Cp932ToUtf8(food.name)] = food;

    const TsvTable materials = Tsv("food_materials.tsv");
    std::map<std::string, double> kcalByNumber;
    for (int row = 0; row < materials.RowCount(); ++row) {
        const auto found = byName.find(materials.Cell(row, "name"));
        // An ASSERT, since the iterator is dereferenced right after and must not be the end of the
        // map.
        ASSERT_NE(byName.end(), found) << materials.Where(row);
        EXPECT_EQ('1', found->second.kind);
        EXPECT_EQ(std::strtol(materials.Cell(row, "kcal_per_100g").c_str(), nullptr, 10), found->second.kcal)
            << materials.Where(row);
        // Keyed by the source's food number, which is what recipes refer to, and not by the
        // catalogue code. The materials have to be read completely before the dishes, whose sums
        // look up these values.
        kcalByNumber[materials.Cell(row, "food_no")] = std::strtod(materials.Cell(row, "kcal_per_100g").c_str(), nullptr);
    }
    const TsvTable dishes = Tsv("dishes.tsv");
    int withRecipe = 0;
    for (int row = 0; row < dishes.RowCount(); ++row) {
        const auto found = byName.find(dishes.Cell(row, "name"));
        ASSERT_NE(byName.end(), found) << dishes.Where(row);
        EXPECT_EQ('0', found->second.kind);
        const std::string &recipe = dishes.Cell(row, "recipe");
        // A dish without a recipe has had its name and kind checked, but there is nothing to
        // compute its calories from.
        if (recipe.empty())
            continue;
        ++withRecipe;
        double kcal = 0.0;
        // A recipe is a list of number:grams parts separated by spaces. SkipEmptyParts lets
        // doubled spaces pass without producing an empty part.
        for (const QString &part : QString::fromStdString(recipe).split(u' ', Qt::SkipEmptyParts)) {
            const QStringList pieces = part.split(u':');
            ASSERT_EQ(2, pieces.size()) << dishes.Where(row);
            // Checked first because operator[] on the map would quietly insert an unknown number
            // with 0 kcal, and the error would show up as a wrong sum.
            ASSERT_TRUE(kcalByNumber.count(pieces[0].toStdString())) << dishes.Where(row);
            kcal += pieces[1].toDouble() * kcalByNumber[pieces[0].toStdString()] / 100.0;
        }
        // Rounds halves up. The 1e-9 makes up for binary fractions: a sum that should be 35.5 but
        // comes out as 35.4999999999 still gives 36 and not 35.
        EXPECT_EQ(long(std::floor(kcal + 0.5 + 1e-9)), found->second.kcal) << dishes.Where(row);
    }
    EXPECT_GE(withRecipe, 1000);
}

TEST_F(ShippedData, EnergyRulesReadTheReferenceTables)
{
    struct Basal { int sex; int age; double standard; };
    // The ages 17 and 18 stand on both sides of a step, from 27.0 down to 24.0, so an age group
    // that is off by one year shows up.
    for (const Basal b : {Basal{0, 1, 61.0}, Basal{0, 17, 27.0}, Basal{0, 18, 24.0}, Basal{1, 29, 23.6},
                          Basal{1, 40, 21.7}, Basal{0, 69, 21.5}, Basal{1, 85, 20.7}})
        EXPECT_DOUBLE_EQ(b.standard, BasalMetabolicStandard(b.sex, b.age)) << b.sex << "/" << b.age;

    // Levels are positions in the list the profile dialog shows for the age: children see
    // "やや低い" and "適度" only, people of 70 and over "低い" to "適度".
    struct Requirement { int level; int sex; int age; int kcal; };
    // A level past the end of the list for an age counts as its last entry. At age 10 the list has
    // two entries: level 0 gives 1950, level 1 gives 2250, and level 3 gives 2250 again.
    const Requirement cases[] = {
        {0, 0, 0, 675},    {3, 1, 0, 625},                      // the first year, any level
        {0, 0, 10, 1950},  {1, 0, 10, 2250},  {3, 0, 10, 2250},  // child: II, III, III
        {0, 1, 2, 1050},   {1, 1, 14, 2300},
        {0, 0, 15, 2100},  {3, 0, 15, 3050},  {1, 1, 35, 1750},  {2, 1, 50, 1950}, {3, 0, 69, 2550},
        {0, 0, 70, 1600},  {2, 1, 75, 1700},  {3, 1, 100, 1700},  // 70+: I to III; no IV
    };
    for (const Requirement &c : cases)
        EXPECT_EQ(c.kcal, EnergyRequirement(c.level, c.sex, c.age)) << c.level << "/" << c.sex << "/" << c.age;
}

TEST_F(ShippedData, AdviceTipsFitTheReader)
{
    const QByteArray bytes = m_env.ReadFile(QStringLiteral("DIETADVICE.DAT"));
    const QList<QByteArray> lines = bytes.split('\n');
    // A file that ends in a line feed splits into one more piece than it has lines, and that piece
    // is empty. The loop below leaves it out by stopping one short.
    ASSERT_TRUE(lines.back().isEmpty()) << "the last tip ends its line";
    int tips = 0;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        // Splitting at the line feed leaves the carriage return at the end of each piece, so this
        // checks for CR LF line ends.
        EXPECT_TRUE(lines[i].endsWith('\r'));
        // The 1 counts the line feed removed by the split. A whole line thus stays below 500
        // bytes, which leaves at most 497 for the text itself.
        EXPECT_LT(lines[i].size() + 1, 500);
        const std::string tip(lines[i].constData(), std::size_t(lines[i].size() - 1));
        EXPECT_EQ(tip, Utf8ToCp932(Cp932ToUtf8(tip)));
        ++tips;
    }
    EXPECT_GE(tips, 100);
    // The rotation shows them in file order.
    const QString first = ShowOnePointAdvice();
    EXPECT_EQ(FromCp932(std::string(lines[0].constData(), std::size_t(lines[0].size() - 1))), first);
    // Asking for a tip moves the rotation on, so the order of the two calls matters: the first
    // result is kept in a variable and the second call must give another one.
    EXPECT_NE(first, ShowOnePointAdvice());
}

TEST_F(ShippedData, EverydayWordsFindSensibleEntries)
{
    // Each word, searched as the food search dialog builds its query, finds enough entries
    // of the kind searched, among them the one a user means.
    struct Search
    {
        // The words are given in several scripts on purpose. Half-width katakana, hiragana and
        // kanji spellings have to reach entries whose names are written differently.
        const char *word;
        int kind;
        int minMatches;
        const char *expected;
    };
    const Search searches[] = {
        {"カレー", 0, 30, "ビーフカレー"}, {"カレー", 1, 2, "カレールウ"},
        {"ラーメン", 0, 30, "しょうゆラーメン"}, {"ラーメン", 1, 5, "インスタントラーメン（油揚げ・乾燥・スープ込み）"},
        {"ﾗｰﾒﾝ", 0, 30, "みそラーメン"}, {"らーめん", 0, 30, "塩ラーメン"},
        {"おにぎり", 0, 20, "おにぎり（鮭）"}, {"おにぎり", 1, 1, "おにぎり"},
        {"牛乳", 0, 5, "牛乳（コップ1杯）"}, {"牛乳", 1, 1, "牛乳"},
        {"ごはん", 0, 10, "ごはん（普通盛り）"}, {"ごはん", 1, 5, "ごはん（精白米）"},
        {"りんご", 0, 3, "りんご（1/2個）"}, {"りんご", 1, 5, "りんご（皮つき・生）"},
        {"味噌汁", 0, 20, "みそ汁（豆腐とわかめ）"}, {"味噌汁", 1, 1, "即席味噌汁の素（粉末タイプ）"},
        {"みそ汁", 0, 20, "みそ汁（なめこ）"}, {"みそしる", 1, 3, "米みそ（淡色辛みそ）"},
    };
    const DBFRecordBlock block = Records("料理食品.DBF");
    for (const Search &s : searches) {
        SCOPED_TRACE(std::string(s.word) + " kind " + std::to_string(s.kind));
        // The three empty arguments leave the categories open, so the search is narrowed by kind
        // and word alone.
        const auto query = BuildFoodQuery(s.kind, {}, {}, {}, Sj(s.word));
        ASSERT_TRUE(query);
        DBFSearchResults results = AllocSearchDBFMem();
        // Searches the block already in memory, and the results are record numbers within that
        // same block. They can therefore be used directly as indexes for block.Record below.
        const int count = SearchDBFRecord(nullptr, results, &block, Sj("料理食品.DBF"), FoodAllFields(), *query);
        ASSERT_GE(count, s.minMatches);
        bool expectedFound = false;
        for (int i = 0; i < count; ++i) {
            const auto food = DecodeFoodRecord(block.Record(results[std::size_t(i)]) + 1, block.record_length - 1u);
            EXPECT_EQ(char('0' + s.kind), food->kind);
            // The whole name has to match: a search for "牛乳" is not satisfied by a longer name
            // that merely contains the word.
            expectedFound |= Cp932ToUtf8(food->name) == s.expected;
        }
        EXPECT_TRUE(expectedFound) << s.expected;
    }
    // The three spellings of a reading find the same dishes.
    auto found = [&](const char *word) {
        DBFSearchResults results = AllocSearchDBFMem();
        SearchDBFRecord(nullptr, results, &block, Sj("料理食品.DBF"), FoodAllFields(), *BuildFoodQuery(0, {}, {}, {}, Sj(word)));
        return results;
    };
    EXPECT_EQ(found("ラーメン"), found("ﾗｰﾒﾝ"));
    EXPECT_EQ(found("ラーメン"), found("らーめん"));
}

// The keyword search over the catalogue as shipped gives the records a plain scan of the
// seven searched fields finds: for the keywords below and for every character the names use.
TEST_F(ShippedData, KeywordSearchGivesThePlainScansRecords)
{
    const DBFRecordBlock block = Records("料理食品.DBF");
    const std::string table = Sj("料理食品.DBF");
    // The plain scan works on resolved field references, while the search under test takes field
    // names. Both start from FoodAllFields, so they look at the same columns.
    std::vector<DBFFieldRef> refs;
    ASSERT_NE(GetDBFFieldInfo2(nullptr, table, 0, FoodAllFields(), GetDBFField(table), refs), 0);
    // Passing a block searches it in memory, and passing null makes the search read the table from
    // the file. The returned count must agree with the length of the result list in both cases.
    auto search = [&](const DBFRecordBlock *from, const std::string &keyword) {
        DBFSearchResults results = AllocSearchDBFMem();
        const int count = SearchDBFRecord(nullptr, results, from, table, FoodAllFields(), "all:" + keyword);
        EXPECT_EQ(count, int(results.size()));
        return std::vector<int>(results.begin(), results.end());
    };
    // Includes single characters, both widths of letters and digits, and a lone voiced sound mark,
    // where matching by bytes and matching by characters could part ways.
    for (const char *word : {"カレー", "か", "八宝菜", "ﾗｰﾒﾝ", "からあげ", "ごはん（普通盛り）", "ABC", "a", "ＡＢＣ",
                             "1", "１", "（", "ｱ", "ー", "ﾞ", "寿司", "鯵"}) {
        SCOPED_TRACE(word);
        const std::vector<int> expected = PlainKeywordScan(block, refs, Sj(word));
        EXPECT_EQ(search(&block, Sj(word)), expected);
        EXPECT_EQ(search(nullptr, Sj(word)), expected) << "the table read from the file";
    }
    // Every character of the names alone, and every hundredth name whole.
    std::set<std::string> keywords;
    // A set, because common characters occur in thousands of names and one search for each is
    // enough.
    for (std::size_t r = 0; r < block.record_count; ++r) {
        const std::string name = Bytes(block, std::uint32_t(r), 5, 50);
        if (r % 100 == 0)
            keywords.insert(Trimmed(name));
        for (std::size_t i = 0; i < name.size(); ++i) {
            // Steps by whole characters. The second byte of a double-byte character can look like
            // ASCII, as in "ソ", which is 0x83 0x5C, so stepping by bytes would produce keywords
            // that are no characters at all.
            const std::size_t size = IsCp932LeadByte(std::uint8_t(name[i])) && i + 1 < name.size() ? 2 : 1;
            keywords.insert(name.substr(i, size));
            i += size - 1;
        }
    }
    for (const std::string &keyword : keywords) {
        // Such a keyword would be taken apart by the query syntax, and the search would no longer
        // look for the same text as the plain scan.
        if (HasQuerySeparator(keyword))
            continue;
        SCOPED_TRACE(Cp932ToUtf8(keyword));
        EXPECT_EQ(search(&block, keyword), PlainKeywordScan(block, refs, keyword));
    }
}

TEST_F(ShippedData, ExercisesIncludeSleepAndCarryRmrFromMets)
{
    const DBFRecordBlock block = Records("運動種目.DBF");
    const TsvTable exercises = Tsv("exercises.tsv");
    std::map<std::string, double> mets;
    for (int row = 0; row < exercises.RowCount(); ++row)
        mets[exercises.Cell(row, "name")] = std::strtod(exercises.Cell(row, "mets").c_str(), nullptr);
    int sleep = 0;
    std::set<std::string> categories;
    for (std::uint32_t r = 0; r < block.record_count; ++r) {
        const auto entry = DecodeExerciseRecord(block.Record(r) + 1, block.record_length - 1u);
        const std::string name = Cp932ToUtf8(entry->name);
        // rfind with position 0 tests whether the name starts with the word. The result, 0 or 1,
        // is added up, and exactly one such entry is wanted.
        sleep += name.rfind("睡眠", 0) == 0;
        categories.insert(entry->category);
        // Checked before the lookup below, which would otherwise insert 0 METs for an exercise
        // that is not in the source.
        ASSERT_TRUE(mets.count(name)) << name;
        EXPECT_NEAR(std::max(0.0, (mets[name] - 1.0) / 1.2), entry->rmr, 0.05 + 1e-9) << name;
    }
    EXPECT_EQ(1, sleep);
    EXPECT_GE(categories.size(), 8u);
}

// Recomputes the sample diary's figures with the program's own rules, so a change of the
// catalogues or of the formulas without a new sample diary fails here.
TEST_F(ShippedData, SampleUserKeepsAConsistentDiary)
{
    const auto users = ReadUserTable();
    ASSERT_TRUE(users);
    ASSERT_EQ(1u, users->size());
    EXPECT_EQ("ぽこぽこ", Cp932ToUtf8(users->front().name));
    const auto bytes = ReadSystemFile(DiaryFileName(users->front().number));
    ASSERT_TRUE(bytes);
    const DiaryFileContent diary = DecodeDiaryFile(*bytes);
    // The header and days are used freely from here on, so the test stops if the file did not
    // decode as sound.
    ASSERT_EQ(DiaryFileContent::Status::Sound, diary.status);
    const DiaryHeader &h = diary.header;
    EXPECT_EQ("ぽこぽこ", FieldText(h.user_name).toStdString());
    EXPECT_EQ(users->front().number, h.user_number);
    EXPECT_EQ(EnergyRequirement(h.activity_level, h.sex, h.age), h.target_intake_kcal);
    EXPECT_LT(h.target_weight, h.start_weight);
    EXPECT_GE(diary.days.size(), 60u);
    EXPECT_LE(diary.days.size(), 120u);

    // The diary refers to foods and exercises by code, so both catalogues are indexed by code
    // before the days are walked.
    std::map<std::string, FoodEntry> foods;
    for (FoodEntry &food : Foods())
        foods[food.code] = food;
    std::map<std::string, ExerciseEntry> exercises;
    const DBFRecordBlock block = Records("運動種目.DBF");
    for (std::uint32_t r = 0; r < block.record_count; ++r) {
        const auto entry = DecodeExerciseRecord(block.Record(r) + 1, block.record_length - 1u);
        exercises[entry->code] = *entry;
    }
    // Depends on sex and age in the header alone, so one value serves the whole diary.
    const double standard = BasalMetabolicStandard(h.sex, h.age);
    int texts = 0;
    for (std::size_t d = 0; d < diary.days.size(); ++d) {
        const DayRecord &day = diary.days[d];
        SCOPED_TRACE(std::string(day.DateKey()));
        if (d > 0) {
            // Strictly ascending keys mean that the days are in order and no date occurs twice.
            EXPECT_LT(diary.days[d - 1].DateKey(), day.DateKey());
        }
        EXPECT_GT(day.weight, 50.0);
        EXPECT_LT(day.weight, 65.0);
        EXPECT_GE(day.meal_count, 3);
        for (int i = 0; i < day.MealCount(); ++i) {
            const MealItem &meal = day.meals[std::size_t(i)];
            // The code field in the diary is padded, and without trimming it would not match the
            // keys of the map.
            const std::string code = Trimmed(std::string(FieldBytes(meal.food_code)));
            ASSERT_TRUE(foods.count(code)) << code;
            const FoodEntry &food = foods[code];
            EXPECT_EQ(food.name, Trimmed(std::string(FieldBytes(meal.name))));
            EXPECT_EQ(food.kcal, meal.base_kcal);
            // The diary numbers the kinds differently from the catalogue: '0' there is 1 here, and
            // '1' is 2.
            EXPECT_EQ(food.kind == '0' ? 1 : 2, meal.kind);
            // A dish is counted in portions and a material in grams, so the kind decides which of
            // the two amounts in the item is used.
            EXPECT_EQ(food.kind == '0' ? DishKcal(food.kcal, meal.portions) : FoodMaterialKcal(meal.grams, double(food.kcal)),
                      meal.kcal);
            if (i > 0) {
                // Equal times are allowed, as several items can belong to one meal.
                EXPECT_LE(day.meals[std::size_t(i - 1)].time_min, meal.time_min);
            }
        }
        // The stored day totals are compared with sums formed afresh from the items. Index 0 is
        // breakfast and index 2 is dinner.
        const IntakeSums sums = ComputeIntakeSums(day);
        EXPECT_EQ(sums.total, day.intake_kcal);
        EXPECT_EQ(sums.kcal[0], day.kcal_breakfast);
        EXPECT_EQ(sums.kcal[2], day.kcal_dinner);
        for (int i = 0; i < day.ExerciseCount(); ++i) {
            const ExerciseItem &item = day.exercises[std::size_t(i)];
            const std::string code = Trimmed(std::string(FieldBytes(item.exercise_code)));
            ASSERT_TRUE(exercises.count(code)) << code;
            const ExerciseEntry &entry = exercises[code];
            EXPECT_EQ(0, item.manual_kcal);
            EXPECT_EQ(item.end_min - item.start_min, item.duration_min);
            // Uses the weight of that same day, so the same exercise can give different calories
            // as the weight falls.
            EXPECT_EQ(ExerciseItemKcal(day.weight, item.duration_min, entry.rmr, entry.name, standard), item.kcal);
        }
        EXPECT_EQ(ExerciseItemsKcal(day), day.exercise_kcal);
        // A text counts when its first byte is not the terminator. The comparison gives 0 or 1,
        // which is added.
        texts += day.diary_text[0] != '\0';
    }
    EXPECT_GE(texts, 3);
    // The weight falls over the diary, slowly.
    const double loss = diary.days.front().weight - diary.days.back().weight;
    // Both limits are exclusive, so the loss from the first day to the last must lie between 2 and
    // 7.
    EXPECT_GT(loss, 2.0);
    EXPECT_LT(loss, 7.0);
}

} // namespace
