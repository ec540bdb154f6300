// bmpxComputeProjectionEx on a stack of 512 frames of 512 x 512 bytes
// beside NumPy and SciPy on the same voxels in the same run: the maximum
// and the sum (a mean) along the frames against numpy's max and mean, and
// the maximum of the view turned by 30 degrees about Y against
// scipy.ndimage.rotate (order 1) followed by numpy's max. Each run times
// one call of ours and then one of the peer (zylmath's
// projection_peers.py); the medians of the runs (BENCH_RUNS, at least 5)
// and the ratio ours / peer are printed.
// Goals: at most twice numpy's time unrotated, no slower than SciPy turned.
#include <kpx/buffers.h>
#include <kpx/stacks.h>
#include <pixutil/projection.h>

#include "../zylmath/projection_peers.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int kSide = 512;

const std::vector<uint8_t>& voxels()
{
    static const std::vector<uint8_t> values = projection_peers::Specimen(kSide, kSide, kSide, 32);
    return values;
}

// The voxels as an engine stack, made once.
WORD stack()
{
    static const WORD buffer = [] {
        const WORD b = imgAlloc(kSide, kSide, 1);
        bmpCreateStack(b, kSide, kSide, kSide, 8, KPX_TYPE_MONO);
        LPBYTE** frames = bmpAllocFramePointers(b);
        for (int f = 0; f < kSide; ++f)
            for (int y = 0; y < kSide; ++y)
                std::memcpy(frames[f][y], voxels().data() + (size_t(f) * kSide + size_t(y)) * kSide, kSide);
        bmpFreeFramePointers(frames);
        return b;
    }();
    return buffer;
}

projection_peers::Peers& peers()
{
    static projection_peers::Peers p(voxels(), kSide, kSide, kSide, "pixutil-projection-bench-");
    return p;
}

void BM_Projection(benchmark::State& state, const char* step, const char* peerStep, DWORD mode, double turn)
{
    const WORD source = stack();
    static const WORD destination = imgAlloc(1, 1, 1);
    tagBMPX_PROJECTIONINFO info{};
    info.projectionMode = mode;
    info.turnY = turn;
    info.zoom = 100.0;
    info.size = 100.0;
    peers().Alternate(state, step, peerStep, [&] { return bmpxComputeProjectionEx(source, destination, &info, 0); });
}

}  // namespace

BENCHMARK_CAPTURE(BM_Projection, max_0deg, "max_0deg", "max_0deg", BMPX_PROJECTION_MAXIMUM, 0.0)
    ->Name("max_0deg")
    ->Iterations(benchruns::RunCount())
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Projection, sum_0deg, "sum_0deg", "sum_0deg", BMPX_PROJECTION_SUM, 0.0)
    ->Name("sum_0deg")
    ->Iterations(benchruns::RunCount())
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Projection, max_turn30, "max_turn30", "max_rotate30", BMPX_PROJECTION_MAXIMUM, 30.0)
    ->Name("max_turn30")
    ->Iterations(benchruns::RunCount())
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const int status = peers().Report();
    benchmark::Shutdown();
    return status;
}
