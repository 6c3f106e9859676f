#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <QByteArray>
#include <QString>

// The diary file of a user: a 251-byte header followed by one 15282-byte record per day,
// little-endian and packed. Records are decoded and encoded field by field; text fields
// keep their raw CP932 bytes so that a file read and written again is byte-identical.

struct MealItem
{
    static constexpr std::size_t kSize = 158;
    std::uint8_t category = 0;  // 0 breakfast, 1 lunch, 2 dinner, 3 snack
    std::int32_t time_min = 0;
    std::array<char, 6> food_code{};
    std::array<char, 51> name{};
    std::array<char, 29> unit_text{};
    std::uint8_t kind = 0;  // 1 dish or food, 2 food material, 3 hand-written dish
    double portions = 0.0;
    std::int32_t kcal = 0;
    std::int32_t base_kcal = 0;
    double grams = 0.0;
    std::array<char, 41> memo{};

    // Decodes into this item, in place in its day.
    void Read(const std::uint8_t *bytes);
    void Encode(std::uint8_t *bytes) const;
};

struct ExerciseItem
{
    static constexpr std::size_t kSize = 126;
    std::uint8_t manual_kcal = 0;
    std::uint8_t link_times = 0;
    std::array<char, 6> exercise_code{};
    std::array<char, 61> name{};
    std::int32_t start_min = 0;
    std::int32_t end_min = 0;
    std::int32_t duration_min = 0;
    std::int32_t kcal = 0;
    std::array<char, 41> memo{};

    void Read(const std::uint8_t *bytes);
    void Encode(std::uint8_t *bytes) const;
};

constexpr int kMaxDayItems = 50;

// The items of a day as the header switches them on and as they are copied, printed and
// written to the blog, numbered 1..9; weight and diary are always recorded.
enum class RecordItem : int { Weight = 1, BodyFat, Temperature, Condition, Sleep, Steps, Meals, Exercises, Diary };
constexpr int kRecordItemCount = 9;
constexpr RecordItem kRecordItems[kRecordItemCount] = {
    RecordItem::Weight, RecordItem::BodyFat, RecordItem::Temperature, RecordItem::Condition, RecordItem::Sleep,
    RecordItem::Steps,  RecordItem::Meals,   RecordItem::Exercises,   RecordItem::Diary};

struct DayRecord
{
    static constexpr std::size_t kSize = 15282;
    std::array<char, 8> date_key{};  // "YYYYMMDD", no terminator
    double weight = 0.0;
    double body_fat = 0.0;
    double temperature = 0.0;
    std::uint8_t condition = 0;  // 0 not set, 1 good .. 5 bad, 6 a cold
    std::int32_t sleep_min = 0;
    std::int32_t steps = 0;
    std::int32_t meal_count = 0;
    std::array<MealItem, kMaxDayItems> meals{};
    std::int32_t kcal_breakfast = 0;
    std::int32_t kcal_lunch = 0;
    std::int32_t kcal_dinner = 0;
    std::int32_t kcal_snack = 0;
    std::int32_t intake_kcal = 0;
    std::int32_t exercise_count = 0;
    std::array<ExerciseItem, kMaxDayItems> exercises{};
    std::int32_t exercise_kcal = 0;
    std::array<char, 1001> diary_text{};

    static DayRecord Decode(const std::uint8_t *bytes);
    // Decodes into this record (no 15 kB temporary for each day of a long diary).
    void Read(const std::uint8_t *bytes);
    void Encode(std::uint8_t *bytes) const;

    std::string_view DateKey() const { return {date_key.data(), date_key.size()}; }
    void SetDateKey(int year, int month, int day);
    // The item counts limited to 0..50, so that a loop over them never leaves the arrays.
    int MealCount() const;
    int ExerciseCount() const;
};

struct DiaryHeader
{
    static constexpr std::size_t kSize = 251;
    char format_mark = 'B';
    std::int32_t user_number = 0;
    std::array<char, 31> user_name{};
    std::int32_t birth_year = 0;
    std::int32_t birth_month = 0;
    std::int32_t birth_day = 0;
    std::int32_t age = 0;
    std::uint8_t sex = 0;  // 0 male, 1 female
    double height_cm = 0.0;
    std::uint8_t activity_level = 0;
    std::array<char, 9> password{};
    std::uint8_t mascot = 0;
    std::uint8_t item_body_fat = 0;
    std::uint8_t item_temperature = 0;
    std::uint8_t item_condition = 0;
    std::uint8_t item_sleep = 0;
    std::uint8_t item_steps = 0;
    std::uint8_t item_meals = 0;
    std::uint8_t item_exercise = 0;
    std::int32_t start_year = 0;
    std::int32_t start_month = 0;
    std::int32_t start_day = 0;
    std::int32_t end_year = 0;
    std::int32_t end_month = 0;
    std::int32_t end_day = 0;
    std::int32_t period_days = 0;
    std::uint8_t plan_loss_choice = 0;
    std::uint8_t plan_period_choice = 0;
    double start_weight = 0.0;
    double target_weight = 0.0;
    double target_body_fat = 0.0;
    std::int32_t target_intake_kcal = 0;
    std::int32_t target_exercise_kcal = 0;
    std::int32_t target_sleep_min = 0;
    std::int32_t target_steps = 0;
    std::array<char, 81> message{};
    std::uint32_t day_count = 0;
    std::int32_t open_count = 0;
    double initial_weight = 0.0;
    std::int32_t advice_stage = 0;
    std::uint8_t diet_end_shown = 0;

    static DiaryHeader Decode(const std::uint8_t *bytes);
    void Encode(std::uint8_t *bytes) const;

    bool ItemEnabled(RecordItem item) const;
};

// Texts of fixed-width fields: CP932 bytes up to the first NUL.
QString FieldToText(const char *field, std::size_t width);
void TextToField(const QString &text, char *field, std::size_t width);
// Stores at most width - 1 bytes without splitting a double-byte character, zero-filled.
void SetFieldBytes(char *field, std::size_t width, std::string_view cp932);
template <std::size_t N>
std::string_view FieldBytes(const std::array<char, N> &field)
{
    std::size_t n = 0;
    while (n < N && field[n] != '\0')
        ++n;
    return {field.data(), n};
}
template <std::size_t N>
QString FieldText(const std::array<char, N> &field)
{
    return FieldToText(field.data(), N);
}
template <std::size_t N>
void SetFieldText(std::array<char, N> &field, const QString &text)
{
    TextToField(text, field.data(), N);
}
template <std::size_t N>
void SetFieldBytes(std::array<char, N> &field, std::string_view cp932)
{
    SetFieldBytes(field.data(), N, cp932);
}

// The name of a user's diary file, "%ld.DAT".
std::string DiaryFileName(long userNumber);

// What a diary file holds, read without trusting it. Problems found are listed in
// readable sentences (UTF-8); `days` holds every record that could be read and, where a
// field was out of its bounds, repaired (counts limited to 0..50, texts terminated,
// records with an invalid date dropped, order restored).
struct DiaryFileContent
{
    enum class Status { Sound, Damaged, Unreadable, OldFormat };
    Status status = Status::Unreadable;
    DiaryHeader header;
    std::vector<DayRecord> days;
    std::vector<std::string> problems;
};

DiaryFileContent DecodeDiaryFile(const std::uint8_t *data, std::size_t size);
// The same reading of a file of size bytes taken in order, a few hundred kilobytes at a
// time, so a large diary is never held whole in memory: next(count) gives the following
// count bytes (valid until its next call), or nullptr when they cannot be read, which
// makes the content Unreadable.
DiaryFileContent DecodeDiaryFile(std::size_t size, const std::function<const std::uint8_t *(std::size_t count)> &next);
DiaryFileContent DecodeDiaryFile(const QByteArray &bytes);
// The whole file: the header with day_count set to the number of days, then the days.
QByteArray EncodeDiaryFile(const DiaryHeader &header, const std::vector<DayRecord> &days);
// The same bytes handed to sink piece by piece (a few hundred kilobytes at a time), so a
// large diary is written without building it whole in memory. False when sink fails.
bool EncodeDiaryFile(const DiaryHeader &header, const std::vector<DayRecord> &days,
                     const std::function<bool(const char *bytes, std::size_t size)> &sink);
