// A window rendered to PNG, read back with Python's Pillow: the menu bar of
// a top-level window shows its titles in the strip between caption and
// client area.
#include <windows.h>

#include <orvtest/orvtest.h>

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Pillow counts the pixels of a row band, inside the window's border: of
// the given colour, and dark ones (text).
struct Band {
    int matching = 0;
    int dark = 0;
};

Band readBand(const std::string& png, int top, int bottom, COLORREF colour) {
    const std::string code =
        "import sys\n"
        "from PIL import Image\n"
        "im = Image.open(sys.argv[1]).convert('RGB')\n"
        "top, bottom = int(sys.argv[2]), int(sys.argv[3])\n"
        "want = (int(sys.argv[4]), int(sys.argv[5]), int(sys.argv[6]))\n"
        "match = dark = 0\n"
        "for y in range(top, bottom):\n"
        "    for x in range(8, im.width - 8):\n"
        "        p = im.getpixel((x, y))\n"
        "        match += p == want\n"
        "        dark += sum(p) < 200\n"
        "print(match, dark)\n";
    const auto r = orvtest::runTool(orvtest::kPython,
                                    {"-c", code, png, std::to_string(top), std::to_string(bottom),
                                     std::to_string(GetRValue(colour)), std::to_string(GetGValue(colour)),
                                     std::to_string(GetBValue(colour))});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    Band band;
    std::istringstream(r.out) >> band.matching >> band.dark;
    return band;
}

TEST(UserRender, MenuBarIsDrawnBelowTheCaption) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "RenderedFrame";
    RegisterClass(&wc);
    HMENU bar = CreateMenu();
    for (const char* title : {"&File", "&Window", "&Help"}) AppendMenu(bar, MF_POPUP, UINT_PTR(CreatePopupMenu()), title);
    HWND framed = CreateWindowEx(0, "RenderedFrame", "Menus", WS_OVERLAPPEDWINDOW, 0, 0, 320, 200, nullptr, bar,
                                 nullptr, nullptr);
    HWND plain = CreateWindowEx(0, "RenderedFrame", "Plain", WS_OVERLAPPEDWINDOW, 0, 0, 320, 200, nullptr, nullptr,
                                nullptr, nullptr);
    ASSERT_TRUE(framed && plain);

    // The client area's top in window coordinates: the menu strip ends there.
    auto clientTop = [](HWND hwnd) {
        RECT window{};
        GetWindowRect(hwnd, &window);
        POINT origin{0, 0};
        ClientToScreen(hwnd, &origin);
        return int(origin.y - window.top);
    };
    const int menuHeight = GetSystemMetrics(SM_CYMENU);
    const auto framedPng = (orvtest::tempDir() / "framed.png").string();
    const auto plainPng = (orvtest::tempDir() / "plain.png").string();
    ASSERT_TRUE(winRenderWindowToImage(framed, framedPng.c_str()));
    ASSERT_TRUE(winRenderWindowToImage(plain, plainPng.c_str()));

    const int top = clientTop(framed) - menuHeight;
    const Band menu = readBand(framedPng, top, top + menuHeight, GetSysColor(COLOR_MENU));
    EXPECT_GT(menu.matching, 300 * menuHeight / 2);  // mostly the menu colour
    EXPECT_GT(menu.dark, 30);                        // and the titles' text
    // Without a menu the client area starts right under the caption.
    EXPECT_EQ(clientTop(plain), top);
    const Band client = readBand(plainPng, top + 2, top + menuHeight - 2, RGB(255, 255, 255));
    EXPECT_EQ(client.dark, 0);

    DestroyWindow(framed);
    DestroyWindow(plain);
}

}  // namespace
