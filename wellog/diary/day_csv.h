#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QByteArray>
#include <QString>

#include "platform/owner.h"
#include "wellog/diary/csv_text.h"
#include "wellog/users/diary_set.h"

// The days of a diary as comma-separated text, one row a day, and the reading of such files
// back in: the program's own files and the usual exports of scales and phone apps (a date
// or date-time column, weight, body fat, in any order, with Japanese or English names).

// The days from..to (date keys, both included; empty for no bound) as a file: a header row,
// then date, weight, body fat, temperature, condition, sleep, steps, intake, exercise and
// diary of each day.
QByteArray ExportDaysCsv(const std::vector<DayRecord> &days, std::string_view from, std::string_view to,
                         CsvEncoding encoding);

// A file may hold at most this many rows (a hundred years of days).
constexpr int kMaxCsvImportRows = 36600;

enum class CsvConflict { Skip, Replace };

// The values of one readable row; what the row leaves empty is not set.
struct CsvDayValues
{
    std::optional<double> weight, body_fat, temperature;
    std::optional<int> condition, sleep_min, steps, intake_kcal, exercise_kcal;
    std::optional<std::string> diary;  // CP932, line breaks as CR LF
};

struct CsvImportRow
{
    enum class Action { Add, Replace, Skip };
    int line = 0;
    std::string date_key;
    Action action = Action::Add;
    CsvDayValues values;
    QString note;  // why a row is skipped, or what is kept of the day it replaces
};

struct CsvImportError
{
    int line = 0;
    QString reason;
};

// What reading a file would do to a diary, before anything is changed. A file that cannot be
// read at all has failure set and no rows.
struct CsvImportPlan
{
    QString failure;
    CsvEncoding encoding = CsvEncoding::Utf8;
    std::vector<CsvImportRow> rows;  // in date order
    std::vector<CsvImportError> errors;  // in line order

    bool Failed() const { return !failure.isEmpty(); }
    int Count(CsvImportRow::Action action) const;
};

CsvImportPlan PlanCsvImport(const QByteArray &bytes, const std::vector<DayRecord> &days, CsvConflict conflict);

// The day a row makes: a new day, or the day it replaces with the row's values over it.
// Intake and exercise energies become one hand-written item each, so that the sums of the
// day stay the sums of its items; a day that has items keeps them and their sums.
DayRecord CsvRowDay(const CsvImportRow &row, const DayRecord *existing);

// Stores the days the plan adds or replaces into the open diary and saves it once: the
// number of days stored. False when the save failed (the message was shown; the days are
// in memory and the next save writes them).
bool ApplyCsvImport(Owner *owner, DiarySet &set, const CsvImportPlan &plan, int *stored = nullptr);

// The lines of the plan a person reads: one per error, then one per row, e.g.
// "12行目: 2026/12/15 追加". Shared by the preview and the command line.
QString CsvActionName(CsvImportRow::Action action);  // "追加", "置き換え", "スキップ"
QString CsvDateText(std::string_view dateKey);       // "2026/12/15"
