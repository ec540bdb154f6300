// The host's version checks of resource libraries (words 4 to 6).
#include <gtest/gtest.h>

#include "version_check.h"

namespace {

using namespace host;

// Every library carries the product's version in its version resource.
const DWORD kProduct = MAKELONG(ORV_VERSION_MINOR, ORV_VERSION_MAJOR);

// The switch that turns the checks off outlives a single test, so the teardown sets it back to 0;
// without that, a test that stopped halfway would let later checks pass unearned.
class VersionCheck : public ::testing::Test {
protected:
    void TearDown() override { disableDllVersionCheck(0); }
    HMODULE win = GetModuleHandle("win.dll");  // a library with a version resource
};

TEST_F(VersionCheck, ModuleVersionComesFromItsVersionResource) {
    // A null handle stands for the program itself, which has the same version, so the next
    // expectation would hold even with the library missing.
    ASSERT_TRUE(win);
    EXPECT_EQ(moduleVersion(win), kProduct);
    EXPECT_EQ(moduleVersion(nullptr), kProduct);  // the program itself
}

TEST_F(VersionCheck, ResourceLibraryAgainstTheRequiredVersion) {
    const struct {
        const char* name;
        // True passes the module handle along with the name, false passes null so that the name
        // alone must find the library.
        bool byInstance;
        DWORD required;
        int result;
        DWORD found;
        std::string text;
    } cases[] = {
        {"win", true, kProduct, 1, kProduct, ""},
        {"win", false, kProduct - 1, 1, kProduct, ""},
        {"win", false, 0, 1, kProduct, ""},
        {"win", true, kProduct + 1, 0, kProduct,
         "The resource library win has version " + std::to_string(ORV_VERSION_MAJOR) + "." +
             std::to_string(ORV_VERSION_MINOR) + "; version " + std::to_string(ORV_VERSION_MAJOR) + "." +
             std::to_string(ORV_VERSION_MINOR + 1) + " or later is needed."},
        {"absentlib", false, 0x10000, 0, 0, "The resource library absentlib is not loaded."},
    };
    for (const auto& c : cases) {
        // The argument works both ways: the required version goes in and the found one comes out,
        // 0 for a library that is not loaded, so each case starts with a fresh copy.
        DWORD version = c.required;
        // Filled beforehand so that the cases that pass show the text being emptied.
        char text[256] = "junk";
        EXPECT_EQ(checkDllVersion(c.name, &version, c.byInstance ? win : nullptr, text, sizeof text), c.result)
            << c.name << " " << c.required;
        EXPECT_EQ(version, c.found);
        EXPECT_EQ(std::string(text), c.text);
    }
    // A short buffer gets the start of the text, terminated.
    DWORD version = 0x10000;
    // Room for 11 characters and the terminator.
    char shortText[12];
    EXPECT_EQ(checkDllVersion("absentlib", &version, nullptr, shortText, sizeof shortText), 0);
    EXPECT_STREQ(shortText, "The resourc");
}

TEST_F(VersionCheck, SwitchedOffChecksPass) {
    // The call returns the previous setting: 0 here, 1 when the checks are switched on again
    // below.
    EXPECT_EQ(disableDllVersionCheck(1), 0);
    DWORD version = kProduct + 1;
    EXPECT_EQ(checkDllVersion("win", &version, nullptr, nullptr, 0), 1);
    EXPECT_EQ(version, kProduct);  // still says what it found
    EXPECT_EQ(checkVersionNumber(1, 0, 0, 2, 0, 0, 1), 1);
    EXPECT_EQ(disableDllVersionCheck(0), 1);
    EXPECT_EQ(checkVersionNumber(1, 0, 0, 2, 0, 0, 1), 0);
}

TEST_F(VersionCheck, VersionNumbers) {
    // The first differing number decides: 3.1.0 satisfies 3.0.9. With sameMajor set, a higher
    // major number fails too, so 4.0.0 no longer satisfies 3.5.0.
    const struct {
        DWORD found[3];
        DWORD needed[3];
        DWORD sameMajor;
        int result;
    } cases[] = {
        {{3, 0, 0}, {3, 0, 0}, 0, 1}, {{3, 1, 0}, {3, 0, 9}, 0, 1}, {{3, 0, 5}, {3, 0, 6}, 0, 0},
        {{2, 9, 9}, {3, 0, 0}, 0, 0}, {{4, 0, 0}, {3, 5, 0}, 0, 1}, {{4, 0, 0}, {3, 5, 0}, 1, 0},
        {{3, 5, 1}, {3, 5, 0}, 1, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(checkVersionNumber(c.found[0], c.found[1], c.found[2], c.needed[0], c.needed[1], c.needed[2],
                                     c.sameMajor),
                  c.result)
            << c.found[0] << "." << c.found[1] << "." << c.found[2];
}

}  // namespace
