#pragma once

#include <optional>

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

#include "wellog/resources/character_renderer.h"

// The scenes of the event program. The diary starts the program under one name per
// event ("1", "3", "5", "7", "10", "12", "good_POCO" .. "good_USAGI", "worst"); the name
// picks the scene, a short animation with the mascots that ends by itself.

enum class SceneKind { NewYear, DollFestival, ChildrensDay, StarFestival, Autumn, Christmas, Good, Worst };

struct EventScene
{
    SceneKind kind = SceneKind::NewYear;
    Species species = Species::Poco; // the user's character for "good_"
    bool operator==(const EventScene &) const = default;
};

// How long every scene plays, in seconds; the program ends after it.
constexpr double kSceneSeconds = 10.0;
// The size the scenes are laid out at; a window of another size scales them.
constexpr int kSceneWidth = 640;
constexpr int kSceneHeight = 480;

// The scene of a program name ("12", "good_KUMA", "worst"; a trailing ".exe" is
// ignored, letter case matters as the names are written); none for an unknown name.
std::optional<EventScene> SceneForName(const QString &name);

// The name a program was started under: the file name of its path without ".exe".
QString ProgramNameOf(const QString &path);

// Every name the program answers to, in the order of the year.
QStringList EventProgramNames();

// The window title and the theme of the scene's jingle.
QString SceneTitle(const EventScene &scene);
QString SceneJingleTheme(const EventScene &scene);

// Draws the scene at a moment (seconds from its start) into r.
void DrawEventScene(QPainter &p, const QRectF &r, const EventScene &scene, double seconds);

// One frame of the scene as a picture.
QImage RenderEventFrame(const EventScene &scene, QSize size, double seconds);
