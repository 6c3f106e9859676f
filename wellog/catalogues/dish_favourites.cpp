/*
 * Finds the dishes a user records most often and the last use of a single dish, both from the
 * diary days, and passes one chosen preset on to the meal entry. Both searches expect the days in
 * ascending date order: one walks forward so that later items replace earlier ones, the other
 * walks backward and stops at the first match. The preset lives in a single program-wide slot,
 * filled by SetDishPreset and emptied by TakeDishPreset.
 */
#include "wellog/catalogues/dish_favourites.h"

#include <algorithm>
#include <map>

#include "platform/text.h"
#include "wellog/users/date_steps.h"

namespace {

std::string KeyOf(const QDate &date)
{
    return DateKeyOf({date.year(), date.month(), date.day()});
}

// Codes are compared and grouped without their padding, so "12   " and "12" count as the same
// dish.
std::string TrimmedCode(std::string_view code)
{
    std::string text(code);
    CutStringSpace(text);
    return text;
}

std::optional<DishPreset> &Preset()
{
    static std::optional<DishPreset> preset;
    return preset;
}

} // namespace

std::vector<FrequentDish> MostUsedDishes(const std::vector<DayRecord> &days, const QDate &today, int spanDays,
                                         std::size_t limit)
{
    // Today counts as a day of the span: 90 days start 89 days before today.
    const QDate first = today.addDays(1 - spanDays);
    const std::string from = KeyOf(first);
    const std::string to = KeyOf(today);
    std::map<std::string, FrequentDish> byCode;
    std::map<std::string, int> order;  // the later the use, the higher
    int use = 0;
    const auto start = std::lower_bound(days.begin(), days.end(), std::string_view(from),
                                        [](const DayRecord &d, std::string_view key) { return d.DateKey() < key; });
    for (auto d = start; d != days.end() && d->DateKey() <= std::string_view(to); ++d) {
        for (int i = 0; i < d->MealCount(); ++i) {
            const MealItem &item = d->meals[std::size_t(i)];
            if (item.kind != 1 && item.kind != 2)
                continue;
            const std::string code = TrimmedCode(FieldBytes(item.food_code));
            if (code.empty())
                continue;
            FrequentDish &dish = byCode[code];
            dish.code = code;
            // Overwritten on each use, so the item of the latest use remains, and order likewise
            // keeps the latest use number.
            dish.last = item;
            ++dish.count;
            order[code] = ++use;
        }
    }
    std::vector<FrequentDish> list;
    for (auto &[code, dish] : byCode)
        list.push_back(dish);
    std::sort(list.begin(), list.end(), [&order](const FrequentDish &a, const FrequentDish &b) {
        // Use numbers are unique, so no two dishes tie: with equal counts and last uses 17 and 20,
        // the one with 20 comes first.
        return a.count != b.count ? a.count > b.count : order[a.code] > order[b.code];
    });
    // The cut follows the sort, so the least used dishes are the ones dropped.
    if (list.size() > limit)
        list.resize(limit);
    return list;
}

// The given code is compared as it stands with the trimmed item code, so it has to come without
// trailing spaces.
std::optional<MealItem> LastUseOf(const std::vector<DayRecord> &days, std::string_view code)
{
    for (auto d = days.rbegin(); d != days.rend(); ++d) {
        for (int i = d->MealCount() - 1; i >= 0; --i) {
            const MealItem &item = d->meals[std::size_t(i)];
            if ((item.kind == 1 || item.kind == 2) && TrimmedCode(FieldBytes(item.food_code)) == code)
                return item;
        }
    }
    return std::nullopt;
}

void SetDishPreset(std::optional<DishPreset> preset)
{
    Preset() = std::move(preset);
}

std::optional<DishPreset> TakeDishPreset(std::string_view code)
{
    std::optional<DishPreset> preset;
    // The swap empties the slot before the codes are compared, so a preset for another dish cannot
    // turn up at a later entry.
    preset.swap(Preset());
    if (preset && preset->code != TrimmedCode(code))
        return std::nullopt;
    return preset;
}
