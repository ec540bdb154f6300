// Images rendered as the display shows them, into display bitmaps.
#include "display_state.h"
#include "hsi.h"
#include "kpx/display.h"
#include "kpx/lut.h"
#include "little_endian.h"
#include "parallel.h"

#include <win/bitmap_deferred.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <new>

namespace kpx {

DisplayState& displayState()
{
    static DisplayState state;
    return state;
}

namespace {

uint32_t packedColour(const Rgb& c)
{
    return uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | c.blue;
}

// The smallest and largest value of the current frame's pixels.
void frameRange(const Buffer& b, uint32_t* low, uint32_t* high)
{
    uint32_t lo = 0xFFFFFFFFu;
    uint32_t hi = 0;
    const std::vector<uint8_t>& pixels = b.frame().pixels;
    for (size_t i = 0; i + size_t(b.bytesPerPixel) <= pixels.size(); i += size_t(b.bytesPerPixel)) {
        uint32_t v = readLittle(pixels.data() + i, b.bytesPerPixel);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    *low = lo;
    *high = hi;
}

}  // namespace

DisplayColours::DisplayColours(const Buffer& buffer) : buffer_(buffer)
{
    const DisplayState& display = displayState();
    indexed_ = buffer.type != KPX_TYPE_RGB && buffer.type != KPX_TYPE_HSI;
    hsiModel_ = hsiModel();
    const Lut& lut = display.lutActive ? display.lut : buffer.lut;
    for (size_t i = 0; i < 256; ++i)
        table_[i] = packedColour(lut[i]);
    if (!indexed_)
        return;
    if (buffer.bytesPerPixel == 2) {
        const uint8_t* installed = installedMap16();
        if (installed != nullptr) {
            map16_.assign(installed, installed + 65536);
            return;
        }
        WORD low = buffer.displayMap.low;
        WORD high = buffer.displayMap.high;
        if (display.autoContrast) {
            uint32_t lo = 0;
            uint32_t hi = 0;
            frameRange(buffer, &lo, &hi);
            low = WORD(lo);
            high = WORD(hi);
        }
        map16_.resize(65536);
        for (size_t v = 0; v < map16_.size(); ++v)
            map16_[v] = kpxMapValue(WORD(v), low, high);
    } else if (buffer.bytesPerPixel == 4) {
        frameRange(buffer, &low_, &high_);
    }
}

uint32_t DisplayColours::operator()(const uint8_t* p) const
{
    if (indexed_) {
        switch (buffer_.bytesPerPixel) {
        case 1: return table_[p[0]];
        case 2: return table_[map16_[size_t(p[0] | p[1] << 8)]];
        default: {
            if (high_ <= low_)
                return table_[0];
            uint32_t v = readLittle(p, 4);
            return table_[uint8_t(double(v - low_) * 255.0 / double(high_ - low_) + 0.5)];
        }
        }
    }
    if (buffer_.type == KPX_TYPE_HSI) {
        uint8_t r = 0;
        uint8_t g = 0;
        uint8_t b = 0;
        hsiToRgb(Hsi{int(p[0] | p[1] << 8), p[2], p[3]}, hsiModel_, &r, &g, &b);
        return uint32_t(r) << 16 | uint32_t(g) << 8 | b;
    }
    return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

template <class Offset>
void DisplayColours::rowAt(const uint8_t* source, Offset offset, int count, uint32_t* out, uint32_t alpha) const
{
    // The common kinds without a test per pixel: 8-bit values through the
    // table and RGB triples.
    if (indexed_ && buffer_.bytesPerPixel == 1) {
        for (int x = 0; x < count; ++x)
            out[x] = table_[source[offset(x)]] | alpha;
    } else if (!indexed_ && buffer_.type != KPX_TYPE_HSI) {
        // Each pixel is read as four bytes (blue in the low byte, the fourth
        // masked off), except those that read the last pixel of the row,
        // which may end the frame. Source offsets never decrease along a row.
        static_assert(std::endian::native == std::endian::little);
        int wide = count;
        while (wide > 0 && offset(wide - 1) == offset(count - 1))
            --wide;
        for (int x = 0; x < wide; ++x) {
            uint32_t bgr = 0;
            std::memcpy(&bgr, source + offset(x), sizeof bgr);
            out[x] = (bgr & 0xFFFFFFu) | alpha;
        }
        for (int x = wide; x < count; ++x) {
            const uint8_t* p = source + offset(x);
            out[x] = uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0] | alpha;
        }
    } else {
        for (int x = 0; x < count; ++x)
            out[x] = (*this)(source + offset(x)) | alpha;
    }
}

void DisplayColours::row(const uint8_t* source, const size_t* columns, int count, uint32_t* out,
                         uint32_t alpha) const
{
    // At full size the pixels are read in order, without the table.
    if (columns != nullptr)
        rowAt(source, [columns](int x) { return columns[x]; }, count, out, alpha);
    else if (buffer_.bytesPerPixel == 3)
        rowAt(source, [](int x) { return size_t(x) * 3; }, count, out, alpha);
    else
        rowAt(source, [step = size_t(buffer_.bytesPerPixel)](int x) { return size_t(x) * step; }, count, out, alpha);
}

namespace {

// The source byte offset of each display column when the buffer's rows are
// shown `width` pixels wide; empty at full width, where rows are read in
// order.
std::vector<size_t> displayColumns(const Buffer& buffer, int width)
{
    std::vector<size_t> columns;
    if (width == buffer.width)
        return columns;
    columns.resize(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x)
        columns[size_t(x)] = size_t(sourceIndex(x, buffer.width, width)) * size_t(buffer.bytesPerPixel);
    return columns;
}

// Renders `rect` of the display image `width` × `height` (`columns` from
// displayColumns) into `out`, the image's top left pixel.
bool renderRect(const Buffer& buffer, const DisplayColours& colour, const std::vector<size_t>& columns,
                int height, const RECT& rect, uint32_t* out, size_t stride, uint32_t alpha)
{
    const int left = rect.left;
    const int count = rect.right - rect.left;
    auto* first = reinterpret_cast<uint8_t*>(out) + size_t(left) * sizeof(uint32_t);
    return forEachRowBand(rect.bottom - rect.top, count, [&](int begin, int end) {
        for (int y = rect.top + begin; y < rect.top + end; ++y) {
            const uint8_t* row = buffer.row(sourceIndex(y, buffer.height, height));
            auto* target = reinterpret_cast<uint32_t*>(first + size_t(y) * stride);
            if (columns.empty())
                colour.row(row + size_t(left) * size_t(buffer.bytesPerPixel), nullptr, count, target, alpha);
            else
                colour.row(row, columns.data() + left, count, target, alpha);
        }
        return true;
    });
}

}  // namespace

bool renderInto(const Buffer& buffer, int width, int height, uint32_t* out, size_t stride, uint32_t alpha)
{
    if (buffer.type == 0 || width < 1 || height < 1)
        return false;
    const DisplayColours colour(buffer);
    return renderRect(buffer, colour, displayColumns(buffer, width), height, RECT{0, 0, width, height}, out,
                      stride, alpha);
}

std::vector<uint32_t> renderImage(const Buffer& buffer, int width, int height)
{
    std::vector<uint32_t> out;
    if (buffer.type == 0 || width < 1 || height < 1)
        return out;
    try {
        out.resize(size_t(width) * size_t(height));
    } catch (const std::bad_alloc&) {
        return {};
    }
    if (!renderInto(buffer, width, height, out.data(), size_t(width) * sizeof(uint32_t), 0))
        return {};
    return out;
}

BITMAPINFO topDownInfo(int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

namespace {

SIZE bitmapSize(HBITMAP bitmap)
{
    BITMAP info{};
    if (bitmap == nullptr || GetObject(bitmap, sizeof info, &info) == 0)
        return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}

// The largest display bitmap, in pixels (a gigabyte of 32-bit pixels).
constexpr int64_t kLargestBitmap = int64_t(1) << 28;

// The scaled size of `size` pixels: trunc(size × scale + 0.5), at least 1
// (and at most 2^28, which no display bitmap reaches).
LONG scaledLength(int size, double scale)
{
    double v = std::floor(double(size) * scale + 0.5);
    return LONG(std::clamp(v, 1.0, double(kLargestBitmap)));
}

// Makes the record's display bitmap `width` × `height` unless it is already.
bool fitBitmap(tagMDIIMG& record, LONG width, LONG height)
{
    SIZE have = bitmapSize(record.bitmap);
    if (record.bitmap != nullptr && have.cx == width && have.cy == height) {
        SelectObject(record.memoryDC, record.bitmap);
        return true;
    }
    if (int64_t(width) * height > kLargestBitmap)
        return false;
    // Compatible with the window, or with the screen (a new memory DC would
    // give a monochrome bitmap).
    HDC model = record.windowDC != nullptr ? record.windowDC : GetDC(nullptr);
    HBITMAP made = CreateCompatibleBitmap(model, width, height);
    if (record.windowDC == nullptr)
        ReleaseDC(nullptr, model);
    if (made == nullptr)
        return false;
    SelectObject(record.memoryDC, made);
    if (record.bitmap != nullptr)
        DeleteObject(record.bitmap);
    record.bitmap = made;
    return true;
}

// A display bitmap made as the window reads it: the buffer, its size and
// its colours as they were when the bitmap was brought up to date.
// What makes a buffer's image the one a deferred render was made for.
struct ImageShape {
    explicit ImageShape(const Buffer& b) : width(b.width), height(b.height), bytesPerPixel(b.bytesPerPixel), type(b.type) {}
    bool operator==(const ImageShape&) const = default;
    int width;
    int height;
    int bytesPerPixel;
    int type;
};

struct DeferredRender {
    DeferredRender(const Buffer& source, int displayWidth, int displayHeight)
        : buffer(source), shape(source), displayHeight(displayHeight), colours(source),
          columns(displayColumns(source, displayWidth))
    {
    }
    // The buffer still holds an image of the same size and kind.
    bool current() const { return ImageShape(buffer) == shape; }

    const Buffer& buffer;
    ImageShape shape;
    int displayHeight;
    DisplayColours colours;
    std::vector<size_t> columns;
};

void fillDeferred(void* context, const RECT* rect, uint32_t* pixels, size_t stride)
{
    const auto& deferred = *static_cast<const DeferredRender*>(context);
    if (deferred.current() &&
        renderRect(deferred.buffer, deferred.colours, deferred.columns, deferred.displayHeight, *rect, pixels,
                   stride, 0xFF000000u))
        return;
    // The image was freed or replaced before it was shown: black, as a new
    // bitmap is.
    auto* first = reinterpret_cast<uint8_t*>(pixels);
    for (LONG y = rect->top; y < rect->bottom; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(first + size_t(y) * stride);
        std::fill(row + rect->left, row + rect->right, 0xFF000000u);
    }
}

void releaseDeferred(void* context)
{
    delete static_cast<DeferredRender*>(context);
}

// Renders the buffer into the display bitmap: on demand, straight into its
// pixels, where the window system lends them, else at once through a DIB.
bool renderBitmap(const Buffer& buffer, HDC dc, HBITMAP bitmap, int width, int height)
{
    auto* deferred = new (std::nothrow) DeferredRender(buffer, width, height);
    if (deferred != nullptr) {
        if (winBitmapDefer(bitmap, &fillDeferred, deferred, &releaseDeferred))
            return true;
        delete deferred;
    }
    std::vector<uint32_t> pixels = renderImage(buffer, width, height);
    BITMAPINFO info = topDownInfo(width, height);
    return !pixels.empty() && SetDIBits(dc, bitmap, 0, UINT(height), pixels.data(), &info, DIB_RGB_COLORS) == height;
}

}  // namespace

}  // namespace kpx

extern "C" BOOL kpxUpdateDDB(tagMDIIMG* record, int /*flags*/)
{
    if (record == nullptr || GetObjectType(record->memoryDC) != OBJ_MEMDC)
        return FALSE;
    const kpx::Buffer* buffer = kpx::find(record->buffer);
    if (buffer == nullptr)
        return FALSE;
    LONG width = 0;
    LONG height = 0;
    bool picture = record->kind == KPX_RECORD_PICTURE || record->scaleX <= 0.0 || record->scaleY <= 0.0;
    if (picture) {
        SIZE have = kpx::bitmapSize(record->bitmap);
        if (have.cx < 1 || have.cy < 1)
            return FALSE;
        width = have.cx;
        height = have.cy;
        SelectObject(record->memoryDC, record->bitmap);
    } else {
        width = kpx::scaledLength(buffer->width, record->scaleX);
        height = kpx::scaledLength(buffer->height, record->scaleY);
        if (!kpx::fitBitmap(*record, width, height))
            return FALSE;
    }
    if (!kpx::renderBitmap(*buffer, record->memoryDC, record->bitmap, width, height))
        return FALSE;
    record->imageWidth = width;
    record->imageHeight = height;
    record->bitmapWidth = width;
    record->bitmapHeight = height;
    return TRUE;
}
