// bmpBinarize on 4096 x 4096 8-bit and 16-bit images beside memcpy of the
// same bytes and OpenCV's cv::LUT in the same run (cv::LUT maps 8-bit
// sources only: for the 16-bit image its 8-bit map of the same pixel count
// stands beside ours), and bmpRGBToGray with three phases on a 4096 x 4096
// RGB image beside OpenCV's cv::inRange. Prints the bandwidth of each, the
// ratios and the machine's load average at the start.
#include <imgproc/colour.h>
#include <imgproc/thresholds.h>
#include <kpx/kpx.h>
#include <runs.h>

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kSide = 4096;

// Median seconds of five runs of a step.
double seconds(const std::function<void()>& step)
{
    std::vector<double> runs;
    for (int i = 0; i < 5; ++i) {
        auto start = std::chrono::steady_clock::now();
        step();
        runs.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(runs.begin(), runs.end());
    return runs[2];
}

std::vector<uint8_t> pattern(size_t bytes)
{
    std::vector<uint8_t> v(bytes);
    uint32_t s = 12345;
    for (auto& b : v) {
        s = s * 1664525u + 1013904223u;
        b = uint8_t(s >> 24);
    }
    return v;
}

WORD image(int bytesPerPixel, const std::vector<uint8_t>& pixels)
{
    WORD b = imgAlloc(kSide, kSide, bytesPerPixel);
    const size_t row = size_t(kSide) * size_t(bytesPerPixel);
    for (int y = 0; y < kSide; ++y)
        bmpWriteRow(b, 0, y, kSide, pixels.data() + size_t(y) * row, 0);
    return b;
}

void report(benchmark::State& state, const char* what, size_t bytes, double ours, double copy, double lut)
{
    const double gb = double(bytes) / 1e9;
    state.counters["ours_GB/s"] = gb / ours;
    state.counters["memcpy_GB/s"] = gb / copy;
    state.counters["cvLUT_GB/s"] = gb / lut;
    state.counters["ours/memcpy"] = copy / ours;
    state.counters["ours/cvLUT"] = lut / ours;
    std::printf("%s: ours %.2f GB/s, memcpy %.2f GB/s, cv::LUT %.2f GB/s; ours/memcpy %.2f, ours/cv::LUT %.2f\n", what,
                gb / ours, gb / copy, gb / lut, copy / ours, lut / ours);
}

void BM_GreyBinarize(benchmark::State& state)
{
    const int bytes = int(state.range(0));
    const std::string load = benchruns::LoadAverage();
    const size_t total = size_t(kSide) * kSide * size_t(bytes);
    std::vector<uint8_t> pixels = pattern(total);
    WORD source = image(bytes, pixels);
    WORD destination = imgAlloc(kSide, kSide, bytes);
    const double scale = bytes == 2 ? 257.0 : 1.0;
    HTHRESHOLD h = cthrCreate(3, 1);
    thrSetPhase(h, 0, 0, 50 * scale, -1, nullptr);
    thrSetPhase(h, 1, 40 * scale, 100 * scale, -1, nullptr);
    thrSetPhase(h, 2, 200 * scale, 255 * scale, -1, nullptr);
    auto ours = [&] {
        if (!bmpBinarize(source, destination, h, -2))
            state.SkipWithError("bmpBinarize failed");
    };
    for (auto _ : state)
        ours();
    std::vector<uint8_t> target(total);
    cv::Mat lutSource(kSide, kSide * bytes, CV_8UC1, pixels.data());
    cv::Mat lutTarget(kSide, kSide * bytes, CV_8UC1);
    cv::Mat table(1, 256, CV_8UC1);
    for (int i = 0; i < 256; ++i)
        table.at<uint8_t>(i) = uint8_t(i <= 39 ? 1 : i <= 100 ? 2 : i >= 200 ? 3 : 0);
    double o = seconds(ours);
    double c = seconds([&] {
        std::memcpy(target.data(), pixels.data(), total);
        benchmark::DoNotOptimize(target.data());
    });
    double l = seconds([&] { cv::LUT(lutSource, table, lutTarget); });
    report(state, bytes == 2 ? "bmpBinarize 16-bit" : "bmpBinarize 8-bit", total, o, c, l);
    benchruns::PrintLoadLine(load);
    cthrDestroy(&h);
    imgFree(source);
    imgFree(destination);
}
BENCHMARK(BM_GreyBinarize)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// bmpRGBToGray binarising into three phases beside the same classification
// with OpenCV (cv::inRange per phase, the masks combined by OR) and memcpy
// of the source's bytes, on all threads (0) or one (1) for both sides; the
// runs alternate between the sides. The goal: at least 2 GB/s on eight
// cores, 0.6 GB/s on one, and no slower than OpenCV.
void BM_ColourToGrey(benchmark::State& state)
{
    const int threads = int(state.range(0));
    const std::string load = benchruns::LoadAverage();
    const int previousLimit = kpxSetThreadLimit(threads);
    cv::setNumThreads(threads == 0 ? -1 : threads);
    const size_t total = size_t(kSide) * kSide * 3;
    std::vector<uint8_t> pixels = pattern(total);
    WORD source = image(3, pixels);
    WORD destination = imgAlloc(kSide, kSide, 1);
    HTHRESHOLD h = cthrCreate(3, 3);
    const double bounds[3][6] = {{0, 80, 0, 255, 100, 255}, {100, 200, 50, 150, 0, 255}, {210, 255, 0, 90, 0, 90}};
    for (UINT p = 0; p < 3; ++p) {
        double low[3] = {bounds[p][0], bounds[p][2], bounds[p][4]}, high[3] = {bounds[p][1], bounds[p][3], bounds[p][5]};
        cthrSetPhase(h, p, low, high, 3, -1, nullptr);
    }
    auto ours = [&] {
        if (!bmpRGBToGray(source, destination, h, -1, 0, 0xFFFF))
            state.SkipWithError("bmpRGBToGray failed");
    };
    for (auto _ : state)
        ours();
    // The buffer holds blue, green, red: OpenCV's order.
    cv::Mat colour(kSide, kSide, CV_8UC3, pixels.data());
    cv::Mat phase(kSide, kSide, CV_8UC1);
    cv::Mat peer(kSide, kSide, CV_8UC1);
    auto opencv = [&] {
        for (int p = 0; p < 3; ++p) {
            const cv::Scalar low(bounds[p][4], bounds[p][2], bounds[p][0]);
            const cv::Scalar high(bounds[p][5], bounds[p][3], bounds[p][1]);
            cv::inRange(colour, low, high, p == 0 ? peer : phase);
            if (p > 0)
                cv::bitwise_or(peer, phase, peer);
        }
    };
    std::vector<uint8_t> target(total);
    auto copy = [&] {
        std::memcpy(target.data(), pixels.data(), total);
        benchmark::DoNotOptimize(target.data());
    };
    benchruns::Figures figures;
    for (int run = 0; run < benchruns::RunCount(); ++run) {
        benchruns::Measure(figures, "ours", "classify", ours);
        benchruns::Measure(figures, "cv::inRange", "classify", opencv);
        benchruns::Measure(figures, "memcpy", "classify", copy);
    }
    std::vector<uint8_t> grey(size_t(kSide) * kSide);
    for (int y = 0; y < kSide; ++y)
        bmpReadRow(destination, 0, y, kSide, grey.data() + size_t(y) * kSide, 0);
    const bool same = std::equal(grey.begin(), grey.end(), peer.data);
    if (!same)
        state.SkipWithError("bmpRGBToGray and cv::inRange differ");
    const double gb = double(total) / 1e9;
    const double o = figures.Median("classify", "ours");
    const double c = figures.Median("classify", "cv::inRange");
    const double m = figures.Median("classify", "memcpy");
    state.counters["ours_GB/s"] = gb / o;
    state.counters["cvInRange_GB/s"] = gb / c;
    state.counters["ours/cvInRange"] = o / c;
    std::printf("bmpRGBToGray, three phases, %s: ours %.2f GB/s (%.1f ms), cv::inRange %.2f GB/s (%.1f ms), memcpy "
                "%.2f GB/s; time ours/cv::inRange %.2f (goal <= 1; >= %.1f GB/s); same pixels: %s\n",
                threads == 1 ? "one thread" : "all threads", gb / o, o * 1e3, gb / c, c * 1e3, gb / m, o / c,
                threads == 1 ? 0.6 : 2.0, same ? "yes" : "NO");
    benchruns::PrintLoadLine(load);
    cthrDestroy(&h);
    imgFree(source);
    imgFree(destination);
    kpxSetThreadLimit(previousLimit);
    cv::setNumThreads(-1);
}
BENCHMARK(BM_ColourToGrey)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
