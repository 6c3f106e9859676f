/*
 * Runs whole backups and restores against a temporary system folder, without dialogs. A scripted
 * owner answers the messages, an imitation drive hands out floppy-sized folders, and a recording
 * progress display can press abort at a chosen moment. The usual pattern is to take a snapshot of
 * the system folder, run, and compare snapshots, so an unexpected file or changed byte fails the
 * test. File faults and a hand-made half-finished state cover restores that stop in the middle. A
 * set counts as present when its information file can be read, which is why failed backups are
 * checked for its absence.
 */
#include "wellog/backup/backup_run.h"

#include <deque>
#include <map>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "platform/file_faults.h"
#include "platform/settings.h"
#include "support/diary_fixture.h"
#include "support/test_env.h"
#include "wellog/backup/backup_files.h"
#include "wellog/backup/backup_folder.h"
#include "wellog/backup/backup_info.h"
#include "wellog/backup/restore_journal.h"
#include "wellog/shell/startup.h"

namespace {

// 2880 sectors of 512 bytes, the size of a 1.44 MB floppy.
constexpr std::uint64_t kFloppy = 1474560;
const std::string kNewFloppy = "バックアップ先を新しいＦＤに入れ替えてください。";
const std::string kNoData = "指定されたリストア元にはデータは存在しませんでした。\nリストア元をもう一度、確認してみて下さい。";
const std::string kBackupDone = "お待たせ致しました。バックアップを終了しました。";
const std::string kRestoreDone = "お待たせいたしました。データのリストアを終了しました。";
const std::string kSystemFolder =
    "指定されたフォルダは、データフォルダと一致します。保存することはできません。\nバックアップ先フォルダを変更してください。";

// The letter in the text must match what FakeMedia::DriveName returns, or the expected prompts no
// longer fit.
std::string Change(int disk)
{
    return "ドライブ A: のフロッピーを" + std::to_string(disk) + "枚目に交換して下さい。";
}

// Folders that pretend to be 1.44 MB media in one drive. The medium in the drive after a
// change is the next of the inserted list (or the next folder when the list is empty).
class FakeMedia : public BackupMedium
{
public:
    FakeMedia(const QString &root, int count, std::uint64_t capacity = kFloppy) : m_capacity(capacity)
    {
        // Folder names count from 1 like the disk numbers, while the indexes used by Medium and
        // Insert count from 0: Medium(0) is the folder medium1.
        for (int i = 1; i <= count; ++i) {
            m_folders << root + QStringLiteral("/medium%1").arg(i);
            QDir().mkpath(m_folders.back());
        }
    }
    QString Folder() const override { return m_folders[m_current]; }
    // Derived from the files really present, so whatever lies on a medium takes up room until it
    // is deleted. The comparison comes before the subtraction because the values are unsigned:
    // 1475000 bytes used of 1474560 would otherwise wrap round to a huge free space instead of 0.
    std::optional<std::uint64_t> FreeBytes() const override
    {
        std::uint64_t used = 0;
        for (const QFileInfo &file : QDir(Folder()).entryInfoList(QDir::Files))
            used += std::uint64_t(file.size());
        return used >= m_capacity ? 0 : m_capacity - used;
    }
    bool Changeable() const override { return true; }
    QString DriveName() const override { return QStringLiteral("A"); }
    // A queued index wins over stepping to the next folder, and may name the current one, which is
    // how a test offers the same medium again. The index does not wrap round, so a test creates at
    // least as many folders as the run will ask for.
    void MediumChanged() override
    {
        if (m_inserted.empty()) {
            ++m_current;
        } else {
            m_current = m_inserted.front();
            m_inserted.pop_front();
        }
        ++changes;
    }
    // The index of the medium put in at the next change.
    void Insert(int index) { m_inserted.push_back(index); }
    // Puts the first medium back into the drive. A backup ends with its last medium inserted, so
    // this has to come before a restore or a second run.
    void Reset() { m_current = 0; }
    QString Medium(int index) const { return m_folders[index]; }
    int changes = 0;

private:
    QStringList m_folders;
    int m_current = 0;
    std::deque<int> m_inserted;
    std::uint64_t m_capacity;
};

// A progress display that records what it was told and presses "中断" on request.
class RecordingProgress : public BackupProgress
{
public:
    // Appended rather than overwritten, so that a second call in one run would show up in the
    // comparison.
    void Begin(std::int64_t total) override { totals.push_back(total); }
    void SetFile(const QString &name) override
    {
        files << name;
        // Called after the name is recorded, which lets a test disturb the file at the moment the
        // run announces it.
        if (onFile)
            onFile(name);
    }
    void SetBytes(std::int64_t done) override { lastBytes = done; ++byteSteps; }
    // True for one call: with abortAtPump = 3 the results are false, false, true, and false again
    // from then on. The count starts at 1, so the default of -1 does not match.
    bool AbortPressed() override { return ++pumps == abortAtPump; }
    void End() override { ++ends; }

    std::vector<std::int64_t> totals;
    QStringList files;
    std::function<void(const QString &)> onFile;
    std::int64_t lastBytes = 0;
    int byteSteps = 0, pumps = 0, abortAtPump = -1, ends = 0;
};

using Snapshot = std::map<QString, QByteArray>;

// Every file below folder with its content, folders as empty entries.
Snapshot Take(const QString &folder)
{
    Snapshot s;
    // Hidden entries and subfolders are included, so leftover temporary files and staging folders
    // make two snapshots differ.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // Keys are relative to the folder, and the map sorts them, so the order in which the
        // directory is read has no influence on a comparison.
        const QString key = QDir(folder).relativeFilePath(path);
        s[key] = QFileInfo(path).isDir() ? QByteArray("<folder>") : (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
    }
    return s;
}

// Consecutive days from 1 January 2025, each 0.1 heavier than the one before: Days(3, 80) gives
// 80.0, 80.1 and 80.2. Different counts and weights make diaries that cannot be mistaken for each
// other.
std::vector<DayRecord> Days(int count, double weight)
{
    std::vector<DayRecord> days;
    QDate date(2025, 1, 1);
    for (int i = 0; i < count; ++i, date = date.addDays(1))
        days.push_back(Day(date.toString(QStringLiteral("yyyyMMdd")).toLatin1().constData(), weight + i * 0.1));
    return days;
}

class BackupRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WriteUserTable(env, {{1, "山田"}, {2, "佐藤"}});
        WriteReferenceTables(env);
        // 70 days are about 1.07 MB: with the second diary the set needs two floppies.
        WriteDiary(env, SampleHeader(1, "山田"), Days(70, 60));
        // By the same measure 40 days are about 0.61 MB. Together with the first diary that makes
        // some 1.68 MB against 1.47 MB on a floppy, so the cut falls inside 2.DAT. Changing either
        // count can move the cut and break the tests with media.
        WriteDiary(env, SampleHeader(2, "佐藤"), Days(40, 50));
        backup = env.Root() + QStringLiteral("/backup");
    }

    QStringList SystemSetNames() const { return BackupFileNames(env.SystemDir()); }

    TestEnv env;
    QString backup;
    ScriptedOwner owner;
};

TEST_F(BackupRunTest, PlainFolderHoldsEveryTableAndDiaryAndOneInformationFile)
{
    // What is not user data stays behind: the lock, temporary files of writes, staging folders.
    env.WriteFile(QStringLiteral("wellog.lock"), "123\n");
    env.WriteFile(QStringLiteral("1.DAT.q3ZkT0.tmp"), "half");
    QDir().mkpath(env.Path(QStringLiteral("wellogfree.new")));
    env.WriteFile(QStringLiteral("wellogfree.new/9.DAT"), "staged");
    env.WriteFile(QStringLiteral("readme.txt"), "not a table");
    // A fixed time with different values in its fields; 16 December 2026 is a Wednesday, hence the
    // 3 among the words below.
    env.Clock().SetNow(QDateTime(QDate(2026, 12, 16), QTime(21, 5, 30, 250)));

    RecordingProgress progress;
    owner.Expect(MsgResult::Ok, kBackupDone, "バックアップ");
    ASSERT_EQ(RunBackup(&owner, backup, &progress), BackupOutcome::Done);
    EXPECT_TRUE(owner.AllAnswered());

    const QStringList names = SystemSetNames();
    ASSERT_EQ(names.size(), 5);  // the user table, two reference tables, two diaries
    EXPECT_TRUE(names.front().endsWith(QLatin1String(".DBF")));
    EXPECT_TRUE(names.back().endsWith(QLatin1String(".DAT")));
    // Lists hidden entries and folders as well, so that anything beyond the expected names is
    // caught.
    QStringList copied = QDir(backup).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    copied.sort();
    QStringList expected = names;
    expected << QStringLiteral("HDBKINFO.DAT");
    expected.sort();
    EXPECT_EQ(copied, expected);
    for (const QString &name : names) {
        QFile file(QDir(backup).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), env.ReadFile(name)) << name.toStdString();
    }

    QFile infoFile(QDir(backup).filePath(QStringLiteral("HDBKINFO.DAT")));
    ASSERT_TRUE(infoFile.open(QIODevice::ReadOnly));
    const QByteArray raw = infoFile.readAll();
    ASSERT_EQ(raw.size(), 21);
    // The bytes are picked out by hand instead of with the record's own decoder, which keeps this
    // check independent of it.
    const auto word = [&](int at) { return int(std::uint8_t(raw[at]) | std::uint8_t(raw[at + 1]) << 8); };
    EXPECT_EQ(word(0), 1);  // disk
    const int time[] = {2026, 12, 3, 16, 21, 5, 30, 250};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(word(2 + 2 * i), time[i]) << "time word " << i;
    EXPECT_EQ(raw[18], 0);            // continued
    // The information file does not count itself: the folder holds six files and the record says
    // five.
    EXPECT_EQ(word(19), names.size());  // file count

    // The progress moved by bytes, file by file, to the whole size.
    EXPECT_EQ(progress.files, names);
    std::int64_t total = 0;
    for (const QString &name : names)
        total += env.ReadFile(name).size();
    EXPECT_EQ(progress.totals, std::vector<std::int64_t>{total});
    EXPECT_EQ(progress.lastBytes, total);
    // Reporting once for each file would give five steps; more are needed for the bar to move
    // within a large file.
    EXPECT_GT(progress.byteSteps, names.size());
    EXPECT_EQ(progress.ends, 1);
}

TEST_F(BackupRunTest, TheSystemFolderHoweverWrittenIsRefusedAndLeftAlone)
{
    // The link leads to the same folder under another name, so comparing path texts would not be
    // enough to detect it.
    QFile::link(env.SystemDir(), env.Root() + QStringLiteral("/link"));
    QDir().mkpath(env.Root() + QStringLiteral("/outer"));
    const Snapshot before = Take(env.SystemDir());
    const struct
    {
        const char *what;
        QString folder;
    } cases[] = {
        {"the folder", env.SystemDir()},
        {"with a trailing slash", env.SystemDir() + u'/'},
        {"with a dot", env.SystemDir() + QStringLiteral("/.")},
        {"a symbolic link to it", env.Root() + QStringLiteral("/link")},
        {"a folder inside it", env.SystemDir() + QStringLiteral("/sub")},
        {"a folder holding it", env.Root()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The run and the dialog's confirmation are tested separately, each with a fresh owner:
        // the run has to refuse by itself, even if nobody confirmed the folder before.
        ScriptedOwner refused;
        refused.Expect(MsgResult::Ok, kSystemFolder, "バックアップ先について");
        EXPECT_EQ(RunBackup(&refused, c.folder), BackupOutcome::Refused);
        EXPECT_TRUE(refused.AllAnswered());
        ScriptedOwner dialog;
        dialog.Expect(MsgResult::Ok, kSystemFolder, "バックアップ先について");
        EXPECT_FALSE(ConfirmBackupFolder(&dialog, c.folder));
        // Also shows that the refused path "sub" was not created inside the system folder.
        EXPECT_EQ(Take(env.SystemDir()), before);
    }
    // The counterpart: a folder under the same root that neither holds the system folder nor lies
    // in it is accepted. Without an owner there is nobody to ask, and the check still succeeds.
    EXPECT_TRUE(ConfirmBackupFolder(nullptr, env.Root() + QStringLiteral("/outer")));
}

TEST_F(BackupRunTest, TheDialogChecksInOrderAndASecondBackupReplacesTheOldSet)
{
    // A missing folder is made when the user agrees, then the drive and folder are confirmed.
    const std::string confirm = "ハードディスクの\n" + (backup + u'/').toStdString() + "に保存します。\n\nよろしいですか？";
    owner.Expect(MsgResult::No, "指定されたフォルダは存在しません。\n新しくフォルダを作成しますか？");
    EXPECT_FALSE(ConfirmBackupFolder(&owner, backup));
    EXPECT_FALSE(QFileInfo::exists(backup));
    owner.Expect(MsgResult::Yes, "指定されたフォルダは存在しません。\n新しくフォルダを作成しますか？");
    owner.Expect(MsgResult::Yes);  // the drive kind depends on the machine's file system
    EXPECT_EQ(ConfirmBackupFolder(&owner, backup), backup + u'/');
    EXPECT_TRUE(QFileInfo(backup).isDir());
    // Looks for the part after the line break only, since the line before it names the kind of
    // drive.
    ASSERT_TRUE(owner.shown().back().message.text.find("\n" + (backup + u'/').toStdString() + "に保存します。")
                != std::string::npos);

    // Files of another program are cleared only when the user agrees.
    QFile foreign(QDir(backup).filePath(QStringLiteral("ADDRESS.DBF")));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    // An empty file is enough, because the message goes by the number of DBF and DAT files and not
    // by their size.
    foreign.close();
    const std::string others =
        "指定されたバックアップ先には、バックアップ以外のデータ（1個のDBF・DATファイル）があります。\n"
        "これらのファイルは消去されますがよろしいですか？";
    owner.Expect(MsgResult::No, others, "バックアップ先について");
    EXPECT_FALSE(ConfirmBackupFolder(&owner, backup));
    // Button 1 is No, the second one, so pressing Enter by habit does not delete anything.
    EXPECT_EQ(owner.shown().back().message.defaultButton, 1);
    EXPECT_TRUE(foreign.exists());
    owner.Expect(MsgResult::Yes, others).Expect(MsgResult::Yes);
    EXPECT_TRUE(ConfirmBackupFolder(&owner, backup));

    env.Clock().SetNow(QDateTime(QDate(2026, 12, 1), QTime(8, 30)));
    // The run itself has no owner and asks nothing; consent was obtained by the confirmation
    // above. The foreign file has to be gone afterwards.
    ASSERT_EQ(RunBackup(nullptr, backup), BackupOutcome::Done);
    EXPECT_FALSE(foreign.exists());
    QFile stray(QDir(backup).filePath(QStringLiteral("OLD.DAT")));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.close();

    // Now that the folder holds a set, the question gives the date of that set. OLD.DAT does not
    // belong to it, yet the question about foreign files is not expected.
    const std::string old = "指定されたバックアップ先は2026年12月1日 8時30分に保存されています。\n以前のデータは消去されますがよろしいですか？";
    owner.Expect(MsgResult::No, old, "バックアップ先について");
    EXPECT_FALSE(ConfirmBackupFolder(&owner, backup));
    EXPECT_EQ(owner.shown().back().message.defaultButton, 1);  // No preselected
    owner.Expect(MsgResult::Yes, old).Expect(MsgResult::Yes);
    // The folder is given with its separator here and without it before, and both forms must work.
    EXPECT_TRUE(ConfirmBackupFolder(&owner, backup + u'/'));

    env.Clock().SetNow(QDateTime(QDate(2026, 12, 16), QTime(9, 0)));
    ASSERT_EQ(RunBackup(nullptr, backup), BackupOutcome::Done);
    EXPECT_FALSE(QFileInfo::exists(stray.fileName()));
    EXPECT_EQ(ReadBackupInfo(backup)->time.Day(), 16);
}

TEST_F(BackupRunTest, TwoMediaSplitAFileAndTheRestoreRejoinsIt)
{
    FakeMedia media(env.Root(), 2);
    // The prompt for disk 2 comes when the first medium is full. Answering Yes makes the run call
    // MediumChanged, which moves the drive on to the second folder.
    owner.Expect(MsgResult::Yes, Change(2), "フロッピーの交換");
    owner.Expect(MsgResult::Ok, kBackupDone);
    ASSERT_EQ(RunBackup(&owner, {}, nullptr, &media), BackupOutcome::Done);
    EXPECT_TRUE(owner.AllAnswered());

    const auto first = ReadBackupInfo(media.Medium(0));
    const auto second = ReadBackupInfo(media.Medium(1));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->disk, 1);
    EXPECT_TRUE(first->continued);
    EXPECT_EQ(second->disk, 2);
    EXPECT_FALSE(second->continued);
    // The shared time marks the media as parts of one set, even though they are written one after
    // the other.
    EXPECT_EQ(first->time, second->time);
    // Each medium carries the count for the whole set, not for the files that lie on it.
    EXPECT_EQ(first->fileCount, 5);
    EXPECT_EQ(second->fileCount, 5);
    // The second diary is split: medium 1 ends with its first part, medium 2 starts with the rest.
    const QByteArray diary = env.ReadFile(QStringLiteral("2.DAT"));
    QFile part1(QDir(media.Medium(0)).filePath(QStringLiteral("2.DAT")));
    QFile part2(QDir(media.Medium(1)).filePath(QStringLiteral("2.DAT")));
    ASSERT_TRUE(part1.open(QIODevice::ReadOnly) && part2.open(QIODevice::ReadOnly));
    const QByteArray a = part1.readAll(), b = part2.readAll();
    EXPECT_GT(a.size(), 0);
    EXPECT_GT(b.size(), 0);
    EXPECT_EQ(a + b, diary);
    // The rest of 2.DAT and the information file.
    EXPECT_EQ(QDir(media.Medium(1)).entryList(QDir::Files).size(), 2);

    // The restore brings back the day that was lost since.
    const Snapshot backedUp = Take(env.SystemDir());
    // Overwrites 40 days with 3, so the comparison at the end can succeed only if the restore
    // really joins both parts.
    WriteDiary(env, SampleHeader(2, "佐藤"), Days(3, 80));
    media.Reset();
    ScriptedOwner restoring;
    restoring.Expect(MsgResult::Yes, Change(2), "フロッピーの交換");
    restoring.Expect(MsgResult::Ok, kRestoreDone, "リストア");
    ASSERT_EQ(RunRestore(&restoring, {}, nullptr, &media), BackupOutcome::Done);
    EXPECT_TRUE(restoring.AllAnswered());
    EXPECT_EQ(Take(env.SystemDir()), backedUp);
}

TEST_F(BackupRunTest, ThreeMediaAndTheSameMediumOfferedAgain)
{
    // 100 days add about 1.53 MB, for some 3.2 MB in all: more than two floppies hold (2.95 MB)
    // and less than three (4.42 MB).
    WriteDiary(env, SampleHeader(3, "鈴木"), Days(100, 70));
    FakeMedia media(env.Root(), 3);
    media.Insert(0);  // the full medium again
    media.Insert(1);
    media.Insert(2);
    // The first Yes brings back the full medium, which is rejected with a message. At the second
    // prompt No leads to the question about aborting, and No there returns to the same prompt. The
    // next two Yes answers put in media 2 and 3.
    owner.Expect(MsgResult::Yes, Change(2));
    owner.Expect(MsgResult::Ok, kNewFloppy, "バックアップ先について");
    owner.Expect(MsgResult::No, Change(2));
    owner.Expect(MsgResult::No, "バックアップを中断します。\n\nよろしいですか？", "中断");
    owner.Expect(MsgResult::Yes, Change(2));
    owner.Expect(MsgResult::Yes, Change(3));
    owner.Expect(MsgResult::Ok, kBackupDone);
    ASSERT_EQ(RunBackup(&owner, {}, nullptr, &media), BackupOutcome::Done);
    EXPECT_TRUE(owner.AllAnswered());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto info = ReadBackupInfo(media.Medium(i));
        ASSERT_TRUE(info);
        EXPECT_EQ(info->disk, i + 1);
        // The flag is set on disks 1 and 2 and clear on disk 3, which is how the end of the set is
        // recognised.
        EXPECT_EQ(info->continued, i < 2);
    }

    const Snapshot backedUp = Take(env.SystemDir());
    env.WriteFile(QStringLiteral("3.DAT"), "broken since");
    media.Reset();
    media.Insert(2);  // medium 3 where 2 was asked for
    media.Insert(1);
    media.Insert(2);
    ScriptedOwner restoring;
    // The first Yes puts in disk 3, whose record does not say 2, so the restore complains and asks
    // for disk 2 again. The remaining two inserts then follow in the right order.
    restoring.Expect(MsgResult::Yes, Change(2));
    restoring.Expect(MsgResult::Ok,
                     "ドライブ A:のフロッピーは2枚目ではありません。\nお手数ですがリストア元をもう一度、確認してみて下さい。",
                     "リストア元について");
    restoring.Expect(MsgResult::Yes, Change(2));
    restoring.Expect(MsgResult::Yes, Change(3));
    restoring.Expect(MsgResult::Ok, kRestoreDone);
    ASSERT_EQ(RunRestore(&restoring, {}, nullptr, &media), BackupOutcome::Done);
    EXPECT_TRUE(restoring.AllAnswered());
    EXPECT_EQ(Take(env.SystemDir()), backedUp);
}

TEST_F(BackupRunTest, MediumTwoIsNoRestoreSource)
{
    FakeMedia media(env.Root(), 2);
    ASSERT_EQ(RunBackup(nullptr, {}, nullptr, &media), BackupOutcome::Failed);  // nobody to change the medium
    // The run stopped before the second medium, which therefore holds no part of a set.
    EXPECT_FALSE(ReadBackupInfo(media.Medium(1)));
    media.Reset();
    owner.Expect(MsgResult::Yes, Change(2)).Expect(MsgResult::Ok, kBackupDone);
    ASSERT_EQ(RunBackup(&owner, {}, nullptr, &media), BackupOutcome::Done);

    const Snapshot before = Take(env.SystemDir());
    ScriptedOwner restoring;
    // The second disk has a readable record, so the message can name its number and ask for the
    // first disk, instead of saying that no data was found.
    restoring.Expect(MsgResult::Ok, "指定されたリストア元は 2枚目のフロッピーです。\n1枚目のフロッピーを入れて下さい。",
                     "リストア元について");
    EXPECT_FALSE(ConfirmRestoreFolder(&restoring, media.Medium(1)));
    EXPECT_TRUE(restoring.AllAnswered());
    EXPECT_EQ(Take(env.SystemDir()), before);
}

TEST_F(BackupRunTest, AnAbortedOrFailedBackupIsNeverTakenForAWholeSet)
{
    RecordingProgress progress;
    // The third poll falls inside the run, after it has begun working on the folder.
    progress.abortAtPump = 3;
    owner.Expect(MsgResult::Yes, "バックアップを中断します。\n\nよろしいですか？", "中断");
    EXPECT_EQ(RunBackup(&owner, backup, &progress), BackupOutcome::Aborted);
    EXPECT_TRUE(owner.AllAnswered());
    EXPECT_EQ(progress.ends, 1);
    EXPECT_FALSE(ReadBackupInfo(backup));

    // A source file that cannot be read fails the backup with its name; no success message.
    progress = RecordingProgress();
    progress.onFile = [&](const QString &name) {
        // The file disappears after the run has listed it and before it is opened, so the failure
        // arises in the copying and the message can name the file.
        if (name == QLatin1String("2.DAT"))
            QFile::remove(env.Path(QStringLiteral("2.DAT")));
    };
    owner.Expect(MsgResult::Ok, "2.DATのオープンに失敗しました。\nバックアップを中断します。", "バックアップ");
    EXPECT_EQ(RunBackup(&owner, backup, &progress), BackupOutcome::Failed);
    EXPECT_TRUE(owner.AllAnswered());
    EXPECT_FALSE(ReadBackupInfo(backup));

    // A write that fails on the medium: the old set is gone and no new one is claimed.
    WriteDiary(env, SampleHeader(2, "佐藤"), Days(40, 50));
    {
        // The fourth write fails as it would on a full disk. The block ends the life of the fault
        // object before the checks that follow.
        ScopedFileFault full(FileStep::Write, 4);
        ScriptedOwner failing;
        failing.SetLenient(true);
        EXPECT_EQ(RunBackup(&failing, backup), BackupOutcome::Failed);
        ASSERT_EQ(failing.shown().size(), 1u);
        // rfind with position 0 tests for a prefix, so the end of the message may vary.
        EXPECT_EQ(failing.shown()[0].message.text.rfind("指定されたバックアップ先にデータを保存することができません。", 0), 0u);
    }
    EXPECT_FALSE(ReadBackupInfo(backup));

    const Snapshot before = Take(env.SystemDir());
    ScriptedOwner restoring;
    // With no readable information file the restore treats the folder as empty, whatever data
    // files an interrupted backup left in it.
    restoring.Expect(MsgResult::Ok, kNoData, "リストア元について");
    EXPECT_EQ(RunRestore(&restoring, backup), BackupOutcome::Refused);
    EXPECT_TRUE(restoring.AllAnswered());
    EXPECT_EQ(Take(env.SystemDir()), before);
}

TEST_F(BackupRunTest, ARestoreThatIsAbortedOrFindsADamagedSetLeavesTheSystemFolderAsItWas)
{
    FakeMedia media(env.Root(), 2);
    owner.Expect(MsgResult::Yes, Change(2)).Expect(MsgResult::Ok, kBackupDone);
    ASSERT_EQ(RunBackup(&owner, {}, nullptr, &media), BackupOutcome::Done);
    // Makes the system folder differ from the set. Without this a restore that wrongly replaced
    // 1.DAT before stopping would go unnoticed.
    WriteDiary(env, SampleHeader(1, "山田"), Days(5, 90));
    const Snapshot before = Take(env.SystemDir());

    {
        SCOPED_TRACE("aborted at the second medium");
        media.Reset();
        ScriptedOwner restoring;
        // No at the prompt, then Yes to the question about aborting. The files of the first medium
        // have been read by then, but must not have reached the system folder.
        restoring.Expect(MsgResult::No, Change(2));
        restoring.Expect(MsgResult::Yes, "リストアを中断します。\n\nよろしいですか？", "中断");
        EXPECT_EQ(RunRestore(&restoring, {}, nullptr, &media), BackupOutcome::Aborted);
        EXPECT_TRUE(restoring.AllAnswered());
        EXPECT_EQ(Take(env.SystemDir()), before);
    }
    {
        SCOPED_TRACE("aborted with the progress dialog's button");
        media.Reset();
        RecordingProgress progress;
        // The second poll comes while the first medium is being read, so no prompt for disk 2 is
        // expected.
        progress.abortAtPump = 2;
        ScriptedOwner restoring;
        restoring.Expect(MsgResult::Yes, "リストアを中断します。\n\nよろしいですか？", "中断");
        EXPECT_EQ(RunRestore(&restoring, {}, &progress, &media), BackupOutcome::Aborted);
        EXPECT_EQ(Take(env.SystemDir()), before);
    }
    {
        SCOPED_TRACE("a damaged diary");
        QFile diary(QDir(media.Medium(0)).filePath(QStringLiteral("1.DAT")));
        ASSERT_TRUE(diary.open(QIODevice::ReadWrite));
        // Cuts the diary to 100 bytes on the medium itself. The set stays damaged, so this block
        // has to remain the last one.
        diary.resize(100);
        diary.close();
        media.Reset();
        ScriptedOwner restoring;
        restoring.SetLenient(true);
        restoring.Expect(MsgResult::Yes, Change(2));
        EXPECT_EQ(RunRestore(&restoring, {}, nullptr, &media), BackupOutcome::Failed);
        // The prompt for disk 2 and then the error: the damage is reported after both media have
        // been read, and the message names the file.
        ASSERT_EQ(restoring.shown().size(), 2u);
        EXPECT_EQ(restoring.shown()[1].message.text.rfind("指定されたリストア元のデータは壊れているため", 0), 0u);
        EXPECT_NE(restoring.shown()[1].message.text.find("1.DAT"), std::string::npos);
        EXPECT_EQ(Take(env.SystemDir()), before);
    }
}

TEST_F(BackupRunTest, ARestoreWithAFileMissingOrFailingToBePutInPlaceChangesNothing)
{
    ASSERT_EQ(RunBackup(nullptr, backup), BackupOutcome::Done);
    WriteDiary(env, SampleHeader(1, "山田"), Days(5, 90));
    // Outside the set, but part of the snapshot, so it must survive each failed attempt too.
    env.WriteFile(QStringLiteral("7.DAT"), "a file the set does not have");
    const Snapshot before = Take(env.SystemDir());

    // Renames 1 to 5 collect the set, 6 to 10 keep the files it replaces, 11 writes the
    // journal, 12 to 16 put it in place: whichever fails, the earlier files go back.
    const struct
    {
        int rename;
        const char *message;
    } cases[] = {
        {3, "リストアするデータを一時フォルダに書き込めませんでした。"},
        {7, "リストアの準備ができませんでした。パソコンのデータは変更していません。"},
        {11, "リストアの準備ができませんでした。パソコンのデータは変更していません。"},
        {12, "データのリストアに失敗しました。\nパソコンのデータは元に戻しました。"},
        {14, "データのリストアに失敗しました。\nパソコンのデータは元に戻しました。"},
        {16, "データのリストアに失敗しました。\nパソコンのデータは元に戻しました。"},
    };
    // With five files in the set, rename 7 fails while the second file is being kept, and nothing
    // has been replaced yet. Rename 14 fails at the third file to be put in place, so two replaced
    // files have to be turned back; at 16 it is four. The numbers depend on the set having five
    // files, so a change to the fixture means counting again.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rename);
        ScopedFileFault fault(FileStep::Rename, c.rename);
        ScriptedOwner restoring;
        restoring.SetLenient(true);
        EXPECT_EQ(RunRestore(&restoring, backup), BackupOutcome::Failed);
        ASSERT_EQ(restoring.shown().size(), 1u);
        EXPECT_EQ(restoring.shown().back().message.text.rfind(c.message, 0), 0u) << restoring.shown().back().message.text;
        DisarmFileFaults();
        EXPECT_EQ(Take(env.SystemDir()), before);
    }

    // Leaves four files where the record says five. The restore has to compare the two before it
    // touches the system folder.
    QFile::remove(QDir(backup).filePath(QStringLiteral("2.DAT")));
    ScriptedOwner restoring;
    restoring.SetLenient(true);
    EXPECT_EQ(RunRestore(&restoring, backup), BackupOutcome::Failed);
    EXPECT_NE(restoring.shown().back().message.text.find("information file counts 5"), std::string::npos);
    EXPECT_EQ(Take(env.SystemDir()), before);
}

TEST_F(BackupRunTest, ARestoreKeepsFilesOutsideTheSetAndMatchesNamesWithoutCase)
{
    ASSERT_EQ(RunBackup(nullptr, backup), BackupOutcome::Done);
    const QByteArray diary = env.ReadFile(QStringLiteral("1.DAT"));
    // On a file system that tells case apart, the set's 1.DAT must replace the existing 1.dat and
    // not appear beside it.
    QFile::rename(env.Path(QStringLiteral("1.DAT")), env.Path(QStringLiteral("1.dat")));
    env.WriteFile(QStringLiteral("1.dat"), "changed");
    env.WriteFile(QStringLiteral("8.DAT"), "kept");
    ASSERT_EQ(RunRestore(nullptr, backup), BackupOutcome::Done);
    EXPECT_EQ(env.ReadFile(QStringLiteral("1.dat")), diary);
    EXPECT_FALSE(env.Exists(QStringLiteral("1.DAT")) && env.Exists(QStringLiteral("1.dat"))
                 && QDir(env.SystemDir()).entryList({QStringLiteral("1.DAT")}, QDir::Files, QDir::NoSort).size() > 1);
    EXPECT_EQ(env.ReadFile(QStringLiteral("8.DAT")), "kept");
    // Both working folders have to be gone after success, since a leftover Restore.Before stands
    // for an interrupted restore.
    EXPECT_FALSE(QFileInfo::exists(env.Path(QStringLiteral("Restore.Temp"))));
    EXPECT_FALSE(QFileInfo::exists(env.Path(QStringLiteral("Restore.Before"))));
}

// A restore stopped half-way (a crash): 1.DAT and 2.DAT were kept and 1.DAT already
// replaced, 3.DAT added and 4.DAT's copy still being written. The next start puts the data
// back, or, when a kept file is gone, keeps "Restore.Before" and says so.
TEST(InterruptedRestore, TheNextStartPutsTheDataBeforeTheRestoreBack)
{
    const std::string kPutBack = "前回のリストアが途中で終わっていたため、リストア前のデータに戻しました。";
    const struct
    {
        const char *name;
        bool journal;
        bool keptLost;  // 2.DAT's kept copy is gone
    } cases[] = {
        {"with a journal", true, false},
        {"stopped while keeping the files, before the journal", false, false},
        {"a kept file cannot be put back", true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder tree, so what one repair leaves behind does not reach the
        // next.
        TestEnv env;
        WriteUserTable(env, {{1, "山田"}, {2, "佐藤"}});
        WriteDiary(env, SampleHeader(1, "山田"), Days(3, 60));
        WriteDiary(env, SampleHeader(2, "佐藤"), Days(4, 50));
        // Taken before Restore.Before is created, so it describes the state a full repair has to
        // return to.
        const Snapshot original = Take(env.SystemDir());
        const QString before = env.Path(QStringLiteral("Restore.Before"));
        ASSERT_TRUE(QDir().mkpath(before));
        ASSERT_TRUE(QFile::copy(env.Path(QStringLiteral("1.DAT")), QDir(before).filePath(QStringLiteral("1.DAT"))));
        if (!c.keptLost) {
            ASSERT_TRUE(QFile::copy(env.Path(QStringLiteral("2.DAT")), QDir(before).filePath(QStringLiteral("2.DAT"))));
        }
        if (c.journal) {
            // The first list names the files that were kept and must be copied back, the second
            // the files the restore adds and which must be removed again. 4.DAT is listed although
            // only its temporary file exists, as after a stop in the middle of writing it.
            ASSERT_TRUE(WriteRestoreJournal(before, {{QStringLiteral("1.DAT"), QStringLiteral("2.DAT")},
                                                     {QStringLiteral("3.DAT"), QStringLiteral("4.DAT")}}));
            env.WriteFile(QStringLiteral("1.DAT"), "restored");
            env.WriteFile(QStringLiteral("3.DAT"), "restored");
            env.WriteFile(QStringLiteral("4.DAT.a1B2c3.tmp"), "half");
        }
        const Snapshot interrupted = Take(env.SystemDir());
        // Looking (what wellogctl check does) changes nothing.
        EXPECT_TRUE(RestoreLeftHalfWay());
        EXPECT_EQ(Take(env.SystemDir()), interrupted);

        ScriptedOwner owner;
        owner.SetLenient(true);
        RepairAtStart(&owner);
        // Without a journal no file had been replaced yet, so the repair only drops the kept
        // copies and shows no message.
        if (!c.journal) {
            Snapshot expected = interrupted;
            // The prefix removes the folder's own entry together with the entries of the files in
            // it.
            std::erase_if(expected, [](const auto &entry) { return entry.first.startsWith(QStringLiteral("Restore.Before")); });
            EXPECT_EQ(Take(env.SystemDir()), expected);
            EXPECT_TRUE(owner.shown().empty());
        } else if (!c.keptLost) {
            // Equality covers the whole state: 1.DAT is back, 3.DAT and the temporary file are
            // gone, and so is Restore.Before.
            EXPECT_EQ(Take(env.SystemDir()), original);
            ASSERT_EQ(owner.shown().size(), 1u);
            EXPECT_NE(owner.shown()[0].message.text.find(kPutBack), std::string::npos) << owner.shown()[0].message.text;
            EXPECT_EQ(owner.shown()[0].message.icon, MsgIcon::Information);
        } else {
            // The copy of 1.DAT stays although 1.DAT itself was put back: as long as one file
            // cannot be recovered, the folder is kept whole and the message says where it is.
            EXPECT_TRUE(QFileInfo::exists(QDir(before).filePath(QStringLiteral("1.DAT"))));
            EXPECT_EQ(env.ReadFile(QStringLiteral("1.DAT")), original.at(QStringLiteral("1.DAT")));
            ASSERT_EQ(owner.shown().size(), 1u);
            const std::string &text = owner.shown()[0].message.text;
            EXPECT_NE(text.find("「2.DAT」をリストア前のデータに戻せませんでした。"), std::string::npos) << text;
            EXPECT_NE(text.find("元のデータは、データフォルダの「Restore.Before」フォルダに残っています。"), std::string::npos);
            EXPECT_EQ(owner.shown()[0].message.icon, MsgIcon::Warning);
            // The next start tries again, and a restore refuses to begin over the kept data.
            const QString backup = env.Root() + QStringLiteral("/backup");
            // A backup is still possible in this state; it is the restore that must not start,
            // because it would need the same folder for its own copies.
            ASSERT_EQ(RunBackup(nullptr, backup), BackupOutcome::Done);
            ScriptedOwner restoring;
            restoring.SetLenient(true);
            EXPECT_EQ(RunRestore(&restoring, backup), BackupOutcome::Failed);
            ASSERT_EQ(restoring.shown().size(), 1u);
            EXPECT_NE(restoring.shown()[0].message.text.find("「Restore.Before」フォルダに残っています。\nリストアを中断します。"),
                      std::string::npos);
            EXPECT_TRUE(QFileInfo::exists(QDir(before).filePath(QStringLiteral("1.DAT"))));
        }
    }
}

TEST_F(BackupRunTest, BackupDirIsRememberedWithItsSeparator)
{
    // The path is stored and returned with its separator, the same form the dialog's confirmation
    // gives back.
    StoreBackupFolder(backup + u'/');
    EXPECT_EQ(InitialBackupFolder(), backup + u'/');
    EXPECT_EQ(ReadSetting(SettingsScope::User, "BackupDir"), (backup + u'/').toStdString());
}

}  // namespace
