#include <algorithm>
#include <cstdlib>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "controls/drawing.h"
#include "controls/picture_store.h"
#include "wellog/coaching/evaluation.h"
#include "wellog/diary/panel_geometry.h"
#include "wellog/diary/panel_renderer.h"
#include "wellog/recording/body_metrics.h"

using panel::DoubleText;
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

// The report's drawing state: the layout, the body font and the colours.
class ReportPainter
{
public:
    ReportPainter(QPainter &painter, const PanelData &data, const ReportLayout &layout, PanelTextLog *log)
        : m_painter(painter), m_data(data), m_l(layout), m_log(log), m_fm(painter.font())
    {
        m_normal = Entry(data.palette, 32);
        m_grey = GetSystemColor(SystemColor::ButtonFace);
    }

    int Width(const QString &text) const { return m_fm.horizontalAdvance(text); }
    QColor Color(int entry) const { return Entry(m_data.palette, entry); }

    // Draws the text and returns the x where the next text starts.
    int Put(int x, int y, const QString &text, const QColor &color)
    {
        Text(m_painter, m_log, x, y, text, color);
        return x + Width(text);
    }
    int Put(int x, int y, const QString &text) { return Put(x, y, text, m_normal); }
    int Grey(int x, int y, const QString &text) { return Put(x, y, text, m_grey); }

    // "達成率:" and the rated percentage; returns the end of the texts.
    int Rated(int x, int y, double pct)
    {
        x = Put(x, y, U("達成率:"));
        x = Put(x, y, QString::asprintf("%3.0lf", pct), Color(RatedColor(pct)));
        return Put(x, y, U("%"));
    }
    // "差:" and a difference in its colour, then the unit.
    int Difference(int x, int y, const QString &value, int colorEntry, const QString &unit)
    {
        x = Put(x, y, U("差:"));
        x = Put(x, y, value, Color(colorEntry));
        return Put(x, y, unit);
    }

    // The picture of a block, when the panel shows pictures; a picture the store does not
    // have is left out without a word (a painting never opens a window).
    void Picture(const QString &name, int y)
    {
        if (!m_l.pictures)
            return;
        const QImage image = ::Picture(name);
        if (image.isNull())
            return;
        m_painter.drawImage(QRect(16, y - 1, 48, 48), image);
    }
    QString PictureName(int block, bool data) const
    {
        const QString character = MascotResourceName(m_data.header->mascot);
        return QStringLiteral("IDB_%1_REPORT_%2%3").arg(character).arg(block).arg(data ? "" : "_2");
    }

    void Rule(int y) { FillBox(m_painter, 16, y, m_l.v - 4, y + 2, Color(46)); }

    // A range text at x1 and what follows it: at x2 and x3, or right after the range when
    // it reaches past x2 on a narrow panel.
    void RangeRow(int y, const QString &range, double pct, const QString &gap, int gapColor, const QString &unit,
                  bool gapCoversLabel)
    {
        const int end = Put(m_l.x1, y, range);
        const bool narrow = end + 2 > m_l.x2;
        const int ratedEnd = Rated(narrow ? end + 2 : m_l.x2, y, pct);
        const int xd = narrow || ratedEnd + 2 > m_l.x3 ? ratedEnd + 2 : m_l.x3;
        if (gapCoversLabel) {
            // The blanks before the number cover the label's cells.
            Put(xd, y, U("差:"));
            const int x = Put(xd, y, gap, Color(gapColor));
            Put(x, y, unit);
        } else {
            Difference(xd, y, gap, gapColor, unit);
        }
    }

    QColor normal() const { return m_normal; }
    QColor grey() const { return m_grey; }

private:
    QPainter &m_painter;
    const PanelData &m_data;
    const ReportLayout &m_l;
    PanelTextLog *m_log;
    QFontMetrics m_fm;
    QColor m_normal, m_grey;
};

}  // namespace

void DrawReportPanel(QPainter &painter, const QRect &area, const PanelData &data, PanelTextLog *log)
{
    if (area.width() < 8 || area.height() < 8)
        return;
    static const DiaryHeader kNoHeader;
    static const AnalysisResult kNoAnalysis;
    PanelData d = data;
    if (!d.header)
        d.header = &kNoHeader;
    if (!d.analysis)
        d.analysis = &kNoAnalysis;
    const DiaryHeader &h = *d.header;
    const AnalysisResult &a = *d.analysis;
    const int v = area.width(), P = area.height();

    painter.save();
    painter.translate(area.topLeft());
    painter.setClipRect(0, 0, v, P);
    painter.setBackgroundMode(Qt::TransparentMode);
    panel::DrawFrameAndTitle(painter, v, P, d.ascent, U("R e p o r t"), d.palette, log);

    const QString zeros(52, QLatin1Char('0'));
    const ReportLayout L = ComputeReportLayout(v, P, d.ascent, [&](int f) {
        return QFontMetrics(panel::GothicFont(f, 2 * f)).horizontalAdvance(zeros);
    });
    painter.setFont(panel::GothicFont(L.f, 2 * L.f));
    ReportPainter r(painter, d, L, log);
    const int p = L.p;

    FillBox(painter, 5, L.top, 13, P - 2, r.Color(46));

    // Evaluation.
    const int y0 = L.top;
    if (a.grade > 0) {
        r.Put(16, 3 * L.T - 1, U("評　　価:") + VerdictText(a.grade - 1) + U(" ") + a.shortfall_text);
    } else if (h.item_meals || h.item_exercise || h.item_sleep) {
        r.Grey(16, y0, U("評　　価:-----"));
    } else {
        r.Grey(16, y0, U("評　　価:食事･運動･睡眠の記録が無いため評価できません"));
    }
    r.Rule(y0 + L.R);

    // Weight, with the progress from the start to the goal.
    int y = y0 + L.G;
    if (a.weight_avg > 0) {
        const int py = y - L.raise;
        if (h.diet_end_shown) {
            DoubleText(painter, log, 16, py, U("ダイエット期間終了"), r.Color(46));
        } else {
            const QString start = QString::asprintf("スタート:%.1lfkg(", h.start_weight) +
                                  ShortDate(h.start_year, h.start_month, h.start_day) + U(")");
            const QString arrow = U(" ＞ ");
            const QString current = QString::asprintf("現在:%.1lfkg", a.weight_avg);
            const QString goal = QString::asprintf("ゴール:%.1lfkg(", h.target_weight) +
                                 ShortDate(h.end_year, h.end_month, h.end_day) + U(")");
            const int w1 = r.Width(start), wA = r.Width(arrow), wN = r.Width(current);
            DoubleText(painter, log, 16, py, start, r.Color(43));
            for (int dx = 13; dx <= 20; ++dx)
                Text(painter, dx == 13 ? log : nullptr, w1 + dx, py, arrow, r.Color(46));
            DoubleText(painter, log, w1 + wA + 16, py, current, r.Color(49));
            for (int dx = 13; dx <= 20; ++dx)
                Text(painter, dx == 13 ? log : nullptr, w1 + wA + wN + dx, py, arrow, r.Color(46));
            DoubleText(painter, log, w1 + wN + 2 * wA + 16, py, goal, r.Color(44));
        }
        r.Picture(r.PictureName(1, true), y + p);
        r.Put(L.x1, y + p, QString::asprintf("体　　重:%5.1lfkg", a.weight_avg));
        r.Put(L.x2, y + p, QString::asprintf("ＢＭＩ:%3.1lf", a.bmi));
        r.Put(L.x3, y + p, U("判定:") + BmiClassName(a.bmi_class));
        r.RangeRow(y + 2 * p,
                   QString::asprintf("適正体重:%4.1lf～%4.1lfkg", a.ideal_weight_low, a.ideal_weight_high),
                   a.weight_fit_pct, QString::asprintf("%4.1lf", a.weight_gap_kg), RatedColor(a.weight_fit_pct),
                   U("kg"), false);
        if (h.target_weight > 0) {
            const double rest = a.weight_avg - h.target_weight;
            if (rest > 0) {
                const double X = GoalAchievement(a.weight_avg, h.start_weight, h.target_weight);
                const QString sentence =
                    QString::asprintf(X >= 0 ? "目標体重%5.1lfkg(達成率%3.0lf%%)まであと"
                                             : "目標体重%5.1lfkg(達成率%4.0lf%%)まであと",
                                      h.target_weight, X);
                r.Put(L.x1, y + 3 * p, sentence + U("     kgです p(^o^)q ﾌｧｲﾄｫ!"));
                // The number fills the five blanks of the sentence.
                r.Put(L.x1 + r.Width(sentence), y + 3 * p, QString::asprintf("%5.1lf", rest), r.Color(44));
            } else {
                r.Put(L.x1, y + 3 * p,
                      QString::asprintf("目標体重%5.1lfkgを達成しました！ (^o^)ﾉｼ ﾊﾞﾝｻﾞｰｲ!", h.target_weight),
                      r.Color(44));
            }
        }
    } else {
        r.Picture(r.PictureName(1, false), y);
        r.Grey(L.x1, y, U("体　　重:-----kg"));
    }
    int last = y + 3 * p;
    r.Rule(last + L.R);

    // Body fat.
    y = last + L.G;
    if (a.body_fat_avg > 0) {
        r.Picture(r.PictureName(2, true), y);
        r.Put(L.x1, y, QString::asprintf("体脂肪率:%4.1lf%%", a.body_fat_avg));
        r.Put(L.x2, y, QString::asprintf("脂肪量:%4.1lfkg", BodyFatMass(a.weight_avg, a.body_fat_avg)));
        r.RangeRow(y + p,
                   QString::asprintf("適正体脂:%4.1lf～%4.1lf%%", a.body_fat_std_low, a.body_fat_std_high),
                   a.body_fat_fit_pct, QString::asprintf("   %4.1lf", a.body_fat_gap), RatedColor(a.body_fat_fit_pct),
                   U("%"), true);
        if (h.target_body_fat > 0) {
            if (a.body_fat_vs_target > 0) {
                const QString sentence = QString::asprintf("目標体脂肪率%4.1lf%%まであと", h.target_body_fat);
                r.Put(L.x1, y + 2 * p, sentence + U("    %です p(^o^)q ﾌｧｲﾄｫ!"));
                r.Put(L.x1 + r.Width(sentence), y + 2 * p, QString::asprintf("%4.1lf", a.body_fat_vs_target),
                      r.Color(44));
            } else {
                r.Put(L.x1, y + 2 * p,
                      QString::asprintf("目標体脂肪率%4.1lf%%を達成しました！ (^o^)丿 ﾊﾞﾝｻﾞｰｲ!", h.target_body_fat),
                      r.Color(44));
            }
        }
    } else {
        r.Picture(r.PictureName(2, false), y);
        r.Grey(L.x1, y, U("体脂肪率:----%"));
    }
    last = y + 2 * p;
    r.Rule(last + L.R);

    // Intake.
    y = last + L.G;
    if (a.intake_avg > 0) {
        r.Picture(r.PictureName(3, true), y);
        r.Put(L.x1, y, QString::asprintf("摂取㌍  :%4ldkcal", long(a.intake_avg)));
        r.Put(L.x1, y + p,
              QString::asprintf("朝(%d%%):%4ld 昼(%d%%):%4ld 夕(%d%%):%4ld 間(%d%%):%4ld", a.breakfast_share,
                                long(a.kcal_breakfast_avg), a.lunch_share, long(a.kcal_lunch_avg), a.dinner_share,
                                long(a.kcal_dinner_avg), a.snack_share, long(a.kcal_snack_avg)));
        if (h.target_intake_kcal > 0) {
            r.Put(L.x1, y + 2 * p, QString::asprintf("所 要 量:%4dkcal", h.target_intake_kcal));
            const int end = r.Rated(L.x2, y + 2 * p, a.intake_pct);
            r.Difference(std::max(L.x3, end + 2), y + 2 * p, QString::asprintf("%5ld", long(a.intake_gap)),
                         a.intake_pct > 100 ? 44 : 43, U("kcal"));
        }
    } else {
        r.Picture(r.PictureName(3, false), y);
        r.Grey(L.x1, y, U("摂取㌍  :----kcal"));
    }
    last = y + 2 * p;
    r.Rule(last + L.R);

    // Exercise and steps.
    y = last + L.G;
    const QString stepsText = d.systemCheck2
                                  ? QString::asprintf("歩　数:%5ld歩(%ldkcal)", long(a.steps_avg), long(a.steps_kcal_avg))
                                  : QString::asprintf("歩　数:%5ld歩", long(a.steps_avg));
    auto stepsRow = [&](int yy) {
        r.Put(L.x1, yy, QString::asprintf("目標歩数:%5ld歩", long(h.target_steps)));
        const int end = r.Rated(L.x2, yy, a.steps_pct);
        r.Difference(std::max(L.x3, end + 2), yy, QString::asprintf("%5ld", long(a.steps_avg) - h.target_steps),
                     RatedColor(a.steps_pct), U("歩"));
    };
    if (a.exercise_total != 0) {
        r.Picture(r.PictureName(4, true), y);
        r.Put(L.x1, y, QString::asprintf("運動㌍  :%4ldkcal", long(a.exercise_total)));
        r.Put(L.x2, y, stepsText);
        int next = y + p;
        if (h.target_exercise_kcal > 0) {
            r.Put(L.x1, y + p, QString::asprintf("目標運動:%4dkcal", h.target_exercise_kcal));
            const int end = r.Rated(L.x2, y + p, a.exercise_pct);
            r.Difference(std::max(L.x3, end + 2), y + p, QString::asprintf("%5ld", long(a.exercise_gap)),
                         RatedColor(a.exercise_pct), U("kcal"));
            next = y + 2 * p;
        }
        if (h.target_steps != 0)
            stepsRow(next);
    } else if (h.target_steps != 0 && a.steps_avg != 0) {
        r.Picture(r.PictureName(4, true), y);
        r.Grey(L.x1, y, U("運動㌍  :----kcal"));
        r.Put(L.x2, y, stepsText);
        stepsRow(y + p);
    } else {
        r.Picture(r.PictureName(4, false), y);
        r.Grey(L.x1, y, U("運動㌍  :----kcal"));
    }
    last = y + 2 * p;
    r.Rule(last + L.R);

    // Calorie balance.
    y = last + L.G;
    const bool balance = a.intake_avg > 0 && a.weight_avg > 0;
    r.Put(16, y, U("カロリーバランス  摂取㌍ - (基礎代謝 + 生活消費㌍ + 運動消費㌍)"), balance ? r.normal() : r.grey());
    if (balance) {
        const int basal = BasalMetabolism(a.weight_avg, d.basalStandard);
        const double life = LifeActivityConsumption(basal, h.activity_level, a.exercise_min_avg, true);
        const int x = r.Put(16, y + p,
                            QString::asprintf("%ldkc - (%.0lfkc + %.0lfkc + %ldkc) = ", long(a.intake_avg),
                                              double(basal), life, long(a.exercise_total)));
        const int sum = CalorieBalance(a.intake_avg, basal, life, a.exercise_total);
        const int end = r.Put(x, y + p, QString::asprintf("%ld", long(sum)), r.Color(sum > 0 ? 44 : sum < 0 ? 43 : 32));
        r.Put(end, y + p, U("kcal"));
    }
    last = y + p;
    r.Rule(last + L.R);

    // Temperature, sleep and condition.
    y = last + L.G;
    if (a.temperature_avg != 0)
        r.Put(L.c1, y, QString::asprintf("体    温:%5.2lf℃", a.temperature_avg));
    else
        r.Grey(L.c1, y, U("体    温:----℃"));
    if (a.sleep_avg_min >= 1)
        r.Put(L.c2, y, QString::asprintf("睡  眠:%02u:%02u", unsigned(a.sleep_avg_min / 60), unsigned(a.sleep_avg_min % 60)));
    else
        r.Grey(L.c2, y, U("睡  眠:--:--"));
    if (a.condition_avg != 0)
        r.Put(L.c3, y, U("体  調:") + ConditionName(a.condition_avg));
    else
        r.Grey(L.c3, y, U("体  調:------"));
    if (a.sleep_avg_min > 0 && h.target_sleep_min > 0) {
        const int yy = y + p;
        r.Put(L.c1, yy,
              QString::asprintf("目標睡眠:%02u:%02u", unsigned(h.target_sleep_min / 60), unsigned(h.target_sleep_min % 60)));
        const int color = a.sleep_gap_min > 0 ? 44 : a.sleep_gap_min < 0 ? 43 : 32;
        int x = r.Put(L.c2, yy, U("達成率:"));
        x = r.Put(x, yy, QString::asprintf("%3.0lf", a.sleep_pct), r.Color(color));
        const int end = r.Put(x, yy, U("%"));
        const int xd = std::max(L.c3, end + 2);
        const int gap = std::abs(a.sleep_gap_min);
        r.Put(xd, yy, U("差:"));
        r.Put(xd, yy,
              QString::asprintf(a.sleep_gap_min < 0 ? "   -%02u:%02u" : "   %02u:%02u", unsigned(gap / 60),
                                unsigned(gap % 60)),
              r.Color(color));
    }
    painter.restore();
}
