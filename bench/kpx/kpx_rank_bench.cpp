// fltRank on a 2048 x 2048 8-bit image (a 3 x 3 median and a median over a
// disc of radius 5), and scipy.ndimage.rank_filter with the same disc on the
// same pixels in the same run (Debian's /usr/bin/python3, timed inside
// Python, best of three). Prints megapixels per second of each and their
// ratio.
#include <kpx/kpx.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kSide = 2048;

std::vector<uint8_t> patternPixels()
{
    std::vector<uint8_t> pixels(size_t(kSide) * kSide);
    uint32_t s = 12345;
    for (size_t i = 0; i < pixels.size(); ++i) {
        s = s * 1664525u + 1013904223u;
        // A smooth gradient with noise, as a micrograph might be.
        pixels[i] = uint8_t(((i % kSide) + (i / kSide)) / 16 + (s >> 28));
    }
    return pixels;
}

WORD makeSource(const std::vector<uint8_t>& pixels)
{
    WORD b = imgAlloc(kSide, kSide, 1);
    for (int y = 0; y < kSide; ++y)
        bmpWriteRow(b, 0, y, kSide, pixels.data() + size_t(y) * kSide, 0);
    return b;
}

// Seconds scipy takes for one filter of the radius, or a negative number
// when Python or scipy is missing.
double scipySeconds(const std::vector<uint8_t>& pixels, double radius)
{
    auto folder = std::filesystem::temp_directory_path() / ("orvantix-rank-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    auto image = folder / "image.bin";
    std::ofstream(image, std::ios::binary).write(reinterpret_cast<const char*>(pixels.data()), std::streamsize(pixels.size()));
    std::string script = R"(
import sys, time, numpy as np
from scipy import ndimage
side, radius = int(sys.argv[2]), float(sys.argv[3])
a = np.fromfile(sys.argv[1], dtype=np.uint8).reshape((side, side))
reach = int(np.floor(radius))
yy, xx = np.mgrid[-reach:reach + 1, -reach:reach + 1]
disc = xx * xx + yy * yy <= radius * radius
k = int(np.floor(0.5 * (int(disc.sum()) - 1) + 0.5))
best = 1e30
for _ in range(3):
    t = time.perf_counter()
    ndimage.rank_filter(a, rank=k, footprint=disc, mode='nearest')
    best = min(best, time.perf_counter() - t)
print(best)
)";
    auto scriptFile = folder / "rank.py";
    std::ofstream(scriptFile) << script;
    std::string command = "/usr/bin/python3 " + scriptFile.string() + " " + image.string() + " " +
                          std::to_string(kSide) + " " + std::to_string(radius);
    double seconds = -1.0;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        if (std::fscanf(p, "%lf", &seconds) != 1)
            seconds = -1.0;
        ::pclose(p);
    }
    std::filesystem::remove_all(folder);
    return seconds;
}

void BM_RankFilter(benchmark::State& state)
{
    double radius = double(state.range(0)) / 10.0;
    static const std::vector<uint8_t> pixels = patternPixels();
    WORD src = makeSource(pixels);
    WORD dst = imgAlloc(kSide, kSide, 1);
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        if (!fltRank(src, dst, radius, 0.5, 1, 0, KPX_NO_BUFFER))
            state.SkipWithError("fltRank failed");
    double ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                  double(state.iterations());
    imgFree(src);
    imgFree(dst);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kSide) * kSide);
    double peer = scipySeconds(pixels, radius);
    if (peer <= 0) {
        state.SkipWithError("no /usr/bin/python3 with scipy: the peer could not run");
        return;
    }
    double megapixels = double(kSide) * kSide / 1e6;
    state.counters["ours_Mpx/s"] = megapixels / ours;
    state.counters["scipy_Mpx/s"] = megapixels / peer;
    state.counters["speedup"] = peer / ours;
}
BENCHMARK(BM_RankFilter)->Arg(15)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
