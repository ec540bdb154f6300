// The integer sums of the pattern search against plain loops: products of
// pattern and window (one and four at a time), window sums and the sums
// along a line, for widths with and without a remainder of the vector width
// and for patterns tall enough to empty the vector accumulators on the way;
// on the processor's AVX2 where it has it, and on the loops other
// processors run.
#include <gtest/gtest.h>

#include <cstdint>

#include "pattern_search_products.h"

namespace pattern_search_sums_test {

pixutil::WidePixels pixelsOf(int width, int height, uint32_t seed)
{
    pixutil::WidePixels p;
    p.width = width;
    p.height = height;
    for (int i = 0; i < width * height; ++i) {
        seed = seed * 1664525u + 1013904223u;
        p.values.push_back(int16_t(seed >> 24));
    }
    return p;
}

class PatternSearchSums : public testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        if (pixutil::useAvx2Sums(GetParam()) != GetParam())
            GTEST_SKIP() << "the processor has no AVX2";
    }
    void TearDown() override { pixutil::useAvx2Sums(true); }
};

TEST_P(PatternSearchSums, ProductsAndWindowSumsEqualPlainLoops)
{
    struct Shape {
        int width, height;
    };
    for (const Shape& shape : {Shape{1, 1}, Shape{5, 3}, Shape{16, 2}, Shape{33, 7}, Shape{64, 64}, Shape{47, 9000}}) {
        SCOPED_TRACE(std::to_string(shape.width) + " x " + std::to_string(shape.height));
        const pixutil::WidePixels pattern = pixelsOf(shape.width, shape.height, 5);
        const pixutil::WidePixels image = pixelsOf(shape.width + 3, shape.height + 3, 9);
        int64_t alongRow[4], alongColumn[4];
        pixutil::fourWindowProducts(pattern, image, 0, 1, 1, 0, alongRow);
        pixutil::fourWindowProducts(pattern, image, 2, 0, 0, 1, alongColumn);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(alongRow[k], pixutil::windowProducts(pattern, image, k, 1));
            EXPECT_EQ(alongColumn[k], pixutil::windowProducts(pattern, image, 2, k));
        }
        for (int y = 0; y <= 2; ++y) {
            pixutil::LineSums line;
            line.Prepare(image, true, y, 0, 3, shape.width, shape.height);
            for (int x = 0; x <= 3; ++x) {
                int64_t products = 0;
                uint64_t sum = 0, squares = 0;
                for (int j = 0; j < shape.height; ++j)
                    for (int i = 0; i < shape.width; ++i) {
                        const int64_t v = image.row(y + j)[x + i];
                        products += v * pattern.row(j)[i];
                        sum += uint64_t(v);
                        squares += uint64_t(v * v);
                    }
                EXPECT_EQ(pixutil::windowProducts(pattern, image, x, y), products);
                uint64_t s = 0, q = 0;
                pixutil::windowSums(image, x, y, shape.width, shape.height, &s, &q);
                EXPECT_EQ(s, sum);
                EXPECT_EQ(q, squares);
                line.At(x, &s, &q);
                EXPECT_EQ(s, sum);
                EXPECT_EQ(q, squares);
                pixutil::LineSums column;
                column.Prepare(image, false, x, 0, 2, shape.width, shape.height);
                column.At(y, &s, &q);
                EXPECT_EQ(s, sum);
                EXPECT_EQ(q, squares);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kernels, PatternSearchSums, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& kernel) { return kernel.param ? "Avx2" : "Plain"; });

}  // namespace pattern_search_sums_test
