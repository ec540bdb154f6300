// Combining a range picked from the image with a phase's ranges: replace,
// widen, or cut out where it costs least.
#include "colour_internal.h"

#include <algorithm>

namespace colour_combine_local {

// Changes a phase's three ranges by a range picked from the image: replaces them, widens them to
// include it, or cuts it out. colCombineRanges is the entry and works in place on low and high.
// Linear channels go through widen and cut, while on an HSI page combineHue treats the hue as an
// arc that may run through 0.
void widen(double low[3], double high[3], const double pl[3], const double ph[3], int first)
{
    for (int c = first; c < 3; ++c) {
        low[c] = std::min(low[c], pl[c]);
        high[c] = std::max(high[c], ph[c]);
    }
}

// Cuts the picked range out of the one channel where that costs least.
void cut(double low[3], double high[3], const double pl[3], const double ph[3])
{
    int best = 0;
    double bestCost = 0.0;
    for (int c = 0; c < 3; ++c) {
        bool below = pl[c] + ph[c] <= low[c] + high[c];
        // The cost is the share of the range that would be lost. For 100..200 and a pick of
        // 110..130 the lower side goes, at (130 - 100) / 100 = 0.3. The floor of 1.0 avoids
        // dividing by zero for a single-value range.
        double cost = (below ? ph[c] - low[c] : high[c] - pl[c]) / std::max(high[c] - low[c], 1.0);
        if (c == 0 || cost < bestCost) {
            best = c;
            bestCost = cost;
        }
    }
    if (pl[best] + ph[best] <= low[best] + high[best]) {
        // A pick already outside the range has a negative cost, so its channel wins and nothing
        // changes. Otherwise 100..200 becomes 131..200, and the bound stops at the opposite one,
        // so the range keeps at least one value.
        if (low[best] <= ph[best])
            low[best] = std::min(ph[best] + 1.0, high[best]);
    } else if (high[best] >= pl[best]) {
        high[best] = std::max(pl[best] - 1.0, low[best]);
    }
}

void combineHue(double low[3], double high[3], const double pl[3], const double ph[3], int operation)
{
    namespace ip = imgproc;
    // An arc through 0 is unrolled for the work: 350..10 becomes 350..370. hueSnap brings both
    // ends back below 360 at the end.
    double cl = low[0], ch = high[0] < low[0] ? high[0] + 360.0 : high[0];
    double pickLow = pl[0], pickHigh = ph[0] < pl[0] ? ph[0] + 360.0 : ph[0];
    double d = ip::hueDifference(ip::hueMiddle(pickLow, pickHigh), ip::hueMiddle(cl, ch));
    if (operation == imgproc::kPickWiden) {
        if (ip::hueInRange(pickLow, pickHigh, cl) && ip::hueInRange(pickLow, pickHigh, ch)) {
            cl = pickLow;
            ch = pickHigh;
        } else {
            // Only the end on the pick's side moves. For 10..30 and a pick of 20..50 the middles
            // differ by 15, so the upper end goes to 50.
            if (d > 0 && ip::hueDifference(pickHigh, ch) > 0)
                ch = pickHigh;
            if (d < 0 && ip::hueDifference(pickLow, cl) < 0)
                cl = pickLow;
        }
        widen(low, high, pl, ph, 1);
    } else {
        bool a = ip::hueInRange(cl, ch, pickLow);
        bool b = ip::hueInRange(cl, ch, pickHigh);
        if (a && !b) {
            ch = pickLow - ip::kHueStep;
        } else if (a && b) {
            if (d > 0)
                ch = pickLow - ip::kHueStep;
            else
                cl = pickHigh + ip::kHueStep;
        } else if (b) {
            cl = pickHigh + ip::kHueStep;
        } else if (ip::hueInRange(cl, ch, ip::hueMiddle(pickLow, pickHigh))) {
            // The pick covers the phase's hues without either of its ends lying inside them, so
            // the arc shrinks to a single hue.
            if (d <= 0)
                cl = ch;
            else
                ch = cl;
        }
    }
    low[0] = ip::hueSnap(cl);
    high[0] = ip::hueSnap(ch);
}

}  // namespace colour_combine_local

namespace imgproc {

void colCombineRanges(double low[3], double high[3], const double pl[3], const double ph[3], bool hsi, int operation)
{
    namespace local = colour_combine_local;
    if (operation == kPickReplace) {
        std::copy(pl, pl + 3, low);
        std::copy(ph, ph + 3, high);
        if (hsi) {
            low[0] = hueSnap(low[0]);
            high[0] = hueSnap(high[0]);
        }
        return;
    }
    if (hsi) {
        local::combineHue(low, high, pl, ph, operation);
        return;
    }
    if (operation == kPickWiden)
        local::widen(low, high, pl, ph, 0);
    else
        local::cut(low, high, pl, ph);
}

}  // namespace imgproc
