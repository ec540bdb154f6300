/*
 * Arithmetic on hue angles in degrees, where 360 meets 0: snapping to one of 768 steps, signed
 * difference, middle and range test.
 */
#include "colour_internal.h"
#include "threshold_internal.h"

#include <cmath>

namespace imgproc {

double hueSnap(double hue)
{
    LONG k = roundValue(hue * 768.0 / 360.0);
    // Lifts negative steps into 0 to 767: a hue of -90 gives -192, which becomes 576.
    if (k < 0)
        k += ((-k + 767) / 768) * 768;
    return double(k % 768) * kHueStep;
}

double hueDifference(double a, double b)
{
    double d = std::fmod(a + 360.0 - b, 360.0);
    return d > 180.0 ? d - 360.0 : d;
}

double hueMiddle(double a, double b)
{
    if (b < a)
        b += 360.0;
    return std::fmod((a + b) / 2.0, 360.0);
}

bool hueInRange(double from, double to, double h)
{
    from = std::fmod(from, 360.0);
    to = std::fmod(to, 360.0);
    h = std::fmod(h, 360.0);
    if (to < from)
        to += 360.0;
    // From 350 to 10 becomes 350 to 370, so hue 5 passes only as 365.
    return (from <= h && h <= to) || (from <= h + 360.0 && h + 360.0 <= to);
}

}  // namespace imgproc
