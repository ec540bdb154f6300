#pragma once
// Repeated runs of a benchmark step on a shared machine: every run's figure
// is kept per step and side, and the median of each is what gets reported.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace benchruns {

// How often each step runs: at least 5, more through BENCH_RUNS.
inline int RunCount() {
    const char* env = std::getenv("BENCH_RUNS");
    return std::max(5, env ? std::atoi(env) : 0);
}

inline double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t half = values.size() / 2;
    return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

// Figures by step, then by side ("ours", the peer's name), in run order.
class Figures {
public:
    void Add(const std::string& step, const std::string& side, double value) { m_figures[step][side].push_back(value); }
    double Median(const std::string& step, const std::string& side) const {
        auto s = m_figures.find(step);
        if (s == m_figures.end()) return 0;
        auto v = s->second.find(side);
        return v == s->second.end() ? 0 : benchruns::Median(v->second);
    }
    size_t Runs(const std::string& step, const std::string& side) const {
        auto s = m_figures.find(step);
        if (s == m_figures.end()) return 0;
        auto v = s->second.find(side);
        return v == s->second.end() ? 0 : v->second.size();
    }
    std::vector<std::string> Steps() const {
        std::vector<std::string> steps;
        for (const auto& [step, sides] : m_figures) steps.push_back(step);
        return steps;
    }

private:
    std::map<std::string, std::map<std::string, std::vector<double>>> m_figures;
};

// A fresh folder of this run below the temporary folder, made the
// configuration folder too (ORVANTIX_HOME), so that a run touches nothing
// else.
inline std::filesystem::path WorkFolder(const std::string& prefix) {
    static const std::filesystem::path folder = [&] {
        auto p = std::filesystem::temp_directory_path() / (prefix + std::to_string(getpid()));
        std::filesystem::create_directories(p);
        setenv("ORVANTIX_HOME", p.c_str(), 1);
        return p;
    }();
    return folder;
}

// Runs work once and adds its seconds to the figures of step and side.
template <class F>
void Measure(Figures& figures, const std::string& side, const std::string& step, F&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    figures.Add(step, side, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

// The machine's load averages over 1, 5 and 15 minutes now, as
// /proc/loadavg gives them: figures from a busy machine are read as such.
inline std::string LoadAverage() {
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// The line printed below a benchmark's figures.
inline void PrintLoadLine(const std::string& atStart) {
    std::printf("load average at the start (1, 5, 15 min): %s\n", atStart.c_str());
}

}  // namespace benchruns
