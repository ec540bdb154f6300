#include "buffer.h"
#include "kpx/kpx.h"

#include <array>
#include <new>

namespace kpx {

namespace {

std::array<Buffer, kBufferCount>& table()
{
    static std::array<Buffer, kBufferCount> buffers;
    return buffers;
}

int typeOfDepth(int bytesPerPixel)
{
    switch (bytesPerPixel) {
    case 1: return KPX_TYPE_GRAY;
    case 2: return KPX_TYPE_GRAY16;
    case 3: return KPX_TYPE_RGB;
    case 4: return KPX_TYPE_GRAY32;
    default: return 0;
    }
}

bool create(Buffer& buffer, int width, int height, int type)
{
    int depth = bytesPerPixelOf(type);
    if (depth == 0 || width < 1 || height < 1 || width > 0xFFFF || height > 0xFFFF)
        return false;
    try {
        Frame frame;
        frame.pixels.assign(size_t(width) * size_t(height) * size_t(depth), 0);
        buffer.frames.clear();
        buffer.frames.push_back(std::move(frame));
    } catch (const std::bad_alloc&) {
        return false;
    }
    buffer.allocated = true;
    buffer.type = type;
    buffer.width = width;
    buffer.height = height;
    buffer.bytesPerPixel = depth;
    buffer.currentFrame = 0;
    return true;
}

}  // namespace

int bytesPerPixelOf(int type)
{
    switch (type) {
    case KPX_TYPE_GRAY:
    case KPX_TYPE_BINARY:
    case KPX_TYPE_PALETTE: return 1;
    case KPX_TYPE_GRAY16: return 2;
    case KPX_TYPE_RGB: return 3;
    case KPX_TYPE_GRAY32: return 4;
    default: return 0;
    }
}

Buffer* slot(WORD reference)
{
    int number = reference & 0xFF;
    if (reference == KPX_NO_BUFFER || number >= kBufferCount)
        return nullptr;
    return &table()[size_t(number)];
}

Buffer* find(WORD reference)
{
    Buffer* buffer = slot(reference);
    return buffer != nullptr && buffer->type != 0 ? buffer : nullptr;
}

}  // namespace kpx

using namespace kpx;

extern "C" WORD imgAlloc(int width, int height, int bytesPerPixel)
{
    int type = typeOfDepth(bytesPerPixel);
    if (type == 0)
        return KPX_NO_BUFFER;
    for (WORD number = 1; number < kBufferCount; ++number) {
        Buffer& buffer = *slot(number);
        if (!buffer.allocated)
            return create(buffer, width, height, type) ? number : KPX_NO_BUFFER;
    }
    return KPX_NO_BUFFER;
}

extern "C" BOOL imgFree(WORD reference)
{
    Buffer* buffer = slot(reference);
    if (buffer == nullptr || !buffer->allocated)
        return FALSE;
    *buffer = Buffer{};
    return TRUE;
}

extern "C" BOOL bmpCreate(WORD reference, int width, int height, int bitsPerPixel, int type)
{
    Buffer* buffer = slot(reference);
    if (buffer == nullptr || bitsPerPixel != 8 * bytesPerPixelOf(type))
        return FALSE;
    return create(*buffer, width, height, type) ? TRUE : FALSE;
}

extern "C" int bmpGetType(WORD reference)
{
    Buffer* buffer = find(reference);
    return buffer != nullptr ? buffer->type : 0;
}

extern "C" int bmpGetDimension(WORD reference, WORD* width, WORD* height)
{
    Buffer* buffer = find(reference);
    if (width != nullptr)
        *width = buffer != nullptr ? WORD(buffer->width) : 0;
    if (height != nullptr)
        *height = buffer != nullptr ? WORD(buffer->height) : 0;
    return buffer != nullptr ? buffer->bytesPerPixel : 0;
}
