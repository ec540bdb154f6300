// Bands of rows on worker threads: the workers end before the process does
// (one still waiting, starting or ending while the leak checker stops every
// thread at exit could make that check fail).
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "parallel.h"

namespace {

// Whether a thread of this process still runs: one that has ended, but
// that the system has not taken away yet, has given up its memory (its
// stat line gives a virtual size of 0).
bool stillRuns(const std::filesystem::path& task) {
    std::ifstream stat(task / "stat");
    std::string line;
    std::getline(stat, line);
    // The fields after the name in parentheses, from the state on; the
    // virtual size is the 21st.
    std::istringstream fields(line.substr(line.rfind(')') + 1));
    std::string field;
    for (int i = 0; i < 21 && fields >> field; ++i) {
    }
    return field != "0";
}

// Exit handlers run last registered first: registered before the engine's
// own, this one runs after them. It ends the process with 0 when no thread
// but the exiting one still runs, else with 1 after naming the others.
void endByThreadsLeft() {
    int running = 0;
    std::string names;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        if (!stillRuns(task.path())) continue;
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        names += " \"" + name + "\"";
        ++running;
    }
    if (running != 1) std::cerr << running << " threads run at exit:" << names << std::endl;
    _exit(running == 1 ? 0 : 1);
}

void runBandsAndExit() {
    std::atexit(endByThreadsLeft);
    std::atomic<int> rows{0};
    const bool done = kpx::forEachRowBand(4096, 1 << 20, [&rows](int begin, int end) {
        rows += end - begin;
        return true;
    });
    std::exit(done && rows == 4096 ? 0 : 2);
}

TEST(RowBandsDeathTest, WorkersEndBeforeTheProcess) {
    // A process of its own, whose first bands start the workers.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(runBandsAndExit(), testing::ExitedWithCode(0), "");
}

}  // namespace
