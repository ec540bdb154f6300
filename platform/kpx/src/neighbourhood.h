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

// The filters below write one value per pixel of the source into a result
// grid of the source's size (its own values, or a destination image's
// channel) that shares no memory with the source.

// Each pixel becomes element floor(fraction × (n - 1) + 0.5) of its n
// neighbourhood values in ascending order. False when out of memory.
bool rankFilter(const ChannelGrid& source, const Footprint& footprint, double fraction, const ChannelGrid& result);

// rankFilter over the 3 × 3 square (isSquare3) for one- and two-byte
// values through a sorting network. False for other values or no memory.
bool isSquare3(const Footprint& footprint);
bool rankSquare3(const ChannelGrid& source, uint32_t k, const ChannelGrid& result);

// Each pixel becomes the mean, rounded to the nearest integer (halves up), of
// the neighbourhood values v with centre - below ≤ v ≤ centre + above (the
// centre itself always counts).
bool sigmaFilter(const ChannelGrid& source, const Footprint& footprint, double below, double above,
                 const ChannelGrid& result);

// Values of `bytes` bytes each for a width × height grid, held in `values`
// (resized), as a result grid.
ChannelGrid valueGrid(std::vector<uint8_t>* values, int width, int height, int bytes);

}  // namespace kpx
