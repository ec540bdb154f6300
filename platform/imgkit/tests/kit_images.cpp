/*
 * Builds bitmaps whose pixel values follow fixed formulas, and turns a bitmap back into plain R,
 * G, B bytes so that tests can compare pictures rather than storage. A test makes a source bitmap,
 * passes it through the kit, and compares what comes back with rgbOf of the source, by equality or
 * by psnr. The makers return a KITBITMAP by value, and its pixels stay allocated until the caller
 * frees them, usually through BitmapOwner.
 */
#include "kit_images.h"

#include <cmath>
#include <limits>

namespace kittest {

KITBITMAP makeBitmap(Kind kind, int width, int height, int cell)
{
    KITBITMAP bitmap{};
    int bits = kind == Kind::Binary ? 1 : kind == Kind::Color ? 24 : 8;
    std::vector<RGBQUAD> palette(256);
    for (int i = 0; i < 256; ++i) {
        if (kind == Kind::Palette)
            palette[size_t(i)] = RGBQUAD{BYTE(i * 7), BYTE(255 - i), BYTE((i * 53) & 255), 0};
        else
            palette[size_t(i)] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
    }
    // The grey ramp above would make entry 1 almost black (1, 1, 1), so 1-bit images replace it
    // with white.
    if (kind == Kind::Binary)
        palette[1] = RGBQUAD{255, 255, 255, 0};
    kitCreateBitmap(&bitmap, KIT_MEMORY_CONVENTIONAL, width, height, bits,
                    kind == Kind::Gray ? KIT_ORDER_GRAY : KIT_ORDER_BGR, palette.data(), KIT_TOP_LEFT);
    for (int py = 0; py < height; ++py) {
        BYTE* row = bitmap.data + size_t(py) * size_t(bitmap.bytesPerLine);
        // Integer division gives all pixels of a cell the same pattern step: with cell 8, columns
        // 0 to 7 give x = 0 and column 8 gives x = 1. cell must be at least 1.
        int y = py / cell;
        for (int px = 0; px < width; ++px) {
            int x = px / cell;
            switch (kind) {
            case Kind::Binary:
                // The x == 0 term inverts the first column, which makes a mirrored or shifted row
                // visible. In row 0, pixel 0 is set, 1 and 2 are clear, and 3 to 5 are set. Bits
                // are only ever set here, so the pattern relies on new pixels starting at zero.
                if (((x / 3) + (y / 2) + (x == 0 ? 1 : 0)) % 2)
                    row[px / 8] |= BYTE(0x80 >> (px % 8));
                break;
            case Kind::Gray: row[px] = BYTE((x * 5 + y * 3) & 255); break;
            case Kind::Palette: row[px] = BYTE((x * 11 + y * 7) & 255); break;
            case Kind::Color:
                row[3 * px] = BYTE(x * 4 + y);          // blue
                row[3 * px + 1] = BYTE(y * 5);          // green
                row[3 * px + 2] = BYTE(255 - x * 3);    // red
                break;
            }
        }
    }
    bitmap.xResolution = bitmap.yResolution = 150;
    return bitmap;
}

KITBITMAP makeFourBitBitmap(int width, int height)
{
    KITBITMAP b{};
    RGBQUAD palette[16];
    for (int i = 0; i < 16; ++i)
        palette[i] = RGBQUAD{BYTE(i * 17), BYTE(255 - i * 13), BYTE(i * 5), 0};
    kitCreateBitmap(&b, KIT_MEMORY_CONVENTIONAL, width, height, 4, KIT_ORDER_BGR, palette, KIT_BOTTOM_LEFT);
    // y counts stored rows, so y = 0 is the bottom row as shown. Even columns fill the high half
    // of a byte: at x = 1, y = 1 the value 4 goes into the low half of byte 0.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.data[size_t(y) * size_t(b.bytesPerLine) + size_t(x / 2)] |= BYTE(((x + 3 * y) % 16) << (x % 2 ? 0 : 4));
    return b;
}

std::vector<uint8_t> rgbOf(const KITBITMAP& bitmap)
{
    std::vector<uint8_t> out;
    out.reserve(size_t(bitmap.width) * size_t(bitmap.height) * 3);
    for (int y = 0; y < bitmap.height; ++y) {
        // In a bottom-up bitmap of height 6, shown row 0 is stored row 5.
        int stored = bitmap.viewPerspective == KIT_BOTTOM_LEFT ? bitmap.height - 1 - y : y;
        const BYTE* row = bitmap.data + size_t(stored) * size_t(bitmap.bytesPerLine);
        for (int x = 0; x < bitmap.width; ++x) {
            if (bitmap.bitsPerPixel == 24) {
                bool bgr = bitmap.order != KIT_ORDER_RGB;
                out.push_back(row[3 * x + (bgr ? 2 : 0)]);
                out.push_back(row[3 * x + 1]);
                out.push_back(row[3 * x + (bgr ? 0 : 2)]);
                continue;
            }
            // Depths other than 24, 8 and 4 are read as 1 bit, leftmost pixel in the highest bit.
            // Grey bitmaps also take their colours from the palette.
            int index = bitmap.bitsPerPixel == 8 ? row[x]
                        : bitmap.bitsPerPixel == 4 ? (row[x / 2] >> ((x & 1) ? 0 : 4)) & 15
                                                   : (row[x / 8] >> (7 - x % 8)) & 1;
            const RGBQUAD& c = bitmap.palette[index];
            out.push_back(c.rgbRed);
            out.push_back(c.rgbGreen);
            out.push_back(c.rgbBlue);
        }
    }
    return out;
}

double psnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    // Buffers of different sizes score 0, so they fail a minimum bound instead of being read past
    // the end.
    if (a.size() != b.size() || a.empty())
        return 0;
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += double(a[i] - b[i]) * double(a[i] - b[i]);
    if (sum == 0)
        return std::numeric_limits<double>::infinity();
    // The mean squared error is taken over bytes, not pixels: a difference of 1 in every byte
    // gives about 48.1 dB.
    return 10 * std::log10(255.0 * 255.0 / (sum / double(a.size())));
}

}  // namespace kittest
