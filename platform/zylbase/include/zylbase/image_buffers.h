#pragma once
// The base library's image buffers: the numbered buffers the workbench
// shows (1 to opGetImageCount()), their copies and deletion, the image
// manager's selection, and the operand buffers of image operations (the
// displayed image, the destination, the sources and the mask).
#include <kpx/types.h>

extern "C" {

// The number of image buffers: the user profile's "System", "ImageBuffers"
// (1 to 254, default 16).
int opGetImageCount(void);
// The buffers the display cycles through: 1 to this number (the image
// count).
int opGetCycleCount(void);

// TRUE when the buffer holds no image.
BOOL imgIsEmpty(WORD buffer);
// TRUE when the buffer may not be written: write-protected.
BOOL imgIsBusy(WORD buffer);
// TRUE when both references name one buffer (equal low bytes).
BOOL imgIsSame(WORD first, WORD second);
// Makes `destination` a copy of the whole source: every frame, table, map
// and image property (not its protection or selection). FALSE when the
// source holds no image, the destination is busy or the copy is refused.
// Copying a buffer onto itself does nothing and succeeds.
BOOL imgCopy(WORD source, WORD destination);
// Empties a buffer and drops its properties. FALSE when it is protected or
// holds nothing.
BOOL imgDelete(WORD buffer);
// Deletes the buffer's whole overlay, every plane, and repaints its views;
// the pixels stay. FALSE when the buffer holds no image.
BOOL imgDeleteOverlay(WORD buffer);
// The next buffer after `after` (wrapping from the image count to 1) that is
// not protected; 0xFFFF when every one is. `flags` is accepted for the
// callers' sake.
WORD imgGetNextUnprotected(WORD after, int flags);
// The lowest buffer that holds no image and is not protected; 0xFFFF when
// none is.
WORD imgGetFirstFree(void);

// The image manager's selection of buffers 1 to the image count.
BOOL imgGetSelection(WORD buffer);
BOOL imgSetSelection(WORD buffer, BOOL selected);
BOOL imgAreMultiSelected(void);
// The lowest, the next after `after`, and the highest selected buffer;
// 0xFFFF when there is none.
WORD imgGetFirstSelectedFB(void);
WORD imgGetNextSelectedFB(WORD after);
WORD imgGetLastSelectedFB(void);
// Drops a multiple selection: when more than one buffer is selected, none
// is afterwards; a single selected buffer stays selected. The buffers
// themselves stay. TRUE.
BOOL imgDeleteMultiSel(void);
// Records the image manager's multiple selection for the macro recorder
// (when it is on and more than one buffer is selected): the line
// "imgDeleteMultiSel();" and then "imgSetSelection(n, TRUE);" for every
// selected buffer in ascending order. With `markAsRecorded` the current
// command is marked as recorded afterwards.
void recImageMultiSelection(BOOL markAsRecorded);

// The region selector of the user's region of interest (register 1): or it
// into a buffer number to name the region of that image.
WORD imgGetUserROI(void);

// Makes a buffer the displayed image: the view that shows it, or else the
// focused view (which then shows it), gets the focus, and the image
// manager's current image and the display operand become the buffer.
// Without a view only the latter two. FALSE for a buffer outside 1 to the
// image count.
BOOL imgSetDisplay(WORD buffer);

// Operands of image operations (0xFFFF: none set).
WORD opGetDisplay(void);
BOOL opSetDisplay(WORD buffer);
WORD opGetDest(void);
BOOL opSetDest(WORD buffer);
WORD opGetSource(void);
BOOL opSetSource(WORD buffer);
WORD opGetSource2(void);
BOOL opSetSource2(WORD buffer);
// Moves the destination `steps` buffers on (1 to the image count, skipping
// protected ones); the new destination, or 0xFFFF (and no change) when it
// would pass the last buffer. Without a destination it starts at the
// displayed buffer.
WORD sysIncrDestBuffer(int steps);

// The engine's mask as operand: its buffer (0xFFFF none), whether it is
// switched on, whether it is inverted (mask table 1).
WORD opGetMask(void);
BOOL opGetMaskEnable(void);
BOOL opSetMaskEnable(BOOL enable);
BOOL opGetMaskInvert(void);

}  // extern "C"
