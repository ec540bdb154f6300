#include "qt_application.h"

#include <QApplication>

void winEnsureQtApplication() {
    if (QCoreApplication::instance()) return;
    // Without a display, draw off screen rather than fail.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY") &&
        !qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "orvantix";
    static char* argv[] = {name, nullptr};
    // Lives for the rest of the process, as the application object would.
    new QApplication(argc, argv);
}
