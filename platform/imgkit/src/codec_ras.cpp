// Sun raster files: 1-bit (1 black), 8-bit grey or with a colour map,
// 24- and 32-bit colour; standard, run-length and RGB-ordered types.
#include "codecs.h"

namespace imgkit {

namespace {

constexpr uint32_t kRasMagic = 0x59A66A95;
enum RasType { kOld = 0, kStandard = 1, kRunLength = 2, kRgbOrder = 3 };

// The 32 bytes asked for are the eight 32-bit header words that readRas reads before the colour
// map.
bool recogniseRas(const uint8_t* d, size_t n)
{
    return n >= 32 && d[0] == 0x59 && d[1] == 0xA6 && d[2] == 0x6A && d[3] == 0x95;
}

// Run-length data: 0x80 0 is one 0x80, 0x80 n v is n + 1 bytes v.
Bytes expandRuns(Reader& in, size_t size)
{
    // The loop ends at size bytes or at the end of the input, so data after a full image is
    // ignored, while data that ends early fails below.
    Bytes out;
    out.reserve(size);
    while (out.size() < size && in.left() > 0) {
        uint8_t b = in.u8();
        if (b != 0x80) {
            out.push_back(b);
            continue;
        }
        int count = in.u8();
        if (count == 0) {
            out.push_back(0x80);
            continue;
        }
        // The bytes 80 04 07 give five bytes of 7. A run that would pass the end is cut: with size
        // 10 and 8 bytes done, those five become two.
        out.insert(out.end(), std::min(size_t(count) + 1, size - out.size()), in.u8());
    }
    if (out.size() < size)
        fail(KIT_ERR_BAD_DATA);
    return out;
}

void readRas(const Bytes& data, int pageNumber, KITFILEINFO& info, Raster* page)
{
    if (pageNumber != 1)
        fail(KIT_ERR_NO_PAGE);
    Reader in(data);
    // Skips the magic number, which recogniseRas tests and this reader does not.
    in.skip(4);
    uint32_t width = in.be32(), height = in.be32(), depth = in.be32();
    // The stored length is not used; the byte count is worked out from width, height and depth
    // instead.
    in.be32();  // length of the image data
    uint32_t type = in.be32(), mapType = in.be32(), mapLength = in.be32();
    // The limit of 65535 on both sides keeps the later casts to int in range. Types 0 and 1 are
    // decoded alike.
    if (width == 0 || height == 0 || width > 65535 || height > 65535 || type > kRgbOrder ||
        (depth != 1 && depth != 8 && depth != 24 && depth != 32) || mapType > 1)
        fail(KIT_ERR_BAD_DATA);
    describe(info, KIT_FMT_RAS, int(width), int(height), int(depth), type == kRunLength ? "RLE" : "Uncompressed");
    info.flags |= KIT_INFO_LOSSLESS;
    if (page == nullptr)
        return;
    // Taken even when the map is not used, for instance at 24 bits, because the pixels start right
    // after it.
    const uint8_t* map = in.take(mapLength);
    bool colour = depth > 8;
    page->allocate(int(width), int(height), colour);
    if (!colour) {
        // The map holds the reds, then the greens, then the blues. With a length of 768 there are
        // 256 entries, and the green of entry 5 is at 256 + 5 = 261.
        size_t entries = mapType == 1 ? mapLength / 3 : 0;
        if (entries > 256)
            fail(KIT_ERR_BAD_DATA);
        for (size_t i = 0; i < entries; ++i)
            page->palette.push_back(makeColor(map[i], map[entries + i], map[2 * entries + i]));
        if (entries == 0) {
            if (depth == 1)
                page->palette = {makeColor(255, 255, 255), makeColor(0, 0, 0)};
            else
                page->setGrayPalette(256);
        }
        // Gives 2 or 256 entries whatever the length of the map, so that any index a pixel can
        // hold has a palette entry.
        page->palette.resize(size_t(1) << depth);
    }
    // Rows are padded to 16 bits: 3 pixels of 24 bits are 72 bits, (72 + 15) / 16 = 5 words, so 10
    // bytes.
    size_t rowBytes = ((size_t(width) * depth + 15) / 16) * 2;
    // The product can pass 32 bits, so it is formed in 64 and tested against the limit before
    // expandRuns reserves that much.
    uint64_t total = uint64_t(rowBytes) * height;
    if (total > uint64_t(kitGetMemoryLimit()))
        fail(KIT_ERR_TOO_LARGE);
    // Declared outside the branch because pixels points into it until the last row is done.
    Bytes expanded;
    const uint8_t* pixels;
    if (type == kRunLength) {
        expanded = expandRuns(in, size_t(total));
        pixels = expanded.data();
    } else {
        pixels = in.take(total);
    }
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* row = pixels + size_t(y) * rowBytes;
        uint8_t* out = page->row(int(y));
        if (!colour) {
            unpackIndexes(row, int(width), int(depth), out);
            continue;
        }
        // A 32-bit pixel has its unused byte first, so the colours start one byte in. Apart from
        // kRgbOrder they are stored blue first, and the page takes red first.
        int step = int(depth / 8), skip = depth == 32 ? 1 : 0;
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* p = row + size_t(x) * size_t(step) + size_t(skip);
            bool rgb = type == kRgbOrder;
            out[3 * x] = p[rgb ? 0 : 2];
            out[3 * x + 1] = p[1];
            out[3 * x + 2] = p[rgb ? 2 : 0];
        }
    }
}

void writeRas(const SaveImage& image, const SaveRequest&, Writer& out)
{
    int depth = image.bits();
    // A grey ramp needs no map, since readRas sets a grey palette when an 8-bit file has none.
    bool map = depth == 8 && !image.grayRamp();
    size_t rowBytes = ((size_t(image.width()) * size_t(depth) + 15) / 16) * 2;
    out.be32(kRasMagic);
    out.be32(uint32_t(image.width()));
    out.be32(uint32_t(image.height()));
    out.be32(uint32_t(depth));
    out.be32(uint32_t(rowBytes * size_t(image.height())));
    out.be32(kStandard);
    out.be32(map ? 1 : 0);
    out.be32(map ? 768 : 0);
    // One pass for each colour, giving the three planes that readRas expects.
    if (map)
        for (int c = 0; c < 3; ++c)
            for (int i = 0; i < 256; ++i) {
                const RGBQUAD& q = image.bitmap.palette[i];
                out.u8(c == 0 ? q.rgbRed : c == 1 ? q.rgbGreen : q.rgbBlue);
            }
    bool invert = depth == 1 && !image.oneIsDark();  // without a map 1 is black
    for (int y = 0; y < image.height(); ++y) {
        const uint8_t* in = image.row(y);
        size_t start = out.out.size();
        // The row is copied as it stands, so 24-bit rows must hold blue first, the order of
        // kStandard.
        out.bytes(in, size_t((image.width() * depth + 7) / 8));
        if (invert)
            for (size_t i = start; i < out.out.size(); ++i)
                out.out[i] = uint8_t(~out.out[i]);
        // Fills up to the 16-bit boundary after the inversion, so the padding bytes stay zero. A
        // row of 3 pixels at 24 bits has 9 bytes and gets one more.
        out.zeros(rowBytes - (out.out.size() - start));
    }
}

const int kRasFormats[] = {KIT_FMT_RAS, 0};

}  // namespace

// There is no flag for 4 bits because the format, as readRas accepts it, has no such depth.
const Codec kRasCodec = {"RAS", &recogniseRas, &readRas, kRasFormats, kBits1 | kBits8 | kBits24, &writeRas};

}  // namespace imgkit
