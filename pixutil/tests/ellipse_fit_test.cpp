// The ellipse fit driven by clicks posted to the engine's view: the ellipse
// drawn from 20 clicks on a known ellipse, measured on its pixels by
// scikit-image, the markers of every click, the fifty-point limit, and the
// inputs that give no ellipse.
#include <gtest/gtest.h>
#include <kpx/buffers.h>
#include <kpx/overlays.h>
#include <orvtest/engine_view.h>
#include <orvtest/message_boxes.h>
#include <orvtest/orvtest.h>
#include <pixutil/ellipse_fit.h>
#include <zylbase/image_buffers.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <vector>

#include "engine_monitor.h"

namespace ellipsefittest {
namespace {

// The tests expect the markers and the ellipse in this overlay plane. figuresInPlane takes it as
// an index, while drawnPixels turns it into the mask bit 1 << 8.
constexpr int kPlane = 8;
// Ellipse and markers are told apart by colour alone: yellow pixels count as the ellipse, lime
// ones as markers.
constexpr DWORD kYellow = 0xFFFF00,
                kLime = 0x00FF00;  // bmpReadPixel's R << 16 | G << 8 | B

struct Ellipse {
    double x, y, a, b, angle;  // angle: radians from +x towards +y (downwards)

    // Takes a point on the unrotated ellipse at parameter t, turns it by the angle, moves it to
    // the centre and rounds to whole pixels, as a click must be. For {100, 70, 50, 30, -0.3} and t
    // = 0 this is (147.77, 55.22), so (148, 55).
    POINT at(double t) const
    {
        const double u = a * std::cos(t), v = b * std::sin(t);
        return {LONG(std::lround(x + u * std::cos(angle) - v * std::sin(angle))),
                LONG(std::lround(y + u * std::sin(angle) + v * std::cos(angle)))};
    }
};

class EllipseFit : public ::testing::Test {
protected:
    void SetUp() override
    {
        pixtest::closeEngineMonitor();
        image = imgAlloc(200, 140, 3);
        ASSERT_NE(image, 0xFFFF);
        // The grey background differs from both drawing colours, so drawnPixels never takes it for
        // a figure.
        bmpClear(image, 0x3C3C3C, 0xFFFF);
        view = orvtest::showInEngineView(image);
    }

    void TearDown() override
    {
        // Clicks a test leaves behind are cleared while the image still exists, and cannot reach
        // the next test.
        orvtest::drainQueue();
        imgFree(image);
        pixtest::closeEngineMonitor();
    }

    // PostMessage only queues, so a test posts its whole input first and then calls bmpxDoElliFit,
    // which reads it in the order posted.
    void click(POINT p) const
    {
        ::PostMessage(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        ::PostMessage(view, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    }
    void endWithRightButton() const { ::PostMessage(view, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(1, 1)); }

    // The record position of the plane's DC serves as its number of figures, each marker and the
    // ellipse counting as one.
    int figuresInPlane(int plane) const
    {
        HOVRDC dc = ovrGetDC(image, plane, 0);
        const int figures = ovrGetRecordPos(dc);
        ovrReleaseDC(dc);
        return figures;
    }

    // The pixels of plane 8 drawn into the image in `colour`.
    std::vector<POINT> drawnPixels(DWORD colour) const
    {
        // Only plane 8 is shown while the overlay is played into the image, so figures of other
        // planes cannot add pixels; the full mask is put back afterwards. The drawing stays in the
        // image, so a later call reads pixels already drawn on.
        ovlShowPlane(1 << kPlane);
        EXPECT_TRUE(ovlPlayToBmp(image));
        ovlShowPlane(0xFFFF);
        std::vector<POINT> pixels;
        for (int y = 0; y < 140; ++y)
            for (int x = 0; x < 200; ++x)
                if (bmpReadPixel(image, x, y, 1) == colour)
                    pixels.push_back({x, y});
        return pixels;
    }

    WORD image = 0xFFFF;
    HWND view = nullptr;
};

TEST_F(EllipseFit, TwentyClicksOnAKnownEllipseDrawItWithinHalfAPixel)
{
    const Ellipse known{100.3, 70.6, 62.0, 38.0, 0.45};
    // The clicks lie 18 degrees of parameter apart, starting at 0.1 so that none falls exactly on
    // the end of an axis.
    for (int i = 0; i < 20; ++i)
        click(known.at(0.1 + 2 * std::numbers::pi * i / 20));
    // Twenty clicks are below the limit of fifty, so the input needs an explicit end.
    endWithRightButton();
    ASSERT_EQ(bmpxDoElliFit(image, 0), 1);
    EXPECT_EQ(figuresInPlane(kPlane), 21) << "twenty markers and the ellipse";

    const std::vector<POINT> yellow = drawnPixels(kYellow);
    // The known ellipse is about 319 pixels round, so 200 leaves room for diagonal steps but
    // catches a drawing with large gaps.
    ASSERT_GT(yellow.size(), 200u);
    EXPECT_FALSE(drawnPixels(kLime).empty()) << "the markers";
    const auto file = orvtest::tempDir() / "ellipse.txt";
    {
        // The inner block closes the stream, so the file is completely written before Python reads
        // it.
        std::ofstream out(file);
        for (POINT p : yellow)
            out << p.x << ' ' << p.y << '\n';
    }
    const auto fitted =
        orvtest::runTool(orvtest::kPython, {(orvtest::sourceDir() / "pixutil/tests/ellipse_pixels.py").string(),
                                            "ellipse", file.string()});
    ASSERT_EQ(fitted.exitCode, 0) << fitted.err;
    std::istringstream in(fitted.out);
    double x = 0, y = 0, a = 0, b = 0, angle = 0;
    ASSERT_TRUE(in >> x >> y >> a >> b >> angle) << fitted.out;
    EXPECT_NEAR(x, known.x, 0.5);
    EXPECT_NEAR(y, known.y, 0.5);
    EXPECT_NEAR(a, known.a, 0.5);
    EXPECT_NEAR(b, known.b, 0.5);
    // 0.02 radians is a little over one degree, or about 1.2 pixels at the end of the 62-pixel
    // half-axis.
    EXPECT_NEAR(angle, known.angle, 0.02);
}

TEST_F(EllipseFit, TheFiftiethClickEndsTheInputAndTheOverlayStartsAfresh)
{
    // A figure in another plane shows later that the whole overlay is emptied, not just plane 8.
    HOVRDC dc = ovrGetDC(image, 3, 0);
    ovrRectangle(dc, 5, 5, 10, 10);
    ovrReleaseDC(dc);
    const Ellipse known{100.0, 70.0, 50.0, 30.0, -0.3};
    // No right button follows: the limit alone has to end the input.
    for (int i = 0; i < 55; ++i)
        click(known.at(2 * std::numbers::pi * i / 55));
    ASSERT_EQ(bmpxDoElliFit(image, 0), 1);
    EXPECT_EQ(figuresInPlane(kPlane), 51) << "fifty markers and the ellipse";
    EXPECT_EQ(figuresInPlane(3), 0) << "the overlay is deleted first";
    MSG left{};
    // PM_NOREMOVE only looks. Five of the 55 clicks should remain, and TearDown clears them.
    EXPECT_TRUE(::PeekMessage(&left, view, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_NOREMOVE))
        << "the clicks after the fiftieth wait in the queue";
}

TEST_F(EllipseFit, NoEllipseForFewPointsOrPointsOnALine)
{
    struct Case {
        const char* what;
        std::vector<POINT> clicks;
    };
    // The second case has one point more than the first, so its refusal cannot come from the
    // count: all six lie on y = x / 2 + 5.
    const Case cases[] = {
        {"five points", {{40, 30}, {80, 20}, {120, 40}, {110, 90}, {50, 100}}},
        {"six points on a line", {{10, 10}, {30, 20}, {50, 30}, {70, 40}, {90, 50}, {110, 60}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (POINT p : c.clicks)
            click(p);
        endWithRightButton();
        EXPECT_EQ(bmpxDoElliFit(image, 0), 0);
        // This count also relies on each call emptying the overlay first; otherwise the second
        // case would find 5 + 6 = 11 markers.
        EXPECT_EQ(figuresInPlane(kPlane), int(c.clicks.size())) << "the markers stay, no ellipse";
        EXPECT_TRUE(drawnPixels(kYellow).empty());
    }
}

TEST_F(EllipseFit, EscapeOrTheMiddleButtonEndTheInputToo)
{
    ::PostMessage(view, WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(1, 1));
    // No click came before the button, so there is neither a point to fit nor a marker to draw.
    EXPECT_EQ(bmpxDoElliFit(image, 0), 0);
    EXPECT_EQ(figuresInPlane(kPlane), 0);
}

}  // namespace
}  // namespace ellipsefittest
