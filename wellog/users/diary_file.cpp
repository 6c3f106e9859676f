#include "wellog/users/diary_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include <QtEndian>

#include "platform/memory.h"
#include "platform/text.h"
#include "wellog/users/diary_checks.h"

namespace {

// Files are read and written this many days at a time: about 490 KB, which stays in the
// processor's cache between the file and the days in memory.
constexpr std::size_t kDaysPerPiece = 32;

// Sequential little-endian field access over a record's bytes.
class FieldReader
{
public:
    explicit FieldReader(const std::uint8_t *bytes) : m_p(bytes) {}
    template <typename T>
    void operator()(T &value)
    {
        if constexpr (std::is_same_v<T, double>) {
            const quint64 bits = qFromLittleEndian<quint64>(m_p);
            std::memcpy(&value, &bits, sizeof value);
        } else if constexpr (sizeof(T) == 1) {
            std::memcpy(&value, m_p, 1);
        } else {
            value = qFromLittleEndian<T>(m_p);
        }
        m_p += sizeof(T);
    }
    template <std::size_t N>
    void operator()(std::array<char, N> &field)
    {
        std::memcpy(field.data(), m_p, N);
        m_p += N;
    }
    void Skip(std::size_t n) { m_p += n; }
    const std::uint8_t *Position() const { return m_p; }

private:
    const std::uint8_t *m_p;
};

class FieldWriter
{
public:
    explicit FieldWriter(std::uint8_t *bytes) : m_p(bytes) {}
    template <typename T>
    void operator()(const T &value)
    {
        if constexpr (std::is_same_v<T, double>) {
            quint64 bits;
            std::memcpy(&bits, &value, sizeof bits);
            qToLittleEndian<quint64>(bits, m_p);
        } else if constexpr (sizeof(T) == 1) {
            std::memcpy(m_p, &value, 1);
        } else {
            qToLittleEndian<T>(value, m_p);
        }
        m_p += sizeof(T);
    }
    template <std::size_t N>
    void operator()(const std::array<char, N> &field)
    {
        std::memcpy(m_p, field.data(), N);
        m_p += N;
    }
    void Zero(std::size_t n)
    {
        std::memset(m_p, 0, n);
        m_p += n;
    }
    void Skip(std::size_t n) { m_p += n; }
    std::uint8_t *Position() const { return m_p; }

private:
    std::uint8_t *m_p;
};

template <std::size_t N>
bool Terminated(const std::array<char, N> &field)
{
    return std::memchr(field.data(), 0, N) != nullptr;
}

// Ends an unterminated text inside its width, never in the middle of a double-byte character.
template <std::size_t N>
bool Terminate(std::array<char, N> &field)
{
    if (Terminated(field))
        return false;
    const std::size_t keep = Cp932FitLength(std::string_view(field.data(), N - 1), N - 1);
    std::fill(field.begin() + keep, field.end(), '\0');
    return true;
}

std::string Describe(const char *what, long long a, long long b = 0)
{
    std::string text(what);
    auto replace = [&text](const char *marker, long long value) {
        const auto at = text.find(marker);
        if (at != std::string::npos)
            text.replace(at, 2, std::to_string(value));
    };
    replace("%1", a);
    replace("%2", b);
    return text;
}

// "<where> held values out of range (weight, mascot), which were reset".
std::string OutOfRange(const char *where, const std::vector<std::string> &fields)
{
    std::string names;
    for (const std::string &field : fields)
        names += (names.empty() ? "" : ", ") + field;
    return std::string(where) + " held values out of range (" + names + "), which were reset";
}

} // namespace

void MealItem::Read(const std::uint8_t *bytes)
{
    MealItem &m = *this;
    FieldReader r(bytes);
    r(m.category);
    r(m.time_min);
    r(m.food_code);
    r(m.name);
    r(m.unit_text);
    r(m.kind);
    r.Skip(1);
    r(m.portions);
    r(m.kcal);
    r(m.base_kcal);
    r(m.grams);
    r(m.memo);
}

void MealItem::Encode(std::uint8_t *bytes) const
{
    FieldWriter w(bytes);
    w(category);
    w(time_min);
    w(food_code);
    w(name);
    w(unit_text);
    w(kind);
    w.Zero(1);
    w(portions);
    w(kcal);
    w(base_kcal);
    w(grams);
    w(memo);
}

void ExerciseItem::Read(const std::uint8_t *bytes)
{
    ExerciseItem &e = *this;
    FieldReader r(bytes);
    r(e.manual_kcal);
    r(e.link_times);
    r(e.exercise_code);
    r(e.name);
    r(e.start_min);
    r(e.end_min);
    r(e.duration_min);
    r(e.kcal);
    r(e.memo);
}

void ExerciseItem::Encode(std::uint8_t *bytes) const
{
    FieldWriter w(bytes);
    w(manual_kcal);
    w(link_times);
    w(exercise_code);
    w(name);
    w(start_min);
    w(end_min);
    w(duration_min);
    w(kcal);
    w(memo);
}

DayRecord DayRecord::Decode(const std::uint8_t *bytes)
{
    DayRecord d;
    d.Read(bytes);
    return d;
}

void DayRecord::Read(const std::uint8_t *bytes)
{
    DayRecord &d = *this;
    FieldReader r(bytes);
    r(d.date_key);
    r(d.weight);
    r.Skip(8);
    r(d.body_fat);
    r(d.temperature);
    r(d.condition);
    r(d.sleep_min);
    r(d.steps);
    r(d.meal_count);
    for (MealItem &m : d.meals) {
        m.Read(r.Position());
        r.Skip(MealItem::kSize);
    }
    r(d.kcal_breakfast);
    r(d.kcal_lunch);
    r(d.kcal_dinner);
    r(d.kcal_snack);
    r(d.intake_kcal);
    r(d.exercise_count);
    for (ExerciseItem &e : d.exercises) {
        e.Read(r.Position());
        r.Skip(ExerciseItem::kSize);
    }
    r(d.exercise_kcal);
    r(d.diary_text);
}

void DayRecord::Encode(std::uint8_t *bytes) const
{
    FieldWriter w(bytes);
    w(date_key);
    w(weight);
    w.Zero(8);
    w(body_fat);
    w(temperature);
    w(condition);
    w(sleep_min);
    w(steps);
    w(meal_count);
    for (const MealItem &m : meals) {
        m.Encode(w.Position());
        w.Skip(MealItem::kSize);
    }
    w(kcal_breakfast);
    w(kcal_lunch);
    w(kcal_dinner);
    w(kcal_snack);
    w(intake_kcal);
    w(exercise_count);
    for (const ExerciseItem &e : exercises) {
        e.Encode(w.Position());
        w.Skip(ExerciseItem::kSize);
    }
    w(exercise_kcal);
    w(diary_text);
}

void DayRecord::SetDateKey(int year, int month, int day)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
    std::memcpy(date_key.data(), text, 8);
}

int DayRecord::MealCount() const
{
    return std::clamp(meal_count, 0, kMaxDayItems);
}

int DayRecord::ExerciseCount() const
{
    return std::clamp(exercise_count, 0, kMaxDayItems);
}

DiaryHeader DiaryHeader::Decode(const std::uint8_t *bytes)
{
    DiaryHeader h;
    FieldReader r(bytes);
    r(h.format_mark);
    r(h.user_number);
    r(h.user_name);
    r(h.birth_year);
    r(h.birth_month);
    r(h.birth_day);
    r(h.age);
    r(h.sex);
    r(h.height_cm);
    r(h.activity_level);
    r(h.password);
    r(h.mascot);
    r(h.item_body_fat);
    r(h.item_temperature);
    r(h.item_condition);
    r(h.item_sleep);
    r(h.item_steps);
    r(h.item_meals);
    r(h.item_exercise);
    r(h.start_year);
    r(h.start_month);
    r(h.start_day);
    r(h.end_year);
    r(h.end_month);
    r(h.end_day);
    r(h.period_days);
    r(h.plan_loss_choice);
    r(h.plan_period_choice);
    r(h.start_weight);
    r(h.target_weight);
    r(h.target_body_fat);
    r(h.target_intake_kcal);
    r(h.target_exercise_kcal);
    r(h.target_sleep_min);
    r(h.target_steps);
    r(h.message);
    r(h.day_count);
    r(h.open_count);
    r(h.initial_weight);
    // advice_stage holds 0..3; the upper half of its four bytes is the reserved word that
    // is always written as 0.
    r(h.advice_stage);
    r(h.diet_end_shown);
    return h;
}

void DiaryHeader::Encode(std::uint8_t *bytes) const
{
    FieldWriter w(bytes);
    w(format_mark);
    w(user_number);
    w(user_name);
    w(birth_year);
    w(birth_month);
    w(birth_day);
    w(age);
    w(sex);
    w(height_cm);
    w(activity_level);
    w(password);
    w(mascot);
    w(item_body_fat);
    w(item_temperature);
    w(item_condition);
    w(item_sleep);
    w(item_steps);
    w(item_meals);
    w(item_exercise);
    w(start_year);
    w(start_month);
    w(start_day);
    w(end_year);
    w(end_month);
    w(end_day);
    w(period_days);
    w(plan_loss_choice);
    w(plan_period_choice);
    w(start_weight);
    w(target_weight);
    w(target_body_fat);
    w(target_intake_kcal);
    w(target_exercise_kcal);
    w(target_sleep_min);
    w(target_steps);
    w(message);
    w(day_count);
    w(open_count);
    w(initial_weight);
    w(advice_stage);
    w(diet_end_shown);
}

bool DiaryHeader::ItemEnabled(int item) const
{
    switch (item) {
    case 1:
    case 9: return true;
    case 2: return item_body_fat != 0;
    case 3: return item_temperature != 0;
    case 4: return item_condition != 0;
    case 5: return item_sleep != 0;
    case 6: return item_steps != 0;
    case 7: return item_meals != 0;
    case 8: return item_exercise != 0;
    default: return false;
    }
}

QString FieldToText(const char *field, std::size_t width)
{
    return FromCp932Field(field, width);
}

void TextToField(const QString &text, char *field, std::size_t width)
{
    ToCp932Field(text, field, width);
}

void SetFieldBytes(char *field, std::size_t width, std::string_view cp932)
{
    if (width == 0)
        return;
    const std::size_t n = Cp932FitLength(cp932.substr(0, std::min(cp932.size(), width - 1)), width - 1);
    std::memcpy(field, cp932.data(), n);
    std::memset(field + n, 0, width - n);
}

std::string DiaryFileName(long userNumber)
{
    return std::to_string(userNumber) + ".DAT";
}

DiaryFileContent DecodeDiaryFile(const QByteArray &bytes)
{
    return DecodeDiaryFile(reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size()));
}

DiaryFileContent DecodeDiaryFile(const std::uint8_t *data, std::size_t size)
{
    std::size_t offset = 0;
    return DecodeDiaryFile(size, [data, &offset](std::size_t count) {
        const std::uint8_t *bytes = data + offset;
        offset += count;
        return bytes;
    });
}

DiaryFileContent DecodeDiaryFile(std::size_t size, const std::function<const std::uint8_t *(std::size_t count)> &next)
{
    DiaryFileContent content;
    if (size == 0) {
        content.problems.push_back("the file is empty");
        return content;
    }
    auto unreadable = [] {
        DiaryFileContent failed;
        failed.problems.push_back("the file could not be read");
        return failed;
    };
    const std::uint8_t *data = next(std::min(size, DiaryHeader::kSize));
    if (!data)
        return unreadable();
    if (data[0] == 'A') {
        content.status = DiaryFileContent::Status::OldFormat;
        return content;
    }
    if (data[0] != 'B') {
        content.problems.push_back("the file is not a diary file (no format mark)");
        return content;
    }
    if (size < DiaryHeader::kSize) {
        content.problems.push_back(Describe("the file is shorter than a diary header (%1 bytes)", static_cast<long long>(size)));
        return content;
    }
    content.status = DiaryFileContent::Status::Sound;
    content.header = DiaryHeader::Decode(data);
    DiaryHeader &h = content.header;
    auto problem = [&content](std::string text) {
        content.status = DiaryFileContent::Status::Damaged;
        content.problems.push_back(std::move(text));
    };
    if (Terminate(h.user_name) | Terminate(h.password) | Terminate(h.message))
        problem("a text of the header has no terminator");
    if (std::vector<std::string> fields; !RepairHeaderValues(h, fields))
        problem(OutOfRange("the header", fields));

    const std::size_t present = (size - DiaryHeader::kSize) / DayRecord::kSize;
    const std::size_t counted = h.day_count;
    if (counted > present)
        problem(Describe("the header counts %1 days but the file holds %2", static_cast<long long>(counted), static_cast<long long>(present)));
    else if (size != DiaryHeader::kSize + counted * DayRecord::kSize)
        problem(Describe("the file has %1 bytes beyond its %2 days",
                         static_cast<long long>(size - DiaryHeader::kSize - counted * DayRecord::kSize), static_cast<long long>(counted)));
    const std::size_t readable = std::min(counted, present);
    // Room for a month of new days, so that storing today's day after a load does not move
    // the whole block (a ten-year diary fills about 60 MB of fresh memory, page by page).
    content.days.reserve(readable + 31);
    AdviseLargeBlock(content.days.data(), content.days.capacity() * sizeof(DayRecord));

    int badDates = 0, badCounts = 0, badTexts = 0, badValues = 0;
    std::vector<std::string> badFields;
    for (std::size_t first = 0; first < readable; first += kDaysPerPiece) {
        const std::size_t count = std::min(kDaysPerPiece, readable - first);
        const std::uint8_t *piece = next(count * DayRecord::kSize);
        if (!piece)
            return unreadable();
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint8_t *record = piece + i * DayRecord::kSize;
            if (!IsDiaryDateKey(std::string_view(reinterpret_cast<const char *>(record), 8))) {
                ++badDates;
                continue;
            }
            DayRecord &day = content.days.emplace_back();
            day.Read(record);
            if (day.meal_count != day.MealCount() || day.exercise_count != day.ExerciseCount()) {
                ++badCounts;
                day.meal_count = day.MealCount();
                day.exercise_count = day.ExerciseCount();
            }
            bool unterminated = Terminate(day.diary_text);
            for (int m = 0; m < day.meal_count; ++m) {
                MealItem &item = day.meals[std::size_t(m)];
                unterminated |= Terminate(item.food_code) | Terminate(item.name) | Terminate(item.unit_text) | Terminate(item.memo);
            }
            for (int e = 0; e < day.exercise_count; ++e) {
                ExerciseItem &item = day.exercises[std::size_t(e)];
                unterminated |= Terminate(item.exercise_code) | Terminate(item.name) | Terminate(item.memo);
            }
            badTexts += unterminated ? 1 : 0;
            badValues += RepairDayValues(day, badFields) ? 0 : 1;
        }
    }
    if (badDates)
        problem(Describe("%1 day records have no valid date and were left out", badDates));
    if (badCounts)
        problem(Describe("%1 day records count more than 50 or fewer than 0 items", badCounts));
    if (badTexts)
        problem(Describe("%1 day records have a text without terminator", badTexts));
    if (badValues)
        problem(OutOfRange(Describe("%1 day records", badValues).c_str(), badFields));

    auto earlier = [](const DayRecord &a, const DayRecord &b) { return a.DateKey() < b.DateKey(); };
    auto same = [](const DayRecord &a, const DayRecord &b) { return a.DateKey() == b.DateKey(); };
    if (!std::is_sorted(content.days.begin(), content.days.end(), earlier)
        || std::adjacent_find(content.days.begin(), content.days.end(), same) != content.days.end()) {
        std::stable_sort(content.days.begin(), content.days.end(), earlier);
        const auto before = content.days.size();
        content.days.erase(std::unique(content.days.begin(), content.days.end(), same), content.days.end());
        problem(Describe("the days are not in date order (%1 repeated dates left out)",
                         static_cast<long long>(before - content.days.size())));
    }
    h.day_count = std::uint32_t(content.days.size());
    return content;
}

QByteArray EncodeDiaryFile(const DiaryHeader &header, const std::vector<DayRecord> &days)
{
    QByteArray bytes(qsizetype(DiaryHeader::kSize + days.size() * DayRecord::kSize), Qt::Uninitialized);
    auto *out = reinterpret_cast<std::uint8_t *>(bytes.data());
    DiaryHeader h = header;
    h.day_count = std::uint32_t(days.size());
    h.Encode(out);
    out += DiaryHeader::kSize;
    for (const DayRecord &day : days) {
        day.Encode(out);
        out += DayRecord::kSize;
    }
    return bytes;
}

bool EncodeDiaryFile(const DiaryHeader &header, const std::vector<DayRecord> &days,
                     const std::function<bool(const char *bytes, std::size_t size)> &sink)
{
    std::vector<std::uint8_t> piece(std::max(DiaryHeader::kSize, kDaysPerPiece * DayRecord::kSize));
    DiaryHeader h = header;
    h.day_count = std::uint32_t(days.size());
    h.Encode(piece.data());
    if (!sink(reinterpret_cast<const char *>(piece.data()), DiaryHeader::kSize))
        return false;
    for (std::size_t first = 0; first < days.size(); first += kDaysPerPiece) {
        const std::size_t count = std::min(kDaysPerPiece, days.size() - first);
        for (std::size_t i = 0; i < count; ++i)
            days[first + i].Encode(piece.data() + i * DayRecord::kSize);
        if (!sink(reinterpret_cast<const char *>(piece.data()), count * DayRecord::kSize))
            return false;
    }
    return true;
}
