// Line networks as the separation line editor uses them: detection of
// blobs and segments from a line image, their line lists, nearest-item
// queries in scaled units, added straight segments and the pixel lists that
// draw items thin and thickened.
#include "filter_images.h"
#include "kpx/morphology.h"
#include "kpx/networks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using kpxtest::makeValues;
using kpxtest::Scoped;

// A network detected from a drawing, destroyed at the end of a scope.
struct DetectedNetwork {
    Scoped buffer{imgAlloc(1, 1, 1)};
    HKPXNET network = nullptr;
    explicit DetectedNetwork(const std::vector<std::string>& rows, double scaleX = 1.0)
    {
        makeValues(buffer, int(rows[0].size()), int(rows.size()), kpxtest::picture(rows, 255));
        kpxSetProperty(buffer, KPX_PROPERTY_SCALE_X, KPX_PROP_DOUBLE, &scaleX, sizeof scaleX);
        HKPXIMG image = wi_CreateFromBMP(buffer);
        network = net_Detect(image);
        wi_Free(image);
    }
    ~DetectedNetwork() { net_Destroy(network); }
    const KPXBLOB& blob(int i) const { return network->blobs->blobs[i]; }
    const KPXLINE& line(int i) const { return network->lines[i]; }
};

const std::vector<std::string> kCross = {
    "...#...",  //
    "...#...",  //
    "...#...",  //
    "#######",  //
    "...#...",  //
    "...#...",  //
    "...#...",
};

TEST(KpxNetworks, CrossBecomesFiveBlobsAndFourSegments)
{
    DetectedNetwork n(kCross);
    ASSERT_NE(nullptr, n.network);
    ASSERT_EQ(5, n.network->blobs->count);
    ASSERT_EQ(4, n.network->lineCount);
    // Blobs in raster order: the four ends and the junction.
    const POINT positions[] = {{3, 0}, {0, 3}, {3, 3}, {6, 3}, {3, 6}};
    for (int b = 0; b < 5; ++b) {
        EXPECT_EQ(positions[b].x, n.blob(b).position.x) << b;
        EXPECT_EQ(positions[b].y, n.blob(b).position.y) << b;
        EXPECT_EQ(b == 2 ? 4 : 1, n.blob(b).lineCount) << b;
    }
    // Segments in raster order of their first pixel: north, west, east,
    // south arms of two pixels, each from its end (or the junction, for
    // the arms after it) to the other.
    struct Ends {
        int first, second;
    };
    const Ends ends[] = {{0, 2}, {1, 2}, {2, 3}, {2, 4}};
    for (int l = 0; l < 4; ++l) {
        EXPECT_EQ(2, n.line(l).pixelCount) << l;
        EXPECT_EQ(ends[l].first, n.line(l).first) << l;
        EXPECT_EQ(ends[l].second, n.line(l).second) << l;
    }
    // The junction's list: every arm, with bit 31 where the junction is the
    // segment's second blob (the other is its first).
    std::vector<DWORD> junction(n.blob(2).lines, n.blob(2).lines + 4);
    EXPECT_EQ((std::vector<DWORD>{0 | KPX_LINE_OTHER_IS_FIRST, 1 | KPX_LINE_OTHER_IS_FIRST, 2, 3}), junction);
    EXPECT_FALSE(bobs_Free(n.network->blobs));  // the network's own
}

struct NetworkDetectionCase {
    const char* name;
    std::vector<std::string> rows;
    int blobs;
    int lines;
};

TEST(KpxNetworks, DetectionTable)
{
    const NetworkDetectionCase cases[] = {
        {"empty", {"....", "...."}, 0, 0},
        {"isolated pixel", {"....", ".#..", "...."}, 1, 0},
        {"straight line", {"......", ".####.", "......"}, 2, 1},
        // A four-connected staircase, as the watershed draws its lines.
        {"staircase", {"##...", ".##..", "..##.", "...##"}, 2, 1},
        // An eight-connected diagonal joins across empty corners.
        {"diagonal", {"#....", ".#...", "..#..", "...#.", "....#"}, 2, 1},
        // A closed ring has no blob.
        {"ring", {".....", ".###.", ".#.#.", ".###.", "....."}, 0, 1},
        // A T: the arms meet at one junction, and do not join each other
        // diagonally round it.
        {"tee", {"#####", "..#..", "..#..", "..#.."}, 4, 3},
    };
    for (const auto& c : cases) {
        DetectedNetwork n(c.rows);
        ASSERT_NE(nullptr, n.network) << c.name;
        EXPECT_EQ(c.blobs, n.network->blobs->count) << c.name;
        EXPECT_EQ(c.lines, n.network->lineCount) << c.name;
        // Every line pixel belongs to exactly one item.
        std::vector<int> owners(c.rows.size() * c.rows[0].size(), 0);
        auto mark = [&](const POINT* p, int count) {
            for (int i = 0; i < count; ++i)
                ++owners[size_t(p[i].y) * c.rows[0].size() + size_t(p[i].x)];
        };
        for (int b = 0; b < n.network->blobs->count; ++b)
            mark(n.blob(b).pixels, n.blob(b).pixelCount);
        for (int l = 0; l < n.network->lineCount; ++l)
            mark(n.line(l).pixels, n.line(l).pixelCount);
        std::vector<uint32_t> lines = kpxtest::picture(c.rows, 255);
        for (size_t i = 0; i < owners.size(); ++i)
            EXPECT_EQ(lines[i] != 0 ? 1 : 0, owners[i]) << c.name << " pixel " << i;
    }
    EXPECT_EQ(nullptr, net_Detect(nullptr));
    EXPECT_FALSE(net_Destroy(nullptr));
}

TEST(KpxNetworks, QueriesInScaledUnits)
{
    DetectedNetwork n(kCross);
    double d = 0;
    // (5, 0): the north arm's (3, 1) lies √5 away, the east arm 3.
    EXPECT_EQ(0, lns_NearestLine(n.network, 5, 0, KPX_LNS_NEAREST, 0, &d));
    EXPECT_DOUBLE_EQ(std::sqrt(5.0), d);
    EXPECT_EQ(-1, lns_NearestLine(n.network, 5, 0, KPX_LNS_NEAREST, 0x10, &d));  // none active
    n.network->lines[2].flags = 0x10;
    EXPECT_EQ(2, lns_NearestLine(n.network, 5, 0, KPX_LNS_NEAREST, 0x10, &d));
    EXPECT_DOUBLE_EQ(3.0, d);
    EXPECT_EQ(-1, lns_NearestLine(n.network, 5, 0, KPX_LNS_CATCH, 0, &d));
    // Every arm has a pixel at distance 1 from the junction.
    int caught[8] = {};
    EXPECT_EQ(4, lns_CatchLines(n.network, 3, 3, 1.0, KPX_LNS_CATCH, 0, caught, 8));
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), std::vector<int>(caught, caught + 4));
    EXPECT_EQ(4, lns_CatchLines(n.network, 3, 3, 1.0, KPX_LNS_CATCH, 0, nullptr, 0));  // the count alone
    EXPECT_EQ(1, lns_CatchLines(n.network, 3, 3, 1.0, KPX_LNS_CATCH, 0x10, caught, 8));
    EXPECT_EQ(0, lns_CatchLines(n.network, 3, 3, 0.5, KPX_LNS_CATCH, 0, caught, 8));

    // Scale 2 in x: the east end (6, 3) sits at (12, 3).
    DetectedNetwork wide(kCross, 2.0);
    EXPECT_EQ(3, bobs_NearestBob(wide.network->blobs, 11.0, 3.0, 0, &d));
    EXPECT_DOUBLE_EQ(1.0, d);
    EXPECT_EQ(2, lns_NearestLine(wide.network, 11.0, 3.0, KPX_LNS_NEAREST, 0, &d));  // (5, 3) at (10, 3)
    EXPECT_DOUBLE_EQ(1.0, d);
}

TEST(KpxNetworks, AddedStraightSegments)
{
    DetectedNetwork n(kCross);
    // From the north end (3, 0) to the east end (6, 3): a four-connected
    // staircase of 7 points without its two ends.
    int added = lns_AddStraightLine(n.network, 0, 3, POINT{}, POINT{});
    ASSERT_EQ(4, added);
    ASSERT_EQ(5, n.network->lineCount);
    const KPXLINE& line = n.line(4);
    EXPECT_EQ(5, line.pixelCount);
    for (int i = 0; i + 1 < line.pixelCount; ++i)
        for (int j = i + 1; j < line.pixelCount; ++j)
            EXPECT_FALSE(line.pixels[i].x == line.pixels[j].x && line.pixels[i].y == line.pixels[j].y);
    EXPECT_EQ(0, line.first);
    EXPECT_EQ(3, line.second);
    EXPECT_EQ(2, n.blob(0).lineCount);
    EXPECT_EQ(DWORD(4) | KPX_LINE_OTHER_IS_FIRST, n.blob(3).lines[1]);
    // A free start at a point.
    EXPECT_EQ(5, lns_AddStraightLine(n.network, -1, 4, POINT{0, 6}, POINT{}));
    EXPECT_EQ(3, n.line(5).pixelCount);  // (0, 6) .. (2, 6)
    EXPECT_EQ(-1, lns_AddStraightLine(n.network, -1, 4, POINT{7, 6}, POINT{}));  // outside
    EXPECT_EQ(-1, lns_AddStraightLine(n.network, 9, 4, POINT{}, POINT{}));
    // Only the newest segment can go, and none that was detected.
    EXPECT_FALSE(lin_Delete(n.network, 4));
    EXPECT_TRUE(lin_Delete(n.network, 5));
    EXPECT_TRUE(lin_Delete(n.network, 4));
    EXPECT_FALSE(lin_Delete(n.network, 3));
    EXPECT_EQ(1, n.blob(0).lineCount);
    EXPECT_EQ(1, n.blob(3).lineCount);
}

TEST(KpxNetworks, MiniVectorsAndTheirRings)
{
    DetectedNetwork n(kCross);
    HKPXMVEC arm = lin_GetMiniVec(n.network, 0);  // (3, 1), (3, 2)
    ASSERT_NE(nullptr, arm);
    EXPECT_EQ(2, arm->count);
    HKPXMVEC inner = mvec_InnerPoints(n.network, arm);
    HKPXMVEC outer = mvec_OuterPoints(n.network, arm);
    ASSERT_NE(nullptr, inner);
    ASSERT_NE(nullptr, outer);
    EXPECT_EQ(6, inner->count);
    EXPECT_EQ(9, outer->count);
    // The rings of a corner pixel stay inside the image.
    HKPXMVEC end = bobs_GetMiniVec(n.network, 1);  // (0, 3)
    ASSERT_NE(nullptr, end);
    HKPXMVEC endInner = mvec_InnerPoints(n.network, end);
    EXPECT_EQ(3, endInner->count);
    for (HKPXMVEC v : {arm, inner, outer, end, endInner})
        EXPECT_TRUE(mvec_Free(v));
    EXPECT_EQ(nullptr, lin_GetMiniVec(n.network, 4));
    EXPECT_EQ(nullptr, bobs_GetMiniVec(n.network, -1));
}

TEST(KpxNetworks, WatershedLinesMakeANetwork)
{
    // Three basins around x = 2, 9 and 16 in a 19 × 9 image: the watershed
    // draws two lines from the top edge to the bottom edge.
    const int w = 19, h = 9;
    std::vector<uint32_t> values;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int dLeft = std::abs(x - 2), dMid = std::abs(x - 9), dRight = std::abs(x - 16);
            values.push_back(uint32_t(10 * std::min({dLeft, dMid, dRight})));
        }
    Scoped a{imgAlloc(1, 1, 1)};
    makeValues(a, w, h, values);
    Scoped lines{imgAlloc(w, h, 1)};
    HKPXIMG wa = wi_CreateFromBMP(a);
    HKPXIMG wl = wi_CreateFromBMP(lines);
    HKPXBLOBS minima = wi_GetMin(wa);
    ASSERT_NE(nullptr, minima);
    ASSERT_TRUE(wi_WaterShed(wa, nullptr, wl, minima));
    HKPXNET network = net_Detect(wl);
    ASSERT_NE(nullptr, network);
    EXPECT_EQ(2, network->lineCount);
    EXPECT_EQ(4, network->blobs->count);
    net_Destroy(network);
    bobs_Free(minima);
    wi_Free(wa);
    wi_Free(wl);
}

}  // namespace
