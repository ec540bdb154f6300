// The multi-point alignment driven by point pairs posted to the engine's
// view: a turned, zoomed and shifted copy made by scikit-image recovered; a
// pure shift as scikit-image's phase correlation finds it; a stray pair
// reported and removed; the pair storage's limit; the render-only and
// search-only runs; the red-green overlay; and the refusals.
#include <gtest/gtest.h>
#include <kpx/buffers.h>
#include <kpx/lut.h>
#include <kpx/overlays.h>
#include <orvtest/engine_view.h>
#include <orvtest/message_boxes.h>
#include <pixutil/multi_align.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_properties.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "engine_monitor.h"
#include "image_fixtures.h"
#include "multi_align_engine.h"

namespace multialigntest {
namespace {

// The reference script, the image builder and the transformation's centre all use this one size,
// so it can change only together with the pair positions below, which must stay inside it.
constexpr int kWidth = 240, kHeight = 200;
constexpr double kPi = std::numbers::pi;

// The record's transformation, from pixel positions of the first image to
// pixel positions of the second (both images kWidth x kHeight).
struct Similarity {
    // The turn and the zoom act about the image centre, and the shift is added afterwards, so it
    // counts in pixels of the second image and is not scaled by the zoom.
    double degrees, zoom, shiftX, shiftY;

    // Undoes the steps in reverse order: shift off, zoom divided out, then the transposed
    // rotation. With a pure shift of (7, -5), the point (60, 55) of the second image comes from
    // (53, 60) in the first. The zoom must not be 0.
    POINT back(double x, double y) const {
        const double a = degrees * kPi / 180.0;
        // Half a pixel is added because an index names a pixel whose middle lies 0.5 further on.
        // The centre of 240 columns is at 120.0, between pixels 119 and 120; without the half,
        // turn and zoom would act about a slightly wrong point.
        const double u = (x + 0.5 - kWidth / 2.0 - shiftX) / zoom, v = (y + 0.5 - kHeight / 2.0 - shiftY) / zoom;
        // Mouse messages carry whole pixels, so each click can be up to half a pixel off in either
        // direction. The tests therefore compare against the true values with tolerances.
        return {LONG(std::lround(std::cos(a) * u + std::sin(a) * v + kWidth / 2.0 - 0.5)),
                LONG(std::lround(-std::sin(a) * u + std::cos(a) * v + kHeight / 2.0 - 0.5))};
    }
    // The inverse of back() apart from the rounding: rotate, zoom, then shift.
    POINT forward(double x, double y) const {
        const double a = degrees * kPi / 180.0;
        const double u = x + 0.5 - kWidth / 2.0, v = y + 0.5 - kHeight / 2.0;
        return {LONG(std::lround(zoom * (std::cos(a) * u - std::sin(a) * v) + kWidth / 2.0 + shiftX - 0.5)),
                LONG(std::lround(zoom * (std::sin(a) * u + std::cos(a) * v) + kHeight / 2.0 + shiftY - 0.5))};
    }
};

// A rectangle dragged in the second image, then a click in the first.
struct Pair {
    // Both parts are posted to the same view window; only their place in the message sequence
    // tells which image is meant.
    RECT rect;
    POINT click;
};

// The pair around a centre of the second image whose click is where the
// transformation takes that centre from.
Pair pairAt(const Similarity& t, LONG x, LONG y, LONG half = 20) {
    // The default half of 20 turns the centre (60, 55) into the rectangle 40, 35 to 80, 75.
    // Nothing is clipped here, so a centre has to keep at least that distance from the border.
    return Pair{RECT{x - half, y - half, x + half, y + half}, t.back(double(x), double(y))};
}

// One point in each quarter of the image, far apart, so that rounding a click by half a pixel
// changes the direction and length between two points only little.
std::vector<Pair> fourPairs(const Similarity& t) {
    return {pairAt(t, 60, 55), pairAt(t, 180, 60), pairAt(t, 70, 150), pairAt(t, 175, 140)};
}

// The values are expected row by row, at least kWidth * kHeight of them; the index is not checked.
WORD imageFromBytes(const std::vector<int64_t>& values, int bytesPerPixel = 1) {
    return pixtest::makeImage(kWidth, kHeight, bytesPerPixel, bytesPerPixel == 3 ? 0x200 : 0x100, [&](int x, int y) {
        const auto v = DWORD(values[size_t(y) * kWidth + x]);
        // For three bytes the grey value is repeated in each channel, 0x40 becoming 0x404040, so a
        // colour copy holds the same picture as the grey one.
        return bytesPerPixel == 3 ? v | v << 8 | v << 16 : v;
    });
}

// The fields not set here start at zero, the zoom included. A run without search takes its zoom
// from the record and refuses 0, so such tests must set dZoom themselves.
tagBMPX_MULTIALIGN recordWith(DWORD flags) {
    tagBMPX_MULTIALIGN record{};
    record.cbSize = sizeof record;
    record.dwFlags = flags;
    return record;
}

// Each test that searches queues its mouse input first and then calls the alignment, which takes
// the messages from the queue while it runs. Message boxes are answered from the script's answers
// and collected in boxes.
class MultiAlign : public pixtest::Buffers, public orvtest::MessageBoxScript {
protected:
    void SetUp() override {
        pixtest::closeEngineMonitor();
        // Small and patterned, so that a run that replaces it shows in its size and one that must
        // leave it alone can be checked byte by byte.
        destination = pixtest::makeImage(8, 8, 1, 0x100, [](int x, int y) { return 7 * x + y; });
    }
    void TearDown() override {
        // Input that a run left unread, such as the pair beyond the limit, must be gone before the
        // next test posts its own.
        orvtest::drainQueue();
        pixtest::closeEngineMonitor();
        pixtest::Buffers::TearDown();
    }

    // The first and second image of a scikit-image similarity.
    void makeSimilar(const Similarity& t, int firstBytesPerPixel = 1) {
        const auto lines =
            pixtest::referenceOf("multi_align_reference.py",
                                 {"similar", std::to_string(kWidth), std::to_string(kHeight), std::to_string(t.degrees),
                                  std::to_string(t.zoom), std::to_string(t.shiftX), std::to_string(t.shiftY)},
                                 "");
        // The script returns one line of pixel values per image. ASSERT macros return from the
        // function they stand in, which is why this helper has to return void.
        ASSERT_EQ(lines.size(), 2u);
        first = imageFromBytes(lines[0], firstBytesPerPixel);
        second = imageFromBytes(lines[1]);
        // Only the second image is shown; the clicks meant for the first go to this window too.
        view = orvtest::showInEngineView(second);
    }

    // Uses the record position of the overlay's device context as the number of figures drawn, and
    // releases the context before returning. One pair adds one figure to the first image and two
    // to the second.
    static int figuresInMarkerPlane(WORD image) {
        HOVRDC dc = ovrGetDC(image, 7, 0);
        const int figures = ovrGetRecordPos(dc);
        ovrReleaseDC(dc);
        return figures;
    }

    // Posting only queues the message and returns, so a whole session can be laid down before
    // anyone reads it. The coordinates are packed into 16 bits each.
    void post(UINT message, WPARAM keys, POINT p) const { ::PostMessage(view, message, keys, MAKELPARAM(p.x, p.y)); }
    // The rectangle confirmed with the right button, then the click; Shift
    // held where asked.
    void postPair(const Pair& pair, WPARAM rectKeys = 0, WPARAM clickKeys = 0) const {
        // The two key masks are separate because Shift means different things on the rectangle and
        // on the click. The order matters: a click belongs to the rectangle confirmed just before
        // it.
        postRect(pair.rect, rectKeys);
        post(WM_LBUTTONDOWN, clickKeys | MK_LBUTTON, pair.click);
        post(WM_LBUTTONUP, clickKeys, pair.click);
    }
    void postRect(const RECT& rect, WPARAM keys) const {
        post(WM_LBUTTONDOWN, MK_LBUTTON, {rect.left, rect.top});
        post(WM_MOUSEMOVE, MK_LBUTTON, {rect.right, rect.bottom});
        post(WM_LBUTTONUP, 0, {rect.right, rect.bottom});
        // The extra keys go only with the confirming right button; the drag itself is posted
        // without them.
        post(WM_RBUTTONDOWN, keys | MK_RBUTTON, {rect.right, rect.bottom});
        post(WM_RBUTTONUP, keys, {rect.right, rect.bottom});
    }
    void postEnd() const {
        // The middle button ends the assignment of pairs.
        post(WM_MBUTTONDOWN, MK_MBUTTON, {1, 1});
        post(WM_MBUTTONUP, 0, {1, 1});
    }
    void postPairsAndEnd(const std::vector<Pair>& pairs) const {
        for (const Pair& pair : pairs) postPair(pair);
        postEnd();
    }

    WORD first = 0xFFFF, second = 0xFFFF, destination = 0xFFFF;
    HWND view = nullptr;
};

TEST_F(MultiAlign, RecoversTurnZoomAndShiftOfAScikitImageCopy) {
    const Similarity truth{7.5, 1.2, 6.0, -4.0};
    makeSimilar(truth);
    // The first centre (60, 55) gives a click at (61, 73) under this transformation.
    postPairsAndEnd(fourPairs(truth));
    std::vector<double> reported;
    tagBMPX_MULTIALIGN record = recordWith(0);
    record.pContext = &reported;
    // A lambda without captures converts to the plain function pointer the record holds, so the
    // vector has to travel through pContext.
    record.pfnProgress = [](double c, void* context) { static_cast<std::vector<double>*>(context)->push_back(c); };

    ASSERT_TRUE(bmpxDoMultiAlign(first, second, destination, &record));

    // The record holds radians. At a corner, about 156 pixels from the centre, 0.05 degrees move a
    // point by about 0.14 pixel and 0.002 of zoom by about 0.3, in line with the tolerance of the
    // shifts.
    EXPECT_NEAR(record.dRotation * 180.0 / kPi, truth.degrees, 0.05);
    EXPECT_NEAR(record.dZoom, truth.zoom, 0.002);
    EXPECT_NEAR(record.dShiftX, truth.shiftX, 0.3);
    EXPECT_NEAR(record.dShiftY, truth.shiftY, 0.3);
    EXPECT_GT(record.dCorrelation, 0.95);
    EXPECT_EQ(record.nInterpolation, 2u);
    ASSERT_FALSE(reported.empty());
    // The last value reported has to be the one the record ends with.
    EXPECT_DOUBLE_EQ(reported.back(), record.dCorrelation);
    EXPECT_TRUE(boxes.empty());
    // Each pair marked: its point in the first image, point and rectangle
    // in the second.
    EXPECT_EQ(figuresInMarkerPlane(first), 4);
    EXPECT_EQ(figuresInMarkerPlane(second), 8);
    // The destination: the second image's size, the first put onto it.
    WORD w = 0, h = 0;
    EXPECT_EQ(bmpGetDimension(destination, &w, &h), 1);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    const POINT inside{120, 100};
    EXPECT_NEAR(int(bmpReadPixel(destination, inside.x, inside.y, 1)), int(bmpReadPixel(second, inside.x, inside.y, 1)),
                3);
}

// Escape held from the first result on stops the coarse search; the full
// resolution's shift search still runs (Escape let go by then).
TEST_F(MultiAlign, EscapeKeepsTheBestStateAndTheFullResolutionSearchRuns) {
    const Similarity truth{7.5, 1.2, 6.0, -4.0};
    makeSimilar(truth);
    postPairsAndEnd(fourPairs(truth));
    std::vector<double> reported;
    tagBMPX_MULTIALIGN record = recordWith(BMPX_MALIGN_SEARCHONLY);
    record.pContext = &reported;
    record.pfnProgress = [](double c, void* context) {
        auto* values = static_cast<std::vector<double>*>(context);
        values->push_back(c);
        // The key is down only while exactly one value has been reported: the first call presses
        // it, the second lets it go.
        winSetKeyDown(VK_ESCAPE, values->size() == 1);
    };

    ASSERT_TRUE(bmpxDoMultiAlign(first, second, destination, &record));

    // One result from the coarse stage, then the full resolution's.
    ASSERT_GE(reported.size(), 3u);
    EXPECT_DOUBLE_EQ(reported.back(), record.dCorrelation);
    // A lower bound than in the full run, because the coarse search was cut short.
    EXPECT_GT(record.dCorrelation, 0.8);
}

TEST_F(MultiAlign, PureShiftEqualsPhaseCorrelationOfAnRgbImage) {
    const Similarity truth{0.0, 1.0, 7.0, -5.0};
    makeSimilar(truth, 3);
    // The phase correlation gets both images as one byte per pixel, first image before second, so
    // the RGB image is turned back into grey. Its low byte is enough, as the three channels are
    // equal.
    const std::string input = pixtest::bytesOf(imageFromBytes([&] {
                                  std::vector<int64_t> grey;
                                  for (int y = 0; y < kHeight; ++y)
                                      for (int x = 0; x < kWidth; ++x)
                                          grey.push_back(bmpReadPixel(first, x, y, 1) & 0xFF);
                                  return grey;
                              }())) +
                              pixtest::bytesOf(second);
    const auto phase = pixtest::referenceOf("multi_align_reference.py",
                                            {"phase", std::to_string(kWidth), std::to_string(kHeight)}, input);
    ASSERT_EQ(phase.size(), 1u);
    ASSERT_EQ(phase[0].size(), 2u);
    postPairsAndEnd(fourPairs(truth));
    tagBMPX_MULTIALIGN record = recordWith(BMPX_MALIGN_NOZOOM | BMPX_MALIGN_NOROTATION | BMPX_MALIGN_SEARCHONLY);

    ASSERT_TRUE(bmpxDoMultiAlign(first, second, destination, &record));

    // Both are exact: with zoom and rotation switched off the result is 1 and 0, although the
    // record came in with a zoom of 0.
    EXPECT_EQ(record.dZoom, 1.0);
    EXPECT_EQ(record.dRotation, 0.0);
    // The script's shifts arrive as whole numbers, and the engine has to find the same whole
    // pixels; the tolerance leaves room for floating point only.
    EXPECT_NEAR(record.dShiftX, double(phase[0][0]), 1e-9);
    EXPECT_NEAR(record.dShiftY, double(phase[0][1]), 1e-9);
}

TEST_F(MultiAlign, StrayThirdPairIsReportedAndRemoved) {
    const Similarity truth{7.5, 1.2, 6.0, -4.0};
    makeSimilar(truth);
    std::vector<Pair> pairs = fourPairs(truth);
    Pair stray = pairAt(truth, 120, 100);
    stray.click.x += 40;  // a vector to it turned far from the others
    // Placed third, with good pairs before and after it, so the engine has to single it out by its
    // values and not by being first or last.
    pairs.insert(pairs.begin() + 2, stray);
    postPairsAndEnd(pairs);
    // The answer must be ready before the run, which asks about the stray pair while it works.
    answers = {IDOK};
    tagBMPX_MULTIALIGN record = recordWith(BMPX_MALIGN_SEARCHONLY);

    ASSERT_TRUE(bmpxDoMultiAlign(first, second, destination, &record));

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("extremly different values for rotation and zoom"), std::string::npos) << boxes[0];
    // The same tolerances as in the run without a stray pair: once removed, it must not pull the
    // result.
    EXPECT_NEAR(record.dRotation * 180.0 / kPi, truth.degrees, 0.05);
    EXPECT_NEAR(record.dZoom, truth.zoom, 0.002);
}

// Shift with a rectangle takes the last pair back; Shift with a click
// drops the pair being made. Kept, either stray pair would be reported.
TEST_F(MultiAlign, ShiftTakesPairsBack) {
    const Similarity truth{7.5, 1.2, 6.0, -4.0};
    makeSimilar(truth);
    const std::vector<Pair> pairs = fourPairs(truth);
    Pair stray = pairAt(truth, 120, 100);
    stray.click.x += 40;
    postPair(pairs[0]);
    postPair(stray);
    // No click follows this rectangle; it only removes the stray pair posted before it, leaving
    // pairs[0].
    postRect(stray.rect, MK_SHIFT);
    // Here the rectangle is confirmed normally and the click carries Shift, so this pair is not
    // stored either.
    postPair(stray, 0, MK_SHIFT);
    postPair(pairs[1]);
    postPair(pairs[2]);
    postPair(pairs[3]);
    postEnd();
    tagBMPX_MULTIALIGN record = recordWith(BMPX_MALIGN_SEARCHONLY);

    ASSERT_TRUE(bmpxDoMultiAlign(first, second, destination, &record));

    EXPECT_TRUE(boxes.empty());
    // Four marks for four kept pairs: the pair taken back must have lost its mark as well.
    EXPECT_EQ(figuresInMarkerPlane(first), 4);
    EXPECT_NEAR(record.dRotation * 180.0 / kPi, truth.degrees, 0.05);
}

TEST_F(MultiAlign, AssignmentStopsAtThirtyTwoPairs) {
    const Similarity truth{0.0, 1.0, 3.0, 2.0};
    makeSimilar(truth);
    std::vector<Pair> pairs;
    // Eight columns 25 pixels apart, rows 30 apart; with a half of 6 the rectangles do not
    // overlap. Pairs 0 to 31 fill four rows, and pair 32 starts the fifth at (30, 160).
    for (int i = 0; i < 33; ++i) pairs.push_back(pairAt(truth, 30 + (i % 8) * 25, 40 + (i / 8) * 30, 6));
    postPairsAndEnd(pairs);
    tagBMPX_MULTIALIGN record = recordWith(BMPX_MALIGN_NOZOOM | BMPX_MALIGN_NOROTATION | BMPX_MALIGN_SEARCHONLY);

    ASSERT_TRUE(bmpxDoMultiAlign(first, second, destination, &record));

    // The 33rd rectangle was not taken: its drag still waits in the queue.
    MSG waiting{};
    // The filter passes over other messages and PM_NOREMOVE leaves the queue as it is. The first
    // left press still waiting must be at (24, 154), the corner of the last rectangle.
    ASSERT_TRUE(::PeekMessage(&waiting, view, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_NOREMOVE));
    EXPECT_EQ(GET_X_LPARAM(waiting.lParam), pairs[32].rect.left);
    EXPECT_EQ(GET_Y_LPARAM(waiting.lParam), pairs[32].rect.top);
    EXPECT_NEAR(record.dShiftX, truth.shiftX, 0.3);
    EXPECT_NEAR(record.dShiftY, truth.shiftY, 0.3);
}

TEST_F(MultiAlign, SearchOnlyLeavesTheDestination) {
    const Similarity truth{0.0, 1.0, 4.0, 3.0};
    makeSimilar(truth);
    const std::string before = pixtest::bytesOf(destination);
    postPairsAndEnd(fourPairs(truth));
    tagBMPX_MULTIALIGN record = recordWith(BMPX_MALIGN_NOZOOM | BMPX_MALIGN_NOROTATION | BMPX_MALIGN_SEARCHONLY);

    ASSERT_TRUE(bmpxDoMultiAlign(first, second, destination, &record));

    EXPECT_EQ(pixtest::bytesOf(destination), before);
    EXPECT_NEAR(record.dShiftX, 4.0, 0.3);
    EXPECT_NEAR(record.dShiftY, 3.0, 0.3);
    EXPECT_GT(record.dCorrelation, 0.99);
}

// A bright 3 x 3 spot in an image of each pixel size, rendered by a given
// transformation: its centre lands where the transformation sends it.
TEST_F(MultiAlign, NoSearchRendersTheRecordsTransformation) {
    struct Case {
        int bytesPerPixel, type;
        DWORD bright;
    };
    // The same destination serves all three cases, so each later run has to replace an image of
    // another pixel size.
    for (const Case& c : {Case{1, 0x100, 250}, Case{2, 0x100, 60000}, Case{3, 0x200, 0xFFFFFF}}) {
        SCOPED_TRACE(c.bytesPerPixel);
        const WORD spot = pixtest::makeImage(kWidth, kHeight, c.bytesPerPixel, c.type, [&](int x, int y) {
            return std::abs(x - 60) <= 1 && std::abs(y - 40) <= 1 ? c.bright : 0u;
        });
        // A flat reference offers nothing to align to, so the spot's place can come only from the
        // record's values.
        const WORD reference = pixtest::makeImage(kWidth, kHeight, 1, 0x100, [](int, int) { return 9; });
        imgSetName(spot, "spot");
        if (c.bytesPerPixel == 2) {
            // Only the two-byte image gets a display map, which the result must take over.
            ASSERT_TRUE(bmpSetDisplayMap(spot, 100, 50000, 0));
        }
        tagBMPX_MULTIALIGN record = recordWith(BMPX_MALIGN_NOSEARCH);
        record.dRotation = 30.0 * kPi / 180.0;
        record.dZoom = 0.8;
        record.dShiftX = 5.0;
        record.dShiftY = -7.0;

        ASSERT_TRUE(bmpxDoMultiAlign(spot, reference, destination, &record));

        EXPECT_EQ(bmpGetDimension(destination, nullptr, nullptr), c.bytesPerPixel);
        EXPECT_EQ(bmpGetType(destination), c.type);
        EXPECT_STREQ(imgGetName(destination), "spot");
        EXPECT_EQ(imgGetInstance(destination), imgGetInstance(spot) + 1);
        if (c.bytesPerPixel == 2) {
            WORD low = 0, high = 0;
            EXPECT_TRUE(bmpGetDisplayMap(destination, &low, &high));
            EXPECT_EQ(low, 100);
            EXPECT_EQ(high, 50000);
        }
        const Similarity given{30.0, 0.8, 5.0, -7.0};
        // Worked through: the spot lies at (-59.5, -59.5) from the centre, turns to about (-21.8,
        // -81.3), shrinks to (-17.4, -65.0) and lands at (107, 27) after the shift.
        const POINT expected = given.forward(60.0, 40.0);
        POINT brightest{-1, -1};
        // The mask keeps two bytes, enough for the 16-bit case and for comparing white with black
        // in RGB. Among equal values the first in row order wins, hence the tolerance of one pixel
        // below.
        DWORD most = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (const DWORD v = bmpReadPixel(destination, x, y, 1) & 0xFFFF; v > most) {
                    most = v;
                    brightest = {x, y};
                }
        EXPECT_LE(std::abs(brightest.x - expected.x), 1);
        EXPECT_LE(std::abs(brightest.y - expected.y), 1);
        imgFree(spot);
        imgFree(reference);
    }
}

TEST_F(MultiAlign, RedGreenOverlayHoldsTheReferenceInRedAndTheAlignedImageInGreen) {
    const WORD one = pixtest::makeImage(40, 30, 1, 0x100, [](int x, int y) { return 5 * x + y; });
    const WORD two = pixtest::makeImage(40, 30, 1, 0x100, [](int x, int y) { return 200 - 3 * y - x; });
    tagBMPX_MULTIALIGN record = recordWith(BMPX_MALIGN_NOSEARCH | BMPX_MALIGN_REDGREEN);
    // With rotation and shifts left at zero this is the identity, so the pixels can be compared
    // exactly, without interpolation.
    record.dZoom = 1.0;

    ASSERT_TRUE(bmpxDoMultiAlign(one, two, destination, &record));

    EXPECT_EQ(bmpGetDimension(destination, nullptr, nullptr), 3);
    EXPECT_EQ(imgGetInstance(destination), imgGetInstance(one) + 1);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const DWORD rgb = bmpReadPixel(destination, x, y, 1);
            // Red is in bits 16 to 23 and green in 8 to 15. At (10, 5) the second image holds 175
            // and the first 55, so the overlay reads 0xAF3700.
            ASSERT_EQ(rgb >> 16 & 0xFF, bmpReadPixel(two, x, y, 1)) << x << "," << y;
            ASSERT_EQ(rgb >> 8 & 0xFF, bmpReadPixel(one, x, y, 1)) << x << "," << y;
            ASSERT_EQ(rgb & 0xFF, 0u);
        }
}

TEST_F(MultiAlign, RefusalsLeaveTheDestination) {
    const WORD one = pixtest::makeImage(40, 30, 1, 0x100, [](int x, int y) { return x + y; });
    const WORD two = pixtest::makeImage(40, 30, 1, 0x100, [](int x, int y) { return x * y; });
    const WORD empty = imgAlloc(4, 4, 1);
    // Deleted on purpose, so that its number can stand for an empty first image.
    imgDelete(empty);
    const std::string before = pixtest::bytesOf(destination);
    struct Case {
        const char* what;
        DWORD size;
        WORD first, second, target;
        bool protect;
        double zoom;
    };
    // Each row breaks one condition and keeps the others valid, so a refusal can be traced to the
    // condition it names.
    const Case cases[] = {
        {"cbSize of the 32-bit record", 72, one, two, destination, false, 1.0},
        {"cbSize 0", 0, one, two, destination, false, 1.0},
        {"one buffer twice", sizeof(tagBMPX_MULTIALIGN), one, one, destination, false, 1.0},
        {"destination is the first", sizeof(tagBMPX_MULTIALIGN), one, two, one, false, 1.0},
        {"destination is the second", sizeof(tagBMPX_MULTIALIGN), one, two, two, false, 1.0},
        {"protected destination", sizeof(tagBMPX_MULTIALIGN), one, two, destination, true, 1.0},
        {"empty first", sizeof(tagBMPX_MULTIALIGN), empty, two, destination, false, 1.0},
        {"zoom 0", sizeof(tagBMPX_MULTIALIGN), one, two, destination, false, 0.0},
        {"zoom not a number", sizeof(tagBMPX_MULTIALIGN), one, two, destination, false, std::nan("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without a search no mouse input is needed, and the zoom is taken from the record, which
        // the last two cases rely on.
        tagBMPX_MULTIALIGN record = recordWith(BMPX_MALIGN_NOSEARCH);
        record.cbSize = c.size;
        record.dZoom = c.zoom;
        imgSetProtection(destination, c.protect);
        EXPECT_FALSE(bmpxDoMultiAlign(c.first, c.second, c.target, &record));
        // Lifted again at once, so that the next case is not refused for the protection.
        imgSetProtection(destination, FALSE);
        EXPECT_EQ(pixtest::bytesOf(destination), before);
    }
    EXPECT_FALSE(bmpxDoMultiAlign(one, two, destination, nullptr));
    // These refusals are silent; the caller learns of them only by the return value.
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MultiAlign, TwoPairsAreTooFew) {
    const Similarity truth{0.0, 1.0, 4.0, 3.0};
    makeSimilar(truth);
    const std::vector<Pair> pairs = fourPairs(truth);
    postPairsAndEnd({pairs[0], pairs[1]});
    // Rendering is left on, so a run that went through would make the destination 240 wide; the
    // width of 8 below shows that it stopped earlier.
    tagBMPX_MULTIALIGN record = recordWith(BMPX_MALIGN_NOZOOM | BMPX_MALIGN_NOROTATION);
    const tagBMPX_MULTIALIGN before = record;

    EXPECT_FALSE(bmpxDoMultiAlign(first, second, destination, &record));

    // A failed run must leave the caller's record as it was, compared here byte for byte.
    EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
    EXPECT_EQ(bmpGetDimension(destination, nullptr, nullptr), 1);
    WORD w = 0;
    bmpGetDimension(destination, &w, nullptr);
    EXPECT_EQ(w, 8);
}

TEST(MultiAlignBest, CorrelationAboveOneNeverBecomesTheBest) {
    CBmpxMultiAlign engine;
    // The best starts at -1, the lowest value a correlation can have. 1.5 is no possible
    // correlation and is turned away although it is larger.
    engine.OfferCorrelation(1.5, 0.0, 1.0, 0.0, 0.0);
    EXPECT_EQ(engine.BestCorrelation(), -1.0);
    engine.OfferCorrelation(1.0000001, 0.0, 1.0, 0.0, 0.0);
    // A hair above 1 can come from rounding, so it is accepted, and stored as it is, not cut to 1.
    EXPECT_EQ(engine.BestCorrelation(), 1.0000001);
    engine.OfferCorrelation(0.5, 0.0, 1.0, 0.0, 0.0);
    EXPECT_EQ(engine.BestCorrelation(), 1.0000001);
}

}  // namespace
}  // namespace multialigntest
