#pragma once
// Small image buffers for the tests, their bytes, and reference results
// from reference_images.py (NumPy and SciPy through Debian's Python).
#include <imgkit/imgkit.h>
#include <kpx/buffers.h>
#include <kpx/regions.h>
#include <orvtest/orvtest.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace pixtest {

// A 24-bit bitmap, pixel (x, y) = colour(x, y) as red | green << 8 |
// blue << 16, stored in `order`.
template <typename F>
KITBITMAP colourBitmap(int width, int height, F colour, int order = KIT_ORDER_BGR) {
    KITBITMAP bitmap{};
    EXPECT_EQ(kitCreateBitmap(&bitmap, KIT_MEMORY_CONVENTIONAL, width, height, 24, order, nullptr, KIT_TOP_LEFT),
              KIT_SUCCESS);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const DWORD c = colour(x, y);
            BYTE* p = bitmap.data + size_t(y) * bitmap.bytesPerLine + 3 * x;
            const BYTE red = BYTE(c), green = BYTE(c >> 8), blue = BYTE(c >> 16);
            p[0] = order == KIT_ORDER_BGR ? blue : red;
            p[1] = green;
            p[2] = order == KIT_ORDER_BGR ? red : blue;
        }
    return bitmap;
}

// A buffer of the size, pixel size and kind, each pixel f(x, y) in
// bmpReadPixel's form.
template <typename F>
WORD makeImage(int width, int height, int pixelSize, int kind, F f) {
    const WORD b = imgAlloc(width, height, pixelSize);
    EXPECT_NE(b, KPX_NO_BUFFER);
    if (kind != bmpGetType(b)) {
        EXPECT_NE(bmpSetType(b, kind), 0);
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) bmpWritePixel(b, x, y, DWORD(f(x, y)), 1);
    return b;
}

// The pixels of the reference's area, in bmpReadPixel's form, row by row.
inline std::vector<DWORD> pixelsOf(WORD reference) {
    RECT r{};
    std::vector<DWORD> out;
    if (!bmpGetROI(reference, &r)) return out;
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x) out.push_back(bmpReadPixel(kpxBufferOf(reference), x, y, 1));
    return out;
}

// The raw bytes of a whole image (rows top-down, the engine's byte order).
inline std::string bytesOf(WORD buffer) {
    WORD width = 0, height = 0;
    const int size = bmpGetDimension(buffer, &width, &height);
    std::string out(size_t(width) * height * size, '\0');
    for (int y = 0; y < height; ++y) bmpReadRow(buffer, 0, y, width, &out[size_t(y) * width * size], 0);
    return out;
}

// A region register set to the inclusive rectangle, as a selector to be
// or-ed into a buffer number; given back by the fixture.
inline WORD region(int left, int top, int right, int bottom) {
    const WORD selector = imroiAlloc(0, 0);
    EXPECT_NE(selector, 0);
    const RECT r{left, top, right, bottom};
    EXPECT_TRUE(bmpSetROI(selector, &r));
    return selector;
}

// The lines of numbers (integers unless asked otherwise) a Python helper
// of these tests (`helper` below pixutil/tests) prints for a mode.
template <typename Value = int64_t>
std::vector<std::vector<Value>> referenceOf(const std::string& helper, const std::vector<std::string>& arguments,
                                            const std::string& input) {
    std::vector<std::string> args{(orvtest::sourceDir() / "pixutil/tests" / helper).string()};
    args.insert(args.end(), arguments.begin(), arguments.end());
    const orvtest::ToolResult run = orvtest::runTool(orvtest::kPython, args, input);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::vector<Value>> lines;
    std::istringstream text(run.out);
    for (std::string line; std::getline(text, line);) {
        std::istringstream items(line);
        std::vector<Value> values;
        for (Value v = 0; items >> v;) values.push_back(v);
        lines.push_back(values);
    }
    return lines;
}

// The lines of integers reference_images.py prints for a mode.
inline std::vector<std::vector<int64_t>> reference(const std::vector<std::string>& arguments,
                                                   const std::string& input) {
    return referenceOf("reference_images.py", arguments, input);
}

// Every buffer and handed-out region register is given back after a test.
class Buffers : public ::testing::Test {
protected:
    void TearDown() override {
        for (WORD b = 1; b < 255; ++b) imgFree(b);
        for (int r = 16; r < 256; ++r) imroiFree(WORD(r << 8));
    }
};

}  // namespace pixtest
