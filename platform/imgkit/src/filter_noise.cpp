// Added noise, drawn from a hash of each value's position so that a bitmap
// always gets the same noise.
#include "filter_pixels.h"

namespace imgkit {
namespace {

// Multiplications wrap modulo 2⁶⁴, and the shifts carry high bits down into the low ones, so
// neighbouring positions give unlike results. Without the added constant, position 0 would come
// out as 0, since each later step leaves 0 unchanged.
uint64_t mixBits(uint64_t v)
{
    v += 0x9E3779B97F4A7C15ULL;
    v = (v ^ (v >> 30)) * 0xBF58476D1CE4E5B9ULL;
    v = (v ^ (v >> 27)) * 0x94D049BB133111EBULL;
    return v ^ (v >> 31);
}

}  // namespace
}  // namespace imgkit

using namespace imgkit;

extern "C" int kitAddNoiseBitmap(KITBITMAP* bitmap, int depth, int channel)
{
    if (int check = checkFilterBitmap(bitmap); check != KIT_SUCCESS)
        return check;
    if (depth < 0 || depth > 1000 || channel < KIT_NOISE_ALL || channel > KIT_NOISE_BLUE)
        return KIT_ERR_BAD_PARAMETER;
    Pixels pixels(bitmap);
    // The depth counts thousandths of the full range: 100 gives 25.5, rounded to 26, and 1000
    // gives 255.
    const int amplitude = int(std::floor(255.0 * depth / 1000.0 + 0.5));
    const size_t c = size_t(pixels.channels);
    // Which bytes of a pixel get noise.
    bool noisy[3] = {true, true, true};
    // An 8-bit bitmap has a single value per pixel, so there the channel is checked for range but
    // otherwise ignored.
    if (c == 3 && channel != KIT_NOISE_ALL) {
        const int offsets[3] = {pixels.redOffset(), 1, pixels.blueOffset()};
        noisy[0] = noisy[1] = noisy[2] = false;
        // Relies on the channel constants being 1, 2 and 3 for red, green and blue. In a pixel
        // stored blue first, red selects byte 2.
        noisy[offsets[channel - 1]] = true;
    }
    // No pixel reads another, so the bands can write straight into the bitmap without holding rows
    // back.
    forRowBands(pixels.height, [&](int, int from, int to) {
        for (int y = from; y < to; ++y) {
            uint8_t* row = pixels.row(y);
            for (int x = 0; x < pixels.width; ++x) {
                if (!pixels.inside(x, y))
                    continue;
                for (size_t k = 0; k < c; ++k) {
                    if (!noisy[k])
                        continue;
                    const size_t at = size_t(x) * c + k;
                    // The position is numbered over the whole image from the top, so neither the
                    // split into bands nor the stored row order changes the noise.
                    const uint64_t draw = mixBits(uint64_t(y) * pixels.rowValues() + at);
                    // The remainder lies in 0 to 2 × amplitude, and the subtraction centres it:
                    // amplitude 26 gives 53 possible values, −26 to 26. Amplitude 0 takes the
                    // remainder by 1 and so adds nothing.
                    const int noise = int(draw % uint64_t(2 * amplitude + 1)) - amplitude;
                    row[at] = uint8_t(std::clamp(row[at] + noise, 0, 255));
                }
            }
        }
    });
    return KIT_SUCCESS;
}
