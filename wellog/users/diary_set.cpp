/*
 * Holds the open user's diary in one shared set, builds the frame title texts, and keeps the days
 * sorted by date. InsertDay and FindDay use binary search, so they rely on ascending date keys, an
 * order that InsertDay itself keeps.
 */
#include "wellog/users/diary_set.h"

#include <algorithm>

void DiarySet::Reset()
{
    m_header = DiaryHeader();
    m_editing = DiaryHeader();
    m_days.clear();
    m_days.shrink_to_fit();
    m_edited = DayRecord();
    m_open = false;
    m_onDisk.reset();
}

DiarySet &Diary()
{
    static DiarySet set;
    return set;
}

QString ProgramTitle()
{
    return QStringLiteral("ウェルログ 2007");
}

QString FrameTitle(const DiaryHeader &header)
{
    // The three texts go in at once, so a %1 inside a user's name stays as typed.
    return QStringLiteral("%1 - %2 「%3」").arg(FieldText(header.user_name), ProgramTitle(), FieldText(header.message));
}

QStringList TitleScrollSequence(const DiaryHeader &header, int stride)
{
    const QString text = QString(200, QLatin1Char(' ')) + FieldText(header.user_name) + QStringLiteral(" - ") + ProgramTitle();
    QStringList steps;
    // A stride below 1 would keep the loop from advancing; stride 3 gives offsets 0 to 198, 67
    // steps, then the final title.
    stride = std::max(stride, 1);
    for (int offset = 0; offset < 200; offset += stride)
        steps.append(text.mid(offset));
    steps.append(FrameTitle(header));
    return steps;
}

int InsertDay(std::vector<DayRecord> &days, const DayRecord &day)
{
    const auto later = std::lower_bound(days.begin(), days.end(), day.DateKey(),
                                        [](const DayRecord &d, std::string_view key) { return d.DateKey() < key; });
    if (later != days.end() && later->DateKey() == day.DateKey()) {
        *later = day;
        return int(later - days.begin()) + 1;
    }
    // Taken before the insert, which may invalidate the iterator.
    const auto position = later - days.begin();
    days.insert(later, day);
    return int(position) + 1;
}

bool RemoveDay(std::vector<DayRecord> &days, int position)
{
    if (position < 0 || position >= int(days.size()))
        return false;
    days.erase(days.begin() + position);
    return true;
}

// Returns a 0-based position, one less than InsertDay's.
int FindDay(const std::vector<DayRecord> &days, std::string_view dateKey)
{
    const auto at = std::lower_bound(days.begin(), days.end(), dateKey,
                                     [](const DayRecord &d, std::string_view key) { return d.DateKey() < key; });
    return at != days.end() && at->DateKey() == dateKey ? int(at - days.begin()) : -1;
}
