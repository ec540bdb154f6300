// Projections through a stack along one of its axes.
#include "buffer.h"
#include "kpx/properties.h"
#include "kpx/stacks.h"
#include "little_endian.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace kpx {

namespace {

// Projects a stack along X, Y or Z into one image, as a sum, minimum, maximum or single slice. The
// result is first built in a temporary array at the volume's own resolution, then the destination
// is shaped and filled from that array by nearest-voxel sampling. Frames become the columns of the
// result along X and its rows along Y. All source voxels are read before the destination is
// touched, and that order must stay, because both numbers may name the same buffer.
constexpr DWORD kSkipEnds = 0x40000000;
constexpr DWORD kRespectRatio = 0x80000000;
constexpr DWORD kProjectionSum = 1;
constexpr DWORD kProjectionMinimum = 2;
constexpr DWORD kProjectionMaximum = 4;
constexpr DWORD kProjectionSlice = 8;

// The stretch of Z against X: the Z spacing in X units over the X scale; 1
// when either is not known.
double zRatio(WORD source)
{
    double spacing = 0;
    double scaleX = 1.0;
    if (!bmpGetXYAdaptedStackScaleZ(source, &spacing))
        return 1.0;
    int kind = 0;
    // An integer property also has 8 bytes, so the size alone does not prove a double. Setting 1.0
    // again discards bytes of the wrong kind that may already have been copied in.
    if (kpxGetProperty(source, KPX_PROPERTY_SCALE_X, &kind, &scaleX, sizeof scaleX) != int(sizeof scaleX) ||
        kind != KPX_PROP_DOUBLE)
        scaleX = 1.0;
    // A zero scale gives infinity or NaN and a zero spacing gives 0; the test below turns each of
    // these into 1.
    double ratio = std::fabs(spacing / scaleX);
    return std::isfinite(ratio) && ratio > 0 ? ratio : 1.0;
}

// A side scaled by a factor, at least one pixel; 0 when too large.
int scaledSide(int side, double factor)
{
    double v = std::floor(side * factor + 0.5);
    // The negated comparison also catches NaN, and it stands before the cast because an int cannot
    // hold every double. A side of 5 at factor 0.5 becomes 3; a side of 3 at 0.1 rounds to 0 and
    // is raised to 1.
    if (!(v <= 65535.0))
        return 0;
    return std::max(1, int(v));
}

}  // namespace

}  // namespace kpx

extern "C" BOOL bmpComputeProjection(WORD source, WORD destination, int axis, DWORD mode, int slice, double zoom,
                                     double zoomZ)
{
    kpx::Buffer* s = kpx::find(source);
    // With the flag bits removed, the rest must equal exactly one kind; 1 and 2 combined make 3,
    // which is refused.
    DWORD kind = mode & ~(kpx::kSkipEnds | kpx::kRespectRatio);
    bool validKind = kind == kpx::kProjectionSum || kind == kpx::kProjectionMinimum ||
                     kind == kpx::kProjectionMaximum || kind == kpx::kProjectionSlice;
    if (s == nullptr || kpx::slot(destination) == nullptr || !validKind || axis < 0 || axis > 2 ||
        !std::isfinite(zoom) || !std::isfinite(zoomZ) || zoom <= 0 || zoomZ <= 0)
        return FALSE;
    bool isSlice = kind == kpx::kProjectionSlice;
    bool colour = s->type == KPX_TYPE_RGB;
    // HSI images allow only slices, which copy pixels unchanged. RGB images allow minimum and
    // maximum too, but no sum.
    if (!isSlice && (s->type == KPX_TYPE_HSI || (colour && kind == kpx::kProjectionSum)))
        return FALSE;
    const int w = s->width;
    const int h = s->height;
    const int n = int(s->frames.size());
    int first = 0;
    int last = n - 1;
    // Five frames leave frames 1 to 3. With one or two frames nothing would remain, so the flag is
    // ignored.
    if (!isSlice && (mode & kpx::kSkipEnds) != 0 && n > 2) {
        first = 1;
        last = n - 2;
    }
    int depth = last - first + 1;
    // Along Z this counts all frames, even when the ends are skipped, so the projection loop has
    // to stop short by itself.
    int along = axis == 0 ? w : axis == 1 ? h : n;
    if (isSlice && (slice < 0 || slice >= along))
        return FALSE;

    // The result at the volume's own resolution: columns and rows.
    int cols = axis == 0 ? depth : w;
    int rows = axis == 1 ? depth : h;
    int outBytes = kind == kpx::kProjectionSum ? 2 : s->bytesPerPixel;
    // Colour pixels are compared byte by byte, each byte a channel of its own. Other pixels are
    // read as one whole number, so a two-byte minimum compares values, not separate bytes.
    int channels = colour ? s->bytesPerPixel : 1;
    int width = colour ? 1 : s->bytesPerPixel;
    std::vector<uint8_t> base;
    try {
        base.resize(size_t(cols) * size_t(rows) * size_t(outBytes));
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    // The voxel (x, y, z) of the volume; z counted from `first`.
    auto voxel = [&](int x, int y, int z) {
        return s->frames[size_t(first + z)].pixels.data() + (size_t(y) * size_t(w) + size_t(x)) * s->bytesPerPixel;
    };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            uint8_t* out = base.data() + (size_t(r) * size_t(cols) + size_t(c)) * size_t(outBytes);
            if (isSlice) {
                // A slice runs over every frame, whatever the skip flag.
                int x = axis == 0 ? slice : c;
                int y = axis == 1 ? slice : r;
                int z = axis == 2 ? slice : axis == 0 ? c : r;
                std::memcpy(out, voxel(x, y, z - first), size_t(outBytes));
                continue;
            }
            for (int ch = 0; ch < channels; ++ch) {
                // The 64-bit sum leaves room to add up before the cap is applied. The extreme
                // starting values of lo and hi give way to the first voxel read.
                uint64_t sum = 0;
                uint32_t lo = 0xFFFFFFFFu;
                uint32_t hi = 0;
                for (int k = 0; k < along; ++k) {
                    int x = axis == 0 ? k : c;
                    int y = axis == 1 ? k : r;
                    int z = axis == 2 ? k : axis == 0 ? c : r;
                    // With 5 frames and the ends skipped, k = 0 to 2 reads frames 1 to 3, while k
                    // = 3 and 4 would pass the last one.
                    if (z + first > last)
                        continue;  // along Z only the volume's frames count
                    uint32_t v = kpx::readLittle(voxel(x, y, z) + ch * width, width);
                    sum += v;
                    lo = std::min(lo, v);
                    hi = std::max(hi, v);
                }
                // Sums stop at 65535 instead of wrapping: 300 voxels of 255 make 76500 and are
                // stored as 65535.
                if (kind == kpx::kProjectionSum)
                    kpx::writeLittle(out, 2, uint32_t(std::min<uint64_t>(sum, 65535)));
                else
                    kpx::writeLittle(out + ch * width, width, kind == kpx::kProjectionMinimum ? lo : hi);
            }
        }
    }

    // Zoomed to the result's size, the nearest voxel.
    double zStretch = axis != 2 ? zoomZ * ((mode & kpx::kRespectRatio) != 0 ? kpx::zRatio(source) : 1.0) : 1.0;
    int resultCols = kpx::scaledSide(cols, axis == 0 ? zStretch : zoom);
    int resultRows = kpx::scaledSide(rows, axis == 1 ? zStretch : zoom);
    // Failing here leaves the destination as it was.
    if (resultCols == 0 || resultRows == 0)
        return FALSE;
    kpx::Buffer model;
    model.type = kind == kpx::kProjectionSum ? KPX_TYPE_MONO : s->type;
    model.bytesPerPixel = outBytes;
    model.lut = s->lut;
    if (kind != kpx::kProjectionSum)
        model.displayMap = s->displayMap;
    if (!kpx::fitLike(destination, resultCols, resultRows, model))
        return FALSE;
    kpx::Buffer& d = *kpx::find(destination);
    for (int r = 0; r < resultRows; ++r) {
        // Samples at pixel centres: 4 rows shrunk to 2 take rows 1 and 3, and 2 rows enlarged to 4
        // take 0, 0, 1, 1. The minimum keeps rounding from reaching past the last row.
        int sr = std::min(rows - 1, int((r + 0.5) * rows / resultRows));
        for (int c = 0; c < resultCols; ++c) {
            int sc = std::min(cols - 1, int((c + 0.5) * cols / resultCols));
            std::memcpy(d.pixel(c, r), base.data() + (size_t(sr) * size_t(cols) + size_t(sc)) * size_t(outBytes),
                        size_t(outBytes));
        }
    }
    return TRUE;
}
