// The views as viewports of the viewport library: the engine binds the
// library's functions by name. This test program exports a small library
// of its own (the functions below) and hands the engine its own module in
// the library's place.
#include "display_fixture.h"

#include <array>
#include <memory>
#include <vector>

namespace {

// The test's viewport library: a grid of plain windows, each with its
// viewport record, and what the engine last asked of it.
struct TestViewports {
    struct Viewport {
        HWND window = nullptr;
        tagMDIIMG record{};
    };
    std::array<Viewport, 4> viewports{};
    int columns = 2;
    int rows = 1;
    int active = 0;
    int gridCalls = 0;

    TestViewports()
    {
        for (Viewport& v : viewports) {
            v.window = CreateWindowEx(0, "STATIC", "", WS_POPUP, 0, 0, 60, 40, nullptr, nullptr, nullptr, nullptr);
            v.record.window = v.window;
            v.record.memoryDC = CreateCompatibleDC(nullptr);
            v.record.scaleX = v.record.scaleY = 1.0;
            v.record.kind = KPX_RECORD_VIEWPORT;
            v.record.buffer = KPX_NO_BUFFER;
        }
    }
    ~TestViewports()
    {
        for (Viewport& v : viewports) {
            // The bitmap the engine made is deleted with the record.
            DeleteDC(v.record.memoryDC);
            if (v.record.bitmap != nullptr)
                DeleteObject(v.record.bitmap);
            DestroyWindow(v.window);
        }
    }
    tagMDIIMG* record(int index)
    {
        return index >= 1 && index <= columns * rows ? &viewports[size_t(index - 1)].record : nullptr;
    }
};

TestViewports* g_viewports = nullptr;

}  // namespace

extern "C" {

__attribute__((visibility("default"))) tagMDIIMG* mvpGetViewport(int index)
{
    return g_viewports->record(index);
}
__attribute__((visibility("default"))) BOOL mvpSetGrid(int columns, int rows)
{
    if (columns < 1 || columns * rows > 4)
        return FALSE;
    g_viewports->columns = columns;
    g_viewports->rows = rows;
    ++g_viewports->gridCalls;
    return TRUE;
}
__attribute__((visibility("default"))) BOOL mvpGetGrid(DWORD* columns, DWORD* rows)
{
    *columns = DWORD(g_viewports->columns);
    *rows = DWORD(g_viewports->rows);
    return g_viewports->columns * g_viewports->rows == 1;
}
__attribute__((visibility("default"))) BOOL mvpSetLinkIndex(int index, WORD buffer)
{
    tagMDIIMG* r = g_viewports->record(index);
    if (r == nullptr)
        return FALSE;
    r->buffer = buffer;
    return TRUE;
}
__attribute__((visibility("default"))) BOOL mvpSetActiveViewport(int index)
{
    g_viewports->active = index;
    return TRUE;
}
// Zoom 0 fits: 1.0 here. TRUE when the scale changed.
__attribute__((visibility("default"))) BOOL mvpSetZoom(int index, double zoom)
{
    tagMDIIMG* r = g_viewports->record(index);
    double scale = zoom > 0.0 ? zoom : 1.0;
    if (r == nullptr || r->scaleX == scale)
        return FALSE;
    r->scaleX = r->scaleY = scale;
    return TRUE;
}
__attribute__((visibility("default"))) double mvpGetZoom(int index)
{
    tagMDIIMG* r = g_viewports->record(index);
    return r != nullptr ? r->scaleX : 0.0;
}
__attribute__((visibility("default"))) BOOL mvpInitSyncronisation(HWND, BOOL, BOOL (*)(HWND, HWND))
{
    return FALSE;
}
__attribute__((visibility("default"))) HWND mvpGetSyncronizedHWND(void)
{
    return nullptr;
}
__attribute__((visibility("default"))) void mvpExitSyncronisation(void) {}

}  // extern "C"

namespace {

using kpxtest::Scoped;

class KpxViewportLibrary : public kpxtest::DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        viewports = std::make_unique<TestViewports>();
        g_viewports = viewports.get();
    }
    void TearDown() override
    {
        kpx::closeMonitor();
        g_viewports = nullptr;
        viewports.reset();
        DisplayTest::TearDown();
    }
    // What the engine does when the library announces its window.
    static bool hostTheLibrary()
    {
        int columns = 0;
        int rows = 0;
        auto host = kpx::makeViewportLibraryHost(GetModuleHandle(nullptr), &columns, &rows);
        if (host == nullptr)
            return false;
        kpx::hostViewportLibrary(std::move(host), columns, rows);
        return true;
    }

    std::unique_ptr<TestViewports> viewports;
};

TEST_F(KpxViewportLibrary, ViewsBecomeTheLibrarysViewports)
{
    Scoped b{imgAlloc(1, 1, 1)};
    kpxtest::makeRamp(b, 20, 10);
    ASSERT_TRUE(viewSetImage(1, b)) << "first in the engine's own window";
    ASSERT_NE(nullptr, kpx::ownMonitorWindow());
    ASSERT_TRUE(hostTheLibrary());
    EXPECT_EQ(nullptr, kpx::ownMonitorWindow()) << "the own window closes";
    EXPECT_EQ(2, monGetViewCount(1));

    // Images, zooms and focus go to the library's viewports.
    ASSERT_TRUE(viewSetImage(2, b));
    tagMDIIMG& second = viewports->viewports[1].record;
    EXPECT_EQ(b, second.buffer);
    ASSERT_NE(nullptr, second.bitmap) << "rendered into the viewport's display bitmap";
    EXPECT_EQ(20, second.bitmapWidth);
    EXPECT_EQ(kpxtest::grey(3 + 20), GetPixel(second.memoryDC, 3, 1));
    ASSERT_TRUE(viewSetZoom(2, 0.5));
    EXPECT_DOUBLE_EQ(0.5, second.scaleX);
    EXPECT_DOUBLE_EQ(0.5, viewGetZoom(2));
    EXPECT_EQ(10, second.bitmapWidth);
    EXPECT_EQ(5, second.bitmapHeight);
    ASSERT_TRUE(viewSetScroll(2, 6, 4, 0));
    EXPECT_EQ(3, second.scrollX) << "displayed pixels";
    EXPECT_EQ(2, second.scrollY);
    ASSERT_TRUE(viewSetFocus(2));
    EXPECT_EQ(2, viewports->active);
    EXPECT_EQ(b, dspGet());

    // A grid the library lays out; new views show buffer n.
    ASSERT_TRUE(monSetGrid(1, 2, 2));
    EXPECT_EQ(1, viewports->gridCalls);
    EXPECT_EQ(4, monGetViewCount(1));
    EXPECT_EQ(WORD(4), viewports->viewports[3].record.buffer);
}

TEST_F(KpxViewportLibrary, AModuleWithoutTheFunctionsIsNoLibrary)
{
    HMODULE engine = winModuleFromAddress(reinterpret_cast<const void*>(&viewSetImage));
    ASSERT_NE(nullptr, engine);
    int columns = 0;
    int rows = 0;
    EXPECT_EQ(nullptr, kpx::makeViewportLibraryHost(engine, &columns, &rows));
    EXPECT_EQ(nullptr, kpx::makeViewportLibraryHost(nullptr, &columns, &rows));
    viewports->columns = 0;
    EXPECT_EQ(nullptr, kpx::makeViewportLibraryHost(GetModuleHandle(nullptr), &columns, &rows))
        << "no viewport yet";
}

}  // namespace
