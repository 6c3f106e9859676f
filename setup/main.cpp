// wellog-setup: installs the diary's system folder for this account, upgrades it, or with
// "--uninst" ("/uninst") removes it.
//
//   wellog-setup                       the installation with its windows
//   wellog-setup --yes [--folder DIR]  the same without windows, every question answered yes
//   wellog-setup --uninst [--yes]      the uninstallation
//   --source DIR                       the release's data set (default: beside the program)
//   --no-shortcuts                     no desktop entries (a build tree's own runs)

#include <cstdio>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include "controls/message_owner.h"
#include "platform/files.h"
#include "setup/install_steps.h"
#include "setup/install_ui.h"
#include "setup/uninstall_steps.h"

namespace {

// The owner of a run without windows: messages go to the terminal, questions are answered yes.
class ConsoleOwner : public Owner
{
public:
    MsgResult ShowMessage(const Message &message) override
    {
        const bool question = message.buttons != MsgButtons::Ok;
        if (!question)
            std::fprintf(stderr, "%s: %s\n", message.caption.c_str(), message.text.c_str());
        return message.buttons == MsgButtons::YesNo || message.buttons == MsgButtons::YesNoCancel ? MsgResult::Yes
                                                                                                    : MsgResult::Ok;
    }
};

void Usage()
{
    std::fprintf(stderr, "usage: wellog-setup [--yes] [--folder DIR] [--source DIR] [--no-shortcuts]\n"
                         "       wellog-setup --uninst [--yes]\n");
}

}  // namespace

int main(int argc, char *argv[])
{
    bool uninstall = false;
    bool quiet = false;
    QuietOptions options;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--uninst") || arg == QLatin1String("/uninst")) {
            uninstall = true;
        } else if (arg == QLatin1String("--yes")) {
            quiet = true;
        } else if (arg == QLatin1String("--no-shortcuts")) {
            options.shortcuts = false;
        } else if ((arg == QLatin1String("--folder") || arg == QLatin1String("--source")) && i + 1 < argc) {
            (arg == QLatin1String("--folder") ? options.folder : options.source) = QString::fromLocal8Bit(argv[++i]);
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            Usage();
            return 0;
        } else {
            Usage();
            return 2;
        }
    }

    if (quiet) {
        QCoreApplication app(argc, argv);
        ConsoleOwner owner;
        if (uninstall)
            return Uninstall(&owner) == UninstallOutcome::Done ? 0 : 1;
        if (options.source.isEmpty())
            options.source = DefaultSourceFolder(QCoreApplication::applicationDirPath());
        if (!InstallQuietly(&owner, options, ProgramsBeside(QCoreApplication::applicationDirPath())))
            return 1;
        std::printf("Installed the system folder %s\n", qPrintable(SystemDir()));
        return 0;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("wellog-setup"));
    QApplication::setDesktopFileName(QStringLiteral("wellog"));
    InitControls();
    MessageBoxOwner owner;
    if (uninstall) {
        // The backup goes into a folder of its own inside the folder the user picks.
        const auto choose = [](const QString &proposed) {
            const QFileInfo info(proposed);
            const QString parent = QFileDialog::getExistingDirectory(
                nullptr, QStringLiteral("バックアップ先フォルダを選択してください。"), info.absolutePath());
            return parent.isEmpty() ? QString() : QDir(parent).filePath(info.fileName());
        };
        return Uninstall(&owner, choose) == UninstallOutcome::Done ? 0 : 1;
    }
    if (options.source.isEmpty())
        options.source = DefaultSourceFolder(QCoreApplication::applicationDirPath());
    const bool done = RunInstallWithDialogs(&owner, options.source, ProgramsBeside(QCoreApplication::applicationDirPath()), true);
    return done ? 0 : 1;
}
