#pragma once
// What the tracker's input sources share about the engine's tools: the
// result of a primitive left incomplete, the flag that makes a tool work
// in calibrated units, and positions a tool gives in units of its factors.
#include "mouse_tracker.h"

namespace tracker_tools {

// With this flag a tool works in the image's calibrated units.
inline constexpr DWORD kCalibrated = 0x20;

// The result of an incomplete primitive: 519 when its last tool call
// answered 519 or gave nothing, 516 otherwise.
inline int incomplete(int lastResult)
{
    return lastResult == BMPX_INPUT_CANCELLED || lastResult == 0 ? BMPX_INPUT_CANCELLED : BMPX_INPUT_ENDED;
}

// A position a tool gave in units of its factors, as a pixel position.
inline VEC4 toPixel(double x, double y, double factorX, double factorY)
{
    return VEC4{x / factorX, y / factorY, 0.0, 1.0};
}

}  // namespace tracker_tools
