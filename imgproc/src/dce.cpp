// The DCE filter: a background from the engine's hysteresis smoothing at one
// to four scales, the detail weighted against it, and the result stretched
// over the value range, optionally clipping a share at both ends.
#include "filter_framework.h"

#include "filter_dialog.h"
#include "filter_dialog_resource.h"
#include "filter_resource.h"
#include "library_helpers.h"
#include "wait_cursor.h"

#include <kpx/buffers.h>
#include <kpx/image_descriptor.h>
#include <kpx/lut.h>
#include <kpx/morphology.h>
#include <kpx/programmes.h>
#include <kpx/regions.h>
#include <zylutil/histograms.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace imgproc {
// Converts the stored percentages into the factors and pixel bands of a run without changing the
// record.
DceRunParams dceDeriveParams(const DCE_PARAM& record, WORD source)
{
    DceRunParams p;
    // A dHF of 80 gives r of about 0.894.
    p.r = std::sqrt(record.dHF * 0.01);
    p.of = record.dOF * 0.01;
    // uQu 0 and 1 both give a largest scale of 4, 2 gives 8, 3 gives 16, and 4 or more give 32.
    const int q = record.uQu == 0 ? 0 : int(std::min<uint32_t>(record.uQu - 1, 3));
    p.largestScale = 4 << q;
    const int bytes = bmpGetDimension(source, nullptr, nullptr);
    double range = 255.0;
    if (bytes != 1 && bytes != 3) {
        WORD low = 0, high = 0;
        bmpGetDisplayMap(source, &low, &high);
        range = double(high) - double(low);
    }
    // With a range of 255 and dBW 40 the band is 51; uSoft 2 makes s 0.4, so the hard band is 31
    // and the soft band 61.
    const double band = std::max(range * 0.5, 2.0) * 0.01 * record.dBW;
    const double s = 0.2 * std::min<uint32_t>(record.uSoft, 5);
    p.hardBand = int((1.0 - s) * band + 0.5);
    p.softBand = int(3.0 * s * band + 0.5);
    return p;
}

namespace dce {

// What the row functions of one channel step need.
struct Channel {
    double r = 0;
    double n = 1;  // passes × 4: work / n is the smoothed image
    double minimum = 0;
    double maximum = 0;
    bool first = true;
    // Stretch: out = low + range × (gain × (E - m) - offset) / span.
    double low = 0;
    double range = 0;
    double gain = 1;
    double offset = 0;
    double span = 1;
    LONG largest = 255;
    // Histogram bins in fixed point.
    int64_t c1 = 0, c2 = 0, c3 = 0;
    DWORD* counts = nullptr;
};

// The weight of the smoothed image turns negative once r exceeds 0.5. With r 0.9, a source of 100
// and a smoothed value of 80, the result is 90 - 64 = 26.
double enhanced(const Channel& c, LONG source, LONG work)
{
    return c.r * double(source) + (1.0 - 2.0 * c.r) * (double(work) / c.n);
}

// Registers: 0 the source, 1 the work image; results into 2.
int rowExtremes(LONG** registers, int, int, int count, UINT_PTR user)
{
    auto* c = reinterpret_cast<Channel*>(user);
    for (int x = 0; x < count; ++x) {
        const double e = enhanced(*c, registers[0][x], registers[1][x]);
        // The first pixel seeds both extremes. They carry over from row to row in the shared
        // Channel, so rows must not run at the same time.
        if (c->first) {
            c->minimum = c->maximum = e;
            c->first = false;
        }
        c->minimum = std::min(c->minimum, e);
        c->maximum = std::max(c->maximum, e);
    }
    return 1;
}

int rowBins(LONG** registers, int, int, int count, UINT_PTR user)
{
    auto* c = reinterpret_cast<Channel*>(user);
    for (int x = 0; x < count; ++x) {
        // The constants from clipBins map the minimum to bin 0 and the maximum to bin 1023; the
        // clamp catches what their rounding pushes outside.
        const int64_t bin = (c->c1 * registers[0][x] + c->c2 * registers[1][x] + c->c3) / 1536;
        ++c->counts[std::clamp<int64_t>(bin, 0, 1023)];
    }
    return 1;
}

int rowStretch(LONG** registers, int, int, int count, UINT_PTR user)
{
    auto* c = reinterpret_cast<Channel*>(user);
    for (int x = 0; x < count; ++x) {
        const double e = enhanced(*c, registers[0][x], registers[1][x]);
        // Without clipping, gain 1 and offset 0 send the minimum to low and the maximum to low +
        // range. With clipping, gain converts to bins, because offset and span are then counted in
        // bins.
        const double out = c->low + c->range * (c->gain * (e - c->minimum) - c->offset) / c->span;
        registers[2][x] = LONG(std::clamp<double>(std::floor(out + 0.5), 0.0, double(c->largest)));
    }
    return 1;
}

// Runs a row function over source and work image, storing register 2 into
// `store` when given.
int runRows(HKPXIMG source, HKPXIMG work, HKPXIMG store, KPXCALCPROC rows, Channel* c)
{
    // Four records are the most needed: two image loads, the call and the optional store.
    CALCARG programme[4];
    int n = calc_SetArgs(programme, 0, KPX_CALC_IMAGE, 0, 0, UINT_PTR(source));
    n = calc_SetArgs(programme, n, KPX_CALC_IMAGE, 1, 0, UINT_PTR(work));
    n = calc_SetArgs(programme, n, KPX_CALC_FUNCTION, KPX_CALC_CALL, 0, UINT_PTR(rows), UINT_PTR(c));
    if (store != nullptr)
        n = calc_SetArgs(programme, n, 2, KPX_CALC_IMAGE, 0, UINT_PTR(store));
    return calc_Operate(programme, n);
}

// Clipping: the lowest and highest bins after discarding the share of
// pixels at each end; false when the histogram cannot be made (the run
// fails then rather than leaving the channel unwritten).
bool clipBins(HKPXIMG source, HKPXIMG work, double of, Channel* c, double* lowBin, double* highBin)
{
    // The 1024 bins match the clamp to 0..1023 in rowBins, which writes straight into the counts.
    HHISTOGRAM histogram = hisAlloc(1024, 0);
    if (histogram == nullptr)
        return false;
    // channelStep has already widened the maximum to at least minimum + 1, so this never divides
    // by zero.
    const double scale = 1023.0 / (c->maximum - c->minimum);
    c->c1 = fltRound(1536.0 * c->r * scale);
    c->c2 = fltRound(1536.0 * (1.0 - 2.0 * c->r) * scale / c->n);
    c->c3 = fltRound(-1536.0 * c->minimum * scale);
    c->counts = hisGetPtr(histogram);
    const bool counted = runRows(source, work, nullptr, rowBins, c) != 0;
    // The counts belong to the histogram, which is freed below, so the pointer must not stay in
    // the Channel.
    c->counts = nullptr;
    if (counted) {
        hisUpdate(histogram);
        // With 1,000,000 counted pixels and a share of 0.0005, 500 are cut at each end.
        const double cut = std::trunc(hisGetSum(histogram) * of + 0.5);
        *lowBin = hisGetMin(histogram, 0, cut);
        *highBin = hisGetMax(histogram, 1023, cut);
        // Keeps the span at one bin or more, since rowStretch divides by it.
        if (*highBin <= *lowBin)
            *highBin = *lowBin + 1;
        c->gain = scale;
    }
    hisFree(&histogram);
    return counted;
}

// Smooths into a work image, measures the extremes of the enhanced values, optionally clips, and
// only then stretches into the destination. The last pass needs the Channel values that the
// earlier ones set.
int channelStep(HKPXIMG source, HKPXIMG destination, int, int scale, DWORD largest, LPVOID user)
{
    const DceRunParams& p = *static_cast<const DceRunParams*>(user);
    if (!ib_CheckChannels(source, destination, 1))
        return 0;
    HKPXIMG mask = nullptr;
    roi_GetMask(destination, &mask);
    HKPXTOOL tool = ibtool_Init_C(source, destination, mask);
    if (tool == nullptr)
        return 0;
    // Gives the tool back on every return below, including the failures.
    struct ToolRelease {
        HKPXTOOL tool;
        ~ToolRelease() { ibtool_Exit(tool); }
    } release{tool};

    // A largest scale of 32 means four passes (32, 16, 8, 4), so n is 16. This count must match
    // the loop below.
    const int passes = int(std::log2(p.largestScale)) - 1;
    const int n = 4 * passes;
    // The work image holds values n times the source's. With n 16, a largest value above 4095 no
    // longer fits two bytes.
    const int bytes = 65535 / n < int64_t(largest) ? 4 : 2;
    if (!ibtool_Alloc(tool, 3, 1, bytes))
        return 0;
    HKPXIMG work = ibtool_Get(tool, 3);
    for (int t = p.largestScale; t >= 4; t /= 2)
        if (!wi_Hysteresis(source, work, t, p.hardBand * scale, p.softBand * scale, 1, 0))
            return 0;

    Channel c;
    c.r = p.r;
    c.n = n;
    c.largest = LONG(std::min<DWORD>(largest, 65535));
    if (!runRows(source, work, nullptr, rowExtremes, &c))
        return 0;
    // A flat channel would make the span zero; with this its pixels map to low when nothing is
    // clipped.
    if (c.maximum <= c.minimum + 1)
        c.maximum = c.minimum + 1;
    DWORD low = 0, high = 0;
    ib_GetRange(source, &low, &high);
    c.low = double(low);
    c.range = double(high) - double(low);
    c.span = c.maximum - c.minimum;
    if (p.of > 0) {
        double lowBin = 0, highBin = 0;
        if (!clipBins(source, work, p.of, &c, &lowBin, &highBin))
            return 0;
        c.offset = lowBin;
        c.span = highBin - lowBin;
    }
    return runRows(source, work, destination, rowStretch, &c);
}

int runFrame(WORD source, WORD destination, const void* record)
{
    const auto& params = *static_cast<const DceRunParams*>(record);
    const WORD mask = bmpGetBinaryMask();
    // The cast only satisfies the callback's LPVOID; channelStep reads the parameters as const.
    const int result = imgRunPerFrame(source, destination, mask, TRUE, channelStep, const_cast<DceRunParams*>(&params));
    if (mask != KPX_NO_BUFFER)
        bmpReleaseBinaryMask(mask);
    return result;
}

// uQu and uSoft are not tested here because dceDeriveParams limits both.
bool valid(const void* record)
{
    auto* r = static_cast<const DCE_PARAM*>(record);
    return fltWithin(r->dHF, 0.0, 100.0) && fltWithin(r->dOF, 0.0, 50.0) && fltWithin(r->dBW, 0.0, 100.0);
}

int execute(WORD source, WORD destination, const void* params, int mode)
{
    // A negative mode only asks whether the image suits the filter; params is not looked at.
    if (mode < 0)
        return fltImageSuitable(source);
    const void* record = fltCheckRecord(kDceFilter, params);
    if (record == nullptr)
        return 0;
    WaitCursor wait;
    // Soft is clamped in the run's own parameters; the caller's record stays.
    const DceRunParams run = dceDeriveParams(*static_cast<const DCE_PARAM*>(record), source);
    return fltRunFrames(source, destination, &run, runFrame);
}

void* load(const char* name)
{
    return fltLoadRecord(kDceFilter, name);
}

LPSTR list()
{
    return pfListFiles(fltBuildDceDesc, nullptr);
}

// The preview runs every frame, as execute does.
int previewAll(WORD source, WORD destination, const void* record)
{
    return execute(source, destination, record, 0);
}

// The limits repeat those in valid; if they drift apart, the dialog can offer a value that execute
// refuses.
const FilterField kFields[] = {
    {IDC_DCE_HF, offsetof(DCE_PARAM, dHF), 0.0, 100.0, 1.0, 10.0, 1.0, 0},
    {IDC_DCE_OF, offsetof(DCE_PARAM, dOF), 0.0, 50.0, 0.05, 0.5, 0.05, 0},
    {IDC_DCE_BW, offsetof(DCE_PARAM, dBW), 0.0, 100.0, 1.0, 10.0, 1.0, 0},
};
// 4 and 5 are the values at which dceDeriveParams caps uQu and uSoft.
const FilterCheck kChecks[] = {
    {IDC_DCE_QUALITY, offsetof(DCE_PARAM, uQu), 4},
    {IDC_DCE_SOFT, offsetof(DCE_PARAM, uSoft), 5},
};
constexpr DWORD kHelp = 12422;

int dialog(const char* name, WORD image, DWORD showExecute)
{
    // The counts 3 and 2 must follow the lengths of kFields and kChecks.
    static const FilterDialogSpec spec{&kDceFilter, IDD_DCE_FILTER, "DCE-Filter", kHelp, previewAll,
                                       kFields, 3, kChecks, 2};
    return fltRunDialog(spec, name, image, showExecute);
}

}  // namespace dce

// These defaults run a single pass at scale 4, with no soft band and a 0.05 percent cut at each
// end.
void dceDefaults(void* record)
{
    *static_cast<DCE_PARAM*>(record) = DCE_PARAM{FLT_MAGIC_DCE, sizeof(DCE_PARAM), 80.0, 0.05, 20.0, 0, 0};
}

const FilterKind kDceFilter{FLT_MAGIC_DCE, sizeof(DCE_PARAM), dceDefaults, fltBuildDceDesc, dce::valid};

}  // namespace imgproc

extern "C" void millfnSetDCE(MILLFN_DESC* desc)
{
    if (desc == nullptr)
        return;
    // The common fill comes first, so the entries set below stand whatever it wrote.
    imgproc::fltFillDescriptor(desc, IDS_FILTER_DCE);
    desc->dialog = imgproc::dce::dialog;
    desc->execute = imgproc::dce::execute;
    desc->load = imgproc::dce::load;
    desc->free = imgproc::fltFreeRecord;
    desc->list = imgproc::dce::list;
}
