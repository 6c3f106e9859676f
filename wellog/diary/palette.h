#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <QString>
#include <QStringList>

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

// Palette roles shared by the panels.
enum PaletteRole : int {
    kStripe = 31,
    kNormalText = 32,
    kLevel0 = 36,  // evaluation levels 0..4 use 36..40
    kSelection = 47,
    kSunday = 55,
    kSaturday = 56,
};

// One entry of the period picker or of the graph picker.
struct PickerEntry
{
    std::string key;  // "YYYYMMDD" (week), "YYYYMM" (month), "YYYY" (year)
    QString text;     // "07/02/04～", "2007年02月", "2007年"
    bool selected = false;
};
// kind: 1 week, 2 month, 3 year. One entry per distinct period in day order; the entry
// whose key equals currentKey is selected.
std::vector<PickerEntry> PeriodPickerEntries(const std::vector<DayRecord> &days, int kind, std::string_view currentKey);
// The key of a chosen picker text; empty when its length (in CP932 bytes) is unexpected.
std::string PickerKeyFromText(int kind, const QString &text);

// The chart kinds, period kinds, line-graph items and graph spans offered by the window.
QStringList ChartKindNames();      // "レポート", "ﾚｰﾀﾞｰﾁｬｰﾄ", "BMIﾁｬｰﾄ"
QStringList PeriodKindNames();     // "一日分析" .. "年間分析"
QStringList GraphSpanNames();      // "月間ｸﾞﾗﾌ", "年間ｸﾞﾗﾌ", "30日ｸﾞﾗﾌ" .. "360日ｸﾞﾗﾌ"
QString GraphItemName(int item);   // 0 "-未設定-" .. 9 "評　　価"
// The graph items the header records, in item order (0 and 1 always).
std::vector<int> OfferedGraphItems(const DiaryHeader &header);
