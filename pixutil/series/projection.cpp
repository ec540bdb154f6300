// Views of an image stack: the volume description, the viewing matrix and
// the canvas for the ray caster, and the canvas zoomed into the destination.
#include "pixutil/projection.h"

#include <kpx/buffers.h>
#include <kpx/stacks.h>
#include <zylbase/image_properties.h>
#include <zylmath/image_arrays.h>
#include <zylmath/matrix4.h>
#include <zylmath/progress.h>
#include <zylmath/projection.h>

#include "wait_cursor.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

// The engine's images are at most this wide and high; a larger canvas could
// not become the destination at zoom 100.
constexpr double kLargestSide = 65535.0;

// A pixel size that the ray caster accepts: a missing or broken calibration
// counts as one pixel.
double usableScale(double scale)
{
    return scale > 0.0 && std::isfinite(scale) ? scale : 1.0;
}

struct FramePointers {
    LPBYTE** table;
    explicit FramePointers(WORD buffer) : table(bmpAllocFramePointers(buffer)) {}
    ~FramePointers()
    {
        if (table != nullptr)
            bmpFreeFramePointers(table);
    }
    FramePointers(const FramePointers&) = delete;
    FramePointers& operator=(const FramePointers&) = delete;
};

// The canvas the ray caster draws on: rows of the pixel size, 0 around the
// volume.
struct Canvas {
    std::vector<BYTE> pixels;
    std::vector<void*> rows;
    bool make(int width, int height, int pixelSize)
    {
        try {
            const size_t stride = size_t(width) * size_t(pixelSize);
            pixels.assign(stride * size_t(height), 0);
            rows.resize(size_t(height));
            for (int y = 0; y < height; ++y)
                rows[size_t(y)] = pixels.data() + stride * size_t(y);
            return true;
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
};

// Pushed back by half the volume's longest extent, then turned about Y, X
// and Z: the matrix takes viewing positions into the volume.
void viewingMatrix(const tagBMPX_PROJECTIONINFO& info, double halfExtent, double matrix[16])
{
    matLoadIdentityMatrix4(matrix);
    matTranslateMatrix4(matrix, 0.0, 0.0, halfExtent);
    matRotateMatrix4(matrix, info.turnY, 1, 1);
    matRotateMatrix4(matrix, info.tiltX, 1, 0);
    matRotateMatrix4(matrix, info.tiltZ, 1, 2);
}

// A size of `percent` % of `side`, rounded; 0 where nothing would be left or
// the engine could not hold it.
int scaledSide(int side, double percent)
{
    const double scaled = side * percent / 100.0;
    if (!(scaled >= 0.5) || scaled >= kLargestSide + 0.5)
        return 0;
    return matRoundD(scaled);
}

}  // namespace

extern "C" int bmpxComputeProjectionEx(WORD source, WORD destination, tagBMPX_PROJECTIONINFO* info, int skipEnds)
{
    if (info == nullptr)
        return 0;
    WORD width = 0, height = 0;
    const int pixelSize = bmpGetDimension(source, &width, &height);
    const int frames = bmpGetFrameCount(source);
    const int32_t arrayType = matCvtSizeToArrayType2v(uint32_t(pixelSize));
    double spacingZ = 0.0;
    if (arrayType == 0 || frames < 1 || !bmpGetXYAdaptedStackScaleZ(source, &spacingZ))
        return 0;
    // Frames in falling Z order are as far apart as in rising order.
    spacingZ = std::fabs(spacingZ);
    if (!(spacingZ > 0.0) || !std::isfinite(spacingZ) || !(info->size > 0.0) || !std::isfinite(info->size))
        return 0;

    pixutil::WaitCursor wait;
    CZylMathEnableProgress progress(1);

    const double pixel[2] = {usableScale(imgGetScaleX(source)), usableScale(imgGetScaleY(source))};
    const double factor = info->size / 100.0;
    const double voxel[3] = {pixel[0] * factor, pixel[1] * factor, spacingZ * factor};
    const double halfExtent = 0.5 * std::max({width * voxel[0], height * voxel[1], frames * voxel[2]});

    const double canvasPercent = 100.0 + info->border;
    const int canvasWidth = scaledSide(width, canvasPercent);
    const int canvasHeight = scaledSide(height, canvasPercent);
    if (canvasWidth == 0 || canvasHeight == 0)
        return 0;
    const int finalWidth = scaledSide(canvasWidth, info->zoom);
    const int finalHeight = scaledSide(canvasHeight, info->zoom);
    if (finalWidth == 0 || finalHeight == 0)
        return 0;

    double matrix[16];
    viewingMatrix(*info, halfExtent, matrix);

    Canvas canvas;
    int result = 0;
    {
        FramePointers framePointers(source);
        if (framePointers.table == nullptr || !canvas.make(canvasWidth, canvasHeight, pixelSize))
            return 0;
        const bool leaveEnds = skipEnds != 0 && frames > 2;
        void*** volume = reinterpret_cast<void***>(framePointers.table) + (leaveEnds ? 1 : 0);
        // The caster may write back the parameter it used; the record stays as the
        // caller left it.
        uint32_t parameter = info->projectionParameter;
        result = matGeneralProjection(width, height, uint32_t(leaveEnds ? frames - 2 : frames), volume, arrayType,
                                      voxel, 0, 0, uint32_t(canvasWidth), uint32_t(canvasHeight), canvas.rows.data(),
                                      pixel, matrix, info->projectionMode, &parameter);
    }
    if (result == 0)
        return 0;

    const int type = bmpGetType(source);
    if (!bmpCreate(destination, finalWidth, finalHeight, 8 * pixelSize, type))
        return 0;
    if (LPBYTE* rows = bmpAllocRowPointers(destination)) {
        // At the canvas's own size the zoom would only copy it.
        if (finalWidth == canvasWidth && finalHeight == canvasHeight)
            for (int y = 0; y < canvasHeight; ++y)
                std::memcpy(rows[y], canvas.rows[size_t(y)], size_t(canvasWidth) * size_t(pixelSize));
        else
            matZoomImage(uint32_t(canvasWidth), uint32_t(canvasHeight), uint32_t(pixelSize), canvas.rows.data(),
                         nullptr, uint32_t(finalWidth), uint32_t(finalHeight), reinterpret_cast<void**>(rows), nullptr,
                         1);
        bmpFreeRowPointers(rows);
    }
    if (destination != source)
        imgCopyProps(source, destination);
    return result;
}
