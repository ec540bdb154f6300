// Macintosh PICT version 2 files: the first bitmap opcode (BitsRect,
// PackBitsRect, DirectBitsRect, with or without a region) is read; other
// drawing opcodes are stepped over. Written as one PackBitsRect of a pixel
// map with a colour table (1- and 8-bit) or a DirectBitsRect (24-bit,
// packed by component).
#include "codecs.h"

namespace imgkit {

namespace {

// Reads the first bitmap of a picture by walking its opcodes, and writes a picture that holds one
// bitmap. The reader steps over opcodes by their known lengths until a pixel opcode hands control
// to the pixel reader, which parses the bitmap header, colour table and rows in file order.
// Nothing after that bitmap is read. The writer lays out the same fields in the same order, so a
// change to a field's size on one side must be matched on the other. Version 1 files are
// recognised here but refused on reading.
bool recognisePict(const uint8_t* d, size_t n)
{
    // After the 512-byte header: size, frame, then the version opcode.
    return n >= 528 && ((d[522] == 0x00 && d[523] == 0x11 && d[524] == 0x02 && d[525] == 0xFF) ||
                        (d[522] == 0x11 && d[523] == 0x01));
}

struct Rect {
    int top, left, bottom, right;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

// The coordinates are signed 16-bit values in the order top, left, bottom, right. FFF6 is -10, so
// a left edge of -10 and a right edge of 90 give a width of 100.
Rect readRect(Reader& in)
{
    Rect r;
    r.top = int16_t(in.be16());
    r.left = int16_t(in.be16());
    r.bottom = int16_t(in.be16());
    r.right = int16_t(in.be16());
    return r;
}

// Bytes that an opcode without pixels takes, or -1 when it is unknown.
int64_t opcodeLength(Reader& in, int op)
{
    // Opcodes with a variable length read their own size word here, so the result counts only the
    // bytes still ahead of the reader.
    switch (op) {
    case 0x0000: case 0x001C: case 0x001E: case 0x0038: case 0x0039: case 0x003A: case 0x003B: case 0x003C:
        return 0;
    case 0x0004: return 1;
    case 0x0003: case 0x0005: case 0x0008: case 0x000D: case 0x0015: case 0x0016: case 0x00A0: return 2;
    case 0x0006: case 0x0007: case 0x000B: case 0x000C: case 0x000E: case 0x000F: return 4;
    case 0x001A: case 0x001B: case 0x001D: case 0x001F: return 6;
    case 0x0002: case 0x0009: case 0x000A: case 0x0010: case 0x0020: case 0x0030: case 0x0031: case 0x0032:
    case 0x0033: case 0x0034: return 8;
    case 0x0C00: return 24;
    // A size word of 0 or 1 makes the result negative, and readPict then refuses the file as it
    // does for an unknown opcode.
    case 0x0001: return int64_t(in.be16()) - 2;  // a region: its size includes the size word
    case 0x00A1: in.skip(2); return in.be16();
    default:
        // In this range the high byte gives the length in words: 0x0200 is followed by 2 × 2 = 4
        // bytes.
        if (op >= 0x0100 && op <= 0x7FFF)
            return int64_t(op >> 8) * 2;
        return -1;
    }
}

// Reads a colour table into a palette that has 256 entries whatever the table's own size. Pixel
// values the table leaves out therefore still find an entry, which stays zeroed.
void readPalette(Reader& in, Raster& page)
{
    in.skip(4);                 // seed
    int flags = in.be16();
    int count = in.be16() + 1;  // size is entries - 1
    if (count > 256)
        fail(KIT_ERR_BAD_DATA);
    page.palette.assign(256, RGBQUAD{});
    for (int i = 0; i < count; ++i) {
        int value = in.be16();
        int r = in.be16() >> 8, g = in.be16() >> 8, b = in.be16() >> 8;
        // With the top flag bit set, entries go by their position in the table, otherwise by the
        // value stored with them. Values of 256 and above are dropped.
        int at = (flags & 0x8000) ? i : value;
        if (at >= 0 && at < 256)
            page.palette[size_t(at)] = makeColor(r, g, b);
    }
}

// One packed row: a byte count (a word when rows exceed 250 bytes).
void readPackedRow(Reader& in, int rowBytes, uint8_t* out, size_t size)
{
    if (rowBytes < 8) {
        std::memcpy(out, in.take(size), size);
        return;
    }
    size_t count = rowBytes > 250 ? in.be16() : in.u8();
    // A reader over just this row's bytes keeps the unpacking from running on into the next row.
    Reader packed(in.take(count), count);
    unpackBits(packed, out, size);
}

// Reads one bitmap, starting right after its opcode. The fields have no index, so each skip must
// match the file layout exactly or the rows that follow are misread. With a null page it returns
// after filling in the size and depth.
void readPixels(Reader& in, int op, Raster* page, KITFILEINFO& info)
{
    bool direct = op == 0x009A || op == 0x009B;
    if (direct)
        in.skip(4);  // base address
    // The top bit tells a pixel map from a plain bitmap, which has no further header and keeps the
    // defaults of one bit and one component set below. The low 14 bits are the row length.
    int rowWord = in.be16();
    bool pixmap = (rowWord & 0x8000) != 0;
    int rowBytes = rowWord & 0x3FFF;
    Rect bounds = readRect(in);
    int pixelSize = 1, components = 1, packType = 0;
    if (pixmap) {
        in.skip(2);               // version
        packType = in.be16();
        in.skip(12);              // pack size, resolutions
        in.skip(2);               // pixel type
        pixelSize = in.be16();
        components = in.be16();
        in.skip(14);              // component size, plane bytes, table, reserved
    }
    int width = bounds.width(), height = bounds.height();
    if (width <= 0 || height <= 0 || (pixelSize != 1 && pixelSize != 2 && pixelSize != 4 && pixelSize != 8 &&
                                      pixelSize != 16 && pixelSize != 32))
        fail(KIT_ERR_BAD_DATA);
    bool colour = pixelSize >= 16;
    describe(info, KIT_FMT_PCT, width, height, colour ? 24 : pixelSize, "PackBits");
    info.flags |= KIT_INFO_LOSSLESS;
    if (page == nullptr)
        return;
    page->allocate(width, height, colour);
    // Direct pixels carry their colours themselves and have no table in the file, so reading one
    // here would consume the rectangles that follow.
    if (pixmap && !direct)
        readPalette(in, *page);
    else if (!colour)
        page->palette = {makeColor(255, 255, 255), makeColor(0, 0, 0)};  // 1 is black
    in.skip(18);  // source and destination rectangles, transfer mode
    // The region's size word counts itself. The lower limit of 0 keeps a size under 2 from turning
    // into a huge unsigned skip.
    if (op == 0x0091 || op == 0x0099 || op == 0x009B)
        in.skip(uint64_t(std::max(0, in.be16() - 2)));  // mask region
    int packed = op == 0x0090 ? 0 : 1;
    int channels = colour ? (pixelSize == 32 ? std::max(3, std::min(components, 4)) : 0) : 1;
    // Rows packed by component hold one byte per pixel and channel, whatever rowBytes says: 100
    // pixels in 3 channels unpack to 300 bytes while rowBytes is 400.
    size_t unpackedBytes = pixelSize == 32 && packType == 4 ? size_t(width) * size_t(channels)
                                                            : size_t((int64_t(width) * pixelSize + 7) / 8);
    if (int64_t(rowBytes) < int64_t(width) * pixelSize / 8 && !(pixelSize == 32 && packType == 4))
        fail(KIT_ERR_BAD_DATA);
    // Rows may be padded, and the padding is unpacked with them. 10 pixels of 8 bits with a
    // rowBytes of 12 need a 12-byte buffer.
    if (pixelSize != 32 || packType != 4)
        unpackedBytes = std::max<size_t>(unpackedBytes, size_t(rowBytes));
    Bytes row(unpackedBytes);
    for (int y = 0; y < height; ++y) {
        if (packed && rowBytes >= 8 && !(pixelSize == 16 && packType == 3)) {
            readPackedRow(in, rowBytes, row.data(), row.size());
        } else if (pixelSize == 16 && packType == 3) {
            // 16-bit pixels packed as words.
            size_t count = rowBytes > 250 ? in.be16() : in.u8();
            Reader words(in.take(count), count);
            for (size_t done = 0; done < row.size();) {
                int n = int8_t(words.u8());
                // A count n of 0 or more is followed by n + 1 separate words, a negative one by a
                // single word to repeat 1 - n times: 2 means three words, -3 means four copies.
                size_t units = n >= 0 ? size_t(n) + 1 : size_t(1 - n);
                if (units * 2 > row.size() - done)
                    fail(KIT_ERR_BAD_DATA);
                if (n >= 0) {
                    std::memcpy(&row[done], words.take(units * 2), units * 2);
                } else {
                    const uint8_t* w = words.take(2);
                    for (size_t i = 0; i < units; ++i)
                        row[done + 2 * i] = w[0], row[done + 2 * i + 1] = w[1];
                }
                done += units * 2;
            }
        } else {
            // The full rowBytes are taken from the file even when fewer are copied, so that the
            // next row starts in the right place.
            std::memcpy(row.data(), in.take(size_t(rowBytes)), std::min(row.size(), size_t(rowBytes)));
        }
        uint8_t* out = page->row(y);
        if (!colour) {
            unpackIndexes(row.data(), width, pixelSize, out);
        } else if (pixelSize == 16) {
            for (int x = 0; x < width; ++x) {
                // Big-endian words with five bits per channel, red highest. Each channel is
                // stretched to a byte: 31 becomes 255 and 16 becomes 131.
                int v = row[2 * size_t(x)] << 8 | row[2 * size_t(x) + 1];
                out[3 * x] = uint8_t(((v >> 10) & 31) * 255 / 31);
                out[3 * x + 1] = uint8_t(((v >> 5) & 31) * 255 / 31);
                out[3 * x + 2] = uint8_t((v & 31) * 255 / 31);
            }
        } else if (packType == 4) {
            int skip = channels == 4 ? 1 : 0;  // alpha plane first
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < 3; ++c)
                    out[3 * x + c] = row[size_t(c + skip) * size_t(width) + size_t(x)];
        } else {
            // Here the four bytes of a pixel lie together and the first is not a colour, hence the
            // offset of 1.
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < 3; ++c)
                    out[3 * x + c] = row[4 * size_t(x) + 1 + size_t(c)];
        }
    }
}

void readPict(const Bytes& data, int pageNumber, KITFILEINFO& info, Raster* page)
{
    if (pageNumber != 1)
        fail(KIT_ERR_NO_PAGE);
    Reader in(data);
    // Passes the 512-byte header and the size word, which is not used.
    in.seek(512 + 2);
    in.skip(8);  // the frame; the bitmap's bounds give the size
    if (in.be16() != 0x0011 || in.be16() != 0x02FF)
        fail(KIT_ERR_BAD_DATA);  // only version 2
    for (;;) {
        // Opcodes start at even offsets, so data of odd length is followed by a pad byte.
        if (in.pos() & 1)
            in.skip(1);
        int op = in.be16();
        if (op == 0x00FF)
            fail(KIT_ERR_BAD_DATA);  // no bitmap before the end
        if (op == 0x0090 || op == 0x0091 || op == 0x0098 || op == 0x0099 || op == 0x009A || op == 0x009B) {
            readPixels(in, op, page, info);
            return;
        }
        int64_t length = opcodeLength(in, op);
        if (length < 0)
            fail(KIT_ERR_BAD_DATA);
        in.skip(uint64_t(length));
    }
}

void writeRect(Writer& out, int width, int height)
{
    out.be16(0);
    out.be16(0);
    out.be16(unsigned(height));
    out.be16(unsigned(width));
}

// Whether the count is a byte or a word depends on rowBytes and not on size, because readPackedRow
// has only rowBytes to go by. A 24-bit row of 80 pixels holds 240 bytes, but its rowBytes is 320,
// so it gets a word.
void writePackedRow(Writer& out, const uint8_t* row, size_t size, int rowBytes)
{
    Bytes packed;
    packBits(row, size, packed);
    if (rowBytes > 250)
        out.be16(unsigned(packed.size()));
    else
        out.u8(unsigned(packed.size()));
    out.bytes(packed.data(), packed.size());
}

void writePict(const SaveImage& image, const SaveRequest&, Writer& out)
{
    // Rectangle coordinates are read back as signed 16-bit values, so 32767 is the largest edge
    // that survives.
    if (image.width() > 32767 || image.height() > 32767)
        fail(KIT_ERR_UNSUPPORTED);
    int bits = image.bits();
    out.zeros(512);
    out.be16(0);  // size: kept 0, readers take the end opcode
    writeRect(out, image.width(), image.height());
    out.be16(0x0011);
    out.be16(0x02FF);
    // The header opcode must be followed by exactly 24 bytes, the length opcodeLength gives for
    // it: 2 + 2 + 4 + 4 + 8 + 4.
    out.be16(0x0C00);
    out.be16(0xFFFE);
    out.be16(0);
    // Resolutions are fixed-point numbers with 16 fraction bits: 72 is written as 00480000.
    out.be32(uint32_t(image.xResolution()) << 16);
    out.be32(uint32_t(image.yResolution()) << 16);
    writeRect(out, image.width(), image.height());
    out.be32(0);
    out.be16(0x001E);
    out.be16(0x0001);  // clip region: the frame
    out.be16(10);
    writeRect(out, image.width(), image.height());
    int pixelSize = bits == 24 ? 32 : bits;
    // Indexed rows are rounded up to whole 16-bit words: 20 pixels of 1 bit take 4 bytes.
    int rowBytes = bits == 24 ? image.width() * 4 : ((image.width() * bits + 15) / 16) * 2;
    // The row length has only 14 bits beside the flag bit, which limits 24-bit images to 4095
    // pixels across (4095 × 4 = 16380).
    if (rowBytes > 0x3FFF)
        fail(KIT_ERR_UNSUPPORTED);
    if (bits == 24) {
        out.be16(0x009A);
        out.be32(0xFF);
    } else {
        out.be16(0x0098);
    }
    out.be16(unsigned(rowBytes) | 0x8000);  // a pixel map, also for 1 bit
    writeRect(out, image.width(), image.height());
    {
        out.be16(0);                          // version
        out.be16(bits == 24 ? 4 : 0);         // pack type
        out.be32(0);                          // pack size
        out.be32(uint32_t(image.xResolution()) << 16);
        out.be32(uint32_t(image.yResolution()) << 16);
        out.be16(bits == 24 ? 16 : 0);        // pixel type
        out.be16(unsigned(pixelSize));
        out.be16(bits == 24 ? 3 : 1);         // components
        out.be16(bits == 24 ? 8 : unsigned(bits));
        out.be32(0);
        out.be32(0);
        out.be32(0);
        if (bits != 24) {
            out.be32(0);                      // seed
            out.be16(0);
            out.be16(unsigned((1 << bits) - 1));
            for (int i = 0; i < (1 << bits); ++i) {
                out.be16(unsigned(i));
                // Multiplying by 257 repeats the byte in both halves of the word: 12 becomes 1212
                // in hex, and the shift in readPalette gives 12 back.
                out.be16(image.bitmap.palette[i].rgbRed * 257u);
                out.be16(image.bitmap.palette[i].rgbGreen * 257u);
                out.be16(image.bitmap.palette[i].rgbBlue * 257u);
            }
        }
    }
    // Source and destination rectangles are equal, so the bitmap is drawn unscaled.
    writeRect(out, image.width(), image.height());
    writeRect(out, image.width(), image.height());
    out.be16(0);  // source copy
    Bytes row(size_t(std::max(rowBytes, image.width() * 3)));
    for (int y = 0; y < image.height(); ++y) {
        const uint8_t* in = image.row(y);
        std::fill(row.begin(), row.end(), 0);
        size_t size = size_t(rowBytes);
        if (bits == 24) {
            size = size_t(image.width()) * 3;
            // The row is stored as a red, a green and a blue plane, as pack type 4 with three
            // components announces. The image rows hold blue first, hence 2 - c.
            for (int x = 0; x < image.width(); ++x)
                for (int c = 0; c < 3; ++c)
                    row[size_t(c) * size_t(image.width()) + size_t(x)] = in[3 * x + 2 - c];
        } else {
            std::memcpy(row.data(), in, size_t((image.width() * bits + 7) / 8));
        }
        if (rowBytes < 8)
            out.bytes(row.data(), size);
        else
            writePackedRow(out, row.data(), size, rowBytes);
    }
    // The end opcode must start at an even offset, as the loop in readPict expects.
    if (out.out.size() & 1)
        out.u8(0);
    out.be16(0x00FF);
    // Fills the size word at offset 512 with the low 16 bits of the length after the header: 70000
    // bytes give 4464. The fixed offset needs a writer that was empty at the start.
    out.putBe16(512, unsigned((out.out.size() - 512) & 0xFFFF));
}

const int kPictFormats[] = {KIT_FMT_PCT, 0};

}  // namespace

const Codec kPictCodec = {"PICT", &recognisePict, &readPict, kPictFormats, kBits1 | kBits8 | kBits24, &writePict};

}  // namespace imgkit
