// The nearness map of a set of points.
#include "zylmath/distance_filter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace distance_filter_test {

// A map position with its expected value. The value may be negative, because the test raises it to
// 0 before comparing.
struct Pixel {
    int x, y;
    double value;
};

// The 7 is the map width, so this reads correctly only from filters set up 7 wide.
double at(const CMatDistanceFilterFine& filter, int x, int y)
{
    return filter.GetMap()[7 * y + x];
}

// A 7 × 5 map with the limit 3: limit - the distance from the nearest
// point, 0 from the limit on.
TEST(CMatDistanceFilterFine, LimitLessTheDistanceOfTheNearestPoint)
{
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> points;
        std::vector<Pixel> pixels;
    };
    const double r2 = std::sqrt(2.0), r8 = std::sqrt(8.0);
    // With two points the nearer one counts: (4, 2) is 2 from the first and 1 from the second,
    // giving 3 - 1 = 2. A point off the map still reaches in, and one at 1e300, whose squared
    // distance overflows, is accepted but leaves zeros.
    const Case cases[] = {
        {"one point",
         {{2, 2}},
         {{2, 2, 3}, {3, 2, 2}, {4, 2, 1}, {5, 2, 0}, {3, 3, 3 - r2}, {2, 4, 1}, {0, 0, 3 - r8}, {6, 0, 0}}},
        {"two points", {{2, 2}, {5, 2}}, {{2, 2, 3}, {3, 2, 2}, {4, 2, 2}, {5, 2, 3}, {6, 4, 3 - std::sqrt(5.0)}}},
        {"between pixels", {{2.5, 2}}, {{2, 2, 2.5}, {3, 2, 2.5}, {2, 0, 3 - std::hypot(0.5, 2.0)}}},
        {"off the map", {{-2, 2}}, {{0, 2, 1}, {1, 2, 0}, {0, 1, 3 - std::sqrt(5.0)}}},
        {"far off the map", {{1e300, -1e300}}, {{6, 0, 0}, {0, 4, 0}}},
        {"repeated", {{2, 2}, {2, 2}}, {{2, 2, 3}, {4, 2, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMatDistanceFilterFine filter;
        ASSERT_EQ(1, filter.InitFilter(7, 5, 3.0));
        for (const auto& [x, y] : c.points)
            ASSERT_EQ(1, filter.ApplyFilter(x, y));
        for (const Pixel& p : c.pixels)
            EXPECT_NEAR(std::fmax(0.0, p.value), at(filter, p.x, p.y), 1e-6) << p.x << "," << p.y;
        // The row table points into the map itself, so both views show the same values.
        for (int y = 0; y < 5; ++y)
            EXPECT_EQ(filter.GetMap() + 7 * y, filter.GetRows()[y]);
    }
}

TEST(CMatDistanceFilterFine, RefusedSizesLimitsAndPoints)
{
    struct Case {
        uint32_t width, height;
        double limit;
    };
    // Each case runs on a filter that was already set up: a refused InitFilter also drops the
    // earlier map, and ApplyFilter then fails.
    const Case cases[] = {{0, 5, 3}, {7, 0, 3}, {7, 5, 0}, {7, 5, -1}, {7, 5, INFINITY}, {7, 5, NAN}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " " << c.limit);
        CMatDistanceFilterFine filter;
        ASSERT_EQ(1, filter.InitFilter(7, 5, 3.0));
        EXPECT_EQ(0, filter.InitFilter(c.width, c.height, c.limit));
        EXPECT_EQ(nullptr, filter.GetMap());
        EXPECT_EQ(nullptr, filter.GetRows());
        EXPECT_EQ(0, filter.ApplyFilter(1, 1));
    }
    CMatDistanceFilterFine filter;
    ASSERT_EQ(1, filter.InitFilter(7, 5, 3.0));
    // A point that is not finite is refused without touching the map, which the loop over all 35
    // pixels confirms.
    EXPECT_EQ(0, filter.ApplyFilter(NAN, 1));
    EXPECT_EQ(0, filter.ApplyFilter(1, -INFINITY));
    for (int i = 0; i < 35; ++i)
        EXPECT_EQ(0.0f, filter.GetMap()[i]);
    // A new set-up starts from zeros again.
    ASSERT_EQ(1, filter.ApplyFilter(1, 1));
    ASSERT_EQ(1, filter.InitFilter(7, 5, 3.0));
    EXPECT_EQ(0.0, at(filter, 1, 1));
}

}  // namespace distance_filter_test
