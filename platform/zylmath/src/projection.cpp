// Ray casting of frame stacks: sum, minimum, maximum and iso-surface views.
#include "zylmath/image_arrays.h"
#include "zylmath/matrix4.h"
#include "zylmath/projection.h"

#include "image_planes.h"
#include "progress_report.h"

#include <omp.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>
#include <vector>

namespace {

using Vec3 = std::array<double, 3>;

// The voxels of one stack: frames of row tables, `Channels` values of type
// T a voxel.
template <typename T, int Channels>
struct Volume {
    void*** frames;
    std::array<int, 3> size;  // columns, rows, frames

    const T* voxel(int x, int y, int z) const
    {
        return static_cast<const T*>(frames[z][y]) + x * Channels;
    }
    // The voxel at k across slices of the axis A, u and v along the two
    // axes after it (in the order x, y, z, x, y).
    template <int A>
    const T* inSlice(int k, int u, int v) const
    {
        if constexpr (A == 0)
            return voxel(k, u, v);
        else if constexpr (A == 1)
            return voxel(v, k, u);
        else
            return voxel(u, v, k);
    }
    double at(const std::array<int, 3>& i, int channel) const { return voxel(i[0], i[1], i[2])[channel]; }
    double grey(const std::array<int, 3>& i) const
    {
        double sum = 0.0;
        for (int c = 0; c < Channels; ++c)
            sum += at(i, c);
        return sum / Channels;
    }
};

// floor for the coordinates of a volume (well within the range of int),
// without a call into the maths library.
inline int floorOf(double x)
{
    const int i = int(x);
    return i - (x < i);
}

// The lower of the two voxels around `position` (voxel centres at whole
// numbers), clamped to 0..count - 1, and the weight of the upper one.
inline void cellOf(double position, int count, int& lower, int& upper, double& weight)
{
    lower = floorOf(position);
    weight = position - lower;
    if (weight < 1e-9) {
        weight = 0.0;
    } else if (weight > 1.0 - 1e-9) {
        ++lower;
        weight = 0.0;
    }
    upper = std::clamp(lower + 1, 0, count - 1);
    lower = std::clamp(lower, 0, count - 1);
}

struct Ray {
    Vec3 origin;     // in voxel index units, voxel k covering [k, k + 1)
    Vec3 direction;  // the same units per unit of the ray parameter
};

// One canvas pixel's results: one value a channel, or none when the ray
// meets no sample. The kind of projection and the axis the samples step
// along are template arguments, so that the loop over the samples holds
// no choices but the ones the voxels make.
template <typename T, int Channels, uint32_t Kind>
class RayCaster {
public:
    RayCaster(const Volume<T, Channels>& volume, double threshold) : m_volume(volume), m_threshold(threshold) {}

    bool cast(const Ray& ray, std::array<double, Channels>& result) const
    {
        double enter = -std::numeric_limits<double>::infinity(), leave = std::numeric_limits<double>::infinity();
        for (int axis = 0; axis < 3; ++axis) {
            const double o = ray.origin[axis], d = ray.direction[axis], n = m_volume.size[axis];
            if (d == 0.0) {
                if (o < 0.0 || o >= n)
                    return false;
                continue;
            }
            const double t0 = (0.0 - o) / d, t1 = (n - o) / d;
            enter = std::max(enter, std::min(t0, t1));
            leave = std::min(leave, std::max(t0, t1));
        }
        if (!(enter <= leave))
            return false;
        // One sample a slice across the axis the ray runs most along.
        int a = 0;
        for (int axis = 1; axis < 3; ++axis)
            if (std::fabs(ray.direction[axis]) > std::fabs(ray.direction[a]))
                a = axis;
        switch (a) {
        case 0: return march<0>(ray, enter, leave, result);
        case 1: return march<1>(ray, enter, leave, result);
        default: return march<2>(ray, enter, leave, result);
        }
    }

private:
    // The voxels around a sample within its slice and the weights of the
    // upper ones.
    struct Cells {
        int uLow, uHigh, vLow, vHigh;
        double fu, fv;
    };

    // Where a ray stands: whether it has met any sample, and how many
    // slices lie between the viewer's face of the volume and the current one.
    struct Walk {
        bool any = false;
        int depth = 0;
    };

    template <int A>
    bool march(const Ray& ray, double enter, double leave, std::array<double, Channels>& result) const
    {
        constexpr int B = (A + 1) % 3, C = (A + 2) % 3;
        const int sizeA = m_volume.size[A], sizeB = m_volume.size[B], sizeC = m_volume.size[C];
        const double from = ray.origin[A] + enter * ray.direction[A];
        const double to = ray.origin[A] + leave * ray.direction[A];
        const int first = std::max(0, int(std::ceil(std::min(from, to) - 0.5)));
        const int last = std::min(sizeA - 1, int(std::floor(std::max(from, to) - 0.5)));
        // Slice k's sample lies at (k + 0.5 - origin) / direction along the
        // ray; u and v in the slice with voxel centres at whole numbers.
        const double du = ray.direction[B] / ray.direction[A], dv = ray.direction[C] / ray.direction[A];
        const double u0 = ray.origin[B] + (0.5 - ray.origin[A]) * du - 0.5;
        const double v0 = ray.origin[C] + (0.5 - ray.origin[A]) * dv - 0.5;
        const bool forward = ray.direction[A] > 0.0;  // slices in the order the viewer meets them
        auto outside = [&](double u, double v) { return u < -0.5 || u >= sizeB - 0.5 || v < -0.5 || v >= sizeC - 0.5; };
        Cells cells;
        cellOf(u0 + first * du, sizeB, cells.uLow, cells.uHigh, cells.fu);
        cellOf(v0 + first * dv, sizeC, cells.vLow, cells.vHigh, cells.fv);
        Walk walk;
        // Along an axis in which the ray drifts less than 1e-12 voxels across
        // the volume it keeps its place in every slice: that cell is found
        // once.
        const bool uFixed = std::fabs(du) * sizeA < 1e-12, vFixed = std::fabs(dv) * sizeA < 1e-12;
        if (uFixed && vFixed) {
            const double u = u0 + first * du, v = v0 + first * dv;
            if (outside(u, v))
                return false;
            for (int n = 0; n <= last - first; ++n) {
                const int k = forward ? first + n : last - n;
                walk.depth = forward ? k : sizeA - 1 - k;
                if (take<A>(k, cells, walk, result))
                    return true;
            }
            return finish(walk, sizeA, result);
        }
        for (int n = 0; n <= last - first; ++n) {
            const int k = forward ? first + n : last - n;
            const double u = u0 + k * du, v = v0 + k * dv;
            if (outside(u, v))
                continue;
            if (!uFixed)
                cellOf(u, sizeB, cells.uLow, cells.uHigh, cells.fu);
            if (!vFixed)
                cellOf(v, sizeC, cells.vLow, cells.vHigh, cells.fv);
            walk.depth = forward ? k : sizeA - 1 - k;
            if (take<A>(k, cells, walk, result))
                return true;
        }
        return finish(walk, sizeA, result);
    }

    // Whether a ray that did not stop at an iso-surface has a value; sums
    // become means over the volume's depth in samples, so that a ray through
    // the whole volume gives the mean of what it met.
    static bool finish(const Walk& walk, int depth, std::array<double, Channels>& result)
    {
        if (Kind == MAT_PROJECT_ISOSURFACE || !walk.any)
            return false;
        if (Kind == MAT_PROJECT_SUM)
            for (double& value : result)
                value /= depth;
        return true;
    }

    // Takes the sample of slice k into the result; true when the ray ends
    // there (it reached the iso-surface's threshold).
    template <int A>
    bool take(int k, const Cells& c, Walk& walk, std::array<double, Channels>& result) const
    {
        // Voxels of weight 0 are not read: along an axis, one read a sample.
        const T* p00 = m_volume.template inSlice<A>(k, c.uLow, c.vLow);
        const T* p10 = c.fu == 0.0 ? p00 : m_volume.template inSlice<A>(k, c.uHigh, c.vLow);
        const T* p01 = c.fv == 0.0 ? p00 : m_volume.template inSlice<A>(k, c.uLow, c.vHigh);
        const T* p11 = c.fu == 0.0 ? p01 : c.fv == 0.0 ? p10 : m_volume.template inSlice<A>(k, c.uHigh, c.vHigh);
        std::array<double, Channels> sample;
        for (int ch = 0; ch < Channels; ++ch) {
            const double near = c.fu == 0.0 ? p00[ch] : p00[ch] * (1.0 - c.fu) + p10[ch] * c.fu;
            const double far = c.fu == 0.0 ? p01[ch] : p01[ch] * (1.0 - c.fu) + p11[ch] * c.fu;
            sample[ch] = c.fv == 0.0 ? near : near * (1.0 - c.fv) + far * c.fv;
        }
        if constexpr (Kind == MAT_PROJECT_ISOSURFACE) {
            double grey = 0.0;
            for (double value : sample)
                grey += value;
            if (grey / Channels < m_threshold)
                return false;
            // Near is bright: the viewer's face of the volume full, its back
            // face one step above nothing.
            const int slices = m_volume.size[A];
            result.fill(double(slices - walk.depth) / slices);
            return true;
        } else {
            for (int ch = 0; ch < Channels; ++ch) {
                if (!walk.any)
                    result[ch] = sample[ch];
                else if constexpr (Kind == MAT_PROJECT_SUM)
                    result[ch] += sample[ch];
                else if constexpr (Kind == MAT_PROJECT_MINIMUM)
                    result[ch] = std::min(result[ch], sample[ch]);
                else
                    result[ch] = std::max(result[ch], sample[ch]);
            }
            walk.any = true;
            return false;
        }
    }

    const Volume<T, Channels>& m_volume;
    double m_threshold;
};

struct View {
    std::array<double, 12> toIndex;  // viewing position -> voxel index position, 3 × 4
    bool perspective;
    Vec3 eye;          // viewing position of the eye (perspective)
    double planeZ;     // viewing depth of the volume's centre
    double start;      // viewing depth where parallel rays start, in front of the volume
    double pixelX, pixelY;
    double centreX, centreY;  // canvas position of viewing (0, 0)
};

Ray rayOf(const View& view, int column, int row)
{
    const double x = (column + 0.5 - view.centreX) * view.pixelX;
    const double y = (row + 0.5 - view.centreY) * view.pixelY;
    Vec3 origin{x, y, view.start};
    Vec3 direction{0.0, 0.0, -1.0};
    if (view.perspective) {
        origin = view.eye;
        direction = {x - view.eye[0], y - view.eye[1], view.planeZ - view.eye[2]};
    }
    Ray ray{};
    for (int r = 0; r < 3; ++r) {
        const double* m = &view.toIndex[size_t(r) * 4];
        ray.origin[r] = m[0] * origin[0] + m[1] * origin[1] + m[2] * origin[2] + m[3];
        ray.direction[r] = m[0] * direction[0] + m[1] * direction[1] + m[2] * direction[2];
    }
    return ray;
}

template <typename T, int Channels>
double thresholdOf(const Volume<T, Channels>& volume, const uint32_t* parameter)
{
    if (parameter != nullptr && *parameter != 0)
        return *parameter;
    double low = std::numeric_limits<double>::infinity(), high = -low;
    for (int k = 0; k < volume.size[2]; ++k)
        for (int j = 0; j < volume.size[1]; ++j)
            for (int i = 0; i < volume.size[0]; ++i) {
                const double grey = volume.grey({i, j, k});
                low = std::min(low, grey);
                high = std::max(high, grey);
            }
    return (low + high) / 2.0;
}

// The axis, y (1) or z (2), that a parallel view looks straight along
// while the canvas's columns step one voxel along x; none otherwise. Such
// a view reads each canvas row's voxels slice by slice, along the rows of
// the frames in memory.
std::optional<int> slicedAxis(const View& view, const std::array<int, 3>& size)
{
    if (view.perspective)
        return std::nullopt;
    const double* m = view.toIndex.data();
    const Vec3 along{-m[2], -m[6], -m[10]};  // the ray (0, 0, -1)
    const Vec3 column{m[0] * view.pixelX, m[4] * view.pixelX, m[8] * view.pixelX};
    for (int a : {1, 2}) {
        const int other = 3 - a;
        const double drift = size[a] / std::fabs(along[a]);
        if (std::fabs(along[0]) * drift < 1e-12 && std::fabs(along[other]) * drift < 1e-12 &&
            std::fabs(column[0] - 1.0) * size[0] < 1e-12 && std::fabs(column[a]) * size[0] < 1e-12 &&
            std::fabs(column[other]) * size[0] < 1e-12)
            return a;
    }
    return std::nullopt;
}

// Canvas rows of a view straight along axis A (see slicedAxis) taken slice
// by slice into `values`, a few rows at a time so that each slice is read
// in long runs of memory; false, with nothing done, when the rows' rays do
// not pass through voxel centres, so that they must be cast one by one.
template <typename T, int Channels, uint32_t Kind>
bool sliceRows(const Volume<T, Channels>& volume, const View& view, int a, int firstRow, int rows, int width,
               std::vector<double>& values)
{
    // Whole numbers of the voxels' own type (sums in 32 bits, which hold
    // 65535 frames of 16-bit values), so that the loop over a row runs in
    // vector registers.
    using Accumulator = std::conditional_t<Kind == MAT_PROJECT_SUM, uint32_t, T>;
    struct Run {
        int row, from, x, place;
        std::vector<Accumulator> acc;
    };
    const int other = 3 - a;
    std::vector<Run> runs;
    for (int row = firstRow; row < firstRow + rows; ++row) {
        const Ray ray = rayOf(view, 0, row);
        const double x = ray.origin[0] - 0.5, across = ray.origin[other] - 0.5;  // voxel centres at whole numbers
        const double firstX = std::round(x), place = std::round(across);
        if (std::fabs(x - firstX) > 1e-9 || std::fabs(across - place) > 1e-9)
            return false;
        const int from = std::max(0, -int(firstX)), to = std::min(width, volume.size[0] - int(firstX));
        if (place >= 0 && place < volume.size[other] && from < to)  // else the row's rays miss the volume
            runs.push_back(
                {row, from, int(firstX) + from, int(place), std::vector<Accumulator>(size_t(to - from) * Channels)});
    }
    auto slice = [&](const Run& run, int k) {
        return a == 2 ? volume.voxel(run.x, run.place, k) : volume.voxel(run.x, k, run.place);
    };
    for (Run& run : runs)
        std::copy(slice(run, 0), slice(run, 0) + run.acc.size(), run.acc.begin());
    for (int k = 1; k < volume.size[a]; ++k)
        for (Run& run : runs) {
            // Bytes may alias bytes: the promise that they do not lets the
            // loop run in vector registers.
            const T* __restrict voxels = slice(run, k);
            Accumulator* __restrict acc = run.acc.data();
            const size_t count = run.acc.size();
            for (size_t i = 0; i < count; ++i) {
                if constexpr (Kind == MAT_PROJECT_SUM)
                    acc[i] += voxels[i];
                else if constexpr (Kind == MAT_PROJECT_MINIMUM)
                    acc[i] = std::min<Accumulator>(acc[i], voxels[i]);
                else
                    acc[i] = std::max<Accumulator>(acc[i], voxels[i]);
            }
        }
    for (const Run& run : runs) {
        double* out = values.data() + (ptrdiff_t(run.row) * width + run.from) * Channels;
        for (size_t i = 0; i < run.acc.size(); ++i)
            out[i] = Kind == MAT_PROJECT_SUM ? double(run.acc[i]) / volume.size[a] : double(run.acc[i]);
    }
    return true;
}

// Casts every canvas pixel's ray into `values`, rows in parallel.
template <typename T, int Channels, uint32_t Kind>
void castRays(const Volume<T, Channels>& volume, const View& view, double threshold, int width, int height,
              std::vector<double>& values)
{
    const RayCaster<T, Channels, Kind> caster(volume, threshold);
    const std::optional<int> sliced = Kind == MAT_PROJECT_ISOSURFACE ? std::nullopt : slicedAxis(view, volume.size);
    const bool reporting = zylmath_progress::enabled();
    std::atomic<uint32_t> finished{0};
    constexpr int kBlock = 8;
#pragma omp parallel for schedule(dynamic, 1)
    for (int firstRow = 0; firstRow < height; firstRow += kBlock) {
        const int rows = std::min(kBlock, height - firstRow);
        if (!sliced || !sliceRows<T, Channels, Kind>(volume, view, *sliced, firstRow, rows, width, values))
            for (int row = firstRow; row < firstRow + rows; ++row) {
                double* out = values.data() + ptrdiff_t(row) * width * Channels;
                for (int column = 0; column < width; ++column) {
                    std::array<double, Channels> result{};
                    if (caster.cast(rayOf(view, column, row), result))
                        std::copy(result.begin(), result.end(), out + ptrdiff_t(column) * Channels);
                }
            }
        // Only the calling thread (the team's first) reports, so that the
        // handler runs on the thread that asked for the progress.
        const uint32_t done = finished += uint32_t(rows);
        if (reporting && omp_get_thread_num() == 0 && done < uint32_t(height))
            zylmath_progress::report(done, uint32_t(height));
    }
    if (reporting)
        zylmath_progress::report(uint32_t(height), uint32_t(height));
}

template <typename T, int Channels>
void project(const Volume<T, Channels>& volume, const View& view, uint32_t kind, const image_arrays::Plane& canvas,
             uint32_t* parameter)
{
    const double threshold = kind == MAT_PROJECT_ISOSURFACE ? thresholdOf(volume, parameter) : 0.0;
    if (kind == MAT_PROJECT_ISOSURFACE && parameter != nullptr)
        *parameter = uint32_t(std::lround(threshold));
    const double full = sizeof(T) == 1 ? 255.0 : 65535.0;
    const int width = canvas.area.width, height = canvas.area.height;
    std::vector<double> values(size_t(width) * size_t(height) * Channels, 0.0);
    switch (kind) {
    case MAT_PROJECT_SUM: castRays<T, Channels, MAT_PROJECT_SUM>(volume, view, threshold, width, height, values); break;
    case MAT_PROJECT_MINIMUM:
        castRays<T, Channels, MAT_PROJECT_MINIMUM>(volume, view, threshold, width, height, values);
        break;
    case MAT_PROJECT_MAXIMUM:
        castRays<T, Channels, MAT_PROJECT_MAXIMUM>(volume, view, threshold, width, height, values);
        break;
    default: castRays<T, Channels, MAT_PROJECT_ISOSURFACE>(volume, view, threshold, width, height, values); break;
    }
    // Depths of the iso-surface run from 0 to 1; the other kinds are values.
    auto pixelValue = [&](double value) { return kind == MAT_PROJECT_ISOSURFACE ? value * full : value; };
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            for (int ch = 0; ch < Channels; ++ch)
                canvas.put(column, row, ch, pixelValue(values[(size_t(row) * width + column) * Channels + ch]));
}

bool positiveFinite(double value)
{
    return value > 0.0 && std::isfinite(value);
}

}  // namespace

extern "C" int32_t matGeneralProjection(uint32_t width, uint32_t height, uint32_t frames, void*** frameRows,
                                        int32_t elementKind, const double voxelSize[3], uint32_t, uint32_t,
                                        uint32_t canvasWidth, uint32_t canvasHeight, void** canvasRows,
                                        const double pixelSize[2], const double matrix[16], uint32_t mode,
                                        uint32_t* parameter)
{
    const auto format = image_arrays::formatOfKind(elementKind);
    const uint32_t kind = mode & ~uint32_t(MAT_PROJECT_PERSPECTIVE);
    const int limit = std::numeric_limits<int>::max();
    if (frameRows == nullptr || canvasRows == nullptr || voxelSize == nullptr || pixelSize == nullptr ||
        matrix == nullptr || !format || width == 0 || height == 0 || frames == 0 || canvasWidth == 0 ||
        canvasHeight == 0 || width > uint32_t(limit) || height > uint32_t(limit) || frames > uint32_t(limit) ||
        canvasWidth > uint32_t(limit) || canvasHeight > uint32_t(limit) ||
        (kind != MAT_PROJECT_SUM && kind != MAT_PROJECT_MINIMUM && kind != MAT_PROJECT_MAXIMUM &&
         kind != MAT_PROJECT_ISOSURFACE))
        return 0;
    for (int axis = 0; axis < 3; ++axis)
        if (!positiveFinite(voxelSize[axis]))
            return 0;
    if (!positiveFinite(pixelSize[0]) || !positiveFinite(pixelSize[1]))
        return 0;
    for (uint32_t f = 0; f < frames; ++f)
        if (frameRows[f] == nullptr)
            return 0;
    double inverse[16];
    if (matInvertMatrix4(inverse, matrix) != MAT_OK)
        return 0;

    const std::array<int, 3> size{int(width), int(height), int(frames)};
    const Vec3 scale{voxelSize[0], voxelSize[1], voxelSize[2]};
    View view{};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c)
            view.toIndex[size_t(r) * 4 + c] = matrix[r * 4 + c] / scale[r];
        view.toIndex[size_t(r) * 4 + 3] += size[r] / 2.0;
    }
    // The volume's centre as the viewer sees it; its half diagonal bounds
    // where parallel rays start, its half extent (half its longest side)
    // places the eye.
    VEC4 centre{0.0, 0.0, 0.0, 1.0};
    matTransformVector4(&centre, inverse, &centre);
    double radius = 0.0;
    for (int corner = 0; corner < 8; ++corner) {
        VEC4 p{(corner & 1 ? 0.5 : -0.5) * size[0] * scale[0], (corner & 2 ? 0.5 : -0.5) * size[1] * scale[1],
               (corner & 4 ? 0.5 : -0.5) * size[2] * scale[2], 1.0};
        matTransformVector4(&p, inverse, &p);
        radius = std::max(radius, std::hypot(p.x - centre.x, p.y - centre.y, p.z - centre.z));
    }
    const double halfExtent = 0.5 * std::max({size[0] * scale[0], size[1] * scale[1], size[2] * scale[2]});
    view.perspective = (mode & MAT_PROJECT_PERSPECTIVE) != 0;
    view.planeZ = centre.z;
    view.eye = {0.0, 0.0, centre.z + 4.0 * halfExtent};
    view.start = centre.z + 2.0 * radius;
    view.pixelX = pixelSize[0];
    view.pixelY = pixelSize[1];
    view.centreX = canvasWidth / 2.0;
    view.centreY = canvasHeight / 2.0;

    const image_arrays::Plane canvas{canvasRows, {0, 0, int(canvasWidth), int(canvasHeight)}, format->channels,
                                     format->wide};
    switch (elementKind) {
    case 2: project(Volume<uint8_t, 1>{frameRows, size}, view, kind, canvas, parameter); break;
    case 4: project(Volume<uint16_t, 1>{frameRows, size}, view, kind, canvas, parameter); break;
    default: project(Volume<uint8_t, 3>{frameRows, size}, view, kind, canvas, parameter); break;
    }
    return 1;
}
