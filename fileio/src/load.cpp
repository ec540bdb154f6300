// Loading image files into image buffers through the kit, and describing
// them (cvtLoadImageEx, cvtLoadImage, cvtCheckLoadImage, cvtGetFileInfo).
#include "gif_reader.h"
#include "library.h"

#include <kpx/kpx.h>
#include <zylbase/image_files.h>
#include <zylbase/image_file_info.h>
#include <zylbase/image_properties.h>
#include <zylbase/status.h>
#include <zylutil/profile.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace zylfile {

namespace {

// How the pixels of a loaded 8-bit bitmap become buffer values.
struct Classification {
    // The defaults describe a colour bitmap whose rows are copied unchanged; classify alters them
    // only for bitmaps with a palette.
    int type = KPX_TYPE_RGB;
    // The grey step between palette entries, by which writeRows multiplies a pixel index.
    int multiplier = 1;
    // Set for a descending ramp, where index 0 is white.
    bool invert = false;
    // Red, green and blue for each of the 256 values; prepareBuffer writes it to the buffer only
    // for the palette type.
    BYTE lut[768] = {};
};

// A palette that is an ascending or descending grey ramp of 2, 4, 16 or
// 256 entries gives a grey (or, at 1 bit, binary) buffer whose values are
// the entries' greys; any other palette a palette buffer.
Classification classify(const KITBITMAP& bitmap, int fileBits)
{
    Classification c;
    if (bitmap.bitsPerPixel > 8 || bitmap.colors <= 0 || bitmap.colors > 256)
        return c;
    int n = bitmap.colors;
    // The step is 255 / (n - 1), so that the last entry reaches 255: 16 entries are 17 apart and
    // 15 × 17 = 255. A step of 0 rules out a ramp and leads to the palette branch.
    int step = n == 2 ? 255 : n == 4 ? 85 : n == 16 ? 17 : n == 256 ? 1 : 0;
    // Both directions start as possible and each entry can rule them out. The first entry already
    // decides between them, as it must be 0 for one and 255 for the other.
    bool ascending = step != 0, descending = step != 0;
    for (int i = 0; i < n && (ascending || descending); ++i) {
        const RGBQUAD& q = bitmap.palette[i];
        bool grey = q.rgbRed == q.rgbGreen && q.rgbGreen == q.rgbBlue;
        ascending = ascending && grey && q.rgbRed == i * step;
        descending = descending && grey && q.rgbRed == (n - 1 - i) * step;
    }
    if (ascending || descending) {
        // The file's own depth is needed here, because the kit has already decoded the bitmap to 8
        // bits and the two-entry ramp of a 1-bit file no longer shows it.
        c.type = fileBits == 1 ? KPX_TYPE_BINARY : KPX_TYPE_MONO;
        c.multiplier = step;
        c.invert = !ascending;
        for (int i = 0; i < 256; ++i)
            c.lut[3 * i] = c.lut[3 * i + 1] = c.lut[3 * i + 2] = BYTE(i);
        return c;
    }
    c.type = KPX_TYPE_PALETTE;
    for (int i = 0; i < 256; ++i) {
        const RGBQUAD& q = bitmap.palette[i];
        // Entries past the palette's end become black, so the whole 256-entry table is defined.
        c.lut[3 * i] = i < n ? q.rgbRed : 0;
        c.lut[3 * i + 1] = i < n ? q.rgbGreen : 0;
        c.lut[3 * i + 2] = i < n ? q.rgbBlue : 0;
    }
    return c;
}

// Chooses the Photo CD resolution: the requested one when offered, else
// the first offered in the order 3, 2, 4, 1, 0, 5, else the requested one.
WORD selectPcdResolution(LPCSTR path, const WORD* requested)
{
    int index = requested != nullptr ? *requested : 3;
    BOOL offered[6] = {};
    if (kitGetPCDResolution(path, offered) != KIT_SUCCESS)
        return CVT_UNSUITABLE_TARGET;
    int chosen = index;
    // The range test comes first, since a requested index above 5 would read past offered. A
    // request for 5 where only 0 to 4 are offered ends up as 3; when nothing is offered, the
    // request goes to the kit unchanged.
    if (index > 5 || !offered[index]) {
        chosen = index;
        for (int candidate : {3, 2, 4, 1, 0, 5})
            if (offered[candidate]) {
                chosen = candidate;
                break;
            }
    }
    // The choice is held by the kit and is not passed to loadBitmap, so it has to be made before
    // the load.
    return kitSetPCDResolution(chosen) == KIT_SUCCESS ? CVT_OK : CVT_UNSUITABLE_TARGET;
}

// Loads through the kit: the file or memory image into a bitmap at the
// depth the buffer takes.
WORD loadBitmap(LPCSTR path, const BYTE* memory, DWORD memorySize, const std::string& extension, int pageIndex,
                DWORD flags, WORD buffer, KitBitmap& out, KITFILEINFO& info)
{
    KITLOADOPTIONS options{};
    kitGetDefaultLoadOptions(&options);
    // Page indexes count from 0 here and from 1 in the kit.
    options.pageNumber = pageIndex + 1;
    int result = memory != nullptr ? kitFileInfoMemory(memory, memorySize, &info, 0, &options)
                                   : kitFileInfo(path, &info, 0, &options);
    if (result != KIT_SUCCESS)
        return CVT_FAILURE;
    // Files of up to 8 bits are decoded to one byte a pixel, deeper ones to three. An existing
    // buffer overrides this with its own depth, so that the rows match its layout.
    int bits = info.bitsPerPixel > 8 ? 24 : 8;
    if (flags & CVT_LOAD_INTO_EXISTING) {
        int dimension = bmpGetDimension(buffer, nullptr, nullptr);
        if (dimension != 1 && dimension != 3)
            return CVT_UNSUITABLE_TARGET;
        bits = dimension * 8;
    }
    bool metafile = extension == "wmf";
    // The metafile resolution is a setting of the kit that outlives this call, so it is saved here
    // and put back after the load, whether or not the load succeeded.
    int savedResolution = metafile ? kitGetWMFResolution() : 0;
    // Above 4,194,304 pixels the profile's resolution is used, or 200 when there is no entry. The
    // product is taken in 64 bits because width times height could overflow an int.
    if (metafile && int64_t(info.width) * info.height > 0x400000)
        kitSetWMFResolution(appGetProfileInt("System", "DpiWMF", 200, 3));
    result = memory != nullptr ? kitLoadMemory(memory, memorySize, &out.bitmap, bits, KIT_ORDER_BGR, &options, nullptr)
                               : kitLoadFile(path, &out.bitmap, bits, KIT_ORDER_BGR, &options, nullptr);
    if (metafile) {
        kitSetWMFResolution(savedResolution);
        if (result == KIT_ERR_NOMEM || result == KIT_ERR_TOO_LARGE) {
            char line[200];
            // Text 112 serves as the format, so each language's version must hold exactly two
            // unsigned conversions, width first. Longer lines are cut at 199 characters.
            std::snprintf(line, sizeof line, text(112).c_str(), unsigned(info.width), unsigned(info.height));
            statusSetText(line);
        }
    }
    return mapKitResult(result);
}

// Whether an existing buffer takes the file as it is: the file's own width,
// height and whole bytes per pixel, not those of the bitmap decoded at the
// buffer's depth (which always fit).
bool fitsExistingBuffer(WORD buffer, const KITFILEINFO& file)
{
    WORD width = 0, height = 0;
    int dimension = bmpGetDimension(buffer, &width, &height);
    // The whole-number division decides which depths pass: 24 / 8 = 3 and 8 / 8 = 1 can match a
    // buffer, but a 4-bit file gives 0 and a 16-bit file 2, so both are refused.
    return dimension == file.bitsPerPixel / 8 && width == file.width && height == file.height;
}

// Makes or checks the target buffer for a loaded bitmap.
WORD prepareBuffer(WORD buffer, int targetFrame, LPCSTR path, bool fromMemory, DWORD flags, const KITFILEINFO& file,
                   const KITBITMAP& bitmap, const Classification& c)
{
    int dimension = bitmap.bitsPerPixel > 8 ? 3 : 1;
    if (flags & CVT_LOAD_INTO_EXISTING) {
        if (!fitsExistingBuffer(buffer, file))
            return CVT_UNSUITABLE_TARGET;
        // The type is changed before the table is written. A grey image leaves the existing
        // buffer's type and table as they are.
        if (c.type == KPX_TYPE_PALETTE) {
            if (bmpGetType(buffer) != KPX_TYPE_PALETTE)
                bmpSetType(buffer, KPX_TYPE_PALETTE);
            bmpWriteLUT(buffer, 0, 256, c.lut);
        }
        return CVT_OK;
    }
    // A buffer with a current frame above 0, or a call that names a target frame, adds to an image
    // that already exists: nothing is created and its name, time and scale are kept. Only a
    // palette replaces the lookup table.
    if (bmpGetFrame(buffer) > 0 || targetFrame != -1) {
        if (c.type == KPX_TYPE_PALETTE)
            bmpWriteLUT(buffer, 0, 256, c.lut);
        return CVT_OK;
    }
    if (!bmpCreate(buffer, bitmap.width, bitmap.height, dimension * 8, c.type))
        return CVT_NO_MEMORY;
    if (c.type == KPX_TYPE_PALETTE)
        bmpWriteLUT(buffer, 0, 256, c.lut);
    // An image from memory has no file to take a name or time from. stampFileTime works on the
    // current buffer, which cvtLoadImageEx has set to this same buffer.
    if (!fromMemory) {
        imgSetName(buffer, baseNameOf(path).c_str());
        stampFileTime(path);
    }
    imgSetScale(buffer, 1.0, 1.0, 1.0);
    imgSetMagnification(buffer, 1.0);
    imgSetInstance(buffer, 0);
    imgShowProps(buffer, 1);
    return CVT_OK;
}

WORD writeRows(WORD buffer, const KITBITMAP& bitmap, const Classification& c)
{
    // Room for four bytes a pixel and some padding, more than the one or three bytes that a
    // decoded row uses.
    std::vector<BYTE> row(size_t(bitmap.width) * 4 + 16);
    for (int i = 0; i < bitmap.height; ++i) {
        kitGetBitmapRow(&bitmap, row.data(), i, int(row.size()));
        // Only grey ramps that do not already run from 0 to 255 in steps of 1 need converting;
        // palette indexes and colour rows pass through.
        if (bitmap.bitsPerPixel == 8 && (c.multiplier > 1 || c.invert))
            for (int x = 0; x < bitmap.width; ++x) {
                // In a 16-step ramp index 5 becomes 85, or 170 when the ramp descends. The
                // remainder keeps an index beyond the ramp within a byte.
                int v = (row[size_t(x)] * c.multiplier) % 256;
                row[size_t(x)] = BYTE(c.invert ? 255 - v : v);
            }
        int y = bitmap.viewPerspective == KIT_BOTTOM_LEFT ? bitmap.height - 1 - i : i;
        bmpWriteRow(buffer, 0, y, bitmap.width, row.data(), 0);
    }
    return CVT_OK;
}

}  // namespace

}  // namespace zylfile

using namespace zylfile;

extern "C" WORD cvtLoadImageEx(WORD buffer, int targetFrame, LPCSTR path, HGLOBAL memory, DWORD memorySize,
                               int pageIndex, WORD* pcdResolution, DWORD flags)
{
    WaitCursor wait;
    // Has to come before prepareBuffer, whose time stamp goes to the current buffer.
    setCurrentBuffer(buffer);
    setLastError(CVT_OK);
    std::string extension = extensionOf(path);
    // The extension picks the reader even for a memory image, so the path is then still needed for
    // its ending. For a GIF in memory the reader gets a null path, which leaves the block as its
    // only source.
    if (extension == "gif")
        return readGif(buffer, targetFrame, memory == nullptr ? path : nullptr, memory, memorySize, pageIndex) ? CVT_OK
                                                                                                          : CVT_NOT_LOADED;
    if (extension == "pcd") {
        // Photo CD images load only from a file, because the resolutions on offer are asked for by
        // path.
        if (memory != nullptr)
            return CVT_NOT_LOADED;
        WORD selected = selectPcdResolution(path, pcdResolution);
        if (selected != CVT_OK)
            return selected;
    }
    const BYTE* image = nullptr;
    if (!lockMemoryImage(memory, image, memorySize))
        return CVT_NO_MEMORY;
    // Freed by its destructor when the function returns, whichever step failed.
    KitBitmap bitmap;
    KITFILEINFO info{};
    WORD code = loadBitmap(path, image, memorySize, extension, pageIndex, flags, buffer, bitmap, info);
    // Each step runs only if the one before succeeded: the bitmap must exist before its palette
    // can be classified, and the buffer must be ready before rows are written.
    if (code == CVT_OK) {
        Classification c = classify(bitmap.bitmap, info.bitsPerPixel);
        code = prepareBuffer(buffer, targetFrame, path, memory != nullptr, flags, info, bitmap.bitmap, c);
        if (code == CVT_OK)
            code = writeRows(buffer, bitmap.bitmap, c);
    }
    // Balances the lock taken above; a block that failed to lock has already returned.
    if (memory != nullptr)
        GlobalUnlock(memory);
    return code;
}

extern "C" WORD cvtLoadImage(WORD buffer, LPCSTR path, WORD* pcdResolution)
{
    // The pointer is only the Photo CD resolution; the first page is loaded.
    return cvtLoadImageEx(buffer, -1, path, nullptr, 0, 0, pcdResolution, 0);
}

extern "C" BOOL cvtCheckLoadImage(LPCSTR path, int* value)
{
    KITFILEINFO info{};
    if (kitFileInfo(path, &info, KIT_FILEINFO_TOTALPAGES, nullptr) != KIT_SUCCESS)
        return FALSE;
    // Null is accepted when the caller only wants to know whether the kit can read the file; on
    // failure the value is left untouched.
    if (value != nullptr)
        *value = info.pageNumber;
    return TRUE;
}

extern "C" BOOL cvtGetFileInfo(LPCSTR path, tagCVT_FILEINFO* out)
{
    KITFILEINFO info{};
    if (out == nullptr || kitFileInfo(path, &info, KIT_FILEINFO_TOTALPAGES, nullptr) != KIT_SUCCESS)
        return FALSE;
    // Only the three low bits are replaced; the caller's other flag bits are kept.
    out->flags = (out->flags & ~DWORD(7)) | ((info.flags & KIT_INFO_INTERLACED) ? 1 : 0) |
                 ((info.flags & KIT_INFO_HAS_ALPHA) ? 2 : 0) | ((info.flags & KIT_INFO_TRANSPARENT) ? 4 : 0);
    out->width = info.width;
    out->height = info.height;
    out->bitsPerPixel = info.bitsPerPixel;
    std::snprintf(out->compression, sizeof out->compression, "%s", info.compression);
    out->pages = DWORD(info.totalPages);
    // The memory need of every page at the depth it loads as.
    double need = 0;
    // Starts as a copy so that the size on disk taken after the loop is defined even if the file
    // reports no pages.
    KITFILEINFO page = info;
    for (int p = 1; p <= info.totalPages; ++p) {
        KITLOADOPTIONS options{p};
        // One unreadable page fails the whole call, although the fields above are already filled
        // in.
        if (kitFileInfo(path, &page, 0, &options) != KIT_SUCCESS)
            return FALSE;
        int loaded = page.bitsPerPixel <= 8 ? 8 : page.bitsPerPixel <= 16 ? 16 : 24;
        // The size is scaled from the stored depth to the loaded one: 1,000 bytes at 4 bits count
        // as 2,000 at 8. The lower limit of 1 avoids dividing by zero.
        need += page.sizeMem * loaded / std::max(page.bitsPerPixel, 1);
    }
    out->memoryNeed = need;
    out->sizeOnDisk = page.sizeDisk;
    std::snprintf(out->imageName, sizeof out->imageName, "%s", baseNameOf(path).c_str());
    struct stat status {};
    if (stat(path, &status) == 0)
        localtime_r(&status.st_mtime, &out->fileTime);
    // A TIFF can carry its own name, time and texts, which replace the values found so far. They
    // are read through a small temporary buffer, with the file menu off and preview mode on; both
    // former states are put back afterwards.
    if (extensionOf(path) == "tif") {
        BOOL menu = menuEnableFileMenu(FALSE);
        BOOL preview = appSetPreviewMode(TRUE);
        WORD temporary = imgAlloc(16, 16, 1);
        if (temporary != KPX_NO_BUFFER && imgLoadTIFData(temporary, path)) {
            time_t seconds = time_t(imgGetPropLong(temporary, 15));  // the image's time
            // An image without a time keeps the file's modification time.
            if (seconds != 0)
                localtime_r(&seconds, &out->fileTime);
            WORD width = 0, height = 0;
            bmpGetDimension(temporary, &width, &height);
            out->width = width;
            out->height = height;
            std::snprintf(out->imageName, sizeof out->imageName, "%s", imgGetName(temporary));
            imgGetChannelName(temporary, out->channelName, sizeof out->channelName);
            imgGetFileInfo(temporary, 1, out->info1, sizeof out->info1);
            imgGetFileInfo(temporary, 2, out->info2, sizeof out->info2);
        }
        // The buffer is freed even when reading the TIFF data failed.
        if (temporary != KPX_NO_BUFFER)
            imgFree(temporary);
        appSetPreviewMode(preview);
        menuEnableFileMenu(menu);
    }
    if (info.flags & KIT_INFO_LOSSLESS) {
        // The new text is built in a separate string, because snprintf must not read from the
        // array it is writing. An overlong result is cut to fit.
        std::string compression = std::string(out->compression) + " " + text(113);
        std::snprintf(out->compression, sizeof out->compression, "%s", compression.c_str());
    }
    return TRUE;
}
