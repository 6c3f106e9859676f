/*
 * Hands the command line arguments, without the program name, to RunCtl and returns its status as
 * the exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include <QCoreApplication>

#include "cli/ctl_commands.h"

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return RunCtl(args, std::cout, std::cerr);
}
