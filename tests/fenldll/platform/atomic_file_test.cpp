// The checked write path: every step checked, the old file kept on any failure, permissions
// kept, read-only files refused, unique temporary files.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/atomic_file.h"
#include "platform/file_faults.h"
#include "support/file_fault_cases.h"
#include "support/test_env.h"

namespace {

constexpr QFile::Permissions kOwnerReadWrite = QFile::ReadOwner | QFile::WriteOwner;

// A content that takes three writes: a small piece, a large one and a small one again.
QByteArray Writes(CheckedFile &file)
{
    const QByteArray head(100, 'h');
    const QByteArray body(200 * 1024, 'b');
    const QByteArray tail(100, 't');
    file.Write(head);
    file.Write(body);
    file.Write(tail);
    return head + body + tail;
}

QStringList FilesIn(const TestEnv &env)
{
    return QDir(env.SystemDir()).entryList(QDir::Files);
}

}  // namespace

TEST(CheckedWrite, ReplacesTheFileWholeAndLeavesNothingElse)
{
    TestEnv env;
    env.WriteFile("a.DAT", "old content");
    CheckedFile file(env.Path("a.DAT"));
    const QByteArray content = Writes(file);
    EXPECT_TRUE(IsWriteTemporaryName(QFileInfo(file.TemporaryPath()).fileName())) << file.TemporaryPath().toStdString();
    EXPECT_EQ(QStringList({"a.DAT", QFileInfo(file.TemporaryPath()).fileName()}), FilesIn(env));
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(content, env.ReadFile("a.DAT"));
    EXPECT_EQ(QStringList{"a.DAT"}, FilesIn(env));

    EXPECT_TRUE(WriteFileAtomically(env.Path("new.DAT"), "x"));
    EXPECT_EQ(QByteArray("x"), env.ReadFile("new.DAT"));
    const WriteResult missing = WriteFileAtomically(env.Root() + "/no/such/folder/x", "x");
    EXPECT_EQ(WriteError::Failed, missing.error);
}

// Each step failing in turn: the old file stays byte for byte, the error names the file and
// no temporary file is left. Only the folder flush comes after the rename.
TEST(CheckedWrite, AFailureAtAnyStepKeepsTheOldFile)
{
    TestEnv env;
    const QByteArray old("old content");
    const auto cases = EveryStepFault([&] {
        env.WriteFile("a.DAT", old);
        CheckedFile file(env.Path("a.DAT"));
        Writes(file);
        file.Commit();
    });
    ASSERT_EQ(12u, cases.size());  // 3 writes (each failing or short), 2 flushes, 2 syncs, close, rename
    for (const StepFault &c : cases) {
        env.WriteFile("a.DAT", old);
        ForgetWriteFailure();
        QByteArray content;
        WriteResult result;
        {
            const ScopedFileFault fault(c.step, c.nth, c.fault);
            CheckedFile file(env.Path("a.DAT"));
            content = Writes(file);
            result = file.Commit();
        }
        ASSERT_FALSE(result) << c.Label();
        EXPECT_EQ(result.path, LastWriteFailure().path) << c.Label();
        const bool folderFlush = c.step == FileStep::Sync && c.nth == 2;
        EXPECT_EQ(folderFlush, result.replaced) << c.Label();
        EXPECT_EQ(folderFlush ? content : old, env.ReadFile("a.DAT")) << c.Label();
        EXPECT_EQ(QStringList{"a.DAT"}, FilesIn(env)) << c.Label();
        const WriteError expected = c.step == FileStep::Write || c.step == FileStep::Flush ? WriteError::NoSpace
                                                                                          : WriteError::Failed;
        EXPECT_EQ(expected, result.error) << c.Label();
        EXPECT_NE(std::string::npos, result.Reason().find("「a.DAT」")) << c.Label();
    }
}

// A short write is continued: only a write that stores nothing more is a failure.
TEST(CheckedWrite, ShortWritesAreContinuedUntilTheDiskIsFull)
{
    TestEnv env;
    env.WriteFile("a.DAT", "old");
    {
        // The write layer cuts the 2nd write short and then the disk is full.
        const ScopedFileFault fault(FileStep::Write, 2, FileFault::Short);
        CheckedFile file(env.Path("a.DAT"));
        Writes(file);
        EXPECT_EQ(WriteError::NoSpace, file.Commit().error);
        EXPECT_EQ(3, FileStepCalls(FileStep::Write)) << "the rest of the short write was tried again";
    }
    EXPECT_EQ(QByteArray("old"), env.ReadFile("a.DAT"));
}

// A real full disk (the process may not grow any file): the first write fails and is told.
TEST(CheckedWrite, AFullDiskIsReportedAndKeepsTheOldFile)
{
    TestEnv env;
    env.WriteFile("a.DAT", "old content");
    WriteResult result;
    {
        const DiskFull full;
        result = WriteFileAtomically(env.Path("a.DAT"), QByteArray(300, 'n'));
    }
    EXPECT_EQ(WriteError::NoSpace, result.error);
    EXPECT_EQ("ディスクの空き容量が足りないため、「a.DAT」を書き込めません。", result.Reason());
    EXPECT_EQ(QByteArray("old content"), env.ReadFile("a.DAT"));
    EXPECT_EQ(QStringList{"a.DAT"}, FilesIn(env));
}

TEST(CheckedWrite, KeepsPermissionsAndRefusesReadOnlyFiles)
{
    TestEnv env;
    env.WriteFile("owner.DAT", "old");
    ASSERT_TRUE(QFile::setPermissions(env.Path("owner.DAT"), kOwnerReadWrite | QFile::ReadGroup));
    ASSERT_TRUE(WriteFileAtomically(env.Path("owner.DAT"), "new"));
    EXPECT_EQ(kOwnerReadWrite | QFile::ReadGroup,
              QFile::permissions(env.Path("owner.DAT")) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser));

    env.WriteFile("locked.DAT", "old");
    ASSERT_TRUE(QFile::setPermissions(env.Path("locked.DAT"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    ForgetWriteFailure();
    const WriteResult result = WriteFileAtomically(env.Path("locked.DAT"), "new");
    EXPECT_EQ(WriteError::ReadOnly, result.error);
    EXPECT_EQ("「locked.DAT」は読み取り専用のため、書き込めません。", result.Reason());
    EXPECT_EQ(WriteError::ReadOnly, LastWriteFailure().error);
    EXPECT_EQ(QByteArray("old"), env.ReadFile("locked.DAT"));
    EXPECT_EQ(QStringList({"locked.DAT", "owner.DAT"}), FilesIn(env));
    EXPECT_EQ("保存できません。\n「locked.DAT」は読み取り専用のため、書き込めません。",
              WithWriteReason("保存できません。", result));
    EXPECT_EQ("保存できません。", WithWriteReason("保存できません。", WriteResult()));
}

// Two writers of one file never share a temporary file: each writes its own and the last
// rename wins with a whole file.
TEST(CheckedWrite, WritersOfOneFileUseTheirOwnTemporaryFiles)
{
    TestEnv env;
    env.WriteFile("t.DBF", "old");
    env.WriteFile("t.DBF.TMP", "someone else's");
    CheckedFile first(env.Path("t.DBF"));
    CheckedFile second(env.Path("t.DBF"));
    EXPECT_NE(first.TemporaryPath(), second.TemporaryPath());
    first.Write(QByteArray("first"));
    second.Write(QByteArray("second"));
    ASSERT_TRUE(second.Commit());
    ASSERT_TRUE(first.Commit());
    EXPECT_EQ(QByteArray("first"), env.ReadFile("t.DBF"));
    EXPECT_EQ(QByteArray("someone else's"), env.ReadFile("t.DBF.TMP"));

    {
        CheckedFile abandoned(env.Path("t.DBF"));
        abandoned.Write(QByteArray("never"));
    }
    EXPECT_EQ(QStringList({"t.DBF", "t.DBF.TMP"}), FilesIn(env));
}

TEST(CheckedWrite, TemporaryNames)
{
    const struct
    {
        const char *name;
        bool temporary;
    } cases[] = {
        {"12.DAT.q3ZkT0.tmp", true}, {"料理食品.DBF.AAAAAA.tmp", true}, {"x.000000.tmp", true},
        {".q3ZkT0.tmp", false},      {"12.DAT.q3ZkT.tmp", false},      {"12.DAT.q3ZkT0.TMP", false},
        {"12.DAT.q3-kT0.tmp", false}, {"12.DAT.tmp", false},            {"料理食品.TMP", false},
        {"12.DAT", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.temporary, IsWriteTemporaryName(QString::fromUtf8(c.name))) << c.name;
}
