// The room left on a disk, as statvfs tells it (checked with df), and the
// test hook that makes a folder a small drive of its own.
#include <windows.h>

#include <gtest/gtest.h>
#include <orvtest/orvtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Gives the bytes available to the caller. A failed call marks the test but runs on, and the
// zeroed structs then make the answer 0.
ULONGLONG freeOf(const std::string& path) {
    ULARGE_INTEGER available{}, total{}, free{};
    EXPECT_TRUE(GetDiskFreeSpaceEx(path.c_str(), &available, &total, &free)) << path;
    EXPECT_LE(available.QuadPart, total.QuadPart);
    return available.QuadPart;
}

}  // namespace

TEST(FreeSpace, TheDiskAnswersAsDfSees) {
    const std::string folder = orvtest::tempDir().string();
    // -B1 has df count in single bytes, the unit GetDiskFreeSpaceEx answers in.
    const auto df = orvtest::runTool("df", {"--output=avail", "-B1", folder});
    ASSERT_EQ(df.exitCode, 0) << df.err;
    std::istringstream lines(df.out);
    std::string heading;
    ULONGLONG seen = 0;
    lines >> heading >> seen;
    // Other programs write meanwhile: a megabyte either way.
    const ULONGLONG answered = freeOf(folder);
    EXPECT_NEAR(static_cast<double>(answered), static_cast<double>(seen), 1048576.0);
    EXPECT_FALSE(GetDiskFreeSpaceEx((folder + "/missing").c_str(), nullptr, nullptr, nullptr));
}

TEST(FreeSpace, AFolderMadeASmallDriveLosesWhatItsFilesTake) {
    const fs::path drive = orvtest::tempDir() / "small drive";
    fs::create_directories(drive / "inner");
    winSetFreeSpaceOf(drive.string().c_str(), 10000);
    EXPECT_EQ(freeOf(drive.string()), 10000u);
    // The temporary stream is destroyed at the end of the statement, so the file is closed at its
    // full size before the room is asked for.
    std::ofstream((drive / "inner" / "a.bin").string(), std::ios::binary) << std::string(2500, 'a');
    std::ofstream((drive / "b.bin").string(), std::ios::binary) << std::string(1500, 'b');
    // 10000 - 2500 - 1500 = 6000: asked from the inner folder, b.bin beside it counts too, since
    // the whole drive shares one room.
    EXPECT_EQ(freeOf((drive / "inner").string()), 6000u);
    ULARGE_INTEGER total{};
    ASSERT_TRUE(GetDiskFreeSpaceEx(drive.string().c_str(), nullptr, &total, nullptr));
    EXPECT_EQ(total.QuadPart, 10000u);
    // The files now take 11000 bytes of 10000; an unsigned difference would wrap to a huge number.
    std::ofstream((drive / "c.bin").string(), std::ios::binary) << std::string(7000, 'c');
    EXPECT_EQ(freeOf(drive.string()), 0u) << "more than the drive holds leaves nothing";
    winSetFreeSpaceOf(drive.string().c_str(), WIN_REAL_FREE_SPACE);
    EXPECT_GT(freeOf(drive.string()), 10000u);
}
