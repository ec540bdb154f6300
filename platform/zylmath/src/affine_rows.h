#pragma once
// The affine resampler's inner loop: one target row at a time, for one
// pixel type and interpolation, with the source positions stepped along the
// row and the pixels read straight from the rows wherever the neighbourhood
// lies inside the source.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "image_planes.h"

namespace affine_rows {

// Target position -> source position: x = a u + b v + c, y = d u + e v + f
// for the target pixel centre (u, v) = (column + ½, row + ½).
struct InverseMap {
    double a, b, c, d, e, f;
};

template <typename T, int Channels>
struct Rows {
    void** rows;
    int width, height;
    const T* at(int x, int y) const { return static_cast<const T*>(rows[y]) + x * Channels; }
    T* at(int x, int y) { return static_cast<T*>(rows[y]) + x * Channels; }
};

template <typename T>
T rounded(double value)
{
    constexpr double top = sizeof(T) == 1 ? 255.0 : 65535.0;
    return T(std::clamp(std::floor(value + 0.5), 0.0, top));
}

// Bilinear value of each channel at (sx, sy), pixel centres at whole numbers.
template <typename T, int Channels>
void bilinear(const Rows<T, Channels>& s, double sx, double sy, T* out)
{
    const double fx0 = std::floor(sx), fy0 = std::floor(sy);
    const int x0 = int(fx0), y0 = int(fy0);
    const double fx = sx - fx0, fy = sy - fy0;
    const T *p00, *p10, *p01, *p11;
    if (x0 >= 0 && y0 >= 0 && x0 + 1 < s.width && y0 + 1 < s.height) {
        p00 = s.at(x0, y0);
        p10 = p00 + Channels;
        p01 = s.at(x0, y0 + 1);
        p11 = p01 + Channels;
    } else {
        const int xa = std::clamp(x0, 0, s.width - 1), xb = std::clamp(x0 + 1, 0, s.width - 1);
        const int ya = std::clamp(y0, 0, s.height - 1), yb = std::clamp(y0 + 1, 0, s.height - 1);
        p00 = s.at(xa, ya);
        p10 = s.at(xb, ya);
        p01 = s.at(xa, yb);
        p11 = s.at(xb, yb);
    }
    for (int c = 0; c < Channels; ++c) {
        const double top = p00[c] + (double(p10[c]) - p00[c]) * fx;
        const double bottom = p01[c] + (double(p11[c]) - p01[c]) * fx;
        out[c] = rounded<T>(top + (bottom - top) * fy);
    }
}

// Keys' cubic (a = -0.5) of each channel at (sx, sy), edge pixels repeated.
template <typename T, int Channels>
void bicubic(const Rows<T, Channels>& s, double sx, double sy, T* out)
{
    const double fx0 = std::floor(sx), fy0 = std::floor(sy);
    const int x0 = int(fx0), y0 = int(fy0);
    std::array<double, 4> wx, wy;
    std::array<int, 4> xs, ys;
    for (int i = 0; i < 4; ++i) {
        wx[size_t(i)] = image_arrays::cubicWeight(sx - (x0 + i - 1));
        wy[size_t(i)] = image_arrays::cubicWeight(sy - (y0 + i - 1));
        xs[size_t(i)] = std::clamp(x0 + i - 1, 0, s.width - 1);
        ys[size_t(i)] = std::clamp(y0 + i - 1, 0, s.height - 1);
    }
    std::array<double, Channels> sum{};
    for (int j = 0; j < 4; ++j) {
        std::array<double, Channels> row{};
        for (int i = 0; i < 4; ++i) {
            const T* p = s.at(xs[size_t(i)], ys[size_t(j)]);
            for (int c = 0; c < Channels; ++c)
                row[size_t(c)] += p[c] * wx[size_t(i)];
        }
        for (int c = 0; c < Channels; ++c)
            sum[size_t(c)] += row[size_t(c)] * wy[size_t(j)];
    }
    for (int c = 0; c < Channels; ++c)
        out[c] = rounded<T>(sum[size_t(c)]);
}

// Fills target row `v`: interpolation 0 nearest, 1 bilinear, 2 bicubic.
// `fill` is null to keep the pixels outside the source.
template <typename T, int Channels, int Interpolation>
void transformRow(const Rows<T, Channels>& source, Rows<T, Channels>& target, const InverseMap& m, int v,
                  const T* fill)
{
    const double rowX = m.b * (v + 0.5) + m.c, rowY = m.e * (v + 0.5) + m.f;
    const double width = source.width, height = source.height;
    T* out = target.at(0, v);
    for (int u = 0; u < target.width; ++u, out += Channels) {
        const double x = m.a * (u + 0.5) + rowX, y = m.d * (u + 0.5) + rowY;
        if (!(x >= 0.0 && x < width && y >= 0.0 && y < height)) {
            if (fill != nullptr)
                std::copy(fill, fill + Channels, out);
            continue;
        }
        if constexpr (Interpolation == 0)
            std::copy_n(source.at(int(x), int(y)), Channels, out);
        else if constexpr (Interpolation == 1)
            bilinear(source, x - 0.5, y - 0.5, out);
        else
            bicubic(source, x - 0.5, y - 0.5, out);
    }
}

template <typename T, int Channels>
void transformImage(void** sourceRows, int sourceWidth, int sourceHeight, void** targetRows, int targetWidth,
                    int targetHeight, const InverseMap& m, uint32_t interpolation, const T* fill)
{
    const Rows<T, Channels> source{sourceRows, sourceWidth, sourceHeight};
    Rows<T, Channels> target{targetRows, targetWidth, targetHeight};
#pragma omp parallel for schedule(static)
    for (int v = 0; v < targetHeight; ++v) {
        if (interpolation == 0)
            transformRow<T, Channels, 0>(source, target, m, v, fill);
        else if (interpolation == 1)
            transformRow<T, Channels, 1>(source, target, m, v, fill);
        else
            transformRow<T, Channels, 2>(source, target, m, v, fill);
    }
}

}  // namespace affine_rows
