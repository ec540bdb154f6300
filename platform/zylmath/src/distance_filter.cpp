/*
 * Builds a map where each pixel holds the limit minus its distance to the nearest point applied,
 * or zero if none came within the limit. InitFilter sizes and zeroes the map; ApplyFilter then
 * raises pixels around one point per call, in any order.
 */
#include "zylmath/distance_filter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

int32_t CMatDistanceFilterFine::InitFilter(uint32_t width, uint32_t height, double limit)
{
    // Clearing before the checks leaves a failed call with an empty map, which ApplyFilter
    // refuses.
    m_map.clear();
    m_rows.clear();
    const uint32_t largest = uint32_t(std::numeric_limits<int>::max());
    if (width == 0 || height == 0 || width > largest || height > largest || !(limit > 0.0) || !std::isfinite(limit))
        return 0;
    try {
        m_map.assign(size_t(width) * height, 0.0f);
        m_rows.resize(height);
    } catch (const std::bad_alloc&) {
        m_map.clear();
        return 0;
    }
    // Row pointers are taken once the map has its final size, since reallocation would invalidate
    // them.
    for (uint32_t y = 0; y < height; ++y)
        m_rows[y] = m_map.data() + size_t(y) * width;
    m_width = int(width);
    m_height = int(height);
    m_limit = limit;
    return 1;
}

int32_t CMatDistanceFilterFine::ApplyFilter(double x, double y)
{
    if (m_map.empty() || !std::isfinite(x) || !std::isfinite(y))
        return 0;
    // Only pixels nearer than the limit gain a value.
    const double left = std::ceil(x - m_limit), right = std::floor(x + m_limit);
    const double top = std::ceil(y - m_limit), bottom = std::floor(y + m_limit);
    if (right < 0.0 || bottom < 0.0 || left > m_width - 1.0 || top > m_height - 1.0)
        return 1;
    const int firstColumn = int(std::max(0.0, left)), lastColumn = int(std::min(m_width - 1.0, right));
    const int firstRow = int(std::max(0.0, top)), lastRow = int(std::min(m_height - 1.0, bottom));
    for (int j = firstRow; j <= lastRow; ++j) {
        float* row = m_map.data() + size_t(j) * size_t(m_width);
        for (int i = firstColumn; i <= lastColumn; ++i) {
            // With limit 2 and point (5, 5), pixel (6, 5) gets 1, while box corner (3, 3) comes
            // out negative and stays unchanged.
            const double nearness = m_limit - std::hypot(i - x, j - y);
            if (nearness > row[i])
                row[i] = float(nearness);
        }
    }
    return 1;
}
