/*
 * Turns program names into event scenes and paints a scene as it stands at a given second.
 * SceneForName picks the kind and character from a name, which ProgramNameOf can first cut out of
 * a path. DrawEventScene fits the stage into the target area, lets the scene's own function paint,
 * then lays the hint and the closing fade on top. RenderEventFrame runs the same drawing into an
 * image. No state is kept here between calls, so frames can be asked for in any order of time.
 */
#include "event/event_scene.h"

#include <algorithm>

#include <QFileInfo>

#include "event/scenes/scene_kit.h"
#include "event/scenes/scenes.h"
#include "wellog/coaching/evaluation.h"
#include "wellog/resources/art_kit_renderer.h"

namespace {

struct Named
{
    const char *name;
    SceneKind kind;
};

const Named kSeasons[] = {
    {"1", SceneKind::NewYear},       {"3", SceneKind::DollFestival}, {"5", SceneKind::ChildrensDay},
    {"7", SceneKind::StarFestival},  {"10", SceneKind::Autumn},      {"12", SceneKind::Christmas},
};

// Indices 0 to 3 go both to MascotResourceName and into a cast to Species, so the two must number
// the characters alike.
constexpr int kCharacters = 4;

} // namespace

std::optional<EventScene> SceneForName(const QString &name)
{
    QString bare = name;
    // The suffix matches in any case, but the rest must match exactly: "10.EXE" gives Autumn,
    // "WORST" gives nothing.
    if (bare.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        bare.chop(4);
    // Poco only fills the field here, since DrawEventScene passes the species on for Good alone.
    for (const Named &season : kSeasons)
        if (bare == QLatin1String(season.name))
            return EventScene{season.kind, Species::Poco};
    if (bare == QLatin1String("worst"))
        return EventScene{SceneKind::Worst, Species::Poco};
    for (int mascot = 0; mascot < kCharacters; ++mascot)
        if (bare == QStringLiteral("good_") + MascotResourceName(mascot))
            return EventScene{SceneKind::Good, static_cast<Species>(mascot)};
    return std::nullopt;
}

QString ProgramNameOf(const QString &path)
{
    QString name = QFileInfo(path).fileName();
    if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        name.chop(4);
    return name;
}

QStringList EventProgramNames()
{
    QStringList names;
    for (const Named &season : kSeasons)
        names << QLatin1String(season.name);
    for (int mascot = 0; mascot < kCharacters; ++mascot)
        names << QStringLiteral("good_") + MascotResourceName(mascot);
    names << QStringLiteral("worst");
    return names;
}

QString SceneTitle(const EventScene &scene)
{
    switch (scene.kind) {
    case SceneKind::NewYear:
        return QStringLiteral("お正月");
    case SceneKind::DollFestival:
        return QStringLiteral("ひなまつり");
    case SceneKind::ChildrensDay:
        return QStringLiteral("こどもの日");
    case SceneKind::StarFestival:
        return QStringLiteral("七夕");
    case SceneKind::Autumn:
        return QStringLiteral("スポーツの秋・お月見");
    case SceneKind::Christmas:
        return QStringLiteral("クリスマス");
    case SceneKind::Good:
        return QStringLiteral("やったね！");
    case SceneKind::Worst:
        return QStringLiteral("もう一度はじめよう");
    }
    return {};
}

QString SceneJingleTheme(const EventScene &scene)
{
    // Indexed by the numeric value of SceneKind, so the order must follow the enum and a new kind
    // needs its entry at the same place.
    static const char *const kThemes[] = {"newyear", "dolls", "children", "stars", "autumn", "christmas", "good", "worst"};
    return QLatin1String(kThemes[int(scene.kind)]);
}

void DrawEventScene(QPainter &p, const QRectF &r, const EventScene &scene, double seconds)
{
    const double t = std::clamp(seconds, 0.0, kSceneSeconds);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.fillRect(r, Qt::white);
    // The stage keeps its proportions, centred in the area.
    const double scale = std::min(r.width() / stage::kWidth, r.height() / stage::kHeight);
    // The offset is worked out in the caller's units, so it must come before the scaling. With an
    // area at the origin, twice the stage's width and equally high, scale is 1 and the stage
    // starts half its width in.
    p.translate(r.center().x() - stage::kWidth * scale / 2, r.center().y() - stage::kHeight * scale / 2);
    p.scale(scale, scale);
    // Set after the transform, so the rectangle is in stage units; it keeps scenes from painting
    // over the white margins.
    p.setClipRect(QRectF(0, 0, stage::kWidth, stage::kHeight));
    switch (scene.kind) {
    case SceneKind::NewYear:
        DrawNewYear(p, t);
        break;
    case SceneKind::DollFestival:
        DrawDollFestival(p, t);
        break;
    case SceneKind::ChildrensDay:
        DrawChildrensDay(p, t);
        break;
    case SceneKind::StarFestival:
        DrawStarFestival(p, t);
        break;
    case SceneKind::Autumn:
        DrawAutumn(p, t);
        break;
    case SceneKind::Christmas:
        DrawChristmas(p, t);
        break;
    case SceneKind::Good:
        DrawCelebration(p, t, scene.species);
        break;
    case SceneKind::Worst:
        DrawStartAgain(p, t);
        break;
    }
    // How to end it early, while the scene is young.
    const double hint = 1 - stage::Ramp(t, 4.0, 1.0);
    if (hint > 0) {
        p.setOpacity(hint * 0.85);
        p.setFont(art::Gothic(12));
        p.setPen(Qt::white);
        const QRectF corner(stage::kWidth - 236, 4, 230, 18);
        p.fillRect(corner.adjusted(-2, 0, 2, 0), QColor(0, 0, 0, 90));
        p.drawText(corner, Qt::AlignCenter, QStringLiteral("クリックかキーを押すと終わります"));
        // Painter opacity multiplies into later drawing, so a leftover value would weaken the fade
        // below.
        p.setOpacity(1);
    }
    // A soft fade to white at the end, so that the window does not vanish mid-move.
    const double fade = stage::Ramp(t, kSceneSeconds - 0.7, 0.7);
    // Painted last to cover scene and hint alike; a fade of 0.5 gives alpha 127.
    if (fade > 0)
        p.fillRect(QRectF(0, 0, stage::kWidth, stage::kHeight), QColor(255, 255, 255, int(fade * 255)));
    p.restore();
}

QImage RenderEventFrame(const EventScene &scene, QSize size, double seconds)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it is filled before painting.
    image.fill(Qt::white);
    QPainter p(&image);
    DrawEventScene(p, QRectF(QPointF(0, 0), QSizeF(size)), scene, seconds);
    // Ends painting before the image is returned, while the painter is still in scope.
    p.end();
    return image;
}
