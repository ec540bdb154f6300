// PSD (the layered paint program format): the merged image of bitmap,
// grey, indexed, RGB and CMYK files of 1, 8 or 16 bits, raw or PackBits;
// written raw as bitmap, grey, indexed or RGB. Layers are not read.
#include "codecs.h"

namespace imgkit {

namespace {

// Reads the merged image stored after a file's variable-length sections, and writes files in which
// the sections for resources and layers are empty. Samples are stored one channel after another,
// so both directions loop over channels first and rows second, and the reader builds up its pixels
// in the page over several passes. Which channels and palette apply follows from the colour mode.
// A null page ends reading once the file information is complete.
bool recognisePsd(const uint8_t* d, size_t n)
{
    return n >= 26 && std::memcmp(d, "8BPS", 4) == 0 && d[4] == 0 && d[5] == 1;
}

// The values are those stored in the file's mode field, so they must not be renumbered.
enum PsdMode { kBitmapMode = 0, kGrayMode = 1, kIndexedMode = 2, kRgbMode = 3, kCmykMode = 4 };

void readPsd(const Bytes& data, int pageNumber, KITFILEINFO& info, Raster* page)
{
    if (pageNumber != 1)
        fail(KIT_ERR_NO_PAGE);
    Reader in(data);
    // Passes the signature, the version and six reserved bytes.
    in.skip(12);
    int channels = in.be16();
    uint32_t height = in.be32(), width = in.be32();
    int depth = in.be16(), mode = in.be16();
    if (width == 0 || height == 0 || width > 65535 || height > 65535 || channels < 1 || channels > 56)
        fail(KIT_ERR_BAD_DATA);
    // The number of channels that make up the visible picture; further ones are flagged as alpha
    // and not decoded.
    int needed = mode == kRgbMode ? 3 : mode == kCmykMode ? 4 : 1;
    bool known = (mode == kBitmapMode && depth == 1) || ((mode == kGrayMode || mode == kRgbMode || mode == kCmykMode) &&
                                                         (depth == 8 || depth == 16)) ||
                 (mode == kIndexedMode && depth == 8);
    if (!known || channels < needed)
        fail(KIT_ERR_BAD_DATA);
    uint32_t modeDataLength = in.be32();
    // The pointer is kept because the palette is built from this section only after the later
    // sections have been passed.
    const uint8_t* modeData = in.take(modeDataLength);
    in.skip(in.be32());  // image resources
    in.skip(in.be32());  // layers and masks
    int compression = in.be16();
    if (compression > 1)
        fail(KIT_ERR_BAD_DATA);
    describe(info, KIT_FMT_PSD, int(width), int(height), depth * needed, compression ? "PackBits" : "Uncompressed");
    info.flags |= KIT_INFO_LOSSLESS;
    if (channels > needed)
        info.flags |= KIT_INFO_HAS_ALPHA;
    if (page == nullptr)
        return;
    bool colour = needed >= 3;
    page->allocate(int(width), int(height), colour);
    if (mode == kIndexedMode) {
        // The palette is read as 256 reds, then 256 greens, then 256 blues, so anything shorter
        // than 768 bytes would be read past its end.
        if (modeDataLength < 768)
            fail(KIT_ERR_BAD_DATA);
        for (int i = 0; i < 256; ++i)
            page->palette.push_back(makeColor(modeData[i], modeData[256 + i], modeData[512 + i]));
    } else if (mode == kBitmapMode) {
        page->palette = {makeColor(255, 255, 255), makeColor(0, 0, 0)};  // 1 is black
    } else if (!colour) {
        page->setGrayPalette(256);
    }
    size_t rowBytes = mode == kBitmapMode ? (width + 7) / 8 : size_t(width) * size_t(depth / 8);
    std::vector<uint16_t> counts;
    if (compression == 1) {
        // The packed length of each row comes in one table ahead of the pixel data, ordered by
        // channel and then by row. An RGB image 100 rows high has 300 counts to keep.
        counts.resize(size_t(height) * size_t(needed));
        for (uint16_t& count : counts)
            count = in.be16();
        // The table also lists rows of the extra channels. Their counts must be passed to reach
        // the pixels, while their data lies after the needed channels and is left unread.
        in.skip(uint64_t(height) * uint64_t(channels - needed) * 2);
    }
    Bytes row(rowBytes);
    for (int c = 0; c < needed; ++c)
        for (uint32_t y = 0; y < height; ++y) {
            if (compression == 1) {
                Reader packed(in.take(counts[size_t(c) * height + y]), counts[size_t(c) * height + y]);
                unpackBits(packed, row.data(), rowBytes);
            } else {
                std::memcpy(row.data(), in.take(rowBytes), rowBytes);
            }
            uint8_t* out = page->row(int(y));
            for (uint32_t x = 0; x < width; ++x) {
                // 16-bit samples are big-endian, so the byte at 2 * x is the high one. Single bits
                // run from the top of each byte: pixel 10 is bit 5 of byte 1.
                uint8_t v = depth == 16 ? row[2 * x] : depth == 8 ? row[x] : uint8_t((row[x / 8] >> (7 - x % 8)) & 1);
                if (!colour)
                    out[x] = v;
                else if (mode == kRgbMode)
                    out[3 * x + c] = v;
                else if (c < 3)
                    out[3 * x + c] = v;  // CMYK values are stored inverted
                else
                    for (int k = 0; k < 3; ++k)
                        out[3 * x + k] = uint8_t(out[3 * x + k] * v / 255);
            }
        }
}

void writePsd(const SaveImage& image, const SaveRequest&, Writer& out)
{
    // One bit per pixel is tested first, so such images become bitmaps even when their palette is
    // a grey ramp.
    int mode = image.bits() == 1 ? kBitmapMode : image.bits() == 24 ? kRgbMode : image.grayRamp() ? kGrayMode : kIndexedMode;
    int channels = mode == kRgbMode ? 3 : 1;
    out.text("8BPS");
    out.be16(1);
    out.zeros(6);
    out.be16(unsigned(channels));
    out.be32(uint32_t(image.height()));
    out.be32(uint32_t(image.width()));
    out.be16(image.bits() == 1 ? 1 : 8);
    out.be16(unsigned(mode));
    // Only indexed files carry mode data, written as three runs of 256 bytes in the order readPsd
    // expects; other modes write a length of 0.
    if (mode == kIndexedMode) {
        out.be32(768);
        for (int c = 0; c < 3; ++c)
            for (int i = 0; i < 256; ++i) {
                const RGBQUAD& q = image.bitmap.palette[i];
                out.u8(c == 0 ? q.rgbRed : c == 1 ? q.rgbGreen : q.rgbBlue);
            }
    } else {
        out.be32(0);
    }
    // Two zero lengths stand for empty resource and layer sections. The compression word after
    // them is 0 for raw rows, so no table of counts follows.
    out.be32(0);
    out.be32(0);
    out.be16(0);
    bool invert = mode == kBitmapMode && !image.oneIsDark();  // PSD bitmaps: 1 is black
    for (int c = 0; c < channels; ++c)
        for (int y = 0; y < image.height(); ++y) {
            const uint8_t* in = image.row(y);
            if (mode == kRgbMode) {
                for (int x = 0; x < image.width(); ++x)
                    out.u8(in[3 * x + 2 - c]);
            } else if (mode == kBitmapMode) {
                // Bitmap rows are whole bytes with no further padding, the same (width + 7) / 8
                // that readPsd computes. Inverting also flips the unused bits of the last byte.
                for (int i = 0; i < (image.width() + 7) / 8; ++i)
                    out.u8(invert ? uint8_t(~in[i]) : in[i]);
            } else {
                out.bytes(in, size_t(image.width()));
            }
        }
}

const int kPsdFormats[] = {KIT_FMT_PSD, 0};

}  // namespace

const Codec kPsdCodec = {"PSD", &recognisePsd, &readPsd, kPsdFormats, kBits1 | kBits8 | kBits24, &writePsd};

}  // namespace imgkit
