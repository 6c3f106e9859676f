// The body and energy rules: class boundaries, the 0.05 truncations, and the basal
// metabolism table.

#include <gtest/gtest.h>

#include "platform/settings.h"
#include "support/diary_fixture.h"
#include "support/test_env.h"
#include "wellog/recording/body_metrics.h"

TEST(BodyMetrics, BmiAndItsClasses)
{
    // 65 / 1.7² = 22.49. The result is optional: a zero weight or height gives no value, so
    // callers must check before dereferencing.
    EXPECT_NEAR(22.49, *BodyMassIndex(65.0, 170.0), 0.01);
    EXPECT_FALSE(BodyMassIndex(0.0, 170.0));
    EXPECT_FALSE(BodyMassIndex(60.0, 0.0));
    // Each class includes its lower bound: 20.0, 24.0 and 26.5 already belong to the next one.
    const std::pair<double, int> classes[] = {{19.99, 0}, {20.0, 1}, {23.99, 1}, {24.0, 2}, {26.49, 2}, {26.5, 3}};
    for (const auto &[bmi, expected] : classes)
        EXPECT_EQ(expected, BmiClass(bmi)) << bmi;
    EXPECT_EQ(QStringLiteral("やや肥満"), BmiClassName(2));
    // Classes end at 3; a number beyond them gives an empty name.
    EXPECT_EQ(QString(), BmiClassName(4));
}

TEST(BodyMetrics, WeightRangeAndSuggestion)
{
    // At 1.60 m the square is 2.56. The low bound equals 20 x 2.56 + 0.05 and the high one 23.99 x
    // 2.56, matching the edges of BMI class 1. The suggestion is 22 x 2.56 = 56.32, cut to one
    // decimal.
    const WeightRange r = AppropriateWeightRange(160.0);
    EXPECT_DOUBLE_EQ(51.25, r.low);
    EXPECT_DOUBLE_EQ(61.4144, r.high);
    EXPECT_DOUBLE_EQ(56.3, SuggestedTargetWeight(160.0));
    // Below the range, both results refer to the low bound: 41 / 51.25 = 80 % and 41 - 51.25 =
    // -10.25. Inside it they are fixed at 100 and 0; above it the gap counts from the high bound.
    const RangeFit below = WeightAgainstRange(41.0, r);
    EXPECT_DOUBLE_EQ(80.0, below.pct);
    EXPECT_DOUBLE_EQ(-10.25, below.gap);
    EXPECT_DOUBLE_EQ(100.0, WeightAgainstRange(55.0, r).pct);
    EXPECT_DOUBLE_EQ(0.0, WeightAgainstRange(55.0, r).gap);
    EXPECT_NEAR(1.5856, WeightAgainstRange(63.0, r).gap, 1e-9);
}

TEST(BodyMetrics, BodyFatRangesBySexAndAge)
{
    // The ranges change at age 30. In the first four rows the default target is the low bound plus
    // 3; sex 2 shares the 20 to 27 range but gets 20.0, so the target cannot be derived from the
    // range alone.
    const struct
    {
        int sex, age;
        double low, high;
        const char *target;
    } cases[] = {{0, 29, 14, 20, "17.0"}, {0, 30, 17, 23, "20.0"}, {1, 29, 17, 24, "20.0"}, {1, 30, 20, 27, "23.0"},
                 {2, 20, 20, 27, "20.0"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "sex " << c.sex << ", age " << c.age);
        const WeightRange r = StandardBodyFatRange(c.sex, c.age);
        EXPECT_EQ(c.low, r.low);
        EXPECT_EQ(c.high, r.high);
        EXPECT_EQ(QString::fromUtf8(c.target), DefaultTargetBodyFat(c.sex, c.age));
    }
    // Above the range the high bound is the base: 29 / 27 = 107.407 %.
    EXPECT_NEAR(107.407, BodyFatAgainstRange(29.0, {20, 27}).pct, 0.001);
    EXPECT_DOUBLE_EQ(100.0, BodyFatAgainstRange(5.0, {0, 27}).pct);  // a bound of 0 never counts
    EXPECT_DOUBLE_EQ(13.2, BodyFatMass(60.0, 22.0));
}

TEST(BodyMetrics, BasalMetabolismFromTheTable)
{
    TestEnv env;
    // These two checks must run before the tables are written. The later lookups in the same test
    // also show that a missing table is not remembered as missing.
    EXPECT_EQ(0.0, BasalMetabolicStandard(0, 40));  // no table: no standard, no message
    EXPECT_EQ(0, BasalMetabolism(60.0, 0, 40));
    WriteReferenceTables(env);
    // The pairs sit on band edges: 3, 18, 30 and 70 each open a new band, and the last one has no
    // upper limit.
    const std::pair<int, int> bands[] = {{2, 0}, {3, 1}, {17, 5}, {18, 6}, {29, 6}, {30, 7}, {69, 8}, {70, 9}, {100, 9}};
    for (const auto &[age, band] : bands)
        EXPECT_EQ(band, AgeBand(age)) << age;
    EXPECT_DOUBLE_EQ(22.3, BasalMetabolicStandard(0, 40));
    // Ten bands per sex put sex 1, band 7 at 1 x 10 + 7 = 17.
    EXPECT_DOUBLE_EQ(21.7, BasalMetabolicStandard(1, 40));  // record 17
    EXPECT_EQ(1338, BasalMetabolism(60.0, 22.3));          // truncate(1338.05)
    EXPECT_EQ(1338, BasalMetabolism(60.0, 0, 40));
    EXPECT_EQ(0, BasalMetabolism(0.0, 22.3));
}

TEST(BodyMetrics, LifeActivityIsScaledByTheExerciseMinutes)
{
    // Level 1 takes half of the basal value and level 3 takes 0.9. The share shrinks with the
    // exercise minutes: 720 of 1440 leaves half, 1440 leaves nothing. A figure above a full day is
    // not scaled at all, nor is any when the last argument is false.
    EXPECT_DOUBLE_EQ(669.0, LifeActivityConsumption(1338, 1, 0));
    EXPECT_DOUBLE_EQ(0.0, LifeActivityConsumption(1338, 1, 1440));
    EXPECT_DOUBLE_EQ(669.0, LifeActivityConsumption(1338, 1, 1441));
    EXPECT_DOUBLE_EQ(334.5, LifeActivityConsumption(1338, 1, 720));
    EXPECT_DOUBLE_EQ(669.0, LifeActivityConsumption(1338, 1, 720, false));
    EXPECT_NEAR(1204.2, LifeActivityConsumption(1338, 3, 0), 1e-9);
}

TEST(BodyMetrics, ExerciseStepsAndMealEnergies)
{
    // 22.3 / 1440 x 30 x 3.0 x 60 + 0.05 = 83.6875
    EXPECT_EQ(83, ExerciseItemKcal(60.0, 30, 3.0, Sj("散歩"), 22.3));
    // Sleep ignores the RMR value: 22.3 / 1440 x 480 x 60 x 0.9 + 0.05 = 401.45
    EXPECT_EQ(401, ExerciseItemKcal(60.0, 480, 9.9, Sj("睡眠"), 22.3));
    // An unsigned 16-bit quantity.
    EXPECT_EQ(70000 - 65536, ExerciseItemKcal(100.0, 1440, 700.0, "x", 1.0));
    EXPECT_EQ(333, StepsKcal(10000, 60.0));
    EXPECT_EQ(0, CountedStepsKcal(10000, 60.0, false));
    EXPECT_EQ(333, CountedStepsKcal(10000, 60.0, true));
    EXPECT_EQ(375, DishKcal(250, 1.5));
    // The dish's energy wraps at 16 bits as well, so 65786 comes back as 250.
    EXPECT_EQ(250, DishKcal(65536 + 250, 1.0));
    // The energy is per 100 units of quantity: 120 x 156 / 100 = 187.2, truncated.
    EXPECT_EQ(187, FoodMaterialKcal(120.0, 156.0));
    EXPECT_EQ(-207, CalorieBalance(1800, 1338, 669.0, 0));
    // A value too large for an int is held at the maximum, because converting it directly is
    // undefined in C++.
    EXPECT_EQ(2147483647, Truncate(1e300));

    TestEnv env;
    // Without a stored setting, steps do not count as exercise.
    EXPECT_FALSE(StepsCountAsExercise());
    SetRegistryValue("SystemCheck2", "1", 0);
    EXPECT_TRUE(StepsCountAsExercise());
}

TEST(BodyMetrics, IntakeSumsPerMeal)
{
    DayRecord d = Day("20261201");
    // The first argument of each meal selects its sum: two of kind 0 give 300 + 50 = 350, and no
    // item has kind 1, so lunch stays 0.
    d.meal_count = 4;
    d.meals[0] = Meal(0, 420, "a", 300);
    d.meals[1] = Meal(0, 430, "b", 50);
    d.meals[2] = Meal(2, 1140, "c", 700);
    d.meals[3] = Meal(3, 1300, "d", 150);
    ApplyIntakeSums(d);
    EXPECT_EQ((std::array{350, 0, 700, 150, 1200}),
              (std::array{d.kcal_breakfast, d.kcal_lunch, d.kcal_dinner, d.kcal_snack, d.intake_kcal}));
    EXPECT_EQ(QStringLiteral("朝(2): 350  昼(0):   0  夕(1): 700  間(1): 150  合計(4):1200"),
              IntakeSumsText(ComputeIntakeSums(d)));
    d.meal_count = 99;  // a count beyond the items never leaves the array
    // The count is capped at the 50 slots of the array; the unfilled slots are counted too.
    EXPECT_EQ(50, ComputeIntakeSums(d).countTotal);
}

TEST(BodyMetrics, RecomputingExercisesAfterAWeightChange)
{
    TestEnv env;
    WriteReferenceTables(env);
    WriteExerciseCatalogue(env);
    DayRecord d = Day("20261201", 60.0);
    d.exercise_count = 4;
    d.exercises[0] = Exercise("1    ", "散歩", 600, 30, 1);
    d.exercises[1] = Exercise("2    ", "睡眠（夜）", 0, 480, 1);
    d.exercises[2] = Exercise("99998", "手書き", 700, 30, 123);
    // The manual flag protects the 123 kcal entered by hand from being recomputed.
    d.exercises[2].manual_kcal = 1;
    d.exercises[3] = Exercise("77   ", "消えた種目", 800, 30, 50);
    // The first two items start with a placeholder of 1 kcal, so 83 and 401 can only come from
    // this call. The last item's stored 50 is replaced by 0, not kept, and the day's total is
    // rebuilt as 607.
    RecomputeExerciseItems(d, 60.0, 0, 40);
    EXPECT_EQ(83, d.exercises[0].kcal);
    EXPECT_EQ(401, d.exercises[1].kcal);
    EXPECT_EQ(123, d.exercises[2].kcal);
    EXPECT_EQ(0, d.exercises[3].kcal);
    EXPECT_EQ(83 + 401 + 123, d.exercise_kcal);
}
