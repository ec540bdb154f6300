// The metafile calls: metafile DCs, closing them into metafile handles,
// copies, headers and bits. A metafile recorded here keeps its recording,
// so that it can also be given as Windows metafile records.
#include "win/metafile.h"

#include "dc.h"
#include "metafile_target.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>

namespace gdi {
namespace {

// Turns drawings made on metafile DCs into handles that own encoded bytes, and hands those bytes
// out or takes them in. A create call makes a DC whose target records the drawing; the matching
// close call takes the recording, deletes the DC, encodes it as EMF or WMF and wraps the bytes in
// an object, writing them to a file if one was named at creation. Enhanced metafiles closed here
// also hold on to the recording, which GetWinMetaFileBits needs to encode the same drawing as WMF.
// Copies own their bytes but share that read-only recording.
struct EnhMetafile : Object {
    EnhMetafile() : Object(OBJ_ENHMETAFILE) {}
    std::vector<uint8_t> bytes;
    std::shared_ptr<const meta::Recording> recording;  // null for metafiles made from bytes
    void copyFrom(const EnhMetafile& other) {
        bytes = other.bytes;
        recording = other.recording;
    }
};

struct WinMetafile : Object {
    WinMetafile() : Object(OBJ_METAFILE) {}
    std::vector<uint8_t> bytes;
    void copyFrom(const WinMetafile& other) { bytes = other.bytes; }
};

EnhMetafile* enhOf(HENHMETAFILE h) { return lookupAs<EnhMetafile>(h, OBJ_ENHMETAFILE); }
WinMetafile* winOf(HMETAFILE h) { return lookupAs<WinMetafile>(h, OBJ_METAFILE); }

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closing flushes the buffer, so a write that fails only at that point still shows in the
    // stream state tested next. A file that could not be opened ends up false here too.
    out.close();
    return bool(out);
}

// "part\0part\0\0" as one text with the inner terminators kept.
QString descriptionOf(LPCSTR text) {
    if (!text || !*text) return {};
    // This reads one character past the first terminator, so even a single-part text must end in
    // two zeros. "App\0Pic\0\0" becomes seven characters, with the zero between the parts kept.
    const char* second = text + std::strlen(text) + 1;
    QString description = QString::fromUtf8(text);
    if (*second) description += QChar(0) + QString::fromUtf8(second);
    return description;
}

HDC newMetafileDC(QSize frame, bool enhanced, LPCSTR file) {
    DC* dc = newDC(DC::Kind::Metafile);
    dc->meta = std::make_unique<MetaTarget>(frame, 96, 96);
    dc->meta->enhanced = enhanced;
    // The name is just remembered here; the file is written when the DC is closed.
    if (file && *file) dc->meta->file = file;
    return handleOf(dc);
}

// The recording of a metafile DC of the kind asked for; the DC is gone.
std::shared_ptr<meta::Recording> finishDC(HDC hdc, bool enhanced, std::string& file, QString& description) {
    DC* dc = dcOf(hdc);
    // The kind is tested before meta is used, as other kinds of DC need not have one. A DC of the
    // wrong kind is left alive and unchanged.
    if (!dc || dc->kind != DC::Kind::Metafile || dc->meta->enhanced != enhanced) return nullptr;
    auto recording = dc->meta->recorder.finish();
    recording->frame = dc->meta->frame;
    file = dc->meta->file;
    description = dc->meta->description;
    // The DC owns its target, so the frame, file name and description have to be copied out before
    // this call.
    DeleteDC(hdc);
    return recording;
}

// A metafile object of the bytes, written to `file` when one is named;
// null when the file cannot be written.
template <class T>
T* keep(T* metafile, const std::string& file) {
    // Without a file name the object is kept as it is. A failed write deletes the object, so no
    // handle to it is left behind.
    if (file.empty() || writeFile(file, metafile->bytes)) return metafile;
    DeleteObject(metafile);
    return nullptr;
}

// A copy of a metafile object, also written to a named file.
template <class T>
T* copyOf(const T& from, LPCSTR file) {
    auto* copy = make<T>();
    copy->copyFrom(from);
    return keep(copy, file ? file : "");
}

UINT copyBytes(const std::vector<uint8_t>& bytes, UINT size, void* out) {
    // A null buffer asks for the size needed. A buffer that is too small gets nothing at all, not
    // a partial copy, and the result is 0.
    if (!out) return UINT(bytes.size());
    if (size < bytes.size()) return 0;
    std::memcpy(out, bytes.data(), bytes.size());
    return UINT(bytes.size());
}

}  // namespace

DWORD gdiMetafileDCType(const DC& dc) { return dc.meta->enhanced ? OBJ_ENHMETADC : OBJ_METADC; }

}  // namespace gdi

using namespace gdi;

HDC CreateEnhMetaFile(HDC reference, LPCSTR file, const RECT* frame, LPCSTR description) {
    // The reference DC is checked for validity but gives no resolution; the new DC uses 96 dpi in
    // any case.
    if (reference && !dcOf(reference)) return nullptr;
    QSize size;
    if (frame && frame->right > frame->left && frame->bottom > frame->top)
        size = QSize((frame->right - frame->left) * 96 / 2540, (frame->bottom - frame->top) * 96 / 2540);
    HDC hdc = newMetafileDC(size, true, file);
    dcOf(hdc)->meta->description = descriptionOf(description);
    // The test is on the pixel size, not on the frame pointer, so a frame that rounds down to
    // nothing is not stored. A width of 26 hundredths of a millimetre gives 26 * 96 / 2540 = 0,
    // while 27 gives 1.
    if (!size.isEmpty())
        dcOf(hdc)->meta->frame = QRect(frame->left, frame->top, frame->right - frame->left, frame->bottom - frame->top);
    return hdc;
}

HENHMETAFILE CloseEnhMetaFile(HDC hdc) {
    std::string file;
    QString description;
    auto recording = finishDC(hdc, true, file, description);
    if (!recording) return nullptr;
    auto* metafile = make<EnhMetafile>();
    metafile->bytes = meta::writeEmf(*recording, description);
    metafile->recording = recording;
    return handleOf<HENHMETAFILE__>(keep(metafile, file));
}

// The lookup by type comes first because DeleteObject would accept other kinds of object as well.
BOOL DeleteEnhMetaFile(HENHMETAFILE metafile) { return enhOf(metafile) ? DeleteObject(metafile) : FALSE; }

HENHMETAFILE CopyEnhMetaFile(HENHMETAFILE source, LPCSTR file) {
    EnhMetafile* from = enhOf(source);
    return from ? handleOf<HENHMETAFILE__>(copyOf(*from, file)) : nullptr;
}

UINT GetEnhMetaFileHeader(HENHMETAFILE source, UINT size, LPENHMETAHEADER header) {
    EnhMetafile* metafile = enhOf(source);
    if (!metafile || metafile->bytes.size() < 8) return 0;
    uint32_t headerSize = 0;
    std::memcpy(&headerSize, metafile->bytes.data() + 4, 4);
    // The record's own size includes any description, so it can exceed the structure: 108 bytes
    // plus nine UTF-16 units, padded, make 128. The minimum keeps the copy within both the
    // structure and the stored bytes.
    headerSize = std::min<uint32_t>({headerSize, uint32_t(sizeof(ENHMETAHEADER)), uint32_t(metafile->bytes.size())});
    if (!header) return headerSize;
    const UINT n = std::min<UINT>(size, headerSize);
    // Metafiles made from bytes may carry a shorter, older header; clearing first makes the fields
    // it lacks read as zero.
    std::memset(header, 0, std::min<size_t>(size, sizeof(ENHMETAHEADER)));
    std::memcpy(header, metafile->bytes.data(), n);
    return n;
}

UINT GetEnhMetaFileBits(HENHMETAFILE source, UINT size, LPBYTE bytes) {
    EnhMetafile* metafile = enhOf(source);
    return metafile ? copyBytes(metafile->bytes, size, bytes) : 0;
}

HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* bytes) {
    // 88 bytes is the smallest EMF header, and it covers the fields read below at offsets 40 and
    // 48.
    if (!bytes || size < 88) return nullptr;
    uint32_t type = 0, signature = 0, total = 0;
    std::memcpy(&type, bytes, 4);
    std::memcpy(&signature, bytes + 40, 4);
    std::memcpy(&total, bytes + 48, 4);
    if (type != EMR_HEADER || signature != ENHMETA_SIGNATURE || total > size) return nullptr;
    auto* metafile = make<EnhMetafile>();
    // Bytes after the total stated in the header are dropped. The recording stays null, so
    // GetWinMetaFileBits returns 0 for this metafile.
    metafile->bytes.assign(bytes, bytes + total);
    return handleOf<HENHMETAFILE__>(metafile);
}

UINT GetWinMetaFileBits(HENHMETAFILE source, UINT size, LPBYTE bytes, INT mapMode, HDC) {
    EnhMetafile* metafile = enhOf(source);
    if (!metafile || !metafile->recording) return 0;
    // The records are encoded anew on every call, also when the caller only asks for the size.
    const std::vector<uint8_t> records = meta::writeWmf(*metafile->recording, mapMode == MM_ANISOTROPIC);
    return copyBytes(records, size, bytes);
}

HDC CreateMetaFile(LPCSTR file) { return newMetafileDC(QSize(), false, file); }

HMETAFILE CloseMetaFile(HDC hdc) {
    std::string file;
    QString description;
    auto recording = finishDC(hdc, false, file, description);
    if (!recording) return nullptr;
    auto* metafile = make<WinMetafile>();
    metafile->bytes = meta::writeWmf(*recording, false);
    return handleOf<HMETAFILE__>(keep(metafile, file));
}

BOOL DeleteMetaFile(HMETAFILE metafile) { return winOf(metafile) ? DeleteObject(metafile) : FALSE; }

HMETAFILE CopyMetaFile(HMETAFILE source, LPCSTR file) {
    WinMetafile* from = winOf(source);
    return from ? handleOf<HMETAFILE__>(copyOf(*from, file)) : nullptr;
}

UINT GetMetaFileBitsEx(HMETAFILE source, UINT size, LPVOID bytes) {
    WinMetafile* metafile = winOf(source);
    return metafile ? copyBytes(metafile->bytes, size, bytes) : 0;
}

HMETAFILE SetMetaFileBitsEx(UINT size, const BYTE* bytes) {
    if (!bytes || size < 18) return nullptr;
    uint16_t headerWords = 0;
    uint32_t words = 0;
    std::memcpy(&headerWords, bytes + 2, 2);
    std::memcpy(&words, bytes + 6, 4);
    // The header is nine 16-bit words and the total is counted in words too. The product is formed
    // in 64 bits because 0x80000000 words times 2 would wrap to 0 in 32 bits and pass the test.
    // Data led by a placeable header is refused, since its second word is not 9.
    if (headerWords != 9 || uint64_t(words) * 2 > size) return nullptr;
    auto* metafile = make<WinMetafile>();
    metafile->bytes.assign(bytes, bytes + size_t(words) * 2);
    return handleOf<HMETAFILE__>(metafile);
}
