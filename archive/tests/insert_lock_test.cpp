// The retry schedule of row operations, the insertion lock on the system
// row and the wait window shown while another process holds it.
#include <cstdio>

#include "archive_fixture.h"
#include "commands.h"
#include "orvtest/orvtest.h"
#include "record_lock.h"

namespace {

// Checks how row operations retry on a busy lock, then plays two processes against each other over
// the insertion lock. The fixture opens an archive shared and stands on the first system row; a
// helper process takes the lock there and keeps it until a release file appears. As acquiring the
// lock blocks the test, whatever has to happen during the wait is set up beforehand as a timer,
// which the wait's own message loop runs.
TEST(RetrySchedule, ALockThatStaysIsTriedFiveTimesWithinTheGivenTime) {
    struct Case {
        int succeedAt;  // the attempt that works; 0: none
        int attempts, result;
    };
    for (const Case c : {Case{0, 5, 3260}, Case{1, 1, 0}, Case{3, 3, 0}}) {
        int attempts = 0;
        const DWORD start = GetTickCount();
        // The counter is raised before it is compared, so succeedAt 0 never matches and each try
        // returns 3260; with 3, two tries fail and the third returns 0.
        const int result = arcRetryAtRandomMoments([&] { return ++attempts == c.succeedAt ? 0 : 3260; }, 300);
        const DWORD took = GetTickCount() - start;
        EXPECT_EQ(attempts, c.attempts) << c.succeedAt;
        EXPECT_EQ(result, c.result) << c.succeedAt;
        if (c.succeedAt == 0) EXPECT_GE(took, 300u) << "the last try waits for the whole time";
    }
}

TEST(RetrySchedule, BusyErrorsAreKnownWithTheirHighBits) {
    // 0x10000 | 3260 is 68796; it counts as busy because its low 16 bits are still 3260. The low
    // word of -1 is 65535, which is not a busy code.
    for (const int busy : {3260, 3218, 0x10000 | 3260}) EXPECT_TRUE(arcIsLockBusy(busy)) << busy;
    for (const int other : {0, 3021, 3197, -1}) EXPECT_FALSE(arcIsLockBusy(other)) << other;
}

class InsertLock : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        file = createArchive("Lock");
        // Shared, so that another process can open it too.
        arcCloseAllArchives();
        ASSERT_EQ(runCommand(&arcCmdOpenArchive, {file, 0L}), 1);
        release = folder("release");
        // The lock is taken on the current row, so the recordset has to stand on one first.
        ASSERT_EQ(dbMoveFirst(sys()), 0);
    }
    void TearDown() override {
        if (locker) {
            // The file comes before pclose, which waits for the helper to end, and the helper
            // holds on until the file exists. Where a test has already written it, writing it
            // again changes nothing.
            orvtest::writeFile(release, "");
            pclose(locker);
        }
        ArchiveTest::TearDown();
    }
    static HDBRECORDSET sys() { return active().Sys(); }
    // Another process takes the insertion lock and holds it until the
    // release file exists.
    void lockInOtherProcess() {
        locker =
            popen(((orvtest::binDir() / "archive_helper").string() + " lock " + file + " 0 " + release).c_str(), "r");
        char line[64] = {};
        // fgets blocks until the helper reports, so the lock is held elsewhere once this returns.
        // A failed ASSERT leaves only this function; the calling test runs on.
        ASSERT_TRUE(fgets(line, sizeof line, locker));
        ASSERT_STREQ(line, "edit 0\n");
    }
    static int editMode() {
        // Starts at -1, so a failed query cannot pass for DB_EDITNONE.
        int mode = -1;
        EXPECT_EQ(dbGetEditMode(sys(), &mode), 0);
        return mode;
    }
    // Runs action once, from the message loop of the wait, after ms.
    static void after(UINT ms, void (*action)()) {
        pending = action;
        // A timer without a window reaches its callback through DispatchMessage, so nothing runs
        // unless this thread pumps messages. The callback gets no context pointer, hence the
        // static pending, which holds one action at a time. The timer is killed first, so an
        // action that pumps messages itself is not started again.
        SetTimer(nullptr, 0, ms, [](HWND, UINT, UINT_PTR id, DWORD) {
            KillTimer(nullptr, id);
            pending();
        });
    }
    // The wait window, told from the status window of the same caption
    // (which earlier tests may leave behind) by its Cancel button.
    static HWND waitWindow() {
        for (HWND w = FindWindowEx(nullptr, nullptr, nullptr, "Image Database"); w;
             w = FindWindowEx(nullptr, w, nullptr, "Image Database"))
            if (GetDlgItem(w, IDCANCEL)) return w;
        return nullptr;
    }
    static inline void (*pending)() = nullptr;
    static inline DWORD cancelledAt = 0;
    std::string file, release;
    FILE* locker = nullptr;
};

TEST_F(InsertLock, AFreeLockIsTakenHeldAndGivenBack) {
    EXPECT_EQ(arcProbeRecordLock(sys(), FALSE), 0);
    EXPECT_EQ(editMode(), DB_EDITNONE) << "a probe without keep leaves no edit";
    ASSERT_EQ(arcAcquireInsertLock(sys()), 0);
    EXPECT_EQ(editMode(), DB_EDITINPROGRESS);
    EXPECT_EQ(arcReleaseInsertLock(sys()), 0);
    EXPECT_EQ(editMode(), DB_EDITNONE);
    EXPECT_EQ(arcReleaseInsertLock(sys()), 0) << "giving back a lock not held";
}

TEST_F(InsertLock, ALockAnotherProcessHoldsIsBusy) {
    lockInOtherProcess();
    EXPECT_EQ(arcProbeRecordLock(sys(), TRUE), 1);
    // The result may carry high bits, so only the low word is compared.
    EXPECT_EQ(arcLockedRecordOp(sys(), kRecordEdit, 50) & 0xFFFF, 3260);
}

TEST_F(InsertLock, ALockFreedByTheOtherProcessLetsTheInsertionGoOn) {
    lockInOtherProcess();
    // Static, because after() takes a plain function pointer and its lambda can capture nothing;
    // both are set again below, since statics outlive a repeated run.
    static std::string releaseFile;
    static bool windowShown;
    releaseFile = release;
    windowShown = false;
    after(300, [] {
        const HWND window = waitWindow();
        windowShown = window && IsWindowVisible(window);
        orvtest::writeFile(releaseFile, "");
    });
    ASSERT_EQ(arcAcquireInsertLock(sys()), 0);
    EXPECT_TRUE(windowShown);
    EXPECT_FALSE(waitWindow()) << "closed again";
    EXPECT_EQ(editMode(), DB_EDITINPROGRESS);
    EXPECT_EQ(arcReleaseInsertLock(sys()), 0);
}

TEST_F(InsertLock, CancelInTheWaitWindowGivesUpAtOnce) {
    lockInOtherProcess();
    after(200, [] {
        const HWND window = waitWindow();
        ASSERT_TRUE(window);
        EXPECT_EQ(GetFocus(), GetDlgItem(window, IDCANCEL));
        arctest::render(window, "lock_wait");
        // Taken after the rendering, so the 100 ms limit covers only the click and the way out of
        // the wait.
        cancelledAt = GetTickCount();
        SendMessage(GetDlgItem(window, IDCANCEL), BM_CLICK, 0, 0);
    });
    EXPECT_EQ(arcAcquireInsertLock(sys()), -1);
    EXPECT_LT(GetTickCount() - cancelledAt, 100u);
    EXPECT_FALSE(waitWindow());
    EXPECT_EQ(editMode(), DB_EDITNONE);
}

TEST_F(InsertLock, TheProgramEndingWhileItWaitsGivesUpAndKeepsTheQuit) {
    lockInOtherProcess();
    after(200, [] { PostQuitMessage(3); });
    EXPECT_EQ(arcAcquireInsertLock(sys()), -1);
    EXPECT_FALSE(waitWindow());
    MSG message{};
    // The wait has to leave WM_QUIT with its exit code for the program's outer loop. Removing it
    // here also keeps it from ending a message loop in a later test.
    ASSERT_TRUE(PeekMessage(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 3u);
}

}  // namespace
