// The kit's average and median (n = 5) through bmpxExecuteFilter on a 4096 x
// 4096 RGB bitmap, beside OpenCV's cv::blur (5 x 5, edges repeated) and
// cv::medianBlur (ksize 5) on the same pixels; and the image bridge's round
// trip (buffer to kit bitmap and back into a buffer) beside memcpy of the
// same bytes there and back. Each step's sides alternate within one run;
// the medians of the runs and the ratios ours / peer are printed (goal: at
// most 2).
#include <kpx/buffers.h>
#include <pixutil/bridge.h>
#include <pixutil/channels.h>
#include <runs.h>

#include <benchmark/benchmark.h>
#include <opencv2/imgproc.hpp>

#include <cstdio>
#include <cstring>
#include <vector>

#include "goal_report.h"

namespace {

constexpr int kSide = 4096;

const std::vector<uint8_t>& pixels()
{
    static const std::vector<uint8_t> values = [] {
        std::vector<uint8_t> v(size_t(kSide) * kSide * 3);
        uint32_t s = 12345;
        for (size_t i = 0; i < v.size(); ++i) {
            s = s * 1664525u + 1013904223u;
            // A smooth gradient with noise, as a micrograph might be.
            v[i] = uint8_t(((i / 3 % kSide) + (i / 3 / kSide)) / 32 + (s >> 27));
        }
        return v;
    }();
    return values;
}

KITBITMAP bitmapOfPixels()
{
    KITBITMAP b{};
    kitCreateBitmap(&b, KIT_MEMORY_CONVENTIONAL, kSide, kSide, 24, KIT_ORDER_BGR, nullptr, KIT_TOP_LEFT);
    for (int y = 0; y < kSide; ++y) kitPutBitmapRow(&b, pixels().data() + size_t(y) * kSide * 3, y, kSide * 3);
    return b;
}

void BM_KitFiltersBesideOpenCv(benchmark::State& state)
{
    const cv::Mat in(kSide, kSide, CV_8UC3, const_cast<uint8_t*>(pixels().data()));
    cv::Mat out;
    KITBITMAP original = bitmapOfPixels();
    const BMPX_FILTER_RECORD average{5, 0, BMPX_FILTER_AVERAGE};
    const BMPX_FILTER_RECORD median{5, 0, BMPX_FILTER_REMOVE_NOISE};

    const WORD buffer = imgAlloc(kSide, kSide, 3);
    for (int y = 0; y < kSide; ++y) bmpWriteRow(buffer, 0, y, kSide, pixels().data() + size_t(y) * kSide * 3, 0);
    const WORD back = imgAlloc(kSide, kSide, 3);
    std::vector<uint8_t> there(pixels().size()), again(pixels().size());

    benchruns::Figures figures;
    for (auto _ : state) {
        for (int run = 0; run < benchruns::RunCount(); ++run) {
            KITBITMAP work{};
            for (const auto& [step, record] : {std::pair{"average 5", &average}, std::pair{"median 5", &median}}) {
                kitCopyBitmap(&work, &original);
                benchruns::Measure(figures, "ours", step, [&] {
                    if (!bmpxExecuteFilter(&work, record)) state.SkipWithError("the kit filter failed");
                });
                kitFreeBitmap(&work);
            }
            benchruns::Measure(figures, "cv::blur", "average 5",
                               [&] { cv::blur(in, out, cv::Size(5, 5), cv::Point(-1, -1), cv::BORDER_REPLICATE); });
            benchruns::Measure(figures, "cv::medianBlur", "median 5", [&] { cv::medianBlur(in, out, 5); });

            benchruns::Measure(figures, "ours", "round trip", [&] {
                KITBITMAP bitmap{};
                if (!bmpxConvertToBitmapHandle(buffer, &bitmap) || !bmpxCreateFromBitmapHandle(back, &bitmap))
                    state.SkipWithError("the bridge failed");
                kitFreeBitmap(&bitmap);
            });
            benchruns::Measure(figures, "memcpy", "round trip", [&] {
                std::memcpy(there.data(), pixels().data(), there.size());
                std::memcpy(again.data(), there.data(), again.size());
                benchmark::DoNotOptimize(again.data());
            });
        }
    }
    kitFreeBitmap(&original);
    imgFree(buffer);
    imgFree(back);
    reportAgainstGoal(state, figures, "average 5", "cv::blur");
    reportAgainstGoal(state, figures, "median 5", "cv::medianBlur");
    reportAgainstGoal(state, figures, "round trip", "memcpy");
}
BENCHMARK(BM_KitFiltersBesideOpenCv)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
