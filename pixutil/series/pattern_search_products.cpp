// The product sums dominate the search's time: on processors with AVX2
// they run on its multiply-add of sixteen 16-bit pairs (chosen at load
// time); elsewhere the plain loop is left to the vectoriser, at full
// strength for this file (pixutil/CMakeLists.txt).
#include "pattern_search_products.h"

#include <immintrin.h>

#include <algorithm>

namespace pixutil {
namespace {

// 32768 products of two bytes stay below 2^31.
constexpr int kChunk = 32768;

// Runs on any processor. Each row is cut into pieces of at most kChunk pixels so that the inner
// loop can add in 32 bits: 32768 x 255 x 255 = 2,130,739,200, still below 2^31. This holds only
// for values in 0 .. 255, although the type would take more.
int64_t plainProductRows(const int16_t* pattern, int patternStride, const int16_t* window, int windowStride, int width,
                         int height)
{
    int64_t total = 0;
    for (int row = 0; row < height; ++row) {
        const int16_t* a = pattern + size_t(row) * size_t(patternStride);
        const int16_t* b = window + size_t(row) * size_t(windowStride);
        for (int start = 0; start < width; start += kChunk) {
            const int end = std::min(width, start + kChunk);
            int32_t sum = 0;
            for (int i = start; i < end; ++i)
                sum += int32_t(a[i]) * int32_t(b[i]);
            // Widening here, once per piece, keeps 64-bit arithmetic out of the inner loop.
            total += sum;
        }
    }
    return total;
}

__attribute__((target("avx2"))) inline int64_t lanesTotal(__m256i lanes)
{
    const __m128i half = _mm_add_epi32(_mm256_castsi256_si128(lanes), _mm256_extracti128_si256(lanes, 1));
    alignas(16) int32_t four[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(four), half);
    return int64_t(four[0]) + four[1] + four[2] + four[3];
}

// Multiplies sixteen pairs and adds neighbouring products, which leaves eight 32-bit lanes. The
// loads are the unaligned ones because a window may start at any column.
__attribute__((target("avx2"))) inline __m256i products16(const int16_t* a, const int16_t* b)
{
    return _mm256_madd_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(a)),
                             _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b)));
}

// Two 32-bit accumulators of eight lanes; each multiply-add adds at most
// 2 x 255 x 255 to a lane, so they are emptied into the total before
// 16000 additions.
__attribute__((target("avx2"))) int64_t avx2ProductRows(const int16_t* pattern, int patternStride,
                                                        const int16_t* window, int windowStride, int width, int height)
{
    constexpr int kAdditionsBeforeEmptying = 16000;
    // Rounds down to a multiple of 16: a width of 45 gives 32, and the last 13 pixels go through
    // the scalar loop. Below 16 pixels the scalar loop does the whole row.
    const int vectorWidth = width & ~15;
    // Upper bound of what one row adds to a lane of `first`, the busier accumulator: a width of 48
    // gives 2, one from the pair loop and one from the single block. For a width of 32 it counts 2
    // where 1 is made, which only empties the lanes earlier.
    const int additionsPerRow = vectorWidth / 32 + 1;
    int64_t total = 0;
    __m256i first = _mm256_setzero_si256(), second = _mm256_setzero_si256();
    int additions = 0;
    for (int row = 0; row < height; ++row) {
        // Tested before the row is added, since lanes are not emptied within a row; the additions
        // of a single row must therefore fit the limit by themselves.
        if (additions + additionsPerRow > kAdditionsBeforeEmptying) {
            total += lanesTotal(first) + lanesTotal(second);
            first = second = _mm256_setzero_si256();
            additions = 0;
        }
        additions += additionsPerRow;
        const int16_t* a = pattern + size_t(row) * size_t(patternStride);
        const int16_t* b = window + size_t(row) * size_t(windowStride);
        int i = 0;
        for (; i + 32 <= vectorWidth; i += 32) {
            first = _mm256_add_epi32(first, products16(a + i, b + i));
            second = _mm256_add_epi32(second, products16(a + i + 16, b + i + 16));
        }
        // vectorWidth is a multiple of 16, so at most one block of 16 is left after the steps of
        // 32. A width of 50 runs 32 pixels above, 16 here and 2 in the loop below.
        if (i < vectorWidth)
            first = _mm256_add_epi32(first, products16(a + i, b + i));
        for (i = vectorWidth; i < width; ++i)
            total += int32_t(a[i]) * int32_t(b[i]);
    }
    return total + lanesTotal(first) + lanesTotal(second);
}

// Fallback with the same signature as avx2WindowSums, so that windowSums can pick either by
// pointer. Pixels are 0 .. 255, so the conversions to unsigned lose nothing, and a row's plain sum
// fits 32 bits up to more than 16 million pixels.
void plainWindowSums(const int16_t* window, int stride, int width, int height, uint64_t* sum, uint64_t* squares)
{
    uint64_t s = 0, q = 0;
    for (int row = 0; row < height; ++row) {
        const int16_t* v = window + size_t(row) * size_t(stride);
        uint32_t rowSum = 0;
        uint64_t rowSquares = 0;
        for (int i = 0; i < width; ++i) {
            rowSum += uint32_t(v[i]);
            rowSquares += uint64_t(v[i] * v[i]);
        }
        s += rowSum;
        q += rowSquares;
    }
    *sum = s;
    *squares = q;
}

// Four windows of one image (same stride) against the pattern.
__attribute__((target("avx2"))) void avx2FourProductRows(const int16_t* pattern, int patternStride,
                                                         const int16_t* const windows[4], int windowStride, int width,
                                                         int height, int64_t totals[4])
{
    constexpr int kAdditionsBeforeEmptying = 16000;
    const int vectorWidth = width & ~15;
    // Exact here, not a bound: each window has one accumulator, which takes every block of 16, so
    // a width of 48 counts 3.
    const int additionsPerRow = vectorWidth / 16;
    __m256i lanes[4] = {_mm256_setzero_si256(), _mm256_setzero_si256(), _mm256_setzero_si256(), _mm256_setzero_si256()};
    int64_t scalar[4] = {0, 0, 0, 0};
    int additions = 0;
    for (int row = 0; row < height; ++row) {
        // One counter serves all four windows, because each accumulator receives the same number
        // of additions per row.
        if (additions + additionsPerRow > kAdditionsBeforeEmptying) {
            for (int k = 0; k < 4; ++k) {
                scalar[k] += lanesTotal(lanes[k]);
                lanes[k] = _mm256_setzero_si256();
            }
            additions = 0;
        }
        additions += additionsPerRow;
        const int16_t* a = pattern + size_t(row) * size_t(patternStride);
        // The windows share a stride, so one offset finds the current row in each of them.
        const size_t offset = size_t(row) * size_t(windowStride);
        for (int i = 0; i < vectorWidth; i += 16) {
            const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
            for (int k = 0; k < 4; ++k) {
                const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(windows[k] + offset + i));
                lanes[k] = _mm256_add_epi32(lanes[k], _mm256_madd_epi16(p, w));
            }
        }
        for (int i = vectorWidth; i < width; ++i)
            for (int k = 0; k < 4; ++k)
                scalar[k] += int32_t(a[i]) * int32_t(windows[k][offset + size_t(i)]);
    }
    for (int k = 0; k < 4; ++k)
        totals[k] = scalar[k] + lanesTotal(lanes[k]);
}

// The sums through the same multiply-add: each value times 1 and times
// itself, emptied into the totals like the products.
__attribute__((target("avx2"))) void avx2WindowSums(const int16_t* window, int stride, int width, int height,
                                                    uint64_t* sum, uint64_t* squares)
{
    constexpr int kAdditionsBeforeEmptying = 16000;
    const int vectorWidth = width & ~15;
    const int additionsPerRow = vectorWidth / 16;
    // Multiplying by 1 turns the multiply-add into a widening sum of neighbouring values, so plain
    // sums need no separate path.
    const __m256i ones = _mm256_set1_epi16(1);
    int64_t s = 0, q = 0;
    __m256i sums = _mm256_setzero_si256(), squaresLanes = _mm256_setzero_si256();
    int additions = 0;
    for (int row = 0; row < height; ++row) {
        // The squares set this limit, with up to 130050 per addition against 510 for the plain
        // sums; both are emptied together to need only one counter.
        if (additions + additionsPerRow > kAdditionsBeforeEmptying) {
            s += lanesTotal(sums);
            q += lanesTotal(squaresLanes);
            sums = squaresLanes = _mm256_setzero_si256();
            additions = 0;
        }
        additions += additionsPerRow;
        const int16_t* v = window + size_t(row) * size_t(stride);
        for (int i = 0; i < vectorWidth; i += 16) {
            const __m256i values = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(v + i));
            sums = _mm256_add_epi32(sums, _mm256_madd_epi16(values, ones));
            squaresLanes = _mm256_add_epi32(squaresLanes, _mm256_madd_epi16(values, values));
        }
        for (int i = vectorWidth; i < width; ++i) {
            s += v[i];
            q += int32_t(v[i]) * int32_t(v[i]);
        }
    }
    *sum = uint64_t(s + lanesTotal(sums));
    *squares = uint64_t(q + lanesTotal(squaresLanes));
}

// Evaluated once during static initialisation. __builtin_cpu_init fills the feature data that
// __builtin_cpu_supports reads, so it has to come first.
const bool g_processorHasAvx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}();
// Must stay below g_processorHasAvx2: variables of one source file are initialised in the order of
// their definitions, and placed above it this would start as false.
bool g_productsHaveAvx2 = g_processorHasAvx2;

}  // namespace

// Asking for AVX2 on a processor without it leaves the plain loops in use and answers false.
bool useAvx2Sums(bool wanted)
{
    g_productsHaveAvx2 = wanted && g_processorHasAvx2;
    return g_productsHaveAvx2;
}

// Rows are packed without padding, so the widths serve as strides. Nothing here checks x and y
// against the image.
int64_t windowProducts(const WidePixels& pattern, const WidePixels& image, int x, int y)
{
    const auto rows = g_productsHaveAvx2 ? &avx2ProductRows : &plainProductRows;
    return rows(pattern.values.data(), pattern.width, image.row(y) + x, image.width, pattern.width, pattern.height);
}

void LineSums::Prepare(const WidePixels& image, bool alongRow, int fixed, int from, int to, int width, int height)
{
    m_from = from;
    m_length = alongRow ? width : height;
    // Edges needed by all windows from .. to inclusive: the last one begins at `to` and reaches
    // m_length - 1 further. With from 10, to 14 and a length of 8 that is 12 edges, 10 .. 21.
    const int count = to - from + m_length;
    // Cleared on each call, because the branch along a row adds into these vectors and the object
    // may be prepared again.
    m_edgeSums.assign(size_t(count), 0);
    m_edgeSquares.assign(size_t(count), 0);
    if (alongRow) {
        // Column sums over the window's rows: h x 65025 stays below 2^32.
        for (int k = 0; k < height; ++k) {
            const int16_t* v = image.row(fixed + k) + from;
            for (int i = 0; i < count; ++i) {
                m_edgeSums[size_t(i)] += uint32_t(v[i]);
                m_edgeSquares[size_t(i)] += uint32_t(v[i] * v[i]);
            }
        }
    } else {
        for (int i = 0; i < count; ++i) {
            uint64_t sum = 0, squares = 0;
            // Along a column an edge is one row of the window, hence height 1. Its squares fit 32
            // bits up to a width of 66051.
            windowSums(image, fixed, from + i, width, 1, &sum, &squares);
            m_edgeSums[size_t(i)] = uint32_t(sum);
            m_edgeSquares[size_t(i)] = uint32_t(squares);
        }
    }
    m_sums.resize(size_t(count) + 1);
    m_squares.resize(size_t(count) + 1);
    // Entry i holds the sum of the first i edges, so the leading 0 lets At treat the first window
    // like the others. Edges 3, 5, 2, 4 give 0, 3, 8, 10, 14; a window of length 2 at the second
    // edge is 10 - 3 = 7.
    m_sums[0] = m_squares[0] = 0;
    for (int i = 0; i < count; ++i) {
        m_sums[size_t(i) + 1] = m_sums[size_t(i)] + m_edgeSums[size_t(i)];
        m_squares[size_t(i) + 1] = m_squares[size_t(i)] + m_edgeSquares[size_t(i)];
    }
}

void fourWindowProducts(const WidePixels& pattern, const WidePixels& image, int x, int y, int dx, int dy,
                        int64_t products[4])
{
    if (!g_productsHaveAvx2) {
        for (int k = 0; k < 4; ++k)
            products[k] = windowProducts(pattern, image, x + k * dx, y + k * dy);
        return;
    }
    // The same corners, in the same order, as the plain path above, so callers get the same
    // meaning for products[k] either way.
    const int16_t* const windows[4] = {image.row(y) + x, image.row(y + dy) + x + dx, image.row(y + 2 * dy) + x + 2 * dx,
                                       image.row(y + 3 * dy) + x + 3 * dx};
    avx2FourProductRows(pattern.values.data(), pattern.width, windows, image.width, pattern.width, pattern.height,
                        products);
}

// Prepare calls this with height 1 for its edges. Both outputs are written on every call, as 0 for
// an empty window.
void windowSums(const WidePixels& image, int x, int y, int width, int height, uint64_t* sum, uint64_t* squares)
{
    const auto sums = g_productsHaveAvx2 ? &avx2WindowSums : &plainWindowSums;
    sums(image.row(y) + x, image.width, width, height, sum, squares);
}

}  // namespace pixutil
