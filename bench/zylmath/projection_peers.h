#pragma once
// What the projection benchmarks share: the stack they project, the peers
// of projection_peers.py (beside this file, inside Debian's
// /usr/bin/python3) timed on the same voxels, and the table of medians and
// ratios ours / peer.
#include <benchmark/benchmark.h>
#include <runs.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace projection_peers {

// Smooth blobs `depth` frames deep with noise, as a stack of a specimen
// looks: frames × height × width bytes.
inline std::vector<uint8_t> Specimen(int width, int height, int frames, int depth)
{
    std::vector<uint8_t> v(size_t(width) * height * frames);
    uint32_t s = 777;
    size_t i = 0;
    for (int f = 0; f < frames; ++f)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x, ++i) {
                s = s * 1664525u + 1013904223u;
                const int blob = ((x / 32 + y / 32 + f / depth) % 3 == 0) ? 120 : 20;
                v[i] = uint8_t(blob + (s >> 26));
            }
    return v;
}

class Peers {
public:
    Peers(const std::vector<uint8_t>& voxels, int width, int height, int frames, const std::string& prefix)
        : m_file(benchruns::WorkFolder(prefix) / "volume.bin"),
          m_shape(std::to_string(frames) + " " + std::to_string(height) + " " + std::to_string(width))
    {
        std::ofstream(m_file, std::ios::binary)
            .write(reinterpret_cast<const char*>(voxels.data()), std::streamsize(voxels.size()));
    }

    // Times the peer's view `peerStep` once under the name `step`.
    void Run(const std::string& step, const std::string& peerStep)
    {
        const std::string command = std::string("/usr/bin/python3 ") + ZYLMATH_BENCH_DIR + "/projection_peers.py " +
                                    m_file.string() + " " + m_shape + " " + peerStep;
        double seconds = -1.0;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            if (std::fscanf(pipe, "%lf", &seconds) != 1)
                seconds = -1.0;
            pclose(pipe);
        }
        if (seconds >= 0.0)
            m_figures.Add(step, "peer", seconds);
    }

    // Times `project` as ours and the peer's view `peerStep` by turns, once
    // per benchmark iteration, after one untimed call that touches the
    // pages and starts the threads (a failing call skips the step).
    template <typename Project>
    void Alternate(benchmark::State& state, const std::string& step, const std::string& peerStep,
                   Project project)
    {
        if (project() == 0) {
            state.SkipWithError("the projection failed");
            return;
        }
        for (auto _ : state) {
            benchruns::Measure(m_figures, "ours", step, project);
            Run(step, peerStep);
        }
    }

    // Prints the table and removes the work folder: 1 when a peer went
    // untimed.
    int Report()
    {
        std::printf("\n%-12s %10s %10s %8s %6s\n", "view", "ours [ms]", "peer [ms]", "ratio", "runs");
        int status = 0;
        for (const std::string& step : m_figures.Steps()) {
            const double ours = m_figures.Median(step, "ours"), peer = m_figures.Median(step, "peer");
            if (m_figures.Runs(step, "peer") == 0) {
                std::printf("%-12s %10.2f %10s %8s  peer not timed\n", step.c_str(), ours * 1e3, "-", "-");
                status = 1;
                continue;
            }
            std::printf("%-12s %10.2f %10.2f %8.2f %6zu\n", step.c_str(), ours * 1e3, peer * 1e3, ours / peer,
                        m_figures.Runs(step, "ours"));
        }
        std::filesystem::remove_all(m_file.parent_path());
        return status;
    }

private:
    std::filesystem::path m_file;
    std::string m_shape;
    benchruns::Figures m_figures;
};

}  // namespace projection_peers
