// Colour histograms, the range of colour samples, converting a phase's
// colour box between RGB and HSI, and the cube grid the conversion samples.
#include "colour_internal.h"
#include "colour_tables.h"
#include "threshold_internal.h"

#include <kpx/arrays.h>
#include <kpx/colour.h>
#include <zylutil/histograms.h>
#include <zylutil/messages.h>

#include <cmath>
#include <new>
#include <vector>

namespace colour_ranges_local {

// Adds a row of H, S, I registers (3, 4, 5) to the HSI histograms: the hue
// bin of each pixel gets its saturation.
int addHsi(LONG** registers, int, int, int count, UINT_PTR tables)
{
    // Summing saturation instead of counting pixels keeps grey pixels, whose hue means little, out
    // of the hue histogram. Two pixels in hue bin 100 with saturations 50 and 200 add 250 to it.
    // The table pointers come from colHistograms and must cover 768, 256 and 256 entries.
    int* const* hsi = reinterpret_cast<int* const*>(tables);
    for (int x = 0; x < count; ++x) {
        LONG h = registers[3][x], s = registers[4][x], i = registers[5][x];
        hsi[0][h % 768] += s;
        hsi[1][s & 255] += 1;
        hsi[2][i & 255] += 1;
    }
    return 1;
}

// Converts registers 3 to 5 in place, so the RGB values are gone afterwards; addHsi relies on this
// having run before it.
int toHsi(LONG** registers, int, int, int count, UINT_PTR)
{
    bufCvtRGBtoHSI(registers[3], registers[4], registers[5], 4, registers[3], registers[4], registers[5], 4, 4, 4,
                   count);
    return 1;
}

// The destructor releases the histograms on each way out of colRangeFromSamples, including the
// return after a failed allocation.
struct Histograms {
    HHISTOGRAM h[3] = {};
    ~Histograms()
    {
        for (auto& one : h)
            hisFree(&one);
    }
};

}  // namespace colour_ranges_local

// Writes the points of a grid with the first coordinate running fastest: for 0 to 6 that is
// (0,0,0), (1,0,0) up to (6,0,0), then (0,1,0). Returns 1 once the grid is complete and 0 when
// count points did not suffice or memory ran out. The buffer needs room for count times dims
// integers.
extern "C" int geoSetCube(int* out, int dims, int count, int min, int max)
{
    // Nothing to write into: no point at all.
    if (count <= 0 || out == nullptr)
        return 0;
    if (dims <= 0)
        return 1;
    std::vector<int> counter;
    try {
        counter.assign(size_t(dims), min);
    } catch (const std::bad_alloc&) {
        OutOfMemoryError();
        return 0;
    }
    for (int written = 0; written < count; ++written) {
        std::copy(counter.begin(), counter.end(), out);
        out += dims;
        int d = 0;
        // Works like an odometer: a coordinate below max is raised and ends the step, one at max
        // falls back to min and carries into the next.
        for (; d < dims; ++d) {
            if (counter[size_t(d)] < max) {
                ++counter[size_t(d)];
                break;
            }
            counter[size_t(d)] = min;
        }
        // A carry out of the last coordinate means the point just written was the final one, so a
        // count of exactly 343 is enough for a 7 by 7 by 7 grid.
        if (d == dims)
            return 1;
    }
    return 0;
}

namespace imgproc {

// Builds one programme that yields both sets of histograms. The RGB histograms must come before
// toHsi, which overwrites their registers, and addHsi must come last. The HSI tables are added to,
// not cleared, so they have to start at zero.
int colHistograms(HKPXIMG image, int* rgb[3], int* hsi[3])
{
    try {
        Programme programme;
        programme.add(KPX_CALC_IMAGE, 0, 0, reinterpret_cast<UINT_PTR>(image));
        programme.addSplit(false);
        for (int c = 0; c < 3; ++c)
            programme.add(DWORD(3 + c), KPX_CALC_HISTOGRAM, 0, reinterpret_cast<UINT_PTR>(rgb[c]), 256);
        programme.add(KPX_CALC_FUNCTION, KPX_CALC_CALL, 0, reinterpret_cast<UINT_PTR>(&colour_ranges_local::toHsi));
        programme.add(KPX_CALC_FUNCTION, KPX_CALC_CALL, 0, reinterpret_cast<UINT_PTR>(&colour_ranges_local::addHsi),
                      reinterpret_cast<UINT_PTR>(hsi));
        return programme.run();
    } catch (...) {
        return 0;
    }
}

// Finds the lowest and highest used value per channel through histograms. For HSI the caller's
// samples are converted in place and lost as RGB. Hue comes back in bins from 0 to 767, not
// degrees, and low above high means the range runs across bin 0.
int colRangeFromSamples(int* channels[3], int count, int attribute, double low[3], double high[3])
{
    const bool hsi = (attribute & THR_ATTRIB_HSI) != 0;
    colour_ranges_local::Histograms his;
    for (int c = 0; c < 3; ++c) {
        bool hue = hsi && c == 0;
        his.h[c] = hisAlloc(hue ? 768 : 256, hue ? HIS_CIRCULAR : 0);
        if (his.h[c] == nullptr) {
            OutOfMemoryError();
            return 0;
        }
    }
    if (hsi)
        bufCvtRGBtoHSI(channels[0], channels[1], channels[2], 4, channels[0], channels[1], channels[2], 4, 4, 4,
                       count);
    DWORD* counts[3] = {hisGetPtr(his.h[0]), hisGetPtr(his.h[1]), hisGetPtr(his.h[2])};
    for (int k = 0; k < count; ++k) {
        if (hsi) {
            // Weighted by saturation as in addHsi, so that grey samples do not stretch the hue
            // range.
            counts[0][channels[0][k] % 768] += DWORD(channels[1][k] & 255);
        } else {
            counts[0][channels[0][k] & 255] += 1;
        }
        counts[1][channels[1][k] & 255] += 1;
        counts[2][channels[2][k] & 255] += 1;
    }
    for (int c = 0; c < 3; ++c) {
        hisUpdate(his.h[c]);
        UINT bins = hisGetCount(his.h[c]);
        UINT start = 0, end = bins - 1;
        // Hue is a circle, so the search starts opposite the centre of gravity, where the gap is
        // expected. For hues in bins 760 to 767 and 0 to 10 the centre lies near 1; start becomes
        // 385 and end 384, which gives low 760 and high 10.
        if (hsi && c == 0) {
            LONG g = roundValue(hisGetCenterOfGravity(his.h[0]));
            start = UINT((g + 384) % 768);
            end = start == 0 ? 767 : start - 1;
        }
        low[c] = hisGetMin(his.h[c], start, 0);
        high[c] = hisGetMax(his.h[c], end, 0);
    }
    return 1;
}

// A box in one colour space is no box in the other, so the phase's box is sampled on a grid, the
// samples are converted, and the range enclosing them is the result. Hue is in degrees on both
// sides of the call. On failure low and high keep their input values.
int colConvertRange(double low[3], double high[3], int fromAttribute, int toAttribute)
{
    // This is 7 cubed and must agree with the grid limits 0 and 6 and with the division by 6
    // below.
    constexpr int kPoints = 343;
    std::vector<int> grid, samples[3];
    try {
        grid.assign(kPoints * 3, 0);
        for (auto& s : samples)
            s.assign(kPoints, 0);
    } catch (const std::bad_alloc&) {
        OutOfMemoryError();
        return 0;
    }
    if (geoSetCube(grid.data(), 3, kPoints, 0, 6) != 1)
        return 0;
    const bool fromHsi = (fromAttribute & THR_ATTRIB_HSI) != 0;
    double lo[3] = {low[0], low[1], low[2]}, hi[3] = {high[0], high[1], high[2]};
    if (fromHsi) {
        lo[0] *= 768.0 * (1.0 / 360.0);
        hi[0] *= 768.0 * (1.0 / 360.0);
        // A low hue above the high one crosses 0. For 350 to 10 degrees the bins are about 746.7
        // and 21.3; adding 768 to the latter gives 789.3, so the steps run forward through red
        // instead of back around the circle.
        if (lo[0] > hi[0])
            hi[0] += 768.0;
    }
    for (int k = 0; k < kPoints; ++k)
        for (int c = 0; c < 3; ++c) {
            // Grid value 0 gives the low end and 6 the high end, so both borders are sampled: 10
            // to 70 yields 10, 20 and so on to 70. Hues past the end are folded back, 789 to 21.
            LONG v = roundValue(lo[c] + (hi[c] - lo[c]) * grid[size_t(k * 3 + c)] * (1.0 / 6.0));
            if (fromHsi && c == 0)
                v = ((v % 768) + 768) % 768;
            samples[c][size_t(k)] = v;
        }
    if (fromHsi) {
        bufCvtHSItoRGB(samples[0].data(), samples[1].data(), samples[2].data(), 4, 4, 4, samples[0].data(),
                       samples[1].data(), samples[2].data(), 4, kPoints);
        for (int& v : samples[0])
            v &= 255;
    }
    int* channels[3] = {samples[0].data(), samples[1].data(), samples[2].data()};
    if (!colRangeFromSamples(channels, kPoints, toAttribute, low, high))
        return 0;
    if ((toAttribute & THR_ATTRIB_HSI) != 0) {
        low[0] *= 360.0 * (1.0 / 768.0);
        high[0] *= 360.0 * (1.0 / 768.0);
    }
    return 1;
}

}  // namespace imgproc

// Converts the phases of a threshold between RGB and HSI in place and then sets the attribute. The
// HSI bit alone decides whether anything has to be done; a conversion needs three channels and at
// least one phase.
extern "C" BOOL cthrCvtRGB_HSI(HTHRESHOLD h, UINT attribute)
{
    UINT current = 0, phases = 0, channels = 0;
    if (!cthrGetInfo(h, &phases, &current, nullptr, 0, &channels, nullptr))
        return FALSE;
    if ((current & THR_ATTRIB_HSI) == (attribute & THR_ATTRIB_HSI))
        return TRUE;
    if (channels != 3 || phases < 1)
        return FALSE;
    BOOL ok = TRUE;
    try {
        for (UINT p = 0; p < phases && ok; ++p) {
            double low[3], high[3];
            // The chain writes a phase back only after it was read and converted, and the loop
            // stops at the first failure.
            ok = cthrGetPhase(h, p, low, high, 3, nullptr, nullptr, 0) &&
                 imgproc::colConvertRange(low, high, int(current), int(attribute)) &&
                 cthrSetPhase(h, p, low, high, 3, -1, nullptr);
        }
    } catch (...) {
        ok = FALSE;
    }
    cthrSetAttrib(h, attribute, nullptr);
    return ok;
}

namespace imgproc {

// The hue bins hold sums of saturation; dividing them by the mean saturation brings them back to
// approximate pixel counts. With a mean of 100, a bin of 5000 stands for about 50 pixels. The
// arrays need 768 and 256 entries. A mean that rounds to 0 leaves hue unchanged and returns FALSE.
BOOL colHueToPixelCounts(int* hue, const int* saturation)
{
    double sum = 0.0, moment = 0.0;
    for (int s = 0; s < 256; ++s) {
        sum += saturation[s];
        moment += double(s) * saturation[s];
    }
    LONG centre = sum > 0.0 ? roundValue(moment / sum) : 0;
    // No saturated pixel: there is nothing to divide by.
    if (centre == 0)
        return FALSE;
    return int4NumbOper(reinterpret_cast<LONG*>(hue), centre, 6, 768);
}

}  // namespace imgproc
