#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <QString>
#include <QStringList>

#include "wellog/diary/analysis.h"
#include "wellog/users/diary_file.h"

// The diary window's 60-entry palette built from one of 20 colour themes, and the data
// of its pickers: period and graph entries with their keys, line-graph items and spans.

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

// One entry of the period picker or of the graph picker.
struct PickerEntry
{
    std::string key;  // "YYYYMMDD" (week), "YYYYMM" (month), "YYYY" (year)
    QString text;     // "07/02/04～", "2007年02月", "2007年"
    bool selected = false;
};
// One entry per distinct week, month or year in day order; the entry whose key equals
// currentKey is selected. A day has no picker entries.
std::vector<PickerEntry> PeriodPickerEntries(const std::vector<DayRecord> &days, AnalysisPeriod period,
                                             std::string_view currentKey);
// The key of a chosen picker text; empty when its length (in CP932 bytes) is unexpected.
std::string PickerKeyFromText(AnalysisPeriod period, const QString &text);

// The chart kinds, period kinds, line-graph items and graph spans offered by the window.
QStringList ChartKindNames();      // "レポート", "ﾚｰﾀﾞｰﾁｬｰﾄ", "BMIﾁｬｰﾄ"
QStringList PeriodKindNames();     // "一日分析" .. "年間分析"
QStringList GraphSpanNames();      // "月間ｸﾞﾗﾌ", "年間ｸﾞﾗﾌ", "30日ｸﾞﾗﾌ" .. "360日ｸﾞﾗﾌ"
QString GraphItemName(int item);   // 0 "-未設定-" .. 9 "評　　価"
// The graph items the header records, in item order (0 and 1 always).
std::vector<int> OfferedGraphItems(const DiaryHeader &header);
