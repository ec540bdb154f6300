#pragma once
// The overlay of an image: 16 planes of recorded drawing, kept in the
// buffer record (buffer.h) and drawn over the image by every view of it.
#include <win/types.h>

#include <array>
#include <string>
#include <vector>

namespace kpx {

inline constexpr int kOverlayPlanes = 16;

enum class OverlayShape : uint8_t {
    Polyline,   // points joined, the last point included
    Polygon,    // points joined and closed, filled with the brush
    Rectangle,  // points: left, top, right, bottom edges (pixel area)
    Ellipse,    // inside the rectangle of its points, as Rectangle
    Text,       // at the pixel corner of its point
    Marker,     // at its point
    Cells,      // pixel areas filled in `fill`: left, top, right, bottom edges, four values each
};

// One drawn figure. Points are image coordinates: integer values name a
// pixel's centre, except where the shape says edges.
struct OverlayItem {
    OverlayShape shape = OverlayShape::Polyline;
    COLORREF colour = 0;          // pen and text
    int penStyle = 0;             // PS_SOLID, PS_DASH, ...
    int penWidth = 1;
    bool filled = false;          // with `fill`
    COLORREF fill = 0;
    bool opaque = false;          // text on `background`
    COLORREF background = 0;
    int markerKind = 0;           // Marker: kind (kpx/overlays.h) and size
    int markerSize = 0;
    std::vector<double> points;   // x, y pairs
    std::string text;
};

struct Overlay {
    std::array<std::vector<OverlayItem>, kOverlayPlanes> planes;

    bool empty() const
    {
        for (const auto& plane : planes)
            if (!plane.empty())
                return false;
        return true;
    }
    void clear()
    {
        for (auto& plane : planes)
            plane.clear();
    }
};

}  // namespace kpx
