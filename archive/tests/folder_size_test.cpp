// The size of a folder's files: large sparse files in full, an unreadable
// folder as an error rather than an empty one.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "folder_size.h"
#include "orvtest/orvtest.h"

namespace {

namespace fs = std::filesystem;

std::string makeFolder(const std::string& name) {
    const fs::path folder = orvtest::tempDir() / name;
    fs::create_directories(folder / "inner" / "deeper");
    return folder.string();
}

}  // namespace

TEST(FolderSize, SparseFileOfFiveGibibytesCountsInFull) {
    const std::string folder = makeFolder("sparse");
    // A file of 5 GiB that takes no room on the disk, made by coreutils.
    const auto made = orvtest::runTool("truncate", {"-s", "5G", folder + "/inner/deeper/volume.raw"});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    std::ofstream(folder + "/inner/half.bin", std::ios::binary) << std::string(524288, 'x');
    EXPECT_DOUBLE_EQ(CArcFolderSize(folder).GetSizeMB(), 5120.5);
    uint64_t bytes = 0;
    ASSERT_TRUE(CArcFolderSize(folder + "/").GetSizeBytes(&bytes));
    EXPECT_EQ(bytes, 5368709120ull + 524288u);
}

TEST(FolderSize, MissingFolderHoldsNothing) {
    EXPECT_EQ(CArcFolderSize((orvtest::tempDir() / "never made").string()).GetSizeMB(), 0.0);
}

TEST(FolderSize, UnreadableFolderIsAnError) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every folder";
    const std::string folder = makeFolder("locked");
    std::ofstream(folder + "/inner/deeper/data.bin", std::ios::binary) << std::string(1048576, 'x');
    for (const std::string& locked : {folder + "/inner/deeper", folder}) {
        SCOPED_TRACE(locked);
        ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
        uint64_t bytes = 7;
        EXPECT_FALSE(CArcFolderSize(folder).GetSizeBytes(&bytes));
        EXPECT_EQ(bytes, 7u) << "nothing is reported for a walk that failed";
        EXPECT_EQ(CArcFolderSize(folder).GetSizeMB(), CArcFolderSize::kUnreadable);
        ASSERT_EQ(::chmod(locked.c_str(), 0755), 0);
    }
    EXPECT_EQ(CArcFolderSize(folder).GetSizeMB(), 1.0);
}
