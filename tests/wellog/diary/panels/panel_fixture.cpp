/*
 * Supplies fixed diary data to the panel tests and paints a panel or the line graphs offscreen.
 * Each render returns the image together with the list of drawn texts, so a test can check pixels
 * as well as wording, position and colour.
 */
#include "panel_fixture.h"

#include <QPainter>

#include "wellog/diary/palette.h"

DiaryHeader PanelHeader()
{
    DiaryHeader h;
    h.age = 40;
    h.sex = 0;
    h.height_cm = 170.0;
    h.activity_level = 1;
    h.item_body_fat = h.item_temperature = h.item_condition = h.item_sleep = h.item_steps = h.item_meals =
        h.item_exercise = 1;
    h.start_year = 2026;
    h.start_month = 1;
    h.start_day = 1;
    h.end_year = 2026;
    h.end_month = 6;
    h.end_day = 30;
    // Both ends count: 31 + 28 + 31 + 30 + 31 + 30. It is not derived from the dates above, so
    // change them together.
    h.period_days = 181;
    h.start_weight = 70.0;
    h.target_weight = 60.0;
    h.target_body_fat = 20.0;
    h.target_intake_kcal = 2000;
    h.target_exercise_kcal = 300;
    h.target_sleep_min = 480;
    h.target_steps = 8000;
    return h;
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
    // Copies exactly eight characters and no terminator; dateKey must hold at least that many, as
    // "20260410" does.
    for (int i = 0; i < 8; ++i)
        day.date_key[i] = dateKey[i];
    day.weight = weight;
    return day;
}

const PanelText *Rendered::Find(const QString &needle) const
{
    // The first match in list order wins. The pointer leads into texts, so it must not outlive
    // this Rendered.
    for (const PanelText &text : texts) {
        if (text.text.contains(needle))
            return &text;
    }
    return nullptr;
}

Rendered RenderPanel(int chartKind, const PanelData &data, QSize size)
{
    Rendered r;
    r.image = QImage(size, QImage::Format_RGB32);
    // A new QImage has undefined pixels; filling it keeps pixel comparisons between two renders
    // repeatable.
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
