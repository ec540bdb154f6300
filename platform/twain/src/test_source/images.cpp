// The test source's pattern and the images made of it.
#include "test_source.h"

#include <windows.h>

#include <tiffio.h>

#include <cstdio>
#include <cstring>

namespace twaintestsource {

namespace {

// Computes the synthetic picture and packs it as raw rows for memory transfers, as a Windows DIB
// or as a TIFF file. A sample starts in level, passes through sampleOf or bitOf for scaling and
// flavour, and is laid out by memoryImage. makeNativeDib and writeTiffFile both build on those
// rows, so the forms agree for the same kind, settings and n. Nothing is kept between calls.
int level(int x, int y, int n, int channel)
{
    // The mask is the modulo 256: x 200, y 10, n 1, channel 2 gives 200 + 20 + 16 + 128 = 364,
    // which wraps to 108.
    return (x + 2 * y + 16 * n + 64 * channel) & 0xFF;
}

void putLittle16(uint8_t* at, uint32_t value)
{
    at[0] = uint8_t(value);
    at[1] = uint8_t(value >> 8);
}

}  // namespace

int samplesPerPixel(const ImageKind& kind)
{
    return kind.pixelType == TWPT_RGB ? 3 : 1;
}

uint32_t sampleOf(const ImageKind& kind, const Settings& settings, int x, int y, int n, int channel)
{
    uint32_t g = uint32_t(level(x, y, n, kind.pixelType == TWPT_RGB ? channel : 0));
    bool wide = kind.bitDepth == 16 || kind.bitDepth == 48;
    // With the scale at its upper limit of 257, level 255 becomes 65535, the full 16-bit range,
    // and level 200 becomes 51400.
    return wide ? (g * uint32_t(settings.sampleScale)) & 0xFFFF : g;
}

int bitOf(const ImageKind& kind, int x, int y, int n)
{
    int bright = level(x, y, n, 0) >= 128 ? 1 : 0;
    return kind.flavour == TWPF_VANILLA ? 1 - bright : bright;
}

void paletteEntry(int i, uint8_t rgb[3])
{
    rgb[0] = uint8_t(i);
    rgb[1] = uint8_t(255 - i);
    rgb[2] = uint8_t((7 * i) & 0xFF);
}

size_t unpaddedRowBytes(const ImageKind& kind, int width)
{
    // Adding 7 before dividing rounds up to whole bytes: 65 one-bit pixels need 9 bytes, 64 need
    // 8.
    return (size_t(kind.bitDepth) * size_t(width) + 7) / 8;
}

std::vector<uint8_t> memoryImage(const ImageKind& kind, const Settings& settings, int n, size_t rowBytes,
                                 bool planar)
{
    const int w = settings.width, h = settings.height;
    if (planar) {
        // The planes follow one another without padding and rowBytes plays no part. At 64 × 48,
        // green starts at byte 3072 and blue at 6144. A sample gets one byte here, so callers ask
        // for planes only with 24-bit RGB.
        std::vector<uint8_t> planes(size_t(w) * size_t(h) * 3);
        for (int c = 0; c < 3; ++c)
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    planes[(size_t(c) * size_t(h) + size_t(y)) * size_t(w) + size_t(x)] =
                        uint8_t(sampleOf(kind, settings, x, y, n, c));
        return planes;
    }
    // The vector starts zeroed. The one-bit case relies on this because it only sets bits, and row
    // padding stays zero.
    std::vector<uint8_t> rows(rowBytes * size_t(h));
    const int samples = samplesPerPixel(kind);
    for (int y = 0; y < h; ++y) {
        uint8_t* row = rows.data() + size_t(y) * rowBytes;
        for (int x = 0; x < w; ++x) {
            switch (kind.bitDepth) {
            case 1:
                // The leftmost pixel is the highest bit: x 10 lands in byte 1 with mask 0x20.
                if (bitOf(kind, x, y, n))
                    row[x / 8] |= uint8_t(0x80 >> (x % 8));
                break;
            case 16:
            case 48:
                // Two bytes a sample, channels interleaved: in a 48-bit row, pixel 5's green is at
                // 2 * (5 * 3 + 1) = byte 32.
                for (int c = 0; c < samples; ++c)
                    putLittle16(row + 2 * (size_t(x) * size_t(samples) + size_t(c)), sampleOf(kind, settings, x, y, n, c));
                break;
            default:
                for (int c = 0; c < samples; ++c)
                    row[size_t(x) * size_t(samples) + size_t(c)] = uint8_t(sampleOf(kind, settings, x, y, n, c));
                break;
            }
        }
    }
    return rows;
}

void* makeNativeDib(const ImageKind& kind, const Settings& settings, int n)
{
    const int w = settings.width, h = settings.height;
    // DIB rows fill whole 32-bit words: 65 pixels of 24 bits are 1560 bits, so 49 words or 196
    // bytes.
    const size_t rowBytes = (size_t(kind.bitDepth) * size_t(w) + 31) / 32 * 4;
    int colours = kind.bitDepth == 1 ? 2 : (kind.pixelType == TWPT_GRAY && kind.bitDepth == 8) ||
                                                   kind.pixelType == TWPT_PALETTE
                                               ? 256
                                               : 0;
    const size_t tableBytes = size_t(colours) * 4;
    // GHND zeroes the block, so header fields not set below stay 0. If the allocation fails,
    // locking the null handle also gives null, and one check covers both failures.
    HGLOBAL block = GlobalAlloc(GHND, sizeof(BITMAPINFOHEADER) + tableBytes + rowBytes * size_t(h));
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
    if (header == nullptr) {
        GlobalFree(block);
        return nullptr;
    }
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = w;
    header->biHeight = h;
    header->biPlanes = 1;
    header->biBitCount = WORD(kind.bitDepth);
    header->biCompression = BI_RGB;
    header->biSizeImage = DWORD(rowBytes * size_t(h));
    // Converts dots per inch to dots per metre; 300 gives 11811 once the cast drops the fraction.
    header->biXPelsPerMeter = kind.units == TWUN_INCHES ? LONG(kind.xResolution * 100 / 2.54) : 0;
    header->biYPelsPerMeter = kind.units == TWUN_INCHES ? LONG(kind.yResolution * 100 / 2.54) : 0;
    auto* table = reinterpret_cast<RGBQUAD*>(header + 1);
    for (int i = 0; i < colours; ++i) {
        uint8_t rgb[3] = {uint8_t(i), uint8_t(i), uint8_t(i)};
        if (kind.bitDepth == 1)
            rgb[0] = rgb[1] = rgb[2] = uint8_t((i == 1) == (kind.flavour == TWPF_CHOCOLATE) ? 255 : 0);
        else if (kind.pixelType == TWPT_PALETTE)
            paletteEntry(i, rgb);
        table[i] = RGBQUAD{rgb[2], rgb[1], rgb[0], 0};
    }
    // The pixels must start right behind the colour table, as a DIB's reader finds them from the
    // header size and the number of colours.
    uint8_t* bits = reinterpret_cast<uint8_t*>(table + colours);
    // Asking for rows of the padded DIB length lets the loop copy whole rows.
    std::vector<uint8_t> rows = memoryImage(kind, settings, n, rowBytes, false);
    const bool bottomUp = kind.bitDepth != 48;
    for (int y = 0; y < h; ++y) {
        // For a height of 48, picture row 0 goes to stored row 47 when the order is bottom-up.
        uint8_t* target = bits + size_t(bottomUp ? h - 1 - y : y) * rowBytes;
        std::memcpy(target, rows.data() + size_t(y) * rowBytes, rowBytes);
        // Only 24-bit pixels change from red-first to the DIB's blue-first order. The swap stops
        // at the last pixel and leaves the padding alone.
        if (kind.bitDepth == 24)
            for (int x = 0; x < w; ++x)
                std::swap(target[3 * x], target[3 * x + 2]);
    }
    GlobalUnlock(block);
    // The caller gets the unlocked handle, not a pointer, and must lock it to read the DIB.
    return block;
}

bool writeTiffFile(const std::string& path, const ImageKind& kind, const Settings& settings, int n)
{
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (tiff == nullptr)
        return false;
    const int samples = samplesPerPixel(kind);
    const uint16_t bitsPerSample = uint16_t(kind.bitDepth / samples);
    uint16_t photometric = PHOTOMETRIC_MINISBLACK;
    if (kind.pixelType == TWPT_RGB)
        photometric = PHOTOMETRIC_RGB;
    else if (kind.pixelType == TWPT_PALETTE)
        photometric = PHOTOMETRIC_PALETTE;
    else if (kind.bitDepth == 1 && kind.flavour == TWPF_VANILLA)
        photometric = PHOTOMETRIC_MINISWHITE;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(settings.width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(settings.height));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(samples));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, bitsPerSample);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, photometric);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    // The whole image forms a single strip. The tags have to be in place before the first scanline
    // is written.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, uint32_t(settings.height));
    if (kind.units == TWUN_INCHES || kind.units == TWUN_CENTIMETERS) {
        TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, kind.units == TWUN_INCHES ? RESUNIT_INCH : RESUNIT_CENTIMETER);
        TIFFSetField(tiff, TIFFTAG_XRESOLUTION, float(kind.xResolution));
        TIFFSetField(tiff, TIFFTAG_YRESOLUTION, float(kind.yResolution));
    }
    if (photometric == PHOTOMETRIC_PALETTE) {
        std::vector<uint16_t> red(256), green(256), blue(256);
        for (int i = 0; i < 256; ++i) {
            uint8_t rgb[3];
            paletteEntry(i, rgb);
            // Colour map entries have 16 bits; the factor 257 takes 0 to 0 and 255 to 65535.
            red[size_t(i)] = uint16_t(rgb[0] * 257);
            green[size_t(i)] = uint16_t(rgb[1] * 257);
            blue[size_t(i)] = uint16_t(rgb[2] * 257);
        }
        TIFFSetField(tiff, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
    }
    // The scanlines carry no padding, so the row length must be the unpadded one, unlike in the
    // DIB.
    const size_t rowBytes = unpaddedRowBytes(kind, settings.width);
    std::vector<uint8_t> rows = memoryImage(kind, settings, n, rowBytes, false);
    bool written = true;
    for (int y = 0; y < settings.height && written; ++y)
        written = TIFFWriteScanline(tiff, rows.data() + size_t(y) * rowBytes, uint32_t(y), 0) == 1;
    TIFFClose(tiff);
    // Removal comes after TIFFClose because Windows normally refuses to delete a file that is
    // still open.
    if (!written)
        std::remove(path.c_str());
    return written;
}

}  // namespace twaintestsource
