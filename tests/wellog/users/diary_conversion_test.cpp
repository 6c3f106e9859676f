// Older diary files and the migration from the free edition.

#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include <QDir>
#include <QDirIterator>
#include <QSettings>
#include <QtEndian>

#include "platform/settings.h"
#include "support/diary_fixture.h"
#include "support/file_fault_cases.h"
#include "support/test_env.h"
#include "wellog/users/diary_conversion.h"
#include "wellog/users/user_diary.h"

namespace {

// Builds a diary in the older format: a 167-byte header that opens with 'A', then 15282 bytes per
// day, so two days give 167 + 2 * 15282 = 30731 bytes. ConvertOldDiary is fed with it, and the
// fixed values here (age 41, height 158.0, 1800 kcal, 420 minutes) are the ones the tests look for
// afterwards.
QByteArray OldDiary(int number, const char *name, double target, const std::vector<DayRecord> &days)
{
    // The zero fill matters: the texts are copied in without a terminator, so the byte after them
    // must already be 0.
    QByteArray bytes(167, '\0');
    bytes[0] = 'A';
    qToLittleEndian<qint32>(number, bytes.data() + 1);
    // The name field runs from byte 5 to the age at byte 36, so a name may take at most 30 bytes
    // in this encoding plus its 0.
    const std::string n = Sj(name);
    std::memcpy(bytes.data() + 5, n.data(), n.size());
    qToLittleEndian<qint32>(41, bytes.data() + 36);
    bytes[40] = 1;
    const double height = 158.0;
    std::memcpy(bytes.data() + 41, &height, 8);
    bytes[49] = 2;
    std::memcpy(bytes.data() + 50, &target, 8);
    qToLittleEndian<qint32>(1800, bytes.data() + 66);
    qToLittleEndian<qint32>(420, bytes.data() + 74);
    const std::string motto = Sj("毎日歩く");
    std::memcpy(bytes.data() + 82, motto.data(), motto.size());
    // The count fills the last four header bytes and must match the records appended below, since
    // a file whose size disagrees with it is refused.
    qToLittleEndian<quint32>(quint32(days.size()), bytes.data() + 163);
    for (const DayRecord &d : days) {
        // A day has the same size in both formats; conversion changes the header from 167 to 251
        // bytes.
        QByteArray record(15282, '\0');
        d.Encode(reinterpret_cast<std::uint8_t *>(record.data()));
        bytes += record;
    }
    return bytes;
}

using Files = std::map<QString, QByteArray>;

// Every file of the system folder and below (by path) with its bytes; folders as "(folder)".
Files FolderContents(const TestEnv &env)
{
    Files files;
    // Folders are listed as well, so an empty staging folder left behind still makes two maps
    // differ.
    QDirIterator it(env.SystemDir(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(env.SystemDir()).relativeFilePath(path);
        files[name] = QFileInfo(path).isDir() ? QByteArray("(folder)") : env.ReadFile(name);
    }
    return files;
}

// Makes the system folder hold exactly files (paths may name sub-folders).
void LayOut(const TestEnv &env, const Files &files)
{
    QDir(env.SystemDir()).removeRecursively();
    // removeRecursively also deletes the system folder itself, so it has to be made again before
    // anything is written.
    QDir().mkpath(env.SystemDir());
    for (const auto &[name, bytes] : files) {
        // For "wellogfree.old/moved" this makes "wellogfree.old"; for a plain name the path is "."
        // and nothing new is made.
        QDir(env.SystemDir()).mkpath(QFileInfo(name).path());
        env.WriteFile(name, bytes);
    }
}

// The free edition's settings are read only by the program; the test writes them itself.
void SetFreeEditionFolder(const TestEnv &env, const QString &folder)
{
    // The QSettings object is a temporary: its destructor writes the file at the end of this
    // statement, so a FindFreeEditionFolder call that follows can read the value.
    QSettings(env.Root() + "/free.ini", QSettings::IniFormat).setValue("SystemDir", folder);
}

} // namespace

// Pins the result codes of ConvertOldDiary: 2 for a file already in the current format, 0 for a
// failure that the owner is told about, and 1, in the tests below, for a conversion done.
TEST(DiaryConversion, ACurrentFileIsLeftAsItIs)
{
    TestEnv env;
    WriteDiary(env, SampleHeader(12), {Day("20261201")});
    const QByteArray before = env.ReadFile("12.DAT");
    EXPECT_EQ(2, ConvertOldDiary(nullptr, "12.DAT"));
    EXPECT_EQ(before, env.ReadFile("12.DAT"));
    ScriptedOwner owner;
    owner.Expect(MsgResult::Ok, "ユーザーデータの読み込みに失敗しました。");
    EXPECT_EQ(0, ConvertOldDiary(&owner, "13.DAT"));
}

TEST(DiaryConversion, AnOlderFileWithoutDaysGetsTheTargetPlusFive)
{
    // The clock is set because the new diet period starts on today's date.
    TestEnv env(QDate(2007, 1, 1));
    env.WriteFile("12.DAT", OldDiary(12, "花子", 55.0, {}));
    ScriptedOwner owner;
    // With no day to take a weight from, the start weight is the target plus five: 55.0 + 5 =
    // 60.0. This note comes before the one that reports the conversion.
    owner.Expect(MsgResult::Ok,
                 "記録が無いので初期体重を目標体重のプラス5kgの60.0kgに設定しました。\n"
                 "変更するにはメニューの「決める」→「目標を決める」を選択してください。",
                 "コンバート");
    owner.Expect(MsgResult::Ok, "花子さんのデータをコンバートしました", "コンバート");
    ASSERT_EQ(1, ConvertOldDiary(&owner, "12.DAT"));

    // The user's file stands alone, so the conversion has left no temporary or backup file beside
    // it.
    EXPECT_EQ(QStringList{"12.DAT"}, QDir(env.SystemDir()).entryList(QDir::Files));
    const DiaryFileContent c = DecodeDiaryFile(env.ReadFile("12.DAT"));
    ASSERT_EQ(DiaryFileContent::Status::Sound, c.status);
    const DiaryHeader &h = c.header;
    EXPECT_EQ(12, h.user_number);
    EXPECT_EQ(41, h.age);
    EXPECT_EQ(1, h.sex);
    EXPECT_EQ(158.0, h.height_cm);
    EXPECT_EQ(2, h.activity_level);
    EXPECT_EQ(1800, h.target_intake_kcal);
    EXPECT_EQ(420, h.target_sleep_min);
    EXPECT_EQ(QStringLiteral("毎日歩く"), FieldText(h.message));
    EXPECT_EQ(60.0, h.start_weight);
    EXPECT_TRUE(h.item_body_fat && h.item_exercise);  // without "ITEM12.DAT" all items are on
    EXPECT_TRUE(h.item_temperature && h.item_condition && h.item_sleep && h.item_steps && h.item_meals);
    // The period counts its first day: 31 days of January, 28 of February and 31 of March 2007
    // make 90, so it ends on 31 March.
    EXPECT_EQ((std::array{2007, 1, 1, 2007, 3, 31, 90}),
              (std::array{h.start_year, h.start_month, h.start_day, h.end_year, h.end_month, h.end_day, h.period_days}));
    // OldDiary sets none of these three values; they come from the conversion. The open count
    // stays 0 here because ConvertOldDiary does not open the diary, while LoadUser raises it to 1.
    EXPECT_EQ(2, h.plan_loss_choice);
    EXPECT_EQ(1, h.diet_end_shown);
    EXPECT_EQ(0, h.open_count);
}

// When there are days, the first one gives the start weight: 72.5 here, not the target plus five,
// which would be 65.0.
TEST(DiaryConversion, AnOlderFileWithDaysTakesTheFirstWeightAndTheItemFile)
{
    TestEnv env;
    env.WriteFile("7.DAT", OldDiary(7, "太郎", 60.0, {Day("20061101", 72.5), Day("20061102", 72.0)}));
    // The length must be given, because the text form of the constructor would stop at the first 0
    // byte. Each byte switches one item, in the order checked below; alternating values reveal a
    // shift by one place.
    env.WriteFile("ITEM7.DAT", QByteArray("\x01\x00\x01\x00\x01\x00\x01", 7));
    ASSERT_EQ(1, ConvertOldDiary(nullptr, "7.DAT"));
    const QByteArray bytes = env.ReadFile("7.DAT");
    EXPECT_EQ(251 + 2 * 15282, bytes.size());
    const DiaryFileContent c = DecodeDiaryFile(bytes);
    EXPECT_EQ(72.5, c.header.start_weight);
    EXPECT_EQ((std::array<int, 7>{1, 0, 1, 0, 1, 0, 1}),
              (std::array<int, 7>{c.header.item_body_fat, c.header.item_temperature, c.header.item_condition,
                                  c.header.item_sleep, c.header.item_steps, c.header.item_meals, c.header.item_exercise}));
    ASSERT_EQ(2u, c.days.size());
    EXPECT_EQ(72.0, c.days[1].weight);
    EXPECT_TRUE(env.Exists("ITEM7.DAT"));
    EXPECT_EQ(2, ConvertOldDiary(nullptr, "7.DAT"));  // converted once
}

// A file that does not hold what its header promises is refused before anything is written, and
// the owner gets one message per attempt.
TEST(DiaryConversion, ABrokenOlderFileIsNotTouched)
{
    TestEnv env;
    QByteArray old = OldDiary(7, "太郎", 60.0, {Day("20061101", 72.5)});
    // One day is promised, so 167 + 15282 = 15449 bytes are due and 15448 are there.
    old.chop(1);
    env.WriteFile("7.DAT", old);
    ScriptedOwner owner;
    owner.Expect(MsgResult::Ok);
    EXPECT_EQ(0, ConvertOldDiary(&owner, "7.DAT"));
    EXPECT_EQ(old, env.ReadFile("7.DAT"));
    // The right first byte alone is not enough: the rest of the header is missing.
    env.WriteFile("7.DAT", "A");
    owner.Expect(MsgResult::Ok);
    EXPECT_EQ(0, ConvertOldDiary(&owner, "7.DAT"));
}

// A conversion failing at any step of the file layer: the older file stays byte for byte,
// the message tells why, and nothing says the data was converted.
TEST(DiaryConversion, AFailedWriteKeepsTheOlderFile)
{
    TestEnv env;
    const std::string failed = "コンバート先ユーザーデータの作成に失敗しました。\n";
    // Both cases are needed: without days a successful conversion shows an additional note about
    // the start weight, with days it does not.
    for (const std::size_t dayCount : {0u, 2u}) {
        const QByteArray old = OldDiary(12, "花子", 55.0, std::vector<DayRecord>(dayCount, Day("20061101", 60.0)));
        // The steps to fail are gathered from a conversion that succeeds, so the lambda lays out
        // the older file itself and expects the result 1.
        const auto cases = EveryStepFault([&] {
            env.WriteFile("12.DAT", old);
            ASSERT_EQ(1, ConvertOldDiary(nullptr, "12.DAT"));
        });
        for (const StepFault &c : cases) {
            SCOPED_TRACE(std::to_string(dayCount) + " days, " + c.Label());
            // An earlier case may have left a converted file, so the older one is put back before
            // each fault.
            env.WriteFile("12.DAT", old);
            ScriptedOwner owner;
            // No answer is scripted, because the reason given in the message depends on the step
            // that failed.
            owner.SetLenient(true);
            EXPECT_EQ(0, WithFault(c, [&] { return ConvertOldDiary(&owner, "12.DAT"); }));
            // Exactly one message means that neither the start weight note nor the report of
            // success came before or after the failure.
            ASSERT_EQ(1u, owner.shown().size());
            // rfind with position 0 can match only at the very start, so this tests the beginning
            // of the text and leaves the reason open.
            EXPECT_EQ(0u, owner.shown()[0].message.text.rfind(failed, 0)) << owner.shown()[0].message.text;
            // A fault can also strike after the new file has taken the old one's place; the older
            // bytes can then no longer be expected.
            if (!LastWriteFailure().replaced) {
                EXPECT_EQ(old, env.ReadFile("12.DAT"));
            }
            EXPECT_EQ(QStringList{"12.DAT"}, QDir(env.SystemDir()).entryList(QDir::Files));
        }
    }
}

// On a full disk an older diary without days used to become 0 bytes, "converted".
TEST(DiaryConversion, AFullDiskKeepsTheOlderFileAndSaysSo)
{
    TestEnv env;
    const QByteArray old = OldDiary(12, "花子", 55.0, {});
    env.WriteFile("12.DAT", old);
    ScriptedOwner owner;
    owner.Expect(MsgResult::Ok, "コンバート先ユーザーデータの作成に失敗しました。\n"
                                "ディスクの空き容量が足りないため、「12.DAT」を書き込めません。");
    {
        // The inner scope ends the full disk before the file is read back.
        const DiskFull full;
        EXPECT_EQ(0, ConvertOldDiary(&owner, "12.DAT"));
    }
    EXPECT_TRUE(owner.AllAnswered());
    EXPECT_EQ(1u, owner.shown().size());
    EXPECT_EQ(old, env.ReadFile("12.DAT"));
}

// Loading converts on the way: LoadUser gets place 0 of the user table, finds user number 7 there
// and so opens "7.DAT". The two messages come in this order, first the conversion, then the
// request for new goals.
TEST(DiaryConversion, LoadingAnOlderDiaryConvertsItAndAsksForNewGoals)
{
    TestEnv env;
    WriteUserTable(env, {{7, "太郎"}});
    env.WriteFile("7.DAT", OldDiary(7, "太郎", 60.0, {Day("20061101", 72.5)}));
    ScriptedOwner owner;
    owner.Expect(MsgResult::Ok, "太郎さんのデータをコンバートしました");
    owner.Expect(MsgResult::Ok,
                 "ウェルログ202をはじめる前に体重などの目標を再設定してダイエットを再スタートしてください。\n"
                 "新機能のダイエットプラン機能で目標体重を決めることができます。");
    DiarySet set;
    bool converted = false;
    ASSERT_TRUE(LoadUser(&owner, set, 0, {}, &converted));
    EXPECT_TRUE(converted);
    EXPECT_EQ(1, set.DayCount());
    EXPECT_EQ(1, set.Header().open_count);
}

// Walks through a whole migration: no free edition known, the user declining at either question,
// then the swap of the data.
TEST(Migration, ReplacesTheUserDataButKeepsTheAdvice)
{
    TestEnv env;
    EXPECT_EQ(0, FindFreeEditionFolder());
    const QString free = env.Root() + "/free/";
    QDir().mkpath(free);
    SetFreeEditionFolder(env, free);
    ASSERT_EQ(1, FindFreeEditionFolder());
    EXPECT_EQ(free.toStdString(), FreeEditionFolder());

    WriteUserTable(env, {{0, "今の人"}});
    env.WriteFile("0.DAT", "current diary");
    env.WriteFile("DIETADVICE.DAT", "our advice");
    env.WriteFile("料理食品.DBF", "catalogue");
    // env.WriteFile works in the system folder, so the free edition's files are written directly.
    // The file is closed when the lambda returns, before the migration reads it.
    auto writeFree = [&](const QString &name, const QByteArray &bytes) {
        QFile f(free + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    writeFree("ﾕｰｻﾞ.dbf", "free users");
    writeFree("4.dat", "free diary");
    writeFree("DIETADVICE.DAT", "their advice");

    ScriptedOwner owner;
    // The user is asked twice. A No to the second question, or to the first one just below,
    // returns 0 and leaves the current diary alone.
    owner.Expect(MsgResult::Yes).Expect(MsgResult::No);
    EXPECT_EQ(0, MigrateFromFreeEdition(&owner));
    owner.Expect(MsgResult::No);
    EXPECT_EQ(0, MigrateFromFreeEdition(&owner));
    EXPECT_EQ(QByteArray("current diary"), env.ReadFile("0.DAT"));
    EXPECT_EQ(MsgIcon::Warning, owner.shown()[0].message.icon);
    EXPECT_EQ(1, owner.shown()[0].message.defaultButton);

    owner.Expect(MsgResult::Yes).Expect(MsgResult::Yes).Expect(MsgResult::Ok, "", "確認");
    ASSERT_EQ(1, MigrateFromFreeEdition(&owner));
    QStringList files = QDir(env.SystemDir()).entryList(QDir::Files);
    // "0.DAT" has gone with the current user data, while the food catalogue stays. Both lists are
    // sorted because the order of a folder listing is not what is tested.
    QStringList expected{"4.dat", "DIETADVICE.DAT", "ﾕｰｻﾞ.dbf", "料理食品.DBF"};
    files.sort();
    expected.sort();
    EXPECT_EQ(expected, files);
    EXPECT_EQ(QByteArray("our advice"), env.ReadFile("DIETADVICE.DAT"));
    EXPECT_EQ(QByteArray("free users"), env.ReadFile("ﾕｰｻﾞ.dbf"));
    // The folders used during the swap must be gone too.
    EXPECT_TRUE(QDir(env.SystemDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

// FindFreeEditionFolder goes by the setting and returns 1 even though this folder was never made.
// MigrateFromFreeEdition therefore has to notice the missing data itself, after both questions and
// before it removes anything.
TEST(Migration, NothingIsErasedWhenTheFreeEditionsDataIsGone)
{
    TestEnv env;
    SetFreeEditionFolder(env, env.Root() + "/gone/");
    ASSERT_EQ(1, FindFreeEditionFolder());
    env.WriteFile("0.DAT", "current diary");
    ScriptedOwner owner;
    owner.Expect(MsgResult::Yes).Expect(MsgResult::Yes).Expect(MsgResult::Ok);
    EXPECT_EQ(0, MigrateFromFreeEdition(&owner));
    EXPECT_EQ(QByteArray("current diary"), env.ReadFile("0.DAT"));
}

// A migration interrupted at each of its steps: the next start finishes it when every
// copy had been made, and undoes it otherwise; no file of either side is lost.
TEST(Migration, AnInterruptedMigrationIsFinishedOrUndoneAtStart)
{
    // The three sets share no name, so each file found later can be traced to its side. The two
    // user tables differ only in the case of their extension.
    const Files current{{"ﾕｰｻﾞ.DBF", "current users"}, {"0.DAT", "current diary"}};
    const Files migrated{{"ﾕｰｻﾞ.dbf", "free users"}, {"4.dat", "free diary"}};
    const Files kept{{"DIETADVICE.DAT", "our advice"}, {"料理食品.DBF", "catalogue"}};
    // Puts a set of files under a folder, turning "4.dat" into "wellogfree.new/4.dat".
    auto in = [](const QString &folder, const Files &files) {
        Files placed;
        for (const auto &[name, bytes] : files)
            placed[folder + name] = bytes;
        return placed;
    };
    auto join = [](std::initializer_list<Files> parts) {
        Files all;
        for (const Files &part : parts)
            all.insert(part.begin(), part.end());
        return all;
    };
    const QString staging = "wellogfree.new/", old = "wellogfree.old/";
    // The two marks decide the outcome. "copied" says the staging folder holds every new file,
    // "moved" says all current data has been set aside. With either mark the migration is
    // completed; with neither, what was set aside goes back and the staging folder is dropped.
    const Files copied{{staging + "copied", ""}}, moved{{old + "moved", ""}};
    // Each case is a folder as an interruption would leave it, the repair expected and the folder
    // after it. In "moving the current data aside", for example, "0.DAT" is already in the old
    // folder and the user table is not; the "copied" mark is there, so the result is the migrated
    // set.
    const struct
    {
        const char *step;
        Files folder;
        MigrationRepair result;
        Files after;
    } cases[] = {
        {"copying", join({current, kept, in(staging, {{"ﾕｰｻﾞ.dbf", "free users"}})}), MigrationRepair::Undone,
         join({current, kept})},
        {"all copied", join({current, kept, in(staging, migrated), copied}), MigrationRepair::Completed,
         join({migrated, kept})},
        {"moving the current data aside",
         join({{{"ﾕｰｻﾞ.DBF", "current users"}}, kept, in(staging, migrated), copied, {{old + "0.DAT", "current diary"}}}),
         MigrationRepair::Completed, join({migrated, kept})},
        {"moving the copies in",
         join({{{"ﾕｰｻﾞ.dbf", "free users"}}, kept, {{staging + "4.dat", "free diary"}}, copied, in(old, current), moved}),
         MigrationRepair::Completed, join({migrated, kept})},
        {"removing the old data", join({migrated, kept, {{old + "0.DAT", "current diary"}}, moved}),
         MigrationRepair::Completed, join({migrated, kept})},
        {"old data set aside without its mark", join({{{"ﾕｰｻﾞ.DBF", "current users"}}, kept, in(old, {{"0.DAT", "current diary"}})}),
         MigrationRepair::Undone, join({current, kept})},
        {"no migration", join({current, kept}), MigrationRepair::None, join({current, kept})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.step);
        TestEnv env;
        LayOut(env, c.folder);
        // The left-over folders are reported exactly when there is something to repair.
        EXPECT_EQ(c.result != MigrationRepair::None, !InterruptedMigrationFolders().isEmpty());
        EXPECT_EQ(c.result, FinishInterruptedMigration());
        // The whole tree is compared, so a file lost, a file too many or a folder left behind all
        // show.
        EXPECT_EQ(c.after, FolderContents(env));
        EXPECT_TRUE(InterruptedMigrationFolders().isEmpty());
    }
}

// A migration failing at each step of the file layer: completion is never reported; a
// failed copy leaves the current data byte for byte, and a swap cut short is finished by
// the next start.
TEST(Migration, AFailureAtAnyStepIsToldAndNeverMixesTheTwoSides)
{
    TestEnv env;
    const QString free = env.Root() + "/free/";
    QDir().mkpath(free);
    SetFreeEditionFolder(env, free);
    ASSERT_EQ(1, FindFreeEditionFolder());
    // Three files to copy, so that a fault can fall between two copies as well as at the first or
    // last.
    for (const auto &[name, bytes] : Files{{"ﾕｰｻﾞ.dbf", "free users"}, {"4.dat", "free diary"}, {"5.dat", "another"}}) {
        QFile f(free + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    const Files current{{"ﾕｰｻﾞ.DBF", "current users"}, {"0.DAT", "current diary"}, {"DIETADVICE.DAT", "our advice"}};
    const Files migrated{{"ﾕｰｻﾞ.dbf", "free users"}, {"4.dat", "free diary"}, {"5.dat", "another"}, {"DIETADVICE.DAT", "our advice"}};
    // Answers Yes to both questions; lenient mode takes the closing message, whose text depends on
    // how the migration ends.
    auto migrate = [](ScriptedOwner &o) {
        o.SetLenient(true);
        o.Expect(MsgResult::Yes).Expect(MsgResult::Yes);
        return MigrateFromFreeEdition(&o);
    };
    const auto cases = EveryStepFault([&] {
        LayOut(env, current);
        ScriptedOwner o;
        ASSERT_EQ(1, migrate(o));
        ASSERT_EQ(migrated, FolderContents(env));
    });
    for (const StepFault &c : cases) {
        SCOPED_TRACE(c.Label());
        LayOut(env, current);
        ScriptedOwner o;
        const int result = WithFault(c, [&] { return migrate(o); });
        // Two questions and one closing message; the assertion also guards the access to the third
        // entry.
        ASSERT_EQ(3u, o.shown().size());
        const Message &told = o.shown()[2].message;
        EXPECT_EQ(MsgIcon::Error, told.icon);
        EXPECT_EQ(std::string::npos, told.text.find("完了")) << told.text;
        // 0 means the failure came before the swap and the current data is untouched. -1 means the
        // swap had begun, so every copy was already made and the repair can go forward only, not
        // back.
        if (result == 0) {
            EXPECT_NE(std::string::npos, told.text.find("現在のデータはそのまま残っています。")) << told.text;
            EXPECT_EQ(current, FolderContents(env));
        } else {
            EXPECT_EQ(-1, result);
            // This runs outside WithFault, as the next start would, with the fault gone.
            EXPECT_EQ(MigrationRepair::Completed, FinishInterruptedMigration());
            EXPECT_EQ(migrated, FolderContents(env));
        }
    }
}
