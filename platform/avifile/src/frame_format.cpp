// Frame formats as callers hand them over: a header and its colour table.
#include "video_codec.h"

#include <cstring>

namespace avifile {

// Turns a caller's raw format block into a FrameFormat and back into bytes. readFrameFormat takes
// uncompressed formats, checks the sizes before it copies, and fills in the fields a caller may
// leave at 0; formatBytes then packs header and table into one block. A false result can leave
// format partly filled.
bool readFrameFormat(const void* block, size_t size, FrameFormat& format) {
    if (!block || size < sizeof(BITMAPINFOHEADER)) return false;
    std::memcpy(&format.header, block, sizeof(BITMAPINFOHEADER));
    const BITMAPINFOHEADER& h = format.header;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > size) return false;
    if (h.biWidth <= 0 || h.biHeight <= 0 || h.biWidth > 32767 || h.biHeight > 32767) return false;
    if (h.biCompression != BI_RGB) return false;
    if (h.biBitCount != 1 && h.biBitCount != 4 && h.biBitCount != 8 && h.biBitCount != 16 && h.biBitCount != 24)
        return false;
    format.colours.clear();
    if (h.biBitCount <= 8) {
        // A table of 0 entries means the full table of the depth.
        const size_t full = size_t(1) << h.biBitCount;
        // With 8 bits and biClrUsed 0, count is 256, so behind a 40-byte header the block must
        // hold 1024 more bytes.
        const size_t count = h.biClrUsed == 0 ? full : h.biClrUsed;
        if (count > full || h.biSize + count * sizeof(RGBQUAD) > size) return false;
        format.colours.resize(count);
        std::memcpy(format.colours.data(), static_cast<const BYTE*>(block) + h.biSize, count * sizeof(RGBQUAD));
        format.header.biClrUsed = DWORD(count);
    } else {
        format.header.biClrUsed = 0;
    }
    // formatBytes puts the table right behind a 40-byte header, so the size of a longer header
    // must not be kept.
    format.header.biSize = sizeof(BITMAPINFOHEADER);
    format.header.biSizeImage = DWORD(format.imageBytes());
    return true;
}

FormatBytes formatBytes(const BITMAPINFOHEADER& header, const std::vector<RGBQUAD>& colours) {
    FormatBytes bytes(sizeof(BITMAPINFOHEADER) + colours.size() * sizeof(RGBQUAD));
    std::memcpy(bytes.data(), &header, sizeof(BITMAPINFOHEADER));
    if (!colours.empty())
        std::memcpy(bytes.data() + sizeof(BITMAPINFOHEADER), colours.data(), colours.size() * sizeof(RGBQUAD));
    return bytes;
}

}  // namespace avifile
