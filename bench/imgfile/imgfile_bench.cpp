// Loading and saving a 4096 × 4096 16-bit TIFF file through the base
// library (imgLoad, then imgSave) beside tiffcp copying the same file, both
// uncompressed and lossless (Deflate with horizontal prediction), in one
// run. Goal: at least 0.8 × tiffcp's speed.
#include <kpx/kpx.h>
#include <zylbase/image_files.h>

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Times a load and save through the base library against a tiffcp process that copies the same
// file, once per compression. Both benchmarks fetch their source from input before the timed loop,
// so generating it is not measured. Each side overwrites its own output file in every iteration
// and reports the same number of bytes, which makes the throughputs comparable. The tiffcp figure
// includes starting the process.
extern char** environ;

namespace {

constexpr int kSize = 4096;

std::string folder()
{
    // The initialiser runs once, so all callers share one folder. mkdtemp writes the final name
    // into pattern, which therefore has to be a writable array; if it fails, /tmp itself is used.
    static std::string path = [] {
        char pattern[] = "/tmp/imgfile_bench_XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made != nullptr ? made : "/tmp");
    }();
    return path;
}

// The input file of a compression code, written once: a 16-bit image of
// smooth structure and noise, as a microscope delivers.
std::string input(int compression)
{
    std::string path = folder() + "/input" + std::to_string(compression) + ".tif";
    // The file's presence marks it as done, so later calls with this compression return without
    // writing it again.
    if (access(path.c_str(), F_OK) == 0)
        return path;
    WORD buffer = imgAlloc(kSize, kSize, 2);
    std::vector<uint16_t> row(kSize);
    uint32_t noise = 1;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            noise = noise * 1664525u + 1013904223u;
            // The shift keeps the top 6 bits, noise of 0 to 63. The largest value is 8000 + 3999 +
            // 63 = 12062, well inside 16 bits.
            row[size_t(x)] = uint16_t(8000 + ((x * 7 + y * 3) % 4000) + (noise >> 26));
        }
        bmpWriteRow(buffer, 0, y, kSize, row.data(), 0);
    }
    imgSave(buffer, path.c_str(), compression);
    imgFree(buffer);
    return path;
}

bool run(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp returns an error number rather than -1, so anything but 0 means that no child
    // was started and there is nothing to wait for.
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_ImgLoadSave(benchmark::State& state)
{
    int compression = int(state.range(0));
    std::string in = input(compression), out = folder() + "/ours.tif";
    // One small buffer is allocated outside the loop and reused; each imgLoad has to bring it to
    // the file's size and depth before imgSave writes it.
    WORD buffer = imgAlloc(1, 1, 1);
    for (auto _ : state) {
        if (!imgLoad(buffer, in.c_str()) || !imgSave(buffer, out.c_str(), compression)) {
            state.SkipWithError("imgLoad or imgSave failed");
            break;
        }
    }
    // Counts the image once per iteration, 33,554,432 bytes, although it is both read and written.
    // BM_Tiffcp must use the same formula.
    state.SetBytesProcessed(int64_t(state.iterations()) * kSize * kSize * 2);
    imgFree(buffer);
}
BENCHMARK(BM_ImgLoadSave)
    ->Arg(TIF_COMPRESSION_NONE)
    ->Arg(TIF_COMPRESSION_LOSSLESS)
    ->ArgName("compression")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_Tiffcp(benchmark::State& state)
{
    int compression = int(state.range(0));
    std::string in = input(compression), out = folder() + "/tiffcp.tif";
    // zip:2 is Deflate with predictor 2, horizontal differencing, to match the lossless setting of
    // the other side.
    std::string scheme = compression == TIF_COMPRESSION_NONE ? "none" : "zip:2";
    for (auto _ : state) {
        if (!run({"tiffcp", "-c", scheme, in, out})) {
            state.SkipWithError("tiffcp failed (is libtiff-tools installed?)");
            break;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kSize * kSize * 2);
}
BENCHMARK(BM_Tiffcp)
    ->Arg(TIF_COMPRESSION_NONE)
    ->Arg(TIF_COMPRESSION_LOSSLESS)
    ->ArgName("compression")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
