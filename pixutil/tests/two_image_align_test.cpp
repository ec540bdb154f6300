// The interactive two-image alignment on smoothed noise (scipy) and a copy
// moved by a known shift (numpy): rectangles posted to the engine's views
// as a hand draws them, the record's translation corrected by the shift
// and the destination then lining up with Source 2; images of other sizes
// refused without a prompt; a cancelled rectangle leaving the record.
#include <gtest/gtest.h>
#include <kpx/buffers.h>
#include <kpx/monitors.h>
#include <kpx/mouse.h>
#include <kpx/views.h>
#include <orvtest/engine_view.h>
#include <orvtest/orvtest.h>
#include <pixutil/two_image_align.h>
#include <zylbase/colour_conversions.h>
#include <zylbase/image_files.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine_monitor.h"
#include "windows_fixture.h"

namespace two_image_align_test {
namespace {

namespace fs = std::filesystem;

constexpr int kShiftX = 6, kShiftY = 4;  // Source 2 shows the image moved right and down
constexpr RECT kPattern{40, 30, 71, 61};
constexpr RECT kSearch{20, 10, 107, 85};
constexpr UINT_PTR kPollMs = 20;

// The engine view window showing the focused view (the rightmost view
// window of the monitor when several show).
HWND focusedViewWindow() {
    HWND monitor = ::FindWindow("KpxMonitor", nullptr);
    HWND best = nullptr;
    LONG bestX = -1;
    for (HWND w = ::FindWindowEx(monitor, nullptr, "KpxView", nullptr); w;
         w = ::FindWindowEx(monitor, w, "KpxView", nullptr)) {
        RECT r{};
        ::GetWindowRect(w, &r);
        if (::IsWindowVisible(w) && r.left > bestX) {
            bestX = r.left;
            best = w;
        }
    }
    return best;
}

// The client point over image pixel (x, y) of the focused view.
LPARAM clientPoint(int x, int y) {
    const double zoom = viewGetZoom(viewGetFocus());
    return MAKELPARAM(int(std::floor((x + 0.5) * zoom)), int(std::floor((y + 0.5) * zoom)));
}

// A rectangle dragged in the focused view, then the tool ended with `end`.
void postRectangle(const RECT& r, UINT end) {
    HWND view = focusedViewWindow();
    ::PostMessage(view, WM_LBUTTONDOWN, MK_LBUTTON, clientPoint(r.left, r.top));
    ::PostMessage(view, WM_MOUSEMOVE, MK_LBUTTON, clientPoint(r.right, r.bottom));
    ::PostMessage(view, WM_LBUTTONUP, 0, clientPoint(r.right, r.bottom));
    ::PostMessage(view, end, 0, clientPoint(r.left, r.top));
}

// Each rectangle is posted once its tool runs in the layout it belongs
// to (the views and zooms of each are made by the alignment): the pattern
// in the one view, the search region when the second view (Source 2) has
// the focus.
struct Rectangles {
    UINT searchEnd = WM_RBUTTONDOWN;
    bool patternPosted = false;
};
Rectangles g_rectangles;

void CALLBACK postWhenAsked(HWND, UINT, UINT_PTR timer, DWORD) {
    if (mouGetContext() != KPX_MOUSE_TAKEN) return;
    const int views = monGetGrid(1, nullptr, nullptr);
    if (!g_rectangles.patternPosted && views == 1) {
        g_rectangles.patternPosted = true;
        postRectangle(kPattern, WM_RBUTTONDOWN);
    } else if (views == 2 && viewGetFocus() == monGetViewPort(0, 2, 1)) {
        ::KillTimer(nullptr, timer);
        postRectangle(kSearch, g_rectangles.searchEnd);
    }
}

class TwoImageAlign : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        pixtest::closeEngineMonitor();
        const fs::path folder = orvtest::tempDir() / "align";
        fs::create_directories(folder);
        const auto made = orvtest::runTool(orvtest::kPython,
                                           {(orvtest::sourceDir() / "pixutil/tests/two_image_align_pictures.py").string(),
                                            folder.string(), std::to_string(kShiftX), std::to_string(kShiftY)});
        ASSERT_EQ(made.exitCode, 0) << made.err;
        for (const char* name : {"texture.png", "shifted.png", "small.png"}) {
            const WORD b = imgAlloc(16, 16, 1);
            ASSERT_TRUE(imgLoad(b, (folder / name).string().c_str())) << name;
            buffers.push_back(b);
        }
        destination = imgAlloc(16, 16, 1);
        ASSERT_TRUE(monSetGrid(1, 1, 1));
        orvtest::showInEngineView(texture());
    }
    void TearDown() override {
        for (WORD b : buffers) imgFree(b);
        imgFree(destination);
        pixtest::closeEngineMonitor();
        WindowsFixture::TearDown();
    }

    WORD texture() const { return buffers[0]; }
    WORD shifted() const { return buffers[1]; }
    WORD small() const { return buffers[2]; }

    // The user's two rectangles queued, the search one ended with `searchEnd`.
    BOOL align(DWORD target, tagBMPX_AFFINTRAFO* trafo, UINT searchEnd = WM_RBUTTONDOWN) {
        g_rectangles = Rectangles{searchEnd, false};
        const UINT_PTR timer = ::SetTimer(nullptr, 0, kPollMs, &postWhenAsked);
        const BOOL result = bmpxAlignImages(texture(), shifted(), target, 0, trafo);
        ::KillTimer(nullptr, timer);
        orvtest::drainQueue();
        return result;
    }

    // Pixels of the destination that differ from Source 2 inside the part
    // that both show (away from the edges the shift fills).
    int differingPixels() const {
        int differing = 0;
        for (int y = kShiftY + 2; y < 96 - 2; ++y)
            for (int x = kShiftX + 2; x < 128 - 2; ++x)
                differing += bmpReadPixel(destination, x, y, 1) != bmpReadPixel(shifted(), x, y, 1);
        return differing;
    }

    std::vector<WORD> buffers;
    WORD destination = KPX_NO_BUFFER;
};

TEST_F(TwoImageAlign, TranslationCorrectedByTheShift) {
    tagBMPX_AFFINTRAFO trafo{};
    bmpxInitAffinTrafo(&trafo);
    trafo.translationX = 1.5;
    trafo.translationY = -2.0;
    ASSERT_TRUE(align(KPX_NO_BUFFER, &trafo));
    EXPECT_DOUBLE_EQ(trafo.translationX, 1.5 + kShiftX);
    EXPECT_DOUBLE_EQ(trafo.translationY, -2.0 - kShiftY) << "the record's Y points upwards";
}

TEST_F(TwoImageAlign, WithoutRecordTheDestinationLinesUpWithSourceTwo) {
    ASSERT_TRUE(align(destination, nullptr));
    WORD width = 0, height = 0;
    bmpGetDimension(destination, &width, &height);
    ASSERT_EQ(width, 128);
    ASSERT_EQ(height, 96);
    EXPECT_EQ(differingPixels(), 0);
}

TEST_F(TwoImageAlign, ColourImagesAlignedThroughGreyCopies) {
    for (WORD b : {texture(), shifted()}) ASSERT_TRUE(bmpxConvertColorSpace(b, b, 24, 0, 0));
    tagBMPX_AFFINTRAFO trafo{};
    bmpxInitAffinTrafo(&trafo);
    ASSERT_TRUE(align(KPX_NO_BUFFER, &trafo));
    EXPECT_DOUBLE_EQ(trafo.translationX, kShiftX);
    EXPECT_DOUBLE_EQ(trafo.translationY, -kShiftY);
    EXPECT_EQ(bmpGetType(texture()), KPX_TYPE_RGB) << "the images stay as they were";
}

TEST_F(TwoImageAlign, OtherSizesRefusedWithoutPrompt) {
    // A click queued for a tool that must not start.
    ::PostMessage(focusedViewWindow(), WM_MBUTTONDOWN, 0, 0);
    tagBMPX_AFFINTRAFO trafo{};
    bmpxInitAffinTrafo(&trafo);
    EXPECT_FALSE(bmpxAlignImages(texture(), small(), KPX_NO_BUFFER, 0, &trafo));
    MSG msg{};
    EXPECT_TRUE(::PeekMessage(&msg, nullptr, WM_MBUTTONDOWN, WM_MBUTTONDOWN, PM_REMOVE)) << "the click was taken";
}

TEST_F(TwoImageAlign, CancelledRectangleLeavesTheRecord) {
    tagBMPX_AFFINTRAFO trafo{};
    bmpxInitAffinTrafo(&trafo);
    trafo.translationX = 3.25;
    const tagBMPX_AFFINTRAFO before = trafo;
    EXPECT_FALSE(align(destination, &trafo, WM_MBUTTONDOWN));
    EXPECT_EQ(std::memcmp(&trafo, &before, sizeof trafo), 0);
    WORD width = 0, height = 0;
    bmpGetDimension(destination, &width, &height);
    EXPECT_EQ(width, 16) << "nothing transformed";
}

}  // namespace
}  // namespace two_image_align_test
