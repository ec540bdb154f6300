#pragma once
// The strip at the top of a page that shows the items of the operand roles
// Src, Dest, Src 2 and Mask as badges with their labels, and the action
// icons along the bottom of a page. Both are drop targets for the items of
// the manager's lists.
#include <windows.h>

#include <string>

namespace zylgal {

class GalleryPage;

// The operand window of a page (control id 1766), hidden until shown.
HWND createOperandWindow(GalleryPage* page, HWND parent);
// Height it wants: the label font's line and room for the badges.
int operandWindowHeight();
// The slot at a client x (0 Src, 1 Dest, 2 Src 2, 3 Mask), -1 none.
int operandSlotAt(HWND window, int x);
// Its slots' x positions for the window's width.
void operandSlotPositions(HWND window, int xs[4]);
// The tool tip at a client x: in constant mode, between the Src 2 and the
// Mask slot, "Constant: " and the constant of image buffers in its display
// base; empty elsewhere and without constant mode.
std::string operandTipText(HWND window, int x);

// The action icons of a page's icon mask (ids 1000 to 1003; drag ids 1,
// 128, 2 and 512); their number.
int createActionIcons(GalleryPage* page, HWND parent, DWORD mask, HWND icons[4]);
// Spreads them along the bottom of the rectangle: icon k at
// x = g + k (g + 36), y = bottom - 52, 36 x 51.
void layoutActionIcons(HWND icons[4], const RECT& area);
// The drag id of an action icon.
DWORD actionIconDragId(WORD id);

}  // namespace zylgal
