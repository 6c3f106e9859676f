#pragma once

#include <string>
#include <vector>

#include <QDate>
#include <QString>

#include "wellog/users/diary_file.h"

// The trend of the weight: an exponentially smoothed average of the weighed days that sees
// through the day-to-day swings of water and salt. Each weighing moves the trend by a tenth
// of its distance from it; after a gap of g days the old trend has decayed as over g days
// (it keeps 0.9^g of its weight).

constexpr double kTrendSmoothing = 0.1;

struct TrendPoint
{
    QDate date;
    double weight = 0.0;
    double trend = 0.0;
};

// One point per weighed day (weight above 0) in date order; the first trend is the first weight.
std::vector<TrendPoint> ComputeWeightTrend(const std::vector<DayRecord> &days);

// How the trend moves and when it reaches the target weight at that pace. Shown only with at
// least kTrendMinimumDays weighed days among the last kTrendWindowDays up to today.
constexpr int kTrendWindowDays = 28;
constexpr int kTrendMinimumDays = 10;

struct TrendForecast
{
    enum class Kind {
        TooFewDays,  // nothing is shown
        Toward,      // moving toward the target: date is when it gets there
        Reached,     // the trend is at or past the target
        Flat,        // less than 0.05 kg a week, or more than ten years away
        WrongWay,    // moving away from the target
    };
    Kind kind = Kind::TooFewDays;
    double trend = 0.0;        // the trend of the latest weighed day
    double weekly_rate = 0.0;  // kg a week: the slope of the trend over the window, times 7
    QDate date;                // Toward: the day the trend reaches the target
};

// startWeight tells which way the diet goes (0: from the trend toward the target).
TrendForecast ForecastWeightTrend(const std::vector<DayRecord> &days, const QDate &today, double targetWeight,
                                  double startWeight = 0.0);

// "1週間で -0.4kg"; empty for TooFewDays.
QString WeeklyRateText(const TrendForecast &forecast);
// "このペースで目標達成は 2027/02/10 頃", or the sentence of a trend that is flat, at the
// target or going the wrong way; empty for TooFewDays.
QString ForecastText(const TrendForecast &forecast);
