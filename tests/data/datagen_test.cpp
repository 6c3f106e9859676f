/*
 * Runs the data generator's number parsing, calorie and RMR rules and table loaders on small
 * tables written in the test itself. The loaders report bad rows into a list of problems and go
 * on, so the tests look at both the messages and the entries that were kept. Materials are loaded
 * before dishes because they fill the calorie map that recipes need, and the checks across all
 * entries come last.
 */
#include <gtest/gtest.h>

#include "tools/datagen/catalogue_data.h"
#include "tools/datagen/tsv_table.h"

namespace {

// The name given here is what the loaders put in front of the line number in their messages, so
// tests that look for "dishes.tsv:4" must pass it.
TsvTable Table(const std::string &text, const char *name = "t.tsv")
{
    std::string error;
    auto table = TsvTable::Parse(text, QString::fromLatin1(name), error);
    EXPECT_TRUE(table) << error;
    return table ? *table : *TsvTable::Parse("x\n", QStringLiteral("empty"), error);
}

// Looks for a part of a message, so tests can pin the place and the cause without the full
// wording.
bool Mentions(const Problems &problems, const std::string &part)
{
    for (const std::string &problem : problems)
        if (problem.find(part) != std::string::npos)
            return true;
    return false;
}

TEST(Datagen, FixedNumbersAreReadExactly)
{
    // The result is the number scaled by ten to the power of places: "12.5" with 2 places is 1250.
    // "1.25" with 1 place is refused, since keeping it would mean rounding.
    struct Case { const char *text; int places; std::optional<long> value; } cases[] = {
        {"12.5", 2, 1250}, {"12", 1, 120}, {"0.95", 2, 95}, {"7", 0, 7}, {"1.25", 1, std::nullopt},
        {"-1", 1, std::nullopt}, {"", 1, std::nullopt}, {".", 1, std::nullopt}, {"1e3", 0, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.value, ParseFixed(c.text, c.places)) << c.text;
    EXPECT_EQ("125.0", FormatFixed(1250, 1));
    EXPECT_EQ("0.05", FormatFixed(5, 2));
}

TEST(Datagen, RecipeKcalSumsExactlyAndRoundsHalvesUp)
{
    // Food number to kilocalories per 100 g.
    const FoodNumberKcal kcal{{"01088", 156}, {"12004", 142}, {"14006", 886}};
    Problems problems;
    // 150 g rice 234 + 50 g egg 71 = 305.
    EXPECT_EQ(305, RecipeKcal("01088:150 12004:50", kcal, "x", problems));
    // 0.5 g oil is 4.43 kcal; 1.5 g rice 2.34: 6.77 rounds to 7.
    EXPECT_EQ(7, RecipeKcal("14006:0.5 01088:1.5", kcal, "x", problems));
    // Exactly half a kilocalorie rounds up: 25 g of 142 kcal is 35.5.
    EXPECT_EQ(36, RecipeKcal("12004:25", kcal, "x", problems));
    EXPECT_TRUE(problems.empty());

    // In turn an unknown number, missing grams, a negative amount, three decimals, an empty recipe
    // and zero grams. Each gets its own list, so a message from an earlier case cannot satisfy the
    // check.
    for (const char *bad : {"99999:10", "01088", "01088:-3", "01088:1.234", "", "01088:0"}) {
        Problems p;
        EXPECT_EQ(-1, RecipeKcal(bad, kcal, "dishes.tsv:9", p)) << bad;
        EXPECT_TRUE(Mentions(p, "dishes.tsv:9")) << bad;
    }
}

TEST(Datagen, RmrComesFromMets)
{
    // (METs - 1) / 1.2 to one decimal, halves up, never negative (sleeping is 0.95 METs).
    struct Case { long mets; int tenths; } cases[] = {{430, 28}, {700, 50}, {980, 73}, {95, 0}, {100, 0}, {130, 3}, {1330, 103}};
    // METs come in hundredths and the result is in tenths. 130 is 1.30 METs: 0.3 / 1.2 = 0.25,
    // which rounds up to 3 tenths; 95 would be negative and gives 0.
    for (const Case &c : cases)
        EXPECT_EQ(c.tenths, RmrTenthsFromMets(c.mets)) << c.mets;
}

TEST(Datagen, BadRowsAreReportedWithTheirLine)
{
    const std::string header = "code\tfood_no\tname\tkcal_per_100g\tusual_g\tportion\tcategory1\tcategory2\tcategory3\t"
                               "keyword1\tkeyword2\tkeyword3\tmemo\n";
    const TsvTable materials = Table(header +
        "3001\t01088\tごはん（精白米）\t156\t150.0\t茶碗1杯\t穀類\t米\tごはん\tｺﾞﾊﾝ\t\t\t\n"
        "3002\t01089\tとても長い名前とても長い名前とても長い名前とても長い名前ですね\t159\t150.0\t\t穀類\t\t\t\t\t\t\n"
        "3003\t01090\t分類の三だけ\t64\t200.0\t\t穀類\t\tかゆ\t\t\t\t\n"
        "3004\t01091\t記号☃\t65\t200.0\t\t穀類\t\t\t\t\t\t\n"
        "3005\t01092\t量なし\t65\t\t\t穀類\t\t\t\t\t\t\n",
        "food_materials.tsv");
    Catalogues catalogues;
    FoodNumberKcal kcal;
    Problems problems;
    LoadFoodMaterials(materials, catalogues.foods, kcal, problems);
    // Only the first row is kept. An ASSERT, because the dishes are appended behind it and are
    // later found by position.
    ASSERT_EQ(1u, catalogues.foods.size());
    EXPECT_TRUE(Mentions(problems, "food_materials.tsv:3: name is ")) << problems.front();
    EXPECT_TRUE(Mentions(problems, "food_materials.tsv:4: category3 without category2"));
    EXPECT_TRUE(Mentions(problems, "food_materials.tsv:5: name has a character without a CP932 form"));
    EXPECT_TRUE(Mentions(problems, "food_materials.tsv:6: usual_g"));

    const TsvTable dishes = Table(
        "code\tname\tportion\tcategory1\tcategory2\tcategory3\tkeyword1\tkeyword2\tkeyword3\tmemo\trecipe\tkcal\n"
        "1\t卵かけごはん\t1杯\t主食\t\t\t\t\t\t\t01088:150\t\n"
        "2\tごはん（精白米）\t1杯\t主食\t\t\t\t\t\t\t01088:150\t\n"
        "3\t水\t1杯\t飲み物\t\t\t\t\t\t\t\t0\n"
        "1\t湯\t1杯\t飲み物\t\t\t\t\t\t熱いだけ\t\t0\n",
        "dishes.tsv");
    // Cleared before each stage, so that the messages checked next can only come from that stage.
    problems.clear();
    LoadDishes(dishes, kcal, catalogues.foods, problems);
    EXPECT_TRUE(Mentions(problems, "dishes.tsv:4: a dish without a recipe needs a memo"));
    ASSERT_EQ(4u, catalogues.foods.size());  // the material and three dishes
    // Index 1 is the first dish: 150 g at 156 kcal per 100 g give 234.
    EXPECT_EQ(234, catalogues.foods[1].kcal);

    problems.clear();
    FinishCatalogues(catalogues, problems);
    // The dish named like a material clashes with it: one table, one key.
    EXPECT_TRUE(Mentions(problems, "the name is also used at"));
    // Rows 1 and 4 of the dishes share this code. LoadDishes accepts both, and the clash is found
    // when the finished catalogue is checked as a whole.
    EXPECT_TRUE(Mentions(problems, "code 1 is used twice"));
}

} // namespace
