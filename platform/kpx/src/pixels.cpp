// Pixels, rows, columns, lines and row-pointer tables of the current frame.
#include "buffer.h"
#include "kpx/buffers.h"
#include "little_endian.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

namespace kpx {

// Moves pixel bytes between an image and caller memory, singly, in runs along a row or column, or
// along a digital line, and hands out tables of pointers straight into the image. Functions that
// take a buffer number look it up first and return zero, FALSE or null when that fails. Row and
// column runs share two helpers that cut the run at the image's edge, while a line is copied only
// when both its ends are inside. The pointer tables own only themselves, so each goes back to its
// own free function and the pixels stay with the buffer.
double Buffer::value(int x, int y)
{
    const uint8_t* p = pixel(x, y);
    // An RGB pixel counts as the mean of its first three bytes; dividing by 3.0 keeps the
    // fraction, so 10, 20, 31 gives 20.33.
    if (type == KPX_TYPE_RGB)
        return (double(p[0]) + p[1] + p[2]) / 3.0;
    if (type == KPX_TYPE_HSI)
        return p[3];
    return readLittle(p, bytesPerPixel);
}

namespace {

bool insideImage(const Buffer* buffer, int x, int y)
{
    return x >= 0 && y >= 0 && x < buffer->width && y < buffer->height;
}

// Copies one pixel between the buffer and caller data; colour pixels in
// R, G, B order exchange their first and third bytes.
void movePixel(uint8_t* to, const uint8_t* from, int bytes, bool swapColour)
{
    std::memcpy(to, from, size_t(bytes));
    // Swapping after the copy leaves the source untouched. The exchange undoes itself, so the same
    // helper serves reading and writing.
    if (swapColour)
        std::swap(to[0], to[2]);
}

// Only the lowest bit of the flag counts, and it has no effect on images that are not RGB.
bool swapsColour(const Buffer* buffer, int flag)
{
    return (flag & 1) != 0 && buffer->type == KPX_TYPE_RGB;
}

// The pixel positions of a run of `count` pixels from (x, y) stepping (dx,
// dy), cut at the image's edge; 0 when the start is outside.
int runLength(const Buffer* buffer, int x, int y, int dx, int count)
{
    if (!insideImage(buffer, x, y) || count <= 0)
        return 0;
    // A zero dx means a column, so the room is measured downwards. In a row of width 10, a run of
    // 5 from x = 7 is cut to 3.
    int room = dx != 0 ? buffer->width - x : buffer->height - y;
    return std::min(count, room);
}

// Pixels are packed without gaps, so the caller's memory must hold count * bytesPerPixel bytes.
// The result is the number of pixels copied, which may be less than count; memory past them is
// left alone.
int readRun(WORD reference, int x, int y, int dx, int dy, int count, void* data, int flag)
{
    Buffer* buffer = find(reference);
    if (buffer == nullptr || data == nullptr)
        return 0;
    int n = runLength(buffer, x, y, dx, count);
    bool swap = swapsColour(buffer, flag);
    auto* out = static_cast<uint8_t*>(data);
    if (dx == 1 && !swap && n > 0) {  // a row's pixels lie together
        // memmove allows the two areas to overlap, as they can when the caller's pointer came from
        // one of the pointer tables below.
        std::memmove(out, buffer->pixel(x, y), size_t(n) * size_t(buffer->bytesPerPixel));
        return n;
    }
    for (int k = 0; k < n; ++k)
        movePixel(out + size_t(k) * size_t(buffer->bytesPerPixel), buffer->pixel(x + k * dx, y + k * dy),
                  buffer->bytesPerPixel, swap);
    return n;
}

int writeRun(WORD reference, int x, int y, int dx, int dy, int count, const void* data, int flag)
{
    Buffer* buffer = find(reference);
    if (buffer == nullptr || data == nullptr)
        return 0;
    // The cut comes before any byte is written, so a long run cannot spill into the next row:
    // width 10, x = 8 and count 5 write 2 pixels.
    int n = runLength(buffer, x, y, dx, count);
    bool swap = swapsColour(buffer, flag);
    const auto* in = static_cast<const uint8_t*>(data);
    if (dx == 1 && !swap && n > 0) {
        std::memmove(buffer->pixel(x, y), in, size_t(n) * size_t(buffer->bytesPerPixel));
        return n;
    }
    for (int k = 0; k < n; ++k)
        movePixel(buffer->pixel(x + k * dx, y + k * dy), in + size_t(k) * size_t(buffer->bytesPerPixel),
                  buffer->bytesPerPixel, swap);
    return n;
}

}  // namespace

}  // namespace kpx

using kpx::Buffer;

// Gives the raw stored number, not the colour mean that Buffer::value forms. A result of 0 may be
// a zero pixel or a failure.
extern "C" DWORD bmpReadPixel(WORD reference, int x, int y, int /*mode*/)
{
    Buffer* buffer = kpx::find(reference);
    if (buffer == nullptr || !kpx::insideImage(buffer, x, y))
        return 0;
    return kpx::readLittle(buffer->pixel(x, y), buffer->bytesPerPixel);
}

extern "C" BOOL bmpWritePixel(WORD reference, int x, int y, DWORD value, int /*mode*/)
{
    Buffer* buffer = kpx::find(reference);
    if (buffer == nullptr || !kpx::insideImage(buffer, x, y))
        return FALSE;
    kpx::writeLittle(buffer->pixel(x, y), buffer->bytesPerPixel, value);
    return TRUE;
}

extern "C" int bmpReadRow(WORD reference, int x, int y, int count, void* data, int flag)
{
    return kpx::readRun(reference, x, y, 1, 0, count, data, flag);
}

extern "C" int bmpWriteRow(WORD reference, int x, int y, int count, const void* data, int flag)
{
    return kpx::writeRun(reference, x, y, 1, 0, count, data, flag);
}

extern "C" int bmpReadCol(WORD reference, int x, int y, int count, void* data, int flag)
{
    return kpx::readRun(reference, x, y, 0, 1, count, data, flag);
}

extern "C" int bmpReadLine(WORD reference, int x1, int y1, int x2, int y2, void* data, int flag)
{
    Buffer* buffer = kpx::find(reference);
    if (buffer == nullptr || data == nullptr || !kpx::insideImage(buffer, x1, y1) ||
        !kpx::insideImage(buffer, x2, y2))
        return 0;
    int dx = x2 - x1;
    int dy = y2 - y1;
    // The longer of the two distances sets the steps, and both ends are copied: (0, 0) to (5, 2)
    // takes 5 steps and fills 6 pixels of the caller's memory. Equal ends give 0 steps and one
    // pixel.
    int steps = std::max(std::abs(dx), std::abs(dy));
    bool swap = kpx::swapsColour(buffer, flag);
    auto* out = static_cast<uint8_t*>(data);
    for (int s = 0; s <= steps; ++s) {
        POINT p = kpx::digitalLinePoint(x1, y1, dx, dy, s, steps);
        kpx::movePixel(out + size_t(s) * size_t(buffer->bytesPerPixel), buffer->pixel(int(p.x), int(p.y)),
                       buffer->bytesPerPixel, swap);
    }
    return steps + 1;
}

// The table holds addresses, not copies: writing through it changes the image, and it must not be
// used once the pixel storage has moved or gone.
extern "C" LPBYTE* bmpAllocRowPointers(WORD reference)
{
    Buffer* buffer = kpx::find(reference);
    if (buffer == nullptr)
        return nullptr;
    auto* rows = new (std::nothrow) LPBYTE[size_t(buffer->height)];
    if (rows == nullptr)
        return nullptr;
    for (int y = 0; y < buffer->height; ++y)
        rows[y] = buffer->row(y);
    return rows;
}

extern "C" BOOL bmpFreeRowPointers(LPBYTE* rows)
{
    if (rows == nullptr)
        return FALSE;
    delete[] rows;
    return TRUE;
}

extern "C" LPBYTE** bmpAllocFramePointers(WORD reference)
{
    Buffer* buffer = kpx::find(reference);
    if (buffer == nullptr)
        return nullptr;
    // One block: the list of the frames' tables, ended by a null entry, then
    // the tables. Thousands of row tables of their own would return to the
    // system when freed and fault in afresh for every table made.
    const size_t count = buffer->frames.size(), height = size_t(buffer->height);
    // Two frames of 3 rows need 3 list entries and 6 row pointers, 72 bytes where a pointer takes
    // 8.
    auto* block = new (std::nothrow) std::byte[(count + 1) * sizeof(LPBYTE*) + count * height * sizeof(LPBYTE)];
    if (block == nullptr)
        return nullptr;
    auto* frames = reinterpret_cast<LPBYTE**>(block);
    auto* rows = reinterpret_cast<LPBYTE*>(block + (count + 1) * sizeof(LPBYTE*));
    for (size_t f = 0; f < count; ++f) {
        // Each frame's table starts height entries after the one before, so with 3 rows the second
        // begins at rows + 3.
        frames[f] = rows + f * height;
        uint8_t* first = buffer->frames[f].pixels.data();
        for (size_t y = 0; y < height; ++y)
            frames[f][y] = first + y * buffer->rowBytes();
    }
    frames[count] = nullptr;
    return frames;
}

extern "C" BOOL bmpFreeFramePointers(LPBYTE** frames)
{
    if (frames == nullptr)
        return FALSE;
    // The block was allocated as std::byte, so it must be deleted as that type. This one call
    // frees the list and every table in it; a single frame's table must not be freed by itself.
    delete[] reinterpret_cast<std::byte*>(frames);
    return TRUE;
}
