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

// The two voxels around `position` along an axis of `count` voxels (voxel
// centres at whole numbers), clamped to 0..count - 1, and the weight of
// the upper one. A position within 1e-9 of a centre takes that voxel
// alone, so that rays along an axis give the voxel values exactly.
struct Cell {
    int lower, upper;
    double weight;
};

inline Cell cellOf(double position, int count)
{
    Cell cell{floorOf(position), 0, 0.0};
    cell.weight = position - cell.lower;
    if (cell.weight < 1e-9) {
        cell.weight = 0.0;
    } else if (cell.weight > 1.0 - 1e-9) {
        ++cell.lower;
        cell.weight = 0.0;
    }
    cell.upper = std::clamp(cell.lower + 1, 0, count - 1);
    cell.lower = std::clamp(cell.lower, 0, count - 1);
    return cell;
}

inline double dot(const Vec3& a, const Vec3& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

struct Ray {
    Vec3 origin;     // in voxel index units, voxel k covering [k, k + 1)
    Vec3 direction;  // the same units per unit of the ray parameter
};

// What the rays of one view are measured against, in voxel steps.
struct Depths {
    double sumSamples;  // the samples of the ray along the view axis through the volume's centre
    Vec3 axis;          // the view axis in voxel index units, of length 1
    double nearPlane;   // the least axis · position of the volume's corners: the plane depths start at
    double steps;       // the volume's extent along the axis in whole steps, at least 1
};

Depths depthsOf(const Vec3& viewAxis, const std::array<int, 3>& size)
{
    Depths depths{};
    const double length = std::sqrt(dot(viewAxis, viewAxis));
    double chord = std::numeric_limits<double>::infinity(), extent = 0.0;
    for (int a = 0; a < 3; ++a) {
        depths.axis[a] = viewAxis[a] / length;
        const double across = std::fabs(depths.axis[a]);
        if (across > 0.0)
            chord = std::min(chord, size[a] / across);
        extent += size[a] * across;
        depths.nearPlane += std::min(0.0, size[a] * depths.axis[a]);
    }
    // Samples sit half a step inside where a ray enters, then a step apart.
    depths.sumSamples = std::max(1.0, std::ceil(chord - 0.5));
    depths.steps = std::max(1.0, std::ceil(extent - 1e-6));
    return depths;
}

// One canvas pixel's results: one value a channel, or none when the ray
// meets no sample. The ray samples the volume trilinearly half a voxel
// step inside where it enters, then at every voxel step (of length 1 in
// voxel index units) while it stays inside. The kind of projection is a
// template argument, so that the loop over the samples holds no choices
// but the ones the voxels make.
template <typename T, int Channels, uint32_t Kind>
class RayCaster {
public:
    RayCaster(const Volume<T, Channels>& volume, const Depths& depths, double threshold)
        : m_volume(volume), m_depths(depths), m_threshold(threshold)
    {
    }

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
        if (!(enter < leave))
            return false;
        const double length = std::sqrt(dot(ray.direction, ray.direction));
        const double span = (leave - enter) * length;  // voxels the ray runs inside the volume
        Vec3 step, first;
        for (int a = 0; a < 3; ++a) {
            step[a] = ray.direction[a] / length;
            first[a] = ray.origin[a] + enter * ray.direction[a] + 0.5 * step[a];
        }
        // The iso-surface counts sample n's depth as its distance along the
        // ray, in steps, from where the ray crosses the near plane.
        const double firstDepth = Kind == MAT_PROJECT_ISOSURFACE
                                      ? (dot(first, m_depths.axis) - m_depths.nearPlane) / dot(step, m_depths.axis)
                                      : 0.0;
        bool any = false;
        for (int n = 0; n + 0.5 < span; ++n) {
            std::array<double, Channels> value;
            sample({first[0] + n * step[0], first[1] + n * step[1], first[2] + n * step[2]}, value);
            if constexpr (Kind == MAT_PROJECT_ISOSURFACE) {
                double grey = 0.0;
                for (double v : value)
                    grey += v;
                if (grey / Channels < m_threshold)
                    continue;
                // Near is bright: the nearest step full, the farthest one
                // step above nothing.
                const double depth = std::max(0.0, std::floor(firstDepth + n));
                result.fill(std::max(1.0, m_depths.steps - depth) / m_depths.steps);
                return true;
            } else {
                for (int ch = 0; ch < Channels; ++ch) {
                    if (!any)
                        result[ch] = value[ch];
                    else if constexpr (Kind == MAT_PROJECT_SUM)
                        result[ch] += value[ch];
                    else if constexpr (Kind == MAT_PROJECT_MINIMUM)
                        result[ch] = std::min(result[ch], value[ch]);
                    else
                        result[ch] = std::max(result[ch], value[ch]);
                }
                any = true;
            }
        }
        // Sums become means over the volume's depth in samples, so that a
        // ray through the whole volume gives the mean of what it met.
        if (Kind == MAT_PROJECT_SUM && any)
            for (double& v : result)
                v /= m_depths.sumSamples;
        return any;
    }

private:
    // The trilinear value at `position` (voxel k covering [k, k + 1));
    // voxels of weight 0 are not read.
    void sample(const Vec3& position, std::array<double, Channels>& value) const
    {
        const Cell x = cellOf(position[0] - 0.5, m_volume.size[0]);
        const Cell y = cellOf(position[1] - 0.5, m_volume.size[1]);
        const Cell z = cellOf(position[2] - 0.5, m_volume.size[2]);
        for (int ch = 0; ch < Channels; ++ch) {
            const double near = inFrame(z.lower, x, y, ch);
            value[ch] = z.weight == 0.0 ? near : near + (inFrame(z.upper, x, y, ch) - near) * z.weight;
        }
    }

    double inFrame(int frame, const Cell& x, const Cell& y, int ch) const
    {
        const double top = inRow(frame, y.lower, x, ch);
        return y.weight == 0.0 ? top : top + (inRow(frame, y.upper, x, ch) - top) * y.weight;
    }

    double inRow(int frame, int row, const Cell& x, int ch) const
    {
        const T* voxels = static_cast<const T*>(m_volume.frames[frame][row]);
        const double left = voxels[x.lower * Channels + ch];
        return x.weight == 0.0 ? left : left + (voxels[x.upper * Channels + ch] - left) * x.weight;
    }

    const Volume<T, Channels>& m_volume;
    const Depths& m_depths;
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

// Where a canvas row's first ray stands across the slices of axis a: the
// column and the place along the other axis (voxel centres at whole
// numbers).
struct RowStart {
    double x, across;
};

RowStart rowStartOf(const View& view, int a, int row)
{
    const Ray ray = rayOf(view, 0, row);
    return {ray.origin[0] - 0.5, ray.origin[3 - a] - 0.5};
}

// The axis, y (1) or z (2), that a parallel view looks straight along
// while the canvas's columns step one voxel along x and every row's rays
// pass through voxel centres; none otherwise. Such a view reads each canvas
// row's voxels slice by slice, along the rows of the frames in memory.
std::optional<int> slicedAxis(const View& view, const std::array<int, 3>& size, int height)
{
    if (view.perspective)
        return std::nullopt;
    const double* m = view.toIndex.data();
    const Vec3 along{-m[2], -m[6], -m[10]};  // the ray (0, 0, -1)
    const Vec3 column{m[0] * view.pixelX, m[4] * view.pixelX, m[8] * view.pixelX};
    auto onCentre = [](double position) { return std::fabs(position - std::round(position)) <= 1e-9; };
    for (int a : {1, 2}) {
        const int other = 3 - a;
        const double drift = size[a] / std::fabs(along[a]);
        if (!(std::fabs(along[0]) * drift < 1e-12 && std::fabs(along[other]) * drift < 1e-12 &&
              std::fabs(column[0] - 1.0) * size[0] < 1e-12 && std::fabs(column[a]) * size[0] < 1e-12 &&
              std::fabs(column[other]) * size[0] < 1e-12))
            continue;
        for (int row = 0; row < height; ++row) {
            const RowStart start = rowStartOf(view, a, row);
            if (!onCentre(start.x) || !onCentre(start.across))
                return std::nullopt;
        }
        return a;
    }
    return std::nullopt;
}

// The canvas row `row` as values of the volume's type.
template <typename T>
T* canvasRow(const image_arrays::Plane& canvas, int row)
{
    return static_cast<T*>(canvas.rows[row + canvas.area.top]) + ptrdiff_t(canvas.area.left) * canvas.channels;
}

// A band's value after one more voxel.
template <uint32_t Kind, typename Accumulator, typename T>
inline Accumulator combine(Accumulator value, T voxel)
{
    if constexpr (Kind == MAT_PROJECT_SUM)
        return value + voxel;
    else if constexpr (Kind == MAT_PROJECT_MINIMUM)
        return std::min<Accumulator>(value, voxel);
    else
        return std::max<Accumulator>(value, voxel);
}

// Canvas rows of a view straight along axis A (see slicedAxis) taken slice
// by slice into the canvas, a band of rows at a time so that each slice is
// read in long runs of memory.
template <typename T, int Channels, uint32_t Kind>
void sliceRows(const Volume<T, Channels>& volume, const View& view, int a, int firstRow, int rows,
               const image_arrays::Plane& canvas)
{
    // Whole numbers of the voxels' own type (sums in 32 bits, which hold
    // 65535 frames of 16-bit values), so that the loop over a row runs in
    // vector registers.
    using Accumulator = std::conditional_t<Kind == MAT_PROJECT_SUM, uint32_t, T>;
    struct Run {
        int row, from, x, place;
        size_t offset, count;  // the run's values in the band's accumulator
    };
    const int other = 3 - a, width = canvas.area.width;
    std::vector<Run> runs;
    size_t total = 0;
    for (int row = firstRow; row < firstRow + rows; ++row) {
        const RowStart start = rowStartOf(view, a, row);
        const double firstX = std::round(start.x), place = std::round(start.across);
        const int from = int(std::clamp(-firstX, 0.0, double(width)));
        const int to = int(std::clamp(volume.size[0] - firstX, 0.0, double(width)));
        if (place >= 0 && place < volume.size[other] && from < to) {  // else the row's rays miss the volume
            const size_t count = size_t(to - from) * Channels;
            runs.push_back({row, from, int(firstX) + from, int(place), total, count});
            total += count;
        }
    }
    std::vector<Accumulator> acc(total);
    auto slice = [&](const Run& run, int k) {
        return a == 2 ? volume.voxel(run.x, run.place, k) : volume.voxel(run.x, k, run.place);
    };
    for (const Run& run : runs)
        std::copy(slice(run, 0), slice(run, 0) + run.count, acc.begin() + ptrdiff_t(run.offset));
    // Four slices a pass over the band's values: four streams of reads at
    // once, and a quarter of the passes.
    int k = 1;
    for (; k + 4 <= volume.size[a]; k += 4)
        for (const Run& run : runs) {
            // Bytes may alias bytes: the promise that they do not lets the
            // loop run in vector registers.
            const T* __restrict v0 = slice(run, k);
            const T* __restrict v1 = slice(run, k + 1);
            const T* __restrict v2 = slice(run, k + 2);
            const T* __restrict v3 = slice(run, k + 3);
            Accumulator* __restrict sums = acc.data() + run.offset;
            for (size_t i = 0; i < run.count; ++i)
                sums[i] =
                    combine<Kind>(combine<Kind>(combine<Kind>(combine<Kind>(sums[i], v0[i]), v1[i]), v2[i]), v3[i]);
        }
    for (; k < volume.size[a]; ++k)
        for (const Run& run : runs) {
            const T* __restrict voxels = slice(run, k);
            Accumulator* __restrict sums = acc.data() + run.offset;
            for (size_t i = 0; i < run.count; ++i)
                sums[i] = combine<Kind>(sums[i], voxels[i]);
        }
    for (int row = firstRow; row < firstRow + rows; ++row)
        std::fill_n(canvasRow<T>(canvas, row), size_t(width) * Channels, T(0));
    // A mean rounded half up in whole numbers: floor(sum / n + 1/2).
    const uint64_t depth = uint64_t(volume.size[a]);
    for (const Run& run : runs) {
        T* out = canvasRow<T>(canvas, run.row) + ptrdiff_t(run.from) * Channels;
        const Accumulator* sums = acc.data() + run.offset;
        for (size_t i = 0; i < run.count; ++i)
            out[i] = Kind == MAT_PROJECT_SUM ? T((2 * uint64_t(sums[i]) + depth) / (2 * depth)) : T(sums[i]);
    }
}

// Rows of a band taken slice by slice: about 128 KiB of each slice, so that
// the reads run long in memory while the band's values stay in the cache.
int bandRows(int width, int valueBytes)
{
    constexpr int kBandBytes = 131072;
    return std::clamp(kBandBytes / std::max(1, width * valueBytes), 1, 1024);
}

// Casts every canvas pixel's ray into the canvas, bands of rows in
// parallel.
template <typename T, int Channels, uint32_t Kind>
void castRays(const Volume<T, Channels>& volume, const View& view, const Depths& depths, double threshold,
              const image_arrays::Plane& canvas)
{
    const RayCaster<T, Channels, Kind> caster(volume, depths, threshold);
    const int width = canvas.area.width, height = canvas.area.height;
    const std::optional<int> sliced =
        Kind == MAT_PROJECT_ISOSURFACE ? std::nullopt : slicedAxis(view, volume.size, height);
    const int band = sliced ? bandRows(width, int(sizeof(T)) * Channels) : 8;
    // Slices read in bands are bound by memory, not by arithmetic: two
    // threads take what a machine's memory gives, more only wait for one
    // another where other programs share the processors.
    constexpr int kBandThreads = 2;
    const int threads = sliced ? std::min(kBandThreads, omp_get_max_threads()) : omp_get_max_threads();
    // Depths of the iso-surface run from 0 to 1; the other kinds are values.
    const double scale = Kind == MAT_PROJECT_ISOSURFACE ? double(std::numeric_limits<T>::max()) : 1.0;
    const bool reporting = zylmath_progress::enabled();
    std::atomic<uint32_t> finished{0};
#pragma omp parallel for schedule(dynamic, 1) num_threads(threads)
    for (int firstRow = 0; firstRow < height; firstRow += band) {
        const int rows = std::min(band, height - firstRow);
        if (sliced)
            sliceRows<T, Channels, Kind>(volume, view, *sliced, firstRow, rows, canvas);
        else
            for (int row = firstRow; row < firstRow + rows; ++row)
                for (int column = 0; column < width; ++column) {
                    std::array<double, Channels> result{};
                    if (!caster.cast(rayOf(view, column, row), result))
                        result.fill(0.0);
                    for (int ch = 0; ch < Channels; ++ch)
                        canvas.put(column, row, ch, result[ch] * scale);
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
    // The view axis, viewing (0, 0, -1), in voxel index units.
    const double* m = view.toIndex.data();
    const Depths depths = depthsOf({-m[2], -m[6], -m[10]}, volume.size);
    switch (kind) {
    case MAT_PROJECT_SUM: castRays<T, Channels, MAT_PROJECT_SUM>(volume, view, depths, threshold, canvas); break;
    case MAT_PROJECT_MINIMUM:
        castRays<T, Channels, MAT_PROJECT_MINIMUM>(volume, view, depths, threshold, canvas);
        break;
    case MAT_PROJECT_MAXIMUM:
        castRays<T, Channels, MAT_PROJECT_MAXIMUM>(volume, view, depths, threshold, canvas);
        break;
    default: castRays<T, Channels, MAT_PROJECT_ISOSURFACE>(volume, view, depths, threshold, canvas); break;
    }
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
