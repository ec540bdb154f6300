// Enhanced metafiles: the recording DC, the metafile objects, their bytes,
// headers and files.
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "dc.h"
#include "emf_recorder.h"
#include "printer.h"
#include "win/codepage.h"
#include "win/metafile.h"

namespace gdi {

struct EnhMetafile : Object {
    EnhMetafile() : Object(OBJ_ENHMETAFILE) {}
    std::vector<uint8_t> bytes;
};

namespace {

struct Recording {
    std::unique_ptr<EmfDevice> device;
    std::string fileName;
    bool hasFrame = false;
    RECTL frame{};
    std::u16string description;
    SIZEL pixels{};
    SIZEL millimetres{};
};

std::mutex& recordingsLock() {
    static std::mutex m;
    return m;
}

std::map<DC*, std::unique_ptr<Recording>>& recordings() {
    static auto* r = new std::map<DC*, std::unique_ptr<Recording>>;
    return *r;
}

EnhMetafile* metafileOf(HENHMETAFILE handle) {
    return lookupAs<EnhMetafile>(reinterpret_cast<HGDIOBJ>(handle), OBJ_ENHMETAFILE);
}

uint32_t u32At(const std::vector<uint8_t>& b, size_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// Bytes that hold a header record, whole records and an end record.
bool wellFormed(const std::vector<uint8_t>& b) {
    if (b.size() < 108 || u32At(b, 0) != EMR_HEADER || u32At(b, 40) != ENHMETA_SIGNATURE) return false;
    if (u32At(b, 48) != b.size()) return false;
    size_t at = 0;
    uint32_t type = 0;
    while (at + 8 <= b.size()) {
        type = u32At(b, at);
        const uint32_t size = u32At(b, at + 4);
        if (size < 8 || size % 4 || size > b.size() - at) return false;
        at += size;
    }
    return at == b.size() && type == EMR_EOF;
}

HENHMETAFILE newMetafile(std::vector<uint8_t> bytes) {
    auto* m = gdi::make<EnhMetafile>();
    m->bytes = std::move(bytes);
    return reinterpret_cast<HENHMETAFILE>(static_cast<Object*>(m));
}

bool writeFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(name.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

bool readFile(const std::string& name, std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(name.c_str(), "rb");
    if (!f) return false;
    bytes.clear();
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(f);
    return true;
}

}  // namespace

// The bytes of a metafile for the conversion to Windows metafile records.
const std::vector<uint8_t>* enhMetafileBytes(HENHMETAFILE handle) {
    EnhMetafile* m = metafileOf(handle);
    return m ? &m->bytes : nullptr;
}

}  // namespace gdi

HDC CreateEnhMetaFile(HDC reference, LPCSTR fileName, const RECT* frame, LPCSTR description) {
    using namespace gdi;
    HDC screen = reference ? reference : CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    auto recording = std::make_unique<Recording>();
    recording->pixels = {GetDeviceCaps(screen, HORZRES), GetDeviceCaps(screen, VERTRES)};
    recording->millimetres = {GetDeviceCaps(screen, HORZSIZE), GetDeviceCaps(screen, VERTSIZE)};
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    if (!reference) DeleteDC(screen);
    if (recording->pixels.cx <= 0 || recording->pixels.cy <= 0 || recording->millimetres.cx <= 0 ||
        recording->millimetres.cy <= 0)
        return nullptr;
    if (fileName) recording->fileName = fileName;
    if (frame) {
        recording->hasFrame = true;
        recording->frame = {frame->left, frame->top, frame->right, frame->bottom};
    }
    if (description && *description) {
        recording->description = winUtf16FromUtf8(description);
        recording->description.append(2, u'\0');
    }
    recording->device = std::make_unique<EmfDevice>(recording->pixels.cx, recording->pixels.cy,
                                                    recording->millimetres.cx, recording->millimetres.cy, dpi);

    DC* dc = newDC(DC::Kind::Printer);
    dc->print = std::make_unique<PrintJob>();
    Paper& paper = dc->print->paper;
    paper.dpiX = paper.dpiY = dpi;
    paper.physicalWidth = paper.width = recording->pixels.cx;
    paper.physicalHeight = paper.height = recording->pixels.cy;
    paper.widthMm = recording->millimetres.cx;
    paper.heightMm = recording->millimetres.cy;
    if (!dc->print->painter.begin(recording->device.get())) {
        DeleteDC(handleOf(dc));
        return nullptr;
    }
    dc->print->inPage = true;
    std::lock_guard<std::mutex> g(recordingsLock());
    recordings()[dc] = std::move(recording);
    return handleOf(dc);
}

HENHMETAFILE CloseEnhMetaFile(HDC hdc) {
    using namespace gdi;
    DC* dc = dcOf(hdc);
    std::unique_ptr<Recording> recording;
    {
        std::lock_guard<std::mutex> g(recordingsLock());
        auto it = dc ? recordings().find(dc) : recordings().end();
        if (it == recordings().end()) return nullptr;
        recording = std::move(it->second);
        recordings().erase(it);
    }
    dc->print->painter.end();
    dc->print->inPage = false;
    DeleteDC(hdc);

    EmfWriter& writer = recording->device->engine().writer;
    RECTL frame = recording->frame;
    if (!recording->hasFrame) {
        // The frame of what was drawn, in 0.01 mm of the reference device.
        const QRect b = writer.bounds().isValid() ? writer.bounds() : QRect(0, 0, 1, 1);
        auto mm = [&](int v, LONG size, LONG pixels) { return static_cast<LONG>(static_cast<long long>(v) * size * 100 / pixels); };
        frame = {mm(b.left(), recording->millimetres.cx, recording->pixels.cx),
                 mm(b.top(), recording->millimetres.cy, recording->pixels.cy),
                 mm(b.right(), recording->millimetres.cx, recording->pixels.cx),
                 mm(b.bottom(), recording->millimetres.cy, recording->pixels.cy)};
    }
    std::vector<uint8_t> bytes = writer.finish(frame, recording->pixels, recording->millimetres, recording->description);
    if (!recording->fileName.empty() && !writeFile(recording->fileName, bytes)) return nullptr;
    return newMetafile(std::move(bytes));
}

BOOL DeleteEnhMetaFile(HENHMETAFILE metafile) {
    return gdi::metafileOf(metafile) ? DeleteObject(reinterpret_cast<HGDIOBJ>(metafile)) : FALSE;
}

HENHMETAFILE CopyEnhMetaFile(HENHMETAFILE metafile, LPCSTR fileName) {
    gdi::EnhMetafile* m = gdi::metafileOf(metafile);
    if (!m) return nullptr;
    if (fileName && !gdi::writeFile(fileName, m->bytes)) return nullptr;
    return gdi::newMetafile(m->bytes);
}

HENHMETAFILE GetEnhMetaFile(LPCSTR fileName) {
    std::vector<uint8_t> bytes;
    if (!fileName || !gdi::readFile(fileName, bytes) || !gdi::wellFormed(bytes)) return nullptr;
    return gdi::newMetafile(std::move(bytes));
}

HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* bytes) {
    if (!bytes) return nullptr;
    std::vector<uint8_t> copy(bytes, bytes + size);
    return gdi::wellFormed(copy) ? gdi::newMetafile(std::move(copy)) : nullptr;
}

UINT GetEnhMetaFileBits(HENHMETAFILE metafile, UINT size, LPBYTE buffer) {
    gdi::EnhMetafile* m = gdi::metafileOf(metafile);
    if (!m) return 0;
    if (!buffer) return static_cast<UINT>(m->bytes.size());
    if (size < m->bytes.size()) return 0;
    std::memcpy(buffer, m->bytes.data(), m->bytes.size());
    return static_cast<UINT>(m->bytes.size());
}

UINT GetEnhMetaFileHeader(HENHMETAFILE metafile, UINT size, ENHMETAHEADER* header) {
    gdi::EnhMetafile* m = gdi::metafileOf(metafile);
    if (!m) return 0;
    const UINT recordSize = gdi::u32At(m->bytes, 4);
    if (!header) return recordSize;
    UINT n = size < sizeof(ENHMETAHEADER) ? size : static_cast<UINT>(sizeof(ENHMETAHEADER));
    if (n > recordSize) n = recordSize;
    std::memset(header, 0, size < sizeof(ENHMETAHEADER) ? size : sizeof(ENHMETAHEADER));
    std::memcpy(header, m->bytes.data(), n);
    return n;
}
