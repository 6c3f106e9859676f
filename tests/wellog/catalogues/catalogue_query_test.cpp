/*
 * Checks the catalogue searches from query text to ordered results. The query builders turn form
 * input into field:value terms joined by @, SearchCatalogue returns the record numbers that match
 * such a text, and the ordering helpers then compare or rearrange names. The search tests need the
 * catalogue written into the test environment first.
 */
#include <gtest/gtest.h>

#include "platform/text.h"
#include "support/diary_fixture.h"
#include "support/test_env.h"
#include "wellog/catalogues/catalogue_query.h"
#include "wellog/catalogues/match_order.h"

TEST(CatalogueQuery, TheFoodSearchBuildsItsTermsInOrder)
{
    EXPECT_EQ(Sj("区分:0"), BuildFoodQuery(0, "", "", "", ""));
    // The blank second category yields no term, so 分類3 follows 分類1 directly.
    EXPECT_EQ(Sj("区分:1@分類1:魚@分類3:焼き@all:さば"), BuildFoodQuery(1, Sj("魚"), "", Sj("焼き"), Sj("さば")));
    EXPECT_FALSE(BuildFoodQuery(0, "", "", "", "a@b"));
    // "@" as the second byte of a double-byte character is no separator ("ー" is 0x81 0x5B; "＠" 0x81 0x97).
    const std::string trail = std::string("\x83\x40", 2);  // "ァ"
    EXPECT_TRUE(BuildFoodQuery(0, "", "", "", trail));
    EXPECT_EQ(Sj("料理食品名@分類1@分類2@分類3@ｷｰﾜｰﾄﾞ1@ｷｰﾜｰﾄﾞ2@ｷｰﾜｰﾄﾞ3"), FoodAllFields());
    EXPECT_EQ("", BuildExerciseCategoryQuery(""));
    EXPECT_EQ(Sj("分類:歩く"), BuildExerciseCategoryQuery(Sj("歩く")));
    // The padding of the five-byte code stays in the query.
    EXPECT_EQ("NO:12   ", BuildExerciseCodeQuery("12   "));
}

TEST(CatalogueQuery, ExercisesByCategoryAndByCode)
{
    TestEnv env;
    EXPECT_FALSE(SearchCatalogue(nullptr, ExerciseTableName(), Sj("分類"), ""));
    WriteExerciseCatalogue(env);
    // An empty query selects each record, in catalogue order.
    EXPECT_EQ((std::vector<std::uint16_t>{0, 1, 2}), SearchCatalogue(nullptr, ExerciseTableName(), Sj("分類"), ""));
    EXPECT_EQ((std::vector<std::uint16_t>{2}),
              SearchCatalogue(nullptr, ExerciseTableName(), Sj("分類"), *BuildExerciseCategoryQuery(Sj("走る"))));
    const auto sleep = FindExerciseByCode("2    ");
    ASSERT_TRUE(sleep);
    EXPECT_EQ(Sj("睡眠（夜）"), sleep->name);
    EXPECT_EQ(Sj("休む"), sleep->category);
    EXPECT_EQ(0.0, sleep->rmr);
    EXPECT_EQ(6.0, FindExerciseByCode("3    ")->rmr);
    EXPECT_FALSE(FindExerciseByCode("9    "));
    EXPECT_FALSE(DecodeExerciseRecord(nullptr, 0));
}

TEST(MatchOrder, NumbersInNamesCompareAsNumbers)
{
    // Digit runs count as whole numbers: 10.8 sorts after 9.7 although "1" precedes "9", and
    // v1.2.3 before v1.2.10.
    struct Case
    {
        const char *a, *b;
        int sign;
    } const cases[] = {
        {"時速6.4km", "時速8km", -1}, {"時速8km", "時速8.4km", -1}, {"時速8.4km", "時速16km", -1},
        {"時速10.8km", "時速9.7km", 1}, {"歩く", "歩く", 0},       {"歩く", "歩く2", -1},
        {"ジョギング", "ランニング", -1}, {"v1.2.3", "v1.2.10", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        const int result = CompareNaturally(Sj(c.a), Sj(c.b));
        EXPECT_EQ(c.sign, (result > 0) - (result < 0));
    }
}

TEST(MatchOrder, TheNamedFoodThenThoseBeginningWithItComeFirst)
{
    const QStringList names = {"カレーライス", "ライスコロッケ", "ﾗｲｽ", "オムライス", "ライス大盛り"};
    std::vector<std::uint16_t> matches = {0, 1, 2, 3, 4};
    const auto nameOf = [&](std::uint16_t r) { return names[r]; };
    PutCloseMatchesFirst(matches, nameOf, QStringLiteral("ライス"));
    // Half-width ﾗｲｽ equals the term and leads; 1 and 4 begin with it and keep their mutual order,
    // as do 0 and 3, which merely contain it.
    EXPECT_EQ((std::vector<std::uint16_t>{2, 1, 4, 0, 3}), matches);
    PutCloseMatchesFirst(matches, nameOf, QString());
    EXPECT_EQ((std::vector<std::uint16_t>{2, 1, 4, 0, 3}), matches);
}
