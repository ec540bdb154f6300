// Windows metafiles (WMF, with or without the placeable header) and
// enhanced metafiles (EMF). An image is written as one device-independent
// bitmap record. Reading plays the bitmap records of a file through the
// GDI into a white memory bitmap of the picture's size; other drawing
// records are stepped over.
#include "codecs.h"
#include "color_res.h"
#include "dib.h"

#include <win/gdi.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace imgkit {

namespace {

// Shared by the whole process and read on each readWmf call, so changing it between an information
// call and a page read changes the size reported for the same file.
int gWmfResolution = 0;  // 0: one logical unit of the bounding box a pixel

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr uint32_t kSrcCopy = 0x00CC0020;

// ---- playing bitmaps into a picture ---------------------------------------

// A white 24-bit picture in a memory device context.
class Canvas {
public:
    // The negative height makes the rows run top-down, so device y = 0 is the first row in memory.
    // The fill covers the row padding too.
    Canvas(int width, int height) : width_(width), height_(height)
    {
        checkImageSize(width, height, 4);
        BITMAPINFO info{};
        info.bmiHeader = BITMAPINFOHEADER{40, width, -height, 1, 24, 0, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        dc_ = CreateCompatibleDC(nullptr);
        if (bitmap_ == nullptr || dc_ == nullptr)
            fail(KIT_ERR_NOMEM);
        std::memset(bits, 0xFF, size_t(alignedRowBytes(width, 24)) * size_t(height));
        // The previous bitmap is kept because the destructor and readInto have to put it back.
        old_ = SelectObject(dc_, bitmap_);
    }
    ~Canvas()
    {
        if (dc_ != nullptr) {
            // GDI does not delete a bitmap that is still selected into a device context, so it is
            // swapped out first.
            SelectObject(dc_, old_);
            DeleteDC(dc_);
        }
        if (bitmap_ != nullptr)
            DeleteObject(bitmap_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Draws an untrusted DIB (header and table in `info`, rows in `bits`)
    // stretched from its source rectangle onto a device rectangle. The DIB
    // is decoded and checked here; GDI only sees a clean 24-bit copy.
    void drawDib(const uint8_t* info, size_t infoSize, const uint8_t* bits, size_t bitsSize, int dx, int dy, int dw,
                 int dh, int sx, int sy, int sw, int sh)
    {
        Raster source;
        // The header is parsed into source first, because decodeDibBits needs the layout it
        // yields. Any supported depth then leaves here as 24 bits.
        DibInfo dib = readDibHeader(info, infoSize, &source);
        decodeDibBits(dib, info, infoSize, bits, bitsSize, source);
        KITBITMAP clean{};
        int result = bitmapFromRaster(source, &clean, 24, KIT_ORDER_BGR, 0, nullptr, 0);
        if (result != KIT_SUCCESS)
            fail(result);
        // Taken over only after a successful conversion; from here the bitmap is freed on every
        // way out, including a failure in encodeDib.
        std::unique_ptr<KITBITMAP, void (*)(KITBITMAP*)> owner(&clean, &kitFreeBitmap);
        Bytes packed = encodeDib(clean);
        // Source rows count from the bottom of the DIB.
        StretchDIBits(dc_, dx, dy, dw, dh, sx, sy, sw, sh, packed.data() + 40,
                      reinterpret_cast<const BITMAPINFO*>(packed.data()), DIB_RGB_COLORS, kSrcCopy);
    }

    // Copies the finished picture out of GDI into an RGB page. The canvas stays usable, since the
    // bitmap is selected again after the read.
    void readInto(Raster& page)
    {
        BITMAPINFO info{};
        info.bmiHeader = BITMAPINFOHEADER{40, width_, -height_, 1, 24, 0, 0, 0, 0, 0, 0};
        Bytes rows(size_t(alignedRowBytes(width_, 24)) * size_t(height_));
        // GetDIBits requires that the bitmap is not selected into a device context.
        SelectObject(dc_, old_);
        int lines = GetDIBits(dc_, bitmap_, 0, UINT(height_), rows.data(), &info, DIB_RGB_COLORS);
        old_ = SelectObject(dc_, bitmap_);
        if (lines != height_)
            fail(KIT_ERR_BAD_DATA);
        page.allocate(width_, height_, true);
        for (int y = 0; y < height_; ++y) {
            const uint8_t* in = rows.data() + size_t(y) * size_t(alignedRowBytes(width_, 24));
            uint8_t* out = page.row(y);
            for (int x = 0; x < width_; ++x) {
                // DIB rows hold blue, green, red; the page takes red first.
                out[3 * x] = in[3 * x + 2];
                out[3 * x + 1] = in[3 * x + 1];
                out[3 * x + 2] = in[3 * x];
            }
        }
    }

private:
    int width_, height_;
    HBITMAP bitmap_ = nullptr;
    HDC dc_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

// Logical coordinates to picture pixels.
struct Mapping {
    double originX = 0, originY = 0, scaleX = 1, scaleY = 1;
    int x(double v) const { return int(std::lround((v - originX) * scaleX)); }
    int y(double v) const { return int(std::lround((v - originY) * scaleY)); }
};

// ---- WMF --------------------------------------------------------------------

enum WmfFunction : uint16_t {
    kWmfEof = 0x0000,
    kSetWindowOrg = 0x020B,
    kSetWindowExt = 0x020C,
    kDibBitBlt = 0x0940,
    kDibStretchBlt = 0x0B41,
    kSetDibToDev = 0x0D33,
    kStretchDib = 0x0F43,
};

bool recogniseWmf(const uint8_t* d, size_t n)
{
    // 40 bytes are the 22 of the placeable header plus the 18 of the standard one. The cast keeps
    // the top byte from being shifted into the sign bit of an int.
    if (n >= 40 && (d[0] | d[1] << 8 | d[2] << 16 | uint32_t(d[3]) << 24) == kPlaceableKey)
        return true;
    // Without the placeable key the standard header is tested: type 1 or 2, a header size of 9
    // words and a version whose high byte is 3.
    return n >= 18 && (d[0] == 1 || d[0] == 2) && d[1] == 0 && d[2] == 9 && d[3] == 0 && d[5] == 3;
}

struct WmfRecord {
    uint16_t function;
    size_t params;  // offset of the parameters
    size_t end;
};

// The records after the header, up to the end record.
std::vector<WmfRecord> wmfRecords(Reader& in)
{
    std::vector<WmfRecord> records;
    while (true) {
        size_t start = in.pos();
        uint64_t words = in.le32();
        uint16_t function = in.le16();
        // Tested before the size check, so the size field of the end record does not matter.
        if (function == kWmfEof)
            break;
        // Sizes count 16-bit words, and size and function alone take 3. A smaller value could stop
        // the walk from advancing. The 64-bit type keeps words * 2 from overflowing.
        if (words < 3 || words * 2 > in.size() - start)
            fail(KIT_ERR_BAD_DATA);
        records.push_back({function, in.pos(), start + size_t(words) * 2});
        in.seek(start + words * 2);
    }
    return records;
}

// Works out the picture size from the bounding box or, without one, from the first window extent;
// then, if a page is wanted, draws the bitmap records in file order, so later ones cover earlier
// ones.
void readWmf(const Bytes& data, int pageNumber, KITFILEINFO& info, Raster* page)
{
    if (pageNumber != 1)
        fail(KIT_ERR_NO_PAGE);
    Reader in(data);
    bool placeable = in.le32() == kPlaceableKey;
    int left = 0, top = 0, right = 0, bottom = 0, inch = 0;
    if (placeable) {
        in.skip(2);
        left = int16_t(in.le16());
        top = int16_t(in.le16());
        right = int16_t(in.le16());
        bottom = int16_t(in.le16());
        inch = in.le16();
        // Moves to the end of the 22-byte placeable header, where the standard header starts.
        in.seek(22);
    } else {
        in.seek(0);
    }
    in.skip(18);  // the standard header
    std::vector<WmfRecord> records = wmfRecords(in);
    Mapping map;
    bool haveExtent = false;
    // Without a placeable header both are 0 here, and stay so unless a window extent record turns
    // up; the zero test below then refuses the file.
    int extentX = right - left, extentY = bottom - top;
    for (const WmfRecord& r : records) {
        Reader p(data.data() + r.params, r.end - r.params);
        if (r.function == kSetWindowOrg) {
            // WMF stores parameters in reverse order of the GDI call, so y comes before x here and
            // in the records below.
            map.originY = int16_t(p.le16());
            map.originX = int16_t(p.le16());
        } else if (r.function == kSetWindowExt && !haveExtent) {
            int ey = int16_t(p.le16()), ex = int16_t(p.le16());
            haveExtent = true;
            if (!placeable) {
                extentX = ex;
                extentY = ey;
            }
            // Logical units to bounding-box units: a box 1000 wide with an extent of 2000 gives
            // 0.5, and an extent of -2000 gives -0.5, a mirrored axis. Without a box the scale is
            // 1 or -1.
            map.scaleX = ex != 0 ? double(std::abs(extentX)) / ex : 1;
            map.scaleY = ey != 0 ? double(std::abs(extentY)) / ey : 1;
        }
    }
    // With no extent record the logical units are taken as box units, so the box corner replaces
    // any origin set by a record.
    if (placeable && !haveExtent) {
        map.originX = left;
        map.originY = top;
    }
    extentX = std::abs(extentX);
    extentY = std::abs(extentY);
    if (extentX == 0 || extentY == 0)
        fail(KIT_ERR_BAD_DATA);
    // The rendered size: bounding-box units, or the set resolution.
    double zoom = placeable && gWmfResolution > 0 && inch > 0 ? double(gWmfResolution) / inch : 1.0;
    // A box 1440 units wide at 1440 units per inch becomes 96 pixels at a set resolution of 96.
    // The lower bound of 1 keeps a tiny picture from rounding to nothing.
    int width = std::max(1, int(std::lround(extentX * zoom))), height = std::max(1, int(std::lround(extentY * zoom)));
    describe(info, KIT_FMT_WMF, width, height, 24, "Metafile");
    info.flags |= KIT_INFO_LOSSLESS;
    info.xResolution = info.yResolution = placeable && inch > 0 ? (gWmfResolution > 0 ? gWmfResolution : inch) : 96;
    if (page == nullptr)
        return;
    // Applied after the scales were derived from the extents, so it enlarges the picture and the
    // positions of its bitmaps alike.
    map.scaleX *= zoom;
    map.scaleY *= zoom;
    Canvas canvas(width, height);
    for (const WmfRecord& r : records) {
        Reader p(data.data() + r.params, r.end - r.params);
        int sx = 0, sy = 0, sw = 0, sh = 0, dx, dy, dw, dh;
        if (r.function == kStretchDib) {
            p.skip(6);  // raster operation, colour usage
            sh = int16_t(p.le16()), sw = int16_t(p.le16()), sy = int16_t(p.le16()), sx = int16_t(p.le16());
        } else if (r.function == kDibStretchBlt) {
            p.skip(4);
            sh = int16_t(p.le16()), sw = int16_t(p.le16()), sy = int16_t(p.le16()), sx = int16_t(p.le16());
        } else if (r.function == kDibBitBlt) {
            p.skip(4);
            sy = int16_t(p.le16()), sx = int16_t(p.le16());
        } else if (r.function == kSetDibToDev) {
            p.skip(6);  // colour usage, scan count, first scan
            sy = int16_t(p.le16()), sx = int16_t(p.le16());
        } else {
            continue;
        }
        dh = int16_t(p.le16()), dw = int16_t(p.le16()), dy = int16_t(p.le16()), dx = int16_t(p.le16());
        if (r.function == kDibBitBlt || r.function == kSetDibToDev) {
            // These two records copy without stretching and store one size, which serves for
            // source and destination.
            sw = dw;
            sh = dh;
        }
        if (p.left() < 40)
            continue;  // a blit without a bitmap (a pattern fill)
        const uint8_t* dib = data.data() + r.params + p.pos();
        size_t dibSize = p.left();
        // A first parse without a raster just finds where the colour table ends: the rows of a
        // packed DIB follow it directly. drawDib parses the header again for the pixels.
        DibInfo header = readDibHeader(dib, dibSize, nullptr);
        size_t bitsAt = header.headerBytes + header.tableBytes;
        // The size is the difference of the mapped edges, so adjoining bitmaps meet without gap or
        // overlap. At scale 0.25 a bitmap from 10 to 20 covers pixels 3 to 5, and one starting at
        // 20 begins at 5.
        canvas.drawDib(dib, bitsAt, dib + bitsAt, dibSize - bitsAt, map.x(dx), map.y(dy), map.x(dx + dw) - map.x(dx),
                       map.y(dy + dh) - map.y(dy), sx, sy, sw, sh);
    }
    canvas.readInto(*page);
}

void writeWmf(const SaveImage& image, const SaveRequest&, Writer& out)
{
    // The size is stored in 16-bit fields that are read back as signed.
    if (image.width() > 32767 || image.height() > 32767)
        fail(KIT_ERR_UNSUPPORTED);
    Bytes dib = encodeDib(image.bitmap);
    // Record sizes count 16-bit words, so an odd byte count could not be expressed.
    if (dib.size() & 1)
        dib.push_back(0);
    // Placeable header: the picture is width × height units, at the
    // image's resolution in units per inch.
    out.le32(kPlaceableKey);
    out.le16(0);
    out.le16(0);
    out.le16(0);
    out.le16(unsigned(image.width()));
    out.le16(unsigned(image.height()));
    out.le16(unsigned(std::min(image.xResolution(), 32767)));
    out.le32(0);
    uint16_t checksum = 0;
    // XOR of the ten words before the checksum. It reads from offset 0, so the placeable header
    // must be the first thing in the writer.
    for (size_t i = 0; i < 20; i += 2)
        checksum ^= uint16_t(out.out[i] | out.out[i + 1] << 8);
    out.le16(checksum);
    size_t header = out.out.size();
    out.le16(1);   // in memory
    out.le16(9);   // header words
    out.le16(0x0300);
    out.le32(0);   // size in words, set below
    out.le16(0);   // objects
    out.le32(0);   // largest record, set below
    out.le16(0);
    // Writes one record and returns its size in words: 3 for size and function, one per parameter,
    // and the tail. The window origin record is 3 + 2 = 5 words. The tail must have an even
    // length.
    auto record = [&](uint16_t function, std::initializer_list<int> params, const Bytes* tail) {
        uint32_t words = 3 + uint32_t(params.size()) + uint32_t(tail != nullptr ? tail->size() / 2 : 0);
        out.le32(words);
        out.le16(function);
        for (int v : params)
            out.le16(unsigned(v) & 0xFFFF);
        if (tail != nullptr)
            out.bytes(tail->data(), tail->size());
        return words;
    };
    uint32_t largest = record(kSetWindowOrg, {0, 0}, nullptr);
    largest = std::max(largest, record(kSetWindowExt, {image.height(), image.width()}, nullptr));
    // META_STRETCHDIB: rop (two words), usage, source h, w, y, x, destination h, w, y, x.
    largest = std::max(largest, record(kStretchDib,
                                       {int(kSrcCopy & 0xFFFF), int(kSrcCopy >> 16), 0, image.height(), image.width(),
                                        0, 0, image.height(), image.width(), 0, 0},
                                       &dib));
    // Left out of the largest size, since its 3 words are fewer than those of the records before
    // it.
    record(kWmfEof, {}, nullptr);
    // Both offsets count from the standard header: the file size lies at byte 6, the largest
    // record at 12. The placeable header is not part of the size.
    out.putLe32(header + 6, uint32_t((out.out.size() - header) / 2));
    out.putLe32(header + 12, largest);
}

// ---- EMF --------------------------------------------------------------------

enum EmfRecord : uint32_t { kEmrHeader = 1, kEmrEof = 14, kEmrSetDiBitsToDevice = 80, kEmrStretchDiBits = 81 };

bool recogniseEmf(const uint8_t* d, size_t n)
{
    // 88 bytes is the smallest EMF header; its record type is 1 and the signature stands at byte
    // 40.
    return n >= 88 && d[0] == 1 && d[1] == 0 && d[2] == 0 && d[3] == 0 && std::memcmp(d + 40, " EMF", 4) == 0;
}

void readEmf(const Bytes& data, int pageNumber, KITFILEINFO& info, Raster* page)
{
    if (pageNumber != 1)
        fail(KIT_ERR_NO_PAGE);
    Reader in(data);
    in.skip(8);
    int32_t left = int32_t(in.le32()), top = int32_t(in.le32()), right = int32_t(in.le32()),
            bottom = int32_t(in.le32());
    // The bounds include their last pixel, so 0 to 99 is 100 wide. 64-bit arithmetic keeps extreme
    // bounds from overflowing before the range test.
    int64_t width = int64_t(right) - left + 1, height = int64_t(bottom) - top + 1;
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535)
        fail(KIT_ERR_BAD_DATA);
    describe(info, KIT_FMT_EMF, int(width), int(height), 24, "Metafile");
    info.flags |= KIT_INFO_LOSSLESS;
    if (page == nullptr)
        return;
    Canvas canvas{int(width), int(height)};
    // The walk starts again at the header, which is itself a record and is stepped over by its
    // size.
    in.seek(0);
    while (in.left() >= 8) {
        size_t start = in.pos();
        uint32_t type = in.le32(), size = in.le32();
        // A size of at least 8 guarantees that the loop moves forward, and the subtraction form of
        // the last test cannot overflow.
        if (size < 8 || size % 4 != 0 || size > in.size() - start)
            fail(KIT_ERR_BAD_DATA);
        if (type == kEmrEof)
            break;
        if (type == kEmrStretchDiBits || type == kEmrSetDiBitsToDevice) {
            // A reader limited to this record, because the offsets to header and bits count from
            // the record's start.
            Reader p(data.data() + start, size);
            p.skip(24);  // type, size, bounds
            int dx = int32_t(p.le32()), dy = int32_t(p.le32()), sx = int32_t(p.le32()), sy = int32_t(p.le32());
            int sw = int32_t(p.le32()), sh = int32_t(p.le32());
            uint32_t offInfo = p.le32(), infoSize = p.le32(), offBits = p.le32(), bitsSize = p.le32();
            // The SetDIBitsToDevice record has no destination size: it draws unscaled.
            int dw = sw, dh = sh;
            if (type == kEmrStretchDiBits) {
                p.skip(8);  // usage, raster operation
                dw = int32_t(p.le32());
                dh = int32_t(p.le32());
            }
            const uint8_t* dib = p.at(offInfo, infoSize);
            const uint8_t* bits = p.at(offBits, bitsSize);
            // Destination coordinates are used as pixels; subtracting the corner of the bounds
            // moves the picture to the canvas origin.
            canvas.drawDib(dib, infoSize, bits, bitsSize, dx - left, dy - top, dw, dh, sx, sy, sw, sh);
        }
        in.seek(start + size);
    }
    canvas.readInto(*page);
}

void writeEmf(const SaveImage& image, const SaveRequest&, Writer& out)
{
    Bytes dib = encodeDib(image.bitmap);
    // Splits the packed DIB into header with colour table, and rows, as the record gives an offset
    // and size for each. At 8 bits that is 40 + 4 * 256 = 1064 bytes; at 24 bits there is no
    // table.
    size_t infoSize = 40 + (image.bits() <= 8 ? size_t(4) << image.bits() : 0);
    size_t bitsSize = dib.size() - infoSize;
    int w = image.width(), h = image.height();
    // 96 pixels at 96 dots per inch give 2540, or 25.4 mm. The frame includes its last unit, so 1
    // is subtracted where it is written.
    auto hundredthsMm = [](int pixels, int dpi) { return int32_t(int64_t(pixels) * 2540 / dpi); };
    // Header: bounds, frame, signature, version, size, records, handles,
    // reserved, description, palette, reference device and its size.
    constexpr uint32_t kHeaderSize = 108;
    out.le32(kEmrHeader);
    out.le32(kHeaderSize);
    out.le32(0);
    out.le32(0);
    out.le32(uint32_t(w - 1));
    out.le32(uint32_t(h - 1));
    out.le32(0);
    out.le32(0);
    out.le32(uint32_t(hundredthsMm(w, image.xResolution()) - 1));
    out.le32(uint32_t(hundredthsMm(h, image.yResolution()) - 1));
    out.le32(0x464D4520);
    out.le32(0x10000);
    out.le32(0);  // file size, set below
    out.le32(3);  // records
    out.le16(1);
    out.le16(0);
    out.le32(0);
    out.le32(0);
    out.le32(0);
    // The reference device: 1000 mm at the image's resolution.
    out.le32(uint32_t(int64_t(image.xResolution()) * 10000 / 254));
    out.le32(uint32_t(int64_t(image.yResolution()) * 10000 / 254));
    out.le32(1000);
    out.le32(1000);
    out.le32(0);
    out.le32(0);
    out.le32(0);
    out.le32(1000000);
    out.le32(1000000);
    // EMR_STRETCHDIBITS with the bitmap behind its 80 fixed bytes.
    size_t record = 80 + dib.size();
    // EMF records must be a multiple of 4 bytes long, which readEmf also checks: 1146 becomes
    // 1148. The zeros after the bitmap fill the difference.
    record = (record + 3) & ~size_t(3);
    out.le32(kEmrStretchDiBits);
    out.le32(uint32_t(record));
    out.le32(0);
    out.le32(0);
    out.le32(uint32_t(w - 1));
    out.le32(uint32_t(h - 1));
    for (int v : {0, 0, 0, 0, w, h})
        out.le32(uint32_t(v));
    out.le32(80);
    out.le32(uint32_t(infoSize));
    // The rows follow the header and colour table directly, so their offset is the fixed 80 bytes
    // plus infoSize.
    out.le32(uint32_t(80 + infoSize));
    out.le32(uint32_t(bitsSize));
    out.le32(0);  // DIB_RGB_COLORS
    out.le32(kSrcCopy);
    out.le32(uint32_t(w));
    out.le32(uint32_t(h));
    out.bytes(dib.data(), dib.size());
    out.zeros(record - 80 - dib.size());
    out.le32(kEmrEof);
    out.le32(20);
    out.le32(0);
    // The end record has no palette entries; it closes by repeating its own size of 20.
    out.le32(16);
    out.le32(20);
    // Byte 48 of the header holds the file size, known only now. The offset assumes that the
    // header opens the writer.
    out.putLe32(48, uint32_t(out.out.size()));
}

const int kWmfFormats[] = {KIT_FMT_WMF, 0};
const int kEmfFormats[] = {KIT_FMT_EMF, 0};

}  // namespace

const Codec kWmfCodec = {"WMF", &recogniseWmf, &readWmf, kWmfFormats, kBits1 | kBits4 | kBits8 | kBits24, &writeWmf};
const Codec kEmfCodec = {"EMF", &recogniseEmf, &readEmf, kEmfFormats, kBits1 | kBits4 | kBits8 | kBits24, &writeEmf};

}  // namespace imgkit

extern "C" int kitGetWMFResolution(void)
{
    return imgkit::gWmfResolution;
}

// 0 goes back to one pixel per unit, and a value out of range leaves the old setting. It only
// affects files with a placeable header that states its units per inch.
extern "C" int kitSetWMFResolution(int dotsPerInch)
{
    if (dotsPerInch < 0 || dotsPerInch > 10000)
        return KIT_ERR_BAD_PARAMETER;
    imgkit::gWmfResolution = dotsPerInch;
    return KIT_SUCCESS;
}
