// The program as a package installs it: `cmake --install` into a temporary DESTDIR, the
// installed setup program into a temporary home, the installed diary program started on
// it, an upgrade over a user's own dish and exercise, and the uninstallation.

#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>

#include "platform/files.h"
#include "platform/text.h"
#include "support/test_env.h"
#include "tables/dbf.h"
#include "wellog/catalogues/catalogue_store.h"

namespace {

// The result of one finished child process. exitCode stays -1 unless the process ended normally,
// so a check against 0 also catches crashes and timeouts. output carries standard output and
// standard error merged, ready for a failure message.
struct Outcome
{
    int exitCode = -1;
    QString output;
};

// Runs one program to its end and blocks meanwhile, for at most 120000 ms. A program that cannot
// be started takes the same path as one that hangs: waitForFinished returns false, and the caller
// gets exit code -1 and a text beginning with "did not finish". The environment passed in replaces
// the inherited one completely, so callers build theirs from systemEnvironment.
Outcome Start(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Outcome run;
    if (!process.waitForFinished(120000)) {
        process.kill();
        // kill only sends the signal. This second wait lets the child really end before its
        // remaining output is read and the QProcess is destroyed.
        process.waitForFinished();
        run.output = QStringLiteral("did not finish: ") + QString::fromLocal8Bit(process.readAll());
        return run;
    }
    // QProcess::exitCode means something only after a normal exit, so a crash is mapped to -1
    // here.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = QString::fromLocal8Bit(process.readAll());
    return run;
}

// Tells whether the bytes of text occur anywhere in the records of a table in folder. Both the
// table name and the text go through Sj first, because the search compares raw bytes with no
// decoding. The match is tied to no field or record, so the text must be distinctive. A table that
// cannot be loaded counts as not holding it.
bool TableHolds(const QString &folder, const char *table, const char *text)
{
    // The load below gets a bare table name, so the system folder has to be switched before it.
    ScopedSystemFolder system(folder);
    const auto block = AllocDbfRecordMem(Sj(table));
    const std::string wanted = Sj(text);
    if (!block)
        return false;
    const auto *begin = reinterpret_cast<const char *>(block->bytes.data());
    // std::search returns the end of the range when nothing matches, hence the comparison with the
    // end.
    return std::search(begin, begin + block->bytes.size(), wanted.begin(), wanted.end()) != begin + block->bytes.size();
}

}  // namespace

// One long scenario in which each stage works on what the stages before it left on disk, so the
// order cannot be changed. ASSERT guards the results that later stages build on, while EXPECT lets
// the run go on and report further differences.
TEST(InstalledTree, InstallsSetsUpStartsUpgradesAndUninstalls)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString destdir = root.filePath(QStringLiteral("destdir"));
    const QString home = root.filePath(QStringLiteral("home"));
    QDir().mkpath(home + QStringLiteral("/.config/wellog"));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // CMake puts DESTDIR in front of the absolute prefix, so the prefix /usr ends up as
    // destdir/usr and the real /usr is not written to.
    environment.insert(QStringLiteral("DESTDIR"), destdir);
    const Outcome installed = Start(QStringLiteral(CMAKE_COMMAND),
                                {QStringLiteral("--install"), QStringLiteral(WELLOG_BUILD_DIR), QStringLiteral("--prefix"),
                                 QStringLiteral("/usr")},
                                environment);
    ASSERT_EQ(installed.exitCode, 0) << installed.output.toStdString();
    const QString usr = destdir + QStringLiteral("/usr");
    // Checked with EXPECT and the path as message, so that one run names every file that is
    // absent.
    for (const char *path : {"/bin/wellog", "/bin/wellogctl", "/bin/wellog-setup", "/lib/libFENLDLL.so.2",
                             "/share/wellog/setup/SYSTEM.DBF", "/share/wellog/setup/user/0.DAT",
                             "/share/wellog/setup/sound/h1.WAV", "/share/wellog/setup/help/wellog.qhc",
                             "/share/wellog/setup/userguide.pdf", "/share/applications/wellog.desktop",
                             "/share/icons/hicolor/16x16/apps/wellog.png", "/share/icons/hicolor/256x256/apps/wellog.png",
                             "/share/icons/hicolor/scalable/apps/wellog.svg", "/share/metainfo/example.fennelsoft.wellog.metainfo.xml"})
        EXPECT_TRUE(QFileInfo::exists(usr + QLatin1String(path))) << path;

    // The programs of the package, as an account without settings of its own runs them.
    environment = QProcessEnvironment::systemEnvironment();
    // With the XDG variables gone, the data and config folders fall back to .local/share and
    // .config under HOME, which is where the paths below expect them. The environment is built
    // anew so nothing from the cmake call carries over.
    for (const char *name : {"WELLOG_MACHINE_SETTINGS", "WELLOG_USER_SETTINGS", "DESTDIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("WELLOG_TODAY"), QStringLiteral("20261216"));
    // The offscreen platform plugin lets Qt programs run and draw without a display server.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString setup = usr + QStringLiteral("/bin/wellog-setup");
    const QString folder = home + QStringLiteral("/.local/share/wellog");
    // The home holds no installed data yet, so this run is the first installation. The same
    // command further down is the upgrade.
    const Outcome first = Start(setup, {QStringLiteral("--yes")}, environment);
    ASSERT_EQ(first.exitCode, 0) << first.output.toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/料理食品.DBF")));
    // The event programs arrive runnable, one per name, and nothing else of theirs.
    for (const char *name : {"1", "12", "good_POCO", "good_USAGI", "worst"}) {
        // The executable bit has to survive two copies: from the build into the package tree, then
        // from there into the user's folder.
        EXPECT_TRUE(QFileInfo(usr + QStringLiteral("/share/wellog/setup/event/") + QLatin1String(name)).isExecutable()) << name;
        EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/event/") + QLatin1String(name)).isExecutable()) << name;
    }
    EXPECT_FALSE(QFileInfo::exists(usr + QStringLiteral("/share/wellog/setup/event/wellog_event")));
    EXPECT_TRUE(QFileInfo::exists(home + QStringLiteral("/.local/share/applications/wellog.desktop")));
    const QString machine = home + QStringLiteral("/.config/wellog/machine.ini");
    // A fresh QSettings object reads what the setup process left in the file. The stored folder
    // ends in a slash, which the variable folder lacks.
    EXPECT_EQ(QSettings(machine, QSettings::IniFormat).value(QStringLiteral("SystemDir")).toString(), folder + QLatin1Char('/'));

    // The entries the setup wrote, and those of the package, pass the desktop's validator.
    const QString desktopValidate = QStringLiteral(DESKTOP_FILE_VALIDATE);
    const QString appstream = QStringLiteral(APPSTREAMCLI);
    // An empty macro means the tool was not found at configure time. That fails the test instead
    // of silently leaving the validation out.
    ASSERT_FALSE(desktopValidate.isEmpty() || appstream.isEmpty())
        << "desktop-file-validate or appstreamcli is missing: run scripts/bootstrap";
    for (const QString &file : {usr + QStringLiteral("/share/applications/wellog.desktop"),
                                home + QStringLiteral("/.local/share/applications/wellog.desktop"),
                                home + QStringLiteral("/.local/share/applications/wellog-homepage.desktop")}) {
        const Outcome entry = Start(desktopValidate, {file}, environment);
        EXPECT_EQ(entry.exitCode, 0) << file.toStdString() << entry.output.toStdString();
        // The validator can print warnings and still exit with 0, so the output has to be empty as
        // well.
        EXPECT_TRUE(entry.output.trimmed().isEmpty()) << file.toStdString() << entry.output.toStdString();
    }
    // --no-net keeps appstreamcli from checking web addresses, so the result does not depend on a
    // network connection.
    const Outcome metainfo = Start(
        appstream, {QStringLiteral("validate"), QStringLiteral("--no-net"), usr + QStringLiteral("/share/metainfo/example.fennelsoft.wellog.metainfo.xml")},
        environment);
    EXPECT_EQ(metainfo.exitCode, 0) << metainfo.output.toStdString();

    // The first start of the installed program on the sample user's diary.
    QSettings(home + QStringLiteral("/.config/wellog/wellog.ini"), QSettings::IniFormat)
        .setValue(QStringLiteral("UserName"), QStringLiteral("ぽこぽこ"));
    // With this variable set, the program is expected to write its picture to the path and end by
    // itself. One that stayed open would run into the time limit of Start and fail the exit code
    // check.
    environment.insert(QStringLiteral("WELLOG_SCREENSHOT"), root.filePath(QStringLiteral("first-start.png")));
    const Outcome started = Start(usr + QStringLiteral("/bin/wellog"), {}, environment);
    // Removed again so that the setup runs below do not inherit it.
    environment.remove(QStringLiteral("WELLOG_SCREENSHOT"));
    ASSERT_EQ(started.exitCode, 0) << started.output.toStdString();
    const QImage picture(root.filePath(QStringLiteral("first-start.png")));
    ASSERT_FALSE(picture.isNull());
    EXPECT_GE(picture.width(), 600);
    // Every seventh pixel in both directions is enough to tell a drawn window from a blank one: a
    // picture 600 wide gives 86 samples per row, from x = 0 to 595. At least 41 different colours
    // must turn up.
    std::set<QRgb> colours;
    for (int y = 0; y < picture.height(); y += 7)
        for (int x = 0; x < picture.width(); x += 7)
            colours.insert(picture.pixel(x, y));
    EXPECT_GT(colours.size(), 40u) << "the main window looks empty";
    // Copied out because the temporary folder disappears together with root.
    QFile::copy(root.filePath(QStringLiteral("first-start.png")),
                QStringLiteral(WELLOG_SHOTS_DIR "/installed_first_start.png"));

    // The user's own dish and exercise survive the upgrade, and so do the counters.
    {
        // The block limits the switched system folder to the two store calls, which work in this
        // process and not in a child.
        ScopedSystemFolder system(folder);
        FoodForm dish;
        dish.name = QStringLiteral("祖母の煮物");
        dish.category[0] = QStringLiteral("家庭料理");
        dish.kcal = QStringLiteral("210");
        ASSERT_EQ(StoreFoodEntry(nullptr, dish), 1);
        ASSERT_GE(StoreExerciseEntry(nullptr, {QStringLiteral("庭の草むしり"), QStringLiteral("家事"), 3.0}), 1);
    }
    QFile counters(folder + QStringLiteral("/SYSTEM.DBF"));
    ASSERT_TRUE(counters.open(QIODevice::ReadOnly));
    // Read after both entries are stored, so the snapshot already contains whatever storing them
    // did to the counters.
    const QByteArray countersBefore = counters.readAll();
    counters.close();
    const Outcome upgrade = Start(setup, {QStringLiteral("--yes")}, environment);
    ASSERT_EQ(upgrade.exitCode, 0) << upgrade.output.toStdString();
    EXPECT_TRUE(TableHolds(folder, "料理食品.DBF", "祖母の煮物"));
    EXPECT_TRUE(TableHolds(folder, "運動種目.DBF", "庭の草むしり"));
    ASSERT_TRUE(counters.open(QIODevice::ReadOnly));
    // Only the tail of the file is compared, so the header at its front may differ after the
    // upgrade. In the layout the catalogue fixture writes, CODE, FOOD and SPORTS take 1 + 5 + 5 =
    // 11 bytes at the end of the record.
    EXPECT_EQ(counters.readAll().right(12), countersBefore.right(12));
    counters.close();

    // The uninstallation leaves the setup program and the settings.
    const Outcome removed = Start(setup, {QStringLiteral("--uninst"), QStringLiteral("--yes")}, environment);
    ASSERT_EQ(removed.exitCode, 0) << removed.output.toStdString();
    // entryList is also empty for a folder that does not exist, so it makes no difference whether
    // the folder itself is removed. The tables with the user's own entries are expected to go too.
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(home + QStringLiteral("/.local/share/applications/wellog.desktop")));
    EXPECT_TRUE(QFileInfo::exists(setup));
    // The machine setting must still name the old folder, although that folder has been emptied.
    EXPECT_EQ(QSettings(machine, QSettings::IniFormat).value(QStringLiteral("SystemDir")).toString(), folder + QLatin1Char('/'));
}
