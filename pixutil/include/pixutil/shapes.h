#pragma once
// Shapes: region templates made of the particles of one image buffer's
// detection (the shape buffer), applied to other images as masks, copies,
// crops and fills with a soft border; and the "Add Particles" dialog that
// draws particles onto an image.
//
// Buffer arguments are engine buffer numbers in their low byte (255 none);
// where said, bits 8 to 15 select the buffer's region of interest.
#include <afx/object.h>
#include <windows.h>

// The transition zone at the edge of a copied or filled shape (laid out as
// the engine's border record, which interprets it).
struct tagBMPX_BORDER {
    DWORD width;    // pixels, 0 to 1000; 0: no border
    DWORD profile;  // bits 0-4: BMPX_BORDER_*; bit 31 BMPX_BORDER_REVERSE
    double third;   // kept and stored, not edited
};
#define BMPX_BORDER_LINEAR 1u
#define BMPX_BORDER_SINE 2u
#define BMPX_BORDER_COSINE 4u
#define BMPX_BORDER_EXPONENTIAL 8u
#define BMPX_BORDER_REVERSE 0x80000000u

// A preview the border dialog calls after each change: function(first,
// second, 1, user); of the colour selection's preview form, so that a
// colour dialog's own preview serves.
typedef void(CALLBACK* BMPXPREVIEWPROC)(COLORREF first, int second, int reason, LPARAM user);
struct tagBMPX_PREVIEWCALL {
    BMPXPREVIEWPROC function;
    DWORD first;
    DWORD second;
    LPARAM user;
};

// The handle of a shape: its buffer and the settings it is applied with.
class CBmpxShape {
public:
    static constexpr WORD kNoShape = 0xFFFF;
    static constexpr LONG kNoTranslation = 0x7FFFFFFF;
    static constexpr DWORD kNoColour = 0xFFFFFFFF;
    static constexpr DWORD kColourDialogs = 1;  // flag: pick the colours in a dialog

    CBmpxShape();
    virtual ~CBmpxShape() = default;
    CBmpxShape(const CBmpxShape&) = delete;
    CBmpxShape& operator=(const CBmpxShape&) = delete;

    WORD m_shapeBuffer;
    DWORD m_flags;
    tagBMPX_BORDER m_border;
    LONG m_translationX;
    LONG m_translationY;
    DWORD m_shapeColour;
    DWORD m_backgroundColour;
};
typedef CBmpxShape* HBMPXSHAPE;

extern "C" {

// ---- the handle family (0, or -1 where said, for a null handle) ---------

// A new handle without a shape; null when memory runs out (reported).
HBMPXSHAPE bmpxAllocShapeHandle(void);
// Deletes the handle (the shape buffer's detection stays). 1.
int bmpxFreeShapeHandle(HBMPXSHAPE shape);
// 1 when the shape buffer is set and holds an image.
int bmpxShapeExists(HBMPXSHAPE shape);
// Makes `buffer` the shape buffer; a buffer without particles gets an empty
// detection in place of the one it had. 1.
int bmpxInitShape(HBMPXSHAPE shape, DWORD buffer);
// Lets the user draw the shape's particles on `buffer` in the "Add Shape"
// dialog; the dialog's result (1 OK, 2 Cancel).
int bmpxSelectShape(HBMPXSHAPE shape, DWORD buffer, DWORD reserved1, DWORD reserved2);
// Drops the shape buffer's detection and forgets the buffer. 0 always.
int bmpxDeleteShape(HBMPXSHAPE shape);
// The destination's particles become the complement of the shape (the
// shape buffer's image is copied into another destination first).
// Non-zero on success.
int bmpxInvertShape(HBMPXSHAPE shape, DWORD destination);
// Whether the colours are picked in a dialog; -1 for a null handle. The
// setter returns the previous setting.
int bmpxGetEnableShapeColorDlg(HBMPXSHAPE shape);
int bmpxSetEnableShapeColorDlg(HBMPXSHAPE shape, BOOL enable);
// Null: the reset values (1). Otherwise the record when the engine accepts
// it (1), else the engine's answer with the old record kept.
int bmpxSetShapeBorder(HBMPXSHAPE shape, const tagBMPX_BORDER* border);
// Copies the border out (nothing for a null pointer). 1.
int bmpxGetShapeBorder(HBMPXSHAPE shape, tagBMPX_BORDER* border);
// The border dialog on the handle's border.
int bmpxEditShapeBorder(HBMPXSHAPE shape, HWND reference, BOOL save);
int bmpxLoadShapeBorder(HBMPXSHAPE shape);
int bmpxSaveShapeBorder(HBMPXSHAPE shape);
int bmpxGetShapeTranslation(HBMPXSHAPE shape, int* x, int* y);
int bmpxSetShapeTranslation(HBMPXSHAPE shape, int x, int y);
int bmpxGetShapeColors(HBMPXSHAPE shape, DWORD* shapeColour, DWORD* backgroundColour);
int bmpxSetShapeColors(HBMPXSHAPE shape, DWORD shapeColour, DWORD backgroundColour);
// The rectangle round the shape's particles (inclusive); with a clip buffer
// other than 0xFFFF limited to that image. 1 when a shape exists (the
// rectangle written when not null), else 0 and the rectangle untouched.
int bmpxGetShapeRect(HBMPXSHAPE shape, RECT* rect, WORD clipBuffer);
// The source's pixels under the shape into the destination; with `move`
// the user drags the shape into place first, with `editBorder` the border
// dialog previews the copy. Non-zero on success.
int bmpxCopyShapePixels(HBMPXSHAPE shape, DWORD source, DWORD destination, BOOL move, BOOL editBorder);
// The shape's rectangle of the source into the destination, filled round
// the shape with the background colour (picked when colour dialogs are on).
int bmpxCropPixels(HBMPXSHAPE shape, DWORD source, DWORD destination);
// The same on a background of its own colour with the shape filled with
// the shape colour.
int bmpxCropShape(HBMPXSHAPE shape, DWORD source, DWORD destination);
// Fills the shape (mode 0) or round it (other modes) in the target, the
// rest from the source; `move` drags the shape into place first.
int bmpxFillShapeDlg(HBMPXSHAPE shape, DWORD target, DWORD source, int mode, BOOL move);
// The destination becomes a binary image of the source's size: 255 inside
// the shape, 0 outside (swapped with `invert`); with the source's region
// selected, the background value outside that rectangle. Non-zero on
// success.
int bmpxCreateShapeMask(HBMPXSHAPE shape, DWORD source, DWORD destination, BOOL invert);
// 1 when source and destination hold images of the same pixel size, the
// destination is not busy and the shape buffer holds particles.
int bmpxCheckParamsForCopyShapePixels(WORD shapeBuffer, DWORD source, DWORD destination);

// ---- borders ------------------------------------------------------------

// The reset values: width 0, linear, third value 0. 1.
int bmpxInitBorder(tagBMPX_BORDER* border);
// The border in the profile ("Shapes", "BorderData"). 1.
int bmpxSaveBorder(const tagBMPX_BORDER* border);
// The border from the profile, or the reset values without a whole one. 1.
int bmpxLoadBorder(tagBMPX_BORDER* border);
// The "Define Border" dialog next to `reference` on `border` (null: the
// saved border); `save` stores the result, `ask` 0 returns 1 at once. 1, or
// the dialog's other result with the border as it was.
int bmpxEditBorder(HWND reference, tagBMPX_BORDER* border, BOOL save, BOOL ask, tagBMPX_PREVIEWCALL* preview);

// ---- fills with a colour picked live ------------------------------------
// Colours are 32-bit values (the Windows width of the colour words).

// dlgFillDetectionEx without a border record and background 0xFFFFFFFF.

int dlgFillDetection(unsigned short target, unsigned short source, DWORD* colour,
                     unsigned short shapeBuffer, int mode, int dx, int dy, int ask);
// Fills the shape of `shapeBuffer` moved by (dx, dy) in the target (mode 0;
// the rest from the background colour, or the source with 0xFFFFFFFF) or
// round it (other modes; the shape from the source) with `colour`: with
// `ask`, the colour picked in the colour selection, which previews each
// colour offered and may change the border (copied back into `border`). 1,
// or the selection's other result with the target as it was.
int dlgFillDetectionEx(unsigned short target, unsigned short source, DWORD* colour,
                       unsigned short shapeBuffer, int mode, int dx, int dy, tagBMPX_BORDER* border,
                       DWORD background, BOOL ask);
// Fills the whole target with a colour picked live (title null: "Select
// Fill Color"). 1, the selection's other result with the target as it was,
// or 0 when no backup could be made.
int dlgFillImage(unsigned short target, DWORD* colour, const char* title);

// ---- adding particles ---------------------------------------------------

// The "Add Particles" dialog on `buffer`'s own detection (title null:
// "Append Particles"). 1 OK, 2 Cancel.
int bmpxAddParticlesDlg(DWORD buffer, const char* title);

}  // extern "C"
