#include "wellog/catalogues/match_order.h"

#include <algorithm>

namespace {

// Digits and the point are single bytes in CP932 that no double-byte character contains.
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The number that starts at i (digits, and a point followed by a digit), i moved past it.
double ReadNumber(std::string_view text, std::size_t &i)
{
    double value = 0;
    while (i < text.size() && IsDigit(text[i]))
        value = value * 10 + (text[i++] - '0');
    if (i + 1 < text.size() && text[i] == '.' && IsDigit(text[i + 1])) {
        ++i;
        for (double scale = 0.1; i < text.size() && IsDigit(text[i]); scale /= 10)
            value += (text[i++] - '0') * scale;
    }
    return value;
}

// Full-width letters and digits as half-width, letters in lower case.
QString Folded(const QString &name)
{
    return name.normalized(QString::NormalizationForm_KC).toCaseFolded().trimmed();
}

} // namespace

int CompareNaturally(std::string_view a, std::string_view b)
{
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            const double m = ReadNumber(a, i), n = ReadNumber(b, j);
            if (m != n)
                return m < n ? -1 : 1;
            continue;
        }
        const auto x = std::uint8_t(a[i]), y = std::uint8_t(b[j]);
        if (x != y)
            return x < y ? -1 : 1;
        ++i, ++j;
    }
    return int(i < a.size()) - int(j < b.size());
}

void PutCloseMatchesFirst(std::vector<std::uint16_t> &matches, const std::function<QString(std::uint16_t)> &nameOf,
                          const QString &keyword)
{
    const QString wanted = Folded(keyword);
    if (wanted.isEmpty())
        return;
    const auto closeness = [&](std::uint16_t record) {
        const QString name = Folded(nameOf(record));
        return name == wanted ? 0 : name.startsWith(wanted) ? 1 : 2;
    };
    std::vector<std::pair<int, std::uint16_t>> ranked;
    ranked.reserve(matches.size());
    for (std::uint16_t record : matches)
        ranked.emplace_back(closeness(record), record);
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto &l, const auto &r) { return l.first < r.first; });
    for (std::size_t k = 0; k < ranked.size(); ++k)
        matches[k] = ranked[k].second;
}
