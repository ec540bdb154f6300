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

static fs::path envPath(const char* name) {
    const char* v = getenv(name);
    return v ? fs::path(v) : fs::path();
}

fs::path sourceDir() { return envPath("ORVANTIX_SOURCE_DIR"); }
fs::path binDir() { return envPath("ORVANTIX_BIN_DIR"); }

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

}  // namespace orvtest
