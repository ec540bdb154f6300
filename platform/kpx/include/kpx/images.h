#pragma once
// KPX engine images: handles on pixels that the engine's per-pixel services
// work on (the calculator, kpx/programmes.h; the work images and their
// morphology, kpx/morphology.h; the channel runner below).
//
// A handle is either bound to an image buffer (bmp_GetNewImgBuff,
// wi_CreateFromBMP): it names the buffer's current frame at binding time and
// the area of the reference (a region in the high byte), and sees the
// buffer's own pixels; or it holds pixels of its own (ibtool_Alloc,
// wi_Duplicate). A bound handle stops working (its calls fail) when its
// buffer is freed or re-created with another size or pixel size. A handle
// shows either whole pixels or one colour channel (ib_MultiByteFunc).
//
// Each handle carries a descriptor: the X and Y scale of the image (the
// buffer's "ScaleX" and "ScaleY" properties, 1.0 when missing) and the range
// of its values (0 to 255 for one byte; for two bytes the display map of the
// buffer, 0 to 65535 when it has none; the whole range for four bytes).
// A destination handle may carry a region mask: another handle whose pixels
// (at the same position in its area) say where the destination may be
// written (not 0: written; beyond its area: not written).
#include "kpx/types.h"

extern "C" {

typedef struct KPXIMAGE__* HKPXIMG;
typedef struct KPXREGION__* HKPXROI;
typedef struct KPXTOOL__* HKPXTOOL;

enum : WORD {
    KPX_ROLE_SOURCE = 1,
    KPX_ROLE_DESTINATION = 2,
    KPX_ROLE_MASK = 4,
};

// One entry of a binding table.
typedef struct tagKPXIMGBIND {
    WORD buffer;    // buffer reference (region selector in the high byte); 0xFFFF none
    WORD role;      // KPX_ROLE_*
    HKPXIMG image;  // out: the handle, null for none
} KPXIMGBIND;

// Binds the buffers of a table of 1 to 16 entries. A source or mask must
// hold an image. A destination that holds none is made a zero-filled image
// of the first bound source's area size and kind (with its table and map).
// Every destination gets the table's first mask as its region mask. FALSE
// (every handle null, nothing bound) when an entry fails or a role is not
// one of the three.
BOOL bmp_GetNewImgBuff(KPXIMGBIND* table, int count);
// Releases the handles of a table and sets them to null.
BOOL bmp_GetOldImgBuff(KPXIMGBIND* table, int count);

// Bytes of each value of the handle (one colour channel: 1; a whole colour
// pixel: 3 or 4), its area's width and height to the outputs (either may be
// null). 0 for a handle that is not live or no longer works.
int ib_GetDimension(HKPXIMG image, int* width, int* height);
// TRUE when each handle given (either may be null) works and shows
// `channels` channels (a whole colour pixel: 3; anything else: 1).
BOOL ib_CheckChannels(HKPXIMG first, HKPXIMG second, int channels);
// Copies the source's values into the destination's area, as many columns
// and rows as both have, where the destination's region mask lets through.
// Both need the same bytes per value and channel count.
BOOL ib_Copy(HKPXIMG source, HKPXIMG destination);

// A channel function: called with a source and a destination of one channel
// each, the channel number (0 blue, 1 green, 2 red; 0 for a grey image), the
// caller's scale factor, the largest value of the channel (255, 65535 or
// 4294967295) and the caller's data. Returns 0 for failure.
typedef int (*KPXCHANNELPROC)(HKPXIMG source, HKPXIMG destination, int channel, int scale, DWORD largest,
                              LPVOID user);
// Runs `proc` on the channels of the source and destination: for colour
// images (both must be colour) once per channel with handles on that channel
// (channel -1), or for channel 0 to 2 on that one alone; for one-channel
// images once with the handles themselves. The destination's region mask
// goes with it. The last result; 0 at the first call that returns 0 (the
// remaining channels are not run) or when the images do not match.
int ib_MultiByteFunc(HKPXIMG source, HKPXIMG destination, int channel, int scale, KPXCHANNELPROC proc,
                     LPVOID user);

// Regions: a rectangle (left, top, width, height, in the coordinates of a
// handle's area) with an optional mask handle (not owned).
HKPXROI roi_Alloc(int left, int top, int width, int height, HKPXIMG mask);
BOOL roi_Get(HKPXROI region, RECT* rect);  // left, top, right, bottom (inclusive)
BOOL roi_SetPos(HKPXROI region, int left, int top);
BOOL roi_SetSize(HKPXROI region, int width, int height);  // both at least 1
BOOL roi_FreeReset(HKPXROI region);
// The region mask of a handle (null when it has none). FALSE for a handle
// that is not live.
BOOL roi_GetMask(HKPXIMG image, HKPXIMG* mask);
// Restricts a handle to the part of its bound area inside the region (whose
// mask, if any, becomes its region mask); a null region gives it its whole
// bound area back. FALSE when nothing of the area would remain.
BOOL ib_SetRegion(HKPXIMG image, HKPXROI region);

// Tools: a source, a destination and a mask handle (any may be null; not
// owned) in slots 0, 1 and 2, and up to 13 work images of their own in
// slots 3 to 15.
HKPXTOOL ibtool_Init_C(HKPXIMG source, HKPXIMG destination, HKPXIMG mask);
// Allocates `count` zero-filled work images with values of `bytes` (1, 2 or
// 4) bytes, of the destination's area size (the source's without a
// destination), into the slots from `slot` on (replacing what they held).
BOOL ibtool_Alloc(HKPXTOOL tool, int slot, int count, int bytes);
// The handle in a slot (null when empty or out of range).
HKPXIMG ibtool_Get(HKPXTOOL tool, int slot);
// Frees the tool and its work images.
BOOL ibtool_Exit(HKPXTOOL tool);

}  // extern "C"
