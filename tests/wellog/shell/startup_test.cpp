/*
 * Follows the program start from the check of the data folder to the user whose diary is opened.
 * StartupCheck answers 1 to go on and 0 to stop, telling the reason through the owner.
 * ChooseStartupUser then decides from the user table, the remembered name and the reopen switch,
 * which is tested here on plain values. The view tests run that decision in a real CWellogView: a
 * message comes while the view is built, the wizard and the hint only once events are processed.
 * When the view is destroyed, the remembered name in the store shows who was open.
 */
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "controls/calendar.h"
#include "controls/dialogs.h"
#include "platform/settings.h"
#include "support/shell_fixture.h"
#include "wellog/diary/diary_window.h"
#include "wellog/shell/startup.h"
#include "wellog/shell/wellog_view.h"
#include "wellog/users/diary_set.h"

namespace {

// Shared by the two refusals, the missing folder and the unwritable one.
const char *const kCaption = "Wellogを起動できません。";

TEST(StartupCheck, MissingFolderIsReportedAndNotCreated)
{
    TestEnv env;
    const QString missing = env.Root() + QStringLiteral("/gone/");
    SetRegistryValue("SystemDir", missing.toStdString(), 0);
    ScriptedOwner owner;
    // The text is compared in full, including the folder as it was stored, with its closing
    // separator.
    owner.Expect(MsgResult::Ok,
                 "データフォルダの「" + missing.toStdString() +
                     "」ﾌｫﾙﾀﾞが見つからないため、Wellogを起動できません。\n"
                     "Wellogが削除されている可能性がリます。再度、セットアップを行ってください。",
                 kCaption);
    EXPECT_EQ(StartupCheck(&owner), 0);
    EXPECT_TRUE(owner.AllAnswered());
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST(StartupCheck, UnwritableFolderNamesAccountAndFolder)
{
    TestEnv env;
    QString folder = env.Root() + QStringLiteral("/locked/");
    QDir().mkpath(folder);
    // Reading and entering stay allowed, so the folder is found and only writing in it fails.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
    if (::geteuid() == 0)
        folder = QStringLiteral("/proc/");  // the one folder even the superuser cannot write in
    SetRegistryValue("SystemDir", folder.toStdString(), 0);
    // Gives the account name in the message a known value.
    qputenv("USER", "hanako");
    ScriptedOwner owner;
    // No text is given here because only parts of it are checked, on the message recorded by the
    // owner.
    owner.Expect(MsgResult::Ok);
    EXPECT_EQ(StartupCheck(&owner), 0);
    ASSERT_EQ(owner.shown().size(), 1u);
    const Message &message = owner.shown()[0].message;
    EXPECT_EQ(message.caption, kCaption);
    // rfind with position 0 yields 0 only if the text begins with this sentence.
    EXPECT_EQ(message.text.rfind("現在のhanakoさんの権限ではWellogを使用できません。\n", 0), 0u) << message.text;
    EXPECT_NE(message.text.find("「" + folder.toStdString() + "」ﾌｫﾙﾀﾞのｾｷｭﾘﾃｨをﾌﾙｺﾝﾄﾛｰﾙに設定"), std::string::npos);
    // The path is spelled out again because folder may mean "/proc/" by now.
    QFile::setPermissions(env.Root() + QStringLiteral("/locked/"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(StartupCheck, LeftOverProbeFilesDoNotStopTheStart)
{
    TestEnv env;
    // Files with the probe's names are already there, as after a run that broke off. The check
    // must get past them without a message and leave neither behind.
    env.WriteFile(QStringLiteral("userchk"), "00");
    env.WriteFile(QStringLiteral("userchk2"), "00");
    ScriptedOwner owner;
    EXPECT_EQ(StartupCheck(&owner), 1);
    EXPECT_TRUE(owner.shown().empty());
    EXPECT_FALSE(env.Exists(QStringLiteral("userchk")));
    EXPECT_FALSE(env.Exists(QStringLiteral("userchk2")));
}

TEST(StartupChoice, WhoIsOpenedAtStart)
{
    // The names in the table go through Sj while the remembered names are given as they are, so
    // the comparison has to bridge the two forms.
    const std::string sample = Sj("ぽこぽこ"), yamada = Sj("山田");
    const std::vector<UserEntry> none, onlySample = {{0, 0, sample}}, two = {{0, 0, sample}, {1, 1, yamada}};
    // The wizard comes only when the table is empty or holds just the sample user, and the sample
    // message only in the second case. A remembered name that is no longer in the table opens
    // nobody instead of falling back to another user. The sample user, if remembered, is opened
    // like any other and brings no message.
    struct Case
    {
        const char *what;
        std::vector<UserEntry> users;
        std::optional<std::string> remembered;
        bool reopen;
        StartupChoice::Action action;
        bool sampleMessage;
        std::uint32_t record;
    } cases[] = {
        {"empty table", none, std::nullopt, true, StartupChoice::NewUser, false, 0},
        {"only the sample user", onlySample, std::nullopt, true, StartupChoice::NewUser, true, 0},
        {"remembered user", two, std::string("山田"), true, StartupChoice::OpenUser, false, 1},
        {"SystemCheck5 off", two, std::string("山田"), false, StartupChoice::Nobody, false, 0},
        {"remembered user gone", two, std::string("佐藤"), true, StartupChoice::Nobody, false, 0},
        {"no remembered user, others", two, std::nullopt, true, StartupChoice::Nobody, false, 0},
        {"remembered sample", onlySample, std::string("ぽこぽこ"), true, StartupChoice::OpenUser, false, 0},
    };
    for (const Case &c : cases) {
        const StartupChoice choice = ChooseStartupUser(c.users, c.remembered, c.reopen);
        EXPECT_EQ(choice.action, c.action) << c.what;
        EXPECT_EQ(choice.sampleMessage, c.sampleMessage) << c.what;
        // The record has a meaning only when a user is to be opened.
        if (c.action == StartupChoice::OpenUser) {
            EXPECT_EQ(choice.record, c.record) << c.what;
        }
    }
}

// The view at start: the sample message over the splash, then the new-user wizard.
TEST(StartupView, OnlySampleUserShowsTheMessageThenTheWizard)
{
    ShellWorld world;
    world.AddUsers({{0, "ぽこぽこ"}});
    world.WriteUserDiary(0, "ぽこぽこ", DaysOf({"20070201"}));
    int wizard = 0;
    SetDialogHandler(QStringLiteral("IDD_USER_REGISTRY"), [&](QDialog &) {
        ++wizard;
        return 0;
    });
    world.Owner().Expect(MsgResult::Ok, kSampleUserText, kSampleUserCaption);
    {
        // The message is answered during construction, while the wizard waits for the event loop;
        // the checks before and after processEvents() fix this order.
        CWellogView view(nullptr, &world.Owner());
        EXPECT_TRUE(world.Owner().AllAnswered());
        EXPECT_EQ(wizard, 0);  // not before the main window is up
        QApplication::processEvents();
        EXPECT_EQ(wizard, 1);
        EXPECT_FALSE(Diary().IsOpen());
    }
    std::string name;
    // The value exists but is empty: with no diary open there was no name to remember.
    EXPECT_TRUE(GetRegistryValue("UserName", name, 1));
    EXPECT_EQ(name, "");
}

// Looks for the hint by object name among the top-level windows and accepts it only while visible,
// so one that is merely hidden counts as closed. Returns null if there is none.
QWidget *ShownHint()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QStringLiteral("IDD_GUIDE") && w->isVisible())
            return w;
    }
    return nullptr;
}

// The hint about the analysis view never stands beside the new-user wizard: it waits for
// an open diary, and Escape closes it.
TEST(StartupView, TheAnalysisHintWaitsForAnOpenDiaryAndEscapeClosesIt)
{
    ShellWorld world;
    SetRegistryValue("GUIDE", "0", 1);
    world.AddUsers({});
    bool hintBesideWizard = false;
    SetDialogHandler(QStringLiteral("IDD_USER_REGISTRY"), [&](QDialog &) {
        // Looked up from inside the wizard, the only moment when both windows could be seen
        // together.
        hintBesideWizard = ShownHint() != nullptr;
        return 0;
    });
    {
        CWellogView view(nullptr, &world.Owner());
        view.show();
        // Two rounds, so that whatever the first one posts is handled as well before the absence
        // of the hint is checked.
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_FALSE(hintBesideWizard);
        EXPECT_EQ(ShownHint(), nullptr);  // the wizard was cancelled: no diary, no hint
    }

    // Same world and the same GUIDE value, now with a remembered user. The open diary is the
    // difference that lets the hint appear.
    world.AddUsers({{0, "山田"}});
    world.WriteUserDiary(0, "山田", DaysOf({"20070201"}));
    SetRegistryValue("UserName", "山田", 1);
    CWellogView view(nullptr, &world.Owner());
    view.show();
    QApplication::processEvents();
    QWidget *hint = ShownHint();
    // Stops here if there is no hint, as the key press below needs a widget.
    ASSERT_NE(hint, nullptr);
    QTest::keyClick(hint, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(ShownHint(), nullptr);
}

TEST(StartupView, RemembersTheOpenUserForTheNextStart)
{
    ShellWorld world;
    world.AddUsers({{0, "ぽこぽこ"}, {1, "山田"}});
    world.WriteUserDiary(1, "山田", DaysOf({"20070201", "20070202"}));
    SetRegistryValue("UserName", "山田", 1);
    {
        // The block ends the view before the name is read back, so the check covers what remains
        // in the store after it has closed.
        CWellogView view(nullptr, &world.Owner());
        ASSERT_TRUE(Diary().IsOpen());
        EXPECT_EQ(Diary().DayCount(), 2);
        // The list stands on the last day and the date bar follows it.
        EXPECT_EQ(view.DateBar()->Date(), QDate(2007, 2, 2));
    }
    std::string name;
    ASSERT_TRUE(GetRegistryValue("UserName", name, 1));
    EXPECT_EQ(name, "山田");

    // The name is still stored, so it is this switch alone that keeps the diary closed in the
    // second view.
    SetRegistryValue("SystemCheck5", "0", 0);
    {
        CWellogView view(nullptr, &world.Owner());
        EXPECT_FALSE(Diary().IsOpen());
    }
}

}  // namespace
