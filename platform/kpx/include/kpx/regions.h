#pragma once
// KPX region registers and the mask.
//
// A region register holds a rectangle (left, top, right, bottom, inclusive)
// in image coordinates; it is selected by the high byte of a buffer
// reference (selector value register << 8). Registers 1 to 15 always exist
// (the base library keeps the user's region in register 1; 0x0C and 0x0D are
// free for callers' use); registers 16 to 255 are handed out by imroiAlloc
// and given back by imroiFree. A register starts as "the whole image": its
// rectangle is (0, 0, 65535, 65535), which every image cuts to its own size.
// A reference with high byte 0 names the whole image.
//
// The mask is one buffer (or none) whose non-zero pixels (or, with mask
// table 1, zero pixels) mark where operations that honour the mask may
// write; it can be switched off without being forgotten.
#include "kpx/types.h"

extern "C" {

// Hands out a register set to the whole image and returns its selector
// (register << 8), or 0 when all are taken. `image` and `flags` are accepted
// for the callers' sake.
WORD imroiAlloc(WORD image, int flags);
// Gives back a register handed out by imroiAlloc (the high byte of
// `region`). FALSE for another value.
BOOL imroiFree(WORD region);

// The rectangle of a reference: with a register selector and an image, the
// register's rectangle cut to the image (FALSE when nothing is left); with
// a register selector and no image, the register's own rectangle; with
// high byte 0, the whole image. FALSE for a register not handed out, or a
// plain reference that holds no image.
BOOL bmpGetROI(WORD reference, RECT* rect);
// Sets the register of the reference's high byte (the low byte does not
// matter). The rectangle must have left ≤ right and top ≤ bottom, within 0
// to 65535. FALSE for high byte 0 or a register not handed out.
BOOL bmpSetROI(WORD reference, const RECT* rect);
// Top-left corner and size (right - left + 1, bottom - top + 1) of the
// reference's rectangle as bmpGetROI gives it.
BOOL bmpGetROIPos(WORD reference, POINT* position);
BOOL bmpGetROISize(WORD reference, SIZE* size);
// Moves the register keeping its size (its far side cut at 65535), or sizes
// it keeping its corner (width and height at least 1).
BOOL bmpSetROIPos(WORD reference, int left, int top);
BOOL bmpSetROISize(WORD reference, int width, int height);

// The mask buffer (0xFFFF none), with bit 12 (0x1000) set while the mask is
// switched off; its mask table goes to `table` when not null.
WORD bmpGetMask(DWORD* table);
// Sets the mask buffer (0xFFFF none), its mask table (0: non-zero mask
// pixels let through, 1: zero pixels let through) and whether it is on.
BOOL bmpSetMask(WORD mask, DWORD table, BOOL enable);
// Sets the mask table alone; the previous one.
int bmpSetMaskLUT(int table);
// A binary image (255 where the mask lets through, 0 elsewhere) of the
// mask buffer's size while a mask is set and on, else 0xFFFF. Release it
// with bmpReleaseBinaryMask.
WORD bmpGetBinaryMask(void);
BOOL bmpReleaseBinaryMask(WORD mask);

}  // extern "C"
