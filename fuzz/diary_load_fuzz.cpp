// Fuzzes the program's own opening of a user: the user table names user 1, whose diary
// file is the input, read piece by piece as the program reads it. Whatever the bytes, the
// opening never crashes; an opened diary holds only what the dialogs could store, is saved
// whole and opens again as it was saved.

#include <cmath>

#include <QByteArray>
#include <QDir>

#include "fuzz_support.h"
#include "platform/files.h"
#include "platform/text.h"
#include "wellog/users/diary_checks.h"
#include "wellog/users/diary_set.h"
#include "wellog/users/user_diary.h"

namespace {

// "ﾕｰｻﾞ.DBF" with the one record "    1" + "ふぁず" padded to 30 bytes.
void WriteUserTable()
{
    std::string table(32, '\0');
    table[0] = 3;
    table[4] = 1;                 // one record
    table[8] = char(32 + 2 * 32 + 1);  // header length 97
    table[10] = 36;               // record length
    auto field = [&table](const std::string &name, int length) {
        std::string d(32, '\0');
        d.replace(0, name.size(), name);
        d[11] = 'C';
        d[16] = char(length);
        table += d;
    };
    field("NO", 5);
    field(Utf8ToCp932("氏名"), 30);
    table += '\r';
    std::string name = Utf8ToCp932("ふぁず");
    name.resize(30, ' ');
    table += " " + std::string("    1") + name + '\x1A';
    WriteSystemFile(Utf8ToCp932("ﾕｰｻﾞ.DBF"), reinterpret_cast<const std::uint8_t *>(table.data()), table.size());
}

void RemoveKeptCopies()
{
    QDir folder(SystemDir());
    for (const QString &kept : folder.entryList({QStringLiteral("1.DAT.*")}, QDir::Files))
        folder.remove(kept);
}

void CheckOpened(const DiarySet &set)
{
    DiaryHeader header = set.Header();
    std::vector<std::string> fields;
    Require(RepairHeaderValues(header, fields), "the opened header holds only values a dialog could store");
    Require(set.Header().user_number == 1, "the diary is the user's own");
    for (std::size_t i = 0; i < set.Days().size(); ++i) {
        DayRecord day = set.Days()[i];
        Require(IsDiaryDateKey(day.DateKey()), "every day has a calendar date");
        Require(i == 0 || set.Days()[i - 1].DateKey() < day.DateKey(), "days ascend");
        Require(day.meal_count == day.MealCount() && day.exercise_count == day.ExerciseCount(), "counts within 0..50");
        Require(RepairDayValues(day, fields), "every day holds only values a dialog could store");
        Require(std::isfinite(day.weight), "no weight shows as nan");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    EnsureFuzzSystemFolder();
    static const bool tablePrepared = (WriteUserTable(), true);
    (void)tablePrepared;
    RemoveKeptCopies();
    WriteSystemFile("1.DAT", data, size);

    DiarySet set;
    if (!LoadUser(nullptr, set, 0)) {
        Require(!set.IsOpen(), "a diary that did not open leaves nothing open");
        return 0;
    }
    CheckOpened(set);
    Require(SaveUser(nullptr, set), "an opened diary is saved");
    const auto saved = ReadSystemFile("1.DAT");
    Require(saved.has_value(), "the saved diary is there");

    DiarySet again;
    Require(LoadUser(nullptr, again, 0), "a saved diary opens again");
    // Only the count of openings moves.
    DiaryHeader first = set.Header(), second = again.Header();
    first.open_count = second.open_count = 0;
    Require(EncodeDiaryFile(first, set.Days()) == EncodeDiaryFile(second, again.Days()), "it opens as it was saved");
    return 0;
}
