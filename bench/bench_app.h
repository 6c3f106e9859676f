#pragma once

#include <QByteArray>
#include <QtGlobal>

// The application a drawing or window benchmark runs in (App: QGuiApplication or
// QApplication), made once on Qt's offscreen platform unless the environment chose one.
template <typename App>
App &OffscreenApplication(const char *name)
{
    static int argc = 1;
    static QByteArray programName(name);
    static char *argv[] = {programName.data(), nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static App *app = new App(argc, argv);
    return *app;
}
