// Resizing of row-pointer images. Both axes are resampled apart: each
// destination column and row has its source taps and weights worked out once,
// then source rows are blended along x into lines kept by each thread, and
// every destination row blends its lines along y. Bytes are blended in whole
// numbers, 16-bit values in floats. Rows are shared out among threads; the
// inner loops are built twice, for processors with AVX2 and without.
#include "zylmath/image_arrays.h"

#include "image_planes.h"

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>
#include <vector>

namespace zoom_resampling {

using image_arrays::Area;

// The taps of one axis: destination position d reads the source positions
// index[d * taps + k] (edge positions repeated) with weight[d * taps + k].
struct Taps {
    int taps = 1;
    std::vector<int> index;
    std::vector<float> weight;
};

// Destination pixel d of `to` pixels has its centre at (d + 0.5) · from / to
// in the source; source pixel i has its centre at i + 0.5. Interpolation 0
// takes the pixel whose square holds that point, 1 the two and 2 the four
// nearest centres (Keys' kernel, a = -0.5): the first of the taps' source
// positions (unclamped), and their weights.
int tapWeights(int d, int from, int to, uint32_t interpolation, float* weight)
{
    const double centre = (d + 0.5) * from / to;
    if (interpolation == 0) {
        weight[0] = 1;
        return int(std::floor(centre));
    }
    const double position = centre - 0.5;
    const int first = int(std::floor(position));
    const double f = position - first;
    if (interpolation == 1) {
        weight[0] = float(1 - f);
        weight[1] = float(f);
        return first;
    }
    for (int k = 0; k < 4; ++k)
        weight[k] = float(image_arrays::cubicWeight(f - (k - 1)));
    return first - 1;
}

int tapCount(uint32_t interpolation) { return interpolation == 0 ? 1 : interpolation == 1 ? 2 : 4; }

// The taps of one axis with source positions clamped to the edges,
// multiplied by `stride` and offset by `origin`, ready for addressing.
Taps tapsOf(int from, int to, uint32_t interpolation, int stride, int origin)
{
    Taps t;
    t.taps = tapCount(interpolation);
    t.index.resize(size_t(to) * size_t(t.taps));
    t.weight.resize(t.index.size());
    for (int d = 0; d < to; ++d) {
        float* weight = &t.weight[size_t(d) * size_t(t.taps)];
        const int first = tapWeights(d, from, to, interpolation, weight);
        for (int k = 0; k < t.taps; ++k)
            t.index[size_t(d) * size_t(t.taps) + size_t(k)] = std::clamp(first + k, 0, from - 1) * stride + origin;
    }
    return t;
}

// Bytes are blended with weights in units of 2^-kWeightBits on each axis:
// a value's sum over both axes, at most 255 · 1.25² · 2^22 for the cubic
// kernel's overshoot, stays within 32 bits.
constexpr int kWeightBits = 11;

// One value's weights as kept for blending: floats as they are, whole
// numbers rounded to fixed point with their sum kept at exactly one, so
// that flat areas stay flat.
void keptWeights(const float* weight, int taps, float* kept) { std::copy(weight, weight + taps, kept); }

void keptWeights(const float* weight, int taps, int32_t* kept)
{
    int32_t sum = 0;
    int largest = 0;
    for (int k = 0; k < taps; ++k) {
        kept[k] = int32_t(std::lround(weight[k] * float(1 << kWeightBits)));
        sum += kept[k];
        if (weight[k] > weight[largest])
            largest = k;
    }
    kept[largest] += (1 << kWeightBits) - sum;
}

// The taps along x of each value of a destination row of `channels`
// channels, in a source row padded by `pad` repeated edge pixels on both
// sides: value n = x · channels + c reads weight[k · count + n] ·
// row[base[n] + k · channels] for the K taps k. V is float or, for bytes,
// int32_t (fixed point).
template <typename V> struct RowTaps {
    int pad = 0;
    size_t count = 0;
    std::vector<int> base;
    std::vector<V> weight;
};

template <typename V> RowTaps<V> rowTapsOf(int from, int to, uint32_t interpolation, int channels)
{
    RowTaps<V> t;
    const int taps = tapCount(interpolation);
    t.pad = taps / 2;
    t.count = size_t(to) * size_t(channels);
    t.base.resize(t.count);
    t.weight.resize(t.count * size_t(taps));
    float weight[4];
    V kept[4];
    for (int x = 0; x < to; ++x) {
        const int first = tapWeights(x, from, to, interpolation, weight);
        keptWeights(weight, taps, kept);
        for (int c = 0; c < channels; ++c) {
            const size_t n = size_t(x) * size_t(channels) + size_t(c);
            t.base[n] = (first + t.pad) * channels + c;
            for (int k = 0; k < taps; ++k)
                t.weight[size_t(k) * t.count + n] = kept[k];
        }
    }
    return t;
}

template <typename T> T* rowAt(void** rows, int y) { return static_cast<T*>(rows[y]); }

// Nearest pixels: plain copies of the chosen source values.
template <typename T>
void zoomNearest(void** sourceRows, const Area& from, void** destinationRows, const Area& to, int channels,
    const Taps& columns, const Taps& rows)
{
#pragma omp parallel for schedule(static) if (size_t(to.width) * size_t(to.height) > 65536)
    for (int y = 0; y < to.height; ++y) {
        const T* in = rowAt<T>(sourceRows, rows.index[size_t(y)]) + size_t(from.left) * size_t(channels);
        T* out = rowAt<T>(destinationRows, to.top + y) + size_t(to.left) * size_t(channels);
        for (int x = 0; x < to.width; ++x)
            for (int c = 0; c < channels; ++c)
                out[size_t(x) * size_t(channels) + size_t(c)] = in[columns.index[size_t(x)] + c];
    }
}

// One padded source row resampled along x (see RowTaps).
template <typename V, int K, int C>
[[gnu::always_inline]] inline void resampleRow(
    const V* __restrict row, const int* __restrict base, const V* __restrict weight, size_t count, V* __restrict line)
{
    for (size_t n = 0; n < count; ++n) {
        V sum = 0;
        for (int k = 0; k < K; ++k)
            sum += weight[size_t(k) * count + n] * row[base[n] + k * C];
        line[n] = sum;
    }
}

// The K lines' blend along y into a destination row, rounded half up and
// clamped to the values of T: floats for 16-bit values, fixed point for
// bytes.
template <typename V, typename T, int K>
[[gnu::always_inline]] inline void blendLines(const V* const* lines, const V* weight, size_t count, T* __restrict out)
{
    if constexpr (std::is_same_v<V, float>) {
        constexpr float top = float(std::numeric_limits<T>::max());
        for (size_t i = 0; i < count; ++i) {
            float sum = 0.5f;
            for (int k = 0; k < K; ++k)
                sum += weight[k] * lines[k][i];
            out[i] = T(std::clamp(sum, 0.0f, top));
        }
    } else {
        constexpr int32_t half = 1 << (2 * kWeightBits - 1);
        for (size_t i = 0; i < count; ++i) {
            int32_t sum = half;
            for (int k = 0; k < K; ++k)
                sum += weight[k] * lines[k][i];
            out[i] = T(std::clamp(sum >> (2 * kWeightBits), 0, int32_t(std::numeric_limits<T>::max())));
        }
    }
}

const bool g_haveAvx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();

template <auto kernel, typename... Args> __attribute__((target("avx2"))) void kernelOnAvx2(Args... args)
{
    kernel(args...);
}

// One of the inner loops above, built for AVX2 where the processor has it.
template <auto kernel, typename... Args> void runKernel(Args... args)
{
    if (g_haveAvx2)
        kernelOnAvx2<kernel>(args...);
    else
        kernel(args...);
}

// Interpolated resizing with K taps on each axis; values of type V between
// the passes. Source rows are resampled along x first, each once per task
// of destination rows: a thread keeps the last K of them, source row r in
// slot r mod K (the K rows one destination row needs are consecutive, or
// repeated at the edges). `lines` holds, for each thread, K slots of
// destination width × C values and one padded source row of values.
template <typename T, typename V, int K, int C>
void zoomBlended(void** sourceRows, const Area& from, void** destinationRows, const Area& to,
    const RowTaps<V>& columns, const Taps& rows, std::vector<V>& lines)
{
    constexpr int kRowsPerTask = 32;
    const size_t count = columns.count;
    const int pad = columns.pad;
    const size_t width = size_t(from.width + 2 * pad) * C;
#pragma omp parallel if (size_t(to.width) * size_t(to.height) > 65536)
    {
        V* slots = lines.data() + size_t(omp_get_thread_num()) * (K * count + width);
        V* sourceRow = slots + K * count;
        int slotRow[K];
        std::fill(slotRow, slotRow + K, -1);
#pragma omp for schedule(dynamic, 1)
        for (int first = 0; first < to.height; first += kRowsPerTask) {
            const int last = std::min(to.height, first + kRowsPerTask);
            for (int y = first; y < last; ++y) {
                const V* line[K];
                for (int k = 0; k < K; ++k) {
                    const int row = rows.index[size_t(y) * K + size_t(k)];
                    V* slot = slots + size_t(row % K) * count;
                    if (slotRow[row % K] != row) {
                        const T* in = rowAt<T>(sourceRows, row) + size_t(from.left) * C;
                        for (int i = -pad; i < from.width + pad; ++i) {
                            const T* pixel = in + size_t(std::clamp(i, 0, from.width - 1)) * C;
                            for (int c = 0; c < C; ++c)
                                sourceRow[size_t(i + pad) * C + size_t(c)] = V(pixel[c]);
                        }
                        runKernel<resampleRow<V, K, C>>(
                            const_cast<const V*>(sourceRow), columns.base.data(), columns.weight.data(), count, slot);
                        slotRow[row % K] = row;
                    }
                    line[k] = slot;
                }
                V weight[K];
                keptWeights(&rows.weight[size_t(y) * K], K, weight);
                runKernel<blendLines<V, T, K>>(static_cast<const V* const*>(line), const_cast<const V*>(weight), count,
                    rowAt<T>(destinationRows, to.top + y) + size_t(to.left) * C);
            }
        }
    }
}

// Bilinear halving on both axes: every destination value lies midway
// between four source centres, so it is their mean, rounded half up, in
// whole numbers.
template <typename T, int C>
[[gnu::always_inline]] inline void halveRow(
    const T* __restrict top, const T* __restrict bottom, size_t width, T* __restrict out)
{
    for (size_t x = 0; x < width; ++x)
        for (size_t c = 0; c < C; ++c) {
            const size_t left = 2 * x * C + c, right = left + C;
            out[x * C + c] = T((uint32_t(top[left]) + top[right] + bottom[left] + bottom[right] + 2) >> 2);
        }
}

template <typename T, int C> void zoomHalf(void** sourceRows, const Area& from, void** destinationRows, const Area& to)
{
#pragma omp parallel for schedule(static) if (size_t(to.width) * size_t(to.height) > 65536)
    for (int y = 0; y < to.height; ++y) {
        const T* top = rowAt<T>(sourceRows, from.top + 2 * y) + size_t(from.left) * C;
        const T* bottom = rowAt<T>(sourceRows, from.top + 2 * y + 1) + size_t(from.left) * C;
        T* out = rowAt<T>(destinationRows, to.top + y) + size_t(to.left) * C;
        runKernel<halveRow<T, C>>(top, bottom, size_t(to.width), out);
    }
}

template <typename T, int C>
void zoomWithTaps(void** sourceRows, const Area& from, void** destinationRows, const Area& to, uint32_t interpolation)
{
    const Taps rows = tapsOf(from.height, to.height, interpolation, 1, from.top);
    if (interpolation == 0) {
        // Column taps address a source row from the area's left edge on.
        const Taps columns = tapsOf(from.width, to.width, interpolation, C, 0);
        zoomNearest<T>(sourceRows, from, destinationRows, to, C, columns, rows);
        return;
    }
    if (interpolation == 1 && from.width == 2 * to.width && from.height == 2 * to.height) {
        zoomHalf<T, C>(sourceRows, from, destinationRows, to);
        return;
    }
    using V = std::conditional_t<std::is_same_v<T, uint8_t>, int32_t, float>;
    const RowTaps<V> columns = rowTapsOf<V>(from.width, to.width, interpolation, C);
    const size_t perThread = size_t(rows.taps) * columns.count + size_t(from.width + 2 * columns.pad) * C;
    std::vector<V> lines(size_t(omp_get_max_threads()) * perThread);
    if (interpolation == 1)
        zoomBlended<T, V, 2, C>(sourceRows, from, destinationRows, to, columns, rows, lines);
    else
        zoomBlended<T, V, 4, C>(sourceRows, from, destinationRows, to, columns, rows, lines);
}

bool zoom(uint32_t bytesPerPixel, void** sourceRows, const Area& from, void** destinationRows, const Area& to,
    uint32_t interpolation)
{
    switch (bytesPerPixel) {
    case 1:
        zoomWithTaps<uint8_t, 1>(sourceRows, from, destinationRows, to, interpolation);
        break;
    case 2:
        zoomWithTaps<uint16_t, 1>(sourceRows, from, destinationRows, to, interpolation);
        break;
    default:
        zoomWithTaps<uint8_t, 3>(sourceRows, from, destinationRows, to, interpolation);
        break;
    }
    return true;
}

}  // namespace zoom_resampling

extern "C" int32_t matZoomImage(uint32_t sourceWidth, uint32_t sourceHeight, uint32_t bytesPerPixel, void** sourceRows,
    const MAT_AREA* sourceArea, uint32_t destinationWidth, uint32_t destinationHeight, void** destinationRows,
    const MAT_AREA* destinationArea, uint32_t interpolation)
{
    if (!sourceRows || !destinationRows || bytesPerPixel < 1 || bytesPerPixel > 3 || interpolation > 2)
        return 0;
    using namespace zoom_resampling;
    Area from, to;
    if (!image_arrays::areaOf(sourceArea, sourceWidth, sourceHeight, from) ||
        !image_arrays::areaOf(destinationArea, destinationWidth, destinationHeight, to))
        return 0;
    try {
        if (sourceRows != destinationRows)
            return zoom(bytesPerPixel, sourceRows, from, destinationRows, to, interpolation);
        // The same rows on both sides: the source area is read from a copy.
        const size_t rowBytes = size_t(from.width) * bytesPerPixel;
        std::vector<uint8_t> copy(rowBytes * size_t(from.height));
        std::vector<void*> copyRows(size_t(from.height));
        for (int y = 0; y < from.height; ++y) {
            copyRows[size_t(y)] = copy.data() + rowBytes * size_t(y);
            std::memcpy(copyRows[size_t(y)],
                static_cast<uint8_t*>(sourceRows[from.top + y]) + size_t(from.left) * bytesPerPixel, rowBytes);
        }
        const Area copied {0, 0, from.width, from.height};
        return zoom(bytesPerPixel, copyRows.data(), copied, destinationRows, to, interpolation);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}
