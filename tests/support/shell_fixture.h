#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QDate>
#include <QString>

#include "support/test_env.h"
#include "wellog/users/diary_file.h"

class DiaryWindow;
class WLCalendar;

// A system folder with users and their diaries for the window tests; the hint dialog and
// the end dialog are switched off and no dialog handler is left from another case.
class ShellWorld
{
public:
    explicit ShellWorld(QDate today = QDate(2007, 2, 20));
    ~ShellWorld();

    TestEnv &Env() { return m_env; }
    ScriptedOwner &Owner() { return m_owner; }

    // The user table with these (number, name in UTF-8) users, and a diary of one user.
    void AddUsers(const std::vector<std::pair<int, std::string>> &users);
    void WriteUserDiary(int number, const char *name, const std::vector<DayRecord> &days);
    // The catalogues and the sample user from the build's staging folder; false when the
    // build has none.
    bool CopyStaging(const QString &stagingDir);

private:
    TestEnv m_env;
    ScriptedOwner m_owner;
};

// Days with the given date keys (weight 60, nothing else).
std::vector<DayRecord> DaysOf(std::initializer_list<const char *> keys);

// A diary window with its date bar at 1000 x 700, shown, messages going to the owner.
struct DiaryUnderTest
{
    std::unique_ptr<DiaryWindow> window;
    WLCalendar *calendar = nullptr;
};
DiaryUnderTest MakeDiaryWindow(ShellWorld &world);
// The same with the first user of the table opened.
DiaryUnderTest OpenFirstUser(ShellWorld &world);
