#pragma once
// What the bridge's files share: the display range of two-byte buffers and
// row buffers that report running out of memory.
#include <imgkit/imgkit.h>
#include <windows.h>

#include <memory>

namespace bridge {

// The flag of the kit's colour resolution that maps onto a palette of the
// caller's.
constexpr DWORD kUserPalette = 0x10;

// The buffer's display map, or (0, 65535) when its high value does not lie
// above its low one (or the buffer has none).
struct DisplayRange {
    WORD low;
    WORD high;
};
DisplayRange displayRange(WORD buffer);

// A buffer reference's image and area.
struct Area {
    WORD plain;      // the buffer number
    int kind;
    int pixelSize;
    WORD imageWidth;
    POINT position;  // of the area's top left pixel
    SIZE size;       // of the area
};
// False for a buffer without an image or of another pixel size than 1 to
// 3, or an area that lies outside the image.
bool areaOf(WORD reference, Area& area);

// The reference's area as a new bitmap (the record must hold none), in the
// form its kind and pixel size call for; false for a buffer of another
// pixel size or without an image, or an area outside it.
bool bitmapOfArea(WORD reference, KITBITMAP* bitmap);

// A zero-filled block of `bytes`, or null after the out-of-memory message.
std::unique_ptr<BYTE[]> rowBuffer(size_t bytes);

// Where a row of two-byte pixels lies in a row buffer of width × 8 + 32
// bytes: behind the width + 4 bytes of the other row, aligned.
inline WORD* wideRowBehind(BYTE* row, int width) {
    return reinterpret_cast<WORD*>(row + ((size_t(width) + 4 + 7) & ~size_t(7)));
}

}  // namespace bridge
