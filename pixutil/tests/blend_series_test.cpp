// Blend series into consecutive buffers against NumPy, the buffers a series
// must not write, the played blend, which buffers may be blended, the
// weights the dialogs open with, and both dialogs driven as a user drives
// them, into the first free buffer.
#include "image_fixtures.h"

#include <pixutil/blend.h>
#include <win/modal_answers.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_properties.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "blend_dialogs.h"

namespace {

// Runs blend series, played blends and the blending dialogs on two small grey images and checks
// the buffers they leave. The sources are made first and take buffers 1 and 2, so tests write from
// 3 upwards and look at the buffer after the last expected one to see that nothing more was
// written. Pixel results go through holdsBlend, which has NumPy blend the same sources. The dialog
// tests build on the same fixture and answer each dialog from a callback that must be set before
// the call that opens it.
class BlendSeries : public pixtest::Buffers {
protected:
    static constexpr int kWidth = 11, kHeight = 9;
    void SetUp() override {
        first = pixtest::makeImage(kWidth, kHeight, 1, 0x100, [](int x, int y) { return (x * 23 + y * 7) % 256; });
        second =
            pixtest::makeImage(kWidth, kHeight, 1, 0x100, [](int x, int y) { return (x * 3 + y * 29 + 40) % 256; });
    }
    // Whether the buffer holds the blend at the weight, within 1 of NumPy.
    ::testing::AssertionResult holdsBlend(WORD buffer, int weight) const {
        // The reference gets both sources in one string, the first image ahead of the second. The
        // order matters because the weight is the share of the first.
        const auto lines =
            pixtest::reference({"blend", std::to_string(kWidth), std::to_string(kHeight), "1", std::to_string(weight)},
                               pixtest::bytesOf(first) + pixtest::bytesOf(second));
        const std::string ours = pixtest::bytesOf(buffer);
        // An empty or wrongly sized buffer fails here, before the loop would index past the
        // shorter list. The expected count is 11 * 9 = 99 bytes.
        if (lines.size() != 1 || lines[0].size() != ours.size())
            return ::testing::AssertionFailure() << "buffer " << buffer << " holds " << ours.size() << " bytes";
        for (size_t i = 0; i < ours.size(); ++i)
            if (std::llabs(int64_t(uint8_t(ours[i])) - lines[0][i]) > 1)
                return ::testing::AssertionFailure() << "buffer " << buffer << ", weight " << weight << ", byte " << i;
        return ::testing::AssertionSuccess();
    }
    WORD first = 0, second = 0;
};

TEST_F(BlendSeries, WeightsGoIntoConsecutiveBuffers) {
    // Weights 0, 30, 60 and 90 go into buffers 5 to 8. The next would be 120, above the end of
    // 100, so buffer 9 stays empty and 100 itself is not blended.
    ASSERT_EQ(bmpxBlendImageSeries(first, second, 5, 0, 30, 100), 1);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(holdsBlend(WORD(5 + i), 30 * i));
    EXPECT_TRUE(imgIsEmpty(9)) << "no weight above the end";
}

TEST_F(BlendSeries, StopsBeforeBuffersItMustNotWrite) {
    struct Case {
        const char* what;
        DWORD firstDestination;
        LONG step;
        WORD protectedBuffer;  // 0: none
        WORD secondSource;     // 0: the fixture's
        int written;           // blends written before the stop
    };
    // Buffer numbers run up to and including this count: the case starting at count - 1 still gets
    // two blends written, into count - 1 and count, before it stops.
    const WORD count = WORD(opGetImageCount());
    const Case cases[] = {
        {"step 0", 5, 0, 0, 0, 0},
        {"negative step", 5, -10, 0, 0, 0},
        {"beyond the image buffers", DWORD(count - 1), 30, 0, 0, 2},
        {"a protected buffer ahead", 5, 30, 7, 0, 2},
        {"a source ahead", 5, 30, 0, 8, 3},
    };
    for (const Case& c : cases) {
        if (c.protectedBuffer) {
            // A 2 by 2 image, so its width tells afterwards whether a blend 11 pixels wide
            // replaced it.
            ASSERT_TRUE(bmpCreate(c.protectedBuffer, 2, 2, 8, 0x100));
            imgSetProtection(c.protectedBuffer, TRUE);
        }
        const WORD source = c.secondSource ? c.secondSource : second;
        // The series reads its second source from a copy placed in its own path: buffers 5, 6 and
        // 7 are written, then 8 would overwrite the source.
        if (c.secondSource) ASSERT_TRUE(imgCopy(second, c.secondSource));
        // A stopped series returns 0 even though the blends before the stop remain in their
        // buffers.
        EXPECT_EQ(bmpxBlendImageSeries(first, source, c.firstDestination, 0, c.step, 100), 0) << c.what;
        for (int i = 0; i < c.written; ++i) EXPECT_TRUE(holdsBlend(WORD(c.firstDestination + i), 30 * i)) << c.what;
        const WORD stop = WORD(c.firstDestination + c.written);
        if (c.protectedBuffer || c.secondSource) {
            WORD width = 0;
            bmpGetDimension(stop, &width, nullptr);
            EXPECT_EQ(width, c.protectedBuffer ? 2 : kWidth) << c.what << ": the buffer ahead stays";
            // Weight 0 is purely the second source, so this shows that the copy still holds its
            // pixels.
            if (c.secondSource) EXPECT_TRUE(holdsBlend(stop, 0)) << c.what;
        } else if (stop <= count) {
            // Skipped when the stop lies past the last buffer, where there is nothing to look at.
            EXPECT_TRUE(imgIsEmpty(stop)) << c.what;
        }
        // Protection comes off before the loop empties buffers 3 to 254. Sources 1 and 2 stay for
        // the next case.
        if (c.protectedBuffer) imgSetProtection(c.protectedBuffer, FALSE);
        for (WORD b = 3; b < 255; ++b) imgFree(b);
    }
}

TEST_F(BlendSeries, ShakeEndsByTimeAndKeepsViewZero) {
    const WORD destination = 6;
    EXPECT_EQ(bmpxShakeImagesByBlending(first, second, destination, 0, 50, 100, 5, 150), 1);
    EXPECT_TRUE(holdsBlend(destination, 0)) << "the play ends on the start weight";
    // 0xFFFF stands for no destination, so the blend is played without a buffer to keep it.
    EXPECT_EQ(bmpxShakeImagesByBlending(first, second, 0xFFFF, 0, 50, 100, 5, 50), 1);
}

// A step of 0, a negative step, and a start of 80 beyond the end of 20 each leave no weight to
// move to. The calls return 1 all the same, and they must return at once, since the time limit
// given is the largest DWORD.
TEST_F(BlendSeries, ShakeThatCannotMovePlaysNothing) {
    const WORD destination = 6;
    EXPECT_EQ(bmpxShakeImagesByBlending(first, second, destination, 0, 0, 100, 5, 0xFFFFFFFF), 1);
    EXPECT_EQ(bmpxShakeImagesByBlending(first, second, destination, 0, -5, 100, 5, 0xFFFFFFFF), 1);
    EXPECT_EQ(bmpxShakeImagesByBlending(first, second, destination, 80, 10, 20, 5, 0xFFFFFFFF), 1);
    EXPECT_TRUE(imgIsEmpty(destination));
}

TEST_F(BlendSeries, CheckTakesTwoSourcesOfOneKindAndAnotherDestination) {
    const WORD wide = pixtest::makeImage(kWidth, kHeight, 2, 0x100, [](int x, int) { return x * 1000; });
    const WORD colour = pixtest::makeImage(kWidth, kHeight, 3, 0x200, [](int x, int) { return x; });
    // Never allocated in this test: the sources and the two images above take 1 to 4, which leaves
    // 5 free as a destination too.
    const WORD empty = 9;
    struct Case {
        const char* what;
        DWORD first, second, destination;
        DWORD answer;
    };
    const Case cases[] = {
        {"no destination", first, second, 0xFFFF, 1},
        {"a free destination", first, second, 5, 1},
        {"sources in either order", second, first, 5, 1},
        {"the destination is the first source", first, second, first, 0},
        {"the destination is the second source", first, second, second, 0},
        {"the same buffer with flags in the high byte", first, second, DWORD(second | 0x1000), 0},
        {"sources of another pixel size", first, wide, 5, 0},
        {"sources of another kind", first, colour, 5, 0},
        {"an empty source", first, empty, 5, 0},
        {"an empty first source", empty, second, 5, 0},
    };
    // The case with 0x1000 set shows that only the low byte names the buffer: 0x1002 is still
    // buffer 2, the second source, and is refused.
    for (const Case& c : cases)
        EXPECT_EQ(bmpxCheckImageBuffersForBlending(c.first, c.second, c.destination), c.answer) << c.what;
}

TEST(BlendDialogWeights, ClampedToPercentOrDefault) {
    struct Case {
        LONG given;
        DWORD expected;
    };
    // The default marker must be recognised before clamping, as it yields the 50 passed in and not
    // a limit of the range.
    for (const Case c : {Case{150, 100}, Case{-5, 0}, Case{0, 0}, Case{100, 100}, Case{35, 35},
                         Case{LONG(BMPX_BLEND_DEFAULT_WEIGHT), 50}})
        EXPECT_EQ(pixutil::dialogWeight(c.given, 50), c.expected) << c.given;
}

// The blending dialogs with a user: once a dialog shows, `steps` fills it
// and names the button to press.
class BlendDialogs : public BlendSeries {
protected:
    void TearDown() override {
        // The handler holds a pointer to this fixture, so it is removed before the fixture goes
        // away.
        winSetModalDialogHandler(nullptr, nullptr);
        BlendSeries::TearDown();
    }
    void whenShown(std::function<int(HWND)> steps) {
        this->steps = std::move(steps);
        // The handler takes a plain function pointer, so the lambda captures nothing and finds the
        // fixture through the context argument. The steps are kept in a member because they run
        // later, inside the modal call.
        winSetModalDialogHandler(
            [](HWND dialog, void* self) { return static_cast<BlendDialogs*>(self)->steps(dialog); }, this);
    }
    static std::string textOf(HWND dialog, int id) {
        char text[32] = "";
        GetDlgItemText(dialog, id, text, sizeof text);
        return text;
    }
    std::function<int(HWND)> steps;
};

TEST_F(BlendDialogs, BlendOpensWithTheWeightClampedAndCancelLeavesAll) {
    struct Case {
        LONG given;
        const char* shown;
    };
    for (const Case c : {Case{150, "100"}, Case{-5, "0"}, Case{LONG(BMPX_BLEND_DEFAULT_WEIGHT), "50"}}) {
        std::string shown;
        whenShown([&](HWND dialog) {
            shown = textOf(dialog, 1161);
            return IDCANCEL;
        });
        LONG weight = c.given;
        // 2 is IDCANCEL, the button the steps named; the tests below expect 1, which is IDOK.
        EXPECT_EQ(bmpxBlendImagesDlg(first, second, imgGetFirstFree(), &weight), 2) << c.given;
        EXPECT_EQ(shown, c.shown) << c.given;
        // For 150 the field shows 100, yet the caller's variable must still be 150: the clamped
        // value is not written back on Cancel.
        EXPECT_EQ(weight, c.given) << "Cancel leaves the weight";
        EXPECT_TRUE(imgIsEmpty(3)) << "and the destination";
    }
}

TEST_F(BlendDialogs, BlendWithATypedWeightIntoTheFirstFreeBuffer) {
    // The dialog's preview image must not take the number of a free
    // destination: freed at the end, it would take the result with it.
    whenShown([](HWND dialog) {
        SetDlgItemText(dialog, 1161, "30");
        return IDOK;
    });
    LONG weight = 50;
    // Only looked up, not reserved: the buffer stays empty while the dialog is open.
    const WORD destination = imgGetFirstFree();
    ASSERT_EQ(destination, 3);
    EXPECT_EQ(bmpxBlendImagesDlg(first, second, destination, &weight), 1);
    EXPECT_EQ(weight, 30);
    EXPECT_TRUE(holdsBlend(destination, 30));
    EXPECT_TRUE(imgIsEmpty(4)) << "the preview image is gone";
}

TEST_F(BlendDialogs, SeriesWithTypedWeightsIntoTheFirstFreeBuffers) {
    whenShown([](HWND dialog) {
        SetDlgItemText(dialog, 1162, "0");
        SetDlgItemText(dialog, 1163, "30");
        SetDlgItemText(dialog, 1164, "100");
        return IDOK;
    });
    // All three differ from the typed values, so the checks below pass only if the dialog writes
    // the fields back.
    DWORD start = 10, step = 10, end = 20;
    EXPECT_EQ(bmpxBlendImageSeriesDlg(first, second, imgGetFirstFree(), &start, &step, &end), 1);
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(step, 30u);
    EXPECT_EQ(end, 100u);
    // Weights 0, 30, 60 and 90 fill buffers 3 to 6; 120 would exceed the end, so 7 stays empty.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(holdsBlend(WORD(3 + i), 30 * i));
    EXPECT_TRUE(imgIsEmpty(7));
}

}  // namespace
