/*
 * Keeps two small stores that help with a food search: the category lists, one file for each kind
 * of food, and the history of search keywords in the user's settings. RebuildCategoryLists derives
 * the files from the food table as plain runs of 30-byte entries, and LoadCategoryList reads them
 * back as triples. The level functions narrow such a list step by step, each needing the values
 * chosen before it. The history is kept with the newest keyword first.
 */
#include "wellog/catalogues/catalogue_lists.h"

#include <algorithm>

#include <QByteArray>
#include <QFile>

#include "platform/atomic_file.h"
#include "platform/files.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "tables/dbf.h"
#include "wellog/catalogues/catalogue_query.h"
#include "wellog/resources/table_layouts.h"

namespace {

// An entry is three levels of kLevelBytes each, copied from the record unchanged; writer and
// reader both depend on this size.
constexpr std::size_t kEntryBytes = 30;
constexpr std::size_t kLevelBytes = 10;
constexpr std::size_t kMaxEntries = 10000;
// Offsets in a food record as the record block holds it (after the flag byte).
constexpr std::size_t kKindOffset = 1 + 55;
// Counted with the flag byte at 0, so the three levels fill bytes 57 to 86 of a record.
constexpr std::size_t kCategoriesOffset = 1 + 56;

// A level that fills all ten bytes has no terminating NUL, so the text is first taken at full
// width and then cut at a NUL, if there is one.
std::string Level(const char *bytes)
{
    std::string text(bytes, kLevelBytes);
    const auto nul = text.find('\0');
    if (nul != std::string::npos)
        text.resize(nul);
    CutStringSpace(text);
    return text;
}

// Keeps the order of first appearance and leaves out empty levels.
void AddDistinct(std::vector<std::string> &values, const std::string &value)
{
    if (!value.empty() && std::find(values.begin(), values.end(), value) == values.end())
        values.push_back(value);
}

std::string HistoryKey(int slot)
{
    return "RYOURI_SEARCH_KEY" + std::to_string(slot);
}

} // namespace

std::string CategoryListName(int kind)
{
    return Utf8ToCp932(kind == 0 ? "分類1.DAT" : "分類2.DAT");
}

// Returns false without setting failure when the table cannot be used, so a caller can tell this
// from a list that could not be written.
bool RebuildCategoryLists(WriteResult *failure)
{
    if (failure)
        *failure = WriteResult();
    const auto block = ReadKnownTable(FoodTableName());
    // A record must reach the end of the categories: 57 + 30, so at least 87 bytes.
    if (!block || block->record_length < kCategoriesOffset + kEntryBytes)
        return false;
    QByteArray lists[2];
    std::size_t counts[2] = {0, 0};
    for (std::uint32_t r = 0; r < block->record_count; ++r) {
        const std::uint8_t *record = block->Record(r);
        // The kind is stored as a character; records with anything but '0' or '1' belong to
        // neither list.
        const int kind = record[kKindOffset] == '0' ? 0 : record[kKindOffset] == '1' ? 1 : -1;
        if (kind < 0)
            continue;
        const char *triple = reinterpret_cast<const char *>(record + kCategoriesOffset);
        QByteArray &list = lists[kind];
        bool known = false;
        // Compares whole entries as raw bytes, stepping 30 at a time: the third entry begins at
        // byte 60.
        for (qsizetype at = 0; at < list.size() && !known; at += kEntryBytes)
            known = std::equal(triple, triple + kEntryBytes, list.constData() + at);
        if (!known)
            list.append(triple, kEntryBytes), ++counts[kind];
        if (counts[0] >= kMaxEntries || counts[1] >= kMaxEntries)
            break;
    }
    for (int kind = 0; kind < 2; ++kind) {
        // A list that holds these entries already is left as it is: most starts find the
        // catalogue unchanged since the lists were written.
        QFile current(SystemPath(CategoryListName(kind)));
        if (current.open(QIODevice::ReadOnly) && current.size() == lists[kind].size() && current.readAll() == lists[kind])
            continue;
        // Closed before the write, because on Windows an open file can block its own replacement.
        current.close();
        const WriteResult written = WriteFileAtomically(SystemPath(CategoryListName(kind)), lists[kind]);
        if (!written) {
            if (failure)
                *failure = written;
            return false;
        }
    }
    return true;
}

// A missing file gives an empty list. An incomplete entry at the end is ignored: 65 bytes yield
// two entries.
CategoryList LoadCategoryList(int kind)
{
    CategoryList list;
    QFile file(SystemPath(CategoryListName(kind)));
    if (!file.open(QIODevice::ReadOnly))
        return list;
    const QByteArray bytes = file.readAll();
    for (qsizetype at = 0; at + qsizetype(kEntryBytes) <= bytes.size(); at += kEntryBytes) {
        CategoryTriple entry;
        for (std::size_t level = 0; level < 3; ++level)
            entry.level[level] = Level(bytes.constData() + at + level * kLevelBytes);
        list.push_back(std::move(entry));
    }
    return list;
}

std::vector<std::string> FirstLevelValues(const CategoryList &list)
{
    std::vector<std::string> values;
    for (const CategoryTriple &entry : list)
        AddDistinct(values, entry.level[0]);
    return values;
}

// Compares the trimmed text exactly, so first should be a value that FirstLevelValues returned.
std::vector<std::string> SecondLevelValues(const CategoryList &list, const std::string &first)
{
    std::vector<std::string> values;
    for (const CategoryTriple &entry : list) {
        if (entry.level[0] == first)
            AddDistinct(values, entry.level[1]);
    }
    return values;
}

std::vector<std::string> ThirdLevelValues(const CategoryList &list, const std::string &first,
                                          const std::string &second)
{
    std::vector<std::string> values;
    for (const CategoryTriple &entry : list) {
        if (entry.level[0] == first && entry.level[1] == second)
            AddDistinct(values, entry.level[2]);
    }
    return values;
}

// The result has kKeywordHistorySlots elements whatever is stored; a missing slot stays empty, so
// slot n is at index n - 1.
std::vector<std::string> ReadKeywordHistory()
{
    std::vector<std::string> history(kKeywordHistorySlots);
    for (int slot = 1; slot <= kKeywordHistorySlots; ++slot) {
        std::string value;
        if (GetSettingsValue(SettingsScope::User, HistoryKey(slot), value) == 1)
            history[std::size_t(slot - 1)] = value;
    }
    return history;
}

// Moves the keyword to the front without duplicating it. From a, b, c, d, searching c again shifts
// a and b down by one and gives c, a, b, d. An empty keyword, or the one already in front, writes
// nothing.
void UpdateKeywordHistory(const std::string &keyword)
{
    if (keyword.empty())
        return;
    std::vector<std::string> history = ReadKeywordHistory();
    if (history.front() == keyword)
        return;
    const SettingsBatch batch;  // the ten slots written together
    auto found = std::find(history.begin() + 1, history.end(), keyword);
    if (found == history.end())
        found = history.end() - 1;  // the oldest falls out
    std::move_backward(history.begin(), found, found + 1);
    history.front() = keyword;
    for (int slot = 1; slot <= kKeywordHistorySlots; ++slot) {
        const std::string &value = history[std::size_t(slot - 1)];
        // A gap left by a missing key moves down with the rest, so its old value must go.
        if (value.empty())
            RemoveSettingsValue(SettingsScope::User, HistoryKey(slot));
        else
            SetSettingsValue(SettingsScope::User, HistoryKey(slot), value);
    }
}
