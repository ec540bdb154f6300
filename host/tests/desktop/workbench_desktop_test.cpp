// The workbench on a real X server (Xvfb, no window manager), driven as a
// user would with xdotool and looked at with ImageMagick's import: the File
// menu and the Open dialog by keyboard, the file-type drop-down with the
// mouse, a file chosen by typing; the keys of a dialog; the desktop's own
// file dialog; text on the clipboard both ways with xclip and a diagram
// copied as a picture; a file dropped by an XDND source.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>

#include <orvtest/orvtest.h>

#include "desktop_session.h"

namespace {

namespace fs = std::filesystem;
using desktop::Geometry;
using desktop::newWindows;
using desktop::openWithKeys;
using desktop::waitForNewWindow;

// Colours of the window system's drawing (the system colours).
constexpr unsigned kActiveCaption = 0x0A246A;
constexpr unsigned kHighlight = 0x000080;
constexpr unsigned kWindow = 0xFFFFFF;
constexpr unsigned kButtonFace = 0xC0C0C0;
constexpr unsigned kWorkspace = 0x808080;

// The first line of the test document: wide dark letters, easy to find.
constexpr const char* kFirstLine = "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMM";

class WorkbenchOnDesktop : public desktop::DesktopTest {
protected:
    void SetUp() override {
        desktop::DesktopTest::SetUp();
        if (HasFatalFailure()) return;
        fs::create_directories(dir / "images");
        orvtest::writeFile(dir / "first.txt", std::string(kFirstLine) + "\n\nthird line\n");
        orvtest::writeFile(dir / "table.csv", "a,b\n");
    }

    // The workbench on the X server, in the test's work folder.
    std::string start(const std::vector<std::string>& args, const std::map<std::string, std::string>& extra = {}) {
        std::string main = desktop::startWorkbench(app, dir, args, extra);
        EXPECT_FALSE(main.empty()) << app->errors();
        return main;
    }

    // Ends the workbench by keyboard (Alt+F4) and checks that it ended well.
    void quit(const std::string& main) { EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors(); }

    // The window a window belongs to for the window manager (its
    // WM_TRANSIENT_FOR), in xprop's form, and a window id in that form.
    static std::string transientParent(const std::string& window) {
        std::string said = orvtest::runTool("xprop", {"-id", window, "WM_TRANSIENT_FOR"}).out;
        size_t at = said.find("0x");
        return at == std::string::npos ? said : said.substr(at, said.find_first_not_of("0123456789abcdefx", at) - at);
    }
    static std::string transientId(const std::string& window) {
        char hex[32];
        std::snprintf(hex, sizeof hex, "0x%lx", std::strtoul(window.c_str(), nullptr, 10));
        return hex;
    }

    // The rows of a picture's area in which at least `count` pixels have the colour.
    static std::vector<int> rowsWithColour(const fs::path& png, const Geometry& area, unsigned colour, int count) {
        auto r = orvtest::runTool(
            orvtest::kPython,
            {"-c",
             "import sys\nfrom PIL import Image\n"
             "im = Image.open(sys.argv[1]).convert('RGB')\n"
             "x, y, w, h, c, n = map(int, sys.argv[2:8])\n"
             "want = (c >> 16, (c >> 8) & 255, c & 255)\n"
             "for j in range(y, min(y + h, im.height)):\n"
             "    if sum(1 for i in range(x, min(x + w, im.width)) if im.getpixel((i, j)) == want) >= n:\n"
             "        print(j)\n",
             png.string(), std::to_string(area.x), std::to_string(area.y), std::to_string(area.width),
             std::to_string(area.height), std::to_string(colour), std::to_string(count)});
        std::vector<int> rows;
        std::istringstream lines(r.out);
        for (int row; lines >> row;) rows.push_back(row);
        return rows;
    }

    // The leftmost column of a picture's row that has the colour; -1 when none.
    static int firstColumnWithColour(const fs::path& png, int row, unsigned colour) {
        auto r = orvtest::runTool(
            orvtest::kPython,
            {"-c",
             "import sys\nfrom PIL import Image\n"
             "im = Image.open(sys.argv[1]).convert('RGB')\n"
             "y, c = map(int, sys.argv[2:4])\n"
             "want = (c >> 16, (c >> 8) & 255, c & 255)\n"
             "print(next((i for i in range(im.width) if im.getpixel((i, y)) == want), -1))\n",
             png.string(), std::to_string(row), std::to_string(colour)});
        return std::atoi(r.out.c_str());
    }

    // Waits until a document window with a caption shows in the main window
    // and returns the rows of its first line of text (below the caption).
    Geometry waitForDocumentText(const std::string& main, const std::string& name) {
        Geometry frame = desktop::windowGeometry(main);
        Geometry line;
        desktop::waitFor([&] {
            fs::path shot = desktop::screenshot(name);
            std::vector<int> caption = rowsWithColour(shot, frame, kActiveCaption, 200);
            if (caption.empty()) return false;
            // The last caption (the active document's) ends where its text begins.
            // Bars docked at the left come before the document, so the line
            // starts below the caption's left end.
            int bottom = caption.back();
            const int left = firstColumnWithColour(shot, bottom, kActiveCaption);
            if (left < 0) return false;
            line = {left, bottom + 1, 400, 16};
            return desktop::darkPixels(shot, line) > 100;
        });
        return line;
    }

};

TEST_F(WorkbenchOnDesktop, OpenDialogByKeyboardTypeListWithTheMouseAndATypedName) {
    std::string main = start({}, {{"ORVANTIX_FILE_DIALOG", "own"}});
    ASSERT_FALSE(main.empty());
    // File menu and its Open item by their mnemonics.
    ASSERT_FALSE(desktop::openMenuWithKeys({"alt+f"}).empty()) << "the File menu did not open";
    desktop::keys({"o"});
    std::string dialog = desktop::waitForWindow("^Open$");
    ASSERT_FALSE(dialog.empty()) << app->errors();
    desktop::focus(dialog);
    const Geometry box = desktop::windowGeometry(dialog);
    // A top-level window of its own that the window manager learns belongs
    // to the main window and blocks it.
    EXPECT_EQ(transientParent(dialog), transientId(main));
    EXPECT_NE(orvtest::runTool("xprop", {"-id", dialog, "_NET_WM_STATE"}).out.find("_NET_WM_STATE_MODAL"),
              std::string::npos);

    // Where the type list drops: Alt+T reaches the combo box, Alt+Down opens it.
    std::vector<std::string> before = desktop::visibleWindows("");
    desktop::keys({"alt+t", "alt+Down"});
    std::string list = waitForNewWindow(before);
    ASSERT_FALSE(list.empty()) << "the drop-down did not open";
    Geometry dropped = desktop::windowGeometry(list);
    EXPECT_EQ(transientParent(list), transientId(dialog)) << "the list does not belong to the dialog";
    desktop::keys({"Escape"});
    ASSERT_TRUE(desktop::waitFor([&] { return desktop::visibleWindows("").size() == before.size(); }));
    EXPECT_TRUE(desktop::visibleWindows("^Open$").size() == 1) << "Escape closed the dialog, not the list";

    // The mouse opens it on the field's button, right above the list.
    before = desktop::visibleWindows("");
    desktop::clickAt(dropped.x + dropped.width - 8, dropped.y - 6);
    list = waitForNewWindow(before);
    ASSERT_FALSE(list.empty()) << "a click on the field did not open the list";
    dropped = desktop::windowGeometry(list);
    // It reaches past the dialog's bottom edge: a pop-up window of its own.
    EXPECT_GT(dropped.y + dropped.height, box.y + box.height);
    fs::path shot = desktop::screenshot("dropped");
    // The current type, the first, is marked: its height is a row's.
    std::vector<int> marked =
        rowsWithColour(shot, {dropped.x, dropped.y, dropped.width, dropped.height}, kHighlight, dropped.width / 3);
    ASSERT_FALSE(marked.empty()) << "the current type is not marked";
    EXPECT_EQ(marked.front(), dropped.y + 1);
    const int rowHeight = static_cast<int>(marked.size());
    const int rows = (dropped.height - 2) / rowHeight;
    const int lastRow = dropped.y + 1 + (rows - 1) * rowHeight + rowHeight / 2;
    std::vector<unsigned> seen = desktop::pixels(shot, {{dropped.x + dropped.width / 2 + 20, lastRow},
                                                        {dropped.x + 4, dropped.y + dropped.height - 3}});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], kWindow);
    EXPECT_EQ(seen[1], kWindow);  // drawn below the dialog too
    EXPECT_GE(dropped.y + dropped.height - 3, box.y + box.height);

    // The last type ("All Files") is picked with the mouse.
    desktop::clickAt(dropped.x + 30, lastRow);
    ASSERT_TRUE(desktop::waitFor([&] { return desktop::visibleWindows("").size() == before.size(); }));

    // The name typed after Alt+N; Enter opens it.
    desktop::keys({"alt+n"});
    desktop::typeText("first.txt");
    desktop::keys({"Return"});
    ASSERT_TRUE(desktop::waitFor([&] { return desktop::visibleWindows("^Open$").empty(); }));
    Geometry line = waitForDocumentText(main, "opened");
    EXPECT_GT(line.y, 0) << "the document's first line did not show";
    // The line below the first is empty in the file.
    Geometry empty = line;
    empty.y += line.height + 2;
    EXPECT_LT(desktop::darkPixels(desktop::screenshot("lines"), empty), 40);
    quit(main);
}

// The keys of a dialog as the desktop delivers them: Escape is the Cancel
// button, Tab and Shift+Tab go through the controls in their order, Enter
// is the default button; the owner takes no clicks while the dialog is up,
// and a drop-down list closes on a click outside it.
TEST_F(WorkbenchOnDesktop, DialogKeysMoveThroughTheControlsAndAnswer) {
    // Only the name field takes a path: the list would enter the folder.
    orvtest::writeFile(dir / "images" / "notes.txt", std::string(kFirstLine) + "\n\nthird line\n");
    std::string main = start({}, {{"ORVANTIX_FILE_DIALOG", "own"}});
    ASSERT_FALSE(main.empty());
    std::string dialog = openWithKeys({"ctrl+o"});
    ASSERT_FALSE(dialog.empty()) << app->errors();
    EXPECT_EQ(desktop::windowName(dialog), "Open");
    desktop::focus(dialog);
    desktop::keys({"Escape"});
    ASSERT_TRUE(desktop::waitFor([&] { return desktop::visibleWindows("^Open$").empty(); }))
        << "Escape did not cancel the dialog";
    // The owner takes the keyboard back without a click.
    EXPECT_TRUE(desktop::waitFor([&] { return desktop::focusedWindow() == main; }))
        << "the main window did not get the keyboard focus back";

    dialog = openWithKeys({"ctrl+o"});
    ASSERT_FALSE(dialog.empty()) << app->errors();
    ASSERT_EQ(desktop::windowName(dialog), "Open");
    // A click on the owner's File menu: blocked, no menu opens (the list
    // opened below would not be the only new window, nor get the keys).
    const Geometry frame = desktop::windowGeometry(main);
    std::vector<std::string> before = desktop::visibleWindows("");
    desktop::clickAt(frame.x + 12, frame.y + 8);
    // The desktop gave the owner the focus; it hands it on to the dialog.
    EXPECT_TRUE(desktop::waitFor([&] { return desktop::focusedWindow() == dialog; }))
        << "the blocked owner kept the focus";
    // Alt+N goes to the name field; Tab from there reaches the type list,
    // which Alt+Down opens.
    desktop::keys({"alt+n", "Tab", "alt+Down"});
    std::string list = waitForNewWindow(before);
    ASSERT_FALSE(list.empty()) << "Tab did not reach the type list";
    EXPECT_EQ(newWindows(before).size(), 1u) << "the owner took the click";
    EXPECT_EQ(transientParent(list), transientId(dialog));
    // A click outside the list (on the dialog's margin) closes it.
    const Geometry box = desktop::windowGeometry(dialog);
    desktop::clickAt(box.x + 3, box.y + 3);
    ASSERT_TRUE(desktop::waitFor([&] { return desktop::visibleWindows("").size() == before.size(); }))
        << "a click outside did not close the list";
    ASSERT_EQ(desktop::visibleWindows("^Open$").size(), 1u);
    // The keys go where the desktop's focus is: back in the dialog once the
    // list has gone (until then, what is typed goes to no window).
    EXPECT_TRUE(desktop::waitFor([&] { return desktop::focusedWindow() == dialog; }))
        << "the dialog did not take the focus back from its list";
    // Shift+Tab goes back to the name field; Enter presses Open.
    desktop::keys({"shift+Tab"});
    desktop::typeText("images/notes.txt");
    desktop::screenshot("name typed");  // for a look when the next step fails
    desktop::keys({"Return"});
    ASSERT_TRUE(desktop::waitFor([&] { return desktop::visibleWindows("^Open$").empty(); }));
    EXPECT_GT(waitForDocumentText(main, "opened by name").y, 0) << "the named file did not open";
    quit(main);
}

// File > Open has the preview beside its list, in our chooser; a dialog
// without one, the text's Save As, is the desktop's.
TEST_F(WorkbenchOnDesktop, DesktopFileDialogAnswersInTheWindowsForm) {
    std::string main = start({(dir / "first.txt").string()});
    ASSERT_FALSE(main.empty());
    ASSERT_GT(waitForDocumentText(main, "opened").y, 0);
    desktop::focus(main);
    ASSERT_FALSE(desktop::openMenuWithKeys({"alt+f"}).empty()) << "the File menu did not open";
    desktop::keys({"a"});
    std::string dialog = desktop::waitForWindow("^Save As$");
    ASSERT_FALSE(dialog.empty()) << app->errors();
    // Qt's dialog, not our chooser (which is drawn in the button face
    // colour), over the main window's grey workspace.
    Geometry box = desktop::windowGeometry(dialog);
    unsigned face = 0;
    EXPECT_TRUE(desktop::waitFor([&] {
        std::vector<unsigned> seen = desktop::pixels(desktop::screenshot("qt dialog"), {{box.x + 3, box.y + 3}});
        face = seen.empty() ? 0 : seen[0];
        return face != kWorkspace && face != kButtonFace && face != 0;
    })) << std::hex << face;
    desktop::focus(dialog);
    desktop::typeText((dir / "second.txt").string());
    desktop::keys({"Return"});
    ASSERT_TRUE(desktop::waitFor([&] { return desktop::visibleWindows("^Save As$").empty(); }));
    EXPECT_TRUE(desktop::waitFor([&] {
        return fs::exists(dir / "second.txt") &&
               orvtest::readFile(dir / "second.txt").find(kFirstLine) != std::string::npos;
    })) << "the text was not saved under the typed name";
    quit(main);
}

TEST_F(WorkbenchOnDesktop, TextGoesBothWaysThroughTheClipboard) {
    std::string main = start({(dir / "first.txt").string()});
    ASSERT_FALSE(main.empty());
    ASSERT_GT(waitForDocumentText(main, "opened").y, 0);
    desktop::focus(main);
    desktop::keys({"ctrl+a", "ctrl+c"});
    std::string copied;
    EXPECT_TRUE(desktop::waitFor([&] {
        copied = orvtest::runTool("xclip", {"-o", "-selection", "clipboard"}).out;
        return copied == std::string(kFirstLine) + "\n\nthird line\n";
    })) << copied;
    EXPECT_NE(orvtest::runTool("xclip", {"-o", "-selection", "clipboard", "-t", "TARGETS"}).out.find("UTF8_STRING"),
              std::string::npos);

    // Text another program put there is pasted and saved with the document.
    orvtest::writeFile(dir / "clip.txt", "pasted from xclip\nline two");
    desktop::Child xclip("xclip", {"-i", "-selection", "clipboard", "-quiet", (dir / "clip.txt").string()});
    ASSERT_TRUE(desktop::waitFor([&] {
        return orvtest::runTool("xclip", {"-o", "-selection", "clipboard"}).out == "pasted from xclip\nline two";
    }));
    desktop::focus(main);
    desktop::keys({"ctrl+End", "ctrl+v", "ctrl+s"});
    std::string saved;
    EXPECT_TRUE(desktop::waitFor([&] {
        saved = orvtest::readFile(dir / "first.txt");
        return saved.find("line two") != std::string::npos;
    })) << saved;
    EXPECT_NE(saved.find(kFirstLine), std::string::npos);
    EXPECT_NE(saved.find("pasted from xclip"), std::string::npos);
    xclip.stop();
    quit(main);
}

TEST_F(WorkbenchOnDesktop, DiagramCopiedAsPictureIsReadAsPngWithTheSamePixels) {
    const auto written = orvtest::runTool(orvtest::kPython, {(orvtest::sourceDir() / "diagram/tests/diagram_files.py").string(),
                                                             "write-v4", (dir / "sample.dgm").string()});
    ASSERT_EQ(written.exitCode, 0) << written.err;
    // Diagrams go to the clipboard as bitmaps.
    orvtest::writeFile(orvtest::homeDir() / "orvantix.ini", "[System]\nDgmClip=1\n");
    std::string main = start({(dir / "sample.dgm").string()});
    ASSERT_FALSE(main.empty());
    // Ctrl+C until the diagram is there to be copied.
    EXPECT_TRUE(desktop::waitFor([&] {
        desktop::focus(main);
        desktop::keys({"ctrl+c"});
        return orvtest::runTool("xclip", {"-o", "-selection", "clipboard", "-t", "TARGETS"}).out.find("image/png") !=
               std::string::npos;
    })) << app->errors();
    for (const char* type : {"png", "bmp"}) {
        auto read = orvtest::runTool("xclip", {"-o", "-selection", "clipboard", "-t", std::string("image/") + type});
        ASSERT_EQ(read.exitCode, 0) << read.err;
        orvtest::writeFile(dir / (std::string("clip.") + type), read.out);
    }
    // The PNG has the bitmap's pixels, and they show the diagram (more
    // colours than paper and ink).
    auto compared = orvtest::runTool(orvtest::kPython,
                                     {"-c",
                                      "import sys\nfrom PIL import Image\n"
                                      "png, bmp = (Image.open(f) for f in sys.argv[1:3])\n"
                                      "print(png.format, bmp.format, png.size == bmp.size,\n"
                                      "      png.convert('RGB').tobytes() == bmp.convert('RGB').tobytes(),\n"
                                      "      len(set(png.convert('RGB').getdata())) >= 4)\n",
                                      (dir / "clip.png").string(), (dir / "clip.bmp").string()});
    EXPECT_EQ(compared.out, "PNG BMP True True True\n") << compared.err;
    quit(main);
}

TEST_F(WorkbenchOnDesktop, FileDroppedFromAnotherProgramOpensAndRemoteOnesAreRefused) {
    std::string main = start({});
    ASSERT_FALSE(main.empty());
    Geometry frame = desktop::windowGeometry(main);
    const std::string x = std::to_string(frame.x + frame.width / 2), y = std::to_string(frame.y + frame.height / 2);
    const std::string script = (orvtest::sourceDir() / "host/tests/desktop/xdnd_drop.py").string();
    // The main window shows before the workbench takes files: the local
    // drop is tried until it is taken.
    orvtest::ToolResult local;
    EXPECT_TRUE(desktop::waitFor([&] {
        local = orvtest::runTool(orvtest::kPython, {script, x, y, "file://" + (dir / "first.txt").string()});
        return local.out != "refused\n";
    })) << local.err;
    EXPECT_EQ(local.out, "accepted\nfinished\n") << local.err;
    auto remote = orvtest::runTool(orvtest::kPython, {script, x, y, "http://example.org/first.txt"});
    EXPECT_EQ(remote.out, "refused\n") << remote.err;
    EXPECT_GT(waitForDocumentText(main, "dropped").y, 0) << "the dropped file did not open";
    quit(main);
}

}  // namespace
