#include <gtest/gtest.h>

#include <QFile>

#include "platform/settings.h"
#include "support/test_env.h"

TEST(Settings, ScopesAreKeptApart)
{
    TestEnv env;
    std::string value;
    EXPECT_EQ(0, GetRegistryValue("ANALYZE1", value, 1));
    EXPECT_EQ(1, SetRegistryValue("ANALYZE1", "2", 1));
    EXPECT_EQ(1, SetRegistryValue("ANALYZE1", "machine", 0));
    EXPECT_EQ(1, GetRegistryValue("ANALYZE1", value, 1));
    EXPECT_EQ("2", value);
    EXPECT_EQ(1, GetRegistryValue("ANALYZE1", value, 0));
    EXPECT_EQ("machine", value);
    // Every nonzero scope is the per-user scope.
    EXPECT_EQ(1, GetRegistryValue("ANALYZE1", value, 7));
    EXPECT_EQ("2", value);
    EXPECT_EQ("fallback", ReadSetting(SettingsScope::User, "missing", "fallback"));
    EXPECT_EQ(42, ReadSettingInt(SettingsScope::User, "missing", 42));
    EXPECT_EQ(2, ReadSettingInt(SettingsScope::User, "ANALYZE1", 42));
}

TEST(Settings, EmptyNamesAndLongValues)
{
    TestEnv env;
    std::string value = "untouched";
    EXPECT_EQ(0, GetRegistryValue("", value, 1));
    EXPECT_EQ("untouched", value);
    EXPECT_EQ(0, SetRegistryValue("", "x", 1));

    // Japanese names and values; reads stop at 255 bytes without cutting a character.
    std::string long_text;
    for (int i = 0; i < 100; ++i)
        long_text += "あ"; // 3 bytes each
    EXPECT_EQ(1, SetRegistryValue("RYOURI_SEARCH_KEY1", long_text, 1));
    EXPECT_EQ(1, GetRegistryValue("RYOURI_SEARCH_KEY1", value, 1));
    EXPECT_EQ(255u, value.size());
    EXPECT_EQ(long_text.substr(0, 255), value);
    EXPECT_EQ(1, SetRegistryValue("WindowSize PosX", "120", 1));
    EXPECT_EQ("120", ReadSetting(SettingsScope::User, "WindowSize PosX"));
}

TEST(Settings, UnwritableMachineStoreReportsFailure)
{
    TestEnv env;
    qputenv("WELLOG_MACHINE_SETTINGS", "/proc/wellog-no-such-place/machine.ini");
    EXPECT_EQ(0, SetRegistryValue("SystemCheck1", "1", 0));
    // The free edition's store is read only.
    EXPECT_EQ(0, SetSettingsValue(SettingsScope::FreeEdition, "SystemDir", "x"));
    QFile free(env.Root() + "/free.ini");
    ASSERT_TRUE(free.open(QIODevice::WriteOnly));
    free.write("[General]\nSystemDir=/old/place\n");
    free.close();
    std::string value;
    EXPECT_EQ(1, GetSettingsValue(SettingsScope::FreeEdition, "SystemDir", value));
    EXPECT_EQ("/old/place", value);
}
