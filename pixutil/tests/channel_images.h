#pragma once
// Image buffers of known pixels for the channel, filter and dispatch tests,
// and numpy's view of them.
#include <imgkit/imgkit.h>
#include <kpx/buffers.h>
#include <orvtest/orvtest.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace channel_images {

// Pixels top-down, `channels` bytes each (R, G, B for colour).
struct Pixels {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<uint8_t> bytes;
    uint8_t at(int x, int y, int c = 0) const { return bytes[(size_t(y) * width + x) * channels + c]; }
};

// Random pixels (a fixed seed per call site's `seed`) over the full range.
inline Pixels randomPixels(int width, int height, int channels, uint32_t seed)
{
    Pixels p{width, height, channels, std::vector<uint8_t>(size_t(width) * height * channels)};
    for (auto& b : p.bytes) {
        seed = seed * 1664525u + 1013904223u;
        b = uint8_t(seed >> 24);
    }
    return p;
}

// A buffer holding the pixels: one byte a pixel (mono) or RGB.
inline WORD makeBuffer(const Pixels& p)
{
    const WORD b = imgAlloc(p.width, p.height, p.channels);
    EXPECT_NE(b, 0xFFFF);
    for (int y = 0; y < p.height; ++y)
        bmpWriteRow(b, 0, y, p.width, p.bytes.data() + size_t(y) * p.width * p.channels, 1);
    return b;
}

inline Pixels readBuffer(WORD buffer)
{
    WORD w = 0, h = 0;
    const int size = bmpGetDimension(buffer, &w, &h);
    Pixels p{w, h, size, std::vector<uint8_t>(size_t(w) * h * size)};
    for (int y = 0; y < h; ++y) bmpReadRow(buffer, 0, y, w, p.bytes.data() + size_t(y) * w * size, 1);
    return p;
}

// A top-down kit bitmap of the pixels: 8-bit grey or 24-bit R, G, B.
inline KITBITMAP makeBitmap(const Pixels& p)
{
    KITBITMAP b{};
    const bool grey = p.channels == 1;
    EXPECT_EQ(kitCreateBitmap(&b, KIT_MEMORY_CONVENTIONAL, p.width, p.height, grey ? 0 : 24,
                              grey ? KIT_ORDER_GRAY : KIT_ORDER_RGB, nullptr, KIT_TOP_LEFT),
              KIT_SUCCESS);
    for (int y = 0; y < p.height; ++y)
        kitPutBitmapRow(&b, p.bytes.data() + size_t(y) * p.width * p.channels, y, p.width * p.channels);
    return b;
}

// The pixels of a top-down bitmap made by makeBitmap.
inline Pixels readBitmap(const KITBITMAP& b)
{
    const int channels = b.bitsPerPixel / 8;
    Pixels p{b.width, b.height, channels, std::vector<uint8_t>(size_t(b.width) * b.height * channels)};
    for (int y = 0; y < b.height; ++y)
        kitGetBitmapRow(&b, p.bytes.data() + size_t(y) * b.width * channels, y, b.width * channels);
    return p;
}

// Runs a Python script with numpy as `np` imported and the array `a` (height
// × width × channels, uint8) of the pixels; the script leaves its answer, an
// array of bytes, in `out`, which comes back.
inline std::vector<uint8_t> numpy(const Pixels& p, const std::string& script)
{
    const auto input = orvtest::tempDir() / "in.bin";
    const auto output = orvtest::tempDir() / "out.bin";
    orvtest::writeFile(input, std::string(p.bytes.begin(), p.bytes.end()));
    const std::string program = "import sys, numpy as np\n"
                                "a = np.fromfile(sys.argv[1], dtype=np.uint8).reshape((" +
                                std::to_string(p.height) + ", " + std::to_string(p.width) + ", " +
                                std::to_string(p.channels) + "))\n" + script +
                                "\nnp.ascontiguousarray(out, dtype=np.uint8).tofile(sys.argv[2])\n";
    const auto r = orvtest::runTool(orvtest::kPython, {"-c", program, input.string(), output.string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string bytes = orvtest::readFile(output);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace channel_images
