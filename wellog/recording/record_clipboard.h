#pragma once

#include <array>
#include <optional>
#include <string>

#include <QByteArray>
#include <QString>

#include "wellog/users/diary_file.h"

// One day's record on the clipboard: tab-separated text (CP932) for spreadsheets, and
// behind its terminating zero four zero bytes, the marker "WELLOGEDITDATA" and a binary
// day record holding only the chosen items. The whole block is 45846 bytes.

constexpr int kClipboardBlockSize = 45846;

// Which of the nine record items are copied, item n at index n - 1.
using CopySelection = std::array<bool, kRecordItemCount>;
constexpr std::size_t CopyIndex(RecordItem item)
{
    return std::size_t(item) - 1;
}
constexpr bool Chosen(const CopySelection &selection, RecordItem item)
{
    return selection[CopyIndex(item)];
}
// The settings "COPYITEM1".."COPYITEM9" (user scope; "1" chosen).
CopySelection ReadCopySelection();
void WriteCopySelection(const CopySelection &selection);
// The choices a header allows: an item whose input is switched off is never chosen.
CopySelection AllowedCopySelection(const CopySelection &selection, const DiaryHeader &header);

// Builds the block. source holds the values as the day dialog shows them (measurements
// from its fields, meals and exercises of the day being edited); diaryIsPlaceholder leaves
// the diary out of the text (the record still takes it). The diary taken is at most its
// first 254 bytes.
QByteArray BuildClipboardBlock(const DayRecord &source, const CopySelection &selection, bool diaryIsPlaceholder);

// The record of a block from the clipboard; none when it is not one (too small, no marker
// with a whole record behind it, or a record that fails the diary's checks: no calendar
// date, counts beyond 0..50, texts without terminator). Values out of their range are
// read as not recorded, as a diary's are.
std::optional<DayRecord> ReadClipboardBlock(const QByteArray &block);

// "%sの記録を貼付けます。\n\nよろしいですか？" with the record's date "YYYY年MM月DD日".
QString PasteQuestion(const DayRecord &copied);
QString NoRecordToPasteMessage();  // "貼付ける記録がクリップボードにありません。\n..."

// What pasting a record changes in the day dialog. The meals and exercises are applied to
// the day being edited by ApplyPaste; the fields take these texts or values.
struct PasteFields
{
    std::optional<QString> weight;       // "%.1lf", when chosen and above 0
    std::optional<QString> body_fat;     // "%.1lf", when chosen and above 0
    std::optional<QString> temperature;  // "%.2lf", when chosen and above 0
    std::optional<int> condition;        // when chosen (also "not set")
    std::optional<int> sleep_min;        // when chosen (also 0)
    std::optional<QString> steps;        // "%ld", when chosen and not 0
    std::optional<QString> diary;        // the copied diary; none: the dialog shows its placeholder
    bool meals = false;                  // the meal list was replaced
    bool exercises = false;              // the exercise list was replaced
};
PasteFields ApplyPaste(const DayRecord &copied, const CopySelection &selection, DayRecord &edited);
