// The size of a folder's files: large sparse files in full, an unreadable
// folder as an error rather than an empty one.
#include <dirent.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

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

// Runs work on a thread of its own without the administrator's rights to
// read and search every folder. Capabilities belong to each thread, so a
// folder without permissions is unreadable to that thread also when the
// tests run as root, and the rest of the process keeps its rights.
template <class Work>
void withoutReadingEveryFolder(Work work) {
    const fs::path probe = orvtest::tempDir() / "probe";
    std::error_code made;
    fs::create_directory(probe, made);
    ASSERT_EQ(::chmod(probe.c_str(), 0), 0);
    std::thread([&] {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2] = {};
        ASSERT_EQ(::syscall(SYS_capget, &header, data), 0);
        for (const unsigned right : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            data[right / 32].effective &= ~(1u << (right % 32));
        ASSERT_EQ(::syscall(SYS_capset, &header, data), 0);
        // The rights are gone indeed: a folder without permissions cannot
        // be opened.
        DIR* listing = ::opendir(probe.c_str());
        EXPECT_EQ(listing, nullptr);
        if (listing) ::closedir(listing);
        work();
    }).join();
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
    const std::string folder = makeFolder("locked");
    std::ofstream(folder + "/inner/deeper/data.bin", std::ios::binary) << std::string(1048576, 'x');
    for (const std::string& locked : {folder + "/inner/deeper", folder}) {
        SCOPED_TRACE(locked);
        ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
        withoutReadingEveryFolder([&] {
            uint64_t bytes = 7;
            EXPECT_FALSE(CArcFolderSize(folder).GetSizeBytes(&bytes));
            EXPECT_EQ(bytes, 7u) << "nothing is reported for a walk that failed";
            EXPECT_EQ(CArcFolderSize(folder).GetSizeMB(), CArcFolderSize::kUnreadable);
        });
        ASSERT_EQ(::chmod(locked.c_str(), 0755), 0);
    }
    EXPECT_EQ(CArcFolderSize(folder).GetSizeMB(), 1.0);
}
