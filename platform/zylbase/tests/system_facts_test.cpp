// What the base library tells of the system, and 1-bit rows expanded.
#include <gtest/gtest.h>

#include <vector>

#include "orvtest/orvtest.h"
#include "zylbase/row_buffers.h"
#include "zylbase/system_facts.h"

TEST(BaseSystemFacts, TheSystemCountsAsWindowsNT) {
    EXPECT_TRUE(sysIsWinNT());
    EXPECT_FALSE(sysIsWinMe());
}

TEST(BaseSystemFacts, RegistryTextValuesAreRead) {
    const char* key = "SOFTWARE\\Kelderwick\\Orvantix\\3.0\\Directories";
    HKEY created = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_WRITE, nullptr, &created, nullptr),
              ERROR_SUCCESS);
    const char demo[] = "/srv/demobase";
    const DWORD number = 7;
    // sizeof counts the terminating zero, so 14 bytes are stored for 13 characters.
    ASSERT_EQ(RegSetValueEx(created, "Demobase", 0, REG_SZ, reinterpret_cast<const BYTE*>(demo), sizeof demo),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(created, "Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number),
              ERROR_SUCCESS);
    RegCloseKey(created);

    // Starts non-empty so that a buffer left untouched can be told from one that was written or
    // emptied.
    char value[260] = "x";
    ASSERT_TRUE(regGetValue(HKEY_LOCAL_MACHINE, key, "Demobase", value, sizeof value));
    EXPECT_STREQ(value, "/srv/demobase");
    // Eight bytes can't hold the 14 of the path. The call must fail and leave an empty string,
    // neither a truncated path nor the old "x".
    char small[8] = "x";
    EXPECT_FALSE(regGetValue(HKEY_LOCAL_MACHINE, key, "Demobase", small, sizeof small)) << "does not fit";
    EXPECT_STREQ(small, "");
    EXPECT_FALSE(regGetValue(HKEY_LOCAL_MACHINE, key, "Count", value, sizeof value)) << "no text";
    EXPECT_FALSE(regGetValue(HKEY_LOCAL_MACHINE, key, "Missing", value, sizeof value));
    EXPECT_FALSE(regGetValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Nobody", "Demobase", value, sizeof value));
    // The buffer held the path after the first read, so the failed reads must have emptied it.
    EXPECT_STREQ(value, "");
}

TEST(BaseRowBuffers, OneBitRowsBecomeBytesHighBitFirst) {
    // 0xA5 is 1010 0101 and gives the first eight bytes; the ninth pixel is the high bit of 0x80,
    // so 255. The tenth byte keeps its 7, which shows that nothing is written past the nine pixels
    // asked for.
    const BYTE bits[] = {0xA5, 0x80};
    std::vector<BYTE> bytes(10, 7);
    bufDecompress1(bits, bytes.data(), 9);
    EXPECT_EQ(bytes, (std::vector<BYTE>{255, 0, 255, 0, 0, 255, 0, 255, 255, 7}));
}
