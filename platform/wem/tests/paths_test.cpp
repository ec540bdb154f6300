// Paths as the parameter file callers and the directory fields take them
// apart: the kind of a path, and its file name clipped off.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "wem.h"

// The kind is read from the text alone: a leading slash of either sort makes a path full, a
// separator further in makes it relative, and no separator makes it a name. Null counts as empty,
// while control characters and excess length make it invalid.
TEST(WemPaths, AnalizePathTellsTheKinds) {
    struct Case {
        const char* path;
        int kind;
    };
    // MAX_PATH counts the terminator, so MAX_PATH letters are one too many and MAX_PATH - 1 is the
    // longest text accepted.
    const std::string tooLong(MAX_PATH, 'a');
    const std::string longest(MAX_PATH - 1, 'a');
    const Case cases[] = {
        {nullptr, WEM_PATH_EMPTY},
        {"", WEM_PATH_EMPTY},
        {"default", WEM_PATH_NAME},
        {"curves.crs", WEM_PATH_NAME},
        {"/home/lab/curves.crs", WEM_PATH_FULL},
        {"\\data\\curves.crs", WEM_PATH_FULL},
        {"/", WEM_PATH_FULL},
        {"sets/curves.crs", WEM_PATH_RELATIVE},
        {"sets\\curves.crs", WEM_PATH_RELATIVE},
        {tooLong.c_str(), WEM_PATH_INVALID},
        {longest.c_str(), WEM_PATH_NAME},
        {"/data/a\nb", WEM_PATH_INVALID},
        {"tab\tname", WEM_PATH_INVALID},
    };
    // The message tests for null first, since a std::string must not be built from a null pointer,
    // and cuts the long cases to 40 characters.
    for (const Case& c : cases)
        EXPECT_EQ(WEM_AnalizePath(c.path), c.kind) << (c.path ? std::string(c.path).substr(0, 40) : "null");
}

// The path is split at its last separator, which goes into neither part unless it is the root:
// "/curves.crs" leaves "/", as an empty folder would lose that the path was absolute.
TEST(WemPaths, ClipFileNameLeavesTheFolder) {
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
    };
    const Case cases[] = {
        {"/home/lab/curves.crs", "/home/lab", "curves.crs"},
        {"\\data\\sets\\a.flt", "\\data\\sets", "a.flt"},
        {"/curves.crs", "/", "curves.crs"},
        {"sets/a", "sets", "a"},
        {"default", "", "default"},
        {"/home/lab/", "/home/lab", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        char path[MAX_PATH];
        std::strcpy(path, c.path);
        // The filler shows that the name is written even when it is empty, as for "/home/lab/".
        char name[MAX_PATH] = "unchanged";
        ASSERT_TRUE(WEM_ClipFileName(path, name)) << c.path;
        EXPECT_STREQ(path, c.folder) << c.path;
        EXPECT_STREQ(name, c.name) << c.path;
    }
    // The name buffer is optional, but a null path is refused.
    char path[MAX_PATH] = "/a/b";
    EXPECT_TRUE(WEM_ClipFileName(path, nullptr));
    EXPECT_STREQ(path, "/a");
    EXPECT_FALSE(WEM_ClipFileName(nullptr, nullptr));
}

// The second argument counts the names left in view, the first one included and the dots not: 4
// keeps "home" and the last three. Even 0 keeps the first and the last name, and a path with no
// more names than asked for stays as it is.
TEST(WemPaths, PathCompressionKeepsTheFirstAndTheLastNames) {
    struct Case {
        const char* path;
        int parts;
        const char* shown;
    };
    const Case cases[] = {
        {"/home/lab/data/2024/run/a.tif", 4, "/home/.../2024/run/a.tif"},
        {"\\\\server\\share\\lab\\data\\run\\a.tif", 4, "\\\\server\\...\\data\\run\\a.tif"},
        {"home/lab/data/2024/run/a.tif", 3, "home/.../run/a.tif"},
        {"/home/lab/data/2024/run/a.tif", 0, "/home/.../a.tif"},
        {"/home/lab/run/a.tif", 4, "/home/lab/run/a.tif"},
        {"/a/b/c/d/e", 4, "/a/b/c/d/e"},  // the dots would be longer than "b"
        {"a.tif", 4, "a.tif"},
        {"", 4, ""},
    };
    for (const Case& c : cases) {
        char path[MAX_PATH];
        std::strcpy(path, c.path);
        // The text is shortened in place and the caller's own pointer comes back, so the path must
        // lie in a writable buffer.
        EXPECT_EQ(WEM_PathCompression(path, c.parts), path) << c.path;
        EXPECT_STREQ(path, c.shown) << c.path << " " << c.parts;
    }
    EXPECT_EQ(WEM_PathCompression(nullptr, 4), nullptr);
}
