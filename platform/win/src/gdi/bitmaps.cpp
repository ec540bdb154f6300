// Bitmaps: device-dependent bitmaps (32-bit or monochrome images), DIB
// sections (pixels in memory the caller writes) and the DIB transfers.
#include "dc.h"
#include "dib_codec.h"

#include <algorithm>
#include <cstring>

namespace gdi {
namespace {

// The layout of GetBitmapBits/SetBitmapBits: top-down rows padded to 2 bytes.
DibFormat ddbFormat(const Bitmap& b) {
    DibFormat f;
    f.width = b.width();
    f.height = b.height();
    f.topDown = true;
    f.bitCount = b.bitsPixel;
    // Rounds the row up to whole 16-bit words: 3 pixels at 24 bits are 72 bits, (72 + 15) / 16 = 5
    // words, so 10 bytes.
    f.stride = ((static_cast<size_t>(f.width) * f.bitCount + 15) / 16) * 2;
    f.colors = defaultColorTable(f.bitCount);
    if (f.bitCount == 16) {
        f.masks[0] = 0x7C00; f.masks[1] = 0x03E0; f.masks[2] = 0x001F;
    } else {
        f.masks[0] = 0xFF0000; f.masks[1] = 0x00FF00; f.masks[2] = 0x0000FF;
    }
    return f;
}

// Valid for DIB sections alone. The result is dereferenced unchecked because CreateDIBSection
// builds the stored header from a format that was already read successfully. The stored table
// holds RGB colours, so no palette is needed.
DibFormat sectionFormat(const Bitmap& b) { return *readDibFormat(b.info(), DIB_RGB_COLORS, nullptr); }

Bitmap* newBitmap(int width, int height, int bitsPixel) {
    // The product is taken in 64 bits so that large sizes cannot wrap before the limit of 2^28
    // pixels, which is 1 GiB at 4 bytes each.
    if (width <= 0 || height <= 0 || int64_t{width} * height > (int64_t{1} << 28)) return nullptr;
    Bitmap* b = make<Bitmap>();
    // The image is 32-bit RGB whatever the depth. bitsPixel carries the nominal depth that
    // ddbFormat and GetDIBits report.
    b->bitsPixel = bitsPixel;
    b->image = QImage(width, height, QImage::Format_RGB32);
    b->image.fill(0xFF000000u);
    return b;
}

int depthOf(UINT bitsPixel) {
    switch (bitsPixel) {
    case 1: return 1;
    case 8: case 16: case 24: return static_cast<int>(bitsPixel);
    default: return 32;
    }
}

bool monoDC(HDC hdc) {
    DC* dc = dcOf(hdc);
    return dc && dc->monoTarget();
}

}  // namespace

// The section memory belongs to the bitmap, so the pointer CreateDIBSection gave out is valid no
// longer than this object.
Bitmap::~Bitmap() { delete[] bits; }

// Returns the whole image, but with a fill still pending only the tiles touching needed are sure
// to hold real pixels. Code that reads or draws elsewhere must use the overload without a
// rectangle.
QImage& Bitmap::pixels(const QRect& needed) {
    if (!deferred) return pixels();
    // Made on demand: never a DIB section, so nothing else to refresh.
    deferred->make(image, needed);
    // Dropping the finished fill also releases the caller's context.
    if (deferred->done()) deferred.reset();
    return image;
}

// Brings the image up to date and must run before drawing. For a DIB section it also sets the
// baseline that commit() compares with: image, snapshot and bitsSeen all describe the same bytes
// afterwards.
QImage& Bitmap::pixels() {
    if (deferred) {
        deferred->makeAll(image);
        deferred.reset();
    }
    // Decoded again only when the caller changed the memory since.
    if (dibSection && (bitsSeen.size() != bitsSize || std::memcmp(bitsSeen.data(), bits, bitsSize) != 0)) {
        DibFormat f = sectionFormat(*this);
        decodeScans(f, bits, 0, f.height, image);
        // A deep copy, so that drawing into image leaves the baseline as it was.
        snapshot = image.copy();
        bitsSeen.assign(bits, bits + bitsSize);
    }
    return image;
}

// Finishes a drawing step that began with pixels(). For a bitmap without section memory the image
// itself is the only store, so just the monochrome rule applies.
void Bitmap::commit() {
    if (mono()) {
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            // Drawing may leave greys or colours behind. A grey value of 127 becomes black and 128
            // becomes white, keeping a monochrome bitmap at two values.
            for (int x = 0; x < image.width(); ++x) row[x] = qGray(row[x]) >= 128 ? 0xFFFFFFFFu : 0xFF000000u;
        }
    }
    if (!dibSection) return;
    // Only pixels that drawing changed are written back, so bytes the
    // caller wrote and GDI did not touch stay exactly as written.
    DibFormat f = sectionFormat(*this);
    for (int y = 0; y < image.height(); ++y) {
        const auto* now = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const auto* before = reinterpret_cast<const QRgb*>(snapshot.constScanLine(y));
        // The comparison masks out the top byte, so a change in that unused byte alone writes
        // nothing to the caller's memory.
        for (int x = 0; x < image.width(); ++x)
            if ((now[x] ^ before[x]) & 0xFFFFFF) encodePixel(f, now[x], x, y, bits);
    }
    // Pixels that an 8-bit table cannot show exactly read back as stored.
    bitsSeen.clear();
    // The emptied bitsSeen no longer matches bitsSize, which forces a decode even if no byte
    // changed. This also renews snapshot for the next commit().
    pixels();
}

}  // namespace gdi

using namespace gdi;

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPixel, const void* bits) {
    if (planes != 1) return nullptr;
    // A zero in either dimension gives a 1x1 monochrome bitmap instead of a failure. Negative
    // sizes are left for newBitmap to refuse.
    if (width == 0 || height == 0) width = height = 1, bitsPixel = 1;
    Bitmap* b = newBitmap(width, height, depthOf(bitsPixel));
    if (!b) return nullptr;
    if (bits) {
        DibFormat f = ddbFormat(*b);
        decodeScans(f, static_cast<const uint8_t*>(bits), 0, f.height, b->image);
    }
    return handleOf<HBITMAP__>(b);
}

HBITMAP CreateBitmapIndirect(const BITMAP* bm) {
    return bm ? CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits) : nullptr;
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    if (!dcOf(hdc)) return nullptr;
    if (width == 0 || height == 0) return CreateBitmap(1, 1, 1, 1, nullptr);
    // Compatible with a new memory DC means its 1x1 monochrome bitmap.
    Bitmap* b = newBitmap(width, height, monoDC(hdc) ? 1 : 32);
    return b ? handleOf<HBITMAP__>(b) : nullptr;
}

// Encodes the whole bitmap first and then cuts the copy, so the output may end inside a row: with
// 4 rows of 10 bytes and a size of 25, 25 bytes are copied.
LONG GetBitmapBits(HBITMAP bitmap, LONG size, LPVOID out) {
    Bitmap* b = bitmapOf(bitmap);
    if (!b || !out || size <= 0) return 0;
    DibFormat f = ddbFormat(*b);
    std::vector<uint8_t> all(f.imageBytes());
    encodeScans(f, b->pixels(), 0, f.height, all.data());
    size_t n = std::min(all.size(), static_cast<size_t>(size));
    std::memcpy(out, all.data(), n);
    return static_cast<LONG>(n);
}

LONG SetBitmapBits(HBITMAP bitmap, DWORD size, const void* in) {
    Bitmap* b = bitmapOf(bitmap);
    if (!b || !in) return 0;
    DibFormat f = ddbFormat(*b);
    // Only whole rows are taken: with a stride of 10, a size of 25 gives 2 rows and a return value
    // of 20.
    int rows = static_cast<int>(std::min<size_t>(size / f.stride, static_cast<size_t>(f.height)));
    // The rows not supplied must hold their current pixels, and commit() needs a fresh baseline,
    // before the decode overwrites the first rows.
    b->pixels();
    decodeScans(f, static_cast<const uint8_t*>(in), 0, rows, b->image);
    b->commit();
    return static_cast<LONG>(static_cast<size_t>(rows) * f.stride);
}

// header sets the size of the new bitmap, while info describes the supplied bits. The two may
// differ, so the bits are decoded into an image of their own and drawn at the top left, cropped to
// the bitmap.
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage) {
    if (!header || header->biWidth <= 0 || header->biHeight == 0) return nullptr;
    int height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    Bitmap* b = newBitmap(header->biWidth, height, monoDC(hdc) ? 1 : 32);
    if (!b) return nullptr;
    if ((init & CBM_INIT) && bits && info) {
        DC* dc = dcOf(hdc);
        auto f = readDibFormat(info, usage, dc ? dc->state.palette : defaultPalette());
        if (!f) {
            // The bitmap already exists at this point and would leak if the function just
            // returned.
            DeleteObject(handleOf<HBITMAP__>(b));
            return nullptr;
        }
        QImage decoded(f->width, f->height, QImage::Format_RGB32);
        decodeScans(*f, static_cast<const uint8_t*>(bits), 0, f->height, decoded);
        QPainter p(&b->image);
        p.drawImage(0, 0, decoded);
        // The painter must be finished before commit() changes the scan lines directly.
        p.end();
        // Reduces the drawn colours to black and white when the DC made this a monochrome bitmap.
        b->commit();
    }
    return handleOf<HBITMAP__>(b);
}

// Creates a bitmap whose pixels live twice: in bits, which the caller writes, and in image, which
// GDI draws on. pixels() carries changes from the first to the second and commit() carries them
// back.
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bitsOut, HANDLE section, DWORD) {
    if (bitsOut) *bitsOut = nullptr;
    if (section) return nullptr;  // file-mapping sections are not offered
    DC* dc = dcOf(hdc);
    auto f = readDibFormat(info, usage, dc ? dc->state.palette : defaultPalette());
    if (!f) return nullptr;
    Bitmap* b = newBitmap(f->width, f->height, f->bitCount);
    if (!b) return nullptr;
    b->dibSection = true;
    // Keep a 40-byte header, the masks and an RGB colour table.
    BITMAPINFOHEADER h = info->bmiHeader;
    h.biSize = sizeof(BITMAPINFOHEADER);
    // The colour table functions take this count as the table's size, so it must equal the number
    // of entries stored below.
    h.biClrUsed = static_cast<DWORD>(f->colors.size());
    h.biSizeImage = static_cast<DWORD>(f->imageBytes());
    // A table of 256 colours needs 40 + 4 * 256 = 1064 bytes. A bit-field format without a table
    // needs 40 + 12 = 52.
    b->infoBytes.resize(sizeof(h) + (f->compression == BI_BITFIELDS ? 12 : 0) + 4 * f->colors.size());
    std::memcpy(b->infoBytes.data(), &h, sizeof(h));
    uint8_t* p = b->infoBytes.data() + sizeof(h);
    if (f->compression == BI_BITFIELDS) {
        std::memcpy(p, f->masks, 12);
        p += 12;
    }
    for (QRgb c : f->colors) {
        *p++ = static_cast<uint8_t>(qBlue(c));
        *p++ = static_cast<uint8_t>(qGreen(c));
        *p++ = static_cast<uint8_t>(qRed(c));
        *p++ = 0;
    }
    b->bitsSize = f->imageBytes();
    // The trailing parentheses zero the memory, so the section starts with every index or colour
    // value at 0.
    b->bits = new uint8_t[b->bitsSize]();
    // The first decode fills image, snapshot and bitsSeen before the caller can write through the
    // returned pointer.
    b->pixels();
    if (bitsOut) *bitsOut = b->bits;
    return handleOf<HBITMAP__>(b);
}

namespace {

// The colour table GetDIBits reports for a depth: the section's own table
// when the depths agree, else the default table of that depth.
std::vector<QRgb> tableFor(Bitmap& b, int bitCount) {
    if (b.dibSection) {
        // Read from the stored header each time, so changes made by SetDIBColorTable are seen
        // here.
        DibFormat f = sectionFormat(b);
        if (f.bitCount == bitCount) return f.colors;
    }
    return defaultColorTable(bitCount);
}

// The table starts straight after the header, whose length is biSize. The caller's buffer must
// have room for all entries: 2 bytes each as palette indexes, 4 bytes each as blue, green, red and
// zero.
void writeTable(BITMAPINFO* info, const std::vector<QRgb>& table, UINT usage) {
    auto* p = reinterpret_cast<uint8_t*>(info) + info->bmiHeader.biSize;
    for (size_t i = 0; i < table.size(); ++i) {
        if (usage == DIB_PAL_COLORS) {
            p[2 * i] = static_cast<uint8_t>(i);
            p[2 * i + 1] = static_cast<uint8_t>(i >> 8);
        } else {
            p[4 * i] = static_cast<uint8_t>(qBlue(table[i]));
            p[4 * i + 1] = static_cast<uint8_t>(qGreen(table[i]));
            p[4 * i + 2] = static_cast<uint8_t>(qRed(table[i]));
            p[4 * i + 3] = 0;
        }
    }
}

}  // namespace

// Works in three ways. A zero biBitCount only fills in the header, a null bits pointer fills in
// the header and colour table for the requested depth, and otherwise the scans are encoded too.
// The first two return the bitmap's height, the last the number of scans written.
int GetDIBits(HDC hdc, HBITMAP bitmap, UINT startScan, UINT scanLines, LPVOID bits, LPBITMAPINFO info, UINT usage) {
    Bitmap* b = bitmapOf(bitmap);
    if (!dcOf(hdc) || !b || !info) return 0;
    BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER)) return 0;
    if (h.biBitCount == 0) {
        // Describe the bitmap.
        h.biWidth = b->width();
        h.biHeight = b->height();
        h.biPlanes = 1;
        h.biBitCount = static_cast<WORD>(b->bitsPixel);
        h.biCompression = BI_RGB;
        // DIB rows are padded to 4 bytes: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32 = 3
        // units, so 12 bytes.
        h.biSizeImage = static_cast<DWORD>(((static_cast<size_t>(b->width()) * b->bitsPixel + 31) / 32) * 4 *
                                           static_cast<size_t>(b->height()));
        h.biClrUsed = 0;
        h.biClrImportant = 0;
        return b->height();
    }
    // The caller chooses depth and row order; the size is the bitmap's.
    h.biWidth = b->width();
    h.biHeight = h.biHeight < 0 ? -b->height() : b->height();
    h.biPlanes = 1;
    if (h.biCompression == BI_BITFIELDS && h.biBitCount != 16 && h.biBitCount != 32) return 0;
    if (h.biCompression != BI_BITFIELDS) h.biCompression = BI_RGB;
    std::vector<QRgb> table = h.biBitCount <= 8 ? tableFor(*b, h.biBitCount) : std::vector<QRgb>{};
    h.biClrUsed = 0;
    writeTable(info, table, usage);
    auto f = readDibFormat(info, DIB_RGB_COLORS, nullptr);
    if (!f) return 0;
    // The table just written holds indexes, not colours, but it was read back as RGB. The real
    // colours are put in its place so that encoding matches pixels against them.
    if (usage == DIB_PAL_COLORS) f->colors = table;
    h.biSizeImage = static_cast<DWORD>(f->imageBytes());
    if (!bits) return b->height();
    if (startScan >= static_cast<UINT>(f->height)) return 0;
    // The check above keeps this subtraction from wrapping: for 100 rows, start 90 and 20
    // requested scans, 10 are written.
    int scans = static_cast<int>(std::min<UINT>(scanLines, static_cast<UINT>(f->height) - startScan));
    encodeScans(*f, b->pixels(), static_cast<int>(startScan), scans, static_cast<uint8_t*>(bits));
    return scans;
}

int SetDIBits(HDC hdc, HBITMAP bitmap, UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* info,
              UINT usage) {
    Bitmap* b = bitmapOf(bitmap);
    DC* dc = dcOf(hdc);
    if (!b || !bits) return 0;
    auto f = readDibFormat(info, usage, dc ? dc->state.palette : defaultPalette());
    if (!f || startScan >= static_cast<UINT>(f->height)) return 0;
    int scans = static_cast<int>(std::min<UINT>(scanLines, static_cast<UINT>(f->height) - startScan));
    QImage decoded(f->width, f->height, QImage::Format_RGB32);
    // A band may cover only some rows, so the others get a defined value. They are not copied
    // below.
    decoded.fill(0u);
    decodeScans(*f, static_cast<const uint8_t*>(bits), static_cast<int>(startScan), scans, decoded);
    // Taken before the copy so that rows and columns outside the band keep their pixels and
    // commit() compares with a current baseline.
    QImage& target = b->pixels();
    for (int s = 0; s < scans; ++s) {
        int y = f->scanLine(static_cast<int>(startScan) + s);
        // The DIB may be taller than the bitmap. Such rows are skipped but still count in the
        // return value.
        if (y >= target.height()) continue;
        int n = std::min(f->width, target.width());
        std::memcpy(target.scanLine(y), decoded.constScanLine(y), static_cast<size_t>(n) * 4);
    }
    b->commit();
    return scans;
}

namespace {

// Gives the section selected into the DC if its depth can have a colour table. A bad DC, a plain
// bitmap or a depth above 8 bits gives null, which both callers turn into 0.
Bitmap* selectedSection(HDC hdc) {
    DC* dc = dcOf(hdc);
    if (!dc || !dc->state.bitmap || !dc->state.bitmap->dibSection) return nullptr;
    Bitmap* b = dc->state.bitmap;
    return b->info()->bmiHeader.biBitCount <= 8 ? b : nullptr;
}

}  // namespace

UINT GetDIBColorTable(HDC hdc, UINT start, UINT count, RGBQUAD* colors) {
    Bitmap* b = selectedSection(hdc);
    if (!b || !colors) return 0;
    UINT size = b->info()->bmiHeader.biClrUsed;
    if (start >= size) return 0;
    // Cuts the request at the table's end: with 256 entries, start 250 and count 10, 6 are copied.
    UINT n = std::min(count, size - start);
    std::memcpy(colors, b->infoBytes.data() + sizeof(BITMAPINFOHEADER) + 4 * start, 4 * n);
    return n;
}

// Changes only the stored table, not the image. Since the pixel bytes stay equal, pixels() would
// see no difference, so bitsSeen has to be emptied to make the next read decode with the new
// colours.
UINT SetDIBColorTable(HDC hdc, UINT start, UINT count, const RGBQUAD* colors) {
    Bitmap* b = selectedSection(hdc);
    if (!b || !colors) return 0;
    UINT size = b->info()->bmiHeader.biClrUsed;
    if (start >= size) return 0;
    UINT n = std::min(count, size - start);
    std::memcpy(b->infoBytes.data() + sizeof(BITMAPINFOHEADER) + 4 * start, colors, 4 * n);
    b->bitsSeen.clear();  // same indexes, new colours
    return n;
}
