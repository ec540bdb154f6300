// Ray casting of frame stacks: sum, minimum, maximum and iso-surface views.
#include "zylmath/projection.h"
#include "zylmath/image_arrays.h"
#include "zylmath/matrix4.h"

#include "image_planes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using Vec3 = std::array<double, 3>;

// The voxels of one stack: frames of row tables, `Channels` values of type
// T a voxel.
template <typename T, int Channels>
struct Volume {
    void*** frames;
    std::array<int, 3> size;  // columns, rows, frames

    double at(const std::array<int, 3>& i, int channel) const
    {
        const auto* row = static_cast<const T*>(frames[i[2]][i[1]]);
        return row[i[0] * Channels + channel];
    }
    // Outside the volume every voxel is 0.
    double atOrZero(std::array<int, 3> i, int channel) const
    {
        for (int axis = 0; axis < 3; ++axis)
            if (i[axis] < 0 || i[axis] >= size[axis])
                return 0.0;
        return at(i, channel);
    }
    double grey(const std::array<int, 3>& i) const
    {
        double sum = 0.0;
        for (int c = 0; c < Channels; ++c)
            sum += at(i, c);
        return sum / Channels;
    }
};

// The lower of the two voxels around `position` (voxel centres at whole
// numbers), clamped to 0..count - 1, and the weight of the upper one.
void cellOf(double position, int count, int& lower, int& upper, double& weight)
{
    lower = int(std::floor(position));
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
// meets no sample.
template <typename T, int Channels>
class RayCaster {
public:
    RayCaster(const Volume<T, Channels>& volume, uint32_t kind, double threshold, const Vec3& physicalScale)
        : m_volume(volume), m_kind(kind), m_threshold(threshold), m_scale(physicalScale)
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
        if (!(enter <= leave))
            return false;
        // One sample a slice across the axis the ray runs most along.
        int a = 0;
        for (int axis = 1; axis < 3; ++axis)
            if (std::fabs(ray.direction[axis]) > std::fabs(ray.direction[a]))
                a = axis;
        const int b = (a + 1) % 3, c = (a + 2) % 3;
        const double from = ray.origin[a] + enter * ray.direction[a];
        const double to = ray.origin[a] + leave * ray.direction[a];
        const int first = std::max(0, int(std::ceil(std::min(from, to) - 0.5)));
        const int last = std::min(m_volume.size[a] - 1, int(std::floor(std::max(from, to) - 0.5)));
        const int stride = ray.direction[a] > 0.0 ? 1 : -1;  // from the viewer onwards
        bool any = false;
        for (int n = 0; n <= last - first; ++n) {
            const int k = stride > 0 ? first + n : last - n;
            const double t = (k + 0.5 - ray.origin[a]) / ray.direction[a];
            const double u = ray.origin[b] + t * ray.direction[b];
            const double v = ray.origin[c] + t * ray.direction[c];
            if (u < 0.0 || u >= m_volume.size[b] || v < 0.0 || v >= m_volume.size[c])
                continue;
            int u0, u1, v0, v1;
            double fu, fv;
            cellOf(u - 0.5, m_volume.size[b], u0, u1, fu);
            cellOf(v - 0.5, m_volume.size[c], v0, v1, fv);
            std::array<int, 3> i00{}, i10{}, i01{}, i11{};
            i00[a] = i10[a] = i01[a] = i11[a] = k;
            i00[b] = i01[b] = u0;
            i10[b] = i11[b] = u1;
            i00[c] = i10[c] = v0;
            i01[c] = i11[c] = v1;
            std::array<double, Channels> sample;
            for (int ch = 0; ch < Channels; ++ch) {
                const double near = m_volume.at(i00, ch) * (1.0 - fu) + m_volume.at(i10, ch) * fu;
                const double far = m_volume.at(i01, ch) * (1.0 - fu) + m_volume.at(i11, ch) * fu;
                sample[ch] = near * (1.0 - fv) + far * fv;
            }
            if (m_kind == MAT_PROJECT_ISOSURFACE) {
                double grey = 0.0;
                for (double value : sample)
                    grey += value;
                if (grey / Channels < m_threshold)
                    continue;
                std::array<int, 3> nearest{};
                nearest[a] = k;
                nearest[b] = fu < 0.5 ? u0 : u1;
                nearest[c] = fv < 0.5 ? v0 : v1;
                result.fill(shade(nearest, ray.direction));
                return true;
            }
            accumulate(sample, result, !any);
            any = true;
        }
        return any && m_kind != MAT_PROJECT_ISOSURFACE;
    }

private:
    void accumulate(const std::array<double, Channels>& sample, std::array<double, Channels>& result,
                    bool first) const
    {
        for (int ch = 0; ch < Channels; ++ch) {
            if (first)
                result[ch] = sample[ch];
            else if (m_kind == MAT_PROJECT_SUM)
                result[ch] += sample[ch];
            else if (m_kind == MAT_PROJECT_MINIMUM)
                result[ch] = std::min(result[ch], sample[ch]);
            else
                result[ch] = std::max(result[ch], sample[ch]);
        }
    }

    // The share of full brightness at a surface voxel: |cos| of the angle
    // between the ray and the grey-value gradient, in physical units.
    double shade(const std::array<int, 3>& voxel, const Vec3& direction) const
    {
        Vec3 gradient{}, ray{};
        for (int axis = 0; axis < 3; ++axis) {
            std::array<int, 3> before = voxel, after = voxel;
            --before[axis];
            ++after[axis];
            double difference = 0.0;
            for (int ch = 0; ch < Channels; ++ch)
                difference += m_volume.atOrZero(after, ch) - m_volume.atOrZero(before, ch);
            gradient[axis] = difference / m_scale[axis];
            ray[axis] = direction[axis] * m_scale[axis];
        }
        const double g = std::hypot(gradient[0], gradient[1], gradient[2]);
        const double r = std::hypot(ray[0], ray[1], ray[2]);
        if (!(g > 0.0) || !(r > 0.0))
            return 1.0;
        return std::fabs(gradient[0] * ray[0] + gradient[1] * ray[1] + gradient[2] * ray[2]) / (g * r);
    }

    const Volume<T, Channels>& m_volume;
    uint32_t m_kind;
    double m_threshold;
    Vec3 m_scale;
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

template <typename T, int Channels>
void project(const Volume<T, Channels>& volume, const View& view, uint32_t kind, const Vec3& scale,
             const image_arrays::Plane& canvas, uint32_t* parameter)
{
    const double threshold = kind == MAT_PROJECT_ISOSURFACE ? thresholdOf(volume, parameter) : 0.0;
    if (kind == MAT_PROJECT_ISOSURFACE && parameter != nullptr)
        *parameter = uint32_t(std::lround(threshold));
    const double full = sizeof(T) == 1 ? 255.0 : 65535.0;
    const int width = canvas.area.width, height = canvas.area.height;
    std::vector<double> values(size_t(width) * size_t(height) * Channels, 0.0);
    const RayCaster<T, Channels> caster(volume, kind, threshold, scale);
#pragma omp parallel for schedule(dynamic, 4)
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            std::array<double, Channels> result{};
            if (caster.cast(rayOf(view, column, row), result))
                std::copy(result.begin(), result.end(),
                          values.begin() + (ptrdiff_t(row) * width + column) * Channels);
        }
    // Sums are scaled so that the largest fills the pixel range; shades of
    // the iso-surface run from 0 to 1.
    const double largest = values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
    auto pixelValue = [&](double value) {
        if (kind == MAT_PROJECT_SUM)
            return largest > 0.0 ? value * full / largest : 0.0;
        return kind == MAT_PROJECT_ISOSURFACE ? value * full : value;
    };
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
    // The volume's centre and half diagonal as the viewer sees them.
    VEC4 centre{0.0, 0.0, 0.0, 1.0};
    matTransformVector4(&centre, inverse, &centre);
    double radius = 0.0;
    for (int corner = 0; corner < 8; ++corner) {
        VEC4 p{(corner & 1 ? 0.5 : -0.5) * size[0] * scale[0], (corner & 2 ? 0.5 : -0.5) * size[1] * scale[1],
               (corner & 4 ? 0.5 : -0.5) * size[2] * scale[2], 1.0};
        matTransformVector4(&p, inverse, &p);
        radius = std::max(radius, std::hypot(p.x - centre.x, p.y - centre.y, p.z - centre.z));
    }
    view.perspective = (mode & MAT_PROJECT_PERSPECTIVE) != 0;
    view.planeZ = centre.z;
    view.eye = {0.0, 0.0, centre.z + 3.0 * radius};
    view.start = centre.z + 2.0 * radius;
    view.pixelX = pixelSize[0];
    view.pixelY = pixelSize[1];
    view.centreX = canvasWidth / 2.0;
    view.centreY = canvasHeight / 2.0;

    const image_arrays::Plane canvas{canvasRows, {0, 0, int(canvasWidth), int(canvasHeight)}, format->channels,
                                     format->wide};
    switch (elementKind) {
    case 2: project(Volume<uint8_t, 1>{frameRows, size}, view, kind, scale, canvas, parameter); break;
    case 4: project(Volume<uint16_t, 1>{frameRows, size}, view, kind, scale, canvas, parameter); break;
    default: project(Volume<uint8_t, 3>{frameRows, size}, view, kind, scale, canvas, parameter); break;
    }
    return 1;
}
