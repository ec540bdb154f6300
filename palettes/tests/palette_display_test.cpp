// Merging, animation, realisation counts, the start-up palette, the
// viewport palette block and the broadcast, on the palette device.
#include "palette_fixture.h"

#include <kpx/buffers.h>
#include <kpx/lut.h>
#include <kpx/viewport_record.h>
#include <afx/wnd.h>

#include "outside_calls.h"

#include <cstdlib>
#include <cstring>
#include <map>

namespace paltest {

namespace {

// Feeds known colour tables and bitmap headers to the palette manager and checks the colours,
// return values and messages that come out. The fixture starts a new manager for each test and
// shuts it down afterwards; tests that call usePaletteDisplay run on the 256-colour device, the
// others on true colour. The helpers supply the input: an inverted grey ramp of 768 bytes in which
// entry i is 255 - i, headers with a computed colour table, and hidden windows that log what they
// receive. That log is shared by the whole process, so a test that counts messages has to clear it
// first.
std::vector<BYTE> invertedRamp() {
    std::vector<BYTE> rgb(768);
    for (int i = 0; i < 256; ++i) rgb[3 * i] = rgb[3 * i + 1] = rgb[3 * i + 2] = BYTE(255 - i);
    return rgb;
}

// The entry starts as zeros, so an index that cannot be read comes back as black.
Rgb colourOf(HPALETTE palette, int index) {
    PALETTEENTRY e{};
    GetPaletteEntries(palette, UINT(index), 1, &e);
    return {e.peRed, e.peGreen, e.peBlue};
}

// A BITMAPINFO with a colour table of `size` entries, colour i = (i, 2i, 3i).
std::vector<BYTE> dibHeader(WORD bits, DWORD coloursUsed, int size) {
    // The table is sized apart from the header, so a size of 0 gives a bare header with no colours
    // behind it.
    std::vector<BYTE> block(sizeof(BITMAPINFOHEADER) + sizeof(RGBQUAD) * size);
    auto* info = reinterpret_cast<BITMAPINFO*>(block.data());
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = 4;
    info->bmiHeader.biHeight = 4;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = bits;
    // The claimed colour count is independent of the table's real size, which lets a test claim
    // 1000 colours over a table of 16.
    info->bmiHeader.biClrUsed = coloursUsed;
    for (int i = 0; i < size; ++i)
        info->bmiColors[i] = RGBQUAD{BYTE(3 * i), BYTE(2 * i), BYTE(i), 0};
    return block;
}

// The messages each window received, by window.
std::map<HWND, std::vector<UINT>>& received() {
    // Looking up a window with operator[] creates an empty list, so a window that received nothing
    // can be checked with empty().
    static std::map<HWND, std::vector<UINT>> log;
    return log;
}

LRESULT CALLBACK loggingProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    // Messages below WM_USER are not logged; otherwise those sent while a window is created would
    // spoil the exact counts.
    if (m >= WM_USER) received()[w].push_back(m);
    return DefWindowProc(w, m, wp, lp);
}

HWND makeWindow(HWND parent) {
    // The class is registered once per process, through the static's initialiser, because
    // registering the same name a second time fails.
    static bool registered = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = loggingProc;
        wc.lpszClassName = "PaletteTestWindow";
        return RegisterClass(&wc) != 0;
    }();
    EXPECT_TRUE(registered);
    // Neither style includes WS_VISIBLE, so the windows stay hidden.
    DWORD style = parent ? WS_CHILD : WS_OVERLAPPED;
    return CreateWindowEx(0, "PaletteTestWindow", "", style, 0, 0, 20, 20, parent, nullptr, nullptr, nullptr);
}

}  // namespace

TEST_F(PaletteManagerTest, MergingResamplesIntoTheGreysOfTheCurrentPalette) {
    usePaletteDisplay();
    std::vector<BYTE> inverted = invertedRamp();
    // The result is the number of entries written: FULL has 128 greys, fewer than the 256
    // supplied.
    EXPECT_EQ(palMergeImageLut(inverted.data(), 256), 128);
    HPALETTE full = palGetPaletteHandle(PAL_TYPE_FULL);
    // Grey i takes source entry i * 256 / 128 = 2i, so it becomes 255 - 2i: 255 for entry 0, 253
    // for entry 1 and 1 for entry 127.
    EXPECT_EQ(colourOf(full, 0), (Rgb{255, 255, 255}));
    EXPECT_EQ(colourOf(full, 1), (Rgb{253, 253, 253}));
    EXPECT_EQ(colourOf(full, 127), (Rgb{1, 1, 1}));
    EXPECT_EQ(colourOf(full, 128), (Rgb{0, 0, 0}));  // the cube is not touched
    // Fewer entries than greys: each is taken once.
    EXPECT_EQ(palMergeImageLut(inverted.data(), 10), 10);
    // With ten source entries there is no resampling: grey 9 takes source entry 9, which is 255 -
    // 9 = 246.
    EXPECT_EQ(colourOf(full, 9), (Rgb{246, 246, 246}));
}

TEST_F(PaletteManagerTest, AnimationWritesTheGreysAndRestoresThemWhenSwitchedOff) {
    usePaletteDisplay();
    // The call returns the previous state, hence FALSE the first time and TRUE the second.
    EXPECT_EQ(palSetAnimateLut(TRUE), FALSE);
    EXPECT_EQ(palSetAnimateLut(TRUE), TRUE);  // already on: nothing changes
    std::vector<BYTE> inverted = invertedRamp();
    EXPECT_EQ(palAnimateLut(0, 256, inverted.data()), 128);
    HPALETTE full = palGetPaletteHandle(PAL_TYPE_FULL);
    EXPECT_EQ(colourOf(full, 0), (Rgb{255, 255, 255}));
    // Animation resamples as merging does: grey 64 takes source entry 128, and 255 - 128 = 127.
    EXPECT_EQ(colourOf(full, 64), (Rgb{127, 127, 127}));
    EXPECT_EQ(palSetAnimateLut(FALSE), TRUE);
    std::vector<PALETTEENTRY> restored = entriesOf(full);
    std::vector<Rgb> expected = expectedFULL();
    // The expected table ends at entry 235; the fill entries above it are not compared here.
    for (int i = 0; i < 236; ++i)
        ASSERT_EQ((Rgb{restored[i].peRed, restored[i].peGreen, restored[i].peBlue}), expected[i]) << i;
}

TEST_F(PaletteManagerTest, PartialAnimationShowsEveryGreyLevel) {
    usePaletteDisplay();
    palSetAnimateLutEx(TRUE, 64);
    // These are pointer comparisons: the manager has to hand out the very same map, not merely one
    // with equal contents.
    EXPECT_EQ(palGetGrayMapFB(1, TRUE), palGetGrayMapType(8, 0));  // 256 levels
    palSetAnimateLutEx(FALSE, 64);
    // Once animation is off again, the buffer map falls back to the 128-level one that goes with
    // FULL's greys.
    EXPECT_EQ(palGetGrayMapFB(1, TRUE), palGetGrayMapType(2, 0));
}

// A counter of zero is disarmed: setting 10 leaves it at 0. Resetting it to 7 arms it, and the
// next set call returns that earlier 7.
TEST_F(PaletteManagerTest, ColourChangeCounterRecordsOnlyWhenArmed) {
    EXPECT_EQ(palResetNumColorChanged(0), 0);
    EXPECT_EQ(palSetNumColorChanged(10), 0);
    EXPECT_EQ(palGetNumColorChanged(), 0);
    EXPECT_EQ(palResetNumColorChanged(7), 7);
    EXPECT_EQ(palSetNumColorChanged(3), 7);
}

TEST_F(PaletteManagerTest, StartupPaletteComesFromAColourTableAndGoesBackToTile) {
    // A used count of 0 means the full table for the depth, 16 colours at 4 bits.
    std::vector<BYTE> header = dibHeader(4, 0, 16);
    CPalette* startup = palCreateStartupPalette(reinterpret_cast<BITMAPINFO*>(header.data()));
    ASSERT_NE(startup, nullptr);
    EXPECT_EQ(palGetPalette(PAL_TYPE_CURRENT), startup);
    // Type 5 is reported while the start-up palette is the current one, and type 4 once TILE has
    // replaced it.
    EXPECT_EQ(palGetActivPaletteType(), 5u);
    std::vector<PALETTEENTRY> e = entriesOf(*startup);
    ASSERT_EQ(e.size(), 16u);
    EXPECT_EQ((Rgb{e[5].peRed, e[5].peGreen, e[5].peBlue}), (Rgb{5, 10, 15}));
    // Start-up entries carry PC_NOCOLLAPSE, unlike those of palCreatePaletteFromDIB, whose flags
    // are 0.
    EXPECT_EQ(e[5].peFlags, PC_NOCOLLAPSE);
    palDestroyStartupPalette();  // no viewport library in single mode: TILE
    EXPECT_EQ(palGetActivPaletteType(), 4u);
    EXPECT_EQ(palGetPalette(PAL_TYPE_STARTUP), nullptr);
    EXPECT_EQ(palGetPalette(PAL_TYPE_CURRENT), palGetPalette(PAL_TYPE_TILE));

    // At 24 bits the header has no colour table, so there is nothing to build a palette from.
    std::vector<BYTE> deep = dibHeader(24, 0, 0);
    EXPECT_EQ(palCreateStartupPalette(reinterpret_cast<BITMAPINFO*>(deep.data())), nullptr);
}

TEST_F(PaletteManagerTest, DibPalettesTakeTheUsedCountWithinTheBitDepth) {
    // The used field is what the header claims and tableSize is what is really in memory; an
    // expected count of 0 stands for a null handle.
    struct DibCase {
        WORD bits;
        DWORD used;
        int tableSize;
        UINT expected;
    };
    // A count of 0 means the depth's maximum at 4 and 8 bits, while 1-bit and 24-bit images get no
    // palette at all. Larger claims are cut, so 1000 at 4 bits gives 16, but 0xFFFFFFFF is treated
    // as no palette and not as a large number.
    const DibCase cases[] = {
        {4, 0, 16, 16},   {4, 5, 16, 5},       {8, 0, 256, 256},         {8, 40, 256, 40},
        {24, 0, 0, 0},    {1, 0, 2, 0},        {8, 0xFFFFFFFF, 256, 0},  // -1: none
        {4, 1000, 16, 16}, {8, 0x7FFFFFFF, 256, 256},                     // cut to what the depth holds
    };
    for (const DibCase& c : cases) {
        std::vector<BYTE> header = dibHeader(c.bits, c.used, c.tableSize);
        HPALETTE p = palCreatePaletteFromDIB(reinterpret_cast<BITMAPINFO*>(header.data()));
        if (c.expected == 0) {
            EXPECT_EQ(p, nullptr) << c.bits << "/" << c.used;
            continue;
        }
        ASSERT_NE(p, nullptr);
        std::vector<PALETTEENTRY> e = entriesOf(p);
        EXPECT_EQ(e.size(), c.expected) << c.bits << "/" << c.used;
        // The last entry shows that the table was read up to its end. The table's bytes wrap: for
        // 256 colours entry 255 is (255, 510 & 255, 765 & 255) = (255, 254, 253).
        EXPECT_EQ((Rgb{e.back().peRed, e.back().peGreen, e.back().peBlue}),
                  (Rgb{int(c.expected - 1), int(2 * (c.expected - 1)) & 255, int(3 * (c.expected - 1)) & 255}));
        EXPECT_EQ(e.back().peFlags, 0);
        // The handle belongs to the caller, so each round deletes its own.
        DeleteObject(p);
    }
    EXPECT_EQ(palCreatePaletteFromDIB(nullptr), nullptr);
}

TEST_F(PaletteManagerTest, ViewportPaletteBlockHoldsTheImageTableAsEntriesAndRgb) {
    WORD buffer = 7;
    ASSERT_TRUE(bmpCreate(buffer, 4, 4, 8, KPX_TYPE_MONO));
    std::vector<BYTE> inverted = invertedRamp();
    bmpWriteLUT(buffer, 0, 256, inverted.data());
    tagMDIIMG record{};
    record.buffer = buffer;
    palCreatePaletteOfImg(nullptr, &record);
    ASSERT_NE(record.paletteBlock, nullptr);
    // The block holds 256 entries of 4 bytes, which makes 1024, followed by the RGB copy of 768
    // bytes. The RGB pointer points into the same block and must not be freed separately.
    EXPECT_EQ(record.paletteRgb, static_cast<BYTE*>(record.paletteBlock) + 1024);
    EXPECT_EQ(record.paletteState, 0);
    auto* entries = static_cast<PALETTEENTRY*>(record.paletteBlock);
    // The image table is copied entry for entry without resampling, so entry 10 is 255 - 10 = 245.
    EXPECT_EQ((Rgb{entries[10].peRed, entries[10].peGreen, entries[10].peBlue}), (Rgb{245, 245, 245}));
    EXPECT_EQ(entries[10].peFlags, PC_NOCOLLAPSE);
    EXPECT_EQ(std::memcmp(record.paletteRgb, inverted.data(), 768), 0);
    palCreatePaletteOfImg(nullptr, &record);  // rebuilt: the old block is freed
    // The block stays with the record after the call, and its holder releases it with free.
    std::free(record.paletteBlock);
    bmpFree(buffer);
}

TEST_F(PaletteManagerTest, ActivatingAViewportPaletteMergesAndRealisesIt) {
    // This has to run before usePaletteDisplay: on true colour there is nothing to realise, and
    // even a null record is accepted.
    EXPECT_EQ(palActivateImagePalette(nullptr), 1);  // true colour: at once
    usePaletteDisplay();
    WORD buffer = 8;
    ASSERT_TRUE(bmpCreate(buffer, 4, 4, 8, KPX_TYPE_PALETTE));
    std::vector<BYTE> inverted = invertedRamp();
    bmpWriteLUT(buffer, 0, 256, inverted.data());
    HWND window = makeWindow(nullptr);
    HDC windowDC = GetDC(window);
    HDC memoryDC = CreateCompatibleDC(windowDC);
    tagMDIIMG record{};
    record.buffer = buffer;
    record.window = window;
    record.windowDC = windowDC;
    record.memoryDC = memoryDC;
    record.kind = 1;  // realises in the foreground
    EXPECT_EQ(palActivateImagePalette(&record), 0);
    // The record receives the manager's own FULL handle, not a copy, so the test must not delete
    // it.
    EXPECT_EQ(record.palette, palGetPaletteHandle(PAL_TYPE_FULL));
    EXPECT_EQ(colourOf(record.palette, 0), (Rgb{255, 255, 255}));  // the image's table merged
    PALETTEENTRY hardware[256];
    GetSystemPaletteEntries(windowDC, 0, 256, hardware);
    // Windows keeps the first ten hardware slots for its own colours. Entry 0 of the realised
    // palette, white after the merge, therefore appears in slot 10.
    EXPECT_EQ((Rgb{hardware[10].peRed, hardware[10].peGreen, hardware[10].peBlue}), (Rgb{255, 255, 255}));
    DeleteDC(memoryDC);
    // The device context is released while its window still exists.
    ReleaseDC(window, windowDC);
    DestroyWindow(window);
    bmpFree(buffer);
}

TEST_F(PaletteManagerTest, BroadcastReachesTheTreeThePageAndTheNavigator) {
    // The outside calls form one shared table, so the test keeps a copy and puts it back at the
    // end.
    zylpal::OutsideCalls saved = zylpal::outsideCalls();
    received().clear();
    HWND top = makeWindow(nullptr);
    HWND child = makeWindow(top);
    HWND grandchild = makeWindow(child);
    HWND page = makeWindow(nullptr);  // outside the tree
    HWND pageChild = makeWindow(page);
    // The replacement functions are lambdas without captures; they can read statics but not locals
    // of the test.
    static HWND s_page, s_navigator;
    s_page = page;
    s_navigator = makeWindow(nullptr);
    zylpal::outsideCalls().visiblePage = [] { return s_page; };
    zylpal::outsideCalls().navigatorWindow = [] { return s_navigator; };
    const UINT message = WM_USER + 5;
    // The counter is armed with 3 so that the broadcast's reset to 0 can be seen.
    palResetNumColorChanged(3);
    // With the first flag TRUE the message goes down the whole tree, grandchildren included, but
    // not to the top window itself.
    palSendMessageToDescendants(top, message, 0, 0, TRUE, FALSE, 0);
    EXPECT_EQ(received()[child].size(), 1u);
    EXPECT_EQ(received()[grandchild].size(), 1u);
    EXPECT_EQ(received()[pageChild].size(), 1u);
    EXPECT_EQ(received()[s_navigator].size(), 1u);
    EXPECT_TRUE(received()[top].empty());
    EXPECT_EQ(palGetNumColorChanged(), 0);
    // Children only; windows without a framework object left out on request.
    received().clear();
    // These windows come straight from CreateWindowEx and have no framework object, so the second
    // flag leaves out the children. The navigator is addressed directly and still gets its
    // message.
    palSendMessageToDescendants(top, message, 0, 0, FALSE, TRUE, 0);
    EXPECT_TRUE(received()[child].empty());
    EXPECT_TRUE(received()[grandchild].empty());
    EXPECT_TRUE(received()[pageChild].empty());
    EXPECT_EQ(received()[s_navigator].size(), 1u);
    // The checks above are EXPECTs, which do not leave the test, so a failed one still reaches
    // this restore.
    zylpal::outsideCalls() = saved;
    // Children go before their parents, because destroying a parent destroys its children and
    // would leave stale handles in the list.
    for (HWND w : {grandchild, child, top, pageChild, page, s_navigator}) DestroyWindow(w);
}

}  // namespace paltest
