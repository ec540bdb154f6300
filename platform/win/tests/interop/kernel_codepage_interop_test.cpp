// The 8-bit code page tables against Python's codecs.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "orvtest/orvtest.h"
#include "win/codepage.h"

namespace {

// One line per byte: the code point Python decodes it to, or -1.
const char* const kDecodeAll = R"(
import sys
for b in range(256):
    try:
        print(ord(bytes([b]).decode(sys.argv[1])))
    except UnicodeDecodeError:
        print(-1)
)";

// Each of the 256 bytes goes to UTF-16 and back. The first step is compared with Python's
// decoding, the second with the byte itself, so a table entry wrong in either direction is caught.
void checkAgainstPython(UINT codePage, const char* codec) {
    auto result = orvtest::runTool(orvtest::kPython, {"-c", kDecodeAll, codec});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::istringstream lines(result.out);
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        // Python prints -1 or a code point, so -2 cannot be mistaken for a value that was read.
        long expected = -2;
        ASSERT_TRUE(lines >> expected);
        char in = char(byte);
        WCHAR wide = 0;
        ASSERT_EQ(MultiByteToWideChar(codePage, 0, &in, 1, &wide, 1), 1);
        // Bytes the codec leaves undefined map to the C1 control of that number.
        EXPECT_EQ(long(wide), expected >= 0 ? expected : long(byte));
        char back = 0;
        // Starting from TRUE shows that the call itself clears the flag when no default character
        // was needed.
        BOOL used = TRUE;
        ASSERT_EQ(WideCharToMultiByte(codePage, 0, &wide, 1, &back, 1, nullptr, &used), 1);
        EXPECT_EQ(static_cast<unsigned char>(back), byte);
        EXPECT_FALSE(used);
    }
}

}  // namespace

TEST(CodePageInterop, Windows1252MatchesPython) { checkAgainstPython(1252, "cp1252"); }

TEST(CodePageInterop, CodePage850MatchesPython) { checkAgainstPython(850, "cp850"); }

TEST(CodePageInterop, TextWeEncodeIsDecodedByPython) {
    const std::string text = "Grüße, 10 µm, 37 °C, Œuvre €";
    // The text mixes Latin-1 letters with characters such as Œ and €, which cp1252 places between
    // 0x80 and 0x9F, where it differs from Latin-1.
    std::string encoded = winCodePageFromUtf8(1252, text);
    auto result = orvtest::runTool(orvtest::kPython,
                                   {"-c", "import sys; sys.stdout.write(sys.stdin.buffer.read().decode('cp1252'))"},
                                   encoded);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, text);
}
