#include "support/panel_fixture.h"

#include <QPainter>

#include "support/diary_fixture.h"
#include "wellog/resources/palette.h"

DiaryHeader PanelHeader()
{
    DiaryHeader h = SampleHeader();
    h.age = 40;
    h.end_month = 6;
    h.end_day = 30;
    h.period_days = 181;
    return h;
}

PanelData PanelDataFor(const DiaryHeader &header, const AnalysisResult &analysis, const QList<QColor> &palette)
{
    PanelData d;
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

Rendered RenderPanel(ChartKind chartKind, const PanelData &data, QSize size)
{
    Rendered r;
    r.image = QImage(size, QImage::Format_RGB32);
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
