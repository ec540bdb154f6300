// The module's helpers: message texts, number texts, exponent texts,
// extensions and powers of two, as case tables.
#include "spectra_fixture.h"

#include <cstring>
#include <string>

#include "helpers.h"
#include "zylutil/profile.h"

namespace {

class Helpers : public SpectraFixture {
protected:
    void SetUp() override {
        SpectraFixture::SetUp();
        start();
        // The recording has to be on before a test calls vurWarningText, since the texts are
        // compared in messages.
        recordMessages();
    }
};

}  // namespace

TEST_F(Helpers, WarningTextFillsThePlaceholderOrQuotesTheText) {
    vurWarningText(nullptr, 3004, "/data/a.ovs", MB_OK);
    // Text 3020 comes out with the argument quoted behind the sentence, while 3004 takes it inside
    // its own quotes.
    vurWarningText(nullptr, 3020, "x.msa", MB_OK);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "The spectrum could not be written to '/data/a.ovs'.");
    EXPECT_EQ(messages[1], "The logarithm needs values above 0. 'x.msa'");
}

TEST_F(Helpers, NumberTexts) {
    // One digit after the point stays, so "0.000" becomes "0.0". Without a point nothing is cut:
    // "120" keeps its zero.
    const struct {
        const char* in;
        const char* out;
    } trims[] = {{"10", "10"}, {"1.0", "1.0"}, {"0.000", "0.0"}, {"3.000", "3.0"}, {"2.50", "2.5"}, {"120", "120"}};
    for (const auto& c : trims) {
        char text[40];
        // The trimming works in place, so each case needs a writable copy of its literal.
        std::strcpy(text, c.in);
        vurTrimZeros(text);
        EXPECT_STREQ(text, c.out) << c.in;
    }
    char out[40];
    EXPECT_STREQ(vurFormatNumber(out, 2.5, 3), "2.5");
    EXPECT_STREQ(vurFormatNumber(out, 3, 2), "3.0");
    const struct {
        double value;
        const char* out;
    } extended[] = {{2, "2.0"}, {1e20, "1.0E+20"}, {1.5, "1.5"}};
    for (const auto& c : extended) EXPECT_STREQ(vurFormatNumberEx(out, "%.8lG", c.value), c.out) << c.value;
    // The user's decimal separator stands for the point.
    appWriteProfileString("System", "DecimalSeparator", ",", 0);
    EXPECT_STREQ(vurFormatNumber(out, 2.5, 3), "2,5");
    EXPECT_STREQ(vurFormatNumberEx(out, "%.8lG", 1.5), "1,5");
    // The point is put back so the comma does not carry over. The EXPECT checks above do not leave
    // the test, so a mismatch still gets here.
    appWriteProfileString("System", "DecimalSeparator", ".", 0);
}

TEST_F(Helpers, ExponentTexts) {
    const struct {
        const char* in;
        bool split;
        const char* text;
        const char* exponent;
    } cases[] = {{"1.50e+003", true, "1.50*10", "3"}, {"2.0e-012", true, "2.0*10", "-12"}, {"12.5", false, "12.5", ""}};
    for (const auto& c : cases) {
        // The "old" start value shows that a text without an exponent, "12.5", empties the
        // exponent buffer and does not just leave it alone.
        char text[40], exponent[8] = "old";
        std::strcpy(text, c.in);
        EXPECT_EQ(vurFormatExponent(text, sizeof text, exponent, sizeof exponent), c.split) << c.in;
        EXPECT_STREQ(text, c.text) << c.in;
        EXPECT_STREQ(exponent, c.exponent) << c.in;
    }
}

TEST_F(Helpers, ExtensionsAndPowersOfTwo) {
    // "noext" must return null and also clear what the calls before left in the buffer.
    char out[MAX_PATH] = "old";
    EXPECT_STREQ(vurGetExtension("/data/run.msa", out), ".msa");
    EXPECT_STREQ(vurGetExtension("a.b\\c", out), ".b\\c") << "the last point of the whole path";
    EXPECT_EQ(vurGetExtension("noext", out), nullptr);
    EXPECT_STREQ(out, "");
    // Exact powers stay as they are, 8 gives 8, while 1025 goes up to 2048.
    const struct {
        DWORD in, out;
    } powers[] = {{1, 1}, {5, 8}, {8, 8}, {1025, 2048}};
    for (const auto& c : powers) EXPECT_EQ(vurNextPowerOfTwo(c.in), c.out) << c.in;
}
