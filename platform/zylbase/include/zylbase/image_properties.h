#pragma once
// The base library's properties of image buffers that the file functions
// set and read: name, time, scales and calibration, magnification,
// instance, channel name, information texts and the changed flag. They
// live in the engine's buffer record (KPX properties).
#include <ctime>
#include <windows.h>

extern "C" {

// Numbered properties (imgGetPropLong, imgGetPropDouble, imgSetPropWord).
#define IMG_PROP_SCALE_X 6     // double: size of a pixel in the X unit
#define IMG_PROP_SCALE_Y 7
#define IMG_PROP_UNIT_EXPONENT 10  // LONG: decimal exponent of the unit in metres
#define IMG_PROP_TIME 15       // LONG: seconds since 1970 (local calendar time)
#define IMG_PROP_CHANGED 17    // WORD: changed since loaded

BOOL imgSetName(WORD buffer, LPCSTR name);
// The name into `name` (cut to `size`); its length.
int imgGetName(WORD buffer, LPSTR name, int size);
int imgGetChannelName(WORD buffer, LPSTR name, int size);
BOOL imgSetChannelName(WORD buffer, LPCSTR name);
// Information texts 1 and 2.
int imgGetFileInfo(WORD buffer, int which, LPSTR text, int size);
BOOL imgSetFileInfo(WORD buffer, int which, LPCSTR text);
// The image's time as local calendar time.
BOOL imgSetTime(WORD buffer, const struct tm* time);
// Scales (pixel sizes in the calibration unit); 1.0 and the unit code 2
// (uncalibrated) mean no calibration.
BOOL imgSetScale(WORD buffer, double x, double y, double z);
// The calibration unit: code 1 metres (with a decimal exponent), 2 pixels.
BOOL imgSetCalibration(WORD buffer, double x, double y, LONG unit, LONG exponent);
BOOL imgSetMagnification(WORD buffer, double magnification);
BOOL imgSetInstance(WORD buffer, int instance);
// Shows the properties in the views (the display comes with the views).
BOOL imgShowProps(WORD buffer, int show);
LONG imgGetPropLong(WORD buffer, int property);
double imgGetPropDouble(WORD buffer, int property);
BOOL imgSetPropWord(WORD buffer, int property, WORD value);
WORD imgGetPropWord(WORD buffer, int property);
// Sets the display map of a two-byte image: low and high, or the image's
// smallest and largest value where a bound is negative.
BOOL imgAdjust16BitDispl(WORD buffer, double low, double high);

}  // extern "C"
