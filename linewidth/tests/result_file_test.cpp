// The result writer: entries into sections of a data file, and a failed
// write that leaves the file as it was.

#include "profiles.h"

#include <orvtest/orvtest.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

std::string written(const std::string& before, const char* section, const char* key,
                    const char* value, uint16_t expected = PFW_STATUS_OK)
{
    auto path = orvtest::tempDir() / "profile.pfw";
    orvtest::writeFile(path, before);
    EXPECT_EQ(expected, pfwPrintResult(path.c_str(), section, key, value));
    return orvtest::readFile(path);
}

TEST(PfwResultFile, NewSectionGoesAboveTheData)
{
    EXPECT_EQ("[CALIBRATION]\r\nUNIT=-6\r\n[Width]\r\nLine=1.25\r\n\r\n[DATA]\r\n1,2\r\n",
              written("[CALIBRATION]\r\nUNIT=-6\r\n[DATA]\r\n1,2\r\n", "Width", "Line", "1.25"));
    // The data section line in another case is found as well.
    EXPECT_EQ("[R]\r\nk=v\r\n\r\n  [data]\n1,2\n", written("  [data]\n1,2\n", "R", "k", "v"));
    // Without any section the entry is appended.
    EXPECT_EQ("x\n[R]\r\nk=v\r\n\r\n", written("x\n", "R", "k", "v"));
}

TEST(PfwResultFile, EntryReplacesSameKeyInItsSection)
{
    std::string before =
        "[Result]\r\n; measured\r\n WIDTH = 3\r\nPitch=50\r\n\r\nwidth=4\r\n[DATA]\r\n1,2\r\n";
    EXPECT_EQ("[result]\r\nWidth=5\r\n; measured\r\nPitch=50\r\n\r\n[DATA]\r\n1,2\r\n",
              written(before, "result", "Width", "5"));
    // A comment that looks like the key stays.
    EXPECT_EQ("[R]\r\nrem=1\r\nrem x=2\r\n[DATA]\r\n",
              written("[R]\r\nrem x=2\r\nrem=0\r\n[DATA]\r\n", "R", "rem", "1"));
}

TEST(PfwResultFile, MissingFileIsNotCreated)
{
    auto path = orvtest::tempDir() / "missing.pfw";
    EXPECT_EQ(PFW_STATUS_FILE_ERROR, pfwPrintResult(path.c_str(), "R", "k", "v"));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(PfwResultFile, KeepsPermissionsAndWritesThroughLinks)
{
    auto path = orvtest::tempDir() / "profile.pfw";
    orvtest::writeFile(path, "[DATA]\n1,2\n");
    chmod(path.c_str(), 0640);
    auto link = orvtest::tempDir() / "link.pfw";
    std::filesystem::create_symlink(path, link);
    EXPECT_EQ(PFW_STATUS_OK, pfwPrintResult(link.c_str(), "R", "k", "v"));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ("[R]\r\nk=v\r\n\r\n[DATA]\n1,2\n", orvtest::readFile(path));
    struct stat info {};
    ASSERT_EQ(0, stat(path.c_str(), &info));
    EXPECT_EQ(0640u, info.st_mode & 0777);
}

// A write that fails part-way (here: the file size limit) leaves the data
// file as it was and no temporary file behind.
TEST(PfwResultFile, FailedWriteLeavesTheDataFileIntact)
{
    std::string before = "[DATA]\r\n";
    for (int i = 0; i < 2000; ++i)
        before += std::to_string(i) + "," + std::to_string(i * 3) + "\r\n";
    auto path = orvtest::tempDir() / "profile.pfw";
    orvtest::writeFile(path, before);

    rlimit old{};
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &old));
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
    uint16_t status = pfwPrintResult(path.c_str(), "Result", "Width", "1.5");
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ(PFW_STATUS_FILE_ERROR, status);
    EXPECT_EQ(before, orvtest::readFile(path));
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(orvtest::tempDir()))
        files += entry.path().filename().string().rfind("profile.pfw", 0) == 0 ? 1 : 0;
    EXPECT_EQ(1, files);
}

}  // namespace
