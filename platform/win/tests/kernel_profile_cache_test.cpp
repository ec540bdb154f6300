// Profile reads reuse the parsed file between calls; every change to the
// file made by another writer must still be seen, however it is made.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "orvtest/orvtest.h"
#include "win/profile.h"

namespace fs = std::filesystem;

namespace {

std::string readKey(const fs::path& file) {
    char buffer[64];
    GetPrivateProfileString("S", "k", "<missing>", buffer, sizeof buffer, file.c_str());
    return buffer;
}

// Gives the file a modification time well in the past, so that a read keeps
// its document; `seconds` since the epoch.
void setModified(const fs::path& file, time_t seconds) {
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0) << file;
}

TEST(ProfileCache, ChangesByOtherWritersAreSeen) {
    const time_t past = ::time(nullptr) - 60;
    const struct {
        const char* what;
        bool oldFile;  // the file was last written long ago (its document is kept)
        std::function<void(const fs::path&)> change;
    } cases[] = {
        {"replaced by rename, same size and time", true,
         [&](const fs::path& file) {
             const fs::path temp = file.string() + ".new";
             orvtest::writeFile(temp, "[S]\nk=2\n");
             setModified(temp, past);
             fs::rename(temp, file);
         }},
        {"rewritten in place, same size, time put back", true,
         [&](const fs::path& file) {
             orvtest::writeFile(file, "[S]\nk=2\n");
             setModified(file, past);
         }},
        {"rewritten in place right after a fresh write", false,
         [](const fs::path& file) { orvtest::writeFile(file, "[S]\nk=2\n"); }},
        {"deleted", true, [](const fs::path& file) { fs::remove(file); }},
    };
    int n = 0;
    for (const auto& c : cases) {
        const fs::path file = orvtest::tempDir() / ("other" + std::to_string(n++) + ".ini");
        orvtest::writeFile(file, "[S]\nk=1\n");
        if (c.oldFile) setModified(file, past);
        EXPECT_EQ(readKey(file), "1") << c.what;
        EXPECT_EQ(readKey(file), "1") << c.what;  // from the kept document when old
        c.change(file);
        EXPECT_EQ(readKey(file), fs::exists(file) ? "2" : "<missing>") << c.what;
    }
}

TEST(ProfileCache, OwnWritesAreSeenAndSeeLaterChanges) {
    const fs::path file = orvtest::tempDir() / "own.ini";
    orvtest::writeFile(file, "[S]\nk=1\n");
    setModified(file, ::time(nullptr) - 60);
    EXPECT_EQ(readKey(file), "1");
    for (const char* value : {"2", "3"}) {
        EXPECT_TRUE(WritePrivateProfileString("S", "k", value, file.c_str()));
        EXPECT_EQ(readKey(file), value);
        EXPECT_EQ(orvtest::readFile(file), std::string("[S]\nk=") + value + "\n");
    }
    // The written document is kept; a later outside change still counts,
    // and edits start from it.
    orvtest::writeFile(file, "[S]\nk=44\n");
    EXPECT_EQ(readKey(file), "44");
    EXPECT_TRUE(WritePrivateProfileString("S", "j", "5", file.c_str()));
    EXPECT_EQ(orvtest::readFile(file), "[S]\nk=44\nj=5\n");
    fs::remove(file);
    EXPECT_EQ(readKey(file), "<missing>");
    EXPECT_EQ(GetPrivateProfileInt("S", "j", 7, file.c_str()), 7u);
}

// A missing file reads as an empty one, looked for anew at every read: made
// by another writer, it is read; a write makes it from nothing, and other
// missing files still read empty.
TEST(ProfileCache, AMissingFileIsLookedForAtEveryRead) {
    const fs::path file = orvtest::tempDir() / "missing.ini", other = orvtest::tempDir() / "missing-too.ini";
    EXPECT_EQ(readKey(file), "<missing>");
    EXPECT_EQ(readKey(file), "<missing>");
    orvtest::writeFile(file, "[S]\nk=1\n");
    EXPECT_EQ(readKey(file), "1");
    fs::remove(file);
    EXPECT_EQ(readKey(file), "<missing>");
    EXPECT_TRUE(WritePrivateProfileString("S", "j", "3", file.c_str()));
    EXPECT_EQ(orvtest::readFile(file), "[S]\nj=3\n");
    EXPECT_EQ(readKey(other), "<missing>");
    EXPECT_EQ(GetPrivateProfileInt("S", "j", 7, other.c_str()), 7u);
}

}  // namespace
