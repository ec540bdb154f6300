#pragma once
// The measurement window and the preparation shared by the line-width
// methods: conditioning, derivative, extremum maps and the window cut.

#include "pfw/pfw.h"

#include <cstdint>
#include <vector>

namespace pfw {

// The samples the peak model is built on: m samples from `start` of the
// conditioned profile; indices in the model are relative to the window.
struct Window {
    const double* x = nullptr;
    const double* y = nullptr;
    const uint8_t* map = nullptr;            // extremum map of y
    const uint8_t* derivativeMap = nullptr;  // method 2 only
    int start = 0;
    int m = 0;
    double minimum = 0.0;
    double maximum = 0.0;

    double range() const { return maximum - minimum; }
    int last() const { return m - 1; }
    // Takes minimum and maximum over the window.
    void takeRange();
};

// Per-call work buffers and the window over them.
struct Prepared {
    std::vector<uint8_t> map;
    std::vector<double> derivative;
    std::vector<uint8_t> derivativeMap;
    Window window;
};

// Checks shared by the measuring functions: n = 0 or a missing record or
// array is status 1 (nothing else is touched then).
uint16_t checkInput(const PFW_MEASUREPARAM* param, const double* x, const double* y, uint32_t n);
// A constant profile (all values within 1e-30) is status 7.
uint16_t checkZeroLine(const double* y, uint32_t n);

// Mean envelope and smoothing as the record asks; y is replaced.
uint16_t condition(const PFW_MEASUREPARAM& param, double* y, uint32_t n);

// Conditioning, the derivative map (method 2), the extremum map and the
// window (a window whose ends meet or cross: status 3). With `wholeRange` the
// value range is taken over the whole profile, otherwise it is left to the
// peak model.
uint16_t prepare(const PFW_MEASUREPARAM& param, const double* x, double* y, uint32_t n,
                 bool wholeRange, Prepared& out);

// The mean of y over [a, b] (ends in either order) with a fifth of the window
// left out at each end that is not the window's own end. False when nothing
// is left.
bool levelMean(const Window& w, int a, int b, double& level);

// The first sample from the foot towards the top whose distance from the
// foot's value is at least half the flank height.
int halfHeightSample(const Window& w, int foot, int top);

// Adds `offset` to every index of the peak that is set (not -1).
void shiftSetIndices(PFW_PEAK& peak, int offset);

}  // namespace pfw
