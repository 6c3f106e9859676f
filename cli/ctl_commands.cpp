/*
 * Runs one wellogctl command over the diary data and turns its outcome into an exit status. RunCtl
 * strips a leading --data, finds the command in the table of Commands, parses the remaining words
 * and calls the command's function. The functions write to the streams in Context and give up by
 * throwing Failure, which RunCtl turns into a message and a status. Commands about one user start
 * from OpenUser, which reads the diary into memory. Restore and a real Import take the system
 * folder lock before they change anything. --data works through an environment variable that stays
 * redirected as long as a PrivateSettings object lives.
 */
#include "cli/ctl_commands.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>

#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "tables/dbf.h"
#include "wellog/backup/backup_files.h"
#include "wellog/backup/backup_folder.h"
#include "wellog/backup/backup_info.h"
#include "wellog/backup/backup_run.h"
#include "wellog/backup/restore_journal.h"
#include "wellog/catalogues/catalogue_query.h"
#include "wellog/coaching/evaluation.h"
#include "wellog/coaching/goal_progress.h"
#include "wellog/diary/analysis.h"
#include "wellog/diary/bulk_copy.h"
#include "wellog/diary/day_csv.h"
#include "wellog/recording/body_metrics.h"
#include "wellog/recording/weight_trend.h"
#include "wellog/resources/table_layouts.h"
#include "wellog/shell/startup.h"
#include "wellog/users/date_steps.h"
#include "wellog/users/diary_reading.h"
#include "wellog/users/profile_rules.h"
#include "wellog/users/system_folder_repair.h"
#include "wellog/users/user_diary.h"

namespace {

// A command's failure: the message for stderr and the exit status.
struct Failure
{
    // Held without the program's name; RunCtl puts "wellogctl: " in front when it prints it.
    std::string message;
    // 1 stands for a command that could not do its work, 2 for a wrong call such as a missing
    // argument or a malformed option.
    int status = 1;
};

struct Context
{
    // The streams belong to the caller of RunCtl and must outlive the context.
    std::ostream &out;
    std::ostream &err;
    // Read once per run, so that all figures of a command treat steps the same way.
    bool stepsCount = false;
};

// Options of a command: "--name value" pairs, flags and the remaining positional words.
struct Options
{
    // Keyed by the option with its dashes, as in "--from". An option given twice keeps the later
    // value.
    std::map<std::string, std::string> values;
    // Options that Parse did not find among the valued ones. They are not checked against a list;
    // a command looks for those it knows.
    std::vector<std::string> flags;
    std::vector<std::string> words;

    bool Has(const std::string &flag) const { return std::find(flags.begin(), flags.end(), flag) != flags.end(); }
    std::optional<std::string> Value(const std::string &name) const
    {
        // An absent option gives nullopt, which callers can tell from a value that was given but
        // is empty.
        const auto at = values.find(name);
        return at == values.end() ? std::nullopt : std::optional(at->second);
    }
};

// Splits the words after the command name. With --from among the valued options, "Hana --from
// 20260101 --json" gives the word Hana, the value 20260101 under --from and the flag --json.
Options Parse(const std::vector<std::string> &args, const std::vector<std::string> &valued)
{
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        // A bare "--" and words with a single dash count as positional words.
        if (a.size() > 2 && a.rfind("--", 0) == 0) {
            if (std::find(valued.begin(), valued.end(), a) != valued.end()) {
                if (i + 1 >= args.size())
                    throw Failure{"option " + a + " needs a value", 2};
                // The next word is taken as it stands, even if it begins with dashes, and the
                // increment keeps the loop from reading it again.
                o.values[a] = args[++i];
            } else {
                o.flags.push_back(a);
            }
        } else {
            o.words.push_back(a);
        }
    }
    return o;
}

std::string Utf8(std::string_view cp932)
{
    return Cp932ToUtf8(cp932);
}


// Fixed decimals for the text output: Number(3.14159, 2) gives 3.14. A text too long for the
// buffer would be cut by snprintf, not written past its end.
std::string Number(double value, int decimals = 1)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// A length of 0 accepts any number of digits, but an empty text is refused in either case. Only
// the ASCII digits count, whatever the locale.
bool IsDigits(const std::string &text, std::size_t length = 0)
{
    return !text.empty() && (length == 0 || text.size() == length)
           && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The diary of a user given by name or number, read without changing anything.
struct UserDiary
{
    long number = 0;
    DiaryHeader header;
    std::vector<DayRecord> days;
    // Import refuses to write such a diary back; the reading commands use it as it was repaired.
    bool damaged = false;  // read only with repairs
};

// A user number: digits that fit the user table's five characters.
std::optional<long> UserNumberText(const std::string &text)
{
    // Five characters is the limit, not a value: "00012" gives 12, while "123456" gives nullopt.
    // The check also keeps the number well within a long.
    if (!IsDigits(text) || text.size() > 5)
        return std::nullopt;
    return std::strtol(text.c_str(), nullptr, 10);
}

// Finds the number, reads the file and refuses what cannot be used. A text of digits is taken as a
// number, so a user whose name is all digits can be reached by number but not by name. The number
// path does not consult the user table.
UserDiary OpenUser(const std::string &user)
{
    std::optional<long> found;
    if (IsDigits(user)) {
        found = UserNumberText(user);
        if (!found)
            throw Failure{"no user numbered " + user};
    } else {
        const auto users = ReadUserTable();
        if (!users)
            throw Failure{"the user table cannot be read"};
        // The names in the table are compared in CP932, so the UTF-8 argument has to be converted
        // first.
        const std::string name = Utf8ToCp932(user);
        for (const UserEntry &u : *users) {
            // The search does not stop at the first match: if two rows carry the same name, the
            // later one is taken.
            if (u.name == name)
                found = u.number;
        }
        if (!found)
            throw Failure{"no user named \"" + user + "\""};
    }
    const long number = *found;
    const std::string file = DiaryFileName(number);
    std::optional<DiaryFileContent> read = ReadDiaryFile(SystemPath(file));
    if (!read)
        throw Failure{"the diary " + file + " of user " + std::to_string(number) + " cannot be read"};
    DiaryFileContent &content = *read;
    // Two states end the command here. The others pass, Damaged among them, and leave it to the
    // caller to look at the damaged field.
    switch (content.status) {
    case DiaryFileContent::Status::OldFormat:
        throw Failure{"the diary " + file + " is in the older format; open the user in the program once to convert it"};
    case DiaryFileContent::Status::Unreadable:
        // Relies on an unreadable diary carrying at least one problem text, as front() on an empty
        // list is undefined.
        throw Failure{"the diary " + file + " is not readable: " + content.problems.front()};
    default: break;
    }
    // Moving the days spares a copy of all records; the status read afterwards is a separate
    // member and is not touched by the move.
    return {number, content.header, std::move(content.days), content.status == DiaryFileContent::Status::Damaged};
}

// A JSON document holds an array or an object. Any other kind of value would come out as an empty
// object.
void Print(Context &c, const QJsonValue &value)
{
    const QJsonDocument doc = value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    c.out << doc.toJson(QJsonDocument::Indented).toStdString();
}

// 485 minutes give 08:05. Hours are not wrapped at a day, so 1500 gives 25:00, and the buffer has
// room for the large number a negative value becomes as unsigned.
QString HhMm(int minutes)
{
    char text[32];
    std::snprintf(text, sizeof text, "%02u:%02u", unsigned(minutes) / 60, unsigned(minutes) % 60);
    return QString::fromLatin1(text);
}

// 20260105 becomes 2026/01/05. The key must hold at least eight characters, since the pieces are
// cut by position without a check.
QString DateText(std::string_view key)
{
    return QString::fromLatin1(key.data(), 4) + '/' + QString::fromLatin1(key.data() + 4, 2) + '/'
           + QString::fromLatin1(key.data() + 6, 2);
}

// Sorts the header's fields into the five groups that both output forms of Show use, so JSON and
// text carry the same data.
QJsonObject HeaderJson(const UserDiary &u)
{
    const DiaryHeader &h = u.header;
    auto date = [](int y, int m, int d) { return QString::fromStdString(DateKeyOf({y, m, d})); };
    // The password is not put out. The field tells only whether at least four bytes are stored.
    QJsonObject profile{{"user_number", h.user_number},
                        {"user_name", FieldText(h.user_name)},
                        {"birthday", date(h.birth_year, h.birth_month, h.birth_day)},
                        {"age", h.age},
                        {"sex", h.sex},
                        {"sex_text", SexName(h.sex)},
                        {"height_cm", h.height_cm},
                        {"activity_level", h.activity_level},
                        {"activity_text", ActivityLevelName(h.activity_level)},
                        {"mascot", h.mascot},
                        {"mascot_name", MascotDisplayName(h.mascot)},
                        {"password_set", FieldBytes(h.password).size() >= 4}};
    // The conversion to bool matters for the text form, where PrintSections writes yes or no for
    // booleans and would print plain numbers otherwise.
    QJsonObject items{{"item_body_fat", bool(h.item_body_fat)},     {"item_temperature", bool(h.item_temperature)},
                      {"item_condition", bool(h.item_condition)},   {"item_sleep", bool(h.item_sleep)},
                      {"item_steps", bool(h.item_steps)},           {"item_meals", bool(h.item_meals)},
                      {"item_exercise", bool(h.item_exercise)}};
    QJsonObject goals{{"target_weight", h.target_weight},
                      {"target_body_fat", h.target_body_fat},
                      {"target_intake_kcal", h.target_intake_kcal},
                      {"target_exercise_kcal", h.target_exercise_kcal},
                      {"target_sleep_min", h.target_sleep_min},
                      {"target_steps", h.target_steps},
                      {"message", FieldText(h.message)}};
    QJsonObject plan{{"start", date(h.start_year, h.start_month, h.start_day)},
                     {"end", date(h.end_year, h.end_month, h.end_day)},
                     {"period_days", h.period_days},
                     {"start_weight", h.start_weight},
                     {"initial_weight", h.initial_weight},
                     {"plan_loss_choice", h.plan_loss_choice},
                     {"plan_period_choice", h.plan_period_choice},
                     {"diet_end_shown", bool(h.diet_end_shown)}};
    // The day count comes from the records actually read, not from a field of the header.
    QJsonObject counts{{"day_count", int(u.days.size())}, {"open_count", h.open_count}, {"advice_stage", h.advice_stage}};
    return {{"profile", profile}, {"items", items}, {"goals", goals}, {"diet_plan", plan}, {"counts", counts}};
}

void PrintSections(Context &c, const QJsonObject &object)
{
    // QJsonObject keeps its keys sorted, so the sections appear as counts, diet_plan, goals,
    // items, profile, and not in the order HeaderJson lists them.
    for (auto section = object.begin(); section != object.end(); ++section) {
        c.out << section.key().toStdString() << ":\n";
        const QJsonObject fields = section.value().toObject();
        for (auto f = fields.begin(); f != fields.end(); ++f) {
            const QJsonValue v = f.value();
            // Booleans are tested first to get their words; numbers have no direct text form in
            // QJsonValue and go through QVariant.
            const QString text = v.isBool() ? (v.toBool() ? "yes" : "no") : v.isString() ? v.toString() : v.toVariant().toString();
            c.out << "  " << f.key().toStdString() << ": " << text.toStdString() << "\n";
        }
    }
}

// Builds the JSON of one day, with its meals and exercises as nested arrays. The calories of the
// steps are worked out here from steps, weight and the setting in stepsCount.
QJsonObject DayJson(const DayRecord &d, bool stepsCount)
{
    QJsonArray meals, exercises;
    // The day's own count bounds the loop, so entries of the meals beyond it are not put out.
    for (int i = 0; i < d.MealCount(); ++i) {
        const MealItem &m = d.meals[std::size_t(i)];
        meals.append(QJsonObject{{"category", m.category},
                                 {"category_text", MealCategoryName(m.category)},
                                 {"time", HhMm(m.time_min)},
                                 {"food_code", FieldText(m.food_code)},
                                 {"name", FieldText(m.name)},
                                 {"unit_text", FieldText(m.unit_text)},
                                 {"kind", m.kind},
                                 {"portions", m.portions},
                                 {"grams", m.grams},
                                 {"kcal", m.kcal},
                                 {"base_kcal", m.base_kcal},
                                 {"memo", FieldText(m.memo)}});
    }
    for (int i = 0; i < d.ExerciseCount(); ++i) {
        const ExerciseItem &e = d.exercises[std::size_t(i)];
        exercises.append(QJsonObject{{"exercise_code", FieldText(e.exercise_code)},
                                     {"name", FieldText(e.name)},
                                     {"start", HhMm(e.start_min)},
                                     {"end", HhMm(e.end_min)},
                                     {"duration_min", e.duration_min},
                                     {"kcal", e.kcal},
                                     {"manual_kcal", bool(e.manual_kcal)},
                                     {"memo", FieldText(e.memo)}});
    }
    // The length of 8 is given because the key is a run of characters that need not end in a zero
    // byte.
    return {{"date_key", QString::fromLatin1(d.date_key.data(), 8)},
            {"weight", d.weight},
            {"body_fat", d.body_fat},
            {"temperature", d.temperature},
            {"condition", d.condition},
            {"sleep_min", d.sleep_min},
            {"steps", d.steps},
            {"steps_kcal", CountedStepsKcal(d.steps, d.weight, stepsCount)},
            {"kcal_breakfast", d.kcal_breakfast},
            {"kcal_lunch", d.kcal_lunch},
            {"kcal_dinner", d.kcal_dinner},
            {"kcal_snack", d.kcal_snack},
            {"intake_kcal", d.intake_kcal},
            {"exercise_kcal", d.exercise_kcal},
            {"meals", meals},
            {"exercises", exercises},
            {"diary_text", FieldText(d.diary_text)}};
}

// Checks the positional words alone, as Parse has already taken options out. The bounds are
// inclusive, and the usage text passed in becomes the error message.
void RequireWords(const Options &o, std::size_t low, std::size_t high, const char *usage)
{
    if (o.words.size() < low || o.words.size() > high)
        throw Failure{std::string("usage: wellogctl ") + usage, 2};
}

// Tests digits and length, not the calendar: 20261399 passes as a day. The text is returned
// unchanged so that the check can stand inside an expression.
std::string CheckDateKey(const std::string &text, std::size_t length, const char *what)
{
    if (!IsDigits(text, length))
        throw Failure{std::string(what) + " must be " + std::to_string(length) + " digits: " + text, 2};
    return text;
}

// --- the commands ---

int Users(Context &c, const Options &o)
{
    RequireWords(o, 0, 0, "users");
    const auto users = ReadUserTable();
    if (!users)
        throw Failure{"the user table cannot be read"};
    // A tab parts number and name, so a name containing spaces can still be split off by a script.
    for (const UserEntry &u : *users)
        c.out << u.number << "\t" << Utf8(u.name) << "\n";
    return 0;
}

int Show(Context &c, const Options &o)
{
    RequireWords(o, 1, 1, "show USER [--json]");
    const UserDiary u = OpenUser(o.words[0]);
    const QJsonObject object = HeaderJson(u);
    if (o.Has("--json"))
        Print(c, object);
    else
        PrintSections(c, object);
    return 0;
}

int Days(Context &c, const Options &o)
{
    RequireWords(o, 1, 1, "days USER [--from YYYYMMDD] [--to YYYYMMDD] [--json|--tsv]");
    // Keys are eight digits with the year first, so comparing them as text orders them by date.
    // The defaults lie below and above any real date and leave that side open.
    const std::string from = o.Value("--from") ? CheckDateKey(*o.Value("--from"), 8, "--from") : "00000000";
    const std::string to = o.Value("--to") ? CheckDateKey(*o.Value("--to"), 8, "--to") : "99999999";
    UserDiary u = OpenUser(o.words[0]);
    std::vector<DayRecord> days;
    for (const DayRecord &d : u.days) {
        // Both ends are included: --from and --to with the same date select that one day.
        if (d.DateKey() >= std::string_view(from) && d.DateKey() <= std::string_view(to))
            days.push_back(d);
    }
    // If both flags are given, --tsv wins.
    if (o.Has("--tsv")) {
        // The bulk copy text is built in CP932, like the texts of the tables, and is converted for
        // the terminal.
        c.out << Utf8(BuildBulkCopyText(u.header, days, c.stepsCount));
    } else if (o.Has("--json")) {
        QJsonArray array;
        for (const DayRecord &d : days)
            array.append(DayJson(d, c.stepsCount));
        Print(c, array);
    } else {
        for (const DayRecord &d : days) {
            c.out << DateText(d.DateKey()).toStdString() << "  " << Number(d.weight) << "kg  " << d.intake_kcal
                  << "kcal in  " << d.exercise_kcal << "kcal out  " << d.MealCount() << " meals  " << d.ExerciseCount()
                  << " exercises\n";
        }
    }
    return 0;
}

int Analyze(Context &c, const Options &o)
{
    const char *usage = "analyze USER --day D | --week D | --month YYYYMM | --year YYYY [--json]";
    RequireWords(o, 1, 1, usage);
    const UserDiary u = OpenUser(o.words[0]);
    // For a day the period is given by line and key stays empty; for the other kinds key names the
    // period and line stays 0.
    AnalysisPeriod kind = kPeriodDay;
    std::string key;
    int line = 0;
    // The options are tried in this order and the first one present decides, so --week is ignored
    // next to --day.
    if (const auto d = o.Value("--day")) {
        kind = kPeriodDay;
        line = FindDay(u.days, CheckDateKey(*d, 8, "--day"));
        // FindDay gives a negative index for a date without a record, which must not reach the
        // computation.
        if (line < 0)
            throw Failure{"no day " + *d + " in the diary"};
    } else if (const auto w = o.Value("--week")) {
        kind = kPeriodWeek;
        // Any day of the week may be given, since the key becomes the start of its week. An empty
        // result is treated as a text that is no date, which the digit check alone lets through.
        key = GetWeekStart(CheckDateKey(*w, 8, "--week"));
        if (key.empty())
            throw Failure{"not a date: " + *w, 2};
    } else if (const auto m = o.Value("--month")) {
        kind = kPeriodMonth;
        key = CheckDateKey(*m, 6, "--month");
    } else if (const auto y = o.Value("--year")) {
        kind = kPeriodYear;
        key = CheckDateKey(*y, 4, "--year");
    } else {
        throw Failure{std::string("usage: wellogctl ") + usage, 2};
    }
    // An empty diary has no record 0, so 0xFFFF is passed in place of the index.
    const AnalysisResult r = ComputeAnalysis(u.header, u.days, u.days.empty() ? 0xFFFF : line, QDate(), kind, key,
                                             c.stepsCount);
    // The text form below walks this same object, so a field added here shows up in both outputs.
    // As its keys are sorted, the order of this list does not decide the order of the output.
    QJsonObject object{{"period_kind", int(kind)},
                       {"period_key", QString::fromStdString(key)},
                       {"grade", r.grade},
                       {"score", r.score},
                       {"shortfall_text", r.shortfall_text},
                       {"weight_avg", r.weight_avg},
                       {"bmi", r.bmi},
                       {"bmi_class", r.bmi_class},
                       {"ideal_weight_low", r.ideal_weight_low},
                       {"ideal_weight_high", r.ideal_weight_high},
                       {"weight_fit_pct", r.weight_fit_pct},
                       {"weight_gap_kg", r.weight_gap_kg},
                       {"body_fat_avg", r.body_fat_avg},
                       {"body_fat_std_low", r.body_fat_std_low},
                       {"body_fat_std_high", r.body_fat_std_high},
                       {"body_fat_fit_pct", r.body_fat_fit_pct},
                       {"body_fat_gap", r.body_fat_gap},
                       {"body_fat_vs_target", r.body_fat_vs_target},
                       {"kcal_breakfast_avg", r.kcal_breakfast_avg},
                       {"kcal_lunch_avg", r.kcal_lunch_avg},
                       {"kcal_dinner_avg", r.kcal_dinner_avg},
                       {"kcal_snack_avg", r.kcal_snack_avg},
                       {"intake_avg", r.intake_avg},
                       {"breakfast_share", r.breakfast_share},
                       {"lunch_share", r.lunch_share},
                       {"dinner_share", r.dinner_share},
                       {"snack_share", r.snack_share},
                       {"intake_pct", r.intake_pct},
                       {"intake_gap", r.intake_gap},
                       {"exercise_total", r.exercise_total},
                       {"exercise_min_avg", r.exercise_min_avg},
                       {"steps_avg", r.steps_avg},
                       {"exercise_pct", r.exercise_pct},
                       {"exercise_gap", r.exercise_gap},
                       {"steps_kcal_avg", r.steps_kcal_avg},
                       {"steps_pct", r.steps_pct},
                       {"steps_gap", r.steps_gap},
                       {"temperature_avg", r.temperature_avg},
                       {"sleep_avg_min", r.sleep_avg_min},
                       {"sleep_pct", r.sleep_pct},
                       {"sleep_gap_min", r.sleep_gap_min},
                       {"condition_avg", r.condition_avg},
                       {"condition_pct", r.condition_pct}};
    if (o.Has("--json")) {
        Print(c, object);
    } else {
        for (auto f = object.begin(); f != object.end(); ++f)
            c.out << f.key().toStdString() << ": " << f.value().toVariant().toString().toStdString() << "\n";
    }
    return 0;
}

// Lists the weighed days with their trend and, in text form, closes with a forecast.
int Trend(Context &c, const Options &o)
{
    RequireWords(o, 1, 1, "trend USER [--from YYYYMMDD] [--to YYYYMMDD] [--json]");
    const std::string from = o.Value("--from") ? CheckDateKey(*o.Value("--from"), 8, "--from") : "00000000";
    const std::string to = o.Value("--to") ? CheckDateKey(*o.Value("--to"), 8, "--to") : "99999999";
    const UserDiary u = OpenUser(o.words[0]);
    QJsonArray array;
    // The trend is computed over the whole diary and filtered afterwards, so the value shown for a
    // day does not depend on --from.
    for (const TrendPoint &p : ComputeWeightTrend(u.days)) {
        const std::string key = p.date.toString(QStringLiteral("yyyyMMdd")).toStdString();
        if (key < from || key > to)
            continue;
        if (o.Has("--json"))
            array.append(QJsonObject{{"date_key", QString::fromStdString(key)}, {"weight", p.weight}, {"trend", p.trend}});
        else
            c.out << p.date.toString(QStringLiteral("yyyy/MM/dd")).toStdString() << "  " << Number(p.weight) << "kg  trend "
                  << Number(p.trend, 2) << "kg\n";
    }
    // JSON output ends with the points; the forecast is given in the text form alone.
    if (o.Has("--json")) {
        Print(c, array);
        return 0;
    }
    // The forecast also rests on all days, whatever range was listed, and on the current date, so
    // the same diary can give another text tomorrow.
    const TrendForecast f = ForecastWeightTrend(u.days, Today(), u.header.target_weight, u.header.start_weight);
    // With too few weighed days the two closing lines are left out without a message.
    if (f.kind != TrendForecast::Kind::TooFewDays)
        c.out << WeeklyRateText(f).toStdString() << "\n" << ForecastText(f).toStdString() << "\n";
    return 0;
}

int Evaluate(Context &c, const Options &o)
{
    RequireWords(o, 2, 2, "evaluate USER YYYYMMDD");
    const UserDiary u = OpenUser(o.words[0]);
    // The date is checked and looked up before the index is used, as a date without a record comes
    // back negative.
    const int at = FindDay(u.days, CheckDateKey(o.words[1], 8, "the date"));
    if (at < 0)
        throw Failure{"no day " + o.words[1] + " in the diary"};
    const DayEvaluation e = EvaluateDay(u.header, u.days[std::size_t(at)], c.stepsCount, 0);
    c.out << "score: " << Number(e.score) << "\n";
    c.out << "level: " << e.level << "\n";
    // A day that could not be evaluated shows (none), so the line is present in any case.
    c.out << "verdict: " << (e.level == kNoEvaluation ? std::string("(none)") : e.verdict.toStdString()) << "\n";
    return 0;
}

int Progress(Context &c, const Options &o)
{
    RequireWords(o, 1, 1, "progress USER");
    const UserDiary u = OpenUser(o.words[0]);
    ProgressState state;
    // Returns the step and fills state with the figures printed below, so it must run before they
    // are read.
    const int step = ComputeGoalStep(u.header, u.days, state);
    // Steps count from 0 inside and from 1 for the reader: step 0 prints as "goal_step: 0 (step
    // 1)".
    c.out << "goal_step: " << step << " (step " << step + 1 << ")\n";
    c.out << "latest_date: " << DateKeyOf({state.year, state.month, state.day}) << "\n";
    c.out << "latest_weight: " << Number(state.latest_weight) << "\n";
    c.out << "remaining: " << Number(state.remaining) << "\n";
    c.out << "achievement: " << Number(state.achievement) << "\n";
    return 0;
}

// Builds a query from the keyword and the optional categories, lets the search give record
// numbers, and decodes those records from a separately read block of the same table.
int Foods(Context &c, const Options &o)
{
    RequireWords(o, 0, 1, "foods KEYWORD [--kind 0|1] [--cat1 T] [--cat2 T] [--cat3 T]");
    const std::string kindText = o.Value("--kind").value_or("0");
    // Comparing whole texts leaves a single digit, so that subtracting '0' below gives 0 or 1.
    if (kindText != "0" && kindText != "1")
        throw Failure{"--kind must be 0 or 1", 2};
    const auto query = BuildFoodQuery(kindText[0] - '0', Utf8ToCp932(o.Value("--cat1").value_or("")),
                                      Utf8ToCp932(o.Value("--cat2").value_or("")),
                                      Utf8ToCp932(o.Value("--cat3").value_or("")),
                                      Utf8ToCp932(o.words.empty() ? std::string() : o.words[0]));
    if (!query)
        throw Failure{"a search value may not contain \"@\"", 2};
    const std::string table = FoodTableName();
    // The block and the search must name the same table, because the numbers found are used as
    // indexes into this block.
    const auto block = ReadKnownTable(table);
    const auto found = SearchCatalogue(nullptr, table, FoodAllFields(), *query);
    // Both results are tested together before either is used; one message covers a failed read and
    // a failed search.
    if (!block || !found)
        throw Failure{"the food catalogue cannot be read"};
    for (std::uint16_t r : *found) {
        // The 1 steps over the flag byte, and the length is one less for the same reason. Passing
        // the full record length would let the decoder read one byte past the record.
        const auto food = DecodeFoodRecord(block->Record(r) + 1, block->record_length - 1u);
        // A record that does not decode is left out of the list without a message.
        if (food)
            c.out << r << "\t" << Utf8(food->code) << "\t" << Utf8(food->name) << "\t" << food->kcal << "kcal\t"
                  << Utf8(food->guide) << "\n";
    }
    return 0;
}

int Exercises(Context &c, const Options &o)
{
    RequireWords(o, 0, 1, "exercises [CATEGORY]");
    // Without an argument the category is empty, which this command uses to list all exercises.
    const auto query = BuildExerciseCategoryQuery(Utf8ToCp932(o.words.empty() ? std::string() : o.words[0]));
    if (!query)
        throw Failure{"a search value may not contain \"@\"", 2};
    const std::string table = ExerciseTableName();
    const auto block = ReadKnownTable(table);
    const auto found = SearchCatalogue(nullptr, table, Utf8ToCp932("分類"), *query);
    if (!block || !found)
        throw Failure{"the exercise catalogue cannot be read"};
    // Same reading as in Foods: the search numbers index the block, and the flag byte is skipped.
    for (std::uint16_t r : *found) {
        const auto e = DecodeExerciseRecord(block->Record(r) + 1, block->record_length - 1u);
        if (e)
            c.out << r << "\t" << Utf8(e->code) << "\t" << Utf8(e->category) << "\t" << Utf8(e->name) << "\t"
                  << Number(e->rmr) << "\n";
    }
    return 0;
}

int DbfInfo(Context &c, const Options &o)
{
    RequireWords(o, 1, 1, "dbf-info TABLE");
    const std::string table = Utf8ToCp932(o.words[0]);
    // Serves as the first test as well, since a negative field count means that the table could
    // not be read.
    const int fields = GetDBFField(table);
    DBFHeader header;
    if (fields < 0 || GetDBFInfo(table, header) != 1)
        throw Failure{"the table " + o.words[0] + " cannot be read or is damaged"};
    const auto block = AllocDbfRecordMem(table);
    c.out << "records: " << header.record_count << "\n";
    // Counts the records really loaded, next to the number the header claims. The two differ if
    // the file was cut short, and a failed load shows 0.
    c.out << "records present: " << (block ? block->record_count : 0) << "\n";
    c.out << "header length: " << header.header_length << "\n";
    c.out << "record length: " << header.record_length << "\n";
    // The stored year counts from 1900, so 126 prints as 2026. The casts make month and day print
    // as numbers, where a byte type would print as a character.
    c.out << "updated: " << 1900 + header.update_year << "-" << int(header.update_month) << "-" << int(header.update_day)
          << "\n";
    c.out << "fields: " << fields << "\n";
    for (int i = 0; i < fields; ++i) {
        DBFFieldDescriptor d;
        // A field whose description cannot be read is passed over, so fewer lines than the count
        // above may follow.
        if (GetDBFFieldInfo(0, table, i, d) == 1)
            c.out << "  " << Utf8(d.Name()) << "\t" << d.type << "\t" << int(d.length) << "\n";
    }
    return 0;
}

// Shared by both searches: a negative count is a failure, 0 prints nothing and still ends well.
void PrintResults(Context &c, int count, const DBFSearchResults &results, const std::string &table)
{
    if (count < 0)
        throw Failure{"the table " + table + " cannot be read, or a field name is unknown"};
    // The result memory is allocated ahead of the search, so count, not its size, tells how many
    // entries to print.
    for (int i = 0; i < count; ++i)
        c.out << results[std::size_t(i)] << "\n";
}

// Messages of the engine (an unknown field, too many matches) go to stderr.
class ErrOwner : public Owner
{
public:
    explicit ErrOwner(std::ostream &err) : m_err(err) {}
    // Questions are answered No, unlike in ConsoleOwner, so a search does not go on with something
    // nobody agreed to. The text is printed in either case.
    MsgResult ShowMessage(const Message &message) override
    {
        m_err << message.text << "\n";
        return message.buttons == MsgButtons::YesNo || message.buttons == MsgButtons::YesNoCancel ? MsgResult::No
                                                                                                   : MsgResult::Ok;
    }

private:
    std::ostream &m_err;
};

int DbfSearch(Context &c, const Options &o)
{
    RequireWords(o, 3, 3, "dbf-search TABLE FIELDS KEY");
    // Keeps the engine's messages away from the output stream, which carries record numbers and
    // may be read by a script.
    ErrOwner owner(c.err);
    DBFSearchResults results = AllocSearchDBFMem();
    const int count = SearchDBFRecord(&owner, results, nullptr, Utf8ToCp932(o.words[0]), Utf8ToCp932(o.words[1]),
                                      Utf8ToCp932(o.words[2]));
    // The name goes in as typed, in UTF-8, because it ends up in an error message; the CP932 form
    // is for the engine.
    PrintResults(c, count, results, o.words[0]);
    return 0;
}

int DbfRange(Context &c, const Options &o)
{
    RequireWords(o, 4, 6, "dbf-range TABLE FIELDS LOW1 HIGH1 [LOW2 HIGH2]");
    // The range of 4 to 6 words lets 5 through, but a second lower bound without its upper one
    // makes no range.
    if (o.words.size() == 5)
        throw Failure{"usage: wellogctl dbf-range TABLE FIELDS LOW1 HIGH1 [LOW2 HIGH2]", 2};
    std::vector<std::string> bounds;
    for (std::size_t i = 2; i < o.words.size(); ++i)
        bounds.push_back(Utf8ToCp932(o.words[i]));
    // The call below reads four bounds, so a missing second range is filled up with empty strings;
    // without them bounds[2] and bounds[3] would not exist.
    while (bounds.size() < 4)
        bounds.emplace_back();
    ErrOwner owner(c.err);
    DBFSearchResults results = AllocSearchDBFMem();
    // The pointers are taken from bounds, which must not grow or change until the call is over.
    const int count = SearchDBFRecord2(&owner, results, Utf8ToCp932(o.words[0]), Utf8ToCp932(o.words[1]),
                                       bounds[0].c_str(), bounds[1].c_str(), bounds[2].c_str(), bounds[3].c_str());
    PrintResults(c, count, results, o.words[0]);
    return 0;
}

// Goes through the folder in stages (tables, user table, diaries, leftovers of interrupted work)
// and carries on after a finding, so that one run reports as much as possible.
int Check(Context &c, const Options &o)
{
    RequireWords(o, 0, 0, "check");
    const QDir dir(SystemDir());
    if (SystemDir().isEmpty() || !dir.exists())
        throw Failure{"the system folder \"" + SystemDir().toStdString() + "\" does not exist"};
    int problems = 0;
    // Printing and counting go together here, because the count decides the exit status at the
    // end.
    auto problem = [&](const QString &file, const std::string &text) {
        c.out << file.toStdString() << ": " << text << "\n";
        ++problems;
    };
    // Sorting by name keeps the report in the same order from run to run; the list is used again
    // for the diaries below.
    const QStringList files = dir.entryList(QDir::Files, QDir::Name);
    for (const QString &file : files) {
        const std::string name = ToCp932(file);
        if (file.endsWith(QStringLiteral(".dbf"), Qt::CaseInsensitive)) {
            DBFHeader header;
            // A table that fails here skips the tests of layout and record count, which need a
            // readable table.
            if (GetDBFField(name) < 0 || GetDBFInfo(name, header) != 1 || !AllocDbfRecordMem(name)) {
                problem(file, "the table is damaged or cannot be read");
                continue;
            }
            if (const std::string layout = TableLayoutProblem(name); !layout.empty()) {
                problem(file, layout);
                continue;
            }
            const auto block = AllocDbfRecordMem(name);
            // A header that counts 120 records over a file that holds 118 is reported; more
            // records than counted are not.
            if (block->record_count < header.record_count)
                problem(file, "the header counts " + std::to_string(header.record_count) + " records but the file holds "
                                  + std::to_string(block->record_count));
        }
    }
    const auto users = ReadUserTable();
    // Reported without stopping, as the diaries can be examined without the user table.
    if (!users) {
        problem(QString::fromStdString(Utf8(UserTableName())), "the user table cannot be read");
    }
    for (const QString &file : files) {
        const QString base = file.section('.', 0, 0);
        // A diary is named by digits and one dot: 12.DAT is examined, while 12.old.DAT or
        // HDBKINFO.DAT is passed over.
        if (!file.endsWith(QStringLiteral(".dat"), Qt::CaseInsensitive) || file.count('.') != 1 || !IsDigits(base.toStdString()))
            continue;
        const std::optional<DiaryFileContent> read = ReadDiaryFile(SystemPath(ToCp932(file)));
        if (!read) {
            problem(file, "cannot be read");
            continue;
        }
        const DiaryFileContent &content = *read;
        if (content.status == DiaryFileContent::Status::OldFormat) {
            problem(file, "a diary of the older format, converted when the user is opened");
            // Takes back the count the helper has just added, so the line is printed but does not
            // turn the exit status to 1.
            --problems;  // not a fault
            continue;
        }
        // These come before the test for an unreadable diary, since its texts say why it could not
        // be read.
        for (const std::string &text : content.problems)
            problem(file, text);
        if (content.status == DiaryFileContent::Status::Unreadable)
            continue;
        // File name and header must agree: 12.DAT with user 3 in its header is reported. The
        // header is looked at only after unreadable files have been left behind.
        if (content.header.user_number != base.toLong())
            problem(file, "the header names user " + std::to_string(content.header.user_number));
    }
    // What an interrupted run left: the program repairs these when it starts.
    for (const FolderFinding &f : InspectSystemFolder()) {
        switch (f.kind) {
        case FolderFinding::Kind::LeftoverTemporary:
            problem(f.file, "a temporary file left by an interrupted write");
            break;
        case FolderFinding::Kind::InterruptedMigration:
            problem(f.file, "a migration from the free edition that did not finish");
            break;
        case FolderFinding::Kind::RowWithoutDiary:
            problem(f.file, "the diary of user \"" + Utf8(f.name) + "\" is missing");
            break;
        case FolderFinding::Kind::DiaryWithoutRow:
            problem(f.file, "no user of the user table has this diary");
            break;
        }
    }
    // A restore that broke off concerns the folder as a whole, so it is reported once, under the
    // name of its saved data.
    if (RestoreLeftHalfWay())
        problem(QString::fromLatin1(kRestoreBeforeName), "a restore that did not finish (or the data it could not put back)");
    if (problems == 0)
        c.out << "all tables and diaries are sound\n";
    // Status 1 for any finding lets a script use the command as a test.
    return problems == 0 ? 0 : 1;
}

// The backup and import commands (below, after the private settings and the owner they use).
int Export(Context &c, const Options &o);
int Import(Context &c, const Options &o);
void TakeFolderLock(SystemFolderLock &lock);
// The backup commands (below, after the private settings they use).
int Backup(Context &c, const Options &o);
int Verify(Context &c, const Options &o);
int Restore(Context &c, const Options &o);

struct Command
{
    // Compared with the first word of the call, so names must differ; the first match in the table
    // is taken.
    const char *name;
    const char *usage;
    const char *summary;
    // Passed to Parse. An option that takes a value but is missing here would become a flag, and
    // its value would be counted as a positional word.
    std::vector<std::string> valued;
    std::function<int(Context &, const Options &)> run;
};

// Hands out the same table on each call. RunCtl relies on that, as it compares iterators taken
// from separate calls.
const std::vector<Command> &Commands()
{
    // The usage text of an entry is also written in the function it names, so a changed argument
    // has to be altered in both places.
    static const std::vector<Command> commands = {
        {"users", "users", "number and name of every user", {}, Users},
        {"show", "show USER [--json]", "profile, input items, goals, diet plan and counts of a user", {}, Show},
        {"days", "days USER [--from YYYYMMDD] [--to YYYYMMDD] [--json|--tsv]",
         "the day records; --tsv is the tab-separated text of the bulk copy", {"--from", "--to"}, Days},
        {"analyze", "analyze USER --day D | --week D | --month YYYYMM | --year YYYY [--json]",
         "the analysis of a day, a week, a month or a year", {"--day", "--week", "--month", "--year"}, Analyze},
        {"trend", "trend USER [--from YYYYMMDD] [--to YYYYMMDD] [--json]",
         "the weighed days with their weight trend, and the forecast of the target weight", {"--from", "--to"}, Trend},
        {"evaluate", "evaluate USER YYYYMMDD", "score, level and verdict of a day", {}, Evaluate},
        {"progress", "progress USER", "goal step and progress of the diet plan", {}, Progress},
        {"foods", "foods KEYWORD [--kind 0|1] [--cat1 T] [--cat2 T] [--cat3 T]", "search the food catalogue",
         {"--kind", "--cat1", "--cat2", "--cat3"}, Foods},
        {"exercises", "exercises [CATEGORY]", "list the exercises, or those of a category", {}, Exercises},
        {"dbf-info", "dbf-info TABLE", "header and fields of a table", {}, DbfInfo},
        {"dbf-search", "dbf-search TABLE FIELDS KEY", "record numbers matching a key (field:value@...)", {}, DbfSearch},
        {"dbf-range", "dbf-range TABLE FIELDS LOW1 HIGH1 [LOW2 HIGH2]", "record numbers within key ranges", {},
         DbfRange},
        {"check", "check", "validate every table and diary of the system folder", {}, Check},
        {"export", "export USER [--from YYYYMMDD] [--to YYYYMMDD] [--encoding utf-8|cp932] FILE",
         "the days as a CSV file (UTF-8 with BOM, or Shift_JIS)", {"--from", "--to", "--encoding"}, Export},
        {"import", "import USER FILE [--dry-run] [--on-conflict skip|replace]",
         "read days from a CSV file into the diary (the only command besides restore that writes)", {"--on-conflict"},
         Import},
        {"backup", "backup FOLDER", "back up every table and diary into FOLDER (an earlier set there is replaced)", {},
         Backup},
        {"verify", "verify FOLDER", "check a backup set against its information file and decode its files", {}, Verify},
        {"restore", "restore FOLDER --yes", "replace the tables and diaries by the set in FOLDER", {}, Restore},
    };
    return commands;
}

void Help(std::ostream &out)
{
    out << "usage: wellogctl [--data DIR] COMMAND [ARGS]\n\n"
           "Reads the diary data of the system folder (or of DIR); only import and restore change it.\n"
           "USER is a user name or number. Dates are YYYYMMDD. Texts are UTF-8.\n\ncommands:\n";
    for (const Command &c : Commands()) {
        // Names are padded to 12 columns so that the summaries line up. A line longer than the
        // buffer would lose its end, and with it the line break.
        char line[256];
        std::snprintf(line, sizeof line, "  %-12s %s\n", c.name, c.summary);
        out << line;
    }
    out << "\n'wellogctl COMMAND --help' shows the arguments of a command.\n";
}

// Points the settings at a private copy that names DIR as the system folder, so that
// reading another folder changes no setting of the installed program.
struct PrivateSettings
{
    // Holds the private settings file and is deleted with the object. Members are destroyed after
    // the destructor body, so the variable no longer points here when the folder goes.
    QTemporaryDir folder;
    // The variable's value before the change. Null means that it was not set, and the destructor
    // then removes it where it would otherwise set it again.
    QByteArray previous;
    ~PrivateSettings()
    {
        if (previous.isNull())
            qunsetenv("WELLOG_MACHINE_SETTINGS");
        else
            qputenv("WELLOG_MACHINE_SETTINGS", previous);
    }
};

// The returned object must be kept for as long as the other folder is to be used. Calls can be
// nested, as in Verify under --data: the inner object puts back the outer one's path.
std::unique_ptr<PrivateSettings> UseDataFolder(const std::string &dir)
{
    auto temporary = std::make_unique<PrivateSettings>();
    QTemporaryDir &folder = temporary->folder;
    // Saved before the check below can throw. The destructor runs in that case too, and would
    // remove a variable that had been set if this were still null.
    temporary->previous = qgetenv("WELLOG_MACHINE_SETTINGS");
    if (!folder.isValid())
        throw Failure{"cannot create a temporary folder"};
    const QString ini = folder.filePath(QStringLiteral("machine.ini"));
    {
        // The block ends the life of settings, which writes the file, so the values are on disk
        // before the variable names it.
        QSettings settings(ini, QSettings::IniFormat);
        // Made absolute, so that the meaning of a relative DIR does not depend on the working
        // directory later on.
        settings.setValue(QStringLiteral("SystemDir"), QDir(QString::fromStdString(dir)).absolutePath());
        // Carried over from the settings in force so far, which is why it is read before the
        // variable is switched.
        settings.setValue(QStringLiteral("SystemCheck2"), QString::number(ReadSettingInt(SettingsScope::Machine, "SystemCheck2", 0)));
    }
    qputenv("WELLOG_MACHINE_SETTINGS", ini.toUtf8());
    return temporary;
}

// The owner of the scripted backup and restore: nobody is asked (every question counts as
// yes), messages are printed, the failures to err.
class ConsoleOwner : public Owner
{
public:
    explicit ConsoleOwner(Context &c) : m_c(c) {}
    // Questions return Yes without being printed. Of the rest, information goes to the output
    // stream and any other icon to the error stream.
    MsgResult ShowMessage(const Message &message) override
    {
        if (message.buttons == MsgButtons::YesNo || message.buttons == MsgButtons::YesNoCancel)
            return MsgResult::Yes;
        (message.icon == MsgIcon::Information ? m_c.out : m_c.err) << message.text << "\n";
        return MsgResult::Ok;
    }

private:
    Context &m_c;
};

int Backup(Context &c, const Options &o)
{
    RequireWords(o, 1, 1, "backup FOLDER");
    ConsoleOwner owner(c);
    // A mistyped folder must not cost another program's files: only a set is replaced.
    const QString target = FolderOfText(QString::fromStdString(o.words[0]));
    // A refusal is told through the owner, so the command ends with 1 and adds no message of its
    // own.
    if (!CheckBackupDestination(&owner, target))
        return 1;
    // Must come before ConfirmBackupFolder, whose questions are all answered yes here. A folder
    // passes if it holds a set or has no such files at all.
    if (!ReadBackupInfo(target) && !BackupFileNames(target).isEmpty())
        throw Failure{target.toStdString() + " holds *.DBF or *.DAT files that are not a backup set; choose another folder"};
    // The refusals of the dialog, with its questions answered yes: a missing folder is made
    // and an earlier set in it is replaced.
    const auto folder = ConfirmBackupFolder(&owner, target);
    if (!folder)
        return 1;
    // RunBackup gets the folder that was confirmed, not the text typed by the user.
    return RunBackup(&owner, *folder) == BackupOutcome::Done ? 0 : 1;
}

int Verify(Context &c, const Options &o)
{
    RequireWords(o, 1, 1, "verify FOLDER");
    const QString folder = FolderOfText(QString::fromStdString(o.words[0]));
    // The information file is needed for all that follows: the time, the position of the medium
    // and the number of files to expect.
    const auto info = ReadBackupInfo(folder);
    if (!info)
        throw Failure{"no backup set in " + folder.toStdString() + " (no information file HDBKINFO.DAT)"};
    const BackupTime &t = info->time;
    char when[64];
    std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d:%02d", t.Year(), t.Month(), t.Day(), t.Hour(), t.Minute());
    c.out << "backup of " << when << ", medium " << info->disk << (info->continued ? " (continued on the next)" : "")
          << ", " << info->fileCount << " files in the set\n";
    QStringList names = BackupFileNames(folder);
    int problems = 0;
    // The count covers the whole set, so it can be compared only when this one folder holds all of
    // it. With 14 files counted and 13 present, one problem is noted.
    if (info->disk == 1 && !info->continued && names.size() != info->fileCount) {
        c.out << "the folder holds " << names.size() << " files, the information file counts " << info->fileCount << "\n";
        ++problems;
    }
    // On a medium of several only the whole files can be decoded: not a part of a split file.
    if (info->continued && !names.isEmpty())
        names.removeLast();
    // A medium in the middle of a set loses both ends: of five names three are left to check. The
    // list is tested again, as the step above may have emptied it.
    if (info->disk > 1 && !names.isEmpty())
        names.removeFirst();
    // The table engine reads the tables of the folder as if it were the system folder.
    const auto asSystemFolder = UseDataFolder(folder.toStdString());
    const std::vector<std::string> found = CheckSetFiles(folder, names);
    for (const std::string &problem : found)
        c.out << problem << "\n";
    problems += int(found.size());
    // The number printed is what was really checked, after the parts of split files were taken
    // off.
    if (problems == 0)
        c.out << names.size() << " files checked, all sound\n";
    return problems == 0 ? 0 : 1;
}

int Restore(Context &c, const Options &o)
{
    RequireWords(o, 1, 1, "restore FOLDER --yes");
    // Stands first, so that without the flag neither the lock nor a file is touched.
    if (!o.Has("--yes"))
        throw Failure{"a restore replaces every table and diary of the system folder; add --yes to go ahead", 2};
    // The program holds the system folder while it runs; its diaries in memory would
    // overwrite what is restored.
    SystemFolderLock lock;
    TakeFolderLock(lock);
    ConsoleOwner owner(c);
    return RunRestore(&owner, FolderOfText(QString::fromStdString(o.words[0]))) == BackupOutcome::Done ? 0 : 1;
}

// Takes the lock the program holds on the system folder, so that nothing is written
// under a running program (whose diary in memory would be saved over it).
void TakeFolderLock(SystemFolderLock &lock)
{
    // Returning means that the lock is held; both other results throw, so callers need no test of
    // their own.
    switch (lock.Take()) {
    case SystemFolderLock::Result::Taken:
        return;
    case SystemFolderLock::Result::HeldElsewhere:
        throw Failure{"the diary program has the system folder open; end it first"};
    case SystemFolderLock::Result::Failed:
        throw Failure{"the lock of the system folder cannot be taken (" + SystemDir().toStdString() + ")"};
    }
}

// Writes just the named file and leaves the system folder alone, so it takes no lock and can run
// beside the program.
int Export(Context &c, const Options &o)
{
    RequireWords(o, 2, 2, "export USER [--from YYYYMMDD] [--to YYYYMMDD] [--encoding utf-8|cp932] FILE");
    const std::string from = o.Value("--from") ? CheckDateKey(*o.Value("--from"), 8, "--from") : "";
    const std::string to = o.Value("--to") ? CheckDateKey(*o.Value("--to"), 8, "--to") : "";
    const std::string encoding = o.Value("--encoding").value_or("utf-8");
    // Checked before the diary is opened, so a mistyped encoding costs no reading and ends with
    // status 2.
    if (encoding != "utf-8" && encoding != "cp932")
        throw Failure{"--encoding must be utf-8 or cp932", 2};
    const UserDiary u = OpenUser(o.words[0]);
    const QByteArray bytes = ExportDaysCsv(u.days, from, to, encoding == "cp932" ? CsvEncoding::Cp932 : CsvEncoding::Utf8Bom);
    // The file is written as a whole or not replaced, so a failure does not leave half a CSV
    // behind under the given name.
    const WriteResult written = WriteFileAtomically(QString::fromStdString(o.words[1]), bytes);
    if (!written)
        throw Failure{written.Reason()};
    c.out << "written to " << o.words[1] << "\n";
    return 0;
}

// Works in two halves: a plan is made from the file and the diary and printed in full, and only
// then, if no row failed, applied to the diary.
int Import(Context &c, const Options &o)
{
    RequireWords(o, 2, 2, "import USER FILE [--dry-run] [--on-conflict skip|replace]");
    const std::string rule = o.Value("--on-conflict").value_or("skip");
    if (rule != "skip" && rule != "replace")
        throw Failure{"--on-conflict must be skip or replace", 2};
    const bool dryRun = o.Has("--dry-run");
    SystemFolderLock lock;
    // The lock is taken before the diary is read below, so the days the plan is built on cannot be
    // changed by the program in between. A dry run writes nothing and goes without it.
    if (!dryRun)
        TakeFolderLock(lock);
    QFile file(QString::fromStdString(o.words[1]));
    if (!file.open(QIODevice::ReadOnly))
        throw Failure{"cannot read " + o.words[1] + ": " + file.errorString().toStdString()};
    const QByteArray bytes = file.readAll();
    UserDiary u = OpenUser(o.words[0]);
    // Saving a diary that was read with repairs would make those repairs final. A dry run may
    // still show its plan.
    if (!dryRun && u.damaged)
        throw Failure{"the diary of user " + std::to_string(u.number) + " is damaged; open the user in the program first"};
    const CsvImportPlan plan = PlanCsvImport(bytes, u.days, rule == "replace" ? CsvConflict::Replace : CsvConflict::Skip);
    // Covers a file that cannot be used as a whole; rows that fail one by one are collected in the
    // plan's errors.
    if (plan.Failed())
        throw Failure{plan.failure.toStdString()};
    // Unreadable rows go to the error stream and the planned rows to the output, so the two can be
    // separated.
    for (const CsvImportError &e : plan.errors)
        c.err << QStringLiteral("%1行目: %2").arg(e.line).arg(e.reason).toStdString() << "\n";
    for (const CsvImportRow &r : plan.rows) {
        c.out << QStringLiteral("%1行目: %2 %3").arg(r.line).arg(CsvDateText(r.date_key), CsvActionName(r.action)).toStdString();
        if (!r.note.isEmpty())
            c.out << " (" << r.note.toStdString() << ")";
        c.out << "\n";
    }
    const int add = plan.Count(CsvImportRow::Action::Add);
    const int replace = plan.Count(CsvImportRow::Action::Replace);
    const int skip = plan.Count(CsvImportRow::Action::Skip);
    c.out << add << " added, " << replace << " replaced, " << skip << " skipped, " << plan.errors.size() << " unreadable\n";
    // All or nothing: with 30 good rows and one unreadable, nothing is written. As this stands
    // before the end of the dry run, a dry run also reports such a file with status 1.
    if (!plan.errors.empty())
        throw Failure{"nothing was imported: " + std::to_string(plan.errors.size())
                      + " rows cannot be read (mend them or remove them from the file)"};
    if (dryRun)
        return 0;
    // ApplyCsvImport works on a diary set, so one is put together from what OpenUser read. The
    // plan is complete by now, and u.days must not be used after the move.
    DiarySet set;
    set.Header() = u.header;
    set.Days() = std::move(u.days);
    set.SetOpen(true);
    ConsoleOwner owner(c);
    return ApplyCsvImport(&owner, set, plan) ? 0 : 1;
}

} // namespace

// args begins with the first word after the program's name. The result is the exit status of the
// process.
int RunCtl(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    try {
        std::vector<std::string> rest = args;
        // Lives to the end of the try block, so the redirected settings cover the whole command
        // and are put back even when it throws.
        std::unique_ptr<PrivateSettings> privateSettings;
        // Accepted only in front of the command. Without a folder after it, --data is looked up as
        // a command and refused as unknown.
        if (rest.size() >= 2 && rest[0] == "--data") {
            if (!QDir(QString::fromStdString(rest[1])).exists())
                throw Failure{"the folder " + rest[1] + " does not exist", 1};
            privateSettings = UseDataFolder(rest[1]);
            // Afterwards rest[0] is the command, with or without --data.
            rest.erase(rest.begin(), rest.begin() + 2);
        }
        if (rest.empty() || rest[0] == "--help" || rest[0] == "-h" || rest[0] == "help") {
            // A call without a command is a mistake: the help goes to the error stream with status
            // 2. Help that was asked for goes to the output with status 0.
            Help(rest.empty() ? err : out);
            return rest.empty() ? 2 : 0;
        }
        const auto command = std::find_if(Commands().begin(), Commands().end(),
                                          [&](const Command &c) { return rest[0] == c.name; });
        if (command == Commands().end())
            throw Failure{"unknown command \"" + rest[0] + "\"; see wellogctl --help", 2};
        const std::vector<std::string> commandArgs(rest.begin() + 1, rest.end());
        // Tested before the words are parsed, so the help appears even if the other arguments are
        // wrong or incomplete.
        if (std::find(commandArgs.begin(), commandArgs.end(), "--help") != commandArgs.end()) {
            out << "usage: wellogctl " << command->usage << "\n" << command->summary << "\n";
            return 0;
        }
        Context context{out, err, StepsCountAsExercise()};
        // Parse runs before the command's function is entered, so an option without its value
        // stops the call before any work begins.
        return command->run(context, Parse(commandArgs, command->valued));
    } catch (const Failure &f) {
        // What the command has already printed stays; only the failure itself goes to the error
        // stream.
        err << "wellogctl: " << f.message << "\n";
        return f.status;
    } catch (const std::exception &e) {
        // Whatever else goes wrong ends the command with a message, never an abort.
        err << "wellogctl: " << e.what() << "\n";
        return 1;
    }
}
