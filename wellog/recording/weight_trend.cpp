/*
 * Smooths the daily weights into a trend, fits a line through its recent part and words the result
 * for display. ForecastWeightTrend calls ComputeWeightTrend on the whole history, so weighings
 * before the window still shape the trend inside it. The two text functions read the returned
 * TrendForecast, whose kind decides which of its other fields carry a meaning.
 */
#include "wellog/recording/weight_trend.h"

#include <cmath>

#include "wellog/recording/day_items.h"

std::vector<TrendPoint> ComputeWeightTrend(const std::vector<DayRecord> &days)
{
    std::vector<TrendPoint> points;
    for (const DayRecord &d : days) {
        if (!(d.weight > 0.0))
            continue;
        const QDate date = DateFromKey(d.DateKey());
        if (!date.isValid())
            continue;
        double trend = d.weight;
        if (!points.empty()) {
            // A repeated or earlier date counts as one day. With a trend of 70.0 and a new weight
            // of 69.0, the next day gives 69.9 and a gap of three days 69 + 0.729 = 69.729.
            const qint64 gap = std::max<qint64>(1, points.back().date.daysTo(date));
            const double keep = std::pow(1.0 - kTrendSmoothing, double(gap));
            trend = d.weight + (points.back().trend - d.weight) * keep;
        }
        points.push_back({date, d.weight, trend});
    }
    return points;
}

TrendForecast ForecastWeightTrend(const std::vector<DayRecord> &days, const QDate &today, double targetWeight,
                                  double startWeight)
{
    TrendForecast f;
    const std::vector<TrendPoint> points = ComputeWeightTrend(days);
    // Both ends count: today and the 27 days before it make 28.
    const QDate first = today.addDays(1 - kTrendWindowDays);
    // The slope of the trend over the window by least squares, days counted from its start.
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    const TrendPoint *latest = nullptr;
    for (const TrendPoint &p : points) {
        if (p.date < first || p.date > today)
            continue;
        const double x = double(first.daysTo(p.date));
        n += 1;
        sx += x;
        sy += p.trend;
        sxx += x * x;
        sxy += x * p.trend;
        latest = &p;
    }
    // The untouched default kind is TooFewDays, so this return needs no assignment.
    if (n < kTrendMinimumDays || !latest)
        return f;
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    f.trend = latest->trend;
    f.weekly_rate = slope * 7.0;
    if (!(targetWeight > 0.0)) {
        f.kind = TrendForecast::Kind::Flat;
        return f;
    }
    // Losing unless the diet started below its target.
    const bool losing = targetWeight <= (startWeight > 0.0 ? startWeight : f.trend);
    if (losing ? f.trend <= targetWeight + 0.05 : f.trend >= targetWeight - 0.05) {
        f.kind = TrendForecast::Kind::Reached;
        return f;
    }
    // Must precede the division below, since it also stops a slope of zero.
    if (std::abs(f.weekly_rate) < 0.05) {
        f.kind = TrendForecast::Kind::Flat;
        return f;
    }
    if (losing != (f.weekly_rate < 0)) {
        f.kind = TrendForecast::Kind::WrongWay;
        return f;
    }
    // The wrong-way test has left both values with the same sign, so the quotient is positive: 2
    // kg to lose at -0.4 kg a week gives 35 days, counted from the latest weighing, not from
    // today.
    const double toGo = targetWeight - f.trend;
    const double daysToGo = toGo / slope;
    if (daysToGo > 3650) {
        f.kind = TrendForecast::Kind::Flat;
        return f;
    }
    f.kind = TrendForecast::Kind::Toward;
    f.date = latest->date.addDays(qint64(std::ceil(daysToGo)));
    return f;
}

QString WeeklyRateText(const TrendForecast &f)
{
    if (f.kind == TrendForecast::Kind::TooFewDays)
        return {};
    // Rounded to 0.1 kg; a rate that rounds to nothing shows no sign.
    const double shown = std::round(f.weekly_rate * 10.0) / 10.0;
    return shown == 0.0 ? QStringLiteral("1週間で ±0.0kg") : QString::asprintf("1週間で %+.1fkg", shown);
}

QString ForecastText(const TrendForecast &f)
{
    switch (f.kind) {
    case TrendForecast::Kind::TooFewDays: return {};
    case TrendForecast::Kind::Toward: return QStringLiteral("このペースで目標達成は %1 頃").arg(f.date.toString(QStringLiteral("yyyy/MM/dd")));
    case TrendForecast::Kind::Reached: return QStringLiteral("体重の傾向は目標体重に届いています");
    case TrendForecast::Kind::Flat: return QStringLiteral("体重の傾向は横ばいです");
    case TrendForecast::Kind::WrongWay: return QStringLiteral("体重の傾向が目標と逆に向かっています");
    }
    return {};
}
