// Resizing an image stack along X, Y and Z through the mathematics
// library's volume resampler.
#include <kpx/buffers.h>
#include <kpx/lut.h>
#include <kpx/stacks.h>
#include <pixutil/frame.h>
#include <pixutil/zoom3d.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_properties.h>
#include <zylbase/status.h>
#include <zylmath/image_arrays.h>
#include <zylmath/progress.h>
#include <zylmath/zylmath.h>
#include <zylutil/units.h>

#include <cmath>
#include <vector>

#include "resource.h"
#include "zoom3d_record.h"

namespace pixutil {
namespace zoom3d_image_local {

// Resizes a whole stack into a second buffer. The two buffers are checked first, then the record
// in `info` is completed, and its sizes create the destination with the source's pixel size and
// type. Properties are copied before the resampling; scales, Z positions, instance and, where
// needed, the type are set after it, so that they replace copied values. The record carries the
// sizes from step to step and is reduced only at the end.
constexpr int kPaletteType = 0x600;
constexpr int kBinaryType = 0x500;
constexpr int kGreyType = 0x100;
constexpr int kZPosition = 3;
constexpr int kZUnit = 9;
constexpr double kLargestPosition = 3.4028234663852886e38;
constexpr uint32_t kStretchNearest = 0x80000001u;
constexpr uint32_t kStretchTrilinear = 0x80000002u;

// The frame-pointer tables of a stack, released with the object.
class FramePointers {
public:
    explicit FramePointers(WORD buffer)
        : m_frames(bmpAllocFramePointers(buffer))
    {
    }
    ~FramePointers()
    {
        // The allocation can have failed, and only an obtained table is given back.
        if (m_frames)
            bmpFreeFramePointers(m_frames);
    }
    // A copy would release the same table a second time.
    FramePointers(const FramePointers&) = delete;
    FramePointers& operator=(const FramePointers&) = delete;
    void*** get() const { return reinterpret_cast<void***>(m_frames); }

private:
    LPBYTE** m_frames;
};

bool resample(WORD source, WORD destination, const tagBMPX_ZOOMINFO3D& info, int pixelSize)
{
    // Both tables are released on every return, also when only one of the two could be obtained.
    const FramePointers from(source), to(destination);
    if (!from.get() || !to.get())
        return false;
    CZylMathEnableProgress progress(1);
    static const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    statusSetText(bmpxLoadString(IDS_PIX_ZOOM3D_STATUS));
    // The target sizes and the interpolation come from the completed record, so this must run
    // before it is reduced; values of interpolation other than 1 take the nearest pixel.
    const int32_t done = matAffinTransformArray3v(info.sourceWidth, info.sourceHeight, info.sourceFrames, from.get(),
        info.sizeX, info.sizeY, info.sizeZ, to.get(), matCvtSizeToArrayType2v(uint32_t(pixelSize)), identity,
        info.interpolation == 1 ? kStretchTrilinear : kStretchNearest, 0.0);
    statusSetText("");
    return done != 0;
}

// Evenly spaced Z positions of the source's frames spread over the
// destination's; missing, mixed or uneven positions leave it without.
void calibrateZ(WORD source, WORD destination, DWORD frames, DWORD newFrames)
{
    std::vector<double> positions(frames);
    std::vector<KPXUNIT> units(frames);
    // The second call, with another last argument, runs only when the first does not give a
    // position for each frame.
    int found = bmpGetZOffsetArrayFromStack(source, positions.data(), units.data(), 0);
    if (found != int(frames))
        found = bmpGetZOffsetArrayFromStack(source, positions.data(), units.data(), 1);
    // The positions are compared as bare numbers below, which needs one common unit.
    if (found != int(frames) || !utlAreSameUnits(units.data(), int(frames)))
        return;
    for (double position : positions)
        if (!(std::fabs(position) <= kLargestPosition))
            return;
    double offset = 0, spacing = 0;
    KPXUNIT unit {};
    if (!utlGetCheckEvenZSpacing(positions.data(), units.data(), int(frames), &offset, &spacing, &unit))
        return;
    // The stack keeps its depth: 10 frames spaced 2.0 and resized to 20 frames get a spacing of
    // 2.0 * 10 / 20 = 1.0.
    const double newSpacing = spacing * frames / newFrames;
    for (DWORD f = 0; f < newFrames; ++f) {
        const double position = offset + f * newSpacing;
        bmpSetFrameProp(destination, int(f), kZPosition, &position);
    }
    bmpSetStackProp(destination, kZUnit, &unit);
}

}  // namespace zoom3d_image_local
}  // namespace pixutil

extern "C" int bmpxZoomImage3D(WORD source, WORD destination, tagBMPX_ZOOMINFO3D* info)
{
    using namespace pixutil::zoom3d_image_local;
    // The destination is created before the source's pixels are read, so the two must be different
    // buffers.
    if (info == nullptr || source == destination)
        return 0;
    WORD width = 0, height = 0;
    const int pixelSize = bmpGetDimension(source, &width, &height);
    const int frames = bmpGetFrameCount(source);
    if (pixelSize <= 0 || frames <= 1 || imgIsBusy(destination))
        return 0;
    const int type = bmpGetType(source);
    info->sourceWidth = width;
    info->sourceHeight = height;
    info->sourceFrames = DWORD(frames);
    // The flag survives only for palette stacks of one byte per pixel, where averaged indices
    // would give unrelated colours; bmpxGetZoomParams3D turns it into interpolation 0.
    if (!(pixelSize == 1 && type == kPaletteType))
        info->flags &= ~DWORD(BMPX_ZOOM3D_NO_PALETTE_INTERPOLATION);
    // A result other than 1 is a failure (0) or the dialog's own result, such as IDCANCEL; the
    // destination has not been touched yet.
    const DWORD completed = bmpxGetZoomParams3D(info);
    if (completed != 1)
        return int(completed);
    if (!bmpCreateStack(destination, int(info->sizeX), int(info->sizeY), int(info->sizeZ), 8 * pixelSize, type))
        return 0;
    imgCopyProps(source, destination);
    if (type == kPaletteType)
        bmpCopyLUT(source, destination);  // the frames' indices keep their colours
    if (!resample(source, destination, *info, pixelSize))
        return 0;
    // Scale times size stays the same: 100 columns at scale 0.5 resized to 200 get 0.5 * 100 / 200
    // = 0.25.
    imgSetScaleX(destination, imgGetScaleX(source) * info->sourceWidth / info->sizeX);
    imgSetScaleY(destination, imgGetScaleY(source) * info->sourceHeight / info->sizeY);
    calibrateZ(source, destination, info->sourceFrames, info->sizeZ);
    imgSetInstance(destination, imgGetInstance(source) + 1);
    // Trilinear interpolation can give values between the two levels of a binary image, so the
    // result is marked as grey.
    if (type == kBinaryType && info->interpolation == 1)
        bmpSetType(destination, kGreyType);
    imgShowProps(destination, TRUE);
    // The reduction unsets sizes and factors, so it has to follow the last use of `sizeX`, `sizeY`
    // and `sizeZ`.
    if (info->flags & BMPX_ZOOM3D_ASK)
        pixutil::reduceZoom3D(*info);
    return 1;
}
