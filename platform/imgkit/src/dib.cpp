// DIBs: reading headers, colour tables and rows from untrusted blocks, and
// writing packed DIBs.
#include "dib.h"

#include "color_res.h"

#include <algorithm>
#include <cstdlib>

namespace imgkit {

namespace {

// Converts between bitmaps and device-independent bitmaps in both directions. Reading goes in two
// steps that must keep their order: readDibHeader checks the header and fills a DibInfo and the
// palette, then decodeDibBits uses these to turn the rows into a top-down Raster. encodeDib writes
// an uncompressed packed DIB straight from a bitmap. The exported functions wrap these steps, turn
// the exceptions they catch into return values and deal with the ownership of global memory blocks
// and attached rows.
constexpr uint32_t kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3;

int shiftOf(uint32_t mask)
{
    int shift = 0;
    // A zero mask would never reach a set bit, so it ends the loop at once and gives shift 0.
    while (mask != 0 && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// Counts the unbroken run of ones from the lowest set bit: 0x03E0 gives 5, a zero mask gives 0.
int widthOf(uint32_t mask)
{
    mask >>= shiftOf(mask);
    int width = 0;
    while (mask & 1) {
        mask >>= 1;
        ++width;
    }
    return width;
}

// Scales the masked field to 0 to 255 with rounding. With mask 0x7C00 a field of 16 gives (16 *
// 255 + 15) / 31 = 132, and the full 31 gives 255. An empty mask gives 0, which also avoids a
// division by zero.
int channel(uint32_t pixel, uint32_t mask)
{
    int w = widthOf(mask);
    if (w == 0)
        return 0;
    uint32_t v = (pixel & mask) >> shiftOf(mask);
    return int((uint64_t(v) * 255 + ((1u << w) - 1) / 2) / ((1u << w) - 1));
}

// RLE4 and RLE8 rows, bottom-up; pixels the data leave out stay index 0.
void decodeRle(const DibInfo& info, const uint8_t* bits, size_t size, Raster& page)
{
    Reader in(bits, size);
    int x = 0, y = 0;  // y counts stored rows (from the bottom)
    auto put = [&](int index) {
        // Pixels beyond the right edge are dropped but still advance x; a run never wraps into the
        // next row, only an end-of-line code or a delta moves y.
        if (x < info.width && y < info.height) {
            int row = info.topDown ? y : info.height - 1 - y;
            page.row(row)[x] = uint8_t(index);
        }
        ++x;
    };
    bool four = info.compression == kBiRle4;
    while (y < info.height && in.left() >= 2) {
        int count = in.u8(), value = in.u8();
        if (count > 0) {
            // For RLE4 the two nibbles alternate, high one first: count 5 with value 0x12 gives 1,
            // 2, 1, 2, 1.
            for (int i = 0; i < count; ++i)
                put(four ? ((i & 1) ? value & 15 : value >> 4) : value);
        } else if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            return;
        } else if (value == 2) {
            // A delta moves right and up from the current position; the pixels passed over keep
            // index 0.
            x += in.u8();
            y += in.u8();
        } else {
            // Literal pixels: value is their number, 3 or more, since 0 to 2 are the codes above.
            // Five RLE4 pixels take (5 + 1) / 2 = 3 bytes.
            int bytes = four ? (value + 1) / 2 : value;
            const uint8_t* p = in.take(uint64_t(bytes));
            for (int i = 0; i < value; ++i)
                put(four ? ((i & 1) ? p[i / 2] & 15 : p[i / 2] >> 4) : p[i]);
            // Literal data are padded to an even length, so an odd byte count is followed by one
            // filler byte that must not be read as the next count.
            in.skip(bytes & 1);
        }
    }
}

}  // namespace

// Fields are read in file order, so each read also moves the reader to the next field. The 12-byte
// core header has 16-bit sizes and ends after the bit count; compression, resolution and colour
// count then keep their zero defaults.
DibInfo readDibHeader(const uint8_t* data, size_t size, Raster* page)
{
    Reader in(data, size);
    DibInfo info;
    uint32_t headerSize = in.le32();
    bool core = headerSize == 12;
    if (!core && headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 64 &&
        headerSize != 108 && headerSize != 124)
        fail(KIT_ERR_BAD_DATA);
    int32_t width, height;
    if (core) {
        width = in.le16();
        // The cast keeps the sign, so a negative 16-bit height also means top-down rows.
        height = int16_t(in.le16());
    } else {
        width = int32_t(in.le32());
        height = int32_t(in.le32());
    }
    if (in.le16() != 1)
        fail(KIT_ERR_BAD_DATA);
    info.bits = in.le16();
    uint32_t used = 0;
    if (!core) {
        info.compression = in.le32();
        in.le32();  // image size
        int32_t xppm = int32_t(in.le32()), yppm = int32_t(in.le32());
        // Pixels per metre to dots per inch, rounded: 2835 gives (720090 + 5000) / 10000 = 72.
        // Zero or negative values become 0, meaning no resolution.
        info.xDpi = xppm > 0 ? int((int64_t(xppm) * 254 + 5000) / 10000) : 0;
        info.yDpi = yppm > 0 ? int((int64_t(yppm) * 254 + 5000) / 10000) : 0;
        used = in.le32();
    }
    // INT32_MIN has no positive counterpart, so it must be refused before the height is negated
    // below.
    if (width <= 0 || height == 0 || height == INT32_MIN)
        fail(KIT_ERR_BAD_DATA);
    info.width = width;
    info.topDown = height < 0;
    info.height = height < 0 ? -height : height;
    switch (info.bits) {
    case 1: case 4: case 8:
        if (info.compression != kBiRgb && !(info.compression == kBiRle8 && info.bits == 8) &&
            !(info.compression == kBiRle4 && info.bits == 4))
            fail(KIT_ERR_BAD_DATA);
        break;
    case 16: case 32:
        if (info.compression != kBiRgb && info.compression != kBiBitfields)
            fail(KIT_ERR_BAD_DATA);
        break;
    case 24:
        if (info.compression != kBiRgb)
            fail(KIT_ERR_BAD_DATA);
        break;
    default: fail(KIT_ERR_BAD_DATA);
    }
    // Run-length data can only be stored bottom-up.
    if (info.topDown && info.compression != kBiRgb && info.compression != kBiBitfields)
        fail(KIT_ERR_BAD_DATA);
    // The colour table: at most 2^bits entries for palette images, and the
    // block must hold what the header announces.
    if (used > 256)
        fail(KIT_ERR_BAD_DATA);
    // A count of 0 means a full table for palette images and no table for deeper ones. A 4-bit
    // image announcing 20 entries keeps 16 colours, but all 20 count towards tableBytes because
    // the rows of a packed DIB start after them.
    uint32_t present = info.bits <= 8 && used == 0 ? 1u << info.bits : used;
    if (info.bits <= 8)
        info.colorEntries = int(std::min(present, 1u << info.bits));
    // With a 40-byte header the three bit masks follow the header and count as part of the table;
    // longer headers contain them.
    int masks = info.compression == kBiBitfields && headerSize == 40 ? 12 : 0;
    int entryBytes = core ? 3 : 4;
    info.headerBytes = headerSize;
    info.tableBytes = size_t(masks) + size_t(present) * size_t(entryBytes);
    // Longer headers have fields that were not read, so the reader jumps to the header's end
    // before taking the table.
    in.seek(headerSize);
    const uint8_t* table = in.take(info.tableBytes);
    if (page != nullptr && info.bits <= 8) {
        page->palette.resize(size_t(info.colorEntries));
        for (int i = 0; i < info.colorEntries; ++i) {
            // Entries are stored blue, green, red; the fourth byte of the longer form is ignored.
            const uint8_t* e = table + masks + i * entryBytes;
            page->palette[size_t(i)] = makeColor(e[2], e[1], e[0]);
        }
    }
    return info;
}

// The info must come from readDibHeader on the same data, and page must already hold the palette
// it read. Palette images become index pages, deeper ones RGB pages.
void decodeDibBits(const DibInfo& info, const uint8_t* data, size_t size, const uint8_t* bits, size_t bitsSize,
                   Raster& page)
{
    // The palette is saved and put back so that it survives the allocation of the page.
    std::vector<RGBQUAD> palette = page.palette;
    page.allocate(info.width, info.height, info.bits > 8);
    page.palette = palette;
    if (info.compression == kBiRle4 || info.compression == kBiRle8) {
        decodeRle(info, bits, bitsSize, page);
        return;
    }
    uint64_t rowBytes = uint64_t(alignedRowBytes(info.width, info.bits));
    // Checked in 64 bits before any row is touched, so the row pointers below stay within the
    // block.
    if (rowBytes * uint64_t(info.height) > bitsSize)
        fail(KIT_ERR_BAD_DATA);
    // Defaults for images without bit fields: five bits a channel for 16-bit pixels, eight for
    // 32-bit ones.
    uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
    if (info.bits == 32)
        masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
    if (info.compression == kBiBitfields) {
        Reader m(data, size);
        // The masks lie at offset 40 in both cases: right after a 40-byte header or inside a
        // longer one.
        m.seek(info.headerBytes > 40 ? 40 : info.headerBytes);
        for (uint32_t& mask : masks)
            mask = m.le32();
    }
    for (int y = 0; y < info.height; ++y) {
        const uint8_t* in = bits + size_t(info.topDown ? y : info.height - 1 - y) * rowBytes;
        uint8_t* out = page.row(y);
        if (info.bits <= 8) {
            unpackIndexes(in, info.width, info.bits, out);
            // Indexes without a palette entry become 0: with 10 entries, index 12 turns into 0.
            for (int x = 0; x < info.width; ++x)
                if (out[x] >= info.colorEntries)
                    out[x] = 0;
        } else if (info.bits == 24) {
            for (int x = 0; x < info.width; ++x) {
                out[3 * x] = in[3 * x + 2];
                out[3 * x + 1] = in[3 * x + 1];
                out[3 * x + 2] = in[3 * x];
            }
        } else {
            int step = info.bits / 8;
            for (int x = 0; x < info.width; ++x) {
                // Pixels are little-endian, so the first byte supplies the lowest bits whatever
                // the byte order of the machine.
                uint32_t v = 0;
                for (int b = 0; b < step; ++b)
                    v |= uint32_t(in[step * x + b]) << (8 * b);
                for (int c = 0; c < 3; ++c)
                    out[3 * x + c] = uint8_t(channel(v, masks[c]));
            }
        }
    }
}

Bytes encodeDib(const KITBITMAP& bitmap)
{
    int entries = bitmap.bitsPerPixel <= 8 ? 1 << bitmap.bitsPerPixel : 0;
    int rowBytes = alignedRowBytes(bitmap.width, bitmap.bitsPerPixel);
    Writer w;
    // Sized for the whole block up front: header, table and rows.
    w.out.reserve(40 + size_t(entries) * 4 + size_t(rowBytes) * size_t(bitmap.height));
    w.le32(40);
    w.le32(uint32_t(bitmap.width));
    w.le32(uint32_t(bitmap.height));
    w.le16(1);
    w.le16(unsigned(bitmap.bitsPerPixel));
    w.le32(kBiRgb);
    w.le32(uint32_t(rowBytes) * uint32_t(bitmap.height));
    // The reverse of the conversion in readDibHeader: 72 dpi gives (720000 + 127) / 254 = 2835,
    // which reads back as 72. An unknown resolution is written as 0.
    auto perMeter = [](int dpi) { return uint32_t(dpi > 0 ? (int64_t(dpi) * 10000 + 127) / 254 : 0); };
    w.le32(perMeter(bitmap.xResolution));
    w.le32(perMeter(bitmap.yResolution));
    w.le32(uint32_t(entries));
    w.le32(0);
    for (int i = 0; i < entries; ++i) {
        w.u8(bitmap.palette[i].rgbBlue);
        w.u8(bitmap.palette[i].rgbGreen);
        w.u8(bitmap.palette[i].rgbRed);
        w.u8(0);
    }
    size_t start = w.out.size();
    w.zeros(size_t(rowBytes) * size_t(bitmap.height));
    for (int y = 0; y < bitmap.height; ++y) {
        // Output row 0 is the bottom of the image. A bottom-left bitmap already stores that row
        // first; any other is read from its last row backwards.
        int stored = bitmap.viewPerspective == KIT_BOTTOM_LEFT ? y : bitmap.height - 1 - y;
        uint8_t* out = w.out.data() + start + size_t(y) * size_t(rowBytes);
        const uint8_t* in = bitmap.data + size_t(stored) * size_t(bitmap.bytesPerLine);
        if (bitmap.bitsPerPixel == 24 && bitmap.order == KIT_ORDER_RGB) {
            for (int x = 0; x < bitmap.width; ++x) {
                out[3 * x] = in[3 * x + 2];
                out[3 * x + 1] = in[3 * x + 1];
                out[3 * x + 2] = in[3 * x];
            }
        } else {
            // Row lengths can differ, so the shorter one limits the copy and the rest of the
            // output row keeps its zeros.
            std::memcpy(out, in, size_t(std::min(rowBytes, bitmap.bytesPerLine)));
        }
    }
    // The vector is a member of w, so without the move the return would copy it.
    return std::move(w.out);
}

}  // namespace imgkit

// Returns an unlocked movable block that belongs to the caller, or null when the bitmap holds no
// allocated page or memory runs out.
extern "C" HGLOBAL kitConvertToDIB(const KITBITMAP* bitmap)
{
    if (bitmap == nullptr || !(bitmap->flags & KIT_ALLOCATED))
        return nullptr;
    try {
        imgkit::Bytes dib = imgkit::encodeDib(*bitmap);
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, dib.size());
        if (block == nullptr)
            return nullptr;
        std::memcpy(GlobalLock(block), dib.data(), dib.size());
        GlobalUnlock(block);
        return block;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// The header and the rows come as separate blocks, each with its own size. The result is a copy,
// so both may go away afterwards.
extern "C" int kitConvertFromBitmapInfo(KITBITMAP* bitmap, const BITMAPINFO* info, SIZE_T infoSize,
                                        const void* bits, SIZE_T bitsSize)
{
    if (bitmap == nullptr || info == nullptr || bits == nullptr)
        return KIT_ERR_BAD_PARAMETER;
    try {
        imgkit::Raster page;
        auto* header = reinterpret_cast<const uint8_t*>(info);
        imgkit::DibInfo dib = imgkit::readDibHeader(header, infoSize, &page);
        imgkit::decodeDibBits(dib, header, infoSize, static_cast<const uint8_t*>(bits), bitsSize, page);
        // 16- and 32-bit images were expanded to RGB on decoding and become 24-bit bitmaps.
        int depth = dib.bits <= 8 ? dib.bits : 24;
        int result = imgkit::bitmapFromRaster(page, bitmap, depth, KIT_ORDER_BGR, 0, nullptr, 0);
        if (result == KIT_SUCCESS) {
            bitmap->xResolution = dib.xDpi;
            bitmap->yResolution = dib.yDpi;
            // The palette as the DIB gives it, also entries no pixel uses.
            if (depth <= 8) {
                // Clearing all 256 entries first leaves no old colours behind a shorter table.
                std::fill(bitmap->palette, bitmap->palette + 256, RGBQUAD{});
                std::copy(page.palette.begin(), page.palette.end(), bitmap->palette);
            }
        }
        return result;
    } catch (const imgkit::Failure& failure) {
        return failure.code;
    } catch (const std::bad_alloc&) {
        return KIT_ERR_NOMEM;
    }
}

// Makes the bitmap point at the caller's rows without copying them, so that memory must outlive
// the attachment.
extern "C" int kitAttachBitmapInfo(KITBITMAP* bitmap, const BITMAPINFO* info, SIZE_T infoSize, const void* bits,
                                   SIZE_T bitsSize)
{
    if (bitmap == nullptr || info == nullptr || bits == nullptr)
        return KIT_ERR_BAD_PARAMETER;
    try {
        imgkit::Raster page;
        const imgkit::DibInfo dib = imgkit::readDibHeader(reinterpret_cast<const uint8_t*>(info), infoSize, &page);
        // Rows are used as they lie, which rules out formats that decodeDibBits would have to
        // convert.
        if (dib.compression != imgkit::kBiRgb || dib.bits == 16 || dib.bits == 32)
            return KIT_ERR_UNSUPPORTED;
        const int rowBytes = imgkit::alignedRowBytes(dib.width, dib.bits);
        imgkit::checkImageSize(dib.width, dib.height, 1);
        if (uint64_t(rowBytes) * uint64_t(dib.height) > bitsSize)
            return KIT_ERR_BAD_DATA;
        // The old content is released only after every check has passed, so a refused DIB leaves
        // the bitmap as it was.
        kitFreeBitmap(bitmap);
        bitmap->width = dib.width;
        bitmap->height = dib.height;
        bitmap->bitsPerPixel = dib.bits;
        bitmap->bytesPerLine = rowBytes;
        bitmap->viewPerspective = dib.topDown ? KIT_TOP_LEFT : KIT_BOTTOM_LEFT;
        bitmap->order = KIT_ORDER_BGR;
        bitmap->flags = KIT_ATTACHED;
        bitmap->data = static_cast<BYTE*>(const_cast<void*>(bits));
        bitmap->dataSize = size_t(rowBytes) * size_t(dib.height);
        bitmap->xResolution = dib.xDpi;
        bitmap->yResolution = dib.yDpi;
        if (dib.bits <= 8) {
            bitmap->colors = 1 << dib.bits;
            std::copy(page.palette.begin(), page.palette.end(), bitmap->palette);
        }
        return KIT_SUCCESS;
    } catch (const imgkit::Failure& failure) {
        return failure.code;
    } catch (const std::bad_alloc&) {
        return KIT_ERR_NOMEM;
    }
}

// Takes over the DIB: once the handle is not null, the block is freed whether the conversion
// succeeds or fails, and the caller must not use it again.
extern "C" int kitChangeFromDIB(KITBITMAP* bitmap, HGLOBAL dib)
{
    if (dib == nullptr)
        return KIT_ERR_BAD_PARAMETER;
    SIZE_T size = GlobalSize(dib);
    auto* data = static_cast<const uint8_t*>(GlobalLock(dib));
    int result = KIT_ERR_BAD_DATA;
    if (data != nullptr) {
        try {
            imgkit::DibInfo info = imgkit::readDibHeader(data, size, nullptr);
            // Rows follow the header and table directly: a 40-byte header with 256 entries puts
            // them at 40 + 1024 = 1064. The header check has made sure the table fits, so size -
            // offset cannot wrap.
            size_t offset = info.headerBytes + info.tableBytes;
            result = kitConvertFromBitmapInfo(bitmap, reinterpret_cast<const BITMAPINFO*>(data), offset,
                                              data + offset, size - offset);
        } catch (const imgkit::Failure& failure) {
            result = failure.code;
        }
        GlobalUnlock(dib);
    }
    GlobalFree(dib);
    return result;
}
