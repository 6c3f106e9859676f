/*
 * Decides whether the program may run on its configured system folder and which user it opens
 * with. StartupCheck looks at the folder setting, then takes the folder's lock, then tries out a
 * probe file, and each refusal shows its message before returning 0. RepairAtStart counts on a
 * check that has passed. The choice of user depends only on the user table, the remembered name
 * and one switch; StoreOpenUserName writes the name that the next start reads back from the
 * settings.
 */
#include "wellog/shell/startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QString>

#include "platform/files.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "wellog/backup/restore_journal.h"
#include "wellog/resources/program_switches.h"
#include "wellog/users/system_folder_repair.h"

const char *const kSampleUserName = "ぽこぽこ";
const char *const kSampleUserText =
    "サンプルデータ「ぽこぽこ」が登録されています。\nダイエットを開始する前にご覧頂ければと思います。。\n"
    "サンプルデータはメニューの「ファイル」→「開く」から開くことができます。";
const char *const kSampleUserCaption = "サンプルデータについて";
const char *const kCannotStartCaption = "Wellogを起動できません。";
const char *const kAlreadyOpenText =
    "ダイエット日記はすでに別のウィンドウで開かれています。\n開いているWellogのウィンドウをお使いください。";

namespace {

const char *const kProbe = "userchk";
const char *const kProbe2 = "userchk2";
const char *const kLockName = "wellog.lock";

// Tries the variables in turn, since platforms differ in which one they set; empty when none is,
// and the message then shows no name.
std::string AccountName()
{
    QString name = qEnvironmentVariable("USER");
    if (name.isEmpty())
        name = qEnvironmentVariable("USERNAME");
    if (name.isEmpty())
        name = qEnvironmentVariable("LOGNAME");
    return name.toStdString();
}

// Creates, writes, reads back, renames and deletes the probe file.
bool ProbeSystemFolder()
{
    // A failed step returns at once and may leave a probe file behind; the next StartupCheck
    // deletes it before probing.
    HFILE file = FileOpen(kProbe, OF_CREATE);
    if (file == HFILE_ERROR)
        return false;
    const char zero = '0';
    const bool written = FileWrite(file, kProbe, &zero, 1) == 1;
    FileClose(file, kProbe);
    if (!written)
        return false;

    // Opened a second time so that opening an existing file is tested too. The read moves the
    // position on, so the write lands behind the first byte.
    file = FileOpen(kProbe, OF_READWRITE);
    if (file == HFILE_ERROR)
        return false;
    char byte = 0;
    const bool readBack = FileRead(file, kProbe, &byte, 1) == 1 && FileWrite(file, kProbe, &byte, 1) == 1;
    FileClose(file, kProbe);
    if (!readBack)
        return false;

    if (!QFile::rename(SystemPath(kProbe), SystemPath(kProbe2)))
        return false;
    return DeleteSystemFile(kProbe2);
}

void ShowNoRights(Owner *owner)
{
    // Both values go into one arg call: filled in one after the other, a "%2" inside the account
    // name would be taken for a placeholder.
    const QString text =
        QStringLiteral("現在の%1さんの権限ではWellogを使用できません。\n"
                       "パソコンの管理者の方に権限(PowerUsers以上)を上げてもらうか、\n"
                       "「%2」ﾌｫﾙﾀﾞのｾｷｭﾘﾃｨをﾌﾙｺﾝﾄﾛｰﾙに設定してもらってください。\n\n"
                       "または、Wellogが正常にセットアップされていない可能性があります。\n"
                       "再度、Wellogをセットアップして見て下さい。")
            .arg(QString::fromStdString(AccountName()), QString::fromStdString(ReadSetting(SettingsScope::Machine, "SystemDir")));
    ShowOwnerMessage(owner, text.toStdString(), kCannotStartCaption, MsgIcon::Information);
}

}  // namespace

// Defined here, where QLockFile is a complete type: the header only declares it, and the
// unique_ptr needs the full class to delete it.
SystemFolderLock::SystemFolderLock() = default;
SystemFolderLock::~SystemFolderLock() = default;

SystemFolderLock::Result SystemFolderLock::Take()
{
    m_lock = std::make_unique<QLockFile>(SystemPath(kLockName));
    // A program runs for hours: only a lock whose process is gone counts as stale, never
    // one that is merely old.
    m_lock->setStaleLockTime(0);
    // With no waiting time, a held lock is reported at once. On success m_lock keeps the
    // QLockFile, whose destructor releases the lock, so the SystemFolderLock must live as long as
    // the folder is in use.
    if (m_lock->tryLock(0))
        return Result::Taken;
    // Read before the reset, which destroys the object that holds the error.
    const QLockFile::LockError error = m_lock->error();
    m_lock.reset();
    return error == QLockFile::LockFailedError ? Result::HeldElsewhere : Result::Failed;
}

int StartupCheck(Owner *owner, SystemFolderLock *lock)
{
    const std::string folder = ReadSetting(SettingsScope::Machine, "SystemDir");
    // The folder is looked at, never made: a start on a missing folder must leave nothing behind.
    if (folder.empty() || !QFileInfo(ResolvePath(folder)).isDir()) {
        const QString text = QStringLiteral("データフォルダの「%1」ﾌｫﾙﾀﾞが見つからないため、Wellogを起動できません。\n"
                                            "Wellogが削除されている可能性がリます。再度、セットアップを行ってください。")
                                 .arg(QString::fromStdString(folder));
        ShowOwnerMessage(owner, text.toStdString(), kCannotStartCaption, MsgIcon::Information);
        return 0;
    }

    // The lock comes before the probe: a second program must leave the folder as it is.
    if (lock) {
        switch (lock->Take()) {
        case SystemFolderLock::Result::Taken:
            break;
        case SystemFolderLock::Result::HeldElsewhere:
            ShowOwnerMessage(owner, kAlreadyOpenText, kCannotStartCaption, MsgIcon::Information);
            return 0;
        case SystemFolderLock::Result::Failed:
            ShowNoRights(owner);
            return 0;
        }
    }

    // Left-overs of a start that ended half-way.
    DeleteSystemFile(kProbe);
    // QFile::rename does not overwrite, so a left-over under the second name would make the probe
    // fail in a usable folder.
    DeleteSystemFile(kProbe2);

    if (ProbeSystemFolder())
        return 1;
    ShowNoRights(owner);
    return 0;
}

void RepairAtStart(Owner *owner)
{
    const RestoreRepair restore = RepairInterruptedRestore();
    const QStringList earlier = restore.text.isEmpty() ? QStringList() : QStringList{restore.text};
    RepairSystemFolder(owner, earlier, restore.kind == RestoreRepair::Kind::Failed);
}

StartupChoice ChooseStartupUser(const std::vector<UserEntry> &users, const std::optional<std::string> &rememberedName,
                                bool reopenLastUser)
{
    StartupChoice choice;
    if (rememberedName) {
        // Converted because the table's names are compared in CP932. An empty result matches
        // nobody, not even an entry with an empty name.
        const std::string wanted = Utf8ToCp932(*rememberedName);
        for (const UserEntry &user : users) {
            if (!wanted.empty() && user.name == wanted) {
                if (reopenLastUser) {
                    choice.action = StartupChoice::OpenUser;
                    choice.record = user.record;
                }
                // A remembered user who is still in the table ends the choice even with reopening
                // off: the action stays Nobody, and neither the wizard nor the sample message
                // comes up.
                return choice;
            }
        }
    }
    if (users.empty()) {
        choice.action = StartupChoice::NewUser;
    } else if (users.size() == 1 && users.front().name == Utf8ToCp932(kSampleUserName)) {
        choice.action = StartupChoice::NewUser;
        choice.sampleMessage = true;
    }
    return choice;
}

StartupChoice ChooseStartupUser()
{
    const auto users = ReadUserTable();
    std::string name;
    std::optional<std::string> remembered;
    if (GetSettingsValue(SettingsScope::User, "UserName", name))
        remembered = name;
    return ChooseStartupUser(users.value_or(std::vector<UserEntry>{}), remembered, ProgramSwitches().ReopenLastUser());
}

void StoreOpenUserName(bool userOpen, const std::string &nameUtf8)
{
    // The empty name stored when no user is open matches no entry at the next start, so nobody is
    // reopened.
    SetSettingsValue(SettingsScope::User, "UserName", userOpen ? nameUtf8 : std::string());
}
