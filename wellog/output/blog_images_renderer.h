#pragma once

#include <QColor>
#include <QImage>

#include "wellog/diary/panel_renderer.h"
#include "wellog/output/blog_images.h"

// The pictures of the blog images, drawn off screen by the renderers of the screen.

// The side of the character picture; it is scaled to the chosen size afterwards.
constexpr int kBlogCharacterSide = 300;

// The character of a mascot (0..3) at the goal step of the texts, with the texts outlined
// in white over it in ink: 300 x 300.
QImage DrawBlogCharacter(int mascot, const BlogCharacterTexts &texts, const QColor &ink);

// A chart drawn directly at width x height: the line graphs from graph, the radar or the
// BMI chart from panel. Null for the character.
QImage DrawBlogChart(BlogImage image, int width, int height, const PanelData &panel, const GraphData &graph);
