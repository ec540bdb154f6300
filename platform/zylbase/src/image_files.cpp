// The base library's image files: TIFF itself, every other extension
// through zylfile (bound by name).
#include "tiff_files.h"

#include "zylbase/image_events.h"
#include "zylbase/image_files.h"
#include "zylbase/image_properties.h"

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

int gCompression = TIF_COMPRESSION_NONE;

// The extension of a path with its dot ("" for none).
const char* extensionOf(LPCSTR path)
{
    const char* dot = path != nullptr ? std::strrchr(path, '.') : nullptr;
    const char* slash = path != nullptr ? std::strrchr(path, '/') : nullptr;
    return dot != nullptr && (slash == nullptr || dot > slash) ? dot : "";
}

bool isTiffPath(LPCSTR path)
{
    return strcasecmp(extensionOf(path), ".tif") == 0 || strcasecmp(extensionOf(path), ".tiff") == 0;
}

// Name and time of a file loaded into a buffer.
void nameAfterFile(WORD buffer, LPCSTR path)
{
    char name[MAX_PATH] = {};
    LPCSTR kept = imgGetName(buffer);
    if ((kept == nullptr || kept[0] == '\0') && WEM_SplitPath(path, nullptr, name, nullptr))
        imgSetName(buffer, name);
    struct stat status {};
    if (imgGetPropLong(buffer, 15) == 0 && stat(path, &status) == 0)  // no time of its own
        imgSetTime(buffer, LONGLONG(status.st_mtime));
}

bool readTiffFile(WORD buffer, LPCSTR path, int firstPage, int pageCount)
{
    TIFF* tiff = path != nullptr ? imgkit::tiffOpenFile(path, "rm") : nullptr;
    if (tiff == nullptr)
        return false;
    bool ok = zylbase::readTiff(tiff, buffer, firstPage, pageCount);
    TIFFClose(tiff);
    if (ok)
        nameAfterFile(buffer, path);
    return ok;
}

bool readTiffMemory(WORD buffer, const void* data, DWORD size, int firstPage, int pageCount)
{
    TIFF* tiff = data != nullptr ? imgkit::tiffOpenMemory(static_cast<const uint8_t*>(data), size) : nullptr;
    if (tiff == nullptr)
        return false;
    bool ok = zylbase::readTiff(tiff, buffer, firstPage, pageCount);
    imgkit::tiffCloseMemory(tiff);
    return ok;
}

// zylfile's exports, bound by name on first use.
template <typename Function>
Function zylfileExport(LPCSTR name)
{
    static HMODULE module = LoadLibrary("zylfile.dll");
    return module != nullptr ? reinterpret_cast<Function>(GetProcAddress(module, name)) : nullptr;
}

// DICOM Part 10 files ("DICM" after the 128-byte preamble) go to the DICOM
// library, bound by name, which decodes them with its own data-set classes.
bool isDicomFile(LPCSTR path)
{
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return false;
    char magic[4] = {};
    bool found = std::fseek(file, 128, SEEK_SET) == 0 && std::fread(magic, 1, 4, file) == 4 &&
                 std::memcmp(magic, "DICM", 4) == 0;
    std::fclose(file);
    return found;
}

// The DICOM library's image exports (a buffer and a path), bound by name.
using DicomImageFunction = BOOL (*)(WORD, LPCSTR);
DicomImageFunction dicomExport(LPCSTR name)
{
    static HMODULE module = LoadLibrary("Dicom.dll");
    return module != nullptr ? reinterpret_cast<DicomImageFunction>(GetProcAddress(module, name)) : nullptr;
}

bool readDicomFile(WORD buffer, LPCSTR path)
{
    DicomImageFunction load = dicomExport("DicomLoadImage");
    if (load == nullptr || !load(buffer, path))
        return false;
    nameAfterFile(buffer, path);
    return true;
}

// ".dcm" files are written by the DICOM library too.
bool writeDicomFile(WORD buffer, LPCSTR path)
{
    DicomImageFunction save = dicomExport("DicomSaveImage");
    return save != nullptr && save(buffer, path);
}

int compressionOf(int code)
{
    return code >= TIF_COMPRESSION_NONE && code <= TIF_COMPRESSION_LOSSLESS ? code : gCompression;
}

}  // namespace

namespace {

bool loadImageFileByKind(WORD buffer, LPCSTR path)
{
    if (isTiffPath(path))
        return readTiffFile(buffer, path, 0, -1);
    if (isDicomFile(path))
        return readDicomFile(buffer, path);
    using Load = WORD (*)(WORD, int, LPCSTR, HGLOBAL, DWORD, int, WORD*, DWORD);
    Load load = zylfileExport<Load>("cvtLoadImageEx");
    return load != nullptr && load(buffer, -1, path, nullptr, 0, 0, nullptr, 0) == 0;
}

}  // namespace

// Whoever loads, the image manager and the views learn the buffer's new
// size and kind.
extern "C" BOOL imgLoad(WORD buffer, LPCSTR path)
{
    if (path == nullptr || !loadImageFileByKind(buffer, path))
        return FALSE;
    imgRaiseChanged(buffer, IMGCHANGE_SIZE | IMGCHANGE_TYPE);
    return TRUE;
}

extern "C" BOOL imgSave(WORD buffer, LPCSTR path, int compression)
{
    if (path == nullptr || bmpGetType(buffer) == 0)
        return FALSE;
    if (strcasecmp(extensionOf(path), ".dcm") == 0)
        return writeDicomFile(buffer, path) ? TRUE : FALSE;
    if (!isTiffPath(path)) {
        using Save = WORD (*)(WORD, LPCSTR, int);
        Save save = zylfileExport<Save>("cvtSaveImage");
        return save != nullptr && save(buffer, path, compression) == 0 ? TRUE : FALSE;
    }
    TIFF* tiff = imgkit::tiffOpenFile(path, "w");
    if (tiff == nullptr)
        return FALSE;
    bool ok = zylbase::writeTiff(tiff, buffer, compressionOf(compression), true);
    TIFFClose(tiff);
    if (!ok)
        std::remove(path);
    return ok ? TRUE : FALSE;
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
    int count = int(std::min<tdir_t>(TIFFNumberOfDirectories(tiff), 65535));
    TIFFClose(tiff);
    return count;
}

extern "C" BOOL mtifSaveImageSeries(WORD buffer, int, LPCSTR path, int)
{
    if (path == nullptr || bmpGetType(buffer) == 0)
        return FALSE;
    struct stat status {};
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
    if (code < TIF_COMPRESSION_NONE || code > TIF_COMPRESSION_LOSSLESS)
        return FALSE;
    gCompression = code;
    return TRUE;
}
