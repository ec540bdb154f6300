#include "buffer.h"
#include "kpx/kpx.h"

#include <algorithm>
#include <cstring>

namespace kpx {

double Buffer::value(int x, int y)
{
    const uint8_t* p = row(y) + size_t(x) * size_t(bytesPerPixel);
    switch (bytesPerPixel) {
    case 1: return p[0];
    case 2: {
        uint16_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    case 3: return (double(p[0]) + p[1] + p[2]) / 3.0;
    default: {
        uint32_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    }
}

namespace {

// The part of row y from column x that a transfer of `count` pixels touches:
// its first byte and its pixel count (0 when nothing).
int rowSpan(Buffer* buffer, int x, int y, int count, uint8_t** first)
{
    if (buffer == nullptr || x < 0 || y < 0 || x >= buffer->width || y >= buffer->height ||
        count <= 0)
        return 0;
    *first = buffer->row(y) + size_t(x) * size_t(buffer->bytesPerPixel);
    return std::min(count, buffer->width - x);
}

}  // namespace

}  // namespace kpx

using namespace kpx;

extern "C" DWORD bmpReadPixel(WORD reference, int x, int y, int /*mode*/)
{
    Buffer* buffer = find(reference);
    uint8_t* p = nullptr;
    if (rowSpan(buffer, x, y, 1, &p) == 0)
        return 0;
    DWORD v = 0;
    for (int i = buffer->bytesPerPixel - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

extern "C" int bmpReadRow(WORD reference, int x, int y, int count, void* data, int /*flag*/)
{
    Buffer* buffer = find(reference);
    uint8_t* p = nullptr;
    int n = rowSpan(buffer, x, y, count, &p);
    if (n > 0)
        std::memcpy(data, p, size_t(n) * size_t(buffer->bytesPerPixel));
    return n;
}

extern "C" int bmpWriteRow(WORD reference, int x, int y, int count, const void* data,
                           int /*flag*/)
{
    Buffer* buffer = find(reference);
    uint8_t* p = nullptr;
    int n = rowSpan(buffer, x, y, count, &p);
    if (n > 0)
        std::memcpy(p, data, size_t(n) * size_t(buffer->bytesPerPixel));
    return n;
}
