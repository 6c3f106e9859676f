#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/atomic_file.h"

// The food category lists and the keyword history of the food searches.
//
// "分類1.DAT" (dishes and foods, kind 0) and "分類2.DAT" (food materials, kind 1) hold the
// distinct category triples of the catalogue in order of first appearance: 30-byte
// entries, the three 10-byte category fields exactly as the catalogue stores them.

// One entry of a category list: the three levels as CP932 texts, cut at the first NUL and
// without trailing spaces.
struct CategoryTriple
{
    std::array<std::string, 3> level;
};
using CategoryList = std::vector<CategoryTriple>;

// "分類1.DAT" for kind 0, "分類2.DAT" for kind 1 (CP932).
std::string CategoryListName(int kind);

// Reads the catalogue and rewrites both list files whole, each through the checked write
// path. False when the catalogue cannot be read or a list file cannot be written (nothing
// further is written then); *failure then tells which file failed and why (no error when
// the catalogue could not be read).
bool RebuildCategoryLists(WriteResult *failure = nullptr);

// The list of a kind; empty when its file is missing or unreadable.
CategoryList LoadCategoryList(int kind);

// The distinct non-empty values of one level, in list order: the first level of every
// entry, the second level under a first-level value, the third under both.
std::vector<std::string> FirstLevelValues(const CategoryList &list);
std::vector<std::string> SecondLevelValues(const CategoryList &list, const std::string &first);
std::vector<std::string> ThirdLevelValues(const CategoryList &list, const std::string &first,
                                          const std::string &second);

// The keyword history: 19 slots "RYOURI_SEARCH_KEY1".."RYOURI_SEARCH_KEY19" of the user's
// settings, most recent first; UTF-8 texts, an empty text for a missing slot.
constexpr int kKeywordHistorySlots = 19;
std::vector<std::string> ReadKeywordHistory();
// Puts keyword in slot 1: a keyword already in slot i moves up from there, a new one
// pushes every slot down by one and the oldest falls out. Slot 1 itself moves nothing.
void UpdateKeywordHistory(const std::string &keyword);
