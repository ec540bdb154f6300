#pragma once
// Images on the clipboard. A copy keeps the image as it is at that moment
// and announces it in the DIB format for delayed rendering: the window that
// owns the clipboard answers WM_RENDERFORMAT with OnRenderImageFormat, and
// the window system makes the bitmap format and, for other programs of the
// desktop, image/png and image/bmp from the DIB. A paste takes the
// clipboard's DIB, whoever put it there, into an image buffer.
#include <kpx/types.h>

extern "C" {

// Copies the image of `buffer` (its current frame, as bmpToDIB gives it)
// and puts the clipboard in the hands of `owner`, announcing CF_DIB. FALSE
// when the buffer holds no image or the clipboard cannot be opened.
BOOL imgCopyToClipboard(HWND owner, WORD buffer);
// Puts the image copied last on the open clipboard in `format` (CF_DIB);
// FALSE for another format or when nothing was copied.
BOOL OnRenderImageFormat(UINT format);

// TRUE when the clipboard holds an image that a paste takes.
BOOL imgIsClipboardImage(void);
// Makes the clipboard's image the image of `buffer`, or of the first free
// buffer when `buffer` is 0xFFFF; the buffer is titled "Clipboard", has no
// file, counts as modified and becomes the displayed one. The buffer, or
// 0xFFFF when the clipboard holds no image, no buffer is free, or the
// buffer is write-protected (which the image manager's warning tells).
WORD imgPasteFromClipboard(WORD buffer);

}  // extern "C"
