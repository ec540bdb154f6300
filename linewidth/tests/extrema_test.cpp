#include "pfw/pfw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The map as text: '+' maximum, '-' minimum, '.' other.
std::string mapOf(const std::vector<double>& v)
{
    std::vector<uint8_t> map(v.size(), 1);
    EXPECT_EQ(1, pfwFindMinMaxValues(v.data(), map.data(), uint32_t(v.size())));
    std::string s;
    for (uint8_t m : map)
        s += m == 255 ? '+' : m == 0 ? '-' : m == 127 ? '.' : '?';
    return s;
}

TEST(PfwExtrema, MapCases)
{
    struct Case {
        std::vector<double> values;
        const char* map;
    };
    const Case cases[] = {
        {{5, 5, 5, 5}, "...."},
        {{1, 2, 2, 2, 1}, "..+.."},
        {{1, 2, 3, 4, 5}, "....."},
        {{1, 3, 1, 3, 1}, ".+-+."},
        {{3, 3, 1, 1, 1, 1, 4, 2}, "...-..+."},  // flat bottom marked at its middle
        {{2, 2, 2, 5, 5, 1}, "...+.."},          // plateau 3..4: middle rounded down
        {{1, 2, 2}, "..."},                      // the last sample is never marked
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.map, mapOf(c.values));
}

TEST(PfwExtrema, ZeroLine)
{
    std::vector<double> flat(10, 0.0);
    EXPECT_EQ(1, pfwIsZeroLine(flat.data(), 10));
    flat[4] = 1e-20;
    EXPECT_EQ(0, pfwIsZeroLine(flat.data(), 10));
}

}  // namespace
