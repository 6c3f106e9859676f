// The diary program's start and its main window's painting, offscreen at 1280 x 800: from
// nothing to the first painted diary window with the shipped sample user and with a
// generated diary of ten years, and a full repaint of the diary window.
// Goals: start within 400 ms, repaint within 8 ms (median).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "bench_app.h"
#include "controls/dialogs.h"
#include "controls/message_owner.h"
#include "platform/settings.h"
#include "support/test_env.h"
#include "wellog/diary/diary_window.h"
#include "wellog/resources/pictures_renderer.h"
#include "wellog/shell/main_frame.h"
#include "wellog/shell/wellog_view.h"
#include "wellog/users/diary_file.h"
#include "wellog/users/diary_set.h"

namespace {

// Widgets need the application object, so both benchmarks call this first. The static initializer
// runs its body once per process, however many benchmarks follow.
void EnsureApplication()
{
    static const bool ready = [] {
        OffscreenApplication<QApplication>("shell_ui_bench");
        InitControls();
        RegisterProgramPictures();
        return true;
    }();
    (void)ready;
}

// The staging folder the build writes the shipped data into (bench/ sits beside it).
QString StagingFolder()
{
    // applicationDirPath needs a living application object, so EnsureApplication must have run
    // before.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../staging");
}

// False means that the source folder is missing; single failed copies are not reported.
// QFile::copy does not overwrite, so a file already in the target stays as it is.
bool CopyFolderFiles(const QString &from, const QString &to)
{
    const QDir source(from);
    if (!source.exists())
        return false;
    for (const QString &name : source.entryList(QDir::Files))
        QFile::copy(source.filePath(name), to + QLatin1Char('/') + name);
    return true;
}

// Ten years of days with every measure, ending today.
QByteArray TenYearDiary(const QByteArray &sampleDiary)
{
    DiaryFileContent sample = DecodeDiaryFile(sampleDiary);
    std::vector<DayRecord> days;
    // The start is fixed: 3650 days from here end on 14 December 2026, whatever the date of the
    // run, so the generated data stays the same.
    QDate date = QDate(2016, 12, 17);
    for (int i = 0; i < 3650; ++i, date = date.addDays(1)) {
        // The sample's days are repeated in turn to fill the period; a sample without days gives
        // blank records that carry just a date and a weight.
        DayRecord day = sample.days.empty() ? DayRecord() : sample.days[std::size_t(i) % sample.days.size()];
        const QByteArray key = date.toString(QStringLiteral("yyyyMMdd")).toLatin1();
        std::copy(key.begin(), key.end(), day.date_key.begin());
        // The weight climbs from 60.0 to 64.9 and starts again after 50 days: day 53 gets 60.3.
        day.weight = 60.0 + (i % 50) / 10.0;
        days.push_back(day);
    }
    return EncodeDiaryFile(sample.header, days);
}

class World
{
public:
    explicit World(bool tenYears)
    {
        m_ok = CopyFolderFiles(StagingFolder(), m_env.SystemDir()) &&
               CopyFolderFiles(StagingFolder() + QStringLiteral("/user"), m_env.SystemDir());
        // The sample diary must have been copied before it is read here and replaced by the long
        // one.
        if (m_ok && tenYears)
            m_env.WriteFile(QStringLiteral("0.DAT"), TenYearDiary(m_env.ReadFile(QStringLiteral("0.DAT"))));
        // These values are set before any frame is built, so that the window starts from them and
        // not from what an earlier run stored.
        SetSettingsValue(SettingsScope::User, "UserName", "ぽこぽこ");
        SetSettingsValue(SettingsScope::User, "GUIDE", "1");
        SetSettingsValue(SettingsScope::Machine, "SystemCheck4", "0");
        SetSettingsValue(SettingsScope::User, "WindowSize Zoom", "0");
        SetSettingsValue(SettingsScope::User, "WindowSize Width", "1280");
        SetSettingsValue(SettingsScope::User, "WindowSize Height", "800");
    }
    bool Ok() const { return m_ok; }

private:
    TestEnv m_env;
    bool m_ok = false;
};

void ColdStart(benchmark::State &state, bool tenYears)
{
    EnsureApplication();
    World world(tenYears);
    if (!world.Ok()) {
        state.SkipWithError("the staging folder is not built (build the wellog_data target)");
        return;
    }
    int days = 0;
    for (auto _ : state) {
        auto frame = std::make_unique<CMainFrame>();
        frame->ShowWithStoredPlacement();
        DiaryWindow *diary = frame->View()->Diary();
        // Painting arrives through the event loop, so events are pumped until the first paint has
        // happened; that moment ends the measured start.
        while (!diary->HasPainted())
            QApplication::processEvents();
        days = Diary().DayCount();
        // Tearing the frame down and draining its events is left out of the timing, and the next
        // iteration begins without a window.
        state.PauseTiming();
        frame.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["days"] = days;
}

void Repaint(benchmark::State &state)
{
    EnsureApplication();
    World world(true);
    if (!world.Ok()) {
        state.SkipWithError("the staging folder is not built (build the wellog_data target)");
        return;
    }
    auto frame = std::make_unique<CMainFrame>();
    frame->ShowWithStoredPlacement();
    DiaryWindow *diary = frame->View()->Diary();
    // Waiting for the first paint keeps its one-time work out of the repaint figures.
    while (!diary->HasPainted())
        QApplication::processEvents();
    // repaint() paints before it returns, whereas update() would only queue an event, so one
    // iteration is one painting.
    for (auto _ : state)
        diary->repaint();
    // The real size goes into the report, because the painting time depends on the area.
    state.counters["width"] = diary->width();
    state.counters["height"] = diary->height();
}

}  // namespace

// A start is slow, so the count is fixed at ten and not left to the library's own estimate.
BENCHMARK_CAPTURE(ColdStart, sample_user, false)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(ColdStart, ten_year_diary, true)->Unit(benchmark::kMillisecond)->Iterations(10);
// The aggregates of the five repetitions include the median, which the repaint goal is stated in.
BENCHMARK(Repaint)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
