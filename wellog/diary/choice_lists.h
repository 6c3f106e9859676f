#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <QString>
#include <QStringList>

#include "wellog/diary/analysis.h"
#include "wellog/users/diary_file.h"

// The entries of the diary window's choice boxes: the chart kinds, the period kinds and
// their pickers, the line-graph items and spans.

// The panels of the analysis area.
enum ChartKind : int { kChartReport = 0, kChartRadar = 1, kChartBmi = 2 };

// The spans of the line graphs: the month or the year chosen in the graph picker, or the
// last 30 x (span - 1) days for spans 2 to 13, as the span combo lists them.
enum GraphSpan : int {
    kSpanMonth = 0,
    kSpanYear = 1,
    kSpan30Days = 2,
    kSpan120Days = 5,
    kSpan360Days = 13,
    kSpanNone = 99,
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
