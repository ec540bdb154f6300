// The overlay diagram: label decimals, frames, ranges and scales, ticks at
// the positions MapValueToDiagram gives, labels, titles and the collision
// tests that keep texts apart.
#include "image_fixtures.h"
#include "overlay_diagram_labels.h"

#include <kpx/overlays.h>
#include <pixutil/overlay_diagram.h>
#include <zylmath/geometry2d.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using pixutil::diagram::FormatLabel;
using pixutil::diagram::kGeneralFormat;
using pixutil::diagram::kLabelSize;
using pixutil::diagram::LabelDecimals;

// Checks how a diagram turns value ranges into pixels and where it then puts its axes, ticks,
// labels and titles in an image overlay. A typical test sets frame and ranges with InitDiagram,
// lets DrawAxis record into the fixture's overlay context and reads the outcome back in one of two
// ways: from pixels, once the overlay has been played into the image, or from the rectangles the
// diagram keeps of its texts. Axis labels, free texts and titles share that list, so drawing order
// matters. Expected tick positions come from MapValueToDiagram, whose arithmetic is checked
// separately.
constexpr DWORD kLime = 0x8000000A;
constexpr int kPlane = 6;

// Gives every test its own zero-filled image and overlay context. GoogleTest builds a new fixture
// object per test, so recordings do not carry over between tests, but loops inside one test go on
// using the same context.
class OverlayDiagram : public pixtest::Buffers {
protected:
    void SetUp() override
    {
        image_ = pixtest::makeImage(kWidth, kHeight, 3, 512, [](int, int) { return 0; });
        dc_ = ovrGetDC(image_, kPlane, 0);
        // A fatal failure in SetUp keeps the test body from running with a null context.
        ASSERT_NE(dc_, nullptr);
        // The low byte of kLime is 0x0A, the same 10 that drawnAt passes to ovlGetColorRef. Change
        // both together, or the pixel checks look for another colour.
        ovrSetColor(dc_, kLime);
    }
    void TearDown() override
    {
        // The context belongs to image_, so it is released before the base class tears down, the
        // reverse of the order in SetUp.
        ovrReleaseDC(dc_);
        pixtest::Buffers::TearDown();
    }

    // The rectangles of the texts the diagram drew, in drawing order.
    static std::vector<RECT> labels(const CBmpxOverlayDiagram& d)
    {
        // The diagram keeps its list as raw bytes and used counts bytes: with 16-byte rectangles,
        // 48 used bytes mean three texts. A null list gives an empty result. The result is a copy,
        // so a test can keep it while more texts are drawn.
        const auto* r = reinterpret_cast<const RECT*>(d.m_labels.data);
        return r == nullptr ? std::vector<RECT>{} : std::vector<RECT>(r, r + d.m_labels.used / sizeof(RECT));
    }
    SIZE extent(const char* text)
    {
        SIZE size{};
        // ASSERT_TRUE would not compile here, as its bare return does not fit a function with a
        // result.
        EXPECT_TRUE(ovrGetTextExtent(dc_, text, &size));
        return size;
    }
    // Whether the played overlay puts the drawing colour on a pixel.
    bool drawnAt(int x, int y) { return bmpReadPixel(image_, x, y, 1) == DWORD(ovlGetColorRef(10)); }
    // drawnAt reads the image and not the recording, so this has to run after the drawing and
    // before the first pixel check. On failure the ASSERT leaves just this function; the calling
    // test goes on.
    void play() { ASSERT_TRUE(ovlPlayToBmp(image_)); }

    // The tests write frames and expected edges as literals that fit this size, such as a right
    // edge of 589 or margins of 60 and 45. Another size means working them out again.
    static constexpr int kWidth = 600;
    static constexpr int kHeight = 300;
    WORD image_ = KPX_NO_BUFFER;
    HOVRDC dc_ = nullptr;
};

TEST(OverlayDiagramLabels, DecimalsOfTheLabelStep)
{
    struct Case {
        double step;
        int decimals;
    };
    // Steps too small (0.00005) or too large (100000) for plain decimals, and steps that are zero,
    // negative or NaN, give the general format instead of a count. The step 0.125 gets two
    // decimals, not the three that would write it exactly.
    for (Case c : {Case{25, 0}, Case{0.5, 1}, Case{2.5, 1}, Case{0.05, 2}, Case{0.0002, 4}, Case{1, 0}, Case{0.125, 2},
                   Case{0.00005, kGeneralFormat}, Case{100000, kGeneralFormat}, Case{0, kGeneralFormat},
                   Case{-2, kGeneralFormat}, Case{std::numeric_limits<double>::quiet_NaN(), kGeneralFormat}})
        EXPECT_EQ(LabelDecimals(c.step, 3), c.decimals) << c.step;
    // At most the leading zeros plus the extra digits.
    EXPECT_EQ(LabelDecimals(1.0 / 3.0, 3), 2);
    EXPECT_EQ(LabelDecimals(10.0 / 3.0, 3), 3);

    char text[kLabelSize];
    FormatLabel(text, 1.0, 1);
    EXPECT_STREQ(text, "1.0");
    FormatLabel(text, -2.0, 0);
    EXPECT_STREQ(text, "-2");
    // The general format keeps five significant digits, so 123456 is rounded to 1.2346e+05.
    FormatLabel(text, 123456.0, kGeneralFormat);
    EXPECT_STREQ(text, "1.2346e+05");
}

TEST_F(OverlayDiagram, FrameFromMarginPercentages)
{
    CBmpxOverlayDiagram d;
    RECT frame{};
    // 10 percent of 600 columns is 60 and 15 percent of 300 rows is 45. Right and bottom are the
    // last pixels inside the frame, hence the further 1 taken off: 539 and 254.
    ASSERT_TRUE(d.ComputeFrameRect(image_, &frame, 10, 15));
    EXPECT_EQ(frame.left, 60);
    EXPECT_EQ(frame.top, 45);
    EXPECT_EQ(frame.right, kWidth - 60 - 1);
    EXPECT_EQ(frame.bottom, kHeight - 45 - 1);
    EXPECT_EQ(d.m_frame.right, 0) << "the object is not touched";
    EXPECT_FALSE(d.ComputeFrameRect(image_, nullptr, 10, 10));
    EXPECT_FALSE(d.ComputeFrameRect(200, &frame, 10, 10)) << "no image";
}

TEST_F(OverlayDiagram, RangesStepsAndScales)
{
    CBmpxOverlayDiagram d;
    EXPECT_EQ(d.m_x.labelEdge, -1);
    EXPECT_EQ(d.m_y.labelEdge, -1);
    EXPECT_EQ(d.m_tickLength, 10);
    // Both edges count as part of the frame, so this is 300 columns (349 - 50 + 1) by 200 rows.
    // These are the 300.0 and 200.0 in the expected scales below.
    RECT frame{50, 20, 349, 219};
    ASSERT_TRUE(d.InitDiagram(image_, 0.3, 9.7, -1.0, 3.0, &frame, BMPX_DIAGRAM_ROUND_X));
    double low = 0, high = 0;
    // The expected step and limits come from the base routine, called with the unrounded range.
    // For y the limits are not asked for, because without its own rounding flag that axis keeps
    // the range it was given.
    const double xStep = matCalcLabsLinear(0.3, 9.7, 20, 2, &low, &high);
    EXPECT_DOUBLE_EQ(d.m_x.labelStep, xStep);
    EXPECT_DOUBLE_EQ(d.m_x.minimum, low) << "widened to a whole step";
    EXPECT_DOUBLE_EQ(d.m_x.maximum, high);
    EXPECT_DOUBLE_EQ(d.m_x.scale, 300.0 / (high - low));
    EXPECT_DOUBLE_EQ(d.m_y.labelStep, matCalcLabsLinear(-1.0, 3.0, 20, 2, nullptr, nullptr));
    EXPECT_DOUBLE_EQ(d.m_y.minimum, -1.0) << "kept without flag 2";
    EXPECT_DOUBLE_EQ(d.m_y.scale, 200.0 / 4.0);
    EXPECT_EQ(d.m_imageWidth, kWidth);
    EXPECT_EQ(d.m_imageHeight, kHeight);

    // An empty range: one pixel per unit, ticks a unit apart.
    ASSERT_TRUE(d.InitDiagram(image_, 2.0, 2.0, 7.0, 7.0, &frame, 0));
    // Dividing the frame's size by a range of 0 would give an infinite scale, so a fixed scale
    // takes its place.
    EXPECT_DOUBLE_EQ(d.m_x.scale, 1.0);
    EXPECT_DOUBLE_EQ(d.m_y.scale, 1.0);
    EXPECT_DOUBLE_EQ(d.m_x.labelStep, 1.0);
    EXPECT_DOUBLE_EQ(d.m_y.labelStep, 1.0);
}

TEST_F(OverlayDiagram, SameScaleShrinksTheFrameAroundItsMiddle)
{
    struct Case {
        RECT frame;
        double xRange, yRange;
        RECT shrunk;
    };
    // 300 × 200 pixels: a range of 10 by 5 keeps the width (height 150),
    // one of 10 by 10 keeps the height (width 200).
    for (Case c :
         {Case{{50, 20, 350, 220}, 10, 5, {50, 45, 350, 195}}, Case{{50, 20, 350, 220}, 10, 10, {100, 20, 300, 220}}}) {
        CBmpxOverlayDiagram d;
        RECT frame = c.frame;
        // The shrunk frame is written back into the caller's rectangle, which is why each case
        // works on a copy. For 10 by 5 the width gives 300 / 10 = 30 pixels per unit, so 5 units
        // need 150 rows, and 25 come off at the top and at the bottom: 45 to 195.
        ASSERT_TRUE(d.InitDiagram(image_, 0, c.xRange, 0, c.yRange, &frame, BMPX_DIAGRAM_SAME_SCALE));
        EXPECT_EQ(frame.left, c.shrunk.left);
        EXPECT_EQ(frame.top, c.shrunk.top);
        EXPECT_EQ(frame.right, c.shrunk.right);
        EXPECT_EQ(frame.bottom, c.shrunk.bottom);
        EXPECT_EQ(d.m_frame.top, frame.top);
        // The shrinking works with edge differences while the scale counts both edges, so the two
        // scales differ slightly: 301 / 10 = 30.1 against 151 / 5 = 30.2. The two percent allow
        // for that.
        EXPECT_NEAR(d.m_x.scale, d.m_y.scale, 0.02 * d.m_x.scale);
    }
}

TEST_F(OverlayDiagram, RangesAndFramesWhoseTicksNeverEndAreRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double xMin, xMax, yMin, yMax;
        RECT frame;
    };
    const RECT good{50, 20, 349, 219};
    // Reversed, NaN and infinite limits come first. Near 1e20 neighbouring doubles lie 16384
    // apart, so a range of 1e6 holds only about 61 distinct values for ticks to step through. The
    // last two frames have right = left - 1 or bottom = top - 1, which is no column or no row when
    // both edges count.
    for (Case c : {Case{5, 1, 0, 1, good}, Case{0, 1, 3, -3, good}, Case{nan, 1, 0, 1, good}, Case{0, inf, 0, 1, good},
                   Case{0, 1, -inf, 1, good}, Case{1e20, 1e20 + 1e6, 0, 1, good},
                   Case{0, 1, 0, 1, RECT{50, 20, 49, 219}}, Case{0, 1, 0, 1, RECT{50, 20, 349, 19}}}) {
        CBmpxOverlayDiagram d;
        RECT frame = c.frame;
        EXPECT_FALSE(d.InitDiagram(image_, c.xMin, c.xMax, c.yMin, c.yMax, &frame, 0))
            << c.xMin << " " << c.xMax << " " << c.yMin << " " << c.yMax;
        EXPECT_EQ(d.m_x.labelStep, 0.0) << "nothing set up";
        EXPECT_EQ(d.m_labels.data, nullptr);
    }
    CBmpxOverlayDiagram d;
    EXPECT_FALSE(d.InitDiagram(image_, 0, 1, 0, 1, nullptr, 0));
}

TEST_F(OverlayDiagram, MappingToPixelsAndBack)
{
    CBmpxOverlayDiagram d;
    RECT frame{50, 20, 349, 219};
    // 300 columns for 30 units make 10 pixels per unit, and 200 rows for 10 units make 20. Rows
    // grow downwards, so y is counted up from the bottom edge: 15 lies (15 - 10) * 20 = 100 rows
    // above 219.
    ASSERT_TRUE(d.InitDiagram(image_, 0.0, 30.0, 10.0, 20.0, &frame, 0));
    int px = 0, py = 0;
    ASSERT_TRUE(d.MapValueToDiagram(15.0, 15.0, &px, &py));
    EXPECT_EQ(px, 50 + 150);
    EXPECT_EQ(py, 219 - 100);
    double fx = 0, fy = 0;
    // The double overload keeps the fraction: 0.05 is half a pixel right of column 50, and 10.03
    // is 0.6 of a pixel above row 219.
    ASSERT_TRUE(d.MapValueToDiagram(0.05, 10.03, &fx, &fy));
    EXPECT_DOUBLE_EQ(fx, 50.5);
    EXPECT_NEAR(fy, 218.4, 1e-9);
    double x = 0, y = 0;
    ASSERT_TRUE(d.MapValueFromDiagram(px, py, &x, &y));
    EXPECT_DOUBLE_EQ(x, 15.0);
    EXPECT_DOUBLE_EQ(y, 15.0);
    ASSERT_TRUE(d.MapValueFromDiagram(fx, fy, &x, &y));
    EXPECT_NEAR(x, 0.05, 1e-12);
    EXPECT_NEAR(y, 10.03, 1e-12);
    // Either output may be left out.
    px = -7;
    // The cast chooses between the int and double overloads, which a bare nullptr would leave
    // ambiguous. The value 20.0 maps to row 19, one above the frame's top, so the mapping does not
    // clip to the frame.
    EXPECT_TRUE(d.MapValueToDiagram(30.0, 20.0, static_cast<int*>(nullptr), &py));
    EXPECT_EQ(py, 219 - 200);
    EXPECT_TRUE(d.MapValueFromDiagram(0, 0, static_cast<double*>(nullptr), nullptr));
    EXPECT_EQ(px, -7);
}

TEST_F(OverlayDiagram, TicksLieWhereValuesMapAndLabelsSitUnderThem)
{
    CBmpxOverlayDiagram d;
    RECT frame{60, 20, 359, 229};
    ASSERT_TRUE(d.InitDiagram(image_, -5.0, 25.0, 0.0, 100.0, &frame, 0));
    ASSERT_TRUE(d.DrawAxis(dc_));
    play();
    // The axes cross at the first ticks inside the frame (they leave room
    // for the labels).
    ASSERT_DOUBLE_EQ(d.m_x.labelStep, 2.0);
    ASSERT_DOUBLE_EQ(d.m_y.labelStep, 5.0);
    int originX = 0, originY = 0;
    // At 10 pixels per unit the value -4, the first multiple of 2 in the range, lies 10 columns
    // inside the frame, at column 70. The y value 0 is itself a tick and maps to the bottom row.
    d.MapValueToDiagram(-4.0, 0.0, &originX, &originY);
    EXPECT_EQ(d.m_originX, originX);
    EXPECT_EQ(d.m_originY, originY);
    for (double v = -4.0; v < 25.0; v += d.m_x.labelStep) {
        int px = 0;
        d.MapValueToDiagram(v, 0.0, &px, static_cast<int*>(nullptr));
        // Row m_originY + 5 lies halfway down a tick of length 10, clear of the axis line.
        // Neighbouring ticks are 20 columns apart, so two columns to the side there has to be no
        // drawing colour.
        EXPECT_TRUE(drawnAt(px, d.m_originY + 5)) << "x tick at " << v;
        EXPECT_FALSE(drawnAt(px + 2, d.m_originY + 5)) << "beside the x tick at " << v;
    }
    for (double v = 0.0; v < 100.0; v += d.m_y.labelStep) {
        int py = 0;
        d.MapValueToDiagram(0.0, v, static_cast<int*>(nullptr), &py);
        EXPECT_TRUE(drawnAt(d.m_originX - 5, py)) << "y tick at " << v;
    }
    EXPECT_TRUE(drawnAt(frame.left, d.m_originY)) << "the x axis spans the frame";
    EXPECT_TRUE(drawnAt(frame.right, d.m_originY));
    EXPECT_TRUE(drawnAt(d.m_originX, frame.top)) << "the y axis spans the frame";

    // Every label is centred under its tick (x) or ends at its tick (y) and
    // is as wide as its text.
    const std::vector<RECT> texts = labels(d);
    ASSERT_FALSE(texts.empty());
    int xLabels = 0, yLabels = 0;
    char text[kLabelSize];
    for (const RECT& r : texts) {
        // All x labels start on the row where the ticks end, which tells them from the y labels in
        // the shared list.
        if (r.top == d.m_originY + d.m_tickLength) {
            double value = 0;
            // Centring on whole pixels can move a label slightly off its tick. Its centre is
            // therefore mapped back, rounded to the nearest tick and allowed one pixel of error,
            // here 1 / 10 of a unit.
            d.MapValueFromDiagram(double(r.left + r.right) / 2, 0.0, &value, nullptr);
            const double tick = std::round(value / d.m_x.labelStep) * d.m_x.labelStep;
            FormatLabel(text, tick, LabelDecimals(d.m_x.labelStep, 3));
            EXPECT_EQ(r.right - r.left, extent(text).cx) << text;
            EXPECT_NEAR(value, tick, 1.0 / d.m_x.scale) << text;
            ++xLabels;
        } else {
            EXPECT_EQ(r.right, d.m_originX - d.m_tickLength);
            ++yLabels;
        }
    }
    EXPECT_GE(xLabels, 3);
    EXPECT_GE(yLabels, 3);
    // The label edges tell how far the labels reach beyond the ticks; the titles are placed from
    // them.
    EXPECT_EQ(d.m_x.labelEdge, d.m_originY + d.m_tickLength + d.m_x.labelHeight);
    EXPECT_EQ(d.m_y.labelEdge, d.m_originX - d.m_tickLength - d.m_y.labelWidth);
}

TEST_F(OverlayDiagram, LabelIntervalDecidesTheDecimals)
{
    // Ticks every 0.5: far apart, each labelled with one decimal; close
    // together, every other one or fewer, labelled without decimals.
    struct Case {
        RECT frame;
        bool everyTick;
    };
    // 550 columns for 5 units set the ticks 55 pixels apart; 70 columns set them 7 apart, too
    // close to label each one.
    for (Case c : {Case{{40, 20, 589, 229}, true}, Case{{40, 20, 109, 229}, false}}) {
        // Both cases draw through the same context, so it is reset first; the diagram and its text
        // list are new in each round.
        ovrReset(dc_);
        CBmpxOverlayDiagram d;
        RECT frame = c.frame;
        ASSERT_TRUE(d.InitDiagram(image_, 0.0, 5.0, 0.0, 1.0, &frame, BMPX_DIAGRAM_NO_Y_AXIS));
        ASSERT_DOUBLE_EQ(d.m_x.labelStep, 0.5);
        ASSERT_TRUE(d.DrawAxis(dc_));
        std::vector<std::string> drawn;
        for (const RECT& r : labels(d)) {
            double value = 0;
            d.MapValueFromDiagram(double(r.left + r.right) / 2, 0.0, &value, nullptr);
            const double tick = std::round(value * 2) / 2;
            char text[kLabelSize];
            FormatLabel(text, tick, c.everyTick ? 1 : 0);
            EXPECT_EQ(r.right - r.left, extent(text).cx) << text;
            drawn.push_back(text);
        }
        if (c.everyTick) {
            // At 110 pixels per unit 5.0 maps to 40 + 550 = 590 while the frame ends at 589, which
            // leaves the ten ticks from 0.0 to 4.5.
            EXPECT_EQ(drawn.size(), 10u) << "5.0 lies one pixel beyond the frame";
            EXPECT_EQ(drawn[1], "0.5");
        } else {
            ASSERT_GE(drawn.size(), 2u);
            EXPECT_LE(drawn.size(), 3u);
            EXPECT_EQ(drawn[0], "0");
        }
    }
}

TEST_F(OverlayDiagram, NegativeTicksAreLabelledAtMultiplesOfTheInterval)
{
    CBmpxOverlayDiagram d;
    RECT frame{40, 20, 379, 229};
    ASSERT_TRUE(d.InitDiagram(image_, -10.0, 10.0, 0.0, 1.0, &frame, BMPX_DIAGRAM_NO_Y_AXIS));
    ASSERT_TRUE(d.DrawAxis(dc_));
    int minus = 0;
    d.MapValueToDiagram(-d.m_x.labelStep * 2, 0.0, &minus, static_cast<int*>(nullptr));
    bool found = false;
    char text[kLabelSize];
    // The decimals are those of an interval of two steps. The label sought starts half its width,
    // by integer division, left of the tick's column.
    FormatLabel(text, -d.m_x.labelStep * 2, LabelDecimals(d.m_x.labelStep * 2, 3));
    for (const RECT& r : labels(d))
        if (r.left == minus - extent(text).cx / 2 && r.right - r.left == extent(text).cx)
            found = true;
    EXPECT_TRUE(found) << text;
}

TEST_F(OverlayDiagram, NoRoomForTheLabelsDrawsNothing)
{
    // No tick of a frame at the image's left edge leaves room for the y
    // labels; a frame at the bottom none for the x labels.
    for (RECT start : {RECT{0, 20, 12, 229}, RECT{40, kHeight - 10, 379, kHeight - 1}}) {
        CBmpxOverlayDiagram d;
        RECT frame = start;
        // In the first frame the y axis can stand at column 12 at most, and a tick of length 10
        // leaves two columns for its labels. In the second the x axis lies at row 290 or lower, so
        // its labels would start at row 300, outside the image.
        ASSERT_TRUE(d.InitDiagram(image_, 0.0, 1.0, 0.0, 1.0, &frame, 0));
        EXPECT_FALSE(d.DrawAxis(dc_));
        // A refused axis leaves the recording empty, not half drawn. The second round also relies
        // on this, since the context is not reset in between.
        EXPECT_EQ(ovrGetRecordPos(dc_), 0);
    }
}

TEST_F(OverlayDiagram, TextsAvoidEarlierTextsTheBorderAndTheOrigin)
{
    CBmpxOverlayDiagram d;
    RECT frame{60, 20, 359, 229};
    ASSERT_TRUE(d.InitDiagram(image_, 0.0, 10.0, 0.0, 10.0, &frame, 0));
    // DrawAxis is not called here, so the origin it would set is put in by hand.
    d.m_originX = 100;
    d.m_originY = 150;
    const SIZE wide = extent("WWWWWW");
    const SIZE small = extent("i");
    const int top = 30;
    // The hit tests answer TRUE when the place is free, not when something is hit.
    EXPECT_TRUE(d.LabelHitTest(150, top, wide.cx, wide.cy)) << "an empty list";
    EXPECT_TRUE(d.TextOutA(dc_, 150, top, "WWWWWW"));
    // A corner inside the earlier text: left out.
    EXPECT_FALSE(d.TextOutA(dc_, 150 + wide.cx - 1, top + 1, "i"));
    EXPECT_FALSE(d.LabelHitTest(150 + 1, top + 1, 2, 2));
    // Enclosing the earlier text without a corner in it: free.
    EXPECT_TRUE(d.LabelHitTest(150 - 5, top - 5, wide.cx + 10, wide.cy + 10));
    // Beside it: drawn.
    EXPECT_TRUE(d.TextOutA(dc_, 150 - small.cx - 2, top, "i"));
    // Texts that were refused do not enter the list, so they cannot block later ones.
    EXPECT_EQ(labels(d).size(), 2u);

    // The border: strictly inside the image.
    EXPECT_TRUE(d.BorderHitTest(0, 0, 10, 10));
    EXPECT_FALSE(d.BorderHitTest(-1, 0, 10, 10));
    // Left plus width has to stay below the image width: 590 + 10 = 600 fails, while 589 + 10 =
    // 599 in the next line passes. On the left, column 0 itself is allowed.
    EXPECT_FALSE(d.BorderHitTest(kWidth - 10, 0, 10, 10));
    EXPECT_TRUE(d.BorderHitTest(kWidth - 11, kHeight - 11, 10, 10));
    EXPECT_FALSE(d.TextOutA(dc_, kWidth - small.cx, 100, "i"));

    // The origin, unless an axis is left out or it is the frame's corner.
    EXPECT_FALSE(d.OrigoHitTest(95, 145, 10, 10));
    EXPECT_TRUE(d.OrigoHitTest(101, 145, 10, 10));
    d.m_flags = BMPX_DIAGRAM_NO_X_AXIS;
    EXPECT_TRUE(d.OrigoHitTest(95, 145, 10, 10));
    d.m_flags = 0;
    d.m_originX = frame.left;
    d.m_originY = frame.bottom;
    EXPECT_TRUE(d.OrigoHitTest(frame.left - 5, frame.bottom - 5, 10, 10));

    // The tick bands: below the x axis and left of the y axis.
    d.m_originX = 100;
    d.m_originY = 150;
    // Each band is as deep as a tick, 10 pixels. Below the x axis row 159 is still inside and 160
    // is free; left of the y axis a box ending at column 91 is inside and one ending at 89 is
    // free.
    EXPECT_FALSE(d.AxisHitTest(120, 150 + 9, 5, 5));
    EXPECT_TRUE(d.AxisHitTest(120, 150 + 10, 5, 5));
    EXPECT_FALSE(d.AxisHitTest(100 - 9 - 5, 40, 5, 5));
    EXPECT_TRUE(d.AxisHitTest(100 - 10 - 5, 40, 4, 5));
}

TEST_F(OverlayDiagram, TitlesStackAboveTheFrameAfterTheAxes)
{
    CBmpxOverlayDiagram d;
    RECT frame{60, 70, 359, 229};
    ASSERT_TRUE(d.InitDiagram(image_, 0.0, 10.0, 0.0, 10.0, &frame, 0));
    // Before the axes the label edges are -1: the border test fails.
    EXPECT_TRUE(d.SetTitleX(dc_, "x title"));
    EXPECT_TRUE(d.SetTitle(dc_, "title"));
    EXPECT_TRUE(labels(d).empty());

    ASSERT_TRUE(d.DrawAxis(dc_));
    const size_t axisLabels = labels(d).size();
    EXPECT_TRUE(d.SetTitleX(dc_, "x title"));
    EXPECT_TRUE(d.SetTitleY(dc_, "y"));
    EXPECT_TRUE(d.SetCaption(dc_, "caption"));
    EXPECT_TRUE(d.SetTitle(dc_, "title"));
    const std::vector<RECT> texts = labels(d);
    ASSERT_EQ(texts.size(), axisLabels + 4);
    const RECT& x = texts[axisLabels];
    EXPECT_EQ(x.right, frame.right);
    EXPECT_EQ(x.top, d.m_x.labelEdge);
    // Each title is raised by a multiple of its own height: for texts 15 rows high, the y title by
    // 18, the caption by 36 and the main title by 54. The frame's top at 70 leaves room for such a
    // stack.
    const double raise[3] = {1.2, 2.4, 3.6};
    for (int k = 0; k < 3; ++k) {
        const RECT& r = texts[axisLabels + 1 + k];
        EXPECT_EQ(r.left, d.m_y.labelEdge);
        EXPECT_EQ(r.top, frame.top - int(std::lround(raise[k] * (r.bottom - r.top))));
    }
}

TEST_F(OverlayDiagram, LabelsMayNotTouchTheImageEdge)
{
    // A frame reaching the right edge with a labelled tick (320) on its
    // last column: that label would reach beyond the image.
    CBmpxOverlayDiagram d;
    RECT frame{0, 20, kWidth - 1, 229};
    // The range is chosen so that the scale becomes 599 / 320 pixels per unit, which maps 320
    // exactly to column 599.
    const double range = 320.0 * kWidth / (kWidth - 1);
    ASSERT_TRUE(d.InitDiagram(image_, 0.0, range, 0.0, 1.0, &frame, BMPX_DIAGRAM_NO_Y_AXIS));
    ASSERT_DOUBLE_EQ(d.m_x.labelStep, 20.0);
    ASSERT_TRUE(d.DrawAxis(dc_));
    // A value counts as labelled when some text rectangle spans its column, whatever the text
    // says.
    auto labelledAt = [&](double value) {
        int x = 0;
        d.MapValueToDiagram(value, 0.0, &x, static_cast<int*>(nullptr));
        for (const RECT& r : labels(d))
            if (r.left <= x && x <= r.right)
                return true;
        return false;
    };
    EXPECT_TRUE(labelledAt(160.0));
    EXPECT_FALSE(labelledAt(320.0)) << "touching the right edge";
    EXPECT_FALSE(labelledAt(0.0)) << "reaching beyond the left edge";
    for (const RECT& r : labels(d))
        EXPECT_LT(r.right, kWidth);
}

}  // namespace
