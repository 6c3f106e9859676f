/*
 * Pins down how a folder for the system data is accepted, completed and filled from the old one.
 * Text is first judged by CheckSystemFolder or completed by BrowsedSystemFolder, neither of which
 * needs a copy to run. The fixture then builds a small source tree in a TestEnv, and
 * CopySystemFolder moves its content to a target that the test has made beforehand. Its result
 * carries a success flag, the number of files finished and the failure, which the tests use to
 * tell a broken write from a cancel. The last test probes the machine-wide settings store through
 * an environment variable shared by the whole process.
 */
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "platform/file_faults.h"
#include "platform/settings.h"
#include "support/test_env.h"
#include "wellog/settings/system_folder.h"

namespace {

using Result = SystemFolderCheck::Result;

TEST(SystemFolderTest, ChecksRefuseRootsHomeAndMissingFoldersAndAddTheSeparator)
{
    TestEnv env;
    const QString existing = env.Root() + QStringLiteral("/data");
    ASSERT_TRUE(QDir().mkpath(existing));
    // The placeholder takes the text exactly as entered, so "//" comes back as "//" and a home
    // path keeps its final separator in the message.
    const QString refusedShape = QStringLiteral("%1をシステムフォルダとして設定することはできません。\n再度、確認して下さい。");
    const QString missing = QStringLiteral("指定されたシステムフォルダは存在しません。\n再度、確認して下さい。");
    struct Case
    {
        QString text;
        Result result;
        QString folderOrMessage;
    };
    // Roots and the home folder are refused with and without a trailing separator. The relative
    // name "data" counts as missing although env.Root() holds a folder of that name, and empty
    // text is missing rather than refused.
    const Case cases[] = {
        {QStringLiteral("c:\\"), Result::Refused, refusedShape.arg(QStringLiteral("c:\\"))},
        {QStringLiteral("C:\\"), Result::Refused, refusedShape.arg(QStringLiteral("C:\\"))},
        {QStringLiteral("/"), Result::Refused, refusedShape.arg(QStringLiteral("/"))},
        {QStringLiteral("//"), Result::Refused, refusedShape.arg(QStringLiteral("//"))},
        {QDir::homePath(), Result::Refused, refusedShape.arg(QDir::homePath())},
        {QDir::homePath() + QStringLiteral("/"), Result::Refused, refusedShape.arg(QDir::homePath() + QStringLiteral("/"))},
        {existing + QStringLiteral("/none"), Result::Missing, missing},
        // A folder whose parent is missing as well: a test creation would fail here and
        // must not pass it as existing.
        {existing + QStringLiteral("/none/deeper"), Result::Missing, missing},
        {QStringLiteral("data"), Result::Missing, missing},
        {QString(), Result::Missing, missing},
        {existing, Result::Ok, existing + QStringLiteral("/")},
        {existing + QStringLiteral("/"), Result::Ok, existing + QStringLiteral("/")},
    };
    for (const Case &c : cases) {
        const SystemFolderCheck check = CheckSystemFolder(c.text);
        EXPECT_EQ(check.result, c.result) << c.text.toStdString();
        // One column serves both outcomes: the completed folder for Ok, the message for the two
        // others.
        EXPECT_EQ(c.result == Result::Ok ? check.folder : check.message, c.folderOrMessage) << c.text.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(existing + QStringLiteral("/none"))) << "checking creates nothing";
}

TEST(SystemFolderTest, BrowsedFolderMakesADriveARootAndEndsInASeparator)
{
    // A drive is completed whether it comes as "D:" or as the bare letter "e", and the letter
    // keeps its case. Empty input stays empty; a separator added to it would turn no choice into
    // the root "/".
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("D:"), QStringLiteral("D:\\")},
        {QStringLiteral("e"), QStringLiteral("e:\\")},
        {QStringLiteral("/"), QStringLiteral("/")},
        {QStringLiteral("/srv/wellog"), QStringLiteral("/srv/wellog/")},
        {QStringLiteral("/srv/wellog/"), QStringLiteral("/srv/wellog/")},
        {QString(), QString()},
    };
    for (const auto &[chosen, field] : cases)
        EXPECT_EQ(BrowsedSystemFolder(chosen), field) << chosen.toStdString();
}

class SystemFolderCopyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Four files in all, two at the top and two in subfolders; the copy tests count on this
        // number.
        m_env.WriteFile(QStringLiteral("料理食品.DBF"), "catalogue");
        m_env.WriteFile(QStringLiteral("1.DAT"), QByteArray(5000, 'd'));
        ASSERT_TRUE(QDir().mkpath(m_env.Path(QStringLiteral("sound"))));
        m_env.WriteFile(QStringLiteral("sound/advice.wav"), "RIFF");
        ASSERT_TRUE(QDir().mkpath(m_env.Path(QStringLiteral("event"))));
        m_env.WriteFile(QStringLiteral("event/1"), "#!/bin/sh\n");
        // The execute bits are what the copy test later looks for on the target side.
        QFile::setPermissions(m_env.Path(QStringLiteral("event/1")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
    }
    QByteArray Read(const QString &path) const
    {
        QFile file(path);
        // The marker keeps an absent copy from passing as an empty file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    TestEnv m_env;
};

TEST_F(SystemFolderCopyTest, CopiesEveryFileWithItsFoldersAndPermissions)
{
    const QString target = m_env.Root() + QStringLiteral("/moved");
    ASSERT_TRUE(QDir().mkpath(target));
    EXPECT_TRUE(HoldsSystemData(m_env.SystemDir()));
    EXPECT_FALSE(HoldsSystemData(target));
    int calls = 0;
    // The callback gets the number of files already finished, so it starts at 0 and runs 0, 1, 2,
    // 3 for the four files while the total stays 4.
    const FolderCopyResult copied = CopySystemFolder(m_env.SystemDir(), target, [&](int done, int total) {
        EXPECT_EQ(done, calls++);
        EXPECT_EQ(total, 4);
        return true;
    });
    ASSERT_TRUE(copied.ok);
    EXPECT_EQ(copied.files, 4);
    for (const char *name : {"料理食品.DBF", "1.DAT", "sound/advice.wav", "event/1"})
        EXPECT_EQ(Read(target + QLatin1Char('/') + QString::fromUtf8(name)), m_env.ReadFile(QString::fromUtf8(name))) << name;
    EXPECT_TRUE(QFileInfo(target + QStringLiteral("/event/1")).isExecutable());
    EXPECT_TRUE(HoldsSystemData(target));
}

TEST_F(SystemFolderCopyTest, ANewFolderInsideTheOldOneIsNotCopiedIntoItself)
{
    // The target exists inside the source before the copy starts, so a plain walk over the source
    // would meet it. The count must stay at 4 and no inner/inner may appear.
    const QString target = m_env.Path(QStringLiteral("inner"));
    ASSERT_TRUE(QDir().mkpath(target));
    const FolderCopyResult copied = CopySystemFolder(m_env.SystemDir(), target);
    ASSERT_TRUE(copied.ok);
    EXPECT_EQ(copied.files, 4);
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/inner")));
}

TEST_F(SystemFolderCopyTest, AFailedWriteOrACancelStopsAndTellsWhich)
{
    const QString target = m_env.Root() + QStringLiteral("/moved");
    ASSERT_TRUE(QDir().mkpath(target));
    {
        // The second rename fails, so one file is complete and the result names a path under the
        // target. The block ends the fault before the next copy.
        ScopedFileFault fault(FileStep::Rename, 2);
        const FolderCopyResult copied = CopySystemFolder(m_env.SystemDir(), target);
        EXPECT_FALSE(copied.ok);
        EXPECT_EQ(copied.files, 1);
        EXPECT_EQ(copied.failure.error, WriteError::Failed);
        EXPECT_TRUE(copied.failure.path.startsWith(target)) << copied.failure.path.toStdString();
    }
    // Returning false at done == 2 stops before the third file: the calls see 0, 1, 2 and two
    // files are finished. An empty failure path is what marks a cancel, as opposed to a failed
    // write.
    const FolderCopyResult cancelled = CopySystemFolder(m_env.SystemDir(), target, [](int done, int) { return done < 2; });
    EXPECT_FALSE(cancelled.ok);
    EXPECT_EQ(cancelled.files, 2);
    EXPECT_TRUE(cancelled.failure.path.isEmpty());
}

TEST(SystemFolderTest, MachineSettingsWritableLeavesNoTraceAndSeesAnUnwritableStore)
{
    TestEnv env;
    EXPECT_TRUE(MachineSettingsWritable());
    std::string value;
    // A return of 0 means the value is absent, so the check has left nothing under this name.
    EXPECT_EQ(GetSettingsValue(SettingsScope::Machine, "TEST", value), 0);

    // A store whose folder cannot exist: a file stands where the folder would be.
    env.WriteFile(QStringLiteral("blocker"), "x");
    // The variable belongs to the process, so the old value is kept and put back for the tests
    // that follow.
    const QByteArray old = qgetenv("WELLOG_MACHINE_SETTINGS");
    qputenv("WELLOG_MACHINE_SETTINGS", (env.Path(QStringLiteral("blocker")) + QStringLiteral("/wellog.ini")).toUtf8());
    EXPECT_FALSE(MachineSettingsWritable());
    qputenv("WELLOG_MACHINE_SETTINGS", old);
}

} // namespace
