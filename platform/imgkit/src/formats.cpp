// File information, loading and saving: the data are recognised by
// content and handed to their format's reader; savers convert the bitmap to
// a depth the format stores.
#include "codecs.h"
#include "color_res.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>

namespace imgkit {

namespace {

// The order matters: recognise tries the codecs from first to last and takes the first that
// accepts the data, so a codec with a loose test belongs behind the stricter ones. writerOf
// searches the same table.
const Codec* const kCodecs[] = {&kTiffCodec, &kPngCodec, &kJpegCodec, &kJ2kCodec, &kBmpCodec, &kGifInfoCodec,
                                &kPcxCodec,  &kPsdCodec, &kRasCodec,  &kXwdCodec, &kSgiCodec, &kPictCodec,
                                &kWpgCodec,  &kWmfCodec, &kEmfCodec,  &kPcdCodec, &kEpsCodec, &kTgaCodec};

const Codec* recognise(const Bytes& data)
{
    // A codec without a recognise function is passed over here and can only be found through
    // writerOf.
    for (const Codec* codec : kCodecs)
        if (codec->recognise != nullptr && codec->recognise(data.data(), data.size()))
            return codec;
    return nullptr;
}

const Codec* writerOf(int format)
{
    // Each list of writable formats ends with 0, and a codec that writes nothing may have a null
    // list. Format 0 therefore never finds a writer.
    for (const Codec* codec : kCodecs)
        for (const int* f = codec->writes; f != nullptr && *f != 0; ++f)
            if (*f == format)
                return codec;
    return nullptr;
}

// Reads a whole file; files larger than the memory limit allows are refused.
int readFile(LPCSTR path, Bytes& data)
{
    if (path == nullptr)
        return KIT_ERR_BAD_PARAMETER;
    // The deleter closes the file on every return below, including the failing ones.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path, "rb"), &std::fclose);
    if (!file)
        return KIT_ERR_OPEN;
    if (std::fseek(file.get(), 0, SEEK_END) != 0)
        return KIT_ERR_OPEN;
    // The size is the position at the end of the file; the second seek goes back to the start,
    // without which the read would find nothing.
    long size = std::ftell(file.get());
    if (size < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0)
        return KIT_ERR_OPEN;
    // Allows the memory limit plus 64 MiB, added in 64 bits so that the sum does not wrap. It is
    // tested before the buffer is allocated.
    if (uint64_t(size) > uint64_t(kitGetMemoryLimit()) + (64u << 20))
        return KIT_ERR_TOO_LARGE;
    data.resize(size_t(size));
    // An empty file skips the read and succeeds with no data, leaving the verdict to recognise. A
    // short read counts as bad data.
    if (size > 0 && std::fread(data.data(), 1, data.size(), file.get()) != data.size())
        return KIT_ERR_BAD_DATA;
    return KIT_SUCCESS;
}

// Pages count from 1, and absent options mean the first page.
int pageOf(const KITLOADOPTIONS* options)
{
    return options != nullptr ? options->pageNumber : 1;
}

// The shared path of the information and load calls: the former pass a null page, the latter a
// raster for the codec to fill. Every caller runs it inside guarded.
int information(const Bytes& data, KITFILEINFO* info, DWORD flags, const KITLOADOPTIONS* options, Raster* page)
{
    const Codec* codec = recognise(data);
    if (codec == nullptr)
        return KIT_ERR_UNKNOWN_FORMAT;
    int pageNumber = pageOf(options);
    if (pageNumber < 1)
        return KIT_ERR_NO_PAGE;
    // Collected in a local copy so that the caller's structure stays untouched on an early return
    // or an exception.
    KITFILEINFO found{};
    found.pageNumber = pageNumber;
    // The default of one page stands unless the codec's read replaces it.
    found.totalPages = 1;
    codec->read(data, pageNumber, found, page);
    found.sizeDisk = double(data.size());
    // The page count is reported only on request. Loading passes no flags, so its information
    // always has 0 here.
    if (!(flags & KIT_FILEINFO_TOTALPAGES))
        found.totalPages = 0;
    if (info != nullptr)
        *info = found;
    return KIT_SUCCESS;
}

int load(const Bytes& data, KITBITMAP* bitmap, int bits, int order, const KITLOADOPTIONS* options,
         KITFILEINFO* info)
{
    // Unlike saving, loading also accepts a depth of 0, which goes on to bitmapFromRaster as it
    // is.
    if (bitmap == nullptr || (bits != 0 && bits != 1 && bits != 4 && bits != 8 && bits != 24))
        return KIT_ERR_BAD_PARAMETER;
    return guarded([&] {
        Raster page;
        KITFILEINFO found{};
        int result = information(data, &found, 0, options, &page);
        if (result != KIT_SUCCESS)
            return result;
        // Any order other than KIT_ORDER_RGB is taken as BGR, not refused.
        result = bitmapFromRaster(page, bitmap, bits, order == KIT_ORDER_RGB ? KIT_ORDER_RGB : KIT_ORDER_BGR,
                                  KIT_CRF_OPTIMIZEDPALETTE, nullptr, 0);
        if (result != KIT_SUCCESS)
            return result;
        // The resolution is known only from the file information, which bitmapFromRaster is not
        // given, so it is set afterwards. The caller's info is likewise filled only once the
        // bitmap exists.
        bitmap->xResolution = found.xResolution;
        bitmap->yResolution = found.yResolution;
        if (info != nullptr)
            *info = found;
        return KIT_SUCCESS;
    });
}

// The depth a writer stores for the one asked: that one when it can, else
// 8 bits (with a palette), else the nearest it has.
int depthFor(unsigned supported, int bits)
{
    // Bit n of the mask stands for a depth of n bits, and the candidates are tried in this fixed
    // order. Asked for 4, a writer with 8 and 24 gets 8, and one with 1 and 24 gets 24.
    for (int candidate : {bits, 8, 24, 4, 1})
        if (supported & (1u << candidate))
            return candidate;
    return 24;
}

int save(const KITBITMAP* bitmap, int format, int bits, int qualityFactor, const KITSAVEOPTIONS* options,
         Bytes& out)
{
    if (bitmap == nullptr || !(bitmap->flags & KIT_ALLOCATED))
        return KIT_ERR_BAD_PARAMETER;
    const Codec* codec = writerOf(format);
    if (codec == nullptr)
        return KIT_ERR_UNSUPPORTED;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24)
        return KIT_ERR_BAD_PARAMETER;
    return guarded([&] {
        KITBITMAP converted{};
        // The writer works on a converted copy in BGR order, so the caller's bitmap is never
        // altered, whatever depth the format needs.
        int result = bitmapFromRaster(rasterOf(*bitmap), &converted, depthFor(codec->bits, bits), KIT_ORDER_BGR,
                                      KIT_CRF_OPTIMIZEDPALETTE, nullptr, 0);
        if (result != KIT_SUCCESS)
            return result;
        converted.xResolution = bitmap->xResolution;
        converted.yResolution = bitmap->yResolution;
        // Frees the copy's contents when the scope ends, also if the writer throws. The structure
        // itself lives on the stack.
        std::unique_ptr<KITBITMAP, void (*)(KITBITMAP*)> owner(&converted, &kitFreeBitmap);
        Writer writer;
        SaveRequest request{format, qualityFactor, options != nullptr ? options->passes : 0};
        codec->write(SaveImage{converted}, request, writer);
        // Handed over only after the codec has finished, so a failed write leaves no partial data
        // in out.
        out = std::move(writer.out);
        return KIT_SUCCESS;
    });
}

}  // namespace

void describe(KITFILEINFO& info, int format, int width, int height, int bits, const char* compression)
{
    info.format = format;
    info.width = width;
    info.height = height;
    info.bitsPerPixel = bits;
    // Multiplied as doubles, because the product of two large dimensions could overflow an int.
    info.sizeMem = double(alignedRowBytes(width, bits)) * double(height);
    // Cuts a long name to fit the field and always ends it with a zero; the "%s" keeps percent
    // signs in the name from being read as formats.
    std::snprintf(info.compression, sizeof info.compression, "%s", compression);
}

}  // namespace imgkit

extern "C" int kitFileInfo(LPCSTR path, KITFILEINFO* info, DWORD flags, const KITLOADOPTIONS* options)
{
    imgkit::Bytes data;
    int result = imgkit::readFile(path, data);
    if (result != KIT_SUCCESS)
        return result;
    return imgkit::guarded([&] { return imgkit::information(data, info, flags, options, nullptr); });
}

extern "C" int kitFileInfoMemory(const void* data, SIZE_T size, KITFILEINFO* info, DWORD flags,
                                 const KITLOADOPTIONS* options)
{
    if (data == nullptr)
        return KIT_ERR_BAD_PARAMETER;
    // The copy is made inside guarded because its allocation can throw, and an exception must not
    // leave a C function.
    return imgkit::guarded([&] {
        imgkit::Bytes bytes(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
        return imgkit::information(bytes, info, flags, options, nullptr);
    });
}

extern "C" int kitLoadFile(LPCSTR path, KITBITMAP* bitmap, int bitsPerPixel, int order,
                           const KITLOADOPTIONS* options, KITFILEINFO* info)
{
    imgkit::Bytes data;
    int result = imgkit::readFile(path, data);
    if (result != KIT_SUCCESS)
        return result;
    return imgkit::load(data, bitmap, bitsPerPixel, order, options, info);
}

extern "C" int kitLoadMemory(const void* data, SIZE_T size, KITBITMAP* bitmap, int bitsPerPixel, int order,
                             const KITLOADOPTIONS* options, KITFILEINFO* info)
{
    if (data == nullptr)
        return KIT_ERR_BAD_PARAMETER;
    // load has a guard of its own; this outer one covers the copying of the caller's data.
    return imgkit::guarded([&] {
        imgkit::Bytes bytes(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
        return imgkit::load(bytes, bitmap, bitsPerPixel, order, options, info);
    });
}

extern "C" int kitSaveFile(LPCSTR path, const KITBITMAP* bitmap, int format, int bitsPerPixel,
                           int qualityFactor, const KITSAVEOPTIONS* options)
{
    if (path == nullptr)
        return KIT_ERR_BAD_PARAMETER;
    // The whole file is built in memory before the path is opened, so a failed conversion leaves
    // an existing file as it was.
    imgkit::Bytes out;
    int result = imgkit::save(bitmap, format, bitsPerPixel, qualityFactor, options, out);
    if (result != KIT_SUCCESS)
        return result;
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr)
        return KIT_ERR_OPEN;
    bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    // fclose stands first so that it runs even after a failed write. Buffered data may reach the
    // disk only then, so its result counts too.
    written = std::fclose(file) == 0 && written;
    if (!written) {
        // Removes the incomplete file, so that a failure leaves no truncated image behind.
        std::remove(path);
        return KIT_ERR_WRITE;
    }
    return KIT_SUCCESS;
}

extern "C" int kitSaveMemory(HGLOBAL* memory, const KITBITMAP* bitmap, int format, int bitsPerPixel,
                             int qualityFactor, SIZE_T* size, const KITSAVEOPTIONS* options)
{
    if (memory == nullptr)
        return KIT_ERR_BAD_PARAMETER;
    imgkit::Bytes out;
    int result = imgkit::save(bitmap, format, bitsPerPixel, qualityFactor, options, out);
    if (result != KIT_SUCCESS)
        return result;
    // A movable block is known by its handle, so it must be locked to get an address for copying.
    // On success the block passes to the caller, who has to free it.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, out.size());
    if (block == nullptr)
        return KIT_ERR_NOMEM;
    std::memcpy(GlobalLock(block), out.data(), out.size());
    GlobalUnlock(block);
    *memory = block;
    // The exact byte count matters because GlobalSize may report more than was asked for.
    if (size != nullptr)
        *size = out.size();
    return KIT_SUCCESS;
}

// Gives the same first page that pageOf assumes when no options are passed.
extern "C" int kitGetDefaultLoadOptions(KITLOADOPTIONS* options)
{
    if (options == nullptr)
        return KIT_ERR_BAD_PARAMETER;
    *options = KITLOADOPTIONS{1};
    return KIT_SUCCESS;
}

extern "C" int kitGetDefaultSaveOptions(KITSAVEOPTIONS* options)
{
    if (options == nullptr)
        return KIT_ERR_BAD_PARAMETER;
    *options = KITSAVEOPTIONS{0};
    return KIT_SUCCESS;
}
