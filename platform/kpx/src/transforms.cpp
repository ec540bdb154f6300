// Whole-image operations: clearing, copying, swapping, moving, duplicating
// and flipping.
#include "buffer.h"
#include "kpx/buffers.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace kpx {

// Clears, copies, swaps, moves, duplicates and flips images held in numbered buffers. bmpClear,
// bmpCopy, imgDuplicate and bmpFlip work on the area kpx::area reports, while bmpSwap,
// kpxCopyImage and imgMove exchange or replace the whole image with its frames. Those three rest
// on swapImages, which leaves `properties` and `allocated` with their buffer, so callers that need
// them changed do so themselves. Operations that can run out of memory build their result apart
// before touching the destination.
void swapImages(Buffer& a, Buffer& b)
{
    std::swap(a.type, b.type);
    std::swap(a.width, b.width);
    std::swap(a.height, b.height);
    std::swap(a.bytesPerPixel, b.bytesPerPixel);
    std::swap(a.frames, b.frames);
    std::swap(a.currentFrame, b.currentFrame);
    std::swap(a.lut, b.lut);
    std::swap(a.displayMap, b.displayMap);
    std::swap(a.stackValues, b.stackValues);
    std::swap(a.zUnit, b.zUnit);
    std::swap(a.overlay, b.overlay);
}

bool fitLike(WORD destination, int width, int height, const Buffer& model)
{
    // A destination that already has the size, kind and single frame is kept as it stands,
    // including its pixels, lut and displayMap. Only a newly fitted one takes the tables of the
    // model.
    Buffer* before = find(destination);
    bool same = before != nullptr && before->type == model.type && before->width == width &&
                before->height == height && before->bytesPerPixel == model.bytesPerPixel &&
                before->frames.size() == 1;
    if (same)
        return true;
    if (!fit(destination, width, height, model.type, model.bytesPerPixel))
        return false;
    Buffer* made = slot(destination);
    made->lut = model.lut;
    made->displayMap = model.displayMap;
    return true;
}

bool maskLetsThrough(const Buffer* mask, int x, int y)
{
    if (mask == nullptr)
        return true;
    const uint8_t* p = mask->pixel(x, y);
    // One non-zero byte is enough, so a multi-byte mask pixel of 00 01 lets the pixel through.
    return std::any_of(p, p + mask->bytesPerPixel, [](uint8_t b) { return b != 0; });
}

const Buffer* maskOf(WORD mask, int width, int height, bool* ok)
{
    *ok = true;
    // Null has two meanings told apart by `ok`: no mask was asked for (true), or the mask is
    // missing or of the wrong size (false). Callers must test `ok` before using the result, since
    // maskLetsThrough takes null as fully open.
    if (mask == KPX_NO_BUFFER)
        return nullptr;
    Buffer* m = find(mask);
    if (m == nullptr || m->width != width || m->height != height) {
        *ok = false;
        return nullptr;
    }
    return m;
}

namespace {

// Source position of result pixel (x, y) for a flip code over a w × h area.
POINT flippedFrom(int code, int x, int y, int w, int h)
{
    // w and h are those of the source, also for codes 5 to 8, where the result is h wide and w
    // high. With a 4 × 2 source, code 7 takes result pixel (0, 0) from (0, 1), the bottom-left
    // corner, which is a clockwise quarter turn; code 6 takes it from (3, 0), a counter-clockwise
    // one.
    switch (code) {
    case 2: return POINT{w - 1 - x, y};
    case 3: return POINT{x, h - 1 - y};
    case 4: return POINT{w - 1 - x, h - 1 - y};
    case 5: return POINT{y, x};
    case 6: return POINT{w - 1 - y, x};
    case 7: return POINT{y, h - 1 - x};
    case 8: return POINT{w - 1 - y, h - 1 - x};
    default: return POINT{x, y};
    }
}

}  // namespace

}  // namespace kpx

using kpx::Area;
using kpx::Buffer;

extern "C" BOOL bmpClear(WORD reference, DWORD value, WORD mask)
{
    Area a;
    if (!kpx::area(reference, &a))
        return FALSE;
    bool ok = true;
    // The mask covers the whole image rather than the area, which is why it is looked up at a.left
    // + x, a.top + y below.
    const Buffer* m = kpx::maskOf(mask, a.buffer->width, a.buffer->height, &ok);
    if (!ok)
        return FALSE;
    int bytes = a.buffer->bytesPerPixel;
    uint8_t pattern[4];
    // The lowest byte comes first: 0x00112233 on three-byte pixels writes 33 22 11.
    for (int i = 0; i < 4; ++i)
        pattern[i] = uint8_t(value >> (8 * i));
    for (int y = 0; y < a.height; ++y) {
        uint8_t* row = a.row(y);
        for (int x = 0; x < a.width; ++x)
            if (kpx::maskLetsThrough(m, a.left + x, a.top + y))
                std::memcpy(row + size_t(x) * size_t(bytes), pattern, size_t(bytes));
    }
    return TRUE;
}

extern "C" BOOL bmpCopy(WORD source, WORD destination)
{
    Area from;
    Area to;
    if (!kpx::area(source, &from) || !kpx::area(destination, &to) ||
        from.buffer->bytesPerPixel != to.buffer->bytesPerPixel)
        return FALSE;
    // Only the part common to both areas is copied, from their top-left corners; nothing is
    // scaled.
    int w = std::min(from.width, to.width);
    int h = std::min(from.height, to.height);
    size_t bytes = size_t(w) * size_t(from.buffer->bytesPerPixel);
    // memmove: both areas may lie in the same frame.
    if (from.buffer == to.buffer && from.top < to.top) {
        for (int y = h - 1; y >= 0; --y)
            std::memmove(to.row(y), from.row(y), bytes);
    } else {
        for (int y = 0; y < h; ++y)
            std::memmove(to.row(y), from.row(y), bytes);
    }
    return TRUE;
}

extern "C" BOOL bmpSwap(WORD first, WORD second)
{
    Buffer* a = kpx::find(first);
    Buffer* b = kpx::find(second);
    if (a == nullptr || b == nullptr)
        return FALSE;
    // Swapping a buffer with itself counts as success and needs no work.
    if (a != b)
        kpx::swapImages(*a, *b);
    return TRUE;
}

extern "C" BOOL kpxCopyImage(WORD source, WORD destination)
{
    Buffer* from = kpx::find(source);
    Buffer* to = kpx::slot(destination);
    if (from == nullptr || to == nullptr)
        return FALSE;
    if (from == to)
        return TRUE;
    if (!kpx::withinLimit(from->width, from->height, from->bytesPerPixel, from->frames.size()))
        return FALSE;
    // The destination's frames lend their storage where it has room, so
    // that copying into an image of the same size needs no fresh pages;
    // they are taken only once every other allocation has succeeded, and
    // the destination is unchanged when one fails.
    Buffer copy;
    const size_t count = from->frames.size();
    size_t reused = 0;
    // Counts only the leading run of frames with enough room; the first one too small ends it, and
    // the rest are allocated anew.
    while (reused < count && reused < to->frames.size() &&
           to->frames[reused].pixels.capacity() >= from->frames[reused].pixels.size())
        ++reused;
    try {
        copy.frames.resize(count);
        for (size_t f = reused; f < count; ++f)
            copy.frames[f] = from->frames[f];
        copy.overlay = from->overlay;
        copy.stackValues = from->stackValues;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    // From here on the destination gives up its frames, so nothing that can still fail may be
    // placed after this point without losing its old image.
    for (size_t f = 0; f < reused; ++f) {
        copy.frames[f] = std::move(to->frames[f]);
        copy.frames[f] = from->frames[f];  // fits the lent storage: no allocation
    }
    copy.type = from->type;
    copy.width = from->width;
    copy.height = from->height;
    copy.bytesPerPixel = from->bytesPerPixel;
    copy.currentFrame = from->currentFrame;
    copy.lut = from->lut;
    copy.displayMap = from->displayMap;
    copy.zUnit = from->zUnit;
    // `copy` now holds what is left of the old destination image and releases it on return.
    kpx::swapImages(*to, copy);
    to->allocated = true;
    return TRUE;
}

extern "C" BOOL imgMove(WORD source, WORD destination, int /*flags*/)
{
    Buffer* from = kpx::find(source);
    Buffer* to = kpx::slot(destination);
    if (from == nullptr || to == nullptr || from == to)
        return FALSE;
    // The destination is emptied before the swap so that the source receives an empty image, not
    // the old one of the destination.
    to->clearImage();
    to->allocated = true;
    kpx::swapImages(*from, *to);
    // swapImages does not carry the properties, so they move separately. The clear makes the
    // source's set definitely empty, which a move alone does not promise.
    to->properties = std::move(from->properties);
    from->properties.clear();
    return TRUE;
}

extern "C" WORD imgDuplicate(WORD source, int /*reserved1*/, int /*reserved2*/, int bytesPerPixel, int type)
{
    Area a;
    if (!kpx::area(source, &a))
        return KPX_NO_BUFFER;
    const Buffer& src = *a.buffer;
    if (bytesPerPixel == 0)
        bytesPerPixel = src.bytesPerPixel;
    // A type of 0 keeps the source's type if the pixel size stays, and otherwise takes the kind
    // that kindOfSize gives for the new size.
    if (type == 0)
        type = bytesPerPixel == src.bytesPerPixel ? src.type : kpx::kindOfSize(bytesPerPixel);
    if (!kpx::validKind(type, bytesPerPixel))
        return KPX_NO_BUFFER;
    WORD number = kpx::takeFreeNumber();
    Buffer* copy = kpx::slot(number);
    // The copy has the size of the area, not of the image, and one frame whatever the source has.
    // On failure the number just taken is given back.
    if (copy == nullptr || !kpx::create(*copy, a.width, a.height, type, bytesPerPixel, 1)) {
        imgFree(number);
        return KPX_NO_BUFFER;
    }
    copy->lut = src.lut;
    copy->displayMap = src.displayMap;
    // Pixels are carried over only at an unchanged pixel size; no conversion takes place here.
    if (bytesPerPixel == src.bytesPerPixel) {
        size_t rowBytes = copy->rowBytes();
        for (int y = 0; y < a.height; ++y)
            std::memcpy(copy->row(y), a.row(y), rowBytes);
    }
    return number;
}

extern "C" BOOL bmpFlip(WORD source, WORD destination, int /*mode*/, int code, WORD mask)
{
    Area a;
    if (code < 1 || code > 8 || !kpx::area(source, &a))
        return FALSE;
    const Buffer& src = *a.buffer;
    // Codes 5 to 8 exchange rows and columns, so a 640 × 480 area gives a 480 × 640 result.
    bool swapsAxes = code >= 5;
    int w = swapsAxes ? a.height : a.width;
    int h = swapsAxes ? a.width : a.height;
    int bytes = src.bytesPerPixel;
    // The result is built apart first: source and destination may be one.
    std::vector<uint8_t> result;
    try {
        result.resize(size_t(w) * size_t(h) * size_t(bytes));
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            POINT p = kpx::flippedFrom(code, x, y, a.width, a.height);
            std::memcpy(result.data() + (size_t(y) * size_t(w) + size_t(x)) * size_t(bytes),
                        a.row(int(p.y)) + size_t(p.x) * size_t(bytes), size_t(bytes));
        }
    bool ok = true;
    // The mask must have the size of the result, not of the source. It is checked before fitLike
    // so that a bad mask leaves the destination alone.
    const Buffer* m = kpx::maskOf(mask, w, h, &ok);
    if (!ok)
        return FALSE;
    // A model apart from the source: making the destination may re-create
    // the source itself.
    Buffer model;
    model.type = src.type;
    model.bytesPerPixel = bytes;
    model.lut = src.lut;
    model.displayMap = src.displayMap;
    if (!kpx::fitLike(destination, w, h, model))
        return FALSE;
    // Looked up only now, since fitLike may just have created it. Pixels the mask holds back keep
    // what the destination has at this point.
    Buffer& dst = *kpx::find(destination);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (kpx::maskLetsThrough(m, x, y))
                std::memcpy(dst.pixel(x, y), result.data() + (size_t(y) * size_t(w) + size_t(x)) * size_t(bytes),
                            size_t(bytes));
    return TRUE;
}
