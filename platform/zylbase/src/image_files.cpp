// The base library's image files: TIFF itself, every other extension
// through zylfile (bound by name).
#include "file_replace.h"
#include "image_file_event.h"
#include "image_formats.h"
#include "tiff_files.h"
#include "zylfile_binding.h"

#include "zylbase/image_events.h"
#include "zylbase/image_files.h"
#include "zylbase/image_properties.h"

#include <hosa/file_events.h>
#include <hosa/hooks.h>
#include <imgkit/tiff_memory.h>
#include <kpx/kpx.h>
#include <wem_paths.h>

#include <tiffio.h>

#include <strings.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace {

// Compression for TIFF pages when imgSave gets no code in range. tifSetCompression changes it for
// later saves, and mtifSaveImageSeries uses it directly.
int gCompression = TIF_COMPRESSION_NONE;

// Whether the file name of `path` ends in `extension` (".tif"), in any case.
bool hasExtension(LPCSTR path, const char* extension)
{
    const char* dot = path != nullptr ? std::strrchr(path, '.') : nullptr;
    const char* slash = path != nullptr ? std::strrchr(path, '/') : nullptr;
    // The dot must come after the last slash, so the folder in "/a.tif/scan" does not pass for an
    // extension.
    return dot != nullptr && (slash == nullptr || dot > slash) && strcasecmp(dot, extension) == 0;
}

bool isTiffPath(LPCSTR path)
{
    // Both spellings count, and on the save side this sends them to the TIFF writer here instead
    // of zylfile.
    return hasExtension(path, ".tif") || hasExtension(path, ".tiff");
}

// Name and time of a file loaded into a buffer.
void nameAfterFile(WORD buffer, LPCSTR path)
{
    char name[MAX_PATH] = {};
    LPCSTR kept = imgGetName(buffer);
    // A title that the buffer already has, for example one read with the image, is kept; only an
    // empty one is replaced by the name part of the path.
    if ((kept == nullptr || kept[0] == '\0') && WEM_SplitPath(path, nullptr, name, nullptr))
        imgSetName(buffer, name);
    struct stat status {};
    if (imgGetPropLong(buffer, 15) == 0 && stat(path, &status) == 0)  // no time of its own
        imgSetTime(buffer, LONGLONG(status.st_mtime));
}

bool readTiffFile(WORD buffer, LPCSTR path, int firstPage, int pageCount)
{
    // In libtiff's mode string "r" reads and "m" turns memory mapping off.
    TIFF* tiff = path != nullptr ? imgkit::tiffOpenFile(path, "rm") : nullptr;
    if (tiff == nullptr) {
        imgSetFileProblem("it is no TIFF file that can be read");
        return false;
    }
    // Whole-file loads pass page 0 and a count of -1, single-page loads an index and 1. No problem
    // text is set here when this fails; loadImageFile puts in a general one if none is stored.
    bool ok = zylbase::readTiff(tiff, buffer, firstPage, pageCount);
    TIFFClose(tiff);
    if (ok)
        nameAfterFile(buffer, path);
    return ok;
}

// Unlike readTiffFile this sets no title or time from a file and stores no problem text itself.
bool readTiffMemory(WORD buffer, const void* data, DWORD size, int firstPage, int pageCount)
{
    TIFF* tiff = data != nullptr ? imgkit::tiffOpenMemory(static_cast<const uint8_t*>(data), size) : nullptr;
    if (tiff == nullptr)
        return false;
    bool ok = zylbase::readTiff(tiff, buffer, firstPage, pageCount);
    imgkit::tiffCloseMemory(tiff);
    return ok;
}

// The DICOM library's image exports (a buffer and a path), bound by name:
// DICOM files are read and written with its own data-set classes.
using DicomImageFunction = BOOL (*)(WORD, LPCSTR);
DicomImageFunction dicomExport(LPCSTR name)
{
    // The static keeps the outcome of the first attempt, so a library that is missing then counts
    // as missing in later calls too.
    static HMODULE module = LoadLibrary("Dicom.dll");
    return module != nullptr ? reinterpret_cast<DicomImageFunction>(GetProcAddress(module, name)) : nullptr;
}

bool readDicomFile(WORD buffer, LPCSTR path)
{
    DicomImageFunction load = dicomExport("DicomLoadImage");
    // Name and time are filled in only after the library has loaded the image, so that what it
    // stored itself takes precedence.
    if (load == nullptr || !load(buffer, path))
        return false;
    nameAfterFile(buffer, path);
    return true;
}

// ".dcm" files are written by the DICOM library too.
bool writeDicomFile(WORD buffer, LPCSTR path)
{
    DicomImageFunction save = dicomExport("DicomSaveImage");
    if (save == nullptr) {
        imgSetFileProblem("the DICOM library is missing");
        return false;
    }
    return save(buffer, path) != FALSE;
}

// A code outside the range from NONE to LOSSLESS is no error: it selects the current default, so a
// caller of imgSave can pass such a code to follow tifSetCompression.
int compressionOf(int code)
{
    return code >= TIF_COMPRESSION_NONE && code <= TIF_COMPRESSION_LOSSLESS ? code : gCompression;
}

}  // namespace

bool zylbase_image_formats::isDicomFile(const char* path)
{
    FILE* file = path != nullptr ? std::fopen(path, "rb") : nullptr;
    if (file == nullptr)
        return false;
    char magic[4] = {};
    // The marker ends at byte 132. In a shorter file the seek can still succeed, but the read then
    // gives fewer than 4 bytes and the answer is false.
    bool found = std::fseek(file, 128, SEEK_SET) == 0 && std::fread(magic, 1, 4, file) == 4 &&
                 std::memcmp(magic, "DICM", 4) == 0;
    std::fclose(file);
    return found;
}

namespace {

// What zylfile's result codes mean to the user.
std::string zylfileProblem(WORD code)
{
    switch (code) {
    case 1: return "there is not enough memory for the image";
    case 2: return "the file cannot be read";
    case 3: return "its data are in no format the imaging kit reads";
    case 11: return "writing the file failed";
    case 18: return "images of this kind cannot be written in that format";
    case 19: return "images are not written in files of that extension";
    default: return "the imaging kit cannot read it";
    }
}

bool loadImageFileByKind(WORD buffer, LPCSTR path)
{
    // The extension is tested before the content, so a file named ".tif" goes to the TIFF reader
    // even if it carries the DICOM marker. What is neither goes to zylfile.
    if (isTiffPath(path))
        return readTiffFile(buffer, path, 0, -1);
    if (zylbase_image_formats::isDicomFile(path))
        return readDicomFile(buffer, path);
    using Load = WORD (*)(WORD, int, LPCSTR, HGLOBAL, DWORD, int, WORD*, DWORD);
    Load load = zylbase::zylfileExport<Load>("cvtLoadImageEx");
    if (load == nullptr) {
        imgSetFileProblem("the image file library is missing");
        return false;
    }
    const WORD code = load(buffer, -1, path, nullptr, 0, 0, nullptr, 0);
    // Code 0 is success; the other codes become the text that the user sees.
    if (code != 0)
        imgSetFileProblem(zylfileProblem(code).c_str());
    return code == 0;
}

// The writer is chosen by the extension of the path given here. From imgSave that is the temporary
// name, so it has to end like the target for the right format to be written.
bool writeImageFile(WORD buffer, LPCSTR path, int compression)
{
    if (hasExtension(path, ".dcm"))
        return writeDicomFile(buffer, path);
    if (!isTiffPath(path)) {
        using Save = WORD (*)(WORD, LPCSTR, int);
        Save save = zylbase::zylfileExport<Save>("cvtSaveImage");
        if (save == nullptr) {
            imgSetFileProblem("the image file library is missing");
            return false;
        }
        // zylfile gets the compression just as the caller gave it; the fallback to gCompression
        // applies to TIFF only.
        const WORD code = save(buffer, path, compression);
        if (code != 0)
            imgSetFileProblem(zylfileProblem(code).c_str());
        return code == 0;
    }
    TIFF* tiff = imgkit::tiffOpenFile(path, "w");
    if (tiff == nullptr)
        return false;
    // The last argument is true because this page is the first of a new file and takes the
    // properties with it.
    bool ok = zylbase::writeTiff(tiff, buffer, compressionOf(compression), true);
    TIFFClose(tiff);
    return ok;
}

}  // namespace

// Whoever loads, the image manager and the views learn the buffer's new
// size and kind.
bool zylbase::loadImageFile(WORD buffer, LPCSTR path)
{
    // Clears the text of an earlier load. The test for an empty text below relies on this to tell
    // whether a reader gave its own reason.
    imgSetFileProblem(nullptr);
    // Must be noted before reading: after a failure only a buffer that was empty is freed, while
    // one that held an image is not.
    const bool hadImage = bmpGetType(buffer) != 0;
    if (path == nullptr || !loadImageFileByKind(buffer, path)) {
        // A reader that gave up half-way leaves nothing behind.
        if (!hadImage && bmpGetType(buffer) != 0)
            imgFree(buffer);
        if (*imgGetFileProblem() == '\0')
            imgSetFileProblem("its data cannot be read");
        return false;
    }
    // Views and listeners are told after the load has finished, so they find the new size and
    // kind. The direct TIFF functions further down do not pass through here.
    bmpInvalidateView(buffer, KPX_INVALIDATE_ALL, 0);
    imgRaiseChanged(buffer, IMGCHANGE_SIZE | IMGCHANGE_TYPE);
    return true;
}

void zylbase::announceImageFile(WORD buffer, LPCSTR path, DWORD action)
{
    // The record is on the stack and holds the caller's path pointer, so handlers may use both
    // only during the hook call.
    tagMHIMAGEFILE record{path, buffer, action};
    menuCallFirstHook(MH_IMAGEFILE, reinterpret_cast<LPARAM>(&record));
}

extern "C" BOOL imgLoad(WORD buffer, LPCSTR path)
{
    if (!zylbase::loadImageFile(buffer, path))
        return FALSE;
    zylbase::announceImageFile(buffer, path, IMAGEFILE_LOADED);
    return TRUE;
}

extern "C" BOOL imgSave(WORD buffer, LPCSTR path, int compression)
{
    imgSetFileProblem(nullptr);
    if (path == nullptr || bmpGetType(buffer) == 0) {
        imgSetFileProblem("the image buffer holds no image");
        return FALSE;
    }
    // The writer gets the name that replaceFile passes in, not the target path. The event below
    // names the target and goes out only after replaceFile reports success.
    const bool saved = zylbase::replaceFile(
        path, [buffer, compression](const char* temporary) { return writeImageFile(buffer, temporary, compression); });
    if (saved)
        zylbase::announceImageFile(buffer, path, IMAGEFILE_SAVED);
    return saved ? TRUE : FALSE;
}

// The result says whether the file opens as a TIFF at all; `own` says whether it carries the
// workbench's own properties. It is set to FALSE first, so it is defined on the failure paths too.
extern "C" BOOL imgIsZylTIF(LPCSTR path, BOOL* own)
{
    if (own != nullptr)
        *own = FALSE;
    TIFF* tiff = path != nullptr ? imgkit::tiffOpenFile(path, "rm") : nullptr;
    if (tiff == nullptr)
        return FALSE;
    if (own != nullptr)
        *own = zylbase::hasOwnProperties(tiff) ? TRUE : FALSE;
    TIFFClose(tiff);
    return TRUE;
}

extern "C" BOOL imgLoadTIFData(WORD buffer, LPCSTR path)
{
    return readTiffFile(buffer, path, 0, -1) ? TRUE : FALSE;
}

extern "C" BOOL imgLoadTIFFromMemory(WORD buffer, const void* data, DWORD size)
{
    return readTiffMemory(buffer, data, size, 0, -1) ? TRUE : FALSE;
}

extern "C" BOOL imgLoadFirstFrameTIF(WORD buffer, LPCSTR path, const void* stream, DWORD info, int index, int)
{
    // A stream takes precedence over the path, and `info` is then its size in bytes. One page is
    // read either way, the one at `index`, which need not be the first.
    bool ok = stream != nullptr ? readTiffMemory(buffer, stream, info, index, 1) : readTiffFile(buffer, path, index, 1);
    return ok ? TRUE : FALSE;
}

extern "C" BOOL mtifLoadImage(WORD buffer, LPCSTR path, int index)
{
    return readTiffFile(buffer, path, index, 1) ? TRUE : FALSE;
}

extern "C" int mtifGetIFDCount(LPCSTR path)
{
    TIFF* tiff = path != nullptr ? imgkit::tiffOpenFile(path, "rm") : nullptr;
    if (tiff == nullptr)
        return 0;
    // A larger count is cut to 65535. An answer of 0 means that the file could not be opened as a
    // TIFF.
    int count = int(std::min<tdir_t>(TIFFNumberOfDirectories(tiff), 65535));
    TIFFClose(tiff);
    return count;
}

extern "C" BOOL mtifSaveImageSeries(WORD buffer, int, LPCSTR path, int)
{
    if (path == nullptr || bmpGetType(buffer) == 0)
        return FALSE;
    struct stat status {};
    // Has to be found out before the open, which creates a missing file. An existing file gets the
    // image appended as a further page.
    bool exists = stat(path, &status) == 0;
    TIFF* tiff = imgkit::tiffOpenFile(path, exists ? "a" : "w");
    if (tiff == nullptr)
        return FALSE;
    // The properties go with the file's first page only.
    bool ok = zylbase::writeTiff(tiff, buffer, gCompression, !exists);
    TIFFClose(tiff);
    return ok ? TRUE : FALSE;
}

extern "C" int tifGetCompression(void)
{
    return gCompression;
}

extern "C" BOOL tifSetCompression(int code)
{
    // A code out of range is refused and the old setting stays, so gCompression itself is always a
    // valid code.
    if (code < TIF_COMPRESSION_NONE || code > TIF_COMPRESSION_LOSSLESS)
        return FALSE;
    gCompression = code;
    return TRUE;
}
