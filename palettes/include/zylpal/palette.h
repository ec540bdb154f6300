#pragma once
// The palette manager: the system's logical palettes, one of them current,
// and the tables the engine and the viewports draw with on displays of 256
// colours or fewer: RGB lookup tables of the palettes (768 bytes, greys
// then the colour cube then black up to entry 235), grey maps (256 bytes,
// an 8-bit grey value to one of n levels), the dither table of colour
// images and the tables of palette images. On a true-colour display most of
// it reduces to identity tables.
//
// Palette types: 1 the current palette, 2 FULL (128 greys, cube 5 × 5 × 4),
// 4 TILE (32 greys, cube 6 × 6 × 5), 5 the start-up palette, 6 LIVE (245
// greys), 7 the copy of the system palette taken at start.
//
// Tables and entry arrays returned as "new" belong to the caller, who frees
// them with free(); palette objects returned by the palCreatePalette
// functions are deleted with delete, handles with DeleteObject.
//
// The functions declared outside the extern "C" block keep C++ linkage:
// their exported names carry their argument types.
#include <windows.h>

class CPalette;
class CPalMsgHandler;
class CWnd;
struct tagMDIIMG;

enum : DWORD {
    PAL_TYPE_CURRENT = 1,
    PAL_TYPE_FULL = 2,
    PAL_TYPE_TILE = 4,
    PAL_TYPE_STARTUP = 5,
    PAL_TYPE_LIVE = 6,
    PAL_TYPE_SYSTEM = 7,
};

// Palette properties (palGetProperty).
enum : int {
    PAL_PROP_GREYS = 1,
    PAL_PROP_RED_LEVELS = 2,
    PAL_PROP_GREEN_LEVELS = 3,
    PAL_PROP_BLUE_LEVELS = 4,
    PAL_PROP_CUBE_ENTRIES = 5,
};

// The buffer number that stands for none.
inline constexpr WORD PAL_NO_BUFFER = 0xFFFF;

// ---- set-up, objects and realisation (C++ names) ------------------------
// Builds the system palette copy, LIVE, TILE and FULL (current), the grey
// maps and the animation buffers, and checks the display; TRUE when TILE
// and FULL exist.
BOOL palInitPalette();
void palExitPalette();
// TRUE on a true-colour display (the screen's NUMCOLORS is -1); kept.
BOOL palCheckDisplayBitsPerPixel();
CPalette* palCreatePaletteFULL();
CPalette* palCreatePaletteTILE();
CPalette* palCreatePaletteLIVE();
// The start-up palette from a DIB's colour table (4 or 8 bits); it becomes
// type 5 and current. The library keeps it; null on failure.
CPalette* palCreateStartupPalette(const BITMAPINFO* info);
void palDestroyStartupPalette();
void palRealizePalette(CWnd* window, DWORD type);
void palRealizePaletteEx(CWnd* window, DWORD type, BOOL background);
// Rebuilds the viewport record's palette block from its image's table.
void palCreatePaletteOfImg(CPalMsgHandler* ignored, tagMDIIMG* record);
// Sends a message to the descendants of `parent` (children only unless
// `deep`; with `permanentOnly` only windows with a framework object), and
// makes sure the image manager's visible page and the engine's navigator
// window receive it too.
void palSendMessageToDescendants(HWND parent, UINT message, WPARAM wParam, LPARAM lParam, BOOL deep,
                                 BOOL permanentOnly, int ignored);

extern "C" {

HPALETTE palCreatePaletteHandleFULL(void);
HPALETTE palCreatePaletteHandleTILE(void);
HPALETTE palCreatePaletteHandleLIVE(void);
PALETTEENTRY* palCreatePalEntryFULL(void);
PALETTEENTRY* palCreatePalEntryTILE(void);
PALETTEENTRY* palCreatePalEntryLIVE(void);
BYTE* palCreateLutFULL(void);
BYTE* palCreateLutTILE(void);
BYTE* palCreateLutLIVE(void);
// A palette of a DIB's colour table (4 or 8 bits per pixel): the colours
// used, or 16 and 256 when that count is 0, never more than the bit depth
// holds. 0 for other depths.
HPALETTE palCreatePaletteFromDIB(const BITMAPINFO* info);

CPalette* palGetPalette(DWORD type);
HPALETTE palGetPaletteHandle(DWORD type);
DWORD palGetActivPaletteType(void);
int palGetProperty(DWORD type, int property);
// One of the library's grey maps (not to be freed): kind 2 → 128 levels,
// 4 → 32, 8 → 256, 16 → 8, 32 → 24, 1 → by the current palette.
BYTE* palGetGrayMapType(int kind, int flag);
BYTE* palGetGrayMapFB(WORD buffer, BOOL flag);
BYTE* palGetImageLut(WORD buffer);
BYTE* palCreateDitherLUT(void);
int palGetLiveMode(void);

int palActivateImagePalette(tagMDIIMG* record);
int palMergeImageLut(const BYTE* rgb, int entries);
BOOL palSetAnimateLut(BOOL on);
BOOL palSetAnimateLutEx(BOOL on, int size);
int palAnimateLut(int ignored, int entries, const BYTE* rgb);
int palSetLiveMode(int mode);
int palGetNumColorChanged(void);
int palSetNumColorChanged(int count);
int palResetNumColorChanged(int count);

}  // extern "C"
