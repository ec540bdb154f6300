// X window dumps (version 7, Z pixmaps): 1-, 4- and 8-bit pixels through
// the dump's colour map, 16-, 24- and 32-bit true colour through the masks.
// Written as 1- or 8-bit pseudo colour with a map, or 24-bit true colour in
// 32-bit pixels.
#include "codecs.h"

namespace imgkit {

namespace {

// Reads and writes window dumps: a header of 25 big-endian 32-bit words, a name, the colour
// entries and the pixel rows. Reading checks the dimensions and depths first, then takes one of
// two paths by visual class: mapped pixels stay indexes with a palette, while direct ones are put
// together from their bytes and split by the three masks. Writing lays out the same parts, with
// the byte order, masks and row padding stated in the header it stores.
constexpr uint32_t kHeaderWords = 25;
constexpr uint32_t kZPixmap = 2;
enum VisualClass { kStaticGray = 0, kGrayScale = 1, kStaticColor = 2, kPseudoColor = 3, kTrueColor = 4, kDirectColor = 5 };

bool recogniseXwd(const uint8_t* d, size_t n)
{
    if (n < 100)
        return false;
    uint32_t headerSize = uint32_t(d[0]) << 24 | uint32_t(d[1]) << 16 | uint32_t(d[2]) << 8 | d[3];
    return headerSize >= 100 && headerSize < 4096 && d[4] == 0 && d[5] == 0 && d[6] == 0 && d[7] == 7;
}

int maskShift(uint32_t mask)
{
    int shift = 0;
    while (mask != 0 && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// Scales the masked field to 0..255 by its own largest value. Mask 0xF800 shifts by 11 and has top
// 31, so a field of 16 gives 16 * 255 / 31 = 131. The product is 64-bit because a wide mask could
// overflow 32 bits, and the early return for a zero mask avoids dividing by zero.
uint8_t maskValue(uint32_t pixel, uint32_t mask)
{
    if (mask == 0)
        return 0;
    uint32_t top = mask >> maskShift(mask);
    return uint8_t(uint64_t((pixel & mask) >> maskShift(mask)) * 255 / top);
}

void readXwd(const Bytes& data, int pageNumber, KITFILEINFO& info, Raster* page)
{
    if (pageNumber != 1)
        fail(KIT_ERR_NO_PAGE);
    Reader in(data);
    uint32_t h[kHeaderWords];
    for (uint32_t& word : h)
        word = in.be32();
    uint32_t headerSize = h[0], format = h[2], depth = h[3], width = h[4], height = h[5], byteOrder = h[7];
    uint32_t bitOrder = h[9], bitsPerPixel = h[11], lineBytes = h[12], visual = h[13];
    uint32_t masks[3] = {h[14], h[15], h[16]};
    uint32_t colors = h[19];
    // The row test works in 64 bits, so neither product wraps, and it ensures that all pixels of a
    // row lie inside lineBytes.
    if (format != kZPixmap || width == 0 || height == 0 || width > 65535 || height > 65535 || depth == 0 ||
        depth > 32 || colors > 65536 ||
        (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 16 &&
         bitsPerPixel != 24 && bitsPerPixel != 32) ||
        uint64_t(lineBytes) * 8 < uint64_t(width) * bitsPerPixel)
        fail(KIT_ERR_BAD_DATA);
    bool direct = visual == kTrueColor || visual == kDirectColor;
    // Colour-mapped pixels become 8-bit indexes; a wider index would also
    // ask for a colour map of up to 2^32 entries.
    if ((direct && bitsPerPixel < 16) || (!direct && bitsPerPixel > 8))
        fail(KIT_ERR_BAD_DATA);
    describe(info, KIT_FMT_XWD, int(width), int(height), direct ? 24 : int(bitsPerPixel), "Uncompressed");
    info.flags |= KIT_INFO_LOSSLESS;
    if (page == nullptr)
        return;
    in.seek(headerSize);
    // Colour map entries: pixel value, red, green, blue (16 bits), flags.
    std::vector<RGBQUAD> map(direct ? 0 : size_t(1) << bitsPerPixel);
    // Without colour entries the indexes are shown through a grey ramp of the same size.
    if (!direct && colors == 0) {
        Raster grey;
        grey.setGrayPalette(int(map.size()));
        map = grey.palette;
    }
    // Entries are read for direct dumps too, since the pixels come after them; the map is empty
    // there and each entry is dropped. In a mapped dump the entry's own pixel value picks the
    // slot, so the order of entries does not matter and values past the map are ignored.
    for (uint32_t i = 0; i < colors; ++i) {
        uint32_t pixel = in.be32();
        int r = in.be16() >> 8, g = in.be16() >> 8, b = in.be16() >> 8;
        in.skip(2);
        if (pixel < map.size())
            map[pixel] = makeColor(r, g, b);
    }
    page->allocate(int(width), int(height), direct);
    page->palette = map;
    const uint8_t* pixels = in.take(uint64_t(lineBytes) * height);
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* row = pixels + size_t(y) * lineBytes;
        uint8_t* out = page->row(int(y));
        if (!direct) {
            unpackIndexes(row, int(width), int(bitsPerPixel), out);
            if (bitsPerPixel == 1 && bitOrder == 0)  // least significant bit first
                for (uint32_t x = 0; x < width; ++x)
                    out[x] = uint8_t((row[x / 8] >> (x % 8)) & 1);
            // With byte order 0 the low nibble is the left pixel: 0x21 gives 1, then 2.
            if (bitsPerPixel == 4 && byteOrder == 0)
                for (uint32_t x = 0; x < width; ++x)
                    out[x] = uint8_t((row[x / 2] >> ((x & 1) ? 4 : 0)) & 15);
            continue;
        }
        uint32_t step = bitsPerPixel / 8;
        for (uint32_t x = 0; x < width; ++x) {
            uint32_t v = 0;
            // Bytes 12 34 56 make 0x123456 with byte order 1 and 0x563412 otherwise.
            for (uint32_t b = 0; b < step; ++b) {
                uint32_t byte = row[x * step + b];
                v |= byteOrder == 1 ? byte << (8 * (step - 1 - b)) : byte << (8 * b);
            }
            for (int c = 0; c < 3; ++c)
                out[3 * x + size_t(c)] = maskValue(v, masks[c]);
        }
    }
}

void writeXwd(const SaveImage& image, const SaveRequest&, Writer& out)
{
    bool direct = image.bits() == 24;
    uint32_t bitsPerPixel = direct ? 32 : uint32_t(image.bits());
    // Rows are padded to 32 bits: 10 pixels of 1 bit take 4 bytes.
    uint32_t lineBytes = uint32_t(((uint64_t(image.width()) * bitsPerPixel + 31) / 32) * 4);
    uint32_t colors = direct ? 0 : 1u << image.bits();
    const char name[] = "orvantix";
    // sizeof counts the ending zero, which is written with the name: 100 + 9 = 109.
    uint32_t headerSize = kHeaderWords * 4 + sizeof name;
    uint32_t h[kHeaderWords] = {headerSize, 7, kZPixmap, direct ? 24u : uint32_t(image.bits()),
                                uint32_t(image.width()), uint32_t(image.height()), 0, 1 /* MSB first */,
                                32, 1, 32, bitsPerPixel, lineBytes, direct ? uint32_t(kTrueColor) : uint32_t(kPseudoColor),
                                direct ? 0xFF0000u : 0, direct ? 0xFF00u : 0, direct ? 0xFFu : 0, 8, colors, colors,
                                uint32_t(image.width()), uint32_t(image.height()), 0, 0, 0};
    for (uint32_t word : h)
        out.be32(word);
    out.bytes(name, sizeof name);
    for (uint32_t i = 0; i < colors; ++i) {
        const RGBQUAD& c = image.bitmap.palette[i];
        out.be32(i);
        // Times 257 copies the byte into both halves, 0x80 to 0x8080, so 255 becomes 65535 and the
        // reader's shift by 8 gives the byte back.
        out.be16(c.rgbRed * 257u);
        out.be16(c.rgbGreen * 257u);
        out.be16(c.rgbBlue * 257u);
        out.u8(7);  // red, green and blue are set
        out.u8(0);
    }
    for (int y = 0; y < image.height(); ++y) {
        const uint8_t* in = image.row(y);
        size_t start = out.out.size();
        if (direct) {
            for (int x = 0; x < image.width(); ++x) {
                // A pad byte, then red, green and blue from a row taken as blue first; with the
                // most significant byte first this is the word the masks in the header describe.
                out.u8(0);
                out.u8(in[3 * x + 2]);
                out.u8(in[3 * x + 1]);
                out.u8(in[3 * x]);
            }
        } else {
            out.bytes(in, size_t((image.width() * image.bits() + 7) / 8));
        }
        out.zeros(lineBytes - (out.out.size() - start));
    }
}

const int kXwdFormats[] = {KIT_FMT_XWD, 0};

}  // namespace

const Codec kXwdCodec = {"XWD", &recogniseXwd, &readXwd, kXwdFormats, kBits1 | kBits8 | kBits24, &writeXwd};

}  // namespace imgkit
