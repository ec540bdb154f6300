#pragma once
// A curve's control points as (x, y) pairs, for comparing in tests.
#include <utility>
#include <vector>

#include "curve.h"

namespace curvetest {

using Points = std::vector<std::pair<int, int>>;

inline Points pointsOf(const pixutil::CBmpxCurve& curve)
{
    Points out;
    for (unsigned i = 0; i < curve.PointCount(); ++i) out.emplace_back(curve.Points()[i].x, curve.Points()[i].y);
    return out;
}

inline const Points kValley{{0, 255}, {127, 0}, {255, 255}};
inline const Points kPeak{{0, 0}, {127, 255}, {255, 0}};

}  // namespace curvetest
