#pragma once
// The manager's drawing resources, held for all its windows: the number
// badges, the write-protection mark, the image type marks and stack marks
// (bitmaps drawn over a transparent colour), the image type icons of the
// buffer list, and the drawing of a bitmap with a transparent colour.
// Loaded from the library's resources at first use; released when the
// display changes and when the library ends.
#include <windows.h>

namespace zylgal {

enum DrawResource : int {
    kBadgeTarget = 0,    // number badge of a drop target (white number)
    kBadgeCurrent = 1,   // number badge of the current item
    kBadgeOther = 2,     // number badge of other items and operands
    kProtectionMark = 3,
    kTypeDefault = 4,
    kTypePalette = 5,    // palette images with 1, 2 or 4 channels
    kTypeThreeChannels = 6,
    kTypeFft = 7,        // FFT images with 1, 2 or 4 channels
    kTypeEmpty = 8,
    kTypeBinary = 9,     // one bit a pixel with 1, 2 or 4 channels
    kTypeTwoChannels = 10,
    kFirstTypeIcon = 11,  // 11 to 17: icons of the buffer list
    kStackMark = 18,      // a stack whose stack property 3 is 0
    kStackMark2 = 19,     // a stack whose stack property 1 is 1000
    kDrawResourceCount = 20
};

// The transparent colours of the bitmaps.
constexpr COLORREF kTransparentColour = RGB(0, 0, 255);
constexpr COLORREF kStackMark2Transparent = RGB(0, 191, 191);

// The bitmap (or, for 11 to 17, the icon) of an index; null for a missing
// resource or an index out of range.
HGDIOBJ drawResource(int index);
// The index of the image type mark of a buffer.
int typeBitmapIndex(WORD buffer);
// The buffer list's icon of an image type (0 empty, 256 to 2048); the
// system's question mark for a type the engine does not have.
HICON imageTypeIcon(int type);
// The role column's two-colour checkerboard (one bit a pixel: it paints in
// the text and background colours of the context).
HBITMAP checkerBitmap();
// Deletes what was loaded; the next use loads again.
void releaseDrawResources();

// Draws `bitmap` at (x, y), leaving the pixels of `transparent` unchanged:
// a mask made from the transparent colour, the transparent pixels of a
// working copy cleared, the mask laid on with SRCAND and the copy with
// SRCPAINT. A null bitmap draws nothing.
void drawTransparentBitmap(HDC dc, int x, int y, HBITMAP bitmap, COLORREF transparent);
// Draws resource `index` at (x, y) with its transparent colour.
void drawResourceBitmap(HDC dc, int x, int y, int index);

}  // namespace zylgal
