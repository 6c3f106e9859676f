// The palette from the colour themes.

#include <gtest/gtest.h>

#include "platform/settings.h"
#include "support/test_env.h"
#include "wellog/resources/palette.h"

TEST(Palette, ThemeColoursAndComputedEntries)
{
    const auto p = BuildPalette(kDefaultTheme);
    EXPECT_EQ((PaletteColor{219, 243, 227}), p[kSelection]);
    // Entries 4, 6 and 41 lie a fixed distance from entry 3 on all three channels: 10 less, 50
    // more and 30 less. A channel stops at 255, so the red of entry 6 is 246 + 50 = 296, cut to
    // 255.
    EXPECT_EQ((PaletteColor{246, 191, 104}), p[3]);
    EXPECT_EQ((PaletteColor{236, 181, 94}), p[4]);
    EXPECT_EQ((PaletteColor{255, 241, 154}), p[6]);
    EXPECT_EQ((PaletteColor{216, 161, 74}), p[41]);
    EXPECT_EQ((PaletteColor{140, 210, 160}), p[45]);
    EXPECT_EQ((PaletteColor{80, 80, 130}), p[kNormalText]);
    EXPECT_EQ((PaletteColor{205, 3, 32}), p[kSunday]);
    EXPECT_EQ((PaletteColor{248, 65, 16}), p[59]);

    const auto q = BuildPalette(15);  // f = 5
    // Entry 7 is entry 3 plus 80: red and blue stop at 255, green gives 167 + 80 = 247.
    EXPECT_EQ((PaletteColor{255, 247, 255}), q[7]);
    EXPECT_EQ((PaletteColor{227, 167, 183}), q[3]);
    EXPECT_EQ(BuildPalette(kDefaultTheme), BuildPalette(20));  // unknown themes use the default
    EXPECT_FALSE(IsReservedPaletteEntry(46));
    EXPECT_TRUE(IsReservedPaletteEntry(44));

    TestEnv env;
    EXPECT_EQ(7, ThemeSetting());
    SetRegistryValue("SYSCOLOR", "12", 1);
    EXPECT_EQ(12, ThemeSetting());
    // A stored number outside the themes gives 7, as a missing one does.
    SetRegistryValue("SYSCOLOR", "25", 1);
    EXPECT_EQ(7, ThemeSetting());
}
