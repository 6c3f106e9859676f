// wellogctl over a system folder made here: every command's output, its errors, and
// that nothing is written.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>

#include "cli/ctl_commands.h"
#include "support/dbf_fixture.h"
#include "platform/settings.h"
#include "support/test_env.h"
#include "support/diary_fixture.h"
#include "wellog/diary/bulk_copy.h"
#include "platform/text.h"

namespace {

// What one command left behind. The expectations below use status 0 for success, 1 for a request
// that failed on the data and 2 for a wrong command line.
struct CtlRun
{
    int status;
    std::string out;
    std::string err;
};

// Runs the command inside the test process with string streams in place of the terminal. The
// arguments start at the command or a global option, without a program name.
CtlRun Ctl(std::vector<std::string> args)
{
    std::ostringstream out, err;
    const int status = RunCtl(args, out, err);
    return {status, out.str(), err.str()};
}

// Gives each test a system folder with two users, two diaries and two catalogues, and compares the
// folder before and after. A test that changes files itself has to take the snapshot again, or
// TearDown fails.
class Wellogctl : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WriteUserTable(env, {{3, "花子"}, {5, "山田"}});
        DiaryHeader h = SampleHeader(5, "山田");
        // The three days stand in date order: 1 December at 70.0 kg, the full day of 15 December
        // at 65.2 kg, and 16 December at 67.0 kg. Many expected values below are worked out from
        // these.
        DayRecord a = Day("20261201", 70.0), b = FullDay(), c = Day("20261216", 67.0);
        a.intake_kcal = 1800;
        days = {a, b, c};
        WriteDiary(env, h, days);
        // The second user has a diary without days, for the commands that must cope with an empty
        // one.
        WriteDiary(env, SampleHeader(3, "花子"), {});
        WriteExerciseCatalogue(env);
        // The values added below follow this field order, and a row may stop early: the first two
        // foods give no grams.
        DbfBuilder food({{"CODE", 5}, {Sj("料理食品名"), 50}, {Sj("区分"), 1}, {Sj("分類1"), 10}, {Sj("分類2"), 10},
                         {Sj("分類3"), 10}, {Sj("ｷｰﾜｰﾄﾞ1"), 20}, {Sj("ｷｰﾜｰﾄﾞ2"), 20}, {Sj("ｷｰﾜｰﾄﾞ3"), 20},
                         {"GUIDE", 28}, {"KCAL", 5}, {"GRAMS", 5}, {"MEMO", 250}});
        // Foods 1 and 3 both contain さば and share the category 魚 but differ in 区分, so the searches
        // can show that the kind is respected.
        food.Add({"1", Sj("さばの塩焼き"), "0", Sj("魚"), Sj("焼き"), "", Sj("さば"), "", "", Sj("1切れ"), "250"})
            .Add({"2", Sj("ごはん"), "0", Sj("主食"), "", "", "", "", "", Sj("1杯"), "252"})
            .Add({"3", Sj("さば（生）"), "1", Sj("魚"), "", "", "", "", "", "", "211", "100.0"});
        env.WriteFile("料理食品.DBF", food.Build());
        // Taken last, after every fixture file is written.
        snapshot = Snapshot();
    }

    // Names, sizes and times of every file, to show that nothing was written.
    QStringList Snapshot() const
    {
        QStringList list;
        QDirIterator it(env.SystemDir(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            // The time goes down to milliseconds, so that a file rewritten with the same content
            // would normally show too.
            list << info.fileName() + QString::number(info.size()) + info.lastModified().toString(Qt::ISODateWithMs);
        }
        // The iterator promises no order, so the lists are sorted to be comparable.
        list.sort();
        return list;
    }

    void TearDown() override { EXPECT_EQ(snapshot, Snapshot()); }

    TestEnv env;
    std::vector<DayRecord> days;
    QStringList snapshot;
};

} // namespace

TEST_F(Wellogctl, HelpListsEveryCommand)
{
    const CtlRun help = Ctl({"--help"});
    EXPECT_EQ(0, help.status);
    // The two spaces before and the one after tie the match to a command's own entry in the list,
    // not to the word somewhere in a sentence.
    for (const char *command : {"users", "show", "days", "analyze", "evaluate", "progress", "foods", "exercises",
                                "dbf-info", "dbf-search", "dbf-range", "check", "backup", "verify", "restore"})
        EXPECT_NE(std::string::npos, help.out.find(std::string("  ") + command + " ")) << command;
    EXPECT_EQ(0, Ctl({"days", "--help"}).status);
    EXPECT_NE(std::string::npos, Ctl({"days", "--help"}).out.find("--tsv"));
    // No command at all is a usage error, unlike a request for help.
    EXPECT_EQ(2, Ctl({}).status);
    const CtlRun unknown = Ctl({"frobnicate"});
    EXPECT_EQ(2, unknown.status);
    EXPECT_NE(std::string::npos, unknown.err.find("unknown command"));
}

TEST_F(Wellogctl, UsersAndShow)
{
    EXPECT_EQ("3\t花子\n5\t山田\n", Ctl({"users"}).out);
    const CtlRun show = Ctl({"show", "山田"});
    EXPECT_EQ(0, show.status);
    EXPECT_NE(std::string::npos, show.out.find("user_name: 山田"));
    EXPECT_NE(std::string::npos, show.out.find("day_count: 3"));
    // A user can be given by number as well as by name; 5 is 山田.
    const CtlRun json = Ctl({"show", "5", "--json"});
    EXPECT_NE(std::string::npos, json.out.find("\"target_weight\": 60"));
    EXPECT_NE(std::string::npos, json.out.find("\"message\": \"がんばる\""));
    const CtlRun missing = Ctl({"show", "誰か"});
    EXPECT_EQ(1, missing.status);
    EXPECT_NE(std::string::npos, missing.err.find("no user named"));
    // 42 is well formed but not in the user table, hence 1. Leaving the user out on the next line
    // is a usage error, hence 2.
    EXPECT_EQ(1, Ctl({"show", "42"}).status);
    EXPECT_EQ(2, Ctl({"show"}).status);
}

TEST_F(Wellogctl, DaysAsTextJsonAndTheBulkCopy)
{
    const CtlRun all = Ctl({"days", "山田", "--tsv"});
    // The output must equal the bulk copy text byte for byte, once that is converted from CP932 to
    // UTF-8.
    EXPECT_EQ(Cp932ToUtf8(BuildBulkCopyText(SampleHeader(5, "山田"), days, false)), all.out);
    const CtlRun some = Ctl({"days", "山田", "--from", "20261210", "--to", "20261216"});
    // Both ends of the range are included: 15 and 16 December are listed, 1 December is not.
    EXPECT_EQ(2, std::count(some.out.begin(), some.out.end(), '\n'));
    // Position 0 means the output begins with this line, so the earlier day was left out and the
    // order is by date.
    EXPECT_EQ(0u, some.out.find("2026/12/15  65.2kg  472kcal in  95kcal out  3 meals  1 exercises"));
    const CtlRun json = Ctl({"days", "5", "--json", "--from", "20261215", "--to", "20261215"});
    EXPECT_NE(std::string::npos, json.out.find("\"name\": \"焼き魚\""));
    EXPECT_NE(std::string::npos, json.out.find("\"diary_text\": \"よく歩いた\""));
    // A date needs all eight digits; the next line leaves the option without its value.
    EXPECT_EQ(2, Ctl({"days", "5", "--from", "2026"}).status);
    EXPECT_EQ(2, Ctl({"days", "5", "--from"}).status);
}

TEST_F(Wellogctl, AnalyzeEvaluateAndProgress)
{
    const CtlRun month = Ctl({"analyze", "山田", "--month", "202612", "--json"});
    ASSERT_EQ(0, month.status);
    // The mean of the three weighed days: (70.0 + 65.2 + 67.0) / 3 = 67.4. It is read from the
    // JSON as a number, hence the small tolerance.
    EXPECT_NEAR(67.4, QJsonDocument::fromJson(QByteArray::fromStdString(month.out))["weight_avg"].toDouble(), 1e-9);
    EXPECT_NE(std::string::npos, month.out.find("\"period_key\": \"202612\""));
    const CtlRun day = Ctl({"analyze", "5", "--day", "20261201"});
    EXPECT_NE(std::string::npos, day.out.find("intake_avg: 1800"));
    // 17 December 2026 is a Thursday, and its week is keyed by the Sunday before it, the 13th.
    EXPECT_NE(std::string::npos, Ctl({"analyze", "5", "--week", "20261217"}).out.find("period_key: 20261213"));
    // A day without a record is a failure on the data (1); a missing period or a year of two
    // digits is a usage error (2).
    EXPECT_EQ(1, Ctl({"analyze", "5", "--day", "20261202"}).status);
    EXPECT_EQ(2, Ctl({"analyze", "5"}).status);
    EXPECT_EQ(2, Ctl({"analyze", "5", "--year", "26"}).status);

    const CtlRun evaluation = Ctl({"evaluate", "山田", "20261201"});
    EXPECT_EQ("score: 30.0\nlevel: 0\nverdict: 悪い(>_<)\n", evaluation.out);
    EXPECT_EQ(1, Ctl({"evaluate", "山田", "20261202"}).status);

    const CtlRun progress = Ctl({"progress", "山田"});
    // The remaining 7.0 is the latest weight of 67.0 less the target of 60 that "show" prints.
    EXPECT_EQ("goal_step: 1 (step 2)\nlatest_date: 20261216\nlatest_weight: 67.0\nremaining: 7.0\nachievement: 30.0\n",
              progress.out);
    // An empty diary has no latest weight, yet the command still succeeds.
    EXPECT_EQ(0, Ctl({"progress", "花子"}).status);
}

TEST_F(Wellogctl, CatalogueSearches)
{
    const CtlRun saba = Ctl({"foods", "さば"});
    // The first column is the record number counted from 0, the second the food's CODE. Without
    // --kind the raw food of kind 1 is left out, although its name matches too.
    EXPECT_EQ("0\t1\tさばの塩焼き\t250kcal\t1切れ\n", saba.out);
    // The guide of this food is empty, so the line ends with a bare tab.
    EXPECT_EQ("2\t3\tさば（生）\t211kcal\t\n", Ctl({"foods", "さば", "--kind", "1"}).out);
    // Categories work without a search word, and kind 1 stays out here too: さば（生） is also in 魚.
    EXPECT_EQ("0\t1\tさばの塩焼き\t250kcal\t1切れ\n", Ctl({"foods", "--cat1", "魚"}).out);
    EXPECT_EQ("0\t1\tさばの塩焼き\t250kcal\t1切れ\n", Ctl({"foods", "--cat1", "魚", "--cat2", "焼き"}).out);
    // A search word with "@" and a kind of 7 are both refused as usage errors, not answered with
    // an empty list.
    EXPECT_EQ(2, Ctl({"foods", "a@b"}).status);
    EXPECT_EQ(2, Ctl({"foods", "x", "--kind", "7"}).status);
    const std::string everything = Ctl({"exercises"}).out;
    // Without a word the whole catalogue is listed, one line for each of its three exercises.
    EXPECT_EQ(3, std::count(everything.begin(), everything.end(), '\n'));
    EXPECT_EQ("2\t3\t走る\tジョギング\t6.0\n", Ctl({"exercises", "走る"}).out);
}

TEST_F(Wellogctl, TheTableEngineItself)
{
    const CtlRun info = Ctl({"dbf-info", "運動種目.DBF"});
    EXPECT_EQ(0, info.status);
    EXPECT_NE(std::string::npos, info.out.find("records: 3\n"));
    EXPECT_NE(std::string::npos, info.out.find("  運動種目\tC\t60\n"));
    // The key is written as field name, colon and value; the answer is a record number, not the
    // record.
    EXPECT_EQ("1\n", Ctl({"dbf-search", "運動種目.DBF", "分類", "分類:休む"}).out);
    // The range includes both ends. Records count from 0 while NO counts from 1, so NO 1 to 2
    // gives records 0 and 1.
    EXPECT_EQ("0\n1\n", Ctl({"dbf-range", "運動種目.DBF", "NO", "1", "2"}).out);
    EXPECT_EQ(1, Ctl({"dbf-info", "無い.DBF"}).status);
    EXPECT_EQ(1, Ctl({"dbf-search", "無い.DBF", "NO", "NO:1"}).status);
    // The upper end of the range is missing, which is a usage error; a table that does not exist
    // gives 1.
    EXPECT_EQ(2, Ctl({"dbf-range", "運動種目.DBF", "NO", "1"}).status);
}

TEST_F(Wellogctl, CheckReportsEveryProblem)
{
    const CtlRun sound = Ctl({"check"});
    EXPECT_EQ(0, sound.status) << sound.out;
    EXPECT_EQ("all tables and diaries are sound\n", sound.out);

    QByteArray diary = env.ReadFile("5.DAT");
    // One byte less spoils the last of the three records: the header still says 3, but only 2 are
    // whole.
    diary.chop(1);
    env.WriteFile("5.DAT", diary);
    // A DBF header begins with 32 bytes followed by 32 for each field, so 40 bytes end inside the
    // first field's description.
    env.WriteFile("運動種目.DBF", env.ReadFile("運動種目.DBF").left(40));
    // User 3 stays in the user table, so the diary is reported as missing.
    QFile::remove(env.Path("3.DAT"));
    // Three different faults are planted before a single run, which shows that check goes on after
    // the first one.
    const CtlRun broken = Ctl({"check"});
    EXPECT_EQ(1, broken.status);
    EXPECT_NE(std::string::npos, broken.out.find("5.DAT: the header counts 3 days but the file holds 2"));
    EXPECT_NE(std::string::npos, broken.out.find("運動種目.DBF: the table is damaged"));
    EXPECT_NE(std::string::npos, broken.out.find("3.DAT: the diary of user \"花子\" is missing"));
    // The damage was done by the test itself; without a new snapshot TearDown would blame the
    // commands.
    snapshot = Snapshot();
}

TEST_F(Wellogctl, CommandsOfAUserEndWithAMessageOnAnyNumber)
{
    // A number too large for any integer ended the program with an uncaught exception.
    const std::string huge = "99999999999999999999";
    // The twenty nines exceed even an unsigned 64-bit integer. 123456 fits an int but is wider
    // than the five characters of the NO field, and must end in the same message.
    const std::vector<std::vector<std::string>> commands = {{"show", huge},
                                                            {"days", huge},
                                                            {"analyze", huge, "--month", "202612"},
                                                            {"evaluate", huge, "20261201"},
                                                            {"progress", huge},
                                                            {"show", "123456"}};
    for (const auto &command : commands) {
        SCOPED_TRACE(command[0] + " " + command[1]);
        const CtlRun run = Ctl(command);
        EXPECT_EQ(1, run.status);
        // The whole error text is compared, so the number has to appear as typed and no second
        // message may follow.
        EXPECT_EQ("wellogctl: no user numbered " + command[1] + "\n", run.err);
    }
}

TEST_F(Wellogctl, AUserNumberedMinusOneIsFoundByName)
{
    // The number -1 must not be mistaken for "not found": the error has to name the diary -1.DAT,
    // which does not exist, and not deny that the user exists.
    WriteUserTable(env, {{3, "花子"}, {5, "山田"}, {-1, "壊れ"}});
    snapshot = Snapshot();
    const CtlRun run = Ctl({"show", "壊れ"});
    EXPECT_EQ(1, run.status);
    EXPECT_EQ("wellogctl: the diary -1.DAT of user -1 cannot be read\n", run.err);
}

TEST_F(Wellogctl, TablesOfAnotherLayoutAreNotTrusted)
{
    // Sound tables stored under each other's names: they can be read as DBF files, so only a
    // comparison of the fields can tell that they are the wrong ones.
    const QByteArray users = env.ReadFile("ﾕｰｻﾞ.DBF");
    const QByteArray foods = env.ReadFile("料理食品.DBF");
    struct Case
    {
        const char *table;
        const char *what;
    };
    for (const Case &c : {Case{"料理食品.DBF", "the food catalogue"}, Case{"運動種目.DBF", "the exercise catalogue"},
                          Case{"SYSTEM.DBF", "the code counters"}, Case{"基礎代謝.DBF", "the basal metabolism table"},
                          Case{"日本所要.DBF", "the energy requirement table"}}) {
        SCOPED_TRACE(c.table);
        // The replaced tables stay in place from one round to the next, so each round looks only
        // for its own line in the report.
        env.WriteFile(QString::fromUtf8(c.table), users);
        const CtlRun check = Ctl({"check"});
        EXPECT_EQ(1, check.status);
        EXPECT_NE(std::string::npos, check.out.find(std::string(c.table) + ": the fields are not those of " + c.what));
    }
    // The food catalogue now holds the user table since the first round. The command must fail
    // instead of finding nothing.
    const CtlRun foodsAsUsers = Ctl({"foods", "さば"});
    EXPECT_EQ(1, foodsAsUsers.status);
    EXPECT_EQ("wellogctl: the food catalogue cannot be read\n", foodsAsUsers.err);

    // Now the other way round: the foods stand where the users belong. No line may be listed from
    // them.
    env.WriteFile("ﾕｰｻﾞ.DBF", foods);
    const CtlRun listed = Ctl({"users"});
    EXPECT_EQ(1, listed.status);
    EXPECT_EQ("", listed.out);
    EXPECT_NE(std::string::npos,
              Ctl({"check"}).out.find("ﾕｰｻﾞ.DBF: the fields are not those of the user table (NO 5, 氏名 30)"));
    snapshot = Snapshot();
}

TEST_F(Wellogctl, CheckNamesValuesOutOfRange)
{
    DayRecord day = Day("20261201", 70.0);
    // NaN stands for a weight that cannot be a measurement; it must be reported and must not reach
    // the output of "days".
    day.weight = std::nan("");
    DiaryHeader h = SampleHeader(5, "山田");
    h.mascot = 200;
    // 31 February does not exist. The first day has a valid date and a bad weight, the second the
    // reverse, so each count in the report is exactly 1.
    WriteDiary(env, h, {day, Day("20270231")});
    const CtlRun check = Ctl({"check"});
    EXPECT_EQ(1, check.status);
    EXPECT_NE(std::string::npos, check.out.find("5.DAT: the header held values out of range (mascot)"));
    EXPECT_NE(std::string::npos, check.out.find("5.DAT: 1 day records have no valid date"));
    EXPECT_NE(std::string::npos, check.out.find("5.DAT: 1 day records held values out of range (weight)"));
    EXPECT_EQ(std::string::npos, Ctl({"days", "5"}).out.find("nan"));
    snapshot = Snapshot();
}

// What an interrupted run left is reported (the program repairs it at start); check
// itself changes nothing, and needs no lock.
TEST_F(Wellogctl, CheckReportsWhatAnInterruptedRunLeft)
{
    // Each thing planted here stands for a different kind of leftover: a table's temporary file, a
    // diary's with a random ending, a diary whose number 7 is in no user record, and a migration
    // folder.
    env.WriteFile("ﾕｰｻﾞ.TMP", "half a table");
    env.WriteFile("5.DAT.a1B2c3", "half a diary");
    WriteDiary(env, SampleHeader(7, "鈴木"), {});
    QDir(env.SystemDir()).mkdir("wellogfree.new");
    // A lock file lying in the folder must neither stop check nor be listed as a leftover.
    env.WriteFile("wellog.lock", "4242\nwellog\n");
    // Taken before the run, so TearDown proves that check repaired and removed nothing.
    snapshot = Snapshot();
    const CtlRun run = Ctl({"check"});
    EXPECT_EQ(1, run.status);
    for (const char *line : {"ﾕｰｻﾞ.TMP: a temporary file left by an interrupted write\n",
                             "5.DAT.a1B2c3: a temporary file left by an interrupted write\n",
                             "7.DAT: no user of the user table has this diary\n",
                             "wellogfree.new: a migration from the free edition that did not finish\n"})
        EXPECT_NE(std::string::npos, run.out.find(line)) << line << run.out;
    EXPECT_EQ(std::string::npos, run.out.find("wellog.lock")) << run.out;
}

TEST_F(Wellogctl, DataNamesAnotherFolderWithoutChangingTheSettings)
{
    const std::string system = env.SystemDir().toStdString();
    // The setting points to a folder that does not exist, so plain "users" fails and only --data
    // can lead to the tables.
    SetRegistryValue("SystemDir", env.Root().toStdString() + "/elsewhere", 0);
    EXPECT_EQ(1, Ctl({"users"}).status);
    EXPECT_EQ("3\t花子\n5\t山田\n", Ctl({"--data", system, "users"}).out);
    // --data holds for the one run; the stored setting still names the other folder afterwards.
    EXPECT_EQ(env.Root().toStdString() + "/elsewhere", ReadSetting(SettingsScope::Machine, "SystemDir"));
    EXPECT_EQ(1, Ctl({"--data", env.Root().toStdString() + "/nowhere", "users"}).status);
}

namespace {

// The backup commands write: the backup folder, and the system folder for a restore.
class WellogctlBackup : public Wellogctl
{
protected:
    // Replaces the comparison of the base fixture, since a restore rewrites the system folder. The
    // test compares the snapshot itself where nothing may change.
    void TearDown() override {}
};

} // namespace

TEST_F(WellogctlBackup, BackupVerifyAndRestoreWithoutQuestions)
{
    const std::string folder = env.Root().toStdString() + "/daily";
    const CtlRun backup = Ctl({"backup", folder});
    EXPECT_EQ(0, backup.status) << backup.err;
    EXPECT_NE(std::string::npos, backup.out.find("バックアップを終了しました。"));
    // A backup only reads the system folder.
    EXPECT_EQ(snapshot, Snapshot());
    // The next day's run replaces the set without asking.
    EXPECT_EQ(0, Ctl({"backup", folder + "/"}).status);

    // A folder of another program's files is no place for a scripted backup.
    const std::string other = env.Root().toStdString() + "/other";
    QDir().mkpath(QString::fromStdString(other));
    // The foreign file ends in .DBF like the diary's own tables, so the ending alone must not make
    // the folder pass for a backup set.
    QFile foreign(QString::fromStdString(other + "/ADDRESS.DBF"));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.close();
    const CtlRun elsewhere = Ctl({"backup", other});
    EXPECT_EQ(1, elsewhere.status);
    EXPECT_NE(std::string::npos, elsewhere.err.find("not a backup set"));
    EXPECT_TRUE(foreign.exists());

    // Backing up into the system folder itself is refused, also when the path is spelled with a
    // slash at the end.
    const CtlRun refused = Ctl({"backup", env.SystemDir().toStdString() + "/"});
    EXPECT_EQ(1, refused.status);
    EXPECT_NE(std::string::npos, refused.err.find("データフォルダと一致します"));

    const CtlRun verify = Ctl({"verify", folder});
    EXPECT_EQ(0, verify.status) << verify.out;
    // The five files are those SetUp writes: three tables and two diaries.
    EXPECT_NE(std::string::npos, verify.out.find("medium 1, 5 files in the set"));
    EXPECT_NE(std::string::npos, verify.out.find("5 files checked, all sound"));

    // A restore needs its --yes, and the program's lock.
    env.WriteFile("5.DAT", "since broken");
    EXPECT_EQ(2, Ctl({"restore", folder}).status);
    {
        // The test plays the running program by holding its lock. The block ends before the real
        // restore, because the lock is released with the variable.
        QLockFile program(env.Path("wellog.lock"));
        ASSERT_TRUE(program.tryLock(0));
        const CtlRun held = Ctl({"restore", folder, "--yes"});
        EXPECT_EQ(1, held.status);
        EXPECT_NE(std::string::npos, held.err.find("has the system folder open"));
        // The refusal must come before any file is replaced.
        EXPECT_EQ("since broken", env.ReadFile("5.DAT"));
    }
    const CtlRun restore = Ctl({"restore", folder, "--yes"});
    EXPECT_EQ(0, restore.status) << restore.err;
    EXPECT_EQ(DecodeDiaryFile(env.ReadFile("5.DAT")).days.size(), 3u);

    QFile diary(QString::fromStdString(folder + "/5.DAT"));
    ASSERT_TRUE(diary.open(QIODevice::ReadWrite));
    // The copy in the set is forced to 300 bytes. It is still there under its name, so verify has
    // to look into the diary to notice.
    diary.resize(300);
    diary.close();
    const CtlRun damaged = Ctl({"verify", folder});
    EXPECT_EQ(1, damaged.status);
    EXPECT_NE(std::string::npos, damaged.out.find("5.DAT: the diary is damaged"));
    // The folder above the set holds no set of its own, and verify does not search further down.
    EXPECT_EQ(1, Ctl({"verify", env.Root().toStdString()}).status);
}

namespace {

// A CSV file beside the system folder.
std::string CsvFile(const TestEnv &env, const QByteArray &bytes, const char *name = "in.csv")
{
    const QString path = env.Root() + QLatin1Char('/') + QLatin1String(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path.toStdString();
}

} // namespace

// Files that cannot be read are refused whole with their reason, and the diary stays as it
// was (the fixture compares every file of the system folder).
TEST_F(Wellogctl, ImportRefusesMalformedFilesAndChangesNothing)
{
    // One header and 100 000 rows, all of the same day: the number of rows alone must be enough to
    // refuse the file.
    QByteArray many = "日付,体重\r\n";
    for (int i = 0; i < 100000; ++i)
        many += "2026/01/01,60.0\r\n";
    struct Case
    {
        const char *what;
        // Bytes and not text, because one case contains zero bytes; it gives its length of 6, as a
        // plain literal would end at the first zero.
        QByteArray bytes;
        const char *message;
    } cases[] = {
        {"bad date", "日付,体重\n2026/12/02,65.0\n2026/13/01,65.0\n", "3行目: 日付「2026/13/01」は読めません"},
        {"value out of range", "日付,体重,体脂肪率\n2026/12/02,65.0,80\n", "2行目: 体脂肪率「80」は範囲外です"},
        {"quotes left open", "日付,体重,日記\n2026/12/02,65.0,\"open\n2026/12/03,65.0,x\n", "2行目: 引用符（\"）が閉じられていません"},
        {"unknown encoding", QByteArray("\xFF\xFE\x65\x00\x0A\x00", 6), "文字コードを判別できません"},
        {"empty file", "", "ファイルが空です"},
        {"no date column", "体重,体脂肪率\n65.0,20.0\n", "日付の列"},
        {"100 000 rows", many, "行が多すぎます"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A real import without --dry-run. In the bad date case the row before it is valid, and it
        // must not be stored either.
        const CtlRun run = Ctl({"import", "山田", CsvFile(env, c.bytes)});
        EXPECT_EQ(1, run.status);
        EXPECT_NE(std::string::npos, run.err.find(c.message)) << run.err;
    }
}

namespace {

// Imports change the diary, so the comparison at the end is switched off. DiaryDays reads the file
// again each time and shows what was really stored.
class WellogctlImport : public Wellogctl
{
protected:
    void TearDown() override {}
    std::vector<DayRecord> DiaryDays() const { return DecodeDiaryFile(env.ReadFile("5.DAT")).days; }
};

} // namespace

TEST_F(WellogctlImport, ImportAddsSkipsOrReplacesUnderTheProgramsLock)
{
    // 1 December is already in the diary with 70.0 kg, 2 December is new, so one file covers both
    // the conflict and the plain addition.
    const std::string csv = CsvFile(env, "日付,体重\n2026/12/01,69.0\n2026/12/02,68.5\n");
    const CtlRun dry = Ctl({"import", "山田", csv, "--dry-run"});
    EXPECT_EQ(0, dry.status) << dry.err;
    EXPECT_NE(std::string::npos, dry.out.find("2行目: 2026/12/01 スキップ (この日の記録があります。)"));
    EXPECT_NE(std::string::npos, dry.out.find("1 added, 0 replaced, 1 skipped, 0 unreadable"));
    // The dry run reports what would happen but leaves the files alone.
    EXPECT_EQ(snapshot, Snapshot());
    {
        QLockFile program(env.Path("wellog.lock"));
        ASSERT_TRUE(program.tryLock(0));
        const CtlRun held = Ctl({"import", "山田", csv});
        EXPECT_EQ(1, held.status);
        EXPECT_NE(std::string::npos, held.err.find("has the system folder open"));
    }
    // An import refused because of the lock must not have written anything.
    EXPECT_EQ(snapshot, Snapshot());
    EXPECT_EQ(0, Ctl({"import", "山田", csv}).status);
    std::vector<DayRecord> now = DiaryDays();
    // Three days and the new one make four. By default the existing day wins, so 1 December keeps
    // 70.0, and 2 December is sorted in behind it.
    ASSERT_EQ(4u, now.size());
    EXPECT_EQ(70.0, now[0].weight);
    EXPECT_EQ("20261202", now[1].DateKey());
    // Both days exist by now, so replacing changes the weight to 69.0 and the count stays at four.
    EXPECT_EQ(0, Ctl({"import", "山田", csv, "--on-conflict", "replace"}).status);
    now = DiaryDays();
    ASSERT_EQ(4u, now.size());
    EXPECT_EQ(69.0, now[0].weight);
    EXPECT_EQ(2, Ctl({"import", "山田", csv, "--on-conflict", "merge"}).status);

    // Export and import give the same rows again.
    const std::string out = env.Root().toStdString() + "/out.csv";
    // Starting at 2 December leaves out the 1st and keeps the 2nd, the 15th and the 16th.
    ASSERT_EQ(0, Ctl({"export", "山田", "--from", "20261202", "--encoding", "cp932", out}).status);
    QFile written(QString::fromStdString(out));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    EXPECT_TRUE(bytes.startsWith(QByteArray::fromStdString(Sj("日付,体重(kg)"))));
    EXPECT_EQ(4, bytes.count("\r\n"));  // the header and three days
}

TEST_F(Wellogctl, TrendListsTheWeighedDaysWithTheirTrend)
{
    // The first weighed day is its own trend. The exponent 14 is the number of days from 1 to 15
    // December, so a gap without weighings weakens the old trend by 0.9 for each day passed, not
    // once per record.
    const CtlRun text = Ctl({"trend", "山田"});
    EXPECT_EQ(0, text.status) << text.err;
    // 70.0; then 65.2 + (70.0 - 65.2) x 0.9^14; then 67.0 + (that - 67.0) x 0.9.
    EXPECT_EQ("2026/12/01  70.0kg  trend 70.00kg\n2026/12/15  65.2kg  trend 66.30kg\n2026/12/16  67.0kg  trend 66.37kg\n",
              text.out);
    // The start date limits which days are listed; the 15th must be gone from the JSON.
    const CtlRun json = Ctl({"trend", "5", "--json", "--from", "20261216"});
    EXPECT_NE(std::string::npos, json.out.find("\"date_key\": \"20261216\""));
    EXPECT_EQ(std::string::npos, json.out.find("20261215"));
}
