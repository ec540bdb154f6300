#pragma once
// Reference results from Debian's Python (numpy, scipy, scikit-image): the
// inputs go into files in the test's folder, the script writes out.bin.
#include <orvtest/orvtest.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kpxtest {

struct PythonInput {
    std::string name;
    std::vector<uint8_t> bytes;
};

// Writes the inputs, runs `script` with the arguments and returns out.bin.
inline std::vector<uint8_t> pythonReference(const std::vector<PythonInput>& inputs, const std::string& script,
                                            const std::vector<std::string>& args)
{
    for (const PythonInput& in : inputs)
        orvtest::writeFile(orvtest::tempDir() / in.name, std::string(in.bytes.begin(), in.bytes.end()));
    std::vector<std::string> all{"-c", script};
    all.insert(all.end(), args.begin(), args.end());
    auto result = orvtest::runTool(orvtest::kPython, all);
    EXPECT_EQ(0, result.exitCode) << result.err;
    std::string out = orvtest::readFile(orvtest::tempDir() / "out.bin");
    return std::vector<uint8_t>(out.begin(), out.end());
}

}  // namespace kpxtest
