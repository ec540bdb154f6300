// The per-frame runner and the trackbar set-up.
#include "imgproc_fixture.h"
#include "library_helpers.h"

#include <vector>

namespace {

using imgproctest::ScopedImage;

// Checks how the per-frame runner calls its callback and how the trackbar set-up limits a
// position. The callback notes its arguments in a Calls object that reaches it through the user
// pointer, and the tests compare those notes after each run. Entries are appended, so a test must
// clear the object before it checks the next run.
struct Calls {
    std::vector<int> channels;
    std::vector<DWORD> largest;
};

// Returns 7, an arbitrary mark the tests look for in the runner's own result, and only when both
// image pointers are set.
int record(HKPXIMG source, HKPXIMG destination, int channel, int, DWORD largest, LPVOID user)
{
    auto* calls = static_cast<Calls*>(user);
    calls->channels.push_back(channel);
    calls->largest.push_back(largest);
    return source != nullptr && destination != nullptr ? 7 : 0;
}

TEST(RunPerFrame, ChannelsAndLargestValues)
{
    ScopedImage colour(imgAlloc(4, 4, 3)), colourOut(imgAlloc(4, 4, 3));
    Calls calls;
    EXPECT_EQ(imgproc::imgRunPerFrame(colour, colourOut, 0xFFFF, TRUE, record, &calls), 7);
    EXPECT_EQ(calls.channels, (std::vector<int>{0, 1, 2}));
    calls = {};
    // With the flag FALSE the same three-channel image gets a single call, for channel 0.
    EXPECT_EQ(imgproc::imgRunPerFrame(colour, colourOut, 0xFFFF, FALSE, record, &calls), 7);
    EXPECT_EQ(calls.channels, (std::vector<int>{0}));

    ScopedImage wide(imgAlloc(4, 4, 2)), wideOut(imgAlloc(4, 4, 2));
    calls = {};
    EXPECT_EQ(imgproc::imgRunPerFrame(wide, wideOut, 0xFFFF, TRUE, record, &calls), 7);
    // Two bytes per pixel give a largest value of 65535, one byte gives 255.
    EXPECT_EQ(calls.largest, (std::vector<DWORD>{65535}));
    ScopedImage grey(imgAlloc(4, 4, 1)), greyOut(imgAlloc(4, 4, 1));
    calls = {};
    EXPECT_EQ(imgproc::imgRunPerFrame(grey, greyOut, 0xFFFF, TRUE, record, &calls), 7);
    EXPECT_EQ(calls.largest, (std::vector<DWORD>{255}));
    EXPECT_EQ(imgproc::imgRunPerFrame(0xFFF0, greyOut, 0xFFFF, TRUE, record, &calls), 0) << "no source";
}

TEST(Trackbar, PositionClampedAndWrittenBack)
{
    HWND bar = CreateWindowEx(0, TRACKBAR_CLASS, "", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(bar, nullptr);
    struct Case {
        int in, out;
    } cases[] = {{12000, 10000}, {-5, 0}, {4321, 4321}};
    for (const Case& c : cases) {
        int position = c.in;
        // The position is both input and output: 12000 must come back as 10000, and the control
        // must agree.
        imgproc::setupTrackbar(bar, &position);
        EXPECT_EQ(position, c.out);
        EXPECT_EQ(SendMessage(bar, TBM_GETPOS, 0, 0), c.out);
    }
    DestroyWindow(bar);
}

}  // namespace
