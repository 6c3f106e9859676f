// Writes the program's sound effects into a folder (the staging folder's "sound").
//
//   wellog_soundgen --out <folder>

#include <cstdio>

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>

#include "tools/soundgen/jingles.h"

// Renders each jingle at 22050 samples a second and saves it as a WAV file in the folder named
// after "--out", which is created with its parents if need be. Exit code 2 means the folder
// argument is absent, 1 that the folder or a file could not be written. The first failure ends the
// run, and files committed before it stay.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int outAt = int(args.indexOf(QStringLiteral("--out")));
    if (outAt < 0 || outAt + 1 >= args.size()) {
        std::fprintf(stderr, "usage: wellog_soundgen --out <folder>\n");
        return 2;
    }
    const QDir out(args[outAt + 1]);
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "wellog_soundgen: cannot create %s\n", qPrintable(out.path()));
        return 1;
    }
    for (const Jingle &jingle : Jingles()) {
        QSaveFile file(out.filePath(jingle.file));
        if (!file.open(QIODevice::WriteOnly) || file.write(WavFile(RenderJingle(jingle, kSoundRate), kSoundRate)) < 0 ||
            !file.commit()) {
            std::fprintf(stderr, "wellog_soundgen: cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    return 0;
}
