// Particles: detection with its parameters, keys and enumeration, outline
// chains, parameters, copies of particle pixels, and the detection's life
// (prepare, append, delete, lock, release).
#include "filter_images.h"
#include "kpx/morphology.h"
#include "kpx/mouse.h"
#include "kpx/particles.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

namespace {

using kpxtest::makeValues;
using kpxtest::readValues;
using kpxtest::Scoped;

// Puts the four LONGs in the order left, top, right, bottom, so that a RECT can be compared and
// printed as one vector. The rectangles checked with it include their last column and row: a shape
// over columns 2 to 4 and rows 3 to 5 gives {2, 3, 4, 5}.
std::vector<LONG> sides(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// Detection parameters freed at the end of a scope.
struct Parameters {
    // Owned by this object and destroyed with it. Pass the object itself or its handle on, but do
    // not copy it, since both copies would destroy the same handle.
    HKPXDTC handle;
    Parameters(DWORD flags, int minimum = 0, int maximum = 0x7FFFFFFF) : handle(dtcCreate(flags, minimum, maximum, 0)) {}
    ~Parameters() { dtcDestroy(handle); }
    operator HKPXDTC() const { return handle; }
};

// An image of the picture with its detection released at the end.
struct Picture {
    // Starts as a single pixel, because the constructor gives the buffer its real size. The
    // destructor's body runs before this member is destroyed, so the detection is released while
    // the buffer still exists.
    Scoped buffer{imgAlloc(1, 1, 1)};
    explicit Picture(const std::vector<std::string>& rows)
    {
        // The width comes from the first row, so the picture needs at least one row, and the rows
        // should be equally long.
        makeValues(buffer, int(rows[0].size()), int(rows.size()), kpxtest::picture(rows, 200));
    }
    ~Picture() { orvReleaseLink(buffer); }
};

// Seven columns by eight rows with four shapes, in the order of their first pixels row by row: a
// square of 4, a corner of 3, a ring of 8 round the hole at (3, 4), and two pixels that touch only
// by a corner. The coordinates and areas in the tests below depend on this layout, so a change
// here has to be carried through them.
const std::vector<std::string> kShapes = {
    "##....#",  //
    "##...##",  //
    ".......",  //
    "..###..",  //
    "..#.#..",  //
    "..###..",  //
    "#......",  //
    ".#.....",
};

// Area of each particle in enumeration order.
std::vector<int> areas(WORD image)
{
    std::vector<int> out;
    for (const KPXPARTICLEINFO& info : kpxtest::particleInfos(image))
        out.push_back(info.area);
    return out;
}

struct ParticleDetectionCase {
    const char* name;
    DWORD flags;
    int minimum;
    // Expected areas in enumeration order. The length of the list also serves as the expected
    // particle count.
    std::vector<int> areas;
};

TEST(KpxParticles, DetectionTable)
{
    // The ring shows how holes are treated: 8 pixels alone, 9 with its hole filled. The pair at
    // (0, 6) and (1, 7) shows the connection: one particle of 2, or two of 1. The corner stays at
    // 3 with four neighbours because its pixels share edges. A minimum of 4 drops the areas 3 and
    // 2 but keeps the square, so the limit itself is allowed.
    const ParticleDetectionCase cases[] = {
        {"eight-connected, holes filled", 0x401, 0, {4, 3, 9, 2}},
        {"four-connected: the diagonal pair splits", 0x402, 0, {4, 3, 9, 1, 1}},
        {"holes kept", 0x501, 0, {4, 3, 8, 2}},
        {"at least four pixels", 0x401, 4, {4, 9}},
    };
    for (const auto& c : cases) {
        // A new picture for each case, so no particles of the case before can be counted.
        Picture p(kShapes);
        Parameters params(c.flags, c.minimum);
        ASSERT_NE(nullptr, params.handle) << c.name;
        EXPECT_EQ(int(c.areas.size()), orvDetect(p.buffer, nullptr, params, 0)) << c.name;
        EXPECT_EQ(int(c.areas.size()), orvGetParticleCount(p.buffer)) << c.name;
        EXPECT_EQ(c.areas, areas(p.buffer)) << c.name;
    }
    // A threshold range selects by value.
    Scoped grey{imgAlloc(1, 1, 1)};
    makeValues(grey, 5, 1, {10, 50, 60, 10, 55});
    Parameters eight(0x401);
    // Both ends belong to the range. Of 10, 50, 60, 10, 55 the values 50 and 60 form a particle of
    // two and 55 one of its own, which gives the areas {2, 1}.
    KPXTHRESHOLD range{50, 60};
    EXPECT_EQ(2, orvDetect(grey, &range, eight, 0));
    EXPECT_EQ((std::vector<int>{2, 1}), areas(grey));
    // This buffer is not a Picture, so its detection has to be released by hand.
    orvReleaseLink(grey);
    // Refused parameters.
    EXPECT_EQ(nullptr, dtcCreate(0x403, 0, 1, 0));
    EXPECT_EQ(nullptr, dtcCreate(0x001, 0, 1, 0));
    // A minimum above the maximum is refused, as is a last argument other than 0 in the next line.
    EXPECT_EQ(nullptr, dtcCreate(0x401, 5, 4, 0));
    EXPECT_EQ(nullptr, dtcCreate(0x401, 0, 4, 1));
    // Failure is -1, which keeps it apart from a detection that ran and found nothing.
    EXPECT_EQ(-1, orvDetect(grey, nullptr, nullptr, 0));
    EXPECT_EQ(-1, orvDetect(KPX_NO_BUFFER, nullptr, eight, 0));
}

TEST(KpxParticles, KeysEnumerationAndSearch)
{
    Picture p(kShapes);
    Parameters filled(0x401);
    ASSERT_EQ(4, orvDetect(p.buffer, nullptr, filled, 0));
    std::vector<KPXPARTICLEINFO> infos;
    EXPECT_EQ(4, orvEnumParticlesEx(
                     p.buffer,
                     [](const KPXPARTICLEINFO* info, LPVOID user) {
                         // The callback is a plain function pointer and cannot capture, so the
                         // vector travels through the user pointer. The info is copied into the
                         // vector, which keeps it for the checks after the enumeration. Returning
                         // TRUE asks for the next particle.
                         static_cast<std::vector<KPXPARTICLEINFO>*>(user)->push_back(*info);
                         return TRUE;
                     },
                     &infos, 0, 0, 0));
    ASSERT_EQ(4u, infos.size());
    EXPECT_EQ(6, infos[1].reference.x);  // the second particle's first pixel (6, 0)
    EXPECT_EQ(0, infos[1].reference.y);
    // The reference pixel is not the corner of the bounds. Row 0 holds only x = 6, while the left
    // edge 5 comes from the pixel (5, 1) in the row below.
    EXPECT_EQ(5, infos[1].bounds.left);
    EXPECT_EQ(1, infos[1].bounds.bottom);
    EXPECT_EQ(2, infos[1].rowCount);
    EXPECT_EQ(3, infos[2].rowCount);
    // The filled hole belongs to the ring.
    PARTICLEKEY key{};
    ASSERT_TRUE(orvFindParticle(p.buffer, 3, 4, &key));
    EXPECT_EQ(infos[2].key.particle, key.particle);
    EXPECT_EQ(p.buffer.number, key.buffer);
    RECT r{};
    ASSERT_TRUE(orvGetParticleBoundingRect(&key, &r));
    EXPECT_EQ((std::vector<LONG>{2, 3, 4, 5}), sides(r));
    // The point (3, 2) lies in the row just above the ring and belongs to no particle.
    EXPECT_FALSE(orvFindParticle(p.buffer, 3, 2, &key));
    // The rectangle round all particles together: the square gives left and top, the corner piece
    // the right edge 6, the diagonal pair the bottom edge 7.
    ASSERT_TRUE(orvGetDetectionBoundingRect(p.buffer, &r));
    EXPECT_EQ((std::vector<LONG>{0, 0, 6, 7}), sides(r));
    // Stopping early.
    int calls = 0;
    EXPECT_EQ(1, orvEnumParticlesEx(
                     p.buffer, [](const KPXPARTICLEINFO*, LPVOID user) -> BOOL { return ++*static_cast<int*>(user) > 5; },
                     &calls, 0, 0, 0));
    // Holes kept: the hole pixel is in no particle.
    Parameters holes(0x501);
    // A second detection replaces the first: the count is 4 again, not 8, and the keys kept in
    // infos lose their meaning. The last check of this test relies on that.
    ASSERT_EQ(4, orvDetect(p.buffer, nullptr, holes, 0));
    EXPECT_FALSE(orvFindParticle(p.buffer, 3, 4, nullptr));
    // A key of the earlier detection is no longer known.
    EXPECT_FALSE(orvGetParticleBoundingRect(&infos[0].key, &r));
}

std::vector<uint8_t> outlineOf(const PARTICLEKEY& key)
{
    // Copies the outline into a vector, so that a test can compare it after further calls. An
    // outline that is refused comes back as an empty vector, which differs from the outline of a
    // single pixel, since that still has its counts and its start.
    DWORD size = 0;
    const BYTE* block = orvGetParticleOutline(&key, &size);
    return block == nullptr ? std::vector<uint8_t>{} : std::vector<uint8_t>(block, block + size);
}

// A chain as bytes: count, x, y (little-endian 32-bit) and the codes.
std::vector<uint8_t> chain(int x, int y, const std::vector<uint8_t>& codes)
{
    // The bytes are taken out by shifting, so the order does not depend on the machine. A chain of
    // four codes from (0, 6) starts 4 0 0 0, 0 0 0 0, 6 0 0 0.
    std::vector<uint8_t> out;
    for (uint32_t v : {uint32_t(codes.size()), uint32_t(x), uint32_t(y)})
        for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(v >> (8 * i)));
    out.insert(out.end(), codes.begin(), codes.end());
    return out;
}

// Takes the left side by value and appends to that copy, so none + chain(...) + chain(...) leaves
// the shared constants as they were.
std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(KpxParticles, OutlineChains)
{
    Picture p(kShapes);
    Parameters holes(0x501);
    // Holes must be kept here, otherwise the ring would have no inner chain to check.
    ASSERT_EQ(4, orvDetect(p.buffer, nullptr, holes, 0));
    PARTICLEKEY square{}, corner{}, ring{}, pair{};
    ASSERT_TRUE(orvFindParticle(p.buffer, 0, 0, &square));
    ASSERT_TRUE(orvFindParticle(p.buffer, 6, 0, &corner));
    ASSERT_TRUE(orvFindParticle(p.buffer, 2, 3, &ring));
    ASSERT_TRUE(orvFindParticle(p.buffer, 0, 6, &pair));
    // An outline block opens with the number of holes as a 32-bit value, followed by the outer
    // chain and then a chain for the hole.
    const std::vector<uint8_t> none{0, 0, 0, 0};
    // Codes count eighth turns clockwise from up: 0 up, 2 right, 4 down, 6 left, with the
    // diagonals between them. The ring's hole chain {5, 3, 1, 7} starts at (3, 3) and goes
    // down-left to (2, 4), down-right to (3, 5), up-right to (4, 4) and up-left back to (3, 3). It
    // therefore walks on the ring's own pixels and runs anticlockwise, against the outer chain.
    const std::vector<uint8_t> one{1, 0, 0, 0};
    // Clockwise from the top-left pixel.
    EXPECT_EQ(none + chain(0, 0, {2, 4, 6, 0}), outlineOf(square));
    // From (6, 0) down to (6, 1), left to (5, 1), then up-right to the start again. A chain closes
    // on its first pixel.
    EXPECT_EQ(none + chain(6, 0, {4, 6, 1}), outlineOf(corner));
    // A shape one pixel thick is walked there and back: down-right to (1, 7), up-left to (0, 6).
    EXPECT_EQ(none + chain(0, 6, {3, 7}), outlineOf(pair));
    // The ring: outside, then round its hole from the pixel above it.
    EXPECT_EQ(one + chain(2, 3, {2, 2, 4, 4, 6, 6, 0, 0}) + chain(3, 3, {5, 3, 1, 7}), outlineOf(ring));
    // A single pixel has an empty chain.
    Picture dot({"...", ".#.", "..."});
    Parameters eight(0x401);
    ASSERT_EQ(1, orvDetect(dot.buffer, nullptr, eight, 0));
    PARTICLEKEY k{};
    ASSERT_TRUE(orvFindParticle(dot.buffer, 1, 1, &k));
    EXPECT_EQ(none + chain(1, 1, {}), outlineOf(k));
}

TEST(KpxParticles, ParametersWithCalibration)
{
    Picture p({
        "####....#",  //
        ".......#.",  //
        "..#...#..",  //
        "..#..#...",  //
        "..#......",
    });
    // The diagonal's pixels touch only by their corners, so it is one particle only with eight
    // neighbours.
    Parameters eight(0x401);
    ASSERT_EQ(3, orvDetect(p.buffer, nullptr, eight, 0));
    PARTICLEKEY bar{}, column{}, diagonal{};
    ASSERT_TRUE(orvFindParticle(p.buffer, 0, 0, &bar));
    ASSERT_TRUE(orvFindParticle(p.buffer, 2, 2, &column));
    ASSERT_TRUE(orvFindParticle(p.buffer, 8, 0, &diagonal));
    // Pixel centres lie at half coordinates. The bar covers x = 0 to 3, so its centre is (0.5 +
    // 1.5 + 2.5 + 3.5) / 4 = 2.0, and its single row 0 gives 0.5 in y.
    EXPECT_DOUBLE_EQ(2.0, orvComputeParticleParamEx(&bar, KPX_PARAM_CENTRE_X, KPX_NO_BUFFER));
    EXPECT_DOUBLE_EQ(0.5, orvComputeParticleParamEx(&bar, KPX_PARAM_CENTRE_Y, KPX_NO_BUFFER));
    EXPECT_NEAR(0.0, orvComputeParticleParamEx(&bar, KPX_PARAM_ORIENTATION, KPX_NO_BUFFER), 1e-9);
    EXPECT_NEAR(90.0, orvComputeParticleParamEx(&column, KPX_PARAM_ORIENTATION, KPX_NO_BUFFER), 1e-9);
    // Rising to the right on screen: 45 degrees.
    EXPECT_NEAR(45.0, orvComputeParticleParamEx(&diagonal, KPX_PARAM_ORIENTATION, KPX_NO_BUFFER), 1e-9);
    // A calibration image with X scale 2: the centre doubles, and the
    // diagonal leans flatter.
    Scoped calibration{imgAlloc(16, 16, 1)};
    double two = 2.0;
    kpxSetProperty(calibration, KPX_PROPERTY_SCALE_X, KPX_PROP_DOUBLE, &two, sizeof two);
    EXPECT_DOUBLE_EQ(4.0, orvComputeParticleParamEx(&bar, KPX_PARAM_CENTRE_X, calibration));
    // One row up now counts 1 against 2 across, and the arctangent of 1/2 is 26.565 degrees.
    EXPECT_NEAR(26.565051177, orvComputeParticleParamEx(&diagonal, KPX_PARAM_ORIENTATION, calibration), 1e-6);
    // DBL_MAX is the failure value, here for a parameter number that is not known and below for a
    // key that names no particle.
    EXPECT_EQ(DBL_MAX, orvComputeParticleParamEx(&bar, 1, KPX_NO_BUFFER));
    PARTICLEKEY unknown{};
    EXPECT_EQ(DBL_MAX, orvComputeParticleParamEx(&unknown, KPX_PARAM_CENTRE_X, KPX_NO_BUFFER));
}

TEST(KpxParticles, CopiesOfParticlePixels)
{
    Picture p({"##..", "#...", "...#"});
    Parameters eight(0x401);
    ASSERT_EQ(2, orvDetect(p.buffer, nullptr, eight, 0));
    Scoped source{imgAlloc(1, 1, 1)};
    makeValues(source, 4, 3, kpxtest::ramp(12, 10));
    // A cut-out with the particle's corner at (1, 1).
    PARTICLEKEY first{};
    ASSERT_TRUE(orvFindParticle(p.buffer, 0, 0, &first));
    Scoped cut{imgAlloc(4, 4, 1)};
    // With the value -1 the pixels come from the source. The particle's pixels hold 0, 10 and 40
    // there and land at (1, 1), (2, 1) and (1, 2). The first of them is 0 and cannot be told from
    // the background, so the other two carry the check.
    ASSERT_TRUE(orvCopyParticlePixels(&first, source, cut, 1, 1, -1));
    EXPECT_EQ((std::vector<uint32_t>{0, 0, 0, 0, 0, 0, 10, 0, 0, 40, 0, 0, 0, 0, 0, 0}), readValues(cut));
    // Every particle as a value, moved left by one: pixels leaving the
    // image are skipped.
    Scoped mask{imgAlloc(4, 3, 1)};
    ASSERT_TRUE(orvCopyDetectionPixels(p.buffer, mask, mask, -1, 0, 255));
    // (1, 0) moves to (0, 0) and (3, 2) to (2, 2). The pixels (0, 0) and (0, 1) would land at x =
    // -1 and are dropped, not wrapped into the row before.
    EXPECT_EQ((std::vector<uint32_t>{255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0}), readValues(mask));
    // The source must match the destination's kind.
    Scoped rgb{imgAlloc(4, 3, 3)};
    EXPECT_FALSE(orvCopyParticlePixels(&first, rgb, cut, 0, 0, -1));
    // A value is a whole pixel: blue, green and red of a colour.
    EXPECT_TRUE(orvCopyParticlePixels(&first, KPX_NO_BUFFER, rgb, 0, 0, 0x030207));
    // Read back as red 3, green 2, blue 7, so the value was not repeated or cut to one channel.
    EXPECT_EQ(0x030207u, bmpReadPixel(rgb, 1, 0, 1));
}

struct BorderCase {
    const char* name;
    // In the order used below: the width of the border in pixels, the profile with its flags, and
    // a last field that is 0 throughout.
    KPXBORDER border;
    std::vector<uint32_t> out;
};

TEST(KpxParticles, CopiesWithASoftBorder)
{
    // A shape of seven pixels in a row of eleven, filled with 100.
    Picture p({"..#######.."});
    Parameters eight(0x401);
    ASSERT_EQ(1, orvDetect(p.buffer, nullptr, eight, 0));
    // The share t of a pixel is its distance from the edge over width + 1, so a width of 2 gives
    // 1/3 and 2/3 and full strength from the third pixel on. At those shares the sine of t quarter
    // turns is 0.5 and 0.87, one less the cosine 0.13 and 0.5, and (e^t - 1) / (e - 1) is 0.23 and
    // 0.55. The reversed border leaves the shape whole and fades outwards.
    const BorderCase cases[] = {
        {"none", {0, KPX_BORDER_LINEAR, 0}, {0, 0, 100, 100, 100, 100, 100, 100, 100, 0, 0}},
        // d = 1, 2 from the edge: weights 1/3, 2/3.
        {"linear", {2, KPX_BORDER_LINEAR, 0}, {0, 0, 33, 67, 100, 100, 100, 67, 33, 0, 0}},
        {"sine", {2, KPX_BORDER_SINE, 0}, {0, 0, 50, 87, 100, 100, 100, 87, 50, 0, 0}},
        {"cosine", {2, KPX_BORDER_COSINE, 0}, {0, 0, 13, 50, 100, 100, 100, 50, 13, 0, 0}},
        {"exponential", {2, KPX_BORDER_EXPONENTIAL, 0}, {0, 0, 23, 55, 100, 100, 100, 55, 23, 0, 0}},
        // Outside the shape: weights 1 - 1/3, 1 - 2/3.
        {"reverse", {2, KPX_BORDER_LINEAR | KPX_BORDER_REVERSE, 0}, {33, 67, 100, 100, 100, 100, 100, 100, 100, 67, 33}},
    };
    for (const auto& c : cases) {
        // A new destination for each case, holding zeros, so the weighted 100 can be read off
        // directly.
        Scoped out{imgAlloc(11, 1, 1)};
        ASSERT_TRUE(orvCheckBorderInfo(&c.border)) << c.name;
        ASSERT_TRUE(orvCopyDetectionPixelsEx(p.buffer, KPX_NO_BUFFER, out, 0, 0, 100, &c.border)) << c.name;
        EXPECT_EQ(c.out, readValues(out)) << c.name;
    }
    // Blending with the source over what the destination held.
    Scoped source{imgAlloc(1, 1, 1)};
    makeValues(source, 11, 1, std::vector<uint32_t>(11, 200));
    Scoped out{imgAlloc(1, 1, 1)};
    makeValues(out, 11, 1, std::vector<uint32_t>(11, 50));
    KPXBORDER linear{2, KPX_BORDER_LINEAR, 0};
    ASSERT_TRUE(orvCopyDetectionPixelsEx(p.buffer, source, out, 0, 0, -1, &linear));
    // Each pixel is destination + weight × (source - destination): 50 + 150 / 3 = 100 and 50 + 150
    // × 2 / 3 = 150. Outside the shape the 50 remains.
    EXPECT_EQ((std::vector<uint32_t>{50, 50, 100, 150, 200, 200, 200, 150, 100, 50, 50}), readValues(out));
    // Refused are the profiles 3 and 0, a width of 1001, and the profile 0x41. The copy must turn
    // down the same borders as the check does.
    const KPXBORDER refused[] = {{2, 3, 0}, {2, 0, 0}, {1001, 1, 0}, {2, 0x41, 0}};
    for (const KPXBORDER& b : refused) {
        EXPECT_FALSE(orvCheckBorderInfo(&b)) << b.profile;
        EXPECT_FALSE(orvCopyDetectionPixelsEx(p.buffer, KPX_NO_BUFFER, out, 0, 0, 1, &b)) << b.profile;
    }
    EXPECT_FALSE(orvCheckBorderInfo(nullptr));
}

// A polygon block of the mouse tools with the vertices.
HGLOBAL figure(const std::vector<POINT>& vertices)
{
    // The block's first word is the vertex count, which is not written here because polyAlloc is
    // given it. The x and y of vertex i follow at words 1 + 2i and 2 + 2i. The caller owns the
    // block and frees it with GlobalFree.
    HGLOBAL block = polyAlloc(int(vertices.size()));
    auto* words = static_cast<int32_t*>(GlobalLock(block));
    for (size_t i = 0; i < vertices.size(); ++i) {
        words[1 + 2 * i] = int32_t(vertices[i].x);
        words[2 + 2 * i] = int32_t(vertices[i].y);
    }
    GlobalUnlock(block);
    return block;
}

struct FigureCase {
    const char* name;
    std::vector<POINT> vertices;
    int area;  // 0: refused
};

TEST(KpxParticles, FiguresBecomeParticles)
{
    // Fits a 32-bit LONG, but the distance between two such corners, 4,000,000,000, does not. The
    // case using it fails if edge lengths are computed in 32 bits.
    const LONG far = 2000000000;
    // Pixels on the edge belong to the figure: corners at 1 and 4 give 4 × 4 = 16, and the
    // triangle has rows of 5, 4, 3, 2 and 1, together 15. Figures are cut to the 6 by 6 image, so
    // the square from -5 to 2 keeps 3 × 3 = 9.
    const FigureCase cases[] = {
        {"square", {{1, 1}, {4, 1}, {4, 4}, {1, 4}}, 16},
        {"triangle", {{0, 0}, {4, 0}, {0, 4}}, 15},
        {"partly outside", {{-5, -5}, {2, -5}, {2, 2}, {-5, 2}}, 9},
        {"round the whole image, far out", {{-far, -far}, {far, -far}, {far, far}, {-far, far}}, 36},
        {"a point", {{3, 2}}, 1},
        {"outside", {{10, 10}, {12, 10}, {12, 12}}, 0},
        {"no vertex", {}, 0},
    };
    for (const auto& c : cases) {
        Scoped image{imgAlloc(6, 6, 1)};
        HGLOBAL block = figure(c.vertices);
        PARTICLEKEY key{};
        EXPECT_EQ(c.area != 0, orvAddParticle(image, block, &key) != FALSE) << c.name;
        // Freed before the areas are read, so the particle must not depend on the block any
        // longer.
        GlobalFree(block);
        if (c.area != 0) {
            EXPECT_EQ((std::vector<int>{c.area}), areas(image)) << c.name;
        }
        orvReleaseLink(image);
    }
    // Overlaps refused on request; a block whose count overruns it refused.
    Scoped image{imgAlloc(6, 6, 1)};
    HGLOBAL square = figure({{1, 1}, {4, 1}, {4, 4}, {1, 4}});
    PARTICLEKEY first{}, second{};
    // With 0x15 a particle that overlaps an existing one is refused; with 0x11 it is accepted and
    // gets a number of its own, even with exactly the same pixels.
    ASSERT_TRUE(orvAddParticleEx(image, square, &first, 0x15));
    EXPECT_FALSE(orvAddParticleEx(image, square, &second, 0x15));
    ASSERT_TRUE(orvAddParticleEx(image, square, &second, 0x11));
    EXPECT_NE(first.particle, second.particle);
    EXPECT_EQ(2, orvGetParticleCount(image));
    auto* words = static_cast<int32_t*>(GlobalLock(square));
    // Claims five vertices in a block made for four. The count must be checked against the block's
    // size before any vertex is read.
    words[0] = 5;
    GlobalUnlock(square);
    EXPECT_FALSE(orvAddParticle(image, square, nullptr));
    GlobalFree(square);
    EXPECT_FALSE(orvAddParticle(image, nullptr, nullptr));
    orvReleaseLink(image);
}

TEST(KpxParticles, DetectionLifeAndScanFromAPoint)
{
    Picture p(kShapes);
    EXPECT_EQ(0, orvGetParticleCount(p.buffer));
    // Gives the buffer an empty detection, to which the scans below add their particles one at a
    // time.
    ASSERT_TRUE(orvPrepareDetect(p.buffer, 0));
    EXPECT_EQ(0, orvGetParticleCount(p.buffer));
    Parameters eight(0x401);
    PARTICLEKEY key{};
    EXPECT_FALSE(orvScanParticleFromPoint(p.buffer, 3, 2, 0, eight, &key));  // background
    // The start may be any pixel of the particle. From the ring's corner (4, 5) the whole ring is
    // found, as its rectangle shows.
    ASSERT_TRUE(orvScanParticleFromPoint(p.buffer, 4, 5, 0, eight, &key));
    EXPECT_EQ(1, orvGetParticleCount(p.buffer));
    RECT r{};
    ASSERT_TRUE(orvGetParticleBoundingRect(&key, &r));
    EXPECT_EQ((std::vector<LONG>{2, 3, 4, 5}), sides(r));
    Parameters large(0x401, 10);
    // The square has 4 pixels and the minimum is 10. The refused scan must leave key alone,
    // because the ring it names is used again further down.
    EXPECT_FALSE(orvScanParticleFromPoint(p.buffer, 0, 0, 0, large, &key));
    EXPECT_EQ(1, orvGetParticleCount(p.buffer));  // kept

    // Appending copies the particles under new keys; deleting respects locks.
    Scoped other{imgAlloc(7, 8, 1)};
    ASSERT_TRUE(orvAppendParticles(p.buffer, other, 1));
    // Appending adds to what is there and does not look for duplicates, so the same ring is now in
    // the buffer twice.
    ASSERT_TRUE(orvAppendParticles(p.buffer, other, 1));
    EXPECT_EQ(2, orvGetParticleCount(other));
    PARTICLEKEY copy{};
    // Both copies cover this pixel, and either will do for the checks that follow.
    ASSERT_TRUE(orvFindParticle(other, 2, 3, &copy));
    ASSERT_TRUE(orvLockParticleKey(&copy));
    EXPECT_FALSE(orvDeleteParticle(&copy, 0, other));
    ASSERT_TRUE(orvUnlockParticleKey(&copy));
    EXPECT_FALSE(orvDeleteParticle(&copy, 0, p.buffer));  // not its buffer
    EXPECT_TRUE(orvDeleteParticle(&copy, 0, other));
    // The key died with its particle, so a second deletion fails and the other copy stays.
    EXPECT_FALSE(orvDeleteParticle(&copy, 0, other));
    EXPECT_EQ(1, orvGetParticleCount(other));
    // A particle added by its key; with 0x15 one that overlaps is refused.
    PARTICLEKEY added{};
    ASSERT_TRUE(orvAddParticleByKey(other, &key, &added, 0x11));
    EXPECT_EQ(2, orvGetParticleCount(other));
    // The new key names the buffer the particle was added to, not the one it came from.
    EXPECT_EQ(other.number, added.buffer);
    EXPECT_FALSE(orvAddParticleByKey(other, &key, &added, 0x15));
    EXPECT_EQ(2, orvGetParticleCount(other));
    EXPECT_FALSE(orvAddParticleByKey(other, &key, &added, 0x20));
    Scoped smaller{imgAlloc(3, 3, 1)};
    // The ring reaches to (4, 5) and does not fit into 3 by 3 pixels. It is refused as a whole,
    // not cut to size.
    EXPECT_FALSE(orvAddParticleByKey(smaller, &key, &added, 0));
    EXPECT_FALSE(orvAppendParticles(p.buffer, smaller, 1));
    EXPECT_TRUE(orvReleaseLink(other));
    EXPECT_EQ(0, orvGetParticleCount(other));
    EXPECT_FALSE(orvAppendParticles(other, p.buffer, 1));
    // The call returns the setting it replaces. The second call checks the 0 and puts the 1 back,
    // so later tests find the setting unchanged.
    EXPECT_EQ(1, orvUseRangesInGetPartInfo(0));
    EXPECT_EQ(0, orvUseRangesInGetPartInfo(1));
}

}  // namespace

namespace {

TEST(KpxParticles, SeparatedByTheWatershedAsTheSeparatorRunsIt)
{
    // Two bright overlapping discs (brightest at their centres) on black:
    // one particle. Inverted, smoothed, shallow minima removed, flooded from
    // the minima: the line between the basins cuts the discs into two.
    const int w = 46, h = 31;
    std::vector<uint32_t> bright, mask;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The distance to the nearer centre. The centres are 15 apart and the radius is 10, so
            // the discs overlap, and the value falls from 250 at a centre to 100 at the rim, with
            // a saddle where the two meet.
            double d = std::min(std::hypot(x - 15, y - 15), std::hypot(x - 30, y - 15));
            bright.push_back(d <= 10 ? uint32_t(250 - 15 * d) : 0);
            mask.push_back(d <= 10 ? 255 : 0);
        }
    Scoped source{imgAlloc(1, 1, 1)};
    makeValues(source, w, h, bright);
    Scoped particles{imgAlloc(1, 1, 1)};
    makeValues(particles, w, h, mask);
    Parameters eight(0x401);
    ASSERT_EQ(1, orvDetect(particles, nullptr, eight, 0));

    Scoped lines{imgAlloc(w, h, 1)};
    HKPXIMG s = wi_CreateFromBMP(source);
    HKPXIMG o = wi_CreateFromBMP(lines);
    ASSERT_TRUE(wi_NOT(s));
    // A copy, because the flooding below runs on the inverted image itself; the smoothed one
    // serves only to find the markers.
    HKPXIMG smooth = wi_Duplicate(s);
    ASSERT_TRUE(wi_Binomial(smooth, 4, 4));
    HKPXIMG flattened = wi_Duplicate(smooth);
    ASSERT_TRUE(wi_CondErode(flattened, smooth, -13, KPX_NEIGHBOURS_EIGHT, 0, 0x7FFFFFFF, 0));
    HKPXBLOBS markers = wi_GetMin(flattened);
    ASSERT_NE(nullptr, markers);
    // One marker for each disc. Every further minimum would start a basin of its own and cut a
    // disc into more pieces.
    EXPECT_EQ(2, markers->count);
    ASSERT_TRUE(wi_WaterShed(s, nullptr, o, markers));
    HKPXIMG m = wi_CreateFromBMP(particles);
    ASSERT_TRUE(wi_Calc(m, o, 2));  // the discs less the lines
    // The image handles go through wi_Free, the markers through their own bobs_Free.
    for (HKPXIMG handle : {s, o, smooth, flattened, m})
        wi_Free(handle);
    bobs_Free(markers);

    // Parts that touched by a corner would still count as one here, so two particles also show
    // that the line has no diagonal gap.
    ASSERT_EQ(2, orvDetect(particles, nullptr, eight, 0));
    std::vector<int> sizes = areas(particles);
    // The middle between the centres is x = 22.5, between two pixel columns. A line of whole
    // pixels cannot halve the shape exactly, hence the tolerance of a tenth.
    EXPECT_NEAR(sizes[0], sizes[1], 0.1 * sizes[0]);
    orvReleaseLink(particles);
}

}  // namespace
