// The outside filter library's Gaussian blur (σ 2, radius 6: a kernel of
// 13) on 4096 x 4096 images of one byte and of RGB, beside OpenCV's
// cv::GaussianBlur with the same kernel (13 x 13, σ 2, edges repeated) on
// the same pixels; and the silent curves adjustment with all four curves
// changed on the RGB image beside cv::LUT with the three colour curves.
// Each step's sides alternate within one run; the medians of the runs and
// the ratios ours / peer are printed (goal: at most 2).
#include <kpx/buffers.h>
#include <pixutil/curves.h>
#include <runs.h>
#include <zylvtk/zylvtk.h>

#include <benchmark/benchmark.h>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "goal_report.h"

namespace {

constexpr int kSide = 4096;

// A smooth gradient with noise, as a micrograph might be.
std::vector<uint8_t> pixels(int channels)
{
    std::vector<uint8_t> v(size_t(kSide) * kSide * size_t(channels));
    uint32_t s = 12345;
    for (size_t i = 0; i < v.size(); ++i) {
        s = s * 1664525u + 1013904223u;
        const size_t pixel = i / size_t(channels);
        v[i] = uint8_t(((pixel % kSide) + (pixel / kSide)) / 32 + (s >> 27));
    }
    return v;
}

WORD bufferOf(const std::vector<uint8_t>& values, int channels)
{
    const WORD buffer = imgAlloc(kSide, kSide, channels);
    for (int y = 0; y < kSide; ++y)
        bmpWriteRow(buffer, 0, y, kSide, values.data() + size_t(y) * kSide * size_t(channels), 0);
    return buffer;
}

// The four curves: intensity, red, green, blue, each a table over 0..255.
const std::vector<std::function<int(int)>>& curves()
{
    static const std::vector<std::function<int(int)>> all = {
        [](int x) { return int(std::lround(255 * std::pow(x / 255.0, 0.8))); },
        [](int x) { return std::min(255, x + 20); },
        [](int x) { return x * 9 / 10; },
        [](int x) { return int(std::lround(255 * std::pow(x / 255.0, 1.2))); },
    };
    return all;
}

// A curves settings file of the four curves (little-endian 32-bit fields:
// version, then per curve its version, its 256 table entries and its two
// end points).
std::string writeCurvesFile()
{
    const std::string path = (benchruns::WorkFolder("adjust-bench-") / "bench.flc").string();
    std::ofstream file(path, std::ios::binary);
    const auto put = [&](uint32_t value) {
        const char bytes[4] = {char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
        file.write(bytes, 4);
    };
    put(100);
    for (const auto& curve : curves()) {
        put(100);
        put(256);
        for (int x = 0; x < 256; ++x) {
            put(uint32_t(x));
            put(uint32_t(curve(x)));
        }
        put(2);
        for (int x : {0, 255}) {
            put(uint32_t(x));
            put(uint32_t(curve(x)));
        }
    }
    return path;
}

void BM_GaussianBlurBesideOpenCv(benchmark::State& state)
{
    struct Image {
        const char* step;
        int channels;
        std::vector<uint8_t> values;
        WORD source, destination;
        cv::Mat in, out;
    };
    std::vector<Image> images;
    for (auto [step, channels] : {std::pair{"gauss grey", 1}, std::pair{"gauss rgb", 3}}) {
        Image image{step, channels, pixels(channels), 0, 0, {}, {}};
        image.source = bufferOf(image.values, channels);
        image.destination = imgAlloc(kSide, kSide, channels);
        images.push_back(std::move(image));
    }
    for (Image& image : images) image.in = cv::Mat(kSide, kSide, CV_8UC(image.channels), image.values.data());
    benchruns::Figures figures;
    for (auto _ : state) {
        for (int run = 0; run < benchruns::RunCount(); ++run) {
            for (Image& image : images) {
                benchruns::Measure(figures, "ours", image.step, [&] {
                    double sigma = 2, radius = 6;
                    if (!zvtkGaussianBlur(image.source, image.destination, &sigma, &radius, -1, -1))
                        state.SkipWithError("the blur failed");
                });
                benchruns::Measure(figures, "cv::GaussianBlur", image.step, [&] {
                    cv::GaussianBlur(image.in, image.out, cv::Size(13, 13), 2, 2, cv::BORDER_REPLICATE);
                });
            }
        }
    }
    for (const Image& image : images) {
        reportAgainstGoal(state, figures, image.step, "cv::GaussianBlur");
        imgFree(image.source);
        imgFree(image.destination);
    }
}
BENCHMARK(BM_GaussianBlurBesideOpenCv)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CurvesBesideLut(benchmark::State& state)
{
    std::vector<uint8_t> values = pixels(3);
    const WORD source = bufferOf(values, 3);
    const WORD destination = imgAlloc(kSide, kSide, 3);
    const std::string settings = writeCurvesFile();
    // The engine keeps B, G, R: the table's channels in that order.
    cv::Mat table(1, 256, CV_8UC3);
    for (int x = 0; x < 256; ++x)
        table.at<cv::Vec3b>(0, x) = cv::Vec3b(uchar(curves()[3](x)), uchar(curves()[2](x)), uchar(curves()[1](x)));
    const cv::Mat in(kSide, kSide, CV_8UC3, values.data());
    cv::Mat out;
    benchruns::Figures figures;
    for (auto _ : state) {
        for (int run = 0; run < benchruns::RunCount(); ++run) {
            benchruns::Measure(figures, "ours", "curves rgb", [&] {
                char name[260];
                std::snprintf(name, sizeof name, "%s", settings.c_str());
                if (bmpxAdjustCurves(source, destination, name, FALSE, KPX_NO_BUFFER, FALSE, nullptr) != 1)
                    state.SkipWithError("the curves adjustment failed");
            });
            benchruns::Measure(figures, "cv::LUT", "curves rgb", [&] { cv::LUT(in, table, out); });
        }
    }
    reportAgainstGoal(state, figures, "curves rgb", "cv::LUT");
    imgFree(source);
    imgFree(destination);
}
BENCHMARK(BM_CurvesBesideLut)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
