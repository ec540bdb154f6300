// The screen switched to a 256-colour palette device.
#include <windows.h>
#include <win/palette_display.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// While it lives the screen is a palette device.
struct PaletteScreen {
    // The destructor passes FALSE whatever was set before, so it ends the palette mode rather than
    // restoring an earlier state. Because it runs on leaving the scope, a test cut short by a
    // failed ASSERT still hands a true-colour screen to the next one.
    PaletteScreen() { winSetPaletteDisplay(TRUE); }
    ~PaletteScreen() { winSetPaletteDisplay(FALSE); }
};

// LOGPALETTE already contains one entry, so the block has room for one more than `count`. The loop
// fills a ramp whose colours must stay distinct: 1 + (count - 1) * step has to fit in a byte, or
// the values wrap round.
HPALETTE makeRamp(int count, BYTE flags, int step, int blue = 255) {
    std::vector<BYTE> block(sizeof(LOGPALETTE) + count * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = WORD(count);
    for (int i = 0; i < count; ++i) {
        // Starts at 1, so no entry equals static black. With 40 entries and a step of 3 the last
        // one has v = 1 + 39 * 3 = 118 and a blue of 255 - 118 = 137.
        BYTE v = BYTE(1 + i * step);
        lp->palPalEntry[i] = PALETTEENTRY{v, v, BYTE(blue - v), flags};
    }
    return CreatePalette(lp);
}

// A copy of all 256 entries at the time of the call; it doesn't follow later realisations, so call
// it after RealizePalette.
std::vector<PALETTEENTRY> hardware(HDC dc) {
    std::vector<PALETTEENTRY> out(256);
    GetSystemPaletteEntries(dc, 0, 256, out.data());
    return out;
}

// The members are static because a window procedure has no object to work on. They outlast a test,
// so a user must zero the count first.
struct PaletteChangedCounter {
    static inline int count = 0;
    static inline WPARAM lastChangedBy = 0;
    static LRESULT CALLBACK proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
        if (m == WM_PALETTECHANGED) {
            ++count;
            // For this message wParam is the handle of the window whose realisation changed the
            // system palette.
            lastChangedBy = wp;
        }
        return DefWindowProc(w, m, wp, lp);
    }
};

TEST(GdiPaletteDisplay, SwitchChangesTheCapabilities) {
    // This DC is taken before the switch and kept across it, so the capabilities have to follow
    // the screen's present state, not the one at GetDC.
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, NUMCOLORS), -1);
    EXPECT_FALSE(GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE);
    {
        PaletteScreen palette;
        EXPECT_TRUE(winIsPaletteDisplay());
        EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 8);
        // On a palette device this counts the static colours, 20 of them, and not the 256 entries.
        EXPECT_EQ(GetDeviceCaps(screen, NUMCOLORS), 20);
        EXPECT_EQ(GetDeviceCaps(screen, SIZEPALETTE), 256);
        EXPECT_TRUE(GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE);
    }
    EXPECT_FALSE(winIsPaletteDisplay());
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
    ReleaseDC(nullptr, screen);
}

TEST(GdiPaletteDisplay, ForegroundRealisationFillsTheFreeEntriesAndCountsChanges) {
    PaletteScreen screen;
    HDC dc = GetDC(nullptr);
    HPALETTE ramp = makeRamp(40, PC_NOCOLLAPSE, 3);
    HPALETTE old = SelectPalette(dc, ramp, FALSE);
    EXPECT_EQ(RealizePalette(dc), 40u);
    std::vector<PALETTEENTRY> h = hardware(dc);
    // Ten static colours occupy entries 0 to 9, so palette entry i lands at 10 + i: the first at
    // 10, the last of the 40 at 49.
    EXPECT_EQ(h[10].peRed, 1);
    EXPECT_EQ(h[49].peRed, 1 + 39 * 3);
    EXPECT_EQ(h[49].peBlue, 255 - (1 + 39 * 3));
    EXPECT_EQ(h[0].peRed + h[0].peGreen + h[0].peBlue, 0);  // static colours stay
    EXPECT_EQ(RealizePalette(dc), 0u);                    // nothing new to map
    SelectPalette(dc, old, FALSE);
    DeleteObject(ramp);
    ReleaseDC(nullptr, dc);
}

TEST(GdiPaletteDisplay, BackgroundRealisationKeepsTheForegroundEntries) {
    PaletteScreen screen;
    HDC dc = GetDC(nullptr);
    HPALETTE front = makeRamp(30, PC_NOCOLLAPSE, 2);
    // The blue base of 200 tells this ramp from the front one: its first entry has blue 199, the
    // front ramp's has 254.
    HPALETTE back = makeRamp(20, PC_NOCOLLAPSE, 5, 200);
    HPALETTE old = SelectPalette(dc, front, FALSE);
    ASSERT_EQ(RealizePalette(dc), 30u);
    SelectPalette(dc, back, TRUE);
    EXPECT_EQ(RealizePalette(dc), 20u);
    // The front palette's 30 entries hold 10 to 39, and the 20 background ones follow from 40.
    std::vector<PALETTEENTRY> h = hardware(dc);
    EXPECT_EQ(h[39].peRed, 1 + 29 * 2);  // the foreground palette's last entry
    EXPECT_EQ(h[40].peBlue, 200 - 1);    // the background palette's first
    SelectPalette(dc, front, TRUE);
    EXPECT_EQ(RealizePalette(dc), 0u);  // the foreground palette itself
    SelectPalette(dc, old, FALSE);
    DeleteObject(front);
    DeleteObject(back);
    ReleaseDC(nullptr, dc);
}

TEST(GdiPaletteDisplay, ChangesAreAnnouncedToTopLevelWindows) {
    PaletteScreen screen;
    WNDCLASS wc{};
    wc.lpfnWndProc = PaletteChangedCounter::proc;
    wc.lpszClassName = "PaletteChangedCounter";
    RegisterClass(&wc);
    HWND w = CreateWindowEx(0, "PaletteChangedCounter", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                            nullptr);
    HDC dc = GetDC(w);
    // Zeroed after the window exists, so only messages from the realisations below are counted. No
    // message loop runs here: the notice has to reach the procedure directly.
    PaletteChangedCounter::count = 0;
    HPALETTE ramp = makeRamp(5, 0, 7);
    HPALETTE old = SelectPalette(dc, ramp, FALSE);
    RealizePalette(dc);
    EXPECT_EQ(PaletteChangedCounter::count, 1);
    EXPECT_EQ(PaletteChangedCounter::lastChangedBy, WPARAM(w));
    RealizePalette(dc);  // no change, no message
    EXPECT_EQ(PaletteChangedCounter::count, 1);
    SelectPalette(dc, old, FALSE);
    DeleteObject(ramp);
    ReleaseDC(w, dc);
    DestroyWindow(w);
}

TEST(GdiPaletteDisplay, StaticColoursCollapseUnlessAskedNotTo) {
    PaletteScreen screen;
    HDC dc = GetDC(nullptr);
    std::vector<BYTE> block(sizeof(LOGPALETTE) + 3 * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 3;
    lp->palPalEntry[0] = {255, 255, 255, 0};             // static white: shared
    lp->palPalEntry[1] = {0, 0, 0, PC_NOCOLLAPSE};       // black of its own
    lp->palPalEntry[2] = {12, 34, 56, 0};
    HPALETTE p = CreatePalette(lp);
    HPALETTE old = SelectPalette(dc, p, FALSE);
    RealizePalette(dc);
    std::vector<PALETTEENTRY> h = hardware(dc);
    // White shares the static entry and uses up no free one, so the second colour lands at 10 and
    // the third at 11. Had white taken an entry, red at 10 would be 255.
    EXPECT_EQ(h[10].peRed, 0);
    EXPECT_EQ(h[11].peRed, 12);
    SelectPalette(dc, old, FALSE);
    DeleteObject(p);
    ReleaseDC(nullptr, dc);
}

}  // namespace
