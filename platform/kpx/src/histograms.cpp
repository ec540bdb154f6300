// Histograms of images and of sample arrays.
#include "buffer.h"
#include "kpx/arrays.h"
#include "little_endian.h"

#include <cstring>

// Counts how often each value occurs, in an image's area or in a plain array of samples. The image
// version clears the bins itself once its checks have passed, so a refused call leaves them
// untouched; the array version adds to what the table already holds, so several arrays can be
// summed in one table.
extern "C" DWORD bmpHisto(WORD reference, int bits, DWORD* bins)
{
    kpx::Area a;
    if (bins == nullptr || !kpx::area(reference, &a))
        return 0;
    const kpx::Buffer& b = *a.buffer;
    bool colour = b.type == KPX_TYPE_RGB;
    bool grey = !colour && b.type != KPX_TYPE_HSI;
    bool eightBit = bits == 8 && ((grey && b.bytesPerPixel == 1) || colour);
    bool sixteenBit = bits == 16 && grey && b.bytesPerPixel == 2;
    if (!eightBit && !sixteenBit)
        return 0;
    // The caller's array must have 65536 entries for 16 bits and 256 for 8.
    std::memset(bins, 0, (sixteenBit ? 65536 : 256) * sizeof(DWORD));
    size_t step = size_t(b.bytesPerPixel);
    for (int y = 0; y < a.height; ++y) {
        const uint8_t* p = a.row(y);
        for (int x = 0; x < a.width; ++x, p += step) {
            // A colour pixel counts once, under the truncated mean of its channels: 10, 20 and 31
            // go to bin 20.
            if (colour)
                ++bins[(unsigned(p[0]) + p[1] + p[2]) / 3];
            else if (sixteenBit)
                ++bins[unsigned(p[0]) | unsigned(p[1]) << 8];
            else
                ++bins[p[0]];
        }
    }
    return DWORD(size_t(a.width) * size_t(a.height));
}

extern "C" BOOL memHisto(const void* values, int size, int count, DWORD* table, int /*flags*/)
{
    if (values == nullptr || table == nullptr || count < 0 || (size != 1 && size != 2 && size != 4))
        return FALSE;
    const auto* p = static_cast<const uint8_t*>(values);
    for (int k = 0; k < count; ++k, p += size) {
        // The sample itself is the index, so the table needs an entry for the largest value
        // present.
        ++table[kpx::readLittle(p, size)];
    }
    return TRUE;
}
