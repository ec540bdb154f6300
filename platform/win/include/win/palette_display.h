#pragma once
// The screen as a palette device. Linux displays are true colour, and so is
// the screen by default; switched to a palette device it answers as a
// 256-colour display with a hardware palette (8 bits per pixel, NUMCOLORS
// 20, SIZEPALETTE 256, RC_PALETTE), so that code written for such displays
// can be run and tested:
//
// - The hardware palette holds the 20 static colours at 0 to 9 and 246 to
//   255; entries 10 to 245 are free for logical palettes.
// - Realising a palette selected in the foreground gives its entries the
//   free entries in order (an entry equal to a static colour and without
//   PC_NOCOLLAPSE shares that colour); it becomes the foreground palette.
//   Realising in the background keeps the foreground palette's entries and
//   gives the palette's other colours the free entries left over.
// - RealizePalette answers the number of hardware entries it changed; when
//   it changed any, every top-level window is sent WM_PALETTECHANGED with
//   the window of the device context (or null) in wParam.
// - GetSystemPaletteEntries reads the hardware palette.
//
// Drawing itself is not reduced to the palette's colours.
#include "win/types.h"

// Switches the screen to a palette device (TRUE) or true colour (FALSE);
// the previous state. Switching resets the hardware palette.
BOOL winSetPaletteDisplay(BOOL on);
BOOL winIsPaletteDisplay(void);
