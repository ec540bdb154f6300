// The data matrix: its size, its blocks, its colours, its ranges, the axis
// functions and the look-up of x from an amplitude.
#include "data.h"

#include <cmath>
#include <limits>
#include <new>

#include "../res/resource.h"
#include "axis_functions.h"
#include "objects.h"

namespace dgm {

// Keeps the selected diagram's matrix: one row of amplitudes and one of x values per set, plus
// colours, outlines and symbols per point. dgmDataDim must come first, since it replaces the
// matrix and the block functions only fill cells that exist. Axis functions do not touch the raw
// rows; convertAxis writes their results to separate mapped rows. The range and look-up functions
// read the raw rows, and hasData together with the set count guards access to them.
void freeMatrix(Record& r) {
    r.amplitudes.clear();
    r.xs.clear();
    r.colours.clear();
    r.outlines.clear();
    r.symbols.clear();
    r.mapped[kX].clear();
    r.mapped[kY].clear();
    for (auto& copy : r.labels)
        for (auto& list : copy) list.clear();
    r.sets = r.points = 0;
    r.hasData = 0;
}

bool allocateMatrix(Record& r, int sets, int points) {
    try {
        r.amplitudes.assign(size_t(sets), std::vector<double>(size_t(points), 0.0));
        // Each set starts with an empty mapped row, so a set index is valid here even when no axis
        // function is in use.
        r.mapped[kX].assign(size_t(sets), {});
        r.mapped[kY].assign(size_t(sets), {});
        r.colours.assign(size_t(points), 0);
        r.outlines.assign(size_t(points), 0);
        r.symbols.assign(size_t(points), 6);
        r.xs.assign(size_t(sets), std::vector<double>(size_t(points), 0.0));
    } catch (const std::bad_alloc&) {
        // An allocation may fail halfway, so the arrays already made are dropped and the record is
        // consistently without data.
        freeMatrix(r);
        message(nullptr, IDS_NO_MEMORY, nullptr, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    r.sets = sets;
    r.points = points;
    r.hasData = 1;
    for (auto& row : r.xs)
        for (int i = 0; i < points; ++i) row[size_t(i)] = i;
    return true;
}

// Handles x before y. Function 0 drops the mapped row, which makes plotting fall back to the raw
// values. If memory runs out on y, an x row mapped in the same call stays.
bool convertAxis(Record& r, WORD function, int axes, int set) {
    for (int axis : {kX, kY}) {
        if (!(axes & (axis == kX ? 2 : 1))) continue;
        auto& row = r.mapped[axis][size_t(set)];
        const WORD remapBit = axis == kX ? kRemapX : kRemapY, labelBit = axis == kX ? kLabelsX : kLabelsY;
        if (function == 0) {
            row.clear();
            row.shrink_to_fit();
            r.function[axis] = 0;
            continue;
        }
        const auto& source = axis == kX ? r.xs[size_t(set)] : r.amplitudes[size_t(set)];
        try {
            row.resize(source.size());
        } catch (const std::bad_alloc&) {
            return false;
        }
        // The mapping uses the display range now in the settings, so the ranges must be set before
        // this call.
        for (size_t i = 0; i < source.size(); ++i) row[i] = mapValue(r, function, axis == kX ? 2 : 1, source[i]);
        r.pending &= WORD(~remapBit);
        // The tick list depends on the function, so it is marked for renewal only when the
        // function changes.
        if (function != r.function[axis]) {
            r.pending |= labelBit;
            r.function[axis] = function;
        }
    }
    return true;
}

namespace {

// Accepts empty blocks, even one that starts just past the last set or point. The sums are made in
// 64 bits because two large ints could overflow and appear to fit.
bool blockFits(const Record& r, int firstSet, int firstPoint, int setCount, int pointCount, int kind) {
    if (kind != DGM_AMPLITUDES && kind != DGM_XVALUES) return false;
    if (!r.hasData || firstSet < 0 || firstPoint < 0 || setCount < 0 || pointCount < 0) return false;
    return int64_t(firstSet) + setCount <= r.sets && int64_t(firstPoint) + pointCount <= r.points;
}

// The kind must have passed blockFits: whatever is not DGM_AMPLITUDES is taken as x values.
std::vector<double>& rowOf(Record& r, int set, int kind) {
    return kind == DGM_AMPLITUDES ? r.amplitudes[size_t(set)] : r.xs[size_t(set)];
}

bool validSet(const Record* r, int set) { return r && r->hasData && set >= 0 && set < r->sets; }

// The smallest or largest value of a set's row.
double extreme(const std::vector<double>& row, bool largest) {
    // Starting from the first value rather than 0 keeps the result right for rows that are all
    // positive or all negative.
    double value = row.empty() ? 0.0 : row[0];
    for (double v : row) value = largest ? std::max(value, v) : std::min(value, v);
    return value;
}

}  // namespace

}  // namespace dgm

namespace dgm {
extern "C" {

int dgmDataDim(int sets, int points) {
    Record* r = selectedRecord();
    if (!r || sets < 0 || points < 0) return 0;
    // The old matrix and its text objects go before the new one is allocated, so when allocation
    // fails the diagram has lost them and has no data.
    if (r->hasData) {
        deleteAllObjects(*r);
        freeMatrix(*r);
    }
    if (!allocateMatrix(*r, sets, points)) return 0;
    resetSettings(*r);
    if (!r->named) createDefaultTitles(*r);
    r->arrangePending = 1;
    r->modified = 1;
    // Replaces the zeros from allocateMatrix with the shared base colour.
    for (DWORD& c : r->colours) c = shared().baseColour;
    return 1;
}

// The values lie set after set, pointCount apart. With 2 sets of 3 points, values[3] is the first
// point of the second set. firstSet and firstPoint shift only the target. A null pointer passes
// only for an empty block.
int dgmDataSetBlock(int firstSet, int firstPoint, int setCount, int pointCount, const double* values, int kind) {
    Record* r = selectedRecord();
    if (!r || !blockFits(*r, firstSet, firstPoint, setCount, pointCount, kind)) return 0;
    if (!values && setCount > 0 && pointCount > 0) return 0;
    for (int s = 0; s < setCount; ++s) {
        std::vector<double>& row = rowOf(*r, firstSet + s, kind);
        for (int p = 0; p < pointCount; ++p) row[size_t(firstPoint + p)] = values[size_t(s) * size_t(pointCount) + size_t(p)];
    }
    r->modified = 1;
    return 1;
}

int dgmDataGenBlock(int firstSet, int firstPoint, int setCount, int pointCount, double start, double step, int kind) {
    Record* r = selectedRecord();
    if (!r || !blockFits(*r, firstSet, firstPoint, setCount, pointCount, kind)) return 0;
    for (int s = 0; s < setCount; ++s) {
        std::vector<double>& row = rowOf(*r, firstSet + s, kind);
        // Each set gets the same sequence, beginning with start at firstPoint: start 10 and step
        // 0.5 give 10, 10.5, 11. Multiplying avoids the rounding errors that repeated adding would
        // pile up.
        for (int p = 0; p < pointCount; ++p) row[size_t(firstPoint + p)] = start + p * step;
    }
    r->modified = 1;
    return 1;
}

int dgmSetColorBuf(int count, const DWORD* colours) {
    Record* r = selectedRecord();
    // Fewer colours than points are accepted, and the remaining points keep theirs.
    if (!r || !colours || count < 0 || count > r->points) return 0;
    // Indices name the 16 colours of the table.
    for (int i = 0; i < count; ++i) r->colours[size_t(i)] = std::min<DWORD>(colours[i], 15);
    return 1;
}

double dgmGetDistMin(int set) {
    Record* r = selectedRecord();
    return validSet(r, set) ? extreme(r->xs[size_t(set)], false) : 0.0;
}

double dgmGetDistMax(int set) {
    Record* r = selectedRecord();
    if (!r) return 0.0;
    // For a set that is not there, this is the last of the default x values 0, 1, 2 and so on.
    // Without data it gives -1, which dgmAutoArrange widens to the range 0..1.
    return validSet(r, set) ? extreme(r->xs[size_t(set)], true) : double(r->points - 1);
}

double dgmGetMin(int set) {
    Record* r = selectedRecord();
    return validSet(r, set) ? extreme(r->amplitudes[size_t(set)], false) : 0.0;
}

double dgmGetMax(int set) {
    Record* r = selectedRecord();
    return validSet(r, set) ? extreme(r->amplitudes[size_t(set)], true) : 0.0;
}

int dgmCvtAxisFID(int function, int axes, int set) {
    Record* r = selectedRecord();
    if (function < 0 || function > 8 || axes < 1 || axes > 3 || !validSet(r, set)) return 0;
    return convertAxis(*r, WORD(function), axes, set) ? 1 : 0;
}

// Finds where the first set first reaches the amplitude, walking from its first point, and returns
// 0 if it never does. Exact hits on a point return that point's x without interpolation.
int dgmCalcDistOfAmp(double amplitude, double* x) {
    Record* r = selectedRecord();
    if (!x || !r) return 0;
    if (!r->hasData || r->sets < 1 || r->points < 1) return 0;
    const std::vector<double>& a = r->amplitudes[0];
    const std::vector<double>& xs = r->xs[0];
    if (a[0] == amplitude) {
        *x = xs[0];
        return 1;
    }
    // The first point decides the direction: from below the target the search is for the first
    // value at or above it, otherwise for the first at or below it.
    const bool rising = a[0] < amplitude;
    if (r->points < 2) return 0;
    size_t i = 1;
    for (; i < a.size(); ++i)
        if (rising ? a[i] >= amplitude : a[i] <= amplitude) break;
    if (i == a.size()) return 0;
    if (a[i] == amplitude) {
        *x = xs[i];
        return 1;
    }
    // Bisection on the straight line between the two points, on the scale
    // of the y axis' function.
    const WORD f = r->function[kY];
    // With amplitudes 1 and 100 at x 2 and 4 and function 5, the target 10 becomes 1 between 0 and
    // 2, so x is 3. On the raw scale it would be about 2.18.
    const double fa = axisFunction(f, a[i - 1]), fb = axisFunction(f, a[i]), target = axisFunction(f, amplitude);
    double lo = xs[i - 1], hi = xs[i], mid = lo;
    // Two points with the same x would divide by zero; the constant is enough, as each midpoint is
    // then that x.
    auto lineAt = [&](double v) { return xs[i] == xs[i - 1] ? fa : fa + (fb - fa) * (v - xs[i - 1]) / (xs[i] - xs[i - 1]); };
    for (int step = 0; step < 30; ++step) {
        mid = (lo + hi) / 2;
        const double value = lineAt(mid);
        // The tolerance is measured on the function's scale, not in x. Without a match, 30
        // halvings narrow the x interval about a billionfold.
        if (std::abs(value - target) <= 1e-8) break;
        const bool below = value < target;
        // On a rising line the target lies right of a point below it.
        if (below == (fb >= fa))
            lo = mid;
        else
            hi = mid;
    }
    *x = mid;
    return 1;
}

}  // extern "C"
}  // namespace dgm
