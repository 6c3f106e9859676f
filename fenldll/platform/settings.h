#pragma once

#include <string>
#include <string_view>

#include "fenl_export.h"

// The settings store: text values in two scopes kept apart.
//   scope 0        machine-wide (the installer's values: "SystemDir", "SystemCheck1".."5", ...)
//   scope nonzero  per user (everything a user chooses)
// On Windows these are the program's registry keys. Elsewhere they are two INI files:
// WELLOG_MACHINE_SETTINGS and WELLOG_USER_SETTINGS name them, by default
// $XDG_CONFIG_HOME/wellog/machine.ini and $XDG_CONFIG_HOME/wellog/wellog.ini (the
// machine-wide scope is the installing account's: see settings.cpp).
// The free edition's key is a third, read-only scope (WELLOG_FREE_SETTINGS elsewhere).
// Names and values are UTF-8.

enum class SettingsScope { Machine, User, FreeEdition };

// 1 and the value (at most 255 bytes, cut at a character boundary) when it exists;
// 0 when name is empty or the value does not exist.
FENL_EXPORT int GetRegistryValue(std::string_view name, std::string &value, int scope);
// 1 when stored; 0 when name is empty or the store cannot be written.
FENL_EXPORT int SetRegistryValue(std::string_view name, std::string_view text, int scope);

FENL_EXPORT int GetSettingsValue(SettingsScope scope, std::string_view name, std::string &value);
FENL_EXPORT int SetSettingsValue(SettingsScope scope, std::string_view name, std::string_view text);
// Where the store of a scope lives (the settings file, or the registry key on Windows),
// for messages; UTF-8.
FENL_EXPORT std::string SettingsStoreLocation(SettingsScope scope);
// Removes a value; true when it is gone.
FENL_EXPORT bool RemoveSettingsValue(SettingsScope scope, std::string_view name);

// Values stored while a batch lives (in this thread) are written together when the
// outermost batch ends: one rewrite of each store instead of one per value. Reads in the
// meantime see the values stored. A user action that stores several values holds one.
class FENL_EXPORT SettingsBatch
{
public:
    SettingsBatch();
    ~SettingsBatch();
    SettingsBatch(const SettingsBatch &) = delete;
    SettingsBatch &operator=(const SettingsBatch &) = delete;
};

// Convenience readers with the caller's default.
FENL_EXPORT std::string ReadSetting(SettingsScope scope, std::string_view name, std::string_view fallback = {});
FENL_EXPORT int ReadSettingInt(SettingsScope scope, std::string_view name, int fallback);
