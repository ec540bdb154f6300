#pragma once
// A desktop for the tests: a virtual X server (Xvfb) on a display number it
// chooses itself, programs started on it and ended by their process ids,
// and the outside tools that drive and look at it (xdotool, ImageMagick's
// import, xclip, Python with Pillow and Xlib). Waits are for conditions,
// polled until a deadline, never fixed pauses.
#include <sys/types.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "orvtest/orvtest.h"

namespace desktop {

// A program running beside the test, ended (by its id) when the object goes.
class Child {
public:
    // Runs `program` with `args` in `folder`; `environment` is added to the
    // test's own. Standard output and error go to files in the test folder.
    Child(const std::string& program, const std::vector<std::string>& args,
          const std::map<std::string, std::string>& environment = {}, const std::filesystem::path& folder = {});
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return pid_ > 0; }
    bool running();
    // Waits for the program to end; its exit code, or -1 when it did not end in time.
    int wait(int timeoutMs);
    // Ends it (SIGTERM, then SIGKILL) unless it ended already.
    void stop();
    std::string output() const;
    std::string errors() const;
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int status_ = -1;
    std::filesystem::path out_, err_;
};

// Xvfb on a free display; DISPLAY is set for the test and its children.
class XServer {
public:
    explicit XServer(int width = 1280, int height = 1024, int dpi = 96);
    ~XServer();
    bool ready() const { return !display_.empty(); }
    const std::string& display() const { return display_; }

private:
    std::unique_ptr<Child> server_;
    std::string display_;
};

// The environment of a program of ours on the X server: Qt's X11
// platform, the display, and the sanitizers' suppressions of the tree
// (including reports in the X libraries that are no faults).
std::map<std::string, std::string> programEnvironment();

// The workbench (orvantix) started in `folder` with the environment of
// programEnvironment and `extra`; its main window is waited for and
// focused. Returns the main window's id, "" when it did not show.
std::string startWorkbench(std::unique_ptr<Child>& app, const std::filesystem::path& folder,
                           const std::vector<std::string>& args, const std::map<std::string, std::string>& extra = {});
// Ends the workbench by keyboard (Alt+F4 on its main window, once more when
// it neither ended nor asked anything); its exit code, -1 when it did not
// end in time.
int quitWorkbench(Child& app, const std::string& main);
// Ends the workbench by keyboard with a changed document: Alt+F4 on its
// main window (again while no question came), Enter on the question to
// save. The exit code; -1 when it did not end in time, -2 when no question
// came.
int quitSavingChanges(Child& app, const std::string& main);

// Polls `done` until it holds or `timeoutMs` passed; `between` runs between
// polls (pumping a message loop, for one).
bool waitFor(const std::function<bool()>& done, int timeoutMs = 20000, const std::function<void()>& between = {});

// ---- xdotool --------------------------------------------------------------------
std::string xdotool(const std::vector<std::string>& args);
// The visible windows whose name matches the pattern (xdotool's regular
// expression), in stacking order.
std::vector<std::string> visibleWindows(const std::string& namePattern);
// Waits for a visible window with the name; its id, or "" after the deadline.
std::string waitForWindow(const std::string& namePattern, int timeoutMs = 20000);

// The visible windows that showed up since `before` (visibleWindows("")).
std::vector<std::string> newWindows(const std::vector<std::string>& before);
// Waits for one; the last of them, or "" after the deadline.
std::string waitForNewWindow(const std::vector<std::string>& before, int timeoutMs = 20000);
// Presses keys that open a window of its own (a dialog or document
// window; menus and other popups do not count); once more if none came (a
// key pressed before the program listened). The window, or "", once it is
// drawn.
std::string openWithKeys(const std::vector<std::string>& names);
// Presses keys that open a menu (a popup window); once more if none came.
// The menu's window, or "".
std::string openMenuWithKeys(const std::vector<std::string>& names);
// Presses keys that open the window of that name; once more if it did not
// come. The window, or "".
std::string keysFor(const std::vector<std::string>& names, const std::string& namePattern);
// File > Open by Ctrl+O in the window `main`, `name` typed into our file
// chooser and taken once the chooser shows it. What went wrong, or "".
std::string openFileByKeys(const std::string& main, const std::string& name);
// The profile's "Report" section: reports in `folder`, then the keys
// `more` (lines of "key=value\n"; sections may follow).
void writeReportProfile(const std::filesystem::path& folder, const std::string& more = "");
// Report > New Report by keyboard, the template the dialog offers taken
// by Enter. What went wrong, or "".
std::string newReportByKeys();
// Waits until no visible window has the name; false after the deadline.
bool gone(const std::string& namePattern);
// Database > New Database... from the main window by keyboard: the
// database `name` in `folder` (its images there too), its first volume
// with the proposed name; then Database > Insert > Active Image, its record
// dialog confirmed as it comes, or left open for the caller without
// acceptRecordEntry. The record is written when the host gets to it: the
// caller waits for it. False when a dialog did not come or go.
bool newDatabaseWithActiveImage(const std::string& main, const std::string& name, const std::filesystem::path& folder,
                                bool acceptRecordEntry = true);

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
    bool contains(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
};
Geometry windowGeometry(const std::string& window);
// The window's title, read until it has one (at most 5 s).
std::string windowName(const std::string& window);
void focus(const std::string& window);
// The window that has the keyboard focus.
std::string focusedWindow();
void keys(const std::vector<std::string>& names);
void typeText(const std::string& text);
void clickAt(int x, int y);
// Presses the left button at one point, moves past the drag threshold and
// on, and lets go at the other (screen coordinates).
void drag(int x1, int y1, int x2, int y2);
// File > Save As from the main window by keyboard: the PNG type chosen
// and `name` typed; false when the dialog did not open.
bool saveAsPng(const std::string& main, const std::string& name);

// ---- pictures -------------------------------------------------------------------
// The whole screen as a PNG (ImageMagick's import).
std::filesystem::path screenshot(const std::string& name);
// Colours of points of a picture, read with Pillow, as 0xRRGGBB.
std::vector<unsigned> pixels(const std::filesystem::path& png, const std::vector<std::pair<int, int>>& points);
// Where the screen shows a picture: the screen position of the top-left
// corner of its pixel 0, 0 and how many screen pixels a picture pixel spans.
struct ShownPicture {
    double left = 0, top = 0, scale = 0;

    // Asks the pictures helper `helper` (a path below the source folder)
    // "image SCREENSHOT X Y W H" over the window, which it answers with
    // "LEFT TOP SCALE"; false while the window does not show the picture.
    bool find(const std::string& helper, const std::string& window);
    // The screen point over the centre of picture pixel (x, y).
    std::pair<int, int> at(int x, int y) const;
    // Clicks `button` (xdotool's number) there.
    void click(int x, int y, const char* button = "1") const;
};

// A screenshot taken now and a rectangle of it, as the tests' Python
// helpers take them: the PNG's path, x, y, width and height.
std::vector<std::string> screenshotArea(const std::string& name, const Geometry& area);
// How many pixels of a rectangle are darker than `level` (0..255) in all channels.
int darkPixels(const std::filesystem::path& png, const Geometry& area, int level = 96);
// How many pixels of the window are dark once it shows the same in two
// pictures in a row (screenshots named `name`): what was typed before is
// drawn.
int settledDarkPixels(const std::string& window, const std::string& name);
// Types the keys into the focused field of `dialog`, then moves on with
// `next` (Tab, Return, Escape) once the dialog shows them: a numeric field
// pauses after each change, and a key that moves the focus must not
// overtake the characters.
void typeThen(const std::string& dialog, const std::vector<std::string>& characters, const std::string& next);
// The menu bar's titles in a picture of the main window `frame`: the first
// band of rows under the window's top edge that holds dark text, split into
// words where the text leaves a gap, as (left, right) columns, left to
// right; `row` becomes the band's middle row (-1 without one).
std::vector<std::pair<int, int>> menuBarTitles(const std::filesystem::path& png, const Geometry& frame, int& row);

// A desktop test: an X server of its own, a work folder, and the
// workbench the test starts (`app`), stopped at the end.
class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        xserver = std::make_unique<XServer>();
        ASSERT_TRUE(xserver->ready());
        dir = orvtest::tempDir() / "work";
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        if (app) app->stop();
        app.reset();
        xserver.reset();
    }

    std::unique_ptr<XServer> xserver;
    std::unique_ptr<Child> app;
    std::filesystem::path dir;
};

// A desktop test whose pictures the Python helper `kHelper` (a path below
// the source folder) writes into the work folder before each case ("write
// DIR"); the same helper answers the case's checks through `pictures`.
template <const char* kHelper>
class PicturesDesktopTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        if (HasFatalFailure()) return;
        const auto written = pictures({"write", dir.string()});
        ASSERT_EQ(written.exitCode, 0) << written.err;
    }

    static orvtest::ToolResult pictures(const std::vector<std::string>& args) {
        std::vector<std::string> all{(orvtest::sourceDir() / kHelper).string()};
        all.insert(all.end(), args.begin(), args.end());
        return orvtest::runTool(orvtest::kPython, all);
    }
};

}  // namespace desktop
