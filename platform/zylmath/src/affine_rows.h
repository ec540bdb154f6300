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

// Whether the centre of target pixel u of a row maps into the source.
struct RowPlace {
    double x0, y0, dx, dy, width, height;
    double x(int u) const { return dx * (u + 0.5) + x0; }
    double y(int u) const { return dy * (u + 0.5) + y0; }
    bool inside(int u) const
    {
        const double px = x(u), py = y(u);
        return px >= 0.0 && px < width && py >= 0.0 && py < height;
    }
};

// The run [begin, end) of a row's pixels whose centres map into the source
// (a line meets a rectangle in one piece): solved, then settled with the
// pixel test itself so that it agrees with it at both ends.
void insideRun(const RowPlace& p, int pixels, int& begin, int& end)
{
    double low = 0.0, high = pixels;
    const auto limit = [&](double start, double step, double size) {
        // start + step (u + ½) within [0, size).
        if (step == 0.0) {
            if (!(start >= 0.0 && start < size))
                high = low;
            return;
        }
        double a = (0.0 - start) / step - 0.5, b = (size - start) / step - 0.5;
        if (a > b)
            std::swap(a, b);
        low = std::max(low, a);
        high = std::min(high, b + 1.0);
    };
    limit(p.x0, p.dx, p.width);
    limit(p.y0, p.dy, p.height);
    begin = int(std::clamp(std::ceil(low), 0.0, double(pixels)));
    end = std::max(begin, int(std::clamp(std::ceil(high), 0.0, double(pixels))));
    while (begin > 0 && p.inside(begin - 1))
        --begin;
    while (begin < end && !p.inside(begin))
        ++begin;
    while (end < pixels && end > begin && p.inside(end))
        ++end;
    while (end > begin && !p.inside(end - 1))
        --end;
}

// Bilinear rows of one-byte pixels in fixed point: positions stepped along
// the row in 1/2³² pixel and weighed to 1/2048 of a pixel, so that a value
// lies within a fifth of a grey level of the exact one before rounding;
// positions on pixel centres (quarter turns, whole shifts) give the pixels
// exactly.
template <int Channels>
void bilinearRow(const Rows<uint8_t, Channels>& source, uint8_t* out, const RowPlace& p, int begin, int end)
{
    constexpr int kBits = 11;
    constexpr int kOne = 1 << kBits;
    constexpr double kScale = 4294967296.0;  // 2³²
    // Shifted by half a pixel less one (the centre, kept positive) and
    // rounded to the nearest weight step.
    const int64_t half = int64_t(1) << (31 - kBits);
    int64_t fx = int64_t(std::llround((p.x(begin) + 0.5) * kScale)) + half;
    int64_t fy = int64_t(std::llround((p.y(begin) + 0.5) * kScale)) + half;
    const int64_t stepX = std::llround(p.dx * kScale), stepY = std::llround(p.dy * kScale);
    const int lastX = source.width - 1, lastY = source.height - 1;
    out += size_t(begin) * Channels;
    for (int u = begin; u < end; ++u, fx += stepX, fy += stepY, out += Channels) {
        const int x0 = int(fx >> 32) - 1, y0 = int(fy >> 32) - 1;
        const int wx = int(fx >> (32 - kBits)) & (kOne - 1), wy = int(fy >> (32 - kBits)) & (kOne - 1);
        const uint8_t *p00, *p10, *p01, *p11;
        if (x0 >= 0 && y0 >= 0 && x0 < lastX && y0 < lastY) {
            p00 = source.at(x0, y0);
            p10 = p00 + Channels;
            p01 = source.at(x0, y0 + 1);
            p11 = p01 + Channels;
        } else {
            const int xa = std::clamp(x0, 0, lastX), xb = std::clamp(x0 + 1, 0, lastX);
            const int ya = std::clamp(y0, 0, lastY), yb = std::clamp(y0 + 1, 0, lastY);
            p00 = source.at(xa, ya);
            p10 = source.at(xb, ya);
            p01 = source.at(xa, yb);
            p11 = source.at(xb, yb);
        }
        for (int c = 0; c < Channels; ++c) {
            const int top = p00[c] * (kOne - wx) + p10[c] * wx;
            const int bottom = p01[c] * (kOne - wx) + p11[c] * wx;
            out[c] = uint8_t((top * (kOne - wy) + bottom * wy + (1 << (2 * kBits - 1))) >> (2 * kBits));
        }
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
        if constexpr (sizeof(T) == 1) {
            if (interpolation == 1) {
                const RowPlace place{m.b * (v + 0.5) + m.c, m.e * (v + 0.5) + m.f, m.a, m.d, double(sourceWidth),
                                     double(sourceHeight)};
                int begin = 0, end = 0;
                insideRun(place, targetWidth, begin, end);
                T* row = target.at(0, v);
                if (fill != nullptr) {
                    for (int u = 0; u < targetWidth; ++u)
                        if (u < begin || u >= end)
                            std::copy(fill, fill + Channels, row + size_t(u) * Channels);
                }
                bilinearRow(source, row, place, begin, end);
                continue;
            }
        }
        if (interpolation == 0)
            transformRow<T, Channels, 0>(source, target, m, v, fill);
        else if (interpolation == 1)
            transformRow<T, Channels, 1>(source, target, m, v, fill);
        else
            transformRow<T, Channels, 2>(source, target, m, v, fill);
    }
}

}  // namespace affine_rows
