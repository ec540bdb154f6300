/*
 * Checks where GetExtension finds the extension in paths with either kind of separator, and that
 * HasExtension and IsVxdFile compare it without regard to case.
 */
#include "verinfo.h"

#include <gtest/gtest.h>

namespace {

struct ExtensionCase {
    const char* path;
    const char* extension;  // nullptr: none
};

TEST(GetExtension, StartsAtTheLastDotOfTheFileName) {
    const ExtensionCase cases[] = {
        {"tool.zxt", ".zxt"},
        {"/data/archive.v2/TOOL.ZXT", ".ZXT"},
        {"C:\\drivers\\stage.vxd", ".vxd"},
        {"a.b.c", ".c"},
        {"name.", "."},
        {"noextension", nullptr},
        {"folder.d/noextension", nullptr},
        {"C:\\folder.d\\noextension", nullptr},
    };
    for (const auto& c : cases) {
        // Filled beforehand, so a successful call that left the output alone would be noticed.
        std::string extension = "unchanged";
        const BOOL found = GetExtension(c.path, &extension);
        EXPECT_EQ(found, c.extension != nullptr) << c.path;
        if (c.extension) {
            EXPECT_EQ(extension, c.extension) << c.path;
        }
    }
}

TEST(GetExtension, ComparesWithoutCase) {
    EXPECT_TRUE(HasExtension("STAGE.VXD", ".vxd"));
    EXPECT_TRUE(IsVxdFile("stage.Vxd"));
    // Only the part from the last dot counts, here ".bak"; a name without a dot has no extension
    // at all.
    EXPECT_FALSE(IsVxdFile("stage.vxd.bak"));
    EXPECT_FALSE(IsVxdFile("vxd"));
}

}  // namespace
