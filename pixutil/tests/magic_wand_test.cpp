// The magic wand on synthetic images, driven by mouse messages posted to
// the focused view: the particle at the seed against scipy's labelling of
// the numpy-binarised image, the tolerance drag, the mask, the owner's
// controls and the profile value.
#include <gtest/gtest.h>
#include <kpx/buffers.h>
#include <kpx/colour.h>
#include <kpx/mouse.h>
#include <kpx/overlays.h>
#include <kpx/particles.h>
#include <kpx/views.h>
#include <orvtest/orvtest.h>
#include <pixutil/magic_wand.h>
#include <zylbase/image_buffers.h>
#include <zylutil/numeric_fields.h>
#include <zylutil/profile.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine_monitor.h"
#include "pixutil_tests_ids.h"
#include "windows_fixture.h"

// Named, so that the helpers stay apart from other tests built in one unit.
namespace wandtest {
namespace {

constexpr int kWidth = 64, kHeight = 48;

struct Image {
    const char* kind;                      // grey8, grey16 or rgb, as the reference reads it
    std::function<DWORD(int, int)> pixel;  // in bmpReadPixel's form
    int width = kWidth, height = kHeight;
};

DWORD rgb(int r, int g, int b)
{
    return DWORD(b | g << 8 | r << 16);
}

// A fully described colour of the 768-step hue circle.
DWORD hueColour(int hue, int saturation, int intensity)
{
    DWORD h = DWORD((hue % 768 + 768) % 768), s = DWORD(saturation), i = DWORD(intensity);
    BYTE r = 0, g = 0, b = 0;
    bufCvtHSItoRGB(&h, &s, &i, 0, 0, 0, &r, &g, &b, 0, 1);
    return rgb(r, g, b);
}

// A disc of level 140 (holding a hole of the background's level) on a
// textured background of level 30, with a bright field to the right.
const Image kBlobs {"grey8", [](int x, int y) {
                        const int dx = x - 20, dy = y - 20, r2 = dx * dx + dy * dy;
                        if (x >= 44)
                            return DWORD(200 + (x * y) % 7);
                        if (r2 <= 144 && r2 > 9)
                            return DWORD(140 + (x + y) % 11);
                        return DWORD(30 + (x * 7 + y * 13) % 9);
                    }};
const Image kStripes16 {"grey16", [](int x, int y) { return DWORD(12000 * (x / 16) + (x * y) % 37); }};
// Red, green and red again, with a little texture.
const Image kColourFields {"rgb", [](int x, int y) {
                               const int n = (x + 3 * y) % 13;
                               if (x >= 24 && x < 40)
                                   return rgb(40 + n, 190 - n, 50);
                               return rgb(200 - n, 40 + n, 40);
                           }};
// Hues 700 to 826 (through red at x = 34) across, saturation falling down
// the image, intensity rising.
const Image kHueRamp {"rgb", [](int x, int y) { return hueColour(700 + 2 * x, 220 - y, 80 + y); }};
// Greys on the left, colours of the same brightness on the right.
const Image kGreyBesideColour {"rgb", [](int x, int y) {
                                   const int i = 100 + (x + y) % 5;
                                   return x < 32 ? rgb(i, i, i) : hueColour(6 * y, 200, i);
                               }};

class MagicWand : public WindowsFixture {
protected:
    void SetUp() override
    {
        WindowsFixture::SetUp();
        pixtest::closeEngineMonitor();
        ASSERT_TRUE(dialog.Create(IDD_TEST_WAND, mainWindow()));
        dialog.ShowWindow(SW_SHOW);
    }

    void TearDown() override
    {
        wand.Exit();
        dialog.DestroyWindow();
        for (WORD b : buffers)
            imgFree(b);
        pixtest::closeEngineMonitor();
        WindowsFixture::TearDown();
    }

    WORD make(const Image& image)
    {
        const int size = std::string(image.kind) == "rgb" ? 3 : std::string(image.kind) == "grey16" ? 2 : 1;
        const WORD b = imgAlloc(image.width, image.height, size);
        EXPECT_NE(b, 0xFFFF);
        buffers.push_back(b);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                bmpWritePixel(b, x, y, image.pixel(x, y), 1);
        return b;
    }

    // The image in the focused view 1 at zoom 1 (display pixel = image
    // pixel) and the wand bound to it, then switched to `mode` (0: the
    // mode it chose).
    void start(WORD image, UINT mode)
    {
        ASSERT_TRUE(viewSetImage(1, image));
        ASSERT_TRUE(viewSetZoom(1, 1.0));
        ASSERT_TRUE(viewSetFocus(1));
        opSetDisplay(image);
        ASSERT_TRUE(wand.InitMagicWand(image, &dialog, &modeBar, 1150, 1168, 1167, 1138, 1157));
        if (mode == 0)
            return;
        const int command = mode == BMPX_WAND_RGB ? BMPX_WAND_CMD_RGB
            : mode == BMPX_WAND_HSI               ? BMPX_WAND_CMD_HSI
            : mode == BMPX_WAND_HUE               ? BMPX_WAND_CMD_HUE
                                                  : BMPX_WAND_CMD_INTENSITY;
        ASSERT_TRUE(wand.DoMode(2, command, nullptr));
        wand.DoMode(3, -1, nullptr);
    }

    static HWND view() { return ::FindWindowEx(::FindWindow(nullptr, "Images"), nullptr, "KpxView", nullptr); }

    static void post(UINT message, int x, int y, WPARAM keys = 0)
    {
        ::PostMessage(view(), message, keys, MAKELPARAM(x, y));
    }

    // A press, moves through the middle to the end, and the release.
    static void drag(int x0, int y0, int x1, int y1)
    {
        post(WM_LBUTTONDOWN, x0, y0, MK_LBUTTON);
        post(WM_MOUSEMOVE, (x0 + x1) / 2, (y0 + y1) / 2, MK_LBUTTON);
        post(WM_MOUSEMOVE, x1, y1, MK_LBUTTON);
        post(WM_LBUTTONUP, x1, y1);
    }

    // A click at the seed, then the right button ends the selection.
    int clickSeed(int x, int y)
    {
        post(WM_LBUTTONDOWN, x, y, MK_LBUTTON);
        post(WM_LBUTTONUP, x, y);
        post(WM_RBUTTONDOWN, x, y);
        return wand.SelectPosition();
    }

    // The wand's particle as rows of 0 and 1 (empty without one).
    std::vector<std::string> particleRows(int width, int height)
    {
        PARTICLEKEY key {};
        if (!wand.FindParticle(&key))
            return {};
        const WORD out = imgAlloc(width, height, 1);
        buffers.push_back(out);
        EXPECT_TRUE(orvCopyParticlePixels(&key, out, out, 0, 0, 1));
        std::vector<std::string> rows;
        for (int y = 0; y < height; ++y) {
            std::string row;
            for (int x = 0; x < width; ++x)
                row += bmpReadPixel(out, x, y, 1) ? '1' : '0';
            rows.push_back(row);
        }
        return rows;
    }

    // The reference particle for the image as the wand holds it.
    std::vector<std::string> referenceRows(const Image& image, WORD mask = 0xFFFF)
    {
        std::ostringstream in;
        in << image.kind << ' ' << (wand.m_flags & BMPX_WAND_MODES) << ' ' << wand.m_tolerance << ' ' << wand.m_seedX
           << ' ' << wand.m_seedY << ' ' << image.width << ' ' << image.height << ' ' << (wand.GetEnableHoles() ? 1 : 0)
           << ' ' << (wand.m_maskInverted ? 1 : 0) << ' ' << (mask != 0xFFFF ? 1 : 0) << '\n';
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const DWORD v = image.pixel(x, y);
                if (std::string(image.kind) == "rgb")
                    in << (v >> 16 & 0xFF) << ' ' << (v >> 8 & 0xFF) << ' ' << (v & 0xFF) << ' ';
                else
                    in << v << ' ';
            }
        in << '\n';
        if (mask != 0xFFFF)
            for (int y = 0; y < image.height; ++y)
                for (int x = 0; x < image.width; ++x)
                    in << bmpReadPixel(mask, x, y, 1) << ' ';
        const orvtest::ToolResult run = orvtest::runTool(
            orvtest::kPython, {(orvtest::sourceDir() / "pixutil/tests/magic_wand_reference.py").string()}, in.str());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        std::vector<std::string> rows;
        std::istringstream text(run.out);
        for (std::string line; std::getline(text, line);)
            rows.push_back(line);
        return rows;
    }

    static int count(const std::vector<std::string>& rows)
    {
        int n = 0;
        for (const std::string& row : rows)
            for (char c : row)
                n += c == '1';
        return n;
    }

    CDialog dialog;
    CBmpxToolBarCtrl modeBar;
    CBmpxMagicWand wand;
    std::vector<WORD> buffers;
};

TEST_F(MagicWand, TheParticleAtTheSeedIsScipysComponentOfTheBinarisedImage)
{
    struct Case {
        const char* name;
        const Image* image;
        UINT mode;
        UINT tolerance;
        POINT seed;
        bool keepHoles;
        int minimumArea;  // the case selects what it is meant to
    };
    const Case cases[] = {
        {"grey, holes kept", &kBlobs, 8, 50, {28, 20}, true, 300},
        {"grey, holes filled", &kBlobs, 8, 50, {28, 20}, false, 400},
        {"grey 16-bit", &kStripes16, 8, 3000, {20, 10}, true, 16 * kHeight},
        {"RGB", &kColourFields, 1, 50, {5, 5}, true, 20 * kHeight},
        {"hue band through red", &kHueRamp, 4, 100, {36, 10}, true, 30 * kHeight},
        {"HSI", &kHueRamp, 2, 60, {10, 20}, true, 20},
        {"intensity of a colour image", &kHueRamp, 8, 40, {40, 24}, true, 50},
        {"unsaturated seed, hue mode", &kGreyBesideColour, 4, 100, {10, 10}, true, 32 * kHeight},
        {"unsaturated seed, HSI mode", &kGreyBesideColour, 2, 100, {10, 10}, true, 32 * kHeight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WORD image = make(*c.image);
        wand.m_tolerance = c.tolerance;
        wand.SetEnableHoles(c.keepHoles);
        start(image, c.mode);
        ASSERT_EQ(wand.m_flags & BMPX_WAND_MODES, c.mode);
        ASSERT_EQ(clickSeed(c.seed.x, c.seed.y), 0x204);
        EXPECT_EQ(wand.m_seedX, c.seed.x);
        EXPECT_EQ(wand.m_seedY, c.seed.y);
        const std::vector<std::string> ours = particleRows(c.image->width, c.image->height);
        const std::vector<std::string> reference = referenceRows(*c.image);
        EXPECT_EQ(ours, reference);
        EXPECT_GE(count(reference), c.minimumArea);
        wand.Exit();
    }
}

TEST_F(MagicWand, TheHueBandAroundRedTakesHuesFromBothEndsOfTheCircle)
{
    const WORD image = make(kHueRamp);
    wand.m_tolerance = 100;  // hue band 4 - 36 to 4 + 36 round the circle
    start(image, 4);
    ASSERT_EQ(clickSeed(36, 10), 0x204);
    const std::vector<std::string> rows = particleRows(kWidth, kHeight);
    ASSERT_FALSE(rows.empty());
    // Hue 700 + 2x: x = 20 is hue 740 (below red), x = 50 hue 32 (above);
    // x = 10 (hue 720) and x = 60 (hue 52) lie outside the band.
    for (int x : {20, 34, 50})
        EXPECT_EQ(rows[10][size_t(x)], '1') << x;
    for (int x : {10, 60})
        EXPECT_EQ(rows[10][size_t(x)], '0') << x;
}

TEST_F(MagicWand, AMaskKeepsOrDropsItsSideAndAMaskSmallerThanTheImageFails)
{
    const WORD image = make(kBlobs);
    const WORD mask = make(Image {"grey8", [](int x, int) { return DWORD(x < 24 ? 255 : 0); }});
    for (UINT inverted : {0u, 1u}) {
        SCOPED_TRACE(inverted);
        wand.m_maskImage = mask;
        wand.m_maskInverted = inverted;
        start(image, 8);
        const POINT seed = inverted ? POINT {28, 20} : POINT {12, 20};
        ASSERT_EQ(clickSeed(seed.x, seed.y), 0x204);
        EXPECT_EQ(particleRows(kWidth, kHeight), referenceRows(kBlobs, mask));
        wand.Exit();
    }
    wand.m_maskImage = make(Image {"grey8", [](int, int) { return DWORD(255); }, kWidth - 1, kHeight});
    wand.m_maskInverted = 0;
    start(image, 8);
    ASSERT_EQ(clickSeed(28, 20), 0x204);
    EXPECT_FALSE(wand.Detect());
    EXPECT_EQ(wand.ApplyMask(), FALSE);
}

TEST_F(MagicWand, DraggingChangesTheToleranceAndASmallMoveIsAClick)
{
    const WORD image = make(Image {"grey8", [](int x, int) { return DWORD(x); }, 240, 40});
    start(image, 8);
    ASSERT_EQ(wand.m_tolerance, 50u);
    // A click sets the seed; a press moved 200 pixels to the right raises
    // the tolerance by 20 and leaves the seed; a press moved 5 pixels is a
    // click that moves the seed.
    post(WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
    post(WM_LBUTTONUP, 10, 10);
    drag(20, 20, 220, 20);
    post(WM_RBUTTONDOWN, 220, 20);
    ASSERT_EQ(wand.SelectPosition(), 0x204);
    EXPECT_EQ(wand.m_tolerance, 70u);
    EXPECT_EQ(wand.m_seedX, 10);
    EXPECT_EQ(::GetDlgItemInt(dialog.m_hWnd, 1167, nullptr, FALSE), 70u);

    drag(30, 12, 35, 12);
    post(WM_RBUTTONDOWN, 35, 12);
    EXPECT_EQ(wand.SelectPosition(), 0x204);
    EXPECT_EQ(wand.m_tolerance, 70u);
    EXPECT_EQ(wand.m_seedX, 35);
    EXPECT_EQ(wand.m_seedY, 12);
    // Values 35 - 70 to 35 + 70 of the ramp: columns 0 to 105.
    const std::vector<std::string> rows = particleRows(240, 40);
    ASSERT_EQ(rows.size(), 40u);
    EXPECT_EQ(rows[0], std::string(106, '1') + std::string(134, '0'));

    // The middle button clears the seed, and the one from before returns.
    post(WM_MBUTTONDOWN, 50, 12);
    EXPECT_EQ(wand.SelectPosition(), 0x207);
    EXPECT_EQ(wand.m_seedX, 35);
}

TEST_F(MagicWand, TheParticleAndTheSeedAreDrawnIntoTheTemporaryPlane)
{
    const WORD image = make(kBlobs);
    wand.SetEnableHoles(TRUE);
    start(image, 8);
    wand.SetEnableOutlines(FALSE);
    ASSERT_EQ(clickSeed(28, 20), 0x204);
    // The filled particle in plane 15 of the image shown: played into an
    // RGB copy, its pixels take overlay colour 7.
    const WORD shown = imgAlloc(kWidth, kHeight, 3);
    buffers.push_back(shown);
    ASSERT_TRUE(bmpCvtToRGB(image, shown));
    ASSERT_TRUE(ovlCopy(image, shown));
    ovlShowPlane(1 << 15);
    ASSERT_TRUE(ovlPlayToBmp(shown));
    ovlShowPlane(0xFFFF);
    const COLORREF fill = ovlGetColorRef(7);
    const DWORD fillPixel = rgb(GetRValue(fill), GetGValue(fill), GetBValue(fill));
    EXPECT_EQ(bmpReadPixel(shown, 20, 12, 1), fillPixel);  // inside the disc
    EXPECT_NE(bmpReadPixel(shown, 20, 20, 1), fillPixel);  // its hole
    EXPECT_NE(bmpReadPixel(shown, 2, 2, 1), fillPixel);    // the background
}

TEST_F(MagicWand, OwnerControlsFollowTheImageAndTheMode)
{
    const WORD grey = make(kBlobs);
    wand.m_flags = BMPX_WAND_RGB;
    start(grey, 0);
    // A grey image: intensity only, the mode buttons off, tolerance to 255.
    EXPECT_EQ(wand.m_flags & BMPX_WAND_MODES, BMPX_WAND_INTENSITY);
    EXPECT_FALSE(modeBar.IsWindowEnabled());
    EXPECT_FALSE(modeBar.IsButtonEnabled(BMPX_WAND_CMD_RGB));
    EXPECT_TRUE(modeBar.IsButtonEnabled(BMPX_WAND_CMD_INTENSITY));
    HWND tolerance = ::GetDlgItem(dialog.m_hWnd, 1167);
    ::SetWindowText(tolerance, "256");
    EXPECT_FALSE(nedUpdate(tolerance, TRUE));
    wand.Exit();
    modeBar.DestroyWindow();

    const WORD colour = make(kHueRamp);
    start(colour, 2);
    EXPECT_TRUE(modeBar.IsWindowEnabled());
    EXPECT_TRUE(modeBar.IsButtonChecked(BMPX_WAND_CMD_HSI));
    EXPECT_FALSE(modeBar.IsButtonChecked(BMPX_WAND_CMD_RGB));
    EXPECT_TRUE(wand.GetEnableHSI());
    // Kept for a look with ORVANTIX_KEEP_TEST_FILES.
    EXPECT_TRUE(winRenderWindowToImage(dialog.m_hWnd, (orvtest::tempDir() / "wand_options.png").string().c_str()));
    EXPECT_EQ(bmpGetDimension(wand.m_workImage, nullptr, nullptr), 4);
    ::SetWindowText(tolerance, "1000");
    EXPECT_TRUE(nedUpdate(tolerance, TRUE));
    EXPECT_EQ(wand.m_tolerance, 1000u);
    // Back to RGB: the tolerance is brought into 0 to 255 and the work image
    // is a copy again.
    wand.DoMode(2, BMPX_WAND_CMD_RGB, nullptr);
    wand.DoMode(3, -1, nullptr);
    EXPECT_EQ(wand.m_tolerance, 255u);
    EXPECT_EQ(bmpGetDimension(wand.m_workImage, nullptr, nullptr), 3);
    char text[64] = "";
    EXPECT_TRUE(wand.DoMode(4, BMPX_WAND_CMD_HUE, text));
    EXPECT_STREQ(text, "Hue");
    EXPECT_FALSE(wand.DoMode(2, 4099, nullptr));

    // The holes box shows the opposite of the keep-holes flag when inverted.
    wand.m_holesBoxInverted = 1;
    wand.SetEnableHoles(TRUE);
    wand.DoHoles(3);
    EXPECT_EQ(::IsDlgButtonChecked(dialog.m_hWnd, 1138), UINT(BST_UNCHECKED));
    ::CheckDlgButton(dialog.m_hWnd, 1138, BST_CHECKED);
    wand.DoHoles(2);
    EXPECT_FALSE(wand.GetEnableHoles());
    ::CheckDlgButton(dialog.m_hWnd, 1157, BST_UNCHECKED);
    wand.DoOutlines(2);
    EXPECT_FALSE(wand.GetEnableOutlines());
}

TEST_F(MagicWand, InitialisationNeedsAnImageAndTheOwnersControls)
{
    CBmpxMagicWand fresh;
    EXPECT_EQ(fresh.m_seedX, BMPX_WAND_NO_POINT);
    EXPECT_EQ(fresh.m_flags, 1u);
    EXPECT_EQ(fresh.m_tolerance, 50u);
    EXPECT_FALSE(fresh.InitMagicWand(0xFFFF, &dialog, &modeBar, 1150, 1168, 1167, 1138, 1157));
    const WORD empty = imgAlloc(1, 1, 1);
    buffers.push_back(empty);
    bmpFree(empty);
    EXPECT_FALSE(fresh.InitMagicWand(empty, &dialog, &modeBar, 1150, 1168, 1167, 1138, 1157));
    const WORD image = make(kBlobs);
    EXPECT_FALSE(fresh.InitMagicWand(image, &dialog, &modeBar, 1150, 1168, 1167, 9999, 1157));
    EXPECT_FALSE(fresh.InitMagicWand(image, &dialog, nullptr, 1150, 1168, 1167, 1138, 1157));
    EXPECT_FALSE(fresh.ImageAndPointIsOK());
    EXPECT_FALSE(fresh.Detect());
    EXPECT_TRUE(fresh.InitMagicWand(image, &dialog, &modeBar, 1150, 1168, 1167, 1138, 9999));
    EXPECT_EQ(fresh.m_initialised, 1u);
    EXPECT_FALSE(fresh.DoOutlines(3));
    EXPECT_FALSE(fresh.ImageAndPointIsOK());  // no seed yet
}

TEST_F(MagicWand, TheProfileValueHoldsFlagsToleranceAndSmoothing)
{
    struct Case {
        const char* text;
        BOOL loaded;
        UINT flags, tolerance, smoothing;
    };
    const Case cases[] = {
        {"2,120,3", TRUE, 2, 120, 3}, {"2308,7,0", TRUE, 2308, 7, 0}, {"1,2", FALSE, 0x901, 50, 0},
        {"", FALSE, 0x901, 50, 0}, {"3,70,99", TRUE, 1, 70, 15},  // no such mode; smoothing limited
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        appWriteProfileString("System", "MagicWand", c.text, 1);
        CBmpxMagicWand loaded;
        EXPECT_EQ(loaded.LoadSettings(), c.loaded);
        EXPECT_EQ(loaded.m_flags, c.flags);
        EXPECT_EQ(loaded.m_tolerance, c.tolerance);
        EXPECT_EQ(loaded.m_smoothing, c.smoothing);
    }
    CBmpxMagicWand saved;
    saved.m_flags = 0x804;
    saved.m_tolerance = 321;
    saved.m_smoothing = 4;
    EXPECT_TRUE(saved.SaveSettings());
    char text[64] = "";
    appGetProfileString("System", "MagicWand", "", text, sizeof text, 1);
    EXPECT_STREQ(text, "2052,321,4");
}

TEST_F(MagicWand, SmoothingMediansTheWorkImage)
{
    // A single bright pixel disappears from a 3 x 3 median, so a seed on it
    // finds the dark surroundings' value.
    const WORD image = make(Image {"grey8", [](int x, int y) { return DWORD(x == 30 && y == 20 ? 250 : 20); }});
    wand.m_smoothing = 2;
    start(image, 8);
    ASSERT_EQ(clickSeed(30, 20), 0x204);
    EXPECT_EQ(bmpReadPixel(wand.m_workImage, 30, 20, 1), 20u);
    EXPECT_EQ(count(particleRows(kWidth, kHeight)), kWidth * kHeight);
}

}  // namespace
}  // namespace wandtest
