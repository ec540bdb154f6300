// Truevision TGA: colour-mapped, true-colour and grey images, raw or
// run-length, 8, 15, 16, 24 and 32 bits, either origin. The format has no
// signature: a plausible header identifies it, so it is tried last.
// Written raw, top-left origin, with a 2.0 footer.
#include "codecs.h"

namespace imgkit {

namespace {

const char kFooter[] = "TRUEVISION-XFILE.";

// Used by recogniseTga to identify the file and again by readTga, which therefore refuses the same
// headers. It tests only the 18 fixed bytes.
bool plausibleHeader(const uint8_t* d, size_t n)
{
    if (n < 18)
        return false;
    int mapType = d[1], type = d[2], mapBits = d[7], depth = d[16];
    // Both sizes are little-endian: the bytes 0x80 0x02 give 640.
    int width = d[12] | d[13] << 8, height = d[14] | d[15] << 8;
    bool typeOk = type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11;
    bool depthOk = depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
    bool mapOk = mapType == 0 || (mapType == 1 && (mapBits == 15 || mapBits == 16 || mapBits == 24 || mapBits == 32));
    // Types 1 and 9 must come with a colour map and the other types without one. With no signature
    // to go by, such cross-checks keep other data from passing as TGA.
    bool mappedOk = (type == 1 || type == 9) == (mapType == 1);
    return typeOk && depthOk && mapOk && mappedOk && width > 0 && height > 0 && (d[17] & 0xC0) == 0;
}

bool recogniseTga(const uint8_t* d, size_t n)
{
    return plausibleHeader(d, n);
}

RGBQUAD colorOf(const uint8_t* p, int bits)
{
    // Five bits for each colour, red highest, scaled so that 31 becomes 255 and 16 becomes 131;
    // the top bit is ignored. Wider pixels are stored blue first, and a fourth byte is not used.
    if (bits == 15 || bits == 16) {
        int v = p[0] | p[1] << 8;
        return makeColor(((v >> 10) & 31) * 255 / 31, ((v >> 5) & 31) * 255 / 31, (v & 31) * 255 / 31);
    }
    return makeColor(p[2], p[1], p[0]);
}

void readTga(const Bytes& data, int pageNumber, KITFILEINFO& info, Raster* page)
{
    if (pageNumber != 1)
        fail(KIT_ERR_NO_PAGE);
    Reader in(data);
    int idLength = in.u8(), mapType = in.u8(), type = in.u8();
    int mapFirst = in.le16(), mapLength = in.le16(), mapBits = in.u8();
    // Bytes 8 to 11 play no part in the decoding; the width follows at byte 12.
    in.skip(4);
    int width = in.le16(), height = in.le16(), depth = in.u8(), descriptor = in.u8();
    if (!plausibleHeader(data.data(), data.size()))
        fail(KIT_ERR_BAD_DATA);
    bool mapped = type == 1 || type == 9, grey = type == 3 || type == 11, rle = type >= 9;
    // plausibleHeader tests type and depth separately; this refuses pairs that do not fit, such as
    // grey at 16 bits or true colour at 8.
    if ((mapped && depth != 8) || (grey && depth != 8) || (!mapped && !grey && depth == 8))
        fail(KIT_ERR_BAD_DATA);
    describe(info, KIT_FMT_TGA, width, height, mapped || grey ? 8 : depth, rle ? "RLE" : "Uncompressed");
    info.flags |= KIT_INFO_LOSSLESS;
    if (depth == 32 || (descriptor & 15))
        info.flags |= KIT_INFO_HAS_ALPHA;
    if (page == nullptr)
        return;
    // The identification field lies between the header and the colour map.
    in.skip(uint64_t(idLength));
    std::vector<RGBQUAD> map;
    if (mapType == 1) {
        // Entries take whole bytes, so 15 and 16 bits both use 2.
        int entryBytes = (mapBits + 7) / 8;
        // The whole map is read, even entries that will not fit the palette, because the pixels
        // start after it.
        for (int i = 0; i < mapLength; ++i)
            map.push_back(colorOf(in.take(uint64_t(entryBytes)), mapBits));
    }
    bool colour = !mapped && !grey;
    page->allocate(width, height, colour);
    if (grey) {
        page->setGrayPalette(256);
    } else if (mapped) {
        // The palette has all 256 entries, so an 8-bit index cannot fall outside it. With mapFirst
        // 16 and mapLength 32, entries 16 to 47 are set and the others stay zero.
        page->palette.assign(256, RGBQUAD{});
        for (int i = 0; i < mapLength && mapFirst + i < 256; ++i)
            page->palette[size_t(mapFirst + i)] = map[size_t(i)];
    }
    int pixelBytes = (depth + 7) / 8;
    size_t total = size_t(width) * size_t(height);
    Bytes pixels;
    if (rle) {
        pixels.resize(total * size_t(pixelBytes));
        // Packets are counted over the whole image and not per row, so one that runs across a row
        // end is decoded correctly.
        for (size_t done = 0; done < total;) {
            int header = in.u8();
            // The count is stored less one and so is at least 1, which keeps the loop moving. 0x82
            // repeats one pixel three times; 0x02 is followed by three pixels.
            size_t count = size_t(header & 0x7F) + 1;
            if (count > total - done)
                fail(KIT_ERR_BAD_DATA);
            if (header & 0x80) {
                const uint8_t* p = in.take(uint64_t(pixelBytes));
                for (size_t i = 0; i < count; ++i)
                    std::memcpy(&pixels[(done + i) * size_t(pixelBytes)], p, size_t(pixelBytes));
            } else {
                std::memcpy(&pixels[done * size_t(pixelBytes)], in.take(count * size_t(pixelBytes)),
                            count * size_t(pixelBytes));
            }
            done += count;
        }
    } else {
        const uint8_t* p = in.take(uint64_t(total) * uint64_t(pixelBytes));
        pixels.assign(p, p + total * size_t(pixelBytes));
    }
    // Without these bits the image is stored bottom row first and left to right. The page is
    // filled top-down, so at height 10 its row 0 comes from stored row 9.
    bool topDown = (descriptor & 0x20) != 0, rightToLeft = (descriptor & 0x10) != 0;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = &pixels[size_t(topDown ? y : height - 1 - y) * size_t(width) * size_t(pixelBytes)];
        uint8_t* out = page->row(y);
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = row + size_t(rightToLeft ? width - 1 - x : x) * size_t(pixelBytes);
            // Mapped and grey pixels are one-byte indexes; the palette set above gives them their
            // colour.
            if (!colour) {
                out[x] = p[0];
                continue;
            }
            RGBQUAD c = colorOf(p, depth);
            out[3 * x] = c.rgbRed;
            out[3 * x + 1] = c.rgbGreen;
            out[3 * x + 2] = c.rgbBlue;
        }
    }
}

void writeTga(const SaveImage& image, const SaveRequest&, Writer& out)
{
    // The header has only 16 bits for each side.
    if (image.width() > 65535 || image.height() > 65535)
        fail(KIT_ERR_UNSUPPORTED);
    // Three cases: 24-bit colour is type 2, a grey ramp type 3 with no map, and any other palette
    // type 1 with a map of 256 entries.
    bool colour = image.bits() == 24, grey = !colour && image.grayRamp();
    bool mapped = !colour && !grey;
    out.u8(0);
    out.u8(mapped ? 1 : 0);
    out.u8(mapped ? 1 : grey ? 3 : 2);
    out.le16(0);
    out.le16(mapped ? 256 : 0);
    out.u8(mapped ? 24 : 0);
    out.le32(0);
    out.le16(unsigned(image.width()));
    out.le16(unsigned(image.height()));
    out.u8(colour ? 24 : 8);
    out.u8(0x20);  // top-left origin
    if (mapped)
        for (int i = 0; i < 256; ++i) {
            // Blue first, the order in which colorOf reads a 24-bit entry.
            out.u8(image.bitmap.palette[i].rgbBlue);
            out.u8(image.bitmap.palette[i].rgbGreen);
            out.u8(image.bitmap.palette[i].rgbRed);
        }
    for (int y = 0; y < image.height(); ++y)
        out.bytes(image.row(y), size_t(image.width()) * (colour ? 3 : 1));
    out.le32(0);  // extension area
    out.le32(0);  // developer directory
    // sizeof counts the closing zero, which belongs to the signature: 18 bytes, or 26 for the
    // footer with the two offsets.
    out.bytes(kFooter, sizeof kFooter);
}

const int kTgaFormats[] = {KIT_FMT_TGA, 0};

}  // namespace

const Codec kTgaCodec = {"TGA", &recogniseTga, &readTga, kTgaFormats, kBits8 | kBits24, &writeTga};

}  // namespace imgkit
