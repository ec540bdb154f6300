// Containers packed and unpacked beside gsf and olefile: a folder of 2,000
// files of 100 KB of random bytes (about 200 MB) packed into a storage of a
// container with ctrOpenCreate, ctrMD, ctrCD, ctrAddTree and ctrClose,
// beside `gsf createole` packing the same folder; our container unpacked
// with ctrOpen and ctrExtractTree, beside python3's olefile reading every
// stream of gsf's container. Every step runs at least five times, ours and
// the peer alternately; the medians of each side and their ratio (ours /
// peer, time) are printed with the load average at the start. Goal: our
// speed at least 0.8 times the peer's (a time ratio of at most 1.25).
// CONTAINER_BENCH_FILES overrides the file count, BENCH_RUNS the number of
// runs.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "runs.h"
#include "zylutil/containers.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr size_t kFileBytes = 100 * 1024;

int fileCount() {
    const char* env = std::getenv("CONTAINER_BENCH_FILES");
    return env ? std::atoi(env) : 2000;
}

fs::path workFolder() { return benchruns::WorkFolder("container_bench_"); }
fs::path sourceFolder() { return workFolder() / "files"; }

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "container_bench: %s\n", what.c_str());
    std::abort();
}

benchruns::Figures& timings() {
    static benchruns::Figures t;
    return t;
}

template <class F>
void measure(const std::string& side, const std::string& step, F&& work) {
    benchruns::Measure(timings(), side, step, work);
}

void makeFiles() {
    static bool made = false;
    if (made) return;
    made = true;
    fs::create_directories(sourceFolder());
    std::mt19937_64 random(42);
    std::vector<uint64_t> words(kFileBytes / 8);
    for (int i = 0; i < fileCount(); ++i) {
        for (uint64_t& w : words) w = random();
        char name[32];
        std::snprintf(name, sizeof name, "file%04d.bin", i);
        std::ofstream(sourceFolder() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(words.data()), std::streamsize(kFileBytes));
    }
}

// Runs the program to its end; a quiet one's output (gsf names every file
// it adds) is discarded, its exit status tells success.
void run(const std::vector<std::string>& args, bool quiet = false) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (quiet) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    int status = 0;
    const bool started = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!started || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        fail("failed: " + args[0] + " " + args[1]);
}

// olefile reading every stream of the container: the byte count read.
// gsf keeps a storage's entries as a chain, one deep below the other,
// which olefile walks recursively: 2,000 of them need a deeper limit.
const char* kOlefileRead = R"(
import sys, olefile
sys.setrecursionlimit(100000)
ole = olefile.OleFileIO(sys.argv[1])
total = sum(len(ole.openstream(e).read()) for e in ole.listdir())
if total != int(sys.argv[2]): sys.exit('read %d bytes' % total)
)";

void BM_Container(benchmark::State& state) {
    makeFiles();
    const std::string ours = (workFolder() / "ours.zrc").string(), theirs = (workFolder() / "gsf.zrc").string();
    const fs::path unpacked = workFolder() / "unpacked";
    const std::string total = std::to_string(uint64_t(fileCount()) * kFileBytes);
    for (auto _ : state) {
        measure("ours", "1 pack", [&] {
            HCONTAINER c = ctrOpenCreate(ours.c_str(), 0);
            if (!c || !ctrMD(c, "files") || !ctrCD(c, "files") || !ctrAddTree(c, sourceFolder().c_str()) ||
                !ctrClose(c))
                fail("our packing failed");
        });
        measure("peer", "1 pack", [&] { run({"gsf", "createole", theirs, sourceFolder().string()}, true); });
        fs::create_directories(unpacked);
        measure("ours", "2 unpack", [&] {
            HCONTAINER c = ctrOpen(ours.c_str());
            if (!c || !ctrExtractTree(c, unpacked.c_str(), "files") || !ctrClose(c)) fail("our unpacking failed");
        });
        measure("peer", "2 unpack", [&] { run({"/usr/bin/python3", "-c", kOlefileRead, theirs, total}); });
        if (size_t(std::distance(fs::directory_iterator(unpacked / "files"), fs::directory_iterator())) !=
            size_t(fileCount()))
            fail("not every file was unpacked");
        fs::remove_all(unpacked);
    }
    // The peer reads our container too, once, outside the figures.
    run({"/usr/bin/python3", "-c", kOlefileRead, ours, total});
    state.counters["files"] = fileCount();
}

}  // namespace

BENCHMARK(BM_Container)->Iterations(benchruns::RunCount())->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    const std::string loadAtStart = benchruns::LoadAverage();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\n%-10s %12s %12s %8s   (medians of %zu runs, %d files of 100 KB; peers: gsf createole packs, "
                "python3 olefile reads every stream)\n",
                "step", "ours s", "peer s", "ratio", timings().Runs("1 pack", "ours"), fileCount());
    for (const std::string& step : timings().Steps()) {
        const double ours = timings().Median(step, "ours"), theirs = timings().Median(step, "peer");
        std::printf("%-10s %12.4f %12.4f %8.2f\n", step.c_str(), ours, theirs, theirs > 0 ? ours / theirs : 0);
    }
    std::printf("goal: a time ratio of at most 1.25 (our speed at least 0.8 x the peer's)\n");
    benchruns::PrintLoadLine(loadAtStart);
    std::error_code ec;
    fs::remove_all(workFolder(), ec);
    return 0;
}
