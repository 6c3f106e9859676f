#pragma once

#include <array>
#include <cstdint>

// The program's 60-entry palette built from one of 20 colour themes: the diary window,
// its panels and graphs, the calendar, the character window and the pictures draw with it.

struct PaletteColor
{
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const PaletteColor &, const PaletteColor &) = default;
};

constexpr int kPaletteSize = 60;
constexpr int kThemeCount = 20;
constexpr int kDefaultTheme = 7;

struct ColorTheme
{
    PaletteColor a, b, c;
    int offset = 0;
};

const ColorTheme &Theme(int index);  // an index outside 0..19 gives the default theme
// Entries 45..47 are the theme's colours A, B, C; 3..7, 41 and 42 are computed from B.
std::array<PaletteColor, kPaletteSize> BuildPalette(int theme);
// Entries 45 to 47 are ordinary; all others are reserved (animated) entries.
bool IsReservedPaletteEntry(int index);
// The theme of the setting "SYSCOLOR" (user scope), default 7.
int ThemeSetting();

// What the entries of the palette are drawn for. A role of several entries names the first.
enum PaletteRole : int {
    kAxisStrip = 5,       // the BMI chart's axis strips (computed from theme colour B)
    kRadarArea = 6,       // the radar chart's value area (computed from theme colour B)
    kCrossHair = 8,       // the BMI chart's cross-hair, 8..10, and its marker
    kStripe = 31,         // the faint stripes of the list lines
    kNormalText = 32,
    kRing150 = 33,        // the radar chart's rings of 150, 100 and 50 percent: 33..35
    kLevel0 = 36,         // evaluation levels 0..4 use 36..40
    kOutline = 41,        // theme colour B less 20: the radar outline, the BMI curves and frame
    kBelowTarget = 43,    // blue: below target, the start figure, graph item 1, chart texts
    kAboveTarget = 44,    // pink: above target, the goal figure, graph item 2
    kThemeA = 45,         // graph strips, ticks and the today line
    kThemeB = 46,         // the panels' rules, bars, arrows and frames
    kSelection = 47,      // theme colour C
    kProgressInk = 48,    // orange: the planned weight line, the character's progress overlay
    kCurrentWeight = 49,  // green: the current weight figure
    kBmiZone0 = 50,       // the BMI zones thin, normal, somewhat overweight, overweight: 50..53
    kBmiText = 54,
    kSunday = 55,
    kSaturday = 56,
    kMarkGood = 57,       // the radar chart's rating marks: on target, low, high
    kMarkLow = 58,
    kMarkHigh = 59,
};
