// The "Visualize 3D Image" sheet driven as a user drives it: projections
// of each kind and axis against numpy, the slider's ticks, the slices
// played (counts, a digit key, Escape), the slice buttons wrapping, a
// stored kind the tool bar does not offer, a second source, OK copying the
// results, the settings lines read with configparser (malformed ones fall
// back), incompatible units refused, and the slice playing options.
#include <kpx/buffers.h>
#include <kpx/monitors.h>
#include <kpx/stacks.h>
#include <kpx/types.h>
#include <orvtest/message_boxes.h>
#include <orvtest/orvtest.h>
#include <pixutil/visualize3d.h>
#include <win/modal_answers.h>
#include <windows.h>
#include <zylbase/image_buffers.h>
#include <zylutil/profile.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine_monitor.h"
#include "image_fixtures.h"
#include "visualize3d_page.h"

// A namespace of its own: the tests are compiled together in one unit.
namespace visualize3d_test {

namespace fs = std::filesystem;

// The first four ids belong to the visualization page and the others to the options dialog.
// driveDialog tells the two apart by looking for kTimesField, so that id must not turn up on the
// sheet.
constexpr int kDirection = 1405, kCurrent = 1016, kSlider = 8300, kKindBar = 6000, kTimesField = 267, kPlay = 263,
              kRepeat = 264, kOneWay = 265, kComeBack = 266, kPeriodField = 268;
// Ids of the kind buttons on the tool bar. One id serves both as the WM_COMMAND sent by chooseKind
// and as the button asked about in kindChecked.
constexpr UINT kSumCommand = 6002, kMaximumCommand = 6003, kMinimumCommand = 6004, kSliceCommand = 6001;

// The sample of frame f at (x, y): odd sizes, every value differs along
// each axis, 16-bit samples reach past 255.
DWORD sample(int f, int x, int y, int size) {
    // At f = 1, x = 2, y = 3 the sum is 37 + 22 + 69 + 6 = 134, stored as 134 in 8 bits and as 134
    // * 97 = 12998 in 16 bits. 8-bit values wrap at 256, so the largest sample along an axis is
    // not simply the one in the last slice.
    const DWORD value = DWORD((f * 37 + x * 11 + y * 23 + (x * y * f) % 17) * (size == 2 ? 97 : 1));
    return size == 2 ? value % 65536 : value % 256;
}

// Builds the buffer from the same sample() that writeRaw uses, so the page and numpy work on
// identical data. Tests that build a stack in a loop free it themselves at the end of the round.
WORD makeStack(int width, int height, int frames, int size) {
    const WORD stack = imgAlloc(width, height, size);
    EXPECT_NE(stack, KPX_NO_BUFFER);
    // The new buffer already holds one frame, so frames - 1 more give the full count.
    if (frames > 1) EXPECT_TRUE(bmpAppendFrame(stack, frames - 1));
    for (int f = 0; f < frames; ++f) {
        // bmpWritePixel takes no frame number, so the frame has to be selected before its pixels
        // are written.
        bmpSetFrame(stack, f);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) bmpWritePixel(stack, x, y, sample(f, x, y, size), 1);
    }
    // Filling leaves the last frame selected; going back to frame 0 gives every test the same
    // starting point.
    bmpSetFrame(stack, 0);
    return stack;
}

// The frames' bytes as numpy reads them.
fs::path writeRaw(int width, int height, int frames, int size) {
    // The name is fixed, so each call overwrites the previous stack. That works because
    // numpyProjection runs the script to its end before another stack is written.
    const fs::path path = orvtest::tempDir() / "visualize3d_stack.raw";
    std::ofstream out(path, std::ios::binary);
    // x runs fastest, then y, then the frame, which is the C order of an array shaped (frames,
    // height, width).
    for (int f = 0; f < frames; ++f)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const DWORD v = sample(f, x, y, size);
                out.put(char(v & 0xFF));
                // Low byte first: 12998 is 0x32C6 and is written as C6, 32.
                if (size == 2) out.put(char(v >> 8));
            }
    // The stream closes when the function returns, so the data is flushed before the script opens
    // the file.
    return path;
}

// Pixels are kept row by row. Equality covers the dimensions too, so a 13 x 9 image differs from a
// 9 x 13 one even if both hold the same values in the same order.
struct Image {
    int width = 0, height = 0;
    std::vector<DWORD> pixels;
    bool operator==(const Image&) const = default;
};

// Computes the expected projection outside the library. The axis number is also the index in the
// page's direction list: 1 is Y and 2 is Z.
Image numpyProjection(int width, int height, int frames, int size, const char* kind, int axis) {
    const fs::path raw = writeRaw(width, height, frames, size);
    const auto run =
        orvtest::runTool(orvtest::kPython, {(orvtest::sourceDir() / "pixutil/tests/visualize3d_reference.py").string(),
                                            raw.string(), std::to_string(frames), std::to_string(height),
                                            std::to_string(width), std::to_string(size), kind, std::to_string(axis)});
    // A failing script is reported with its error output but does not end the helper; the image
    // then stays empty or incomplete and the caller's comparison fails as well.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::istringstream in(run.out);
    Image image;
    in >> image.width >> image.height;
    // The first two numbers are width and height; the pixels follow until the output ends.
    for (DWORD v; in >> v;) image.pixels.push_back(v);
    return image;
}

// Reads in the same row order as numpyProjection, so the two images compare directly.
Image imageOf(WORD buffer) {
    WORD width = 0, height = 0;
    bmpGetDimension(buffer, &width, &height);
    Image image{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.pixels.push_back(bmpReadPixel(buffer, x, y, 1));
    return image;
}

// Finds the page among the sheet's direct children by the direction list it contains, and returns
// null if no child has one.
HWND pageOf(HWND sheet) {
    for (HWND child = ::GetWindow(sheet, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT))
        if (::GetDlgItem(child, kDirection) != nullptr) return child;
    return nullptr;
}

// Mimics a control's notification to its parent. SendMessage returns only after the handler has
// run, so a test can check the page's state on the next line.
void command(HWND window, int id, int code = BN_CLICKED) {
    ::SendMessage(window, WM_COMMAND, MAKEWPARAM(id, code), LPARAM(::GetDlgItem(window, id)));
}

void chooseDirection(HWND page, int index) {
    ::SendDlgItemMessage(page, kDirection, CB_SETCURSEL, WPARAM(index), 0);
    // CB_SETCURSEL does not notify the parent, so the selection change has to be sent by hand or
    // the page would keep its old axis.
    command(page, kDirection, CBN_SELCHANGE);
}

void chooseKind(HWND page, UINT kindCommand) { ::SendMessage(page, WM_COMMAND, MAKEWPARAM(kindCommand, 0), 0); }

bool kindChecked(HWND page, UINT kindCommand) {
    return ::SendDlgItemMessage(page, kKindBar, TB_ISBUTTONCHECKED, kindCommand, 0) != 0;
}

// TBM_GETNUMTICS includes the marks at both ends of the slider; taking off 2 leaves the ticks set
// between them.
int sliderTicks(HWND page) { return int(::SendDlgItemMessage(page, kSlider, TBM_GETNUMTICS, 0, 0)) - 2; }

// Writes the four settings used for playing: loops nonzero plays endlessly, times is the repeat
// count, oneWay 0 comes back, and period is in milliseconds.
void setAnimation(int loops, int times, int oneWay, int period) {
    appWriteProfileInt("ImageStack", "Loops", loops, 0, 0);
    appWriteProfileInt("ImageStack", "NbTimes", times, 0, 0);
    appWriteProfileInt("ImageStack", "Dir", oneWay, 0, 0);
    appWriteProfileInt("ImageStack", "FrameRate", period, 0, 0);
}

std::string profilePath() { return (orvtest::homeDir() / "orvantix.ini").string(); }

// A profile value as Python's configparser reads it.
std::string configValue(const char* section, const char* key) {
    const auto run = orvtest::runTool(
        orvtest::kPython,
        {"-c",
         "import configparser, sys\n"
         "p = configparser.ConfigParser(interpolation=None)\np.optionxform = str\np.read(sys.argv[1])\n"
         "print(p.get(sys.argv[2], sys.argv[3], fallback='<none>'))",
         profilePath(), section, key});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // print ends its output with a newline; without removing it no comparison with a plain value
    // would succeed.
    std::string value = run.out;
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
}

// The steps run once the sheet (or the options dialog) shows; each answers
// the button that closes it.
struct Drive {
    // A member left empty makes driveDialog answer IDCANCEL, so a dialog without steps still
    // closes.
    std::function<int(CBmpxPgVis3D&, HWND)> sheet;
    std::function<int(HWND)> options;
};

// One handler serves both dialogs. The context is the Drive registered by run, which must live
// until the modal call returns.
int driveDialog(HWND dialog, void* context) {
    auto* drive = static_cast<Drive*>(context);
    if (::GetDlgItem(dialog, kTimesField) != nullptr) return drive->options ? drive->options(dialog) : IDCANCEL;
    const HWND page = pageOf(dialog);
    // FromHandlePermanent finds the existing C++ object and makes no temporary wrapper, so the
    // cast can reach the page's real class and its members.
    auto* object = dynamic_cast<CBmpxPgVis3D*>(CWnd::FromHandlePermanent(page));
    EXPECT_NE(object, nullptr);
    // If the page was not found the dialog is cancelled, so the test fails instead of waiting for
    // a user.
    return object != nullptr && drive->sheet ? drive->sheet(*object, page) : IDCANCEL;
}

// Starts each test from known settings and a closed engine monitor, and routes the modal sheet to
// the test's steps through run.
class Visualize3D : public pixtest::Buffers {
protected:
    void SetUp() override {
        pixtest::closeEngineMonitor();
        // Kind 2 is the maximum and direction 16 is Z, so a test that chooses nothing gets the
        // maximum along Z.
        appWriteProfileString("System", "Visualize3D", "2,16", 0, 0);
        // Play once, come back, 1 ms per frame, which keeps tests that play slices short.
        setAnimation(0, 1, 0, 1);
    }
    void TearDown() override {
        // Removes the handler even if a test ended early, since the Drive it points to is gone by
        // then.
        winSetModalDialogHandler(nullptr, nullptr);
        pixtest::closeEngineMonitor();
        pixtest::Buffers::TearDown();
    }

    // Returns what bmpxVisualizeStack3D answers: 1 after OK and 2 after Cancel. The source is
    // given by the caller, and kinds and options may be null.
    int run(WORD source, WORD source2, WORD destination, WORD destination2, Drive drive, DWORD* kinds = nullptr,
            DWORD* options = nullptr) {
        // The handler gets the address of the by-value parameter, so it has to be removed again
        // before this function returns.
        winSetModalDialogHandler(&driveDialog, &drive);
        const int answer = bmpxVisualizeStack3D(source, source2, destination, destination2, kinds, options);
        winSetModalDialogHandler(nullptr, nullptr);
        return answer;
    }
};

// One row drives both sides: kindCommand presses the page's button, numpyKind names the same
// operation for the script, and axis goes to both.
struct ProjectionCase {
    int size;
    UINT kindCommand;
    const char* numpyKind;
    int axis;
};

TEST_F(Visualize3D, ProjectionsOfEachKindAndAxisMatchNumpy) {
    const ProjectionCase cases[] = {
        {1, kMaximumCommand, "max", 2}, {1, kMinimumCommand, "min", 2}, {1, kSumCommand, "sum", 2},
        {2, kMaximumCommand, "max", 2}, {2, kMinimumCommand, "min", 2}, {2, kSumCommand, "sum", 2},
        {1, kMaximumCommand, "max", 1}, {1, kMaximumCommand, "max", 0}, {2, kSumCommand, "sum", 1},
    };
    // Three different lengths, so a projection along the wrong axis, or one with its sides
    // swapped, already differs in its dimensions.
    constexpr int kWidth = 13, kHeight = 7, kFrames = 9;
    for (const ProjectionCase& c : cases) {
        SCOPED_TRACE(std::string(c.numpyKind) + " axis " + std::to_string(c.axis) + " size " + std::to_string(c.size));
        const WORD stack = makeStack(kWidth, kHeight, kFrames, c.size);
        Image shown;
        const int answer = run(stack, KPX_NO_BUFFER, KPX_NO_BUFFER, KPX_NO_BUFFER,
                               {[&](CBmpxPgVis3D& object, HWND page) {
                                    chooseDirection(page, c.axis);
                                    chooseKind(page, c.kindCommand);
                                    EXPECT_TRUE(kindChecked(page, c.kindCommand));
                                    // The result is read while the sheet is still open; the steps
                                    // then cancel, so nothing depends on copying to a destination.
                                    shown = imageOf(object.m_result1);
                                    return IDCANCEL;
                                },
                                nullptr});
        EXPECT_EQ(answer, 2);
        EXPECT_EQ(shown, numpyProjection(kWidth, kHeight, kFrames, c.size, c.numpyKind, c.axis));
        imgFree(stack);
    }
}

TEST_F(Visualize3D, OkCopiesTheResultIntoDestAndReturnsTheChoice) {
    const WORD stack = makeStack(11, 5, 7, 1);
    // A 4 x 4 destination cannot hold a projection of an 11 x 5 x 7 stack, so OK has to replace
    // its dimensions along with its pixels.
    const WORD dest = imgAlloc(4, 4, 1);
    DWORD kinds = BMPX_VIS3D_KEEP;
    // The steps choose no direction, so the Y axis in the result can only come from this argument.
    DWORD options = BMPX_VIS3D_AXIS_Y;
    const int answer = run(stack, KPX_NO_BUFFER, dest, KPX_NO_BUFFER,
                           {[&](CBmpxPgVis3D&, HWND page) {
                                chooseKind(page, kMaximumCommand);
                                return IDOK;
                            },
                            nullptr},
                           &kinds, &options);
    EXPECT_EQ(answer, 1);
    // Both variables are in and out: BMPX_VIS3D_KEEP has been replaced by the kind chosen on the
    // tool bar, and the axis comes back unchanged.
    EXPECT_EQ(kinds, DWORD(BMPX_VIS3D_MAXIMUM));
    EXPECT_EQ(options, DWORD(BMPX_VIS3D_AXIS_Y));
    EXPECT_EQ(imageOf(dest), numpyProjection(11, 5, 7, 1, "max", 1));
    // The profile keeps the kind, then the direction: 2 for the maximum and 8 for Y.
    EXPECT_EQ(configValue("System", "Visualize3D"), "2,8");
}

TEST_F(Visualize3D, SecondSourceIsShownBesideOnlyWithTheSameGeometry) {
    const WORD stack = makeStack(9, 5, 6, 1);
    const WORD twin = makeStack(9, 5, 6, 1);
    const WORD shorter = makeStack(9, 5, 4, 1);
    // The twin agrees in all dimensions and gets a second view; the shorter stack has 4 frames
    // instead of 6 and is left out, while the sheet still opens with one view.
    for (const auto& [second, views] : {std::pair{twin, 2}, std::pair{shorter, 1}}) {
        const WORD dest = imgAlloc(4, 4, 1);
        const WORD dest2 = imgAlloc(4, 4, 1);
        int shownViews = 0;
        EXPECT_EQ(run(stack, second, dest, dest2,
                      {[&](CBmpxPgVis3D&, HWND) {
                           // The views are counted from inside the steps, while the sheet is
                           // showing them.
                           shownViews = monGetViewCount(0);
                           return IDOK;
                       },
                       nullptr}),
                  1);
        EXPECT_EQ(shownViews, views);
        WORD width = 0;
        bmpGetDimension(dest2, &width, nullptr);
        // A Z projection of these stacks is 9 wide, so a width of 4 means the destination still
        // has the size it was allocated with.
        EXPECT_EQ(width, views == 2 ? 9 : 4) << "destination 2 is written only for a matching second source";
    }
}

TEST_F(Visualize3D, EmptyDestinationsReceiveBothViewsAndStayEmptyAfterCancel) {
    // The pages take their views' buffers from the empty ones: the lowest
    // empty buffers are the ones the caller names, in either order.
    const WORD stack = makeStack(9, 5, 6, 1);
    // The same samples as the first stack, so one expected image serves both destinations.
    const WORD twin = makeStack(9, 5, 6, 1);
    const WORD low = imgAlloc(4, 4, 1);
    const WORD high = imgAlloc(4, 4, 1);
    // Allocating and freeing again yields the numbers of two buffers known to be empty.
    imgFree(low);
    imgFree(high);
    const Image expected = numpyProjection(9, 5, 6, 1, "max", 2);
    for (const auto& [dest, dest2] : {std::pair{low, high}, std::pair{high, low}}) {
        SCOPED_TRACE(std::to_string(dest) + ", " + std::to_string(dest2));
        EXPECT_EQ(run(stack, twin, dest, dest2, {[](CBmpxPgVis3D&, HWND) { return IDOK; }, nullptr}), 1);
        EXPECT_EQ(imageOf(dest), expected);
        EXPECT_EQ(imageOf(dest2), expected);
        // Makes both buffers empty again for the other order and for the Cancel check after the
        // loop.
        imgFree(dest);
        imgFree(dest2);
    }
    EXPECT_EQ(run(stack, twin, low, high, {[](CBmpxPgVis3D&, HWND) { return IDCANCEL; }, nullptr}), 2);
    EXPECT_TRUE(imgIsEmpty(low));
    EXPECT_TRUE(imgIsEmpty(high));
}

TEST_F(Visualize3D, SliderHasElevenTicksUpTo59SlicesAnd21From60) {
    // 59 and 60 lie on either side of the change in tick count.
    for (const auto& [frames, ticks] : {std::pair{59, 11}, std::pair{60, 21}}) {
        const WORD stack = makeStack(5, 3, frames, 1);
        int shownTicks = 0;
        run(stack, KPX_NO_BUFFER, KPX_NO_BUFFER, KPX_NO_BUFFER,
            {[&](CBmpxPgVis3D&, HWND page) {
                 // The slider is examined in slice mode, so that kind has to be chosen before the
                 // ticks are counted.
                 chooseKind(page, kSliceCommand);
                 shownTicks = sliderTicks(page);
                 return IDCANCEL;
             },
             nullptr});
        EXPECT_EQ(shownTicks, ticks) << frames << " slices";
        imgFree(stack);
    }
}

TEST_F(Visualize3D, PlayingStopsAfterTheCountOfTheDirection) {
    // Come back over 5 slices twice: 5 forwards, 4 back, 4 forwards, 4 back,
    // then one more frame before the last turn; one way: 2 x 5.
    for (const auto& [oneWay, frames] : {std::pair{0, 18u}, std::pair{1, 10u}}) {
        // Two rounds at 1 ms per frame; only the direction differs between the cases.
        setAnimation(0, 2, oneWay, 1);
        const WORD stack = makeStack(5, 3, 5, 1);
        DWORD shown = 0;
        run(stack, KPX_NO_BUFFER, KPX_NO_BUFFER, KPX_NO_BUFFER,
            {[&](CBmpxPgVis3D& object, HWND page) {
                 chooseKind(page, kSliceCommand);
                 // The command returns when playing has ended, so the frame count is final and
                 // m_animating is back to 0 on the next lines.
                 command(page, 8305);
                 shown = object.m_framesShown;
                 EXPECT_EQ(object.m_animating, 0u);
                 return IDCANCEL;
             },
             nullptr});
        EXPECT_EQ(shown, frames) << (oneWay ? "one way" : "come back");
        imgFree(stack);
    }
}

TEST_F(Visualize3D, DigitFiveWhilePlayingStores240MsAndEscapeEndsEndlessPlaying) {
    // Starts at 1000 ms, so a period of 240 can only come from the digit key.
    setAnimation(0, 1, 1, 1000);
    const WORD stack = makeStack(5, 3, 3, 1);
    DWORD period = 0;
    std::string stored;
    bool endlessEnded = false;
    run(stack, KPX_NO_BUFFER, KPX_NO_BUFFER, KPX_NO_BUFFER,
        {[&](CBmpxPgVis3D& object, HWND page) {
             chooseKind(page, kSliceCommand);
             ::PostMessage(page, WM_KEYUP, '5', 0);
             // The key was posted, not sent, so it waits in the queue until the page handles
             // messages while playing. A sent key would arrive before playing had started.
             command(page, 8305);
             period = object.m_animation.period;
             // Read before the next setAnimation call, which overwrites FrameRate.
             stored = configValue("ImageStack", "FrameRate");
             // Loops is now 1, so playing has no end of its own; without the Escape posted before
             // the command, the call would not return.
             setAnimation(1, 1, 1, 1);
             ::PostMessage(page, WM_KEYUP, VK_ESCAPE, 0);
             command(page, 8305);
             // Both have to be cleared: the playing state and the timer that drives it.
             endlessEnded = object.m_animating == 0 && object.m_timer == 0;
             return IDCANCEL;
         },
         nullptr});
    EXPECT_EQ(period, 240u);
    EXPECT_EQ(stored, "240");
    EXPECT_TRUE(endlessEnded);
}

TEST_F(Visualize3D, PreviousAtTheFirstSliceJumpsToTheLastAndNextBack) {
    const WORD stack = makeStack(5, 3, 6, 1);
    std::vector<DWORD> slices;
    run(stack, KPX_NO_BUFFER, KPX_NO_BUFFER, KPX_NO_BUFFER,
        {[&](CBmpxPgVis3D& object, HWND page) {
             chooseKind(page, kSliceCommand);
             // Over 6 slices the buttons lead to 1, 6, 1, 6, 1. Slices are numbered from 1, and
             // the step from 6 to 1 is the wrap.
             for (int id : {8306, 8307, 8308, 8309, 8308}) {
                 command(page, id);
                 slices.push_back(object.m_current);
             }
             char text[16] = "";
             ::GetDlgItemText(page, kCurrent, text, sizeof text);
             // The text field must agree with m_current. An empty field makes stoul throw, which
             // also fails the test.
             slices.push_back(DWORD(std::stoul(text)));
             return IDCANCEL;
         },
         nullptr});
    EXPECT_EQ(slices, (std::vector<DWORD>{1, 6, 1, 6, 1, 1}));
}

TEST_F(Visualize3D, StoredSettingsOpenThePageOrFallBack) {
    struct Case {
        const char* stored;
        UINT checked;
        int direction;
    };
    // The second number gives the direction: 8 selects index 1 and 16 selects index 2. The last
    // two rows cannot be read as a pair and open with the maximum along Z.
    const Case cases[] = {
        {"16,16", kSliceCommand, 2},      // an iso-surface, which the tool bar does not offer
        {"1 , 8", kSumCommand, 1},        // spaces around the comma read as well
        {"garbage", kMaximumCommand, 2},  // maximum along Z
        {"4", kMaximumCommand, 2},        // one value is not enough
    };
    const WORD stack = makeStack(5, 3, 4, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        appWriteProfileString("System", "Visualize3D", c.stored, 0, 0);
        // Starting values that no row expects, so a sheet that never opens fails both checks.
        bool checked = false;
        LRESULT direction = -1;
        run(stack, KPX_NO_BUFFER, KPX_NO_BUFFER, KPX_NO_BUFFER,
            {[&](CBmpxPgVis3D&, HWND page) {
                 checked = kindChecked(page, c.checked);
                 direction = ::SendDlgItemMessage(page, kDirection, CB_GETCURSEL, 0, 0);
                 return IDCANCEL;
             },
             nullptr});
        EXPECT_TRUE(checked);
        EXPECT_EQ(direction, c.direction);
    }
}

TEST_F(Visualize3D, EmptySourceAndIncompatibleUnitsDoNotOpen) {
    // Records the message boxes and answers them from the list, so the refusal does not wait for a
    // click.
    orvtest::MessageBoxScript boxes;
    boxes.answers = {IDOK};
    const WORD empty = imgAlloc(4, 4, 1);
    imgFree(empty);
    // An empty source ends with 0 and no message, unlike the unit conflict further down. No modal
    // handler is installed, because no sheet is expected.
    EXPECT_EQ(bmpxVisualizeStack3D(empty, KPX_NO_BUFFER, KPX_NO_BUFFER, KPX_NO_BUFFER, nullptr, nullptr), 0);
    EXPECT_TRUE(boxes.boxes.empty());
    const WORD stack = makeStack(5, 3, 4, 1);
    // Exponent -6 on metres gives micrometres for the depth, while X and Y stay in pixels.
    const KPXUNIT metres{KPX_UNIT_METRE, -6, 0};
    ASSERT_TRUE(bmpSetStackProp(stack, 9, &metres));
    double spacing = 0;
    // Confirms the precondition first: if a common Z scale existed, the refusal checked next would
    // prove nothing.
    ASSERT_FALSE(bmpGetXYAdaptedStackScaleZ(stack, &spacing)) << "pixels across, micrometres deep";
    EXPECT_EQ(bmpxVisualizeStack3D(stack, KPX_NO_BUFFER, KPX_NO_BUFFER, KPX_NO_BUFFER, nullptr, nullptr), 0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_NE(boxes.boxes[0].find("incompatible units between X-, Y-, and Z-axis"), std::string::npos);
}

// ---- the slice playing options ------------------------------------------

class StackAnimationOptions : public ::testing::Test {
protected:
    // A null value deletes the key, so each test begins with no stored settings and the dialog has
    // to use its defaults.
    void SetUp() override {
        for (const char* key : {"Loops", "NbTimes", "Dir", "FrameRate"})
            appWriteProfileString("ImageStack", key, nullptr, 0, 0);
    }
    void TearDown() override { winSetModalDialogHandler(nullptr, nullptr); }

    static INT_PTR run(std::function<int(HWND)> steps) {
        // The sheet member stays empty; driveDialog recognises the options dialog by its times
        // field and calls the steps.
        Drive drive{nullptr, std::move(steps)};
        winSetModalDialogHandler(&driveDialog, &drive);
        CAnimateStackPropDlg dialog;
        const INT_PTR answer = dialog.DoModal();
        winSetModalDialogHandler(nullptr, nullptr);
        return answer;
    }
};

bool checked(HWND dialog, int id) { return ::IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

std::string textOf(HWND dialog, int id) {
    char text[32] = "";
    ::GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

TEST_F(StackAnimationOptions, OpensWithPlayOnceComingBackEvery100Ms) {
    bool play = false, comeBack = false;
    std::string times, period;
    run([&](HWND dialog) {
        // Both radio buttons of a pair are examined, so two checked at once would fail too.
        play = checked(dialog, kPlay) && !checked(dialog, kRepeat);
        comeBack = checked(dialog, kComeBack) && !checked(dialog, kOneWay);
        times = textOf(dialog, kTimesField);
        period = textOf(dialog, kPeriodField);
        return IDOK;
    });
    EXPECT_TRUE(play);
    EXPECT_TRUE(comeBack);
    EXPECT_EQ(times, "1");
    EXPECT_EQ(period, "100");
    // OK writes all four values even though nothing was changed and none was stored before.
    EXPECT_EQ(configValue("ImageStack", "Loops"), "0");
    EXPECT_EQ(configValue("ImageStack", "NbTimes"), "1");
    EXPECT_EQ(configValue("ImageStack", "Dir"), "0");
    EXPECT_EQ(configValue("ImageStack", "FrameRate"), "100");
}

TEST_F(StackAnimationOptions, TypingTimesSwitchesToPlayAndOkStoresTheChoice) {
    // Stored as endless, so the dialog opens on Repeat and the switch to Play becomes visible.
    appWriteProfileInt("ImageStack", "Loops", 1, 0, 0);
    bool repeatFirst = false, playAfter = false;
    EXPECT_EQ(run([&](HWND dialog) {
                  repeatFirst = checked(dialog, kRepeat);
                  ::SetDlgItemText(dialog, kTimesField, "7");
                  // Setting the text of an edit control notifies the dialog just as typing does,
                  // and that notification moves the choice from Repeat to Play.
                  playAfter = checked(dialog, kPlay) && !checked(dialog, kRepeat);
                  ::CheckRadioButton(dialog, kOneWay, kComeBack, kOneWay);
                  ::SetDlgItemText(dialog, kPeriodField, "250");
                  return IDOK;
              }),
              IDOK);
    EXPECT_TRUE(repeatFirst);
    EXPECT_TRUE(playAfter);
    EXPECT_EQ(pixutil::readStackAnimation().loops, 0u);
    EXPECT_EQ(configValue("ImageStack", "NbTimes"), "7");
    EXPECT_EQ(configValue("ImageStack", "Dir"), "1");
    EXPECT_EQ(configValue("ImageStack", "FrameRate"), "250");
}

TEST_F(StackAnimationOptions, CancelAfterChangingThePeriodLeavesTheProfile) {
    appWriteProfileInt("ImageStack", "FrameRate", 120, 0, 0);
    EXPECT_EQ(run([&](HWND dialog) {
                  ::SetDlgItemText(dialog, kPeriodField, "900");
                  return IDCANCEL;
              }),
              IDCANCEL);
    EXPECT_EQ(configValue("ImageStack", "FrameRate"), "120");
    // Loops was deleted in SetUp and never set here, so its absence shows that Cancel wrote
    // nothing at all.
    EXPECT_EQ(configValue("ImageStack", "Loops"), "<none>");
}

TEST_F(StackAnimationOptions, MalformedLinesReadAsTheirDefaults) {
    struct Case {
        const char* key;
        const char* text;
        // A pointer to member lets one table check different fields of the same structure.
        DWORD pixutil::StackAnimation::*value;
        DWORD read;
    };
    // Values out of range fall back to the default and are not clamped: 101 times reads as 1, not
    // 100, and a period of 100001 reads as 100. Trailing characters and numbers too large to hold
    // are refused the same way, while a period of 0 is accepted.
    const Case cases[] = {
        {"NbTimes", "7", &pixutil::StackAnimation::times, 7},
        {"NbTimes", "0", &pixutil::StackAnimation::times, 1},
        {"NbTimes", "101", &pixutil::StackAnimation::times, 1},
        {"NbTimes", "seven", &pixutil::StackAnimation::times, 1},
        {"NbTimes", "3x", &pixutil::StackAnimation::times, 1},
        {"FrameRate", "0", &pixutil::StackAnimation::period, 0},
        {"FrameRate", "100000", &pixutil::StackAnimation::period, 100000},
        {"FrameRate", "-5", &pixutil::StackAnimation::period, 100},
        {"FrameRate", "100001", &pixutil::StackAnimation::period, 100},
        {"FrameRate", "fast", &pixutil::StackAnimation::period, 100},
        {"FrameRate", "99999999999999999999", &pixutil::StackAnimation::period, 100},
        {"Loops", "1", &pixutil::StackAnimation::loops, 1},
        {"Loops", "2", &pixutil::StackAnimation::loops, 0},
        {"Dir", "-1", &pixutil::StackAnimation::oneWay, DWORD(-1)},  // nonzero: one way
        {"Dir", "", &pixutil::StackAnimation::oneWay, 0},
    };
    for (const Case& c : cases) {
        appWriteProfileString("ImageStack", c.key, c.text, 0, 0);
        // Makes sure the odd text really reached the file, so the fallback comes from reading it
        // and not from a failed write.
        EXPECT_EQ(configValue("ImageStack", c.key), c.text) << "configparser reads the line as written";
        EXPECT_EQ(pixutil::readStackAnimation().*c.value, c.read) << c.key << "=" << c.text;
        // Removes the key so that the next row is read against defaults only.
        appWriteProfileString("ImageStack", c.key, nullptr, 0, 0);
    }
}

}  // namespace visualize3d_test
