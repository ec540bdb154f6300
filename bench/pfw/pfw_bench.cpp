// Line width in samples per second: on one 100,000-sample profile, and on
// each row of a 4096 x 4096 16-bit image buffer read through the engine.

#include "profiles.h"

#include <kpx/kpx.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

using namespace pfwtest;

// 128 pitches of 780 starting at 60.25 end at 60.25 + 128 * 780 = 99900.25, inside the 100000
// samples, so a larger pitch, count or start can push the last line off the profile.
Grating longGrating()
{
    Grating g;
    g.samples = 100000;
    g.dx = 1.0;
    g.x0 = 0.0;
    g.first = 60.25;
    g.pitch = 780.0;  // 128 lines, the most an open period count finds
    g.count = 128;
    g.plateau = 200.0;
    g.flank = 40.0;
    g.noise = 0.5;
    return g;
}

// Both benchmarks take their parameters from here, so smoothing and method stay the same for the
// profile and the image rows.
PFW_MEASUREPARAM benchParams(const Grating& g)
{
    PFW_MEASUREPARAM p = gratingParams(g);
    p.smoothing = 0;
    p.method = PFW_METHOD_LEVEL_FOOT;
    return p;
}

void BM_LineWidthProfile(benchmark::State& state)
{
    Grating g = longGrating();
    Profile profile = makeProfile(g);
    PFW_MEASUREPARAM p = benchParams(g);
    std::vector<double> y(profile.y.size());
    for (auto _ : state) {
        // The call gets a writable pointer, so each iteration starts from fresh samples; y already
        // has the right size, and the copy counts in the measured time.
        y = profile.y;
        PFW_POINTS first{}, second{};
        uint16_t status = pfwLineWidth(&p, profile.x.data(), y.data(), profile.n(), &first,
                                       &second, nullptr, nullptr);
        if (status != PFW_STATUS_OK)
            state.SkipWithError("measurement failed");
        benchmark::DoNotOptimize(second.edge.x);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(profile.y.size()));
}
BENCHMARK(BM_LineWidthProfile)->Unit(benchmark::kMillisecond);

void BM_LineWidthImageRows(benchmark::State& state)
{
    constexpr int kSize = 4096;
    Grating g;
    g.samples = kSize;
    g.dx = 1.0;
    g.x0 = 0.0;
    // The last of the 32 lines lies at 40.25 + 31 * 128 = 4008.25, which leaves about 87 samples
    // for it before the row ends.
    g.first = 40.25;
    g.pitch = 128.0;
    g.count = 32;
    g.plateau = 30.0;
    g.flank = 10.0;
    g.height = 20000.0;
    g.base = 5000.0;
    g.noise = 40.0;
    WORD buffer = imgAlloc(kSize, kSize, 2);
    std::vector<uint16_t> row(kSize);
    for (int y = 0; y < kSize; ++y) {
        // Seeds run from 1 to 4096, giving each row its own repeatable noise.
        g.seed = unsigned(y + 1);
        Profile line = makeProfile(g);
        for (int x = 0; x < kSize; ++x)
            row[size_t(x)] = uint16_t(line.y[size_t(x)]);
        bmpWriteRow(buffer, 0, y, kSize, row.data(), 1);
    }
    std::vector<double> positions(kSize), values(kSize);
    for (int x = 0; x < kSize; ++x)
        positions[size_t(x)] = x;
    // Only the seed changed between rows, so one parameter set serves them all.
    PFW_MEASUREPARAM p = benchParams(g);
    for (auto _ : state) {
        for (int y = 0; y < kSize; ++y) {
            // Reading the row and widening it to double are timed along with the measurement.
            bmpReadRow(buffer, 0, y, kSize, row.data(), 1);
            for (int x = 0; x < kSize; ++x)
                values[size_t(x)] = row[size_t(x)];
            PFW_POINTS first{}, second{};
            if (pfwLineWidth(&p, positions.data(), values.data(), kSize, &first, &second, nullptr,
                             nullptr) != PFW_STATUS_OK) {
                state.SkipWithError("measurement failed");
                break;
            }
            benchmark::DoNotOptimize(second.edge.x);
        }
    }
    // The 64-bit factor comes first, so the product is not computed in int.
    state.SetItemsProcessed(int64_t(state.iterations()) * kSize * kSize);
    imgFree(buffer);
}
BENCHMARK(BM_LineWidthImageRows)->Unit(benchmark::kMillisecond);

}  // namespace
