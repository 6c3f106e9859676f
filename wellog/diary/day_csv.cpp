/*
 * Turns diary days into CSV text, and CSV bytes into a plan of days to add, replace or skip.
 * ExportDaysCsv writes the chosen period. For importing, PlanCsvImport decodes the bytes, finds
 * the columns by their header names, checks each row through ReadValues and settles rows that
 * share a date, without changing the diary. ApplyCsvImport then merges each planned row into its
 * day with CsvRowDay and passes the results on in one StoreDays call.
 */
#include "wellog/diary/day_csv.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

#include <QDate>
#include <QRegularExpression>

#include "platform/text.h"
#include "wellog/recording/body_metrics.h"
#include "wellog/recording/day_items.h"
#include "wellog/recording/day_measures.h"
#include "wellog/users/date_steps.h"
#include "wellog/users/day_store.h"

namespace {

// These values index kExportHeader, ColumnNames and the at array, and ExportDaysCsv lists its
// fields in the same order, so a new column has to be added in all of them at the same place.
// kColumns is the count and stays last.
enum Column { kDate, kWeight, kBodyFat, kTemperature, kCondition, kSleep, kSteps, kIntake, kExercise, kDiary, kColumns };

// The header row of the program's own files.
const char *const kExportHeader[kColumns] = {"日付",         "体重(kg)", "体脂肪率(%)", "体温(℃)", "体調", "睡眠時間",
                                            "歩数",         "摂取カロリー(kcal)", "運動カロリー(kcal)", "日記"};

// The names a column goes by, in the form NormalName gives them.
const std::vector<std::vector<QString>> &ColumnNames()
{
    static const std::vector<std::vector<QString>> names = {
        {"日付", "測定日", "測定日時", "日時", "年月日", "記録日", "date", "datetime", "measurementdate", "day"},
        {"体重", "weight", "bodyweight"},
        {"体脂肪率", "体脂肪", "bodyfat", "fat", "bodyfatratio", "bodyfatpercentage", "fatratio"},
        {"体温", "temperature", "bodytemperature"},
        {"体調", "condition"},
        {"睡眠時間", "睡眠", "sleep", "sleeptime"},
        {"歩数", "steps", "step"},
        {"摂取カロリー", "摂取", "intake", "intakekcal", "caloriesin"},
        {"運動カロリー", "消費カロリー", "exercise", "exercisekcal", "caloriesout"},
        {"日記", "diary", "メモ", "memo", "note", "notes"},
    };
    return names;
}

// A header name reduced for matching: width folded, lower case, without blanks and
// separators, and without a trailing unit in brackets ("体重(kg)", "Weight [kg]").
QString NormalName(const QString &name)
{
    // Folding the width first turns full-width brackets into ASCII ones, which the unit pattern
    // needs: "体重（ｋｇ）" becomes "体重(kg)" and then "体重".
    QString n = name.normalized(QString::NormalizationForm_KC).toLower();
    static const QRegularExpression unit(QStringLiteral("[\\(\\[][^\\)\\]]*[\\)\\]]\\s*$"));
    // Goes before the separators are removed and takes only a bracket at the end of the name, so
    // "Body Fat (%)" ends up as "bodyfat".
    n.remove(unit);
    n.remove(QRegularExpression(QStringLiteral("[\\s_\\-\\.]")));
    return n;
}

// Used for failures that stop the whole file; errors of single rows carry their line as a number
// instead.
QString Line(int line, const QString &reason)
{
    return QStringLiteral("%1行目: %2").arg(line).arg(reason);
}

// The shortest decimal text that reads back as the same double.
QString Decimal(double value)
{
    // 32 characters hold the shortest form of any double. to_chars writes no terminating zero, so
    // the length comes from its end pointer.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return QString::fromLatin1(text, end - text);
}

// The condition as a spreadsheet shows it: the name without its padding blanks.
QString ConditionText(int condition)
{
    // Used for writing and, in ReadValues, for comparing, so exported names are recognised when
    // read back. Condition 0 is written as an empty cell.
    QString name = ConditionName(condition);
    name.remove(QChar(0x3000));
    return condition == 0 ? QString() : name;
}

// Reads a number as people type it: "６５．３ｋｇ" gives 65.3 and "1,234歩" gives 1234.
std::optional<double> ParseNumber(QString text)
{
    text = text.normalized(QString::NormalizationForm_KC).trimmed();
    for (const char *unit : {"kg", "%", "℃", "°c", "kcal", "歩"}) {
        if (text.endsWith(QString::fromUtf8(unit), Qt::CaseInsensitive))
            text.chop(QString::fromUtf8(unit).size());
    }
    // Commas count as thousands separators, so "65,3" becomes 653, which the range check for the
    // weight then refuses.
    text.remove(QLatin1Char(','));
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// A date with an optional time after it: YYYY/MM/DD, YYYY-MM-DD, YYYY.MM.DD or YYYYMMDD,
// month and day of one or two digits, then " HH:MM[:SS]" or "THH:MM:SS" with a zone.
bool ParseDate(const QString &cell, QDate &date, int &timeMin)
{
    static const QRegularExpression form(QStringLiteral(
        "^\\s*(\\d{4})(?:[/\\-.](\\d{1,2})[/\\-.](\\d{1,2})|(\\d{2})(\\d{2}))"
        "(?:[ T]+(\\d{1,2}):(\\d{2})(?::(\\d{2})(?:\\.\\d+)?)?\\s*(?:Z|[+\\-]\\d{2}:?\\d{2})?)?\\s*$"));
    // Width folding lets full-width digits and slashes match. A zone is accepted but not applied,
    // so the date and time stand as written.
    const QRegularExpressionMatch m = form.match(cell.normalized(QString::NormalizationForm_KC));
    if (!m.hasMatch())
        return false;
    const int y = m.captured(1).toInt();
    // Groups 2 and 3 hold month and day of the separated form, 4 and 5 those of YYYYMMDD; the pair
    // that did not take part is empty.
    const int mo = (m.captured(2).isEmpty() ? m.captured(4) : m.captured(2)).toInt();
    const int d = (m.captured(3).isEmpty() ? m.captured(5) : m.captured(3)).toInt();
    date = QDate(y, mo, d);
    // -1 means that no time was given. Otherwise the time is in minutes since midnight: 07:05
    // gives 7 * 60 + 5 = 425.
    timeMin = -1;
    if (!m.captured(6).isEmpty()) {
        const int h = m.captured(6).toInt();
        const int mi = m.captured(7).toInt();
        if (h > 23 || mi > 59)
            return false;
        timeMin = h * 60 + mi;
    }
    // The pattern lets through days such as 2026/02/30; QDate refuses them here. The caller may
    // use date only when the result is true.
    return date.isValid();
}

// The values of a row, or the reason it cannot be used. With an error set the values may be only
// partly filled and must be ignored.
struct RowResult
{
    CsvDayValues values;
    QString error;
};

// Checks the cells of one record; at gives the field index of each column, or -1 when the file
// lacks it. The first problem found becomes the row's error and the whole row is rejected.
RowResult ReadValues(const CsvRow &row, const int (&at)[kColumns])
{
    RowResult r;
    // A missing column, a record that is too short and a blank cell all give an empty text, which
    // means "no value" and is not an error.
    auto cell = [&](int column) -> QString {
        const int i = at[column];
        return i >= 0 && i < int(row.fields.size()) ? row.fields[std::size_t(i)].trimmed() : QString();
    };
    auto number = [&](int column, const char *name, double low, double high, bool decimals) -> std::optional<double> {
        const QString text = cell(column);
        // Once an error is set the later calls do nothing, so the message names the first bad
        // column.
        if (text.isEmpty() || !r.error.isEmpty())
            return std::nullopt;
        const auto v = ParseNumber(text);
        // Counts must be whole: "7.5" steps is refused, while "7.0" passes. Both ends of the range
        // below are allowed.
        if (!v || (!decimals && *v != std::floor(*v))) {
            r.error = QStringLiteral("%1「%2」は数値として読めません。").arg(QString::fromUtf8(name), text);
            return std::nullopt;
        }
        if (*v < low || *v > high) {
            r.error = QStringLiteral("%1「%2」は範囲外です（%3～%4）。")
                          .arg(QString::fromUtf8(name), text, QString::number(low), QString::number(high));
            return std::nullopt;
        }
        return v;
    };
    CsvDayValues &v = r.values;
    v.weight = number(kWeight, "体重", 20.0, 200.0, true);
    v.body_fat = number(kBodyFat, "体脂肪率", 1.0, 50.0, true);
    v.temperature = number(kTemperature, "体温", 34.0, 42.0, true);
    if (const auto steps = number(kSteps, "歩数", 0, 99999, false))
        v.steps = int(*steps);
    if (const auto kcal = number(kIntake, "摂取カロリー", 0, 9999, false))
        v.intake_kcal = int(*kcal);
    if (const auto kcal = number(kExercise, "運動カロリー", 0, 9999, false))
        v.exercise_kcal = int(*kcal);
    if (!r.error.isEmpty())
        return r;
    // The body fat and temperature of a scale can be 0 for "not measured".
    if (v.body_fat && *v.body_fat == 0.0)
        v.body_fat.reset();

    // Accepts the number 0 to 6 or one of the six names. A text that matches no name keeps c at -1
    // and falls into the same error as a number out of range.
    if (const QString text = cell(kCondition); !text.isEmpty()) {
        bool ok = false;
        int c = text.toInt(&ok);
        if (!ok) {
            c = -1;
            for (int i = 1; i <= 6; ++i) {
                if (ConditionText(i) == QString(text).remove(QChar(0x3000)).remove(QLatin1Char(' ')))
                    c = i;
            }
        }
        if (c < 0 || c > 6) {
            r.error = QStringLiteral("体調「%1」は読めません（良い、やや良い、普通、やや悪い、悪い、風邪、または0～6）。").arg(text);
            return r;
        }
        v.condition = c;
    }
    if (const QString text = cell(kSleep); !text.isEmpty()) {
        // "7:30" and "7:30:00" both give 450 minutes, as does a plain "450". "7:75" fails both
        // readings and keeps -1; "24:00" gives 1440, one more than the limit of 1439.
        static const QRegularExpression hhmm(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::00)?$"));
        const QRegularExpressionMatch m = hhmm.match(text.normalized(QString::NormalizationForm_KC));
        bool ok = false;
        int minutes = -1;
        if (m.hasMatch() && m.captured(2).toInt() < 60)
            minutes = m.captured(1).toInt() * 60 + m.captured(2).toInt();
        else if (const int plain = text.toInt(&ok); ok)
            minutes = plain;
        if (minutes < 0 || minutes > 23 * 60 + 59) {
            r.error = QStringLiteral("睡眠時間「%1」は読めません（00:00～23:59、または分）。").arg(text);
            return r;
        }
        v.sleep_min = minutes;
    }
    // Read directly and not through cell, which would trim blanks and line breaks at the ends of
    // the diary text.
    if (at[kDiary] >= 0 && at[kDiary] < int(row.fields.size())) {
        QString text = row.fields[std::size_t(at[kDiary])];
        // The record keeps line breaks as CR LF.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        // All breaks were made single LFs first; replacing LF at once would turn an existing CR LF
        // into CR CR LF.
        text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        const std::string bytes = ToCp932(text);
        // The text has to survive the way to Shift_JIS and back, or characters would be changed in
        // the stored diary.
        if (FromCp932(bytes) != text) {
            r.error = QStringLiteral("日記にShift_JISで表せない文字があります。");
            return r;
        }
        // The limit counts bytes after conversion: 500 two-byte characters fit, 501 make 1002
        // bytes. Each line break takes two.
        if (bytes.size() > 1000) {
            r.error = QStringLiteral("日記が1000バイトを超えています（%1バイト）。").arg(bytes.size());
            return r;
        }
        // An empty cell leaves the value unset, so it does not erase the text of a day that is
        // being replaced.
        if (!bytes.empty())
            v.diary = bytes;
    }
    return r;
}

} // namespace

QString CsvActionName(CsvImportRow::Action action)
{
    switch (action) {
    case CsvImportRow::Action::Add: return QStringLiteral("追加");
    case CsvImportRow::Action::Replace: return QStringLiteral("置き換え");
    case CsvImportRow::Action::Skip: break;
    }
    return QStringLiteral("スキップ");
}

QString CsvDateText(std::string_view key)
{
    // Expects the form "20261215" and gives "2026/12/15"; a key of another length gives an empty
    // text.
    if (key.size() != 8)
        return {};
    return QString::fromLatin1(key.data(), 4) + QLatin1Char('/') + QString::fromLatin1(key.data() + 4, 2) + QLatin1Char('/')
           + QString::fromLatin1(key.data() + 6, 2);
}

QByteArray ExportDaysCsv(const std::vector<DayRecord> &days, std::string_view from, std::string_view to,
                         CsvEncoding encoding)
{
    std::vector<QString> header;
    for (const char *name : kExportHeader)
        header.push_back(QString::fromUtf8(name));
    QString text = CsvRecord(header);
    // A zero in the record is written as an empty cell, which the import in turn reads as "no
    // value".
    auto optional = [](double v) { return v == 0.0 ? QString() : Decimal(v); };
    auto whole = [](long v) { return v == 0 ? QString() : QString::number(v); };
    for (const DayRecord &d : days) {
        // Both ends of the period are included, and an empty bound leaves that side open. Keys
        // compare correctly as text because they are year, month and day in fixed width.
        if ((!from.empty() && d.DateKey() < from) || (!to.empty() && d.DateKey() > to))
            continue;
        // Minutes become hours and minutes, 450 giving "07:30", a form ReadValues accepts.
        const QString sleep = d.sleep_min == 0 ? QString()
                                                : QString::asprintf("%02u:%02u", unsigned(d.sleep_min) / 60, unsigned(d.sleep_min) % 60);
        text += CsvRecord({CsvDateText(d.DateKey()), optional(d.weight), optional(d.body_fat), optional(d.temperature),
                           ConditionText(d.condition), sleep, whole(d.steps), whole(d.intake_kcal), whole(d.exercise_kcal),
                           FromCp932(FieldBytes(d.diary_text))});
    }
    return EncodeCsvText(text, encoding);
}

int CsvImportPlan::Count(CsvImportRow::Action action) const
{
    return int(std::count_if(rows.begin(), rows.end(), [action](const CsvImportRow &r) { return r.action == action; }));
}

// A failure concerns the whole file and returns at once; a bad row only adds to errors and the
// others go on. The diary's days are only read here, so the function can run again for each
// preview.
CsvImportPlan PlanCsvImport(const QByteArray &bytes, const std::vector<DayRecord> &days, CsvConflict conflict)
{
    CsvImportPlan plan;
    if (bytes.trimmed().isEmpty()) {
        plan.failure = QStringLiteral("ファイルが空です。");
        return plan;
    }
    const std::optional<QString> text = DecodeCsvBytes(bytes, &plan.encoding);
    if (!text) {
        plan.failure = QStringLiteral("ファイルの文字コードを判別できません。UTF-8またはShift_JISで保存したCSVファイルを選んでください。");
        return plan;
    }
    CsvReadProblem problem;
    // One row more than the days allowed: the header.
    std::vector<CsvRow> rows = ReadCsv(*text, kMaxCsvImportRows + 1, problem);
    if (problem.kind == CsvReadProblem::Kind::OpenQuote) {
        plan.failure = Line(problem.line, QStringLiteral("引用符（\"）が閉じられていません。"));
        return plan;
    }
    if (problem.kind == CsvReadProblem::Kind::TooManyRows) {
        plan.failure = QStringLiteral("行が多すぎます。一度に読み込めるのは%1行（100年分）までです。").arg(kMaxCsvImportRows);
        return plan;
    }
    // Reached, for example, by a file that holds nothing but a byte order mark, which the first
    // check does not count as blank.
    if (rows.empty()) {
        plan.failure = QStringLiteral("ファイルが空です。");
        return plan;
    }

    // The columns by their header names; the first of a name counts.
    int at[kColumns];
    // -1 marks a column that the file does not have.
    std::fill(std::begin(at), std::end(at), -1);
    const CsvRow &head = rows.front();
    for (std::size_t i = 0; i < head.fields.size(); ++i) {
        const QString name = NormalName(head.fields[i]);
        for (int c = 0; c < kColumns; ++c) {
            const auto &names = ColumnNames()[std::size_t(c)];
            // The known names go through NormalName as well, so both sides are compared in the
            // same form. A column already found is left alone, which makes the leftmost match
            // count.
            if (at[c] < 0 && std::any_of(names.begin(), names.end(), [&](const QString &n) { return NormalName(n) == name; }))
                at[c] = int(i);
        }
    }
    if (at[kDate] < 0) {
        plan.failure = QStringLiteral("1行目の見出しに日付の列（日付、測定日、dateなど）がありません。");
        return plan;
    }
    // Starts after kDate: a file with dates but no value column has nothing to import.
    if (std::all_of(std::begin(at) + 1, std::end(at), [](int i) { return i < 0; })) {
        plan.failure = QStringLiteral("1行目の見出しに読み込める列（体重、体脂肪率、weight、fatなど）がありません。");
        return plan;
    }

    // Each date once: of several rows of a day the earliest measurement (or the first row) counts.
    struct Chosen
    {
        std::size_t row;
        int time;
    };
    // Ordered by key and holding one winner for each date. results and keys run parallel to rows,
    // so their entry 0, the header's, stays unused.
    std::map<std::string, Chosen> byDate;
    std::vector<CsvImportRow> skipped;
    std::vector<RowResult> results(rows.size());
    std::vector<std::string> keys(rows.size());
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const CsvRow &row = rows[i];
        // A record may be shorter than the header, so the index is checked first; a missing cell
        // is treated like an empty date.
        const QString dateCell = at[kDate] < int(row.fields.size()) ? row.fields[std::size_t(at[kDate])].trimmed() : QString();
        QDate date;
        int time = -1;
        if (dateCell.isEmpty()) {
            plan.errors.push_back({row.line, QStringLiteral("日付がありません。")});
            continue;
        }
        if (!ParseDate(dateCell, date, time)) {
            plan.errors.push_back({row.line, QStringLiteral("日付「%1」は読めません（2026/12/15、2026-12-15、時刻付きも可）。").arg(dateCell)});
            continue;
        }
        if (date.year() < 2000 || date.year() > 2099) {
            plan.errors.push_back({row.line, QStringLiteral("日付「%1」は2000年～2099年の範囲外です。").arg(dateCell)});
            continue;
        }
        // A row with an error leaves here, before dates are compared, so it cannot displace a
        // readable row of the same day.
        results[i] = ReadValues(row, at);
        if (!results[i].error.isEmpty()) {
            plan.errors.push_back({row.line, results[i].error});
            continue;
        }
        keys[i] = DateKeyOf({date.year(), date.month(), date.day()});
        const auto found = byDate.find(keys[i]);
        if (found == byDate.end()) {
            byDate.emplace(keys[i], Chosen{i, time});
            continue;
        }
        // Rows of the same day: the earlier measurement stays.
        std::size_t later = i;
        if (time >= 0 && found->second.time >= 0 && time < found->second.time) {
            // The loser's index has to be taken before the entry is overwritten with the new row.
            later = found->second.row;
            found->second = {i, time};
        }
        CsvImportRow skip{rows[later].line, keys[later], CsvImportRow::Action::Skip, {}, {}};
        skip.note = QStringLiteral("同じ日の測定が%1行目にあります。").arg(rows[found->second.row].line);
        skipped.push_back(std::move(skip));
    }

    for (const auto &[key, chosen] : byDate) {
        CsvImportRow row{rows[chosen.row].line, key, CsvImportRow::Action::Add, results[chosen.row].values, {}};
        const int existing = FindDay(days, key);
        if (existing >= 0) {
            const DayRecord &day = days[std::size_t(existing)];
            if (conflict == CsvConflict::Skip) {
                row.action = CsvImportRow::Action::Skip;
                row.note = QStringLiteral("この日の記録があります。");
            } else {
                row.action = CsvImportRow::Action::Replace;
                // Matches CsvRowDay, which leaves the calories alone when the day already has
                // meals or exercises; the note tells the user so.
                if ((row.values.intake_kcal && day.MealCount() > 0) || (row.values.exercise_kcal && day.ExerciseCount() > 0))
                    row.note = QStringLiteral("記録済みの食事・運動はそのまま残します。");
            }
        } else if (!row.values.weight) {
            // A new day needs its weight, as when it is entered by hand.
            plan.errors.push_back({row.line, QString::fromUtf8(MeasureProblemMessage(MeasureProblem::Weight, WeightRule::Required))});
            // The row is now among the errors and must not reach plan.rows as well. A day that
            // already exists needs no weight in the file, since it keeps its own.
            continue;
        }
        plan.rows.push_back(std::move(row));
    }
    for (CsvImportRow &s : skipped)
        plan.rows.push_back(std::move(s));
    // The rows skipped as duplicates were appended at the end; sorting by date and then by line
    // puts them beside the row that was chosen.
    std::stable_sort(plan.rows.begin(), plan.rows.end(), [](const CsvImportRow &a, const CsvImportRow &b) {
        return a.date_key != b.date_key ? a.date_key < b.date_key : a.line < b.line;
    });
    // Errors come from both loops, the missing weights last, so they are put back into file order.
    std::sort(plan.errors.begin(), plan.errors.end(), [](const CsvImportError &a, const CsvImportError &b) { return a.line < b.line; });
    return plan;
}

// Merges a row into a copy of the existing day, or into a blank one. Only values the file gives
// are overwritten: a row with just a weight of 64.8 leaves the steps, sleep and diary of the day
// as they were.
DayRecord CsvRowDay(const CsvImportRow &row, const DayRecord *existing)
{
    DayRecord day = existing ? *existing : DayRecord{};
    // The key must have at least 8 characters, as those from DateKeyOf that the plan carries.
    if (!existing)
        std::copy_n(row.date_key.data(), 8, day.date_key.data());
    const CsvDayValues &v = row.values;
    if (v.weight)
        day.weight = *v.weight;
    if (v.body_fat)
        day.body_fat = *v.body_fat;
    if (v.temperature)
        day.temperature = *v.temperature;
    if (v.condition)
        day.condition = std::uint8_t(*v.condition);
    if (v.sleep_min)
        day.sleep_min = *v.sleep_min;
    if (v.steps)
        day.steps = *v.steps;
    if (v.diary)
        SetFieldBytes(day.diary_text, *v.diary);
    // The calories enter the day as one meal item, and only when it has no meals, so entered meals
    // are neither replaced nor counted on top. A value of 0 adds no item.
    if (v.intake_kcal && *v.intake_kcal > 0 && day.MealCount() == 0) {
        MealItem item;
        item.category = 3;
        item.kind = 3;
        SetFieldBytes(item.food_code, "99999");
        SetFieldText(item.name, QStringLiteral("読み込んだ摂取カロリー"));
        item.kcal = *v.intake_kcal;
        PlaceMealItem(day, item, -1);
        ApplyIntakeSums(day);
    }
    // Same rule as for meals. The day's total is taken from the items afterwards, so it has to
    // follow the placing of the new one.
    if (v.exercise_kcal && *v.exercise_kcal > 0 && day.ExerciseCount() == 0) {
        ExerciseItem item;
        item.manual_kcal = 1;
        SetFieldBytes(item.exercise_code, "99998");
        SetFieldText(item.name, QStringLiteral("読み込んだ運動カロリー"));
        item.kcal = *v.exercise_kcal;
        PlaceExerciseItem(day, item, -1);
        day.exercise_kcal = ExerciseItemsKcal(day);
    }
    return day;
}

bool ApplyCsvImport(Owner *owner, DiarySet &set, const CsvImportPlan &plan, int *stored)
{
    std::vector<DayRecord> days;
    for (const CsvImportRow &row : plan.rows) {
        if (row.action == CsvImportRow::Action::Skip)
            continue;
        // The day is looked up again by its key, because the plan keeps no position in the set.
        // CsvRowDay copies the day, so the pointer is needed only during the call.
        const int existing = FindDay(set.Days(), row.date_key);
        days.push_back(CsvRowDay(row, existing >= 0 ? &set.Days()[std::size_t(existing)] : nullptr));
    }
    if (stored)
        *stored = int(days.size());
    // A plan of skipped rows only counts as success without calling StoreDays.
    if (days.empty())
        return true;
    return StoreDays(owner, set, std::move(days));
}
