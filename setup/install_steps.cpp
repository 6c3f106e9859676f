/*
 * Carries out an installation or upgrade of the diary's data folder, from the first checks to the
 * stored settings. Callers test the source and the permission, adopt a per-user SystemDir, then
 * settle the folder through InstalledFolderToUpgrade or DecideInstallFolder; the result fills an
 * InstallPlan. CopyReleaseFiles turns the plan into jobs with PlanCopy, copies them and, for an
 * upgrade, merges tables. FinishInstallation records the folder and runs last, so a copy that
 * stops or fails leaves SystemDir as it was before the copy.
 */
#include "setup/install_steps.h"

#include <sys/statvfs.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QStorageInfo>

#include "platform/atomic_file.h"
#include "platform/files.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "setup/catalogue_merge.h"
#include "setup/desktop_entries.h"
#include "setup/uninstall_steps.h"

const char *const kSetupTitle = "ウェルログ2007";
const char *const kAbortQuestion = "インストールを中断します\nよろしいですか？";
const char *const kAbortQuestionDot = "インストールを中断します。\nよろしいですか？";
const char *const kAbortCaption = "中断";

namespace {

const char *const kInstallCaption = "インストール";
const char *const kConfirmCaption = "インストールの確認";
const char *const kUpgradeCaption = "ﾊﾞｰｼﾞｮﾝｱｯﾌﾟの確認";

// Built on first use and empty until SetVolumeProbe fills it; an empty probe makes
// DecideInstallFolder call ProbeVolume.
VolumeProbe &CurrentProbe()
{
    static VolumeProbe probe;
    return probe;
}

QString WithSlash(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// The nearest folder of path that exists (path itself when it does).
QString ExistingAncestor(QString path)
{
    QFileInfo info(path);
    // Climbs one folder at a time: with only /home/a on disk, /home/a/x/y ends at /home/a. The
    // root is its own parent, which ends the loop in any case.
    while (!info.exists()) {
        const QString parent = info.absolutePath();
        if (parent == info.absoluteFilePath())
            break;
        info = QFileInfo(parent);
    }
    return info.absoluteFilePath();
}

// The kernel's removable flag of the block device holding a mount ("/dev/sdb1" looks at
// sdb1 and at its disk sdb).
bool IsRemovableDevice(const QByteArray &device)
{
    if (!device.startsWith("/dev/"))
        return false;
    const QString name = QString::fromLocal8Bit(device.mid(5));
    QString block = QStringLiteral("/sys/class/block/") + name;
    // A partition has no removable file of its own, so the second round follows the /sys link of
    // sdb1 to its real place and takes the folder above, which is sdb. A whole disk answers in the
    // first round; a name with no flag at either level counts as not removable.
    for (int level = 0; level < 2; ++level) {
        QFile flag(block + QStringLiteral("/removable"));
        if (flag.open(QIODevice::ReadOnly))
            return flag.readAll().trimmed() == "1";
        block = QFileInfo(QFileInfo(block).canonicalFilePath()).absolutePath();
    }
    return false;
}

bool IsNetworkOrDiscFileSystem(const QByteArray &type)
{
    static const QList<QByteArray> kinds = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "9p", "afs", "ncpfs",
                                            "fuse.sshfs", "sshfs", "davfs", "fuse.davfs2", "iso9660", "udf"};
    return kinds.contains(type);
}

// Undoes the folder DecideInstallFolder has just made. rmdir refuses a folder with content, and
// created protects a folder that was there before, even an empty one.
void RemoveIfEmpty(const QString &folder, bool created)
{
    if (created)
        QDir().rmdir(folder);
}

// The name of a file as the messages show it (the file name only, as on disk).
std::string Shown(const QString &path)
{
    return QFileInfo(path).fileName().toStdString();
}

// Digits alone before the extension, in either case: 12.DAT and 12.dat match, A12.DAT does not.
bool IsDiaryName(const QString &name)
{
    static const QRegularExpression diary(QStringLiteral("^\\d+\\.DAT$"), QRegularExpression::CaseInsensitiveOption);
    return diary.match(name).hasMatch();
}

bool SameName(const QString &a, const char *b)
{
    return a.compare(QString::fromUtf8(b), Qt::CaseInsensitive) == 0;
}

// Sorted by name, which fixes the copy order; a folder that does not exist gives an empty list, so
// PlanCopy needs no check for it.
QStringList PlainFiles(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

std::string AccountName()
{
    for (const char *variable : {"USER", "LOGNAME", "USERNAME"}) {
        const QString name = qEnvironmentVariable(variable);
        if (!name.isEmpty())
            return name.toStdString();
    }
    return {};
}

}  // namespace

QString DefaultSourceFolder(const QString &programFolder)
{
    const QDir bin(programFolder);
    for (const QString &candidate : {QStringLiteral(WELLOG_SETUP_SOURCE_FROM_BIN), QStringLiteral("../staging")}) {
        const QString path = QDir::cleanPath(bin.filePath(candidate));
        if (QFileInfo(path).isDir())
            return path;
    }
    return {};
}

InstalledPrograms ProgramsBeside(const QString &programFolder)
{
    const QDir bin(programFolder);
    return {bin.filePath(QStringLiteral("wellog")), bin.filePath(QStringLiteral("wellog-setup"))};
}

QString DefaultInstallFolder()
{
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty())
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return WithSlash(data + QStringLiteral("/wellog"));
}

bool ProbeInstallPermission(Owner *owner)
{
    // The write itself is the test, and the value stays stored when it succeeds.
    if (SetSettingsValue(SettingsScope::Machine, "SecurityCheck", "1"))
        return true;
    const QString text = QStringLiteral("現在の %1 さんの権限ではウェルログ2007をインストールできません。\n"
                                        "パソコンの管理者の方にインストールしてもらってください。")
                             .arg(QString::fromStdString(AccountName()));
    ShowOwnerMessage(owner, text.toStdString(), "インストールできません。", MsgIcon::Error);
    return false;
}

void AdoptUserSystemDir()
{
    std::string machine;
    std::string user;
    // An empty machine-wide value counts as missing, and one that is filled is left alone. This
    // must run before InstalledFolderToUpgrade, which reads only the machine scope.
    if ((!GetSettingsValue(SettingsScope::Machine, "SystemDir", machine) || machine.empty())
        && GetSettingsValue(SettingsScope::User, "SystemDir", user) && !user.empty())
        SetSettingsValue(SettingsScope::Machine, "SystemDir", user);
}

bool IsInstalledFolder(const QString &folder)
{
    // Without this test WithSlash would turn an empty name into / and the root would be searched.
    if (folder.isEmpty())
        return false;
    const QString path = ResolvePath(WithSlash(folder) + QStringLiteral("SYSTEM.DBF"));
    return QFileInfo(path).isFile();
}

bool NeedsFirstSetup()
{
    std::string recorded = ReadSetting(SettingsScope::Machine, "SystemDir");
    if (recorded.empty())
        recorded = ReadSetting(SettingsScope::User, "SystemDir");
    if (recorded.empty())
        return true;
    const QString folder = ResolvePath(QString::fromStdString(recorded));
    return QFileInfo(folder).isDir() && !IsInstalledFolder(folder);
}

bool CheckSourceFolder(Owner *owner, const QString &source)
{
    if (!source.isEmpty() && QFileInfo(source).isDir())
        return true;
    const QString text = QStringLiteral("セットアップ元のフォルダ「%1」が見つからないため、インストールできません。").arg(source);
    ShowOwnerMessage(owner, text.toStdString(), kInstallCaption, MsgIcon::Error);
    return false;
}

// No value means either that no installation is recorded or that a question was cancelled.
// InstallQuietly and RunInstallWithDialogs then go on to choose a folder, so cancelling here does
// not end the setup.
std::optional<QString> InstalledFolderToUpgrade(Owner *owner)
{
    const QString recorded = QString::fromStdString(ReadSetting(SettingsScope::Machine, "SystemDir"));
    if (!IsInstalledFolder(recorded))
        return std::nullopt;
    if (ShowOwnerMessage(owner,
                         "ウェルログはインストールされています。バージョンアップを行いますか？\n"
                         "※今までのデータはバージョンアップ後も使用できます。",
                         kUpgradeCaption, MsgIcon::Question, MsgButtons::OkCancel) != MsgResult::Ok)
        return std::nullopt;
    if (ShowOwnerMessage(owner, "ウェルログのバージョンアップを開始します。よろしいですか？", kUpgradeCaption,
                         MsgIcon::Question, MsgButtons::OkCancel) != MsgResult::Ok)
        return std::nullopt;
    return WithSlash(recorded);
}

VolumeInfo ProbeVolume(const QString &path)
{
    VolumeInfo info;
    const QString existing = ExistingAncestor(path);
    const QStorageInfo storage(existing);
    if (!storage.isValid()) {
        // No mount of the table covers the folder (a chroot shows none): what the folder
        // itself tells counts, and only a known removable or network volume is refused.
        struct statvfs volume = {};
        info.valid = ::statvfs(QFile::encodeName(existing).constData(), &volume) == 0;
        // f_bavail is the space open to ordinary users, in units of f_frsize: 10000 blocks of 4096
        // bytes are 40960000 bytes, above kRequiredFreeBytes. A failed call leaves volume at zero.
        info.freeBytes = std::uint64_t(volume.f_bavail) * volume.f_frsize;
        info.root = existing;
        info.fixed = info.valid && QFileInfo(existing).isWritable();
        return info;
    }
    // info is still at its defaults here, so a volume that is not ready is reported as not valid.
    if (!storage.isReady())
        return info;
    info.valid = true;
    info.root = storage.rootPath();
    // bytesAvailable can be -1, which would wrap to a huge unsigned number; the lower limit makes
    // it 0.
    info.freeBytes = std::uint64_t(std::max<qint64>(0, storage.bytesAvailable()));
    info.fixed = !storage.isReadOnly() && !IsNetworkOrDiscFileSystem(storage.fileSystemType())
                 && !IsRemovableDevice(storage.device());
    return info;
}

void SetVolumeProbe(VolumeProbe probe)
{
    CurrentProbe() = std::move(probe);
}

QString ExpandBareRoot(const QString &typed)
{
    const QString trimmed = typed.trimmed();
    // cleanPath lets other spellings of the root count as well: /./ becomes /WELLOG2 too. Other
    // text comes back with only its outer blanks removed.
    if (!trimmed.isEmpty() && QDir::cleanPath(trimmed) == QStringLiteral("/"))
        return QStringLiteral("/WELLOG2");
    return trimmed;
}

// Goes from tests that leave no trace to the one that does: the path text, the volume, then the
// making of the folder. Once the folder exists, each refusal goes through RemoveIfEmpty, so an
// empty folder made here does not outlive a cancelled question. kind may already be Upgrade in a
// refused decision; callers must look at accepted first.
FolderDecision DecideInstallFolder(Owner *owner, const QString &typed)
{
    FolderDecision decision;
    const QString expanded = ExpandBareRoot(typed);
    // An empty text must stay empty, since QDir would read it as the current folder. A relative
    // path is refused below, where the typed form is tested.
    const QString folder = expanded.isEmpty() ? QString() : WithSlash(QDir::cleanPath(QDir(expanded).absolutePath()));
    if (folder.isEmpty() || !QDir::isAbsolutePath(expanded)) {
        ShowOwnerMessage(owner, "指定されたパスは正しくありません。", kInstallCaption, MsgIcon::Error);
        return decision;
    }
    const VolumeProbe &probe = CurrentProbe();
    const VolumeInfo volume = probe ? probe(folder) : ProbeVolume(folder);
    if (!volume.valid || !volume.fixed) {
        ShowOwnerMessage(owner, "ハードディスク以外にはインストールできません。", kInstallCaption, MsgIcon::Error);
        return decision;
    }
    const int made = MakeDir(0, ToCp932(folder));
    if (made == 0) {
        ShowOwnerMessage(owner, "指定されたパスは正しくありません。", kInstallCaption, MsgIcon::Error);
        return decision;
    }
    // MakeDir tells three cases apart: 0 is a failure, 1 a folder it made, and another value
    // leaves created false so that RemoveIfEmpty keeps the folder.
    const bool created = made == 1;
    decision.kind = InstallKind::New;
    if (IsInstalledFolder(folder)) {
        if (ShowOwnerMessage(owner,
                             "指定されたインストール先はウェルログがインストールされています。\n"
                             "続行した場合はバージョンアップを行います。よろしいですか？\n"
                             "※今までのデータはバージョンアップ後も使用できます。",
                             kConfirmCaption, MsgIcon::Question, MsgButtons::OkCancel) != MsgResult::Ok) {
            RemoveIfEmpty(folder, created);
            return decision;
        }
        decision.kind = InstallKind::Upgrade;
    }
    if (volume.freeBytes < kRequiredFreeBytes) {
        const QString text = QStringLiteral("ドライブ%1:のハードディスクの空き容量が不足しています。\n"
                                            "インストールには､約３０ＭＢの空き容量が必要です。\n"
                                            "インストール先を他のドライブへ変更して下さい。")
                                 .arg(volume.root);
        ShowOwnerMessage(owner, text.toStdString(), kInstallCaption, MsgIcon::Warning);
        RemoveIfEmpty(folder, created);
        return decision;
    }
    if (ShowOwnerMessage(owner, "インストールします。\nよろしいですか？", kConfirmCaption, MsgIcon::Question,
                         MsgButtons::OkCancel) != MsgResult::Ok) {
        RemoveIfEmpty(folder, created);
        return decision;
    }
    decision.accepted = true;
    decision.folder = folder;
    return decision;
}

QString ShortPathForDisplay(const QString &folder, const QString &fileName)
{
    QString shown = folder;
    while (shown.size() > 1 && shown.endsWith(QLatin1Char('/')))
        shown.chop(1);
    // The limit is on the folder alone: one of 60 characters that starts with /home and ends with
    // /wellog is shown as /ho.../wellog before the file name.
    if (shown.size() > 48)
        shown = shown.left(3) + QStringLiteral("...") + shown.mid(shown.lastIndexOf(QLatin1Char('/')));
    return shown + QLatin1Char('/') + fileName;
}

// Only reads the disk. Kept files get a job too, so they count in the progress, and an upgrade
// does not look at the folder user.
std::vector<CopyJob> PlanCopy(const InstallPlan &plan)
{
    std::vector<CopyJob> jobs;
    const QDir source(plan.source);
    const bool upgrade = plan.kind == InstallKind::Upgrade;
    auto add = [&](const QString &from, const QString &to, CopyJob::Action action) {
        jobs.push_back({from, to, action});
    };
    for (const QString &name : PlainFiles(plan.source)) {
        CopyJob::Action action = CopyJob::Action::Copy;
        // The merge test comes first, so a name that fits both tests is merged. An upgrade keeps
        // 12.DAT; a new installation copies it.
        if (upgrade && IsMergedTable(name))
            action = CopyJob::Action::Merge;
        else if (upgrade && (IsCategoryListName(name) || IsDiaryName(name) || SameName(name, "ﾕｰｻﾞ.DBF")))
            action = CopyJob::Action::Keep;
        add(source.filePath(name), plan.folder + name, action);
    }
    if (!upgrade) {
        // A folder without SYSTEM.DBF counts as new even when diaries are left in it, hence the
        // look at each target.
        const QString user = source.filePath(QStringLiteral("user"));
        for (const QString &name : PlainFiles(user)) {
            // A diary or user table that the folder holds already is the user's own.
            const bool exists = QFileInfo::exists(ResolvePath(plan.folder + name));
            add(QDir(user).filePath(name), plan.folder + name, exists ? CopyJob::Action::Keep : CopyJob::Action::Copy);
        }
    }
    for (const char *sub : kReleaseSubfolders) {
        const QString from = source.filePath(QString::fromLatin1(sub));
        for (const QString &name : PlainFiles(from))
            add(QDir(from).filePath(name), plan.folder + QString::fromLatin1(sub) + QLatin1Char('/') + name,
                CopyJob::Action::Copy);
    }
    return jobs;
}

CopyOutcome CopyReleaseFiles(Owner *owner, const InstallPlan &plan, const CopyProgress &progress)
{
    // The plan must be made before the first write: it looks for files the folder already holds,
    // and freshly copied ones would be taken for the user's.
    const std::vector<CopyJob> jobs = PlanCopy(plan);
    // The search index of the help pages is built again for the pages installed now.
    QDir(plan.folder + QStringLiteral("help/.wellog")).removeRecursively();
    for (const char *sub : kReleaseSubfolders) {
        const QString folder = plan.folder + QString::fromLatin1(sub);
        if (QFileInfo(QDir(plan.source).filePath(QString::fromLatin1(sub))).isDir() && !QDir().mkpath(folder)) {
            const std::string text = "フォルダ「" + folder.toStdString() + "」を作成できませんでした。\nインストールを中止します。";
            ShowOwnerMessage(owner, text, kInstallCaption, MsgIcon::Error);
            return CopyOutcome::Failed;
        }
    }
    // Merges wait until the plain copies have succeeded, so a stop or a failed copy leaves the
    // tables unmerged. The pointers stay good because jobs does not change after this.
    std::vector<const CopyJob *> merges;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        const CopyJob &job = jobs[i];
        // Asked for kept and merged files too, before anything is done for the job. A stop returns
        // at once, and files copied so far remain.
        if (progress && !progress(int(i), int(jobs.size()), job))
            return CopyOutcome::Stopped;
        if (job.action == CopyJob::Action::Keep)
            continue;
        if (job.action == CopyJob::Action::Merge) {
            merges.push_back(&job);
            continue;
        }
        QFile source(job.source);
        if (!source.open(QIODevice::ReadOnly)) {
            const std::string text = "「" + Shown(job.source) + "」を読めないため、コピーできませんでした。\n"
                                     + source.errorString().toStdString() + "\nインストールを中止します。";
            ShowOwnerMessage(owner, text, kInstallCaption, MsgIcon::Error);
            return CopyOutcome::Failed;
        }
        const QByteArray bytes = source.readAll();
        const WriteResult written = WriteFileAtomically(ResolvePath(job.target), bytes);
        if (!written) {
            const std::string text =
                WithWriteReason("「" + Shown(job.target) + "」をコピーできませんでした。インストールを中止します。", written);
            ShowOwnerMessage(owner, text, kInstallCaption, MsgIcon::Error);
            return CopyOutcome::Failed;
        }
        // The event programs must stay runnable in the system folder.
        const QFileDevice::Permissions mode = source.permissions();
        constexpr QFileDevice::Permissions kRun = QFileDevice::ExeOwner | QFileDevice::ExeUser;
        // Group and others get the run bit only where the source has it: source 0700 over a target
        // written as 0644 gives 0744, source 0755 gives 0755.
        if (mode & kRun) {
            const QString target = ResolvePath(job.target);
            QFile::setPermissions(target, QFile::permissions(target) | kRun | (mode & (QFileDevice::ExeGroup | QFileDevice::ExeOther)));
        }
    }
    if (plan.kind == InstallKind::Upgrade) {
        // MergeReleaseTable is given a bare file name for the target, so this scope has to name
        // the installation folder. It lasts through the rebuild, which follows the last merge.
        ScopedSystemFolder folder(plan.folder);
        for (const CopyJob *job : merges) {
            if (!MergeReleaseTable(owner, job->source, QFileInfo(job->target).fileName()))
                return CopyOutcome::Failed;
        }
        if (!RebuildListsAfterMerge(owner))
            return CopyOutcome::Failed;
    }
    return CopyOutcome::Done;
}

bool FinishInstallation(Owner *owner, const InstallPlan &plan, const InstalledPrograms &programs, bool shortcuts)
{
    if (shortcuts)
        CreateShortcuts(owner, plan.folder, programs);
    const std::string folder = plan.folder.toStdString();
    const std::string uninstall = programs.setup.toStdString() + " --uninst";
    // The chain stops at the first value that cannot be stored, and later ones are then not
    // attempted. SystemDir comes first: it is the value NeedsFirstSetup and
    // InstalledFolderToUpgrade look for.
    const bool stored = SetSettingsValue(SettingsScope::Machine, "SystemDir", folder)
                        && SetSettingsValue(SettingsScope::Machine, "DefaultSystemDir", folder)
                        && SetSettingsValue(SettingsScope::Machine, kUninstallNameValue, "ウェルログ2007の削除")
                        && SetSettingsValue(SettingsScope::Machine, kUninstallCommandValue, uninstall);
    if (!stored)
        ShowOwnerMessage(owner, "設定を書き込めませんでした。\nもう一度セットアップを行ってください。", kInstallCaption,
                         MsgIcon::Error);
    return stored;
}

// Also removes the older shortcuts, after the message. InstallQuietly does not call this, so it
// does not take that step.
void ShowInstallFinished(Owner *owner)
{
    ShowOwnerMessage(owner,
                     "ウェルログ2007のインストールを終了しました。\n"
                     "デスクトップの「ウェルログ2007」または、\n"
                     "「スタート→プログラム→Fennel→ウェルログ2007」から起動できます。",
                     "インストールの終了", MsgIcon::Information);
    RemoveOlderShortcuts();
}

bool InstallQuietly(Owner *owner, const QuietOptions &options, const InstalledPrograms &programs)
{
    if (!CheckSourceFolder(owner, options.source) || !ProbeInstallPermission(owner))
        return false;
    AdoptUserSystemDir();
    InstallPlan plan;
    plan.source = options.source;
    std::optional<QString> upgrade;
    // A folder given by the caller skips the recorded installation and its questions;
    // DecideInstallFolder can still make it an upgrade. With no folder given, an absent or
    // declined upgrade falls back to the default folder.
    if (options.folder.isEmpty())
        upgrade = InstalledFolderToUpgrade(owner);
    if (upgrade) {
        plan.folder = *upgrade;
        plan.kind = InstallKind::Upgrade;
    } else {
        const FolderDecision decision =
            DecideInstallFolder(owner, options.folder.isEmpty() ? DefaultInstallFolder() : options.folder);
        if (!decision.accepted)
            return false;
        plan.folder = decision.folder;
        plan.kind = decision.kind;
    }
    if (CopyReleaseFiles(owner, plan) != CopyOutcome::Done)
        return false;
    return FinishInstallation(owner, plan, programs, options.shortcuts);
}
