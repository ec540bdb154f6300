// The GIF reader (GIF87a and GIF89a, LZW codes of up to 12 bits). A code
// above the next free one, a first code after a clear that is not a root
// code, and a code equal to the next free one without a previous code are
// format errors: they would expand undefined strings.
#include "codec.h"
#include "gif_reader.h"
#include "library.h"

#include <imgkit/imgkit.h>
#include <kpx/kpx.h>
#include <zylbase/image_properties.h>
#include <zylbase/status.h>
#include <zylutil/keys.h>

#include <cstring>
#include <memory>
#include <vector>

namespace zylfile {

namespace {

// Codes have at most 12 bits, so 4096 entries cover every possible one.
constexpr int kReaderCodeLimit = 4096;
constexpr int kNoCode = -1;

// Decodes one image or all images of a file into an 8-bit palette buffer. load opens the data,
// takes the header through readScreen and walks the blocks; each image descriptor goes to image,
// which either steps over the data or calls decodePixels, and that feeds emit byte by byte. Memory
// wins over the path if both are given, and the base class closes the file.
class CCvtGifReader : public CCvtCodec {
public:
    CCvtGifReader(WORD buffer, int targetFrame, LPCSTR path, const BYTE* memory, DWORD size, int pageIndex)
        : m_buffer(buffer), m_targetFrame(targetFrame), m_path(path), m_memory(memory), m_size(size), m_page(pageIndex)
    {
    }

    bool load();

private:
    bool readScreen();
    // Reads one image; `decode` false only steps over its data.
    bool image(int frame, bool decode);
    bool skipSubBlocks();
    bool decodePixels(int left, int top, int width, int height, int count, int rows, bool interlaced);
    void emit(BYTE value);
    bool prepareTarget(int frame);

    WORD m_buffer;
    // Used only when a single page is wanted; loading all pages numbers the frames itself.
    int m_targetFrame;
    LPCSTR m_path;
    const BYTE* m_memory;
    DWORD m_size;
    // From 0; -1 loads every image as a frame of its own.
    int m_page;
    // Set for more than one image: load then reports progress by image, and the report by row is
    // left out.
    bool m_multiImage = false;

    int m_screenWidth = 0, m_screenHeight = 0, m_aspect = 0;
    BYTE m_globalTable[768] = {};

    // The rows an image's decoded rows go to, and the store of one row.
    std::vector<int> m_rowTargets;
    std::vector<BYTE> m_row;
    // m_rowWidth is the width in the data and m_rowPixels the part of it that lies on the screen.
    // m_rowFill counts bytes of the current row, m_rowCount finished rows, and rows from
    // m_rowsKept on are not written.
    int m_rowFill = 0, m_rowCount = 0, m_rowWidth = 0, m_rowPixels = 0, m_rowsKept = 0, m_left = 0;
};

bool CCvtGifReader::readScreen()
{
    BYTE header[13];
    if (!readExactly(header, 13)) {
        fileFormatError();
        return false;
    }
    // Setting bit 0x20 turns capital letters into small ones, so the signature is accepted in
    // either case.
    auto lower = [](BYTE c) { return char(c | 0x20); };
    bool signature = lower(header[0]) == 'g' && lower(header[1]) == 'i' && lower(header[2]) == 'f' && header[3] == '8' &&
                     (header[4] == '7' || header[4] == '9') && lower(header[5]) == 'a';
    if (!signature) {
        fileFormatError();
        return false;
    }
    // Sizes are stored low byte first: 0x40, 0x01 gives 0x0140 = 320.
    m_screenWidth = header[6] | header[7] << 8;
    m_screenHeight = header[8] | header[9] << 8;
    m_aspect = header[12];
    if (header[10] & 0x80) {
        // The low three bits n stand for 2^(n+1) colours of 3 bytes: n = 0 gives 6 bytes and n = 7
        // gives 768, exactly the size of the table.
        LONG bytes = 3L << ((header[10] & 7) + 1);
        if (!readExactly(m_globalTable, bytes)) {
            fileFormatError();
            return false;
        }
    }
    return true;
}

// Sub-blocks are a length byte and that many bytes, ended by length 0. A length is at most 255, so
// data holds any of them. Running out of data before the end fails.
bool CCvtGifReader::skipSubBlocks()
{
    BYTE length = 0, data[256];
    for (;;) {
        if (!readExactly(&length, 1))
            return false;
        if (length == 0)
            return true;
        if (!readExactly(data, length))
            return false;
    }
}

bool CCvtGifReader::prepareTarget(int frame)
{
    // Later frames already have a buffer and only get the global colours back, since an image
    // before may have written its own local table.
    if (frame != -1 && frame != 0)
        return bmpWriteLUT(m_buffer, 0, 256, m_globalTable) == 256;
    if (!bmpCreate(m_buffer, m_screenWidth, m_screenHeight, 8, KPX_TYPE_PALETTE)) {
        fileNoMemoryError();
        return false;
    }
    bmpWriteLUT(m_buffer, 0, 256, m_globalTable);
    bmpAlloc(m_buffer);
    if (m_path != nullptr) {
        imgSetName(m_buffer, baseNameOf(m_path).c_str());
        stampFileTime(m_path);
    }
    // The GIF aspect byte means (n + 15) / 64, so 49 gives 1.0; 0 means no ratio is given, and
    // square pixels are used.
    imgSetScale(m_buffer, m_aspect != 0 ? (m_aspect + 15) / 64.0 : 1.0, 1.0, 1.0);
    imgSetMagnification(m_buffer, 1.0);
    imgSetInstance(m_buffer, 0);
    imgSetPropWord(m_buffer, 17, 0);  // not modified
    imgShowProps(m_buffer, 1);
    return true;
}

// Collects bytes into a row and writes it when full. Rows outside the kept range are counted but
// dropped, so data longer than the image says cannot write beyond its rows.
void CCvtGifReader::emit(BYTE value)
{
    if (m_rowFill < m_rowWidth)
        m_row[size_t(m_rowFill++)] = value;
    if (m_rowFill < m_rowWidth)
        return;
    // A full row: written to its place when it lies on the screen.
    if (m_rowCount < m_rowsKept && m_rowTargets[size_t(m_rowCount)] >= 0) {
        int y = m_rowTargets[size_t(m_rowCount)];
        // Only the part of the row within the screen width is written, though the whole row had to
        // be decoded.
        bmpWriteRow(m_buffer, m_left, y, m_rowPixels, m_row.data(), 0);
        if (!m_multiImage && m_rowCount % 16 == 0)
            statusSetProgress(DWORD(m_rowCount), DWORD(m_rowsKept));
    }
    ++m_rowCount;
    m_rowFill = 0;
}

bool CCvtGifReader::decodePixels(int left, int top, int width, int height, int count, int rows, bool interlaced)
{
    BYTE minimum = 0;
    if (!readExactly(&minimum, 1))
        return false;
    // Codes start one bit wider than this value, so 11 is the largest that stays within 12 bits.
    if (minimum < 1 || minimum > 11) {
        fileFormatError();
        return false;
    }
    // Rows in the order the data give them.
    m_rowTargets.clear();
    if (interlaced) {
        // Four passes give the row order of interlaced data. For height 10 it is 0, 8, then 4,
        // then 2, 6, then 1, 3, 5, 7, 9.
        const int starts[4] = {0, 4, 2, 1}, steps[4] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int y = starts[pass]; y < height; y += steps[pass])
                m_rowTargets.push_back(top + y);
    } else {
        for (int y = 0; y < height; ++y)
            m_rowTargets.push_back(top + y);
    }
    // Interlaced rows beyond the clipped height are dropped wherever they come.
    if (interlaced)
        for (int& y : m_rowTargets)
            if (y >= top + rows)
                y = -1;
    m_rowWidth = width;
    m_rowPixels = count;
    // Interlaced data may bring a visible row after a clipped one, so all rows are counted and the
    // clipped ones carry -1; otherwise the count can stop at the first clipped row.
    m_rowsKept = interlaced ? height : rows;
    m_left = left;
    m_row.assign(size_t(width) + 256, 0);
    m_rowFill = m_rowCount = 0;

    // For a minimum of 8, clear is 256, end is 257, the first free code is 258, and reading starts
    // with 9 bits and mask 511.
    const int clear = 1 << minimum, end = clear + 1;
    std::vector<int> prefix(kReaderCodeLimit, kNoCode);
    std::vector<BYTE> suffix(kReaderCodeLimit, 0), stack(kReaderCodeLimit + 1);
    for (int i = 0; i < clear; ++i)
        suffix[size_t(i)] = BYTE(i);
    int next = clear + 2, size = minimum + 1, mask = (1 << size) - 1, previous = kNoCode;
    BYTE first = 0;
    // Codes are packed from the low bit up and may run across bytes and sub-blocks, so the rest is
    // kept outside the loop. At most 11 bits are left when a byte is added, which fits easily.
    uint32_t accumulator = 0;
    int bits = 0;
    BYTE block[256];
    bool ended = false;
    for (;;) {
        BYTE length = 0;
        if (!readExactly(&length, 1))
            return false;
        // Data that stop without an end code are accepted with the rows decoded so far.
        if (length == 0)
            break;
        if (!readExactly(block, length))
            return false;
        for (int i = 0; i < length && !ended; ++i) {
            accumulator |= uint32_t(block[i]) << bits;
            bits += 8;
            while (bits >= size && !ended) {
                int code = int(accumulator & uint32_t(mask));
                accumulator >>= size;
                bits -= size;
                if (code == clear) {
                    // The tables are not wiped: resetting next is enough, as codes above it are
                    // refused until their entries are written anew.
                    next = clear + 2;
                    size = minimum + 1;
                    mask = (1 << size) - 1;
                    previous = kNoCode;
                    continue;
                }
                if (code == end) {
                    ended = true;
                    break;
                }
                if (code > next || (previous == kNoCode && code >= clear)) {
                    fileFormatError();
                    return false;
                }
                // The first code after a clear stands for itself and adds no entry, as there is no
                // previous string to extend.
                if (previous == kNoCode) {
                    first = BYTE(code);
                    emit(first);
                    previous = code;
                    continue;
                }
                // Expand the code's string onto the stack (a code equal to
                // next is the previous string and its own first byte).
                int top = 0, walk = code;
                // With a minimum of 8, the codes 256, 65, 258 take this path: 258 is the next free
                // code, so the string is 65 followed by its own first byte. Two bytes 65 are
                // emitted, and entry 258 becomes prefix 65, suffix 65.
                if (code == next) {
                    stack[size_t(top++)] = first;
                    walk = previous;
                }
                // The chain runs from the last byte of the string to the first, so the stack is
                // needed to turn it round. The limit leaves one place in the stack for the root
                // byte pushed after the loop.
                while (walk >= clear) {
                    if (top >= kReaderCodeLimit) {
                        fileFormatError();
                        return false;
                    }
                    stack[size_t(top++)] = suffix[size_t(walk)];
                    walk = prefix[size_t(walk)];
                }
                first = suffix[size_t(walk)];
                stack[size_t(top++)] = first;
                while (top > 0)
                    emit(stack[size_t(--top)]);
                // With 4096 entries the table is full; decoding goes on with it unchanged until a
                // clear code comes.
                if (next < kReaderCodeLimit) {
                    prefix[size_t(next)] = previous;
                    suffix[size_t(next)] = first;
                    ++next;
                    // Codes widen when the current size is used up: at next = 512 with mask 511,
                    // size becomes 10 and mask 511 + 512 = 1023. At 4096 the size stays at 12
                    // bits.
                    if ((next & mask) == 0 && next < kReaderCodeLimit) {
                        ++size;
                        mask += next;
                    }
                }
                previous = code;
            }
        }
        // The rest of the sub-blocks must be read, or load would take leftover data for the next
        // block.
        if (ended)
            return skipSubBlocks();
    }
    return true;
}

bool CCvtGifReader::image(int frame, bool decode)
{
    BYTE d[9];
    if (!readExactly(d, 9))
        return false;
    int left = d[0] | d[1] << 8, top = d[2] | d[3] << 8, width = d[4] | d[5] << 8, height = d[6] | d[7] << 8;
    int packed = d[8];
    // Has to come before the local table is written, because it loads the global colours, which
    // the local ones then replace.
    if (decode && !prepareTarget(frame))
        return false;
    if (packed & 0x80) {
        BYTE local[768] = {};
        LONG bytes = 3L << ((packed & 7) + 1);
        if (!readExactly(local, bytes))
            return false;
        if (decode)
            bmpWriteLUT(m_buffer, 0, 256, local);
    }
    if (!m_multiImage && decode)
        statusSetProgress(0, DWORD(height));
    // Clips the image to the screen. A start beyond the edge makes these zero or negative, which
    // the next test catches.
    int rows = std::min(height, m_screenHeight - top), count = std::min(width, m_screenWidth - left);
    // An image that is skipped, empty or wholly off the screen still has its code size byte and
    // data read, to reach the next block.
    if (!decode || left >= m_screenWidth || top >= m_screenHeight || width == 0 || height == 0) {
        BYTE minimum = 0;
        return readExactly(&minimum, 1) && skipSubBlocks();
    }
    return decodePixels(left, top, width, height, count, rows, (packed & 0x40) != 0);
}

bool CCvtGifReader::load()
{
    // A preview needs only the first image, whatever page was asked for.
    if (appGetPreviewMode())
        m_page = 0;
    utlKeyPressed(VK_ESCAPE);
    if (m_path == nullptr && m_memory == nullptr)
        return false;
    fileSetName(m_memory != nullptr ? "" : m_path);
    KITFILEINFO info{};
    int result = m_memory != nullptr ? kitFileInfoMemory(m_memory, m_size, &info, KIT_FILEINFO_TOTALPAGES, nullptr)
                                     : kitFileInfo(m_path, &info, KIT_FILEINFO_TOTALPAGES, nullptr);
    if (result != KIT_SUCCESS) {
        fileSetName(nullptr);
        return false;
    }
    int total = info.totalPages;
    m_multiImage = total > 1;
    m_file = m_memory != nullptr ? fileOpenReadBuffer(m_memory, m_size) : fileDoOpen(m_path, FILE_READ);
    if (m_file == -1 || !readScreen())
        return false;
    int counter = 0;
    bool ok = true;
    for (;;) {
        if (utlKeyPressed(VK_ESCAPE)) {
            ok = false;
            break;
        }
        BYTE block = 0;
        // Messages are off for this one byte because the data may simply end here without a
        // trailer, which counts as a normal end; the earlier setting is put back at once.
        BOOL messages = fileEnableMessages(FALSE);
        bool more = readExactly(&block, 1);
        fileEnableMessages(messages);
        if (!more || block == 0x3B)
            break;
        // Stray zero bytes between blocks are tolerated.
        if (block == 0x00)
            continue;
        // Extensions are stepped over whatever their label, so delays and transparency they carry
        // have no effect on the result.
        if (block == 0x21) {
            BYTE label = 0;
            if (!readExactly(&label, 1) || !skipSubBlocks()) {
                ok = false;
                break;
            }
            continue;
        }
        if (block != 0x2C) {
            fileFormatError();
            ok = false;
            break;
        }
        if (m_buffer == 0) {  // buffer 0 only counts the images
            ok = image(counter, false);
            ++counter;
            if (!ok)
                break;
            continue;
        }
        if (m_page == -1) {
            // The first image creates the buffer in prepareTarget; each later one needs a new
            // frame, made current before its pixels are written.
            if (counter > 0 && (!bmpAppendFrame(m_buffer, 1) || !bmpSetFrame(m_buffer, counter))) {
                fileNoMemoryError();
                ok = false;
                break;
            }
            ok = image(counter, true);
            ++counter;
            statusSetProgress(DWORD(counter), DWORD(total));
        } else {
            // Images before the wanted one are decoded into the same target as well: for page 2,
            // images 0, 1 and 2 are decoded in turn, and then the loop ends.
            ok = image(m_targetFrame, true);
            if (ok && counter == m_page)
                break;
            ++counter;
            statusSetProgress(DWORD(counter), DWORD(m_page));
        }
        if (!ok)
            break;
    }
    statusEndProgress();
    // Leaves the first frame current after several have been loaded.
    if (bmpGetType(m_buffer) != 0)
        bmpSetFrame(m_buffer, 0);
    if (appGetPreviewMode() && total > 1)
        appDiscardLoadedPreview();
    fileSetName(nullptr);
    return ok;
}

}  // namespace

bool readGif(WORD buffer, int targetFrame, LPCSTR path, HGLOBAL memory, DWORD memorySize, int pageIndex)
{
    WaitCursor wait;
    const BYTE* image = nullptr;
    if (!lockMemoryImage(memory, image, memorySize))
        return false;
    bool ok = false;
    // The row and code tables are vectors, so memory can run out while decoding. Catching it here
    // turns it into an error code and still lets the memory be unlocked.
    try {
        CCvtGifReader reader(buffer, targetFrame, path, image, memorySize, pageIndex);
        ok = reader.load();
    } catch (const std::bad_alloc&) {
        fileNoMemoryError();
    }
    // The reader has been destroyed by now and its file over the memory closed, so unlocking comes
    // after the last use.
    if (memory != nullptr)
        GlobalUnlock(memory);
    return ok;
}

}  // namespace zylfile
