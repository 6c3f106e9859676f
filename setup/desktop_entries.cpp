/*
 * Writes and removes the desktop entry files that serve as the installation's shortcuts. The path
 * functions work out each file's place anew on each call, and creation and removal share them, so
 * both reach the same files as long as the environment and the program name stay the same.
 * Creation tries each entry in turn, gathers the failures in one string and shows them together at
 * the end.
 */
#include "setup/desktop_entries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "platform/atomic_file.h"
#include "platform/settings.h"
#include "setup/install_steps.h"

namespace {

// Also the file name of the desktop entry: after a change here, RemoveShortcuts no longer finds an
// entry made under the former name.
const char *const kProgramName = "ウェルログ2007";

// A value of a desktop entry: the escapes of the entry format.
QString Escaped(QString value)
{
    // Backslashes go first; otherwise the one that the line break's escape brings in would be
    // doubled.
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    value.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return value;
}

// An argument of Exec: quoted, with the characters the entry format reserves escaped.
QString ExecArgument(QString path)
{
    // Again backslashes first, so those put before quotes and dollar signs stay single at this
    // stage. A percent sign is doubled because Exec reads it as the start of a field code. Escaped
    // then doubles each backslash for the entry format itself: a$b becomes a\$b and is written as
    // a\\$b.
    path.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    for (const char c : {'"', '`', '$'})
        path.replace(QLatin1Char(c), QStringLiteral("\\") + QLatin1Char(c));
    path.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + Escaped(path) + QLatin1Char('"');
}

QString ProgramEntry(const QString &installFolder, const InstalledPrograms &programs)
{
    // One arg call with all the values fills the places in a single pass, so a %1 inside a
    // folder's name is not taken for a place to fill.
    return QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\nPath=%3\n"
                          "Icon=wellog\nTerminal=false\nCategories=Utility;\nStartupWMClass=wellog\n")
        .arg(QString::fromUtf8(kProgramName), ExecArgument(programs.program), Escaped(installFolder));
}

bool WriteEntry(const QString &path, const QString &content, QString &failures)
{
    // The result is not checked: if the folder cannot be made, the write below fails and gives the
    // reason.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const WriteResult written = WriteFileAtomically(path, content.toUtf8());
    if (!written) {
        failures += QString::fromStdString(written.Reason()) + QLatin1Char('\n');
        return false;
    }
    // A launcher on the desktop is trusted only when it may be run.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return true;
}

}  // namespace

QString ApplicationsFolder()
{
    // An empty variable counts as unset and leads to the default under the home folder.
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty())
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return data + QStringLiteral("/applications");
}

QString DesktopFolder()
{
    QProcess ask;
    ask.start(QStringLiteral("xdg-user-dir"), {QStringLiteral("DESKTOP")});
    QString folder;
    // A missing tool, a wait of over five seconds or an exit code other than 0 leaves folder
    // empty, and Qt's own answer is used instead.
    if (ask.waitForFinished(5000) && ask.exitStatus() == QProcess::NormalExit && ask.exitCode() == 0)
        folder = QString::fromLocal8Bit(ask.readAllStandardOutput()).trimmed();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // Without a desktop folder of its own, xdg-user-dir names the home folder itself.
    if (folder.isEmpty() || QDir(folder) == QDir::home())
        return {};
    return folder;
}

QString ProgramEntryPath()
{
    return ApplicationsFolder() + QStringLiteral("/wellog.desktop");
}

QString HomePageEntryPath()
{
    return ApplicationsFolder() + QStringLiteral("/wellog-homepage.desktop");
}

QString UserGuideEntryPath()
{
    return ApplicationsFolder() + QStringLiteral("/wellog-userguide.desktop");
}

QString DesktopEntryPath()
{
    const QString desktop = DesktopFolder();
    return desktop.isEmpty() ? QString() : desktop + QLatin1Char('/') + QString::fromUtf8(kProgramName) + QStringLiteral(".desktop");
}

void CreateShortcuts(Owner *owner, const QString &installFolder, const InstalledPrograms &programs)
{
    QString failures;
    WriteEntry(ProgramEntryPath(), ProgramEntry(installFolder, programs), failures);
    const QString home = QString::fromStdString(
        ReadSetting(SettingsScope::Machine, "WebHomePage", "https://www.fennelsoft.example/"));
    WriteEntry(HomePageEntryPath(),
               QStringLiteral("[Desktop Entry]\nType=Link\nName=フェンネルソフト ホームページ\n"
                              "URL=%1\nIcon=wellog\n")
                   .arg(Escaped(home)),
               failures);
    // The user guide, when the release brought it.
    const QString guide = QDir(installFolder).filePath(QStringLiteral("userguide.pdf"));
    if (QFileInfo(guide).isFile())
        WriteEntry(UserGuideEntryPath(),
                   QStringLiteral("[Desktop Entry]\nType=Link\nName=%1 ユーザーガイド\nURL=%2\nIcon=wellog\n")
                       .arg(QString::fromUtf8(kProgramName), Escaped(QUrl::fromLocalFile(guide).toString())),
                   failures);
    // The folder must already exist, because WriteEntry would otherwise create it. DesktopFolder
    // only names a folder and does not look for it.
    const QString desktop = DesktopEntryPath();
    if (!desktop.isEmpty() && QFileInfo(QFileInfo(desktop).absolutePath()).isDir())
        WriteEntry(desktop, ProgramEntry(installFolder, programs), failures);
    if (!failures.isEmpty())
        ShowOwnerMessage(owner, "ショートカットを作成できませんでした。\n" + failures.trimmed().toStdString(), "インストール",
                         MsgIcon::Warning);
}

// Results are ignored: the guide's or the desktop's entry may never have been made, and removing a
// file that is not there does nothing.
void RemoveShortcuts()
{
    QFile::remove(ProgramEntryPath());
    QFile::remove(HomePageEntryPath());
    QFile::remove(UserGuideEntryPath());
    const QString desktop = DesktopEntryPath();
    if (!desktop.isEmpty())
        QFile::remove(desktop);
}

void RemoveOlderShortcuts()
{
    // The older generation used this one file name in both folders.
    const QString older = QStringLiteral("ダイエット管理 Wellog.desktop");
    QFile::remove(ApplicationsFolder() + QLatin1Char('/') + older);
    const QString desktop = DesktopFolder();
    if (!desktop.isEmpty())
        QFile::remove(desktop + QLatin1Char('/') + older);
}
