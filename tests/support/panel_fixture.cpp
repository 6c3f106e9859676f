/*
 * Prepares input for the analysis panel and the line graphs and draws both off screen, so that
 * tests can examine pixels as well as texts. PanelDataFor joins a header, an analysis and a
 * palette; the two render functions pass such data to the drawing code together with a text log.
 * Find and InkBoxes then work on the logged texts.
 */
#include "support/panel_fixture.h"

#include <QFontMetrics>
#include <QPainter>

#include "support/diary_fixture.h"
#include "wellog/resources/palette.h"

DiaryHeader PanelHeader()
{
    DiaryHeader h = SampleHeader();
    h.age = 40;
    h.end_month = 6;
    h.end_day = 30;
    // 31 + 28 + 31 + 30 + 31 + 30 days from the sample header's 1 January, both ends counted.
    h.period_days = 181;
    return h;
}

PanelData PanelDataFor(const DiaryHeader &header, const AnalysisResult &analysis, const QList<QColor> &palette)
{
    PanelData d;
    // Only the addresses are kept, so header and analysis must outlive the returned data.
    d.header = &header;
    d.analysis = &analysis;
    d.palette = palette;
    d.ascent = 16;
    d.userOpen = true;
    d.dayCount = 7;
    d.lineSelected = true;
    d.basalStandard = 22.3;
    return d;
}

// A week of 65 kg against a plan from 70 to 60 kg, with every measure recorded.
AnalysisResult PanelWeek()
{
    AnalysisResult a;
    a.grade = 4;
    a.score = 90;
    a.weight_avg = 65.0;
    // 65 kg at the sample height of 170 cm: 65 / (1.7 * 1.7) = 22.49.
    a.bmi = 22.49;
    a.bmi_class = 1;
    a.ideal_weight_low = 57.85;
    a.ideal_weight_high = 69.33;
    a.weight_fit_pct = 100;
    a.body_fat_avg = 25.0;
    a.body_fat_std_low = 17;
    a.body_fat_std_high = 23;
    // Measured against the upper standard: 25 / 23 = 108.7 %, with a gap of 25 - 23 = 2.
    a.body_fat_fit_pct = 108.7;
    a.body_fat_gap = 2.0;
    a.body_fat_vs_target = 5.0;
    a.kcal_breakfast_avg = 400;
    a.kcal_lunch_avg = 600;
    a.kcal_dinner_avg = 900;
    a.kcal_snack_avg = 74;
    // The sum of the four meal averages, 400 + 600 + 900 + 74. Against the target of 2000 it gives
    // 98.7 % and a gap of -26.
    a.intake_avg = 1974;
    // Shares are cut, not rounded: 900 of 1974 is 45.6 % and stands as 45, so the four add up to
    // 98.
    a.breakfast_share = 20;
    a.lunch_share = 30;
    a.dinner_share = 45;
    a.snack_share = 3;
    a.intake_pct = 98.7;
    a.intake_gap = -26;
    a.exercise_total = 250;
    a.exercise_min_avg = 30;
    a.exercise_pct = 83.3;
    a.exercise_gap = -50;
    a.steps_avg = 9000;
    // Held at 100 although 9000 of 8000 steps is 112.5 %; the surplus shows only in the gap.
    a.steps_pct = 100;
    a.steps_gap = 1000;
    a.temperature_avg = 36.4;
    a.sleep_avg_min = 450;
    a.sleep_pct = 93.75;
    a.sleep_gap_min = -30;
    a.condition_avg = 2;
    a.condition_pct = 80;
    return a;
}

QList<QColor> DefaultPaletteColors()
{
    QList<QColor> colors;
    for (const PaletteColor &c : BuildPalette(kDefaultTheme))
        colors.append(QColor(c.r, c.g, c.b));
    return colors;
}

DayRecord PanelDay(const char *dateKey, double weight)
{
    DayRecord day;
    for (int i = 0; i < 8; ++i)
        day.date_key[i] = dateKey[i];
    day.weight = weight;
    return day;
}

const PanelText *Rendered::Find(const QString &needle) const
{
    for (const PanelText &text : texts) {
        if (text.text.contains(needle))
            return &text;
    }
    return nullptr;
}

std::vector<QRect> InkBoxes(const PanelText &text)
{
    std::vector<QRect> boxes;
    const QFontMetrics fm(text.font);
    const QString &s = text.text;
    for (int i = 0; i < s.size();) {
        if (s[i].isSpace()) {
            ++i;
            continue;
        }
        int j = i;
        while (j < s.size() && !s[j].isSpace())
            ++j;
        const QString run = s.mid(i, j - i);
        QRect ink = fm.tightBoundingRect(run);
        if (!ink.isEmpty()) {
            // The font's bounding box is relative to the baseline, while text.at is the top left
            // corner, hence the added ascent. The advance of everything before the run, blanks
            // included, gives its horizontal place.
            ink.translate(text.at.x() + fm.horizontalAdvance(s.left(i)), text.at.y() + fm.ascent());
            // One strike adds nothing; three widen the box by two pixels.
            ink.setRight(ink.right() + text.strikes - 1);
            boxes.push_back(ink);
        }
        i = j;
    }
    return boxes;
}

Rendered RenderPanel(ChartKind chartKind, const PanelData &data, QSize size)
{
    Rendered r;
    r.image = QImage(size, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels; without the fill, areas the panel leaves untouched
    // would vary between runs.
    r.image.fill(Qt::black);
    QPainter painter(&r.image);
    DrawAnalysisPanel(painter, QRect(QPoint(0, 0), size), chartKind, data, &r.texts);
    return r;
}

Rendered RenderGraphs(const GraphData &data, QSize size)
{
    Rendered r;
    r.image = QImage(size, QImage::Format_RGB32);
    r.image.fill(Qt::black);
    QPainter painter(&r.image);
    DrawLineGraphs(painter, QRect(QPoint(0, 0), size), data, &r.texts);
    return r;
}
