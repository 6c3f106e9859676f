/*
 * Exercises file access by handle, chunked copying, folder creation, path checks and error boxes
 * against a temporary system folder. Names go in as CP932 bytes and are looked up there without
 * regard to ASCII letter case, while the test environment reads the same files back by their
 * Unicode names. Failures come back as special return values, so the tests compare those as well
 * as the bytes on disk. A scripted owner stands in for the window, counting message pumps and
 * answering boxes.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/files.h"
#include "platform/text.h"
#include "support/test_env.h"

TEST(Files, OpenReadWriteSeekInTheSystemFolder)
{
    TestEnv env;
    const std::string name = Sj("日記.DAT");
    EXPECT_EQ(HFILE_ERROR, FileOpen(name, OF_READ));
    EXPECT_EQ(HFILE_ERROR, FileOpen(name, OF_EXIST));

    HFILE f = FileOpen(name, OF_CREATE);
    ASSERT_NE(HFILE_ERROR, f);
    // The write leaves the position at 5. Seeking to 1 returns the new position, and a read of 8
    // bytes then gets the 4 that remain; the zeroed buffer supplies the terminator for the
    // comparison.
    EXPECT_EQ(5, FileWrite(f, name, "hello", 5));
    EXPECT_EQ(5, GetFileLength(f));
    EXPECT_EQ(1, FileSeek(f, name, 1));
    char buffer[8] = {};
    EXPECT_EQ(4, FileRead(f, name, buffer, 8));
    EXPECT_STREQ("ello", buffer);
    FileClose(f, name);
    EXPECT_EQ(QByteArray("hello"), env.ReadFile("日記.DAT")); // stored under its UTF-8 name

    // Write mode keeps the content; create-for-writing truncates.
    f = FileOpen(name, OF_WRITE);
    ASSERT_NE(HFILE_ERROR, f);
    // Writing starts at offset 0, so two bytes replace "he" and the other three stay.
    EXPECT_EQ(2, FileWrite(f, name, "HE", 2));
    FileClose(f, name);
    EXPECT_EQ(QByteArray("HEllo"), env.ReadFile("日記.DAT"));
    EXPECT_NE(HFILE_ERROR, FileOpen(name, OF_EXIST));
    f = FileOpen(name, OF_CREATE_WRITE);
    FileClose(f, name);
    EXPECT_EQ(QByteArray(), env.ReadFile("日記.DAT"));

    // No open call returned 12345, and an unknown handle gives -1 rather than a count.
    EXPECT_EQ(-1, FileRead(12345, name, buffer, 1));
    EXPECT_EQ(-1, FileWrite(12345, name, buffer, 1));
    EXPECT_EQ(-1, GetFileLength(12345));
}

TEST(Files, NamesMatchWithoutRegardToLetterCase)
{
    TestEnv env;
    HFILE f = FileOpen("se3.dat", OF_CREATE);
    FileWrite(f, "se3.dat", "x", 1);
    FileClose(f, "se3.dat");
    EXPECT_NE(HFILE_ERROR, FileOpen("SE3.DAT", OF_EXIST));
    // Creating under another spelling reuses the file already there, which keeps its first
    // spelling. The folder listing below would show two names if a second file were made.
    f = FileOpen("Se3.Dat", OF_CREATE);
    FileWrite(f, "Se3.Dat", "yz", 2);
    FileClose(f, "Se3.Dat");
    EXPECT_EQ(QByteArray("yz"), env.ReadFile("se3.dat"));
    EXPECT_EQ(QStringList{"se3.dat"}, QDir(env.SystemDir()).entryList(QDir::Files));
    EXPECT_TRUE(DeleteSystemFile("se3.DAT"));
    EXPECT_FALSE(env.Exists("se3.dat"));

    env.WriteFile("sound/H1.WAV", "RIFF");
    EXPECT_NE(HFILE_ERROR, FileOpen("Sound\\h1.wav", OF_EXIST));
    // Only ASCII letters fold: full-width letters are other names.
    EXPECT_EQ(HFILE_ERROR, FileOpen(Sj("ｓｏｕｎｄ/h1.wav"), OF_EXIST));
}

TEST(Files, CopyInChunksAndInterrupt)
{
    TestEnv env;
    // The differing last byte shows that the short final chunk is copied too.
    QByteArray content(25000, 'a');
    content[24999] = 'z';
    env.WriteFile("big.DBF", content);
    env.WriteFile("old.DBF", "old");

    ScriptedOwner owner;
    EXPECT_EQ(1, _mCopyFile(&owner, "big.DBF", "copy.DBF"));
    EXPECT_EQ(content, env.ReadFile("copy.DBF"));
    EXPECT_EQ(3, owner.Pumps()); // one pump after each of the three chunks

    ScriptedOwner quitting;
    // The owner quits at the second pump, with one chunk still to copy, and the result is -1. A
    // missing source gives 0 instead.
    quitting.SetQuitAfterPumps(2);
    EXPECT_EQ(-1, _mCopyFile(&quitting, "big.DBF", "old.DBF"));
    EXPECT_EQ(QByteArray("old"), env.ReadFile("old.DBF")); // an interrupted copy leaves the target alone
    EXPECT_EQ(0, _mCopyFile(nullptr, "missing.DBF", "x.DBF"));
    EXPECT_FALSE(env.Exists("x.DBF"));

    HFILE from = FileOpen("big.DBF", OF_READ);
    HFILE to = FileOpen("copy2.DBF", OF_CREATE);
    // The copy starts at the source's current position: 25000 - 24990 leaves the last 10 bytes.
    FileSeek(from, "big.DBF", 24990);
    EXPECT_EQ(1, FileCopy(from, to));
    FileClose(from, "");
    FileClose(to, "");
    EXPECT_EQ(content.right(10), env.ReadFile("copy2.DBF"));
}

TEST(Files, Folders)
{
    TestEnv env;
    const std::string deep = (env.Root() + "/backup/2026/12").toStdString();
    // 1 means created, missing parents included; 2 means the folder exists already; 0 means
    // failure, here because a plain file is in the way.
    EXPECT_EQ(1, MakeDir(0, deep));
    EXPECT_TRUE(QDir(QString::fromStdString(deep)).exists());
    EXPECT_EQ(2, MakeDir(0, deep));
    EXPECT_EQ(2, MakeDir(0, (env.Root() + "/BACKUP").toStdString())); // letter case ignored
    env.WriteFile("plain", "x");
    EXPECT_EQ(0, MakeDir(0, env.Path("plain").toStdString()));
    EXPECT_EQ(0, MakeDir(0, env.Path("plain/sub").toStdString()));

    struct Case { const char *path; int expected; };
    // Drive paths follow the 8.3 form, so LONGNAME9 with nine characters and the extension TEXT
    // with four are refused, as are device names such as CON. Slash paths may have longer names.
    // Both kinds must be absolute, without empty components or a closing separator; the root "/"
    // is accepted although "C:\" is not.
    const Case cases[] = {
        {"C:\\WELLOG", 1}, {"C:\\WELLOG\\DATA.OLD", 1}, {"C:\\", 0}, {"C:\\WELLOG\\", 0},
        {"C:\\A\\\\B", 0}, {"C:\\A*B", 0}, {"C:\\A;B", 0}, {"C:\\A[1]", 0}, {"C:\\A\"B", 0},
        {"C:\\.HIDDEN", 0}, {"C:\\A.B.C", 0}, {"C:\\LONGNAME9", 0}, {"C:\\ABCDEFGH.TXT", 1},
        {"C:\\A.TEXT", 0}, {"C:\\CON", 0}, {"C:\\CONX", 1}, {"C:\\LPT3", 0}, {"C:WELLOG", 0},
        {"/home/user/wellog", 1}, {"/", 1}, {"/home//user", 0}, {"/home/user/", 0}, {"/home/.cache", 0},
        {"relative/path", 0}, {"", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.expected, CheckDir(c.path)) << c.path;
    // A trail byte equal to '\' does not split a component.
    EXPECT_EQ(1, CheckDir(Sj("C:\\表")));

    std::uint64_t free = 0;
    // Space can be asked for a folder that has yet to be made.
    EXPECT_EQ(1, GetDiskFree(env.Root().toStdString() + "/not/yet/made", free));
    EXPECT_GT(free, 0u);
#if !defined(Q_OS_WIN)
    // Drive numbers mean nothing outside Windows: the call fails and sets all bits of the result.
    EXPECT_EQ(0, GetDiskFree(2, free));
    EXPECT_EQ(~std::uint64_t(0), free);
#endif
}

TEST(Files, MsgErrShowsTheErrorCaption)
{
    ScriptedOwner owner;
    owner.Expect(MsgResult::Ok, "書き込みに失敗しました。", "エラーが発生しました。");
    MsgErr(&owner, "書き込みに失敗しました。");
    ASSERT_EQ(1u, owner.shown().size());
    EXPECT_EQ(MsgIcon::Error, owner.shown()[0].message.icon);
    // Without an owner the call has to return without a box to answer.
    MsgErr(nullptr, "nothing shown");
}
