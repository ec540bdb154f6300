// Round label steps for a linear axis.
#include "zylmath/geometry2d.h"

#include <cmath>

namespace {

// Steps of the series 1, 2, 5, 10, 20, ... one place up or down.
double nextStep(double step)
{
    const double power = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    const double mantissa = std::round(step / power);
    return mantissa < 2.0 ? 2.0 * power : mantissa < 5.0 ? 5.0 * power : 10.0 * power;
}

double previousStep(double step)
{
    const double power = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    const double mantissa = std::round(step / power);
    return mantissa > 2.0 ? 2.0 * power : mantissa > 1.0 ? power : 0.5 * power;
}

}  // namespace

extern "C" double matCalcLabsLinear(double low, double high, uint32_t maxSteps, uint32_t minSteps,
                                    double* widenedLow, double* widenedHigh)
{
    const double span = std::fabs(high - low);
    if (!(span > 0.0) || !std::isfinite(span))
        return 1.0;
    const double most = maxSteps > 0 ? double(maxSteps) : 1.0;
    // The step of the series at or just below span / most, then up until it fits.
    double step = std::pow(10.0, std::floor(std::log10(span / most)));
    while (span / step > most * (1.0 + 1e-9))
        step = nextStep(step);
    while (span / step < double(minSteps) * (1.0 - 1e-9))
        step = previousStep(step);
    // Outward means down for the smaller end and up for the larger one.
    auto outward = [step](double end, bool down) {
        const double steps = end / step;
        return step * (down ? std::floor(steps + 1e-9) : std::ceil(steps - 1e-9));
    };
    if (widenedLow != nullptr)
        *widenedLow = outward(low, low <= high);
    if (widenedHigh != nullptr)
        *widenedHigh = outward(high, high < low);
    return step;
}
