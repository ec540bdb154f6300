#pragma once
// The enhanced metafile record types that the writer makes and the player
// reads, and the mark of stock objects in their handle indexes.
#include <cstdint>

namespace gdi::meta {

enum : uint32_t {
    kEmrHeader = 1,
    kEmrEof = 14,
    kEmrSetBkMode = 18,
    kEmrSetPolyFillMode = 19,
    kEmrSetTextAlign = 22,
    kEmrSetTextColor = 24,
    kEmrSelectObject = 37,
    kEmrCreatePen = 38,
    kEmrCreateBrushIndirect = 39,
    kEmrDeleteObject = 40,
    kEmrStretchDIBits = 81,
    kEmrExtCreateFontIndirectW = 82,
    kEmrExtTextOutW = 84,
    kEmrPolygon16 = 86,
    kEmrPolyline16 = 87,
    kEmrPolyPolygon16 = 91,
};
constexpr uint32_t kStock = 0x80000000;

}  // namespace gdi::meta
