// The date-time picker and the animation control.
#include <windows.h>
#include <win/animate.h>

#include <gtest/gtest.h>
#include <orvtest/orvtest.h>

#include <string>

namespace {

// Exercises the two controls through their window messages: the picker gets a date and formats and
// its text is read back, and the animation control is offered a missing, a broken and a good clip
// before its picture is checked. Each test puts its control into a host window and destroys the
// host at the end, which takes the control along. The animation test runs Python, with Pillow for
// reading the picture, so both must be installed.
HWND MakeChild(HWND parent, LPCSTR cls, DWORD style) {
    return CreateWindowEx(0, cls, "", WS_CHILD | WS_VISIBLE | style, 10, 10, 160, 40, parent, nullptr, nullptr,
                          nullptr);
}

// Holds up to 63 characters and the terminator; the zeroed buffer gives an empty string when
// nothing is copied.
std::string TextOf(HWND window) {
    char text[64] = {};
    GetWindowText(window, text, sizeof text);
    return text;
}

}  // namespace

TEST(UserPickers, DatesShownInTheirFormats) {
    SYSTEMTIME date{};
    date.wYear = 2024;
    date.wMonth = 3;
    date.wDay = 7;
    // Text in single quotes is copied as it stands, so the d in 'day' is not replaced. Three y's
    // give the full year like four, yy gives 24, and a single d or M has no leading zero.
    const struct {
        const char* format;
        const char* shown;
    } cases[] = {{"dd' 'MMM' 'yyy", "07 Mar 2024"}, {"yyyMMdd", "20240307"}, {"d.M.yy", "7.3.24"},
                 {"yyyy-MM-dd", "2024-03-07"},     {"'day' d", "day 7"},    {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(winFormatPickerDate(date, c.format), c.shown) << c.format;

    HWND parent = CreateWindowEx(0, "Static", "host", WS_OVERLAPPEDWINDOW, 0, 0, 300, 100, nullptr, nullptr,
                                 nullptr, nullptr);
    HWND picker = MakeChild(parent, DATETIMEPICK_CLASS, WS_TABSTOP);
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(SendMessage(picker, DTM_SETSYSTEMTIME, GDT_VALID, LPARAM(&date)));
    SendMessage(picker, DTM_SETFORMAT, 0, LPARAM("yyyMMdd"));
    EXPECT_EQ(TextOf(picker), "20240307");
    SendMessage(picker, DTM_SETFORMAT, 0, LPARAM("dd' 'MMM' 'yyy"));
    EXPECT_EQ(TextOf(picker), "07 Mar 2024");
    // Starts zeroed, so the day 7 below can only have come from the control.
    SYSTEMTIME back{};
    EXPECT_EQ(SendMessage(picker, DTM_GETSYSTEMTIME, 0, LPARAM(&back)), GDT_VALID);
    EXPECT_EQ(back.wDay, 7);
    // GDT_NONE takes the date away: the control then reports no date and shows no text, whatever
    // format is set.
    SendMessage(picker, DTM_SETSYSTEMTIME, GDT_NONE, 0);
    EXPECT_EQ(SendMessage(picker, DTM_GETSYSTEMTIME, 0, LPARAM(&back)), GDT_NONE);
    EXPECT_EQ(TextOf(picker), "");
    DestroyWindow(parent);
}

TEST(UserPickers, AnimationPlaysAnUncompressedClip) {
    auto clip = orvtest::tempDir() / "clip.avi";
    // The clip is generated for each run; the script's error output is shown if it fails.
    auto made = orvtest::runTool(orvtest::kPython,
                                 {(orvtest::sourceDir() / "dicom/res/make_clip.py").string(), clip.string()});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    HWND parent = CreateWindowEx(0, "Static", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 100, nullptr,
                                 nullptr, nullptr, nullptr);
    HWND animation = MakeChild(parent, ANIMATE_CLASS, ACS_CENTER);
    ASSERT_NE(animation, nullptr);
    // The -1 asks for endless repetition. This must stay ahead of the successful open, since it
    // tests a control without a clip.
    EXPECT_FALSE(SendMessage(animation, ACM_PLAY, WPARAM(-1), 0)) << "nothing to play yet";
    EXPECT_FALSE(SendMessage(animation, ACM_OPEN, 0, LPARAM((orvtest::tempDir() / "missing.avi").c_str())));
    // A file that exists but is no usable clip must be refused too, and the control must still
    // open the good one afterwards.
    orvtest::writeFile(orvtest::tempDir() / "broken.avi", "RIFF\x10\0\0\0AVI LIST\xff\xff\xff\x7f");
    EXPECT_FALSE(SendMessage(animation, ACM_OPEN, 0, LPARAM((orvtest::tempDir() / "broken.avi").c_str())));
    ASSERT_TRUE(SendMessage(animation, ACM_OPEN, 0, LPARAM(clip.c_str())));
    EXPECT_TRUE(SendMessage(animation, ACM_PLAY, WPARAM(-1), 0));
    auto png = orvtest::tempDir() / "animation.png";
    ASSERT_TRUE(winRenderWindowToImage(animation, png.c_str()));
    // The first frame shows the two blue cylinders on the light background.
    auto colours = orvtest::runTool(
        orvtest::kPython, {"-c", "import sys; from PIL import Image; im = Image.open(sys.argv[1]).convert('RGB'); "
                                 "print((0x30, 0x70, 0xC0) in set(im.getdata()))",
                           png.string()});
    // The script looks for one exact colour anywhere in the picture, so a slight change of shade
    // prints False.
    EXPECT_EQ(colours.out, "True\n") << colours.err;
    EXPECT_TRUE(SendMessage(animation, ACM_STOP, 0, 0));
    DestroyWindow(parent);
}
