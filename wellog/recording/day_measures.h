#pragma once

// The measurements a day accepts before it is stored: weight 20.0..200.0, body fat
// 1.0..50.0 and temperature 34.00..42.00; body fat and temperature may also be left
// empty (0). A day being left for another date may also lack its weight, or hold one of
// 1.0..200.0: it is kept where it is only when a typed value is out of its range.

enum class WeightRule
{
    Required,  // registering: 20.0..200.0
    Optional,  // leaving the day: none, or 1.0..200.0
};

// The first measurement out of its range, in the order weight, body fat, temperature.
enum class MeasureProblem { None, Weight, BodyFat, Temperature };

MeasureProblem CheckDayMeasures(double weight, double bodyFat, double temperature, WeightRule rule);

// The message that asks for a value in range ("体重は20.0～200.0の間で入力してください。", ...);
// empty for None.
const char *MeasureProblemMessage(MeasureProblem problem, WeightRule rule);
