// Opening a file with the desktop's program for it: xdg-open gets the file
// and is not waited for; a missing file or a missing xdg-open is an error.
#include <windows.h>

#include <gtest/gtest.h>
#include <orvtest/orvtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

class ShellExecuteTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* path = std::getenv("PATH");
        savedPath = path ? path : "";
        folder = orvtest::tempDir() / "desktop";
        fs::create_directories(folder);
    }
    void TearDown() override { setenv("PATH", savedPath.c_str(), 1); }

    // An xdg-open of our own that writes down what it was given.
    void fakeOpener() {
        const fs::path opener = folder / "xdg-open";
        orvtest::writeFile(opener, "#!/bin/sh\nprintf '%s' \"$1\" > \"" + (folder / "opened.part").string() +
                                       "\"\nmv \"" + (folder / "opened.part").string() + "\" \"" +
                                       (folder / "opened").string() + "\"\n");
        chmod(opener.c_str(), 0755);
        setenv("PATH", (folder.string() + ":" + savedPath).c_str(), 1);
    }

    std::string savedPath;
    fs::path folder;
};

LONG_PTR code(HINSTANCE result) { return reinterpret_cast<LONG_PTR>(result); }

TEST_F(ShellExecuteTest, OpenHandsTheFileToXdgOpen) {
    fakeOpener();
    const fs::path movie = orvtest::tempDir() / "a movie.avi";
    orvtest::writeFile(movie, "RIFF");
    EXPECT_GT(code(ShellExecute(nullptr, "open", movie.c_str(), nullptr, nullptr, SW_SHOWNORMAL)), 32);
    // xdg-open runs on its own; its note arrives when it is done.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!fs::exists(folder / "opened") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(fs::exists(folder / "opened"));
    EXPECT_EQ(orvtest::readFile(folder / "opened"), movie.string());
}

TEST_F(ShellExecuteTest, MissingFileOpenerOrOperationAreErrors) {
    const fs::path movie = orvtest::tempDir() / "movie.avi";
    orvtest::writeFile(movie, "RIFF");
    setenv("PATH", folder.c_str(), 1);  // no xdg-open there
    EXPECT_EQ(code(ShellExecute(nullptr, "open", movie.c_str(), nullptr, nullptr, SW_SHOWNORMAL)), SE_ERR_NOASSOC);
    fakeOpener();
    EXPECT_EQ(code(ShellExecute(nullptr, "open", (folder / "none.avi").c_str(), nullptr, nullptr, 0)), SE_ERR_FNF);
    EXPECT_EQ(code(ShellExecute(nullptr, "print", movie.c_str(), nullptr, nullptr, 0)), SE_ERR_NOASSOC);
}

}  // namespace
