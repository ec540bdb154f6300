// WordPerfect graphics, version 1: the first bitmap record (types 1 and 2,
// 1 to 8 bits, run-length coded) with the colour map records before it.
// Written as a start record, a colour map, one bitmap and the end record;
// the format holds no more than 256 colours.
#include "codecs.h"

namespace imgkit {

namespace {

// Recognises, reads and writes run-length coded index bitmaps held in a chain of typed,
// length-prefixed records. Reading jumps to the first record by an offset in the file header,
// gathers colour map entries on the way, skips record types it does not use and stops at the first
// bitmap. The rows of that record are expanded into one packed buffer, then unpacked to one index
// per pixel. Writing puts the colour map ahead of the bitmap, because the reader uses only the
// maps it has already met.
enum WpgRecord { kBitmap1 = 0x0B, kColorMap = 0x0E, kStart = 0x0F, kEnd = 0x10, kBitmap2 = 0x14 };

bool recogniseWpg(const uint8_t* d, size_t n)
{
    return n >= 16 && d[0] == 0xFF && d[1] == 'W' && d[2] == 'P' && d[3] == 'C' && d[9] == 0x16 && d[10] == 1;
}

// One byte holds lengths up to 254. 0xFF announces a 16-bit word, and a set top bit there makes
// its low 15 bits the high half of a 31-bit length: FF 01 80 70 11 reads 0x8001, then 0x1170,
// giving 0x11170 or 70000.
uint64_t recordLength(Reader& in)
{
    uint64_t length = in.u8();
    if (length != 0xFF)
        return length;
    length = in.le16();
    if (length & 0x8000)
        length = (length & 0x7FFF) << 16 | in.le16();
    return length;
}

// Run-length rows: 0x80 | n repeats the next byte n times (n 0: the next
// byte counts 0xFF bytes); n literal bytes follow a byte n below 0x80 (n 0:
// the previous row is repeated the next byte's number of times).
void decodeWpgRows(Reader& in, size_t rowBytes, int height, Bytes& rows)
{
    // The buffer has its final size from the start, and each branch below checks its count against
    // total - done before writing. So done never passes total and the subtraction cannot wrap.
    rows.assign(rowBytes * size_t(height), 0);
    size_t done = 0, total = rows.size();
    while (done < total) {
        int b = in.u8(), count = b & 0x7F;
        if (b & 0x80) {
            uint8_t value = 0xFF;
            if (count != 0)
                value = in.u8();
            else
                count = in.u8();
            if (size_t(count) > total - done)
                fail(KIT_ERR_BAD_DATA);
            std::memset(&rows[done], value, size_t(count));
            done += size_t(count);
        } else if (count != 0) {
            if (size_t(count) > total - done)
                fail(KIT_ERR_BAD_DATA);
            std::memcpy(&rows[done], in.take(size_t(count)), size_t(count));
            done += size_t(count);
        } else {
            int repeats = in.u8();
            // A row repeat needs a row boundary, one row already written and room for all the
            // copies. With rowBytes 4 and done 8, a count of 2 puts bytes 4 to 7 again at 8 and at
            // 12.
            if (done % rowBytes != 0 || done < rowBytes || size_t(repeats) * rowBytes > total - done)
                fail(KIT_ERR_BAD_DATA);
            for (int i = 0; i < repeats; ++i, done += rowBytes)
                std::memcpy(&rows[done], &rows[done - rowBytes], rowBytes);
        }
    }
}

void readWpg(const Bytes& data, int pageNumber, KITFILEINFO& info, Raster* page)
{
    if (pageNumber != 1)
        fail(KIT_ERR_NO_PAGE);
    Reader in(data);
    in.skip(4);
    in.seek(in.le32());
    std::vector<RGBQUAD> palette;
    for (;;) {
        int type = in.u8();
        uint64_t length = recordLength(in);
        size_t start = in.pos();
        if (type == kEnd)
            fail(KIT_ERR_BAD_DATA);  // no bitmap
        if (type == kColorMap) {
            int first = in.le16(), count = in.le16();
            if (first + count > 256)
                fail(KIT_ERR_BAD_DATA);
            // Several maps may each fill a part of the palette: it only grows, and entries set
            // earlier stay. First 16 and count 4 make it at least 20 long.
            if (palette.size() < size_t(first + count))
                palette.resize(size_t(first + count));
            for (int i = 0; i < count; ++i) {
                const uint8_t* c = in.take(3);
                palette[size_t(first + i)] = makeColor(c[0], c[1], c[2]);
            }
        } else if (type == kBitmap1 || type == kBitmap2) {
            if (type == kBitmap2)
                in.skip(10);  // rotation and the frame
            int width = in.le16(), height = in.le16(), depth = in.le16();
            int xDpi = in.le16(), yDpi = in.le16();
            if (width == 0 || height == 0 || (depth != 1 && depth != 2 && depth != 4 && depth != 8))
                fail(KIT_ERR_BAD_DATA);
            describe(info, KIT_FMT_WPG, width, height, depth, "RLE");
            info.flags |= KIT_INFO_LOSSLESS;
            info.xResolution = xDpi;
            info.yResolution = yDpi;
            if (page == nullptr)
                return;
            page->allocate(width, height, false);
            if (palette.empty() && depth == 1)
                palette = {makeColor(0, 0, 0), makeColor(255, 255, 255)};
            if (palette.empty())
                page->setGrayPalette(1 << depth);
            else
                page->palette = palette;
            // Makes the palette exactly 2^depth long, so each index has a colour: a 256-entry map
            // is cut to 16 for a 4-bit image, and a short one is padded with zeroed entries.
            page->palette.resize(size_t(1) << depth);
            size_t rowBytes = (size_t(width) * size_t(depth) + 7) / 8;
            Bytes rows;
            Reader record(in.take(length - (in.pos() - start)), length - (in.pos() - start));
            decodeWpgRows(record, rowBytes, height, rows);
            for (int y = 0; y < height; ++y)
                unpackIndexes(&rows[size_t(y) * rowBytes], width, depth, page->row(y));
            return;
        }
        // Counts from the record's start, not from where the map branch stopped reading, so that
        // bytes left over in a map do not shift the next record.
        in.seek(start);
        in.skip(length);
    }
}

void writeLength(Writer& out, size_t length)
{
    if (length < 0xFF) {
        out.u8(unsigned(length));
    } else if (length < 0x8000) {
        out.u8(0xFF);
        out.le16(unsigned(length));
    } else {
        if (length > 0x7FFFFFFF)
            fail(KIT_ERR_UNSUPPORTED);
        out.u8(0xFF);
        out.le16(unsigned(length >> 16) | 0x8000);
        out.le16(unsigned(length & 0xFFFF));
    }
}

// Codes one row by itself, so no run or literal crosses a row end. The bytes 5 5 5 7 8 become 83
// 05 02 07 08: a run of three, then two literals. Counts are 1 to 127, so the zero counts, which
// decodeWpgRows treats specially, are not produced.
void encodeWpgRow(const uint8_t* row, size_t size, Bytes& out)
{
    for (size_t i = 0; i < size;) {
        size_t run = 1;
        while (i + run < size && run < 127 && row[i + run] == row[i])
            ++run;
        if (run >= 2) {
            out.push_back(uint8_t(0x80 | run));
            out.push_back(row[i]);
            i += run;
            continue;
        }
        size_t start = i;
        while (i < size && i - start < 127 && !(i + 1 < size && row[i + 1] == row[i]))
            ++i;
        if (i == start)
            ++i;
        out.push_back(uint8_t(i - start));
        out.insert(out.end(), row + start, row + i);
    }
}

void writeWpg(const SaveImage& image, const SaveRequest&, Writer& out)
{
    if (image.width() > 65535 || image.height() > 65535)
        fail(KIT_ERR_UNSUPPORTED);
    int depth = image.bits();
    out.u8(0xFF);
    out.text("WPC");
    out.le32(16);
    out.u8(1);
    out.u8(0x16);
    out.u8(1);
    out.u8(0);
    out.le16(0);
    out.le16(0);
    // Start record: version, flags, size in 1/1200 inch.
    out.u8(kStart);
    out.u8(6);
    out.u8(1);
    out.u8(0);
    out.le16(unsigned(std::min<int64_t>(int64_t(image.width()) * 1200 / image.xResolution(), 65535)));
    out.le16(unsigned(std::min<int64_t>(int64_t(image.height()) * 1200 / image.yResolution(), 65535)));
    int colours = 1 << depth;
    out.u8(kColorMap);
    // Four bytes for the first index and the count, then three for each colour: 52 for 4 bits, 772
    // for 8 bits, which takes the longer length form.
    writeLength(out, 4 + size_t(colours) * 3);
    out.le16(0);
    out.le16(unsigned(colours));
    for (int i = 0; i < colours; ++i) {
        out.u8(image.bitmap.palette[i].rgbRed);
        out.u8(image.bitmap.palette[i].rgbGreen);
        out.u8(image.bitmap.palette[i].rgbBlue);
    }
    // The rows are coded ahead of the record because its length, five 16-bit fields plus the coded
    // bytes, is written before them.
    Bytes body;
    size_t rowBytes = (size_t(image.width()) * size_t(depth) + 7) / 8;
    for (int y = 0; y < image.height(); ++y)
        encodeWpgRow(image.row(y), rowBytes, body);
    out.u8(kBitmap1);
    writeLength(out, 10 + body.size());
    out.le16(unsigned(image.width()));
    out.le16(unsigned(image.height()));
    out.le16(unsigned(depth));
    out.le16(unsigned(image.xResolution()));
    out.le16(unsigned(image.yResolution()));
    out.bytes(body.data(), body.size());
    out.u8(kEnd);
    out.u8(0);
}

const int kWpgFormats[] = {KIT_FMT_WPG, 0};

}  // namespace

const Codec kWpgCodec = {"WPG", &recogniseWpg, &readWpg, kWpgFormats, kBits1 | kBits4 | kBits8, &writeWpg};

}  // namespace imgkit
