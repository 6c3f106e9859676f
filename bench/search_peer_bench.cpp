// The food keyword search over the shipped catalogue beside an SQL database engine holding
// the same rows in memory, measured in one run so that the ratios can be read directly:
// - program: SearchDBFRecord over the block the food search dialog loads once;
// - sql_like: the seven fields tested with LIKE for the keyword and its other width;
// - sql_trigram: a trigram full-text table matched with both widths (keywords shorter
//   than three characters fall back to LIKE on that table, as the engine requires).

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <QDir>
#include <QFile>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/text.h"
#include "support/test_env.h"
#include "tables/dbf.h"
#include "wellog/catalogues/catalogue_query.h"

namespace {

// か alone is shorter than three characters as typed, so it takes the LIKE branch of SqlTrigram;
// ﾗｰﾒﾝ is typed in half width, to exercise the width conversion.
const char *const kKeywords[] = {"カレー", "か", "八宝菜", "ﾗｰﾒﾝ", "からあげ"};

// The catalogue's searched fields: offset after the flag byte and width.
struct Searched
{
    int offset;
    int width;
};
// Offsets count from the byte after the flag. The first field fills bytes 5 to 54 and byte 55 is
// skipped; from 56 on the fields follow one another without gaps up to byte 145.
constexpr Searched kSearched[] = {{5, 50}, {56, 10}, {66, 10}, {76, 10}, {86, 20}, {106, 20}, {126, 20}};

struct Shipped
{
    // Loads the table through the test environment, then copies its rows into both SQL tables. If
    // no block comes back it returns before opening the database, so db stays null; Program tests
    // the block and RunQuery tests db.
    Shipped()
    {
        QFile file(QDir(QString::fromUtf8(WELLOG_STAGING_DIR)).filePath(QStringLiteral("料理食品.DBF")));
        if (!file.open(QIODevice::ReadOnly))
            std::fprintf(stderr, "no staged catalogue at %s\n", WELLOG_STAGING_DIR);
        env.WriteFile(QStringLiteral("料理食品.DBF"), file.readAll());
        block = AllocDbfRecordMem(FoodTableName());
        if (!block)
            return;
        sqlite3_open(":memory:", &db);
        Exec("CREATE TABLE food(f1, f2, f3, f4, f5, f6, f7)");
        Exec("CREATE VIRTUAL TABLE food_fts USING fts5(f1, f2, f3, f4, f5, f6, f7, tokenize='trigram')");
        // sqlite3_errcode tells about the latest call on the connection, so it has to be read
        // before the next Exec overwrites the result of creating the virtual table.
        hasTrigram = sqlite3_errcode(db) == SQLITE_OK;
        // One transaction around all inserts spares SQLite a commit per row.
        Exec("BEGIN");
        for (const char *table : {"food", "food_fts"}) {
            sqlite3_stmt *insert = nullptr;
            const std::string sql = std::string("INSERT INTO ") + table + " VALUES(?,?,?,?,?,?,?)";
            // A failed prepare, as for a missing trigram table, leaves insert null. The row loop
            // then does not start, and finalizing a null statement does nothing.
            sqlite3_prepare_v2(db, sql.c_str(), -1, &insert, nullptr);
            for (std::uint32_t r = 0; r < block->record_count && insert; ++r) {
                // The 1 steps over the flag byte: the second field, at offset 56, is read from
                // bytes 57 to 66 of the record.
                const auto *data = reinterpret_cast<const char *>(block->Record(r)) + 1;
                for (int f = 0; f < 7; ++f) {
                    std::string text(data + kSearched[f].offset, std::size_t(kSearched[f].width));
                    CutStringSpace(text);
                    const std::string utf8 = Cp932ToUtf8(text);
                    // SQLite must copy the text, because utf8 is gone at the end of this pass
                    // while the step runs only after all seven fields are bound.
                    sqlite3_bind_text(insert, f + 1, utf8.c_str(), int(utf8.size()), SQLITE_TRANSIENT);
                }
                sqlite3_step(insert);
                sqlite3_reset(insert);
            }
            sqlite3_finalize(insert);
        }
        Exec("COMMIT");
    }
    void Exec(const char *sql) const { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

    // Declared first, so the environment exists before the constructor body writes the table into
    // it.
    TestEnv env;
    std::optional<DBFRecordBlock> block;
    sqlite3 *db = nullptr;
    bool hasTrigram = false;
};

// The first call builds the data and later calls share it. The benchmarks call this ahead of their
// timed loops, so loading is not measured.
Shipped &TheShipped()
{
    static Shipped *shipped = new Shipped;
    return *shipped;
}

// The keyword and its other width, in UTF-8, as the program's search tries them.
std::vector<std::string> Forms(const char *keywordUtf8)
{
    const std::string cp932 = Utf8ToCp932(keywordUtf8);
    std::vector<std::string> forms{keywordUtf8};
    std::string full;
    // The full-width form joins the list only if it differs from the keyword. The half-width one
    // is added unless it is empty, so it may repeat the keyword; joined with OR, a repeated form
    // matches the same rows.
    if (ToFullWidthCp932(cp932, full) && !full.empty() && full != cp932)
        forms.push_back(Cp932ToUtf8(full));
    const std::string half = ToHalfWidthCp932(cp932);
    if (!half.empty())
        forms.push_back(Cp932ToUtf8(half));
    return forms;
}

// Counts code points and not bytes, as the trigram tokenizer does: か is three bytes in UTF-8 but
// one character.
std::size_t Characters(const std::string &utf8)
{
    return std::size_t(QString::fromStdString(utf8).toUcs4().size());
}

// A search without a match is marked as an error, so that the time of an empty result is not
// compared with real ones.
void Report(benchmark::State &state, int found)
{
    if (found <= 0)
        state.SkipWithError("the search found nothing");
    state.counters["found"] = found;
}

void Program(benchmark::State &state, const char *keywordUtf8)
{
    Shipped &s = TheShipped();
    if (!s.block) {
        state.SkipWithError("no catalogue");
        return;
    }
    // The result memory is set up once outside the loop, which leaves just the search itself in
    // the timing.
    DBFSearchResults results = AllocSearchDBFMem();
    const std::string key = Utf8ToCp932("all:") + Utf8ToCp932(keywordUtf8);
    const std::string table = FoodTableName(), fields = FoodAllFields();
    int found = 0;
    for (auto _ : state) {
        found = SearchDBFRecord(nullptr, results, &*s.block, table, fields, key);
        benchmark::DoNotOptimize(found);
    }
    Report(state, found);
}

// Counts the rows of a query whose parameters are bound in order.
int CountRows(sqlite3 *db, sqlite3_stmt *query, const std::vector<std::string> &parameters)
{
    (void)db;
    // SQLite numbers parameters from 1. SQLITE_STATIC makes no copy, so the strings must stay
    // alive while the query is stepped; the caller owns them for the whole run.
    for (std::size_t i = 0; i < parameters.size(); ++i)
        sqlite3_bind_text(query, int(i + 1), parameters[i].c_str(), int(parameters[i].size()), SQLITE_STATIC);
    int rows = 0;
    while (sqlite3_step(query) == SQLITE_ROW)
        ++rows;
    // Without the reset the statement could not be bound and run again in the next iteration.
    sqlite3_reset(query);
    return rows;
}

// Prepares once and times binding, stepping and resetting, so the parsing of the SQL is not part
// of the result.
void RunQuery(benchmark::State &state, const std::string &sql, const std::vector<std::string> &parameters)
{
    Shipped &s = TheShipped();
    sqlite3_stmt *query = nullptr;
    if (!s.db || sqlite3_prepare_v2(s.db, sql.c_str(), -1, &query, nullptr) != SQLITE_OK) {
        state.SkipWithError("the query could not be prepared");
        return;
    }
    int found = 0;
    for (auto _ : state) {
        found = CountRows(s.db, query, parameters);
        benchmark::DoNotOptimize(found);
    }
    sqlite3_finalize(query);
    Report(state, found);
}

// Every field LIKE every form: the plain table scanned.
std::string LikeWhere(std::size_t forms, std::vector<std::string> &parameters, const std::vector<std::string> &values)
{
    // Placeholders and parameters grow in the same pass and must stay in step: two forms over
    // seven fields give 14 placeholders and 14 values, the first seven for the first form.
    std::string where;
    for (std::size_t f = 0; f < forms; ++f) {
        for (int field = 1; field <= 7; ++field) {
            where += where.empty() ? "" : " OR ";
            where += "f" + std::to_string(field) + " LIKE ?";
            parameters.push_back("%" + values[f] + "%");
        }
    }
    return where;
}

void SqlLike(benchmark::State &state, const char *keywordUtf8)
{
    const std::vector<std::string> forms = Forms(keywordUtf8);
    std::vector<std::string> parameters;
    const std::string where = LikeWhere(forms.size(), parameters, forms);
    RunQuery(state, "SELECT rowid FROM food WHERE " + where, parameters);
}

void SqlTrigram(benchmark::State &state, const char *keywordUtf8)
{
    if (!TheShipped().hasTrigram) {
        state.SkipWithError("this build of the database engine has no trigram tables");
        return;
    }
    const std::vector<std::string> forms = Forms(keywordUtf8);
    bool shortForm = false;
    // One short form is enough to send the whole keyword to LIKE, since a trigram match finds
    // nothing for fewer than three characters.
    for (const std::string &form : forms)
        shortForm = shortForm || Characters(form) < 3;
    std::vector<std::string> parameters;
    if (shortForm) {
        const std::string where = LikeWhere(forms.size(), parameters, forms);
        RunQuery(state, "SELECT rowid FROM food_fts WHERE " + where, parameters);
        return;
    }
    // The quotes make each form one FTS5 string, so its characters are not read as query syntax.
    // Two forms A and B give "A" OR "B" as a single bound parameter.
    std::string match;
    for (const std::string &form : forms)
        match += (match.empty() ? "\"" : " OR \"") + form + "\"";
    RunQuery(state, "SELECT rowid FROM food_fts WHERE food_fts MATCH ?", {match});
}

void Register()
{
    // The three ways are registered keyword by keyword, so their timings stand next to each other
    // in the report.
    for (const char *keyword : kKeywords) {
        const std::string name(keyword);
        benchmark::RegisterBenchmark(("program/" + name).c_str(), Program, keyword)
            ->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark(("sql_like/" + name).c_str(), SqlLike, keyword)
            ->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark(("sql_trigram/" + name).c_str(), SqlTrigram, keyword)
            ->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
    }
}

}  // namespace

int main(int argc, char **argv)
{
    // RunSpecifiedBenchmarks sees only what is registered by then, so this has to come before it.
    Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
