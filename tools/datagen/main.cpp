// Builds the installation's data folder from the data set: the program-level tables and
// lists at the top of the output folder and the sample user's files in its "user" folder.
// Built without the program's library, it writes the tables only; the program then builds
// the category lists itself when it starts.
//
//   wellog_datagen --data <data folder> --out <staging folder>

#include <cstdio>

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include "tools/datagen/staging_writer.h"
#if WELLOG_DATAGEN_WITH_CORE
#include "platform/settings.h"
#include "tools/datagen/sample_user.h"
#include "wellog/catalogues/catalogue_lists.h"
#endif

namespace {

int Fail(const std::vector<std::string> &problems)
{
    for (const std::string &problem : problems)
        std::fprintf(stderr, "wellog_datagen: %s\n", problem.c_str());
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int dataAt = int(args.indexOf(QStringLiteral("--data")));
    const int outAt = int(args.indexOf(QStringLiteral("--out")));
    if (dataAt < 0 || outAt < 0 || dataAt + 1 >= args.size() || outAt + 1 >= args.size()) {
        std::fprintf(stderr, "usage: wellog_datagen --data <data folder> --out <staging folder>\n");
        return 2;
    }
    const QString dataDir = args[dataAt + 1];
    const QString outDir = QDir(args[outAt + 1]).absolutePath();

    // The settings the library reads (the system folder above all) live in files of our
    // own, never in the settings of whoever runs the build.
    QTemporaryDir settings;
    if (!settings.isValid())
        return Fail({"cannot create a temporary folder for the settings"});
    qputenv("WELLOG_MACHINE_SETTINGS", settings.filePath(QStringLiteral("machine.ini")).toUtf8());
    qputenv("WELLOG_USER_SETTINGS", settings.filePath(QStringLiteral("user.ini")).toUtf8());
    qputenv("WELLOG_FREE_SETTINGS", settings.filePath(QStringLiteral("free.ini")).toUtf8());

    const StagingResult program = WriteProgramFiles(dataDir, outDir);
    if (!program.ok)
        return Fail(program.problems);
#if WELLOG_DATAGEN_WITH_CORE
    // The category lists come from the staged food catalogue, built the way the program
    // rebuilds them after the catalogue changed.
    SetSettingsValue(SettingsScope::Machine, "SystemDir", outDir.toStdString());
    if (!RebuildCategoryLists())
        return Fail({"the category lists cannot be built from the staged food catalogue"});
    const StagingResult user = WriteSampleUser(outDir, QDir(outDir).filePath(QStringLiteral("user")));
    if (!user.ok)
        return Fail(user.problems);
#endif
    return 0;
}
