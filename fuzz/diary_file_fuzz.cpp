// Fuzzes the diary loader on a diary file made of the input: whatever the bytes, reading
// never crashes, what it keeps is sound, and a sound diary written back reads the same.
// A file of the older format goes through the conversion as well.

#include <cstring>

#include <QByteArray>

#include "fuzz_support.h"
#include "wellog/users/diary_conversion.h"
#include "wellog/users/diary_file.h"
#include "wellog/users/user_diary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const DiaryFileContent content = DecodeDiaryFile(bytes);
    Require(content.days.size() == content.header.day_count, "the header counts the days read");
    for (std::size_t i = 0; i < content.days.size(); ++i) {
        const DayRecord &d = content.days[i];
        Require(d.meal_count >= 0 && d.meal_count <= 50 && d.exercise_count >= 0 && d.exercise_count <= 50,
                "item counts within 0..50");
        Require(FieldBytes(d.diary_text).size() < d.diary_text.size(), "texts end inside their field");
        Require(i == 0 || content.days[i - 1].DateKey() < d.DateKey(), "days ascend");
    }
    if (content.status == DiaryFileContent::Status::Sound || content.status == DiaryFileContent::Status::Damaged) {
        const QByteArray written = EncodeDiaryFile(content.header, content.days);
        const DiaryFileContent again = DecodeDiaryFile(written);
        Require(again.status == DiaryFileContent::Status::Sound, "a repaired diary reads as sound");
        Require(EncodeDiaryFile(again.header, again.days) == written, "a sound diary round-trips byte for byte");
    }
    if (content.status == DiaryFileContent::Status::OldFormat) {
        EnsureFuzzSystemFolder();
        WriteSystemFile("12.DAT", data, size);
        const int converted = ConvertOldDiary(nullptr, "12.DAT");
        const auto after = ReadSystemFile("12.DAT");
        Require(after.has_value(), "the diary is never missing");
        // The days are carried over unchanged, damage included; the loader then finds it.
        const auto status = DecodeDiaryFile(*after).status;
        if (converted == 1)
            Require(status == DiaryFileContent::Status::Sound || status == DiaryFileContent::Status::Damaged,
                    "a converted diary reads as a current diary");
        else
            Require(*after == bytes, "a failed conversion leaves the file unchanged");
    }
    return 0;
}
