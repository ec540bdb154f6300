#pragma once
// Small images with known values for the tests of filters, programmes,
// morphology and particles.
#include "kpx_fixture.h"

#include <kpx/particles.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kpxtest {

// Makes buffer `number` a mono image of `bytes` bytes per pixel (kind
// `type`) holding the values row by row.
inline void makeValues(WORD number, int width, int height, const std::vector<uint32_t>& values, int bytes = 1,
                       int type = KPX_TYPE_MONO)
{
    ASSERT_TRUE(bmpCreate(number, width, height, 8 * bytes, type));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bmpWritePixel(number, x, y, values[size_t(y) * size_t(width) + size_t(x)], 1);
}

// The pixel values of the current frame, row by row.
inline std::vector<uint32_t> readValues(WORD number)
{
    WORD w = 0, h = 0;
    bmpGetDimension(number, &w, &h);
    std::vector<uint32_t> out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.push_back(bmpReadPixel(number, x, y, 1));
    return out;
}

// Values of a picture drawn as rows of '#' (the value) and anything else (0).
inline std::vector<uint32_t> picture(const std::vector<std::string>& rows, uint32_t value)
{
    std::vector<uint32_t> v;
    for (const std::string& r : rows)
        for (char c : r)
            v.push_back(c == '#' ? value : 0);
    return v;
}

// 0, 1, 2, ... row by row.
inline std::vector<uint32_t> ramp(int count, uint32_t step = 1)
{
    std::vector<uint32_t> v(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        v[size_t(i)] = uint32_t(i) * step;
    return v;
}

// What enumeration hands over for each particle of the image, in order.
inline std::vector<KPXPARTICLEINFO> particleInfos(WORD image)
{
    std::vector<KPXPARTICLEINFO> infos;
    orvEnumParticlesEx(
        image,
        [](const KPXPARTICLEINFO* info, LPVOID user) {
            static_cast<std::vector<KPXPARTICLEINFO>*>(user)->push_back(*info);
            return TRUE;
        },
        &infos, 0, 0, 0);
    return infos;
}

}  // namespace kpxtest
