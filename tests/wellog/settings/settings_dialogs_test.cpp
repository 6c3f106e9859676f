/*
 * Works the colour and system settings dialogs through their own buttons and checks what ends up
 * in the settings store. A case queues the message boxes it expects, with their answers, installs
 * a handler for the dialog and opens it with CreateModalDialog; the handler then plays the user
 * while the dialog is up. The answers must be queued in the order in which the clicks ask for
 * them. The settings, the program's switches and the handlers are shared state, which SetUp
 * prepares and TearDown puts back.
 */
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

#include "controls/calendar.h"
#include "controls/dialogs.h"
#include "controls/picture_controls.h"
#include "platform/settings.h"
#include "support/shell_fixture.h"
#include "support/test_env.h"
#include "wellog/diary/diary_window.h"
#include "wellog/resources/pictures_renderer.h"
#include "wellog/resources/program_switches.h"
#include "wellog/resources/sounds.h"
#include "wellog/settings/colour_dialog.h"
#include "wellog/settings/system_dialog.h"
#include "wellog/settings/system_rights_dialog.h"

namespace {

// Asks whether to set the selected colour and says that it takes effect after a restart, which is
// why the colour test expects the open window to keep its colours.
const std::string kSetColour = "選択されたカラーを設定します。\n\nよろしいですか？\n\n※設定はウェルログの再起動後に反映されます。";
// Asks before the system folder may be edited at all; answering no leaves the field locked.
const std::string kUnlock = "システムフォルダを変更できるようにします。\n※ファイル管理が不明な場合は変更しないで下さい。\n\nよろしいですか？";
const std::string kSetSystem = "システムを設定します。\n\nよろしいですか？";
// Asked when the chosen folder holds no system data: yes copies the data of the present folder, no
// starts there without data.
const std::string kCopyData = "指定されたフォルダにはシステムのデータがありません。\n"
                              "今のシステムフォルダのデータをコピーしますか？\n\n"
                              "※「いいえ」の場合は、データのない状態で使い始めます。";

// Notes the paths instead of playing them, so a test can tell from an empty list that no sound was
// started.
class RecordingPlayer : public SoundPlayer
{
public:
    void Play(const QString &path) override { played.push_back(path); }
    void Stop() override {}
    std::vector<QString> played;
};

void Shoot(QWidget &widget, const char *file)
{
    // Saving does not create folders, so the target folder is made first.
    QDir().mkpath(QStringLiteral(WELLOG_SHOTS_DIR));
    EXPECT_TRUE(widget.grab().save(QStringLiteral(WELLOG_SHOTS_DIR "/") + QLatin1String(file)));
}

class SettingsDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterProgramPictures();
        ClearDialogHandlers();
        RegisterSettingsDialogs(&m_world.Owner());
        // The switches are global to the program, so they are read afresh here from the settings
        // of this test's own world.
        ProgramSwitches() = LoadStartupSwitches();
    }
    // The handlers and the folder picker refer to local variables of the test that has just ended,
    // so they must be gone before another dialog opens.
    void TearDown() override
    {
        ClearDialogHandlers();
        SetSystemFolderPicker({});
        ProgramSwitches() = StartupSwitches();
    }
    ScriptedOwner &Owner() { return m_world.Owner(); }
    // Creates an empty folder below the test's root and returns its path without a closing
    // separator; the folder tests rely on that to see the separator being added.
    QString Folder(const char *name)
    {
        const QString path = m_world.Env().Root() + QLatin1Char('/') + QLatin1String(name);
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }

    ShellWorld m_world;
};

TEST_F(SettingsDialogsTest, ColourDialogStaysWithinItsThemesAndStoresOnlyWhenConfirmed)
{
    // Stored before the window is made, because the diary window takes its colours when it is
    // built.
    SetSettingsValue(SettingsScope::User, "SYSCOLOR", "1");
    DiaryUnderTest diary = MakeDiaryWindow(m_world);
    const QList<QColor> colours = diary.window->Colors();
    // One answer for each of the two clicks on Apply below: first no, then yes.
    Owner().Expect(MsgResult::No, kSetColour, "確認").Expect(MsgResult::Yes, kSetColour, "確認");
    SetDialogHandler(QStringLiteral("IDD_SET_COLOR"), [&](QDialog &dialog) {
        auto &d = static_cast<ColourDialog &>(dialog);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("画面のカラーを決める"));
        // The month view is off while the dialog is open; the check after the dialog closes
        // expects it back on.
        EXPECT_FALSE(diary.calendar->IsMonthViewEnabled());
        EXPECT_EQ(d.Level(), 1);
        // Themes count from 0 and their preview pictures from 1, so theme 1 shows IDB_COLOR2.
        EXPECT_EQ(d.Preview()->Text(), QStringLiteral("IDB_COLOR2"));
        Shoot(d, "colour_dialog.png");
        struct Step
        {
            QAbstractSlider::SliderAction action;
            int theme;
        };
        // The steps run on from each other, starting at theme 1. They go past both ends to show
        // that the level stays within 0 to 19, and the page step from 0 to 1 shows that a page is
        // a single theme.
        const Step steps[] = {{QAbstractSlider::SliderSingleStepSub, 0}, {QAbstractSlider::SliderPageStepSub, 0},
                              {QAbstractSlider::SliderSingleStepSub, 0}, {QAbstractSlider::SliderPageStepAdd, 1},
                              {QAbstractSlider::SliderToMaximum, 19},    {QAbstractSlider::SliderSingleStepAdd, 19},
                              {QAbstractSlider::SliderPageStepAdd, 19},  {QAbstractSlider::SliderSingleStepSub, 18}};
        for (const Step &s : steps) {
            d.ScrollBar()->triggerAction(s.action);
            EXPECT_EQ(d.Level(), s.theme) << s.action;
            EXPECT_EQ(d.Preview()->Text(), QStringLiteral("IDB_COLOR%1").arg(s.theme + 1)) << s.action;
        }
        d.ScrollBar()->setSliderPosition(12);  // the thumb dragged
        EXPECT_EQ(d.Preview()->Text(), QStringLiteral("IDB_COLOR13"));
        d.ApplyButton()->click();  // no: the dialog stays, nothing stored
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(ReadSetting(SettingsScope::User, "SYSCOLOR"), "1");
        d.ApplyButton()->click();
        // The -1 is not what the caller gets: CreateModalDialog returns 1 after the confirmed
        // Apply, and 0 after Cancel in the second dialog below.
        return -1;
    });
    EXPECT_EQ(CreateModalDialog(diary.window.get(), QStringLiteral("IDD_SET_COLOR")), 1);
    // The number stored is the theme counted from 0, not the 13 of the preview picture.
    EXPECT_EQ(ReadSetting(SettingsScope::User, "SYSCOLOR"), "12");
    EXPECT_TRUE(Owner().AllAnswered());
    EXPECT_TRUE(diary.calendar->IsMonthViewEnabled());
    // The open window keeps its colours; the next one is built with the new theme.
    EXPECT_EQ(diary.window->Colors(), colours);
    EXPECT_NE(DiaryWindow().Colors(), colours);

    SetDialogHandler(QStringLiteral("IDD_SET_COLOR"), [&](QDialog &dialog) {
        auto &d = static_cast<ColourDialog &>(dialog);
        // The dialog opens at the stored theme. It is then moved to 0 and cancelled, so the 12
        // still in the store shows that moving the bar alone saves nothing.
        EXPECT_EQ(d.Level(), 12);
        d.ScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
        d.CancelButton()->click();
        return -1;
    });
    EXPECT_EQ(CreateModalDialog(diary.window.get(), QStringLiteral("IDD_SET_COLOR")), 0);
    EXPECT_EQ(ReadSetting(SettingsScope::User, "SYSCOLOR"), "12");
}

TEST_F(SettingsDialogsTest, SystemDialogWithoutUnlockingStoresTheSwitchesAndTheUnchangedFolder)
{
    const std::string folder = ReadSetting(SettingsScope::Machine, "SystemDir");
    ASSERT_FALSE(folder.empty());
    // The third switch starts off and the others on, so a dialog that mixed up the order of the
    // boxes would show.
    const char *before[5] = {"1", "1", "0", "1", "1"};
    for (int i = 0; i < 5; ++i)
        SetSettingsValue(SettingsScope::Machine, "SystemCheck" + std::to_string(i + 1), before[i]);
    // SetUp loaded the switches before the values above were stored, so they have to be loaded
    // again.
    ProgramSwitches() = LoadStartupSwitches();
    RecordingPlayer player;
    SetSoundPlayer(&player);
    Owner().Expect(MsgResult::No, kSetSystem, "システムの設定").Expect(MsgResult::Yes, kSetSystem, "システムの設定");
    QWidget owner;
    SetDialogHandler(QStringLiteral("IDD_SET_SYSTEM"), [&](QDialog &dialog) {
        auto &d = static_cast<SystemDialog &>(dialog);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("システムの設定"));
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(d.Switch(i)->isChecked(), i != 2) << i;
        EXPECT_EQ(d.Switch(2)->text(), QStringLiteral("季節・ダイエット進行状況のイベントを表示する"));
        EXPECT_EQ(d.FolderField()->text().toStdString(), folder);
        EXPECT_TRUE(d.FolderField()->isReadOnly());
        // While the folder is locked, its field is read-only and the button that restores the
        // standard folder is disabled.
        EXPECT_FALSE(d.ResetButton()->isEnabled());
        Shoot(d, "system_dialog.png");
        d.Switch(0)->setChecked(false);  // sounds off
        d.Switch(2)->setChecked(true);
        d.Switch(3)->setChecked(false);
        d.ApplyButton()->click();  // no: nothing stored
        EXPECT_TRUE(d.isVisible());
        // The first click was answered with no, so the old value must still be stored although the
        // box is already cleared.
        EXPECT_EQ(ReadSetting(SettingsScope::Machine, "SystemCheck1"), "1");
        d.ApplyButton()->click();
        return -1;
    });
    EXPECT_EQ(CreateModalDialog(&owner, QStringLiteral("IDD_SET_SYSTEM")), 1);
    EXPECT_TRUE(Owner().AllAnswered());
    EXPECT_EQ(ReadSetting(SettingsScope::Machine, "SystemDir"), folder);
    // The starting values 1 1 0 1 1 with the first, third and fourth switch turned over.
    const char *stored[5] = {"0", "1", "1", "0", "1"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ReadSetting(SettingsScope::Machine, "SystemCheck" + std::to_string(i + 1)), stored[i]) << i;
    // The program's switches changed with the store: the sounds are off without a restart.
    EXPECT_FALSE(ProgramSwitches().Sounds());
    EXPECT_FALSE(ProgramSwitches().AskBeforeQuit());
    PlaySoundEffect(QStringLiteral("advice.wav"));
    EXPECT_TRUE(player.played.empty());
    // The player is a local variable, so it is taken out of use before it goes out of scope.
    SetSoundPlayer(nullptr);
}

TEST_F(SettingsDialogsTest, SystemFolderIsCheckedInOrderAndStoredWithItsSeparator)
{
    const QString data = Folder("data");
    m_world.Env().WriteFile(QStringLiteral("料理食品.DBF"), "catalogue");
    // The folder that the reset button is expected to put into the field.
    SetSettingsValue(SettingsScope::Machine, "DefaultSystemDir", "/opt/wellog/");
    const QString before = QString::fromStdString(ReadSetting(SettingsScope::Machine, "SystemDir"));
    const std::string refusedC = "c:\\をシステムフォルダとして設定することはできません。\n再度、確認して下さい。";
    const std::string refusedRoot = "/をシステムフォルダとして設定することはできません。\n再度、確認して下さい。";
    const std::string missing = "指定されたシステムフォルダは存在しません。\n再度、確認して下さい。";
    // The queue follows the clicks below: unlock twice, reset twice, three refused folders, then
    // the good one. The refusals come without the question whether to store the settings, so a
    // folder is checked before the user is asked to confirm.
    Owner()
        .Expect(MsgResult::No, kUnlock, "システムの設定")
        .Expect(MsgResult::Yes, kUnlock, "システムの設定")
        .Expect(MsgResult::No, "システムフォルダを標準に戻します。\n\nよろしいですか？")
        .Expect(MsgResult::Yes, "システムフォルダを標準に戻します。\n\nよろしいですか？")
        .Expect(MsgResult::Ok, refusedC, "システムの設定")
        .Expect(MsgResult::Ok, refusedRoot, "システムの設定")
        .Expect(MsgResult::Ok, missing, "システムの設定")
        .Expect(MsgResult::Yes, kSetSystem)
        // The data folder is empty: the copy is declined, the program starts afresh there.
        .Expect(MsgResult::No, kCopyData, "システムの設定");
    QString pickerStart;
    // Stands in for the folder browser and returns a bare drive; the dialog is expected to
    // complete it to a drive root with a backslash.
    SetSystemFolderPicker([&](QWidget *, const QString &title, const QString &start) {
        EXPECT_EQ(title, QStringLiteral("システムフォルダを選択してください。"));
        pickerStart = start;
        return QStringLiteral("D:");
    });
    QWidget owner;
    SetDialogHandler(QStringLiteral("IDD_SET_SYSTEM"), [&](QDialog &dialog) {
        auto &d = static_cast<SystemDialog &>(dialog);
        d.ChangeButton()->click();  // no: still locked
        EXPECT_TRUE(d.FolderField()->isReadOnly());
        EXPECT_EQ(d.ChangeButton()->text(), QStringLiteral("変更"));
        d.ChangeButton()->click();
        EXPECT_FALSE(d.FolderField()->isReadOnly());
        // The same button changes its role: its text goes from "change" to "browse", and the next
        // click opens the picker.
        EXPECT_EQ(d.ChangeButton()->text(), QStringLiteral("参照"));
        EXPECT_TRUE(d.ResetButton()->isEnabled());
        d.ChangeButton()->click();  // the browser: a whole drive
        EXPECT_EQ(pickerStart, before);
        EXPECT_EQ(d.FolderField()->text(), QStringLiteral("D:\\"));
        EXPECT_EQ(d.FolderField()->selectedText(), QStringLiteral("D:\\"));
        d.ResetButton()->click();  // no
        EXPECT_EQ(d.FolderField()->text(), QStringLiteral("D:\\"));
        d.ResetButton()->click();
        EXPECT_EQ(d.FolderField()->text(), QStringLiteral("/opt/wellog/"));
        // Two roots and a folder that does not exist, in the order of the queued refusals. After
        // each one the dialog stays open and the old folder is still stored.
        for (const char *refused : {"c:\\", "/", "/no/such/folder"}) {
            d.FolderField()->setText(QString::fromUtf8(refused));
            d.ApplyButton()->click();
            EXPECT_TRUE(d.isVisible()) << refused;
            EXPECT_EQ(ReadSetting(SettingsScope::Machine, "SystemDir"), before.toStdString()) << refused;
        }
        d.FolderField()->setText(data);
        d.ApplyButton()->click();
        return -1;
    });
    EXPECT_EQ(CreateModalDialog(&owner, QStringLiteral("IDD_SET_SYSTEM")), 1);
    EXPECT_TRUE(Owner().AllAnswered());
    // The folder was entered without a closing separator and is stored with one.
    EXPECT_EQ(QString::fromStdString(ReadSetting(SettingsScope::Machine, "SystemDir")), data + QStringLiteral("/"));
    // The copy was declined, so the new folder must hold no files.
    EXPECT_TRUE(QDir(data).isEmpty());
}

TEST_F(SettingsDialogsTest, MovingToAnEmptyFolderCopiesTheDataWhenAsked)
{
    m_world.AddUsers({{1, "山田"}});
    m_world.Env().WriteFile(QStringLiteral("料理食品.DBF"), "catalogue");
    const QString target = Folder("moved");
    // Unlock, confirm the settings, then agree to the copy; the question about the data comes
    // after the confirmation.
    Owner().Expect(MsgResult::Yes, kUnlock).Expect(MsgResult::Yes, kSetSystem).Expect(MsgResult::Yes, kCopyData);
    QWidget owner;
    SetDialogHandler(QStringLiteral("IDD_SET_SYSTEM"), [&](QDialog &dialog) {
        auto &d = static_cast<SystemDialog &>(dialog);
        d.ChangeButton()->click();
        d.FolderField()->setText(target);
        d.ApplyButton()->click();
        return -1;
    });
    EXPECT_EQ(CreateModalDialog(&owner, QStringLiteral("IDD_SET_SYSTEM")), 1);
    EXPECT_TRUE(Owner().AllAnswered());
    EXPECT_EQ(QString::fromStdString(ReadSetting(SettingsScope::Machine, "SystemDir")), target + QStringLiteral("/"));
    // The old folder is read again here, so this also shows that its files were copied and not
    // moved: both versions must open and have the same content.
    for (const QString &name : QDir(m_world.Env().SystemDir()).entryList(QDir::Files)) {
        QFile original(m_world.Env().SystemDir() + QLatin1Char('/') + name), copy(target + QLatin1Char('/') + name);
        ASSERT_TRUE(original.open(QIODevice::ReadOnly) && copy.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_EQ(copy.readAll(), original.readAll()) << name.toStdString();
    }
}

TEST_F(SettingsDialogsTest, WithoutTheRightToWriteMachineSettingsTheDialogExplainsAndChangesNothing)
{
    // An ordinary file stands where the settings path needs a folder, so the store cannot be
    // created there, whatever rights the user running the tests has.
    m_world.Env().WriteFile(QStringLiteral("blocker"), "x");
    const QByteArray old = qgetenv("WELLOG_MACHINE_SETTINGS");
    const QString store = m_world.Env().Path(QStringLiteral("blocker")) + QStringLiteral("/wellog.ini");
    qputenv("WELLOG_MACHINE_SETTINGS", store.toUtf8());
    bool explained = false;
    QWidget owner;
    // This explanation must open in place of the system settings and name the store that cannot be
    // written.
    SetDialogHandler(QStringLiteral("IDD_MESSAGEVISTA2"), [&](QDialog &dialog) {
        auto &d = static_cast<SystemRightsDialog &>(dialog);
        explained = true;
        EXPECT_TRUE(d.Text()->text().contains(store));
        Shoot(d, "system_rights_dialog.png");
        return 0;
    });
    // Reaching this handler is itself the failure; it returns at once so that the test can go on.
    SetDialogHandler(QStringLiteral("IDD_SET_SYSTEM"), [](QDialog &) {
        ADD_FAILURE() << "the system settings opened";
        return 0;
    });
    EXPECT_EQ(CreateModalDialog(&owner, QStringLiteral("IDD_SET_SYSTEM")), -1);
    // The variable belongs to the whole process, so the old value is put back for the tests that
    // follow.
    qputenv("WELLOG_MACHINE_SETTINGS", old);
    // The checks inside the first handler run only if that dialog opened, so the flag proves that
    // it did.
    EXPECT_TRUE(explained);
    EXPECT_TRUE(Owner().shown().empty());
}

} // namespace
