// zylmath's spectrum routines beside their NumPy and SciPy peers on the same
// data in one run: matFFT on 2^20 and 10^6 samples against numpy.fft.fft,
// matSavitzkyGolay (half-width k = 5, a window of 11) against
// scipy.signal.savgol_filter, and matRank (width 21, the median) against
// scipy.ndimage.rank_filter, on 10^6 samples. Each side is timed as the
// median of single calls after a first, untimed one; the ratios (ours /
// peer; the goal is at most 1.0) are printed at the end.

#include <zylmath/zylmath.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kPeerRepeats = 15;

using Series = std::vector<double>;

// Lines on a sloping, noisy background, as spectra look.
Series spectrumLike(size_t n)
{
    // The default seed is fixed at 11, so a run repeats the same noise, and both series start from
    // the same random sequence.
    std::mt19937 random(11);
    std::normal_distribution<double> noise(0.0, 2.0);
    Series v(n);
    for (size_t i = 0; i < n; ++i) {
        double x = double(i);
        // The background decays from 500 at the first sample to about 500/e = 184 at the last,
        // whatever n is. On it stands a line of height 80 every 5000 samples, centred at 2500,
        // 7500 and so on; dividing by 400 = 20² gives it a standard deviation of 20 samples.
        v[i] = 500.0 * std::exp(-x / double(n)) + 80.0 * std::exp(-0.5 * std::pow(std::fmod(x, 5000.0) - 2500.0, 2) / 400.0) +
               noise(random);
    }
    return v;
}

const Series& pow2Series()
{
    static const Series series = spectrumLike(size_t(1) << 20);
    return series;
}

const Series& millionSeries()
{
    static const Series series = spectrumLike(1000000);
    return series;
}

// Median seconds of one call, by benchmark name.
std::map<std::string, double>& ourTimes()
{
    // Filled by timeCalls and read by main after the benchmarks have run; the key is the name that
    // joins our figure to the peer's.
    static std::map<std::string, double> times;
    return times;
}

void timeCalls(benchmark::State& state, const std::string& name, const std::function<uint16_t()>& call)
{
    if (call() != MAT_OK) {  // plans made, pages touched
        // Returning here leaves no entry in ourTimes, so the closing table has no row for this
        // routine.
        state.SkipWithError("the routine failed");
        return;
    }
    std::vector<double> seconds;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        uint16_t code = call();
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (code != MAT_OK)
            state.SkipWithError("the routine failed");
    }
    // Only the middle element has to be in its sorted place, so a full sort is not needed. With 30
    // iterations the index is 15, the 16th smallest time, which is the upper of the two middle
    // values.
    std::nth_element(seconds.begin(), seconds.begin() + long(seconds.size() / 2), seconds.end());
    ourTimes()[name] = seconds[seconds.size() / 2];
}

void BM_FFT(benchmark::State& state, const char* name, const Series* input)
{
    // The outputs are allocated before timeCalls, which keeps allocation out of the measured time.
    Series re(input->size()), im(input->size());
    timeCalls(state, name, [&] { return matFFT(input->data(), uint32_t(input->size()), re.data(), im.data()); });
}

void BM_SavitzkyGolay(benchmark::State& state)
{
    const Series& input = millionSeries();
    Series out(input.size());
    timeCalls(state, "savgol_k5_10^6", [&] {
        // A half-width of 5 covers 2 × 5 + 1 = 11 samples, the window length shown for the peer in
        // main.
        return matSavitzkyGolay(input.data(), uint32_t(input.size()), out.data(), 5, 0, 0);
    });
}

void BM_Rank(benchmark::State& state)
{
    const Series& input = millionSeries();
    Series out(input.size());
    timeCalls(state, "rank_w21_10^6", [&] {
        // The median of 21 sorted values is the 11th. SciPy counts ranks from 0, hence rank 10 in
        // the peer's label.
        return matRank(input.data(), uint32_t(input.size()), out.data(), uint32_t(input.size()), 0, 21, 11);
    });
}

void writeSeries(const std::filesystem::path& path, const Series& series)
{
    std::ofstream file(path, std::ios::binary);
    // Raw doubles in the machine's own byte order with no header, so the reader must take the
    // length from the file size.
    file.write(reinterpret_cast<const char*>(series.data()), std::streamsize(series.size() * sizeof(double)));
}

// The peers' median seconds by name, from one Python run on the same data.
std::map<std::string, double> peerTimes()
{
    // The process id keeps the folders of simultaneous runs apart.
    auto folder = std::filesystem::temp_directory_path() / ("zylmath_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    writeSeries(folder / "pow2.bin", pow2Series());
    writeSeries(folder / "million.bin", millionSeries());
    std::string command = std::string("/usr/bin/python3 ") + ZYLMATH_BENCH_DIR + "/peer_timings.py " +
                          folder.string() + " " + std::to_string(kPeerRepeats);
    std::map<std::string, double> times;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char name[64];
        double seconds = 0;
        // Each name must be a single word of at most 63 characters, which leaves room for the
        // terminator in name. Reading stops at the first line that does not fit the pattern or at
        // the end of the output.
        while (std::fscanf(pipe, "%63s %lf", name, &seconds) == 2)
            times[name] = seconds;
        // pclose waits for Python to exit, so the folder is removed only after the script has
        // finished with it. Timings read before a failure are kept.
        if (pclose(pipe) != 0)
            std::fprintf(stderr, "the peer timings failed: %s\n", command.c_str());
    }
    std::filesystem::remove_all(folder);
    return times;
}

}  // namespace

BENCHMARK_CAPTURE(BM_FFT, pow2, "fft_2^20", &pow2Series())->Name("fft_2^20")->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FFT, million, "fft_10^6", &millionSeries())->Name("fft_10^6")->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SavitzkyGolay)->Name("savgol_k5_10^6")->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rank)->Name("rank_w21_10^6")->Iterations(30)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Builds both inputs before the benchmarks start; later calls return the same vectors.
    pow2Series();
    millionSeries();
    benchmark::RunSpecifiedBenchmarks();
    auto peers = peerTimes();
    std::printf("\n%-18s %12s %12s %8s  %s\n", "routine", "ours [ms]", "peer [ms]", "ratio", "peer");
    const std::map<std::string, std::string> peerNames{
        {"fft_2^20", "numpy.fft.fft"},
        {"fft_10^6", "numpy.fft.fft"},
        {"savgol_k5_10^6", "scipy.signal.savgol_filter (11, 2)"},
        {"rank_w21_10^6", "scipy.ndimage.rank_filter (rank 10, size 21)"},
    };
    int status = 0;
    for (const auto& [name, ours] : ourTimes()) {
        auto peer = peers.find(name);
        if (peer == peers.end()) {
            std::printf("%-18s %12.3f %12s %8s  %s\n", name.c_str(), ours * 1e3, "-", "-", "peer not timed");
            status = 1;
            continue;
        }
        // at() throws for a name without an entry in peerNames, so a new benchmark with a timed
        // peer needs a label there too.
        std::printf("%-18s %12.3f %12.3f %8.2f  %s\n", name.c_str(), ours * 1e3, peer->second * 1e3,
                    ours / peer->second, peerNames.at(name).c_str());
    }
    benchmark::Shutdown();
    return status;
}
