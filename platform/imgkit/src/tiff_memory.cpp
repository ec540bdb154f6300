// libtiff client procedures over memory blocks.
#include "imgkit/tiff_memory.h"

#include "imgkit/imgkit.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>

namespace imgkit {

namespace {

// Exactly one of data and out is set, which tells reading from writing. pos may lie beyond size
// after a seek.
struct MemoryStream {
    const uint8_t* data = nullptr;  // reading
    std::vector<uint8_t>* out = nullptr;  // writing
    size_t size = 0;
    size_t pos = 0;
};

tmsize_t streamRead(thandle_t handle, void* buffer, tmsize_t size)
{
    auto* s = static_cast<MemoryStream*>(handle);
    // The vector's address is fetched on each call because a write may have moved its storage.
    // Reading a stream under construction is allowed, as libtiff may go back to what it wrote.
    const uint8_t* base = s->out != nullptr ? s->out->data() : s->data;
    size_t available = s->pos < s->size ? s->size - s->pos : 0;
    size_t n = std::min(available, size_t(size));
    if (n > 0)
        std::memcpy(buffer, base + s->pos, n);
    s->pos += n;
    return tmsize_t(n);
}

tmsize_t streamWrite(thandle_t handle, void* buffer, tmsize_t size)
{
    auto* s = static_cast<MemoryStream*>(handle);
    if (s->out == nullptr || size < 0)
        return -1;
    // Writing past the end grows the vector, and resize fills a gap left by a seek with zeros: at
    // size 4 and pos 10, three bytes make 13, with bytes 4 to 9 zero.
    size_t end = s->pos + size_t(size);
    if (end > s->out->size())
        s->out->resize(end);
    std::memcpy(s->out->data() + s->pos, buffer, size_t(size));
    s->pos = end;
    s->size = std::max(s->size, end);
    return size;
}

toff_t streamSeek(thandle_t handle, toff_t offset, int whence)
{
    auto* s = static_cast<MemoryStream*>(handle);
    uint64_t base = whence == SEEK_CUR ? s->pos : whence == SEEK_END ? s->size : 0;
    // Offsets are unsigned, so a step back relies on wrapping: −4 from position 10 gives 6. A
    // target before the start wraps to a huge number and fails the limit below.
    uint64_t target = base + offset;
    if (target > (uint64_t(1) << 40))
        return toff_t(-1);
    s->pos = size_t(target);
    return target;
}

// The stream belongs to tiffCloseMemory, also when opening fails.
int streamClose(thandle_t)
{
    return 0;
}

toff_t streamSize(thandle_t handle)
{
    return static_cast<MemoryStream*>(handle)->size;
}

int streamMap(thandle_t, void**, toff_t*)
{
    // Zero tells libtiff that there is no mapping, so it reads through streamRead instead.
    return 0;
}

void streamUnmap(thandle_t, void*, toff_t) {}

int quietHandler(TIFF*, void*, const char*, const char*, va_list)
{
    // A nonzero result marks the message as handled, which keeps libtiff from passing it on to its
    // global handlers.
    return 1;
}

TIFFOpenOptions* quietOptions()
{
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, &quietHandler, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, &quietHandler, nullptr);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(kitGetMemoryLimit()));
    return options;
}

TIFF* openStream(MemoryStream* stream, const char* mode)
{
    TIFFOpenOptions* options = quietOptions();
    TIFF* tiff = TIFFClientOpenExt("memory", mode, stream, &streamRead, &streamWrite, &streamSeek, &streamClose,
                                   &streamSize, &streamMap, &streamUnmap, options);
    TIFFOpenOptionsFree(options);
    // The stream is deleted here on failure, so callers have nothing to release when they get
    // null.
    if (tiff == nullptr)
        delete stream;
    return tiff;
}

}  // namespace

TIFF* tiffOpenMemory(const uint8_t* data, size_t size)
{
    auto* stream = new MemoryStream;
    // The bytes are not copied, so they must outlive the TIFF handle.
    stream->data = data;
    stream->size = size;
    return openStream(stream, "rm");
}

TIFF* tiffCreateMemory(std::vector<uint8_t>& out, bool bigEndian)
{
    auto* stream = new MemoryStream;
    out.clear();
    // The vector is written through this pointer until the close, so it must stay alive, and its
    // contents are complete only after tiffCloseMemory.
    stream->out = &out;
    return openStream(stream, bigEndian ? "wmb" : "wml");
}

void tiffCloseMemory(TIFF* tiff)
{
    if (tiff == nullptr)
        return;
    // The stream is fetched before TIFFClose frees the handle and deleted after it, because
    // closing may still write through it.
    auto* stream = static_cast<MemoryStream*>(TIFFClientdata(tiff));
    TIFFClose(tiff);
    delete stream;
}

// Handles from here carry no MemoryStream, so they are closed with TIFFClose and not with
// tiffCloseMemory.
TIFF* tiffOpenFile(const char* path, const char* mode)
{
    TIFFOpenOptions* options = quietOptions();
    TIFF* tiff = TIFFOpenExt(path, mode, options);
    TIFFOpenOptionsFree(options);
    return tiff;
}

}  // namespace imgkit
