// Raw image files of a described layout (cvtLoadUSR). Sizes and offsets
// read from the file are checked in 64 bits against the file's length and
// the kit's memory limit before the buffer is made.
#include "codec.h"
#include "library.h"

#include <kpx/kpx.h>
#include <zylbase/image_properties.h>
#include <zylbase/status.h>

#include <cstring>
#include <vector>

namespace zylfile {

namespace {

// Loads an uncompressed image file, whose layout the caller describes by flags, sizes and offsets,
// into an image buffer. cvtLoadUSR makes one reader per load and turns its outcome into a return
// code. load() opens the file, settles depth and dimensions, checks them against the limits,
// creates the buffer and then converts the pixel data row by row. Numbers stored in the file and
// the colour table are fetched by helpers that rely on the open file and the file size, so load()
// must set both before calling them.
enum UsrFlag : DWORD {
    // With one of these four InFile flags, the matching description field is not the value itself
    // but the file offset where the value is stored.
    kWidthInFile = 0x1,
    kHeightInFile = 0x2,
    kTableOffsetInFile = 0x4,
    kDataOffsetInFile = 0x8,
    // Applies to the numbers read from the file and to 16-bit pixels alike.
    kBigEndian = 0x10,
    kPlanarRgb = 0x20,
    kEvenRows = 0x40,
    kBottomUp = 0x100,
    // Offsets stored in the file are 4 bytes unless a 16 flag is set; width and height are the
    // reverse, 2 bytes unless a 32 flag is set.
    kDataOffset16 = 0x200,
    kTableOffset16 = 0x400,
    kWidth32 = 0x800,
    kHeight32 = 0x1000,
    // If several depth flags are set, the smallest depth wins; with none, the load fails.
    k1Bit = 0x2000,
    k8BitGrey = 0x4000,
    k8BitTable = 0x8000,
    k12Bit = 0x10000,
    k16Bit = 0x20000,
    k24Bit = 0x40000,
    // This and the other channel order flags describe the colour table only; the order of 24-bit
    // pixels follows kWriteRowFlag0.
    kRgbx = 0x100000,
    kBgrx = 0x400000,
    kBgr = 0x800000,
    kPlanarBgr = 0x1000000,
    kWriteRowFlag0 = 0x4000000,
};

class CCvtUsrReader : public CCvtCodec {
public:
    CCvtUsrReader(WORD buffer, LPCSTR path, const tagCVT_USRDESC& description)
        : m_buffer(buffer), m_path(path), m_flags(description.flags), m_description(description)
    {
    }
    bool load();

private:
    // A value at `offset` of `bytes` bytes in the file's byte order.
    bool valueAt(DWORD offset, int bytes, uint64_t& value);
    bool readColourTable(BYTE rgb[768]);

    WORD m_buffer;
    LPCSTR m_path;
    DWORD m_flags;
    // A reference, not a copy: the description must outlive the reader, as it does in cvtLoadUSR.
    // The path is likewise only pointed to.
    const tagCVT_USRDESC& m_description;
    // While this is 0, valueAt refuses every read.
    uint64_t m_fileSize = 0;
};

bool CCvtUsrReader::valueAt(DWORD offset, int bytes, uint64_t& value)
{
    BYTE b[4];
    // The sum is made in 64 bits because an offset near 4 GB would wrap in a DWORD. The file size
    // comes from a LONG, so an offset that passes also fits the LONG cast. Callers may ask for at
    // most the 4 bytes that b holds.
    if (uint64_t(offset) + uint64_t(bytes) > m_fileSize || fileGotoOffset(m_file, LONG(offset)) < 0 ||
        !readExactly(b, bytes))
        return false;
    value = 0;
    // The bytes 01 02 give 258 in big-endian order and 513 in little-endian order.
    for (int i = 0; i < bytes; ++i)
        value = (m_flags & kBigEndian) ? value << 8 | b[i] : value | uint64_t(b[i]) << (8 * i);
    return true;
}

bool CCvtUsrReader::readColourTable(BYTE rgb[768])
{
    uint64_t at = m_description.colorTableOffset;
    // The offset is passed by value, so `at` can serve as both the place to read and the result.
    if ((m_flags & kTableOffsetInFile) && !valueAt(DWORD(at), (m_flags & kTableOffset16) ? 2 : 4, at))
        return false;
    // RGBX and BGRX tables hold 256 entries of 4 bytes, of which the fourth is skipped; the other
    // layouts take 768 bytes.
    bool quads = (m_flags & (kRgbx | kBgrx)) != 0;
    size_t length = quads ? 1024 : 768;
    std::vector<BYTE> table(length);
    if (at + length > m_fileSize || fileGotoOffset(m_file, LONG(at)) < 0 || !readExactly(table.data(), LONG(length)))
        return false;
    for (int i = 0; i < 256; ++i) {
        BYTE* out = rgb + 3 * i;
        if (m_flags & kRgbx) {
            out[0] = table[size_t(4 * i)], out[1] = table[size_t(4 * i + 1)], out[2] = table[size_t(4 * i + 2)];
        } else if (m_flags & kBgr) {
            out[0] = table[size_t(3 * i + 2)], out[1] = table[size_t(3 * i + 1)], out[2] = table[size_t(3 * i)];
        } else if (m_flags & kBgrx) {
            out[0] = table[size_t(4 * i + 2)], out[1] = table[size_t(4 * i + 1)], out[2] = table[size_t(4 * i)];
        } else if (m_flags & kPlanarRgb) {
            // Three planes of 256 bytes: entry 5 has its red at 5, green at 261 and blue at 517.
            out[0] = table[size_t(i)], out[1] = table[size_t(256 + i)], out[2] = table[size_t(512 + i)];
        } else if (m_flags & kPlanarBgr) {
            out[0] = table[size_t(512 + i)], out[1] = table[size_t(256 + i)], out[2] = table[size_t(i)];
        } else {
            out[0] = table[size_t(3 * i)], out[1] = table[size_t(3 * i + 1)], out[2] = table[size_t(3 * i + 2)];
        }
    }
    return true;
}

bool CCvtUsrReader::load()
{
    if (m_path == nullptr) {
        fileDecodeError();
        return false;
    }
    fileSetName(m_path);
    m_file = fileDoOpen(m_path, FILE_READ);
    if (m_file == -1)
        return false;
    LONG size = fileGetSize(m_file);
    // A failed size query counts as an empty file, which the checks below reject.
    m_fileSize = size > 0 ? uint64_t(size) : 0;
    // 12-bit pixels are stored in two bytes each and read just like 16-bit ones.
    int bits = (m_flags & k1Bit) ? 1 : (m_flags & (k8BitGrey | k8BitTable)) ? 8 : (m_flags & (k12Bit | k16Bit)) ? 16
               : (m_flags & k24Bit) ? 24 : 0;
    if (bits == 0) {
        fileDecodeError();
        return false;
    }
    uint64_t width = m_description.width, height = m_description.height;
    if (((m_flags & kWidthInFile) && !valueAt(m_description.width, (m_flags & kWidth32) ? 4 : 2, width)) ||
        ((m_flags & kHeightInFile) && !valueAt(m_description.height, (m_flags & kHeight32) ? 4 : 2, height))) {
        fileDecodeError();
        return false;
    }
    // 1-bit rows are rounded up to whole bytes, so 10 pixels take 2. With kEvenRows, a 24-bit row
    // of 5 pixels takes 16 bytes instead of 15.
    uint64_t rowLength = bits == 1 ? (width + 7) / 8 : width * uint64_t(bits / 8);
    if ((rowLength & 1) && (m_flags & kEvenRows))
        ++rowLength;
    // This may wrap for 32-bit dimensions from the file, but the 65535 limits below are tested
    // before the product is used.
    uint64_t dataLength = rowLength * height;
    // 1-bit pixels are widened to a byte each in the buffer, up to eight times their size in the
    // file. That is why the memory limit is tested apart from the file's length.
    int bytesPerPixel = bits == 24 ? 3 : bits == 16 ? 2 : 1;
    // Sizes beyond the engine's limits or the file's length end here, before
    // anything is allocated.
    if (width == 0 || height == 0 || width > 65535 || height > 65535 || dataLength > m_fileSize ||
        width * height * uint64_t(bytesPerPixel) > uint64_t(kitGetMemoryLimit())) {
        fileDecodeError();
        return false;
    }
    int type = bits == 1 ? KPX_TYPE_BINARY : bits == 24 ? KPX_TYPE_RGB : KPX_TYPE_MONO;
    BYTE table[768];
    // The table is filled only here, and only a table that isn't grey changes the type, so
    // bmpWriteLUT never sees an unfilled one. A grey table is dropped and the image stays
    // monochrome.
    if (m_flags & k8BitTable) {
        if (!readColourTable(table)) {
            fileDecodeError();
            return false;
        }
        if (!lutIsGray(table))
            type = KPX_TYPE_PALETTE;
    }
    // From here on the buffer is already recreated, so a later failure doesn't bring back its old
    // content.
    if (!bmpCreate(m_buffer, int(width), int(height), bytesPerPixel * 8, type)) {
        fileNoMemoryError();
        return false;
    }
    if (type == KPX_TYPE_PALETTE)
        bmpWriteLUT(m_buffer, 0, 256, table);
    imgSetName(m_buffer, baseNameOf(m_path).c_str());
    stampFileTime(m_path);
    imgSetInstance(m_buffer, 0);
    uint64_t offset = m_description.dataOffset;
    if ((m_flags & kDataOffsetInFile) && !valueAt(m_description.dataOffset, (m_flags & kDataOffset16) ? 2 : 4, offset)) {
        fileDecodeError();
        return false;
    }
    // The seek to the end of the data only probes it; the seek to its start must come last, as
    // reading continues from there.
    if (offset + dataLength > m_fileSize || fileGotoOffset(m_file, LONG(offset + dataLength)) < 0 ||
        fileGotoOffset(m_file, LONG(offset)) < 0) {
        fileDecodeError();
        return false;
    }
    // Rows through a read buffer of 10,000 bytes.
    std::vector<BYTE> read(10000, 0), row(size_t(rowLength), 0), pixels(size_t(width) * size_t(bytesPerPixel), 0);
    // Equal positions mean the read buffer is used up, which forces a read for the first row.
    size_t fill = 0, at = 0;
    // The row flag: 1 takes colour pixels as R, G, B; 0 in the engine's B, G, R.
    int last = (m_flags & kWriteRowFlag0) ? 0 : 1;
    for (uint64_t y = 0; y < height; ++y) {
        // Rows and reads don't line up: with 3000-byte rows, a full read holds three rows and 1000
        // bytes of the fourth. Refilling only once the buffer is drained loses nothing, and short
        // reads are fine.
        for (size_t done = 0; done < row.size();) {
            if (at == fill) {
                LONG got = file_hread(m_file, read.data(), LONG(read.size()));
                if (got <= 0) {
                    fileDecodeError();
                    return false;
                }
                fill = size_t(got);
                at = 0;
            }
            size_t n = std::min(row.size() - done, fill - at);
            std::memcpy(row.data() + done, read.data() + at, n);
            done += n;
            at += n;
        }
        if (bits == 1) {
            // The leftmost pixel is the highest bit: pixel 10 is bit 5 of byte 1.
            for (uint64_t x = 0; x < width; ++x)
                pixels[size_t(x)] = (row[size_t(x / 8)] >> (7 - x % 8)) & 1 ? 255 : 0;
        } else if (bits == 16) {
            for (uint64_t x = 0; x < width; ++x) {
                BYTE a = row[size_t(2 * x)], b = row[size_t(2 * x + 1)];
                // Pixels go to the buffer low byte first, so only big-endian files need the swap.
                bool swap = (m_flags & kBigEndian) != 0;
                pixels[size_t(2 * x)] = swap ? b : a;
                pixels[size_t(2 * x + 1)] = swap ? a : b;
            }
        } else {
            // Copies by the pixel size, which leaves out the padding byte of an even row.
            std::memcpy(pixels.data(), row.data(), pixels.size());
        }
        // In a bottom-up file of 100 rows, the first row read goes to row 99.
        int target = int((m_flags & kBottomUp) ? height - 1 - y : y);
        bmpWriteRow(m_buffer, 0, target, int(width), pixels.data(), last);
        if (y % 16 == 0)
            statusSetProgress(DWORD(y), DWORD(height));
    }
    if (bytesPerPixel == 2)
        imgAdjust16BitDispl(m_buffer, -1.0, -1.0);
    return true;
}

}  // namespace

}  // namespace zylfile

using namespace zylfile;

extern "C" WORD cvtLoadUSR(WORD buffer, LPCSTR path, const tagCVT_USRDESC* description)
{
    WaitCursor wait;
    bool ok = false;
    if (description == nullptr) {
        fileDecodeError();
    } else {
        // The reader's vectors can run out of memory; caught here, the exception doesn't leave the
        // C interface.
        try {
            CCvtUsrReader reader(buffer, path, *description);
            ok = reader.load();
        } catch (const std::bad_alloc&) {
            fileNoMemoryError();
        }
    }
    // Reached on success and failure alike, so the progress display and the current file name
    // don't outlast the load.
    statusEndProgress();
    fileSetName(nullptr);
    return ok ? CVT_OK : CVT_NOT_LOADED;
}
