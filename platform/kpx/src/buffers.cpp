// The buffer table: numbers, creation with the size limit, kinds and sizes.
#include "buffer.h"
#include "parallel.h"
#include "kpx/buffers.h"

#include <win/profile.h>

#include <array>
#include <cstring>
#include <new>

namespace kpx {

namespace {

// Keeps a fixed table of image buffers and the calls that take, fill, describe and release them.
// slot() turns a reference into its record, and find() accepts that record only while it holds an
// image. Two states are separate: `allocated` says the number is taken, a nonzero `type` says
// there is an image. New images pass through create(), which checks kind and size limit before it
// replaces the old one.
std::array<Buffer, kBufferCount>& bufferTable()
{
    static std::array<Buffer, kBufferCount> buffers;
    return buffers;
}

constexpr LPCSTR kUserProfile = "orvantix.ini";
constexpr int kDefaultLimitMegabytes = 2048;

}  // namespace

Lut greyRamp()
{
    Lut lut;
    for (int i = 0; i < 256; ++i)
        lut[size_t(i)] = Rgb{uint8_t(i), uint8_t(i), uint8_t(i)};
    return lut;
}

// Leaves `allocated` and the properties alone. With `type` at 0, find() no longer returns this
// record.
void Buffer::clearImage()
{
    type = 0;
    width = 0;
    height = 0;
    bytesPerPixel = 0;
    frames.clear();
    frames.shrink_to_fit();
    currentFrame = 0;
    lut = greyRamp();
    displayMap = DisplayMap{};
    stackValues.clear();
    zUnit = KPXUNIT{KPX_UNIT_PIXEL, 0, 1};
    overlay.clear();
}

Buffer* slot(WORD reference)
{
    // Only the low byte selects the buffer: 0x0103 and 0x0003 both name number 3.
    int number = reference & 0xFF;
    if (reference == KPX_NO_BUFFER || number >= kBufferCount)
        return nullptr;
    return &bufferTable()[size_t(number)];
}

Buffer* find(WORD reference)
{
    Buffer* buffer = slot(reference);
    return buffer != nullptr && buffer->type != 0 ? buffer : nullptr;
}

bool validKind(int type, int bytesPerPixel)
{
    switch (type) {
    case KPX_TYPE_MONO: return bytesPerPixel == 1 || bytesPerPixel == 2;
    case KPX_TYPE_RGB: return bytesPerPixel == 3 || bytesPerPixel == 4;
    case KPX_TYPE_HSI: return bytesPerPixel == 4;
    case KPX_TYPE_BINARY: return bytesPerPixel == 1;
    case KPX_TYPE_PALETTE: return bytesPerPixel == 1 || bytesPerPixel == 2;
    case KPX_TYPE_FFT: return bytesPerPixel == 1 || bytesPerPixel == 2 || bytesPerPixel == 4;
    default: return false;
    }
}

// Four bytes give FFT here, although validKind() also allows RGB and HSI at that size; those need
// a call that names the type.
int kindOfSize(int bytesPerPixel)
{
    switch (bytesPerPixel) {
    case 1:
    case 2: return KPX_TYPE_MONO;
    case 3: return KPX_TYPE_RGB;
    case 4: return KPX_TYPE_FFT;
    default: return 0;
    }
}

bool withinLimit(int width, int height, int bytesPerPixel, size_t frames)
{
    // These bounds keep the product below from overflowing, and they let bmpGetDimension() report
    // sizes as WORD. `bytesPerPixel` is not checked here; create() has validated it before
    // calling.
    if (width < 1 || height < 1 || width > 0xFFFF || height > 0xFFFF || frames < 1 || frames > 0xFFFF)
        return false;
    // At most 65535^3 × 4 bytes: fits 64 bits.
    unsigned long long bytes =
        (unsigned long long)width * (unsigned long long)height * (unsigned long long)bytesPerPixel * frames;
    // For example, ten 4096 × 4096 frames of 2 bytes need 320 MB, within the default of 2048 MB.
    return bytes <= kpxGetBufferLimit();
}

bool create(Buffer& buffer, int width, int height, int type, int bytesPerPixel, int frames)
{
    if (!validKind(type, bytesPerPixel) || frames < 1 || !withinLimit(width, height, bytesPerPixel, size_t(frames)))
        return false;
    size_t bytes = size_t(width) * size_t(height) * size_t(bytesPerPixel);
    std::vector<Frame> made;
    try {
        made.resize(size_t(frames));
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The old frames' storage is taken over where it has room: an image
    // loaded again into its buffer then needs no fresh pages. It goes back
    // when a new frame cannot be had.
    size_t reused = 0;
    // Stops at the first old frame whose capacity is too small, so the frames taken over are
    // always the leading ones. Swapping vectors allocates nothing.
    while (reused < made.size() && reused < buffer.frames.size() && buffer.frames[reused].pixels.capacity() >= bytes) {
        made[reused].pixels.swap(buffer.frames[reused].pixels);
        ++reused;
    }
    try {
        for (size_t f = 0; f < made.size(); ++f) {
            std::vector<uint8_t>& pixels = made[f].pixels;
            if (f >= reused) {
                pixels.assign(bytes, 0);
                continue;
            }
            // Storage taken over is cleared in bands, on several threads for
            // a large image.
            pixels.resize(bytes);
            const long long rowBytes = (long long)(width) * bytesPerPixel;
            // resize() zeroes only bytes it adds, so old pixels must be cleared explicitly. The
            // bands are separate row ranges and never write the same bytes.
            forEachRowBand(height, rowBytes / 64 + 1, [&](int begin, int end) {
                std::memset(pixels.data() + size_t(begin) * size_t(rowBytes), 0,
                            size_t(end - begin) * size_t(rowBytes));
                return true;
            });
        }
    } catch (const std::bad_alloc&) {
        for (size_t f = 0; f < reused; ++f)
            made[f].pixels.swap(buffer.frames[f].pixels);
        return false;
    }
    // Must come before the new fields and frames are stored, since it resets them all. Storage
    // taken over is already in `made` and survives.
    buffer.clearImage();
    buffer.allocated = true;
    buffer.type = type;
    buffer.width = width;
    buffer.height = height;
    buffer.bytesPerPixel = bytesPerPixel;
    buffer.frames = std::move(made);
    return true;
}

bool fit(WORD destination, int width, int height, int type, int bytesPerPixel)
{
    Buffer* buffer = slot(destination);
    if (buffer == nullptr)
        return false;
    // A stack never matches, even at the same size and kind; it is replaced by a single frame. On
    // a match the old pixels, table and display map stay, so the caller has to overwrite every
    // pixel.
    if (buffer->type == type && buffer->width == width && buffer->height == height &&
        buffer->bytesPerPixel == bytesPerPixel && buffer->frames.size() == 1)
        return true;
    return create(*buffer, width, height, type, bytesPerPixel, 1);
}

// The number is marked taken at once, before any image exists, so a caller that then fails has to
// give it back. Number 0 is never handed out.
WORD takeFreeNumber()
{
    for (WORD number = 1; number < kBufferCount; ++number) {
        Buffer& buffer = *slot(number);
        if (!buffer.allocated) {
            buffer.allocated = true;
            return number;
        }
    }
    return KPX_NO_BUFFER;
}

}  // namespace kpx

using kpx::Buffer;

extern "C" ULONGLONG kpxGetBufferLimit(void)
{
    // Read again at each call, so a changed setting applies to the next image created.
    int megabytes = int(GetPrivateProfileInt("Imaging", "MaxBufferMB", kpx::kDefaultLimitMegabytes, kpx::kUserProfile));
    if (megabytes < 0)
        megabytes = 0;
    // Widened before the shift: 2048 << 20 is 2^31, too large for an int. A limit of 0 refuses
    // every image.
    return ULONGLONG(megabytes) << 20;
}

extern "C" WORD imgAlloc(int width, int height, int bytesPerPixel)
{
    int type = kpx::kindOfSize(bytesPerPixel);
    if (type == 0)
        return KPX_NO_BUFFER;
    WORD number = kpx::takeFreeNumber();
    Buffer* buffer = kpx::slot(number);
    if (buffer == nullptr)
        return KPX_NO_BUFFER;
    if (!kpx::create(*buffer, width, height, type, bytesPerPixel, 1)) {
        // Returns the number to the pool; otherwise it would stay taken without an image.
        buffer->allocated = false;
        return KPX_NO_BUFFER;
    }
    return number;
}

// Resets the whole record, properties included, and frees the number; bmpFree() drops only the
// image. It also works on a taken number that holds no image.
extern "C" BOOL imgFree(WORD reference)
{
    Buffer* buffer = kpx::slot(reference);
    if (buffer == nullptr || !buffer->allocated)
        return FALSE;
    *buffer = Buffer{};
    return TRUE;
}

// Also succeeds when the number is already taken, and leaves any image in it untouched.
extern "C" BOOL bmpAlloc(WORD reference)
{
    Buffer* buffer = kpx::slot(reference);
    if (buffer == nullptr)
        return FALSE;
    buffer->allocated = true;
    return TRUE;
}

extern "C" BOOL bmpCreateStack(WORD reference, int width, int height, int frames, int bitsPerPixel, int type)
{
    Buffer* buffer = kpx::slot(reference);
    // Only whole bytes per pixel are accepted: 24 bits become 3 bytes, while 12 would be cut to 1
    // by the division.
    if (buffer == nullptr || bitsPerPixel % 8 != 0)
        return FALSE;
    return kpx::create(*buffer, width, height, type, bitsPerPixel / 8, frames) ? TRUE : FALSE;
}

extern "C" BOOL bmpCreate(WORD reference, int width, int height, int bitsPerPixel, int type)
{
    return bmpCreateStack(reference, width, height, 1, bitsPerPixel, type);
}

extern "C" BOOL bmpFree(WORD reference)
{
    Buffer* buffer = kpx::find(reference);
    if (buffer == nullptr)
        return FALSE;
    buffer->clearImage();
    return TRUE;
}

extern "C" int bmpGetType(WORD reference)
{
    Buffer* buffer = kpx::find(reference);
    return buffer != nullptr ? buffer->type : 0;
}

// Relabels the pixels without converting them, so the new type must allow the present pixel size.
// Returns the previous type, or 0 when refused.
extern "C" int bmpSetType(WORD reference, int type)
{
    Buffer* buffer = kpx::find(reference);
    if (buffer == nullptr || !kpx::validKind(type, buffer->bytesPerPixel))
        return 0;
    int previous = buffer->type;
    buffer->type = type;
    return previous;
}

// Either pointer may be null. Without an image the sizes are set to 0 and the result is 0,
// otherwise it is the bytes per pixel.
extern "C" int bmpGetDimension(WORD reference, WORD* width, WORD* height)
{
    Buffer* buffer = kpx::find(reference);
    if (width != nullptr)
        *width = buffer != nullptr ? WORD(buffer->width) : 0;
    if (height != nullptr)
        *height = buffer != nullptr ? WORD(buffer->height) : 0;
    return buffer != nullptr ? buffer->bytesPerPixel : 0;
}

extern "C" int bmpGetSize(WORD reference, SIZE* size, int /*reserved*/)
{
    WORD width = 0;
    WORD height = 0;
    int bytes = bmpGetDimension(reference, &width, &height);
    if (size != nullptr)
        *size = SIZE{width, height};
    return bytes;
}
