// Blending against NumPy: the weighted mixture of two images of each pixel
// size, within 1 of the rounded value.
#include "image_fixtures.h"

#include <pixutil/blend.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Blends two generated 23 by 17 images at several weights and compares every value with a NumPy
// reference given the same bytes and weight. Both results are turned into plain numbers first, so
// one loop serves bytes, 16-bit words and colour channels alike.
class BlendReference : public pixtest::Buffers {};

// The bytes (or little-endian words) of an image as values.
std::vector<int64_t> valuesOf(const std::string& bytes, int pixelSize) {
    std::vector<int64_t> values;
    if (pixelSize == 2) {
        // Low byte first: the bytes 0x34, 0x12 give 0x1234, which is 4660. The cast to uint8_t
        // keeps a byte such as 200 from turning into -56 where char is signed.
        for (size_t i = 0; i + 1 < bytes.size(); i += 2)
            values.push_back(uint8_t(bytes[i]) | int64_t(uint8_t(bytes[i + 1])) << 8);
    } else {
        for (char c : bytes) values.push_back(uint8_t(c));
    }
    return values;
}

TEST_F(BlendReference, EachPixelSizeAndWeightWithinOneOfNumpy) {
    constexpr int kWidth = 23, kHeight = 17;
    const int kinds[] = {256, 256, 512};
    for (int pixelSize : {1, 2, 3}) {
        // One more than the largest pixel value, so the patterns below wrap instead of overflowing
        // a pixel.
        const DWORD top = pixelSize == 2 ? 65536 : 256;
        const WORD first = pixtest::makeImage(kWidth, kHeight, pixelSize, kinds[pixelSize - 1], [&](int x, int y) {
            return pixelSize == 3 ? DWORD(x * 11 % 256) | DWORD(y * 15 % 256) << 8 | DWORD((x * y) % 256) << 16
                                  : DWORD((x * 97 + y * 31) * 131) % top;
        });
        // In the colour pattern x is at most 22, so x * 7 is at most 154 and 255 minus it stays
        // within a byte.
        const WORD second = pixtest::makeImage(kWidth, kHeight, pixelSize, kinds[pixelSize - 1], [&](int x, int y) {
            return pixelSize == 3 ? DWORD(255 - x * 7 % 256) | DWORD(x * y % 256) << 8 | DWORD(y * 13 % 256) << 16
                                  : DWORD((x * 53 + y * 211) * 977) % top;
        });
        const std::string input = pixtest::bytesOf(first) + pixtest::bytesOf(second);
        for (DWORD weight : {0u, 17u, 50u, 83u, 100u}) {
            // Deliberately of another size, and for two of the three rounds of another pixel size,
            // so the blend has to reshape its destination before the value counts below can agree.
            const WORD destination = imgAlloc(4, 4, 1);
            ASSERT_NE(bmpxBlendImages(first, second, destination, weight), 0u) << pixelSize << " " << weight;
            const std::vector<int64_t> ours = valuesOf(pixtest::bytesOf(destination), pixelSize);
            const auto lines = pixtest::reference({"blend", std::to_string(kWidth), std::to_string(kHeight),
                                                   std::to_string(pixelSize), std::to_string(weight)},
                                                  input);
            ASSERT_EQ(lines.size(), 1u);
            // Checked before the loop, which indexes both lists by the same i. A colour image
            // gives 23 * 17 * 3 = 1173 values.
            ASSERT_EQ(ours.size(), lines[0].size()) << pixelSize;
            for (size_t i = 0; i < ours.size(); ++i)
                ASSERT_LE(std::llabs(ours[i] - lines[0][i]), 1) << "size " << pixelSize << ", weight " << weight
                                                                 << ", value " << i;
            imgFree(destination);
        }
    }
}

}  // namespace
