/*
 * Checks the settings stores: a per-user one, a machine-wide one and a read-only one for the free
 * edition. The test environment keeps them as ini files under its root, so the tests can look at
 * the files behind the calls. Values set through one function are read back through the others, as
 * text or as a number, with a fallback for missing names. The last two tests add a comment line to
 * the user file and use its disappearance as the sign that the file was written again.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "platform/settings.h"
#include "support/test_env.h"

TEST(Settings, ScopesAreKeptApart)
{
    TestEnv env;
    std::string value;
    EXPECT_EQ(0, GetRegistryValue("ANALYZE1", value, 1));
    // Both scopes get a value under the same name. If they shared a store, the second call would
    // replace the "2" read back below.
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
    // A refused read returns 0 and must leave the caller's string as it was.
    std::string value = "untouched";
    EXPECT_EQ(0, GetRegistryValue("", value, 1));
    EXPECT_EQ("untouched", value);
    EXPECT_EQ(0, SetRegistryValue("", "x", 1));

    // Japanese names and values; reads stop at 255 bytes without cutting a character.
    std::string long_text;
    for (int i = 0; i < 100; ++i)
        long_text += "あ"; // 3 bytes each
    // The text has 300 bytes. Reading stops at 255, which is 85 whole characters of 3 bytes.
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
    // The path lies under /proc, where no ordinary file can be created, so storing has to fail and
    // return 0.
    qputenv("WELLOG_MACHINE_SETTINGS", "/proc/wellog-no-such-place/machine.ini");
    EXPECT_EQ(0, SetRegistryValue("SystemCheck1", "1", 0));
    // The free edition's store is read only.
    EXPECT_EQ(0, SetSettingsValue(SettingsScope::FreeEdition, "SystemDir", "x"));
    // Since the interface refuses to write this store, the file is made by hand. It must be closed
    // before the read so that its content is on disk.
    QFile free(env.Root() + "/free.ini");
    ASSERT_TRUE(free.open(QIODevice::WriteOnly));
    free.write("[General]\nSystemDir=/old/place\n");
    free.close();
    std::string value;
    EXPECT_EQ(1, GetSettingsValue(SettingsScope::FreeEdition, "SystemDir", value));
    EXPECT_EQ("/old/place", value);
}

// Storing the value a name has already leaves the file alone; another value rewrites it.
// A comment added to the file by hand tells whether it was rewritten.
TEST(Settings, AnUnchangedValueIsNotWrittenAgain)
{
    TestEnv env;
    ASSERT_EQ(1, SetSettingsValue(SettingsScope::User, "ANALYZE1", "2"));
    QFile file(env.Root() + "/user.ini");
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("; a note\n");
    file.close();
    // The file is opened anew for each look, so the answer reflects what is on disk at that
    // moment. The note vanishes on a rewrite because the store writes out its values and not
    // foreign comment lines.
    const auto rewritten = [&] {
        file.open(QIODevice::ReadOnly);
        const bool noteGone = !file.readAll().contains("; a note");
        file.close();
        return noteGone;
    };
    EXPECT_EQ(1, SetSettingsValue(SettingsScope::User, "ANALYZE1", "2"));
    EXPECT_FALSE(rewritten());
    EXPECT_EQ(1, SetSettingsValue(SettingsScope::User, "ANALYZE1", "3"));
    EXPECT_TRUE(rewritten());
    EXPECT_EQ(3, ReadSettingInt(SettingsScope::User, "ANALYZE1", 0));
}

// Values stored in a batch are read back at once and written when the outermost batch ends.
TEST(Settings, ABatchWritesItsValuesOnceAtItsEnd)
{
    TestEnv env;
    // This value is stored outside a batch, so user.ini exists before the note is appended to it.
    ASSERT_EQ(1, SetSettingsValue(SettingsScope::User, "LINEGRAPH1", "1"));
    QFile file(env.Root() + "/user.ini");
    const auto fileHolds = [&](const char *text) {
        file.open(QIODevice::ReadOnly);
        const bool holds = file.readAll().contains(text);
        file.close();
        return holds;
    };
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("; a note\n");
    file.close();
    {
        // The batch lasts as long as this object. The file is written when its scope closes, so
        // the checks on the final content come after that brace.
        const SettingsBatch batch;
        {
            // Ending the inner batch must not write anything: the note is still expected in the
            // file after this scope has closed.
            const SettingsBatch inner;
            EXPECT_EQ(1, SetSettingsValue(SettingsScope::User, "LINEGRAPH1", "2"));
        }
        EXPECT_EQ(1, SetSettingsValue(SettingsScope::User, "LINEGRAPH2", "5"));
        // Removing a name that was not set counts as success.
        EXPECT_TRUE(RemoveSettingsValue(SettingsScope::User, "LINEGRAPH3"));
        EXPECT_EQ(2, ReadSettingInt(SettingsScope::User, "LINEGRAPH1", 0));
        EXPECT_EQ(5, ReadSettingInt(SettingsScope::User, "LINEGRAPH2", 0));
        EXPECT_TRUE(fileHolds("; a note")) << "written before the batch ended";
    }
    EXPECT_FALSE(fileHolds("; a note"));
    EXPECT_TRUE(fileHolds("LINEGRAPH1=2"));
    EXPECT_TRUE(fileHolds("LINEGRAPH2=5"));
}
