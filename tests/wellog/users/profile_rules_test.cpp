// The standards of a profile: the names of its values, the advised exercise and the
// energy requirement table.

#include <gtest/gtest.h>

#include "support/diary_fixture.h"
#include "support/test_env.h"
#include "wellog/users/profile_rules.h"

TEST(ProfileRules, NamesAndTheAdvisedExercise)
{
    EXPECT_EQ(QStringLiteral("女性"), SexName(1));
    EXPECT_EQ(QStringLiteral("適度"), ActivityLevelName(2));
    // Levels run from 0 to 3, so 4 has no name and gives an empty text.
    EXPECT_EQ(QString(), ActivityLevelName(4));
    EXPECT_EQ(QStringLiteral("○ 1日の運動消費カロリーの目安は、200～300kcalです。"), RecommendedExercise(0, 0).sentence);
    EXPECT_EQ(QStringLiteral("100"), RecommendedExercise(1, 1).defaultTarget);
    EXPECT_EQ(QStringLiteral("0.0"), RecommendedExercise(1, 3).defaultTarget);
}

TEST(ProfileRules, EnergyRequirementIsTheFirstMatchingRow)
{
    TestEnv env;
    // Asked before the tables are written, so there is no row to find and no value comes back.
    EXPECT_FALSE(EnergyRequirement(1, 0, 40));
    WriteReferenceTables(env);
    // The arguments are level, sex and age. At level 1 and sex 0 the value falls from 2100 to 1900
    // between 29 and 30.
    EXPECT_EQ(2100, *EnergyRequirement(1, 0, 29));
    EXPECT_EQ(1900, *EnergyRequirement(1, 0, 30));
    EXPECT_EQ(2000, *EnergyRequirement(3, 1, 29));
    EXPECT_EQ(1500, *EnergyRequirement(0, 1, 40));
    EXPECT_FALSE(EnergyRequirement(1, 0, 200));
}
