// SGI image files: 1 to 4 channels of 8 or 16 bits, verbatim or run-length,
// rows bottom-up. Written verbatim: grey palettes as one channel, other
// images as three.
#include "codecs.h"

namespace imgkit {

namespace {

// 474 is 0x01DA, the two bytes that recogniseSgi compares.
constexpr int kSgiMagic = 474;

bool recogniseSgi(const uint8_t* d, size_t n)
{
    // 512 bytes is the fixed header size; the pixel data or the table of row starts follows it.
    // Byte 2 is the storage type and byte 3 the bytes per value.
    return n >= 512 && d[0] == 0x01 && d[1] == 0xDA && d[2] <= 1 && (d[3] == 1 || d[3] == 2);
}

// One run-length row of `width` values of `bpc` bytes.
void expandSgiRow(Reader& in, int bpc, uint8_t* out, int width)
{
    int done = 0;
    for (;;) {
        // In 16-bit files the code is 16 bits wide too, but the count is still in its low seven
        // bits and the flag in bit 7.
        int code = bpc == 2 ? in.be16() : in.u8();
        int count = code & 0x7F;
        if (count == 0)
            break;
        // Tested before anything is written, so a run cannot pass the row buffer: at width 10 with
        // 8 values done, a count of 3 fails.
        if (count > width - done)
            fail(KIT_ERR_BAD_DATA);
        // With the flag set, count separate values follow; without it, one value is repeated. So
        // 0x83 copies three values and 0x03 repeats the next one three times. Of 16-bit values the
        // high byte is kept.
        if (code & 0x80) {
            for (int i = 0; i < count; ++i)
                out[done++] = bpc == 2 ? uint8_t(in.be16() >> 8) : in.u8();
        } else {
            uint8_t v = bpc == 2 ? uint8_t(in.be16() >> 8) : in.u8();
            std::memset(out + done, v, size_t(count));
            done += count;
        }
    }
}

void readSgi(const Bytes& data, int pageNumber, KITFILEINFO& info, Raster* page)
{
    if (pageNumber != 1)
        fail(KIT_ERR_NO_PAGE);
    Reader in(data);
    in.skip(2);
    int storage = in.u8(), bpc = in.u8();
    int dimension = in.be16(), width = in.be16(), height = in.be16(), channels = in.be16();
    if (dimension < 1 || dimension > 3 || width == 0 || (dimension < 3 && channels == 0))
        fail(KIT_ERR_BAD_DATA);
    // The dimension overrides the header fields: 1 means a single row, and below 3 a single
    // channel. This has to come before the range test, which would otherwise see the unused
    // fields.
    if (dimension == 1)
        height = 1;
    if (dimension < 3)
        channels = 1;
    if (height == 0 || channels < 1 || channels > 4)
        fail(KIT_ERR_BAD_DATA);
    bool colour = channels >= 3;
    describe(info, KIT_FMT_SGI, width, height, (colour ? 3 : 1) * 8 * bpc, storage ? "RLE" : "Uncompressed");
    info.flags |= KIT_INFO_LOSSLESS;
    if (channels == 2 || channels == 4)
        info.flags |= KIT_INFO_HAS_ALPHA;
    if (page == nullptr)
        return;
    page->allocate(width, height, colour);
    if (!colour)
        page->setGrayPalette(256);
    // Alpha is reported in the flags but not decoded: two channels are read as one and four as
    // three.
    int used = colour ? 3 : 1;
    Bytes row(size_t(width), 0);
    std::vector<uint32_t> starts;
    if (storage == 1) {
        in.seek(512);
        // The table has one start for each row of each channel, channel after channel, so row y of
        // channel c is entry c * height + y.
        starts.resize(size_t(height) * size_t(channels));
        for (uint32_t& start : starts)
            start = in.be32();
    }
    for (int c = 0; c < used; ++c)
        for (int y = 0; y < height; ++y) {
            if (storage == 1) {
                // Rows may lie anywhere in the file, so a new reader seeks to the start of this
                // one.
                Reader rle(data);
                rle.seek(starts[size_t(c) * size_t(height) + size_t(y)]);
                expandSgiRow(rle, bpc, row.data(), width);
            } else {
                // Channels are stored as whole planes. At width 4, height 3 and one byte per
                // value, row 2 of channel 1 is at 512 + (3 + 2) * 4 = 532. The sum is in 64 bits
                // because large images exceed 32.
                uint64_t at = 512 + (uint64_t(c) * uint64_t(height) + uint64_t(y)) * uint64_t(width) * uint64_t(bpc);
                const uint8_t* p = in.at(at, uint64_t(width) * uint64_t(bpc));
                // Values are big-endian, so the first byte of a 16-bit one is its high byte.
                for (int x = 0; x < width; ++x)
                    row[size_t(x)] = p[size_t(x) * size_t(bpc)];
            }
            // File row 0 is the bottom one and goes to the last page row; the channels are
            // interleaved as they arrive.
            uint8_t* out = page->row(height - 1 - y);
            for (int x = 0; x < width; ++x)
                out[used * x + c] = row[size_t(x)];
        }
}

void writeSgi(const SaveImage& image, const SaveRequest&, Writer& out)
{
    bool grey = image.bits() <= 8 && image.grayPalette();
    int channels = grey ? 1 : 3;
    out.be16(kSgiMagic);
    out.u8(0);
    out.u8(1);
    // The dimension must agree with the channel count, as readSgi takes anything below 3 as one
    // channel.
    out.be16(grey ? 2 : 3);
    out.be16(unsigned(image.width()));
    out.be16(unsigned(image.height()));
    out.be16(unsigned(channels));
    out.be32(0);
    out.be32(255);
    out.be32(0);
    out.zeros(80);
    out.be32(0);
    // Counts from what is already in the writer: 108 bytes are out, so 404 follow. This needs a
    // writer that was empty on entry.
    out.zeros(512 - out.out.size());
    for (int c = 0; c < channels; ++c)
        for (int y = image.height() - 1; y >= 0; --y) {
            const uint8_t* in = image.row(y);
            for (int x = 0; x < image.width(); ++x) {
                // Looking the colour up lets a grey palette be in any order, since the grey itself
                // is stored and not the index.
                RGBQUAD q = image.color(in, x);
                out.u8(c == 0 ? q.rgbRed : c == 1 ? q.rgbGreen : q.rgbBlue);
            }
        }
}

const int kSgiFormats[] = {KIT_FMT_SGI, 0};

}  // namespace

const Codec kSgiCodec = {"SGI", &recogniseSgi, &readSgi, kSgiFormats, kBits8 | kBits24, &writeSgi};

}  // namespace imgkit
