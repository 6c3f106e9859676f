// The diary model on a ten-year diary: 3650 days with meals, exercises and diary texts
// (55.8 MB). Loading and saving against copying the file, storing a day in the middle,
// the analysis of a day, a week, a month and a year, and the bulk-copy text.

#include <benchmark/benchmark.h>

#include <QFile>

#include <memory>

#include "bench_user_table.h"
#include "platform/text.h"
#include "support/test_env.h"
#include "tables/dbf.h"
#include "wellog/diary/analysis.h"
#include "wellog/diary/bulk_copy.h"
#include "wellog/users/date_steps.h"
#include "wellog/users/user_diary.h"

namespace {

constexpr int kDays = 3650;

DiaryHeader Header()
{
    DiaryHeader h;
    h.user_number = 1;
    SetFieldText(h.user_name, QStringLiteral("ベンチ"));
    h.age = 40;
    h.height_cm = 168.0;
    h.item_body_fat = h.item_temperature = h.item_condition = h.item_sleep = h.item_steps = h.item_meals =
        h.item_exercise = 1;
    h.start_weight = 75.0;
    h.target_weight = 65.0;
    h.target_intake_kcal = 2000;
    h.target_exercise_kcal = 300;
    h.target_sleep_min = 420;
    h.target_steps = 8000;
    return h;
}

DayRecord MakeDay(const Ymd &date, int i)
{
    DayRecord d;
    d.SetDateKey(date.year, date.month, date.day);
    d.weight = 70.0 + (i % 50) * 0.1;
    d.body_fat = 22.0 + (i % 7) * 0.3;
    d.temperature = 36.4;
    d.condition = std::uint8_t(1 + i % 5);
    d.sleep_min = 360 + i % 120;
    d.steps = 5000 + (i * 37) % 6000;
    d.meal_count = 6;
    for (int m = 0; m < 6; ++m) {
        MealItem &item = d.meals[std::size_t(m)];
        item.category = std::uint8_t(m / 2);
        item.time_min = 420 + m * 120;
        SetFieldText(item.name, QStringLiteral("ごはんと味噌汁"));
        item.kcal = 300 + (i + m) % 200;
    }
    d.kcal_breakfast = d.meals[0].kcal + d.meals[1].kcal;
    d.kcal_lunch = d.meals[2].kcal + d.meals[3].kcal;
    d.kcal_dinner = d.meals[4].kcal + d.meals[5].kcal;
    d.intake_kcal = d.kcal_breakfast + d.kcal_lunch + d.kcal_dinner;
    d.exercise_count = 2;
    for (int e = 0; e < 2; ++e) {
        ExerciseItem &item = d.exercises[std::size_t(e)];
        SetFieldText(item.name, QStringLiteral("散歩"));
        item.duration_min = 30;
        item.kcal = 100 + i % 80;
    }
    d.exercise_kcal = d.exercises[0].kcal + d.exercises[1].kcal;
    SetFieldText(d.diary_text, QStringLiteral("今日もよく歩いた。"));
    return d;
}

// One system folder with the user table and the diary, shared by every benchmark.
struct Fixture
{
    TestEnv env;
    DiaryHeader header = Header();
    std::vector<DayRecord> days;

    Fixture()
    {
        Ymd date{2016, 1, 1};
        for (int i = 0; i < kDays; ++i) {
            days.push_back(MakeDay(date, i));
            date = StepDays(date.year, date.month, date.day, 1);
        }
        env.WriteFile("1.DAT", EncodeDiaryFile(header, days));
        env.WriteFile(QStringLiteral("ﾕｰｻﾞ.DBF"), BenchUserTable());
    }
};

Fixture &Shared()
{
    static Fixture fixture;
    return fixture;
}

// The yardstick for loading and saving. QFile::copy flushes the copy to disk before it
// returns, as the save does before its rename, so both pay for the disk alike.
void BM_CopyDiaryFile(benchmark::State &state)
{
    Fixture &f = Shared();
    for (auto _ : state) {
        QFile::remove(f.env.Path("copy.DAT"));
        QFile::copy(f.env.Path("1.DAT"), f.env.Path("copy.DAT"));
    }
    state.SetBytesProcessed(state.iterations() * QFile(f.env.Path("1.DAT")).size());
}

void BM_LoadDiary(benchmark::State &state)
{
    Fixture &f = Shared();
    for (auto _ : state) {
        DiarySet set;
        if (!LoadUser(nullptr, set, 0) || set.DayCount() != kDays)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(set.Days().data());
    }
    (void)f;
}

void BM_SaveDiary(benchmark::State &state)
{
    Fixture &f = Shared();
    DiarySet set;
    set.Header() = f.header;
    set.Days() = f.days;
    set.SetOpen(true);
    for (auto _ : state) {
        set.Days().back().steps ^= 1;  // a changed diary: every save writes
        if (!SaveUser(nullptr, set))
            state.SkipWithError("save failed");
    }
}

// The exit: the quit handler and then the window's destructor each save the open diary,
// unchanged since it was last saved, or changed once before the exit.
void Exit(benchmark::State &state, bool changed)
{
    Shared();
    DiarySet set;
    if (!LoadUser(nullptr, set, 0) || !SaveUser(nullptr, set))
        state.SkipWithError("load failed");
    for (auto _ : state) {
        if (changed)
            set.Days().back().steps ^= 1;
        if (!SaveUser(nullptr, set) || !SaveUser(nullptr, set))
            state.SkipWithError("save failed");
    }
}
void BM_ExitUnchanged(benchmark::State &state) { Exit(state, false); }
void BM_ExitChanged(benchmark::State &state) { Exit(state, true); }

void BM_LoadAndSaveDiary(benchmark::State &state)
{
    Shared();
    for (auto _ : state) {
        DiarySet set;
        LoadUser(nullptr, set, 0);
        if (!SaveUser(nullptr, set))
            state.SkipWithError("save failed");
    }
}

void BM_StoreDayInTheMiddle(benchmark::State &state)
{
    Fixture &f = Shared();
    std::vector<DayRecord> days = f.days;
    days.erase(days.begin() + kDays / 2);
    const DayRecord middle = f.days[kDays / 2];
    for (auto _ : state) {
        const int position = InsertDay(days, middle);
        RemoveDay(days, position - 1);
    }
}

void Analyse(benchmark::State &state, AnalysisPeriod kind, std::string key)
{
    Fixture &f = Shared();
    for (auto _ : state) {
        std::string periodKey = key;
        const AnalysisResult r = ComputeAnalysis(f.header, f.days, kDays - 1, QDate(), kind, periodKey, true);
        benchmark::DoNotOptimize(r.score);
    }
}

void BM_AnalysisDay(benchmark::State &state) { Analyse(state, kPeriodDay, ""); }
void BM_AnalysisWeek(benchmark::State &state) { Analyse(state, kPeriodWeek, GetWeekStart("20251224")); }
void BM_AnalysisMonth(benchmark::State &state) { Analyse(state, kPeriodMonth, "202512"); }
void BM_AnalysisYear(benchmark::State &state) { Analyse(state, kPeriodYear, "2025"); }

// The analysis of one month (December 2025) in a diary of state.range(0) years ending then:
// the cost follows the period, not the diary's length.
void BM_AnalysisMonthOfYears(benchmark::State &state)
{
    const int years = int(state.range(0));
    std::vector<DayRecord> days;
    Ymd date{2026 - years, 1, 1};
    for (int i = 0; date.year < 2026; ++i) {
        days.push_back(MakeDay(date, i));
        date = StepDays(date.year, date.month, date.day, 1);
    }
    const DiaryHeader header = Header();
    for (auto _ : state) {
        std::string periodKey = "202512";
        const AnalysisResult r = ComputeAnalysis(header, days, int(days.size()) - 1, QDate(), kPeriodMonth, periodKey, true);
        benchmark::DoNotOptimize(r.score);
    }
    state.counters["days"] = double(days.size());
}

void BM_BulkCopyText(benchmark::State &state)
{
    Fixture &f = Shared();
    for (auto _ : state) {
        const std::string text = BuildBulkCopyText(f.header, f.days, true);
        benchmark::DoNotOptimize(text.data());
    }
}

} // namespace

BENCHMARK(BM_CopyDiaryFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDiary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveDiary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExitUnchanged)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExitChanged)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndSaveDiary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreDayInTheMiddle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnalysisDay)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnalysisWeek)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnalysisMonth)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnalysisYear)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnalysisMonthOfYears)->Arg(1)->Arg(30)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BulkCopyText)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
