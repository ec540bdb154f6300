/*
 * Builds synthetic line profiles with known geometry, runs the line-width calls on them and gives
 * the width they should find. A Grating drives both sides: makeProfile samples it and
 * gratingParams derives matching parameters, while lineWidth inverts the flank shape to get the
 * expected width. measure copies the library's peak block into a vector, then frees it through
 * release.
 */
#include "profiles.h"

#include <cmath>
#include <random>

namespace pfwtest {

namespace {

// Rise of a flank from 0 to 1 over u in [0, 1].
double rise(Flanks shape, double u)
{
    if (u <= 0.0)
        return 0.0;
    if (u >= 1.0)
        return 1.0;
    return shape == Flanks::Linear ? u : 0.5 * (1.0 - std::cos(M_PI * u));
}

// The fraction u of a flank where it is `percent` below the top.
double riseAt(Flanks shape, double percent)
{
    double level = 1.0 - percent / 100.0;
    return shape == Flanks::Linear ? level : std::acos(1.0 - 2.0 * level) / M_PI;
}

}  // namespace

Profile makeProfile(const Grating& g)
{
    Profile p;
    std::mt19937 random(g.seed);
    // The distribution needs a positive deviation, so 1.0 fills in when noise is off; nothing is
    // drawn from it then.
    std::normal_distribution<double> noise(0.0, g.noise > 0.0 ? g.noise : 1.0);
    for (int i = 0; i < g.samples; ++i) {
        double x = g.x0 + g.dx * i;
        double v = g.base + g.slope * (x - g.x0);
        for (int k = 0; k < g.count; ++k) {
            double left = g.first + k * g.pitch;
            double right = left + g.plateau;
            // u is 1 at a plateau corner and 0 at the foot; beyond the foot it is negative and
            // rise clamps it to 0.
            double u = x < left ? 1.0 - (left - x) / g.flank : 1.0 - (x - right) / g.flank;
            v += g.height * (x >= left && x <= right ? 1.0 : rise(g.shape, u));
        }
        if (g.noise > 0.0)
            v += noise(random);
        p.x.push_back(x);
        p.y.push_back(v);
    }
    return p;
}

double lineWidth(const Grating& g, double percent)
{
    // At 50 % the default grating gives 12 + 2·6·(1 - 0.5) = 18 for either flank shape.
    return g.plateau + 2.0 * g.flank * (1.0 - riseAt(g.shape, percent));
}

PFW_MEASUREPARAM gratingParams(const Grating& g)
{
    PFW_MEASUREPARAM p{};
    p.edgePattern = g.height > 0 ? 1 : 0;
    p.peaksPerPeriod = 1;
    p.widthMode = PFW_WIDTH_PERIOD;
    p.method = PFW_METHOD_CROSSING;
    p.periods = -1;
    p.lineNumber = 2;
    p.levelMode = 1;
    p.lowerPercent = 30;
    p.upperPercent = 70;
    p.leftThreshold = 50;
    p.rightThreshold = 50;
    p.smoothing = -1;
    p.startX = g.x0;
    p.endX = g.x0 + g.dx * (g.samples - 1);
    return p;
}

}  // namespace pfwtest

#include <win/kernel.h>

namespace pfwtest {

void release(void* block)
{
    if (block == nullptr)
        return;
    HGLOBAL handle = GlobalHandle(block);
    GlobalUnlock(handle);
    GlobalFree(handle);
}

Measured measure(const Profile& p, const PFW_MEASUREPARAM& param, bool varo)
{
    // The calls take y as writable, so they get a copy and the profile can be measured again.
    std::vector<double> y = p.y;
    Measured m;
    PFW_PEAK* peaks = nullptr;
    uint32_t count = 0;
    auto call = varo ? pfwLineWidthVaro : pfwLineWidth;
    m.status = call(&param, p.x.data(), y.data(), p.n(), &m.first, &m.second, &peaks, &count);
    if (peaks != nullptr)
        m.peaks.assign(peaks, peaks + count);
    release(peaks);
    return m;
}

}  // namespace pfwtest
