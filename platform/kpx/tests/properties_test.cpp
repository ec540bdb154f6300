// The named properties of buffer numbers.
#include "kpx_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using kpxtest::Scoped;

// Buffer 110 gets one property of each of the four kinds and reads them back. A table of malformed
// writes must then fail, so the valid ones have to come first: "Title" already exists when the bad
// writes try to replace it.
TEST(KpxProperties, KindsValuesAndRefusals)
{
    Scoped b{110};  // a number without an image holds properties too
    const char text[] = "Grains";
    double scale = 0.25;
    LONGLONG instance = 3;
    // The size counts the closing zero, so "Grains" is stored as 7 bytes. Text must end in exactly
    // one zero: the refused cases below have none, two, or a size of 0.
    ASSERT_TRUE(kpxSetProperty(110, "Title", KPX_PROP_TEXT, text, sizeof text));
    ASSERT_TRUE(kpxSetProperty(110, "ScaleX", KPX_PROP_DOUBLE, &scale, sizeof scale));
    ASSERT_TRUE(kpxSetProperty(110, "Instance", KPX_PROP_INTEGER, &instance, sizeof instance));
    // Null data is accepted only because the size is 0; the same null with size 4 is refused
    // below.
    ASSERT_TRUE(kpxSetProperty(110, "Empty.Block_1", KPX_PROP_BINARY, nullptr, 0));
    int kind = -1;
    char got[16] = {};
    EXPECT_EQ(int(sizeof text), kpxGetProperty(110, "Title", &kind, got, sizeof got));
    EXPECT_EQ(KPX_PROP_TEXT, kind);
    EXPECT_STREQ("Grains", got);
    // A short buffer takes what fits; the size says the whole.
    char part[3] = {};
    EXPECT_EQ(int(sizeof text), kpxGetProperty(110, "Title", nullptr, part, sizeof part));
    EXPECT_EQ('G', part[0]);
    double d = 0;
    EXPECT_EQ(8, kpxGetProperty(110, "ScaleX", &kind, &d, sizeof d));
    EXPECT_EQ(0.25, d);
    // A size of 0 means the property exists but is empty, whereas -1 means there is no such
    // property. Callers must not treat the two alike.
    EXPECT_EQ(0, kpxGetProperty(110, "Empty.Block_1", &kind, nullptr, 0));
    EXPECT_EQ(KPX_PROP_BINARY, kind);
    EXPECT_EQ(-1, kpxGetProperty(110, "title", nullptr, nullptr, 0));  // names compare exactly

    struct Bad {
        LPCSTR name;
        int kind;
        const void* data;
        int size;
    };
    const char noZero[2] = {'a', 'b'};
    const char twoZeros[3] = {'a', '\0', '\0'};
    // The last size is one byte above 16 << 20 = 16777216. As text holds only 7 bytes, the call
    // has to refuse on the size alone, before it reads the data.
    const Bad bad[] = {
        {"", KPX_PROP_BINARY, nullptr, 0},       {nullptr, KPX_PROP_BINARY, nullptr, 0},
        {"with space", KPX_PROP_BINARY, nullptr, 0}, {"Ümlaut", KPX_PROP_BINARY, nullptr, 0},
        {"Title", 7, text, sizeof text},         {"Title", KPX_PROP_TEXT, noZero, 2},
        {"Title", KPX_PROP_TEXT, twoZeros, 3},   {"Title", KPX_PROP_TEXT, text, 0},
        {"Scale", KPX_PROP_DOUBLE, &d, 4},       {"Count", KPX_PROP_INTEGER, &d, 9},
        {"Block", KPX_PROP_BINARY, nullptr, 4},  {"Block", KPX_PROP_BINARY, text, -1},
        {"Block", KPX_PROP_BINARY, text, (16 << 20) + 1},
    };
    for (const Bad& c : bad)
        EXPECT_FALSE(kpxSetProperty(110, c.name, c.kind, c.data, c.size)) << (c.name ? c.name : "(null)");
    // 64 characters are one too many; substr(1) leaves 63, the longest name accepted.
    std::string longName(64, 'x');
    EXPECT_FALSE(kpxSetProperty(110, longName.c_str(), KPX_PROP_BINARY, nullptr, 0));
    EXPECT_TRUE(kpxSetProperty(110, longName.substr(1).c_str(), KPX_PROP_BINARY, nullptr, 0));
    EXPECT_STREQ("Grains", got);  // the refused writes changed nothing
    EXPECT_FALSE(kpxSetProperty(255, "Title", KPX_PROP_TEXT, text, sizeof text));
    EXPECT_EQ(-1, kpxGetProperty(KPX_NO_BUFFER, "Title", nullptr, nullptr, 0));
}

struct Seen {
    std::vector<std::string> names;
    int stopAfter = 100;
};

// The result steers the enumeration: nonzero goes on, zero stops. With stopAfter = 1 the first
// name makes 1 < 1 false, so the callback runs once.
BOOL collect(LPCSTR name, int /*kind*/, const void* /*data*/, int /*size*/, LPARAM user)
{
    auto* seen = reinterpret_cast<Seen*>(user);
    // The string keeps its own copy of the name, so the list stays valid after the deletion below
    // and after the enumeration.
    seen->names.emplace_back(name);
    // Changing the properties while they are enumerated is allowed.
    kpxDeleteProperty(111, "B");
    return int(seen->names.size()) < seen->stopAfter;
}

TEST(KpxProperties, EnumerationCopyDeleteAndClear)
{
    Scoped a{111};
    Scoped b{112};
    LONGLONG one = 1;
    // Written out of order, so that the A, B, C expected below shows the enumeration sorts by
    // name.
    for (LPCSTR name : {"C", "A", "B"})
        kpxSetProperty(111, name, KPX_PROP_INTEGER, &one, sizeof one);
    Seen seen;
    // B is deleted during the call for A and is still reported, so the count is 3: the enumeration
    // goes by the properties present when it began.
    EXPECT_EQ(3, kpxEnumProperties(111, collect, LPARAM(&seen)));
    EXPECT_EQ((std::vector<std::string>{"A", "B", "C"}), seen.names);
    EXPECT_EQ(-1, kpxGetProperty(111, "B", nullptr, nullptr, 0));
    Seen first;
    first.stopAfter = 1;
    EXPECT_EQ(1, kpxEnumProperties(111, collect, LPARAM(&first)));

    kpxSetProperty(112, "Old", KPX_PROP_INTEGER, &one, sizeof one);
    // Copying replaces the target's set instead of merging into it: "Old" disappears, and 112
    // holds just A and C.
    ASSERT_TRUE(kpxCopyProperties(111, 112));
    EXPECT_EQ(-1, kpxGetProperty(112, "Old", nullptr, nullptr, 0));
    EXPECT_EQ(8, kpxGetProperty(112, "C", nullptr, nullptr, 0));
    // Copying a buffer onto itself must not empty it first; the deletion of "C" that follows
    // relies on the property still being there.
    EXPECT_TRUE(kpxCopyProperties(112, 112));
    EXPECT_TRUE(kpxDeleteProperty(112, "C"));
    EXPECT_FALSE(kpxDeleteProperty(112, "C"));
    ASSERT_TRUE(kpxClearProperties(111));
    EXPECT_EQ(0, kpxEnumProperties(111, collect, LPARAM(&seen)));
    EXPECT_FALSE(kpxCopyProperties(111, KPX_NO_BUFFER));
    EXPECT_EQ(0, kpxEnumProperties(111, nullptr, 0));
}

}  // namespace
