// The diary program: checks the system folder, opens the main frame and runs.

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QPointer>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>

#include "controls/message_owner.h"
#include "setup/install_ui.h"
#include "wellog/diary/diary_window.h"
#include "wellog/resources/pictures_renderer.h"
#include "wellog/resources/sounds_ui.h"
#include "wellog/shell/main_frame.h"
#include "wellog/shell/startup.h"
#include "wellog/shell/wellog_view.h"

namespace {

int g_signalPipe[2] = {-1, -1};

void OnTerminateSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_signalPipe[1], &byte, 1);
}

// A terminate, hang-up or interrupt signal closes the program like its own quit command,
// without the end dialog, so that the open diary is written.
void CatchTerminateSignals(QPointer<CMainFrame> frame)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [frame] {
        char byte = 0;
        [[maybe_unused]] const auto read = ::read(g_signalPipe[0], &byte, 1);
        if (frame)
            frame->CloseWithoutAsking();
        QApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = OnTerminateSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(signal, &action, nullptr);
}

}  // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("wellog"));
    QApplication::setOrganizationName(QStringLiteral("Fennelsoft Co.,Ltd."));
    QApplication::setDesktopFileName(QStringLiteral("wellog"));

    InitControls();
    RegisterProgramPictures();
    InstallSystemSoundPlayer();

    // Held until the program ends: a second program on the same system folder stops at once.
    SystemFolderLock lock;
    {
        MessageBoxOwner owner;
        // The first start on this account (or after the uninstallation) sets the system
        // folder up with the setup's own steps, then the program starts as usual.
        if (NeedsFirstSetup()) {
            const QString programs = QCoreApplication::applicationDirPath();
            if (!RunInstallWithDialogs(&owner, DefaultSourceFolder(programs), ProgramsBeside(programs), false))
                return 1;
        }
        if (!StartupCheck(&owner, &lock))
            return 1;
        RepairAtStart(&owner);
    }

    auto *frame = new CMainFrame;
    frame->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<CMainFrame> guard(frame);

    // The session ending (logout, shut-down) writes the diary before anything is asked.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app, [guard](QSessionManager &) {
        if (guard)
            guard->View()->Diary()->SaveDiary();
    });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, [guard] {
        if (guard)
            guard->View()->Diary()->SaveDiary();
    });
    CatchTerminateSignals(guard);

    // WELLOG_SCREENSHOT=FILE: once the diary window has painted and its title has settled,
    // the program saves a picture of itself there and ends (scripts/run --screenshot).
    const QString screenshot = qEnvironmentVariable("WELLOG_SCREENSHOT");
    if (!screenshot.isEmpty()) {
        QObject::connect(frame->View()->Diary(), &DiaryWindow::firstPainted, frame, [guard, screenshot] {
            QTimer::singleShot(2000, guard, [guard, screenshot] {
                QScreen *screen = guard->screen();
                const bool virtualDisplay = QGuiApplication::platformName() != QLatin1String("offscreen") && screen;
                const QPixmap picture = virtualDisplay ? screen->grabWindow(0) : guard->grab();
                const bool saved = picture.save(screenshot);
                std::fprintf(stderr, saved ? "Screenshot saved to %s\n" : "Could not save the screenshot to %s\n",
                             qPrintable(screenshot));
                guard->CloseWithoutAsking();
                QApplication::exit(saved ? 0 : 1);
            });
        });
    }
    frame->ShowWithStoredPlacement();
    const int result = app.exec();
    delete guard.data();
    return result;
}
