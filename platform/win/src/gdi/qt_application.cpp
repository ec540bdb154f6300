#include "qt_application.h"

#include <QApplication>
#include <QThreadPool>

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
    // Qt's painting shares large fills out to the threads of its global
    // pool, which by default end on their own 30 s after their last task,
    // at any moment, also while the leak checker stops every thread at
    // exit (a thread ending then can make that check fail). Stopping them
    // at exit would not help: the pool's threads are detached, so they
    // would still be ending when the check begins. They wait for work
    // until the process ends instead.
    QThreadPool::globalInstance()->setExpiryTimeout(-1);
}
