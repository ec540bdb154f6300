#pragma once
// The base library's image properties: numbered properties, calibration,
// units, names and the bookkeeping of image buffers. Every value is kept in
// the engine's buffer record (kpx/properties.h), so it lives and dies with
// the buffer number: imgFree drops it, bmpCreate keeps it.
//
// Numbered properties (a missing one reads as its default):
//   1  title, the image's name (text)          2  display index (word)
//   4  grey-value offset (double, 0)           5  magnification (double, 1)
//   6  X size of a pixel (double, 1)           7  Y size of a pixel (double, 1)
//   8  grey-value factor (double, 1)           9  input device (word)
//   10 decimal exponent of the X unit in metres (long; setting it makes both
//      units metres with that exponent)
//   13 name of the grey-value calibration (text)   14 series (word)
//   15 acquisition time (long, seconds since 1970) 16 description (text)
//   17 modified (word)                             18 memo (text)
//   22, 23 X and Y unit (KPXUNIT, pixels when missing; imgGetUnit)
//   25 grey-value calibration present (word)
// Reading a text property as a number gives its length (non-zero when it
// holds a text); reading a number as text gives an empty text.
#include <kpx/types.h>

// The numbers of the properties most code names.
#define IMGPROP_TITLE 1
#define IMGPROP_MODIFIED 17

extern "C" {

LONG imgGetPropLong(WORD buffer, UINT property);
LONG imgGetProp(WORD buffer, UINT property);  // the same
WORD imgGetPropWord(WORD buffer, UINT property);
double imgGetPropDouble(WORD buffer, UINT property);
// Copies the text (cut to size - 1 characters) and returns its length; 0
// for a number, a missing text or a bad buffer.
int imgGetPropStr(WORD buffer, UINT property, LPSTR text, int size);
// FALSE for an unknown number, a property of another kind, or a bad buffer.
BOOL imgSetPropLong(WORD buffer, UINT property, LONG value);
BOOL imgSetPropWord(WORD buffer, UINT property, WORD value);
BOOL imgSetPropDouble(WORD buffer, UINT property, double value);
BOOL imgSetPropStr(WORD buffer, UINT property, LPCSTR text);

// Calibration: size of a pixel in X and Y (properties 6 and 7), the
// grey-value factor and offset (8 and 4), the magnification (5).
double imgGetScaleX(WORD buffer);
double imgGetScaleY(WORD buffer);
double imgGetScaleZ(WORD buffer);
double imgGetOffsetZ(WORD buffer);
BOOL imgSetScaleX(WORD buffer, double scale);
BOOL imgSetScaleY(WORD buffer, double scale);
// Sets the three scales at once (X, Y and the grey-value factor).
BOOL imgSetScale(WORD buffer, double x, double y, double z);
double imgGetMagnification(WORD buffer);
BOOL imgSetMagnification(WORD buffer, double magnification);
// Copies X and Y scales and units, the magnification and the grey-value
// calibration (properties 4, 8, 13, 25, its unit and its table).
BOOL imgCopyCalibration(WORD source, WORD destination);

// Units of the axes: `axis` 22 (0x16) for X, 23 (0x17) for Y.
BOOL imgGetUnit(WORD buffer, UINT axis, KPXUNIT* unit);
BOOL imgSetUnit(WORD buffer, UINT axis, const KPXUNIT* unit);
// The kind of the X or Y unit (KPX_UNIT_PIXEL when uncalibrated).
LONG imgGetUnitX(WORD buffer);
LONG imgGetUnitY(WORD buffer);
BOOL imgSetUnitX(WORD buffer, LONG kind, LONG exponent, LONG form);
BOOL imgSetUnitY(WORD buffer, LONG kind, LONG exponent, LONG form);
// The unit as text ("µm", "mm", "m²", "Pixel"; empty for none). The grey
// value's unit (Z) is a text of its own (imgSetUnitZString). Valid until the
// thread's next call of these three.
LPCSTR imgGetUnitXString(WORD buffer);
LPCSTR imgGetUnitYString(WORD buffer);
LPCSTR imgGetUnitZString(WORD buffer);
BOOL imgSetUnitZString(WORD buffer, LPCSTR unit);

// The image's name (property 1). imgGetName's text is valid until the
// thread's next call.
LPCSTR imgGetName(WORD buffer);
BOOL imgSetName(WORD buffer, LPCSTR name);
// The processing generation: a result gets its source's instance + 1.
LONG imgGetInstance(WORD buffer);
BOOL imgSetInstance(WORD buffer, LONG instance);
// The file the image belongs to (empty when none); its length.
int imgGetFileName(WORD buffer, LPSTR path, int size);
BOOL imgSetFileName(WORD buffer, LPCSTR path);
// Whether the file name is known not to be a path the image can be saved to.
BOOL imgHasInvalidPath(WORD buffer);
BOOL imgSetInvalidPath(WORD buffer, BOOL invalid);
// Modified since loaded or saved (property 17).
BOOL imgGetChanged(WORD buffer);
BOOL imgSetChanged(WORD buffer, BOOL changed);
// Acquisition time (property 15): seconds since 1970; the current time.
BOOL imgSetTime(WORD buffer, LONGLONG seconds);
BOOL imgSetCurrentTime(WORD buffer);
// The name of the image's channel (empty when none); its length.
int imgGetChannelName(WORD buffer, LPSTR text, int size);
BOOL imgSetChannelName(WORD buffer, LPCSTR text);
// Width and height of the image (0 when empty).
int imgGetWidth(WORD buffer);
int imgGetHeight(WORD buffer);

// Write protection and the image manager's selection are states of the
// buffer number: they are not image properties and are not copied.
BOOL imgGetProtection(WORD buffer);
BOOL imgSetProtection(WORD buffer, BOOL protect);

// Copies every image property of `source` over those of `destination`.
BOOL imgCopyProps(WORD source, WORD destination);
// Drops every image property (all read as their defaults again).
BOOL imgInitProps(WORD buffer);
BOOL imgFreeProperties(WORD buffer);
// Announces changed properties (title, size and kind) to the displays: the
// image changed event with those flags. `redraw` is not needed here: views
// redraw from the engine's own invalidation. FALSE for no buffer.
BOOL imgShowProps(WORD buffer, BOOL redraw);

// Grey-value calibration. The smallest and largest value present in the
// current frame (RGB: of the channel bytes). FALSE when empty.
BOOL imgGetMinMax(WORD buffer, double* minimum, double* maximum);
// Turns `count` raw values of `size` bytes (1, 2; 8 doubles) into calibrated
// values: through the grey-value table where it has an entry for the value,
// else (value + offset) × factor.
BOOL imgScaleGrayValues(WORD buffer, int count, int size, const void* raw, double* values);
// The table of calibrated values by grey value (none: 0 entries).
int imgGrayScaleTableCounts(WORD buffer);
BOOL imgGetGrayScaleTable(WORD buffer, double* table, int count);
BOOL imgSetGrayScaleTable(WORD buffer, const double* table, int count);

// Sets the display map of a two-byte image from its histogram: `low` and
// `high` are the fractions (0 to 1) of the pixels that may lie below and
// above the map; a negative fraction counts as 0 (the smallest and largest
// value present). A map that would be empty is widened by one. FALSE for
// other images.
BOOL imgAdjust16BitDispl(WORD buffer, double low, double high);

// Named information blocks that other libraries keep with an image (for
// example "DATABASE_LINK"): the size of a block (0 when none), reading,
// writing and deleting it. Names as kpx/properties.h allows them.
int imgGetInfoSize(WORD buffer, LPCSTR name);
int imgGetInfo(WORD buffer, LPCSTR name, void* data, int size);
BOOL imgSetInfo(WORD buffer, LPCSTR name, const void* data, int size);
BOOL imgDeleteInfo(WORD buffer, LPCSTR name);

}  // extern "C"
