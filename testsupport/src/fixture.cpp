#include "leak_options.h"
#include "orvtest/orvtest.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace orvtest {
namespace {

fs::path g_tempDir;

// Gives each test case its own folder and configuration home, and removes
// them when the case ends.
class TempHomeListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        g_tempDir.clear();
        setenv("ORVANTIX_HOME", homeDir().c_str(), 1);
    }
    void OnTestEnd(const ::testing::TestInfo& info) override {
        if (!g_tempDir.empty() && !getenv("ORVANTIX_KEEP_TEST_FILES")) {
            std::error_code ec;
            fs::remove_all(g_tempDir, ec);
        } else if (!g_tempDir.empty()) {
            std::cerr << "kept test files of " << info.name() << " in " << g_tempDir << "\n";
        }
        g_tempDir.clear();
    }
};

struct Registrar {
    Registrar() {
        // A tool that exits before reading all its input must not kill the test.
        signal(SIGPIPE, SIG_IGN);
        // Windows are drawn off screen unless a test run asks otherwise.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        setenv("ORVANTIX_SOURCE_DIR", ORVANTIX_SOURCE_DIR, 0);
        setenv("ORVANTIX_BIN_DIR", binDir().c_str(), 0);
        // The workbench a test starts reports leaks as the test does.
        setenv("LSAN_OPTIONS", ORVTEST_LEAK_OPTIONS, 0);
        ::testing::UnitTest::GetInstance()->listeners().Append(new TempHomeListener);
    }
};
// Static registration: runs before main() of any test executable that links us.
const Registrar g_registrar;

}  // namespace

const fs::path& tempDir() {
    if (g_tempDir.empty()) {
        std::random_device rd;
        std::ostringstream name;
        name << "orvtest-" << std::hex << rd() << rd();
        g_tempDir = fs::temp_directory_path() / name.str();
        fs::create_directories(g_tempDir);
    }
    return g_tempDir;
}

fs::path homeDir() {
    fs::path home = tempDir() / "home";
    fs::create_directories(home);
    return home;
}

fs::path sourceDir() { return ORVANTIX_SOURCE_DIR; }

// Test programs are built into the one output folder with the libraries.
fs::path binDir() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).parent_path();
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const fs::path& p, const std::string& content) {
    if (p.has_parent_path()) fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out << content;
}

std::string patternBytes(size_t size, uint32_t seed) {
    std::string bytes(size, '\0');
    uint32_t x = seed * 2654435761u + 1;
    for (char& c : bytes) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        c = char(x);
    }
    return bytes;
}

}  // namespace orvtest
