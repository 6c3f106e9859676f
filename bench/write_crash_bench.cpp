// Kills a writing process at random moments. A child saves a diary in two versions and
// rewrites and appends to a table in turns; the parent kills it with SIGKILL after a random
// time and looks at what is on disk: the diary is exactly one of its two versions, the
// table holds exactly the records of one of its three versions, and the only other files are
// temporary files of the checked write path (which the parent then removes, as the start-up
// does). Long-running: not part of ctest.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <csignal>
#include <random>

#include <QDir>
#include <QFile>

#include <sys/wait.h>
#include <unistd.h>

#include "bench_user_table.h"
#include "platform/atomic_file.h"
#include "platform/text.h"
#include "support/test_env.h"
#include "tables/dbf.h"
#include "wellog/users/date_steps.h"
#include "wellog/users/user_diary.h"

namespace {

const QString kTable = QStringLiteral("ﾕｰｻﾞ.DBF");

DiaryHeader Header()
{
    DiaryHeader h;
    h.user_number = 1;
    SetFieldText(h.user_name, QStringLiteral("ベンチ"));
    h.start_weight = 75.0;
    h.target_weight = 65.0;
    return h;
}

std::vector<DayRecord> Days(int count)
{
    std::vector<DayRecord> days;
    Ymd date{2026, 1, 1};
    for (int i = 0; i < count; ++i) {
        DayRecord d;
        d.SetDateKey(date.year, date.month, date.day);
        d.weight = 70.0 + i * 0.1;
        SetFieldText(d.diary_text, QStringLiteral("今日もよく歩いた。"));
        days.push_back(d);
        date = StepDays(date.year, date.month, date.day, 1);
    }
    return days;
}

std::vector<std::uint8_t> RecordData(const char *number)
{
    std::string data = std::string(number) + Utf8ToCp932("ベンチ");
    data.resize(35, ' ');
    return {data.begin(), data.end()};
}

// The user numbers of the table's records, flags included ("*" for deleted ones).
std::string TableNumbers()
{
    const auto block = AllocDbfRecordMem(Utf8ToCp932("ﾕｰｻﾞ.DBF"));
    if (!block)
        return "unreadable";
    std::string numbers;
    for (std::uint32_t r = 0; r < block->record_count; ++r) {
        const auto *record = reinterpret_cast<const char *>(block->Record(r));
        numbers += std::string(record, 6) + "|";
    }
    return numbers;
}

[[noreturn]] void WriteForever(const DiarySet &first, const DiarySet &second)
{
    DiarySet sets[2] = {first, second};
    const std::string table = Utf8ToCp932("ﾕｰｻﾞ.DBF");
    for (;;) {
        for (DiarySet &set : sets)
            if (!SaveUser(nullptr, set))
                _exit(2);
        // Inserted before the record: a rewrite. Deleted again: a rewrite.
        if (WriteDBFRecord(nullptr, table, RecordData("    0"), "NO") != DBFWrite::Added ||
            DeleteDBFNoRecord(nullptr, table, 0) != DBFDeleteNo::Deleted)
            _exit(3);
        // Appended in place, then deleted through a rewrite.
        if (WriteDBFRecord(nullptr, table, RecordData("    2"), "NO") != DBFWrite::Added ||
            DeleteDBFNoRecord(nullptr, table, 1) != DBFDeleteNo::Deleted)
            _exit(4);
    }
}

void BM_KillWhileWriting(benchmark::State &state)
{
    TestEnv env;
    DiarySet sets[2];
    QByteArray versions[2];
    for (int v = 0; v < 2; ++v) {
        sets[v].Header() = Header();
        sets[v].Days() = Days(5 + v);
        sets[v].SetOpen(true);
        versions[v] = EncodeDiaryFile(sets[v].Header(), sets[v].Days());
    }
    const auto live = [](std::initializer_list<const char *> numbers) {
        std::string text;
        for (const char *number : numbers)
            text += std::string(" ") + number + "|";
        return text;
    };
    const std::string tableVersions[] = {live({"    1"}), live({"    0", "    1"}), live({"    1", "    2"})};

    std::mt19937 random(20261216);
    std::uniform_int_distribution<int> delay(0, 300000);
    long diaryB = 0;
    long temporaries = 0;
    long kills = 0;
    long tableSeen[3] = {0, 0, 0};
    for (auto _ : state) {
        // Every child starts from the first versions.
        env.WriteFile(kTable, BenchUserTable());
        env.WriteFile("1.DAT", versions[0]);
        const pid_t child = fork();
        if (child == 0)
            WriteForever(sets[0], sets[1]);
        usleep(useconds_t(delay(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFSIGNALED(status)) {
            const std::string step = std::to_string(WEXITSTATUS(status));
            state.SkipWithError(("the writer stopped by itself: a write failed at step " + step).c_str());
            break;
        }
        ++kills;

        const QByteArray diary = env.ReadFile("1.DAT");
        if (diary != versions[0] && diary != versions[1]) {
            state.SkipWithError("the diary is neither version");
            break;
        }
        diaryB += diary == versions[1];
        const std::string numbers = TableNumbers();
        const auto version = std::find(std::begin(tableVersions), std::end(tableVersions), numbers);
        if (version == std::end(tableVersions)) {
            state.SkipWithError(("the table is no version: " + numbers).c_str());
            break;
        }
        ++tableSeen[version - std::begin(tableVersions)];
        for (const QString &name : QDir(env.SystemDir()).entryList(QDir::Files)) {
            if (name == kTable || name == QStringLiteral("1.DAT"))
                continue;
            if (!IsWriteTemporaryName(name)) {
                state.SkipWithError(("a stray file: " + name.toStdString()).c_str());
                return;
            }
            ++temporaries;
            QFile::remove(env.Path(name));
        }
    }
    state.counters["kills"] = double(kills);
    state.counters["diary_second_version"] = double(diaryB);
    state.counters["temporaries_left"] = double(temporaries);
    state.counters["table_inserted"] = double(tableSeen[1]);
    state.counters["table_appended"] = double(tableSeen[2]);
}
BENCHMARK(BM_KillWhileWriting)->Iterations(100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
