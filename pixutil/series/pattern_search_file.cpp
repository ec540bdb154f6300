// Option files of the pattern search. They come from outside: every value
// is checked before the record takes any of them.
#include "pattern_search_file.h"

#include <pixutil/frame.h>
#include <wem_paths.h>
#include <zylutil/file_io.h>
#include <zylutil/file_layer.h>
#include <zylutil/windows.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "little_endian.h"
#include "resource.h"

namespace pixutil {
namespace {

// Negative, so that neither can be mistaken for the byte count that success returns.
constexpr int kShortFile = -1;
constexpr int kForeignFile = -2;
constexpr size_t kPathBytes = sizeof(tagBMPX_SEARCHOPTIONS::szFile);

// Fixed-width fields of the file in order, through one writer and one
// reader so that both keep the same layout.
class FileCursor {
public:
    // Borrows the buffer and does not check its end: the caller provides room for all fields. Each
    // call moves on by the width of its field, so the order of calls is the file's layout.
    explicit FileCursor(uint8_t* bytes) : m_at(bytes) { }
    void putWord(uint32_t v) { putLittleEndian(step(4), v, 4); }
    void putNumber(double v)
    {
        uint64_t bits;
        // Copies the bit pattern; reading the double through an integer pointer would break the
        // aliasing rules. number() reverses this, so values survive a round trip bit for bit.
        std::memcpy(&bits, &v, sizeof bits);
        putLittleEndian(step(8), bits, 8);
    }
    void putRect(const RECT& r)
    {
        for (LONG v : {r.left, r.top, r.right, r.bottom})
            putWord(uint32_t(v));
    }
    uint32_t word() { return uint32_t(littleEndian(step(4), 4)); }
    double number()
    {
        const uint64_t bits = littleEndian(step(8), 8);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    RECT rect()
    {
        // Each word() moves the cursor, so the reads are separate statements in the order putRect
        // writes.
        RECT r;
        r.left = LONG(word());
        r.top = LONG(word());
        r.right = LONG(word());
        r.bottom = LONG(word());
        return r;
    }

private:
    uint8_t* step(size_t n)
    {
        uint8_t* at = m_at;
        m_at += n;
        return at;
    }
    uint8_t* m_at;
};

// Called by the file dialog with the open file; pData is the options record that
// bmpxDoSearchOptionsFileIO put there. Returns the byte count or one of the negative codes.
int CALLBACK searchOptionsCallback(DWORD operation, tagDLGFILEIO* record)
{
    auto* options = static_cast<tagBMPX_SEARCHOPTIONS*>(record->pData);
    uint8_t bytes[BMPX_SEARCHOPT_FILE_BYTES];
    if (operation & DLGFIO_READ) {
        const LONG read = file_hread(record->hFile, bytes, LONG(sizeof bytes));
        // A failed read counts as zero bytes and is refused as a short file.
        return decodeSearchOptionsFile(bytes, size_t(read < 0 ? 0 : read), options);
    }
    if (operation & DLGFIO_WRITE) {
        encodeSearchOptionsFile(*options, bytes);
        // A partial write is reported as a failure too, for decodeSearchOptionsFile would refuse
        // such a file.
        return file_hwrite(record->hFile, bytes, LONG(sizeof bytes)) == LONG(sizeof bytes) ? BMPX_SEARCHOPT_FILE_BYTES
                                                                                           : kShortFile;
    }
    return 0;
}

}  // namespace

// Writes 3 x 4 + 2 x 8 + 2 x 16 = 60 bytes. Any change of the order or widths has to be made in
// decodeSearchOptionsFile as well.
void encodeSearchOptionsFile(const tagBMPX_SEARCHOPTIONS& options, uint8_t bytes[BMPX_SEARCHOPT_FILE_BYTES])
{
    FileCursor file(bytes);
    const DWORD flags = options.dwFlags & ~DWORD(BMPX_SEARCH_LOADFILE);
    const bool regions = (flags & BMPX_SEARCH_ROIS) != 0;
    file.putWord(BMPX_SEARCHOPT_FILE_VERSION);
    file.putWord(flags);
    file.putWord(uint32_t(options.nStep));
    file.putNumber(options.dZoom);
    file.putNumber(options.dCut);
    // Unused regions are written as zeros and not left out, which keeps the layout fixed and stale
    // coordinates out of the file.
    file.putRect(regions ? RECT(options.rcReference) : RECT{});
    file.putRect(regions ? RECT(options.rcSearch) : RECT{});
}

int decodeSearchOptionsFile(const uint8_t* bytes, size_t size, tagBMPX_SEARCHOPTIONS* options)
{
    // Only too few bytes are refused; surplus ones are ignored.
    if (size < BMPX_SEARCHOPT_FILE_BYTES)
        return kShortFile;
    uint8_t copy[BMPX_SEARCHOPT_FILE_BYTES];
    // FileCursor also writes and so takes a writable pointer, while the input is const.
    std::memcpy(copy, bytes, sizeof copy);
    FileCursor file(copy);
    if (file.word() != BMPX_SEARCHOPT_FILE_VERSION)
        return kForeignFile;
    // Everything goes into locals first, so that a refusal further down leaves the record
    // unchanged.
    const DWORD flags = file.word();
    const LONG step = LONG(file.word());
    const double zoom = file.number();
    const double cut = file.number();
    const RECT reference = file.rect();
    const RECT search = file.rect();
    // The ranges of the options dialog; written the other way round the
    // tests also refuse NaN.
    if (!(step >= 1 && step <= 7) || !(zoom > 0.0 && zoom <= 1.0) || !(cut >= -1.0 && cut <= 1.0))
        return kForeignFile;
    options->dwFlags = flags;
    options->nStep = step;
    options->dZoom = zoom;
    options->dCut = cut;
    // Without the flag the record keeps the regions it had; the zeros in the file do not replace
    // them.
    if (flags & BMPX_SEARCH_ROIS) {
        options->rcReference = reference;
        options->rcSearch = search;
    }
    return BMPX_SEARCHOPT_FILE_BYTES;
}

}  // namespace pixutil

extern "C" WORD bmpxDoSearchOptionsFileIO(HWND parent, WORD mode, char* path, tagBMPX_SEARCHOPTIONS* options)
{
    using namespace pixutil;
    if (options == nullptr)
        return 0;
    tagDLGFILEIO record{};
    record.wFlags = mode;
    record.pData = options;
    record.pszDefExt = "pat";
    record.pszTitle = bmpxLoadString(IDS_PIX_SEARCH_OPTION_FILES);
    // The precision limits how much of the caller's path is read and cuts a longer one; a null
    // path becomes an empty name.
    std::snprintf(record.szFileName, sizeof record.szFileName, "%.*s", int(kPathBytes - 1), path ? path : "");
    // A full path brings its own folder, so the subfolder is empty. Any other name is looked up
    // under the fixed subfolder.
    if (WEM_AnalizePath(record.szFileName) == WEM_PATH_FULL) {
        std::snprintf(record.szFolder, sizeof record.szFolder, "%s", record.szFileName);
        WEM_ClipFileName(record.szFolder, record.szFileName);
        record.pszSubfolder = "";
    } else {
        record.pszSubfolder = "FilterDescriptors";
    }
    const int done = dlgDoFileIO(parent, &record, &searchOptionsCallback);
    // After a cancelled or failed dialog the caller's path stays as it was. Otherwise it needs
    // room for kPathBytes, the size of the record's szFile.
    if (path != nullptr && (done == DLGFIO_LOADED || done == DLGFIO_SAVED))
        std::snprintf(path, kPathBytes, "%s", record.szFileName);  // the full path of the file used
    return WORD(done);
}

// A flag of 0 selects the plain save mode, any other value the asking one. Only a completed save
// gives TRUE.
extern "C" BOOL bmpxSaveSearchPatternOptions(char* path, tagBMPX_SEARCHOPTIONS* options, DWORD flag)
{
    const WORD mode = flag == 0 ? BMPX_SEARCHOPT_IO_SAVE : BMPX_SEARCHOPT_IO_ASK_SAVE;
    return bmpxDoSearchOptionsFileIO(utlGetActiveFrameChild(), mode, path, options) == DLGFIO_SAVED;
}

// The counterpart for loading: TRUE only when a file was loaded, so on FALSE the caller goes on
// with the options it had.
extern "C" BOOL bmpxLoadSearchPatternOptions(char* path, tagBMPX_SEARCHOPTIONS* options, DWORD flag)
{
    const WORD mode = flag == 0 ? BMPX_SEARCHOPT_IO_LOAD : BMPX_SEARCHOPT_IO_ASK_LOAD;
    return bmpxDoSearchOptionsFileIO(utlGetActiveFrameChild(), mode, path, options) == DLGFIO_LOADED;
}
