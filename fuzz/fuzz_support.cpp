/*
 * Gives the fuzz targets a temporary system folder, a way to place input bytes there as a file,
 * and a check that aborts the process, which the fuzzer reports as a crash.
 */
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>

#include <QTemporaryDir>

#include "platform/files.h"
#include "platform/settings.h"

void EnsureFuzzSystemFolder()
{
    // One folder for the whole run, removed when the process ends.
    static QTemporaryDir root;
    // The static initializer runs once per process, so later calls keep the same folder.
    static const bool prepared = [] {
        qputenv("WELLOG_MACHINE_SETTINGS", root.filePath(QStringLiteral("machine.ini")).toUtf8());
        qputenv("WELLOG_USER_SETTINGS", root.filePath(QStringLiteral("user.ini")).toUtf8());
        SetRegistryValue("SystemDir", root.path().toStdString(), 0);
        return true;
    }();
    (void)prepared;
}

void WriteSystemFile(std::string_view name, const std::uint8_t *bytes, std::size_t size)
{
    // OF_CREATE empties an existing file, so nothing of a longer earlier input remains.
    const HFILE file = FileOpen(name, OF_CREATE);
    Require(file != HFILE_ERROR, "the fuzz system folder is writable");
    Require(FileWrite(file, name, bytes, long(size)) == long(size), "the whole input is written");
    FileClose(file, name);
}

void Require(bool holds, const char *what)
{
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}
