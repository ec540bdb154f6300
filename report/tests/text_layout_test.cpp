// Line breaking and font heights of report texts, and the text extents
// they rest on compared with Pillow's measure of the same font file (without
// pair kerning, which text output of the window system does not apply).
#include "report_fixture.h"
#include "text_layout.h"

#include <windows.h>

#include <cmath>
#include <string>
#include <vector>

using namespace reptest;

namespace {

// A memory DC with a font of equal advances (one unit per pixel).
struct FixedAdvanceDC {
    FixedAdvanceDC() : dc(CreateCompatibleDC(nullptr)) {
        // The negative height asks for a character height of 20 pixels and not for a line height.
        // All the characters of this face are equally wide, so a line width can be given as a
        // number of characters.
        LOGFONT lf{};
        lf.lfHeight = -20;
        lf.lfWeight = FW_NORMAL;
        std::strcpy(lf.lfFaceName, "DejaVu Sans Mono");
        font = CreateFontIndirect(&lf);
        old = SelectObject(dc, font);
    }
    ~FixedAdvanceDC() {
        // The font must leave the DC before it is deleted, so the object that was selected before
        // is put back first, and the DC goes last.
        SelectObject(dc, old);
        DeleteObject(font);
        DeleteDC(dc);
    }
    int widthOf(int characters) const {
        const std::string text(size_t(characters), 'x');
        SIZE size{};
        GetTextExtentPoint32(dc, text.c_str(), characters, &size);
        return size.cx;
    }
    HDC dc;
    HFONT font;
    HGDIOBJ old;
};

// Turns the start and length of each line into the piece of text it covers, so that a case can
// list its lines as strings. Both count bytes of the text. Line break characters belong to no
// line, which is why "abc\r\ndef" gives "abc" and "def". The returned count must match the filled
// vector.
std::vector<std::string> brokenLines(HDC dc, const std::string& text, BOOL singleLine, BOOL wordBreak, int width) {
    std::vector<repTextLine> lines;
    const int count = repBreakLines(dc, text.c_str(), int(text.size()), singleLine, wordBreak, width, lines);
    EXPECT_EQ(count, int(lines.size()));
    std::vector<std::string> out;
    for (const repTextLine& line : lines) out.push_back(text.substr(size_t(line.start), size_t(line.length)));
    return out;
}

}  // namespace

TEST(TextLayout, BreakLinesCases) {
    // Five characters of two bytes each in UTF-8, so 10 bytes that take the width of 5 characters.
    const std::string kUmlauts = "\xc3\xa4\xc3\xb6\xc3\xbc\xc3\xa4\xc3\xb6";
    FixedAdvanceDC measure;
    // The width limit of every case, taken from the same DC that does the breaking, so the
    // expected lines do not depend on the pixel width of the font.
    const int tenCharacters = measure.widthOf(10);
    struct Case {
        const char* what;
        std::string text;
        BOOL singleLine, wordBreak;
        std::vector<std::string> lines;
    };
    // With room for 10 characters, "one two three" needs 13, so the line ends after "one two " and
    // keeps its blank; "three four" is exactly 10 and still fits. A word that is too wide by
    // itself stays whole, and the blank behind it is dropped: "abcdefghijklmnop" and "qr". A break
    // at the very end adds an empty last line, while an empty text has no line at all. The umlaut
    // case is 5 + 1 + 6 = 12 characters, so it wraps at the blank.
    const Case cases[] = {
        {"empty text", "", FALSE, TRUE, {}},
        {"empty single line", "", TRUE, TRUE, {}},
        {"CR LF", "abc\r\ndef", FALSE, TRUE, {"abc", "def"}},
        {"letter and CR LF", "a\r\n", FALSE, TRUE, {"a", ""}},
        {"letter and lone LF", "a\n", FALSE, TRUE, {"a", ""}},
        {"empty line between", "x\r\n\r\ny", FALSE, TRUE, {"x", "", "y"}},
        {"lone CR", "a\rb", FALSE, TRUE, {"a", "b"}},
        {"wrapped before the word too wide", "one two three four", FALSE, TRUE, {"one two ", "three four"}},
        {"line exactly full", "abcde fghi", FALSE, TRUE, {"abcde fghi"}},
        {"word longer than the line", "abcdefghijklmnop qr", FALSE, TRUE, {"abcdefghijklmnop", "qr"}},
        {"word longer than the line alone", "abcdefghijklmnop", FALSE, TRUE, {"abcdefghijklmnop"}},
        {"trailing blanks", "ab   ", FALSE, TRUE, {"ab   "}},
        {"leading blanks", "  ab", FALSE, TRUE, {"  ab"}},
        {"tabs are characters", "abcdefgh\tijk lm", FALSE, TRUE, {"abcdefgh\tijk", "lm"}},
        {"no word wrapping", "one two three four five", FALSE, FALSE, {"one two three four five"}},
        {"single line keeps breaks", "a\r\nb", TRUE, TRUE, {"a\r\nb"}},
        {"multi-byte characters stay whole", kUmlauts + " " + kUmlauts + "\xc3\xbc", FALSE, TRUE,
         {kUmlauts + " ", kUmlauts + "\xc3\xbc"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(brokenLines(measure.dc, c.text, c.singleLine, c.wordBreak, tenCharacters), c.lines) << c.what;
}

TEST(TextLayout, NoWidthStillEndsEveryLine) {
    FixedAdvanceDC measure;
    // With a negative width not even one character fits. Each word must still be taken whole onto
    // a line of its own, or the breaking would never move on.
    EXPECT_EQ(brokenLines(measure.dc, "ab cd\nef", FALSE, TRUE, -100), (std::vector<std::string>{"ab", "cd", "ef"}));
}

TEST(TextLayout, PointSizeHeights) {
    struct Case {
        int points;
        BOOL known;
        int height;
    };
    // Heights are negative and in tenths of a millimetre, 254 to the inch of 72 points: 10 points
    // give 35.28, so -35. Sizes from 4 to 72 are known, with 3 and 73 just outside.
    const Case cases[] = {{3, FALSE, 0},  {4, TRUE, -14},  {5, TRUE, -17},   {9, TRUE, -32},   {10, TRUE, -35},
                          {20, TRUE, -70}, {26, TRUE, -91}, {37, TRUE, -130}, {69, TRUE, -244}, {72, TRUE, -254},
                          {73, FALSE, 0}, {-10, FALSE, 0}};
    for (const Case& c : cases) {
        int height = 0;
        EXPECT_EQ(repFontHeightForPointSize(c.points, height), c.known) << c.points;
        if (c.known) EXPECT_EQ(height, c.height) << c.points;
    }
    // Off the rounded formula only where pages were laid out with other
    // heights.
    for (int points = 4; points <= 72; ++points) {
        int height = 0;
        repFontHeightForPointSize(points, height);
        const int formula = -int(std::lround(points * 254.0 / 72.0));
        // These sizes differ from the rounded value by one unit, in either direction: 5 points
        // give 17.64, rounded 18, but the height is 17; 69 points give 243.42, rounded 243, but
        // the height is 244.
        const bool kept = points == 5 || points == 20 || points == 26 || points == 37 || points == 41 ||
                          points == 56 || points == 69;
        // Checks both ways: a listed size must differ from the formula and an unlisted one must
        // match it, so neither a lost exception nor a new one goes unnoticed.
        EXPECT_EQ(height != formula, kept) << points;
        EXPECT_LE(std::abs(height - formula), 1) << points;
    }
}

TEST(TextLayout, ExtentsAgreeWithPillowForTheSameFontFile) {
    const char* lines[] = {"Sample 12, stained", "Wg 0.5 mm", "HEK-293 cells (x40)", "i"};
    for (int pixels : {12, 20, 35}) {
        HDC dc = CreateCompatibleDC(nullptr);
        LOGFONT lf{};
        lf.lfHeight = -pixels;
        lf.lfWeight = FW_NORMAL;
        std::strcpy(lf.lfFaceName, "DejaVu Sans");
        HFONT font = CreateFontIndirect(&lf);
        HGDIOBJ old = SelectObject(dc, font);
        for (const char* line : lines) {
            SIZE size{};
            ASSERT_TRUE(GetTextExtentPoint32(dc, line, int(std::strlen(line)), &size));
            // fc-match finds the font file by name, so that Pillow measures the installed face.
            // The line is placed between single quotes in the Python source, so a new sample must
            // contain no quote or backslash.
            const std::string script =
                "import subprocess\n"
                "from PIL import ImageFont\n"
                "path = subprocess.run(['fc-match', '-f', '%{file}', 'DejaVu Sans:style=Book'], capture_output=True, "
                "text=True).stdout\n"
                "font = ImageFont.truetype(path, " + std::to_string(pixels) + ")\n"
                "print(font.getlength(" + "'" + std::string(line) + "', features=['-kern']))\n";
            const double pillow = std::stod(runPython(script));
            // The extent is a whole number of pixels while Pillow returns a fraction, so a
            // difference of up to one pixel is accepted.
            EXPECT_LE(std::abs(size.cx - pillow), 1.0) << line << " at " << pixels << " px";
        }
        SelectObject(dc, old);
        DeleteObject(font);
        DeleteDC(dc);
    }
}
