// The rank filter through its descriptor's execute entry as a median of
// Size 3 (the 3 x 3 square) and Size 7 (a disc of 37 pixels) on a 4096 x
// 4096 8-bit image, beside OpenCV's cv::medianBlur with ksize 3 and 7 (7 is
// a 7 x 7 square there) on the same pixels in the same run; and, for 3 x 3,
// scipy.ndimage.median_filter (Debian's /usr/bin/python3, best of three).
// Prints each side's median time of the runs and the ratio ours / peer; the
// goal is a ratio of at most 1.5.
#include <imgproc/filters.h>
#include <kpx/kpx.h>
#include <runs.h>

#include <benchmark/benchmark.h>
#include <opencv2/imgproc.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Times a rank filter and cv::medianBlur on one generated image, in alternating runs, and reports
// the median time of each. The pixels are made once and shared by both sides, and for size 3 they
// also go through a file to a Python script that times scipy. The benchmark body repeats the runs
// itself, so the results are in its counters and printed lines rather than in the library's own
// time.
constexpr int kSide = 4096;

const std::vector<uint8_t>& pixels()
{
    static const std::vector<uint8_t> values = [] {
        std::vector<uint8_t> v(size_t(kSide) * kSide);
        uint32_t s = 12345;
        for (size_t i = 0; i < v.size(); ++i) {
            s = s * 1664525u + 1013904223u;
            // A diagonal ramp plus noise of 0 to 31. In the last corner the ramp reaches 8190 / 32
            // = 255, so with noise 31 the sum 286 wraps to 30.
            v[i] = uint8_t(((i % kSide) + (i / kSide)) / 32 + (s >> 27));
        }
        return v;
    }();
    return values;
}

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double scipyMedianSeconds()
{
    auto folder = std::filesystem::temp_directory_path() / ("orvantix-median-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    auto image = folder / "image.bin";
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before Python opens it. The script below is written the same way.
    std::ofstream(image, std::ios::binary)
        .write(reinterpret_cast<const char*>(pixels().data()), std::streamsize(pixels().size()));
    auto script = folder / "median.py";
    std::ofstream(script) << R"(
import sys, time, numpy as np
from scipy import ndimage
a = np.fromfile(sys.argv[1], dtype=np.uint8).reshape((int(sys.argv[2]), -1))
best = 1e30
for _ in range(3):
    t = time.perf_counter()
    ndimage.median_filter(a, size=3, mode='nearest')
    best = min(best, time.perf_counter() - t)
print(best)
)";
    std::string command =
        "/usr/bin/python3 " + script.string() + " " + image.string() + " " + std::to_string(kSide);
    // Stays negative when Python or scipy is missing, because the script then prints no number;
    // the caller reports only results above 0.
    double result = -1.0;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        if (std::fscanf(p, "%lf", &result) != 1)
            result = -1.0;
        ::pclose(p);
    }
    std::filesystem::remove_all(folder);
    return result;
}

void BM_MedianBesideOpenCv(benchmark::State& state)
{
    const int size = int(state.range(0));
    WORD source = imgAlloc(kSide, kSide, 1);
    WORD destination = imgAlloc(kSide, kSide, 1);
    for (int y = 0; y < kSide; ++y)
        bmpWriteRow(source, 0, y, kSide, pixels().data() + size_t(y) * kSide, 0);
    // The matrix uses the shared pixels without copying them. The const_cast holds up only because
    // medianBlur reads in and writes to out.
    cv::Mat in(kSide, kSide, CV_8UC1, const_cast<uint8_t*>(pixels().data()));
    cv::Mat out;
    MILLFN_DESC desc;
    millfnSetRank(&desc);
    RANK_PARAM record{FLT_MAGIC_RANK, sizeof(RANK_PARAM), double(size), 50.0};
    benchruns::Figures figures;
    const std::string step = "median " + std::to_string(size);
    for (auto _ : state) {
        // Each round runs both sides back to back, so a change in the machine's load tends to
        // touch both.
        for (int run = 0; run < benchruns::RunCount(); ++run) {
            auto start = std::chrono::steady_clock::now();
            if (desc.execute(source, destination, &record, 0) != 1)
                state.SkipWithError("the rank filter failed");
            figures.Add(step, "ours", seconds(start));
            // The clock is started afresh, so storing the first figure is not charged to OpenCV.
            start = std::chrono::steady_clock::now();
            // The first call allocates out; later ones find the right size and type and reuse it.
            cv::medianBlur(in, out, size);
            figures.Add(step, "opencv", seconds(start));
        }
    }
    imgFree(source);
    imgFree(destination);
    const double ours = figures.Median(step, "ours");
    const double peer = figures.Median(step, "opencv");
    state.counters["ours_ms"] = ours * 1e3;
    state.counters["opencv_ms"] = peer * 1e3;
    // A ratio of times, so a value above 1 means that our filter is slower.
    state.counters["ratio"] = ours / peer;
    std::printf("Size %d: ours %.1f ms (%s), cv::medianBlur ksize %d %.1f ms (square), ratio %.2f (goal <= 1.5)\n",
                size, ours * 1e3, size == 3 ? "3 x 3 square" : "disc of 37 pixels", size, peer * 1e3, ours / peer);
    // The script has size 3 written into it, so it is no peer for the disc. It runs after the
    // loop, outside the timed part.
    if (size == 3) {
        const double scipy = scipyMedianSeconds();
        if (scipy > 0) {
            state.counters["scipy_ms"] = scipy * 1e3;
            std::printf("scipy.ndimage.median_filter 3 x 3: %.1f ms\n", scipy * 1e3);
        }
    }
}
// One iteration is enough because the inner loop makes the repeated runs; more would multiply
// them.
BENCHMARK(BM_MedianBesideOpenCv)->Arg(3)->Arg(7)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
