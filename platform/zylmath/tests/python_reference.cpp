/*
 * Makes test input and obtains the expected results for it from a Python script. Jobs are written
 * as text to one temporary file, the script runs once over it, and its printed lines are parsed
 * back into blocks of numbers per job. A single job takes the same path, and a separate check
 * compares two series within a tolerance.
 */
#include "python_reference.h"

#include <orvtest/orvtest.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>

namespace zylmathtest {

Series noisyProfile(size_t n, unsigned seed)
{
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, 3.0);
    Series v;
    for (size_t i = 0; i < n; ++i) {
        double x = double(i);
        // Indexes 21 to 39 of each 60 sit on the 80 plateau, the others on 10.
        double line = (i % 60 > 20 && i % 60 < 40) ? 80.0 : 10.0;
        v.push_back(line + 0.2 * x + 15.0 * std::sin(x / 7.0) + noise(random));
    }
    return v;
}

std::string joined(std::initializer_list<double> numbers)
{
    std::string text;
    char number[40];
    for (double n : numbers) {
        // 17 significant digits bring a double back unchanged from text.
        std::snprintf(number, sizeof number, "%.17g", n);
        text += (text.empty() ? "" : ":") + std::string(number);
    }
    return text;
}

std::vector<std::vector<Series>> references(const std::vector<Job>& jobs, const std::string& script)
{
    std::string text;
    char number[40];
    for (const Job& job : jobs) {
        text += job.mode;
        for (const std::string& parameter : job.parameters)
            text += " " + parameter;
        text += "\n";
        for (double v : job.input) {
            std::snprintf(number, sizeof number, "%.17g ", v);
            text += number;
        }
        text += "\n";
    }
    auto path = orvtest::tempDir() / "jobs.txt";
    orvtest::writeFile(path, text);
    auto scriptPath = orvtest::sourceDir() / "platform/zylmath/tests" / script;
    auto result = orvtest::runTool(orvtest::kPython, {scriptPath.string(), path.string()});
    EXPECT_EQ(0, result.exitCode) << result.err;
    std::vector<std::vector<Series>> out(1);
    Series block;
    std::istringstream lines(result.out);
    std::string line;
    while (std::getline(lines, line)) {
        if (line == "job") {
            out.emplace_back();
        } else if (line == "end") {
            out.back().push_back(block);
            block.clear();
        } else {
            block.push_back(std::stod(line));
        }
    }
    // A "job" line ends one job by opening an empty next entry, so the entry left over after the
    // last is dropped.
    out.pop_back();
    EXPECT_EQ(jobs.size(), out.size());
    // The check above does not stop the test, so the size is forced to keep indexing by job valid.
    out.resize(jobs.size());
    return out;
}

std::vector<Series> reference(const Series& input, const std::string& mode,
                              const std::vector<std::string>& parameters, const std::string& script)
{
    return references({{mode, input, parameters}}, script)[0];
}

void expectClose(const Series& expected, const Series& actual, double relative)
{
    ASSERT_EQ(expected.size(), actual.size());
    double scale = 0.0;
    for (double v : expected)
        scale = std::max(scale, std::fabs(v));
    // The floor keeps the tolerance above zero when all expected values are 0.
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_NEAR(expected[i], actual[i], relative * std::max(scale, 1e-300)) << "sample " << i;
}

}  // namespace zylmathtest
