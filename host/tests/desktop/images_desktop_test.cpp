// Image files on a real X server (Xvfb, no window manager), driven as a user
// would with xdotool and looked at with ImageMagick's import, on files that
// Pillow, tifffile and pydicom wrote (host/tests/image_files.py): an image
// given on the command line shows at once, pixel for pixel, and the zoom
// box takes a typed percentage; a 16-bit TIFF opened by keyboard and a
// DICOM file by mouse show a wide spread of greys; Save As writes TIFF and
// PNG that tifffile and Pillow read back equal; a save that fails says so
// and writes nothing; exit asks once about a changed text and once about an
// acquired image; Image > Change Color Depth by keyboard leaves a colour
// image of 16 colours that Pillow reads back; Process > Apply Filters by
// keyboard (invert, then a gamma typed) leaves the image NumPy computes;
// Process > Remove Spikes by keyboard, its preview on, leaves what numpy's
// model of the removal makes of the image (host/tests/remove_spikes_images.py).
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include <orvtest/orvtest.h>

#include "desktop_session.h"

namespace {

namespace fs = std::filesystem;
using desktop::Geometry;

// Where the first row after ".." of our file chooser's list lies in its
// window (at 96 dots per inch, without a window manager's frame).
constexpr int kFirstFileX = 60, kFirstFileY = 121;

class ImagesOnDesktop : public desktop::DesktopTest {
protected:
    void SetUp() override {
        desktop::DesktopTest::SetUp();
        if (HasFatalFailure()) return;
        const auto written = images({"write", dir.string()});
        ASSERT_EQ(written.exitCode, 0) << written.err;
    }

    static orvtest::ToolResult images(const std::vector<std::string>& args) {
        std::vector<std::string> all{(orvtest::sourceDir() / "host/tests/image_files.py").string()};
        all.insert(all.end(), args.begin(), args.end());
        return orvtest::runTool(orvtest::kPython, all);
    }

    // The workbench with our file chooser, in the work folder.
    std::string start(const std::vector<std::string>& args) {
        std::string main = desktop::startWorkbench(app, dir, args, {{"ORVANTIX_FILE_DIALOG", "own"}});
        EXPECT_FALSE(main.empty()) << app->errors();
        return main;
    }

    // Where grey.png shows, each of its pixels zoom x zoom large; false
    // when it does not show by the deadline.
    bool waitForGrey(int zoom, int& x, int& y) {
        return desktop::waitFor([&] {
            std::istringstream found(images({"find", desktop::screenshot("grey").string(), std::to_string(zoom)}).out);
            return static_cast<bool>(found >> x >> y);
        });
    }

    // Waits until the screen shows an image of at least 60 grey levels.
    bool waitForWideSpread(const std::string& main) {
        const Geometry frame = desktop::windowGeometry(main);
        int levels = 0;
        const bool seen = desktop::waitFor([&] {
            levels = std::atoi(images({"spread", desktop::screenshot("spread").string(), std::to_string(frame.x),
                                       std::to_string(frame.y), std::to_string(frame.width),
                                       std::to_string(frame.height)})
                                   .out.c_str());
            return levels >= 60;
        });
        EXPECT_TRUE(seen) << levels << " grey levels";
        return seen;
    }

    static void clickIn(const std::string& window, int x, int y, int clicks = 1) {
        const Geometry g = desktop::windowGeometry(window);
        desktop::xdotool({"mousemove", "--sync", std::to_string(g.x + x), std::to_string(g.y + y)});
        desktop::xdotool({"click", "--repeat", std::to_string(clicks), "--delay", "80", "1"});
    }

    // Save As by keyboard: the type chosen by its first letters, the name
    // typed; Enter saves.
    static void saveAs(const std::string& main, const std::string& typeLetters, const std::string& name) {
        desktop::focus(main);
        // Waited for by its name: the File menu's popup is a new window too.
        ASSERT_FALSE(desktop::keysFor({"alt+f", "a"}, "^Save Image As$").empty());
        if (!typeLetters.empty()) {
            desktop::keys({"alt+t"});
            desktop::typeText(typeLetters);
        }
        desktop::keys({"alt+n", "ctrl+a"});
        desktop::typeText(name);
        desktop::keys({"Return"});
    }

    std::set<std::string> files() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
        return names;
    }

    void quit(const std::string& main) {
        desktop::focus(main);
        desktop::keys({"alt+F4"});
        EXPECT_EQ(app->wait(30000), 0) << app->errors();
    }

};

TEST_F(ImagesOnDesktop, CommandLineImageShowsAtOnceAndTheZoomBoxTakesAPercentage) {
    std::string main = start({"grey.png"});
    ASSERT_FALSE(main.empty());
    int x = 0, y = 0;
    ASSERT_TRUE(waitForGrey(1, x, y)) << "the image did not show at automatic zoom";
    // The zoom box sits on the window's bar above the image, right of two buttons.
    desktop::clickAt(x + 80, y - 15);
    desktop::keys({"ctrl+a"});
    desktop::typeText("200");
    desktop::keys({"Return"});
    EXPECT_TRUE(waitForGrey(2, x, y)) << "the typed zoom did not apply";
    quit(main);
}

TEST_F(ImagesOnDesktop, DeepTiffOpenedByKeyboardShowsItsData) {
    std::string main = start({});
    ASSERT_FALSE(main.empty());
    std::string dialog = desktop::openWithKeys({"ctrl+o"});
    ASSERT_FALSE(dialog.empty()) << app->errors();
    ASSERT_EQ(desktop::windowName(dialog), "Open");
    desktop::typeText("deep.tif");
    desktop::keys({"Return"});
    EXPECT_TRUE(waitForWideSpread(main));
    quit(main);
}

TEST_F(ImagesOnDesktop, DicomFileOpenedByMouseShowsItsData) {
    std::string main = start({});
    ASSERT_FALSE(main.empty());
    const Geometry frame = desktop::windowGeometry(main);
    // The File menu (clicked once more if the first click came before the
    // workbench listened), then its first item.
    const std::vector<std::string> before = desktop::visibleWindows("");
    desktop::clickAt(frame.x + 12, frame.y + 8);
    std::string menu = desktop::waitForNewWindow(before, 5000);
    if (menu.empty()) {
        desktop::clickAt(frame.x + 12, frame.y + 8);
        menu = desktop::waitForNewWindow(before);
    }
    ASSERT_FALSE(menu.empty()) << "the File menu did not open";
    clickIn(menu, 30, 10);
    std::string dialog = desktop::waitForWindow("^Open$");
    ASSERT_FALSE(dialog.empty()) << app->errors();
    // All supported files are listed by name: "..", then ct.dcm first; a double
    // click opens it.
    clickIn(dialog, kFirstFileX, kFirstFileY, 2);
    ASSERT_TRUE(desktop::waitFor([&] { return desktop::visibleWindows("^Open$").empty(); }))
        << "the file did not open from the list";
    EXPECT_TRUE(waitForWideSpread(main));
    quit(main);
}

TEST_F(ImagesOnDesktop, SaveAsWritesTiffAndPngThatOtherProgramsReadBack) {
    std::string main = start({"grey.png"});
    ASSERT_FALSE(main.empty());
    int x = 0, y = 0;
    ASSERT_TRUE(waitForGrey(1, x, y));
    // PNG chosen in the type list, the name without an extension.
    saveAs(main, "PN", "again");
    ASSERT_TRUE(desktop::waitFor([&] { return fs::exists(dir / "again.png"); })) << app->errors();
    // The extension chooses TIFF whatever type is chosen.
    saveAs(main, "", "copy.tif");
    ASSERT_TRUE(desktop::waitFor([&] { return fs::exists(dir / "copy.tif"); })) << app->errors();
    quit(main);
    EXPECT_EQ(images({"same", "png", (dir / "again.png").string()}).out, "same\n");
    EXPECT_EQ(images({"same", "tiff", (dir / "copy.tif").string()}).out, "same\n");
}

TEST_F(ImagesOnDesktop, ChangeColorDepthByKeyboardLeavesAPaletteOfSixteenColours) {
    const auto coloursIn = [](const fs::path& png, const Geometry& g) {
        return std::atoi(images({"colours", png.string(), std::to_string(g.x), std::to_string(g.y),
                                 std::to_string(g.width), std::to_string(g.height)})
                             .out.c_str());
    };
    std::string main = start({"stained.png"});
    ASSERT_FALSE(main.empty());
    // The image shows: its gradient's thousands of colours are on the screen.
    const Geometry frame = desktop::windowGeometry(main);
    ASSERT_TRUE(desktop::waitFor([&] { return coloursIn(desktop::screenshot("colour"), frame) > 1000; }));
    // Image > Change Color Depth; in the dialog the method list has the
    // focus: the optimised palette, 16 colours, Floyd-Steinberg, Enter.
    desktop::focus(main);
    const std::string dialog = desktop::openWithKeys({"alt+i", "t"});
    ASSERT_FALSE(dialog.empty()) << app->errors();
    ASSERT_EQ(desktop::windowName(dialog), "Change Color Depth");
    desktop::keys({"Down", "alt+c", "Home", "shift+End"});
    desktop::typeText("16");
    desktop::keys({"alt+d", "Down"});
    desktop::screenshot("change color depth");
    desktop::keys({"Return"});
    ASSERT_TRUE(desktop::waitFor([] { return desktop::visibleWindows("^Change Color Depth$").empty(); }));
    saveAs(main, "PN", "reduced");
    ASSERT_TRUE(desktop::waitFor([&] { return fs::exists(dir / "reduced.png"); })) << app->errors();
    quit(main);
    const int reduced = coloursIn(dir / "reduced.png", Geometry{0, 0, 160, 120});
    EXPECT_LE(reduced, 16);
    EXPECT_GE(reduced, 4);
}

TEST_F(ImagesOnDesktop, ApplyFiltersByKeyboardInvertsAndCorrectsGamma) {
    std::string main = start({"stained.png"});
    ASSERT_FALSE(main.empty());
    // The Process menu shows first; the dialog after it.
    ASSERT_FALSE(desktop::openWithKeys({"alt+p", "f"}).empty()) << app->errors();
    const std::string dialog = desktop::waitForWindow("^Apply Filters$");
    ASSERT_FALSE(dialog.empty()) << app->errors();
    desktop::focus(dialog);
    // The filter list has the focus: the last filter (Invert) tried, then
    // the first (Gamma) with 2 typed as its value (tried as it is typed);
    // Enter in the list is OK.
    desktop::keys({"End", "alt+x", "alt+l", "Home", "alt+v", "ctrl+a"});
    desktop::typeText("2");
    desktop::screenshot("apply filters");
    desktop::keys({"alt+l", "Return"});
    ASSERT_TRUE(desktop::waitFor([] { return desktop::visibleWindows("^Apply Filters$").empty(); }));
    saveAs(main, "PN", "filtered");
    ASSERT_TRUE(desktop::waitFor([&] { return fs::exists(dir / "filtered.png"); })) << app->errors();
    quit(main);
    const auto compared =
        orvtest::runTool(orvtest::kPython, {(orvtest::sourceDir() / "pixutil/tests/filter_sequences.py").string(),
                                            "compare", (dir / "stained.png").string(),
                                            (dir / "filtered.png").string(), "18", "1", "5", "200"});
    EXPECT_EQ(compared.out, "0\n") << compared.err;
}

TEST_F(ImagesOnDesktop, RemoveSpikesByKeyboardWithThePreviewOn) {
    const auto spikes = [this](const std::vector<std::string>& args) {
        std::vector<std::string> all{(orvtest::sourceDir() / "host/tests/remove_spikes_images.py").string()};
        all.insert(all.end(), args.begin(), args.end());
        return orvtest::runTool(orvtest::kPython, all).out;
    };
    spikes({"write", dir.string()});
    std::string main = start({"specks.png"});
    ASSERT_FALSE(main.empty());
    ASSERT_TRUE(waitForWideSpread(main));
    // Process > Remove Spikes: width 2, the angle after 15 degrees (10),
    // the preview on, Enter until the dialog takes it (buttons wait a
    // second after a preview). The dialog pauses at each change of a
    // field's text, so that after typing only keys without Alt follow.
    desktop::focus(main);
    const std::string dialog = desktop::openWithKeys({"alt+p", "k"});
    ASSERT_FALSE(dialog.empty()) << app->errors();
    ASSERT_EQ(desktop::windowName(dialog), "Remove Spikes");
    ASSERT_TRUE(desktop::waitFor([&] { return desktop::focusedWindow() == dialog; }));
    desktop::keys({"alt+t", "Home", "shift+End"});
    desktop::typeText("2");
    desktop::keys({"Tab", "Tab", "Tab", "Tab", "Tab", "Down", "Tab", "space"});
    desktop::screenshot("remove spikes preview");
    const auto open = [] { return !desktop::visibleWindows("^Remove Spikes$").empty(); };
    ASSERT_TRUE(desktop::waitFor([&] { return !open(); }, 20000, [&] {
        if (open()) desktop::keys({"Return"});
    }));
    saveAs(main, "PN", "cleaned");
    ASSERT_TRUE(desktop::waitFor([&] { return fs::exists(dir / "cleaned.png"); })) << app->errors();
    quit(main);
    EXPECT_EQ(spikes({"check", (dir / "specks.png").string(), (dir / "cleaned.png").string(), "2", "32", "30", "10",
                      "2"}),
              "same changed\n");
    EXPECT_NE(orvtest::readFile(orvtest::homeDir() / "orvantix.ini").find("DustAndScratches=3,2,32,30,5,255,10,1"),
              std::string::npos);
}

// A path under a regular file fails for every user, root too.
TEST_F(ImagesOnDesktop, FailedSaveSaysSoAndWritesNothing) {
    std::string main = start({"grey.png"});
    ASSERT_FALSE(main.empty());
    int x = 0, y = 0;
    ASSERT_TRUE(waitForGrey(1, x, y));
    const std::set<std::string> before = files();
    std::vector<std::string> windows = desktop::visibleWindows("");
    saveAs(main, "", "grey.png/copy.tif");
    // The dialog goes, a message comes.
    std::string message;
    ASSERT_TRUE(desktop::waitFor([&] {
        const auto added = desktop::newWindows(windows);
        message = added.size() == 1 && desktop::visibleWindows("^Save Image As$").empty() ? added.front() : "";
        return !message.empty();
    })) << app->errors();
    desktop::screenshot("message");
    desktop::focus(message);
    desktop::keys({"Return"});
    ASSERT_TRUE(desktop::waitFor([&] { return desktop::newWindows(windows).empty(); }));
    EXPECT_EQ(files(), before);
    quit(main);
}

TEST_F(ImagesOnDesktop, ExitAsksOnceAboutAChangedTextAndAnAcquiredImage) {
    orvtest::writeFile(dir / "notes.txt", "notes\n");
    orvtest::writeFile(dir / "source.ini", "[Test Source]\nWidth=40\nHeight=30\n");
    setenv("ORVANTIX_TWAIN_TEST_SOURCE_SETTINGS", (dir / "source.ini").c_str(), 1);
    fs::create_directories(orvtest::homeDir());
    orvtest::writeFile(orvtest::homeDir() / "orvantix.ini", "[TWAIN]\nShowUI=0\nXFER=0\n");
    std::string main = start({"notes.txt"});
    unsetenv("ORVANTIX_TWAIN_TEST_SOURCE_SETTINGS");
    ASSERT_FALSE(main.empty());
    // Once the workbench takes keys (the File menu opens and closes), a
    // change to the text, then File > Acquire.
    ASSERT_FALSE(desktop::openMenuWithKeys({"alt+f"}).empty()) << app->errors();
    desktop::keys({"Escape", "Escape", "ctrl+End", "x", "alt+f", "q"});
    const std::vector<std::string> windows = desktop::visibleWindows("");
    desktop::keys({"alt+F4"});
    // Each question is answered No until the workbench ends: first the
    // image's (a question mark, blue), then the text's (an exclamation
    // mark, yellow).
    std::vector<std::string> marks;
    for (;;) {
        std::string box;
        ASSERT_TRUE(desktop::waitFor([&] {
            const auto added = desktop::newWindows(windows);
            box = added.empty() ? "" : added.front();
            return !box.empty() || !app->running();
        })) << app->errors();
        if (box.empty()) break;
        const fs::path shot = desktop::screenshot("question " + std::to_string(marks.size() + 1));
        const Geometry g = desktop::windowGeometry(box);
        for (const char* colour : {"0000FF", "FFFF00"}) {
            const auto seen = images({"count", shot.string(), std::to_string(g.x), std::to_string(g.y),
                                      std::to_string(g.width), std::to_string(g.height), colour});
            if (std::atoi(seen.out.c_str()) > 20) marks.push_back(colour);
        }
        desktop::focus(box);
        desktop::keys({"alt+n"});
        ASSERT_TRUE(desktop::waitFor([&] {
            if (!app->running()) return true;
            const auto added = desktop::newWindows(windows);
            return added.empty() || added.front() != box;
        }));
    }
    EXPECT_EQ(app->wait(30000), 0) << app->errors();
    EXPECT_EQ(marks, (std::vector<std::string>{"0000FF", "FFFF00"}));
}

}  // namespace
