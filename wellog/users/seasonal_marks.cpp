/*
 * Keeps a user's twelve monthly marks in one small file of fixed-size entries; changing one mark
 * reads them all, replaces one and writes the whole file again.
 */
#include "wellog/users/seasonal_marks.h"

#include <cstring>

#include <QByteArray>

#include "platform/atomic_file.h"
#include "platform/files.h"
#include "wellog/users/user_diary.h"

namespace {

constexpr int kEntry = 10;

} // namespace

std::string SeasonalMarksFileName(int userNumber)
{
    return "se" + std::to_string(userNumber) + ".dat";
}

SeasonalMarks ReadSeasonalMarks(int userNumber)
{
    SeasonalMarks marks;
    const auto bytes = ReadSystemFile(SeasonalMarksFileName(userNumber));
    if (!bytes)
        return marks;
    // An incomplete entry at the end is ignored: 25 bytes give two marks.
    for (int m = 0; m < 12 && (m + 1) * kEntry <= bytes->size(); ++m) {
        const char *entry = bytes->constData() + m * kEntry;
        // An entry may fill all its bytes without a zero, so the length is bounded.
        marks[std::size_t(m)] = std::string(entry, strnlen(entry, kEntry));
    }
    return marks;
}

bool WriteSeasonalMark(Owner *owner, int userNumber, int month, const std::string &yearMonth)
{
    // This refusal shows no message.
    if (month < 1 || month > 12)
        return false;
    SeasonalMarks marks = ReadSeasonalMarks(userNumber);
    // At most 9 characters are kept, leaving a zero after the text.
    marks[std::size_t(month - 1)] = yearMonth.substr(0, kEntry - 1);
    QByteArray bytes(12 * kEntry, '\0');
    for (int m = 0; m < 12; ++m)
        std::memcpy(bytes.data() + m * kEntry, marks[std::size_t(m)].data(), marks[std::size_t(m)].size());
    const WriteResult written = WriteFileAtomically(SystemPath(SeasonalMarksFileName(userNumber)), bytes);
    if (!written)
        MsgErr(owner, WithWriteReason("季節のイベントの記録の書込みに失敗しました。", written));
    return written.Ok();
}
