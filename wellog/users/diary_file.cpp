/*
 * Converts diaries between packed little-endian file bytes and records in memory, and repairs
 * damaged values while reading. One field list per record type, run with a reader, a writer or a
 * byte counter, sets the file order for both directions. The two DecodeDiaryFile overloads that
 * take bytes lead to the one that pulls pieces from a callback: header first, then the days in
 * file order, with each kind of damage noted in problems. Encoding runs the lists the other way
 * and takes the day count from the list of days, not from the header it is given.
 */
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
    // The pointer is borrowed and no end is kept, so the caller must supply a whole record of
    // kSize bytes.
    explicit FieldReader(const std::uint8_t *bytes) : m_p(bytes) {}
    template <typename T>
    void operator()(T &value)
    {
        if constexpr (std::is_same_v<T, double>) {
            // A double goes through an integer of the same width so that its byte order can be
            // converted; memcpy then moves the bits unchanged.
            const quint64 bits = qFromLittleEndian<quint64>(m_p);
            std::memcpy(&value, &bits, sizeof value);
        } else if constexpr (sizeof(T) == 1) {
            std::memcpy(&value, m_p, 1);
        } else {
            value = qFromLittleEndian<T>(m_p);
        }
        m_p += sizeof(T);
    }
    // Overload resolution prefers this form for texts, as it is more specialized than the plain T.
    // Texts are copied whole, including whatever follows their terminator.
    template <std::size_t N>
    void operator()(std::array<char, N> &field)
    {
        std::memcpy(field.data(), m_p, N);
        m_p += N;
    }
    // Reserved bytes are passed over.
    void Pad(std::size_t n) { m_p += n; }

private:
    const std::uint8_t *m_p;
};

// Counterpart of FieldReader: both must advance by the same number of bytes for each field, or the
// fields after it would shift.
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
    // Reserved bytes are written as zeros.
    void Pad(std::size_t n)
    {
        // The target may be uninitialized memory or still hold an earlier piece, so skipping these
        // bytes would put leftovers into the file.
        std::memset(m_p, 0, n);
        m_p += n;
    }

private:
    std::uint8_t *m_p;
};

// Counts the bytes of a field list, to check it against a record's size.
class FieldSize
{
public:
    template <typename T>
    constexpr void operator()(const T &)
    {
        m_n += sizeof(T);
    }
    constexpr void Pad(std::size_t n) { m_n += n; }
    constexpr std::size_t Bytes() const { return m_n; }

private:
    std::size_t m_n = 0;
};

// The fields of each record in file order, little-endian and packed. The one list serves
// decoding (a FieldReader over a record) and encoding (a FieldWriter, a const record).
template <typename Meal, typename Visit>
constexpr void MealFields(Meal &m, Visit &v)
{
    // The order of these calls is the file format. Moving, adding or resizing a field makes
    // existing diaries unreadable.
    v(m.category);
    v(m.time_min);
    v(m.food_code);
    v(m.name);
    v(m.unit_text);
    v(m.kind);
    v.Pad(1);
    v(m.portions);
    v(m.kcal);
    v(m.base_kcal);
    v(m.grams);
    v(m.memo);
}

template <typename Exercise, typename Visit>
constexpr void ExerciseFields(Exercise &e, Visit &v)
{
    v(e.manual_kcal);
    v(e.link_times);
    v(e.exercise_code);
    v(e.name);
    v(e.start_min);
    v(e.end_min);
    v(e.duration_min);
    v(e.kcal);
    v(e.memo);
}

// The date key has to stay first: DecodeDiaryFile checks the first 8 bytes of a raw record as a
// date before it decodes the rest.
template <typename Day, typename Visit>
constexpr void DayFields(Day &d, Visit &v)
{
    v(d.date_key);
    v(d.weight);
    v.Pad(8);
    v(d.body_fat);
    v(d.temperature);
    v(d.condition);
    v(d.sleep_min);
    v(d.steps);
    v(d.meal_count);
    // All slots are visited, not just the counted ones, which gives each day the same size and
    // lets a day be found by multiplying its index by kSize.
    for (auto &m : d.meals)
        MealFields(m, v);
    v(d.kcal_breakfast);
    v(d.kcal_lunch);
    v(d.kcal_dinner);
    v(d.kcal_snack);
    v(d.intake_kcal);
    v(d.exercise_count);
    for (auto &e : d.exercises)
        ExerciseFields(e, v);
    v(d.exercise_kcal);
    v(d.diary_text);
}

template <typename Header, typename Visit>
constexpr void HeaderFields(Header &h, Visit &v)
{
    // The mark must remain the first byte, since the format of a file is decided from it before
    // anything else is decoded.
    v(h.format_mark);
    v(h.user_number);
    v(h.user_name);
    v(h.birth_year);
    v(h.birth_month);
    v(h.birth_day);
    v(h.age);
    v(h.sex);
    v(h.height_cm);
    v(h.activity_level);
    v(h.password);
    v(h.mascot);
    v(h.item_body_fat);
    v(h.item_temperature);
    v(h.item_condition);
    v(h.item_sleep);
    v(h.item_steps);
    v(h.item_meals);
    v(h.item_exercise);
    v(h.start_year);
    v(h.start_month);
    v(h.start_day);
    v(h.end_year);
    v(h.end_month);
    v(h.end_day);
    v(h.period_days);
    v(h.plan_loss_choice);
    v(h.plan_period_choice);
    v(h.start_weight);
    v(h.target_weight);
    v(h.target_body_fat);
    v(h.target_intake_kcal);
    v(h.target_exercise_kcal);
    v(h.target_sleep_min);
    v(h.target_steps);
    v(h.message);
    v(h.day_count);
    v(h.open_count);
    v(h.initial_weight);
    // advice_stage holds 0..3; the upper half of its four bytes is the reserved word that
    // is always written as 0.
    v(h.advice_stage);
    v(h.diet_end_shown);
}

// Runs a field list at compile time over an empty record and returns the bytes it covers, reserved
// ones included.
template <typename Record, typename List>
constexpr std::size_t ListedBytes(List list)
{
    const Record record{};
    FieldSize size;
    list(record, size);
    return size.Bytes();
}

// These stop the build when a list and its kSize disagree, for example after a forgotten field.
// Two swapped fields of equal size still add up to the same total and are not noticed here.
static_assert(ListedBytes<MealItem>([](auto &r, auto &v) { MealFields(r, v); }) == MealItem::kSize);
static_assert(ListedBytes<ExerciseItem>([](auto &r, auto &v) { ExerciseFields(r, v); }) == ExerciseItem::kSize);
static_assert(ListedBytes<DayRecord>([](auto &r, auto &v) { DayFields(r, v); }) == DayRecord::kSize);
static_assert(ListedBytes<DiaryHeader>([](auto &r, auto &v) { HeaderFields(r, v); }) == DiaryHeader::kSize);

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
    // One byte is held back for the terminator: a full 31-byte field keeps at most 30 bytes, or 29
    // when the 30th would be the first half of a double-byte character.
    const std::size_t keep = Cp932FitLength(std::string_view(field.data(), N - 1), N - 1);
    std::fill(field.begin() + keep, field.end(), '\0');
    return true;
}

// Fills the first %1 with a and the first %2 with b; a marker that is absent is ignored, so b can
// be left out. With a = 3, "%1 day records" becomes "3 day records".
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
    FieldReader r(bytes);
    MealFields(*this, r);
}

// Being const, this passes a const record to the same list that Read uses, which is why the lists
// take the record type as a template parameter.
void MealItem::Encode(std::uint8_t *bytes) const
{
    FieldWriter w(bytes);
    MealFields(*this, w);
}

void ExerciseItem::Read(const std::uint8_t *bytes)
{
    FieldReader r(bytes);
    ExerciseFields(*this, r);
}

void ExerciseItem::Encode(std::uint8_t *bytes) const
{
    FieldWriter w(bytes);
    ExerciseFields(*this, w);
}

DayRecord DayRecord::Decode(const std::uint8_t *bytes)
{
    DayRecord d;
    d.Read(bytes);
    return d;
}

void DayRecord::Read(const std::uint8_t *bytes)
{
    FieldReader r(bytes);
    DayFields(*this, r);
}

void DayRecord::Encode(std::uint8_t *bytes) const
{
    FieldWriter w(bytes);
    DayFields(*this, w);
}

// Zero padding gives keys of equal width, so that their text order is also date order: 2027, 2, 3
// becomes "20270203". Just 8 bytes are copied, without a terminator, so the year must have at most
// four digits.
void DayRecord::SetDateKey(int year, int month, int day)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
    std::memcpy(date_key.data(), text, 8);
}

// Limits the stored count to the slots that exist: -3 gives 0 and 60 gives 50. DecodeDiaryFile
// also compares this result with the raw field to detect a damaged count.
int DayRecord::MealCount() const
{
    return std::clamp(meal_count, 0, kMaxDayItems);
}

int DayRecord::ExerciseCount() const
{
    return std::clamp(exercise_count, 0, kMaxDayItems);
}

// Checks neither mark nor values; the caller must already know that kSize bytes of the current
// format are there.
DiaryHeader DiaryHeader::Decode(const std::uint8_t *bytes)
{
    DiaryHeader h;
    FieldReader r(bytes);
    HeaderFields(h, r);
    return h;
}

void DiaryHeader::Encode(std::uint8_t *bytes) const
{
    FieldWriter w(bytes);
    HeaderFields(*this, w);
}

// Weight and diary text have no switch in the header and are on for all users; the other items
// follow their stored byte, where any nonzero value means on.
bool DiaryHeader::ItemEnabled(RecordItem item) const
{
    switch (item) {
    case RecordItem::Weight:
    case RecordItem::Diary: return true;
    case RecordItem::BodyFat: return item_body_fat != 0;
    case RecordItem::Temperature: return item_temperature != 0;
    case RecordItem::Condition: return item_condition != 0;
    case RecordItem::Sleep: return item_sleep != 0;
    case RecordItem::Steps: return item_steps != 0;
    case RecordItem::Meals: return item_meals != 0;
    case RecordItem::Exercises: return item_exercise != 0;
    }
    return false;
}

QString FieldToText(const char *field, std::size_t width)
{
    return FromCp932Field(field, width);
}

void TextToField(const QString &text, char *field, std::size_t width)
{
    ToCp932Field(text, field, width);
}

// Cuts the text to width - 1 bytes at a character boundary and zeroes the remainder, so the field
// ends up terminated and keeps nothing of its former content. The source must not overlap the
// field.
void SetFieldBytes(char *field, std::size_t width, std::string_view cp932)
{
    // With a width of 0 there is no room for a terminator, and width - 1 below would wrap round to
    // a huge number.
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

// Serves pieces straight from memory by moving an offset. It needs no bounds check because the
// decoder asks for no more than size bytes in total.
DiaryFileContent DecodeDiaryFile(const std::uint8_t *data, std::size_t size)
{
    std::size_t offset = 0;
    return DecodeDiaryFile(size, [data, &offset](std::size_t count) {
        const std::uint8_t *bytes = data + offset;
        offset += count;
        return bytes;
    });
}

// The callback returns the next count bytes, or null when reading failed. Its bytes need to last
// only until the following call, as each piece is decoded into records before another is
// requested.
DiaryFileContent DecodeDiaryFile(std::size_t size, const std::function<const std::uint8_t *(std::size_t count)> &next)
{
    DiaryFileContent content;
    if (size == 0) {
        content.problems.push_back("the file is empty");
        return content;
    }
    // A failed read drops the days decoded so far, so that a partly read diary cannot be mistaken
    // for a short one.
    auto unreadable = [] {
        DiaryFileContent failed;
        failed.problems.push_back("the file could not be read");
        return failed;
    };
    const std::uint8_t *data = next(std::min(size, DiaryHeader::kSize));
    if (!data)
        return unreadable();
    // Tested before the length, so an older file is reported as such whatever its size; the caller
    // can then have it converted.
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
    // From here on the content is usable: problems turn the status to Damaged, but decoding
    // continues with repaired values.
    content.status = DiaryFileContent::Status::Sound;
    content.header = DiaryHeader::Decode(data);
    DiaryHeader &h = content.header;
    auto problem = [&content](std::string text) {
        content.status = DiaryFileContent::Status::Damaged;
        content.problems.push_back(std::move(text));
    };
    // The single | is deliberate: || would stop at the first text that was repaired and leave the
    // others unterminated.
    if (Terminate(h.user_name) | Terminate(h.password) | Terminate(h.message))
        problem("a text of the header has no terminator");
    if (std::vector<std::string> fields; !RepairHeaderValues(h, fields))
        problem(OutOfRange("the header", fields));

    // The division ignores a last record that is cut short. If the header counts 10 days and the
    // file holds 7 and a half, present is 7 and 7 are read; if it counts 5 and 7 are there, 5 are
    // read and the rest is reported as extra bytes.
    const std::size_t present = (size - DiaryHeader::kSize) / DayRecord::kSize;
    const std::size_t counted = h.day_count;
    if (counted > present)
        problem(Describe("the header counts %1 days but the file holds %2", static_cast<long long>(counted), static_cast<long long>(present)));
    else if (size != DiaryHeader::kSize + counted * DayRecord::kSize)
        problem(Describe("the file has %1 bytes beyond its %2 days",
                         static_cast<long long>(size - DiaryHeader::kSize - counted * DayRecord::kSize), static_cast<long long>(counted)));
    // Limiting the count by the file size comes before the reservation below, so a damaged count
    // cannot request memory for days that do not exist.
    const std::size_t readable = std::min(counted, present);
    // Room for a month of new days, so that storing today's day after a load does not move
    // the whole block (a ten-year diary fills about 60 MB of fresh memory, page by page).
    content.days.reserve(readable + 31);
    AdviseLargeBlock(content.days.data(), content.days.capacity() * sizeof(DayRecord));

    int badDates = 0, badCounts = 0, badTexts = 0, badValues = 0;
    std::vector<std::string> badFields;
    // 70 readable days are requested as pieces of 32, 32 and 6.
    for (std::size_t first = 0; first < readable; first += kDaysPerPiece) {
        const std::size_t count = std::min(kDaysPerPiece, readable - first);
        const std::uint8_t *piece = next(count * DayRecord::kSize);
        if (!piece)
            return unreadable();
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint8_t *record = piece + i * DayRecord::kSize;
            // Checked on the raw bytes so that a record without a real date never enters the list,
            // which is ordered and searched for duplicates by date.
            if (!IsDiaryDateKey(std::string_view(reinterpret_cast<const char *>(record), 8))) {
                ++badDates;
                continue;
            }
            DayRecord &day = content.days.emplace_back();
            day.Read(record);
            // The counts must be corrected before the loops below use them as limits and before
            // RepairDayValues, which requires them to be within range.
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
            // Counts days, not texts: a day with three unterminated texts adds 1.
            badTexts += unterminated ? 1 : 0;
            // badFields is shared by all days and takes each field name once, so the message stays
            // short however many days were repaired.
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
    // is_sorted accepts equal neighbours, so repeated dates need the second test; it runs on a
    // sorted list, where equal dates are adjacent. Days already in order are not moved.
    if (!std::is_sorted(content.days.begin(), content.days.end(), earlier)
        || std::adjacent_find(content.days.begin(), content.days.end(), same) != content.days.end()) {
        // Stability decides which duplicate survives: equal dates keep their file order and unique
        // keeps the first. The keys 20270203, 20270201, 20270203 end as 20270201 and the earlier
        // 20270203 record, with 1 reported as left out.
        std::stable_sort(content.days.begin(), content.days.end(), earlier);
        const auto before = content.days.size();
        content.days.erase(std::unique(content.days.begin(), content.days.end(), same), content.days.end());
        problem(Describe("the days are not in date order (%1 repeated dates left out)",
                         static_cast<long long>(before - content.days.size())));
    }
    // Brings the header in line with what was kept: 10 days read, less one bad date and one
    // duplicate, gives 8.
    h.day_count = std::uint32_t(content.days.size());
    return content;
}

QByteArray EncodeDiaryFile(const DiaryHeader &header, const std::vector<DayRecord> &days)
{
    // The buffer can start uninitialized because the header and day encoders together write each
    // of its bytes.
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

// Hands the sink the header and then up to 32 days at a time, in file order. The buffer is reused,
// so the sink must be done with the bytes when it returns. A false from it ends the encoding at
// once, with the earlier pieces already delivered.
bool EncodeDiaryFile(const DiaryHeader &header, const std::vector<DayRecord> &days,
                     const std::function<bool(const char *bytes, std::size_t size)> &sink)
{
    // Header and days share this buffer, so it takes the larger of the two sizes.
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
        // Only count days are passed on; after a shorter last piece the buffer still holds days of
        // the piece before.
        if (!sink(reinterpret_cast<const char *>(piece.data()), count * DayRecord::kSize))
            return false;
    }
    return true;
}
