/*
 * Provides what the analysis panels share, which is logged text, cached fonts, the grey frame with
 * its ruled title and the choice of renderer by chart kind. A Frame saves the painter, then moves
 * and clips it to the area; its destructor restores it, so a panel counts coordinates from its own
 * top left corner for as long as its Frame lives. The font caches are static and keep their
 * entries until the program ends.
 */
#include "wellog/diary/panel_renderer.h"

#include <map>
#include <tuple>

#include <QPainter>

#include "controls/drawing.h"
#include "wellog/diary/panel_geometry.h"

namespace panel {

QColor Entry(const QList<QColor> &palette, int index)
{
    // An index outside the palette, negative ones included, gives black, so an empty palette still
    // draws.
    if (index >= 0 && index < palette.size())
        return palette[index];
    return Qt::black;
}

void Text(QPainter &painter, PanelTextLog *log, int x, int y, const QString &text, const QColor &color, int strikes)
{
    // An empty text leaves the pen as it was and gets no log entry.
    if (text.isEmpty())
        return;
    painter.setPen(color);
    for (int i = 0; i < strikes; ++i)
        DrawTextAt(painter, x + i, y, text);
    // One entry stands for all strikes; its point is that of the first strike, and its font is the
    // painter's at this moment.
    if (log)
        log->push_back({QPoint(x, y), text, color, painter.font(), strikes});
}

void DoubleText(QPainter &painter, PanelTextLog *log, int x, int y, const QString &text, const QColor &color)
{
    Text(painter, log, x, y, text, color, 2);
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
    // With t = 15, T is 30: the rules lie at 28, 30 and 32, and capitals plus descenders may take
    // 28 - 2 - 4 = 22 pixels.
    const int T = 2 * t;
    // The title sits between the top of the white and the first rule, its letters clear of
    // both: the largest font up to T high whose capitals and descenders fit the room.
    constexpr int kTop = 2, kClearance = 2;
    const int firstRule = T - 2;
    struct TitleFont
    {
        QFont font;
        int y = 0;  // of the text cell
    };
    // The font and its place follow from t alone, so t is enough as the key and the search below
    // runs once for each size.
    static std::map<int, TitleFont> titleFonts;
    auto it = titleFonts.find(t);
    if (it == titleFonts.end()) {
        TitleFont title;
        for (int height = T; height > 1; --height) {
            title.font = MakeFont(t * height / T, height, QStringLiteral("Arial"));
            const QFontMetrics fm(title.font);
            // Height 2 is taken even if it does not fit, so that the search still ends with a
            // place set.
            if (fm.capHeight() + fm.descent() <= firstRule - kTop - 2 * kClearance || height == 2) {
                // Puts the bottom of the descenders kClearance above the first rule; y may be
                // negative, since only the blank part above the capitals is lost.
                title.y = firstRule - kClearance - fm.descent() - fm.ascent();
                break;
            }
        }
        it = titleFonts.emplace(t, title).first;
    }
    painter.setFont(it->second.font);
    Text(painter, log, 4, it->second.y, title, Entry(palette, kNormalText));
    const QColor rule = Entry(palette, kThemeB);
    for (int y : {firstRule, T, T + 2})
        FillBox(painter, 4, y, v - 4, y + 1, rule);
}

Frame::Frame(QPainter &painter, const QRect &area, const PanelData &data, const QString &title, PanelTextLog *log)
    : m_painter(painter)
{
    // Static, because the frame keeps pointers to them; data handed in must likewise outlive the
    // frame.
    static const DiaryHeader kNoHeader;
    static const AnalysisResult kNoAnalysis;
    m_header = data.header ? data.header : &kNoHeader;
    m_analysis = data.analysis ? data.analysis : &kNoAnalysis;
    // Leaves before the save, so m_drawn stays false and the destructor restores nothing; Header()
    // and Analysis() can be used all the same.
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
