/*
 * Builds seeded test bitmaps, flattens them into plain value arrays, and runs numpy and scipy
 * scripts on those arrays so that a filter's result can be compared value by value. valuesOf drops
 * row padding and turns bottom-up storage round, so pythonValues gets a dense height × width ×
 * channels block and countDifferences can turn a flat index back into a pixel. Channels are not
 * reordered: both sides see a pixel's bytes in storage order.
 */
#include "filters_support.h"

#include <orvtest/orvtest.h>

#include <gtest/gtest.h>

#include <random>

namespace kittest {

const char* formName(Form form)
{
    switch (form) {
    case Form::Rgb: return "24-bit RGB";
    case Form::Bgr: return "24-bit BGR";
    case Form::BgrBottomUp: return "24-bit BGR bottom-up";
    case Form::Gray: return "8-bit grey";
    case Form::Palette: return "8-bit palette";
    }
    return "";
}

KITBITMAP makeFilterBitmap(Form form, int width, int height, unsigned seed)
{
    const bool colour = form == Form::Rgb || form == Form::Bgr || form == Form::BgrBottomUp;
    const int order = form == Form::Rgb ? KIT_ORDER_RGB : form == Form::Gray ? KIT_ORDER_GRAY : KIT_ORDER_BGR;
    std::mt19937 random(seed);
    std::vector<RGBQUAD> palette(256);
    // The palette is drawn for every form, used or not, so a seed's noise starts at the same
    // generator state whatever the form.
    for (RGBQUAD& entry : palette)
        entry = RGBQUAD{uint8_t(random()), uint8_t(random()), uint8_t(random()), 0};
    KITBITMAP b{};
    EXPECT_EQ(KIT_SUCCESS,
              kitCreateBitmap(&b, KIT_MEMORY_CONVENTIONAL, width, height, colour ? 24 : 8, order,
                              form == Form::Palette ? palette.data() : nullptr,
                              form == Form::BgrBottomUp ? KIT_BOTTOM_LEFT : KIT_TOP_LEFT));
    std::uniform_int_distribution<int> noise(-40, 40);
    const int channels = colour ? 3 : 1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c) {
                // Each channel is its own ramp, wrapped at 256. With x 60, y 20, channel 0 the
                // base is 180 + 100 = 280, wrapped to 24; noise of -40 would give -16, which the
                // clamp makes 0.
                const int base = (x * (3 + c) + y * (5 - c)) % 256;
                b.data[size_t(y) * size_t(b.bytesPerLine) + size_t(x * channels + c)] =
                    uint8_t(std::clamp(base + noise(random), 0, 255));
            }
    return b;
}

int channelsOf(const KITBITMAP& bitmap)
{
    // Holds for pixels of whole bytes only; 1 and 4 bits would give 0.
    return bitmap.bitsPerPixel / 8;
}

std::vector<uint8_t> valuesOf(const KITBITMAP& bitmap)
{
    const size_t rowValues = size_t(bitmap.width) * size_t(channelsOf(bitmap));
    std::vector<uint8_t> values;
    for (int y = 0; y < bitmap.height; ++y) {
        const int stored = bitmap.viewPerspective == KIT_BOTTOM_LEFT ? bitmap.height - 1 - y : y;
        const uint8_t* row = bitmap.data + size_t(stored) * size_t(bitmap.bytesPerLine);
        values.insert(values.end(), row, row + rowValues);
    }
    return values;
}

std::vector<uint8_t> pythonValues(const std::vector<uint8_t>& values, int width, int height, int channels,
                                  const std::string& script)
{
    auto in = orvtest::tempDir() / "values.bin";
    orvtest::writeFile(in, std::string(values.begin(), values.end()));
    // Height goes before width because numpy's first axis is the rows. The final cast to uint8
    // wraps, so a script must bring `out` into 0..255 itself.
    orvtest::ToolResult r = orvtest::runTool(
        orvtest::kPython,
        {"-c",
         "import sys\nimport numpy as np\nfrom scipy import ndimage\n"
         "a = np.fromfile(sys.argv[1], np.uint8).reshape(int(sys.argv[2]), int(sys.argv[3]), "
         "int(sys.argv[4])).astype(np.int64)\n" +
             script +
             "\nsys.stdout.buffer.write(np.asarray(out).astype(np.uint8).tobytes())\n",
         in.string(), std::to_string(height), std::to_string(width), std::to_string(channels)});
    EXPECT_EQ(0, r.exitCode) << r.err;
    return std::vector<uint8_t>(r.out.begin(), r.out.end());
}

int countDifferences(const std::vector<uint8_t>& ours, const std::vector<uint8_t>& theirs, int tolerance,
                     int channels, int width)
{
    EXPECT_EQ(ours.size(), theirs.size());
    int differing = 0;
    // Stops at the shorter array, so a size mismatch fails above without reading past an end.
    // Differences after the fifth are counted but not printed.
    for (size_t i = 0; i < std::min(ours.size(), theirs.size()); ++i)
        if (std::abs(int(ours[i]) - int(theirs[i])) > tolerance && ++differing <= 5) {
            const size_t pixel = i / size_t(channels);
            ADD_FAILURE() << "x " << pixel % size_t(width) << ", y " << pixel / size_t(width) << ", channel "
                          << i % size_t(channels) << ": ours " << int(ours[i]) << ", Python " << int(theirs[i]);
        }
    return differing;
}

}  // namespace kittest
