// Character placement with justification, text with tab stops, the font
// families, and dates by picture and in the user's forms.
#include "gdi_fixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <string>
#include <vector>

namespace {

// Measures and places text through a memory DC that holds one font, then checks date formatting
// and font enumeration, which need no such DC. FontDC selects the font for its lifetime and gives
// the natural width of a string; placed returns the advance of each character, and the placement
// tests compare the sum of these with that width. Expected widths come from the same font rather
// than from fixed numbers.
struct FontDC {
    explicit FontDC(const char* face = "DejaVu Sans") : dc(CreateCompatibleDC(nullptr)) {
        LOGFONT lf{};
        // A negative height asks for an em of 20 pixels; a positive one would set the height of
        // the whole cell.
        lf.lfHeight = -20;
        // The face name, with its terminator, must fit the 32 characters of lfFaceName.
        std::strcpy(lf.lfFaceName, face);
        font = CreateFontIndirect(&lf);
        old = SelectObject(dc, font);
    }
    ~FontDC() {
        // The font has to leave the DC before it is deleted.
        SelectObject(dc, old);
        DeleteObject(font);
        DeleteDC(dc);
    }
    int width(const char* text) const {
        SIZE size{};
        GetTextExtentPoint32(dc, text, int(std::strlen(text)), &size);
        return size.cx;
    }
    HDC dc;
    HFONT font;
    HGDIOBJ old;
};

// nGlyphs goes in as the room in the array, 64, and comes back as the number of characters placed,
// to which the result is cut. A text must therefore have at most 64 characters. The -1 filling
// makes an advance that was never written show up in the sums.
std::vector<int> placed(HDC dc, const char* text, int maxExtent, DWORD flags, DWORD* answer = nullptr) {
    std::vector<int> dx(64, -1);
    GCP_RESULTS results{};
    results.lStructSize = sizeof results;
    results.lpDx = dx.data();
    results.nGlyphs = UINT(dx.size());
    const DWORD a = GetCharacterPlacement(dc, text, int(std::strlen(text)), maxExtent, &results, flags);
    if (answer) *answer = a;
    dx.resize(results.nGlyphs);
    return dx;
}

}  // namespace

TEST(GdiPlacement, AdvancesAddUpToTheTextWidth) {
    FontDC f;
    DWORD answer = 0;
    const std::vector<int> dx = placed(f.dc, "Wg 0.5 mm", 0, 0, &answer);
    ASSERT_EQ(dx.size(), 9u);
    EXPECT_EQ(std::accumulate(dx.begin(), dx.end(), 0), f.width("Wg 0.5 mm"));
    // The low word of the answer is the width, the high word the height.
    EXPECT_EQ(LOWORD(answer), f.width("Wg 0.5 mm"));
    // Characters, not bytes: "µm" is two.
    EXPECT_EQ(placed(f.dc, "\xc2\xb5m", 0, 0).size(), 2u);
}

TEST(GdiPlacement, JustificationSpreadsTheRestOverTheBlanks) {
    FontDC f;
    const char* text = "ab cd ef";
    const int natural = f.width(text);
    const std::vector<int> plain = placed(f.dc, text, 0, 0);
    // The 11 extra pixels are odd on purpose: two blanks, at 2 and 5, can't share them evenly, so
    // one gets 5 and the other 6. That is why the shares may differ by 1 below.
    const std::vector<int> wide = placed(f.dc, text, natural + 11, GCP_JUSTIFY | GCP_MAXEXTENT);
    EXPECT_EQ(std::accumulate(wide.begin(), wide.end(), 0), natural + 11);
    for (size_t i = 0; i < wide.size(); ++i)
        if (text[i] != ' ') EXPECT_EQ(wide[i], plain[i]) << i;
    EXPECT_EQ(wide[2] + wide[5] - plain[2] - plain[5], 11);
    EXPECT_LE(std::abs((wide[2] - plain[2]) - (wide[5] - plain[5])), 1);
    // Without blanks the characters move apart; narrower than the text
    // nothing changes.
    const std::vector<int> word = placed(f.dc, "abcd", f.width("abcd") + 6, GCP_JUSTIFY);
    EXPECT_EQ(std::accumulate(word.begin(), word.end(), 0), f.width("abcd") + 6);
    EXPECT_EQ(placed(f.dc, text, natural - 10, GCP_JUSTIFY), plain);
}

TEST(GdiPlacement, TooSmallABufferFails) {
    FontDC f;
    int dx[2];
    GCP_RESULTS results{};
    results.lStructSize = sizeof results;
    results.lpDx = dx;
    // Room for two advances, but three characters to place.
    results.nGlyphs = 2;
    EXPECT_EQ(GetCharacterPlacement(f.dc, "abc", 3, 0, &results, 0), 0u);
}

TEST(GdiPlacement, TabbedTextMovesToTheStops) {
    gditest::Canvas canvas(400, 40);
    FontDC f;
    SelectObject(canvas.dc, f.font);
    const INT stop = 200;
    // The last argument is where tab stops are counted from. Text and stops both begin at 10, so
    // "cd" starts at 210, which is 200 from the start of the text.
    const LONG answer = TabbedTextOut(canvas.dc, 10, 5, "ab\tcd", 5, 1, &stop, 10);
    // The second part starts at the stop: the width runs to its end.
    EXPECT_EQ(LOWORD(answer), 200 + f.width("cd"));
    TEXTMETRIC metrics{};
    GetTextMetrics(f.dc, &metrics);
    // Without a list the stops are eight average character widths apart. The "a" ends before the
    // first one, so "b" starts there.
    const LONG defaults = TabbedTextOut(canvas.dc, 0, 5, "a\tb", 3, 0, nullptr, 0);
    EXPECT_EQ(LOWORD(defaults), 8 * metrics.tmAveCharWidth + f.width("b"));
}

TEST(DateFormat, PicturesAndTheUsersForms) {
    SYSTEMTIME date{};
    date.wYear = 2026;
    date.wMonth = 3;
    date.wDay = 7;
    struct Case {
        const char* picture;
        const char* text;
    };
    // A single y gives the year in two digits, MMM the short month name, and text in quotes is
    // copied without them.
    const Case cases[] = {
        {"d/y/M", "7/26/3"}, {"dd.MM.yyyy", "07.03.2026"}, {"yyyy-MM-dd", "2026-03-07"}, {"d 'of' MMM", "7 of Mar"},
    };
    char text[81];
    for (const Case& c : cases) {
        // The returned length includes the terminator, hence the 1 added.
        EXPECT_EQ(GetDateFormat(LOCALE_USER_DEFAULT, 0, &date, c.picture, text, sizeof text),
                  int(std::strlen(c.text)) + 1)
            << c.picture;
        EXPECT_STREQ(text, c.text);
    }
    // A null picture selects the user's own form, here the short date.
    EXPECT_GT(GetDateFormat(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &date, nullptr, text, sizeof text), 0);
    EXPECT_STREQ(text, "07.03.2026");
    // A size of 0 only asks for the room needed: four digits and the terminator. Four bytes are
    // therefore one too few in the next call.
    EXPECT_EQ(GetDateFormat(LOCALE_USER_DEFAULT, 0, &date, "yyyy", nullptr, 0), 5);
    EXPECT_EQ(GetDateFormat(LOCALE_USER_DEFAULT, 0, &date, "yyyy", text, 4), 0);
    // The whole date is checked: month 13 fails although the picture shows only the year.
    date.wMonth = 13;
    EXPECT_EQ(GetDateFormat(LOCALE_USER_DEFAULT, 0, &date, "yyyy", text, sizeof text), 0);
}

TEST(GdiFontFamilies, TheFacesTextIsDrawnWith) {
    struct Listed {
        std::vector<std::string> faces;
        // More than the number of faces listed, so by default the enumeration runs to its end.
        int stopAfter = 99;
    };
    // The lambda captures nothing, so that it converts to a plain function pointer; its list comes
    // in through the LPARAM.
    const FONTENUMPROC collect = [](const LOGFONT* font, const TEXTMETRIC* metrics, DWORD type, LPARAM data) {
        auto* listed = reinterpret_cast<Listed*>(data);
        EXPECT_EQ(type, DWORD(TRUETYPE_FONTTYPE));
        EXPECT_GT(metrics->tmHeight, 0);
        listed->faces.push_back(font->lfFaceName);
        // Returning 0 stops the enumeration, and EnumFontFamilies hands back the last value
        // returned here.
        return int(listed->faces.size()) < listed->stopAfter ? 1 : 0;
    };
    Listed all;
    EXPECT_EQ(EnumFontFamilies(nullptr, nullptr, collect, LPARAM(&all)), 1);
    EXPECT_EQ(all.faces, (std::vector<std::string>{"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono"}));
    Listed one;
    // Family names match whatever their case, but the face is reported in its own spelling.
    EXPECT_EQ(EnumFontFamilies(nullptr, "dejavu serif", collect, LPARAM(&one)), 1);
    EXPECT_EQ(one.faces, std::vector<std::string>{"DejaVu Serif"});
    Listed none;
    // No family matches, so the callback never runs and the answer stays 1; only the empty list
    // shows that nothing was found.
    EXPECT_EQ(EnumFontFamilies(nullptr, "Arial", collect, LPARAM(&none)), 1);
    EXPECT_TRUE(none.faces.empty());
    Listed first;
    // The first face already makes the callback return 0, so the call answers 0 with one face
    // collected.
    first.stopAfter = 1;
    EXPECT_EQ(EnumFontFamilies(nullptr, nullptr, collect, LPARAM(&first)), 0);
    EXPECT_EQ(first.faces.size(), 1u);
}
