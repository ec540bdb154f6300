// The kind of storage a path lies on, from the mount that holds it, and the
// test hook that makes a folder look like a mount of another kind.
#include <windows.h>

#include <gtest/gtest.h>
#include <orvtest/orvtest.h>

#include "win/mount_table.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The file-system type of the mount that holds a path, as the kernel says.
std::string mountTypeOf(const std::string& path) {
    std::ifstream table("/proc/self/mounts");
    std::string device, point, type, rest, best, bestType;
    while (table >> device >> point >> type && std::getline(table, rest))
        if (path.compare(0, point.size(), point) == 0 && point.size() >= best.size()) {
            best = point;
            bestType = type;
        }
    return bestType;
}

TEST(DriveType, TheMountDecidesAndTheHookOverrides) {
    const std::string folder = std::filesystem::canonical(orvtest::tempDir()).string();
    const std::string type = mountTypeOf(folder);
    const UINT expected = type == "tmpfs" || type == "ramfs" ? DRIVE_RAMDISK : DRIVE_FIXED;
    EXPECT_EQ(GetDriveType(folder.c_str()), expected) << type;
    EXPECT_EQ(GetDriveType("/proc"), DRIVE_FIXED);
    EXPECT_EQ(GetDriveType((folder + "/missing/deeper").c_str()), UINT(DRIVE_NO_ROOT_DIR));
    const std::string remote = folder + "/share";
    std::filesystem::create_directories(remote + "/inner");
    winSetDriveTypeOf(remote.c_str(), DRIVE_REMOTE);
    EXPECT_EQ(GetDriveType(remote.c_str()), UINT(DRIVE_REMOTE));
    EXPECT_EQ(GetDriveType((remote + "/inner").c_str()), UINT(DRIVE_REMOTE));
    EXPECT_EQ(GetDriveType(folder.c_str()), expected);
    winSetDriveTypeOf(remote.c_str(), DRIVE_UNKNOWN);
    EXPECT_EQ(GetDriveType(remote.c_str()), expected);
}

}  // namespace

TEST(DriveType, MountFieldsHaveTheirOctalEscapesDecoded) {
    const struct {
        const char* field;
        const char* decoded;
    } cases[] = {
        {"/media/lab/Scope\\040Data", "/media/lab/Scope Data"},
        {"a\\011b\\134c", "a\tb\\c"},
        {"no\\08escape", "no\\08escape"},  // 8 is not an octal digit
        {"cut\\04", "cut\\04"},            // too short to be an escape
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(winUnescapeMountField(c.field), c.decoded) << c.field;
}
