#pragma once
// The marks the lists draw beside an item: the number badge, the image
// type mark, the stack marks and the write-protection mark.
#include <windows.h>

namespace zylgal {

class GalleryPage;

// Badges: 0 a drop target (white number), 1 the current item, 2 others.
// The number is numberIndex + 1, or "C" for -1 (the constant); `changed`
// draws it dark red while the profile's "ChangeStatus" is on.
void drawBadge(HDC dc, int x, int y, int numberIndex, int badge, bool changed);
// Fills the role column of an item's row and draws its marks.
void paintRoleColumn(HDC dc, const RECT& column, GalleryPage& page, WORD item, bool current);
// The write-protection mark at (x, y).
void drawProtectionMark(HDC dc, int x, int y);
// The stack mark of an image buffer that is a stack; false for others.
bool drawStackMark(HDC dc, int x, int y, WORD buffer);
// The change-status switch ("ChangeStatus", read at start).
bool& changeStatus();

}  // namespace zylgal
