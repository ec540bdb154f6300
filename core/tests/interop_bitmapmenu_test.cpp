// The bitmap menu against independent tools: the template walker reads a
// MENU resource compiled by the mingw-w64 windres, and the picture of an
// owner-drawn pop-up, read by Pillow, shows the icons, the highlight and
// the grey text at known pixels.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include <afx/frame.h>
#include <afx/imagelist.h>

#include "fixture_host.h"
#include "zylmain/menu_template.h"
#include "orvtest/orvtest.h"
#include "zylmain/bitmapmenu.h"
#include "zylmain_tests_ids.h"

namespace {

// Reads a little-endian number by starting at its highest byte and shifting down to the lowest, so
// the bytes 34 12 give 0x1234. The uint8_t cast keeps bytes from 0x80 up from being sign-extended,
// and at() throws if the data ends too early.
uint32_t little(const std::string& b, size_t at, int bytes) {
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | uint8_t(b.at(at + size_t(i)));
    return value;
}

// The data of the first MENU resource (type 4) of a .res file.
std::string menuOfRes(const std::string& res) {
    // Each entry begins with its data size and header size, followed by the type. A numeric type
    // is stored as 0xFFFF and then the number, so both words are checked before the data behind
    // the header is cut out.
    for (size_t at = 0; at + 8 <= res.size();) {
        const uint32_t dataSize = little(res, at, 4), headerSize = little(res, at + 4, 4);
        if (little(res, at + 8, 2) == 0xFFFF && little(res, at + 10, 2) == 4)
            return res.substr(at + headerSize, dataSize);
        // Entries start on four-byte boundaries. A 32-byte header with 10 bytes of data at offset
        // 0 ends at 42, so the next entry is looked for at 44.
        at = (at + headerSize + dataSize + 3) & ~size_t{3};
    }
    // The caller takes the empty string as "no menu found".
    return {};
}

// Flattens the visitor's calls into one list of strings, so that a single comparison checks order,
// nesting, ids, texts and the grayed flag together.
class Recorder : public zylmain::MenuTemplateVisitor {
public:
    std::vector<std::string> events;
    void popupBegin(const std::string& text, UINT flags) override {
        events.push_back("popup " + text + (flags & MF_GRAYED ? " grayed" : ""));
    }
    void popupEnd() override { events.push_back("end"); }
    void item(UINT id, const std::string& text, UINT flags) override {
        events.push_back(std::to_string(id) + " " + text + (flags & MF_GRAYED ? " grayed" : ""));
    }
};

TEST(MenuTemplateInterop, TheWalkerReadsAMenuCompiledByWindres) {
    const auto script = orvtest::tempDir() / "menu.rc";
    const auto res = orvtest::tempDir() / "menu.res";
    orvtest::writeFile(script,
                       "1 MENU\nBEGIN\n"
                       "  MENUITEM \"&Öffnen\", 501\n"
                       "  POPUP \"Größe\"\n  BEGIN\n"
                       "    MENUITEM \"Vergrößern\", 502\n"
                       "    MENUITEM SEPARATOR\n"
                       "    POPUP \"Tiefer\"\n    BEGIN\n"
                       "      MENUITEM \"Ebene drei\", 503, GRAYED\n"
                       "    END\n"
                       "  END\n"
                       "  MENUITEM \"日本語のメニュー\", 504\n"
                       "END\n");
    // Code page 65001 makes windres read the script as UTF-8, which the umlauts and the Japanese
    // text need.
    const orvtest::ToolResult compiled = orvtest::runTool(
        "x86_64-w64-mingw32-windres",
        {"--preprocessor=cpp", "-c", "65001", "-O", "res", script.string(), res.string()});
    ASSERT_EQ(compiled.exitCode, 0) << compiled.err;
    const std::string menu = menuOfRes(orvtest::readFile(res));
    ASSERT_FALSE(menu.empty());
    Recorder recorder;
    ASSERT_TRUE(zylmain::walkMenuTemplate(reinterpret_cast<const BYTE*>(menu.data()), menu.size(), recorder));
    // The separator arrives as an item with id 0 and no text, hence "0 " with its trailing blank.
    // The two "end" entries close the inner pop-up and then the outer one.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"501 &Öffnen", "popup Größe", "502 Vergrößern", "0 ",
                                                         "popup Tiefer", "503 Ebene drei grayed", "end", "end",
                                                         "504 日本語のメニュー"}));
    // Never past its size: every shorter copy fails cleanly.
    for (size_t size = 0; size < menu.size(); ++size) {
        // A fresh recorder for each length, from 0 up to one byte short of the whole, since a walk
        // may report items before it fails.
        Recorder cut;
        EXPECT_FALSE(zylmain::walkMenuTemplate(reinterpret_cast<const BYTE*>(menu.data()), size, cut)) << size;
    }
}

// The colour of image n's square in the test bitmaps (make_bar_bitmaps.py).
std::string squareColour(int n) {
    // Written the way Python prints a tuple, so the result can be compared with the script's
    // output as text. Image 0 gives (80, 50, 170) and image 2 gives (154, 32, 76).
    std::ostringstream text;
    text << "(" << (37 * n + 60) % 200 + 20 << ", " << (91 * n + 30) % 200 + 20 << ", " << (53 * n + 150) % 200 + 20
         << ")";
    return text.str();
}

class BitmapMenuPicture : public HostFixture {};

TEST_F(BitmapMenuPicture, ShowsIconsTheHighlightAndGreyText) {
    ASSERT_TRUE(start());
    CImageList images;
    ASSERT_TRUE(images.Create(18, 16, ILC_COLOR32 | ILC_MASK, 4, 4));
    HBITMAP strip = ::LoadBitmap(::GetModuleHandle(nullptr), MAKEINTRESOURCE(IDB_SMALL4));
    // The light grey of the strip becomes the transparent part of the images. The image list keeps
    // its own copy, so the strip can be deleted afterwards.
    ASSERT_GE(ImageList_AddMasked(images.m_hImageList, strip, RGB(192, 192, 192)), 0);
    ::DeleteObject(strip);

    // The sample commands have no handlers: keep the frame from disabling them.
    auto* frame = DYNAMIC_DOWNCAST(CFrameWnd, mainWindow());
    ASSERT_NE(frame, nullptr);
    frame->m_bAutoMenuEnable = FALSE;
    CZylBitmapMenu menu(&images, mainWindow()->m_hWnd);
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_OWNERDRAW, 201, "Normal", 0);
    menu.AppendMenu(MF_OWNERDRAW, 202, "Selected", 1, 2);
    menu.AppendMenu(MF_OWNERDRAW | MF_GRAYED, 203, "Grayed", 3);
    ::HiliteMenuItem(mainWindow()->m_hWnd, menu.m_hMenu, 202, MF_BYCOMMAND | MF_HILITE);
    // The chooser answers for the user while the menu is tracked. Its 0 is none of the three
    // command ids, and it is removed again right after the call.
    winSetPopupMenuChooser([](HMENU, void*) -> UINT { return 0; }, nullptr);
    menu.TrackPopupMenu(TPM_LEFTALIGN, 100, 100, mainWindow());
    winSetPopupMenuChooser(nullptr, nullptr);
    const std::string png = (orvtest::tempDir() / "menu.png").string();
    ASSERT_TRUE(winSaveLastPopupMenuImage(png.c_str()));

    // Each item is as high as the menu bar metric (taller than the icon).
    MEASUREITEMSTRUCT measure{ODT_MENU, 0, 201, 0, 0, 0};
    // The sample points below depend on the real item height, so it is asked for instead of
    // assumed. An item 20 pixels high puts the 16-pixel icon at (20 - 16) / 2 = 2.
    menu.MeasureItem(&measure);
    const int item = int(measure.itemHeight);
    const int iconTop = (item - 16) / 2;
    // Column 9 and row top + 8 are the middle of an 18 by 16 icon; adding one item height reaches
    // the second item. The points at w - 2 lie near the right edge, away from the icons, and show
    // the plain row colours. The third item is searched from column 20 on for both the grey of the
    // text and a nearly white pixel. The picture must also be exactly three items high.
    const std::string program = R"(
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert('RGB')
w, h = im.size
item = int(sys.argv[2]); top = int(sys.argv[3])
print(im.getpixel((9, top + 8)))
print(im.getpixel((9, item + top + 8)))
print(im.getpixel((w - 2, item + 2)))
print(im.getpixel((w - 2, 2)))
grey = any(im.getpixel((x, y)) == (128, 128, 128) for x in range(20, w) for y in range(2 * item, 3 * item))
white = any(min(im.getpixel((x, y))) >= 240 for x in range(20, w) for y in range(2 * item, 3 * item))
print(h == 3 * item, grey, white)
)";
    const orvtest::ToolResult read =
        orvtest::runTool(orvtest::kPython, {"-c", program, png, std::to_string(item), std::to_string(iconTop)});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    // The lines are taken in the order in which the script prints them; the last one holds the
    // height check and the two searches.
    std::istringstream lines(read.out);
    std::string normalIcon, selectedIcon, highlight, background, rest;
    std::getline(lines, normalIcon);
    std::getline(lines, selectedIcon);
    std::getline(lines, highlight);
    std::getline(lines, background);
    std::getline(lines, rest);
    EXPECT_EQ(normalIcon, squareColour(0));
    // The selected item shows its selected image (2).
    EXPECT_EQ(selectedIcon, squareColour(2));
    EXPECT_EQ(highlight, "(0, 0, 128)");
    EXPECT_EQ(background, "(192, 192, 192)");
    EXPECT_EQ(rest, "True True True");
}

}  // namespace
