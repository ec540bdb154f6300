#pragma once
// KPX buffer properties: named values kept in the buffer record for the
// base library (title, calibration, units, instance, file name, ...).
//
// A property has a name (1 to 63 characters of A-Z, a-z, 0-9, '_' and '.',
// compared exactly), a kind and a value of up to 16 MB. Properties belong to
// a buffer number, whether or not it holds an image: bmpCreate, bmpFree and
// bmpSwap keep them, imgFree drops them, imgMove moves them. The engine
// itself reads the calibration named below; everything else is the base
// library's to define. Writers of image files may store every property
// through kpxEnumProperties and give them back through kpxSetProperty.
#include "kpx/types.h"

extern "C" {

enum : int {
    KPX_PROP_BINARY = 0,  // bytes
    KPX_PROP_INTEGER = 1, // a 64-bit signed integer (8 bytes)
    KPX_PROP_DOUBLE = 2,  // a double (8 bytes)
    KPX_PROP_TEXT = 3,    // UTF-8 text; the value holds its terminating zero
};

// The calibration the engine reads (bmpGetXYAdaptedStackScaleZ):
// X and Y size of a pixel (double) in the unit of "UnitX" and "UnitY"
// (binary, a KPXUNIT; pixels when missing).
#define KPX_PROPERTY_SCALE_X "ScaleX"
#define KPX_PROPERTY_SCALE_Y "ScaleY"
#define KPX_PROPERTY_UNIT_X "UnitX"
#define KPX_PROPERTY_UNIT_Y "UnitY"

// The size of the value in bytes, its kind to `kind` and up to `size` of its
// bytes to `data` (either may be null). -1 when the number is bad or the
// property is not set.
int kpxGetProperty(WORD buffer, LPCSTR name, int* kind, void* data, int size);
// Sets a property (a text value must end with its zero). FALSE for a bad
// number, name, kind or size.
BOOL kpxSetProperty(WORD buffer, LPCSTR name, int kind, const void* data, int size);
// FALSE when it was not set.
BOOL kpxDeleteProperty(WORD buffer, LPCSTR name);
// Calls `proc` for every property in name order until it returns FALSE. The
// number of calls.
typedef BOOL (*KPXPROPERTYPROC)(LPCSTR name, int kind, const void* data, int size, LPARAM user);
int kpxEnumProperties(WORD buffer, KPXPROPERTYPROC proc, LPARAM user);
// Replaces the properties of `destination` by copies of the source's.
BOOL kpxCopyProperties(WORD source, WORD destination);
// Drops every property of the buffer.
BOOL kpxClearProperties(WORD buffer);

}  // extern "C"
