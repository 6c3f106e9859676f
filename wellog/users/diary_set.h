#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

#include "platform/owner.h"
#include "wellog/users/diary_file.h"
#include "wellog/users/diary_stamp.h"

// The open user's diary, one set for the whole program: the live header, the editing copy
// that the profile and goal dialogs fill, the days in ascending date order, the day being
// edited and whether a user is open. The position of a day is its line in the day list.
class DiarySet
{
public:
    DiaryHeader &Header() { return m_header; }
    const DiaryHeader &Header() const { return m_header; }
    DiaryHeader &EditingHeader() { return m_editing; }
    const DiaryHeader &EditingHeader() const { return m_editing; }
    std::vector<DayRecord> &Days() { return m_days; }
    const std::vector<DayRecord> &Days() const { return m_days; }
    DayRecord &EditedDay() { return m_edited; }
    const DayRecord &EditedDay() const { return m_edited; }
    bool IsOpen() const { return m_open; }
    void SetOpen(bool open) { m_open = open; }
    int DayCount() const { return int(m_days.size()); }

    // The line the day list selects after the diary was loaded: the last day, or the
    // first (blank) line when there are none.
    int InitialSelection() const { return m_days.empty() ? 0 : int(m_days.size()) - 1; }

    // Back to no user: days, edited day and both headers cleared.
    void Reset();

    // What the open user's diary file held when it was last read or written; nothing when
    // that is not known (the next save writes).
    const std::optional<DiaryStamp> &OnDisk() const { return m_onDisk; }
    void SetOnDisk(std::optional<DiaryStamp> stamp) { m_onDisk = stamp; }

private:
    DiaryHeader m_header;
    DiaryHeader m_editing;
    std::vector<DayRecord> m_days;
    DayRecord m_edited;
    bool m_open = false;
    std::optional<DiaryStamp> m_onDisk;
};

// The program's one set.
DiarySet &Diary();

// The texts of the frame title. The final title is "%s - %s 「%s」" with the user name,
// the program title and the motto; before it the title scrolls in from the right: the
// text "%s - %s" placed after 200 blanks, shown from successive offsets (every third when
// a diary was loaded, every offset when a user was registered).
QString ProgramTitle();   // "ウェルログ 2007"
QString FrameTitle(const DiaryHeader &header);
QStringList TitleScrollSequence(const DiaryHeader &header, int stride);

// Day operations on the days in memory. StoreDay replaces the day with an equal date or
// inserts it before the first later one; the result is the 1-based position. DeleteDay
// removes the day at a 0-based position (nothing when there is none): false then.
int InsertDay(std::vector<DayRecord> &days, const DayRecord &day);
bool RemoveDay(std::vector<DayRecord> &days, int position);
// The position of the day with the date key, -1 when there is none.
int FindDay(const std::vector<DayRecord> &days, std::string_view dateKey);
