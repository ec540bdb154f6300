// Folders, files and paths: making folders, deleting files, file status,
// free disk space, absolute paths and folder names.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <string>

#include "orvtest/orvtest.h"
#include "zylutil.h"

namespace fs = std::filesystem;

namespace {

// Works out the expected base folder without the path function under test: a null module names the
// running program, and dropping the last path component leaves its folder.
std::string programFolder() {
    char program[MAX_PATH];
    EXPECT_GT(utlGetModuleFileName(nullptr, program, sizeof program), 0u);
    return fs::path(program).parent_path().string();
}

}  // namespace

TEST(ZylutilFiles, MakeDirMakesOneLevelAndAcceptsAnExistingFolder) {
    const fs::path home = orvtest::tempDir();
    const std::string one = (home / "one").string();
    EXPECT_TRUE(sysMakeDir(one.c_str()));
    EXPECT_TRUE(fs::is_directory(one));
    // Either kind of trailing separator must be accepted, and a folder that is already there
    // counts as success.
    EXPECT_TRUE(sysMakeDir((one + "/").c_str())) << "an existing folder, with a trailing separator";
    EXPECT_TRUE(sysMakeDir((one + "\\").c_str()));
    EXPECT_FALSE(sysMakeDir((home / "missing" / "two").string().c_str())) << "the parent must exist";
    // The unnamed stream closes at the end of the statement, so the file is on disk before the
    // next call looks at the name.
    std::ofstream((home / "plain").string()) << "x";
    EXPECT_FALSE(sysMakeDir((home / "plain").string().c_str())) << "a file has the name";
    EXPECT_FALSE(sysMakeDir(""));
    EXPECT_FALSE(sysMakeDir(nullptr));
}

TEST(ZylutilFiles, DeleteFileExDeletesFilesOnly) {
    const fs::path home = orvtest::tempDir();
    const std::string file = (home / "movie.avi").string();
    std::ofstream(file) << "RIFF";
    EXPECT_TRUE(sysDeleteFileEx(file.c_str()));
    EXPECT_FALSE(fs::exists(file));
    // Deleting a missing file is a failure, unlike making a folder that exists.
    EXPECT_FALSE(sysDeleteFileEx(file.c_str())) << "already gone";
    fs::create_directory(home / "folder");
    EXPECT_FALSE(sysDeleteFileEx((home / "folder").string().c_str()));
    EXPECT_TRUE(fs::is_directory(home / "folder"));
}

TEST(ZylutilFiles, FileStatusGivesSizeAndAttributes) {
    const fs::path home = orvtest::tempDir();
    const std::string file = (home / "image.tif").string();
    // Writes exactly 5000 bytes. The temporary stream is flushed and closed here, without which
    // the size read below could fall short.
    std::ofstream(file) << std::string(5000, 'a');
    tagSYSFILESTATUS status{};
    ASSERT_TRUE(sysFileStatus(file.c_str(), &status));
    EXPECT_EQ(status.ullSize, 5000u);
    EXPECT_FALSE(status.dwAttributes & FILE_ATTRIBUTE_DIRECTORY);
    // Stored paths may separate with backslashes.
    std::string stored = file;
    // Replaces just the last separator, which gives a mixed path of the form /folder\image.tif.
    // The status call must translate it, since a backslash is an ordinary name character to the
    // file system here.
    stored[stored.rfind('/')] = '\\';
    ASSERT_TRUE(sysFileStatus(stored.c_str(), &status));
    EXPECT_EQ(status.ullSize, 5000u);
    ASSERT_TRUE(sysFileStatus(home.string().c_str(), &status));
    EXPECT_TRUE(status.dwAttributes & FILE_ATTRIBUTE_DIRECTORY);
    // The sevens are markers: a failed call must leave the caller's size as it was, not clear it.
    tagSYSFILESTATUS untouched{7, 7};
    EXPECT_FALSE(sysFileStatus((home / "none.tif").string().c_str(), &untouched));
    EXPECT_EQ(untouched.ullSize, 7u);
}

TEST(ZylutilFiles, DiskFreeSpaceIsTheDisksRoomForTheUser) {
    const std::string home = orvtest::tempDir().string();
    // Other tests write to the same disk meanwhile: the answer must lie close to what the
    // file system says just before and after, not match it to the byte.
    const ULONGLONG before = fs::space(home).available;
    const ULONGLONG free = sysGetDiskFreeSpace(home.c_str());
    const ULONGLONG after = fs::space(home).available;
    // 256 shifted left by 20 is 268,435,456 bytes, or 256 MiB, allowed on either side of the two
    // readings.
    const ULONGLONG slack = 256ull << 20;
    EXPECT_GT(free, 0u);
    EXPECT_LE(free, std::max(before, after) + slack);
    // The slack is added to the answer and not taken from the minimum, because the values are
    // unsigned: with less than 256 MiB free the subtraction would wrap to a huge number.
    EXPECT_GE(free + slack, std::min(before, after));
    // A folder that does not exist and an empty path both answer 0, so 0 can mean a failure as
    // well as a full disk.
    EXPECT_EQ(sysGetDiskFreeSpace((home + "/no/such/folder").c_str()), 0u);
    EXPECT_EQ(sysGetDiskFreeSpace(""), 0u);
}

TEST(ZylutilPaths, AbsolutePathsStartFromTheApplicationsFolder) {
    const std::string program = programFolder();
    char buffer[MAX_PATH];
    // The return value is the length of the finished path without its terminator. Zero is kept for
    // failure, as the last checks of this test show.
    EXPECT_EQ(sysCvtToAbsPath("Report/General/Normal.zrt", buffer, sizeof buffer),
              (program + "/Report/General/Normal.zrt").size());
    EXPECT_EQ(std::string(buffer), program + "/Report/General/Normal.zrt");
    // The leading dot and separator are dropped and backslashes become slashes, so the result
    // compares equal to a plain joined path.
    sysCvtToAbsPath(".\\Report\\General", buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer), program + "/Report/General");
    // A path that is already absolute does not get the program's folder, but it is still tidied:
    // the two dots take away the x before them.
    sysCvtToAbsPath("/data/x/../cells.tif", buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer), "/data/cells.tif");
    // In place, and too small a buffer.
    std::strcpy(buffer, "db/temp");
    // Source and destination are the same buffer, so the input must be used up before the longer
    // result is written over it.
    sysCvtToAbsPath(buffer, buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer), program + "/db/temp");
    // The path has 15 characters and needs 16 bytes, so 8 are too few. The buffer starts with an x
    // to show that the failing call itself empties it.
    char small[8] = "x";
    EXPECT_EQ(sysCvtToAbsPath("/data/cells.tif", small, sizeof small), 0u);
    EXPECT_EQ(small[0], '\0');
    EXPECT_EQ(sysCvtToAbsPath("", buffer, sizeof buffer), 0u);
}

TEST(ZylutilPaths, AppendBackslashEndsFolderNames) {
    struct Case {
        const char* given;
        DWORD size;
        BOOL result;
        const char* after;
    };
    // The size counts the whole buffer with the terminator. "/data" takes 5 characters, the
    // separator 1 and the terminator 1, so 7 succeeds and 6 fails with the text unchanged. The
    // added separator is a slash, an existing backslash is kept, and an empty name stays empty.
    const Case cases[] = {
        {"/data/lut", 20, TRUE, "/data/lut/"}, {"/data/lut/", 20, TRUE, "/data/lut/"},
        {"C:\\data\\", 20, TRUE, "C:\\data\\"}, {"", 20, TRUE, ""},
        {"/data", 7, TRUE, "/data/"},          {"/data", 6, FALSE, "/data"},
    };
    for (const Case& c : cases) {
        // Larger than each size in the table, so the function is limited by the size it is told
        // and not by the real array.
        char buffer[32];
        std::strcpy(buffer, c.given);
        EXPECT_EQ(sysAppendBackslash(buffer, c.size), c.result) << c.given;
        EXPECT_STREQ(buffer, c.after) << c.given;
    }
}

TEST(ZylutilPaths, ModuleFileNameOfTheProgramAndItsLibraries) {
    char buffer[MAX_PATH];
    ASSERT_GT(utlGetModuleFileName(nullptr, buffer, sizeof buffer), 0u);
    EXPECT_TRUE(fs::exists(buffer));
    // The address of a function exported by the library leads to the module that contains it, so
    // the test needs no handle from loading it.
    const HINSTANCE library = winModuleFromAddress(reinterpret_cast<const void*>(&sysMakeDir));
    ASSERT_GT(utlGetModuleFileName(library, buffer, sizeof buffer), 0u);
    EXPECT_EQ(fs::path(buffer).filename(), "libzylutil.so");
    char small[4] = "x";
    // A name that does not fit is not cut short: the call answers 0 and leaves an empty string.
    EXPECT_EQ(utlGetModuleFileName(nullptr, small, sizeof small), 0u);
    EXPECT_EQ(small[0], '\0');
}
