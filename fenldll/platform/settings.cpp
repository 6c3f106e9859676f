#include "platform/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

#if defined(Q_OS_WIN)
std::unique_ptr<QSettings> OpenStore(SettingsScope scope)
{
    switch (scope) {
    case SettingsScope::Machine:
        return std::make_unique<QSettings>(QStringLiteral("HKEY_USERS\\.DEFAULT\\Software\\fnl\\wellog"),
                                           QSettings::NativeFormat);
    case SettingsScope::FreeEdition:
        return std::make_unique<QSettings>(QStringLiteral("HKEY_USERS\\.DEFAULT\\Software\\fnl\\wellogfree"),
                                           QSettings::NativeFormat);
    case SettingsScope::User:
        break;
    }
    return std::make_unique<QSettings>(QStringLiteral("HKEY_CURRENT_USER\\Software\\FennelSoft\\Wellog SecondEdition"),
                                       QSettings::NativeFormat);
}
#else
QString StorePath(SettingsScope scope)
{
    const char *variable = scope == SettingsScope::Machine       ? "WELLOG_MACHINE_SETTINGS"
                           : scope == SettingsScope::FreeEdition ? "WELLOG_FREE_SETTINGS"
                                                                 : "WELLOG_USER_SETTINGS";
    const QString fromEnvironment = qEnvironmentVariable(variable);
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    if (scope == SettingsScope::User) {
        QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
        if (home.isEmpty())
            home = QDir::homePath() + QStringLiteral("/.config");
        return home + QStringLiteral("/wellog/wellog.ini");
    }
    QString system = qEnvironmentVariable("XDG_CONFIG_DIRS").section(QLatin1Char(':'), 0, 0);
    if (system.isEmpty())
        system = QStringLiteral("/etc/xdg");
    return system + (scope == SettingsScope::Machine ? QStringLiteral("/wellog/wellog.ini")
                                                     : QStringLiteral("/wellog/wellogfree.ini"));
}

std::unique_ptr<QSettings> OpenStore(SettingsScope scope)
{
    return std::make_unique<QSettings>(StorePath(scope), QSettings::IniFormat);
}
#endif

SettingsScope ScopeOf(int scope)
{
    return scope == 0 ? SettingsScope::Machine : SettingsScope::User;
}

// Value names are flat: a slash or backslash would make QSettings open a group.
QString KeyOf(std::string_view name)
{
    QString key = QString::fromUtf8(name.data(), qsizetype(name.size()));
    key.replace(QLatin1Char('/'), QLatin1Char('_'));
    key.replace(QLatin1Char('\\'), QLatin1Char('_'));
    return key;
}

} // namespace

int GetSettingsValue(SettingsScope scope, std::string_view name, std::string &value)
{
    if (name.empty())
        return 0;
    const auto store = OpenStore(scope);
    const QVariant stored = store->value(KeyOf(name));
    if (!stored.isValid())
        return 0;
    const QByteArray bytes = stored.toString().toUtf8();
    std::size_t length = std::min<std::size_t>(std::size_t(bytes.size()), 255);
    while (length > 0 && length < std::size_t(bytes.size()) && (std::uint8_t(bytes[qsizetype(length)]) & 0xC0) == 0x80)
        --length;
    value.assign(bytes.constData(), length);
    return 1;
}

int SetSettingsValue(SettingsScope scope, std::string_view name, std::string_view text)
{
    if (name.empty() || scope == SettingsScope::FreeEdition)
        return 0;
    const auto store = OpenStore(scope);
#if !defined(Q_OS_WIN)
    // QSettings writes lazily and reports a failure only after the sync; create the folder
    // first so that a fresh machine can store its first value.
    QDir().mkpath(QFileInfo(store->fileName()).absolutePath());
#endif
    if (!store->isWritable())
        return 0;
    store->setValue(KeyOf(name), QString::fromUtf8(text.data(), qsizetype(text.size())));
    store->sync();
    return store->status() == QSettings::NoError ? 1 : 0;
}

bool RemoveSettingsValue(SettingsScope scope, std::string_view name)
{
    if (name.empty() || scope == SettingsScope::FreeEdition)
        return false;
    const auto store = OpenStore(scope);
    store->remove(KeyOf(name));
    store->sync();
    return store->status() == QSettings::NoError;
}

int GetRegistryValue(std::string_view name, std::string &value, int scope)
{
    return GetSettingsValue(ScopeOf(scope), name, value);
}

int SetRegistryValue(std::string_view name, std::string_view text, int scope)
{
    return SetSettingsValue(ScopeOf(scope), name, text);
}

std::string ReadSetting(SettingsScope scope, std::string_view name, std::string_view fallback)
{
    std::string value;
    if (GetSettingsValue(scope, name, value) != 1)
        return std::string(fallback);
    return value;
}

int ReadSettingInt(SettingsScope scope, std::string_view name, int fallback)
{
    std::string value;
    if (GetSettingsValue(scope, name, value) != 1)
        return fallback;
    bool ok = false;
    const int number = QString::fromStdString(value).trimmed().toInt(&ok);
    return ok ? number : fallback;
}
