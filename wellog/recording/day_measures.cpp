#include "wellog/recording/day_measures.h"

namespace {

bool OutOf(double value, double low, double high)
{
    return value < low || value > high;
}

// A value of 0 stands for "not measured".
bool SetAndOutOf(double value, double low, double high)
{
    return value != 0.0 && OutOf(value, low, high);
}

} // namespace

MeasureProblem CheckDayMeasures(double weight, double bodyFat, double temperature, WeightRule rule)
{
    if (rule == WeightRule::Required ? OutOf(weight, 20.0, 200.0) : SetAndOutOf(weight, 1.0, 200.0))
        return MeasureProblem::Weight;
    if (SetAndOutOf(bodyFat, 1.0, 50.0))
        return MeasureProblem::BodyFat;
    if (SetAndOutOf(temperature, 34.0, 42.0))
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
    return "";
}
