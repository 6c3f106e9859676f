/*
 * Invents one user's diary of three months and writes it next to a user table with a single
 * record. WriteSampleUser points the system folder at the staged files, loads both catalogues into
 * maps keyed by UTF-8 name and hands them to a SampleBuilder, whose Header and Days make the diary
 * in memory. Days takes its random choices from one seeded Dice, so the order of the draws decides
 * the outcome: one draw more or less shifts those that follow. Problems gather in the result, and
 * no file is written once there is one.
 */
#include "tools/datagen/sample_user.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <QDir>

#include "platform/atomic_file.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "tables/dbf.h"
#include "tools/datagen/catalogue_data.h"
#include "wellog/catalogues/catalogue_query.h"
#include "wellog/recording/body_metrics.h"
#include "wellog/users/diary_file.h"
#include "wellog/users/profile_rules.h"

namespace {

// The diary runs over these dates; a few days are left out, as real diaries have gaps.
const QDate kFirstDay(2026, 9, 1);
const QDate kLastDay(2026, 11, 29);
constexpr int kSkippedEvery = 17;

constexpr int kSex = 1;          // female
// Must agree with the birth date set in Header: born on 12 April 1985, the user is 41 on every day
// of the diary. The energy rules are given this age as well.
constexpr int kAge = 41;
constexpr int kActivity = 1;     // "やや低い"
constexpr double kHeight = 158.0;
constexpr double kStartWeight = 62.0;
constexpr double kTargetWeight = 56.0;

// A small generator of its own, so that every build writes the same diary.
class Dice
{
public:
    explicit Dice(std::uint32_t seed) : m_state(seed) {}
    std::uint32_t Next()
    {
        // A linear congruential step modulo 2^32; the unsigned overflow is well defined and part
        // of the method. The low bits of such a generator repeat after short cycles, so the lowest
        // eight are dropped: state 1 becomes 1015568748 and returns 3967065.
        m_state = m_state * 1664525u + 1013904223u;
        return m_state >> 8;
    }
    // Gives 0 to n - 1. n must be at least 1, so the menu and exercise lists that Days picks from
    // must not be empty.
    int Below(int n) { return int(Next() % std::uint32_t(n)); }
    // Uniform in [-1, 1].
    double Spread() { return (int(Next() % 2001) - 1000) / 1000.0; }

private:
    std::uint32_t m_state;
};

struct MenuItem
{
    // Must equal the catalogue name byte for byte in UTF-8, full-width brackets included, because
    // Lookup compares whole strings.
    const char *name;   // catalogue name
    double amount;      // servings for a dish, grams for a food material
};
using Menu = std::vector<MenuItem>;

// What ぽこぽこ eats: plain home cooking, some days out, a snack now and then.
const std::vector<Menu> &Breakfasts()
{
    // Built on the first call and kept until the program ends, so the references Days takes into a
    // menu stay valid through its loop. Only the names in menus the dice pick are looked up; a
    // wrong name in another menu goes unreported until a change of the draws selects it.
    static const std::vector<Menu> menus{
        {{"トースト（バター）", 1}, {"目玉焼き", 1}, {"カフェオレ", 1}},
        {{"ごはん（普通盛り）", 1}, {"みそ汁（豆腐とわかめ）", 1}, {"納豆（1パック）", 1}, {"卵焼き（甘い）", 1}},
        {{"ごはん（小盛り）", 1}, {"みそ汁（なめこ）", 1}, {"塩鮭", 1}, {"ほうれん草のおひたし", 1}},
        {{"トースト（ジャム）", 1}, {"ヨーグルト（プレーン・砂糖なし）", 1}, {"バナナ（1本）", 1}, {"コーヒー（ブラック）", 1}},
        {{"コーンフレーク（牛乳かけ）", 1}, {"キウイフルーツ（1個）", 1}},
        {{"おにぎり（鮭）", 1}, {"インスタントみそ汁", 1}, {"緑茶（湯のみ1杯）", 1}},
        {{"ミックスサンドイッチ", 0.5}, {"野菜ジュース", 1}},
        {{"卵かけごはん", 1}, {"みそ汁（長ねぎ）", 1}, {"たくあん（3切れ）", 1}},
    };
    return menus;
}

const std::vector<Menu> &Lunches()
{
    static const std::vector<Menu> menus{
        {{"ざるそば", 1}, {"かき揚げ（1個）", 1}},
        {{"コンビニおにぎり（ツナマヨ）", 1}, {"コンビニおにぎり（梅）", 1}, {"コンビニのサラダ（グリーン）", 1}},
        {{"しょうゆラーメン", 1}},
        {{"焼き魚定食（鮭）", 1}},
        {{"ミートソーススパゲッティ", 1}, {"グリーンサラダ", 1}},
        {{"親子丼（並盛り）", 1}, {"みそ汁（わかめとねぎ）", 1}},
        {{"きつねうどん", 1}, {"おにぎり（昆布）", 1}},
        {{"ごはん（普通盛り）", 1}, {"鶏の照り焼き", 1}, {"ひじきの煮物", 1}, {"赤色ミニトマト（生）", 30.0}},
        {{"カレーライス（小盛り）", 1}, {"コールスロー", 1}},
        {{"ヘルシー弁当（雑穀ごはん）", 1}, {"緑茶（ペットボトル500ml）", 1}},
    };
    return menus;
}

const std::vector<Menu> &Dinners()
{
    static const std::vector<Menu> menus{
        {{"ごはん（普通盛り）", 1}, {"豚の生姜焼き", 1}, {"みそ汁（豆腐とわかめ）", 1}, {"きんぴらごぼう", 1}},
        {{"ごはん（普通盛り）", 1}, {"さばの味噌煮", 1}, {"ほうれん草のごま和え", 1}, {"みそ汁（大根とにんじん）", 1}},
        {{"ごはん（小盛り）", 1}, {"肉じゃが", 1}, {"冷奴", 1}, {"きゅうりとわかめの酢の物", 1}},
        {{"寄せ鍋", 1}, {"鍋のしめ（雑炊）", 1}},
        {{"ごはん（普通盛り）", 1}, {"鶏のから揚げ（3個）", 1}, {"グリーンサラダ", 1}, {"コンソメスープ", 1}},
        {{"ごはん（小盛り）", 1}, {"鮭のホイル焼き", 1}, {"かぼちゃの煮物", 1}, {"みそ汁（しじみ）", 1}},
        {{"ごはん（普通盛り）", 1}, {"麻婆豆腐", 1}, {"もやしのナムル", 1}, {"わかめスープ", 1}},
        {{"ごはん（普通盛り）", 1}, {"ハンバーグ（和風おろし）", 1}, {"粉ふきいも", 1}, {"トマトサラダ", 1}},
        {{"ごはん（小盛り）", 1}, {"刺身盛り合わせ（3点）", 1}, {"茶わん蒸し", 1}, {"みそ汁（あさり）", 1}},
        {{"ごはん（普通盛り）", 1}, {"ぶりの照り焼き", 1}, {"筑前煮", 1}, {"白菜漬け", 1}},
        {{"ごはん（普通盛り）", 1}, {"野菜炒め", 1}, {"とん汁", 1}},
        {{"クリームシチュー", 1}, {"バゲット（2切れ）", 1}, {"グリーンサラダ", 1}},
    };
    return menus;
}

const std::vector<Menu> &Snacks()
{
    static const std::vector<Menu> menus{
        {{"みかん（1個）", 1}},
        {{"ヨーグルト（加糖）", 1}},
        {{"せんべい（2枚）", 1}, {"緑茶（湯のみ1杯）", 1}},
        {{"チョコレート（2かけ）", 1}},
        {{"どら焼き", 1}, {"ほうじ茶（湯のみ1杯）", 1}},
        {{"りんご（1/2個）", 1}},
        {{"アーモンド（10粒）", 1}},
        {{"カフェラテ（S）", 1}},
        {{"プリン（1個）", 1}},
        {{"焼きいも（小）", 1}},
    };
    return menus;
}

struct ExercisePlan
{
    const char *name;
    int minutes;
};

const std::vector<ExercisePlan> &Exercises()
{
    static const std::vector<ExercisePlan> plans{
        {"ウォーキング（やや速め・時速5.6km）", 40}, {"ウォーキング（速歩・時速6.4km）", 30},
        {"ストレッチ", 15}, {"ヨガ（ハタヨガ）", 45}, {"水中ウォーキング（普通）", 40},
        {"自転車（ゆっくり・時速16km未満）", 20}, {"ラジオ体操・軽い体操", 10}, {"掃除機をかける", 20},
        {"犬の散歩", 30}, {"エアロバイク（軽い）", 30},
    };
    return plans;
}

// Days picks by position: entry 0 opens the diary, entry 4 belongs to the days with a cold, and
// other days with a text take entries from 1 upwards in turn. Reordering the list would put texts
// on the wrong days.
const char *const kDiaryTexts[] = {
    "今日からダイエットスタート！ぽこぽこペースでがんばります。",
    "ウォーキングの途中でコスモスがきれいに咲いていました。",
    "外食が続いたので、夜は野菜多めにしました。",
    "体重が少し減ってうれしい！油断せずに続けます。",
    "かぜ気味なので今日は早めに寝ます。",
    "友だちとランチ。食べすぎたけど楽しかった。",
    "水中ウォーキングに初挑戦。思ったより疲れた～。",
    "停滞期かな？記録だけは続けよう。",
    "ひと月たって2kg減！服がゆるくなってきました。",
    "寒くなってきたので、温かいスープがおいしい。",
};

std::string Cp(const QString &text)
{
    return ToCp932(text);
}

// A catalogue entry by name; a problem when the menus name one the catalogue lacks.
template <typename Entry>
const Entry *Lookup(const std::map<std::string, Entry> &entries, const char *name, Problems &problems)
{
    // The pointer returned leads into the map, so it holds only while the entry stays there;
    // SampleBuilder does not change its maps after construction. A missing name is reported again
    // each time it is picked.
    const auto found = entries.find(name);
    if (found == entries.end()) {
        problems.push_back(std::string("sample user: the catalogue has no \"") + name + "\"");
        return nullptr;
    }
    return &found->second;
}

// Catalogue texts padded with spaces to the width they have in the table.
std::string Padded(std::string text, std::size_t width)
{
    // resize would cut a text longer than width, so the larger of the two sizes is used: a
    // three-byte code gets two spaces at width 5, and one of seven bytes stays whole.
    text.resize(std::max(width, text.size()), ' ');
    return text;
}

// Owns the catalogue maps but only refers to the caller's problem list, which must outlive it. The
// dice are a member and run on, so a second call of Days on the same builder would give a
// different diary.
class SampleBuilder
{
public:
    SampleBuilder(std::map<std::string, FoodEntry> foods, std::map<std::string, ExerciseEntry> exercises,
                  double standard, Problems &problems)
        : m_foods(std::move(foods)), m_exercises(std::move(exercises)), m_standard(standard), m_problems(problems)
    {
    }

    DiaryHeader Header(std::uint32_t number) const;
    std::vector<DayRecord> Days();

private:
    void AddMeal(DayRecord &day, int category, int timeMin, const MenuItem &item);
    void AddExercise(DayRecord &day, const ExercisePlan &plan, int startMin, double weight);

    std::map<std::string, FoodEntry> m_foods;          // by UTF-8 name
    std::map<std::string, ExerciseEntry> m_exercises;  // by UTF-8 name
    double m_standard;
    Problems &m_problems;
    Dice m_dice{20261201u};
};

DiaryHeader SampleBuilder::Header(std::uint32_t number) const
{
    DiaryHeader h;
    h.format_mark = 'B';
    h.user_number = std::int32_t(number);
    SetFieldText(h.user_name, QStringLiteral("ぽこぽこ"));
    h.birth_year = 1985;
    h.birth_month = 4;
    h.birth_day = 12;
    h.age = kAge;
    h.sex = kSex;
    h.height_cm = kHeight;
    h.activity_level = kActivity;
    h.mascot = 0;
    h.item_body_fat = h.item_temperature = h.item_condition = h.item_sleep = 1;
    h.item_steps = h.item_meals = h.item_exercise = 1;
    h.start_year = kFirstDay.year();
    h.start_month = kFirstDay.month();
    h.start_day = kFirstDay.day();
    // The plan of 3 % a month from 62 kg to 56 kg: 100 days counted from the start.
    h.plan_loss_choice = 2;
    h.plan_period_choice = 2;
    // A loss of 3 % of 62 kg in 31 days is 1.86 / 31 = 0.06 kg a day, and 6 kg at that rate take
    // 100 days. The start day counts as the first, hence days - 1 below: the plan ends 99 days
    // later, on 9 December.
    const int days = int(std::lround((kStartWeight - kTargetWeight) / (0.03 * kStartWeight / 31.0)));
    const QDate end = kFirstDay.addDays(days - 1);
    h.end_year = end.year();
    h.end_month = end.month();
    h.end_day = end.day();
    h.period_days = days;
    h.start_weight = kStartWeight;
    h.target_weight = kTargetWeight;
    h.initial_weight = kStartWeight;
    h.target_body_fat = 23.0;
    // Reads the staged requirement table, so the system folder must be set before Header runs.
    // Without a matching value the target becomes 1750 and no problem is recorded.
    h.target_intake_kcal = EnergyRequirement(kActivity, kSex, kAge).value_or(1750);
    h.target_exercise_kcal = 100;
    h.target_sleep_min = 420;
    h.target_steps = 8000;
    SetFieldText(h.message, QStringLiteral("毎日こつこつ、ぽこぽこペースで目標体重へ！"));
    h.open_count = 87;
    h.advice_stage = 0;
    h.diet_end_shown = 0;
    return h;
}

void SampleBuilder::AddMeal(DayRecord &day, int category, int timeMin, const MenuItem &item)
{
    const FoodEntry *found = Lookup(m_foods, item.name, m_problems);
    // The name is looked up first, so a wrong one is reported even when the day is full. A meal
    // beyond kMaxDayItems is dropped without a message.
    if (!found || day.meal_count >= kMaxDayItems)
        return;
    const FoodEntry &food = *found;
    MealItem &meal = day.meals[std::size_t(day.meal_count++)];
    meal.category = std::uint8_t(category);
    meal.time_min = timeMin;
    SetFieldBytes(meal.food_code, Padded(food.code, 5));
    SetFieldBytes(meal.name, Padded(food.name, 50));  // the catalogue name as stored
    SetFieldBytes(meal.unit_text, food.guide);
    meal.base_kcal = std::int32_t(food.kcal);
    // The kind decides how the amount is read: 0.5 is half a serving of a dish, while 30.0 is 30
    // grams of a food material. The two kcal rules take their arguments in opposite order.
    if (food.kind == '0') {
        meal.kind = 1;
        meal.portions = item.amount;
        meal.kcal = DishKcal(food.kcal, item.amount);
    } else {
        meal.kind = 2;
        meal.grams = item.amount;
        meal.kcal = FoodMaterialKcal(item.amount, double(food.kcal));
    }
}

void SampleBuilder::AddExercise(DayRecord &day, const ExercisePlan &plan, int startMin, double weight)
{
    const ExerciseEntry *found = Lookup(m_exercises, plan.name, m_problems);
    if (!found || day.exercise_count >= kMaxDayItems)
        return;
    const ExerciseEntry &exercise = *found;
    ExerciseItem &item = day.exercises[std::size_t(day.exercise_count++)];
    item.manual_kcal = 0;
    item.link_times = 1;
    SetFieldBytes(item.exercise_code, Padded(exercise.code, 5));
    SetFieldBytes(item.name, exercise.name);
    item.start_min = startMin;
    item.end_min = startMin + plan.minutes;
    item.duration_min = plan.minutes;
    // The energy depends on that day's weight as well as on the minutes, so the same exercise can
    // count differently from day to day.
    item.kcal = ExerciseItemKcal(weight, plan.minutes, exercise.rmr, exercise.name, m_standard);
}

std::vector<DayRecord> SampleBuilder::Days()
{
    std::vector<DayRecord> days;
    // 1 September to 29 November is 89 days apart; the loop includes both ends and so covers 90
    // dates.
    const int span = int(kFirstDay.daysTo(kLastDay));
    int textIndex = 0;
    for (int i = 0; i <= span; ++i) {
        const QDate date = kFirstDay.addDays(i);
        // Leaves out i = 16, 33, 50, 67 and 84, so 85 of the 90 dates get a record. The test comes
        // before any draw, so a skipped day uses up no random numbers.
        if (i % kSkippedEvery == kSkippedEvery - 1)
            continue;
        // Runs from 0 on the first day to 1 on the last. Without the cast, integer division would
        // give 0 until the last day and the trends below would vanish.
        const double progress = double(i) / span;
        DayRecord day;
        day.SetDateKey(date.year(), date.month(), date.day());
        // Weight falls by about 4 kg over the three months, with the usual daily wobble.
        day.weight = std::round((kStartWeight - 4.2 * progress + 0.35 * m_dice.Spread()) * 10.0) / 10.0;
        // Falls from 31.5 to 28.9 with a wobble of up to 0.4 either way. Multiplying by 10,
        // rounding and dividing keeps one decimal: 31.34 becomes 31.3.
        day.body_fat = std::round((31.5 - 2.6 * progress + 0.4 * m_dice.Spread()) * 10.0) / 10.0;
        day.temperature = std::round((36.45 + 0.2 * m_dice.Spread()) * 100.0) / 100.0;
        // Two days in a row, 23 and 24 October, neither of them among the skipped ones. They get
        // fixed or lower values below, always a snack, and no exercise.
        const bool cold = i >= 52 && i <= 53;
        day.condition = std::uint8_t(cold ? 6 : 1 + m_dice.Below(4));
        // Ordinary nights last 360 to 480 minutes in steps of ten, and ordinary days have 4500 to
        // 11400 steps in hundreds. A cold day draws nothing for condition and sleep.
        day.sleep_min = cold ? 540 : 360 + 10 * m_dice.Below(13);
        day.steps = cold ? 1500 + m_dice.Below(1000) : 4500 + 100 * m_dice.Below(70);

        for (const MenuItem &item : Breakfasts()[std::size_t(m_dice.Below(int(Breakfasts().size())))])
            AddMeal(day, 0, 7 * 60 + 15, item);
        for (const MenuItem &item : Lunches()[std::size_t(m_dice.Below(int(Lunches().size())))])
            AddMeal(day, 1, 12 * 60 + 10, item);
        // The draw stands first, so it is made on cold days too; swapping the operands would skip
        // it there and change the days that follow.
        if (m_dice.Below(3) == 0 || cold) {
            for (const MenuItem &item : Snacks()[std::size_t(m_dice.Below(int(Snacks().size())))])
                AddMeal(day, 3, 15 * 60, item);
        }
        // Dinner is category 2 but is added after the snack, category 3, so that the day's meals
        // stand in order of time: 435, 730, 900 and 1140 minutes after midnight.
        for (const MenuItem &item : Dinners()[std::size_t(m_dice.Below(int(Dinners().size())))])
            AddMeal(day, 2, 19 * 60, item);
        // Gets only the day itself, so it has to follow the last AddMeal or later meals would be
        // missing from the sums.
        ApplyIntakeSums(day);

        if (!cold && m_dice.Below(10) < 7) {
            const ExercisePlan &plan = Exercises()[std::size_t(m_dice.Below(int(Exercises().size())))];
            // Uses the rounded weight set above. The longest plan takes 45 minutes and ends at
            // 18:45, well clear of the stretching at 22:00.
            AddExercise(day, plan, 18 * 60, day.weight);
            if (m_dice.Below(4) == 0)
                AddExercise(day, ExercisePlan{"ストレッチ", 15}, 22 * 60, day.weight);
        }
        day.exercise_kcal = ExerciseItemsKcal(day);

        // The first day always has a text and makes no draw here. A cold day takes entry 4 and
        // leaves textIndex as it is; once textIndex reaches the last entry, ordinary days stay
        // without a text.
        if (i == 0 || (m_dice.Below(9) == 0 && textIndex + 1 < int(std::size(kDiaryTexts))) || cold) {
            const int index = i == 0 ? 0 : (cold ? 4 : ++textIndex);
            SetFieldText(day.diary_text, QString::fromUtf8(kDiaryTexts[std::min(index, int(std::size(kDiaryTexts)) - 1)]));
        }
        days.push_back(day);
    }
    return days;
}

} // namespace

StagingResult WriteSampleUser(const QString &programDir, const QString &userDir)
{
    StagingResult result;
    // The rules read the staged reference tables and catalogues as the system folder.
    SetSettingsValue(SettingsScope::Machine, "SystemDir", programDir.toStdString());

    std::map<std::string, FoodEntry> foods;
    const auto foodBlock = AllocDbfRecordMem(FoodTableName());
    const auto exerciseBlock = AllocDbfRecordMem(ExerciseTableName());
    if (!foodBlock || !exerciseBlock) {
        result.problems.push_back("sample user: the staged catalogues cannot be read");
        return result;
    }
    // Each record starts with its flag byte, so the decoder gets the bytes after it and a length
    // shorter by one. Records that do not decode are passed over, and of two foods with the same
    // name emplace keeps the first.
    for (std::uint32_t r = 0; r < foodBlock->record_count; ++r)
        if (const auto food = DecodeFoodRecord(foodBlock->Record(r) + 1, foodBlock->record_length - 1u))
            foods.emplace(Cp932ToUtf8(food->name), *food);
    std::map<std::string, ExerciseEntry> exercises;
    for (std::uint32_t r = 0; r < exerciseBlock->record_count; ++r)
        if (const auto exercise = DecodeExerciseRecord(exerciseBlock->Record(r) + 1, exerciseBlock->record_length - 1u))
            exercises.emplace(Cp932ToUtf8(exercise->name), *exercise);

    const std::uint32_t number = 0;
    // The builder reports into result.problems directly, which is why the check after Days sees
    // the names it could not find. The basal standard is read from the staged table, so this also
    // relies on the system folder set above.
    SampleBuilder builder(std::move(foods), std::move(exercises), BasalMetabolicStandard(kSex, kAge), result.problems);
    const DiaryHeader header = builder.Header(number);
    const std::vector<DayRecord> days = builder.Days();
    // Nothing has been created on disk yet, so a menu name the catalogue lacks leaves no half-made
    // user folder.
    if (!result.problems.empty())
        return result;

    const std::vector<DbfField> fields{{"NO", 'C', 5, 0}, {Cp932Literal("氏名"), 'C', 30, 0}};
    DbfImage users(fields);
    RecordBuilder record(fields);
    // The number fills its five bytes as four spaces and a 0. The name takes eight bytes of CP932
    // and 22 spaces, which makes the 35 bytes AddRecord expects.
    record.RightAligned(std::to_string(number));
    record.Text(Cp(QStringLiteral("ぽこぽこ")));
    users.AddRecord(record.Data());

    const std::map<QString, QByteArray> files{
        {QStringLiteral("ﾕｰｻﾞ.DBF"), users.Encode(DataSetDate())},
        {QString::fromStdString(DiaryFileName(long(number))), EncodeDiaryFile(header, days)},
    };
    if (!QDir().mkpath(userDir)) {
        result.problems.push_back(userDir.toStdString() + ": the folder cannot be created");
        return result;
    }
    // A failed write ends the run with ok unset; a file written before it stays in place and is
    // listed in written.
    for (const auto &[name, bytes] : files) {
        if (!WriteFileAtomically(QDir(userDir).filePath(name), bytes)) {
            result.problems.push_back(QDir(userDir).filePath(name).toStdString() + ": cannot be written");
            return result;
        }
        result.written.push_back(name);
    }
    result.ok = true;
    return result;
}
