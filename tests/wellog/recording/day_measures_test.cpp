// The ranges of a day's measurements: their bounds, the empty values and which problem
// comes first.

#include <gtest/gtest.h>

#include <string>

#include "wellog/recording/day_measures.h"

// Each row goes through CheckDayMeasures twice with the same numbers, so it pins where the two
// weight rules part. 19.9 is a problem when the weight is Required and passes when it is Optional,
// while 0.9 and 200.1 fail under both. In these rows 0.0 stands for an empty field, which body fat
// and temperature accept.
TEST(DayMeasures, RangesAndEmptyValuesUnderBothWeightRules)
{
    using P = MeasureProblem;
    const struct
    {
        const char *name;
        double weight, fat, temperature;
        // The two columns differ in kind in the last row: a weight of 0.0 is itself the problem
        // when required, but passes when optional, so the check goes on and reports body fat 60.0
        // before temperature 45.0.
        P required, optional;
    } cases[] = {
        {"everything at its lower bound", 20.0, 1.0, 34.0, P::None, P::None},
        {"everything at its upper bound", 200.0, 50.0, 42.0, P::None, P::None},
        {"body fat and temperature empty", 65.0, 0.0, 0.0, P::None, P::None},
        {"no weight", 0.0, 0.0, 0.0, P::Weight, P::None},
        {"weight just under 20", 19.9, 0.0, 0.0, P::Weight, P::None},
        {"weight under 1", 0.9, 0.0, 0.0, P::Weight, P::Weight},
        {"weight above 200", 200.1, 0.0, 0.0, P::Weight, P::Weight},
        {"body fat under 1", 65.0, 0.9, 0.0, P::BodyFat, P::BodyFat},
        {"body fat above 50", 65.0, 50.1, 0.0, P::BodyFat, P::BodyFat},
        {"temperature under 34", 65.0, 0.0, 33.99, P::Temperature, P::Temperature},
        {"temperature above 42", 65.0, 0.0, 42.01, P::Temperature, P::Temperature},
        {"weight comes before body fat", 250.0, 60.0, 45.0, P::Weight, P::Weight},
        {"body fat comes before temperature", 0.0, 60.0, 45.0, P::Weight, P::BodyFat},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.required, CheckDayMeasures(c.weight, c.fat, c.temperature, WeightRule::Required));
        EXPECT_EQ(c.optional, CheckDayMeasures(c.weight, c.fat, c.temperature, WeightRule::Optional));
    }
}

TEST(DayMeasures, EachProblemNamesItsRange)
{
    // Only the weight appears under both rules, because its message names a different lower bound
    // for each: 20.0 or 1.0. MeasureProblem::None must give an empty text.
    const struct
    {
        MeasureProblem problem;
        WeightRule rule;
        const char *message;
    } cases[] = {
        {MeasureProblem::Weight, WeightRule::Required, "体重は20.0～200.0の間で入力してください。"},
        {MeasureProblem::Weight, WeightRule::Optional, "体重は1.0～200.0の間で入力してください。"},
        {MeasureProblem::BodyFat, WeightRule::Required, "体脂肪率は1.0～50.0の間で入力してください。"},
        {MeasureProblem::Temperature, WeightRule::Optional, "体温は34.00～42.00の間で入力してください。"},
        {MeasureProblem::None, WeightRule::Required, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(std::string(c.message), MeasureProblemMessage(c.problem, c.rule));
    }
}
