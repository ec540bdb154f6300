// The animated GIF writer: file layout and the append of one frame.
#include "gif_writer.h"

#include <kpx/dib.h>
#include <pixutil/multi_file.h>
#include <unistd.h>
#include <win/gdi.h>
#include <win/kernel.h>
#include <zylbase/status.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <new>

#include "little_endian.h"

namespace {

using pixutil::putLittleEndian;

constexpr BYTE kTrailer = 0x3B;
constexpr DWORD kLargestSide = 0xFFFF;
constexpr DWORD kLargestDelay = 0xFFFF;
constexpr DWORD kColours = 256;
constexpr DWORD kProgressEvery = 16;

// Signature, logical screen (no global table, colour resolution 8 bits per
// primary), then the application extension that makes viewers loop forever.
constexpr BYTE kSignature[6] = {'G', 'I', 'F', '8', '9', 'a'};
constexpr BYTE kScreenPacked = 0x77;
constexpr BYTE kLoopExtension[19] = {0x21, 0xFF, 11,  'N', 'E', 'T', 'S', 'C', 'A', 'P',
                                     'E',  '2',  '.', '0', 3,   1,   0,   0,   0};
constexpr size_t kScreenHeaderSize = 13;

// Graphic control extension: disposal method 1 (leave the image in place),
// no user input, no transparent colour.
constexpr BYTE kControlPacked = 0x04;
// Image descriptor: a local table of 256 entries, not interlaced.
constexpr BYTE kDescriptorPacked = 0x87;

void AppendWord(std::vector<BYTE>& out, DWORD value) {
    BYTE bytes[2];
    putLittleEndian(bytes, value, 2);
    out.insert(out.end(), std::begin(bytes), std::end(bytes));
}

// A frame's DIB locked while it is read, unlocked and, when owned, freed on
// every way out.
class LockedFrame {
public:
    LockedFrame(HGLOBAL dib, BOOL owns) : m_dib(dib), m_owns(owns) {
        m_header = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
    }
    SIZE_T size() const { return GlobalSize(m_dib); }
    ~LockedFrame() {
        if (m_header != nullptr) GlobalUnlock(m_dib);
        if (m_owns) GlobalFree(m_dib);
    }
    LockedFrame(const LockedFrame&) = delete;
    LockedFrame& operator=(const LockedFrame&) = delete;

    BITMAPINFOHEADER* header() const { return m_header; }

private:
    HGLOBAL m_dib;
    BOOL m_owns;
    BITMAPINFOHEADER* m_header = nullptr;
};

// The DIB's row pointers, top row first, freed when done.
class RowList {
public:
    explicit RowList(BITMAPINFOHEADER* header) : m_rows(dibAllocRowPointers(header)) {}
    ~RowList() {
        if (m_rows != nullptr) dibFreeRowPointers(m_rows);
    }
    RowList(const RowList&) = delete;
    RowList& operator=(const RowList&) = delete;

    LPBYTE* rows() const { return m_rows; }

private:
    LPBYTE* m_rows;
};

// True when the first `width` bytes of the first `height` rows lie inside
// the DIB's memory block.
bool RowsInsideBlock(const BITMAPINFOHEADER* header, SIZE_T blockSize, const LPBYTE* rows, DWORD width, DWORD height) {
    const BYTE* first = reinterpret_cast<const BYTE*>(header);
    const BYTE* end = first + blockSize;
    for (DWORD y = 0; y < height; ++y)
        if (rows[y] < first || rows[y] + width > end) return false;
    return true;
}

}  // namespace

CMfhGifWriter::CMfhGifWriter() : CMfhWriter("gif") {}

BOOL CMfhGifWriter::Open(LPCSTR fileName, DWORD width, DWORD height, DWORD bitsPerPixel, DWORD /*flags*/) {
    if (HasError()) return FALSE;
    // The screen's size is written in 16 bits: a larger one would describe
    // another picture.
    if (bitsPerPixel != 8 || width == 0 || height == 0 || width > kLargestSide || height > kLargestSide) {
        SetError(MFH_ERROR_ARGUMENT, fileName);
        return FALSE;
    }
    if (!CreateOutputFile(fileName)) return FALSE;
    m_width = width;
    m_height = height;

    std::vector<BYTE> start(std::begin(kSignature), std::end(kSignature));
    AppendWord(start, width);
    AppendWord(start, height);
    start.insert(start.end(), {kScreenPacked, 0, 0});
    start.insert(start.end(), std::begin(kLoopExtension), std::end(kLoopExtension));
    start.push_back(kTrailer);
    WriteBytes(start.data(), DWORD(start.size()));
    Close();
    return !HasError();
}

BOOL CMfhGifWriter::AppendFB(WORD buffer, BOOL owns) { return AppendFBAsDIB(buffer, owns); }

BOOL CMfhGifWriter::ReopenAtTrailer() {
    if (!ReopenFile(m_fileName)) return FALSE;
    BYTE screen[kScreenHeaderSize];
    if (!ReadBytes(screen, sizeof screen)) return FALSE;
    const bool gif = std::toupper(screen[0]) == 'G' && std::toupper(screen[1]) == 'I' && std::toupper(screen[2]) == 'F';
    BYTE last = 0;
    if (!gif || lseek(m_file, -1, SEEK_END) < 0 || read(m_file, &last, 1) != 1 || last != kTrailer) {
        SetError(MFH_ERROR_FORMAT);
        return FALSE;
    }
    return SeekFromEnd(-1) >= 0;
}

BOOL CMfhGifWriter::BuildFrameRecord(BITMAPINFOHEADER* header, SIZE_T blockSize, std::vector<BYTE>& record) {
    if (header->biBitCount != 8) {
        SetError(MFH_ERROR_ARGUMENT);
        return FALSE;
    }
    // Every image is encoded at the screen's size: a smaller frame has no
    // pixels for part of it.
    const LONG height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    if (DWORD(header->biWidth) < m_width || DWORD(height) < m_height) {
        SetError(MFH_ERROR_ARGUMENT);
        return FALSE;
    }
    PALETTEENTRY colours[kColours] = {};
    HPALETTE palette = dibCreatePalette(header);
    if (palette == nullptr) {
        SetError(MFH_ERROR_MEMORY);
        return FALSE;
    }
    GetPaletteEntries(palette, 0, kColours, colours);
    DeleteObject(palette);
    RowList rows(header);
    if (rows.rows() == nullptr) {
        SetError(MFH_ERROR_MEMORY);
        return FALSE;
    }
    if (!RowsInsideBlock(header, blockSize, rows.rows(), m_width, m_height)) {
        SetError(MFH_ERROR_ARGUMENT);
        return FALSE;
    }

    record = {0x21, 0xF9, 4, kControlPacked};
    // The delay field has 16 bits: a longer delay is written as the longest.
    AppendWord(record, std::min(m_delay, kLargestDelay));
    record.insert(record.end(), {0, 0, 0x2C});
    AppendWord(record, 0);
    AppendWord(record, 0);
    AppendWord(record, m_width);
    AppendWord(record, m_height);
    record.push_back(kDescriptorPacked);
    for (const PALETTEENTRY& colour : colours)
        record.insert(record.end(), {colour.peRed, colour.peGreen, colour.peBlue});
    record.push_back(BYTE(pixutil::CGifLzwEncoder::kMinimumCodeSize));

    const bool progress = m_progress != 0;
    m_encoder.Encode(rows.rows(), m_width, m_height, record, [&](DWORD row) {
        if (progress && row % kProgressEvery == 0) statusSetProgress(row, m_height);
    });
    if (progress) statusEndProgress();
    record.push_back(kTrailer);
    return TRUE;
}

BOOL CMfhGifWriter::AppendDIB(HGLOBAL dib, BOOL owns) {
    LockedFrame frame(dib, owns);
    if (HasError()) return FALSE;
    if (!ReopenAtTrailer()) {
        Close();
        return FALSE;
    }
    std::vector<BYTE> record;
    try {
        if (frame.header() == nullptr)
            SetError(MFH_ERROR_MEMORY);
        else if (BuildFrameRecord(frame.header(), frame.size(), record))
            WriteBytes(record.data(), DWORD(record.size()));
    } catch (const std::bad_alloc&) {
        SetError(MFH_ERROR_MEMORY);
    }
    Close();
    return !HasError();
}

CMfhWriter* mfhNewGifWriter() { return new (std::nothrow) CMfhGifWriter; }
