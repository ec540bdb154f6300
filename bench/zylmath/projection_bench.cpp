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

#include "projection_peers.h"

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

namespace {

constexpr int kWidth = 512, kHeight = 512, kFrames = 64;

const std::vector<uint8_t>& voxels()
{
    static const std::vector<uint8_t> values = projection_peers::Specimen(kWidth, kHeight, kFrames, 8);
    return values;
}

projection_peers::Peers& peers()
{
    static projection_peers::Peers p(voxels(), kWidth, kHeight, kFrames, "zylmath-projection-bench-");
    return p;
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
    peers().Alternate(state, step, step, [&] {
        return matGeneralProjection(kWidth, kHeight, kFrames, frames.data(), 2, voxel, 0, 0, kWidth, kHeight,
                                    canvasRows.data(), pixel, m.data(), mode, nullptr);
    });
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
    const int status = peers().Report();
    benchmark::Shutdown();
    return status;
}
