#pragma once
// The graph renderer: a slot drawn as a graph (frame, curve, zero line,
// axes with their ticks and numbers, units, axis titles and the title)
// into any device context, and the bitmaps and metafiles made with it.
#include <windows.h>

#include "slot_types.h"

// The plot spans 0 to 10000 logical units on each axis inside a drawing of
// 12500 by 12500; margins 2000 left, 500 right, 1500 below, 1000 above.
constexpr LONG kGraphSpan = 12500;

// The default size of drawings made while the spectrum window does not
// exist (metafiles for exports and other modules).
constexpr int kDefaultGraphWidth = 800;
constexpr int kDefaultGraphHeight = 600;
