// Exports of a spectrum: a semicolon-separated text table, a Windows
// metafile with a placeable header, an enhanced metafile and an Excel 3
// (BIFF3) worksheet. An export changes nothing in the slot.
#include <afx/file.h>
#include <afx/view.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "file_io.h"
#include "files.h"
#include "helpers.h"
#include "module.h"
#include "renderer.h"
#include "slots.h"
#include "spectra/spectra.h"

namespace spectra_exports {

// The spreadsheet's row field is 16 bits: two header rows and the channels.
constexpr DWORD kMostSheetChannels = 65533;

// A field of the text table: quoted (quotes doubled) when it holds the
// separator, a quote or a line break, so that its columns stay put.
std::string csvField(const char* text) {
    // Conversion comes first, so the search and the doubling below work on Windows-1252 bytes. A
    // null text becomes an empty field, which needs no quotes.
    const std::string s = winCodePageFromUtf8(1252, text ? text : "");
    if (s.find_first_of(";\"\r\n") == std::string::npos) return s;
    std::string quoted = "\"";
    for (char c : s) {
        // The extra quote goes in before the character itself: a"b;c leaves as "a""b;c".
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

// The length counts the record's body without these four bytes. The caller must append exactly
// that many, because a BIFF reader finds the next record by skipping the stated length.
void record(SpcBytes& out, uint16_t type, uint16_t length) {
    out.u16(type);
    out.u16(length);
}

}  // namespace spectra_exports

void vurXlsWriteFormat(SpcBytes& out, const char* text) {
    // The length goes out as a single byte, so a format may hold at most 255 characters. "General"
    // gives n = 7 and a body of 8 bytes, the length byte included.
    const size_t n = std::strlen(text);
    spectra_exports::record(out, 0x001E, static_cast<uint16_t>(n + 1));
    out.data.push_back(static_cast<uint8_t>(n));
    out.bytes(text, n);
}

void vurXlsWriteHeader(SpcBytes& out) {
    namespace se = spectra_exports;
    se::record(out, 0x0209, 6);
    out.u16(0);
    out.u16(0x0010);
    out.u16(0);
    se::record(out, 0x0056, 2);
    out.u16(4);
    // The number of formats announced just above must match this list, so a format added here
    // changes that 4 as well.
    for (const char* format : {"General", "0", "0.00", "#,##0"}) vurXlsWriteFormat(out, format);
    static const uint8_t tail[6] = {0x00, 0xCE, 0x00, 0x00, 0x00, 0x00};
    // Cells refer to these records by their position. Label cells use 15 and number cells 16, so
    // inserting or dropping one before them would change the look of every cell.
    for (int xf = 0; xf < 17; ++xf) {
        uint8_t head[6] = {0x00, 0x00, 0x05, 0xF4, 0xF0, 0xFF};
        if (xf == 0) head[3] = 0x00;
        if (xf == 1 || xf == 2) head[1] = 0x01;
        if (xf == 3 || xf == 4) head[1] = 0x02;
        if (xf == 15) {
            const uint8_t h15[6] = {0x00, 0x00, 0x01, 0x00, 0x00, 0x00};
            std::memcpy(head, h15, 6);
        }
        if (xf == 16) {
            const uint8_t h16[6] = {0x00, 0x02, 0x01, 0x04, 0x00, 0x00};
            std::memcpy(head, h16, 6);
        }
        se::record(out, 0x0243, 12);
        out.bytes(head, 6);
        out.bytes(tail, 6);
    }
    se::record(out, 0x0293, 4);
    out.u16(0x8000);
    out.u16(0xFF00);
}

// The record keeps each bound as one past the last row or column. The export starts at row and
// column 0, where that bound equals the count: 100 channels give rows = 102 for rows 0 to 101.
void vurXlsWriteDimensions(SpcBytes& out, WORD firstRow, WORD firstColumn, WORD rows, WORD columns) {
    spectra_exports::record(out, 0x0200, 10);
    out.u16(firstRow);
    out.u16(rows);
    out.u16(firstColumn);
    out.u16(columns);
    out.u16(0);
}

void vurXlsWriteLabel(SpcBytes& out, WORD row, WORD column, const char* text) {
    std::string s = winCodePageFromUtf8(1252, text);
    // The cut follows the conversion, so it counts bytes of the file's code page. A text of 300
    // such bytes is cut to 255 and its record length becomes 263, the text plus four 16-bit
    // fields.
    if (s.size() > 255) s.resize(255);
    spectra_exports::record(out, 0x0204, static_cast<uint16_t>(s.size() + 8));
    out.u16(row);
    out.u16(column);
    out.u16(15);
    out.u16(static_cast<uint16_t>(s.size()));
    out.bytes(s.data(), s.size());
}

void vurXlsWriteNumber(SpcBytes& out, WORD row, WORD column, double value) {
    // Three 16-bit fields and an 8-byte double make the 14.
    spectra_exports::record(out, 0x0203, 14);
    out.u16(row);
    out.u16(column);
    out.u16(16);
    out.f64(value);
}

// The end record has no body and must be the last one written.
void vurXlsWriteEof(SpcBytes& out) { spectra_exports::record(out, 0x000A, 0); }

DWORD vurApmChecksum(const DWORD words[5]) {
    DWORD sum = 0;
    // Each word is folded to 16 bits by combining its halves. 0x9AC6CDD7 alone gives 0xCDD7 ^
    // 0x9AC6 = 0x5711, and words of zero leave that unchanged.
    for (int i = 0; i < 5; ++i) sum ^= (words[i] & 0xFFFF) ^ (words[i] >> 16);
    return sum & 0xFFFF;
}

BOOL vurExportCsv(CFile& file, WORD index) {
    namespace se = spectra_exports;
    const tagSPCSLOT* s = vurSlot(index);
    if (!s || !s->inUse) return FALSE;
    // The loop below indexes the values by channel, so a slot whose header promises more channels
    // than it has values is refused here, before anything is written.
    if (s->values.size() < s->header.channels) return vurFileMessage(SPCMSG_NOVALUES, file);
    const tagSPCHEADER& h = s->header;
    std::string out = se::csvField(h.further1) + ";" + se::csvField(h.further2) + "\r\n" + se::csvField(h.xUnit) + ";" +
                      se::csvField(h.yUnit) + "\r\n";
    char line[128];
    for (DWORD n = 0; n < h.channels; ++n) {
        // Each x is computed from its index and not by adding steps up, so rounding errors do not
        // accumulate. With xStart 10 and xStep 0.5 the third line (n = 2) begins with 11.00000.
        std::snprintf(line, sizeof line, "%.5lf;%.5lf\r\n", n * h.xStep + h.xStart, s->values[n]);
        out += line;
    }
    file.Write(out.data(), static_cast<UINT>(out.size()));
    return TRUE;
}

BOOL vurExportXls(CFile& file, WORD index) {
    const tagSPCSLOT* s = vurSlot(index);
    if (!s || !s->inUse) return FALSE;
    if (s->values.size() < s->header.channels) return vurFileMessage(SPCMSG_NOVALUES, file);
    const tagSPCHEADER& h = s->header;
    // Row numbers are narrowed to 16 bits below. At the limit of 65533 channels the row count is
    // 65535 and the last row is 65534, so neither wraps round.
    if (h.channels > spectra_exports::kMostSheetChannels) return vurFileMessage(SPCMSG_SHEETSIZE, file);
    SpcBytes out;
    vurXlsWriteHeader(out);
    vurXlsWriteDimensions(out, 0, 0, static_cast<WORD>(h.channels + 2), 2);
    // An empty text gets no cell at all. The data still start in row 2, whichever of the four
    // labels are present.
    if (h.further1[0]) vurXlsWriteLabel(out, 0, 0, h.further1);
    if (h.further2[0]) vurXlsWriteLabel(out, 0, 1, h.further2);
    if (h.xUnit[0]) vurXlsWriteLabel(out, 1, 0, h.xUnit);
    if (h.yUnit[0]) vurXlsWriteLabel(out, 1, 1, h.yUnit);
    for (DWORD n = 0; n < h.channels; ++n) {
        vurXlsWriteNumber(out, static_cast<WORD>(n + 2), 0, n * h.xStep + h.xStart);
        vurXlsWriteNumber(out, static_cast<WORD>(n + 2), 1, s->values[n]);
    }
    vurXlsWriteEof(out);
    vurWriteBlock(file, out);
    return TRUE;
}

BOOL vurExportWmf(CFile& file, WORD index) {
    // The flag is up only while the metafile is being made, and it is lowered before the result is
    // tested, so that the failure return cannot leave it set.
    spectra::module().metafileExport = 1;
    HENHMETAFILE metafile = vurCreateEnhanceMetaFile(index);
    spectra::module().metafileExport = 0;
    vurInvalidateGraph(16);
    if (!metafile) return vurFileMessage(SPCMSG_NOVALUES, file);
    ENHMETAHEADER header{};
    // The first 100 bytes of the header are enough, since only the frame rectangle is used.
    if (GetEnhMetaFileHeader(metafile, 100, &header) == 0) {
        DeleteEnhMetaFile(metafile);
        return FALSE;
    }
    // The frame is in hundredths of a millimetre, 2540 to the inch, and the placeable header
    // counts 1000 units to the inch: 5080 becomes 2000. The product is taken in 64 bits so that it
    // cannot overflow a LONG.
    auto inch = [](LONG v) { return static_cast<int16_t>(static_cast<long long>(v) * 1000 / 2540); };
    SpcBytes out;
    out.u32(0x9AC6CDD7u);
    out.u16(0);
    out.u16(static_cast<uint16_t>(inch(header.rclFrame.left)));
    out.u16(static_cast<uint16_t>(inch(header.rclFrame.top)));
    out.u16(static_cast<uint16_t>(inch(header.rclFrame.right)));
    out.u16(static_cast<uint16_t>(inch(header.rclFrame.bottom)));
    out.u16(1000);
    out.u32(0);
    DWORD words[5];
    // The checksum covers the 20 bytes written so far, so every field before it must already be in
    // place and none may be changed afterwards.
    std::memcpy(words, out.data.data(), 20);
    out.u16(static_cast<uint16_t>(vurApmChecksum(words)));
    HWND view = spectra::module().view ? spectra::module().view->m_hWnd : nullptr;
    HDC reference = GetDC(view);
    // The first call, without a buffer, only answers the size. The second must use the same
    // mapping mode and device context for that size to hold.
    const UINT size = GetWinMetaFileBits(metafile, 0, nullptr, MM_ANISOTROPIC, reference);
    std::vector<BYTE> bits(size);
    const bool converted = size && GetWinMetaFileBits(metafile, size, bits.data(), MM_ANISOTROPIC, reference) == size;
    ReleaseDC(view, reference);
    // The handle is released before the result is tested, so both outcomes free it.
    DeleteEnhMetaFile(metafile);
    if (!converted) return vurFileMessage(SPCMSG_NOVALUES, file);
    out.bytes(bits.data(), bits.size());
    vurWriteBlock(file, out);
    return TRUE;
}

BOOL vurExportEmf(CFile& file, WORD index) {
    HENHMETAFILE metafile = vurCreateEnhanceMetaFile(index);
    if (!metafile) return vurFileMessage(SPCMSG_NOVALUES, file);
    char folder[MAX_PATH] = "", temporary[MAX_PATH] = "";
    GetTempPath(sizeof folder, folder);
    // With 0 as its number, this call also creates the file, so each path from here on has to
    // delete it.
    if (!GetTempFileName(folder, "EMF", 0, temporary)) {
        DeleteEnhMetaFile(metafile);
        return vurFileMessage(SPCMSG_NOVALUES, file);
    }
    HENHMETAFILE copy = CopyEnhMetaFile(metafile, temporary);
    DeleteEnhMetaFile(metafile);
    if (!copy) {
        DeleteFile(temporary);
        return FALSE;
    }
    // This closes the handle of the copy and leaves the file on disk, which is then read back as
    // plain bytes.
    DeleteEnhMetaFile(copy);
    std::vector<BYTE> bytes;
    bool read = false;
    if (FILE* f = std::fopen(temporary, "rb")) {
        BYTE chunk[65536];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
        // fread answers 0 both at the end and after an error; only ferror tells a complete copy
        // from a broken one.
        read = !std::ferror(f);
        std::fclose(f);
    }
    DeleteFile(temporary);
    if (!read || bytes.empty()) return vurFileMessage(SPCMSG_NOVALUES, file);
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    return TRUE;
}
