// bmpBinarize on 4096 x 4096 8-bit and 16-bit images, and bmpRGBToGray with
// three phases on a 4096 x 4096 RGB image, each beside memcpy of the same
// bytes and OpenCV's cv::LUT in the same run. cv::LUT maps 8-bit sources
// only: for the 16-bit image its 8-bit map of the same pixel count stands
// beside ours. Prints the bandwidth of each and the ratios.
#include <imgproc/colour.h>
#include <imgproc/thresholds.h>
#include <kpx/kpx.h>

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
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
    cthrDestroy(&h);
    imgFree(source);
    imgFree(destination);
}
BENCHMARK(BM_GreyBinarize)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ColourToGrey(benchmark::State& state)
{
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
    std::vector<uint8_t> target(total);
    cv::Mat lutSource(kSide, kSide, CV_8UC3, pixels.data());
    cv::Mat lutTarget(kSide, kSide, CV_8UC3);
    cv::Mat table(1, 256, CV_8UC3);
    for (int i = 0; i < 256; ++i)
        table.at<cv::Vec3b>(i) = cv::Vec3b(uint8_t(i > 100), uint8_t(i < 150), uint8_t(i > 200));
    double o = seconds(ours);
    double c = seconds([&] {
        std::memcpy(target.data(), pixels.data(), total);
        benchmark::DoNotOptimize(target.data());
    });
    double l = seconds([&] { cv::LUT(lutSource, table, lutTarget); });
    report(state, "bmpRGBToGray, three phases", total, o, c, l);
    cthrDestroy(&h);
    imgFree(source);
    imgFree(destination);
}
BENCHMARK(BM_ColourToGrey)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
