// matGeneralProjection on a stack of 64 frames of 512 × 512 bytes beside
// NumPy and SciPy on the same voxels in the same run: the maximum and the
// sum along the frames (numpy's max and mean over the frame axis), and the
// maximum of the view turned by 30 degrees about y (scipy.ndimage's
// trilinear affine_transform of the volume, then numpy's max). Each run
// times one call of ours and then one of the peer (inside Debian's
// /usr/bin/python3, after an untimed first call); the medians of the runs
// (BENCH_RUNS, at least 5) and the ratio ours / peer are printed.
#include <zylmath/matrix4.h>
#include <zylmath/projection.h>

#include <runs.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 512, kHeight = 512, kFrames = 64;

// Smooth blobs with noise, as a stack of a specimen looks.
const std::vector<uint8_t>& voxels()
{
    static const std::vector<uint8_t> values = [] {
        std::vector<uint8_t> v(size_t(kWidth) * kHeight * kFrames);
        uint32_t s = 777;
        size_t i = 0;
        for (int f = 0; f < kFrames; ++f)
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x, ++i) {
                    s = s * 1664525u + 1013904223u;
                    const int blob = ((x / 32 + y / 32 + f / 8) % 3 == 0) ? 120 : 20;
                    v[i] = uint8_t(blob + (s >> 26));
                }
        return v;
    }();
    return values;
}

benchruns::Figures& figures()
{
    static benchruns::Figures f;
    return f;
}

const std::filesystem::path& volumeFile()
{
    static const std::filesystem::path path = [] {
        auto p = benchruns::WorkFolder("zylmath-projection-bench-") / "volume.bin";
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(voxels().data()), std::streamsize(voxels().size()));
        return p;
    }();
    return path;
}

void peerRun(const std::string& step)
{
    const std::string command = std::string("/usr/bin/python3 ") + ZYLMATH_BENCH_DIR + "/projection_peers.py " +
                                volumeFile().string() + " " + std::to_string(kFrames) + " " +
                                std::to_string(kHeight) + " " + std::to_string(kWidth) + " " + step;
    double seconds = -1.0;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        if (std::fscanf(pipe, "%lf", &seconds) != 1)
            seconds = -1.0;
        pclose(pipe);
    }
    if (seconds >= 0.0)
        figures().Add(step, "peer", seconds);
}

void BM_Projection(benchmark::State& state, const char* step, uint32_t mode, double turn)
{
    std::vector<std::vector<void*>> rows(kFrames);
    std::vector<void**> frames;
    for (int f = 0; f < kFrames; ++f) {
        for (int y = 0; y < kHeight; ++y)
            rows[size_t(f)].push_back(
                const_cast<uint8_t*>(voxels().data()) + (size_t(f) * kHeight + size_t(y)) * kWidth);
        frames.push_back(rows[size_t(f)].data());
    }
    std::vector<uint8_t> canvas(size_t(kWidth) * kHeight);
    std::vector<void*> canvasRows;
    for (int y = 0; y < kHeight; ++y)
        canvasRows.push_back(canvas.data() + size_t(y) * kWidth);
    const double voxel[3] = {1.0, 1.0, 1.0}, pixel[2] = {1.0, 1.0};
    std::array<double, 16> m{};
    matLoadIdentityMatrix4(m.data());
    matTranslateMatrix4(m.data(), 0.0, 0.0, kWidth / 2.0);
    matRotateMatrix4(m.data(), turn, 1, 1);
    auto project = [&] {
        return matGeneralProjection(kWidth, kHeight, kFrames, frames.data(), 2, voxel, 0, 0, kWidth, kHeight,
                                    canvasRows.data(), pixel, m.data(), mode, nullptr);
    };
    if (project() == 0) {  // pages touched, threads started
        state.SkipWithError("the projection failed");
        return;
    }
    for (auto _ : state) {
        benchruns::Measure(figures(), "ours", step, project);
        peerRun(step);
    }
}

}  // namespace

BENCHMARK_CAPTURE(BM_Projection, max_0deg, "max_0deg", MAT_PROJECT_MAXIMUM, 0.0)
    ->Name("max_0deg")->Iterations(benchruns::RunCount())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Projection, sum_0deg, "sum_0deg", MAT_PROJECT_SUM, 0.0)
    ->Name("sum_0deg")->Iterations(benchruns::RunCount())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Projection, max_turn30, "max_turn30", MAT_PROJECT_MAXIMUM, 30.0)
    ->Name("max_turn30")->Iterations(benchruns::RunCount())->Unit(benchmark::kMillisecond);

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
