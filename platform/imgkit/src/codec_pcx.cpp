// PCX (ZSoft Paintbrush), run-length encoded: 1-bit, 16-colour planar,
// 2-, 4- and 8-bit with a palette, and 24-bit as three planes. 1-bit files
// are black and white (0 black); 8-bit files carry their 256 colours after
// the pixels.
#include "codecs.h"

#include <algorithm>

namespace imgkit {

namespace {

// Decodes and encodes run-length coded scan lines behind a 128-byte header. Reading checks the
// header, chooses a pixel layout and palette, then decodes a scan line into one buffer that holds
// its planes end to end and turns that buffer into a row of the page. With a null page it stops
// once the file information is filled in. Writing builds the same plane-by-plane buffer from a row
// and hands each plane to the run encoder.
bool recognisePcx(const uint8_t* d, size_t n)
{
    return n >= 128 && d[0] == 0x0A && d[1] <= 5 && d[2] == 1 &&
           (d[3] == 1 || d[3] == 2 || d[3] == 4 || d[3] == 8) && d[64] == 0;
}

void readPcx(const Bytes& data, int pageNumber, KITFILEINFO& info, Raster* page)
{
    if (pageNumber != 1)
        fail(KIT_ERR_NO_PAGE);
    Reader in(data);
    in.skip(3);
    int bits = in.u8();
    int xMin = in.le16(), yMin = in.le16(), xMax = in.le16(), yMax = in.le16();
    int xDpi = in.le16(), yDpi = in.le16();
    const uint8_t* egaPalette = in.take(48);
    in.u8();
    int planes = in.u8(), lineBytes = in.le16();
    // The window corners are inclusive, so 0 to 639 is 640 pixels wide. Corners in the wrong order
    // give a size of zero or less and are refused below.
    int width = xMax - xMin + 1, height = yMax - yMin + 1;
    // The lineBytes test keeps the pixel loops inside the scan buffer: 10 pixels of 1 bit need 2
    // bytes, since one byte holds only 8.
    if (width <= 0 || height <= 0 || planes < 1 || planes > 4 || int64_t(lineBytes) * 8 < int64_t(width) * bits)
        fail(KIT_ERR_BAD_DATA);
    bool colour = bits == 8 && planes >= 3;
    bool planar = bits == 1 && planes > 1;
    if (!colour && !planar && planes != 1)
        fail(KIT_ERR_BAD_DATA);
    describe(info, KIT_FMT_PCX, width, height, bits * planes, "RLE");
    info.flags |= KIT_INFO_LOSSLESS;
    info.xResolution = xDpi;
    info.yResolution = yDpi;
    if (page == nullptr)
        return;
    page->allocate(width, height, colour);
    if (bits == 8 && planes == 1) {
        // The palette follows the pixels: 0x0C and 768 bytes at the end.
        if (data.size() < 128 + 769 || data[data.size() - 769] != 0x0C)
            page->setGrayPalette(256);
        else
            for (int i = 0; i < 256; ++i) {
                const uint8_t* c = &data[data.size() - 768 + size_t(3 * i)];
                page->palette.push_back(makeColor(c[0], c[1], c[2]));
            }
    } else if (bits == 1 && planes == 1) {
        page->palette = {makeColor(0, 0, 0), makeColor(255, 255, 255)};
    } else if (!colour) {
        // At most 4 bits per pixel reach this branch, so it reads no more than 16 entries, the 48
        // bytes taken from the header.
        for (int i = 0; i < (1 << (bits * planes)); ++i)
            page->palette.push_back(makeColor(egaPalette[3 * i], egaPalette[3 * i + 1], egaPalette[3 * i + 2]));
    }
    in.seek(128);
    size_t scanBytes = size_t(planes) * size_t(lineBytes);
    Bytes scan(scanBytes);
    for (int y = 0; y < height; ++y) {
        // The planes of a scan line are decoded as one stretch, so a run may pass from one plane
        // into the next.
        for (size_t done = 0; done < scanBytes;) {
            int b = in.u8();
            size_t count = 1;
            // Two set top bits mark a run whose length is in the low six bits: C3 00 gives three
            // zero bytes.
            if ((b & 0xC0) == 0xC0) {
                count = size_t(b & 0x3F);
                b = in.u8();
            }
            // A run that would pass the end of the scan line is cut there, which keeps the fill
            // inside the buffer.
            count = std::min(count, scanBytes - done);
            std::memset(scan.data() + done, b, count);
            done += count;
        }
        uint8_t* out = page->row(y);
        for (int x = 0; x < width; ++x) {
            if (colour) {
                for (int c = 0; c < 3; ++c)
                    out[3 * x + c] = scan[size_t(c) * size_t(lineBytes) + size_t(x)];
            } else if (planar) {
                int v = 0;
                // Plane p supplies bit p of the index, so planes holding 1, 0, 1, 0 for a pixel
                // give 5.
                for (int p = 0; p < planes; ++p)
                    v |= ((scan[size_t(p) * size_t(lineBytes) + size_t(x / 8)] >> (7 - x % 8)) & 1) << p;
                out[x] = uint8_t(v);
            } else {
                unpackIndexes(scan.data(), width, bits, out);
                // The call above fills the whole row, so the pixel loop ends in its first pass.
                break;
            }
        }
    }
}

void encodeRun(Writer& out, const uint8_t* line, size_t n)
{
    for (size_t i = 0; i < n;) {
        size_t run = 1;
        while (i + run < n && run < 63 && line[i + run] == line[i])
            ++run;
        // A single byte with both top bits set would read back as a run marker, so it is written
        // as a run of one: C5 becomes C1 C5.
        if (run > 1 || (line[i] & 0xC0) == 0xC0)
            out.u8(0xC0 | unsigned(run));
        out.u8(line[i]);
        i += run;
    }
}

void writePcx(const SaveImage& image, const SaveRequest&, Writer& out)
{
    int bits = image.bits() == 24 ? 8 : image.bits();
    int planes = image.bits() == 24 ? 3 : 1;
    // Rounds the row up to an even byte count: 17 pixels of 1 bit need 3 bytes and get 4.
    int lineBytes = ((image.width() * bits + 7) / 8 + 1) & ~1;
    out.u8(0x0A);
    out.u8(5);
    out.u8(1);
    out.u8(unsigned(bits));
    out.le16(0);
    out.le16(0);
    out.le16(unsigned(image.width() - 1));
    out.le16(unsigned(image.height() - 1));
    out.le16(unsigned(image.xResolution()));
    out.le16(unsigned(image.yResolution()));
    for (int i = 0; i < 16; ++i) {
        RGBQUAD c = image.bits() <= 4 && i < (1 << image.bits()) ? image.bitmap.palette[i] : RGBQUAD{};
        out.u8(c.rgbRed);
        out.u8(c.rgbGreen);
        out.u8(c.rgbBlue);
    }
    out.u8(0);
    out.u8(unsigned(planes));
    out.le16(unsigned(lineBytes));
    out.le16(image.bits() == 8 && image.grayRamp() ? 2 : 1);
    // Pads the header to 128 bytes, counted from the start of the writer, which must therefore be
    // empty when this method begins.
    out.zeros(128 - out.out.size());
    // 1-bit PCX is black (0) and white (1).
    bool invert = image.bits() == 1 && image.oneIsDark();
    Bytes line(size_t(lineBytes) * size_t(planes));
    for (int y = 0; y < image.height(); ++y) {
        std::fill(line.begin(), line.end(), 0);
        const uint8_t* in = image.row(y);
        if (planes == 3) {
            for (int x = 0; x < image.width(); ++x)
                for (int c = 0; c < 3; ++c)
                    line[size_t(c) * size_t(lineBytes) + size_t(x)] = in[3 * x + 2 - c];
        } else {
            std::memcpy(line.data(), in, size_t((image.width() * bits + 7) / 8));
            if (invert)
                for (int i = 0; i < (image.width() + 7) / 8; ++i)
                    line[size_t(i)] = uint8_t(~line[size_t(i)]);
        }
        for (int p = 0; p < planes; ++p)
            encodeRun(out, line.data() + size_t(p) * size_t(lineBytes), size_t(lineBytes));
    }
    if (image.bits() == 8) {
        // This marker and the 768 bytes after it must end the file, because readPcx looks for them
        // by counting back from the end.
        out.u8(0x0C);
        for (int i = 0; i < 256; ++i) {
            out.u8(image.bitmap.palette[i].rgbRed);
            out.u8(image.bitmap.palette[i].rgbGreen);
            out.u8(image.bitmap.palette[i].rgbBlue);
        }
    }
}

const int kPcxFormats[] = {KIT_FMT_PCX, 0};

}  // namespace

const Codec kPcxCodec = {"PCX", &recognisePcx, &readPcx, kPcxFormats, kBits1 | kBits4 | kBits8 | kBits24, &writePcx};

}  // namespace imgkit
