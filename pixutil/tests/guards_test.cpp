// Scope guards give back exactly the state they found, nested or not, and
// whatever changed in between.
#include <gtest/gtest.h>
#include <kpx/monitors.h>
#include <kpx/overlays.h>
#include <kpx/views.h>
#include <pixutil/guards.h>
#include <zylbase/file_types.h>
#include <zylbase/image_events.h>
#include <zylbase/status.h>
#include <zylutil/messages.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "delay_time.h"
#include "engine_monitor.h"

namespace {

// One piece of state a guard keeps: its setter answers the previous value.
struct Setting {
    const char* name;
    DWORD (*set)(DWORD value);
    DWORD quiet;  // the value while the guard lives
    DWORD other;  // a start value besides the usual one

    // There is no separate getter, so the value is read by writing: the first set() answers the
    // old value, the second puts it back. Between the two calls the state really is `quiet`.
    DWORD current() const {
        const DWORD value = set(quiet);
        set(value);
        return value;
    }
};

struct GuardCase {
    const char* name;
    // shared_ptr<void> hides the guard's type but keeps the deleter make_shared chose, so dropping
    // the last pointer still runs the right guard's destructor.
    std::function<std::shared_ptr<void>()> make;
    std::vector<Setting> settings;
};

std::vector<GuardCase> guardCases() {
    // The lambdas capture nothing, which lets them convert to the plain function pointer in
    // Setting.
    const Setting fileMenu{"file menu", [](DWORD v) { return DWORD(menuEnableFileMenu(BOOL(v))); }, FALSE, TRUE};
    const Setting invalidNames{"invalid file names",
                               [](DWORD v) { return DWORD(imgSetInvalidFileNameMode(BOOL(v))); }, TRUE, FALSE};
    const Setting dialogFolders{"dialog folders", [](DWORD v) { return DWORD(sysDisableSetDlgDir(BOOL(v))); }, TRUE,
                                FALSE};
    const Setting statusText{"status text", [](DWORD v) { return DWORD(statusEnable(BOOL(v))); }, FALSE, TRUE};
    const Setting progress{"progress", [](DWORD v) { return DWORD(statusEnableProgress(BOOL(v))); }, FALSE, TRUE};
    const Setting warnings{"warnings", [](DWORD v) { return DWORD(utlEnableWarnings(BOOL(v))); }, FALSE, TRUE};
    // This value is a number rather than a BOOL. Starting from 5, the `^ 1` in the test below
    // makes it 4, so a guard that kept only zero or nonzero would be noticed.
    const Setting planes{"overlay planes", [](DWORD v) { return DWORD(ovlShowPlane(int(v))); }, 0, 0x0005};
    return {
        {"silent image IO", [] { return std::make_shared<CBmpxSilentImageIO>(); },
         {fileMenu, invalidNames, dialogFolders}},
        {"silent status bar", [] { return std::make_shared<CBmpxSilentStatusBar>(); }, {statusText, progress}},
        {"silent message box", [] { return std::make_shared<CBmpxSilentMessageBox>(); }, {warnings}},
        {"hidden overlay", [] { return std::make_shared<CBmpxHideOverlay>(); }, {planes}},
    };
}

// Values come in the order of the settings, so the result compares directly with the quiet, usual
// and others vectors of the test.
std::vector<DWORD> currentValues(const std::vector<Setting>& settings) {
    std::vector<DWORD> values;
    for (const Setting& s : settings) values.push_back(s.current());
    return values;
}

TEST(Guards, EachRestoresExactlyWhatItFoundAlsoNested) {
    for (const GuardCase& c : guardCases()) {
        SCOPED_TRACE(c.name);
        // Three lists parallel to c.settings: index i means the same setting in each of them.
        std::vector<DWORD> quiet, usual, others;
        for (const Setting& s : c.settings) {
            quiet.push_back(s.quiet);
            // Read before the first guard of the case exists, because the end of the loop puts
            // these values back.
            usual.push_back(s.current());
            others.push_back(s.other);
        }
        // From the usual state and from one where each value differs from
        // both the usual and the quiet one where it can.
        for (const std::vector<DWORD>& start : {usual, others}) {
            for (size_t i = 0; i < c.settings.size(); ++i) c.settings[i].set(start[i]);
            {
                // The guard lives in a block of its own, so that its destructor has run when the
                // start values are checked below.
                auto outer = c.make();
                EXPECT_EQ(currentValues(c.settings), quiet);
                {
                    // This guard is made while the state is already quiet, so quiet is what it has
                    // to save and give back.
                    auto inner = c.make();
                    EXPECT_EQ(currentValues(c.settings), quiet);
                }
                EXPECT_EQ(currentValues(c.settings), quiet) << "the inner guard found the quiet state";
                // Someone changes the state while the guard lives: an inner
                // guard then gives that back, the outer one the start.
                for (size_t i = 0; i < c.settings.size(); ++i) c.settings[i].set(start[i] ^ 1);
                {
                    // The state now differs from what the outer guard saved. Each guard therefore
                    // needs its own saved values; one shared between them would fail here.
                    auto inner = c.make();
                    EXPECT_EQ(currentValues(c.settings), quiet);
                }
                // Flipping the lowest bit turns FALSE into TRUE and 5 into 4, so the expected
                // value differs from the start for each setting.
                for (size_t i = 0; i < c.settings.size(); ++i)
                    EXPECT_EQ(c.settings[i].current(), start[i] ^ 1) << c.settings[i].name;
            }
            // Just before the outer guard ended the values were start ^ 1, so equality here shows
            // that it wrote its saved values back.
            EXPECT_EQ(currentValues(c.settings), start);
        }
        // The last round began from `others`, and the guard restored that. Without this loop those
        // values would leak into later cases and tests.
        for (size_t i = 0; i < c.settings.size(); ++i) c.settings[i].set(usual[i]);
    }
}

class MonitorLayout : public ::testing::Test {
protected:
    // Closing the monitor before and after each test gives each one a start without a monitor,
    // which the test without a monitor relies on.
    void SetUp() override { pixtest::closeEngineMonitor(); }
    void TearDown() override { pixtest::closeEngineMonitor(); }

    static std::vector<WORD> images() {
        // The first call passes no array and only asks for the count; the second fills a list of
        // that size.
        std::vector<WORD> list(size_t(monGetImageList(1, nullptr, 0)));
        monGetImageList(1, list.data(), int(list.size()));
        return list;
    }
    static std::pair<int, int> grid() {
        // The zeros matter: if monGetGrid writes nothing, the result is {0, 0}, the answer
        // expected without a monitor.
        int columns = 0, rows = 0;
        monGetGrid(1, &columns, &rows);
        return {columns, rows};
    }
};

TEST_F(MonitorLayout, TheGridItsImagesZoomsAndFocusComeBack) {
    ASSERT_TRUE(monSetGrid(1, 2, 1));
    ASSERT_TRUE(viewSetImage(1, 5));
    ASSERT_TRUE(viewSetImage(2, 6));
    ASSERT_TRUE(viewSetZoom(2, 2.0));
    ASSERT_TRUE(viewSetFocus(2));
    {
        // The outer guard saves a 2 x 1 grid with images 5 and 6, zoom 2.0 in view 2 and the focus
        // on view 2.
        const CBmpxSaveMonLayout outer;
        ASSERT_TRUE(monSetGrid(1, 3, 2));
        ASSERT_TRUE(viewSetImage(1, 9));
        {
            // The inner guard saves the 3 x 2 grid with image 9 in view 1, and must bring back
            // that state, not the outer one's.
            const CBmpxSaveMonLayout inner;
            ASSERT_TRUE(monSetGrid(1, 1, 1));
            ASSERT_TRUE(viewSetFocus(1));
        }
        EXPECT_EQ(grid(), std::make_pair(3, 2));
        EXPECT_EQ(viewGetImage(1), 9);
        // Grid, zoom and focus are changed again, so the outer guard has to restore each of them
        // itself.
        ASSERT_TRUE(monSetGrid(1, 1, 2));
        ASSERT_TRUE(viewSetZoom(2, 0.5));
        ASSERT_TRUE(viewSetFocus(1));
    }
    EXPECT_EQ(grid(), std::make_pair(2, 1));
    EXPECT_EQ(images(), (std::vector<WORD>{5, 6}));
    EXPECT_DOUBLE_EQ(viewGetZoom(2), 2.0);
    EXPECT_EQ(viewGetFocus(), 2);
}

TEST_F(MonitorLayout, WithoutAMonitorNothingIsRestored) {
    {
        const CBmpxSaveMonLayout guard;
    }
    EXPECT_EQ(::FindWindow(nullptr, "Images"), nullptr) << "no monitor window made";
    EXPECT_EQ(grid(), std::make_pair(0, 0));
}

TEST(Delay, TheRestOfTheMinimumIsWaitedAcrossAWrapToo) {
    struct Case {
        // Ticks are 32 bits wide, so the time passed is a difference modulo 2^32: 0x40 -
        // 0xFFFFFF00 is 0x140, or 320, and 500 - 320 leaves 180.
        DWORD start, now, minimum, rest;
    };
    const Case cases[] = {
        {1000, 1100, 500, 400},        // work took 100 ms of 500
        {1000, 1800, 500, 0},          // work took 800 ms: no wait
        {1000, 1500, 500, 0},          // exactly the minimum
        {0xFFFFFF00u, 0x40, 500, 180}, // the tick count wrapped: 320 ms passed
        {0xFFFFFF00u, 0x200, 500, 0},  // 768 ms passed across the wrap
        {7, 7, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pixutil::remainingDelay(c.start, c.now, c.minimum), c.rest) << c.start << " " << c.now;
}

TEST(Delay, TheScopeLastsAtLeastTheMinimum) {
    const auto start = std::chrono::steady_clock::now();
    {
        // The scope does no work, so practically the whole 40 ms must come from the guard.
        const CBmpxDelay delay(40);
    }
    // The tick count starts within its millisecond: at most one is lost.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(39));
}

TEST(WindowState, WithoutAnImageWindowNothingIsTouched) {
    // A visible popup of another class stands by as a witness: the guard must neither minimise,
    // maximise nor hide it in any of the four modes.
    HWND window = CreateWindowEx(0, "STATIC", "Cells", WS_POPUP | WS_VISIBLE, 0, 0, 80, 60, nullptr, nullptr,
                                 nullptr, nullptr);
    for (DWORD mode : {0u, 1u, 2u, 3u}) {
        {
            const CBmpxSaveWindowState guard(mode);
            EXPECT_FALSE(IsIconic(window)) << mode;
            EXPECT_FALSE(IsZoomed(window)) << mode;
        }
        EXPECT_TRUE(IsWindowVisible(window)) << mode;
    }
    DestroyWindow(window);
}

}  // namespace
