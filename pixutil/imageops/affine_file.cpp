// Transformation files: the version 1, then the affine record, 356 bytes
// little-endian, read and written through the utility library's
// parameter-file dialog.
#include <pixutil/frame.h>
#include <zylutil/file_io.h>
#include <zylutil/file_layer.h>

#include <cstdio>
#include <cstring>

#include "affine_file.h"
#include "affine_record.h"
#include "descriptor_file_name.h"
#include "little_endian.h"
#include "resource.h"

namespace pixutil {
namespace affine_file_local {

// Converts affine records to and from a fixed byte layout and moves them through the file dialog.
// affinTrafoFileIO runs the dialog, which calls trafoFileCallback with the opened file; that in
// turn encodes or decodes the record. The two exported functions are the same path with a fixed
// mode and a yes-or-no result.
constexpr int kShortFile = -1;
constexpr int kForeignFile = -2;
// The sum is 4 bytes of version, 4 of flags, nine doubles with 72, and four more words with 16.
constexpr size_t kNameOffset = 96;  // in the file: after the version and the record's numbers
constexpr size_t kNameBytes = sizeof(tagBMPX_AFFINTRAFO::fileName);
static_assert(kNameOffset + kNameBytes == BMPX_TRAFO_FILE_BYTES);

// Reads or writes the record's fields in the file's order.
template <typename Word, typename Number>
void eachField(tagBMPX_AFFINTRAFO& t, Word word, Number number)
{
    // Both directions share this list, so reading and writing can't disagree on the order.
    // Changing it changes the file format.
    word(t.flags);
    for (double* v : {&t.shearX, &t.shearY, &t.rotation, &t.decompressDirection, &t.decompressFactor, &t.sizeX,
                      &t.sizeY, &t.translationX, &t.translationY})
        number(*v);
    // The margins are signed; viewing them as words keeps their bits, so -1 is stored as
    // 0xFFFFFFFF and comes back as -1.
    word(reinterpret_cast<DWORD&>(t.marginX));
    word(reinterpret_cast<DWORD&>(t.marginY));
    word(t.fillValue);
    word(t.interpolation);
}

int CALLBACK trafoFileCallback(DWORD operation, tagDLGFILEIO* record)
{
    auto* trafo = static_cast<tagBMPX_AFFINTRAFO*>(record->pData);
    // The extra byte exposes files that are too long: they yield 357 bytes and fail the exact size
    // test in decodeAffinTrafoFile.
    uint8_t bytes[BMPX_TRAFO_FILE_BYTES + 1];
    if (operation & DLGFIO_READ) {
        const LONG read = file_hread(record->hFile, bytes, LONG(sizeof bytes));
        // A failed read counts as zero bytes and is reported as a foreign file.
        const int decoded = decodeAffinTrafoFile(bytes, size_t(read < 0 ? 0 : read), trafo);
        return decoded < 0 ? decoded : BMPX_TRAFO_FILE_BYTES;
    }
    if (operation & DLGFIO_WRITE) {
        encodeAffinTrafoFile(*trafo, bytes);
        return file_hwrite(record->hFile, bytes, BMPX_TRAFO_FILE_BYTES) == BMPX_TRAFO_FILE_BYTES
                   ? BMPX_TRAFO_FILE_BYTES
                   : kShortFile;
    }
    return 0;
}

}  // namespace affine_file_local

void encodeAffinTrafoFile(const tagBMPX_AFFINTRAFO& trafo, uint8_t* bytes)
{
    using namespace affine_file_local;
    // eachField needs modifiable fields, hence a copy of the constant record.
    tagBMPX_AFFINTRAFO t = trafo;
    uint8_t* at = bytes;
    putLittleEndian(at, BMPX_TRAFO_FILE_VERSION, 4);
    at += 4;
    eachField(
        t, [&](DWORD& v) {
            putLittleEndian(at, v, 4);
            at += 4;
        },
        [&](double& v) {
            uint64_t bits;
            std::memcpy(&bits, &v, sizeof bits);
            putLittleEndian(at, bits, 8);
            at += 8;
        });
    std::memcpy(at, t.fileName, kNameBytes);
}

int decodeAffinTrafoFile(const uint8_t* bytes, size_t size, tagBMPX_AFFINTRAFO* trafo)
{
    using namespace affine_file_local;
    // The version is tested before the length, so a file of another kind is reported as foreign
    // whatever its size.
    if (size < 4 || littleEndian(bytes, 4) != BMPX_TRAFO_FILE_VERSION)
        return kForeignFile;
    if (size != BMPX_TRAFO_FILE_BYTES)
        return kShortFile;
    // Decoding goes into a local record; the caller's stays unchanged unless every test passes.
    tagBMPX_AFFINTRAFO t{};
    const uint8_t* at = bytes + 4;
    eachField(
        t, [&](DWORD& v) {
            v = DWORD(littleEndian(at, 4));
            at += 4;
        },
        [&](double& v) {
            const uint64_t bits = littleEndian(at, 8);
            std::memcpy(&v, &bits, sizeof v);
            at += 8;
        });
    std::memcpy(t.fileName, at, kNameBytes);
    // A name from the file may fill all its bytes without a terminator.
    t.fileName[kNameBytes - 1] = '\0';
    if (!affineRecordUsable(t))
        return kForeignFile;
    *trafo = t;
    return 0;
}

// Returns the dialog's result code, or 0 for a null record. A given fileName takes precedence over
// the record's own name and must have room for kNameBytes, as the name used is copied back into
// it.
int affinTrafoFileIO(HWND owner, WORD mode, char* fileName, tagBMPX_AFFINTRAFO* trafo)
{
    using namespace affine_file_local;
    if (trafo == nullptr)
        return 0;
    tagDLGFILEIO record{};
    record.wFlags = mode;
    record.pData = trafo;
    record.pszDefExt = "afn";
    record.pszTitle = bmpxLoadString(IDS_PIX_TRAFO_FILES);
    setDescriptorFileName(record, fileName != nullptr ? fileName : trafo->fileName);
    const int done = dlgDoFileIO(owner, &record, &trafoFileCallback);
    if (done == DLGFIO_LOADED || done == DLGFIO_SAVED) {
        std::snprintf(trafo->fileName, kNameBytes, "%s", record.szFileName);
        if (fileName != nullptr)
            std::snprintf(fileName, kNameBytes, "%s", record.szFileName);
    }
    return done;
}

}  // namespace pixutil

extern "C" DWORD bmpxLoadAffinTrafo(char* fileName, tagBMPX_AFFINTRAFO* trafo)
{
    constexpr WORD kNamedLoad = DLGFIO_NAMED | DLGFIO_DEFAULTNAME | DLGFIO_LOAD;
    return pixutil::affinTrafoFileIO(nullptr, kNamedLoad, fileName, trafo) == DLGFIO_LOADED ? 1 : 0;
}

extern "C" DWORD bmpxSaveAffinTrafo(char* fileName, tagBMPX_AFFINTRAFO* trafo)
{
    constexpr WORD kNamedSave = DLGFIO_NAMED | DLGFIO_DEFAULTNAME | DLGFIO_SAVE;
    return pixutil::affinTrafoFileIO(nullptr, kNamedSave, fileName, trafo) == DLGFIO_SAVED ? 1 : 0;
}
