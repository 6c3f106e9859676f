/*
 * Checks a day's weight, body fat and temperature in that order and supplies the message for the
 * first one out of range; the messages spell out the limits, so changing a range means changing
 * its text too.
 */
#include "wellog/recording/day_measures.h"

#include "wellog/users/diary_checks.h"

namespace {

// The weights a day being left may hold, besides none.
constexpr MeasureRange kTypedWeightRange{1.0, kWeightRange.high};

bool OutOf(double value, MeasureRange range)
{
    // Both ends belong to the range.
    return value < range.low || value > range.high;
}

// A value of 0 stands for "not measured".
bool SetAndOutOf(double value, MeasureRange range)
{
    return value != 0.0 && OutOf(value, range);
}

} // namespace

MeasureProblem CheckDayMeasures(double weight, double bodyFat, double temperature, WeightRule rule)
{
    // Required tests the weight as it is, so a missing one (0) fails; Optional lets 0 pass and
    // also accepts, say, 15.0.
    if (rule == WeightRule::Required ? OutOf(weight, kWeightRange) : SetAndOutOf(weight, kTypedWeightRange))
        return MeasureProblem::Weight;
    if (SetAndOutOf(bodyFat, kBodyFatRange))
        return MeasureProblem::BodyFat;
    if (SetAndOutOf(temperature, kTemperatureRange))
        return MeasureProblem::Temperature;
    return MeasureProblem::None;
}

const char *MeasureProblemMessage(MeasureProblem problem, WeightRule rule)
{
    switch (problem) {
    case MeasureProblem::None: return "";
    case MeasureProblem::Weight:
        return rule == WeightRule::Required ? "体重は20.0～200.0の間で入力してください。"
                                            : "体重は1.0～200.0の間で入力してください。";
    case MeasureProblem::BodyFat: return "体脂肪率は1.0～50.0の間で入力してください。";
    case MeasureProblem::Temperature: return "体温は34.00～42.00の間で入力してください。";
    }
    // Reached only by a value that is none of the enumerators.
    return "";
}
