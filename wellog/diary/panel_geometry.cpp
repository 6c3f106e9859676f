/*
 * Works out where everything in the analysis panels and line graphs goes, returning plain structs
 * of sizes, positions, labels and colours and painting nothing. A panel starts from its title
 * size, derives the scale and body font from the room left, and may then be refitted. A graph
 * first needs its time axis, which then yields day positions, ticks and the records to show; a
 * separate value scale turns numbers into heights. The functions share no mutable state, so they
 * are tied only by the structs passed on. Axes and value scales carry a valid flag that stays
 * false when they could not be computed.
 */
#include "wellog/diary/panel_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "wellog/coaching/evaluation.h"
#include "wellog/recording/body_metrics.h"
#include "wellog/users/date_steps.h"

namespace {

constexpr double kPi = 3.141592654;

// The format must hold exactly one floating-point conversion, since the value is passed as a
// double. Text longer than 63 characters is cut by snprintf rather than overrunning the buffer.
QString Format(const char *format, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return QString::fromLatin1(buffer);
}

// A key that does not parse gives an invalid QDate, which callers have to test with isValid().
QDate DateOfKey(std::string_view key)
{
    Ymd ymd;
    if (!ParseDateKey(key, ymd))
        return {};
    return QDate(ymd.year, ymd.month, ymd.day);
}

// Gives a date the same form as the records' keys, so that the two can be compared as strings.
std::string KeyOfDate(const QDate &date)
{
    return DateKeyOf(Ymd{date.year(), date.month(), date.day()});
}

// Returns 0 both for text that is too short and for anything but digits, so callers treat 0 as no
// number. From "202405", position 4 and count 2 give 5.
int Digits(const std::string &text, std::size_t from, std::size_t count)
{
    if (text.size() < from + count)
        return 0;
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return 0;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

// Integer division drops the fraction: an ascent of 36 gives 16, and anything up to 18 gives the
// fixed 9.
int PanelTitleWidth(int ascent)
{
    return ascent <= 18 ? 9 : ascent * 8 / 18;
}

// With an ascent of 18 the title is 9 by 18, top is 52 and the body wants 370. A panel 500 high
// has 448 left and takes the 0.9 branch with font width 7; one 300 high has 248 left, so the scale
// is 0.67 and the font width 5.
ReportLayout ComputeReportLayout(int width, int height, int ascent, const std::function<int(int f)> &zerosWidth)
{
    ReportLayout l;
    l.width = width;
    l.height = height;
    l.titleWidth = PanelTitleWidth(ascent);
    l.titleHeight = 2 * l.titleWidth;
    l.top = 3 * l.titleHeight - 2;
    // The body wants 17 title heights and 64 pixels; a lower panel scales it down.
    const int wanted = 17 * l.titleHeight + 64;
    const int room = height - l.top;
    if (wanted < room) {
        l.scale = 0.9;
        l.pictures = width > 560;
        l.raise = 4;
    } else {
        l.scale = wanted > 0 ? double(room) / wanted : 0.0;
    }
    l.fontWidth = int(l.scale * 8);
    // Too wide a row shrinks the font a single step, from int(0.9 * 8) = 7 to int(0.9 * 7.2) = 6
    // at scale 0.9. The result is not measured again here.
    if (zerosWidth && zerosWidth(l.fontWidth) > width - 6)
        l.fontWidth = int(l.scale * 7.2);
    // All remaining fields depend on the font width, so they are derived in one place that can be
    // called again with a narrower font.
    return NarrowedReportLayout(l, l.fontWidth);
}

// Recomputes every dependent field from width, height, top, rows and pictures, which must already
// be set. Example with width 600, height 500, top 52, 18 rows and font 7: pitch 16, block gap (500
// - 288 - 52) / 6 - 1 = 25, stride 41, rule offset 28, c2 224 and c3 409.
ReportLayout NarrowedReportLayout(const ReportLayout &layout, int fontWidth)
{
    ReportLayout l = layout;
    const int width = l.width, height = l.height;
    // A scale near or below zero, from a panel lower than its own title area, would otherwise give
    // a zero or negative font and pitch.
    l.fontWidth = std::max(fontWidth, 1);
    l.pitch = 2 * l.fontWidth + 2;
    // The height left after the rows is shared among six parts. It goes negative when the rows
    // alone do not fit, so blocks then move closer than one pitch.
    l.blockGap = (height - l.rows * l.pitch - l.top) / 6 - 1;
    l.blockStride = l.blockGap + l.pitch;
    l.ruleOffset = l.pitch + l.blockGap / 2;
    l.columnIndent = l.pictures ? ReportLayout::kPictureIndent : 0;
    l.c1 = ReportLayout::kIndent;
    l.c2 = width / 3 + 2 * l.fontWidth + 10;
    l.c3 = 2 * (width / 3 + l.fontWidth) - 5;
    // The x columns make room for the pictures while the c columns do not, so the row using c
    // starts at the left indent in either case.
    l.x1 = l.columnIndent + l.c1;
    l.x2 = l.columnIndent + l.c2;
    l.x3 = l.columnIndent + l.c3;
    return l;
}

ReportLayout WithTrendRow(const ReportLayout &layout)
{
    ReportLayout l = layout;
    // The row count has to change before the gaps are derived again, because the extra pitch is
    // taken out of the room between blocks.
    l.rows = layout.rows + 1;
    return NarrowedReportLayout(l, l.fontWidth);
}

// These values are set directly and do not follow the screen formulas: NarrowedReportLayout would
// turn the pitch of 42 into 2 * 18 + 2 = 38 and move the columns.
ReportLayout PaperReportLayout()
{
    constexpr int u = 21, w = 42;
    ReportLayout l;
    l.width = 1260;  // the rules end 4 short of it, at 1256
    l.height = 1260;
    l.titleWidth = u;
    l.titleHeight = w;
    l.top = 243;
    l.scale = 1.0;
    l.fontWidth = 18;
    l.pitch = w;
    l.blockGap = w;
    l.blockStride = 2 * w;
    l.ruleOffset = w + w / 2;
    l.c1 = l.x1 = u;
    l.c2 = l.x2 = 1260 / 3 + 3 * u;
    l.c3 = l.x3 = 3 * u + 2 * 420;
    return l;
}

PaletteRole RatedColor(double pct)
{
    if (pct > 100.0)
        return kAboveTarget;
    if (pct < 100.0)
        return kBelowTarget;
    return kNormalText;
}

// The share of the planned change already covered: from 80 to 70 with 75 now gives (1 - 5 / 10) *
// 100 = 50. It is negative when the weight has moved away from the goal past the start, and above
// 100 once past the goal.
double GoalAchievement(double current, double startWeight, double targetWeight)
{
    const double planned = startWeight - targetWeight;
    if (planned == 0.0)
        return 0.0;
    return (1.0 - (current - targetWeight) / planned) * 100.0;
}

std::vector<RadarAxis> RadarAxes(const DiaryHeader &header, const AnalysisResult &a)
{
    // The evaluation axis needs at least one of meals, exercise or sleep among the inputs; without
    // them it is left out.
    const bool scored = header.item_meals || header.item_exercise || header.item_sleep;
    const struct
    {
        bool present;
        const char *name;
        double value;
    } axes[] = {
        {true, "体重", a.weight_fit_pct},
        {header.item_body_fat != 0, "体脂", a.body_fat_fit_pct},
        {header.item_meals != 0, "摂取", a.intake_pct},
        {header.item_exercise != 0, "運動", a.exercise_pct},
        {header.item_condition != 0, "体調", a.condition_pct},
        {header.item_sleep != 0, "睡眠", a.sleep_pct},
        {header.item_steps != 0, "歩数", a.steps_pct},
        {scored, "評価", a.score},
    };
    std::vector<RadarAxis> result;
    for (int i = 0; i < 8; ++i) {
        if (axes[i].present)
            result.push_back({i, QString::fromUtf8(axes[i].name), axes[i].value});
    }
    return result;
}

// The limits 90 and 110 belong to the good band, 80 and 120 to the triangle bands. The colour
// tells the direction on its own: 85 and 70 are both low, with a triangle and a cross.
RadarMark RateRadarValue(double value)
{
    if (value >= 90.0 && value <= 110.0)
        return {QString::fromUtf8("●"), kMarkGood};
    if (value >= 80.0 && value < 90.0)
        return {QString::fromUtf8("▲"), kMarkLow};
    if (value > 110.0 && value <= 120.0)
        return {QString::fromUtf8("▲"), kMarkHigh};
    if (value < 80.0)
        return {QString::fromUtf8("×"), kMarkLow};
    return {QString::fromUtf8("×"), kMarkHigh};
}

// The first layout, before any fitting to labels. With ascent 18 and P 400, T is 18, E is 370 and
// D is 348, so s is 0.94, f is 7 and the radius is (400 - 54) / 2 - 12 = 161.
RadarLayout ComputeRadarLayout(int v, int P, int ascent, int axisCount, const std::function<int(int f)> &zerosWidth)
{
    RadarLayout l;
    const int T = 2 * PanelTitleWidth(ascent);
    const int E = 17 * T + 64;
    const int D = P - (3 * T - 2);
    l.s = E < D ? 1.0 : (E > 0 ? double(D) / E : 0.0);
    l.f = std::max(int(l.s * 8), 1);
    // The fallback replaces only the font width; s keeps the value computed from the height,
    // unlike in the BMI layout.
    if (zerosWidth && zerosWidth(l.f) > v - 6) {
        l.f = 7;
        l.fallback = true;
    }
    l.cx = v / 2;
    // With the first axis pointing up, a triangle reaches only half a radius below its centre and
    // a pentagon about 0.81 of it, so their centres are placed lower than those of the other
    // shapes.
    if (axisCount == 3)
        l.cy = P / 2 + 3 * T;
    else if (axisCount == 5)
        l.cy = P / 2 + 2 * T;
    else
        l.cy = P / 2 + 2 * T - 10;
    l.radius = (P - 3 * T) / 2 - 12;
    return l;
}

// The angle starts at 180 degrees because y grows downwards: cosine -1 puts axis 0 straight up,
// and a falling angle runs clockwise. Axis 1 of 4 is at 90 degrees, straight right. The int casts
// cut towards the centre, not to the nearest pixel.
void RadarPoint(const RadarLayout &layout, int k, int n, double r, int &x, int &y)
{
    const double degrees = 180.0 - k * 360.0 / std::max(n, 1);
    const double theta = degrees * kPi / 180.0;
    x = layout.cx + int(r * std::sin(theta));
    y = layout.cy + int(r * std::cos(theta));
}

QPoint RadarLabelAt(const RadarLayout &layout, int k, int n, double r, QSize size)
{
    const double theta = (180.0 - k * 360.0 / std::max(n, 1)) * kPi / 180.0;
    const double ux = std::sin(theta), uy = std::cos(theta);
    // Pushed out along the axis until its nearest edge or corner touches the point.
    const double push = 1.0 / std::max({std::abs(ux), std::abs(uy), 1e-9});
    const double cx = layout.cx + r * ux + ux * push * size.width() / 2.0;
    const double cy = layout.cy + r * uy + uy * push * size.height() / 2.0;
    return QPoint(int(std::lround(cx - size.width() / 2.0)), int(std::lround(cy - size.height() / 2.0)));
}

// Values up to 150 keep the label at the outer ring, reach 1. A value of 180 gives 1.2, and the
// reach stops at 200 / 150 = 1.33, where the drawn values are cut as well.
RadarLabelRoom RadarLabelRoomOf(QSize size, double value)
{
    return {size, std::clamp(value, 150.0, kRadarLargestValue) / 150.0};
}

// Radius 100 and reach 1.2 put the label's near edge at 126, the last 6 being the gap.
QPoint RadarLabelAt(const RadarLayout &layout, int k, int n, const RadarLabelRoom &label)
{
    return RadarLabelAt(layout, k, n, layout.radius * label.reach + kRadarLabelGap, label.size);
}

namespace {

// The labels' boxes fit inside box and clear of the legend at the layout's radius; the
// extent they reach above and below.
bool RadarLabelsFit(const RadarLayout &l, const QRect &box, const std::vector<RadarLabelRoom> &labels,
                    const QRect &legend, int &top, int &bottom)
{
    const int n = int(labels.size());
    // Starts from the ring itself, so the extent covers it even where no label reaches beyond.
    top = l.cy - l.radius;
    bottom = l.cy + l.radius;
    for (int k = 0; k < n; ++k) {
        const QRect label(RadarLabelAt(l, k, n, labels[k]), labels[k].size);
        if (!box.contains(label) || label.intersects(legend))
            return false;
        top = std::min(top, label.top());
        bottom = std::max(bottom, label.bottom());
    }
    // The outer ring stays clear of the legend too.
    const QRect ring(l.cx - l.radius, l.cy - l.radius, 2 * l.radius + 1, 2 * l.radius + 1);
    return !legend.isValid() || !ring.intersects(legend) || n == 0;
}

}  // namespace

// Only the centre and radius change; the font and scale of the incoming layout are kept. Work is
// done on a copy, and the caller's layout is overwritten only with a state that has passed
// RadarLabelsFit.
void FitRadarLayout(RadarLayout &layout, const QRect &box, const std::vector<RadarLabelRoom> &labels,
                    const QRect &legend)
{
    RadarLayout l = layout;
    l.cx = box.center().x();
    l.cy = box.center().y();
    // The largest radius that fits, then the chart moved to share the room left above and
    // below, which may let it grow again.
    for (int round = 0; round < 2; ++round) {
        int top = 0, bottom = 0;
        // Searching downwards from half the shorter side makes the first radius that fits the
        // largest one.
        int radius = std::min(box.width(), box.height()) / 2;
        for (; radius >= kSmallestRadarRadius; --radius) {
            l.radius = radius;
            if (RadarLabelsFit(l, box, labels, legend, top, bottom))
                break;
        }
        if (radius < kSmallestRadarRadius)
            break;
        // Stored before the shift is tried, so that a shifted chart that no longer fits leaves
        // this position in force.
        layout = l;
        // Half the difference between the room below and above. In a box from 0 to 199 with an
        // extent of 20 to 149, 50 are free below and 20 above, so the chart moves down 15 and
        // leaves 35 on both sides.
        const int shift = ((box.bottom() - bottom) - (top - box.top())) / 2;
        l.cy += shift;
        if (!RadarLabelsFit(l, box, labels, legend, top, bottom))
            break;
        // The next round starts from this centre, where the current radius is known to fit, so it
        // can only keep or enlarge it.
        layout = l;
    }
}

BmiLayout ComputeBmiLayout(int v, int P, int ascent, double heightCm, double weightAvg, bool showWeight, bool userOpen,
                           const std::function<int(int f)> &zerosWidth)
{
    BmiLayout l;
    const int T = 2 * PanelTitleWidth(ascent);
    const int E = 17 * T + 64;
    const int S = P + 2 - 3 * T;
    l.s = E < S ? 1.0 : (E > 0 ? double(S) / E : 0.0);
    l.f = std::max(int(l.s * 8), 1);
    if (zerosWidth && zerosWidth(l.f) > v - 6) {
        l.f = 7;
        l.fallback = true;
        // Here the fallback font also fixes the scale, so s no longer follows from the height.
        l.s = 0.9;
    }
    l.left = 6;
    l.top = 3 * T - 2;
    l.right = v - 6;
    l.bottom = P - 3;
    l.Nw = l.right - l.left;
    l.Nh = l.bottom - l.top;
    l.heightBase = userOpen ? 10 * Truncate(heightCm / 10.0) - 40 : 110;
    // A weight under 40 would give a negative base, so it stops at 0.
    l.weightBase = showWeight ? std::max(10 * Truncate(weightAvg / 10.0) - 40, 0) : 0;
    return l;
}

// At 170 cm and BMI 22 the weight is 63.58, cut to 63; with a weight base of 20 the result is 43.
// The conversion to double comes first so that the product is not computed in int.
int BmiCurveWeight(const BmiLayout &layout, int heightCm, double bmi)
{
    return Truncate(double(heightCm) * heightCm * bmi / 10000.0) - layout.weightBase;
}

// Both axes span 90 units in 18 steps of 5. With Nw 360, base 130 and height 172, the full ten
// lies 8 steps of 20 pixels in, at 160, and the remaining 2 cm add 8 at 4 pixels each.
void BmiMarker(const BmiLayout &l, double heightCm, double weightAvg, int m, int &x, int &y)
{
    const int H10 = 10 * (Truncate(heightCm) / 10);
    const int W10 = 10 * (Truncate(weightAvg) / 10);
    x = l.left + m + ((H10 - l.heightBase) / 5) * (l.Nw / 18);
    if (heightCm - H10 != 0.0)
        x += Truncate(l.Nw / 90.0 * (heightCm - H10));
    const int r = Truncate((weightAvg - Truncate(weightAvg * 10) * 0.1) * (l.Nh / 18));
    // Subtracted because heavier weights lie further up while y grows downwards.
    y = l.bottom - ((W10 - l.weightBase) / 5) * (l.Nh / 18) - r - m;
    if (weightAvg - W10 != 0.0)
        y -= Truncate((weightAvg - W10) * l.Nh / 90.0);
}

// Converts the record's fields to the graph's units, so 450 minutes of sleep become 7.5 hours.
// Exercise includes the kilocalories counted for steps.
double GraphItemValue(const DiaryHeader &header, const DayRecord &day, int item, bool systemCheck2)
{
    switch (item) {
    case 1:
        return day.weight;
    case 2:
        return day.body_fat;
    case 3:
        return day.intake_kcal;
    case 4:
        return double(day.exercise_kcal) + CountedStepsKcal(day.steps, day.weight, systemCheck2);
    case 5:
        // Condition 6 suppresses the temperature even if one is stored, so the day has no point on
        // this graph.
        return day.condition == 6 ? 0.0 : day.temperature;
    case 6:
        // Reversed so that condition 1 is plotted highest, at 6, and condition 6 at 1. An unset
        // condition stays 0, which means no value.
        return day.condition > 0 ? 7 - day.condition : 0;
    case 7:
        return day.sleep_min / 60.0;
    case 8:
        return day.steps;
    case 9:
        return DayLevelNumber(header, day, systemCheck2);
    default:
        return 0.0;
    }
}

// Targets use the same units as GraphItemValue, hours for sleep included, so both can be placed on
// one scale.
double GraphItemTarget(const DiaryHeader &header, int item)
{
    switch (item) {
    case 1:
        return header.target_weight;
    case 2:
        return header.target_body_fat;
    case 3:
        return header.target_intake_kcal;
    case 4:
        return header.target_exercise_kcal;
    case 7:
        return header.target_sleep_min / 60.0;
    case 8:
        return header.target_steps;
    default:
        return 0.0;
    }
}

QString GraphItemUnit(int item)
{
    static const char *const kUnits[] = {"評　　価", "kg", "％", "kc", "kc", "℃", "調", "H", "歩", "評"};
    return item >= 0 && item <= 9 ? QString::fromUtf8(kUnits[item]) : QString();
}

// Adding the day of the month gives the index used on the year axis; January 1 becomes 0. From
// March on, years divisible by 4 move by one: March is 60, or 61 in 2024. GraphDayX and
// GraphTimeTicks both rely on this table, so changing it moves points and month ticks together.
int MonthTableEntry(int year, int month)
{
    static const int kEntries[] = {-1, 32, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};
    if (month < 1 || month > 12)
        return 0;
    return kEntries[month - 1] + (month >= 3 && year % 4 == 0 ? 1 : 0);
}

int DaysInGraphMonth(int year, int month)
{
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && year % 4 == 0 ? 29 : kDays[month - 1];
}

// Uses the same rule of divisibility by 4 as the month functions; the three have to agree or the
// year axis and its ticks drift apart.
int DaysInGraphYear(int year)
{
    return year % 4 == 0 ? 366 : 365;
}

// Any early return leaves valid false, and the functions that take the axis then give nothing. The
// days must be in ascending order, because the first record inside the window is taken as its
// start.
GraphTimeAxis ComputeGraphTimeAxis(int span, const std::string &graphKey, const QDate &calendarDate,
                                   const std::vector<DayRecord> &days, int t)
{
    GraphTimeAxis axis;
    axis.span = span;
    if (span == kSpanMonth) {
        axis.year = Digits(graphKey, 0, 4);
        axis.month = Digits(graphKey, 4, 2);
        if (axis.year == 0 || axis.month < 1 || axis.month > 12)
            return axis;
        axis.dayCount = DaysInGraphMonth(axis.year, axis.month);
        // For 31 days over 620 pixels a day is 20 pixels wide.
        axis.K = double(t) / axis.dayCount;
        axis.first = QDate(axis.year, axis.month, 1);
        axis.last = QDate(axis.year, axis.month, axis.dayCount);
        // A February 29 the calendar does not know (a year divisible by 4 that is no leap
        // year) still has its place on the axis; the last real day ends the data.
        if (!axis.last.isValid())
            axis.last = QDate(axis.year, axis.month, 28);
    } else if (span == kSpanYear) {
        axis.year = Digits(graphKey, 0, 4);
        if (axis.year == 0)
            return axis;
        const int Y = DaysInGraphYear(axis.year);
        // By the month table December 31 has index 31 + 335 = 366 in a 365-day year, so 367
        // indices are needed. K divides by Y + 10, which leaves some room free at the right end.
        axis.dayCount = Y + 2;
        axis.K = double(t) / (Y + 10);
        axis.first = QDate(axis.year, 1, 1);
        axis.last = QDate(axis.year, 12, 31);
    } else if (span >= kSpan30Days && span <= kSpan360Days) {
        if (days.empty())
            return axis;
        // Depends on the numeric order of the span constants: each step adds 30 days.
        const int S = 30 * (span - 1);
        axis.dayCount = S;
        axis.K = double(t - 10) / S;
        QDate from = calendarDate.isValid() ? calendarDate.addDays(-(S - 1)) : QDate();
        const std::string fromKey = from.isValid() ? KeyOfDate(from) : std::string();
        QDate first;
        for (const DayRecord &day : days) {
            // Keys are compared as text, which follows date order because they begin with year and
            // month at fixed width.
            if (std::string(day.DateKey()) >= fromKey) {
                first = DateOfKey(day.DateKey());
                break;
            }
        }
        // When no record lies in the window, it starts at the oldest record instead.
        if (!first.isValid())
            first = DateOfKey(days.front().DateKey());
        if (!first.isValid())
            return axis;
        axis.first = first;
        // The window hangs on the first record found, not on the calendar date. With 30 days up to
        // June 30 and a first record on June 5, it runs from June 5 to July 4.
        axis.last = first.addDays(S - 1);
    } else {
        return axis;
    }
    axis.valid = true;
    return axis;
}

int GraphDayX(const GraphTimeAxis &axis, const QDate &date, bool plotted)
{
    if (!axis.valid || !date.isValid())
        return -1;
    if (axis.span == kSpanMonth) {
        if (date.year() != axis.year || date.month() != axis.month)
            return -1;
        return 12 + int((date.day() - 1) * axis.K);
    }
    if (axis.span == kSpanYear) {
        if (date.year() != axis.year)
            return -1;
        const int index = date.day() + MonthTableEntry(date.year(), date.month());
        // Plotted points lie one day further right than the month ticks. With K = 2, January 1 is
        // at 14 as a point and at 13 otherwise, the latter matching GraphTimeTicks.
        return plotted ? 12 + int((index + 1) * axis.K) : 13 + int(index * axis.K);
    }
    const qint64 i = axis.first.daysTo(date);
    if (i < 0 || i >= axis.dayCount)
        return -1;
    return 12 + int(i * axis.K);
}

std::vector<int> ShownRecords(const GraphTimeAxis &axis, const std::vector<DayRecord> &days)
{
    std::vector<int> shown;
    if (!axis.valid)
        return shown;
    // Matching on the key's beginning needs no valid calendar date, so a February 29 that QDate
    // rejects is still found.
    if (axis.span == kSpanMonth || axis.span == kSpanYear) {
        char prefix[8];
        if (axis.span == kSpanMonth)
            std::snprintf(prefix, sizeof prefix, "%04d%02d", axis.year, axis.month);
        else
            std::snprintf(prefix, sizeof prefix, "%04d", axis.year);
        const std::string_view want(prefix);
        for (int i = 0; i < int(days.size()); ++i) {
            if (days[i].DateKey().substr(0, want.size()) == want)
                shown.push_back(i);
        }
        return shown;
    }
    const std::string from = KeyOfDate(axis.first);
    const std::string to = KeyOfDate(axis.last);
    for (int i = 0; i < int(days.size()); ++i) {
        const std::string key(days[i].DateKey());
        // Stopping here relies on the days being sorted; a later record with an earlier key would
        // be missed.
        if (key > to)
            break;
        if (key >= from)
            shown.push_back(i);
    }
    return shown;
}

std::vector<GraphTick> GraphTimeTicks(const GraphTimeAxis &axis, bool paper)
{
    std::vector<GraphTick> ticks;
    if (!axis.valid)
        return ticks;
    char text[32];
    const char *dayFormat = paper ? "%d/%d" : "%02d/%02d";
    if (axis.span == kSpanMonth) {
        for (int i = 1; i <= axis.dayCount; ++i) {
            std::snprintf(text, sizeof text, "%d", i);
            ticks.push_back({12 + int((i - 1) * axis.K), 5, QString::fromLatin1(text)});
        }
    } else if (axis.span == kSpanYear) {
        int month = 1;
        for (int j = 0; j < axis.dayCount && month <= 12; ++j) {
            // True first at the table entry plus one, which is the index of the month's first day:
            // 0 for January, 33 for February. The tick therefore shares its x with GraphDayX when
            // plotted is false.
            if (j > MonthTableEntry(axis.year, month)) {
                ticks.push_back({13 + int(j * axis.K), 5, QString::fromUtf8("%1月").arg(month)});
                ++month;
            }
        }
    } else {
        for (int i = 0; i < axis.dayCount; ++i) {
            const QDate d = axis.first.addDays(i);
            GraphTick tick{12 + int(i * axis.K), 5, {}};
            if (axis.span == kSpan30Days) {
                if (i % 2 == 0) {
                    std::snprintf(text, sizeof text, dayFormat, d.month(), d.day());
                    tick.label = QString::fromLatin1(text);
                } else if (d.day() == 1) {
                    tick.label = QString::fromUtf8("%1月").arg(d.month(), 2);
                }
            } else if (axis.span <= kSpan120Days) {
                if (d.day() == 1 || d.day() == 15) {
                    std::snprintf(text, sizeof text, dayFormat, d.month(), d.day());
                    tick.label = QString::fromLatin1(text);
                    tick.length = 9;
                }
            } else {
                // Beyond 120 days only the first of each month gets a tick; shorter spans have one
                // for each day.
                if (d.day() != 1)
                    continue;
                tick.label = QString::fromUtf8("%1月").arg(d.month(), 2);
                tick.length = 9;
            }
            ticks.push_back(tick);
        }
    }
    // Runs last because it tells long ticks from short ones by their screen lengths, 9 and 5.
    if (paper) {
        for (GraphTick &tick : ticks)
            tick.length = tick.length > 5 ? 42 : 21;
    }
    return ticks;
}

namespace {

// What differs between the items' scales: the scale s, where the candidates start and
// how far below the top the first lies (in s), their step, which of them are round, the
// spacing labels need and the formats.
struct ScaleRule
{
    // The gap is measured against spacing to decide how many labels to skip. It need not be the
    // distance between multiples of every: kilocalories use 100 units even when every is 50.
    double s = 0, start = 0, offsetInS = 10, step = 0.1, gap = 0;
    int spacing = 12;
    bool perUnit = false;  // s is pixels per unit, not per 0.1
    bool halfLabelAtBottom = false;
    const char *leftFormat = "%3.0lf";
    const char *rightFormat = "%.0lf";
    long long every = 10;  // round values are multiples of this many tenths (units when perUnit)
    int labelHeight = 12, labelWidth = 6;
};

// The offset places the start value in line with the headroom in the range. For weights of 65 to
// 70.3 the range is 71.3 - 63 = 8.3; over 415 pixels s is 5 per 0.1 kg, and 70.3 starts 10 * 5 =
// 50 pixels down, the 1 kg of headroom.
ScaleRule ScaleRuleOf(int item, double maxValue, double minValue, double H)
{
    ScaleRule r;
    switch (item) {
    case 3:
    case 4: {
        const double range = (maxValue + 100) - std::max(minValue - 200, 0.0);
        r.s = H / range;
        r.perUnit = true;
        r.start = maxValue + 99;
        r.step = 1;
        // Labels every 50 appear once 100 units are taller than 19.8 pixels, otherwise every 100.
        r.every = 100 * r.s > 2.2 * 9 ? 50 : 100;
        r.spacing = 9;
        r.gap = 100 * r.s;
        r.labelHeight = 9;
        r.labelWidth = 4;
        r.halfLabelAtBottom = true;
        break;
    }
    case 5: {
        // A minimum of 0 means no value; using it would stretch the scale down to zero and flatten
        // the temperatures.
        const double low = minValue > 0 ? minValue : maxValue;
        const double range = (maxValue + 0.2) - (low - 0.5);
        r.s = H / range * 0.1;
        // Rounded to a tenth because the candidates are counted in whole tenths.
        r.start = std::round(maxValue * 10) / 10;
        r.offsetInS = 5;
        r.every = range <= 2.0 ? 1 : 5;
        r.spacing = 9;
        r.gap = 5 * r.s;
        r.labelHeight = 9;
        r.labelWidth = 4;
        r.leftFormat = "%4.1lf";
        r.rightFormat = "%.2lf";
        break;
    }
    case 6:
        r.s = H / 6 * 0.1;
        r.start = 6;
        r.offsetInS = 6;
        r.gap = 10 * r.s;
        break;
    case 7:
        r.s = H / ((maxValue + 0.5) - (minValue - 1)) * 0.1;
        r.start = maxValue;
        r.offsetInS = 5;
        r.every = 5;
        r.spacing = 9;
        r.gap = 5 * r.s;
        r.labelHeight = 9;
        r.labelWidth = 4;
        r.leftFormat = "%3.1lf";
        r.rightFormat = "%.1lf";
        break;
    case 8: {
        const double range = (maxValue + 1000) - std::max(minValue - 1000, 0.0);
        r.s = H / range;
        r.perUnit = true;
        // The full thousand at or below the largest value: 8400 gives 9000 - 1000 = 8000, so the
        // candidates, 100 apart, hit the round thousands.
        r.start = 1000.0 * Truncate((maxValue + 1000) / 1000) - 1000;
        r.offsetInS = 1000;
        r.step = 100;
        r.every = 1000;
        r.spacing = 7;
        r.gap = 1000 * r.s;
        r.labelHeight = 7;
        r.labelWidth = 3;
        r.leftFormat = "%5.0lf";
        r.halfLabelAtBottom = true;
        break;
    }
    case 9:
        r.s = H * 0.2 * 0.1;
        r.start = 5;
        r.offsetInS = 5;
        r.gap = 10 * r.s;
        break;
    default:  // weight, body fat
        r.s = H / ((maxValue + 1) - (minValue - 2)) * 0.1;
        r.start = maxValue;
        r.gap = 10 * r.s;
        break;
    }
    return r;
}

// Counting in whole units or tenths keeps the test for round values exact, which repeated
// subtraction of 0.1 would not.
long long StartUnits(const ScaleRule &r)
{
    return r.perUnit ? std::llround(r.start) : std::llround(r.start * 10);
}

double ValueOfUnits(const ScaleRule &r, long long units)
{
    return r.perUnit ? double(units) : units / 10.0;
}

}  // namespace

GraphScale ComputeGraphScale(int item, double maxValue, double minValue, int top, int bottom, int side)
{
    GraphScale scale;
    const double H = bottom - top;
    if (H <= 0 || maxValue <= 0)
        return scale;
    const ScaleRule r = ScaleRuleOf(item, maxValue, minValue, H);
    const double s = r.s;
    // Written as a negation so that NaN is rejected too.
    if (!(s > 0))
        return scale;
    const double offset = r.offsetInS * s + 1;
    const long long every = r.every;
    scale.labelHeight = r.labelHeight;
    scale.labelWidth = r.labelWidth;
    scale.s = s;
    scale.pixelsPerUnit = r.perUnit ? s : 10 * s;
    const double stepPixels = r.step * scale.pixelsPerUnit;
    // k: the smallest whole number from 1 up with spacing <= k x gap.
    const long long k =
        r.gap > 0 ? std::clamp<long long>(std::llround(std::ceil(r.spacing / r.gap - 1e-9)), 1, 1000000000LL) : 1;
    const long long startUnits = StartUnits(r);
    const long long stepUnits = r.perUnit ? std::llround(r.step) : 1;
    const double half = scale.labelHeight / 2.0;
    // Only every k-th round value is labelled, so the walk steps from one labelled
    // candidate to the next: a few dozen steps whatever the range of the values.
    long long first = ((startUnits % every) + every) % every;
    bool haveRef = false;
    if (first % stepUnits == 0) {
        const long long stride = every / stepUnits * k;
        for (long long i = first / stepUnits; stride > 0; i += stride) {
            const double y = top + offset + i * stepPixels;
            if (y + (r.halfLabelAtBottom ? half : 0.0) >= bottom)
                break;
            const double value = ValueOfUnits(r, startUnits - i * stepUnits);
            ScaleLabel label;
            label.value = value;
            label.y = y;
            label.text = Format(side == 0 ? r.leftFormat : r.rightFormat, value);
            // A label too close to the top stays in the list and can still serve as the reference,
            // but is not to be drawn.
            label.drawn = y > top + half;
            scale.labels.push_back(label);
            if (!haveRef) {
                scale.refValue = value;
                scale.refY = y;
                haveRef = true;
            }
        }
    }
    if (!haveRef) {
        // Without a labelled value the start value fixes the scale, so ScaleY still works on a
        // plot too low for labels.
        scale.refValue = ValueOfUnits(r, startUnits);
        scale.refY = top + offset;
    }
    scale.valid = true;
    return scale;
}

// Takes the same rules but visits each candidate in turn, without skipping labels for lack of
// room. The rule is a local copy, so the changes to every below do not reach the screen's scale.
GraphScale ComputePaperGraphScale(int item, double maxValue, double minValue, int top, int bottom, int side)
{
    GraphScale scale;
    const double H = bottom - top;
    if (H <= 0 || maxValue <= 0)
        return scale;
    if (side == 1) {
        // Room above the right item's line. Truncating could fall below the largest
        // value (7.5 h of sleep gives 7), which would put the top point off the scale.
        maxValue = std::max(maxValue, double(Truncate(maxValue * 1.05)));
    }
    ScaleRule r = ScaleRuleOf(item, maxValue, minValue, H);
    if (!(r.s > 0))
        return scale;
    constexpr double kBelow = 15;         // labels and ticks lie this far below their candidate
    constexpr double kPastBottom = 31;    // candidates run this far past the bottom
    constexpr double kLabelledFrom = 6.35;
    const double offset = (item >= 1 && item <= 4 ? 20 : r.offsetInS) * r.s;
    if (item == 3 || item == 4)
        r.every = 100 * r.s > 2.2 * 31 ? 50 : 100;
    if (item == 5)
        r.every = 1;
    const char *leftFormat = item == 5 ? "%.1lf" : r.leftFormat;
    const char *rightFormat = item == 5 || item == 7 ? "%.1lf" : "%.0lf";
    scale.s = r.s;
    scale.labelHeight = 21;
    scale.labelWidth = 15;
    scale.pixelsPerUnit = r.perUnit ? r.s : 10 * r.s;
    const double stepPixels = r.step * scale.pixelsPerUnit;
    const long long startUnits = StartUnits(r);
    const long long stepUnits = r.perUnit ? std::llround(r.step) : 1;
    bool haveRef = false;
    for (long long i = 0;; ++i) {
        const double nominal = top + offset + i * stepPixels;
        if (nominal >= bottom + kPastBottom)
            break;
        const long long units = startUnits - i * stepUnits;
        // From item 3 on, labels end above zero; weight and body fat are stopped by the bottom
        // alone.
        if (item >= 3 && units <= 0)
            break;
        if (units % r.every != 0)
            continue;
        const double value = ValueOfUnits(r, units);
        ScaleLabel label;
        label.value = value;
        label.y = nominal + kBelow;
        label.text = Format(side == 0 ? leftFormat : rightFormat, value);
        // Judged by the candidate's own place, before the 15 units are added.
        label.drawn = nominal >= top + kLabelledFrom;
        scale.labels.push_back(label);
        if (!haveRef) {
            scale.refValue = value;
            // Takes the shifted position, so values placed by ScaleY line up with the labels and
            // ticks.
            scale.refY = label.y;
            haveRef = true;
        }
    }
    if (!haveRef) {
        scale.refValue = ValueOfUnits(r, startUnits);
        scale.refY = top + offset + kBelow;
    }
    scale.valid = true;
    return scale;
}

// One reference point and the slope are enough because the scale is linear. With 70 at y 66 and 50
// pixels per unit, 69.5 lies at 91. Nothing is clamped, so values outside the range land outside
// the plot.
double ScaleY(const GraphScale &scale, double value)
{
    return scale.refY + (scale.refValue - value) * scale.pixelsPerUnit;
}

// Header fields that form no real date give an invalid QDate, which the plan functions below check
// for.
QDate DietStartDate(const DiaryHeader &h)
{
    return QDate(h.start_year, h.start_month, h.start_day);
}

QDate DietEndDate(const DiaryHeader &h)
{
    return QDate(h.end_year, h.end_month, h.end_day);
}

// A straight line between start and target weight: from 80 to 70 over 100 days, day 30 gives 77.
// Without a valid start or a positive period it is the start weight throughout.
double PlannedWeight(const DiaryHeader &header, const QDate &date)
{
    const QDate start = DietStartDate(header);
    if (!start.isValid() || header.period_days <= 0)
        return header.start_weight;
    qint64 n = start.daysTo(date);
    // Dates before the start keep the start weight and dates after the period keep the target, so
    // the line is never extended past its ends.
    n = std::clamp<qint64>(n, 0, header.period_days);
    return header.start_weight - (double(n) / header.period_days) * (header.start_weight - header.target_weight);
}

// The two dates are meaningful only when this returns true; from may already be written when it
// returns false.
bool PlannedWeightEnds(const DiaryHeader &header, const GraphTimeAxis &axis, QDate &from, QDate &to)
{
    const QDate start = DietStartDate(header);
    const QDate end = DietEndDate(header);
    if (!axis.valid || !start.isValid())
        return false;
    from = std::max(axis.first, start);
    if (from > axis.last)
        return false;
    // A plan that started and ended before the axis gives the first shown day for both ends, a
    // single point. An end beyond the axis is cut to the last shown day.
    to = end.isValid() ? std::max(axis.first, end) : axis.last;
    if (to > axis.last)
        to = axis.last;
    return true;
}
