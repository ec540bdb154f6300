// Qt's painting shares large fills out to the threads of its global pool;
// they wait for work until the process ends rather than end on their own
// at any moment, also while the leak checker stops every thread at exit
// (a thread ending then can make that check fail).
#include <QThreadPool>

#include "gdi_fixture.h"

namespace {

TEST(GdiWorkerThreads, WaitForWorkUntilTheProcessEnds) {
    // Drawing makes the application object, and the pool is set up with it.
    gditest::Canvas canvas(1, 1);
    EXPECT_LT(QThreadPool::globalInstance()->expiryTimeout(), 0);
}

}  // namespace
