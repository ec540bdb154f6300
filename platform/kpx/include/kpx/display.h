#pragma once
// KPX display: rendering images into display bitmaps and DIBs, the display
// lookup table, and what the viewport windows tell the engine.
//
// How pixels are shown. A display pixel shows one image pixel: at a scale
// that makes an image w pixels wide W display pixels wide, display column X
// shows image column ⌊(2X + 1) × w / 2W⌋ (the pixel under the display
// pixel's centre), and rows alike. One-byte images (mono, binary, palette)
// are shown through their lookup table, two-byte images through their
// display map and table, four-byte FFT images through a map of their
// smallest to their largest value and their table, RGB images as their
// colours, HSI images converted to RGB (current model). While the display
// lookup table is active it takes the place of every image's table; while
// a 16-bit table is installed (dspSetMapLut16) it takes the place of every
// two-byte image's display map; while automatic contrast is on, two-byte
// images are shown with a map of their smallest to their largest value.
#include "kpx/types.h"
#include "kpx/viewport_record.h"

extern "C" {

// Renders the current frame of the record's buffer into its display
// bitmap, selected into the record's memory DC. A viewport record
// (KPX_RECORD_VIEWPORT) is rendered at its scales: the image size in bitmap
// pixels becomes trunc(width × scaleX + 0.5) × trunc(height × scaleY + 0.5)
// (at least 1 × 1), and a display bitmap of that size is made anew when the
// record has none or one of another size (the old one is deleted). A
// picture record (KPX_RECORD_PICTURE, or scales of 0 or less) has the whole
// image fitted to the bitmap it holds. FALSE for a null record, a buffer
// without an image, a record without a memory DC, a picture record without
// a bitmap, or a bitmap that cannot be made (more than 2^28 pixels, or no
// memory). `flags` is accepted for the callers' sake.
BOOL kpxUpdateDDB(tagMDIIMG* record, int flags);

// Brings every view of the buffer up to date at once (rendered and
// painted). FALSE when the buffer holds no image.
BOOL bmpToDisplay(WORD buffer);

// Converts a packed DIB of 24 or 32 bits per pixel into an 8-bit packed DIB
// of the destination header's size (rows of the colour table's size after
// the header; the caller sizes the block), resampled as the display does.
// The destination's colour table becomes the engine's 256 display colours:
// entry r × 36 + g × 6 + b (r, g, b 0 to 5) is (51r, 51g, 51b), entries 216
// to 255 the greys round(k × 255 / 41), k = 1 to 40. SnglZoom takes each
// pixel's nearest colour (least squared distance, the lower entry on a
// tie); SnglDither spreads each pixel's error to its neighbours (Floyd and
// Steinberg, rows left to right). FALSE for a source of another depth or a
// destination that is not an uncompressed 8-bit DIB.
BOOL SnglZoom(const BITMAPINFOHEADER* source, BITMAPINFOHEADER* destination);
BOOL SnglDither(const BITMAPINFOHEADER* source, BITMAPINFOHEADER* destination);

// The display lookup table: 256 colours that take the place of every
// image's table while active. Switching it on starts it as the table of the
// focused view's image (the grey ramp without one).
BOOL dspIsDisplayLUTActive(void);
// Mode bit 0 switches the table on or off, bit 1 brings the views up to
// date at once. The previous mode (bit 0: it was active; bit 1 set).
int dspActivateDisplayLUT(int mode);
// Reads `count` entries from `start` as R, G, B triples; the number read
// (0 for a range outside 0 to 255 or a null pointer).
int dspGetDisplayLUT(int start, int count, BYTE* rgb);
// Lookup-table animation: the display table on (TRUE) or off; the previous
// state. The Ex form also sets the number of entries animated (1 to 256).
BOOL dspSetAnimateLUT(BOOL on);
BOOL dspSetAnimateLUTEx(BOOL on, int entries);
// Writes `count` entries from `start` (R, G, B triples) into the display
// table and shows them in every view of an image shown through a table.
// FALSE for a range outside 0 to 255 or a null pointer.
BOOL dspAnimateLUT(int start, int count, const BYTE* rgb);
// How many table entries the display animates (256: every entry).
int dspGetAnimatedLUTEntryCount(void);

// Automatic contrast of two-byte images; the previous state.
BOOL dspGetAutoContrast(void);
BOOL dspSetAutoContrast(BOOL on);

// Update modes: bit 2 (KPX_UPDATE_IDLE, on at start) lets dspUpdateIdle
// bring invalidated views up to date. Sets the bits of `mode` on or off;
// the previous state of those bits (1 when any was on).
enum : int { KPX_UPDATE_IDLE = 2 };
int dspSetUpdateMode(int mode, BOOL on);
// Brings every invalidated view up to date (while KPX_UPDATE_IDLE is on).
BOOL dspUpdateIdle(void);

// The image buffer of the focused view (0xFFFF without one).
WORD dspGet(void);

// What the viewport library tells the engine:
//   3 (0, 0): its viewport window exists: the engine's views become its
//     viewports (the engine's own monitor window closes).
//   4 (rows, first + 1): the image manager's visible range (nothing to do).
//   5 (0, KPXPAINTRECORD*): a viewport paints; in phase 3 the engine draws
//     the overlays and the mouse tools' figures of the view on the record's
//     DC, clipped to the image area.
//   6 (3, KPXVIEWPOSITION*): where a viewport lies on the screen (the
//     engine asks the window itself; 0 without a record).
//   7 (view, x | y << 16): the view's scroll point in image pixels.
// The result is 1 when the code was understood, else 0.
LRESULT dspNotifyMVP(UINT code, WPARAM first, LPARAM second);

}  // extern "C"
