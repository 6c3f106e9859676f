/*
 * Paints the blog pictures off screen onto white canvases. The character picture has a fixed side
 * and finds its bitmap by a resource name built from mascot and goal step, while the charts are
 * laid out directly at the requested size. Both functions return the picture by value, and a null
 * image means that no chart was drawn.
 */
#include "wellog/output/blog_images_renderer.h"

#include <QPainter>

#include "controls/drawing.h"
#include "wellog/resources/pictures_renderer.h"

namespace {

QImage WhiteCanvas(int width, int height)
{
    // A new QImage holds undefined pixels, so the fill has to come before any painting.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

}  // namespace

QImage DrawBlogCharacter(int mascot, const BlogCharacterTexts &texts, const QColor &ink)
{
    QImage image = WhiteCanvas(kBlogCharacterSide, kBlogCharacterSide);
    QPainter painter(&image);
    // The step counts from 0 but the names count from 1: step 0 gives a name ending in _B_1_1.
    const QString name = QStringLiteral("IDB_%1_B_%2_1").arg(CharacterResourceName(mascot)).arg(texts.step + 1);
    const QImage character = ProgramPictureAt(name, 1.0);
    // Without a picture the canvas stays white and the texts are still drawn.
    if (!character.isNull())
        painter.drawImage(QPoint(0, 0), character);
    painter.setBackgroundMode(Qt::TransparentMode);
    const QFont gothic = MakeFont(8, 16, QStringLiteral("ＭＳ ゴシック"), FontBold);
    if (texts.progress) {
        painter.setFont(MakeFont(12, 24, QStringLiteral("Arial"), FontBold | FontItalic));
        DrawOutlinedText(painter, 5, 2, texts.period, ink, 2);
        DrawOutlinedText(painter, 5, 26, texts.weightLine, ink, 2);
        painter.setFont(gothic);
        DrawOutlinedText(painter, 5, 276, texts.leftLine, ink, 1);
    } else if (!texts.reachedLine.isEmpty()) {
        painter.setFont(gothic);
        DrawOutlinedText(painter, 5, 6, texts.reachedLine, ink, 1);
    }
    return image;
}

QImage DrawBlogChart(BlogImage which, int width, int height, const PanelData &panel, const GraphData &graph)
{
    // Refused before painting, since a QImage without area is null and a painter cannot work on
    // it.
    if (which == BlogImage::Character || width <= 0 || height <= 0)
        return {};
    QImage image = WhiteCanvas(width, height);
    QPainter painter(&image);
    const QRect area(0, 0, width, height);
    switch (which) {
    case BlogImage::LineGraph:
        DrawLineGraphs(painter, area, graph);
        break;
    case BlogImage::Radar:
        DrawRadarChart(painter, area, panel);
        break;
    default:
        DrawBmiChart(painter, area, panel);
        break;
    }
    return image;
}
