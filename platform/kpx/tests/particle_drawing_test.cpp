// Particles drawn into overlays (outlines and filled, checked pixel by
// pixel after playing the overlay into the pixels), a detection drawn over
// a view, and a detection moved with the mouse by posted messages.
#include "display_fixture.h"
#include "filter_images.h"
#include "mouse_figures.h"

#include <kpx/particles.h>

#include <string>
#include <vector>

namespace {

using kpxtest::Scoped;

// A ring with a hole, a 2 × 2 block and a single pixel.
const std::vector<std::string> kParticles = {
    "............",  //
    ".#######....",  //
    ".#######.##.",  //
    ".##...##.##.",  //
    ".##...##....",  //
    ".#######..#.",  //
    ".#######....",  //
    "............",
};

// The keys of an image's particles in order.
std::vector<PARTICLEKEY> keysOf(WORD image)
{
    // The order is that of particleInfos, and a later test relies on it by taking the first key as
    // the ring.
    std::vector<PARTICLEKEY> keys;
    for (const KPXPARTICLEINFO& info : kpxtest::particleInfos(image))
        keys.push_back(info.key);
    return keys;
}

// The pixels of an RGB image as rows of '#' (the colour) and '.' (the
// background); '?' for any other colour.
std::vector<std::string> drawnRows(WORD image, COLORREF colour, COLORREF background)
{
    WORD w = 0, h = 0;
    bmpGetDimension(image, &w, &h);
    std::vector<uint8_t> bytes = kpxtest::readImage(image);
    std::vector<std::string> rows;
    for (int y = 0; y < h; ++y) {
        std::string row;
        for (int x = 0; x < w; ++x) {
            // Rows follow each other without padding, three bytes a pixel: in a 12 pixel wide
            // image pixel (1, 2) starts at (2 * 12 + 1) * 3 = 75. The bytes are blue, green, red,
            // hence the reversed order in RGB.
            const uint8_t* p = bytes.data() + (size_t(y) * w + size_t(x)) * 3;
            COLORREF c = RGB(p[2], p[1], p[0]);
            // A third sign for stray colours makes a wrongly coloured pixel fail the comparison
            // instead of passing as background.
            row += c == colour ? '#' : (c == background ? '.' : '?');
        }
        rows.push_back(row);
    }
    return rows;
}

constexpr DWORD kBackground = 0x204060;  // RGB(0x20, 0x40, 0x60) as a packed pixel
// A COLORREF keeps red in its lowest byte, so the same colour is 0x604020 here and the packed
// value above cannot be used for comparing.
const COLORREF kBackgroundColour = RGB(0x20, 0x40, 0x60);

// A grey image of the picture (200 on 0) with its detection released at
// the end.
struct Detected {
    Scoped buffer{imgAlloc(1, 1, 1)};
    Detected(const std::vector<std::string>& rows, DWORD flags)
    {
        kpxtest::makeValues(buffer, int(rows[0].size()), int(rows.size()), kpxtest::picture(rows, 200));
        HKPXDTC params = dtcCreate(flags, 0, 0x7FFFFFFF, 0);
        // A constructor cannot hold an ASSERT, which returns from its function, so a failed
        // detection is reported and the test goes on.
        EXPECT_GT(orvDetect(buffer, nullptr, params, 0), 0);
        // The parameters are needed only for the detection call; the particles stay with the
        // buffer until its link is released.
        dtcDestroy(params);
    }
    // The body of the destructor runs before the members are destroyed, so the buffer still exists
    // when its detection is released.
    ~Detected() { orvReleaseLink(buffer); }
};

class KpxParticleDrawing : public kpxtest::DisplayTest {};

TEST_F(KpxParticleDrawing, OutlinesAndFilledParticlesPlayedIntoThePixels)
{
    struct Case {
        const char* name;
        DWORD flags;
        bool filled;
        std::vector<std::string> expected;
    };
    // The flags differ in 0x100: with it the hole stays a hole, without it the hole is counted
    // into the ring. A border pixel has a background pixel beside, above or below it. The ring's
    // pixel (2, 2) touches the hole at (3, 3) only diagonally, so it is left out of the outline
    // with holes kept.
    const Case cases[] = {
        {"outlines, holes kept: round the hole too, the ring's corners by the hole left out",
         0x501,
         false,
         {"............", ".#######....", ".#.###.#.##.", ".##...##.##.", ".##...##....", ".#.###.#..#.",
          ".#######....", "............"}},
        {"outlines, holes filled: the outer border only",
         0x401,
         false,
         {"............", ".#######....", ".#.....#.##.", ".#.....#.##.", ".#.....#....", ".#.....#..#.",
          ".#######....", "............"}},
        {"filled, holes kept: the particles' own pixels", 0x501, true, kParticles},
        {"filled, holes filled",
         0x401,
         true,
         {"............", ".#######....", ".#######.##.", ".#######.##.", ".#######....", ".#######..#.",
          ".#######....", "............"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Detected picture(kParticles, c.flags);
        Scoped canvas{imgAlloc(1, 1, 1)};
        // The canvas has the size of the detected picture, so particle positions fall on the same
        // pixels in both. It is a separate buffer: a particle can be drawn over an image it was
        // not detected in.
        ASSERT_TRUE(bmpCreate(canvas, 12, 8, 24, KPX_TYPE_RGB));
        ASSERT_TRUE(bmpClear(canvas, kBackground, 0xFFFF));
        HOVRDC dc = ovrGetDC(canvas, 7, 0);
        ASSERT_NE(nullptr, dc);
        // A filled particle takes its colour from the brush, here entry 7, RGB(192, 192, 192),
        // while an outline gets its colour as an argument. The brush is set for the outline cases
        // too, whose expected rows show that it does not fill them.
        ASSERT_TRUE(ovrSetBrush(dc, 0, 7));
        for (const PARTICLEKEY& key : keysOf(picture.buffer))
            ASSERT_TRUE(c.filled ? orvDrawFilledParticle(dc, &key) : orvDrawOutlineParticle(dc, &key, 0x80000009));
        ovrReleaseDC(dc);
        ASSERT_TRUE(ovlPlayToBmp(canvas));
        COLORREF colour = c.filled ? RGB(192, 192, 192) : RGB(255, 0, 0);
        EXPECT_EQ(c.expected, drawnRows(canvas, colour, kBackgroundColour));
    }
}

TEST_F(KpxParticleDrawing, RefusalsLeaveThePlaneAsItWas)
{
    Detected picture(kParticles, 0x401);
    PARTICLEKEY key = keysOf(picture.buffer).front();
    Scoped canvas{imgAlloc(12, 8, 3)};
    HOVRDC dc = ovrGetDC(canvas, 7, 0);
    ASSERT_NE(nullptr, dc);
    EXPECT_FALSE(orvDrawFilledParticle(dc, &key)) << "a new context has no brush";
    PARTICLEKEY unknown = key;
    // The rest of the key stays valid, so the refusal can only come from the particle number, far
    // above the three particles found.
    unknown.particle = 999;
    ovrSetBrush(dc, 0, 7);
    EXPECT_FALSE(orvDrawFilledParticle(dc, &unknown));
    EXPECT_FALSE(orvDrawOutlineParticle(dc, &unknown, 9));
    EXPECT_FALSE(orvDrawOutlineParticle(dc, nullptr, 9));
    // Read while the context is still live; after the release the position would be -1 whether or
    // not something had been drawn.
    EXPECT_EQ(0, ovrGetRecordPos(dc));
    ovrReleaseDC(dc);
    EXPECT_FALSE(orvDrawOutlineParticle(dc, &key, 9)) << "a released context";
    EXPECT_FALSE(orvDrawFilledParticle(dc, &key));
    // The context can no longer be asked, so the buffer's overlay size shows that the later
    // refusals drew nothing either.
    EXPECT_EQ(0u, ovlGetSize(canvas));
}

// orvDrawParticles draws the image's own detection into its particle plane
// and, once the detection is released, leaves that plane empty.
TEST_F(KpxParticleDrawing, AnImagesOwnParticlesRedrawnAndClearedWithTheirDetection)
{
    Scoped image{imgAlloc(1, 1, 1)};
    // 0xC8 is 200, so the particles are grey RGB(200, 200, 200) on black and stand apart from the
    // lime outline.
    kpxtest::makeValues(image, 12, 8, kpxtest::picture(kParticles, 0xC8C8C8), 3, KPX_TYPE_RGB);
    HKPXDTC params = dtcCreate(0x401, 0, 0x7FFFFFFF, 0);
    ASSERT_EQ(3, orvDetect(image, nullptr, params, 0));
    dtcDestroy(params);
    ASSERT_TRUE(orvDrawParticles(image, 0));
    ASSERT_TRUE(orvDrawParticles(image, 0)) << "drawn again in place of the first";
    // The image was drawn twice, so a plane that only gathered figures would hold 6; the 3 read
    // here shows that the second drawing replaced the first.
    HOVRDC plane = ovrGetDC(image, KPX_PARTICLE_PLANE, 0);
    EXPECT_EQ(3, ovrGetRecordPos(plane)) << "one figure a particle";
    ovrReleaseDC(plane);
    ASSERT_TRUE(ovlPlayToBmp(image));
    // Outline pixels turn lime; the rest keeps the picture.
    const std::vector<std::string> outline = {"............", ".#######....", ".#.....#.##.", ".#.....#.##.",
                                              ".#.....#....", ".#.....#..#.", ".#######....", "............"};
    std::vector<uint8_t> bytes = kpxtest::readImage(image);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x) {
            const uint8_t* p = bytes.data() + (size_t(y) * 12 + size_t(x)) * 3;
            // The outline is tested first because its pixels are particle pixels as well. Pixel
            // (2, 2) is in the ring but not on its outer border, so it keeps 200, and the hole at
            // (3, 3) stays black.
            COLORREF want = outline[size_t(y)][size_t(x)] == '#'   ? RGB(0, 255, 0)
                            : kParticles[size_t(y)][size_t(x)] == '#' ? RGB(200, 200, 200)
                                                                      : RGB(0, 0, 0);
            EXPECT_EQ(want, RGB(p[2], p[1], p[0])) << x << ", " << y;
        }

    orvReleaseLink(image);
    // Without a detection the call still succeeds with 0 and empties the plane, so outlines of
    // released particles do not linger. With 1 the same image is refused.
    ASSERT_TRUE(orvDrawParticles(image, 0));
    EXPECT_EQ(0u, ovlGetSize(image)) << "no detection: nothing drawn";
    EXPECT_FALSE(orvDrawParticles(image, 1));
    Scoped empty{imgAlloc(1, 1, 1)};
    bmpFree(empty);
    EXPECT_FALSE(orvDrawParticles(empty, 0));
}

// A shape's detection (another buffer of the image's size) drawn over the
// image shown at zoom 2: outlines join pixel centres (display 2x + 1).
TEST_F(KpxParticleDrawing, ADetectionDrawnOverAView)
{
    Scoped image{imgAlloc(1, 1, 1)};
    // The ramp's value is x + 12 * y, at most 95 here, so no two pixels share a grey and a wrong
    // position shows up as a wrong value.
    kpxtest::makeRamp(image, 12, 8);
    ASSERT_TRUE(viewSetImage(1, image));
    // At zoom 2 the 12 by 8 image takes exactly 24 by 16 display pixels.
    sizeMonitor(24, 16);
    ASSERT_TRUE(viewSetZoom(1, 2.0));
    Detected shape(kParticles, 0x501);
    auto ramp = [](int x, int y) { return kpxtest::grey((x + 12 * y) & 0xFF); };

    ASSERT_TRUE(ovrDrawDetection(image, 2, shape.buffer, 0x8000000A));
    const COLORREF lime = RGB(0, 255, 0);
    // The centre of image pixel (1, 1) is at display 2 * 1 + 1 = 3 in both directions; likewise
    // (3, 2) is looked up at (7, 5) and (10, 5) at (21, 11).
    EXPECT_EQ(lime, shown(1, 3, 3)) << "ring corner (1, 1)";
    EXPECT_EQ(lime, shown(1, 7, 5)) << "above the hole (3, 2)";
    EXPECT_EQ(ramp(2, 2), shown(1, 5, 5)) << "the ring's inner corner (2, 2) is no border pixel";
    EXPECT_EQ(ramp(4, 3), shown(1, 9, 7)) << "the hole";
    EXPECT_EQ(lime, shown(1, 21, 11)) << "the single pixel (10, 5)";
    EXPECT_EQ(ramp(0, 0), shown(1, 1, 1));

    // A particle filled in a plane below: the outline lies over it.
    HOVRDC dc = ovrGetDC(image, 1, 0);
    ovrSetBrush(dc, 0, 12);
    PARTICLEKEY ring = keysOf(shape.buffer)[0];
    ASSERT_TRUE(orvDrawFilledParticle(dc, &ring));
    ovrDrawView(dc, 0, 1);
    ovrReleaseDC(dc);
    const COLORREF blue = RGB(0, 0, 255);
    // Image pixel (2, 2) covers display 4 to 5 both ways. Testing the first and the last of them
    // shows that the fill takes the whole enlarged pixel, not just its centre.
    for (POINT d : {POINT{4, 4}, POINT{5, 5}})
        EXPECT_EQ(blue, shown(1, d.x, d.y)) << "the ring's inner corner (2, 2), whole at the zoom";
    for (POINT d : {POINT{2, 2}, POINT{3, 3}, POINT{2, 3}})
        EXPECT_EQ(lime, shown(1, d.x, d.y)) << "the ring's outer corner (1, 1), whole";
    EXPECT_EQ(ramp(4, 3), shown(1, 8, 6)) << "the hole stays open";
    renderMonitor("detection_over_view");

    orvReleaseLink(shape.buffer);
    // Drawing a released detection succeeds and empties plane 2. Ring pixel (1, 1), lime until
    // now, then shows the blue of plane 1.
    ASSERT_TRUE(ovrDrawDetection(image, 2, shape.buffer, 0x8000000A));
    EXPECT_EQ(blue, shown(1, 3, 3)) << "a released detection: its plane emptied, the fill below shows";
    EXPECT_FALSE(ovrDrawDetection(image, 16, shape.buffer, 10));
    Scoped empty{imgAlloc(1, 1, 1)};
    bmpFree(empty);
    EXPECT_FALSE(ovrDrawDetection(empty, 2, shape.buffer, 10));
}

// The mouse fixture's view, and a shape of the ramp's size holding the
// rectangle 10..17 × 10..15.
class KpxMoveDetection : public kpxtest::MouseViewTest {
protected:
    void SetUp() override
    {
        // The base comes first here and last in TearDown, so the shape is made and released while
        // the fixture's own state is in place.
        MouseViewTest::SetUp();
        std::vector<uint32_t> values(64 * 48, 0);
        for (int y = 10; y <= 15; ++y)
            for (int x = 10; x <= 17; ++x)
                values[size_t(y) * 64 + size_t(x)] = 255;
        kpxtest::makeValues(shape, 64, 48, values);
        HKPXDTC params = dtcCreate(0x401, 0, 0x7FFFFFFF, 0);
        ASSERT_EQ(1, orvDetect(shape, nullptr, params, 0));
        dtcDestroy(params);
    }
    void TearDown() override
    {
        // Only the detection is released here; the buffer is a member and lasts until the fixture
        // object is destroyed.
        orvReleaseLink(shape);
        MouseViewTest::TearDown();
    }

    Scoped shape{imgAlloc(1, 1, 1)};
};

TEST_F(KpxMoveDetection, ADragMovesTheOutlineAndOtherEndsLeaveTheTranslation)
{
    struct Step {
        UINT message;
        int x, y;
        WPARAM keys;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int result;
        int dx, dy;
    };
    // No case expects a translation of 111, so finding it afterwards proves that the call did not
    // write to dx and dy.
    const int untouched = 111;
    // The results are the values of button-down messages: 513 left, 516 right, 519 middle, and
    // Escape ends like the middle button. The translation runs from the press to the release, 19 -
    // 12 = 7 and 16 - 12 = 4 in the first case; the move before the press does not count. The
    // second drag starts at (30, 30), outside the rectangle, so the press need not hit the shape.
    const Case cases[] = {
        {"a drag",
         {{WM_MOUSEMOVE, 3, 3, 0},
          {WM_LBUTTONDOWN, 12, 12, MK_LBUTTON},
          {WM_MOUSEMOVE, 15, 13, MK_LBUTTON},
          {WM_MOUSEMOVE, 19, 16, MK_LBUTTON},
          {WM_LBUTTONUP, 19, 16, 0}},
         513,
         7,
         4},
        {"a drag to the upper left", {{WM_LBUTTONDOWN, 30, 30, MK_LBUTTON}, {WM_LBUTTONUP, 25, 28, 0}}, 513, -5, -2},
        {"the right button", {{WM_LBUTTONDOWN, 12, 12, MK_LBUTTON}, {WM_RBUTTONDOWN, 20, 20, MK_LBUTTON}}, 516,
         untouched, untouched},
        {"the middle button", {{WM_MOUSEMOVE, 12, 12, 0}, {WM_MBUTTONDOWN, 12, 12, 0}}, 519, untouched, untouched},
        {"Escape during the drag",
         {{WM_LBUTTONDOWN, 12, 12, MK_LBUTTON}, {WM_MOUSEMOVE, 20, 20, MK_LBUTTON}, {WM_KEYDOWN, VK_ESCAPE, 0, 0}},
         519,
         untouched,
         untouched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The messages are queued before the call, because mouMoveDetection returns only once it
        // has taken an ending from the queue.
        for (const Step& s : c.steps) {
            // A key message carries the key code and no mouse position, so it does not go through
            // post. The step's x and y are not read for it.
            if (s.message == WM_KEYDOWN)
                PostMessage(viewWindow(1), WM_KEYDOWN, VK_ESCAPE, 0);
            else
                post(s.message, s.x, s.y, s.keys);
        }
        int dx = untouched, dy = untouched;
        EXPECT_EQ(c.result, mouMoveDetection(shape, &dx, &dy));
        EXPECT_EQ(c.dx, dx);
        EXPECT_EQ(c.dy, dy);
        // Every ending, finished or broken off, must take the dragged outline away again.
        EXPECT_TRUE(kpx::toolFigures().empty());
    }
}

// While the drag runs the outline is shown where it was dragged (in the
// tools' first cursor colour, aqua) and no longer where it was.
TEST_F(KpxMoveDetection, TheOutlineFollowsTheDrag)
{
    // The callback is a lambda without captures, so it can reach these variables only because they
    // are static. They keep their values between runs, hence the reset of seen.
    static COLORREF atStart, atMoved;
    static bool seen;
    seen = false;
    mouSetCallBack([](UINT message, int, int, WPARAM) {
        // By the button's release the outline has reached its last place and is still shown, so
        // this is the moment to read both positions.
        if (message != WM_LBUTTONUP)
            return;
        seen = true;
        atStart = shown(1, 21, 21);  // the rectangle's corner (10, 10)
        // The corner moves to (10 + 7, 10 + 4) = (17, 14), shown at 2 * 17 + 1 = 35 and 2 * 14 + 1
        // = 29.
        atMoved = shown(1, 35, 29);  // the same corner moved by (7, 4)
    });
    post(WM_LBUTTONDOWN, 12, 12, MK_LBUTTON);
    post(WM_MOUSEMOVE, 19, 16, MK_LBUTTON);
    post(WM_LBUTTONUP, 19, 16);
    int dx = 0, dy = 0;
    ASSERT_EQ(513, mouMoveDetection(shape, &dx, &dy));
    // Without this check a callback that never ran would leave old or zero colours to be compared.
    ASSERT_TRUE(seen);
    EXPECT_EQ(RGB(0, 255, 255), atMoved);
    // The old corner shows the image again: 10 + 10 * 64 = 650, which leaves 138 in the low byte.
    EXPECT_EQ(kpxtest::grey((10 + 10 * 64) & 0xFF), atStart);
    EXPECT_EQ(kpxtest::grey((17 + 14 * 64) & 0xFF), shown(1, 35, 29)) << "the figure is gone at the end";
}

TEST_F(KpxMoveDetection, NothingToMoveOrNoViewEndsAtOnce)
{
    // Neither value is a result of a refused call; both are checked at the end to show that the
    // refusals wrote nothing.
    int dx = 5, dy = 6;
    EXPECT_EQ(0, mouMoveDetection(shape, nullptr, &dy));
    EXPECT_EQ(0, mouMoveDetection(image, &dx, &dy)) << "no detection";
    // Preparing gives the image a detection that holds no particles yet, a different case from
    // having no detection at all.
    ASSERT_TRUE(orvPrepareDetect(image, 0));
    EXPECT_EQ(0, mouMoveDetection(image, &dx, &dy)) << "no particles";
    orvReleaseLink(image);
    // This comes last because the calls above need the view to exist. The shape has a particle and
    // both pointers are given, so the missing window is the only reason left for the 0.
    DestroyWindow(kpx::ownMonitorWindow());
    EXPECT_EQ(0, mouMoveDetection(shape, &dx, &dy));
    EXPECT_TRUE(kpx::toolFigures().empty());
    EXPECT_EQ(5, dx);
    EXPECT_EQ(6, dy);
}

}  // namespace
