#pragma once
// A started core whose main frame gets tool bars for the tests: the test
// program's button bitmaps registered (bitmap 1001 with four images at
// 18 x 16 and 27 x 21, 1002 with three, 1003 with two at 18 x 16 only, and
// the fallback bitmap 120), bars made with buttons of those bitmaps.
#include <memory>
#include <vector>

#include "fixture_host.h"
#include "zylmain/bar_states.h"
#include "zylmain/mainframe.h"

// Image and button sizes of the small and large sets.
inline const CSize kSmallImage{18, 16};
inline const CSize kSmallButton{25, 23};
inline const CSize kLargeImage{27, 21};
inline const CSize kLargeButton{34, 28};

// A button record: `image` of bitmap `bitmap` sending `command`; bitmap 0
// and command 0 make a separator.
tagZYLBUTTONINFO buttonRecord(UINT bitmap, int image, UINT command);
tagZYLBUTTONINFO separatorRecord(int width = 0);

class BarsFixture : public HostFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The test program's resources.
    static HINSTANCE resources();
    // Registers the test bitmaps with the bar registry.
    static void registerTestBitmaps();

    // A bar of the main frame with `buttons` image buttons of bitmap 1001
    // (commands 40001 ...), docked on `side` (an AFX_IDW_DOCKBAR_ id).
    // A bar of a derived class is made when given.
    CZylToolBar* addBar(UINT id, UINT side, int buttons, DWORD flags = ZYLBAR_SAVESTATE | ZYLBAR_WANTVISIBLE,
                        std::unique_ptr<CZylToolBar> made = nullptr);
    // The bars made by addBar are destroyed by the fixture.
    std::vector<std::unique_ptr<CZylToolBar>> bars;
    CMainFrame* frame = nullptr;
    // Runs the queue and the idle work of the frame.
    void settle();
};

// The commands of a bar's buttons.
std::vector<int> commandsOf(CToolBar* bar);
