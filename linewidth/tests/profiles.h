#pragma once
// Synthetic profiles with known geometry for the measurement tests.

#include "pfw/pfw.h"

#include <vector>

namespace pfwtest {

enum class Flanks { Linear, Cosine };

// A periodic grating of trapezoid lines on a sloped background: line k
// (k = 0 .. count-1) has its plateau from first + k·pitch to
// first + k·pitch + plateau and flanks `flank` wide on both sides, height
// `height` (negative for dark lines).
struct Grating {
    double dx = 0.5;          // sample spacing
    double x0 = 100.0;        // position of sample 0
    int samples = 1000;
    double first = 130.25;    // left plateau corner of line 0
    double pitch = 50.0;
    double plateau = 12.0;
    double flank = 6.0;
    double height = 100.0;
    int count = 8;
    double base = 20.0;
    double slope = 0.01;      // background rise per position unit
    double noise = 0.0;       // standard deviation
    Flanks shape = Flanks::Cosine;
    unsigned seed = 7;
};

struct Profile {
    std::vector<double> x;
    std::vector<double> y;
    uint32_t n() const { return uint32_t(x.size()); }
};

Profile makeProfile(const Grating& g);

// Width of a line between the edges at `percent` of the flank height from
// its top (0 the plateau corners, 100 the feet).
double lineWidth(const Grating& g, double percent);

// Parameters for a grating of single lines (one peak a period), thresholds
// at 50 % and the window over the whole profile.
PFW_MEASUREPARAM gratingParams(const Grating& g);

// second.edge.x - first.edge.x
inline double measuredWidth(const PFW_POINTS& first, const PFW_POINTS& second)
{
    return second.edge.x - first.edge.x;
}

}  // namespace pfwtest

namespace pfwtest {

// Releases a block the library handed out.
void release(void* block);

struct Measured {
    uint16_t status = 0xFFFF;
    PFW_POINTS first{};
    PFW_POINTS second{};
    std::vector<PFW_PEAK> peaks;
    double width() const { return measuredWidth(first, second); }
};

// pfwLineWidth (or pfwLineWidthVaro) on a copy of the profile's values.
Measured measure(const Profile& p, const PFW_MEASUREPARAM& param, bool varo = false);

}  // namespace pfwtest
