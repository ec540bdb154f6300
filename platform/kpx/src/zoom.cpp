// Resampling an area to the size of the destination image (bmpZoom).
// Palette, binary and HSI pixels take the source pixel nearest to the
// centre of the destination pixel; every other kind the rounded mean of the
// source pixels the destination pixel covers, per colour byte for RGB and
// per whole value for grey.
//
// The mean is built a destination row at a time: the covered source rows
// are added into one row of column sums, then the covered columns of those
// sums are added up, so that the inner loop runs straight along the stored
// rows. Bands of destination rows run on the worker threads.
#include "buffer.h"
#include "kpx/buffers.h"
#include "parallel.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>
#include <vector>

namespace kpx {

namespace {

bool zoomsByNearestPixel(int type)
{
    return type == KPX_TYPE_PALETTE || type == KPX_TYPE_BINARY || type == KPX_TYPE_HSI;
}

// The source positions [first, end) that destination position i of `count`
// covers over a source of `size`: at least one, so that enlarging repeats
// source pixels.
struct CoveredSpan {
    int first;
    int end;
};

CoveredSpan coveredSpan(int i, int count, int size)
{
    const int first = int(int64_t(i) * size / count);
    return CoveredSpan{first, std::max(first + 1, int(int64_t(i + 1) * size / count))};
}

// The source position nearest to the centre of destination position i.
int nearestPosition(int i, int count, int size)
{
    return int((2 * int64_t(i) + 1) * size / (2 * int64_t(count)));
}

// Stored samples are little-endian, the byte order of every platform we
// build for.
template <typename Sample>
Sample loadSample(const uint8_t* p)
{
    Sample value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

// A column's sum over the covered rows. An area has at most 65535 rows, so
// that 32 bits hold the sums of 8- and 16-bit samples; 4-byte samples need
// 64.
template <typename Sample>
using ColumnSum = std::conditional_t<sizeof(Sample) < 4, uint32_t, uint64_t>;

struct ZoomJob {
    const Area& source;
    int width;   // of the destination
    int height;  // of the destination
    int bytesPerPixel;
    uint8_t* result;  // width × height pixels, top-down

    uint8_t* resultRow(int y) const
    {
        return result + size_t(y) * size_t(width) * size_t(bytesPerPixel);
    }
};

bool copyNearestPixels(const ZoomJob& job, int begin, int end)
{
    std::vector<int> columns(size_t(job.width));
    for (int x = 0; x < job.width; ++x)
        columns[size_t(x)] = nearestPosition(x, job.width, job.source.width);
    const size_t bytes = size_t(job.bytesPerPixel);
    for (int y = begin; y < end; ++y) {
        const uint8_t* in = job.source.row(nearestPosition(y, job.height, job.source.height));
        uint8_t* out = job.resultRow(y);
        for (int x = 0; x < job.width; ++x)
            std::memcpy(out + size_t(x) * bytes, in + size_t(columns[size_t(x)]) * bytes, bytes);
    }
    return true;
}

template <typename Sample>
bool averageCoveredPixels(const ZoomJob& job, int begin, int end)
{
    std::vector<CoveredSpan> columns(size_t(job.width));
    for (int x = 0; x < job.width; ++x)
        columns[size_t(x)] = coveredSpan(x, job.width, job.source.width);
    const size_t channels = size_t(job.bytesPerPixel) / sizeof(Sample);
    const size_t samplesPerRow = size_t(job.source.width) * channels;
    std::vector<ColumnSum<Sample>> sums(samplesPerRow);
    for (int y = begin; y < end; ++y) {
        const CoveredSpan rows = coveredSpan(y, job.height, job.source.height);
        std::fill(sums.begin(), sums.end(), 0);
        for (int sy = rows.first; sy < rows.end; ++sy) {
            const uint8_t* in = job.source.row(sy);
            for (size_t i = 0; i < samplesPerRow; ++i)
                sums[i] += loadSample<Sample>(in + i * sizeof(Sample));
        }
        uint8_t* out = job.resultRow(y);
        for (const CoveredSpan& cols : columns) {
            const uint64_t count = uint64_t(cols.end - cols.first) * uint64_t(rows.end - rows.first);
            for (size_t c = 0; c < channels; ++c) {
                uint64_t sum = 0;
                for (int sx = cols.first; sx < cols.end; ++sx)
                    sum += sums[size_t(sx) * channels + c];
                // Rounded half up; the mean of samples fits a sample.
                const auto mean = Sample((sum + count / 2) / count);
                std::memcpy(out, &mean, sizeof mean);
                out += sizeof mean;
            }
        }
    }
    return true;
}

// Fills `result` (width × height pixels of the source's size) from the
// area; false when a band ran out of memory.
bool zoomArea(const Area& source, int width, int height, uint8_t* result)
{
    const Buffer& image = *source.buffer;
    const ZoomJob job{source, width, height, image.bytesPerPixel, result};
    const long long resultRowCost = (long long)width * image.bytesPerPixel;
    if (zoomsByNearestPixel(image.type))
        return forEachRowBand(height, resultRowCost,
                              [&job](int begin, int end) { return copyNearestPixels(job, begin, end); });
    // RGB pixels are averaged a byte at a time, grey ones a whole value.
    const int sampleBytes = image.type == KPX_TYPE_RGB ? 1 : image.bytesPerPixel;
    const long long rowsPerResultRow = source.height / height + 1;
    const long long costPerRow = rowsPerResultRow * source.width * image.bytesPerPixel + resultRowCost;
    return forEachRowBand(height, costPerRow, [&job, sampleBytes](int begin, int end) {
        switch (sampleBytes) {
        case 1: return averageCoveredPixels<uint8_t>(job, begin, end);
        case 2: return averageCoveredPixels<uint16_t>(job, begin, end);
        default: return averageCoveredPixels<uint32_t>(job, begin, end);
        }
    });
}

}  // namespace

}  // namespace kpx

extern "C" BOOL bmpZoom(WORD source, WORD destination)
{
    kpx::Area a;
    kpx::Buffer* dst = kpx::find(destination);
    if (!kpx::area(source, &a) || dst == nullptr || dst->bytesPerPixel != a.buffer->bytesPerPixel ||
        !kpx::validKind(a.buffer->type, dst->bytesPerPixel))
        return FALSE;
    // The source is read before any destination pixel is written: both may
    // be one image.
    std::vector<uint8_t> result;
    try {
        result.resize(dst->rowBytes() * size_t(dst->height));
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    if (!kpx::zoomArea(a, dst->width, dst->height, result.data()))
        return FALSE;
    std::memcpy(dst->frame().pixels.data(), result.data(), result.size());
    dst->type = a.buffer->type;
    return TRUE;
}
