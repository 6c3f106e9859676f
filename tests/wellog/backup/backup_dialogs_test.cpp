/*
 * Drives the backup, restore and progress dialogs through their named controls, and once through
 * the main window's menu. Message boxes go to a scripted owner: a test queues the answer and the
 * expected text first, then clicks, and finally checks that the queue was used up. The fixture
 * supplies one user with two days of diary and a backup folder path that does not exist yet.
 * Results are read back from the settings, the backup folder and the diary file, so a dialog that
 * merely looks right does not pass.
 */
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>

#include <gtest/gtest.h>

#include "controls/dialogs.h"
#include "platform/settings.h"
#include "support/dialog_controls.h"
#include "support/diary_fixture.h"
#include "support/shell_fixture.h"
#include "wellog/backup/backup_dialog.h"
#include "wellog/backup/backup_dialogs_ui.h"
#include "wellog/backup/backup_info.h"
#include "wellog/backup/backup_progress_dialog.h"
#include "wellog/backup/restore_dialog.h"
#include "wellog/diary/diary_window.h"
#include "wellog/resources/commands.h"
#include "wellog/shell/main_frame.h"
#include "wellog/shell/wellog_view.h"
#include "wellog/users/diary_set.h"

namespace {

QString ShotsDir()
{
    QDir().mkpath(QStringLiteral(WELLOG_SHOTS_DIR));
    return QStringLiteral(WELLOG_SHOTS_DIR);
}

// Pending layout and paint events are handled first, so that the picture shows the finished
// widget.
void Shot(QWidget &widget, const char *file)
{
    QApplication::processEvents();
    widget.grab().save(ShotsDir() + u'/' + QLatin1String(file));
}

const std::string kSystemFolder =
    "指定されたフォルダは、データフォルダと一致します。保存することはできません。\nバックアップ先フォルダを変更してください。";

class BackupDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        world.AddUsers({{0, "山田"}});
        world.WriteUserDiary(0, "山田", DaysOf({"20070201", "20070202"}));
        SetBackupDialogOwner(&world.Owner());
        folder = world.Env().Root() + QStringLiteral("/backup");
    }
    // Runs before the fixture's members are destroyed, so the dialogs lose their pointer to the
    // owner while world still exists. The picker is cleared too, because a test's picker captures
    // its local variables by reference.
    void TearDown() override
    {
        SetBackupDialogOwner(nullptr);
        SetFolderPicker({});
    }
    ShellWorld world;
    QString folder;
};

TEST_F(BackupDialogsTest, TheBackupDialogKeepsARefusedFolderAndStoresTheConfirmedOne)
{
    // Start from a stored folder that must be refused: the dialog shows it, and the refusal comes
    // with the click on Start.
    SetSettingsValue(SettingsScope::User, "BackupDir", world.Env().SystemDir().toStdString() + "/");
    std::unique_ptr<QDialog> dialog(CreateBackupDialog(nullptr));
    dialog->show();
    EXPECT_EQ(dialog->objectName(), QStringLiteral("IDD_DATA_BACKUP"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("バックアップ"));
    auto *field = Find<QLineEdit>(*dialog, "Folder");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), world.Env().SystemDir() + u'/');
    EXPECT_TRUE(field->hasSelectedText());
    Shot(*dialog, "IDD_DATA_BACKUP.png");

    // Expectations are queued before the click, since the message is answered while the click is
    // still being handled.
    world.Owner().Expect(MsgResult::Ok, kSystemFolder, "バックアップ先について");
    Click(*dialog, "Start");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(field->text(), world.Env().SystemDir() + u'/');

    QString pickerTitle;
    SetFolderPicker([&](QWidget *, const QString &title, const QString &) {
        pickerTitle = title;
        return folder;
    });
    Click(*dialog, "Browse");
    EXPECT_EQ(pickerTitle, QStringLiteral("バックアップ先フォルダを選択してください。"));
    EXPECT_EQ(field->text(), folder);

    // Two questions follow: whether to create the folder, and whether the drive and folder are
    // right. The second text names the kind of drive, which differs between machines, so only its
    // answer is given.
    world.Owner().Expect(MsgResult::Yes, "指定されたフォルダは存在しません。\n新しくフォルダを作成しますか？");
    world.Owner().Expect(MsgResult::Yes);
    Click(*dialog, "Start");
    EXPECT_TRUE(world.Owner().AllAnswered());
    EXPECT_EQ(dialog->result(), 1);
    // The field held the folder without a separator; the stored value has one added.
    EXPECT_EQ(ReadSetting(SettingsScope::User, "BackupDir"), (folder + u'/').toStdString());
}

TEST_F(BackupDialogsTest, TheRestoreDialogRefusesAFolderWithoutASet)
{
    // The folder exists but is empty, so the refusal is about the missing set and not about a
    // missing folder.
    QDir().mkpath(folder);
    SetSettingsValue(SettingsScope::User, "BackupDir", (folder + u'/').toStdString());
    std::unique_ptr<QDialog> dialog(CreateRestoreDialog(nullptr));
    dialog->show();
    EXPECT_EQ(dialog->objectName(), QStringLiteral("IDD_DATA_RESTORE"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("リストア"));
    Shot(*dialog, "IDD_DATA_RESTORE.png");
    world.Owner().Expect(MsgResult::Ok,
                         "指定されたリストア元にはデータは存在しませんでした。\nリストア元をもう一度、確認してみて下さい。",
                         "リストア元について");
    Click(*dialog, "Start");
    EXPECT_TRUE(world.Owner().AllAnswered());
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(BackupDialogsTest, TheProgressDialogNamesTheFileAndItsAbortButtonStopsTheRun)
{
    QWidget main;
    main.show();
    bool clicked = false;
    // Once a file is being copied: a picture, then "中断".
    QTimer timer;
    // The backup call below does not return until the run is over, so the test can reach the
    // dialog only from inside event handling. An interval of 0 makes the timer fire each time
    // events are processed.
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            // A tick that comes before the dialog is visible or before it names a file does
            // nothing, and the next tick looks again.
            if (w->objectName() != QLatin1String("IDD_DATA_BACKUP2") || !w->isVisible()
                || Find<QLabel>(*w, "File")->text().isEmpty())
                continue;
            EXPECT_TRUE(w->isModal());
            EXPECT_GT(Find<QProgressBar>(*w, "Progress")->value(), 0);
            Shot(*w, "IDD_DATA_BACKUP2.png");
            Click(*w, "Abort");
            clicked = true;
            // Without this a later tick could press the button a second time, and the script holds
            // one answer.
            timer.stop();
        }
    });
    timer.start();
    world.Owner().Expect(MsgResult::Yes, "バックアップを中断します。\n\nよろしいですか？", "中断");
    EXPECT_EQ(RunBackupWithProgress(&main, &world.Owner(), folder), BackupOutcome::Aborted);
    // Guards against a run in which the timer found no dialog to act on.
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(world.Owner().AllAnswered());
    EXPECT_FALSE(ReadBackupInfo(folder));
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->objectName() == QLatin1String("IDD_DATA_BACKUP2") && w->isVisible());
}

// Backup and restore from the menu while a user is open: the restore leaves the diary
// window without a user, and nothing the window held before overwrites the restored diary.
TEST_F(BackupDialogsTest, ARestoreFromTheMenuReturnsTheDiaryWindowToNoUser)
{
    // The stored name makes the frame open this user when it is shown, which the assertions on the
    // diary below rely on.
    SetRegistryValue("UserName", "山田", 1);
    world.Owner().SetLenient(true);  // what the mascot may say
    auto frame = std::make_unique<CMainFrame>(nullptr, &world.Owner());
    frame->ShowWithStoredPlacement();
    QApplication::processEvents();
    ASSERT_TRUE(Diary().IsOpen());
    ASSERT_EQ(Diary().DayCount(), 2);
    // The call toggles, so a window that is already there must be left alone or it would be
    // closed.
    if (!frame->View()->Diary()->CharacterWindow())
        frame->View()->Diary()->ToggleCharacterWindow();
    ASSERT_NE(frame->View()->Diary()->CharacterWindow(), nullptr);

    // Registers what to do when the named dialog is opened: fill in the folder, press Start and
    // hand back the result. The menu commands below can then run to their end without a person at
    // the dialog.
    const auto start = [this](const char *name) {
        SetDialogHandler(QString::fromLatin1(name), [this](QDialog &d) {
            Find<QLineEdit>(d, "Folder")->setText(folder);
            Click(d, "Start");
            return d.result();
        });
    };
    start("IDD_DATA_BACKUP");
    world.Owner().Expect(MsgResult::Yes, "指定されたフォルダは存在しません。\n新しくフォルダを作成しますか？");
    world.Owner().Expect(MsgResult::Yes);
    world.Owner().Expect(MsgResult::Ok, "お待たせ致しました。バックアップを終了しました。", "バックアップ");
    // A day entered since the diary was opened is in the set: the diary is saved first.
    Diary().Days().push_back(DaysOf({"20070203"}).front());
    frame->Action(cmd::Backup)->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(world.Owner().AllAnswered());
    // Two days from the fixture and the one just added make three on disk.
    EXPECT_EQ(DecodeDiaryFile(world.Env().ReadFile(QStringLiteral("0.DAT"))).days.size(), 3u);

    Diary().Days().push_back(DaysOf({"20070204"}).front());  // after the backup, unsaved
    start("IDD_DATA_RESTORE");
    world.Owner().Expect(MsgResult::Yes);  // the set's date
    world.Owner().Expect(MsgResult::Yes);  // the drive and folder
    world.Owner().Expect(MsgResult::Ok, "お待たせいたしました。データのリストアを終了しました。", "リストア");
    frame->Action(cmd::Restore)->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(world.Owner().AllAnswered());
    EXPECT_FALSE(Diary().IsOpen());
    EXPECT_EQ(Diary().DayCount(), 0);
    EXPECT_EQ(frame->View()->Diary()->CharacterWindow(), nullptr);  // it showed the replaced diary

    // Closing the program writes nothing over the restored diary.
    frame->View()->Diary()->SaveDiary();
    // Memory held four days before the restore and the file three. A save that still wrote the old
    // diary would bring the fourth back here.
    EXPECT_EQ(DecodeDiaryFile(world.Env().ReadFile(QStringLiteral("0.DAT"))).days.size(), 3u);
    ASSERT_TRUE(frame->View()->Diary()->OpenUser(0));
    EXPECT_EQ(Diary().DayCount(), 3);
    EXPECT_EQ(FieldText(Diary().Header().user_name), QStringLiteral("山田"));
}

}  // namespace
