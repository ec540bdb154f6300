/*
 * Exercises the registry calls by writing values through one handle and reading them back through
 * the same or another one, and once by looking into the ini file that holds them. Three helpers
 * create keys, store strings and fetch raw bytes, and they check most result codes themselves, so
 * the tests mainly state names and expected bytes. Nothing here deletes a key, and the first test
 * expects its key to be newly created, so the run has to start from a store without these keys.
 */
#include <gtest/gtest.h>

#include <string>

#include "orvtest/orvtest.h"
#include "win/kernel.h"
#include "win/profile.h"
#include "win/registry.h"

namespace {

const char* const kDirectories = "SOFTWARE\\Kelderwick\\Orvantix\\3.0\\Directories";

// The key starts as null, so a failed creation is recorded as a failure and null goes back to the
// test, which carries on. The caller closes the handle. A null disposition means the caller
// doesn't care whether the key was new.
HKEY createKey(HKEY root, const char* path, DWORD* disposition = nullptr) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyEx(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                             disposition),
              ERROR_SUCCESS);
    return key;
}

// The size counts the terminating null, as REG_SZ data should: "LAB-PC" is stored as 7 bytes.
LONG setString(HKEY key, const char* name, const std::string& text) {
    return RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), DWORD(text.size() + 1));
}

// Asks twice: the first call has no buffer and yields type and size, the second fills a string of
// just that size. The terminating null of a REG_SZ value is part of the result, so callers add
// '\0' to what they expect.
std::string queryBytes(HKEY key, const char* name, DWORD expectedType) {
    DWORD type = 0, size = 0;
    EXPECT_EQ(RegQueryValueEx(key, name, nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, expectedType);
    std::string data(size, '\0');
    EXPECT_EQ(RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size), ERROR_SUCCESS);
    EXPECT_EQ(size, data.size());
    return data;
}

}  // namespace

TEST(Registry, ValuesRoundTripThroughRegistryIni) {
    DWORD disposition = 0;
    HKEY key = createKey(HKEY_LOCAL_MACHINE, kDirectories, &disposition);
    EXPECT_EQ(disposition, DWORD(REG_CREATED_NEW_KEY));
    EXPECT_EQ(setString(key, "Demobase", "/srv/demo"), ERROR_SUCCESS);
    DWORD number = 0x12345678;
    EXPECT_EQ(RegSetValueEx(key, "Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4), ERROR_SUCCESS);
    std::string binary;
    // Covers each byte value once, with zero, quotes and line ends among them, which a text store
    // has to encode.
    for (int i = 0; i < 256; ++i) binary += char(i);
    EXPECT_EQ(RegSetValueEx(key, "Blob", 0, REG_BINARY, reinterpret_cast<const BYTE*>(binary.data()), 256),
              ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

    // Opened again under another spelling.
    HKEY again = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "software\\KELDERWICK\\orvantix\\3.0\\directories", 0, KEY_READ,
                           &again),
              ERROR_SUCCESS);
    EXPECT_EQ(queryBytes(again, "DEMOBASE", REG_SZ), std::string("/srv/demo") + '\0');
    // The number 0x12345678 comes back in memory order, lowest byte first.
    EXPECT_EQ(queryBytes(again, "count", REG_DWORD), std::string("\x78\x56\x34\x12", 4));
    EXPECT_EQ(queryBytes(again, "Blob", REG_BINARY), binary);
    RegCloseKey(again);

    // The store is an ini file in the configuration folder.
    char text[64];
    // The section is the root's name plus the path as spelled at creation, and the entry name
    // carries the value's type. With "" as default, a missing entry would show up as a mismatch.
    GetPrivateProfileString("HKEY_LOCAL_MACHINE\\SOFTWARE\\Kelderwick\\Orvantix\\3.0\\Directories", "dword:Count", "",
                            text, sizeof text, "registry.ini");
    EXPECT_STREQ(text, "0x12345678");
}

TEST(Registry, ShortBuffersAndSizeQueries) {
    HKEY key = createKey(HKEY_CURRENT_USER, "Software\\Orvantix");
    EXPECT_EQ(setString(key, "UserName", "Ann Example"), ERROR_SUCCESS);
    DWORD size = 0, type = 0;
    EXPECT_EQ(RegQueryValueEx(key, "UserName", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    // "Ann Example" has 11 characters, and the null makes 12.
    EXPECT_EQ(size, 12u);
    BYTE small[4];
    size = sizeof small;
    // A buffer that is too small still learns the size it needs: size goes in as 4 and comes out
    // as 12.
    EXPECT_EQ(RegQueryValueEx(key, "UserName", nullptr, &type, small, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 12u);
    EXPECT_EQ(RegQueryValueEx(key, "CompanyName", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegQueryValueEx(key, "UserName", nullptr, nullptr, small, nullptr), ERROR_INVALID_PARAMETER);
    DWORD two = 2;
    // A REG_DWORD must have exactly 4 bytes, so 2 are refused.
    EXPECT_EQ(RegSetValueEx(key, "Bad", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&two), 2), ERROR_INVALID_PARAMETER);
    RegCloseKey(key);
}

TEST(Registry, KeysExistWhenCreatedOrWhenAKeyBelowExists) {
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);
    HKEY name = createKey(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Control\\ComputerName\\ComputerName");
    EXPECT_EQ(setString(name, "ComputerName", "LAB-PC"), ERROR_SUCCESS);
    RegCloseKey(name);
    // The same path failed above. Creating a key two levels further down made it exist.
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet", 0, KEY_READ, &key), ERROR_SUCCESS);
    HKEY child = nullptr;
    EXPECT_EQ(RegOpenKeyEx(key, "Control\\ComputerName\\ComputerName", 0, KEY_READ, &child), ERROR_SUCCESS);
    EXPECT_EQ(queryBytes(child, "ComputerName", REG_SZ), std::string("LAB-PC") + '\0');
    RegCloseKey(child);
    DWORD disposition = 0;
    // "Control" was never created by itself, yet it counts as existing because a key lies below
    // it.
    HKEY same = createKey(key, "Control", &disposition);
    EXPECT_EQ(disposition, DWORD(REG_OPENED_EXISTING_KEY));
    RegCloseKey(same);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Other", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

TEST(Registry, AnyBytesSurviveInNamesAndStrings) {
    HKEY key = createKey(HKEY_CLASSES_ROOT, "Orvantix.Report");
    // These texts hold the characters that structure an ini file, such as = ; [ ] quotes and line
    // breaks, and also UTF-8 and the empty string.
    const std::string texts[] = {" leading and trailing ", "\"quoted\"", "a=b;c[d]\\e", "line\nbreak\ttab\r",
                                 "Grüße µm", "'single'", ""};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        // Each text is tried as part of the name as well; the prefix keeps the name from being
        // empty in the last case.
        std::string name = "name " + text;
        EXPECT_EQ(setString(key, name.c_str(), text), ERROR_SUCCESS);
        EXPECT_EQ(queryBytes(key, name.c_str(), REG_SZ), text + '\0');
    }
    // A value set again with another type replaces the old one.
    DWORD one = 1;
    EXPECT_EQ(RegSetValueEx(key, "name 'single'", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4),
              ERROR_SUCCESS);
    // The length 4 is needed, since without it the string would end at the first zero byte.
    EXPECT_EQ(queryBytes(key, "name 'single'", REG_DWORD), std::string("\1\0\0\0", 4));
    RegCloseKey(key);
    HKEY bad = nullptr;
    // Unlike a value name, a key path with a line break is refused.
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "A]\nB", 0, nullptr, 0, KEY_WRITE, nullptr, &bad, nullptr),
              ERROR_INVALID_PARAMETER);
}
