// The font page of the property sheet, driven by messages: the faces the
// font families give, each one fontconfig knows; sizes and styles of a
// face; the settings of a selection shown, mixed values left open; only
// what the user changed handed back; the preview looked at on its pixels.
#include "canvas_png.h"
#include "font_page.h"
#include "report_fixture.h"

#include <QImage>

#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace reptest;

namespace {

std::vector<std::string> comboTexts(HWND page, int combo) {
    std::vector<std::string> texts;
    const int count = int(SendDlgItemMessage(page, combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // CB_GETLBTEXT is not told the size of the buffer, so an item must fit in 255 characters
        // and the closing zero.
        char text[256] = "";
        SendDlgItemMessage(page, combo, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
        texts.emplace_back(text);
    }
    return texts;
}

// Gives CB_ERR, which is -1, when nothing is selected; a mixed value shows up this way.
int selectedIndex(HWND page, int combo) { return int(SendDlgItemMessage(page, combo, CB_GETCURSEL, 0, 0)); }

// No selection reads as an empty string, so a test can compare an open value like any other text.
std::string selectedText(HWND page, int combo) {
    const int index = selectedIndex(page, combo);
    return index < 0 ? "" : comboTexts(page, combo).at(size_t(index));
}

// Selects the item as the user does, telling the page.
void choose(HWND page, int combo, const char* text) {
    // Starting at -1 searches the whole list, and the exact search keeps "4" from finding "48". A
    // failed assertion leaves only this helper; the calling test goes on.
    const LRESULT index = SendDlgItemMessage(page, combo, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(text));
    ASSERT_GE(index, 0) << text;
    // CB_SETCURSEL sends no notification to the parent, so the page would not learn of the choice
    // without the CBN_SELCHANGE sent next.
    SendDlgItemMessage(page, combo, CB_SETCURSEL, WPARAM(index), 0);
    SendMessage(page, WM_COMMAND, MAKEWPARAM(combo, CBN_SELCHANGE), LPARAM(GetDlgItem(page, combo)));
}

// BM_CLICK lets the button change its own state and notify the page, so no separate WM_COMMAND is
// needed here.
void click(HWND page, int box) { SendDlgItemMessage(page, box, BM_CLICK, 0, 0); }

int CALLBACK collectFamily(const LOGFONT* font, const TEXTMETRIC*, DWORD, LPARAM data) {
    reinterpret_cast<std::vector<std::string>*>(data)->emplace_back(font->lfFaceName);
    // A nonzero result keeps the enumeration going; zero would end it after the first family.
    return 1;
}

std::vector<std::string> enumeratedFamilies() {
    std::vector<std::string> families;
    HDC screen = GetDC(nullptr);
    // With no family name given, the call reports one font for each family rather than every style
    // of one.
    EnumFontFamilies(screen, nullptr, &collectFamily, reinterpret_cast<LPARAM>(&families));
    ReleaseDC(nullptr, screen);
    return families;
}

// The families fontconfig lists, each name of a family on its own.
std::set<std::string> fontconfigFamilies() {
    // The pattern ":" matches every font, and "family" limits the output to family names. A line
    // can hold several names separated by commas, so "A,B" is split into two entries, and the set
    // drops those repeated by other styles.
    const orvtest::ToolResult r = orvtest::runTool("/usr/bin/fc-list", {":", "family"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::set<std::string> families;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream names(line);
        for (std::string name; std::getline(names, name, ',');) families.insert(name);
    }
    return families;
}

// The page in a sheet of its own, open while the object lives.
struct OpenFontPage {
    // The page is added before Create, and its window handle is read only afterwards, when the
    // sheet has made the page's window.
    explicit OpenFontPage(tagREPFONTSETTINGS* settings, int fontTypes = TRUETYPE_FONTTYPE)
        : sheet("Properties"), page(fontTypes, settings) {
        sheet.AddPage(&page);
        EXPECT_TRUE(sheet.Create());
        window = page.m_hWnd;
    }
    ~OpenFontPage() {
        // A test may already have destroyed the sheet's window, hence the check. Doing it here, in
        // the destructor's body, closes the window while both the sheet and the page still exist.
        if (sheet.m_hWnd) sheet.DestroyWindow();
    }
    // Asks the page for its changes with a face and a size that no test chooses, so that a field
    // left alone can be told from one written. It also works after the window is destroyed, as it
    // goes to the page object.
    tagREPFONTSETTINGS changes() const {
        tagREPFONTSETTINGS out;
        out.face = "untouched";
        out.size = -7;
        page.GetFontChanges(&out);
        return out;
    }
    // The order matters: the constructor sets up the sheet first, and the page is destroyed before
    // the sheet.
    CPropertySheet sheet;
    CZylReportFontCompPP page;
    // A copy of the page's handle, which goes stale once the sheet's window is destroyed.
    HWND window = nullptr;
};

// A selection that agrees on every value. Tests clear single "Set" flags to make a value mixed,
// and the bold style, underline and blue differ from what a page shows without settings or would
// be easy to miss.
tagREPFONTSETTINGS commonFont() {
    tagREPFONTSETTINGS s;
    s.valid = 1;
    s.face = "DejaVu Serif";
    s.size = 12;
    s.style = kRepStyleBold;
    s.strikeOut = 0;
    s.underline = 1;
    s.colour = RGB(0, 0, 200);
    s.faceSet = s.sizeSet = s.styleSet = s.strikeOutSet = s.underlineSet = 1;
    return s;
}

// Kept as text and in list order, because the comparison with the combo box covers both.
const std::vector<std::string> kStandardSizes = {"4",  "5",  "6",  "7",  "8",  "9",  "10", "11", "12", "14",
                                                 "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"};

}  // namespace

TEST(FontPage, FacesAreTheFontFamiliesEachOneFontconfigKnows) {
    OpenFontPage open(nullptr);
    const std::vector<std::string> faces = comboTexts(open.window, kFontFaces);
    // The vectors are compared whole, so the page must keep the enumeration's order and neither
    // drop nor repeat a family.
    EXPECT_EQ(faces, enumeratedFamilies());
    ASSERT_FALSE(faces.empty());
    const std::set<std::string> known = fontconfigFamilies();
    for (const std::string& face : faces) EXPECT_TRUE(known.count(face)) << face;
    // The first face is chosen; a TrueType face has the standard sizes and
    // every style; the page's starting size is chosen.
    EXPECT_EQ(selectedIndex(open.window, kFontFaces), 0);
    EXPECT_EQ(comboTexts(open.window, kFontSizes), kStandardSizes);
    EXPECT_EQ(comboTexts(open.window, kFontStyles),
              (std::vector<std::string>{"Regular", "Bold", "Italic", "Bold Italic"}));
    EXPECT_EQ(selectedText(open.window, kFontSizes), "10");
    EXPECT_EQ(selectedText(open.window, kFontStyles), "Regular");
    // A filter no face passes leaves the font controls disabled.
    OpenFontPage none(nullptr, RASTER_FONTTYPE);
    EXPECT_TRUE(comboTexts(none.window, kFontFaces).empty());
    for (int control : {kFontFaces, kFontSizes, kFontStyles, kFontStrikeOut, kFontUnderline})
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(none.window, control))) << control;
}

TEST(FontPage, TheSelectionsFontIsShownAndMixedValuesLeftOpen) {
    struct Case {
        const char* name;
        // A pointer to member lets one loop clear a different flag for each case; null stands for
        // the case where everything is shared.
        int tagREPFONTSETTINGS::*unset;  // the value the selection does not share
        int control;                     // where it shows as open
    };
    const Case cases[] = {
        {"all common", nullptr, 0},
        {"mixed faces", &tagREPFONTSETTINGS::faceSet, kFontFaces},
        {"mixed sizes", &tagREPFONTSETTINGS::sizeSet, kFontSizes},
        {"mixed styles", &tagREPFONTSETTINGS::styleSet, kFontStyles},
        {"mixed strike-out", &tagREPFONTSETTINGS::strikeOutSet, kFontStrikeOut},
        {"mixed underline", &tagREPFONTSETTINGS::underlineSet, kFontUnderline},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tagREPFONTSETTINGS settings = commonFont();
        // Only the flag is cleared. The value itself stays in the settings, so the page has to go
        // by the flag to leave the control open.
        if (c.unset) settings.*c.unset = 0;
        OpenFontPage open(&settings);
        const HWND w = open.window;
        EXPECT_EQ(selectedText(w, kFontFaces), c.control == kFontFaces ? "" : "DejaVu Serif");
        EXPECT_EQ(selectedText(w, kFontSizes), c.control == kFontSizes ? "" : "12");
        EXPECT_EQ(selectedText(w, kFontStyles), c.control == kFontStyles ? "" : "Bold");
        // The strike-out value is 0 and the underline value 1, so between them the two boxes cover
        // unchecked, checked and the third, indeterminate state.
        EXPECT_EQ(IsDlgButtonChecked(w, kFontStrikeOut),
                  UINT(c.control == kFontStrikeOut ? BST_INDETERMINATE : BST_UNCHECKED));
        EXPECT_EQ(IsDlgButtonChecked(w, kFontUnderline),
                  UINT(c.control == kFontUnderline ? BST_INDETERMINATE : BST_CHECKED));
        EXPECT_TRUE(IsWindowEnabled(w));
        // Nothing changed: only the valid field is written.
        const tagREPFONTSETTINGS out = open.changes();
        EXPECT_EQ(out.valid, 0);
        EXPECT_EQ(std::string(out.face), "untouched");
        EXPECT_EQ(out.size, -7);
    }
    // A selection without a font disables the page.
    tagREPFONTSETTINGS noFont = commonFont();
    // The other fields stay filled in, which shows that this flag alone disables the page.
    noFont.valid = 0;
    OpenFontPage open(&noFont);
    EXPECT_FALSE(IsWindowEnabled(open.window));
}

TEST(FontPage, OnlyWhatTheUserChangedIsHandedBack) {
    struct Changed {
        int face, size, style, strikeOut, underline, colour;
    };
    struct Case {
        const char* name;
        // The lambdas capture nothing and so convert to a plain function pointer; all they act on
        // is the page's window.
        void (*act)(HWND);
        Changed changed;
    };
    const Case cases[] = {
        {"face of mixed faces", [](HWND w) { choose(w, kFontFaces, "DejaVu Sans Mono"); }, {1, 0, 0, 0, 0, 0}},
        {"size", [](HWND w) { choose(w, kFontSizes, "24"); }, {0, 1, 0, 0, 0, 0}},
        {"style", [](HWND w) { choose(w, kFontStyles, "Bold Italic"); }, {0, 0, 1, 0, 0, 0}},
        // One click on the open box makes it an ordinary box, changed.
        {"mixed strike-out clicked", [](HWND w) { click(w, kFontStrikeOut); }, {0, 0, 0, 1, 0, 0}},
        {"underline", [](HWND w) { click(w, kFontUnderline); }, {0, 0, 0, 0, 1, 0}},
        {"colour", [](HWND w) { SendMessage(w, OD_WM_COLOR_CHANGED, kFontColour, LPARAM(RGB(200, 0, 0))); },
         {0, 0, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tagREPFONTSETTINGS settings = commonFont();
        // Face and strike-out start mixed in every case, so the first and the fourth case change a
        // value that was open, and the others show that open values left alone are not reported.
        settings.faceSet = 0;
        settings.strikeOutSet = 0;
        OpenFontPage open(&settings);
        c.act(open.window);
        const tagREPFONTSETTINGS out = open.changes();
        EXPECT_EQ(out.valid, 1);
        // The flags now mean "changed by the user" and no longer "shared by the selection": size,
        // style and underline went in as 1 and come back 0 unless the case touched them.
        EXPECT_EQ(out.faceSet, c.changed.face);
        EXPECT_EQ(out.sizeSet, c.changed.size);
        EXPECT_EQ(out.styleSet, c.changed.style);
        EXPECT_EQ(out.strikeOutSet, c.changed.strikeOut);
        EXPECT_EQ(out.underlineSet, c.changed.underline);
        EXPECT_EQ(out.colourSet, c.changed.colour);
        // Once anything has changed, the values that did not change come back too, as the page was
        // given them: choosing a style still returns size 12. The flags tell the caller which ones
        // to apply.
        EXPECT_EQ(out.size, c.changed.size ? 24 : 12);
        EXPECT_EQ(out.style, c.changed.style ? kRepStyleBoldItalic : kRepStyleBold);
        EXPECT_EQ(out.underline, c.changed.underline ? 0 : 1);
        EXPECT_EQ(out.colour, c.changed.colour ? RGB(200, 0, 0) : RGB(0, 0, 200));
        // The face is compared only when chosen, since it was mixed at the start and has no single
        // value to expect otherwise.
        if (c.changed.face) {
            EXPECT_EQ(std::string(out.face), "DejaVu Sans Mono");
        }
        // BS_TYPEMASK leaves only the kind of button, which must no longer be the three-state one.
        // The value handed back is then compared with what the box shows, whichever way the click
        // turned it.
        if (c.changed.strikeOut) {
            EXPECT_EQ(GetWindowLong(GetDlgItem(open.window, kFontStrikeOut), GWL_STYLE) & BS_TYPEMASK,
                      LONG(BS_AUTOCHECKBOX));
            EXPECT_EQ(out.strikeOut, IsDlgButtonChecked(open.window, kFontStrikeOut) == BST_CHECKED ? 1 : 0);
        }
        // The sheet still gets the changes once the page's window is gone.
        open.sheet.DestroyWindow();
        // The handle in open.window is no longer valid here, so this relies on values the page
        // object has kept.
        const tagREPFONTSETTINGS kept = open.changes();
        EXPECT_EQ(kept.valid, 1);
        EXPECT_EQ(kept.colourSet, c.changed.colour);
        EXPECT_EQ(kept.size, out.size);
    }
}

namespace {

// Pixels of the colour inside the rectangle of the page's picture.
int pixelsOf(const QImage& image, const RECT& r, COLORREF colour) {
    int count = 0;
    // The rectangle is cut to the picture, as pixels outside it cannot be read; right and bottom
    // are not included, as usual for a RECT.
    for (int y = std::max<int>(0, r.top); y < std::min<int>(image.height(), r.bottom); ++y)
        for (int x = std::max<int>(0, r.left); x < std::min<int>(image.width(), r.right); ++x) {
            const QRgb p = image.pixel(x, y);
            // The match is exact, so the blended pixels at the edges of smoothed letters are not
            // counted.
            if (qRed(p) == GetRValue(colour) && qGreen(p) == GetGValue(colour) && qBlue(p) == GetBValue(colour))
                ++count;
        }
    return count;
}

}  // namespace

TEST(FontPage, ThePreviewShowsTheSampleInTheChosenFontAndColour) {
    tagREPFONTSETTINGS settings = commonFont();
    // Without the underline, the coloured pixels in the preview come from the letters.
    settings.underline = 0;
    OpenFontPage open(&settings);
    const HWND w = open.window;
    RECT frame{};
    GetWindowRect(GetDlgItem(w, kFontPreview), &frame);
    // GetWindowRect gives screen coordinates, while the pixels are looked up from the page's
    // corner. The count of 2 converts both corners of the rectangle.
    MapWindowPoints(nullptr, w, reinterpret_cast<POINT*>(&frame), 2);
    // Two pixels less on each side keep the preview's border out of the count.
    InflateRect(&frame, -2, -2);

    const std::string bluePng = scratchPath("font_page_blue.png");
    ASSERT_TRUE(winRenderWindowToImage(w, bluePng.c_str()));
    const QImage blue(QString::fromStdString(bluePng));
    const int bluePixels = pixelsOf(blue, frame, RGB(0, 0, 200));
    EXPECT_GT(bluePixels, 40);
    // No blue outside the preview (the colour button aside).
    RECT button{};
    GetWindowRect(GetDlgItem(w, kFontColour), &button);
    MapWindowPoints(nullptr, w, reinterpret_cast<POINT*>(&button), 2);
    const RECT whole{0, 0, blue.width(), blue.height()};
    // The whole picture must hold as many blue pixels as the preview and the button together, so a
    // single one drawn elsewhere breaks the equality.
    EXPECT_EQ(pixelsOf(blue, whole, RGB(0, 0, 200)), bluePixels + pixelsOf(blue, button, RGB(0, 0, 200)));

    // A new colour and a larger size: more pixels, all of the new colour.
    SendMessage(w, OD_WM_COLOR_CHANGED, kFontColour, LPARAM(RGB(200, 0, 0)));
    // Going from 12 to 20 makes the letters larger, so the count of red pixels can be expected to
    // pass the earlier blue one.
    choose(w, kFontSizes, "20");
    const std::string redPng = scratchPath("font_page_red.png");
    ASSERT_TRUE(winRenderWindowToImage(w, redPng.c_str()));
    const QImage red(QString::fromStdString(redPng));
    // No blue may remain in the preview, which shows that it was drawn afresh and not painted over
    // the old sample.
    EXPECT_EQ(pixelsOf(red, frame, RGB(0, 0, 200)), 0);
    EXPECT_GT(pixelsOf(red, frame, RGB(200, 0, 0)), bluePixels);
}
