#pragma once
// Test support shared by every test executable.
//
// Every test case runs with a fresh temporary folder and ORVANTIX_HOME
// pointing into it, so no test sees another's configuration files.
// Outside tools are run through runTool(), which fails the test with a clear
// message when the tool is not installed instead of skipping it.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace orvtest {

// The current test's temporary folder (created on first use, removed after
// the test unless ORVANTIX_KEEP_TEST_FILES is set).
const std::filesystem::path& tempDir();

// The configuration folder of the current test (tempDir()/home).
std::filesystem::path homeDir();

// Source tree and build output folder, as CMake passed them in.
std::filesystem::path sourceDir();
std::filesystem::path binDir();

// Debian's Python, where the python3-* packages install.
inline constexpr const char* kPython = "/usr/bin/python3";

struct ToolResult {
    int exitCode = -1;
    std::string out;  // standard output
    std::string err;  // standard error
};

// Runs an outside program (found on PATH or by absolute path) with the given
// arguments, optional standard input, in the current test's temporary folder.
// Adds a test failure and returns exitCode -1 when the program is missing.
ToolResult runTool(const std::string& program, const std::vector<std::string>& args,
                   const std::string& input = {});

// True when the program can be found; used to report a missing tool once.
bool haveTool(const std::string& program);

// Reads and writes whole files.
std::string readFile(const std::filesystem::path& p);
void writeFile(const std::filesystem::path& p, const std::string& content);
// `size` bytes that differ from seed to seed and from place to place (a
// xorshift sequence): file contents that compress badly and compare exactly.
std::string patternBytes(size_t size, uint32_t seed);

}  // namespace orvtest
