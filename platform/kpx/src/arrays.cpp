// Operations on arrays of bytes, 32-bit integers and doubles.
#include "buffer.h"
#include "kpx/arrays.h"
#include "little_endian.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace kpx {

namespace {

// Applies arithmetic, smoothing, conversion and resampling to plain arrays supplied by the caller,
// and turns an array of floats into a grey image. The integer and double variants share
// eachElement and binomialSmooth and differ in how results fit their type: integer arithmetic
// wraps at 32 bits, while conversions from floating point round and limit. Arguments are checked
// before anything is written, and failure is reported as FALSE. Array lengths cannot be checked,
// so the caller must supply room for the counts and steps it passes.
constexpr int kMaxBinomialOrder = 4096;

// Keeps the low 32 bits: 2147483647 + 1 becomes -2147483648, and an unsigned 4294967295 becomes
// -1.
int32_t wrap32(int64_t v)
{
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}

// Works in 64 bits and wraps afterwards, because overflow of signed 32-bit arithmetic is undefined
// in C++.
bool integerOperation(int operation, int32_t a, int32_t b, int32_t* out)
{
    switch (operation) {
    case KPX_OP_SET: *out = b; return true;
    case KPX_OP_ADD: *out = wrap32(int64_t(a) + b); return true;
    case KPX_OP_SUBTRACT: *out = wrap32(int64_t(a) - b); return true;
    case KPX_OP_MULTIPLY: *out = wrap32(int64_t(a) * b); return true;
    // Dividing by zero leaves a unchanged. The wide division also covers -2147483648 / -1, whose
    // result does not fit and wraps back to -2147483648.
    case KPX_OP_DIVIDE: *out = b == 0 ? a : wrap32(int64_t(a) / b); return true;
    case KPX_OP_MAXIMUM: *out = std::max(a, b); return true;
    case KPX_OP_MINIMUM: *out = std::min(a, b); return true;
    case KPX_OP_AND: *out = a & b; return true;
    case KPX_OP_OR: *out = a | b; return true;
    case KPX_OP_XOR: *out = a ^ b; return true;
    // Takes the absolute value of the operand b, not of a. -2147483648 has no positive counterpart
    // and stays as it is.
    case KPX_OP_ABSOLUTE: *out = wrap32(b < 0 ? -int64_t(b) : int64_t(b)); return true;
    default: return false;
    }
}

// The bitwise operations have no meaning for doubles and are reported as unknown, which makes
// eachElement fail.
bool doubleOperation(int operation, double a, double b, double* out)
{
    switch (operation) {
    case KPX_OP_SET: *out = b; return true;
    case KPX_OP_ADD: *out = a + b; return true;
    case KPX_OP_SUBTRACT: *out = a - b; return true;
    case KPX_OP_MULTIPLY: *out = a * b; return true;
    case KPX_OP_DIVIDE: *out = b == 0.0 ? a : a / b; return true;
    case KPX_OP_MAXIMUM: *out = std::max(a, b); return true;
    case KPX_OP_MINIMUM: *out = std::min(a, b); return true;
    case KPX_OP_ABSOLUTE: *out = std::fabs(b); return true;
    default: return false;
    }
}

// Binomial smoothing in place: pairs of passes as one [1 2 1]/4 pass, an
// odd pass as [1 1]/2 with the next value; edges repeat outward.
bool binomialSmooth(std::vector<double>& v, int order)
{
    if (order < 0 || order > kMaxBinomialOrder)
        return false;
    size_t n = v.size();
    // A single value has no neighbours, and with repeated edges smoothing would return it
    // unchanged.
    if (n < 2)
        return true;
    std::vector<double> prev(n);
    // Order 5 runs two of these passes and then one half pass. Each pass turns 0, 4, 0 into 1, 2,
    // 1.
    for (int pass = 0; pass < order / 2; ++pass) {
        // The pass needs the old left neighbour, which v no longer holds once k has moved on.
        prev = v;
        for (size_t k = 0; k < n; ++k) {
            double left = prev[k == 0 ? 0 : k - 1];
            double right = prev[k + 1 == n ? n - 1 : k + 1];
            v[k] = (left + 2.0 * prev[k] + right) / 4.0;
        }
    }
    // No copy is needed here, since only the next value is read and it has not been changed yet.
    // The last value is averaged with itself and stays.
    if (order % 2 == 1)
        for (size_t k = 0; k < n; ++k)
            v[k] = (v[k] + v[k + 1 == n ? n - 1 : k + 1]) / 2.0;
    return true;
}

// values[k] = values[k] op operands[k × step] (step 0: one operand for all).
// The operation is checked on the first element; an unknown one fails
// before anything changes.
template <class T>
BOOL eachElement(T* values, const T* operands, int step, int operation, int count,
                 bool (*apply)(int, T, T, T*))
{
    // The operands are not tested for null: the callers pass either the address of a number or the
    // values themselves instead.
    if (values == nullptr || count < 0)
        return FALSE;
    T probe{};
    // An unknown operation fails even when count is 0.
    if (!apply(operation, T{}, T{}, &probe))
        return FALSE;
    for (int k = 0; k < count; ++k)
        apply(operation, values[k], operands[size_t(k) * size_t(step)], &values[k]);
    return TRUE;
}

bool sampleSize(int size)
{
    return size == 1 || size == 2 || size == 4;
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3. Limiting before the callers cast
// matters, because converting an out-of-range double or NaN to an integer is undefined; NaN
// becomes 0, which lies inside the ranges they use.
double roundedInRange(double v, double low, double high)
{
    if (std::isnan(v))
        return 0.0;
    v = v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
    return std::clamp(v, low, high);
}

}  // namespace

}  // namespace kpx

extern "C" BOOL memNOT(void* data, int bytes)
{
    if (data == nullptr || bytes < 0)
        return FALSE;
    auto* p = static_cast<uint8_t*>(data);
    for (int k = 0; k < bytes; ++k)
        p[k] = uint8_t(~p[k]);
    return TRUE;
}

// Copies count pieces of size bytes, moving each side by its own step. With size 1, source step 3
// and destination step 1 it gathers one channel of 24-bit pixels. A piece must not overlap its own
// target, as memcpy does not allow that.
extern "C" BOOL memCopyEx(void* destination, int destinationStep, const void* source, int sourceStep, int size,
                          int count)
{
    if (destination == nullptr || source == nullptr || size < 0 || count < 0)
        return FALSE;
    auto* to = static_cast<uint8_t*>(destination);
    const auto* from = static_cast<const uint8_t*>(source);
    // The offset is computed as ptrdiff_t, so steps may be negative and, on 64-bit platforms,
    // large products do not overflow an int.
    for (int k = 0; k < count; ++k)
        std::memcpy(to + ptrdiff_t(destinationStep) * k, from + ptrdiff_t(sourceStep) * k, size_t(size));
    return TRUE;
}

extern "C" BOOL int4Set(LONG* values, LONG value, int count, int /*reserved*/)
{
    if (values == nullptr || count < 0)
        return FALSE;
    std::fill(values, values + count, value);
    return TRUE;
}

extern "C" BOOL int4Oper(LONG* values, const LONG* operands, int operation, int count)
{
    // Without operands each value is combined with itself, so adding doubles the array and the
    // absolute value works in place.
    return kpx::eachElement(values, operands != nullptr ? operands : values, 1, operation, count,
                            kpx::integerOperation);
}

extern "C" BOOL int4NumbOper(LONG* values, LONG number, int operation, int count)
{
    // Step 0 makes eachElement read the same number for every element.
    return kpx::eachElement(values, &number, 0, operation, count, kpx::integerOperation);
}

// The runs lie one after another, count values each, and position k of the result is the largest
// value at k over the lines. With count 3 and 2 lines, 1 5 2 4 3 9 gives 4 5 9.
extern "C" BOOL int4LineUpOperations(LONG* result, const LONG* runs, int count, int lines, int operation)
{
    if (result == nullptr || runs == nullptr || count < 0 || lines < 1 || operation != KPX_OP_LINE_MAXIMUM)
        return FALSE;
    for (int k = 0; k < count; ++k) {
        LONG best = runs[k];
        for (int line = 1; line < lines; ++line)
            best = std::max(best, runs[size_t(line) * size_t(count) + size_t(k)]);
        result[k] = best;
    }
    return TRUE;
}

// Smooths in doubles and rounds once at the end, so rounding errors do not build up over the
// passes. The array is written only after the smoothing has succeeded.
extern "C" BOOL int4Binomial(LONG* values, int count, int order)
{
    if (values == nullptr || count < 0)
        return FALSE;
    std::vector<double> v;
    try {
        v.assign(values, values + count);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    if (!kpx::binomialSmooth(v, order))
        return FALSE;
    for (int k = 0; k < count; ++k)
        values[k] = LONG(kpx::roundedInRange(v[size_t(k)], INT32_MIN, INT32_MAX));
    return TRUE;
}

// A step of 0 means the samples lie next to each other. Four-byte samples are reinterpreted as
// signed, so four bytes of 0xFF give -1.
extern "C" BOOL int4CvtToFmt(const void* samples, LONG* values, int size, int step, int count, int /*flags*/)
{
    if (samples == nullptr || values == nullptr || count < 0 || !kpx::sampleSize(size))
        return FALSE;
    if (step == 0)
        step = size;
    const auto* p = static_cast<const uint8_t*>(samples);
    for (int k = 0; k < count; ++k)
        values[k] = kpx::wrap32(kpx::readLittle(p + ptrdiff_t(step) * k, size));
    return TRUE;
}

// The values are not limited to the sample size before writing, unlike in floatToInt.
extern "C" BOOL int4CvtFromFmt(const LONG* values, void* samples, int size, int step, int count, int /*flags*/)
{
    if (samples == nullptr || values == nullptr || count < 0 || !kpx::sampleSize(size))
        return FALSE;
    if (step == 0)
        step = size;
    auto* p = static_cast<uint8_t*>(samples);
    for (int k = 0; k < count; ++k)
        kpx::writeLittle(p + ptrdiff_t(step) * k, size, static_cast<uint32_t>(values[k]));
    return TRUE;
}

// Count comes before step here and in floatToInt, the reverse of the int4 conversions; both are
// plain ints, so the compiler does not notice a swap.
extern "C" BOOL floatFromInt(const void* samples, double* values, int size, int count, int step, int /*flags*/)
{
    if (samples == nullptr || values == nullptr || count < 0 || (!kpx::sampleSize(size) && size != 8))
        return FALSE;
    if (step == 0)
        step = size;
    const auto* p = static_cast<const uint8_t*>(samples);
    for (int k = 0; k < count; ++k) {
        const uint8_t* s = p + ptrdiff_t(step) * k;
        switch (size) {
        case 1:
        case 2: values[k] = kpx::readLittle(s, size); break;
        case 4: values[k] = kpx::wrap32(kpx::readLittle(s, 4)); break;
        // Size 8 means the samples are doubles already. They are copied bytewise because a step
        // may place them at unaligned addresses.
        default: std::memcpy(&values[k], s, sizeof(double)); break;
        }
    }
    return TRUE;
}

// Rounds and limits to the target range: for one byte, 300.2 gives 255 and -3.7 gives 0. Doubles
// of size 8 are copied as they are, NaN included.
extern "C" BOOL floatToInt(const double* values, void* samples, int size, int count, int step, int /*flags*/)
{
    if (samples == nullptr || values == nullptr || count < 0 || (!kpx::sampleSize(size) && size != 8))
        return FALSE;
    if (step == 0)
        step = size;
    auto* p = static_cast<uint8_t*>(samples);
    for (int k = 0; k < count; ++k) {
        uint8_t* s = p + ptrdiff_t(step) * k;
        switch (size) {
        case 1: *s = uint8_t(kpx::roundedInRange(values[k], 0, 255)); break;
        case 2: kpx::writeLittle(s, 2, uint32_t(kpx::roundedInRange(values[k], 0, 65535))); break;
        case 4: {
            // Goes through a signed integer first, since converting a negative double straight to
            // unsigned is undefined.
            auto v = int32_t(kpx::roundedInRange(values[k], INT32_MIN, INT32_MAX));
            kpx::writeLittle(s, 4, static_cast<uint32_t>(v));
            break;
        }
        default: std::memcpy(s, &values[k], sizeof(double)); break;
        }
    }
    return TRUE;
}

extern "C" BOOL floatOper(double* values, const double* operands, int operation, int count)
{
    return kpx::eachElement(values, operands != nullptr ? operands : values, 1, operation, count,
                            kpx::doubleOperation);
}

extern "C" BOOL floatNumbOper(double* values, double number, int operation, int count)
{
    return kpx::eachElement(values, &number, 0, operation, count, kpx::doubleOperation);
}

// Works on a copy, so a refused order or a failed allocation leaves the values as they were.
extern "C" BOOL floatBinomial(double* values, int count, int order)
{
    if (values == nullptr || count < 0)
        return FALSE;
    std::vector<double> v;
    try {
        v.assign(values, values + count);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    if (!kpx::binomialSmooth(v, order))
        return FALSE;
    std::copy(v.begin(), v.end(), values);
    return TRUE;
}

// Stretches or shrinks an array to resultCount values. Mode 10 keeps peaks when shrinking and
// repeats values when growing; mode 37 averages when shrinking and interpolates when growing.
extern "C" BOOL floatZoom(const double* values, int count, double* result, int resultCount, int mode)
{
    if (values == nullptr || result == nullptr || count < 1 || resultCount < 1 || (mode != 10 && mode != 37))
        return FALSE;
    bool bars = mode == 10;
    for (int j = 0; j < resultCount; ++j) {
        if (count >= resultCount) {
            // Each result covers the values from k0 up to but not including k1, and the ranges
            // join without gaps: 10 values into 4 give 0-1, 2-4, 5-6 and 7-9. The 64-bit product
            // avoids overflow for long arrays.
            int k0 = int(int64_t(j) * count / resultCount);
            int k1 = std::max(k0 + 1, int(int64_t(j + 1) * count / resultCount));
            double best = values[k0];
            double sum = 0.0;
            for (int k = k0; k < k1; ++k) {
                best = std::max(best, values[k]);
                sum += values[k];
            }
            result[j] = bars ? best : sum / (k1 - k0);
        } else if (bars) {
            // Picks the value under the centre of the result's slot: growing 2 values to 4 uses
            // indices 0, 0, 1, 1.
            result[j] = values[int((2 * int64_t(j) + 1) * count / (2 * int64_t(resultCount)))];
        } else {
            // Lines up the centres of the source and result slots, then holds the ends. Growing 0,
            // 8 to four values gives positions 0, 0.25, 0.75, 1 and results 0, 2, 6, 8.
            double p = (j + 0.5) * count / resultCount - 0.5;
            p = std::clamp(p, 0.0, double(count - 1));
            int k = int(std::floor(p));
            // At the last value there is no right neighbour, so the index stays within the array.
            int next = std::min(k + 1, count - 1);
            double f = p - k;
            result[j] = values[k] * (1.0 - f) + values[next] * f;
        }
    }
    return TRUE;
}

// Writes a row-by-row array of floats without gaps into a grey image of one or two bytes per
// pixel, rounding and limiting each value.
extern "C" BOOL bmpfConvertFromArray2f(WORD buffer, WORD mask, const float* values, int width, int height,
                                       int bytesPerPixel, int /*flags*/)
{
    if (values == nullptr || (bytesPerPixel != 1 && bytesPerPixel != 2))
        return FALSE;
    bool ok = true;
    // The mask is checked before the buffer is fitted, so an unsuitable mask fails without
    // touching the destination.
    const kpx::Buffer* m = kpx::maskOf(mask, width, height, &ok);
    if (!ok || !kpx::fit(buffer, width, height, KPX_TYPE_MONO, bytesPerPixel))
        return FALSE;
    kpx::Buffer& b = *kpx::find(buffer);
    double top = bytesPerPixel == 1 ? 255.0 : 65535.0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Pixels the mask blocks are not written and keep what the fitted buffer holds.
            if (!kpx::maskLetsThrough(m, x, y))
                continue;
            auto v = uint32_t(kpx::roundedInRange(values[size_t(y) * size_t(width) + size_t(x)], 0.0, top));
            kpx::writeLittle(b.pixel(x, y), bytesPerPixel, v);
        }
    return TRUE;
}
