#pragma once
// Helpers shared by the verinfo tests: fixtures and runs of the program.
#include "verinfo.h"

#include <gtest/gtest.h>
#include <orvtest/orvtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace verinfotest {

inline constexpr int kExitFailed = 255;  // the program's -1 as the shell sees it

// The program lies beside the test executables in the build's bin folder.
inline std::filesystem::path program() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "verinfo";
}

// Copies a fixture from data/ into the test's folder under `as` (default: its
// own name) and returns that name, relative to the folder the program runs in.
inline std::string fixture(const std::string& name, const std::string& as = {}) {
    const std::string target = as.empty() ? name : as;
    orvtest::writeFile(orvtest::tempDir() / target,
                       orvtest::readFile(orvtest::sourceDir() / "tools/verinfo/tests/data" / name));
    return target;
}

inline orvtest::ToolResult runVerinfo(const std::vector<std::string>& args) {
    return orvtest::runTool(program().string(), args);
}

// Runs the program's entry inside the test (much faster than a process for
// long case tables) with the given arguments; paths must be absolute. The
// heading's build number is then the test program's own: see afterHeading.
inline orvtest::ToolResult runEntry(const std::vector<std::string>& args) {
    std::vector<std::string> storage{program().string()};
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& arg : storage) argv.push_back(arg.data());
    argv.push_back(nullptr);
    testing::internal::CaptureStdout();
    const int code = verinfoMain(static_cast<int>(storage.size()), argv.data());
    orvtest::ToolResult result;
    result.out = testing::internal::GetCapturedStdout();
    result.exitCode = code & 0xFF;
    return result;
}

// The project's version, as the build gives it to every program's version
// resource.
inline std::string projectVersion() {
    return std::to_string(ORV_VERSION_MAJOR) + "." + std::to_string(ORV_VERSION_MINOR) + "." +
           std::to_string(ORV_VERSION_PATCH) + "." + std::to_string(ORV_VERSION_TWEAK);
}

// The report's heading line: 60 asterisks and the program's own build number
// (the least significant word of its file version).
inline std::string ownHeading() {
    const unsigned long build = (static_cast<unsigned long>(ORV_VERSION_PATCH) << 16) | ORV_VERSION_TWEAK;
    return std::string(60, '*') + " (B" + std::to_string(build) + ")";
}

inline std::string padRight(std::string text, size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

// One labelled line of the report ("%-20s" label, value, line feed).
inline std::string field(const std::string& label, const std::string& value) {
    return padRight(label, 20) + value + "\n";
}

// One line of the language list, with the language's name as the system
// gives it.
inline std::string languageLine(size_t number, WORD language, const std::string& codePage) {
    char name[256] = "";
    VerLanguageName(language, name, sizeof name);
    return std::to_string(number) + ". " + padRight("Language: ", 17) + padRight(AnsiToOem850(name), 20) +
           " -- " + codePage + "\n";
}

// A report without its first two lines (empty line and heading).
inline std::string afterHeading(const std::string& report) {
    size_t at = report.find('\n', report.find('\n') + 1);
    return at == std::string::npos ? report : report.substr(at + 1);
}

// Lines of the program's output, without their line feeds.
inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

}  // namespace verinfotest
