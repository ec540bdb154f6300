#pragma once
// The line and counters a step of the image utility benchmarks reports: the
// medians of both sides and their ratio beside the goal (at most 2 unless
// the step names another).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include <runs.h>

inline void reportAgainstGoal(benchmark::State& state, const benchruns::Figures& figures, const char* step,
                              const char* peer, double goal = 2.0)
{
    const double ours = figures.Median(step, "ours");
    const double other = figures.Median(step, peer);
    state.counters[std::string(step) + " ours_ms"] = ours * 1e3;
    state.counters[std::string(step) + " " + peer + "_ms"] = other * 1e3;
    std::printf("%-12s ours %8.1f ms, %-16s %8.1f ms, ratio %.2f (goal <= %g), %zu runs\n", step, ours * 1e3, peer,
                other * 1e3, ours / other, goal, figures.Runs(step, "ours"));
}
