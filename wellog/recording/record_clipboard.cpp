/*
 * Turns a day's chosen items into one fixed-size clipboard block and reads such a block back.
 * Building writes each item twice, as a line of readable text and as a field of a fresh DayRecord,
 * then places the encoded record behind the text and a marker. Reading finds the marker, decodes
 * the record and refuses it unless its date, counts and text fields hold up. ApplyPaste then
 * changes the meals and exercises of the edited day directly, but returns the other values for the
 * day dialog to show. The choice of items lives in the user settings, so copying and pasting share
 * it.
 */
#include "wellog/recording/record_clipboard.h"

#include <cstdio>
#include <cstring>

#include "platform/settings.h"
#include "platform/text.h"
#include "wellog/recording/body_metrics.h"
#include "wellog/recording/day_items.h"
#include "wellog/users/diary_checks.h"

namespace {

constexpr char kMarker[] = "WELLOGEDITDATA";
// Counts the marker's letters without the terminating zero that sizeof would include; the record
// begins right after the last letter.
constexpr int kMarkerSize = 14;
constexpr std::size_t kDiaryCopyBytes = 254;

std::string Printf(const char *pattern, auto... values)
{
    char text[2048];
    const int n = std::snprintf(text, sizeof text, pattern, values...);
    // snprintf returns the length the full text would have had, so it is capped at the 2047
    // characters that fit; a negative result, meaning an error, gives an empty string.
    return std::string(text, std::size_t(std::max(0, std::min(n, int(sizeof text) - 1))));
}

std::string Cp(const char *utf8)
{
    return Utf8ToCp932(utf8);
}

// 450 minutes give 07:30. The hours are not wrapped at 24, so 1500 minutes give 25:00.
std::string HhMm(std::int32_t minutes)
{
    return Printf("%02u:%02u", unsigned(minutes) / 60, unsigned(minutes) % 60);
}

std::string Trimmed(std::string_view bytes)
{
    std::string text(bytes);
    CutStringSpace(text);
    return text;
}

std::string CopyItemSettingName(RecordItem item)
{
    return "COPYITEM" + std::to_string(int(item));
}

} // namespace

CopySelection ReadCopySelection()
{
    CopySelection selection{};
    // Any value other than "1" counts as not chosen.
    for (RecordItem item : kRecordItems)
        selection[CopyIndex(item)] = ReadSetting(SettingsScope::User, CopyItemSettingName(item)) == "1";
    return selection;
}

void WriteCopySelection(const CopySelection &selection)
{
    const SettingsBatch batch;
    // Items that are not chosen are written too, as "0", so that an earlier choice does not
    // linger.
    for (RecordItem item : kRecordItems)
        SetSettingsValue(SettingsScope::User, CopyItemSettingName(item), Chosen(selection, item) ? "1" : "0");
}

CopySelection AllowedCopySelection(const CopySelection &selection, const DiaryHeader &header)
{
    CopySelection allowed{};
    for (RecordItem item : kRecordItems)
        allowed[CopyIndex(item)] = Chosen(selection, item) && header.ItemEnabled(item);
    return allowed;
}

QByteArray BuildClipboardBlock(const DayRecord &source, const CopySelection &s, bool diaryIsPlaceholder)
{
    // Items that are not chosen keep the defaults of an empty record; only the date is always
    // carried, because reading refuses a block without a valid one.
    DayRecord record;
    record.date_key = source.date_key;
    std::string text;
    if (Chosen(s, RecordItem::Weight)) {
        // The pattern is converted to CP932 before it is formatted. That works because the second
        // byte of a CP932 character is never a percent sign, so snprintf sees only the intended
        // ones.
        text += Printf(Cp("体重(kg)\t%.1f\r\n").c_str(), source.weight);
        record.weight = source.weight;
    }
    if (Chosen(s, RecordItem::BodyFat)) {
        text += Printf(Cp("体脂肪率(%%)\t%.1f\r\n").c_str(), source.body_fat);
        record.body_fat = source.body_fat;
    }
    if (Chosen(s, RecordItem::Temperature)) {
        text += Printf(Cp("体温(℃)\t%.2f\r\n").c_str(), source.temperature);
        record.temperature = source.temperature;
    }
    if (Chosen(s, RecordItem::Condition)) {
        text += Cp("体調\t") + ToCp932(ConditionName(source.condition)) + "\r\n";
        record.condition = source.condition;
    }
    if (Chosen(s, RecordItem::Sleep)) {
        text += Cp("睡眠時間\t") + HhMm(source.sleep_min) + "\r\n";
        record.sleep_min = source.sleep_min;
    }
    if (Chosen(s, RecordItem::Steps)) {
        text += Printf(Cp("歩数\t%ld\r\n").c_str(), long(source.steps));
        record.steps = source.steps;
    }
    if (Chosen(s, RecordItem::Meals)) {
        text += Cp("\r\n○食事の記録\r\n食事区分\t時間\t料理・食品名\tｶﾛﾘｰ(kcal)\tメモ\r\n");
        // The category is printed only where it changes, so two breakfasts and a lunch show a
        // name, a blank and a name. Starting at -1 makes the first meal show its own.
        int previous = -1;
        for (int i = 0; i < source.MealCount(); ++i) {
            const MealItem &m = source.meals[std::size_t(i)];
            const std::string category = m.category != previous ? ToCp932(MealCategoryName(m.category)) : std::string();
            previous = m.category;
            text += category + "\t" + HhMm(m.time_min) + "\t" + Trimmed(FieldBytes(m.name)) + "\t" + std::to_string(m.kcal)
                    + "\t" + std::string(FieldBytes(m.memo)) + "\r\n";
        }
        CopyMeals(source, record);
    }
    if (Chosen(s, RecordItem::Exercises)) {
        text += Cp("\r\n○運動の記録\r\n開始時間\t終了時間\t運動時間\t運動種目\t消費ｶﾛﾘｰ(kcal)\tメモ\r\n");
        for (int i = 0; i < source.ExerciseCount(); ++i) {
            const ExerciseItem &e = source.exercises[std::size_t(i)];
            text += HhMm(e.start_min) + "\t" + HhMm(e.end_min) + "\t" + HhMm(e.duration_min) + "\t"
                    + std::string(FieldBytes(e.name)) + "\t" + std::to_string(e.kcal) + "\t" + std::string(FieldBytes(e.memo))
                    + "\r\n";
        }
        CopyExercises(source, record);
    }
    if (Chosen(s, RecordItem::Diary)) {
        const std::string_view diary = FieldBytes(source.diary_text);
        // One cut serves both the text and the record, so the two hold the same part of the diary.
        const std::string_view taken = diary.substr(0, DiaryFitLength(diary, kDiaryCopyBytes));
        if (!diaryIsPlaceholder)
            text += Cp("○日記\r\n") + std::string(taken) + "\r\n";
        SetFieldBytes(record.diary_text, taken);
    }

    // The zero fill matters: it supplies the text's terminator and the four zero bytes before the
    // marker, which are not written separately.
    QByteArray block(kClipboardBlockSize, '\0');
    // The text never reaches the marker's room: at most 50 meals and 50 exercises of
    // bounded fields and 254 diary bytes, far below the block's size.
    const std::size_t room = std::size_t(kClipboardBlockSize) - DayRecord::kSize - kMarkerSize - 5;
    if (text.size() > room)
        text.resize(Cp932FitLength(text, room));
    std::memcpy(block.data(), text.data(), text.size());
    // A text of 100 bytes leaves zeros at 100 to 104, puts the marker at 105 to 118 and starts the
    // record at 119.
    const std::size_t markerAt = text.size() + 5;
    std::memcpy(block.data() + markerAt, kMarker, kMarkerSize);
    record.Encode(reinterpret_cast<std::uint8_t *>(block.data()) + markerAt + kMarkerSize);
    return block;
}

std::optional<DayRecord> ReadClipboardBlock(const QByteArray &block)
{
    // A larger block is accepted, since what follows the record is not looked at.
    if (block.size() < kClipboardBlockSize)
        return std::nullopt;
    // The marker stands 5 bytes after the text's terminator; a text that itself holds the
    // marker (typed into a memo or the diary) must not hide it, so that place is tried first.
    const QByteArrayView marker(kMarker, kMarkerSize);
    // The length search is bounded by the block. If there is no zero byte, the expected place lies
    // beyond the end, the size test below fails, and the first marker found anywhere is used
    // instead.
    const qsizetype expected = qsizetype(qstrnlen(block.constData(), uint(block.size()))) + 5;
    qsizetype at = block.indexOf(marker);
    if (expected + kMarkerSize <= block.size() && QByteArrayView(block.constData() + expected, kMarkerSize) == marker)
        at = expected;
    // Decode is given only a pointer and no length, so the whole record must be known to lie
    // within the block before it is called.
    if (at < 0 || at + kMarkerSize + qsizetype(DayRecord::kSize) > block.size())
        return std::nullopt;
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(block.constData()) + at + kMarkerSize;
    DayRecord record = DayRecord::Decode(bytes);
    // The record is checked as a diary's day would be: another program's bytes behind a
    // marker must not reach the day being edited.
    if (!IsDiaryDateKey(record.DateKey()))
        return std::nullopt;
    // The stored counts must agree with those the record reports through its accessors. This has
    // to come before the loops below, which use the stored counts as indexes.
    if (record.meal_count != record.MealCount() || record.exercise_count != record.ExerciseCount())
        return std::nullopt;
    // A value no dialog could store (a weight that is not a number, a condition of 9) is
    // not pasted: it reads as not recorded.
    std::vector<std::string> outOfRange;
    RepairDayValues(record, outOfRange);
    // A field filled to its last byte without a zero has no end as a text, so the whole record is
    // refused. Only the items within the counts are examined.
    auto terminated = [](const auto &field) { return std::memchr(field.data(), 0, field.size()) != nullptr; };
    if (!terminated(record.diary_text))
        return std::nullopt;
    for (int i = 0; i < record.meal_count; ++i) {
        const MealItem &m = record.meals[std::size_t(i)];
        if (!terminated(m.food_code) || !terminated(m.name) || !terminated(m.unit_text) || !terminated(m.memo))
            return std::nullopt;
    }
    for (int i = 0; i < record.exercise_count; ++i) {
        const ExerciseItem &e = record.exercises[std::size_t(i)];
        if (!terminated(e.exercise_code) || !terminated(e.name) || !terminated(e.memo))
            return std::nullopt;
    }
    return record;
}

QString PasteQuestion(const DayRecord &copied)
{
    // The key is eight digits, YYYYMMDD, cut at 4 and 6; leading zeros of month and day stay in
    // the question.
    const QString key = QString::fromLatin1(copied.date_key.data(), 8);
    return QStringLiteral("%1年%2月%3日の記録を貼付けます。\n\nよろしいですか？").arg(key.left(4), key.mid(4, 2), key.mid(6, 2));
}

QString NoRecordToPasteMessage()
{
    return QStringLiteral("貼付ける記録がクリップボードにありません。\n貼付けたい記録をコピーしてください。");
}

// The two lists are written into edited at once, so this must be called only after the user has
// agreed. A field left without a value tells the dialog that there is nothing to paste there.
PasteFields ApplyPaste(const DayRecord &copied, const CopySelection &s, DayRecord &edited)
{
    PasteFields f;
    if (Chosen(s, RecordItem::Meals)) {
        CopyMeals(copied, edited);
        f.meals = true;
    }
    if (Chosen(s, RecordItem::Exercises)) {
        CopyExercises(copied, edited);
        f.exercises = true;
    }
    auto number = [](const char *pattern, double value) { return QString::fromStdString(Printf(pattern, value)); };
    // Zero means not recorded for the measurements and the steps, so it does not overwrite what
    // the day already has. Condition and sleep have no such test and are pasted even when unset.
    if (Chosen(s, RecordItem::Weight) && copied.weight > 0)
        f.weight = number("%.1f", copied.weight);
    if (Chosen(s, RecordItem::BodyFat) && copied.body_fat > 0)
        f.body_fat = number("%.1f", copied.body_fat);
    if (Chosen(s, RecordItem::Temperature) && copied.temperature > 0)
        f.temperature = number("%.2f", copied.temperature);
    if (Chosen(s, RecordItem::Condition))
        f.condition = copied.condition;
    if (Chosen(s, RecordItem::Sleep))
        f.sleep_min = copied.sleep_min;
    if (Chosen(s, RecordItem::Steps) && copied.steps != 0)
        f.steps = QString::number(copied.steps);
    if (Chosen(s, RecordItem::Diary) && !FieldBytes(copied.diary_text).empty())
        f.diary = FieldText(copied.diary_text);
    return f;
}
