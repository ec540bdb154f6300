// Image sequences: 100 grey frames of 640 x 480 written through the
// multi-file handler as an animated GIF (grey mode) beside Pillow, and as a
// multi-page TIFF (compression code 0) beside tifffile appending page by
// page, the same frames in one run. Each run writes our file and then the
// peer's (in one /usr/bin/python3 process that keeps the frames, driven
// line by line); the medians of the runs (BENCH_RUNS, at least 5) and the
// ratios ours / peer are printed beside their goals (GIF at most 3, TIFF at
// most 2).
#include <benchmark/benchmark.h>
#include <kpx/buffers.h>
#include <pixutil/multi_file.h>
#include <runs.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 640, kHeight = 480, kFrames = 100;

// Smooth blobs drifting from frame to frame, with noise, as a time series
// of a specimen looks.
std::vector<uint8_t> framePixels() {
    std::vector<uint8_t> v(size_t(kWidth) * kHeight * kFrames);
    uint32_t s = 4242;
    size_t i = 0;
    for (int f = 0; f < kFrames; ++f)
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x, ++i) {
                s = s * 1664525u + 1013904223u;
                const int blob = (((x + 2 * f) / 40 + y / 40) % 3 == 0) ? 150 : 40;
                v[i] = uint8_t(blob + (s >> 27));
            }
    return v;
}

benchruns::Figures& figures() {
    static benchruns::Figures f;
    return f;
}

// The peer script, started once; each request is a line, each answer the
// seconds of one write.
class PeerProcess {
public:
    PeerProcess(const fs::path& frames, const fs::path& folder) {
        int toPeer[2], fromPeer[2];
        if (pipe(toPeer) != 0 || pipe(fromPeer) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(toPeer[0], 0);
            dup2(fromPeer[1], 1);
            close(toPeer[1]);
            close(fromPeer[0]);
            const std::string script = std::string(PIXUTIL_BENCH_DIR) + "/sequence_peers.py";
            execl("/usr/bin/python3", "python3", script.c_str(), frames.c_str(), std::to_string(kFrames).c_str(),
                  std::to_string(kHeight).c_str(), std::to_string(kWidth).c_str(), folder.c_str(), nullptr);
            _exit(127);
        }
        close(toPeer[0]);
        close(fromPeer[1]);
        m_requests = fdopen(toPeer[1], "w");
        m_answers = fdopen(fromPeer[0], "r");
    }
    ~PeerProcess() {
        if (m_requests != nullptr) fclose(m_requests);
        if (m_answers != nullptr) fclose(m_answers);
        if (m_pid > 0) waitpid(m_pid, nullptr, 0);
    }
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    // The seconds of the peer's write of that kind, -1 when it failed.
    double Write(const char* kind) {
        double seconds = -1.0;
        if (m_requests == nullptr || m_answers == nullptr) return seconds;
        std::fprintf(m_requests, "%s\n", kind);
        std::fflush(m_requests);
        if (std::fscanf(m_answers, "%lf", &seconds) != 1) seconds = -1.0;
        return seconds;
    }

private:
    pid_t m_pid = -1;
    FILE* m_requests = nullptr;
    FILE* m_answers = nullptr;
};

struct Sequence {
    const char* step;
    const char* kind;  // the file's extension and the peer's request
    DWORD flags;
};

// Our side: the whole sequence through the handler's exports.
bool writeThroughHandler(const std::vector<WORD>& buffers, const fs::path& file, DWORD flags) {
    HMFH handle = mfhAlloc();
    bool done = mfhOpenSaveFile(handle, file.c_str(), DWORD(buffers.size()), flags) == 1;
    for (WORD buffer : buffers) done = done && mfhAppendFB(handle, buffer, FALSE) == 1;
    done = mfhCloseSaveFile(handle, FALSE) == 0 && done;
    mfhFree(handle);
    return done;
}

void BM_Sequences(benchmark::State& state) {
    const fs::path folder = benchruns::WorkFolder("pixutil-sequence-bench-");
    const std::vector<uint8_t> pixels = framePixels();
    const fs::path framesFile = folder / "frames.bin";
    std::ofstream(framesFile, std::ios::binary)
        .write(reinterpret_cast<const char*>(pixels.data()), std::streamsize(pixels.size()));
    std::vector<WORD> buffers;
    for (int f = 0; f < kFrames; ++f) {
        const WORD buffer = imgAlloc(kWidth, kHeight, 1);
        for (int y = 0; y < kHeight; ++y)
            bmpWriteRow(buffer, 0, y, kWidth, const_cast<uint8_t*>(pixels.data()) + (size_t(f) * kHeight + y) * kWidth,
                        0);
        buffers.push_back(buffer);
    }
    const Sequence sequences[] = {{"gif", "gif", MFH_COLOR_GRAY},
                                  {"tiff code 0", "tif", MFH_COLOR_GRAY | MFH_TIFF_NONE}};
    PeerProcess peer(framesFile, folder);
    for (auto _ : state) {
        for (const Sequence& s : sequences) {
            const fs::path ours = folder / (std::string("ours.") + s.kind);
            bool written = false;
            benchruns::Measure(figures(), "ours", s.step,
                               [&] { written = writeThroughHandler(buffers, ours, s.flags); });
            if (!written) state.SkipWithError((std::string("the handler failed on ") + s.step).c_str());
            fs::remove(ours);
            const double seconds = peer.Write(s.kind);
            if (seconds >= 0.0) figures().Add(s.step, "peer", seconds);
        }
    }
    for (WORD buffer : buffers) imgFree(buffer);
}

}  // namespace

BENCHMARK(BM_Sequences)->Name("sequences")->Iterations(benchruns::RunCount())->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    signal(SIGPIPE, SIG_IGN);  // a peer that died shows as a failed answer
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    struct Goal {
        const char* step;
        const char* peer;
        double ratio;
    };
    const Goal goals[] = {{"gif", "Pillow", 3.0}, {"tiff code 0", "tifffile", 2.0}};
    std::printf("\n%-12s %10s %-9s %10s %8s %6s %6s\n", "sequence", "ours [ms]", "peer", "peer [ms]", "ratio", "goal",
                "runs");
    int status = 0;
    for (const Goal& g : goals) {
        const double ours = figures().Median(g.step, "ours"), peer = figures().Median(g.step, "peer");
        if (figures().Runs(g.step, "peer") == 0) {
            std::printf("%-12s %10.1f %-9s  peer not timed\n", g.step, ours * 1e3, g.peer);
            status = 1;
            continue;
        }
        std::printf("%-12s %10.1f %-9s %10.1f %8.2f %6.1f %6zu\n", g.step, ours * 1e3, g.peer, peer * 1e3, ours / peer,
                    g.ratio, figures().Runs(g.step, "ours"));
    }
    fs::remove_all(benchruns::WorkFolder("pixutil-sequence-bench-"));
    benchmark::Shutdown();
    return status;
}
