// The weight trend against values worked out by hand, and its forecast.

#include <gtest/gtest.h>

#include "support/diary_fixture.h"
#include "wellog/recording/weight_trend.h"
#include "wellog/users/date_steps.h"

namespace {

std::string Key(const QDate &date)
{
    return DateKeyOf({date.year(), date.month(), date.day()});
}

// Every other day from 2026-11-19 to 2026-12-15 (14 weighings), 0.05 kg a day down with
// 0.3 kg of water up and down around it.
std::vector<DayRecord> Losing()
{
    std::vector<DayRecord> days;
    const QDate first(2026, 11, 19);
    for (int d = 0; d < 28; d += 2)
        days.push_back(Day(Key(first.addDays(d)).c_str(), 80.0 - 0.05 * d + ((d / 2) % 2 == 0 ? 0.3 : -0.3)));
    return days;
}

} // namespace

TEST(WeightTrend, SmoothsByATenthADayAndDecaysOverGaps)
{
    DayRecord unweighed = Day("20261203", 0.0);
    const auto points = ComputeWeightTrend({Day("20261201", 70.0), Day("20261202", 69.0), unweighed, Day("20261204", 71.0)});
    ASSERT_EQ(3u, points.size());
    EXPECT_DOUBLE_EQ(70.0, points[0].trend);                        // the first weight
    EXPECT_DOUBLE_EQ(69.9, points[1].trend);                        // 69 + (70 - 69) x 0.9
    EXPECT_NEAR(70.109, points[2].trend, 1e-9);                     // 71 + (69.9 - 71) x 0.81
    EXPECT_EQ(QDate(2026, 12, 4), points[2].date);
}

TEST(WeightTrend, ForecastsTheDayTheTargetIsReached)
{
    const QDate today(2026, 12, 16);
    const TrendForecast f = ForecastWeightTrend(Losing(), today, 75.0, 80.0);
    ASSERT_EQ(TrendForecast::Kind::Toward, f.kind);
    EXPECT_NEAR(79.0846, f.trend, 1e-4);
    EXPECT_NEAR(-0.3169, f.weekly_rate, 1e-4);
    EXPECT_EQ(QDate(2027, 3, 16), f.date);  // 90.2 days after the last weighing, 12-15
    EXPECT_EQ(QStringLiteral("1週間で -0.3kg"), WeeklyRateText(f));
    EXPECT_EQ(QStringLiteral("このペースで目標達成は 2027/03/16 頃"), ForecastText(f));

    const std::vector<DayRecord> losing = Losing();
    struct Case
    {
        const char *what;
        std::vector<DayRecord> days;
        double target, start;
        TrendForecast::Kind kind;
        const char *text;
    } cases[] = {
        {"nine weighings", std::vector<DayRecord>(losing.begin() + 5, losing.end()), 75.0, 80.0,
         TrendForecast::Kind::TooFewDays, ""},
        {"the target is behind", Losing(), 79.5, 80.0, TrendForecast::Kind::Reached, "体重の傾向は目標体重に届いています"},
        {"losing while wanting to gain", Losing(), 85.0, 78.0, TrendForecast::Kind::WrongWay,
         "体重の傾向が目標と逆に向かっています"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const TrendForecast other = ForecastWeightTrend(c.days, today, c.target, c.start);
        EXPECT_EQ(c.kind, other.kind);
        EXPECT_EQ(QString::fromUtf8(c.text), ForecastText(other));
    }
    // The same weight every day is flat; the window ends today, so an old diary shows nothing.
    std::vector<DayRecord> steady;
    for (int d = 1; d <= 15; ++d)
        steady.push_back(Day(Key(QDate(2026, 12, d)).c_str(), 70.0));
    EXPECT_EQ(TrendForecast::Kind::Flat, ForecastWeightTrend(steady, today, 65.0).kind);
    EXPECT_EQ(QStringLiteral("1週間で ±0.0kg"), WeeklyRateText(ForecastWeightTrend(steady, today, 65.0)));
    EXPECT_EQ(TrendForecast::Kind::TooFewDays, ForecastWeightTrend(steady, QDate(2027, 2, 1), 65.0).kind);
}
