// Affine resampling of row-pointer images and frame stacks.
#include "zylmath/image_arrays.h"
#include "zylmath/matrix4.h"

#include "affine_rows.h"
#include "image_planes.h"

#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace image_arrays;

// The source's interpolation code of the image routines (0, 1, 2) for the
// affine routines' codes (1 nearest, 2 bilinear, 4 bicubic).
std::optional<uint32_t> planeInterpolation(uint32_t code)
{
    // An unlisted code such as 3 gives no value, which the caller turns into a return of 0 before
    // it writes any target pixel.
    switch (code) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    default: return std::nullopt;
    }
}

// Sizes are later cast to int for the loops and the clamping, so zero and anything above INT_MAX
// must be turned away first.
bool fitsInt(uint32_t size)
{
    return size > 0 && size <= uint32_t(std::numeric_limits<int>::max());
}

// What a target pixel outside the source receives: nothing when `fill` is
// the largest finite double, else one value a channel.
struct Fill {
    // When set, `values` is only a placeholder of zeros and never reaches a target pixel.
    bool keep;
    std::array<double, 3> values;
};

Fill fillOf(double fill, const PixelFormat& format)
{
    // The comparison is exact: only this one value means "keep", and any other large fill is an
    // ordinary value that is clipped later.
    if (fill == std::numeric_limits<double>::max())
        return {true, {}};
    if (format.channels == 1)
        return {false, {fill, fill, fill}};
    // NaN is replaced first because std::clamp would pass it through and its conversion to an
    // integer is undefined. Channel 0 comes from the lowest byte: 16744512 (0xFF8040) gives 64,
    // 128, 255, and the top byte is dropped.
    const auto packed = uint32_t(std::clamp(std::isnan(fill) ? 0.0 : fill, 0.0, 4294967295.0));
    return {false, {double(packed & 0xFF), double((packed >> 8) & 0xFF), double((packed >> 16) & 0xFF)}};
}

}  // namespace

// Inverts the matrix once, then hands the whole image to the row templates, which look up a source
// position for each target pixel, so the target has no holes. The source is read while target rows
// are being written, so the two must not share pixels.
extern "C" int32_t matAffinTransformArray2v(uint32_t sourceWidth, uint32_t sourceHeight, void** sourceRows,
                                            uint32_t targetWidth, uint32_t targetHeight, void** targetRows,
                                            int32_t elementKind, const double matrix[16], uint32_t interpolation,
                                            double fill, uint32_t)
{
    const auto format = formatOfKind(elementKind);
    const auto mode = planeInterpolation(interpolation);
    if (sourceRows == nullptr || targetRows == nullptr || matrix == nullptr || !format || !mode ||
        !fitsInt(sourceWidth) || !fitsInt(sourceHeight) || !fitsInt(targetWidth) || !fitsInt(targetHeight))
        return 0;
    // The inverse of the x-y part: target position -> source position.
    const double a = matrix[0], b = matrix[1], tx = matrix[3], c = matrix[4], d = matrix[5], ty = matrix[7];
    // The determinant is judged relative to its two products, so a uniformly tiny scale still
    // passes while nearly parallel axes fail. Writing the test as a negated "greater than" also
    // refuses a NaN determinant.
    const double det = a * d - b * c;
    if (!(std::fabs(det) > 1e-12 * std::fmax(std::fabs(a * d), std::fabs(b * c))))
        return 0;
    // With a scale of 2 and tx = 10, det is 4, ia is 0.5 and the constant is -5, so target centre
    // 10.5 maps to 0.25, inside source column 0.
    const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // Source position of the target centre (u, v): the inverse applied to
    // (u - tx, v - ty).
    const affine_rows::InverseMap inverse{ia, ib, -(ia * tx + ib * ty), ic, id, -(ic * tx + id * ty)};
    const Fill outside = fillOf(fill, *format);
    const int sw = int(sourceWidth), sh = int(sourceHeight), tw = int(targetWidth), th = int(targetHeight);
    // Pixel type and channel count are template arguments, so they are chosen here once per image.
    // Two-byte pixels are handled as a single channel.
    if (format->wide) {
        const uint16_t value = affine_rows::rounded<uint16_t>(outside.values[0]);
        affine_rows::transformImage<uint16_t, 1>(sourceRows, sw, sh, targetRows, tw, th, inverse, *mode,
                                                  outside.keep ? nullptr : &value);
    } else if (format->channels == 1) {
        const uint8_t value = affine_rows::rounded<uint8_t>(outside.values[0]);
        affine_rows::transformImage<uint8_t, 1>(sourceRows, sw, sh, targetRows, tw, th, inverse, *mode,
                                                 outside.keep ? nullptr : &value);
    } else {
        // The last branch takes three one-byte channels a pixel; a new pixel format needs its own
        // branch before it.
        const uint8_t values[3] = {affine_rows::rounded<uint8_t>(outside.values[0]),
                                   affine_rows::rounded<uint8_t>(outside.values[1]),
                                   affine_rows::rounded<uint8_t>(outside.values[2])};
        affine_rows::transformImage<uint8_t, 3>(sourceRows, sw, sh, targetRows, tw, th, inverse, *mode,
                                                 outside.keep ? nullptr : values);
    }
    return 1;
}

// Works voxel by voxel through the full 4 × 4 inverse. All checks and the inversion come before
// the first write, so a return of 0 leaves the target as it was.
extern "C" int32_t matAffinTransformArray3v(uint32_t sourceWidth, uint32_t sourceHeight, uint32_t sourceFrames,
                                            void*** sourceFrameRows, uint32_t targetWidth, uint32_t targetHeight,
                                            uint32_t targetFrames, void*** targetFrameRows, int32_t elementKind,
                                            const double matrix[16], uint32_t mode, double fill, uint32_t)
{
    constexpr uint32_t kStretch = 0x80000000u;
    const auto format = formatOfKind(elementKind);
    // The top bit is a flag and the rest is the interpolation: 0x80000002 is linear with stretch.
    // Code 4, bicubic in the two-dimensional routine, is refused here.
    const uint32_t interpolation = mode & ~kStretch;
    if (sourceFrameRows == nullptr || targetFrameRows == nullptr || matrix == nullptr || !format ||
        (interpolation != 1 && interpolation != 2) || !fitsInt(sourceWidth) || !fitsInt(sourceHeight) ||
        !fitsInt(sourceFrames) || !fitsInt(targetWidth) || !fitsInt(targetHeight) || !fitsInt(targetFrames))
        return 0;
    for (uint32_t f = 0; f < sourceFrames; ++f)
        if (sourceFrameRows[f] == nullptr)
            return 0;
    for (uint32_t f = 0; f < targetFrames; ++f)
        if (targetFrameRows[f] == nullptr)
            return 0;
    // The whole map from source to target positions, matrix · stretch, then
    // its inverse; the stretch is diagonal, so it scales the matrix's columns.
    const double stretch[3] = {double(targetWidth) / sourceWidth, double(targetHeight) / sourceHeight,
                               double(targetFrames) / sourceFrames};
    // The stretch acts before the matrix, so an identity matrix fits the source volume to the
    // target volume: 100 columns into 200 gives a factor of 2. The fourth column, the translation,
    // stays in target units.
    double composed[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            composed[r * 4 + c] = matrix[r * 4 + c] * (c < 3 && (mode & kStretch) != 0 ? stretch[c] : 1.0);
    double inverse[16];
    if (matInvertMatrix4(inverse, composed) != MAT_OK)
        return 0;
    // The planes are built before the parallel loop, so the threads never change the size of the
    // vectors.
    std::vector<Plane> sources, targets;
    for (uint32_t f = 0; f < sourceFrames; ++f)
        sources.push_back({sourceFrameRows[f], {0, 0, int(sourceWidth), int(sourceHeight)}, format->channels,
                           format->wide});
    for (uint32_t f = 0; f < targetFrames; ++f)
        targets.push_back({targetFrameRows[f], {0, 0, int(targetWidth), int(targetHeight)}, format->channels,
                           format->wide});
    const Fill outside = fillOf(fill, *format);
    const int lastFrame = int(sourceFrames) - 1;
#pragma omp parallel for collapse(2) schedule(static)
    // Each (w, v) pair is one target row, so no two threads write the same row.
    for (int w = 0; w < int(targetFrames); ++w)
        for (int v = 0; v < int(targetHeight); ++v)
            for (int u = 0; u < int(targetWidth); ++u) {
                VEC4 position{u + 0.5, v + 0.5, w + 0.5, 1.0};
                matTransformVector4(&position, inverse, &position);
                // If w comes out as 0, the quotients are infinite or NaN, fail the test below and
                // count as outside.
                const double x = position.x / position.w, y = position.y / position.w, z = position.z / position.w;
                // The ranges are half-open, which keeps size_t(z) a valid frame index for the
                // nearest lookup.
                const bool inside = x >= 0.0 && x < sourceWidth && y >= 0.0 && y < sourceHeight && z >= 0.0 &&
                                    z < sourceFrames;
                if (!inside && outside.keep)
                    continue;
                for (int ch = 0; ch < format->channels; ++ch) {
                    double value = outside.values[ch];
                    if (inside && interpolation == 1) {
                        value = sample(sources[size_t(z)], x - 0.5, y - 0.5, ch, 0);
                    } else if (inside) {
                        // Frame centres lie at half numbers. For z = 2.25 depth is 1.75, so frame
                        // 1 weighs 0.25 and frame 2 weighs 0.75. For z = 0.25 k0 is -1, and the
                        // clamping takes frame 0 for both, which repeats the outermost frame.
                        const double depth = z - 0.5;
                        const int k0 = int(std::floor(depth));
                        const double fz = depth - k0;
                        const double near = sample(sources[size_t(std::clamp(k0, 0, lastFrame))], x - 0.5, y - 0.5, ch, 1);
                        const double far = sample(sources[size_t(std::clamp(k0 + 1, 0, lastFrame))], x - 0.5, y - 0.5, ch, 1);
                        value = near * (1.0 - fz) + far * fz;
                    }
                    targets[size_t(w)].put(u, v, ch, value);
                }
            }
    return 1;
}
