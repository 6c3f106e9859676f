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
constexpr int kMarkerSize = 14;
constexpr std::size_t kDiaryCopyBytes = 254;

std::string Printf(const char *pattern, auto... values)
{
    char text[2048];
    const int n = std::snprintf(text, sizeof text, pattern, values...);
    return std::string(text, std::size_t(std::max(0, std::min(n, int(sizeof text) - 1))));
}

std::string Cp(const char *utf8)
{
    return Utf8ToCp932(utf8);
}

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

} // namespace

CopySelection ReadCopySelection()
{
    CopySelection selection{};
    for (int n = 1; n <= kCopyItemCount; ++n)
        selection[std::size_t(n - 1)] = ReadSetting(1, "COPYITEM" + std::to_string(n)) == "1";
    return selection;
}

void WriteCopySelection(const CopySelection &selection)
{
    for (int n = 1; n <= kCopyItemCount; ++n)
        SetRegistryValue("COPYITEM" + std::to_string(n), selection[std::size_t(n - 1)] ? "1" : "0", 1);
}

CopySelection AllowedCopySelection(const CopySelection &selection, const DiaryHeader &header)
{
    CopySelection allowed{};
    for (int n = 1; n <= kCopyItemCount; ++n)
        allowed[std::size_t(n - 1)] = selection[std::size_t(n - 1)] && header.ItemEnabled(n);
    return allowed;
}

QByteArray BuildClipboardBlock(const DayRecord &source, const CopySelection &s, bool diaryIsPlaceholder)
{
    DayRecord record;
    record.date_key = source.date_key;
    std::string text;
    if (s[0]) {
        text += Printf(Cp("体重(kg)\t%.1f\r\n").c_str(), source.weight);
        record.weight = source.weight;
    }
    if (s[1]) {
        text += Printf(Cp("体脂肪率(%%)\t%.1f\r\n").c_str(), source.body_fat);
        record.body_fat = source.body_fat;
    }
    if (s[2]) {
        text += Printf(Cp("体温(℃)\t%.2f\r\n").c_str(), source.temperature);
        record.temperature = source.temperature;
    }
    if (s[3]) {
        text += Cp("体調\t") + ToCp932(ConditionName(source.condition)) + "\r\n";
        record.condition = source.condition;
    }
    if (s[4]) {
        text += Cp("睡眠時間\t") + HhMm(source.sleep_min) + "\r\n";
        record.sleep_min = source.sleep_min;
    }
    if (s[5]) {
        text += Printf(Cp("歩数\t%ld\r\n").c_str(), long(source.steps));
        record.steps = source.steps;
    }
    if (s[6]) {
        text += Cp("\r\n○食事の記録\r\n食事区分\t時間\t料理・食品名\tｶﾛﾘｰ(kcal)\tメモ\r\n");
        int previous = -1;
        for (int i = 0; i < source.MealCount(); ++i) {
            const MealItem &m = source.meals[std::size_t(i)];
            const std::string category = m.category != previous ? ToCp932(MealCategoryName(m.category)) : std::string();
            previous = m.category;
            text += category + "\t" + HhMm(m.time_min) + "\t" + Trimmed(FieldBytes(m.name)) + "\t" + std::to_string(m.kcal)
                    + "\t" + std::string(FieldBytes(m.memo)) + "\r\n";
        }
        record.meal_count = source.MealCount();
        record.meals = source.meals;
        record.kcal_breakfast = source.kcal_breakfast;
        record.kcal_lunch = source.kcal_lunch;
        record.kcal_dinner = source.kcal_dinner;
        record.kcal_snack = source.kcal_snack;
        record.intake_kcal = source.intake_kcal;
    }
    if (s[7]) {
        text += Cp("\r\n○運動の記録\r\n開始時間\t終了時間\t運動時間\t運動種目\t消費ｶﾛﾘｰ(kcal)\tメモ\r\n");
        for (int i = 0; i < source.ExerciseCount(); ++i) {
            const ExerciseItem &e = source.exercises[std::size_t(i)];
            text += HhMm(e.start_min) + "\t" + HhMm(e.end_min) + "\t" + HhMm(e.duration_min) + "\t"
                    + std::string(FieldBytes(e.name)) + "\t" + std::to_string(e.kcal) + "\t" + std::string(FieldBytes(e.memo))
                    + "\r\n";
        }
        record.exercise_count = source.ExerciseCount();
        record.exercises = source.exercises;
        record.exercise_kcal = source.exercise_kcal;
    }
    if (s[8]) {
        const std::string_view diary = FieldBytes(source.diary_text);
        const std::string_view taken = diary.substr(0, DiaryFitLength(diary, kDiaryCopyBytes));
        if (!diaryIsPlaceholder)
            text += Cp("○日記\r\n") + std::string(taken) + "\r\n";
        SetFieldBytes(record.diary_text, taken);
    }

    QByteArray block(kClipboardBlockSize, '\0');
    // The text never reaches the marker's room: at most 50 meals and 50 exercises of
    // bounded fields and 254 diary bytes, far below the block's size.
    const std::size_t room = std::size_t(kClipboardBlockSize) - DayRecord::kSize - kMarkerSize - 5;
    if (text.size() > room)
        text.resize(Cp932FitLength(text, room));
    std::memcpy(block.data(), text.data(), text.size());
    const std::size_t markerAt = text.size() + 5;
    std::memcpy(block.data() + markerAt, kMarker, kMarkerSize);
    record.Encode(reinterpret_cast<std::uint8_t *>(block.data()) + markerAt + kMarkerSize);
    return block;
}

std::optional<DayRecord> ReadClipboardBlock(const QByteArray &block)
{
    if (block.size() < kClipboardBlockSize)
        return std::nullopt;
    // The marker stands 5 bytes after the text's terminator; a text that itself holds the
    // marker (typed into a memo or the diary) must not hide it, so that place is tried first.
    const QByteArrayView marker(kMarker, kMarkerSize);
    const qsizetype expected = qsizetype(qstrnlen(block.constData(), uint(block.size()))) + 5;
    qsizetype at = block.indexOf(marker);
    if (expected + kMarkerSize <= block.size() && QByteArrayView(block.constData() + expected, kMarkerSize) == marker)
        at = expected;
    if (at < 0 || at + kMarkerSize + qsizetype(DayRecord::kSize) > block.size())
        return std::nullopt;
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(block.constData()) + at + kMarkerSize;
    DayRecord record = DayRecord::Decode(bytes);
    // The record is checked as a diary's day would be: another program's bytes behind a
    // marker must not reach the day being edited.
    if (!IsDiaryDateKey(record.DateKey()))
        return std::nullopt;
    if (record.meal_count != record.MealCount() || record.exercise_count != record.ExerciseCount())
        return std::nullopt;
    // A value no dialog could store (a weight that is not a number, a condition of 9) is
    // not pasted: it reads as not recorded.
    std::vector<std::string> outOfRange;
    RepairDayValues(record, outOfRange);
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
    const QString key = QString::fromLatin1(copied.date_key.data(), 8);
    return QStringLiteral("%1年%2月%3日の記録を貼付けます。\n\nよろしいですか？").arg(key.left(4), key.mid(4, 2), key.mid(6, 2));
}

QString NoRecordToPasteMessage()
{
    return QStringLiteral("貼付ける記録がクリップボードにありません。\n貼付けたい記録をコピーしてください。");
}

PasteFields ApplyPaste(const DayRecord &copied, const CopySelection &s, DayRecord &edited)
{
    PasteFields f;
    if (s[6]) {
        edited.meal_count = copied.MealCount();
        edited.meals = copied.meals;
        edited.kcal_breakfast = copied.kcal_breakfast;
        edited.kcal_lunch = copied.kcal_lunch;
        edited.kcal_dinner = copied.kcal_dinner;
        edited.kcal_snack = copied.kcal_snack;
        edited.intake_kcal = copied.intake_kcal;
        f.meals = true;
    }
    if (s[7]) {
        edited.exercise_count = copied.ExerciseCount();
        edited.exercises = copied.exercises;
        edited.exercise_kcal = copied.exercise_kcal;
        f.exercises = true;
    }
    auto number = [](const char *pattern, double value) { return QString::fromStdString(Printf(pattern, value)); };
    if (s[0] && copied.weight > 0)
        f.weight = number("%.1f", copied.weight);
    if (s[1] && copied.body_fat > 0)
        f.body_fat = number("%.1f", copied.body_fat);
    if (s[2] && copied.temperature > 0)
        f.temperature = number("%.2f", copied.temperature);
    if (s[3])
        f.condition = copied.condition;
    if (s[4])
        f.sleep_min = copied.sleep_min;
    if (s[5] && copied.steps != 0)
        f.steps = QString::number(copied.steps);
    if (s[8] && !FieldBytes(copied.diary_text).empty())
        f.diary = FieldText(copied.diary_text);
    return f;
}
