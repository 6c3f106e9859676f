/*
 * Runs the dialog for the program's switches and the system folder, and registers the settings
 * dialogs. Change unlocks the folder field, Browse and ResetFolder only fill it in, and Apply
 * alone checks, copies and stores. m_unlocked steers this path: while it is false, Apply neither
 * checks the folder nor offers a copy. The folder picker and the owner for messages are kept once
 * for the process, outside the dialog.
 */
#include "wellog/settings/system_dialog.h"

#include <string>

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "controls/dialogs.h"
#include "controls/edit_controls.h"
#include "controls/message_owner.h"
#include "platform/files.h"
#include "platform/owner.h"
#include "platform/settings.h"
#include "wellog/resources/dialog_names.h"
#include "wellog/resources/help_web_ui.h"
#include "wellog/resources/program_switches.h"
#include "wellog/settings/colour_dialog.h"
#include "wellog/settings/system_folder.h"
#include "wellog/settings/system_rights_dialog.h"

namespace {

constexpr const char *kCaption = "システムの設定";
// The order is part of the stored format: the text at index i belongs to "SystemCheck" with number
// i + 1 and to check[i] of the program's switches. Moving a line would give a saved value another
// meaning.
const char *const kSwitchTexts[5] = {
    "効果音を鳴らす",
    "歩数の運動消費エネルギーを計算する",
    "季節・ダイエット進行状況のイベントを表示する",
    "システムの終了確認を表示する",
    "終了時のユーザーを次回の起動時に開く",
};

// Empty until SetSystemFolderPicker is called; Browse then uses Qt's own folder browser.
SystemFolderPicker &Picker()
{
    static SystemFolderPicker picker;
    return picker;
}

// The dialog factories capture nothing and read this pointer each time they open a dialog, so the
// owner registered last serves them all. It is not owned and must outlive the dialogs that use it.
Owner *g_settingsOwner = nullptr;

// Two spellings of one folder compare equal (separators, a trailing one, links).
bool SameFolder(const QString &a, const QString &b)
{
    // canonicalFilePath is empty for a folder that does not exist. cleanPath then still removes a
    // trailing separator, so "d:/data/" and "d:/data" compare equal.
    auto canonical = [](const QString &folder) {
        const QString path = QDir::fromNativeSeparators(folder);
        const QString resolved = QFileInfo(path).canonicalFilePath();
        return resolved.isEmpty() ? QDir::cleanPath(path) : resolved;
    };
    return canonical(a) == canonical(b);
}

} // namespace

SystemDialog::SystemDialog(Owner *owner, QWidget *parent) : QDialog(parent), m_owner(owner)
{
    setWindowTitle(QStringLiteral("システムの設定"));
    if (!m_owner) {
        m_boxOwner = std::make_unique<MessageBoxOwner>(this);
        m_owner = m_boxOwner.get();
    }
    auto *layout = new QVBoxLayout(this);
    for (int i = 0; i < 5; ++i) {
        auto *box = new QCheckBox(QString::fromUtf8(kSwitchTexts[i]), this);
        box->setObjectName(QStringLiteral("check%1").arg(i + 1));
        // The boxes start from the program's copy of the switches, not from the stored settings;
        // Apply writes both.
        box->setChecked(ProgramSwitches().check[std::size_t(i)] != 0);
        m_switches[std::size_t(i)] = box;
        layout->addWidget(box);
    }

    auto *group = new QGroupBox(QStringLiteral("システムフォルダ"), this);
    group->setObjectName(QStringLiteral("folderGroup"));
    auto *groupLayout = new QVBoxLayout(group);
    auto *folderRow = new QHBoxLayout;
    m_folder = new StrEdit(group);
    m_folder->setObjectName(QStringLiteral("folder"));
    m_folder->setReadOnly(true);
    m_folder->setMinimumWidth(300);
    m_folder->setText(ReadSetting(SettingsScope::Machine, "SystemDir").c_str());
    folderRow->addWidget(m_folder, 1);
    m_change = new Button2(QStringLiteral("変更"), group);
    m_change->setObjectName(QStringLiteral("change"));
    m_change->setAutoDefault(false);
    connect(m_change, &QPushButton::clicked, this, &SystemDialog::Change);
    folderRow->addWidget(m_change);
    groupLayout->addLayout(folderRow);
    m_reset = new Button2(QStringLiteral("システムフォルダを標準に戻す"), group);
    m_reset->setObjectName(QStringLiteral("reset"));
    m_reset->setAutoDefault(false);
    // Stays disabled until Change unlocks the folder, as the button would otherwise alter a locked
    // field.
    m_reset->setEnabled(false);
    connect(m_reset, &QPushButton::clicked, this, &SystemDialog::ResetFolder);
    groupLayout->addWidget(m_reset, 0, Qt::AlignRight);
    auto *warning = new QLabel(QStringLiteral("パソコンのファイル管理に詳しくない場合は、システムフォルダを変更しないで下さい。"
                                              "変更した場合動作不良になる可能性もあります。"),
                               group);
    warning->setObjectName(QStringLiteral("warning"));
    warning->setWordWrap(true);
    groupLayout->addWidget(warning);
    layout->addWidget(group);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_apply = new Button2(QStringLiteral("設定する"), this);
    m_apply->setObjectName(QStringLiteral("apply"));
    m_cancel = new Button2(QStringLiteral("キャンセル"), this);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_help = new Button2(QStringLiteral("ヘルプ"), this);
    m_help->setObjectName(QStringLiteral("help"));
    // With auto default off, Enter in the folder field does not press one of these buttons by
    // accident.
    for (QPushButton *button : {m_apply, m_cancel, m_help}) {
        button->setAutoDefault(false);
        button->setMinimumWidth(90);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    connect(m_apply, &QPushButton::clicked, this, &SystemDialog::Apply);
    connect(m_cancel, &QPushButton::clicked, this, [this] { done(0); });
    connect(m_help, &QPushButton::clicked, this, [this] { ShowHelpTopic(this, QStringLiteral("guide/system")); });
    // Ties the dialog to the size its layout asks for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

SystemDialog::~SystemDialog() = default;

// One button with two roles: while the folder is locked a press asks for leave to unlock it,
// afterwards each press opens the browser. On no it stays locked and the next press asks again.
// The unlocking lasts until the dialog is gone.
void SystemDialog::Change()
{
    if (m_unlocked) {
        Browse();
        return;
    }
    if (!AskOwner(m_owner,
                  "システムフォルダを変更できるようにします。\n※ファイル管理が不明な場合は変更しないで下さい。\n\nよろしいですか？",
                  kCaption, MsgIcon::Question, 1))
        return;
    m_unlocked = true;
    m_change->setText(QStringLiteral("参照"));
    m_folder->setReadOnly(false);
    m_reset->setEnabled(true);
}

void SystemDialog::Browse()
{
    const QString title = QStringLiteral("システムフォルダを選択してください。");
    const QString start = m_folder->text();
    const QString chosen = Picker() ? Picker()(this, title, start)
                                    : QFileDialog::getExistingDirectory(this, title, start, QFileDialog::ShowDirsOnly);
    // An empty answer means the browser was cancelled; the text in the field is kept.
    if (chosen.isEmpty())
        return;
    m_folder->setText(BrowsedSystemFolder(QDir::toNativeSeparators(chosen)));
    m_folder->setFocus();
    m_folder->selectAll();
}

void SystemDialog::ResetFolder()
{
    if (!AskOwner(m_owner, "システムフォルダを標準に戻します。\n\nよろしいですか？", kCaption))
        return;
    // Only the field changes here. The stored "SystemDir" stays as it is until Apply, which checks
    // this folder like a typed one.
    m_folder->setText(QString::fromStdString(ReadSetting(SettingsScope::Machine, "DefaultSystemDir")));
}

// Puts the user back on the refused folder with the whole text selected, ready to be typed over.
void SystemDialog::ReturnToFolder()
{
    m_folder->setFocus();
    m_folder->selectAll();
}

// Copies the current system data into folder. False means failure or a stop by the user, and the
// message has then already been shown, so the caller only has to leave the settings alone.
bool SystemDialog::CopyDataInto(const QString &folder)
{
    FolderCopyResult copied;
    {
        // The inner block ends the wait cursor before a message can appear.
        WaitCursor busy;
        // The callback answers whether to go on, hence the negation: PumpMessages returning true
        // stops the copy before the next file.
        copied = CopySystemFolder(SystemDir(), QDir::fromNativeSeparators(folder),
                                  [this](int, int) { return !m_owner->PumpMessages(); });
    }
    if (copied.ok)
        return true;
    std::string text = "システムのデータを新しいシステムフォルダにコピーできませんでした。\nシステムフォルダは変更していません。";
    // A copy stopped through the callback names no file, and this tells it apart from a read or
    // verification error, which does.
    if (copied.failure.path.isEmpty())
        text = "システムのデータのコピーを中止しました。\nシステムフォルダは変更していません。";
    else if (copied.verifyFailed)
        text += "\n" + QStringLiteral("コピーした「%1」の内容が元のファイルと一致しません。")
                           .arg(QDir::toNativeSeparators(copied.failure.path))
                           .toStdString();
    else
        text = WithWriteReason(text, copied.failure);
    MsgErr(m_owner, text);
    return false;
}

// Works in a fixed order: check the folder, ask, copy if wanted, store the folder, then store the
// switches. Each refusal or failure up to the storing of the folder leaves the dialog open with
// the switches unsaved.
void SystemDialog::Apply()
{
    QString folder = m_folder->text();
    if (m_unlocked) {
        const SystemFolderCheck check = CheckSystemFolder(folder);
        if (check.result != SystemFolderCheck::Result::Ok) {
            ShowOwnerMessage(m_owner, check.message.toStdString(), kCaption, MsgIcon::Information);
            ReturnToFolder();
            return;
        }
        folder = check.folder;
        // Shows the spelling that will be stored, with its trailing separator.
        m_folder->setText(folder);
    }
    if (!AskOwner(m_owner, "システムを設定します。\n\nよろしいですか？", kCaption))
        return;

    // A new folder without system data may take a copy of the current one; without it the
    // program starts afresh there.
    const QString current = SystemDir();
    // The order of the tests matters: the question appears only for an unlocked, different folder
    // without data while the current one has some, and the copy runs only on yes. A no makes the
    // condition false, so the new folder is stored without data; only a failed or stopped copy
    // enters the block.
    if (m_unlocked && !SameFolder(folder, current) && !HoldsSystemData(QDir::fromNativeSeparators(folder)) &&
        HoldsSystemData(current) &&
        AskOwner(m_owner,
                 "指定されたフォルダにはシステムのデータがありません。\n"
                 "今のシステムフォルダのデータをコピーしますか？\n\n"
                 "※「いいえ」の場合は、データのない状態で使い始めます。",
                 kCaption) &&
        !CopyDataInto(folder)) {
        ReturnToFolder();
        return;
    }

    // The folder goes first because its result decides: if it cannot be stored, neither the stored
    // switches nor the program's copy have been touched.
    if (SetSettingsValue(SettingsScope::Machine, "SystemDir", folder.toStdString()) != 1) {
        MsgErr(m_owner, "システムの設定を保存できませんでした。");
        return;
    }
    SettingsBatch batch;
    for (int i = 0; i < 5; ++i) {
        const int on = m_switches[std::size_t(i)]->isChecked() ? 1 : 0;
        // The box at index 0 is stored under "SystemCheck1", as "1" when checked and "0" when not.
        SetSettingsValue(SettingsScope::Machine, "SystemCheck" + std::to_string(i + 1), std::to_string(on));
        // Without this line the running program would go on using the old switches.
        ProgramSwitches().check[std::size_t(i)] = on;
    }
    if (parentWidget())
        parentWidget()->window()->update();
    done(1);
}

void SetSystemFolderPicker(SystemFolderPicker picker)
{
    // Replaces the earlier picker; an empty function brings back Qt's browser.
    Picker() = std::move(picker);
}

void RegisterSettingsDialogs(Owner *owner)
{
    g_settingsOwner = owner;
    RegisterDialog(dialog_name::IDD_SET_COLOR,
                   [](QWidget *parent, std::intptr_t) -> QDialog * { return new ColourDialog(g_settingsOwner, parent); });
    RegisterDialog(dialog_name::IDD_MESSAGEVISTA2,
                   [](QWidget *parent, std::intptr_t) -> QDialog * { return new SystemRightsDialog(parent); });
    RegisterDialog(dialog_name::IDD_SET_SYSTEM, [](QWidget *parent, std::intptr_t) -> QDialog * {
        // The system settings are the machine's: a user who may not write them is told how
        // to change them before editing anything.
        if (!MachineSettingsWritable()) {
            CreateModalDialog(parent, dialog_name::IDD_MESSAGEVISTA2);
            return nullptr;
        }
        return new SystemDialog(g_settingsOwner, parent);
    });
}
