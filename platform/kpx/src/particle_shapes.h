#pragma once
// The shapes of particles for drawing them: their pixel areas and their
// outlines.
#include "kpx/particles.h"

#include <vector>

namespace kpx {

// The particle's pixels as rectangles of whole rows (left, top, right,
// bottom edges, four values each) appended to `edges`; false for an
// unknown key.
bool particleCells(const PARTICLEKEY* key, std::vector<double>* edges);
// The particle's outline pixels (its border and the borders round its
// holes) moved by (dx, dy), as rectangles of row runs like particleCells;
// false for an unknown key.
bool particleOutlineCells(const PARTICLEKEY* key, int dx, int dy, std::vector<double>* edges);
// The outline pixels of every particle of the image's detection, moved by
// (dx, dy), one list of rectangles a particle (none without a detection).
std::vector<std::vector<double>> detectionOutlineCells(WORD image, int dx, int dy);

}  // namespace kpx
