#pragma once
// KPX histograms and array operations.
//
// Operation codes shared by the array functions (and the arithmetic unit):
//   0 set, 1 add, 2 subtract, 4 multiply, 6 divide (by 0: the value is
//   left as it is), 10 maximum, 11 minimum, 12 AND, 13 OR, 14 XOR (12 to 14
//   integers only), 18 absolute value (of the second operand).
// Integer results wrap as 32-bit two's complement numbers; integer division
// rounds toward zero.
#include "kpx/types.h"

extern "C" {

enum : int {
    KPX_OP_SET = 0,
    KPX_OP_ADD = 1,
    KPX_OP_SUBTRACT = 2,
    KPX_OP_MULTIPLY = 4,
    KPX_OP_DIVIDE = 6,
    KPX_OP_MAXIMUM = 10,
    KPX_OP_MINIMUM = 11,
    KPX_OP_AND = 12,
    KPX_OP_OR = 13,
    KPX_OP_XOR = 14,
    KPX_OP_ABSOLUTE = 18,
    KPX_OP_LINE_MAXIMUM = 32,  // int4LineUpOperations
};

// Counts the pixels of the reference's area into `bins` (cleared first):
// `bits` 8 for one-byte images (256 bins) and RGB images (their channel
// mean, 256 bins), 16 for two-byte images (65536 bins). The number of
// pixels counted; 0 when the image is empty or of another kind.
DWORD bmpHisto(WORD buffer, int bits, DWORD* bins);
// Adds `count` unsigned samples of `size` bytes (1, 2 or 4) to `table`,
// which must have an entry for every value the samples hold (256 for size 1,
// 65536 for size 2). FALSE for other sizes or null pointers.
BOOL memHisto(const void* values, int size, int count, DWORD* table, int flags);
// Inverts every bit of `bytes` bytes.
BOOL memNOT(void* data, int bytes);
// Copies `count` elements of `size` bytes, the source's `sourceStep` and the
// destination's `destinationStep` bytes apart (either may be negative). The
// two must not overlap.
BOOL memCopyEx(void* destination, int destinationStep, const void* source, int sourceStep, int size, int count);

// 32-bit integer arrays.
BOOL int4Set(LONG* values, LONG value, int count, int reserved);
// values[k] = values[k] op operands[k] (operation 18: |operands[k]|; a
// null `operands` stands for `values`).
BOOL int4Oper(LONG* values, const LONG* operands, int operation, int count);
// values[k] = values[k] op number.
BOOL int4NumbOper(LONG* values, LONG number, int operation, int count);
// Combines `lines` runs of `count` values lying one after another in
// `lines` × count values: result[k] = maximum over the runs of run[k]
// (operation 32, the only one).
BOOL int4LineUpOperations(LONG* result, const LONG* runs, int count, int lines, int operation);
// Binomial smoothing of the given order (order passes of the mean of
// neighbours; the edge values repeat outward), rounded.
BOOL int4Binomial(LONG* values, int count, int order);
// Unsigned samples of `size` bytes (1, 2 or 4), `step` bytes apart (0: size),
// to 32-bit integers, and back (cut to the low bytes of each value).
BOOL int4CvtToFmt(const void* samples, LONG* values, int size, int step, int count, int flags);
BOOL int4CvtFromFmt(const LONG* values, void* samples, int size, int step, int count, int flags);

// Double arrays. Samples of `size` bytes are 1 u8, 2 u16, 4 i32 and 8
// doubles, `step` bytes apart (0: size). floatToInt rounds to the nearest
// integer (halves away from zero) and limits to the sample's range.
BOOL floatFromInt(const void* samples, double* values, int size, int count, int step, int flags);
BOOL floatToInt(const double* values, void* samples, int size, int count, int step, int flags);
BOOL floatOper(double* values, const double* operands, int operation, int count);
BOOL floatNumbOper(double* values, double number, int operation, int count);
BOOL floatBinomial(double* values, int count, int order);
// Resamples `count` values to `resultCount`: mode 10 (bars) gives each
// result the largest value it covers, mode 37 (lines) the mean of the
// values it covers; enlarging repeats the nearest value (mode 10) or
// interpolates linearly (mode 37).
BOOL floatZoom(const double* values, int count, double* result, int resultCount, int mode);
// Makes `buffer` a mono image of `width` × `height` and `bytesPerPixel`
// (1 or 2) from a row-major float array, each value rounded and limited to
// the pixel's range. With a mask buffer (not 0xFFFF) of that size only
// pixels whose mask value is not 0 are written.
BOOL bmpfConvertFromArray2f(WORD buffer, WORD mask, const float* values, int width, int height,
                            int bytesPerPixel, int flags);

}  // extern "C"
