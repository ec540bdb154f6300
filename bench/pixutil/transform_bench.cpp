// Geometric transforms of a 4096 x 4096 RGB buffer beside OpenCV on the
// same pixels: bmpxZoomImage to 0.5x and 2x, bilinear and bicubic, beside
// cv::resize (INTER_LINEAR, INTER_CUBIC); bmpxAffinTransformImage turning it
// by 30 degrees, bilinear, beside cv::warpAffine with the same matrix
// (WARP_INVERSE_MAP). Each step's sides alternate within one run; the
// medians of the runs and the ratios ours / peer are printed (goal: at
// most 2).
#include <kpx/buffers.h>
#include <pixutil/affine.h>
#include <pixutil/zoom.h>
#include <runs.h>

#include <benchmark/benchmark.h>
#include <opencv2/imgproc.hpp>

#include <cstdint>
#include <iterator>
#include <vector>

#include "goal_report.h"

namespace {

constexpr int kSide = 4096;

// A smooth gradient with noise in each colour, as a micrograph might be.
std::vector<uint8_t> colourPixels()
{
    std::vector<uint8_t> v(size_t(kSide) * kSide * 3);
    uint32_t s = 12345;
    for (size_t i = 0; i < v.size(); ++i) {
        s = s * 1664525u + 1013904223u;
        const size_t pixel = i / 3;
        v[i] = uint8_t(((pixel % kSide) + (pixel / kSide)) / 32 + (s >> 27));
    }
    return v;
}

WORD colourBuffer(const std::vector<uint8_t>& values)
{
    const WORD buffer = imgAlloc(kSide, kSide, 3);
    for (int y = 0; y < kSide; ++y)
        bmpWriteRow(buffer, 0, y, kSide, values.data() + size_t(y) * kSide * 3, 0);
    return buffer;
}

void BM_ZoomBesideResize(benchmark::State& state)
{
    struct Step {
        const char* name;
        double factor;
        DWORD interpolation;
        int cvInterpolation;
    };
    const Step steps[] = {{"zoom 0.5 lin", 0.5, 1, cv::INTER_LINEAR}, {"zoom 2 lin", 2.0, 1, cv::INTER_LINEAR},
        {"zoom 0.5 cub", 0.5, 2, cv::INTER_CUBIC}, {"zoom 2 cub", 2.0, 2, cv::INTER_CUBIC}};
    std::vector<uint8_t> values = colourPixels();
    const WORD source = colourBuffer(values);
    const WORD destination = imgAlloc(16, 16, 3);
    const cv::Mat in(kSide, kSide, CV_8UC3, values.data());
    // One result a step, made and touched before the runs: cv::resize then
    // writes into it as bmpxZoomImage writes into its kept destination.
    std::vector<cv::Mat> results;
    for (const Step& step : steps) {
        const int side = int(kSide * step.factor);
        results.emplace_back(side, side, CV_8UC3, cv::Scalar::all(0));
    }
    benchruns::Figures figures;
    for (auto _ : state) {
        for (int run = 0; run < benchruns::RunCount(); ++run) {
            for (size_t s = 0; s < std::size(steps); ++s) {
                const Step& step = steps[s];
                benchruns::Measure(figures, "ours", step.name, [&] {
                    tagBMPX_ZOOMINFO info {0, 0, BMPX_ZOOM_NOT_GIVEN_SIZE, BMPX_ZOOM_NOT_GIVEN_SIZE, step.factor,
                        step.factor, 1, step.interpolation, BMPX_ZOOM_FACTORS_FIRST};
                    if (bmpxZoomImage(source, destination, &info) != 1)
                        state.SkipWithError("the resize failed");
                });
                benchruns::Measure(figures, "cv::resize", step.name,
                    [&] { cv::resize(in, results[s], results[s].size(), 0, 0, step.cvInterpolation); });
            }
        }
    }
    for (const Step& step : steps)
        reportAgainstGoal(state, figures, step.name, "cv::resize");
    imgFree(source);
    imgFree(destination);
}
BENCHMARK(BM_ZoomBesideResize)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The matrix that takes result pixel centres (whole numbers for OpenCV) to
// source pixel centres, from ours that takes source positions (centres at
// half numbers) to result positions.
cv::Mat inverseMapOf(const double m[16])
{
    const double det = m[0] * m[5] - m[1] * m[4];
    const double a = m[5] / det, b = -m[1] / det, d = -m[4] / det, e = m[0] / det;
    const double c = -(a * m[3] + b * m[7]), f = -(d * m[3] + e * m[7]);
    // x_cv = a (u + ½) + b (v + ½) + c − ½, likewise y.
    return (cv::Mat_<double>(2, 3) << a, b, c + 0.5 * (a + b) - 0.5, d, e, f + 0.5 * (d + e) - 0.5);
}

void BM_AffineBesideWarpAffine(benchmark::State& state)
{
    const char* step = "turn 30 lin";
    std::vector<uint8_t> values = colourPixels();
    const WORD source = colourBuffer(values);
    const WORD destination = imgAlloc(16, 16, 3);
    tagBMPX_AFFINTRAFO trafo;
    bmpxInitAffinTrafo(&trafo);
    trafo.rotation = 30;
    trafo.interpolation = BMPX_AFFIN_BILINEAR;
    int width = 0, height = 0;
    double matrix[16];
    if (!bmpxComputeAffineMatrix(source, &trafo, &width, &height, nullptr, nullptr, matrix))
        state.SkipWithError("no matrix");
    const cv::Mat map = inverseMapOf(matrix);
    const cv::Mat in(kSide, kSide, CV_8UC3, values.data());
    cv::Mat out;
    benchruns::Figures figures;
    for (auto _ : state) {
        for (int run = 0; run < benchruns::RunCount(); ++run) {
            benchruns::Measure(figures, "ours", step, [&] {
                if (bmpxAffinTransformImage(source, destination, KPX_NO_BUFFER, &trafo) != 1)
                    state.SkipWithError("the transformation failed");
            });
            benchruns::Measure(figures, "cv::warpAffine", step, [&] {
                cv::warpAffine(in, out, map, cv::Size(width, height), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP);
            });
        }
    }
    reportAgainstGoal(state, figures, step, "cv::warpAffine");
    imgFree(source);
    imgFree(destination);
}
BENCHMARK(BM_AffineBesideWarpAffine)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
