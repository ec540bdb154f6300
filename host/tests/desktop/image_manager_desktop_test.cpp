// Images and the image manager on a real X server, used as a person uses
// them: an image copied with Edit > Copy is read by xclip as image/png
// with the image's pixels; a PNG that xclip offers is pasted into a buffer
// from the manager's context menu and copied out again unchanged; the
// manager's buttons act on a click, the trash asking first about an image
// without a file, clicked or with the image dragged onto it; the manager's
// dialogs open from its menu; and of the
// document windows only the active one's caption is drawn active.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include <orvtest/orvtest.h>

#include "desktop_session.h"

namespace image_manager_desktop {

namespace fs = std::filesystem;
using desktop::Geometry;

constexpr unsigned kActiveCaption = 0x0A246A;
constexpr unsigned kInactiveCaption = 0x808080;

// Where things are in the main window (a fresh profile on a 1280 x 1024
// screen at 96 dots per inch): the list's rows, the action icons under
// the list, the image window's caption and the minimised spectrum
// window's caption.
constexpr int kRowX = 100;
int rowY(int item) { return 142 + 36 * (item - 1); }
constexpr int kIconsY = 575, kTrashX = 40, kViewX = 89, kCopyX = 137;
constexpr int kImagesCaptionX = 300, kImagesCaptionY = 61;
constexpr int kSpectrumCaptionX = 380, kSpectrumCaptionY = 985;
// The texts of row 2: title and size.
const Geometry kRowTwoText{78, 162, 110, 34};

// Writes a PNG whose pixel (x, y) has a colour made from x and y.
void writePattern(const fs::path& png, int width, int height, int seed) {
    auto made = orvtest::runTool(orvtest::kPython, {"-c",
                                                    "import sys\nfrom PIL import Image\n"
                                                    "w, h, s = map(int, sys.argv[2:5])\n"
                                                    "im = Image.new('RGB', (w, h))\n"
                                                    "for y in range(h):\n"
                                                    "    for x in range(w):\n"
                                                    "        im.putpixel((x, y), ((x * 4 + s) % 256, (y * 5) % 256, (x * y + s) % 256))\n"
                                                    "im.save(sys.argv[1])\n",
                                                    png.string(), std::to_string(width), std::to_string(height),
                                                    std::to_string(seed)});
    ASSERT_EQ(made.exitCode, 0) << made.err;
}

// "same" when both pictures have the same size and pixels, else what differs.
std::string comparePictures(const fs::path& first, const fs::path& second) {
    return orvtest::runTool(orvtest::kPython, {"-c",
                                               "import sys\nfrom PIL import Image\n"
                                               "a, b = (Image.open(f).convert('RGB') for f in sys.argv[1:3])\n"
                                               "print('same' if a.size == b.size and a.tobytes() == b.tobytes()\n"
                                               "      else 'sizes %s %s' % (a.size, b.size))\n",
                                               first.string(), second.string()})
        .out;
}

// Whether an area looks the same in two screenshots.
bool sameArea(const fs::path& first, const fs::path& second, const Geometry& area) {
    return orvtest::runTool(orvtest::kPython,
                            {"-c",
                             "import sys\nfrom PIL import Image\n"
                             "x, y, w, h = map(int, sys.argv[3:7])\n"
                             "a, b = (Image.open(f).convert('RGB').crop((x, y, x + w, y + h)) for f in sys.argv[1:3])\n"
                             "print(a.tobytes() == b.tobytes())\n",
                             first.string(), second.string(), std::to_string(area.x), std::to_string(area.y),
                             std::to_string(area.width), std::to_string(area.height)})
               .out == "True\n";
}

bool clipboardOffersPng() {
    return orvtest::runTool("xclip", {"-o", "-selection", "clipboard", "-t", "TARGETS"}).out.find("image/png") !=
           std::string::npos;
}

class ImageManagerOnDesktop : public desktop::DesktopTest {
protected:
    void SetUp() override {
        desktop::DesktopTest::SetUp();
        if (HasFatalFailure()) return;
        writePattern(dir / "first.png", 64, 48, 0);
        writePattern(dir / "offered.png", 20, 10, 77);
    }

    // The workbench with first.png in image buffer 1.
    void start() {
        main = desktop::startWorkbench(app, dir, {(dir / "first.png").string()});
        ASSERT_FALSE(main.empty()) << app->errors();
        frame = desktop::windowGeometry(main);
        // The image is there once its row shows its texts.
        ASSERT_TRUE(desktop::waitFor([&] {
            return desktop::darkPixels(desktop::screenshot("started"), at({78, 126, 110, 34})) > 20;
        })) << app->errors();
    }
    void quit() {
        desktop::focus(main);
        desktop::keys({"alt+F4"});
        EXPECT_EQ(app->wait(30000), 0) << app->errors();
    }
    // Ends the workbench, answering No to each question about an image
    // that has no file.
    void quitWithoutSaving() {
        desktop::focus(main);
        const std::vector<std::string> before = desktop::visibleWindows("");
        desktop::keys({"alt+F4"});
        EXPECT_TRUE(desktop::waitFor([&] {
            if (!app->running()) return true;
            const std::string question = newWindow(before, 2000);
            if (!question.empty() && app->running()) {
                desktop::focus(question);
                desktop::keys({"alt+n"});
            }
            return !app->running();
        })) << app->errors();
        EXPECT_EQ(app->wait(30000), 0) << app->errors();
    }

    Geometry at(Geometry inFrame) const { return {frame.x + inFrame.x, frame.y + inFrame.y, inFrame.width, inFrame.height}; }
    void click(int x, int y) { desktop::clickAt(frame.x + x, frame.y + y); }
    void rightClick(int x, int y) {
        desktop::xdotool({"mousemove", std::to_string(frame.x + x), std::to_string(frame.y + y), "click", "3"});
    }
    // A drag from one point of the main window to another.
    void drag(int x1, int y1, int x2, int y2) { desktop::drag(frame.x + x1, frame.y + y1, frame.x + x2, frame.y + y2); }
    unsigned pixel(const fs::path& shot, int x, int y) const {
        return desktop::pixels(shot, {{frame.x + x, frame.y + y}}).at(0);
    }
    // The pixels of row 2's texts that differ from the row's background
    // (white, or the highlight of a selected row).
    int rowTwoInk(const std::string& name) {
        const Geometry area = at(kRowTwoText);
        auto r = orvtest::runTool(orvtest::kPython,
                                  {"-c",
                                   "import sys\nfrom collections import Counter\nfrom PIL import Image\n"
                                   "x, y, w, h = map(int, sys.argv[2:6])\n"
                                   "colours = list(Image.open(sys.argv[1]).convert('RGB').crop((x, y, x + w, y + h)).getdata())\n"
                                   "print(len(colours) - Counter(colours).most_common(1)[0][1])\n",
                                   desktop::screenshot(name).string(), std::to_string(area.x), std::to_string(area.y),
                                   std::to_string(area.width), std::to_string(area.height)});
        return std::atoi(r.out.c_str());
    }

    // A window that showed up since `before`, or "" when none did in time.
    static std::string newWindow(const std::vector<std::string>& before, int timeoutMs) {
        std::string found;
        desktop::waitFor(
            [&] {
                for (const std::string& w : desktop::visibleWindows(""))
                    if (std::find(before.begin(), before.end(), w) == before.end()) found = w;
                return !found.empty();
            },
            timeoutMs);
        return found;
    }

    // Opens the manager's context menu on a row (once more when no menu
    // came: a click before the program listened) and chooses the item with
    // the mnemonic.
    void menuOnRow(int item, const std::string& mnemonic, const std::function<bool()>& done) {
        const std::vector<std::string> before = desktop::visibleWindows("");
        EXPECT_TRUE(desktop::waitFor([&] {
            rightClick(kRowX, rowY(item));
            return !newWindow(before, 5000).empty();
        })) << "no context menu on row " << item;
        desktop::keys({mnemonic});
        EXPECT_TRUE(desktop::waitFor(done)) << "menu key " << mnemonic << " on row " << item;
    }

    // The clipboard's image as a PNG file.
    fs::path clipboardPng(const std::string& name) {
        auto read = orvtest::runTool("xclip", {"-o", "-selection", "clipboard", "-t", "image/png"});
        EXPECT_EQ(read.exitCode, 0) << read.err;
        const fs::path png = dir / name;
        orvtest::writeFile(png, read.out);
        return png;
    }

    // Offers offered.png on the clipboard as another program does and
    // pastes it into buffer 2 from the context menu.
    std::unique_ptr<desktop::Child> pasteOfferedIntoRowTwo() {
        auto xclip = std::make_unique<desktop::Child>(
            "xclip", std::vector<std::string>{"-i", "-selection", "clipboard", "-t", "image/png", "-quiet",
                                              (dir / "offered.png").string()});
        EXPECT_TRUE(desktop::waitFor(clipboardOffersPng));
        menuOnRow(2, "p", [&] { return rowTwoInk("pasted") > 20; });
        return xclip;
    }

    std::string main;
    Geometry frame;
};

TEST_F(ImageManagerOnDesktop, ImagesGoBothWaysThroughTheClipboardWithTheirPixels) {
    start();
    // Edit > Copy of the active image, by keyboard.
    EXPECT_TRUE(desktop::waitFor([&] {
        desktop::focus(main);
        desktop::keys({"alt+e", "c"});
        return desktop::waitFor(clipboardOffersPng, 3000);
    })) << app->errors();
    EXPECT_EQ(comparePictures(clipboardPng("copied.png"), dir / "first.png"), "same\n");

    // A PNG of another program pasted into buffer 2, then copied out again.
    auto xclip = pasteOfferedIntoRowTwo();
    xclip->stop();
    menuOnRow(2, "c", clipboardOffersPng);
    EXPECT_EQ(comparePictures(clipboardPng("pasted.png"), dir / "offered.png"), "same\n");
    quitWithoutSaving();
}

TEST_F(ImageManagerOnDesktop, ButtonsActOnAClickAndTheTrashAsksFirst) {
    start();
    auto xclip = pasteOfferedIntoRowTwo();
    xclip->stop();

    // The trash asks about the pasted image, which has no file; Cancel keeps it.
    click(kRowX, rowY(2));
    std::vector<std::string> before = desktop::visibleWindows("");
    click(kTrashX, kIconsY);
    const std::string question = newWindow(before, 20000);
    ASSERT_FALSE(question.empty()) << "the trash did not ask";
    desktop::focus(question);
    desktop::keys({"Escape"});
    EXPECT_TRUE(desktop::waitFor([&] { return desktop::visibleWindows("").size() == before.size(); }));
    EXPECT_GT(rowTwoInk("kept"), 20);

    // Row 2 dragged onto the trash asks again; No: the image goes without
    // being saved and its row is empty again (no size text is left behind).
    drag(kRowX, rowY(2), kTrashX, kIconsY);
    EXPECT_TRUE(desktop::waitFor([&] { return desktop::visibleWindows("").size() > before.size(); }));
    desktop::keys({"n"});
    EXPECT_TRUE(desktop::waitFor([&] { return rowTwoInk("deleted") == 0; })) << "row 2 still shows texts";

    // The copy button copies the current image (buffer 1) into the free
    // buffer 2.
    click(kRowX, rowY(1));
    click(kCopyX, kIconsY);
    EXPECT_TRUE(desktop::waitFor([&] { return rowTwoInk("copied") > 20; })) << "the copy button did nothing";

    // The view button shows the current image in the image window, whose
    // caption then names buffer 2.
    const fs::path beforeView = desktop::screenshot("before view");
    click(kRowX, rowY(2));
    click(kViewX, kIconsY);
    const Geometry caption = at({kImagesCaptionX - 80, kImagesCaptionY - 8, 300, 16});
    EXPECT_TRUE(desktop::waitFor([&] { return !sameArea(beforeView, desktop::screenshot("after view"), caption); }))
        << "the image window's caption did not change";
    quit();
}

TEST_F(ImageManagerOnDesktop, ContextMenuOpensTheInformationAndTheProperties) {
    start();
    struct Case {
        const char* mnemonic;
        const char* window;
    };
    for (const Case& c : {Case{"i", "^Orvantix$"}, Case{"n", "^Image Manager Properties$"}}) {
        std::vector<std::string> before = desktop::visibleWindows("");
        std::string opened;
        menuOnRow(1, c.mnemonic, [&] {
            for (const std::string& w : desktop::visibleWindows(c.window))
                if (std::find(before.begin(), before.end(), w) == before.end()) opened = w;
            return !opened.empty();
        });
        ASSERT_FALSE(opened.empty()) << c.mnemonic;
        desktop::focus(opened);
        desktop::keys({"Escape"});
        EXPECT_TRUE(desktop::waitFor([&] { return desktop::visibleWindows("").size() == before.size(); }));
    }
    quit();
}

TEST_F(ImageManagerOnDesktop, OnlyTheActiveDocumentWindowsCaptionIsActive) {
    start();
    // The image window is active; the spectrum window waits minimised.
    unsigned images = 0, spectrum = 0;
    EXPECT_TRUE(desktop::waitFor([&] {
        const fs::path shot = desktop::screenshot("captions");
        images = pixel(shot, kImagesCaptionX, kImagesCaptionY);
        spectrum = pixel(shot, kSpectrumCaptionX, kSpectrumCaptionY);
        return images == kActiveCaption && spectrum == kInactiveCaption;
    })) << std::hex << "image window " << images << ", spectrum window " << spectrum;
    quit();
}

}  // namespace image_manager_desktop
