// Libraries of the program's folder, path conversion, file tests, monitors,
// the frame's drop registration and the services that are not built yet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvtest/orvtest.h"
#include "zylutil.h"

namespace {

// Texts of the message boxes, in the order they were asked for.
std::vector<std::string> g_boxes;

// Answers OK at once, so that no test waits for a user.
int recordBox(HWND, LPCSTR text, LPCSTR, UINT, void*) {
    g_boxes.emplace_back(text);
    return IDOK;
}

// The message box handler is shared by the whole process, so it is installed for each test and
// removed after it.
class ZylutilSystem : public ::testing::Test {
protected:
    void SetUp() override {
        g_boxes.clear();
        winSetMessageBoxHandler(&recordBox, nullptr);
    }
    void TearDown() override { winSetMessageBoxHandler(nullptr, nullptr); }
};

// The buffer has exactly the given size and is filled with 'x', so an empty result proves that the
// function wrote a terminator. The returned length must match the text on failure too, where both
// are 0.
std::string longName(const char* path, DWORD size = MAX_PATH) {
    std::vector<char> buffer(size, 'x');
    const DWORD length = sysCvtToLongFileName(path, buffer.data(), size);
    EXPECT_EQ(length, std::string(buffer.data()).size());
    return buffer.data();
}

}  // namespace

// The name is matched without regard to case and a folder in front of it is dropped, so both loads
// give the same module. Each load is paired with its own FreeLibrary. For a missing library the
// result is null either way; APPLIB_SILENT only keeps the message box away.
TEST_F(ZylutilSystem, LibrariesLoadFromTheProgramsFolderOnly) {
    // The window system's own library lies beside the test program.
    HMODULE win = appLoadLibrary("WIN.DLL", APPLIB_SILENT, 0, 0);
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win, GetModuleHandle("win"));
    // A folder in the name does not lead elsewhere.
    HMODULE again = appLoadLibrary("C:\\elsewhere\\win.dll", 0, 0, 0);
    EXPECT_EQ(again, win);
    FreeLibrary(again);
    FreeLibrary(win);
    EXPECT_TRUE(g_boxes.empty());

    EXPECT_EQ(appLoadLibrary("absentmodule.dll", APPLIB_SILENT, 0, 0), nullptr);
    EXPECT_TRUE(g_boxes.empty());
    EXPECT_EQ(appLoadLibrary("absentmodule.dll", 0, 0, 0), nullptr);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0], "The library \"absentmodule.dll\" could not be loaded.");
}

TEST_F(ZylutilSystem, LongFileNamesAreAbsoluteAndResolved) {
    const std::string home = orvtest::tempDir().string();
    // Relative names are completed from the current directory, so it must be a known folder first.
    // The /data names need not exist: dots are resolved from the text.
    ASSERT_TRUE(SetCurrentDirectory(home.c_str()));
    EXPECT_EQ(longName("images/a.tif"), home + "/images/a.tif");
    EXPECT_EQ(longName("images\\..\\b.tif"), home + "/b.tif");
    EXPECT_EQ(longName("/data/./x/../cells.tif"), "/data/cells.tif");

    // The same buffer in and out.
    char buffer[MAX_PATH] = "/data/x/../y.txt";
    EXPECT_EQ(sysCvtToLongFileName(buffer, buffer, sizeof buffer), 11u);
    EXPECT_STREQ(buffer, "/data/y.txt");

    // Too long for the buffer, or nothing to convert: 0 and empty.
    EXPECT_EQ(longName("/data/cells.tif", 15), "");
    EXPECT_EQ(longName("/data/cells.tif", 16), "/data/cells.tif");
    EXPECT_EQ(longName(""), "");
    EXPECT_EQ(longName(nullptr), "");
}

// With 0 as the second argument a folder passes too; 1 accepts files only.
TEST_F(ZylutilSystem, ExistsFileTellsFilesFromFolders) {
    const auto file = orvtest::tempDir() / "notes.txt";
    orvtest::writeFile(file, "x");
    const std::string folder = orvtest::tempDir().string();
    EXPECT_TRUE(sysExistsFile(file.c_str(), 0));
    EXPECT_TRUE(sysExistsFile(file.c_str(), 1));
    EXPECT_TRUE(sysExistsFile(folder.c_str(), 0));
    EXPECT_FALSE(sysExistsFile(folder.c_str(), 1));
    EXPECT_FALSE(sysExistsFile((folder + "/missing.txt").c_str(), 0));
    EXPECT_FALSE(sysExistsFile("", 0));
    EXPECT_FALSE(sysExistsFile(nullptr, 0));
}

TEST_F(ZylutilSystem, MonitorsAreTheWindowSystemsMonitors) {
    // The rectangle reaches four pixels past the screen on the left, top and right, as a maximised
    // window's does, and must still find its monitor. The point left of the screen finds none,
    // because MONITOR_DEFAULTTONULL allows no nearest match.
    const RECT maximised{-4, -4, GetSystemMetrics(SM_CXSCREEN) + 4, 600};
    HMONITOR monitor = mdsMonitorFromRect(&maximised, MONITOR_DEFAULTTONEAREST);
    ASSERT_NE(monitor, nullptr);
    EXPECT_EQ(mdsMonitorFromPoint({10, 10}, MONITOR_DEFAULTTONULL), monitor);
    EXPECT_EQ(mdsMonitorFromPoint({-10, 10}, MONITOR_DEFAULTTONULL), nullptr);
    HWND window = CreateWindowEx(0, "STATIC", "", WS_POPUP, 10, 10, 100, 100, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(mdsMonitorFromWindow(window, MONITOR_DEFAULTTONULL), monitor);
    DestroyWindow(window);

    MONITORINFO info{};
    // The size has to be set before the call; the Windows function this mirrors fails without it.
    info.cbSize = sizeof info;
    ASSERT_TRUE(mdsGetMonitorInfo(monitor, &info));
    RECT workArea;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &workArea, 0);
    EXPECT_TRUE(EqualRect(&info.rcWork, &workArea));
    EXPECT_EQ(info.rcMonitor.right, GetSystemMetrics(SM_CXSCREEN));
}

// Command 0 registers a window and 1 ends the registration, which shows in the window's
// WS_EX_ACCEPTFILES style. Registering the second window takes the style from the first.
TEST_F(ZylutilSystem, DropRegistrationFollowsTheFrame) {
    auto accepts = [](HWND w) { return (GetWindowLong(w, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) != 0; };
    HWND first = CreateWindowEx(0, "STATIC", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    HWND second = CreateWindowEx(0, "STATIC", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);

    EXPECT_TRUE(ddControl(0, first));
    EXPECT_TRUE(accepts(first));
    EXPECT_TRUE(ddControl(0, second));  // one window at a time
    EXPECT_FALSE(accepts(first));
    EXPECT_TRUE(accepts(second));
    EXPECT_TRUE(ddControl(1, nullptr));
    EXPECT_FALSE(accepts(second));
    EXPECT_TRUE(ddControl(1, nullptr));  // ending twice does no harm

    DestroyWindow(first);
    // A destroyed window cannot be registered, and 7 is no known command.
    EXPECT_FALSE(ddControl(0, first));
    EXPECT_FALSE(ddControl(7, second));
    EXPECT_TRUE(ddControl(0, second));
    DestroyWindow(second);
    EXPECT_TRUE(ddControl(1, nullptr));  // the window went before the registration ended
}

TEST(ZylutilServices, ServicesNotBuiltYetAnswerNothingGoingOn) {
    EXPECT_FALSE(dragIsGoingOn());
    EXPECT_EQ(recGetWindow(), nullptr);
}
