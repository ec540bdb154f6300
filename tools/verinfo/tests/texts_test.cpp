/*
 * Checks the lookups that turn numeric version values into display names against tables written
 * out again here, so a shifted or changed name fails. The operating system and file type tables
 * are indexed by the value itself, while subtypes and code pages list their inputs beside the
 * expected text. Inputs without a name are covered too, because the fallbacks differ: a subtype
 * gives a null pointer, the other lookups a fixed text.
 */
#include "version_texts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A std::string must not be built from a null pointer, and comparing two char pointers with
// EXPECT_EQ would compare addresses, so both sides pass through here first.
std::string orNone(const char* text) { return text ? text : "(none)"; }

TEST(VersionTexts, OperatingSystems) {
    const char* const low[] = {"Unknown", "Windows (16-bit)", "PM (16-bit)", "PM (32-bit)",
                               "Windows (32-bit)", "Unknown"};
    const char* const high[] = {"Unknown", "DOS", "OS/2 (16-bit)", "OS/2 (32-bit)",
                                "Windows 95 or Windows-NT", "Unknown"};
    // Runs one past the last name: 4 is the highest named value, 5 must already fall back.
    for (WORD os = 0; os < 6; ++os) {
        EXPECT_STREQ(FileOsLowText(os), low[os]) << os;
        EXPECT_STREQ(FileOsHighText(os), high[os]) << os;
    }
    EXPECT_STREQ(FileOsLowText(0xFFFF), "Unknown");
    EXPECT_STREQ(FileOsHighText(0x8000), "Unknown");
}

TEST(VersionTexts, FileTypes) {
    const char* const types[] = {"Unknown", "Application", "Dynamic-link library", "Device driver",
                                 "Font", "Virtual device", "Unknown", "Static library", "Unknown"};
    for (DWORD type = 0; type < 9; ++type) EXPECT_STREQ(FileTypeText(type), types[type]) << type;
    EXPECT_STREQ(FileTypeText(0xFFFFFFFF), "Unknown");
}

TEST(VersionTexts, SubtypesOfDriversAndFonts) {
    struct Case {
        DWORD type, subtype;
        const char* text;
    };
    // A nullptr text expects no name at all, unlike subtype 0, which is named "Unknown". Drivers
    // end at 10 and fonts at 3, so {3, 11} and {4, 4} are the first values out of range.
    const Case cases[] = {
        {3, 0, "Unknown"},  {3, 1, "Printer"},      {3, 2, "Keyboard"}, {3, 3, "Language"},
        {3, 4, "Display"},  {3, 5, "Mouse"},        {3, 6, "Network"},  {3, 7, "System"},
        {3, 8, "Installable"}, {3, 9, "Sound"},     {3, 10, "Comm"},    {3, 11, nullptr},
        {3, 12, nullptr},   {4, 0, "Unknown"},      {4, 1, "Raster"},   {4, 2, "Vector"},
        {4, 3, "TrueType"}, {4, 4, nullptr},        {1, 1, nullptr},    {2, 0, nullptr},
        {5, 0x27, nullptr}, {7, 1, nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(orNone(FileSubtypeText(c.type, c.subtype)), orNone(c.text)) << c.type << "/" << c.subtype;
}

TEST(VersionTexts, CodePages) {
    struct Case {
        WORD codePage;
        const char* text;
    };
    const Case cases[] = {
        {0, "7-bit ASCII"},
        {932, "Windows, Japan (Shift - JIS X-0208)"},
        {949, "Windows, Korea (Shift - KSC 5601)"},
        {950, "Windows, Taiwan (GB5)"},
        {1200, "Unicode"},
        {1250, "Windows, Latin-2 (Eastern Europe)"},
        {1251, "Windows, Cyrillic"},
        {1252, "Windows, Multilingual"},
        {1253, "Windows, Greek"},
        {1254, "Windows, Turkish"},
        {1255, "Windows, Hebrew"},
        {1256, "Windows, Arabic"},
        {437, "Unknown Character-Set"},
        {1257, "Unknown Character-Set"},
        {65001, "Unknown Character-Set"},
    };
    for (const auto& c : cases) EXPECT_STREQ(CodePageText(c.codePage), c.text) << c.codePage;
}

}  // namespace
