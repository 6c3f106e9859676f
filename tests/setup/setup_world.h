/*
 * Redirects what the installer takes from its surroundings into a TestEnv folder and puts it back
 * afterwards. The constructor points HOME and the XDG variables at a new home, copies the staged
 * data set to source and replaces the volume probe; the destructor undoes the probe and the
 * variables. Tests then call Install, or pass source and Programs to the installer themselves.
 * Since environment and probe belong to the whole process, an object has to outlive the installer
 * calls that rely on it.
 */
#pragma once

#include <utility>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/settings.h"
#include "setup/install_steps.h"
#include "support/test_env.h"

// A private world for the installer: settings without a system folder, a home with its own
// data, config and desktop folders, and a copy of the release's data set to install from.
class SetupWorld
{
public:
    SetupWorld()
    {
        RemoveSettingsValue(SettingsScope::Machine, "SystemDir");
        m_home = env.Root() + QStringLiteral("/home");
        for (const char *sub : {"/.local/share", "/.config", "/Desktop"})
            QDir().mkpath(m_home + QLatin1String(sub));
        Save("HOME", m_home);
        Save("XDG_DATA_HOME", m_home + QStringLiteral("/.local/share"));
        Save("XDG_CONFIG_HOME", m_home + QStringLiteral("/.config"));
        QFile dirs(m_home + QStringLiteral("/.config/user-dirs.dirs"));
        dirs.open(QIODevice::WriteOnly);
        // $HOME is written literally; whoever reads the file resolves it against the HOME set
        // above.
        dirs.write("XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n");
        dirs.close();
        source = env.Root() + QStringLiteral("/release");
        // Working on a copy lets the event script be added, and tests change the data, without
        // touching the staging folder.
        CopyTree(QStringLiteral(WELLOG_STAGING_DIR), source);
        QDir().mkpath(source + QStringLiteral("/event"));
        QFile event(source + QStringLiteral("/event/event1.sh"));
        event.open(QIODevice::WriteOnly);
        event.write("#!/bin/sh\n");
        event.close();
        event.setPermissions(event.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
        // The probe reads volume at the time of each call, so a test can alter the member after
        // construction. It ignores the folder asked about and captures this, so it must be cleared
        // before the object goes.
        SetVolumeProbe([this](const QString &) { return volume; });
    }
    ~SetupWorld()
    {
        SetVolumeProbe({});
        // Undone in reverse, so that a variable saved twice ends with its oldest value.
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            // A null array means the variable was not set before, so it is removed and not set to
            // empty.
            if (it->second.isNull())
                qunsetenv(it->first);
            else
                qputenv(it->first, it->second);
        }
    }

    QString Folder() const { return env.Root() + QStringLiteral("/data/"); }
    QString Home() const { return m_home; }
    InstalledPrograms Programs() const { return {QStringLiteral("/opt/w/bin/wellog"), QStringLiteral("/opt/w/bin/wellog-setup")}; }
    bool Install(Owner *owner, const QString &folder)
    {
        return InstallQuietly(owner, {source, folder, true}, Programs());
    }

    // Declared first, so it is built before the other members and destroyed after them.
    TestEnv env;
    QString source;
    VolumeInfo volume{true, true, 100000000, QStringLiteral("/")};

private:
    // Keeps the old value before overwriting it. Only the pointer to the name is stored, so names
    // must be literals or live as long as the object.
    void Save(const char *name, const QString &value)
    {
        m_saved.emplace_back(name, qgetenv(name));
        qputenv(name, value.toUtf8());
    }
    static void CopyTree(const QString &from, const QString &to)
    {
        QDir().mkpath(to);
        const QDir dir(from);
        for (const QFileInfo &entry : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (entry.isDir())
                CopyTree(entry.filePath(), to + QLatin1Char('/') + entry.fileName());
            else
                QFile::copy(entry.filePath(), to + QLatin1Char('/') + entry.fileName());
        }
    }

    QString m_home;
    std::vector<std::pair<const char *, QByteArray>> m_saved;
};
