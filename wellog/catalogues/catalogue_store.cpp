/*
 * Checks what the user typed for a food or exercise, writes it into its catalogue, hands out new
 * codes and deletes records. Both store functions take the same path: check the form, look for a
 * live record of the same name, ask the user, then reuse that record's code or draw a new one, and
 * write keyed on the name. The question comes before the code is drawn, so declining uses up no
 * number. Record layouts are byte offsets that have to agree with the decoders of the catalogue
 * queries.
 */
#include "wellog/catalogues/catalogue_store.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/text.h"
#include "tables/dbf.h"
#include "wellog/catalogues/catalogue_query.h"
#include "wellog/resources/table_layouts.h"

namespace {

constexpr char kCounterTable[] = "SYSTEM.DBF";
// Codes 99998 and 99999 mark hand-written items and are never given to entries.
constexpr long kLastCatalogueCode = 99997;

// These widths are those of the record fields. The padded names also serve as search keys, so a
// different width would make FindExactKey compare the wrong bytes.
constexpr std::size_t kFoodNameWidth = 50;
constexpr std::size_t kExerciseNameWidth = 60;
constexpr std::size_t kExerciseCategoryWidth = 20;

constexpr char kFoodCaption[] = "登録";
constexpr char kExerciseCaption[] = "運動種目";
constexpr char kWriteCaption[] = "書き込み";
constexpr char kOverwriteQuestion[] = "「%1」と\n同じデータがあります。\n\n上書きしてよろしいですか？";
constexpr char kNewQuestion[] = "「%1」を\n新しく書込みます。\n\nよろしいですか？";
constexpr char kAtInCategory[] = "分類に「@」は使えません。";

// A text cut to width bytes at a character boundary and padded with pad.
std::string Padded(std::string_view cp932, std::size_t width, char pad)
{
    std::string out(cp932.substr(0, Cp932FitLength(cp932, width)));
    out.resize(width, pad);
    return out;
}

// Overwrites bytes in place and does not grow data, so offset + bytes.size() must stay within it.
// The callers ensure this by padding or cutting each text to its field width first.
void Put(std::vector<std::uint8_t> &data, std::size_t offset, const std::string &bytes)
{
    std::copy(bytes.begin(), bytes.end(), data.begin() + std::ptrdiff_t(offset));
}

// Names the field for the dialog, shows the message and returns false, which the store functions
// pass on as their result 0.
bool Fail(Owner *owner, FoodField field, FoodField *focus, const char *text)
{
    if (focus)
        *focus = field;
    ShowOwnerMessage(owner, text, kFoodCaption, MsgIcon::Warning);
    return false;
}

bool Fail(Owner *owner, ExerciseField field, ExerciseField *focus, const char *text)
{
    if (focus)
        *focus = field;
    ShowOwnerMessage(owner, text, kExerciseCaption, MsgIcon::Warning);
    return false;
}

// The first live record whose key field holds exactly key (compared byte for byte, so no
// text the user typed can change what is looked for, and skipping records marked deleted
// as the keyed write does); -1 when none.
long FindExactKey(const DBFRecordBlock &block, std::size_t offset, const std::string &key)
{
    for (std::uint32_t r = 0; r < block.record_count; ++r) {
        if (block.Record(r)[0] == '*')
            continue;
        // Record() starts with the flag byte, so field offsets, which count from the record data,
        // are shifted by one.
        const std::uint8_t *field = block.Record(r) + 1 + offset;
        // record_length includes the flag byte, hence "<": the food name has 5 + 50 = 55, well
        // below 435. A key reaching past the record is never compared.
        if (offset + key.size() < block.record_length && std::memcmp(field, key.data(), key.size()) == 0)
            return long(r);
    }
    return -1;
}

// Asks whether to overwrite the entry or write a new one; true when answered yes.
bool AskWrite(Owner *owner, bool existing, const QString &typedName)
{
    const QString text = QString::fromUtf8(existing ? kOverwriteQuestion : kNewQuestion).arg(typedName);
    return AskOwner(owner, text.toStdString(), kWriteCaption, MsgIcon::Question);
}

void ShowWriteFailure(Owner *owner, const char *table, const char *caption)
{
    ShowOwnerMessage(owner, std::string("「") + table + "」に書き込めませんでした。", caption, MsgIcon::Error);
}

void ShowReadFailure(Owner *owner, const char *table, const char *caption)
{
    ShowOwnerMessage(owner, std::string("「") + table + "」を読み込めませんでした。", caption, MsgIcon::Error);
}

} // namespace

// Reads counter record 0, adds one to the five characters of the chosen counter and writes the
// record back before returning the code. The counter has thus already moved on when the entry is
// stored: if that later write fails, the number stays unused and is not handed out again.
std::optional<std::string> DrawCatalogueCode(Owner *owner, CatalogueCounter counter, std::string_view caption)
{
    const std::size_t offset = counter == CatalogueCounter::Food ? 1 : 6;
    std::vector<std::uint8_t> data;
    if (ReadKnownRecord(nullptr, kCounterTable, 0, data) == DBFRead::Error || data.size() < offset + 5) {
        ShowReadFailure(owner, kCounterTable, std::string(caption).c_str());
        return std::nullopt;
    }
    std::string last(reinterpret_cast<const char *>(data.data()) + offset, 5);
    // Cuts at the first NUL; the string's own terminator bounds strlen when all five characters
    // are filled.
    last.resize(std::strlen(last.c_str()));
    CutStringSpace(last);
    // A blank counter parses as 0, so the first code is 1; "123  " gives 124.
    const long next = std::strtol(last.c_str(), nullptr, 10) + 1;
    // A stored 99996 still yields 99997; a stored 99997 is refused here, before anything is
    // written.
    if (next < 1 || next > kLastCatalogueCode) {
        ShowOwnerMessage(owner, "新しいコードを割り当てられません。\n登録できる件数の上限に達しました。", caption,
                         MsgIcon::Error);
        return std::nullopt;
    }
    char code[8];
    std::snprintf(code, sizeof code, "%-5ld", next);
    // Only these five bytes change. The rest of the record goes back as it was read, so the other
    // counter keeps its value.
    std::copy_n(code, 5, data.begin() + std::ptrdiff_t(offset));
    const DBFWrite written = WriteDBFRecord(nullptr, kCounterTable, std::span<const std::uint8_t>(data), "CODE");
    if (written == DBFWrite::Error || written == DBFWrite::Declined) {
        ShowWriteFailure(owner, kCounterTable, std::string(caption).c_str());
        return std::nullopt;
    }
    return std::string(code, 5);
}

// The checks run in order and stop at the first failure, so at most one message appears and focus
// names its field. Nothing is written before the user has answered yes.
int StoreFoodEntry(Owner *owner, const FoodForm &form, FoodField *focus)
{
    if (focus)
        *focus = FoodField::None;
    if (form.name.isEmpty())
        return Fail(owner, FoodField::Name, focus, "料理名を入力してください。");
    if (form.category[0].isEmpty())
        return Fail(owner, FoodField::Category1, focus, "分類1を入力してください。");
    // A third level without a second is refused, since the levels are nested.
    if (!form.category[2].isEmpty() && form.category[1].isEmpty())
        return Fail(owner, FoodField::Category2, focus, "分類2を入力してください。");
    // A category is searched as a term of a query, where "@" would start another term.
    for (int level = 0; level < 3; ++level) {
        // The cast relies on Category1, Category2 and Category3 standing next to each other in
        // FoodField: level 2 gives Category3.
        if (form.category[level].contains(u'@'))
            return Fail(owner, FoodField(int(FoodField::Category1) + level), focus, kAtInCategory);
    }
    if (form.kcal.isEmpty())
        return Fail(owner, FoodField::Kcal, focus, "カロリーを入力してください。");
    if (form.kind == 1 && form.amount.isEmpty())
        return Fail(owner, FoodField::Amount, focus, "目安分量を入力してください。");

    const std::string table = FoodTableName();
    const auto block = ReadKnownTable(table);
    // The extra byte is the flag byte. A table of another record length would put the offsets
    // below into the wrong fields.
    if (!block || block->record_length != FoodEntry::kDataSize + 1) {
        ShowReadFailure(owner, "料理食品.DBF", kFoodCaption);
        return 0;
    }
    // The name is the key: cut to its field (never inside a character) and space padded.
    const std::string name = Padded(ToCp932(form.name), kFoodNameWidth, ' ');
    const long existing = FindExactKey(*block, 5, name);
    if (!AskWrite(owner, existing >= 0, form.name))
        return 0;

    std::vector<std::uint8_t> data(FoodEntry::kDataSize, 0);
    // An existing record is copied without its flag byte to keep its code; the writes below
    // replace all bytes from 5 to 433.
    if (existing >= 0) {
        const std::uint8_t *record = block->Record(std::uint32_t(existing)) + 1;
        std::copy_n(record, data.size(), data.begin());
    } else {
        const auto code = DrawCatalogueCode(owner, CatalogueCounter::Food, kFoodCaption);
        if (!code)
            return 0;
        Put(data, 0, *code);
    }
    Put(data, 5, name);
    data[55] = form.kind == 1 ? '1' : '0';
    for (int i = 0; i < 3; ++i) {
        // Texts other than the name are padded with NULs, where the decoder's field reader cuts.
        // Padded shortens at a character boundary, so a long text never ends in half a character.
        Put(data, 56 + 10 * std::size_t(i), Padded(ToCp932(form.category[i]), 10, '\0'));
        Put(data, 86 + 20 * std::size_t(i), Padded(ToCp932(form.keyword[i]), 20, '\0'));
    }
    Put(data, 146, Padded(ToCp932(form.guide), 28, '\0'));
    Put(data, 174, Padded(ToCp932(form.kcal), 5, '\0'));
    Put(data, 179, Padded(ToCp932(form.amount), 5, '\0'));
    Put(data, 184, Padded(ToCp932(form.memo), 250, '\0'));
    const DBFWrite written = WriteDBFRecord(nullptr, table, std::span<const std::uint8_t>(data), Utf8ToCp932("料理食品名"));
    // Only these two results mean that the entry is in the table; any other is reported as a write
    // failure.
    if (written != DBFWrite::Added && written != DBFWrite::Overwritten) {
        ShowWriteFailure(owner, "料理食品.DBF", kFoodCaption);
        return 0;
    }
    return 1;
}

// Unlike the food form, a name or category too long for its field is refused instead of cut.
// Lengths are measured in CP932 bytes, so a double-byte character counts as two.
int StoreExerciseEntry(Owner *owner, const ExerciseForm &form, ExerciseField *focus)
{
    if (focus)
        *focus = ExerciseField::None;
    const std::string name = ToCp932(form.name);
    const std::string category = ToCp932(form.category);
    if (name.empty())
        return Fail(owner, ExerciseField::Name, focus, "運動種目名が入力されていません。");
    if (name.size() > kExerciseNameWidth)
        return Fail(owner, ExerciseField::Name, focus, "運動種目名は半角60文字以内で入力してください。");
    if (category.empty())
        return Fail(owner, ExerciseField::Category, focus, "分類が入力されていません。");
    if (category.size() > kExerciseCategoryWidth)
        return Fail(owner, ExerciseField::Category, focus, "分類は半角20文字以内で入力してください。");
    if (form.category.contains(u'@'))
        return Fail(owner, ExerciseField::Category, focus, kAtInCategory);

    char rmr[32];
    // The width is tested on the rounded text: 999.9 fits in five characters, while 999.96 becomes
    // "1000.0" and is refused.
    std::snprintf(rmr, sizeof rmr, "%.1f", form.rmr);
    if (std::strlen(rmr) > 5 || form.rmr < 0)
        return Fail(owner, ExerciseField::Rmr, focus, "ＲＭＲは0.0から999.9の間で入力してください。");

    const std::string table = ExerciseTableName();
    const auto block = ReadKnownTable(table);
    if (!block || block->record_length != ExerciseEntry::kDataSize + 1) {
        ShowReadFailure(owner, "運動種目.DBF", kExerciseCaption);
        return 0;
    }
    const std::string paddedName = Padded(name, kExerciseNameWidth, ' ');
    const long existing = FindExactKey(*block, 25, paddedName);
    if (!AskWrite(owner, existing >= 0, form.name))
        return 0;

    std::vector<std::uint8_t> data(ExerciseEntry::kDataSize, ' ');
    if (existing >= 0) {
        // Only the five code bytes are taken over; category, name and RMR fill the other 85.
        std::copy_n(block->Record(std::uint32_t(existing)) + 1, 5, data.begin());
    } else {
        const auto code = DrawCatalogueCode(owner, CatalogueCounter::Exercise, kExerciseCaption);
        if (!code)
            return 0;
        Put(data, 0, *code);
    }
    Put(data, 5, Padded(category, kExerciseCategoryWidth, ' '));
    Put(data, 25, paddedName);
    Put(data, 85, Padded(rmr, 5, ' '));
    const DBFWrite written = WriteDBFRecord(nullptr, table, std::span<const std::uint8_t>(data), Utf8ToCp932("運動種目"));
    if (written != DBFWrite::Added && written != DBFWrite::Overwritten) {
        ShowWriteFailure(owner, "運動種目.DBF", kExerciseCaption);
        return 0;
    }
    // The write result itself is returned, so the caller can tell an added entry from an
    // overwritten one.
    return int(written);
}

bool DeleteCatalogueRecords(std::string_view table, std::vector<std::uint16_t> numbers)
{
    std::sort(numbers.begin(), numbers.end());
    // Duplicates have to go before the shift is applied: 3, 3, 7 would delete 3 and then 3 - 1 =
    // 2, a record nobody chose. Without the repeat, 3 and then 7 - 1 = 6 are deleted.
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    for (std::size_t k = 0; k < numbers.size(); ++k) {
        // Stops at the first failure; records deleted up to then stay deleted.
        if (DeleteDBFNoRecord(nullptr, table, std::uint32_t(numbers[k] - k)) != DBFDeleteNo::Deleted)
            return false;
    }
    return true;
}
