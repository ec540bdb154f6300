#pragma once
// A map of how near each pixel lies to a set of points, such as the outline
// of an object: highest on the points and falling off with the Euclidean
// distance from the nearest of them. Comparing another outline with the map
// then needs no search for nearest points.

#include <cstdint>
#include <vector>

class CMatDistanceFilterFine {
public:
    // A width × height map of zeros, for points that reach `limit` pixels
    // far. 1 on success; 0 for an empty size, a limit that is not above 0
    // and finite, or no memory, leaving the filter without a map.
    int32_t InitFilter(uint32_t width, uint32_t height, double limit);

    // Adds the point (x, y) (pixel (i, j) lies at (i, j); the point may lie
    // off the map): every pixel becomes the larger of its value and
    // limit - its distance from the point, so that after all points a pixel
    // holds limit - the distance from the nearest one, or 0 when none is
    // nearer than the limit. 1; 0 without a map or for a point that is not
    // finite.
    int32_t ApplyFilter(double x, double y);

    // The map, row by row (width × height floats; null without a map), and
    // a table of its rows, for CMatAffineTransformPoint's element kind 7.
    const float* GetMap() const { return m_map.empty() ? nullptr : m_map.data(); }
    void** GetRows() { return m_rows.empty() ? nullptr : m_rows.data(); }

private:
    std::vector<float> m_map;
    std::vector<void*> m_rows;
    int m_width = 0;
    int m_height = 0;
    double m_limit = 0.0;
};
