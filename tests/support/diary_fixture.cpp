/*
 * Fills diary records with fixed, easily checked values and writes the tables and diary files that
 * go with them. Meal, Exercise and Day make the parts that FullDay combines, while the table
 * writers go through DbfBuilder and store the result in the system folder of the given TestEnv.
 * Names and texts come in as UTF-8 and pass through Sj before they are stored; UserNames converts
 * them back.
 */
#include "support/diary_fixture.h"

#include <cstdio>

#include "support/dbf_fixture.h"
#include "support/test_env.h"
#include "platform/text.h"
#include "wellog/users/user_diary.h"

DiaryHeader SampleHeader(int userNumber, const char *nameUtf8)
{
    DiaryHeader h;
    h.user_number = userNumber;
    SetFieldBytes(h.user_name, Sj(nameUtf8));
    h.birth_year = 1980;
    h.birth_month = 5;
    h.birth_day = 3;
    h.age = 46;
    h.sex = 0;
    h.height_cm = 170.0;
    h.activity_level = 1;
    h.item_body_fat = h.item_temperature = h.item_condition = h.item_sleep = h.item_steps = h.item_meals =
        h.item_exercise = 1;
    h.start_year = 2026;
    h.start_month = 1;
    h.start_day = 1;
    h.end_year = 2026;
    h.end_month = 12;
    h.end_day = 31;
    // Counts both end days. Nothing derives it from the dates, so a test that moves the start or
    // end must set it too.
    h.period_days = 365;
    h.start_weight = 70.0;
    h.target_weight = 60.0;
    h.target_body_fat = 20.0;
    h.target_intake_kcal = 2000;
    h.target_exercise_kcal = 300;
    h.target_sleep_min = 480;
    h.target_steps = 8000;
    SetFieldBytes(h.message, Sj("がんばる"));
    return h;
}

DayRecord Day(const char *dateKey, double weight)
{
    DayRecord d;
    // Copies exactly eight characters without a terminator; a shorter key would be read past its
    // end.
    std::copy_n(dateKey, 8, d.date_key.begin());
    d.weight = weight;
    return d;
}

MealItem Meal(int category, int timeMin, const char *nameUtf8, int kcal)
{
    MealItem m;
    m.category = std::uint8_t(category);
    m.time_min = timeMin;
    SetFieldBytes(m.food_code, "12   ");
    SetFieldBytes(m.name, Sj(nameUtf8));
    m.kind = 1;
    m.portions = 1.0;
    m.kcal = kcal;
    // Equal to kcal because the item is one portion; a test that changes portions has to adjust
    // one of them itself.
    m.base_kcal = kcal;
    return m;
}

ExerciseItem Exercise(const char *code, const char *nameUtf8, int start, int minutes, int kcal)
{
    ExerciseItem e;
    SetFieldBytes(e.exercise_code, code);
    SetFieldBytes(e.name, Sj(nameUtf8));
    e.start_min = start;
    // Start 600 with 30 minutes ends at 630. The sum is not wrapped at the end of a day.
    e.end_min = start + minutes;
    e.duration_min = minutes;
    e.kcal = kcal;
    return e;
}

void WriteUserTable(const TestEnv &env, const std::vector<std::pair<int, std::string>> &users)
{
    DbfBuilder table({{"NO", 5}, {Sj("氏名"), 30}});
    for (const auto &[number, name] : users) {
        char text[16];
        // Right-aligned, so 1 is stored as "    1", unlike the exercise codes, which the builder
        // pads on the right.
        std::snprintf(text, sizeof text, "%5d", number);
        table.Add({text, Sj(name.c_str())});
    }
    env.WriteFile(QStringLiteral("ﾕｰｻﾞ.DBF"), table.Build());
}

std::vector<std::string> UserNames()
{
    std::vector<std::string> names;
    // A table that cannot be read gives an empty list, just like a table without users.
    for (const UserEntry &u : ReadUserTable().value_or(std::vector<UserEntry>{}))
        names.push_back(std::to_string(u.number) + ":" + Cp932ToUtf8(u.name));
    return names;
}

void WriteDiary(const TestEnv &env, const DiaryHeader &header, const std::vector<DayRecord> &days)
{
    // The name comes from the header, so user 1 gets "1.DAT" and a second diary with the same
    // number replaces the first.
    env.WriteFile(QStringLiteral("%1.DAT").arg(header.user_number), EncodeDiaryFile(header, days));
}

void WriteReferenceTables(const TestEnv &env)
{
    DbfBuilder basal({{Sj("性別"), 1}, {Sj("年齢区分"), 2}, {Sj("年齢"), 10}, {Sj("基準値"), 4}});
    for (int sex = 0; sex < 2; ++sex) {
        for (int band = 0; band < 10; ++band)
            basal.Add({std::to_string(sex), std::to_string(band), "band" + std::to_string(band), sex == 0 ? "22.3" : "21.7"});
    }
    env.WriteFile(QStringLiteral("基礎代謝.DBF"), basal.Build());

    DbfBuilder energy({{"LV", 1}, {"SEX", 1}, {"AGE", 3}, {"KCAL", 6}});
    for (int level = 0; level < 4; ++level) {
        for (int sex = 0; sex < 2; ++sex) {
            // Each combination of level and sex gets its own value: level 2 with sex 1 gives 2000
            // + 200 - 300 = 1900 here and 1700 in the row for 200. The ages are padded on the left
            // to fill three characters.
            energy.Add({std::to_string(level), std::to_string(sex), " 30", std::to_string(2000 + 100 * level - 300 * sex)});
            energy.Add({std::to_string(level), std::to_string(sex), "200", std::to_string(1800 + 100 * level - 300 * sex)});
        }
    }
    env.WriteFile(QStringLiteral("日本所要.DBF"), energy.Build());
}

void WriteExerciseCatalogue(const TestEnv &env)
{
    DbfBuilder table({{"NO", 5}, {Sj("分類"), 20}, {Sj("運動種目"), 60}, {"RMR", 5}});
    table.Add({"1", Sj("歩く"), Sj("散歩"), "3.0"})
        .Add({"2", Sj("休む"), Sj("睡眠（夜）"), "0.0"})
        .Add({"3", Sj("走る"), Sj("ジョギング"), "6.0"});
    env.WriteFile(QStringLiteral("運動種目.DBF"), table.Build());
}

DayRecord FullDay()
{
    DayRecord d = Day("20261215", 65.2);
    d.body_fat = 21.5;
    d.temperature = 36.4;
    d.condition = 3;
    d.sleep_min = 450;
    d.steps = 8000;
    d.meal_count = 3;
    d.meals[0] = Meal(0, 420, "ごはん", 252);
    // Replaces the name Meal has just set: six bytes of text and 44 spaces make 50 bytes.
    SetFieldBytes(d.meals[0].name, Sj("ごはん") + std::string(44, ' '));  // stored space padded
    d.meals[1] = Meal(0, 425, "味噌汁", 40);
    d.meals[2] = Meal(2, 1140, "焼き魚", 180);
    SetFieldBytes(d.meals[2].memo, Sj("塩少なめ"));
    // The totals are written by hand and must follow the meals above: 252 + 40 = 292 for category
    // 0, 180 for category 2, together 472.
    d.kcal_breakfast = 292;
    d.kcal_dinner = 180;
    d.intake_kcal = 472;
    d.exercise_count = 1;
    d.exercises[0] = Exercise("1", "散歩", 600, 30, 95);
    d.exercise_kcal = 95;
    SetFieldBytes(d.diary_text, Sj("よく歩いた"));
    return d;
}
