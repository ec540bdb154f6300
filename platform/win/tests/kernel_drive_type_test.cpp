// The kind of storage a path lies on, from the mount that holds it, and the
// test hook that makes a folder look like a mount of another kind.
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#include <windows.h>

#include <gtest/gtest.h>
#include <orvtest/orvtest.h>

#include "win/mount_table.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The file-system type of the mount that holds a path, as the kernel says.
std::string mountTypeOf(const std::string& path) {
    // Works out the expected answer independently of the code under test. Each line gives device,
    // mount point and type, and getline discards the rest.
    std::ifstream table("/proc/self/mounts");
    std::string device, point, type, rest, best, bestType;
    // The longest mount point that begins the path wins. With equal lengths the later line wins,
    // since a later mount on the same point covers the earlier one.
    while (table >> device >> point >> type && std::getline(table, rest))
        if (path.compare(0, point.size(), point) == 0 && point.size() >= best.size()) {
            best = point;
            bestType = type;
        }
    return bestType;
}

TEST(DriveType, TheMountDecidesAndTheHookOverrides) {
    // Symbolic links are resolved because the kernel lists mount points by their real paths.
    const std::string folder = std::filesystem::canonical(orvtest::tempDir()).string();
    const std::string type = mountTypeOf(folder);
    const UINT expected = type == "tmpfs" || type == "ramfs" ? DRIVE_RAMDISK : DRIVE_FIXED;
    EXPECT_EQ(GetDriveType(folder.c_str()), expected) << type;
    EXPECT_EQ(GetDriveType("/proc"), DRIVE_FIXED);
    EXPECT_EQ(GetDriveType((folder + "/missing/deeper").c_str()), UINT(DRIVE_NO_ROOT_DIR));
    // The hook covers the folder and what lies below it, but not its parent.
    const std::string remote = folder + "/share";
    std::filesystem::create_directories(remote + "/inner");
    winSetDriveTypeOf(remote.c_str(), DRIVE_REMOTE);
    EXPECT_EQ(GetDriveType(remote.c_str()), UINT(DRIVE_REMOTE));
    EXPECT_EQ(GetDriveType((remote + "/inner").c_str()), UINT(DRIVE_REMOTE));
    EXPECT_EQ(GetDriveType(folder.c_str()), expected);
    // DRIVE_UNKNOWN takes the override away again, so the real mount decides once more.
    winSetDriveTypeOf(remote.c_str(), DRIVE_UNKNOWN);
    EXPECT_EQ(GetDriveType(remote.c_str()), expected);
}

}  // namespace

TEST(DriveType, MountFieldsHaveTheirOctalEscapesDecoded) {
    // The kernel writes special characters as a backslash and three octal digits: \040 is 32, a
    // space; \011 is a tab and \134 the backslash itself. Anything that does not fit this form
    // stays as it stands.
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

namespace {

// The mount table parsed from a file (the kernel's own form), read once.
TEST(DriveType, TheLongestAndLatestMountPointHoldsAPath) {
    // A varying number of optional fields, none to two here, precedes the lone "-", and the type
    // comes after it. The parser must therefore search for the dash instead of counting fields,
    // and must skip the last line without losing the others.
    const std::filesystem::path file = orvtest::tempDir() / "mountinfo";
    orvtest::writeFile(file,
                       "20 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                       "30 20 0:40 / /media/lab/Scope\\040Data rw master:2 shared:3 - vfat /dev/sdb1 rw\n"
                       "31 20 0:41 / /media/lab rw - tmpfs tmpfs rw\n"
                       "32 20 0:42 / /mnt/share rw - nfs4 server:/export rw\n"
                       "33 20 0:43 / /mnt/share rw - cifs //host/hide rw\n"
                       "truncated line\n");
    orv_win_detail::MountTable table(file.string());
    // A mount point holds a path only at a component border: "/media/labs" is not below
    // "/media/lab" and falls to "/". For "/mnt/share" the cifs line comes later and hides the nfs4
    // one.
    const struct {
        const char* path;
        const char* point;
        const char* type;
    } cases[] = {
        {"/", "/", "ext4"},
        {"/media/lab/Scope Data/run1", "/media/lab/Scope Data", "vfat"},
        {"/media/lab/Scope", "/media/lab", "tmpfs"},
        {"/media/labs", "/", "ext4"},
        {"/mnt/share/x", "/mnt/share", "cifs"},
    };
    for (const auto& c : cases) {
        const orv_win_detail::MountTable::Holder holder = table.holderOf(c.path);
        EXPECT_EQ(holder.mount.point, c.point) << c.path;
        EXPECT_EQ(holder.mount.type, c.type) << c.path;
    }
}

// In a mount namespace of its own a child process mounts a file system and
// takes it away again; a table opened before sees both changes.
TEST(DriveType, TheMountTableFollowsMountsAndUnmounts) {
    const std::string folder = std::filesystem::canonical(orvtest::tempDir()).string() + "/mounted";
    std::filesystem::create_directories(folder);
    GetDriveType(folder.c_str());  // the shared table is open before the fork
    // The child has its own copy of the test state, so its failures would not reach the parent's
    // result. It sends them as text through this pipe.
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child uses no test macros and leaves through _exit, which keeps it from running the
    // remaining tests or the parent's exit handlers.
    if (child == 0) {
        ::close(report[0]);
        std::string failures;
        // The new user namespace lets an unprivileged process mount, and the new mount namespace
        // keeps the mount out of the rest of the system. Where the system forbids this, the test
        // is skipped.
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
            failures = "SKIP no mount namespace: " + std::string(strerror(errno));
        } else {
            // One table serves all three checks; a fresh one each time would not show that it
            // notices changes.
            orv_win_detail::MountTable table;
            const auto check = [&](const char* when, bool mounted) {
                const orv_win_detail::MountTable::Holder holder = table.holderOf(folder);
                if ((holder.mount.point == folder) != mounted || (mounted && holder.mount.type != "ramfs"))
                    failures += std::string(when) + ": " + holder.mount.point + " " + holder.mount.type + "\n";
                // GetDriveType uses the shared table that was opened in the parent, so this covers
                // a table inherited across the fork.
                if (mounted && GetDriveType(folder.c_str()) != DRIVE_RAMDISK)
                    failures += std::string(when) + ": the shared table missed the mount\n";
            };
            check("before", false);
            if (::mount("orvtest", folder.c_str(), "ramfs", 0, nullptr) != 0) {
                failures = "SKIP cannot mount: " + std::string(strerror(errno));
            } else {
                check("mounted", true);
                if (::umount(folder.c_str()) != 0) failures += "umount failed\n";
                check("unmounted", false);
            }
        }
        (void)!::write(report[1], failures.data(), failures.size());
        ::_exit(0);
    }
    ::close(report[1]);
    std::string failures;
    char chunk[256];
    // Reading ends when no write end is open any more, which is why the parent closed its own
    // first. The pipe is emptied before waitpid, since a child blocked on a full pipe would never
    // exit.
    for (ssize_t n; (n = ::read(report[0], chunk, sizeof chunk)) > 0;) failures.append(chunk, size_t(n));
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A crashed child could leave an empty report, which would look like success, so its exit
    // status is checked first.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    if (failures.rfind("SKIP", 0) == 0) GTEST_SKIP() << failures;
    EXPECT_EQ(failures, "");
}

}  // namespace
