#pragma once
// Reference results from the scripts in tests/ (reference_filters.py by
// default; NumPy, SciPy and scikit-image run by Debian's Python), and the
// comparisons the interop tests make with them.

#include <initializer_list>
#include <string>
#include <vector>

namespace zylmathtest {

using Series = std::vector<double>;

// A noisy profile with lines, a slope and steps, as measurements give.
Series noisyProfile(size_t n, unsigned seed = 42);

// One computation of the script: its mode, run on the input once per
// parameter list (numbers joined by ':').
struct Job {
    std::string mode;
    Series input;
    std::vector<std::string> parameters;
};

// A parameter list of a job: the numbers, exact, joined by ':'.
std::string joined(std::initializer_list<double> numbers);

// The result blocks of each job, in order; one start of Python for all.
std::vector<std::vector<Series>> references(const std::vector<Job>& jobs,
                                            const std::string& script = "reference_filters.py");

// The result blocks of one job.
std::vector<Series> reference(const Series& input, const std::string& mode,
                              const std::vector<std::string>& parameters,
                              const std::string& script = "reference_filters.py");

// Every |expected - actual| within `relative` times the largest magnitude
// among the expected values.
void expectClose(const Series& expected, const Series& actual, double relative = 1e-9);

}  // namespace zylmathtest
