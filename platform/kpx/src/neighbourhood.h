#pragma once
// Rank and sigma filters of one channel over an elliptic neighbourhood,
// with the edge pixels repeated outward.
#include "channel_grid.h"

#include <cstdint>
#include <vector>

namespace kpx {

// The pixels whose centres lie within the ellipse dx² + (dy × ratio)² ≤
// radius² around the centre pixel (ratio 1: a disc; radius 1.5 gives the
// 3 × 3 square, radius 0 the centre alone).
struct Footprint {
    int reach = 0;               // rows above and below the centre
    std::vector<int> halfWidth;  // per row dy = -reach .. reach; -1: no pixel in that row
    int count = 0;
};
Footprint ellipseFootprint(double radius, double ratio);

// The radius a neighbourhood filter accepts: 0 to this many pixels.
inline constexpr double kMostFilterRadius = 1000.0;

// Each pixel becomes element floor(fraction × (n - 1) + 0.5) of its n
// neighbourhood values in ascending order. The result is one value per pixel
// of the grid, row by row. False when out of memory.
bool rankFilter(const ChannelGrid& source, const Footprint& footprint, double fraction, std::vector<uint32_t>* result);

// rankFilter over the 3 × 3 square (isSquare3) for one- and two-byte
// values through a sorting network. False for other values or no memory.
bool isSquare3(const Footprint& footprint);
bool rankSquare3(const ChannelGrid& source, uint32_t k, std::vector<uint32_t>* result);

// Each pixel becomes the mean, rounded to the nearest integer (halves up), of
// the neighbourhood values v with centre - below ≤ v ≤ centre + above (the
// centre itself always counts).
bool sigmaFilter(const ChannelGrid& source, const Footprint& footprint, double below, double above,
                 std::vector<uint32_t>* result);

}  // namespace kpx
