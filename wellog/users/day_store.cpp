/*
 * Merges a batch of days into the diary in memory and saves it once; the single pass works only if
 * both lists are sorted by date.
 */
#include "wellog/users/day_store.h"

#include <cstdint>
#include <utility>

#include "wellog/users/user_diary.h"

bool StoreDays(Owner *owner, DiarySet &set, std::vector<DayRecord> days)
{
    // The merge of two date-ordered lists: a day of the same date is replaced.
    std::vector<DayRecord> &old = set.Days();
    std::vector<DayRecord> merged;
    merged.reserve(old.size() + days.size());
    auto a = old.begin();
    auto b = days.begin();
    while (a != old.end() || b != days.end()) {
        if (b == days.end() || (a != old.end() && a->DateKey() < b->DateKey())) {
            merged.push_back(std::move(*a++));
        } else {
            // On equal dates the old day is skipped and the new one taken: old 1, 3, 5 with new 3,
            // 4 gives 1, new 3, 4, 5.
            if (a != old.end() && a->DateKey() == b->DateKey())
                ++a;
            merged.push_back(std::move(*b++));
        }
    }
    old = std::move(merged);
    set.Header().day_count = std::uint32_t(old.size());
    return SaveUser(owner, set);
}
