#pragma once
// Picture blocks: device-independent bitmaps (a 40-byte header, the colour
// table, then the rows bottom row first, each padded to 4 bytes) in
// movable, zero-initialised global memory blocks. A null block is no
// picture; whoever receives a block from these functions owns it and frees
// it with GlobalFree. Rectangles are inclusive (left, top, right, bottom).
#include <windows.h>

// The size every reduced picture fits into exactly.
constexpr int kReducedPictureWidth = 256;
constexpr int kReducedPictureHeight = 192;

// ---- fitting (picture_fit.cpp) ----
// The source scaled to fit the target with its aspect ratio kept and
// centred along the axis it does not fill; it keeps the source's top-left
// corner plus the centring offset. All zeros when either is missing; the
// source unchanged when either has a negative left or top or a right or
// bottom below 1. Enlarges as well as reduces.
RECT repFitRect(const RECT* source, const RECT* target);

// ---- colour tables (picture_colours.cpp) ----
// 2, 16 or 256 for 1, 4 or 8 bits per pixel; the low 16 bits of biClrUsed
// for other depths.
WORD repDIBColorCount(const BITMAPINFOHEADER* header);
// Four bytes per counted colour.
DWORD repDIBColorTableSize(const BITMAPINFOHEADER* header);
// An 8-bit copy of a 24-bit picture in the engine's 256 display colours
// (nearest colour with `zoom`, error diffusion without), *isNew set to 1;
// any other picture is given back itself (*isNew 0). 0 when memory runs out
// or the engine refuses.
HGLOBAL repDIBTo8Bit(HGLOBAL block, int width, int height, BOOL zoom, BOOL* isNew);

// ---- making and reducing (picture_reduce.cpp) ----
// The picture of an image buffer: reduced into 256 x 192 with `reduce`,
// else the engine's DIB of the whole buffer in its own format.
HGLOBAL repDIBFromFrameBuffer(WORD buffer, BOOL reduce);
// The buffer resampled into the limits (aspect kept, fitting exactly);
// colour buffers as they are, all others through their display table as
// 24-bit colour. 0 on failure.
HGLOBAL repReducedDIBFromFrameBuffer(WORD buffer, int maxWidth, int maxHeight);
// A new picture fitted into 256 x 192 by bilinear resampling; a byte copy
// when it fits already. 0 on failure.
HGLOBAL repReduceDIB(HGLOBAL block);

// ---- turning and mirroring (picture_turn.cpp) ----
// A new picture turned by 900 (clockwise on the screen), 1800 or 2700
// tenths of a degree (-900, -1800, -2700 count as 2700, 1800, 900); 0 for
// no block, 0 or 3600, and other angles. The source stays as it is.
// Raises error 2514 when the picture cannot be read or no memory is left.
HGLOBAL repRotateDIB(HGLOBAL block, int angle);
// A new picture mirrored left to right (`horizontal`) or top to bottom.
// Raises error 2515 when the picture cannot be read or no memory is left.
HGLOBAL repMirrorDIB(HGLOBAL block, BOOL horizontal);

// ---- drawing (picture_draw.cpp) ----
// Draws the part `shown` of the picture into `destination` (logical units
// of the device context): a shown rectangle wider or taller than the
// destination cuts the picture, else the whole picture is fitted and
// centred. The rectangle drawn goes back into `destination`. 1 when drawn
// (also after a failure the user was shown), 0 when nothing was.
BOOL repDrawDIB(HGLOBAL block, HDC dc, RECT* destination, BOOL zoom, const RECT* shown);
// Selects the hatch brush (forward-diagonal unless asked otherwise) of
// empty picture areas in the monitor's colours (light grey on white by
// default) with the brush origin at (0, 0) and the hatch background set;
// *previousBackground receives the background colour it replaced. The
// brush selected before; the caller selects it back and deletes the hatch
// brush.
HBRUSH repSelectPlaceholderBrush(HDC dc, COLORREF* previousBackground, int hatchStyle = HS_FDIAGONAL);
// The placeholder of an empty picture area (frames, diagrams, graphs,
// tables): the bounds shrunk by 6 filled white and hatched in
// `hatchStyle`, the module's 64 x 64 icon `icon` in the centre.
void repDrawPlaceholder(HDC dc, const RECT& bounds, int hatchStyle, UINT icon);

// ---- the image file toolbox (file_toolbox.cpp) ----
// Binds "zylfile.dll" of the program's folder on first use; 1 when bound.
BOOL repBindFileToolbox();
// Unloads the toolbox when it is loaded; 1.
BOOL repFreeFileToolbox();
// The toolbox's compression of a picture (the picture stays the caller's)
// and its expansion into a new picture; 0 when the toolbox is missing.
HGLOBAL repCompressFromDIB(HGLOBAL block, BOOL flag, int options);
HGLOBAL repDecompressToDIB(HGLOBAL data);
