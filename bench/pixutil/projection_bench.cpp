// bmpxComputeProjectionEx on a stack of 512 frames of 512 x 512 bytes
// beside NumPy and SciPy on the same voxels in the same run: the maximum
// and the sum (a mean) along the frames against numpy's max and mean, and
// the maximum of the view turned by 30 degrees about Y against
// scipy.ndimage.rotate (order 1) followed by numpy's max. Each run times
// one call of ours and then one of the peer (zylmath's
// projection_peers.py, inside Debian's /usr/bin/python3, after an untimed
// first call); the medians of
// the runs (BENCH_RUNS, at least 5) and the ratio ours / peer are printed.
// Goals: at most twice numpy's time unrotated, no slower than SciPy turned.
#include <kpx/buffers.h>
#include <kpx/stacks.h>
#include <pixutil/projection.h>

#include <runs.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kSide = 512;

// Smooth blobs with noise, as a stack of a specimen looks.
const std::vector<uint8_t>& voxels()
{
    static const std::vector<uint8_t> values = [] {
        std::vector<uint8_t> v(size_t(kSide) * kSide * kSide);
        uint32_t s = 777;
        size_t i = 0;
        for (int f = 0; f < kSide; ++f)
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x, ++i) {
                    s = s * 1664525u + 1013904223u;
                    const int blob = ((x / 32 + y / 32 + f / 32) % 3 == 0) ? 120 : 20;
                    v[i] = uint8_t(blob + (s >> 26));
                }
        return v;
    }();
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

benchruns::Figures& figures()
{
    static benchruns::Figures f;
    return f;
}

const std::filesystem::path& volumeFile()
{
    static const std::filesystem::path path = [] {
        auto p = benchruns::WorkFolder("pixutil-projection-bench-") / "volume.bin";
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(voxels().data()), std::streamsize(voxels().size()));
        return p;
    }();
    return path;
}

void peerRun(const std::string& step, const std::string& peerStep)
{
    const std::string side = std::to_string(kSide);
    const std::string command = std::string("/usr/bin/python3 ") + ZYLMATH_BENCH_DIR + "/projection_peers.py " +
                                volumeFile().string() + " " + side + " " + side + " " + side + " " + peerStep;
    double seconds = -1.0;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        if (std::fscanf(pipe, "%lf", &seconds) != 1)
            seconds = -1.0;
        pclose(pipe);
    }
    if (seconds >= 0.0)
        figures().Add(step, "peer", seconds);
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
    auto project = [&] { return bmpxComputeProjectionEx(source, destination, &info, 0); };
    if (project() == 0) {  // pages touched, threads started
        state.SkipWithError("the projection failed");
        return;
    }
    for (auto _ : state) {
        benchruns::Measure(figures(), "ours", step, project);
        peerRun(step, peerStep);
    }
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
    std::printf("\n%-12s %10s %10s %8s %6s\n", "view", "ours [ms]", "peer [ms]", "ratio", "runs");
    int status = 0;
    for (const std::string& step : figures().Steps()) {
        const double ours = figures().Median(step, "ours"), peer = figures().Median(step, "peer");
        if (figures().Runs(step, "peer") == 0) {
            std::printf("%-12s %10.2f %10s %8s  peer not timed\n", step.c_str(), ours * 1e3, "-", "-");
            status = 1;
            continue;
        }
        std::printf("%-12s %10.2f %10.2f %8.2f %6zu\n", step.c_str(), ours * 1e3, peer * 1e3, ours / peer,
                    figures().Runs(step, "ours"));
    }
    std::filesystem::remove_all(volumeFile().parent_path());
    benchmark::Shutdown();
    return status;
}
