// Fibre thread lengths on synthetic fibres: a bright band down the image
// crossed by dark threads of known course. The lengths of straight and
// slanted threads within 3 % of the part between the band's margins, in
// calibrated units; what the overlay holds; images refused with a beep; a
// band without threads; a thread that closes on itself.
#include <gtest/gtest.h>
#include <kpx/buffers.h>
#include <kpx/overlays.h>
#include <kpx/types.h>
#include <orvtest/message_boxes.h>
#include <pixutil/thread_lengths.h>
#include <win/user.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_properties.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <functional>
#include <random>
#include <vector>

#include "thread_measurement.h"

namespace threadlengthstest {
namespace {

// An image with a fibre from column `left` to column `right`.
struct Fibre {
    int width, height, left, right;
};
constexpr Fibre kWide{640, 360, 60, 580};
// For looking at the overlay: drawing it into pixels takes time a figure.
constexpr Fibre kSmall{240, 120, 30, 210};
constexpr int kMargin = 32;
constexpr double kFibre = 210, kBackground = 40, kThreadDepth = 90, kThreadSigma = 1.2;

// A thread's row at the image's middle column and its slope.
struct Thread {
    double row, slope;

    double rowAt(const Fibre& f, double x) const { return row + slope * (x - f.width / 2.0); }
    double distance(const Fibre& f, double x, double y) const
    {
        return (y - rowAt(f, x)) / std::sqrt(1.0 + slope * slope);
    }
    // Its length in pixels between the band's margins.
    double expectedLength(const Fibre& f) const
    {
        return (f.right - kMargin - (f.left + kMargin)) * std::sqrt(1.0 + slope * slope);
    }
};

// An 8-bit grey fibre crossed by dark lines; `darkness(x, y)` is how much
// darker a point of the fibre is.
WORD fibreImage(const Fibre& f, const std::function<double(double, double)>& darkness, double noise = 0.0)
{
    const WORD image = imgAlloc(f.width, f.height, 1);
    EXPECT_NE(image, KPX_NO_BUFFER);
    std::mt19937 random(7);
    std::normal_distribution<double> grain(0.0, noise > 0 ? noise : 1.0);
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            double value = x >= f.left && x <= f.right ? kFibre - darkness(x, y) : kBackground;
            if (noise > 0)
                value += grain(random);
            bmpWritePixel(image, x, y, DWORD(std::lround(std::clamp(value, 0.0, 255.0))), 1);
        }
    return image;
}

// Threads whose cross-section is Gaussian.
WORD threadsImage(const Fibre& f, const std::vector<Thread>& threads, double noise = 0.0)
{
    return fibreImage(
        f,
        [&](double x, double y) {
            double dark = 0;
            for (const Thread& t : threads) {
                const double d = t.distance(f, x, y);
                dark += kThreadDepth * std::exp(-d * d / (2 * kThreadSigma * kThreadSigma));
            }
            return dark;
        },
        noise);
}

// The texts written into the plane, in order.
std::vector<std::string> texts(WORD image, int plane)
{
    std::vector<std::string> found;
    HOVRDC dc = ovrGetDC(image, plane, 0);
    for (int i = 0, n = ovrGetRecordPos(dc); i < n; ++i) {
        char text[200];
        if (ovrGetRecordText(dc, i, text, sizeof text) >= 0)
            found.push_back(text);
    }
    ovrReleaseDC(dc);
    return found;
}

int figures(WORD image, int plane)
{
    HOVRDC dc = ovrGetDC(image, plane, 0);
    const int count = ovrGetRecordPos(dc);
    ovrReleaseDC(dc);
    return count;
}

class ThreadLengths : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (WORD image : images)
            imgFree(image);
    }
    WORD keep(WORD image)
    {
        images.push_back(image);
        return image;
    }
    std::vector<WORD> images;
};

TEST_F(ThreadLengths, StraightAndSlantedThreadsInCalibratedUnits)
{
    struct Case {
        const char* what;
        std::vector<Thread> threads;
        double noise;
    };
    const Case cases[] = {
        {"one level thread", {{180, 0.0}}, 0.0},
        {"three slanted threads", {{80, 0.12}, {180, -0.2}, {280, 0.05}}, 0.0},
        {"two threads in grainy fibre", {{120, 0.08}, {250, -0.1}}, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WORD image = keep(threadsImage(kWide, c.threads, c.noise));
        imgSetScaleX(image, 0.5);
        imgSetScaleY(image, 0.5);
        imgSetUnitX(image, KPX_UNIT_METRE, -6, 1);
        CBmpxThreadMeasurement measurement;
        ASSERT_TRUE(measurement.Run(image, 10, 1.0, 0));
        ASSERT_EQ(measurement.GetThreadCount(), int(c.threads.size()));
        // A label a thread, then the time.
        const std::vector<std::string> labels = texts(image, CBmpxThreadMeasurement::kResultPlane);
        ASSERT_EQ(labels.size(), c.threads.size() + 1);
        EXPECT_EQ(labels.back().rfind("Time for measurement: ", 0), 0u) << labels.back();
        EXPECT_EQ(labels.back().substr(labels.back().size() - 3), " ms");
        for (size_t t = 0; t < c.threads.size(); ++t) {
            const double expected = 0.5 * c.threads[t].expectedLength(kWide);
            EXPECT_NEAR(measurement.GetThreadLength(int(t)), expected, 0.03 * expected) << "thread " << t + 1;
            char label[100];
            std::snprintf(label, sizeof label, "Length of thread %zu: %lf \u00b5m", t + 1,
                          measurement.GetThreadLength(int(t)));
            EXPECT_EQ(labels[t], label);
        }
    }
}

TEST_F(ThreadLengths, TheOverlayHoldsEdgesPathsLabelsAndTheTime)
{
    const Fibre& f = kSmall;
    const Thread first{40, 0.1}, second{85, -0.05};
    const WORD image = keep(threadsImage(f, {first, second}));
    ASSERT_EQ(bmpxFibrelabMeasurement(image, 10, 1.0, 0), 1);
    // Two edge curves of one segment a row pair, a dozen steps or more a
    // path, a label a thread and the time.
    EXPECT_GE(figures(image, 7), 2 * (f.height - 1) + 2 * 12 + 2 + 1);
    EXPECT_EQ(figures(image, 15), 1) << "the last look-ahead only";

    // Played into a colour copy: red edges at the band's sides, blue paths
    // along the threads.
    const WORD shown = keep(imgAlloc(f.width, f.height, 3));
    ASSERT_TRUE(ovlCopy(image, shown));
    ovlShowPlane(1 << 7);
    ASSERT_TRUE(ovlPlayToBmp(shown));
    ovlShowPlane(0xFFFF);
    EXPECT_EQ(bmpReadPixel(shown, f.left, 60, 1), 0xFF0000u);
    EXPECT_EQ(bmpReadPixel(shown, f.right, 60, 1), 0xFF0000u);
    for (const Thread& t : {first, second}) {
        int columns = 0, onPath = 0;
        for (int x = f.left + 40; x < f.right - 40; x += 5, ++columns) {
            const int y = int(std::lround(t.rowAt(f, x)));
            for (int dy = -1; dy <= 1; ++dy)
                if (bmpReadPixel(shown, x, y + dy, 1) == 0x0000FFu) {
                    ++onPath;
                    break;
                }
        }
        EXPECT_GE(onPath, columns - 2) << "of " << columns << " columns, thread at row " << t.row;
    }
}

TEST_F(ThreadLengths, ImagesOtherThanEightBitGreyAreRefusedWithABeep)
{
    struct Case {
        const char* what;
        int bytes;
    };
    for (Case c : {Case{"16-bit grey", 2}, Case{"colour", 3}}) {
        SCOPED_TRACE(c.what);
        const WORD image = keep(imgAlloc(kSmall.width, kSmall.height, c.bytes));
        const UINT beeps = winBeepCount();
        EXPECT_EQ(bmpxFibrelabMeasurement(image, 10, 1.0, 1), 0);
        EXPECT_EQ(winBeepCount(), beeps + 1);
        EXPECT_EQ(figures(image, 7), 1) << "only the time";
        const std::vector<std::string> labels = texts(image, 7);
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0].rfind("Time for measurement: ", 0), 0u) << labels[0];
    }
    const UINT beeps = winBeepCount();
    EXPECT_EQ(bmpxFibrelabMeasurement(KPX_NO_BUFFER, 10, 1.0, 1), 0);
    EXPECT_EQ(winBeepCount(), beeps + 1);
}

TEST_F(ThreadLengths, ABandWithoutThreadsHasEdgesButNoThreads)
{
    const WORD image = keep(threadsImage(kSmall, {}));
    const UINT beeps = winBeepCount();
    EXPECT_EQ(bmpxFibrelabMeasurement(image, 10, 1.0, 1), 0);
    EXPECT_EQ(winBeepCount(), beeps) << "no beep";
    EXPECT_EQ(figures(image, 7), 2 * (kSmall.height - 1) + 1) << "the edges and the time";
}

TEST_F(ThreadLengths, AThreadThatClosesOnItselfEndsItsTrace)
{
    // A ring inside the fibre: its top and bottom run level for long
    // enough to be found, and the tracer could follow it round for ever.
    const WORD image = keep(fibreImage(kWide, [](double x, double y) {
        const double d = std::hypot(x - kWide.width / 2.0, y - kWide.height / 2.0) - 120.0;
        return kThreadDepth * std::exp(-d * d / (2 * kThreadSigma * kThreadSigma));
    }));
    CBmpxThreadMeasurement measurement;
    ASSERT_TRUE(measurement.Run(image, 10, 1.0, 0));
    EXPECT_GE(measurement.GetThreadCount(), 1);
}

}  // namespace
}  // namespace threadlengthstest
