#include <algorithm>
#include <cstdlib>
#include <map>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "controls/drawing.h"
#include "controls/picture_store.h"
#include "wellog/coaching/evaluation.h"
#include "wellog/diary/panel_geometry.h"
#include "wellog/diary/panel_renderer.h"
#include "wellog/recording/body_metrics.h"

using panel::Entry;
using panel::Text;

namespace {

QString U(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

QString ShortDate(int year, int month, int day)
{
    return QString::asprintf("%02d/%02d/%02d", year - 2000, month, day);
}

// The colour of a difference: above target when positive, below when negative.
PaletteRole SignColor(int difference)
{
    return difference > 0 ? kAboveTarget : difference < 0 ? kBelowTarget : kNormalText;
}

// The report's painting: the bar along the left edge, then the blocks from top to bottom,
// each under its rule. Every block draws from its first row and returns its last row.
// A measuring painter draws nothing and finds how far right the texts reach.
class ReportPainter
{
public:
    enum class Mode
    {
        Paint,
        Measure,
    };
    ReportPainter(QPainter &painter, const PanelData &data, const panel::Frame &frame, const ReportLayout &layout,
                  PanelTextLog *log, Mode mode = Mode::Paint)
        : m_painter(painter), m_data(data), m_h(frame.Header()), m_a(frame.Analysis()), m_l(layout), m_log(log),
          m_fm(painter.font()), m_paper(data.style == PanelStyle::Paper), m_measure(mode == Mode::Measure)
    {
        m_indent = m_paper ? m_l.x1 : kIndent;
        m_normal = Color(kNormalText);
        // Texts without data: the button face on screen, a fixed light grey on paper.
        m_grey = m_paper ? QColor(192, 192, 192) : GetSystemColor(SystemColor::ButtonFace);
    }

    void Paint()
    {
        if (m_paper)
            FillBox(m_painter, 2, m_l.top, 16, m_l.height, Color(kThemeB));
        else if (!m_measure)
            FillBox(m_painter, ReportLayout::kBarLeft, m_l.top, ReportLayout::kBarRight, m_l.height - 2,
                    Color(kThemeB));
        int last = Evaluation(m_l.top);
        Rule(last + m_l.ruleOffset);
        for (auto block : {&ReportPainter::Weight, &ReportPainter::BodyFat, &ReportPainter::Intake,
                           &ReportPainter::Exercise, &ReportPainter::Balance}) {
            last = (this->*block)(last + m_l.blockStride);
            Rule(last + m_l.ruleOffset);
        }
        Condition(last + m_l.blockStride);
    }

    // How far right the texts reach (the whole texts, before any is cut short).
    int Widest() const { return m_widest; }

private:
    static constexpr int kIndent = ReportLayout::kIndent;

    int Evaluation(int y)
    {
        if (m_a.grade > 0)
            Put(m_indent, y + 1, U("評　　価:") + VerdictText(m_a.grade - 1) + U(" ") + m_a.shortfall_text);
        else if (m_paper || m_h.item_meals || m_h.item_exercise || m_h.item_sleep)
            Grey(m_indent, y, U("評　　価:-----"));
        else
            Grey(m_indent, y, U("評　　価:食事･運動･睡眠の記録が無いため評価できません"));
        return y;
    }

    // Weight, with the progress from the start to the goal above it.
    int Weight(int y)
    {
        const int p = m_l.pitch;
        if (m_a.weight_avg <= 0) {
            NoData(1, y, U("体　　重:-----kg"));
            return y + 3 * p;
        }
        Progress(y - m_l.raise);
        Picture(1, true, y + p);
        Put(m_l.x1, y + p, QString::asprintf("体　　重:%5.1lfkg", m_a.weight_avg));
        Put(At(m_l.x2, y + p), y + p, QString::asprintf("ＢＭＩ:%3.1lf", m_a.bmi));
        Put(At(m_l.x3, y + p), y + p, U("判定:") + BmiClassName(m_a.bmi_class));
        RangeRow(y + 2 * p, QString::asprintf("適正体重:%4.1lf～%4.1lfkg", m_a.ideal_weight_low, m_a.ideal_weight_high),
                 m_a.weight_fit_pct, QString::asprintf("%4.1lf", m_a.weight_gap_kg), RatedColor(m_a.weight_fit_pct),
                 U("kg"), false);
        if (m_h.target_weight > 0) {
            const double rest = m_a.weight_avg - m_h.target_weight;
            const double X = GoalAchievement(m_a.weight_avg, m_h.start_weight, m_h.target_weight);
            GoalRow(y + 3 * p, rest > 0,
                    QString::asprintf(X >= 0 ? "目標体重%5.1lfkg(達成率%3.0lf%%)まであと"
                                             : "目標体重%5.1lfkg(達成率%4.0lf%%)まであと",
                                      m_h.target_weight, X),
                    U("     kgです p(^o^)q ﾌｧｲﾄｫ!"), QString::asprintf("%5.1lf", rest),
                    QString::asprintf("目標体重%5.1lfkgを達成しました！ (^o^)ﾉｼ ﾊﾞﾝｻﾞｰｲ!", m_h.target_weight));
        }
        if (m_l.rows > 18) {
            // The trend of the recent weighings: its pace and when it reaches the target.
            Put(m_l.x1, y + 4 * p, U("傾　　向:") + m_data.trendRate + U("　") + m_data.trendForecast);
            return y + 4 * p;
        }
        return y + 3 * p;
    }

    // The line from the start weight through the current one to the goal, or the end of
    // the diet period; every text drawn twice, the arrows eight times, for a bold look.
    void Progress(int y)
    {
        if (m_h.diet_end_shown) {
            Draw(m_indent, y, U("ダイエット期間終了"), Color(kThemeB), 2);
            return;
        }
        const QString start = QString::asprintf("スタート:%.1lfkg(", m_h.start_weight) +
                              ShortDate(m_h.start_year, m_h.start_month, m_h.start_day) + U(")");
        const QString arrow = U(" ＞ ");
        const QString current = QString::asprintf("現在:%.1lfkg", m_a.weight_avg);
        const QString goal = QString::asprintf("ゴール:%.1lfkg(", m_h.target_weight) +
                             ShortDate(m_h.end_year, m_h.end_month, m_h.end_day) + U(")");
        // Paper has colours of its own for the line: start, arrows, current and goal.
        const QColor startInk = m_paper ? Ink(13) : Color(kBelowTarget);
        const QColor arrowInk = m_paper ? Ink(16) : Color(kThemeB);
        const QColor currentInk = m_paper ? Ink(14) : Color(kCurrentWeight);
        const QColor goalInk = m_paper ? Ink(15) : Color(kAboveTarget);
        auto thickArrow = [&](int x) { Draw(x - 3, y, arrow, arrowInk, 8); };
        int x = m_indent;
        Draw(x, y, start, startInk, 2);
        x += Width(start);
        thickArrow(x);
        x += Width(arrow);
        Draw(x, y, current, currentInk, 2);
        x += Width(current);
        thickArrow(x);
        x += Width(arrow);
        Draw(x, y, goal, goalInk, 2);
    }

    int BodyFat(int y)
    {
        const int p = m_l.pitch;
        if (m_a.body_fat_avg <= 0) {
            NoData(2, y, U("体脂肪率:----%"));
            return y + 2 * p;
        }
        Picture(2, true, y);
        Put(m_l.x1, y, QString::asprintf("体脂肪率:%4.1lf%%", m_a.body_fat_avg));
        Put(At(m_l.x2, y), y, QString::asprintf("脂肪量:%4.1lfkg", BodyFatMass(m_a.weight_avg, m_a.body_fat_avg)));
        RangeRow(y + p, QString::asprintf("適正体脂:%4.1lf～%4.1lf%%", m_a.body_fat_std_low, m_a.body_fat_std_high),
                 m_a.body_fat_fit_pct, QString::asprintf("   %4.1lf", m_a.body_fat_gap),
                 RatedColor(m_a.body_fat_fit_pct), U("%"), true);
        if (m_h.target_body_fat > 0) {
            GoalRow(y + 2 * p, m_a.body_fat_vs_target > 0,
                    QString::asprintf("目標体脂肪率%4.1lf%%まであと", m_h.target_body_fat), U("    %です p(^o^)q ﾌｧｲﾄｫ!"),
                    QString::asprintf("%4.1lf", m_a.body_fat_vs_target),
                    QString::asprintf("目標体脂肪率%4.1lf%%を達成しました！ (^o^)丿 ﾊﾞﾝｻﾞｰｲ!", m_h.target_body_fat));
        }
        return y + 2 * p;
    }

    int Intake(int y)
    {
        const int p = m_l.pitch;
        if (m_a.intake_avg <= 0) {
            NoData(3, y, U("摂取㌍  :----kcal"));
            return y + 2 * p;
        }
        Picture(3, true, y);
        Put(m_l.x1, y, QString::asprintf("摂取㌍  :%4ldkcal", long(m_a.intake_avg)));
        Put(m_l.x1, y + p,
            QString::asprintf("朝(%d%%):%4ld 昼(%d%%):%4ld 夕(%d%%):%4ld 間(%d%%):%4ld", m_a.breakfast_share,
                              long(m_a.kcal_breakfast_avg), m_a.lunch_share, long(m_a.kcal_lunch_avg), m_a.dinner_share,
                              long(m_a.kcal_dinner_avg), m_a.snack_share, long(m_a.kcal_snack_avg)));
        if (m_h.target_intake_kcal > 0) {
            TargetRow(y + 2 * p, QString::asprintf("所 要 量:%4dkcal", m_h.target_intake_kcal), m_a.intake_pct,
                      QString::asprintf("%5ld", long(m_a.intake_gap)),
                      m_a.intake_pct > 100 ? kAboveTarget : kBelowTarget, U("kcal"));
        }
        return y + 2 * p;
    }

    // Exercise and steps; the steps count without any exercise too.
    int Exercise(int y)
    {
        const int p = m_l.pitch;
        const QString steps = m_data.systemCheck2 ? QString::asprintf("歩　数:%5ld歩(%ldkcal)", long(m_a.steps_avg),
                                                                      long(m_a.steps_kcal_avg))
                                                  : QString::asprintf("歩　数:%5ld歩", long(m_a.steps_avg));
        auto stepsRow = [&](int row) {
            TargetRow(row, QString::asprintf("目標歩数:%5ld歩", long(m_h.target_steps)), m_a.steps_pct,
                      QString::asprintf("%5ld", long(m_a.steps_avg) - m_h.target_steps), RatedColor(m_a.steps_pct),
                      U("歩"));
        };
        if (m_a.exercise_total != 0) {
            Picture(4, true, y);
            Put(m_l.x1, y, QString::asprintf("運動㌍  :%4ldkcal", long(m_a.exercise_total)));
            Put(At(m_l.x2, y), y, steps);
            int next = y + p;
            if (m_h.target_exercise_kcal > 0) {
                TargetRow(y + p, QString::asprintf("目標運動:%4dkcal", m_h.target_exercise_kcal), m_a.exercise_pct,
                          QString::asprintf("%5ld", long(m_a.exercise_gap)), RatedColor(m_a.exercise_pct), U("kcal"));
                next = y + 2 * p;
            }
            if (m_h.target_steps != 0)
                stepsRow(next);
        } else if (m_h.target_steps != 0 && m_a.steps_avg != 0) {
            Picture(4, true, y);
            Grey(m_l.x1, y, U("運動㌍  :----kcal"));
            Put(At(m_l.x2, y), y, steps);
            stepsRow(y + p);
        } else {
            NoData(4, y, U("運動㌍  :----kcal"));
        }
        return y + 2 * p;
    }

    // Intake less basal metabolism, life activity and exercise.
    int Balance(int y)
    {
        const int p = m_l.pitch;
        const bool balance = m_a.intake_avg > 0 && m_a.weight_avg > 0;
        Put(m_indent, y, U("カロリーバランス  摂取㌍ - (基礎代謝 + 生活消費㌍ + 運動消費㌍)"), balance ? m_normal : m_grey);
        if (balance) {
            const int basal = BasalMetabolism(m_a.weight_avg, m_data.basalStandard);
            // The page leaves the life activity at its full share of the basal metabolism.
            const double life = LifeActivityConsumption(basal, m_h.activity_level, m_a.exercise_min_avg, !m_paper);
            const int x = Put(m_indent, y + p,
                              QString::asprintf("%ldkc - (%.0lfkc + %.0lfkc + %ldkc) = ", long(m_a.intake_avg),
                                                double(basal), life, long(m_a.exercise_total)));
            const int sum = CalorieBalance(m_a.intake_avg, basal, life, m_a.exercise_total);
            const int end = Put(x, y + p, QString::asprintf("%ld", long(sum)), Color(SignColor(sum)));
            Put(end, y + p, U("kcal"));
        }
        return y + p;
    }

    // Temperature, sleep and condition in three columns, and the sleep target under them.
    void Condition(int y)
    {
        if (m_a.temperature_avg != 0)
            Put(m_l.c1, y, QString::asprintf("体    温:%5.2lf℃", m_a.temperature_avg));
        else
            Grey(m_l.c1, y, U("体    温:----℃"));
        if (m_a.sleep_avg_min >= 1)
            Put(At(m_l.c2, y), y, QString::asprintf("睡  眠:%02u:%02u", unsigned(m_a.sleep_avg_min / 60),
                                             unsigned(m_a.sleep_avg_min % 60)));
        else
            Grey(At(m_l.c2, y), y, U("睡  眠:--:--"));
        if (m_a.condition_avg != 0)
            Put(At(m_l.c3, y), y, U("体  調:") + ConditionName(m_a.condition_avg));
        else
            Grey(At(m_l.c3, y), y, U("体  調:------"));
        if (m_a.sleep_avg_min <= 0 || m_h.target_sleep_min <= 0)
            return;
        const int row = y + m_l.pitch;
        Put(m_l.c1, row,
            QString::asprintf("目標睡眠:%02u:%02u", unsigned(m_h.target_sleep_min / 60),
                              unsigned(m_h.target_sleep_min % 60)));
        const QColor color = Color(SignColor(m_a.sleep_gap_min));
        int x = Put(At(m_l.c2, row), row, U("達成率:"));
        x = Put(x, row, QString::asprintf("%3.0lf", m_a.sleep_pct), color);
        Put(x, row, U("%"));
        const int xd = At(m_l.c3, row);
        const int gap = std::abs(m_a.sleep_gap_min);
        Put(xd, row, U("差:"));
        Put(xd, row,
            QString::asprintf(m_a.sleep_gap_min < 0 ? "   -%02u:%02u" : "   %02u:%02u", unsigned(gap / 60),
                              unsigned(gap % 60)),
            color);
    }

    int Width(const QString &text) const { return m_fm.horizontalAdvance(text); }
    // On paper the palette is the print colour table: figures and texts are black, the
    // bar and the rules its entry 0.
    QColor Color(PaletteRole role) const
    {
        if (m_paper)
            return role == kThemeB ? Ink(0) : QColor(Qt::black);
        return Entry(m_data.palette, role);
    }
    QColor Ink(int printIndex) const { return Entry(m_data.palette, printIndex); }

    // Draws the text and returns the x where the next text starts. On screen a text that
    // would run past the right edge is cut short with an ellipsis.
    int Draw(int x, int y, QString text, const QColor &color, int strikes)
    {
        const int end = x + Width(text);
        m_widest = std::max(m_widest, end + strikes - 1);
        int &rowEnd = m_rowEnds[y];
        rowEnd = std::max(rowEnd, end + strikes - 1);
        if (m_measure)
            return end;
        const int limit = m_l.width - ReportLayout::kRightMargin;
        if (!m_paper && end + strikes - 1 > limit)
            text = m_fm.elidedText(text, Qt::ElideRight, limit - x - (strikes - 1));
        Text(m_painter, m_log, x, y, text, color, strikes);
        return end;
    }
    int Put(int x, int y, const QString &text, const QColor &color) { return Draw(x, y, text, color, 1); }
    int Put(int x, int y, const QString &text) { return Put(x, y, text, m_normal); }
    int Grey(int x, int y, const QString &text) { return Put(x, y, text, m_grey); }

    // A column of the row at y: the column's own x, or a blank after the texts already in
    // the row when they reach past it.
    int At(int column, int y)
    {
        const auto it = m_rowEnds.find(y);
        return it == m_rowEnds.end() ? column : std::max(column, it->second + Width(U(" ")));
    }

    // "達成率:" and the rated percentage; returns the end of the texts.
    int Rated(int x, int y, double pct)
    {
        x = Put(x, y, U("達成率:"));
        x = Put(x, y, QString::asprintf("%3.0lf", pct), Color(RatedColor(pct)));
        return Put(x, y, U("%"));
    }
    // "差:" and a difference in its colour, then the unit.
    int Difference(int x, int y, const QString &value, PaletteRole color, const QString &unit)
    {
        x = Put(x, y, U("差:"));
        x = Put(x, y, value, Color(color));
        return Put(x, y, unit);
    }

    // The target at x1, the rated percentage at x2 and the difference at x3, or right
    // after the percentage when that reaches past x3.
    void TargetRow(int y, const QString &target, double pct, const QString &gap, PaletteRole gapColor,
                   const QString &unit)
    {
        Put(m_l.x1, y, target);
        Rated(At(m_l.x2, y), y, pct);
        Difference(At(m_l.x3, y), y, gap, gapColor, unit);
    }

    // A range text at x1 and what follows it: at x2 and x3, or right after the range when
    // it reaches past x2 on a narrow panel.
    void RangeRow(int y, const QString &range, double pct, const QString &gap, PaletteRole gapColor,
                  const QString &unit, bool gapCoversLabel)
    {
        Put(m_l.x1, y, range);
        Rated(At(m_l.x2, y), y, pct);
        const int xd = At(m_l.x3, y);
        if (gapCoversLabel) {
            // The blanks before the number cover the label's cells.
            Put(xd, y, U("差:"));
            const int x = Put(xd, y, gap, Color(gapColor));
            Put(x, y, unit);
        } else {
            Difference(xd, y, gap, gapColor, unit);
        }
    }

    // The sentence towards a goal at x1: while it lies ahead, the sentence whose blanks
    // the remaining number fills in the fixed-pitch font; once reached, the cheer.
    void GoalRow(int y, bool ahead, const QString &lead, const QString &rest, const QString &number,
                 const QString &reached)
    {
        if (ahead) {
            Put(m_l.x1, y, lead + rest);
            Put(m_l.x1 + Width(lead), y, number, Color(kAboveTarget));
        } else {
            Put(m_l.x1, y, reached, Color(kAboveTarget));
        }
    }

    // A block without data: its picture for no data and its label greyed.
    void NoData(int block, int y, const QString &label)
    {
        Picture(block, false, y);
        Grey(m_l.x1, y, label);
    }

    // The picture of a block, with data or without, when the panel shows pictures; a
    // picture the store does not have is left out without a word (a painting never opens
    // a window).
    void Picture(int block, bool data, int y)
    {
        if (!m_l.pictures || m_measure)
            return;
        const QString character = MascotResourceName(m_h.mascot);
        const QImage image =
            ::Picture(QStringLiteral("IDB_%1_REPORT_%2%3").arg(character).arg(block).arg(data ? "" : "_2"));
        if (image.isNull())
            return;
        m_painter.drawImage(QRect(kIndent, y - 1, ReportLayout::kPictureSide, ReportLayout::kPictureSide), image);
    }

    void Rule(int y)
    {
        if (m_measure)
            return;
        // A fifth of a line high on paper.
        const int height = m_paper ? m_l.pitch / 5 : ReportLayout::kRuleHeight;
        FillBox(m_painter, m_indent, y, m_l.width - 4, y + height, Color(kThemeB));
    }

    QPainter &m_painter;
    const PanelData &m_data;
    const DiaryHeader &m_h;
    const AnalysisResult &m_a;
    const ReportLayout &m_l;
    PanelTextLog *m_log;
    QFontMetrics m_fm;
    bool m_paper;
    bool m_measure;
    int m_indent = kIndent;
    int m_widest = 0;
    std::map<int, int> m_rowEnds;  // by row: how far right its texts reach
    QColor m_normal, m_grey;
};

}  // namespace

void DrawReportPanel(QPainter &painter, const QRect &area, const PanelData &data, PanelTextLog *log)
{
    if (data.style == PanelStyle::Paper) {
        // The page's report: fixed places from the top left of the page, no frame (the
        // page draws the title).
        static const DiaryHeader kNoHeader;
        static const AnalysisResult kNoAnalysis;
        PanelData paper = data;
        if (!paper.header)
            paper.header = &kNoHeader;
        if (!paper.analysis)
            paper.analysis = &kNoAnalysis;
        painter.save();
        painter.translate(area.topLeft());
        painter.setBackgroundMode(Qt::TransparentMode);
        painter.setFont(panel::GothicFont(18, 36));
        const panel::Frame none(painter, QRect(), paper, QString(), nullptr);
        ReportPainter(painter, paper, none, PaperReportLayout(), log).Paint();
        painter.restore();
        return;
    }
    const panel::Frame frame(painter, area, data, U("R e p o r t"), log);
    if (!frame.Drawn())
        return;
    const QString zeros(52, QLatin1Char('0'));
    ReportLayout layout = ComputeReportLayout(frame.Width(), frame.Height(), data.ascent, [&](int f) {
        return QFontMetrics(panel::GothicFont(f, 2 * f)).horizontalAdvance(zeros);
    });
    // The weight trend takes a row of its own while the blocks keep a gap between them.
    if (!data.trendRate.isEmpty() && data.analysis && data.analysis->weight_avg > 0) {
        const ReportLayout withTrend = WithTrendRow(layout);
        if (withTrend.blockGap >= 2)
            layout = withTrend;
    }
    // A narrower font while the rows would run past the right edge.
    for (;;) {
        painter.setFont(panel::GothicFont(layout.fontWidth, 2 * layout.fontWidth));
        ReportPainter measure(painter, data, frame, layout, nullptr, ReportPainter::Mode::Measure);
        measure.Paint();
        if (measure.Widest() <= layout.width - ReportLayout::kRightMargin ||
            layout.fontWidth <= ReportLayout::kSmallestFontWidth)
            break;
        layout = NarrowedReportLayout(layout, layout.fontWidth - 1);
    }
    ReportPainter(painter, data, frame, layout, log).Paint();
}
