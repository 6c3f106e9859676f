#include "platform/settings.h"

#include <memory>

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
    // The machine-wide values ("SystemDir", the switches) of a desktop installation belong to
    // the account that set the program up: each account installs its own system folder and
    // must be able to write them, which a file under /etc would not allow.
    if (scope != SettingsScope::FreeEdition) {
        QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
        if (home.isEmpty())
            home = QDir::homePath() + QStringLiteral("/.config");
        return home + (scope == SettingsScope::User ? QStringLiteral("/wellog/wellog.ini") : QStringLiteral("/wellog/machine.ini"));
    }
    QString system = qEnvironmentVariable("XDG_CONFIG_DIRS").section(QLatin1Char(':'), 0, 0);
    if (system.isEmpty())
        system = QStringLiteral("/etc/xdg");
    return system + QStringLiteral("/wellog/wellogfree.ini");
}

std::unique_ptr<QSettings> OpenStore(SettingsScope scope)
{
    return std::make_unique<QSettings>(StorePath(scope), QSettings::IniFormat);
}
#endif

// The stores kept open by the batches of this thread, by scope, and how deep they nest.
struct OpenBatch
{
    int depth = 0;
    std::unique_ptr<QSettings> stores[3];
};

OpenBatch &Batch()
{
    thread_local OpenBatch batch;
    return batch;
}

// The store of scope: the batch's while one lives, else one opened for the call.
struct Store
{
    explicit Store(SettingsScope scope)
    {
        OpenBatch &batch = Batch();
        if (batch.depth == 0) {
            own = OpenStore(scope);
            settings = own.get();
            return;
        }
        std::unique_ptr<QSettings> &kept = batch.stores[int(scope)];
        if (!kept)
            kept = OpenStore(scope);
        settings = kept.get();
    }
    // Writes a change now unless a batch will.
    void Changed() const
    {
        if (own)
            own->sync();
    }
    QSettings *operator->() const { return settings; }

    std::unique_ptr<QSettings> own;
    QSettings *settings = nullptr;
};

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
    const Store store(scope);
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
    const Store store(scope);
#if !defined(Q_OS_WIN)
    // QSettings writes lazily and reports a failure only after the sync; create the folder
    // first so that a fresh machine can store its first value.
    QDir().mkpath(QFileInfo(store->fileName()).absolutePath());
#endif
    if (!store->isWritable())
        return 0;
    // A value stored already is not written again: every write rewrites and syncs the file.
    const QString key = KeyOf(name);
    const QString value = QString::fromUtf8(text.data(), qsizetype(text.size()));
    const QVariant stored = store->value(key);
    if (stored.isValid() && stored.toString() == value)
        return 1;
    store->setValue(key, value);
    store.Changed();
    return store->status() == QSettings::NoError ? 1 : 0;
}

std::string SettingsStoreLocation(SettingsScope scope)
{
    return OpenStore(scope)->fileName().toStdString();
}

bool RemoveSettingsValue(SettingsScope scope, std::string_view name)
{
    if (name.empty() || scope == SettingsScope::FreeEdition)
        return false;
    const Store store(scope);
    if (!store->contains(KeyOf(name)))
        return store->status() == QSettings::NoError;
    store->remove(KeyOf(name));
    store.Changed();
    return store->status() == QSettings::NoError;
}

SettingsBatch::SettingsBatch()
{
    ++Batch().depth;
}

SettingsBatch::~SettingsBatch()
{
    OpenBatch &batch = Batch();
    if (--batch.depth > 0)
        return;
    for (std::unique_ptr<QSettings> &store : batch.stores) {
        if (store)
            store->sync();
        store.reset();
    }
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
