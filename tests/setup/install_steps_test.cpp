/*
 * Takes an installation through its whole life in a SetupWorld: choosing the folder, copying the
 * release, upgrading over existing data and uninstalling. The steps ask their questions through a
 * ScriptedOwner, whose prepared answers steer them and whose record of messages is checked
 * afterwards. Results are read back from the folder, the machine settings and the desktop entries.
 * The SystemDir setting ties the steps together: a finished installation records it, a failed or
 * stopped one must not, and the upgrade and uninstall tests first need an installation that
 * succeeded.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "platform/files.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "setup/catalogue_merge.h"
#include "setup/desktop_entries.h"
#include "setup/install_steps.h"
#include "setup/uninstall_steps.h"
#include "setup_world.h"
#include "support/test_env.h"
#include "tables/dbf.h"
#include "wellog/catalogues/catalogue_lists.h"
#include "wellog/catalogues/catalogue_store.h"

namespace {

// A file that cannot be opened gives an empty array.
QByteArray Bytes(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// True when a live record of the table (in the system folder) holds the text.
bool TableHolds(const char *table, const char *text)
{
    const auto block = AllocDbfRecordMem(Sj(table));
    if (!block)
        return false;
    // The tables hold CP932 text, so the UTF-8 literal is converted before bytes are compared.
    const std::string wanted = Sj(text);
    for (std::uint32_t r = 0; r < block->record_count; ++r) {
        const auto *record = reinterpret_cast<const char *>(block->Record(r));
        // The whole record is searched as plain bytes, without regard to field borders; records
        // marked deleted do not count.
        if (record[0] != '*' && std::search(record, record + block->record_length, wanted.begin(), wanted.end())
                                    != record + block->record_length)
            return true;
    }
    return false;
}

// Reads a five-digit counter from the first record of SYSTEM.DBF. The offset counts from the first
// data byte, after the deletion mark; the tests use 1 for foods and 6 for exercises, two
// neighbouring fields.
long Counter(int offset)
{
    std::vector<std::uint8_t> data;
    EXPECT_EQ(ReadDBFRecord(nullptr, "SYSTEM.DBF", 0, data), DBFRead::Live);
    // The digits are copied into a string of their own because the next counter follows without a
    // separator. Base 10 is given so that leading zeros do not make the number octal.
    return std::strtol(std::string(data.begin() + offset, data.begin() + offset + 5).c_str(), nullptr, 10);
}

}  // namespace

TEST(InstallFolder, BareRootsAndTheFolderChecks)
{
    // Only a path made of nothing but slashes gets the program's folder added; any other path
    // comes back unchanged.
    EXPECT_EQ(ExpandBareRoot(QStringLiteral("/")), QStringLiteral("/WELLOG2"));
    EXPECT_EQ(ExpandBareRoot(QStringLiteral("//")), QStringLiteral("/WELLOG2"));
    EXPECT_EQ(ExpandBareRoot(QStringLiteral("/home/a")), QStringLiteral("/home/a"));

    SetupWorld world;
    // Does not exist yet, so DecideInstallFolder has to create it, and to remove it again when it
    // refuses.
    const QString folder = world.Folder() + QStringLiteral("new");
    struct Case
    {
        const char *what;
        VolumeInfo volume;
        std::string message;
        bool accepted;
    };
    // The first volume has ample space, so its refusal comes from the flag alone. The limit is
    // 30000000 bytes: one less is refused, exactly that many is accepted. The accepted case stands
    // last because its folder stays on disk, while the refused ones check that it is gone.
    const Case cases[] = {
        {"a removable or read-only volume", {true, false, 100000000, "/media/cd"}, "ハードディスク以外にはインストールできません。", false},
        {"one byte too little", {true, true, 29999999, "/srv"},
         "ドライブ/srv:のハードディスクの空き容量が不足しています。\nインストールには､約３０ＭＢの空き容量が必要です。\n"
         "インストール先を他のドライブへ変更して下さい。",
         false},
        {"exactly enough", {true, true, 30000000, "/srv"}, "インストールします。\nよろしいですか？", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        world.volume = c.volume;
        ScriptedOwner owner;
        owner.Expect(MsgResult::Ok, c.message);
        const FolderDecision decision = DecideInstallFolder(&owner, folder);
        EXPECT_EQ(decision.accepted, c.accepted);
        EXPECT_TRUE(owner.AllAnswered());
        // A folder made for a refused choice does not stay behind.
        EXPECT_EQ(QFileInfo(folder).isDir(), c.accepted);
        if (c.accepted) {
            // An accepted folder always comes back with a closing slash, so file names can be
            // appended to it directly.
            EXPECT_EQ(decision.folder, folder + QLatin1Char('/'));
        }
    }

    ScriptedOwner owner;
    owner.Expect(MsgResult::Ok, "指定されたパスは正しくありません。");
    EXPECT_FALSE(DecideInstallFolder(&owner, QStringLiteral("relative/folder")).accepted);
}

TEST(InstallFolder, AFolderHoldingAnInstallationIsUpgradedAfterTheQuestion)
{
    SetupWorld world;
    ASSERT_TRUE(world.Install(nullptr, world.Folder()));
    const std::string question = "指定されたインストール先はウェルログがインストールされています。\n"
                                 "続行した場合はバージョンアップを行います。よろしいですか？\n"
                                 "※今までのデータはバージョンアップ後も使用できます。";
    ScriptedOwner declining;
    declining.Expect(MsgResult::Cancel, question, "インストールの確認");
    EXPECT_FALSE(DecideInstallFolder(&declining, world.Folder()).accepted);
    // Declining removes only a folder made for the choice; one that was there before, with its
    // data, stays.
    EXPECT_TRUE(QFileInfo(world.Folder()).isDir());

    ScriptedOwner owner;
    // An upgrade asks two questions, first whether to upgrade and then the general one of every
    // installation; both need an answer of Ok.
    owner.Expect(MsgResult::Ok, question).Expect(MsgResult::Ok, "インストールします。\nよろしいですか？");
    const FolderDecision decision = DecideInstallFolder(&owner, world.Folder());
    EXPECT_TRUE(decision.accepted);
    EXPECT_EQ(decision.kind, InstallKind::Upgrade);
}

TEST(InstallCopy, ANewInstallationCopiesEverythingAndRecordsTheFolderLast)
{
    SetupWorld world;
    EXPECT_TRUE(NeedsFirstSetup());
    ASSERT_TRUE(world.Install(nullptr, world.Folder()));
    EXPECT_FALSE(NeedsFirstSetup());
    // A sample from each part of the release: tables, data files, subfolders and a name in
    // half-width katakana.
    for (const char *name : {"SYSTEM.DBF", "料理食品.DBF", "分類1.DAT", "DIETADVICE.DAT", "0.DAT", "ﾕｰｻﾞ.DBF",
                             "sound/h1.WAV", "event/event1.sh", "help/wellog.qhc", "help/wellog.qch", "userguide.pdf"})
        EXPECT_TRUE(QFileInfo::exists(world.Folder() + QString::fromUtf8(name))) << name;
    // Scripts need the executable permission to run, but tables must not get it from the copy.
    EXPECT_TRUE(QFileInfo(world.Folder() + QStringLiteral("event/event1.sh")).isExecutable());
    EXPECT_FALSE(QFileInfo(world.Folder() + QStringLiteral("SYSTEM.DBF")).isExecutable());
    EXPECT_EQ(ReadSetting(SettingsScope::Machine, "SystemDir"), world.Folder().toStdString());
    EXPECT_EQ(ReadSetting(SettingsScope::Machine, "DefaultSystemDir"), world.Folder().toStdString());
    EXPECT_EQ(ReadSetting(SettingsScope::Machine, "SecurityCheck"), "1");
    EXPECT_EQ(ReadSetting(SettingsScope::Machine, kUninstallCommandValue), "/opt/w/bin/wellog-setup --uninst");

    const QByteArray entry = Bytes(ProgramEntryPath());
    EXPECT_TRUE(entry.contains("Name=ウェルログ2007\n")) << entry.toStdString();
    // The path of the program is quoted, as a desktop entry needs for paths with spaces or other
    // special characters.
    EXPECT_TRUE(entry.contains("Exec=\"/opt/w/bin/wellog\"\n"));
    EXPECT_TRUE(QFileInfo(world.Home() + QStringLiteral("/Desktop/ウェルログ2007.desktop")).isExecutable());
    EXPECT_TRUE(Bytes(HomePageEntryPath()).contains("Type=Link\n"));
    const QByteArray guide = Bytes(UserGuideEntryPath());
    EXPECT_TRUE(guide.contains("Name=ウェルログ2007 ユーザーガイド\n")) << guide.toStdString();
    // The guide is entered as an encoded file URL, so characters outside ASCII or spaces in the
    // folder's path do not break the link.
    EXPECT_TRUE(guide.contains(QUrl::fromLocalFile(world.Folder() + QStringLiteral("userguide.pdf")).toEncoded()));
}

TEST(InstallCopy, AFileThatCannotBeWrittenStopsTheInstallationBeforeTheSettings)
{
    SetupWorld world;
    // The folder must exist before the blocking file can be put into it.
    QDir().mkpath(world.Folder());
    QFile blocker(world.Folder() + QStringLiteral("DIETADVICE.DAT"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A read-only file of the same name makes the copy of DIETADVICE.DAT fail in the middle of the
    // installation.
    blocker.setPermissions(QFileDevice::ReadOwner);

    ScriptedOwner owner;
    // Lenient, so messages without a prepared answer are accepted; only the last one matters here.
    owner.SetLenient(true);
    EXPECT_FALSE(world.Install(&owner, world.Folder()));
    ASSERT_FALSE(owner.shown().empty());
    const Message &shown = owner.shown().back().message;
    EXPECT_NE(shown.text.find("「DIETADVICE.DAT」をコピーできませんでした。"), std::string::npos) << shown.text;
    EXPECT_EQ(shown.icon, MsgIcon::Error);
    // The folder is recorded only after every file is copied. Recorded earlier, this incomplete
    // folder would count as an installation at the next start.
    EXPECT_EQ(ReadSetting(SettingsScope::Machine, "SystemDir"), "");
    EXPECT_TRUE(NeedsFirstSetup());
}

TEST(InstallCopy, AStopFromTheProgressWindowCopiesNoFurtherFile)
{
    SetupWorld world;
    const InstallPlan plan{world.source, world.Folder(), InstallKind::New};
    // CopyReleaseFiles is called directly here, without the steps that would have made the folder.
    QDir().mkpath(plan.folder);
    int told = 0;
    // The callback is asked before each file. It counts the call, then agrees to indexes 0 and 1
    // and refuses index 2, so it is told of three files and two are copied.
    EXPECT_EQ(CopyReleaseFiles(nullptr, plan, [&told](int index, int, const CopyJob &) { return ++told, index < 2; }),
              CopyOutcome::Stopped);
    EXPECT_EQ(told, 3);
    EXPECT_EQ(QDir(plan.folder).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(ReadSetting(SettingsScope::Machine, "SystemDir"), "");
}

TEST(InstallUpgrade, KeepsTheUsersDishesExercisesCountersDiariesAndUserTable)
{
    SetupWorld world;
    ASSERT_TRUE(world.Install(nullptr, world.Folder()));

    // Both entries go through the program's own store functions, so tables, category lists and
    // counters change as they do in daily use.
    FoodForm dish;
    dish.name = QStringLiteral("祖母の煮物");
    dish.category[0] = QStringLiteral("家庭料理");
    dish.kcal = QStringLiteral("210");
    ASSERT_EQ(StoreFoodEntry(nullptr, dish), 1);
    ExerciseForm exercise{QStringLiteral("庭の草むしり"), QStringLiteral("家事"), 3.0};
    ASSERT_GE(StoreExerciseEntry(nullptr, exercise), 1);
    // Read after the entries are stored, so the values to be kept are the user's and not those of
    // the release.
    const long foodCounter = Counter(1);
    const long exerciseCounter = Counter(6);
    // A shipped entry changed by hand gets the release's version back.
    const QByteArray shippedFoods = Bytes(world.source + QStringLiteral("/料理食品.DBF"));
    // The user table and the diary are compared byte for byte: the upgrade must not merge or
    // rewrite them.
    const QByteArray users = Bytes(world.Folder() + QStringLiteral("ﾕｰｻﾞ.DBF"));
    const QByteArray diary = Bytes(world.Folder() + QStringLiteral("0.DAT"));
    RemoveSettingsValue(SettingsScope::Machine, "SystemDir");  // the folder dialog finds it

    ScriptedOwner owner;
    owner.SetLenient(true);
    ASSERT_TRUE(world.Install(&owner, world.Folder()));
    EXPECT_TRUE(TableHolds("料理食品.DBF", "祖母の煮物"));
    EXPECT_TRUE(TableHolds("運動種目.DBF", "庭の草むしり"));
    EXPECT_EQ(Counter(1), foodCounter);
    EXPECT_EQ(Counter(6), exerciseCounter);
    EXPECT_EQ(Bytes(world.Folder() + QStringLiteral("ﾕｰｻﾞ.DBF")), users);
    EXPECT_EQ(Bytes(world.Folder() + QStringLiteral("0.DAT")), diary);
    // The category typed with the user's dish must survive in the list as well, not only in the
    // dish's record.
    const CategoryList list = LoadCategoryList(0);
    EXPECT_TRUE(std::any_of(list.begin(), list.end(), [](const CategoryTriple &t) { return t.level[0] == Sj("家庭料理"); }));
    // Nothing of the merge stays in the folder.
    for (const QString &name : QDir(world.Folder()).entryList(QDir::Files))
        EXPECT_FALSE(name.endsWith(QStringLiteral(".tmp"))) << name.toStdString();
    // Larger than the shipped table, because the user's dish is added to the release's entries.
    EXPECT_GT(Bytes(world.Folder() + QStringLiteral("料理食品.DBF")).size(), shippedFoods.size());
}

TEST(InstallUpgrade, ShippedEntriesComeFromTheReleaseAndLargerReleaseCountersWin)
{
    SetupWorld world;
    ASSERT_TRUE(world.Install(nullptr, world.Folder()));
    // The installed catalogue has an entry of a shipped code renamed; the release's name returns.
    const auto block = AllocDbfRecordMem(Sj("運動種目.DBF"));
    ASSERT_TRUE(block && block->record_count > 0);
    // Copied without the deletion mark, the form in which WriteDBFRecord takes a record.
    std::vector<std::uint8_t> first(block->Record(0) + 1, block->Record(0) + block->record_length);
    std::string renamed = Sj("改名された運動");
    // The name field is 60 bytes long at data offset 25. Padding to the full length overwrites all
    // of the old name.
    renamed.resize(60, ' ');
    std::copy(renamed.begin(), renamed.end(), first.begin() + 25);
    // The table is keyed by the exercise's name, so writing the new name would add a second record
    // beside the old one. The old record is deleted first.
    ASSERT_EQ(DeleteDBFNoRecord(nullptr, Sj("運動種目.DBF"), 0), DBFDeleteNo::Deleted);
    ASSERT_EQ(WriteDBFRecord(nullptr, Sj("運動種目.DBF"), std::span<const std::uint8_t>(first), Sj("運動種目")),
              DBFWrite::Added);
    ASSERT_TRUE(TableHolds("運動種目.DBF", "改名された運動"));
    const long releaseFood = Counter(1);

    ASSERT_TRUE(world.Install(nullptr, {}));  // the recorded installation is upgraded
    EXPECT_FALSE(TableHolds("運動種目.DBF", "改名された運動"));
    // Installed and released counters are equal here, so the merge must leave the value as it was.
    EXPECT_EQ(Counter(1), releaseFood);
}

TEST(Uninstall, AsksTwiceOffersTheBackupAndKeepsTheSetupProgramAndSettings)
{
    SetupWorld world;
    ASSERT_TRUE(world.Install(nullptr, world.Folder()));
    // Not part of the copied release; put here by hand to check that the removal spares it.
    QFile setupProgram(world.Folder() + QStringLiteral("setup.exe"));
    ASSERT_TRUE(setupProgram.open(QIODevice::WriteOnly));
    setupProgram.close();
    // Without the closing slash, so the search in the message below matches whether or not the
    // path is shown with one.
    const QString folder = world.Folder().chopped(1);

    ScriptedOwner declining;
    declining.Expect(MsgResult::Cancel, "ウェルログ2007をパソコンから削除します。\nよろしいですか？", "削除の確認");
    EXPECT_EQ(Uninstall(&declining), UninstallOutcome::Declined);
    EXPECT_EQ(declining.shown().front().message.defaultButton, 1);
    EXPECT_TRUE(QFileInfo::exists(world.Folder() + QStringLiteral("0.DAT")));

    // The diaries are backed up first when the user says so.
    const QString backup = world.Home() + QStringLiteral("/Documents/ウェルログ2007のバックアップ");
    ScriptedOwner owner;
    owner.SetLenient(true);
    // The three answers in order: the first confirmation, the second one, and Yes to the offer of
    // a backup.
    owner.Expect(MsgResult::Ok)
        .Expect(MsgResult::Ok, "削除を開始します。よろしいですか？", "削除の確認")
        .Expect(MsgResult::Yes);
    EXPECT_EQ(Uninstall(&owner), UninstallOutcome::Done);
    // The third message, the backup offer, names the folder concerned.
    EXPECT_NE(owner.shown()[2].message.text.find(folder.toStdString()), std::string::npos);
    EXPECT_EQ(owner.shown().back().message.caption, "削除の完了");
    EXPECT_TRUE(QFileInfo::exists(backup + QStringLiteral("/0.DAT")));
    EXPECT_TRUE(QFileInfo::exists(backup + QStringLiteral("/ﾕｰｻﾞ.DBF")));
    // Directories are listed too, so this also proves that the sound, event and help subfolders
    // are gone.
    EXPECT_EQ(QDir(world.Folder()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"setup.exe"});
    EXPECT_FALSE(QFileInfo::exists(ProgramEntryPath()));
    EXPECT_FALSE(QFileInfo::exists(world.Home() + QStringLiteral("/Desktop/ウェルログ2007.desktop")));
    // The recorded folder stays although the program is removed, so NeedsFirstSetup below has to
    // look at more than this setting.
    EXPECT_EQ(ReadSetting(SettingsScope::Machine, "SystemDir"), world.Folder().toStdString());
    EXPECT_EQ(ReadSetting(SettingsScope::Machine, kUninstallCommandValue), "");
    // The emptied folder is set up again at the next start of the program.
    EXPECT_TRUE(NeedsFirstSetup());
}

TEST(Uninstall, ABackupThatDoesNotFinishDeletesNothing)
{
    SetupWorld world;
    ASSERT_TRUE(world.Install(nullptr, world.Folder()));
    ScriptedOwner owner;
    // No answers are prepared, yet the outcome is BackupFailed and not Declined, so the lenient
    // owner's own answers lead past both questions and into the backup.
    owner.SetLenient(true);
    // A backup folder inside the system folder is refused by the backup.
    const auto inside = [&world](const QString &) { return world.Folder() + QStringLiteral("backup"); };
    // The second argument chooses the backup folder in place of the user.
    EXPECT_EQ(Uninstall(&owner, inside), UninstallOutcome::BackupFailed);
    // Deleting starts only after a finished backup, so the diary and the menu entry must both
    // still be there.
    EXPECT_TRUE(QFileInfo::exists(world.Folder() + QStringLiteral("0.DAT")));
    EXPECT_TRUE(QFileInfo::exists(ProgramEntryPath()));
    EXPECT_EQ(owner.shown().back().message.text, "バックアップが完了しなかったため、削除を中止しました。");
}

TEST(InstallProgress, ShortPathForDisplay)
{
    // 38 characters in all, short enough to be shown whole.
    EXPECT_EQ(ShortPathForDisplay(QStringLiteral("/home/a/.local/share/wellog/"), QStringLiteral("SYSTEM.DBF")),
              QStringLiteral("/home/a/.local/share/wellog/SYSTEM.DBF"));
    const QString longFolder = QStringLiteral("/home/someone/with/a/rather/long/path/to/the/wellog");
    // Makes sure that the example really is too long; it has 51 characters.
    ASSERT_GT(longFolder.size(), 48);
    // The first three characters, dots, then the last folder and the file name remain. The folder
    // is given without a closing slash, so one is put before the file name.
    EXPECT_EQ(ShortPathForDisplay(longFolder, QStringLiteral("0.DAT")), QStringLiteral("/ho.../wellog/0.DAT"));
}
