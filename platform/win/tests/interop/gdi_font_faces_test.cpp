// "Arial" is drawn with the face that fontconfig names for it: its texts
// are as wide as Pillow measures them in that face's file.
#include <windows.h>

#include <orvtest/orvtest.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// fc-match gives the file that fontconfig substitutes for Arial, and Pillow measures the text in
// that file, so the expected width comes from outside GDI.
TEST(GdiFontFaces, ArialHasTheWidthsOfItsMetricCompatibleFace) {
    const orvtest::ToolResult match = orvtest::runTool("fc-match", {"-f", "%{file}", "Arial"});
    ASSERT_EQ(match.exitCode, 0) << match.err;
    const char* text = "Spectrum 1.5*10 eV";
    // A size of 100 pixels here matches the character height of -100 below; the two widths compare
    // only while these agree.
    const orvtest::ToolResult measured = orvtest::runTool(
        orvtest::kPython, {"-c",
                           "import sys\nfrom PIL import ImageFont\n"
                           "print(ImageFont.truetype(sys.argv[1], 100).getlength(sys.argv[2]))",
                           match.out, text});
    ASSERT_EQ(measured.exitCode, 0) << measured.err;
    const double expected = std::strtod(measured.out.c_str(), nullptr);

    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = CreateFont(-100, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS,
                            CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FF_SWISS, "Arial");
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint32(dc, text, static_cast<int>(std::strlen(text)), &size));
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    // GDI returns whole units and may round each advance, whereas getlength gives a fraction,
    // hence two units of tolerance over the whole text.
    EXPECT_NEAR(size.cx, expected, 2.0) << match.out;
}

}  // namespace
