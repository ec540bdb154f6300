// The mouse tracker's drawing: the layers the masks address and their
// colours, erasing, record positions for undo, label positions, and each
// figure checked in the pixels the overlay plays into the image.
#include "image_fixtures.h"
#include "mouse_tracker.h"

#include <kpx/mouse.h>
#include <kpx/overlays.h>
#include <zylbase/image_properties.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace {

constexpr DWORD kBackground = 0x030201;

// A test binds an image, draws through the tracker, counts records with Records and then calls
// Play, after which Drawn and DrawnNear look at the pixels. Before Play the drawings exist only as
// overlay records, so every pixel still reads as background.
class TrackerDrawing : public pixtest::Buffers {
protected:
    // An RGB image of a colour no overlay colour has, bound with `flags`
    // (1: y down, user = pixel; 0: y up; 2: calibrated).
    void Bind(DWORD flags, int width = 120, int height = 100)
    {
        // Bind overwrites image_ without freeing it. Tests that bind more than once free the old
        // image first.
        image_ = pixtest::makeImage(width, height, 3, 512, [](int, int) { return kBackground; });
        ASSERT_EQ(tracker_.SetImage(image_, flags), 1);
        width_ = width;
        height_ = height;
    }
    // The number of figures recorded in a plane, whichever part of the program drew them. The
    // context is only borrowed and goes back before the count is returned.
    int Records(int plane)
    {
        HOVRDC dc = ovrGetDC(image_, plane, 0);
        const int n = ovrGetRecordPos(dc);
        ovrReleaseDC(dc);
        return n;
    }
    // Plays the overlay into the pixels (once, at the end of a check).
    void Play() { ASSERT_TRUE(ovlPlayToBmp(image_)); }
    // Any difference from the background counts as drawn. Colours are not compared here; the mask
    // test checks them through GetDrawColour.
    bool Drawn(int x, int y) { return bmpReadPixel(image_, x, y, 1) != kBackground; }
    // Drawn at the pixel or one of its eight neighbours (lines that pass
    // between pixels).
    bool DrawnNear(int x, int y)
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (Drawn(x + dx, y + dy))
                    return true;
        return false;
    }
    struct Pixel {
        int x, y;
        bool drawn;
    };
    // Each pixel drawn (near it) or left bare (it and its neighbours).
    void ExpectPixels(std::initializer_list<Pixel> pixels)
    {
        // The two expectations are not equally strict: `true` is met by one drawn pixel among the
        // nine, `false` needs all nine bare. Bare points must therefore keep clear of lines and
        // markers by more than a pixel.
        for (const Pixel& p : pixels)
            EXPECT_EQ(DrawnNear(p.x, p.y), p.drawn) << p.x << ", " << p.y;
    }
    // A point in the plane in homogeneous coordinates: z is 0, and w is 1 so that the translation
    // of a 4 by 4 matrix takes effect.
    static VEC4 P(double x, double y) { return VEC4{x, y, 0.0, 1.0}; }

    WORD image_ = KPX_NO_BUFFER;
    int width_ = 0;
    int height_ = 0;
    CMouseTrackerFB tracker_;
};

TEST_F(TrackerDrawing, MasksAddressLayersAndColours)
{
    Bind(1);
    struct Case {
        int mask, layer;
    };
    // A mask is a set of bits, and GetLayer names one layer for it: 6 (2 and 4) gives layer 6, and
    // 24 (8 and 16) gives layer 7. The result 0 does not by itself mean that there is nothing to
    // draw on: mask 16 also gives 0, yet GetLayerDC returns a context for it below.
    for (Case c : {Case{1, 15}, Case{2, 10}, Case{4, 6}, Case{8, 7}, Case{16, 0}, Case{6, 6}, Case{12, 6}, Case{24, 7},
                   Case{3, 0}, Case{0, 0}})
        EXPECT_EQ(tracker_.GetLayer(c.mask), c.layer) << c.mask;
    EXPECT_EQ(tracker_.GetLayerDC(3), nullptr) << "no single layer";
    EXPECT_EQ(tracker_.GetLayerDC(0), nullptr);
    HOVRDC axes = tracker_.GetLayerDC(16);
    ASSERT_NE(axes, nullptr);
    ovrReleaseDC(axes);
    // The axes have a colour of their own, taken from the cursor colours with the top bit set; the
    // other masks share the mark colour.
    EXPECT_EQ(tracker_.GetDrawColour(16), 0x80000000u + DWORD(mouGetCursorColor(2)));
    for (int mask : {1, 2, 4, 8, 12})
        EXPECT_EQ(tracker_.GetDrawColour(mask), tracker_.GetMarkColour()) << mask;
}

TEST_F(TrackerDrawing, ClearLayersErasesTheLayersOfTheMaskBitsOnly)
{
    Bind(1);
    auto fill = [&] {
        // One line in each of the tracker's five layers and in plane 0, so that every count below
        // is either 1, untouched, or 0, erased.
        for (int plane : {15, 10, 6, 7, 3, 0}) {
            HOVRDC dc = ovrGetDC(image_, plane, 0);
            ovrLine(dc, 1, 1, 5, 5);
            ovrReleaseDC(dc);
        }
    };
    fill();
    EXPECT_EQ(tracker_.ClearLayers(0), 1);
    for (int plane : {15, 10, 6, 7, 3, 0})
        EXPECT_EQ(Records(plane), 1) << plane;
    // Clearing goes bit by bit: 6 is 2 and 4, so planes 10 and 6 are both emptied, although
    // GetLayer(6) names just one of them.
    EXPECT_EQ(tracker_.ClearLayers(6), 1);
    for (int plane : {10, 6})
        EXPECT_EQ(Records(plane), 0) << plane;
    for (int plane : {15, 7, 3, 0})
        EXPECT_EQ(Records(plane), 1) << plane;
    // 31 sets all five bits, 1 to 16. Plane 3, the layer of the axes, is emptied through bit 16.
    EXPECT_EQ(tracker_.ClearLayers(31), 1);
    for (int plane : {15, 10, 6, 7, 3})
        EXPECT_EQ(Records(plane), 0) << plane;
    EXPECT_EQ(Records(0), 1) << "not one of the tracker's layers";
}

// A record position is a count of figures, so noting it before a drawing and setting it again
// afterwards undoes the drawing. Here the segment brings it to 4 and the point to 5; setting 4
// drops the point alone.
TEST_F(TrackerDrawing, RecordPositionsTakeBackLaterDrawings)
{
    Bind(1);
    EXPECT_EQ(tracker_.GetLayerRecordPos(8), 0);
    const VEC4 a = P(20, 20), b = P(60, 20), c = P(40, 20);
    EXPECT_EQ(tracker_.DrawSegment(&a, &b, &c, 8), 1);
    const int afterSegment = tracker_.GetLayerRecordPos(8);
    EXPECT_EQ(afterSegment, 4) << "two end markers, the line, the centre marker";
    const VEC4 lone = P(90, 80);
    EXPECT_EQ(tracker_.DrawPoint(&lone, 8), 1);
    EXPECT_EQ(tracker_.GetLayerRecordPos(8), afterSegment + 1);
    EXPECT_EQ(tracker_.SetLayerRecordPos(afterSegment, 8), 1);
    EXPECT_EQ(tracker_.GetLayerRecordPos(8), afterSegment);
    // Position 9 lies past the end of the record. The call returns 0, as positions can only be
    // taken back, not moved ahead.
    EXPECT_EQ(tracker_.SetLayerRecordPos(afterSegment + 5, 8), 0) << "beyond the record";
    // Masks without a single layer have no record.
    EXPECT_EQ(tracker_.GetLayerRecordPos(3), -1);
    EXPECT_EQ(tracker_.SetLayerRecordPos(0, 3), 0);
    // DrawPoint returns 1 even for a mask without a layer, while DrawLabel and most figure calls
    // return 0 for the same mask. The record counts show that nothing was drawn.
    EXPECT_EQ(tracker_.DrawPoint(&lone, 3), 1);
    for (int plane : {15, 10, 6, 3})
        EXPECT_EQ(Records(plane), 0) << plane;
    Play();
    EXPECT_TRUE(Drawn(40, 20));
    EXPECT_FALSE(Drawn(90, 80)) << "taken back";
}

// Exact pixels are checked, not neighbourhoods, because the left edge is the point: column 39 must
// be bare and column 40 drawn. Rows 30 and 70 bound the box's height to less than 20 pixels on
// either side of row 50.
TEST_F(TrackerDrawing, LabelsStartTenPixelsRightOfTheirPoint)
{
    Bind(1);
    const VEC4 at = P(30, 50);
    EXPECT_EQ(tracker_.DrawLabel(&at, "12", 8), 1);
    EXPECT_EQ(tracker_.DrawLabel(&at, "12", 3), 0) << "no context";
    EXPECT_EQ(Records(7), 1);
    Play();
    // The label's opaque box runs from x = 40, vertically centred on y = 50.
    EXPECT_FALSE(Drawn(39, 50));
    EXPECT_TRUE(Drawn(40, 50));
    EXPECT_TRUE(Drawn(41, 49));
    EXPECT_FALSE(Drawn(40, 30));
    EXPECT_FALSE(Drawn(40, 70));
}

TEST_F(TrackerDrawing, SegmentsAndLinesAcrossTheImage)
{
    Bind(1);
    const VEC4 a = P(20, 30), b = P(40, 30), c = P(30, 30);
    EXPECT_EQ(tracker_.DrawSegment(&a, &b, &c, 2), 1);
    const VEC4 l0 = P(50, 70), l1 = P(60, 70);
    // TRUE extends the line to the image's edges and FALSE keeps it between its points. Both add
    // three records, so only the pixels tell the two apart.
    EXPECT_EQ(tracker_.DrawLine(&l0, &l1, 4, TRUE), 1);
    EXPECT_EQ(Records(6), 3) << "the whole-image line and two end markers";
    const VEC4 s0 = P(50, 90), s1 = P(60, 90);
    EXPECT_EQ(tracker_.DrawLine(&s0, &s1, 4, FALSE), 1);
    EXPECT_EQ(Records(6), 6);
    const VEC4 f0 = P(10, 10), f1 = P(10, 12);
    // Points two rows apart fix the direction only; the line is expected from row 0 to the last
    // row.
    EXPECT_EQ(tracker_.DrawFullLine(&f0, &f1, 8), 1);
    Play();
    // The segment and the short line end at their points; the other two run
    // across the image.
    ExpectPixels({{30, 30, true},
                  {35, 30, true},
                  {60, 30, false},
                  {0, 70, true},
                  {width_ - 1, 70, true},
                  {55, 90, true},
                  {80, 90, false},
                  {10, 0, true},
                  {10, height_ - 1, true}});
}

// The parameter t says where the crossing lies along line b, at b0 + t * (b1 - b0). All three
// cases meet at row 50: 10 + 0.5 * 80, 10 + 2 * 20 and 70 - 1 * 20. Above 1 the segment ends
// before the crossing, below 0 it begins after it, and in both cases the gap has to be bridged.
TEST_F(TrackerDrawing, IntersectionsDrawEachLineUpToTheCrossing)
{
    struct Case {
        VEC4 b0, b1;
        double t;    // of line b; line a crosses it in its middle
        int drawnY;  // a row of line b's column that is drawn
    };
    // a runs along y = 50 from x = 10 to 90; b along x = 50.
    for (Case c : {Case{P(50, 10), P(50, 90), 0.5, 85}, Case{P(50, 10), P(50, 30), 2.0, 45},
                   Case{P(50, 70), P(50, 90), -1.0, 60}}) {
        // Each round plays into a new image, as the pixels of the round before would make its
        // checks succeed by themselves.
        Bind(1);
        const VEC4 a[2] = {P(10, 50), P(90, 50)};
        const VEC4 b[2] = {c.b0, c.b1};
        const VEC4 s = P(50, 50);
        const double t[2] = {0.5, c.t};
        EXPECT_EQ(tracker_.DrawIntersection(a, b, &s, t, 8), 1);
        EXPECT_EQ(tracker_.DrawIntersection(a, b, &s, t, 3), 0);
        Play();
        // Columns 15 and 85 are on either side of the crossing, so line a has to stay whole and
        // not stop at its middle.
        EXPECT_TRUE(Drawn(15, 50));
        EXPECT_TRUE(Drawn(85, 50));
        // Row 85 lies on the segment itself. Rows 45 and 60 lie in the gap between the segment and
        // the crossing, so they are drawn only if the line is extended.
        EXPECT_TRUE(Drawn(50, c.drawnY)) << c.t;
        imgFree(image_);
    }
    // Short of the crossing, nothing is drawn beyond the crossing.
    Bind(1);
    const VEC4 a[2] = {P(10, 50), P(90, 50)};
    const VEC4 b[2] = {P(50, 70), P(50, 90)};
    const VEC4 s = P(50, 50);
    const double t[2] = {0.5, -1.0};
    tracker_.DrawIntersection(a, b, &s, t, 8);
    Play();
    // Row 40 is on the far side of the crossing from b, which starts at row 70: the extension has
    // to stop at row 50.
    EXPECT_FALSE(Drawn(50, 40));
}

TEST_F(TrackerDrawing, AnglesDrawArmsAndArcOnlyWhenNoSegmentHoldsTheVertex)
{
    Bind(1);
    const VEC4 a[2] = {P(50, 50), P(90, 50)};
    const VEC4 b[2] = {P(50, 50), P(50, 10)};
    const VEC4 v = P(50, 50);
    // The points are the same in both calls; DrawAngle goes by the parameters. 0.5 says that the
    // vertex lies within segment a, whose line then already shows the arm, so arms and arc are
    // left out. At 0.0 the vertex is an end point, which does not count as within.
    const double inside[2] = {0.5, 0.0};
    EXPECT_EQ(tracker_.DrawAngle(a, b, &v, inside, 8), 1);
    EXPECT_EQ(Records(7), 5) << "four end markers and the vertex only";
    const double ends[2] = {0.0, 0.0};
    EXPECT_EQ(tracker_.DrawAngle(a, b, &v, ends, 4), 1);
    EXPECT_EQ(Records(6), 3 + 5) << "two arms, the arc and the five markers";
    EXPECT_EQ(tracker_.DrawAngle(a, b, &v, ends, 3), 0);
    Play();
    EXPECT_TRUE(Drawn(70, 50)) << "arm";
    EXPECT_TRUE(Drawn(50, 30)) << "arm";
}

TEST_F(TrackerDrawing, RectangleUnderConstructionShowsItsKnownSides)
{
    Bind(1);
    const VEC4 mark = P(5, 5);
    tracker_.DrawPoint(&mark, 2);
    const VEC4 points[5] = {P(20, 30), P(60, 30), P(80, 50), P(50, 80), P(10, 60)};
    // p2 on the first side: nothing drawn, the layer kept.
    const VEC4 onFirst[3] = {P(20, 30), P(60, 30), P(90, 30)};
    // The third point lies on the line y = 30 through the first two, so it gives the rectangle no
    // extent. The call returns 0 before it erases anything, and the mark from above is still the
    // layer's only record.
    EXPECT_EQ(tracker_.DrawRectanglePreview(onFirst, 3, TRUE, 2), 0);
    EXPECT_EQ(Records(10), 1);

    EXPECT_EQ(tracker_.DrawRectanglePreview(points, 2, TRUE, 2), 1);
    EXPECT_EQ(Records(10), 3) << "the layer erased; two markers and the first side";
    // The count is ten and not thirteen, so the three records of the call before are gone: the
    // preview replaces what the layer held with FALSE as well as with TRUE.
    EXPECT_EQ(tracker_.DrawRectanglePreview(points, 5, FALSE, 2), 1);
    EXPECT_EQ(Records(10), 5 + 4 + 1) << "five markers, four sides, the centre";
    Play();
    // The sides: y = 30, x = 80, y = 80 and x = 10, each across the image;
    // the earlier mark erased.
    ExpectPixels({{0, 30, true},
                  {width_ - 1, 30, true},
                  {80, 0, true},
                  {80, height_ - 1, true},
                  {width_ - 1, 80, true},
                  {10, height_ - 1, true},
                  {5, 5, false}});
}

TEST_F(TrackerDrawing, FinishedRectangleOutlineAndPoints)
{
    Bind(1);
    // Here the corners are given and the sides end at them. The point (90, 30) is on the line of
    // the first side but ten pixels past the corner at x = 80, so it must stay bare, whereas in
    // the preview that side runs across the image.
    const VEC4 corners[4] = {P(20, 30), P(80, 30), P(80, 70), P(20, 70)};
    const VEC4 points[5] = {P(30, 30), P(60, 30), P(80, 50), P(50, 70), P(20, 50)};
    const VEC4 centre = P(50, 50);
    EXPECT_EQ(tracker_.DrawRectangle(corners, points, &centre, 8), 1);
    EXPECT_EQ(Records(7), 5 + 4 + 1);
    Play();
    ExpectPixels({{45, 30, true}, {80, 60, true}, {40, 70, true}, {20, 40, true}, {90, 30, false}});
}

TEST_F(TrackerDrawing, CircleBoxFollowsTheCalibration)
{
    // Radius 10 in units of 0.5 and 0.25 per pixel: 40 pixels wide, 80 high.
    image_ = pixtest::makeImage(120, 120, 3, 512, [](int, int) { return kBackground; });
    // The scales are set before SetImage, which is why this test makes its image itself: Bind
    // would hand it over uncalibrated.
    imgSetScaleX(image_, 0.5);
    imgSetScaleY(image_, 0.25);
    ASSERT_EQ(tracker_.SetImage(image_, BMPX_TRACKER_Y_DOWN | BMPX_TRACKER_CALIBRATED), 1);
    const VEC4 centre = P(25, 12.5);  // pixel (50, 50)
    // The three points sit on the circle at 45 degrees, about 14 columns and 28 rows from the
    // centre. Their markers are thus well away from the row and the column scanned below.
    const double r = 10 / std::sqrt(2.0);
    const VEC4 points[3] = {P(25 + r, 12.5 + r), P(25 - r, 12.5 + r), P(25 - r, 12.5 - r)};
    EXPECT_EQ(tracker_.DrawCircle(points, &centre, 10.0, 8), 1);
    Play();
    // The first and the last drawn pixel along row 50 and column 50 give the circle's extent; what
    // is drawn between them, such as the centre marker, makes no difference. The radius of 10
    // units is 20 pixels across and 40 down, so the circle starts near column 30 and row 10.
    int left = -1, right = -1, top = -1, bottom = -1;
    for (int x = 0; x < 120; ++x)
        if (Drawn(x, 50)) {
            if (left < 0)
                left = x;
            right = x;
        }
    for (int y = 0; y < 120; ++y)
        if (Drawn(50, y)) {
            if (top < 0)
                top = y;
            bottom = y;
        }
    EXPECT_NEAR(left, 30, 1);
    EXPECT_NEAR(right - left + 1, 40, 1);
    EXPECT_NEAR(top, 10, 1);
    EXPECT_NEAR(bottom - top + 1, 80, 1);
}

TEST_F(TrackerDrawing, EllipsesAndFramesAsOutlinesOrInscribedEllipses)
{
    const VEC4 corners[4] = {P(20, 20), P(80, 20), P(80, 60), P(20, 60)};
    const VEC4 centre = P(50, 40);

    // The inscribed ellipse touches the sides' middles, not the corners.
    Bind(1);
    // The ellipse has half axes of 30 and 20 around (50, 40). It meets the box at the middles of
    // its sides, and (22, 22), just inside a corner, stays bare.
    EXPECT_EQ(tracker_.DrawFrame(&centre, corners, TRUE, 8), 1);
    EXPECT_EQ(tracker_.DrawFrame(&centre, corners, TRUE, 3), 0);
    EXPECT_EQ(Records(7), 2) << "the ellipse and the centre marker";
    Play();
    EXPECT_TRUE(DrawnNear(50, 20));
    EXPECT_TRUE(DrawnNear(80, 40));
    EXPECT_TRUE(DrawnNear(20, 40));
    EXPECT_FALSE(DrawnNear(22, 22));
    imgFree(image_);

    Bind(1);
    EXPECT_EQ(tracker_.DrawFrame(&centre, corners, FALSE, 4), 1);
    Play();
    EXPECT_TRUE(Drawn(20, 20));
    EXPECT_TRUE(Drawn(80, 50));
    imgFree(image_);

    Bind(1);
    VEC4 six[6];
    // Six points one radian apart on the ellipse. The last is at 5 radians, short of a full turn
    // of about 6.28, so no two coincide.
    for (int k = 0; k < 6; ++k)
        six[k] = P(50 + 30 * std::cos(k * 1.0), 40 + 20 * std::sin(k * 1.0));
    EXPECT_EQ(tracker_.DrawEllipse(six, &centre, 30, 20, 0.0, 2), 1);
    EXPECT_EQ(tracker_.DrawEllipse(six, &centre, 30, 20, 0.0, 3), 0);
    EXPECT_EQ(Records(10), 6 + 1 + 1) << "six markers, the centre, the ellipse";
    Play();
    EXPECT_TRUE(DrawnNear(80, 40));
    // The lowest point of the ellipse lies between the points for k = 1 and k = 2, more than ten
    // columns from both, so it is there to show the curve and not a marker.
    EXPECT_TRUE(DrawnNear(50, 60));
    EXPECT_FALSE(DrawnNear(80, 60));
}

TEST_F(TrackerDrawing, PolygonsAndPolarPairs)
{
    Bind(1);
    // The caller closes the outline by repeating the first point; the four points make a triangle,
    // recorded as a single figure. A count of 0 is refused and adds no record.
    const VEC4 outline[4] = {P(20, 20), P(80, 20), P(50, 70), P(20, 20)};
    EXPECT_EQ(tracker_.DrawPolygon(outline, 4, 8), 1);
    EXPECT_EQ(tracker_.DrawPolygon(outline, 0, 8), 0);
    EXPECT_EQ(tracker_.DrawPolygon(outline, 4, 3), 0);
    EXPECT_EQ(Records(7), 1);
    // The reference point is placed at the same distance from the origin as the point, the root of
    // 30² + 20² or about 36 pixels, along the horizontal. The arc can then join the ends of both
    // arms.
    const VEC4 origin = P(30, 80), point = P(60, 60), reference = P(30 + std::hypot(30.0, 20.0), 80);
    EXPECT_EQ(tracker_.DrawPolar(&origin, &point, &reference, 4), 1);
    EXPECT_EQ(Records(6), 3 + 2 + 1) << "arms and arc, two markers, the radius";
    Play();
    // The middles of the triangle's three sides, then (45, 70), the middle of the radius. (50, 40)
    // is inside the triangle and bare, so the polygon is an outline and not filled.
    ExpectPixels({{50, 20, true}, {65, 45, true}, {35, 45, true}, {45, 70, true}, {50, 40, false}});
}

TEST_F(TrackerDrawing, CoordinateAxesAcrossTheImageWithTheirLabels)
{
    Bind(0, 200, 100);  // y up, pixels
    double before[16];
    // GetMatrix gives access to the tracker's own numbers, so they are copied before the call.
    // Drawing the axes must leave the user's coordinate system as it was.
    std::memcpy(before, tracker_.GetMatrix(), sizeof before);
    EXPECT_EQ(tracker_.DrawCoordinateSystem(), 1);
    EXPECT_EQ(std::memcmp(before, tracker_.GetMatrix(), sizeof before), 0);
    EXPECT_EQ(Records(3), 2 * 3 + 2) << "two arrows (line and two legs) and both labels";
    Play();
    // With y up, the origin is the lower left corner, so y = 0 is row 99 of the 100 rows.
    EXPECT_TRUE(Drawn(100, 99)) << "x along the bottom row";
    EXPECT_TRUE(Drawn(0, 50)) << "y along the left column";
    // The arrowhead points lie 17 pixels in from the image's edge and ten pixels to the side of
    // the axis, so the axis line itself cannot make these checks succeed.
    EXPECT_TRUE(Drawn(182, 89)) << "the x arrow's head at the right";
    EXPECT_TRUE(Drawn(10, 17)) << "the y arrow's head at the top";
}

TEST_F(TrackerDrawing, ShiftedAxesAndAxesWithoutRoomForLabels)
{
    Bind(0, 200, 100);
    // The user origin at base (100, 49): pixel (100, 50).
    const double matrix[16] = {1, 0, 0, 100, 0, 1, 0, 49, 0, 0, 1, 0, 0, 0, 0, 1};
    const double inverse[16] = {1, 0, 0, -100, 0, 1, 0, -49, 0, 0, 1, 0, 0, 0, 0, 1};
    tracker_.SetCoordSys(matrix, inverse);
    EXPECT_EQ(tracker_.DrawCoordinateSystem(), 1);
    EXPECT_EQ(std::memcmp(matrix, tracker_.GetMatrix(), sizeof matrix), 0);
    EXPECT_EQ(std::memcmp(inverse, tracker_.GetInverse(), sizeof inverse), 0);
    // Drawn again: the layer holds one set of axes.
    EXPECT_EQ(tracker_.DrawCoordinateSystem(), 1);
    // Eight records, as after a single drawing: the call empties the layer before it draws.
    EXPECT_EQ(Records(3), 8);
    Play();
    EXPECT_TRUE(Drawn(10, 50));
    EXPECT_TRUE(Drawn(100, 90));
    // The bottom row held the x axis in the test above; with the origin moved it must be bare.
    EXPECT_FALSE(Drawn(10, 99));

    imgFree(image_);
    // A new tracker, so that the shifted coordinate system set above plays no part in this
    // drawing.
    CMouseTrackerFB small;
    image_ = pixtest::makeImage(12, 12, 3, 512, [](int, int) { return kBackground; });
    ASSERT_EQ(small.SetImage(image_, 0), 1);
    EXPECT_EQ(small.DrawCoordinateSystem(), 1);
    // In a 12 by 12 image the two arrows are still recorded with three lines each. Leaving out the
    // labels is no failure, and the call returns 1.
    EXPECT_EQ(Records(3), 2 * 3) << "no room for the labels";
}

}  // namespace
