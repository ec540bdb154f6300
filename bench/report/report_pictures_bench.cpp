// The report's picture functions beside OpenCV on the same 4096 x 4096
// pixels: repReducedDIBFromFrameBuffer of an RGB and a 16-bit buffer to
// 256 x 192 beside cv::resize with INTER_AREA, repReduceDIB of a 24-bit
// picture beside cv::resize with INTER_LINEAR, and repRotateDIB by 900
// beside cv::rotate. The sides alternate within each run; the medians of
// the runs and the ratios ours / peer are printed (goal: at most 2), with
// the machine's load average at the start.
#include <kpx/buffers.h>
#include <picture_blocks.h>
#include <runs.h>

#include <benchmark/benchmark.h>
#include <opencv2/imgproc.hpp>

#include <cstdint>
#include <cstring>
#include <vector>

#include <pixutil/goal_report.h>

namespace {

constexpr int kSide = 4096;

// A smooth gradient with noise, as a micrograph might be: `channels`
// samples of `bytes` bytes a pixel.
std::vector<uint8_t> pixels(int channels, int bytes)
{
    std::vector<uint8_t> v(size_t(kSide) * kSide * size_t(channels) * size_t(bytes));
    uint32_t s = 12345;
    for (size_t i = 0; i < v.size(); ++i) {
        s = s * 1664525u + 1013904223u;
        const size_t pixel = i / (size_t(channels) * size_t(bytes));
        v[i] = uint8_t(((pixel % kSide) + (pixel / kSide)) / 32 + (s >> 27));
    }
    return v;
}

WORD bufferOf(const std::vector<uint8_t>& values, int pixelBytes)
{
    const WORD buffer = imgAlloc(kSide, kSide, pixelBytes);
    for (int y = 0; y < kSide; ++y)
        bmpWriteRow(buffer, 0, y, kSide, values.data() + size_t(y) * kSide * size_t(pixelBytes), 0);
    return buffer;
}

// A 24-bit picture block of the colour pixels (rows of 4096 need no
// padding; the DIB's rows run bottom-up, which does not matter here).
HGLOBAL pictureOf(const std::vector<uint8_t>& values)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 40 + values.size());
    auto* data = static_cast<uint8_t*>(GlobalLock(block));
    const BITMAPINFOHEADER header{40, kSide, kSide, 1, 24, BI_RGB, DWORD(values.size()), 0, 0, 0, 0};
    std::memcpy(data, &header, sizeof header);
    std::memcpy(data + 40, values.data(), values.size());
    GlobalUnlock(block);
    return block;
}

void BM_PicturesBesideOpenCV(benchmark::State& state)
{
    const std::string load = benchruns::LoadAverage();
    const std::vector<uint8_t> colour = pixels(3, 1), deep = pixels(1, 2);
    const WORD colourBuffer = bufferOf(colour, 3), deepBuffer = bufferOf(deep, 2);
    HGLOBAL picture = pictureOf(colour);
    const cv::Mat colourMat(kSide, kSide, CV_8UC3, const_cast<uint8_t*>(colour.data()));
    const cv::Mat deepMat(kSide, kSide, CV_16UC1, const_cast<uint8_t*>(deep.data()));
    // Results made and touched before the runs, as ours are allocated anew.
    cv::Mat reducedColour(192, 192, CV_8UC3, cv::Scalar::all(0)), reducedDeep(192, 192, CV_16UC1, cv::Scalar::all(0));
    cv::Mat linear(192, 192, CV_8UC3, cv::Scalar::all(0)), turned;
    benchruns::Figures figures;
    auto keep = [&state](HGLOBAL block) {
        if (block == nullptr)
            state.SkipWithError("no picture");
        GlobalFree(block);
    };
    for (auto _ : state) {
        for (int run = 0; run < benchruns::RunCount(); ++run) {
            benchruns::Measure(figures, "ours", "reduce RGB", [&] { keep(repReducedDIBFromFrameBuffer(colourBuffer, 256, 192)); });
            benchruns::Measure(figures, "INTER_AREA", "reduce RGB",
                               [&] { cv::resize(colourMat, reducedColour, reducedColour.size(), 0, 0, cv::INTER_AREA); });
            benchruns::Measure(figures, "ours", "reduce 16-bit", [&] { keep(repReducedDIBFromFrameBuffer(deepBuffer, 256, 192)); });
            benchruns::Measure(figures, "INTER_AREA", "reduce 16-bit",
                               [&] { cv::resize(deepMat, reducedDeep, reducedDeep.size(), 0, 0, cv::INTER_AREA); });
            benchruns::Measure(figures, "ours", "reduce DIB", [&] { keep(repReduceDIB(picture)); });
            benchruns::Measure(figures, "INTER_LINEAR", "reduce DIB",
                               [&] { cv::resize(colourMat, linear, linear.size(), 0, 0, cv::INTER_LINEAR); });
            benchruns::Measure(figures, "ours", "turn 900", [&] { keep(repRotateDIB(picture, 900)); });
            benchruns::Measure(figures, "cv::rotate", "turn 900",
                               [&] { cv::rotate(colourMat, turned, cv::ROTATE_90_CLOCKWISE); });
        }
    }
    reportAgainstGoal(state, figures, "reduce RGB", "INTER_AREA");
    reportAgainstGoal(state, figures, "reduce 16-bit", "INTER_AREA");
    reportAgainstGoal(state, figures, "reduce DIB", "INTER_LINEAR");
    reportAgainstGoal(state, figures, "turn 900", "cv::rotate");
    benchruns::PrintLoadLine(load);
    GlobalFree(picture);
    imgFree(colourBuffer);
    imgFree(deepBuffer);
}
BENCHMARK(BM_PicturesBesideOpenCV)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
