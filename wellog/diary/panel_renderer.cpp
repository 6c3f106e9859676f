#include "wellog/diary/panel_renderer.h"

#include <map>
#include <tuple>

#include <QPainter>

#include "controls/drawing.h"
#include "wellog/diary/panel_geometry.h"

namespace panel {

QColor Entry(const QList<QColor> &palette, int index)
{
    if (index >= 0 && index < palette.size())
        return palette[index];
    return Qt::black;
}

void Text(QPainter &painter, PanelTextLog *log, int x, int y, const QString &text, const QColor &color)
{
    if (text.isEmpty())
        return;
    painter.setPen(color);
    DrawTextAt(painter, x, y, text);
    if (log)
        log->push_back({QPoint(x, y), text, color});
}

void DoubleText(QPainter &painter, PanelTextLog *log, int x, int y, const QString &text, const QColor &color)
{
    Text(painter, log, x, y, text, color);
    painter.setPen(color);
    DrawTextAt(painter, x + 1, y, text);
}

QFont GothicFont(int width, int height, bool bold)
{
    // Fonts are asked for at every painting; making one measures the face, so the few
    // sizes in use are kept.
    static std::map<std::tuple<int, int, bool>, QFont> cache;
    const auto key = std::make_tuple(width, height, bold);
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.emplace(key, MakeFont(width, height, GothicFace(), bold ? FontBold : 0)).first;
    return it->second;
}

void DrawFrameAndTitle(QPainter &painter, int v, int P, int ascent, const QString &title, const QList<QColor> &palette,
                       PanelTextLog *log)
{
    painter.fillRect(0, 0, v, P, QColor(192, 192, 192));
    PaintSunkenEdge(painter, QSize(v, P));
    FillBox(painter, 2, 2, v - 2, P - 2, Qt::white);
    const int t = PanelTitleWidth(ascent);
    const int T = 2 * t;
    static std::map<int, QFont> titleFonts;
    auto it = titleFonts.find(t);
    if (it == titleFonts.end())
        it = titleFonts.emplace(t, MakeFont(t, T, QStringLiteral("Arial"))).first;
    painter.setFont(it->second);
    Text(painter, log, 4, 3, title, Entry(palette, kNormalText));
    const QColor rule = Entry(palette, kThemeB);
    for (int y : {T - 2, T, T + 2})
        FillBox(painter, 4, y, v - 4, y + 1, rule);
}

Frame::Frame(QPainter &painter, const QRect &area, const PanelData &data, const QString &title, PanelTextLog *log)
    : m_painter(painter)
{
    static const DiaryHeader kNoHeader;
    static const AnalysisResult kNoAnalysis;
    m_header = data.header ? data.header : &kNoHeader;
    m_analysis = data.analysis ? data.analysis : &kNoAnalysis;
    if (area.width() < 8 || area.height() < 8)
        return;
    m_drawn = true;
    m_width = area.width();
    m_height = area.height();
    painter.save();
    painter.translate(area.topLeft());
    painter.setClipRect(0, 0, m_width, m_height);
    painter.setBackgroundMode(Qt::TransparentMode);
    DrawFrameAndTitle(painter, m_width, m_height, data.ascent, title, data.palette, log);
}

Frame::~Frame()
{
    if (m_drawn)
        m_painter.restore();
}

}  // namespace panel

void DrawAnalysisPanel(QPainter &painter, const QRect &area, ChartKind chartKind, const PanelData &data,
                       PanelTextLog *log)
{
    switch (chartKind) {
    case kChartRadar:
        DrawRadarChart(painter, area, data, log);
        break;
    case kChartBmi:
        DrawBmiChart(painter, area, data, log);
        break;
    default:
        DrawReportPanel(painter, area, data, log);
        break;
    }
}
