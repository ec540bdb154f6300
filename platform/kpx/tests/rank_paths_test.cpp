// The rank filter's fast paths (the 3 × 3 median through sorted columns,
// the sorting network for other ranks, the one-byte histogram that follows
// its answer, results written straight into another image) against a
// brute-force reference on noisy images with repeated edges.
#include "filter_images.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using kpxtest::makeValues;
using kpxtest::readValues;
using kpxtest::Scoped;

// Element floor(f × (n - 1) + 0.5) of the sorted values of the pixels
// whose centres lie within `radius` of (x, y), edges repeated.
std::vector<uint32_t> reference(const std::vector<uint32_t>& v, int w, int h, double radius, double fraction,
                                uint32_t channelMask, int shift)
{
    std::vector<uint32_t> out(v.size());
    const int reach = int(radius);
    std::vector<uint32_t> near;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            near.clear();
            for (int dy = -reach; dy <= reach; ++dy)
                for (int dx = -reach; dx <= reach; ++dx)
                    if (dx * dx + dy * dy <= radius * radius) {
                        const int sx = std::clamp(x + dx, 0, w - 1), sy = std::clamp(y + dy, 0, h - 1);
                        near.push_back((v[size_t(sy) * size_t(w) + size_t(sx)] >> shift) & channelMask);
                    }
            std::sort(near.begin(), near.end());
            out[size_t(y) * size_t(w) + size_t(x)] = near[size_t(fraction * double(near.size() - 1) + 0.5)];
        }
    return out;
}

std::vector<uint32_t> noise(int count, uint32_t mask, uint32_t seed)
{
    std::vector<uint32_t> v(static_cast<size_t>(count));
    for (auto& x : v) {
        seed = seed * 1664525u + 1013904223u;
        x = (seed >> 8) & mask;
    }
    return v;
}

TEST(KpxRankPaths, GreyImagesAgainstTheReference)
{
    struct Case {
        int bytes;
        double radius;
        double fraction;
        bool inPlace;
    };
    const Case cases[] = {
        {1, 1.5, 0.5, false}, {1, 1.5, 0.5, true}, {1, 1.5, 0.3, false}, {2, 1.5, 0.5, false},
        {2, 1.5, 0.5, true},  {1, 3.5, 0.5, false}, {1, 3.5, 0.8, true}, {2, 3.5, 0.5, false},
    };
    const int w = 37, h = 23;
    for (const Case& c : cases) {
        const uint32_t mask = c.bytes == 1 ? 0xFFu : 0xFFFFu;
        // Runs of equal values as well as noise: the tracked answer must
        // walk both ways.
        std::vector<uint32_t> values = noise(w * h, mask, 7u + uint32_t(c.bytes));
        for (int i = 0; i < w * h; i += 5)
            values[size_t(i)] = values[size_t(i) / 2];
        Scoped src{imgAlloc(1, 1, 1)};
        makeValues(src, w, h, values, c.bytes);
        Scoped dst{imgAlloc(1, 1, 1)};
        const WORD target = c.inPlace ? WORD(src) : WORD(dst);
        ASSERT_TRUE(fltRank(src, target, c.radius, c.fraction, 1, 0, KPX_NO_BUFFER));
        EXPECT_EQ(readValues(target), reference(values, w, h, c.radius, c.fraction, mask, 0))
            << c.bytes << " bytes, radius " << c.radius << ", fraction " << c.fraction << (c.inPlace ? ", in place" : "");
    }
}

TEST(KpxRankPaths, ColourChannelsIntoAnotherImage)
{
    const int w = 19, h = 11;
    const std::vector<uint32_t> values = noise(w * h, 0xFFFFFF, 3);
    for (double radius : {1.5, 3.5}) {
        Scoped rgb{imgAlloc(1, 1, 1)};
        ASSERT_TRUE(bmpCreate(rgb, w, h, 24, KPX_TYPE_RGB));
        for (int i = 0; i < w * h; ++i)
            bmpWritePixel(rgb, i % w, i / w, values[size_t(i)], 1);
        Scoped out{imgAlloc(1, 1, 1)};
        ASSERT_TRUE(fltRank(rgb, out, radius, 0.5, 1, 0, KPX_NO_BUFFER));
        std::vector<uint32_t> expected(values.size(), 0);
        for (int shift : {0, 8, 16}) {
            const std::vector<uint32_t> channel = reference(values, w, h, radius, 0.5, 0xFF, shift);
            for (size_t i = 0; i < expected.size(); ++i)
                expected[i] |= channel[i] << shift;
        }
        std::vector<uint32_t> got = readValues(out);
        for (auto& v : got)
            v &= 0xFFFFFF;
        EXPECT_EQ(got, expected) << "radius " << radius;
        EXPECT_EQ(readValues(rgb), values) << "the source stays";
    }
}

}  // namespace
