#pragma once
// The records the engine shares with the windows that show its views.
//
// tagMDIIMG is the record of one viewport: the viewport library keeps one
// per viewport window (its address at offset 2 of the window's extra bytes),
// the engine's own view windows keep one each, and the image manager fills
// one on the stack to have a picture rendered. The fields keep the order
// the viewport library gives them; handles and addresses are pointer-sized.
// The engine reads the buffer, the device contexts, the scales, the scroll
// position and the kind, and writes the display bitmap with its sizes.
#include "kpx/types.h"

#include <win/gdi.h>
#include <win/user.h>

extern "C" {

enum : DWORD {
    KPX_RECORD_VIEWPORT = 1,  // a viewport: rendered at its scales
    KPX_RECORD_PICTURE = 2,   // a picture: the whole image fitted to the bitmap there is
};

struct tagMDIIMG {
    WORD buffer;            // the image buffer shown
    HWND window;            // the viewport window
    HWND gridView;          // its parent
    HWND frame;             // the document frame
    HWND mdiClient;         // the frame's parent
    HDC windowDC;           // the viewport window's device context
    HDC memoryDC;           // holds the display bitmap
    LONG scrollX;           // scroll position in displayed pixels
    LONG scrollY;
    LONG scrollLimitX;
    LONG scrollLimitY;
    LONG reserved42;
    LONG reserved46;
    RECT normalFrame;       // the frame's normal rectangle
    double scaleX;          // display-bitmap pixels per image pixel
    double scaleY;
    BYTE unused82[4];
    LONG imageWidth;        // the image's size in display-bitmap pixels
    LONG imageHeight;
    BYTE unused94[16];
    LONG bitmapWidth;       // the display bitmap's size
    LONG bitmapHeight;
    BYTE unused118[12];
    HBITMAP bitmap;         // the display bitmap, selected into memoryDC
    HPALETTE palette;
    LONG paletteState;
    void* paletteBlock;
    BYTE* paletteRgb;
    void* heapBlock;        // freed (free()) with the record when set
    DWORD value154;
    DWORD value158;
    BYTE* sourceLut;        // freed (free()) with the record when set
    DWORD kind;             // KPX_RECORD_VIEWPORT or KPX_RECORD_PICTURE
    DWORD value170;
};
typedef struct tagMDIIMG MDIIMG;

// What a viewport window tells the engine when it paints (dspNotifyMVP
// code 5): phase 3 before the frame reaches the screen (the engine draws
// the overlays on `dc`), 4 after.
struct KPXPAINTRECORD {
    DWORD size;     // sizeof(KPXPAINTRECORD); 68 is accepted too
    DWORD phase;
    HDC dc;
    RECT client;    // client rectangle, right and bottom inclusive
    RECT image;     // the part of it that shows the image, inclusive
    DWORD buffer;   // the view's image buffer
    DWORD view;     // the engine view
    double zoom;    // the view's zoom
    BYTE reserved[8];
};

// Where a viewport lies on the screen (dspNotifyMVP code 6).
struct KPXVIEWPOSITION {
    HWND window;
    LONG left;
    LONG top;
    DWORD view;
};

}  // extern "C"
