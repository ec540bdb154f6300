#pragma once
// Finding a roughly round, bright object near a position: rays cast from
// each candidate position end at the first strong drop of intensity, and
// the candidate whose edge distances vary least (the most circular
// outline) wins.
#include <windows.h>

#include <optional>
#include <vector>

namespace pixutil {

struct TracedObject {
    POINT position{};
    // The edge points found, ray by ray from 0 degrees on (rays without an
    // edge left out).
    std::vector<POINT> outline;
};

struct TracerSearch {
    int windowWidth = 10;  // candidates around the centre
    int windowHeight = 10;
    int rayLength = 0;       // pixels
    double edgeDrop = 60.0;  // the least intensity drop that is an edge
};

// The best candidate of the search window around `centre` in the current
// frame of `buffer`; none when no candidate had enough edges.
std::optional<TracedObject> findRoundObject(WORD buffer, POINT centre, const TracerSearch& search);

// The outline drawn into overlay plane 15 of `buffer` (erased first), each
// edge point joined to the next, and shown.
void drawOutline(WORD buffer, const std::vector<POINT>& outline);

}  // namespace pixutil
