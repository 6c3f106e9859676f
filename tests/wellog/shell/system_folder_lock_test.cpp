// One program per system folder: a second program, here a real second process, stops at
// start without touching the folder, and a lock whose program died is taken over.

#include <gtest/gtest.h>

#include <map>

#include <QDir>
#include <QProcess>

#include "support/test_env.h"
#include "wellog/shell/startup.h"

namespace {

// Name and bytes of every file of the system folder.
std::map<QString, QByteArray> Folder(const TestEnv &env)
{
    std::map<QString, QByteArray> files;
    for (const QString &name : QDir(env.SystemDir()).entryList(QDir::Files | QDir::Hidden))
        files[name] = env.ReadFile(name);
    return files;
}

// Starts the holder and waits until it says whether it took the lock.
QString StartHolder(QProcess &holder)
{
    holder.start(QStringLiteral(WELLOG_LOCK_HOLDER), {});
    if (!holder.waitForStarted(10000) || !holder.waitForReadyRead(10000))
        return {};
    return QString::fromUtf8(holder.readLine()).trimmed();
}

} // namespace

TEST(SystemFolderLock, ASecondProgramStopsWithoutTouchingTheFolder)
{
    TestEnv env;
    env.WriteFile("userchk", "0");  // a probe left by a crashed start stays until the holder ends
    QProcess holder;
    ASSERT_EQ(QStringLiteral("locked"), StartHolder(holder));
    const auto before = Folder(env);

    ScriptedOwner owner;
    owner.Expect(MsgResult::Ok,
                 "ダイエット日記はすでに別のウィンドウで開かれています。\n開いているWellogのウィンドウをお使いください。",
                 "Wellogを起動できません。");
    SystemFolderLock second;
    EXPECT_EQ(0, StartupCheck(&owner, &second));
    EXPECT_TRUE(owner.AllAnswered());
    EXPECT_EQ(MsgIcon::Information, owner.shown().at(0).message.icon);
    EXPECT_EQ(before, Folder(env));

    // The holder ends normally: the folder is free again and the probe left-over goes.
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(10000));
    EXPECT_EQ(0, holder.exitCode());
    ScriptedOwner quiet;
    SystemFolderLock third;
    EXPECT_EQ(1, StartupCheck(&quiet, &third));
    EXPECT_FALSE(env.Exists("userchk"));

    // While this program holds it, another process cannot take it.
    QProcess refused;
    EXPECT_EQ(QStringLiteral("not locked"), StartHolder(refused));
    refused.closeWriteChannel();
    refused.waitForFinished(10000);
}

TEST(SystemFolderLock, TheLockOfAProgramThatDiedIsTakenOver)
{
    TestEnv env;
    QProcess holder;
    ASSERT_EQ(QStringLiteral("locked"), StartHolder(holder));
    holder.kill();  // no chance to release the lock
    ASSERT_TRUE(holder.waitForFinished(10000));
    ASSERT_TRUE(env.Exists("wellog.lock"));

    ScriptedOwner quiet;
    SystemFolderLock lock;
    EXPECT_EQ(1, StartupCheck(&quiet, &lock));
    EXPECT_TRUE(quiet.shown().empty());
}
