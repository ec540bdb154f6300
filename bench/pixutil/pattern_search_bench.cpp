// bmpxSearchPattern beside OpenCV's cv::matchTemplate (TM_CCOEFF_NORMED
// and cv::minMaxLoc) on the same pixels: a 64 x 64 pattern in a 1024 x 1024
// textured image, searched directly (step 1) and coarse to fine (zoom 0.5,
// step 4, dynamic). Each step's sides alternate within one run; the
// medians of the runs and the ratios ours / peer are printed. Goals: at
// most 3 times OpenCV's time directly, no slower coarse to fine.
#include <kpx/buffers.h>
#include <pixutil/pattern_search.h>
#include <runs.h>

#include <benchmark/benchmark.h>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "goal_report.h"

namespace {

constexpr int kSide = 1024, kPattern = 64;
constexpr int kPatternX = 701, kPatternY = 283;

// Smooth structures of several sizes with noise on top, as a micrograph
// might show them.
std::vector<uint8_t> texturedPixels()
{
    std::vector<uint8_t> v(size_t(kSide) * kSide);
    uint32_t s = 2024;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            s = s * 1664525u + 1013904223u;
            const double smooth = 60.0 * std::sin(x / 23.0 + std::sin(y / 37.0) * 2.0) +
                40.0 * std::cos(y / 11.0 - std::cos(x / 29.0) * 3.0) + 20.0 * std::sin((x + y) / 5.0);
            v[size_t(y) * kSide + size_t(x)] = uint8_t(std::clamp(128.0 + smooth + double(s >> 27) - 16.0, 0.0, 255.0));
        }
    return v;
}

void BM_SearchBesideMatchTemplate(benchmark::State& state)
{
    struct Step {
        const char* name;
        DWORD flags;
        int step;
        double zoom;
        double goal;
    };
    const Step steps[] = {
        {"direct", 0, 1, 1.0, 3.0},
        {"coarse", BMPX_SEARCH_ZOOM | BMPX_SEARCH_STEP | BMPX_SEARCH_DYNAMIC, 4, 0.5, 1.0},
    };
    std::vector<uint8_t> values = texturedPixels();
    const WORD image = imgAlloc(kSide, kSide, 1);
    for (int y = 0; y < kSide; ++y)
        bmpWriteRow(image, 0, y, kSide, values.data() + size_t(y) * kSide, 0);
    const cv::Mat in(kSide, kSide, CV_8UC1, values.data());
    const cv::Mat pattern = in(cv::Rect(kPatternX, kPatternY, kPattern, kPattern)).clone();
    cv::Mat map;
    benchruns::Figures figures;
    for (auto _ : state) {
        for (int run = 0; run < benchruns::RunCount(); ++run) {
            for (const Step& step : steps) {
                benchruns::Measure(figures, "ours", step.name, [&] {
                    tagBMPX_SEARCHOPTIONS o;
                    bmpxInitSearchPatternOptions(&o);
                    o.dwFlags = step.flags | BMPX_SEARCH_ROIS;
                    o.nStep = step.step;
                    o.dZoom = step.zoom;
                    o.rcReference = RECT{kPatternX, kPatternY, kPatternX + kPattern - 1, kPatternY + kPattern - 1};
                    o.rcSearch = RECT{0, 0, kSide - 1, kSide - 1};
                    double position[2] = {0, 0}, r = 0;
                    if (!bmpxSearchPattern(image, image, position, &r, &o) || position[0] != kPatternX ||
                        position[1] != kPatternY)
                        state.SkipWithError("the search missed the pattern");
                });
                benchruns::Measure(figures, "cv::matchTemplate", step.name, [&] {
                    cv::matchTemplate(in, pattern, map, cv::TM_CCOEFF_NORMED);
                    cv::Point best;
                    cv::minMaxLoc(map, nullptr, nullptr, nullptr, &best);
                    if (best.x != kPatternX || best.y != kPatternY)
                        state.SkipWithError("OpenCV missed the pattern");
                });
            }
        }
    }
    for (const Step& step : steps)
        reportAgainstGoal(state, figures, step.name, "cv::matchTemplate", step.goal);
    imgFree(image);
}
BENCHMARK(BM_SearchBesideMatchTemplate)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
