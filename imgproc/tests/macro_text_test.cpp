// The macro text of the threshold dialogs.
#include "macro_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Compares the generated macro text with exact strings, then checks name escaping and the length
// limit. The flag switches the calls from the thr to the cthr family, and a null name becomes a
// bare NULL without quotes.
TEST(MacroText, FiveLinesWithQuotedNames)
{
    EXPECT_EQ(imgproc::thresholdMacroText("a.th", "b", false),
              "{\r\n  HTHRESHOLD hThr=thrLoad(\"a.th\");\r\n  thrSave(hThr, \"b\");\r\n  thrDestroy(&hThr);\r\n}\r\n");
    EXPECT_EQ(imgproc::thresholdMacroText(nullptr, "b", true),
              "{\r\n  HTHRESHOLD hThr=cthrLoad(NULL);\r\n  cthrSave(hThr, \"b\");\r\n  cthrDestroy(&hThr);\r\n}\r\n");
}

TEST(MacroText, QuotesAndBackslashesInNamesAreEscaped)
{
    // Unescaped, the quote in this name would end the string literal and turn the rest into a
    // second call.
    std::string text = imgproc::thresholdMacroText("x\"); DeleteAll(\"", "C:\\sets\\b", false);
    EXPECT_NE(text.find("thrLoad(\"x\\\"); DeleteAll(\\\"\");"), std::string::npos) << text;
    EXPECT_NE(text.find("thrSave(hThr, \"C:\\\\sets\\\\b\");"), std::string::npos) << text;
}

TEST(MacroText, LongNamesFitOrNothingIsRecorded)
{
    // Escaping doubles each backslash: 2000 become 4000, past the 999-character limit, while the
    // 300 below become 600 and fit.
    std::string huge(2000, '\\');
    EXPECT_EQ(imgproc::thresholdMacroText(huge.c_str(), "b", false), "") << "no broken text";
    std::string escaped(300, '\\');
    std::string text = imgproc::thresholdMacroText(escaped.c_str(), "b", false);
    ASSERT_FALSE(text.empty());
    EXPECT_LE(text.size(), 999u);
    EXPECT_NE(text.find(std::string(600, '\\') + "\");"), std::string::npos);
}

}  // namespace
