// The event program of the diary. The diary starts it from the folder "event" of the
// system folder under the name of the event, and this program plays that event's scene:
//
//   <name> [--silent]                     the scene of the name the program was started as
//   wellog_event <name> [--silent]        the same by argument
//   ... --frame SECONDS --save FILE.png   draws one moment of the scene into a picture
//   wellog_event --names                  the names the program answers to, one a line
//
// --silent leaves the jingle out (the diary adds it while its sound effects are off).

#include <cstdio>
#include <optional>

#include <QApplication>
#include <QStringList>
#include <QTimer>

#include "controls/drawing.h"
#include "event/event_scene.h"
#include "event/event_window.h"
#include "event/jingle_player.h"

namespace {

bool HasArgument(int argc, char **argv, const char *wanted)
{
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], wanted) == 0)
            return true;
    return false;
}

int Usage()
{
    std::fprintf(stderr, "usage: wellog_event <name> [--silent] [--frame SECONDS --save FILE]\n"
                         "       wellog_event --names\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (HasArgument(argc, argv, "--names")) {
        for (const QString &name : EventProgramNames())
            std::printf("%s\n", qPrintable(name));
        return 0;
    }
    // A picture of one frame needs no screen.
    if (HasArgument(argc, argv, "--save") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterFontSubstitutions();

    QStringList args = app.arguments();
    const QString self = ProgramNameOf(args.takeFirst());
    bool silent = false;
    std::optional<double> frame;
    QString save;
    QStringList names;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (arg == QLatin1String("--silent")) {
            silent = true;
        } else if (arg == QLatin1String("--frame") && i + 1 < args.size()) {
            bool ok = false;
            frame = args[++i].toDouble(&ok);
            if (!ok)
                return Usage();
        } else if (arg == QLatin1String("--save") && i + 1 < args.size()) {
            save = args[++i];
        } else if (arg.startsWith(QLatin1String("--"))) {
            return Usage();
        } else {
            names << arg;
        }
    }
    // Started under an event's name, that name decides; otherwise the first argument.
    std::optional<EventScene> scene = SceneForName(self);
    if (!scene && !names.isEmpty())
        scene = SceneForName(names.first());
    if (!scene) {
        std::fprintf(stderr, "wellog_event: no event is called \"%s\"\n",
                     qPrintable(names.isEmpty() ? self : names.first()));
        return Usage();
    }

    if (!save.isEmpty()) {
        const QImage image = RenderEventFrame(*scene, QSize(kSceneWidth, kSceneHeight), frame.value_or(kSceneSeconds / 2));
        if (!image.save(save)) {
            std::fprintf(stderr, "wellog_event: cannot write %s\n", qPrintable(save));
            return 1;
        }
        return 0;
    }

    EventWindow window(*scene);
    JinglePlayer jingle;
    QObject::connect(&window, &EventWindow::Finished, &app, [&] {
        jingle.Stop();
        app.quit();
    });
    window.show();
    if (!silent)
        jingle.Play(SceneJingleTheme(*scene));
    // Whatever happens to the window, the program does not outlive its scene by much.
    QTimer::singleShot(int((kSceneSeconds + 3) * 1000), &app, &QCoreApplication::quit);
    return app.exec();
}
