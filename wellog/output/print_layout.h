#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QPointF>
#include <QString>
#include <QStringList>

#include "wellog/diary/analysis.h"
#include "wellog/users/diary_file.h"

// The printed page of the analysis: its colours, its scale on the paper and its own
// texts (header, report title, character box), in units of 0.1 mm, computed without
// painting.

// The title the page and the print job carry.
inline constexpr const char *kPrintTitle = "ウェルログ 2007";

// The print colour table: 20 colours for colour printing, greys for monochrome; an index
// of 20 or more gives black. Colours as 0xRRGGBB.
inline constexpr int kPrintColorCount = 20;
std::uint32_t PrintColor(int index, bool monochrome);

// The print dialog's choices, kept in the per-user settings "Print Flg2", "Print Flg1",
// "Print Top" and "Print Left".
struct PrintSettings
{
    bool monochrome = false;        // "Print Flg2" 1
    bool marginsInNumbers = false;  // "Print Flg1" 1 ("数値で指定")
    QString top = QStringLiteral("0.2");   // cm, one decimal
    QString left = QStringLiteral("0.2");
};
PrintSettings LoadPrintSettings();
bool StorePrintSettings(const PrintSettings &settings);

// The scale of the page on the paper: logical units of 0.1 mm times zoom, the page's
// origin at origin (logical units; negative moves the page right and down by the margins).
struct PrintMapping
{
    double zoom = 1.0;
    QPointF origin;
};
// The printable area in mm, its orientation, and the margins in cm when given in numbers.
PrintMapping ComputePrintMapping(double printableWidthMm, double printableHeightMm, bool landscape,
                                 bool marginsInNumbers, double topCm, double leftCm);

// The three header lines: the profile, the targets of the items that are on, the motto.
QStringList PageHeaderLines(const DiaryHeader &header);

// The report's title "AnalyzeReport  %s" with the period, and the period's name
// ("～月間分析～").
QString ReportTitle(AnalysisPeriod period, const std::string &periodKey);
QString PeriodAnalysisName(AnalysisPeriod period);

// The character box right of the report: the picture of the goal step the analysed
// weight reaches, the lines towards the target and the big weight figure.
struct BoxLine
{
    QString text;
    int ink = 6;      // print colour of the text
    QString number;   // printed over the text's blanks in print colour 12
};
struct CharacterBox
{
    QString picture;           // "IDB_%s_B_%d_%d", empty without a weight
    std::vector<BoxLine> lines;  // from (1302, 882), 75 apart
    QString figure;            // "%.1lfkg / %.0lf%%" or "%.1lfkg"
    int figureTop = 262;
};
CharacterBox ComputeCharacterBox(const DiaryHeader &header, const AnalysisResult &analysis, AnalysisPeriod period,
                                 const std::string &periodKey);

// The print job's name: the program title and the user's name.
QString PrintDocumentName(const DiaryHeader &header);
