/*
 * Checks the conversions between UTF-8, UTF-16 and the 8-bit code pages, both through the Windows
 * calls and through the win... string helpers. Two local wrappers measure, allocate and convert,
 * and most tests run tables of cases through them in one or both directions. The buffer rules are
 * tested on the raw calls, since the wrappers hide sizes and terminators. Where an error code
 * matters, the last error is usually cleared first so that an old code cannot satisfy the check.
 */
#include <gtest/gtest.h>

#include <string>

#include "win/codepage.h"
#include "win/kernel.h"

namespace {

// The first call has no buffer and returns the length needed; the second must then write exactly
// that many units. The length is passed explicitly, so no terminator is counted. Empty or refused
// input gives 0 and thus an empty string.
std::u16string toWide(UINT codePage, const std::string& text, DWORD flags = 0) {
    int n = MultiByteToWideChar(codePage, flags, text.data(), int(text.size()), nullptr, 0);
    std::u16string out(size_t(n), u'\0');
    if (n > 0) {
        EXPECT_EQ(MultiByteToWideChar(codePage, flags, text.data(), int(text.size()), out.data(), n), n);
    }
    return out;
}

// Works like toWide in the other direction. usedDefault goes to both calls, so the caller sees the
// result of the last one made; it must stay null for CP_UTF8, which refuses it.
std::string toBytes(UINT codePage, const std::u16string& text, BOOL* usedDefault = nullptr,
                    const char* defaultChar = nullptr) {
    int n = WideCharToMultiByte(codePage, 0, text.data(), int(text.size()), nullptr, 0, defaultChar, usedDefault);
    std::string out(size_t(n), '\0');
    if (n > 0) {
        EXPECT_EQ(WideCharToMultiByte(codePage, 0, text.data(), int(text.size()), out.data(), n, defaultChar,
                                      usedDefault),
                  n);
    }
    return out;
}

}  // namespace

// The last case lies outside the 16-bit range: one character is four bytes in UTF-8 and a
// surrogate pair, two units, in UTF-16.
TEST(CodePage, Utf8AndUtf16) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    } const cases[] = {
        {"abc", u"abc"}, {"Grüße", u"Grüße"}, {"€ 10 µm", u"€ 10 µm"}, {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(toWide(CP_UTF8, c.utf8), c.utf16);
        EXPECT_EQ(toBytes(CP_UTF8, c.utf16), c.utf8);
        EXPECT_EQ(winUtf16FromUtf8(c.utf8), c.utf16);
        EXPECT_EQ(winUtf8FromUtf16(c.utf16), c.utf8);
    }
}

TEST(CodePage, BufferRules) {
    // -1: zero-terminated, the terminator counted and written.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "äb", -1, nullptr, 0), 3);
    WCHAR wide[8];
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "äb", -1, wide, 8), 3);
    // The explicit length 3 brings the terminator into the comparison; a plain string compare
    // would stop before it.
    EXPECT_EQ(std::u16string(wide, 3), std::u16string(u"äb\0", 3));
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "äb", -1, wide, 2), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    char bytes[8];
    // "ä" takes two bytes in UTF-8, and the terminator makes three.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"ä", -1, bytes, 8, nullptr, nullptr), 3);
    EXPECT_STREQ(bytes, "ä");
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"ä", -1, bytes, 2, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    // Refused arguments.
    struct Bad {
        // An unsupported code page, a length of zero, and a negative length other than -1.
        UINT codePage;
        int length;
    } const bad[] = {{437, 1}, {CP_UTF8, 0}, {CP_UTF8, -2}};
    for (const Bad& b : bad) {
        SetLastError(0);
        EXPECT_EQ(MultiByteToWideChar(b.codePage, 0, "a", b.length, wide, 8), 0);
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    }
    // UTF-8 can express every character, so asking whether a default was used is refused as an
    // invalid argument.
    BOOL used = FALSE;
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", 1, bytes, 8, nullptr, &used), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

// Each ill-formed input is converted twice: without flags it yields replacement characters, with
// MB_ERR_INVALID_CHARS it fails. F4 90 80 80 would decode to 0x110000, just past the last code
// point, and gives one replacement per byte.
TEST(CodePage, IllFormedInput) {
    struct Case {
        std::string bytes;
        std::u16string expected;
    } const cases[] = {
        {"a\x80z", u"a\xFFFDz"},
        {"\xC3", u"\xFFFD"},
        {"\xE2\x82z", u"\xFFFDz"},            // a cut sequence is one replacement
        {"\xC0\xAF", u"\xFFFD\xFFFD"},        // overlong
        {"\xED\xA0\x80", u"\xFFFD\xFFFD\xFFFD"},  // encoded surrogate
        {"\xF4\x90\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD"},
    };
    for (const Case& c : cases) {
        // The bytes are not valid UTF-8, so they are printed in escaped form.
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(toWide(CP_UTF8, c.bytes), c.expected);
        SetLastError(0);
        EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, c.bytes.data(), int(c.bytes.size()), nullptr, 0), 0);
        EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_UNICODE_TRANSLATION));
    }
    const std::u16string lone(u"a\xD800z");
    // A surrogate without its partner becomes U+FFFD, whose UTF-8 form is EF BF BD.
    EXPECT_EQ(toBytes(CP_UTF8, lone), "a\xEF\xBF\xBDz");
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, lone.data(), 3, nullptr, 0, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_UNICODE_TRANSLATION));
}

// Every row must survive both directions, and the UTF-8 helpers must agree with the two wrappers.
// Byte 0x81 has no printable character in 1252 and maps to U+0081, so it is not lost.
TEST(CodePage, EightBitCodePages) {
    struct Case {
        UINT codePage;
        std::string bytes;
        std::u16string text;
    } const cases[] = {
        {1252, "\x80 \xE9\xB0", u"€ é°"}, {CP_ACP, "\xB5m \x9F", u"µm Ÿ"}, {850, "\x82\xF8\x9C", u"é°£"},
        {850, "\xC9\xCD\xBB", u"╔═╗"},    {1252, "\x81", u"\x0081"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePage);
        EXPECT_EQ(toWide(c.codePage, c.bytes), c.text);
        // Starts as TRUE to prove that the call clears it.
        BOOL used = TRUE;
        EXPECT_EQ(toBytes(c.codePage, c.text, &used), c.bytes);
        EXPECT_FALSE(used);
        EXPECT_EQ(winUtf8FromCodePage(c.codePage, c.bytes), winUtf8FromUtf16(c.text));
        EXPECT_EQ(winCodePageFromUtf8(c.codePage, winUtf8FromUtf16(c.text)), c.bytes);
    }
    EXPECT_EQ(GetACP(), 1252u);
}

TEST(CodePage, UnmappableCharactersBecomeTheDefault) {
    BOOL used = FALSE;
    // U+0100 and the surrogate pair each become one "?": the pair counts as one character,
    // although it is two units.
    EXPECT_EQ(toBytes(1252, u"a\x0100\xD83D\xDE00", &used), "a??");
    EXPECT_TRUE(used);
    EXPECT_EQ(toBytes(850, u"€", &used, "#"), "#");
    EXPECT_TRUE(used);
    bool usedHelper = false;
    EXPECT_EQ(winCodePageFromUtf8(1252, "Ωmega", &usedHelper), "?mega");
    EXPECT_TRUE(usedHelper);
    // An unsupported code page gives an empty string from the helper.
    EXPECT_EQ(winUtf8FromCodePage(437, "x"), "");
}
