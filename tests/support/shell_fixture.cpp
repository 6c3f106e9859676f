/*
 * Puts users, diaries and settings on top of a TestEnv and opens a real diary window over them.
 * The ShellWorld comes first, then the tables and diaries, and only then OpenFirstUser, which
 * reads the user table at once. The window is given the address of the world's message owner, so
 * the world should outlive it.
 */
#include "support/shell_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "controls/calendar.h"
#include "controls/dialogs.h"
#include "platform/settings.h"
#include "support/diary_fixture.h"
#include "wellog/diary/diary_window.h"
#include "wellog/resources/program_switches.h"
#include "wellog/users/diary_set.h"
#include "wellog/users/user_diary.h"

ShellWorld::ShellWorld(QDate today) : m_env(today)
{
    SetRegistryValue("GUIDE", "1", 1);
    SetRegistryValue("SystemCheck4", "0", 0);
    ClearDialogHandlers();
    // Loaded last, so that the switches reflect the settings written just above.
    ProgramSwitches() = LoadStartupSwitches();
}

ShellWorld::~ShellWorld()
{
    ClearDialogHandlers();
    // Runs before the members are destroyed, so the shared diary is reset while the private folder
    // and settings still exist.
    Diary().Reset();
}

bool ShellWorld::CopyStaging(const QString &stagingDir)
{
    const QDir staging(stagingDir);
    // This one file decides whether staging exists, and it is checked before anything is replaced.
    if (!staging.exists(QStringLiteral("user/0.DAT")))
        return false;
    for (const QString &folder : {QString(), QStringLiteral("user")}) {
        const QDir dir(staging.filePath(folder));
        for (const QString &file : dir.entryList(QDir::Files)) {
            // QFile::copy does not overwrite, so an existing file must go first. Both source
            // folders land flat in the system folder: "user/0.DAT" becomes "0.DAT".
            QFile::remove(m_env.Path(file));
            QFile::copy(dir.filePath(file), m_env.Path(file));
        }
    }
    return true;
}

void ShellWorld::AddUsers(const std::vector<std::pair<int, std::string>> &users)
{
    // Replaces the whole table, so a second call drops the users of the first.
    WriteUserTable(m_env, users);
}

void ShellWorld::WriteUserDiary(int number, const char *name, const std::vector<DayRecord> &days)
{
    WriteDiary(m_env, SampleHeader(number, name), days);
}

std::vector<DayRecord> DaysOf(std::initializer_list<const char *> keys)
{
    std::vector<DayRecord> days;
    for (const char *key : keys)
        days.push_back(Day(key));
    return days;
}

DiaryUnderTest MakeDiaryWindow(ShellWorld &world)
{
    DiaryUnderTest under;
    under.window = std::make_unique<DiaryWindow>();
    under.window->SetMessageOwner(&world.Owner());
    under.calendar = new WLCalendar(under.window.get(), Today());
    under.window->SetDateBar(under.calendar);
    under.window->resize(1000, 700);
    under.window->show();
    // Lets the pending show and resize events take effect before the test looks at the window.
    QApplication::processEvents();
    return under;
}

DiaryUnderTest OpenFirstUser(ShellWorld &world)
{
    DiaryUnderTest under = MakeDiaryWindow(world);
    const auto users = ReadUserTable();
    EXPECT_TRUE(users && !users->empty());
    // EXPECT_TRUE does not leave the function, so the condition is tested again before front() is
    // used.
    if (users && !users->empty()) {
        EXPECT_TRUE(under.window->OpenUser(users->front().record));
    }
    QApplication::processEvents();
    return under;
}
