// Reading the frames of an uncompressed AVI clip from memory.
#include "win/animate.h"

#include "win/gdi.h"

#include <algorithm>
#include <cstring>

namespace avi_clip {

// Turns an uncompressed AVI clip in memory into a list of standalone bitmaps that can be drawn
// directly. After the RIFF signature is checked, a recursive walk visits the chunks, takes the
// frame period and the first stream format, and copies each frame behind a rebuilt header and
// colour table. The format must come before the frames, since it fixes their size. A malformed
// chunk rejects the whole clip.
DWORD le32(const BYTE* p) { return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24; }
bool is(const BYTE* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

struct Reader {
    const BYTE* data;
    size_t size;
    BITMAPINFOHEADER header{};
    std::vector<BYTE> table;
    DWORD microseconds = 100000;
    // Belongs to the caller. The reader is built from a list in member order, so a field added
    // above this one shifts the initialisers.
    std::vector<std::vector<BYTE>>* frames;
    bool formatFound = false;

    // Rows are rounded up to 32 bits: 5 pixels at 24 bits give (120 + 31) / 32 = 4 units, or 16
    // bytes.
    size_t rowBytes() const { return ((size_t(header.biWidth) * header.biBitCount + 31) / 32) * 4; }

    // Walks the chunks of [begin, end); lists are entered.
    bool walk(size_t begin, size_t end, int depth) {
        // Limits the recursion, so deeply nested lists in a bad clip can't exhaust the stack.
        if (depth > 4) return false;
        size_t at = begin;
        while (at + 8 <= end) {
            const BYTE* c = data + at;
            const size_t length = le32(c + 4);
            // The loop condition guarantees at + 8 <= end, so this subtraction can't wrap.
            if (length > end - at - 8) return false;
            const BYTE* body = c + 8;
            if ((is(c, "LIST") || is(c, "RIFF")) && length >= 4) {
                if (!walk(at + 12, at + 8 + length, depth + 1)) return false;
            } else if (is(c, "avih") && length >= 4) {
                microseconds = le32(body);
            } else if (is(c, "strf") && !formatFound) {
                if (!format(body, length)) return false;
            } else if (formatFound && (c[2] == 'd') && (c[3] == 'b' || c[3] == 'c')) {
                frame(body, length);
            }
            at += 8 + length + (length & 1);
        }
        return true;
    }

    bool format(const BYTE* body, size_t length) {
        if (length < sizeof(BITMAPINFOHEADER)) return false;
        std::memcpy(&header, body, sizeof header);
        if (header.biSize < sizeof header || header.biSize > length || header.biCompression != BI_RGB) return false;
        // These limits keep the image size within a DWORD: at most 12288 * 4096 = 50331648 bytes.
        if (header.biWidth <= 0 || header.biWidth > 4096 || header.biHeight <= 0 || header.biHeight > 4096)
            return false;
        if (header.biBitCount == 8) {
            const size_t colours = header.biClrUsed == 0 ? 256 : header.biClrUsed;
            if (colours > 256 || header.biSize + colours * 4 > length) return false;
            table.assign(body + header.biSize, body + header.biSize + colours * 4);
            header.biClrUsed = DWORD(colours);
        } else if (header.biBitCount != 24) {
            return false;
        }
        // Set only after the table is copied, because the copy needs the clip's own header size.
        // From here on the table follows the 40-byte header directly.
        header.biSize = sizeof header;
        header.biSizeImage = DWORD(rowBytes() * size_t(header.biHeight));
        formatFound = true;
        return true;
    }

    void frame(const BYTE* body, size_t length) {
        // A chunk too short for a full picture is skipped without failing the clip; surplus bytes
        // are left out below.
        if (length < header.biSizeImage) return;
        std::vector<BYTE> dib(sizeof header + table.size() + header.biSizeImage);
        std::memcpy(dib.data(), &header, sizeof header);
        if (!table.empty()) std::memcpy(dib.data() + sizeof header, table.data(), table.size());
        std::memcpy(dib.data() + sizeof header + table.size(), body, header.biSizeImage);
        frames->push_back(std::move(dib));
    }
};

}  // namespace avi_clip

size_t winReadAviClip(const void* data, size_t size, std::vector<std::vector<BYTE>>& frames, DWORD& microseconds) {
    frames.clear();
    const BYTE* bytes = static_cast<const BYTE*>(data);
    if (!data || size < 12 || !avi_clip::is(bytes, "RIFF") || !avi_clip::is(bytes + 8, "AVI ")) return 0;
    // Whichever ends first counts, the buffer or the length the RIFF header claims, so a false
    // length can't lead past the data.
    const size_t end = std::min<size_t>(size, 8 + size_t(avi_clip::le32(bytes + 4)));
    avi_clip::Reader reader{bytes, size, {}, {}, 100000, &frames};
    if (!reader.walk(12, end, 0)) frames.clear();
    microseconds = reader.microseconds;
    return frames.size();
}
