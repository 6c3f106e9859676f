/*
 * Works out the colours, scale and wording of the printed page as plain values, and loads and
 * stores the print choices in the user's settings. The choices go through ComputePrintMapping to
 * become a zoom and an origin, while the diary header, the analysis and the period key become
 * finished strings, ink indexes and positions. The renderer then only has to place these on the
 * paper. Nothing is remembered between calls, so the functions can be called in any order.
 */
#include "wellog/output/print_layout.h"

#include <algorithm>
#include <array>

#include "platform/settings.h"
#include "wellog/coaching/evaluation.h"
#include "wellog/coaching/goal_progress.h"
#include "wellog/users/date_steps.h"
#include "wellog/users/profile_rules.h"

namespace {

// One index carries both inks, so drawing code names the same index in either mode.
struct PrintInk
{
    int r, g, b;     // colour printing
    int gr, gg, gb;  // monochrome printing
};

// The position in the table is the colour index, so rows must not be reordered: the character box,
// for example, uses 6 for its text and 12 for its numbers. In monochrome, indexes 0 to 5 are greys
// and 6 to 19 are all black.
const std::array<PrintInk, kPrintColorCount> kPrintInks{{
    {250, 62, 150, 150, 150, 150},
    {28, 176, 132, 80, 80, 80},
    {34, 84, 210, 100, 100, 100},
    {163, 185, 241, 192, 191, 192},
    {210, 34, 34, 100, 100, 100},
    {241, 178, 161, 192, 191, 192},
    {245, 145, 15, 0, 0, 0},
    {34, 84, 210, 0, 0, 0},
    {210, 34, 34, 0, 0, 0},
    {246, 120, 120, 0, 0, 0},
    {255, 163, 17, 0, 0, 0},
    {103, 141, 231, 0, 0, 0},
    {255, 10, 10, 0, 0, 0},
    {42, 35, 201, 0, 0, 0},
    {115, 186, 4, 0, 0, 0},
    {226, 72, 163, 0, 0, 0},
    {172, 203, 149, 0, 0, 0},
    {169, 209, 31, 0, 0, 0},
    {16, 163, 248, 0, 0, 0},
    {248, 65, 16, 0, 0, 0},
}};

QString U(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

QString KeyDate(const std::string &key, int digits)
{
    // "YYYY/MM/DD", "YYYY/MM" or "YYYY" from the leading digits of a period key.
    if (int(key.size()) < digits)
        return QString();
    // Characters after the wanted digits are dropped: "20070405" gives "2007/04" for 6 digits and
    // "2007/04/05" for 8. A key that is too short has already given an empty string.
    const QString text = QString::fromStdString(key.substr(0, digits));
    if (digits == 4)
        return text;
    if (digits == 6)
        return text.left(4) + u'/' + text.mid(4, 2);
    return text.left(4) + u'/' + text.mid(4, 2) + u'/' + text.mid(6, 2);
}

}  // namespace

std::uint32_t PrintColor(int index, bool monochrome)
{
    // Keeps a bad index out of the table; 0 is black.
    if (index < 0 || index >= kPrintColorCount)
        return 0;
    const PrintInk &ink = kPrintInks[index];
    // Packs red into the highest of the three bytes: 250, 62, 150 becomes 0xFA3E96.
    auto rgb = [](int r, int g, int b) { return std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b); };
    return monochrome ? rgb(ink.gr, ink.gg, ink.gb) : rgb(ink.r, ink.g, ink.b);
}

PrintSettings LoadPrintSettings()
{
    PrintSettings s;
    // A number other than 1 leaves the flag off, which means colour here and no margins in numbers
    // below.
    s.monochrome = ReadSettingInt(SettingsScope::User, "Print Flg2", 0) == 1;
    s.marginsInNumbers = ReadSettingInt(SettingsScope::User, "Print Flg1", 0) == 1;
    // The margins stay text and are not checked here; they become numbers when the page is
    // printed.
    s.top = QString::fromStdString(ReadSetting(SettingsScope::User, "Print Top", "0.2"));
    s.left = QString::fromStdString(ReadSetting(SettingsScope::User, "Print Left", "0.2"));
    return s;
}

bool StorePrintSettings(const PrintSettings &s)
{
    bool ok = SetSettingsValue(SettingsScope::User, "Print Flg2", s.monochrome ? "1" : "0") == 1;
    // The call stands before "&& ok" so that it runs even after an earlier failure. All four
    // values are tried, and the result is true only if each was stored.
    ok = SetSettingsValue(SettingsScope::User, "Print Flg1", s.marginsInNumbers ? "1" : "0") == 1 && ok;
    ok = SetSettingsValue(SettingsScope::User, "Print Top", s.top.toStdString()) == 1 && ok;
    ok = SetSettingsValue(SettingsScope::User, "Print Left", s.left.toStdString()) == 1 && ok;
    return ok;
}

PrintMapping ComputePrintMapping(double width, double height, bool landscape, bool marginsInNumbers, double top,
                                 double left)
{
    // The page is 1953 units wide in portrait and 2772 high in landscape.
    PrintMapping m;
    // Fits the page to the paper and ignores top and left; the origin stays at 0, 0. A printable
    // width of 200 mm gives 2000 / 1953, about 1.02, in portrait, and a height of 200 mm gives
    // 2000 / 2772, about 0.72, in landscape.
    if (!marginsInNumbers) {
        m.zoom = landscape ? height * 10 / 2772 : width * 10 / 1953;
        return m;
    }
    // In landscape the larger margin is taken off the height, all in 0.1 mm: 200 mm high with
    // margins of 0.2 cm gives (2000 - 20 - 42) / 2772, about 0.70. In portrait the zoom is the
    // share of the paper that the larger margin leaves: 200 mm wide with 0.2 cm on both sides
    // gives 198 / 200 = 0.99. Equal margins go by the width.
    if (landscape)
        m.zoom = (height * 10 - std::max(top, left) * 100 - 42) / 2772;
    else if (top > left)
        m.zoom = height > 0 ? (height - 10 * top) / height : 0;
    else
        m.zoom = width > 0 ? (width - 10 * left) / width : 0;
    // The origin is scaled along with the page, so it is divided by the zoom to keep the margin
    // its true size on paper: 0.2 cm at 0.99 becomes about -20.2 units, which print as 2 mm.
    // Margins as large as the paper give a zoom of 0 or less, and the origin then stays at 0, 0.
    if (m.zoom > 0)
        m.origin = QPointF(-left * 100 / m.zoom, -top * 100 / m.zoom);
    return m;
}

QStringList PageHeaderLines(const DiaryHeader &h)
{
    QStringList lines;
    // The %s arguments must be UTF-8 bytes; the temporary arrays behind them last until the
    // statement ends. The casts make the numbers match their format letters.
    lines << QString::asprintf("%s 年齢:%d歳 性別:%s 身長:%.1lfcm 活動強度:%s",
                               FieldText(h.user_name).toUtf8().constData(), int(h.age),
                               SexName(h.sex).toUtf8().constData(), h.height_cm,
                               ActivityLevelName(h.activity_level).toUtf8().constData());
    // The target weight is printed in every case, the other targets only when their item is
    // switched on.
    QString targets = U("目標値 ") + QString::asprintf("体重:%.1lfkg ", h.target_weight);
    if (h.item_body_fat)
        targets += QString::asprintf("体脂肪率:%.1lf%% ", h.target_body_fat);
    if (h.item_meals)
        targets += QString::asprintf("摂取㌍  :%ldkc ", long(h.target_intake_kcal));
    if (h.item_exercise)
        targets += QString::asprintf("運動㌍  :%ldkc ", long(h.target_exercise_kcal));
    if (h.item_sleep) {
        // A negative time counts as 0 before it is made unsigned; 450 minutes prints as "07:30".
        const int minutes = std::max(0, int(h.target_sleep_min));
        targets += U("睡眠:") + QString::asprintf("%02u:%02u", unsigned(minutes / 60), unsigned(minutes % 60)) + U(" ");
    }
    if (h.item_steps)
        targets += QString::asprintf("歩数:%ld歩", long(h.target_steps));
    lines << targets;
    lines << U("ﾒｯｾｰｼﾞ:") + FieldText(h.message);
    return lines;
}

QString ReportTitle(AnalysisPeriod period, const std::string &key)
{
    QString text;
    // The number of digits follows the period, so the month key "200704" gives "AnalyzeReport
    // 2007/04". A value outside the named periods is titled as a day, and PeriodAnalysisName
    // treats it the same way.
    switch (period) {
    case kPeriodWeek:
        text = KeyDate(key, 8) + QString::fromStdString(GetWeekEndText(key));
        break;
    case kPeriodMonth:
        text = KeyDate(key, 6);
        break;
    case kPeriodYear:
        text = KeyDate(key, 4);
        break;
    default:
        text = KeyDate(key, 8);
        break;
    }
    return U("AnalyzeReport  ") + text;
}

QString PeriodAnalysisName(AnalysisPeriod period)
{
    switch (period) {
    case kPeriodWeek:
        return U("～週間分析～");
    case kPeriodMonth:
        return U("～月間分析～");
    case kPeriodYear:
        return U("～年間分析～");
    default:
        return U("～一日分析～");
    }
}

CharacterBox ComputeCharacterBox(const DiaryHeader &h, const AnalysisResult &a, AnalysisPeriod period,
                                 const std::string &periodKey)
{
    CharacterBox box;
    // Without an analysed weight the box stays empty: there is nothing to measure the
    // way to the target by.
    if (a.weight_avg <= 0)
        return box;
    const double achievement = Achievement(h.start_weight, h.target_weight, a.weight_avg);
    const int step = GoalStepOf(achievement);
    const QString character = MascotResourceName(h.mascot);
    const bool inu = character == QLatin1String("INU");
    // Step 4 has its own frame, 4 for "INU" and 2 for the others; the other steps use frame 1.
    // Steps count from 0 but picture names from 1, so "INU" at step 4 gives "IDB_INU_B_5_4".
    const int frame = step == 4 ? (inu ? 4 : 2) : 1;
    box.picture = QStringLiteral("IDB_%1_B_%2_%3").arg(character).arg(step + 1).arg(frame);
    // A weight equal to the target counts as reached.
    const bool above = a.weight_avg > h.target_weight;
    // Without a target weight there are no lines, but the picture and the figure are still filled
    // in.
    if (h.target_weight > 0) {
        if (above) {
            box.lines.push_back({QString::asprintf("目標体重%5.1lfkgまで、", h.target_weight), 6, {}});
            // The number is printed over the text from the same starting point. Its four leading
            // spaces are as wide as the two full-width characters before the gap, and the five
            // places of %5.1lf fill the five blanks: 62.5 against a target of 60 puts "  2.5"
            // there.
            box.lines.push_back({U("あと     kgです。"), 6, QString::asprintf("    %5.1lf", a.weight_avg - h.target_weight)});
            Ymd day, end{h.end_year, h.end_month, h.end_day};
            // Only a single day has a date to count from, so the other periods get no countdown. A
            // count of 0 or less adds no line either. The ten spaces in the number match the five
            // full-width characters before its gap.
            if (period == kPeriodDay && ParseDateKey(periodKey, day)) {
                const int days = CountDays(day, end);
                if (days > 0)
                    box.lines.push_back({U("ゴールまで    日です。"), 6, QString::asprintf("          %4d", days)});
            }
            box.lines.push_back({U("がんばって♪♪"), 6, {}});
        } else {
            box.lines.push_back({QString::asprintf("目標体重%5.1lfkgを達成！", h.target_weight), 12, {}});
            box.lines.push_back({U("おめでとう☆彡"), 6, {}});
        }
    }
    // Above the target the percentage follows the weight, as in "62.5kg / 50%"; once the target is
    // reached the weight stands alone.
    box.figure = above ? QString::asprintf("%.1lfkg / %.0lf%%", a.weight_avg, achievement)
                       : QString::asprintf("%.1lfkg", a.weight_avg);
    // The figure starts 10 below the picture's top edge at 252. For "INU" at step 4 it moves down
    // to 724, which is still within the picture.
    box.figureTop = 252 + 10 + (inu && step == 4 ? 462 : 0);
    return box;
}

QString PrintDocumentName(const DiaryHeader &header)
{
    return U(kPrintTitle) + u' ' + FieldText(header.user_name);
}
