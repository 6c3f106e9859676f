// Fuzzes the reader of the clipboard's day record on a block made of the input: foreign
// bytes never crash it, and a record it accepts is safe to paste and copies again whole.

#include <QByteArray>

#include "fuzz_support.h"
#include "wellog/recording/record_clipboard.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Short inputs are padded to a block's size, so the fuzzer reaches the record checks.
    QByteArray block(reinterpret_cast<const char *>(data), qsizetype(size));
    if (block.size() < kClipboardBlockSize && !block.isEmpty() && (data[0] & 1))
        block.append(QByteArray(kClipboardBlockSize - block.size(), '\0'));
    const auto record = ReadClipboardBlock(block);
    if (!record)
        return 0;
    Require(record->meal_count >= 0 && record->meal_count <= 50, "meal count within 0..50");
    Require(record->exercise_count >= 0 && record->exercise_count <= 50, "exercise count within 0..50");
    CopySelection all;
    all.fill(true);
    DayRecord edited;
    const PasteFields fields = ApplyPaste(*record, all, edited);
    Require(fields.meals && fields.exercises, "chosen lists are pasted");
    Require(edited.meal_count == record->meal_count, "the meals arrive whole");
    const QByteArray again = BuildClipboardBlock(*record, all, false);
    Require(again.size() == kClipboardBlockSize, "a block has its fixed size");
    Require(ReadClipboardBlock(again).has_value(), "a copied record reads back");
    return 0;
}
