/*
 * Drives the setup dialogs without a user. Each question a dialog asks goes to a ScriptedOwner,
 * whose answers are queued before the click that triggers them and are used up in order, while
 * Click and Find reach the controls by object name. Three tests operate a single dialog directly
 * and save a picture of it; the last runs the whole installation, with handlers standing in for
 * the person at the modal dialogs. A SetupWorld is created first wherever an install folder or
 * settings are involved.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>

#include "controls/dialogs.h"
#include "setup/install_folder_dialog.h"
#include "setup/install_progress_dialog.h"
#include "setup/install_ui.h"
#include "setup/welcome_dialog.h"
#include "setup_world.h"
#include "support/dialog_controls.h"

namespace {

// Shrinks or grows the window to its layout before grabbing it, so the picture shows the dialog at
// its natural size.
void SaveShot(QWidget &window, const char *name)
{
    QDir().mkpath(QStringLiteral(WELLOG_SHOTS_DIR));
    window.adjustSize();
    window.grab().save(QStringLiteral(WELLOG_SHOTS_DIR "/") + QLatin1String(name));
}

}  // namespace

TEST(SetupDialogs, TheWelcomeAbortsOnlyAfterItsQuestion)
{
    ScriptedOwner owner;
    // Cancel answers the first click on Abort and must leave the window open; Ok answers the
    // second and must close it as rejected.
    owner.Expect(MsgResult::Cancel, "インストールを中断します\nよろしいですか？", "中断")
        .Expect(MsgResult::Ok, "インストールを中断します\nよろしいですか？", "中断");
    WelcomeDialog dialog(nullptr, &owner);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ウェルログ2007"));
    dialog.show();
    SaveShot(dialog, "IDD_WELCOME.png");
    Click(dialog, "Abort");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(owner.shown().front().message.defaultButton, 1);
    Click(dialog, "Abort");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(owner.AllAnswered());
}

TEST(SetupDialogs, TheFolderBecomesEditableAfterTheQuestionAndIsChecked)
{
    SetupWorld world;
    ScriptedOwner owner;
    // No and Yes belong to the two clicks on Change, Ok to the click on Continue.
    owner.Expect(MsgResult::No).Expect(MsgResult::Yes).Expect(MsgResult::Ok, "インストールします。\nよろしいですか？");
    InstallFolderDialog dialog(nullptr, &owner, world.Folder());
    dialog.show();
    auto *field = Find<QLineEdit>(dialog, "Folder");
    ASSERT_TRUE(field);
    // The field shows the folder without its final slash, and Decision puts one back:
    // ".../data/elsewhere" typed below comes out as ".../data/elsewhere/".
    EXPECT_EQ(field->text(), world.Folder().chopped(1));
    EXPECT_TRUE(field->isReadOnly());
    EXPECT_EQ(field->maxLength(), 63);
    SaveShot(dialog, "IDD_SETINSTDIR.png");

    Click(dialog, "Change");  // answered No
    EXPECT_TRUE(field->isReadOnly());
    Click(dialog, "Change");  // answered Yes
    EXPECT_FALSE(field->isReadOnly());
    // The same button changes its role after Yes: its caption now offers browsing.
    EXPECT_EQ(Find<QPushButton>(dialog, "Change")->text(), QStringLiteral("参照"));
    EXPECT_EQ(owner.shown().front().message.caption, "確認");
    EXPECT_EQ(owner.shown().front().message.defaultButton, 1);

    field->setText(world.Folder() + QStringLiteral("elsewhere"));
    Click(dialog, "Continue");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Decision().folder, world.Folder() + QStringLiteral("elsewhere/"));
    EXPECT_TRUE(owner.AllAnswered());
}

TEST(SetupDialogs, TheProgressWindowShowsBothLinesAndStopsAfterItsQuestion)
{
    ScriptedOwner owner;
    owner.Expect(MsgResult::Ok, "インストールを中断します。\nよろしいですか？", "中断");
    InstallProgressDialog dialog(nullptr, &owner);
    dialog.show();
    // The job is only displayed, so neither path has to exist.
    const CopyJob job{QStringLiteral("/usr/share/wellog/setup/料理食品.DBF"),
                      QStringLiteral("/home/hanako/.local/share/wellog/料理食品.DBF"), CopyJob::Action::Copy};
    // The return value tells the caller whether to carry on. Step 3 of 14 appears as bar position
    // 3.
    EXPECT_TRUE(dialog.Show(3, 14, job));
    EXPECT_EQ(Find<QLabel>(dialog, "Destination")->text(), QStringLiteral("/home/hanako/.local/share/wellog/料理食品.DBF"));
    EXPECT_EQ(Find<QProgressBar>(dialog, "Progress")->value(), 3);
    SaveShot(dialog, "INSTINFO04.png");
    Click(dialog, "Abort");
    // The confirmed Abort takes effect here: the next Show returns false, which is how a copying
    // loop learns that it should stop.
    EXPECT_FALSE(dialog.Show(4, 14, job));
}

TEST(SetupDialogs, TheWholeInstallationThroughItsDialogs)
{
    SetupWorld world;
    RegisterSetupDialogs();
    // The handler acts in place of the modal run: it presses the button and hands back the result
    // the dialog then has.
    SetDialogHandler(kWelcomeDialogName, [](QDialog &dialog) {
        Click(dialog, "Continue");
        return dialog.result();
    });
    SetDialogHandler(kInstallFolderDialogName, [](QDialog &dialog) {
        Click(dialog, "Continue");
        return dialog.result();
    });
    ScriptedOwner owner;
    // The first answer confirms the folder dialog's question, the second acknowledges the closing
    // message whose caption is checked below.
    owner.Expect(MsgResult::Ok, "インストールします。\nよろしいですか？").Expect(MsgResult::Ok);
    ASSERT_TRUE(RunInstallWithDialogs(&owner, world.source, world.Programs(), true));
    // Handlers are registered outside this test's objects, so they are dropped before later tests
    // open dialogs of the same name.
    ClearDialogHandlers();
    EXPECT_EQ(owner.shown().back().message.caption, "インストールの終了");
    EXPECT_EQ(ReadSetting(SettingsScope::Machine, "SystemDir"), DefaultInstallFolder().toStdString());
    EXPECT_TRUE(QFileInfo::exists(DefaultInstallFolder() + QStringLiteral("SYSTEM.DBF")));
}
