// A second program for the lock test: takes the system folder's lock, says so on its
// output and holds it until its input closes (or it is killed).

#include <cstdio>

#include <QCoreApplication>

#include "wellog/shell/startup.h"

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    SystemFolderLock lock;
    const bool taken = lock.Take() == SystemFolderLock::Result::Taken;
    std::printf(taken ? "locked\n" : "not locked\n");
    std::fflush(stdout);
    char byte = 0;
    while (std::fread(&byte, 1, 1, stdin) == 1) {
    }
    return taken ? 0 : 1;
}
