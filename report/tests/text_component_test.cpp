// Report texts: the attributes of new texts, the defaults kept in the
// profile (read back with crudini), their stored form, and their drawing
// turned and with the line widths of paper, looked at on the pixels.
#include "canvas_png.h"
#include "report_accessors.h"
#include "report_fixture.h"
#include "report_property_ids.h"
#include "served_document.h"
#include "text_attributes.h"
#include "text_component.h"
#include "text_defaults.h"

#include <orvtest/dib_canvas.h>
#include <zylutil/profile.h>

#include <fstream>
#include <iterator>

using namespace reptest;

namespace {

// The loops that clear the profile and those that check it all run over this list. A text default
// missing here would survive from one test into the next.
const char* const kTextDefaultKeys[] = {
    "TextDefaultFontFaceName",   "TextDefaultFontPointSize",   "TextDefaultFontColor",     "TextDefaultFontWeight",
    "TextDefaultFontItalic",     "TextDefaultFontUnderline",   "TextDefaultFontStrikeout", "TextDefaultHorzAlignment",
    "TextDefaultVertAlignment",  "TextDefaultMultiline",       "TextDefaultWordbreak",     "TextDefaultLineTransparent",
    "TextDefaultLineColor",      "TextDefaultLineWidth",       "TextDefaultLineStyle",     "TextDefaultFillTransparent",
    "TextDefaultFillColor",      "TextDefaultFillBkColor",     "TextDefaultFillBkMode",    "TextDefaultFillStyle",
    "TextDefaultFillHatch",
};

// The profile without text defaults, before and after the test.
struct NoTextDefaults {
    NoTextDefaults() { clear(); }
    // Clearing again in the destructor also covers a test that a failed ASSERT leaves early.
    ~NoTextDefaults() { clear(); }
    static void clear() {
        // A null value removes the entry, after which profileValue reports "<missing>".
        for (const char* key : kTextDefaultKeys) appWriteProfileString("Report", key, nullptr, 0);
    }
};

// The character spacing mode a test draws with, read again afterwards.
struct CharacterSpacing {
    explicit CharacterSpacing(int mode) {
        appWriteProfileInt("Report", "CharacterSpacing", mode, 0);
        // The mode is remembered once it has been read, so writing the profile alone would not
        // reach texts drawn later. Forgetting it after the write makes the next read find the new
        // value.
        CZylReportTextComponent::ForgetCharacterSpacingMode();
    }
    ~CharacterSpacing() {
        appWriteProfileString("Report", "CharacterSpacing", nullptr, 0);
        CZylReportTextComponent::ForgetCharacterSpacingMode();
    }
};

// One table of these pairs serves both for setting attributes and for comparing them afterwards.
struct IntAttribute {
    DWORD id;
    int value;
};

// Where the test of new texts shows a default, the value here differs from it, for example 14
// points against 9 and multiline 0 against 1. An attribute that is lost on the way then can't pass
// by falling back to its default. The font height is left out because it follows from the point
// size and is checked separately.
const IntAttribute kChangedAttributes[] = {
    {REP_TEXT_POINT_SIZE, 14},         {REP_TEXT_FONT_COLOR, int(RGB(200, 10, 20))},
    {REP_TEXT_FONT_WEIGHT, 700},       {REP_TEXT_FONT_ITALIC, 1},
    {REP_TEXT_FONT_UNDERLINE, 1},      {REP_TEXT_FONT_STRIKEOUT, 1},
    {REP_TEXT_HORZ_ALIGNMENT, 2},      {REP_TEXT_VERT_ALIGNMENT, 1},
    {REP_TEXT_MULTILINE, 0},           {REP_TEXT_WORD_BREAK, 0},
    {REP_TEXT_LINE_TRANSPARENT, 0},    {REP_TEXT_LINE_COLOR, int(RGB(0, 0, 255))},
    {REP_TEXT_LINE_WIDTH, 3},          {REP_TEXT_LINE_STYLE, PS_DASH},
    {REP_TEXT_FILL_TRANSPARENT, 0},    {REP_TEXT_FILL_COLOR, int(RGB(255, 255, 0))},
    {REP_TEXT_FILL_BK_COLOR, int(RGB(1, 2, 3))}, {REP_TEXT_FILL_BK_MODE, OPAQUE},
    {REP_TEXT_FILL_STYLE, 2},          {REP_TEXT_FILL_HATCH, 3},
};

// EXPECT and not ASSERT, because ASSERT returns without a value and can't be used in a function
// that returns one. The id is printed in hex to identify the attribute that failed.
int attributeOf(const CZylReportTextComponent& text, DWORD id) {
    int value = -1;
    EXPECT_TRUE(repGetTextAttribute(text, id, value)) << std::hex << id;
    return value;
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The box around the dark pixels.
CRect inkBox(const orvtest::DibCanvas& canvas) {
    // The box starts inside out, with left and top at the canvas size and right and bottom at -1,
    // so the first dark pixel sets all four sides. Without any dark pixel it stays that way and
    // its width is negative.
    CRect box(canvas.width(), canvas.height(), -1, -1);
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (GetRValue(canvas.at(x, y)) < 128) {
                // Right and bottom lie one past the last dark pixel: a single one at (3, 5) gives
                // the box (3, 5, 4, 6), of width and height 1.
                box.left = std::min(box.left, LONG(x));
                box.top = std::min(box.top, LONG(y));
                box.right = std::max(box.right, LONG(x + 1));
                box.bottom = std::max(box.bottom, LONG(y + 1));
            }
    return box;
}

}  // namespace

TEST(TextComponent, NewTextsAreArialNinePointLeftAlignedWrappedWithoutOutline) {
    // Has to come before InitDefaults, which would otherwise take over whatever text defaults the
    // profile still holds.
    NoTextDefaults none;
    ServedDocument served;
    CZylReportTextComponent text;
    text.InitDefaults();
    CString face;
    ASSERT_TRUE(repGetTextFace(text, face));
    EXPECT_EQ(face, "Arial");
    EXPECT_EQ(attributeOf(text, REP_TEXT_POINT_SIZE), 9);
    EXPECT_EQ(attributeOf(text, REP_TEXT_FONT_HEIGHT), repGetUnitConverter(FALSE)->LogicalHeightForPoints(9));
    EXPECT_EQ(attributeOf(text, REP_TEXT_HORZ_ALIGNMENT), 0);
    EXPECT_EQ(attributeOf(text, REP_TEXT_VERT_ALIGNMENT), 0);
    EXPECT_EQ(attributeOf(text, REP_TEXT_MULTILINE), 1);
    EXPECT_EQ(attributeOf(text, REP_TEXT_WORD_BREAK), 1);
    EXPECT_EQ(attributeOf(text, REP_TEXT_LINE_TRANSPARENT), 1);
    EXPECT_EQ(attributeOf(text, REP_TEXT_FILL_TRANSPARENT), 1);
}

TEST(TextComponent, NewTextsNeedThePageViewport) {
    CZylReportTextComponent text;
    // No ServedDocument exists in this test, so there is no page viewport and InitDefaults raises.
    EXPECT_EQ(raisedBy([&] { text.InitDefaults(); }).location, 5010141);
}

TEST(TextDefaults, SavedDefaultsReproduceEveryAttributeOfTheText) {
    NoTextDefaults none;
    ServedDocument served;
    CZylReportTextComponent model;
    model.InitDefaults();
    repSetTextFace(model, "DejaVu Serif");
    for (const IntAttribute& a : kChangedAttributes) repSetTextAttribute(model, a.id, a.value);
    // Save reads the attributes out of the text it was constructed with and writes them to the
    // profile, where InitDefaults of the next text finds them.
    CZylTextDefaults(&model).Save();

    EXPECT_EQ(profileValue("TextDefaultFontFaceName"), "DejaVu Serif");
    EXPECT_EQ(profileValue("TextDefaultFontPointSize"), "14");
    // Colours are stored as the decimal number of the COLORREF, whose lowest byte is red: 255 +
    // 255 * 256 = 65535.
    EXPECT_EQ(profileValue("TextDefaultFillColor"), std::to_string(int(RGB(255, 255, 0))));
    // -4711 is the entry that the next test shows to be passed over as no value, so none of the
    // saved defaults may hold it.
    for (const char* key : kTextDefaultKeys) EXPECT_NE(profileValue(key), "-4711") << key;

    CZylReportTextComponent next;
    next.InitDefaults();
    CString face;
    repGetTextFace(next, face);
    EXPECT_EQ(face, "DejaVu Serif");
    for (const IntAttribute& a : kChangedAttributes) EXPECT_EQ(attributeOf(next, a.id), a.value) << std::hex << a.id;
    // The height isn't among the saved defaults. It has to be worked out anew from the 14 points
    // that were read.
    EXPECT_EQ(attributeOf(next, REP_TEXT_FONT_HEIGHT), repGetUnitConverter(FALSE)->LogicalHeightForPoints(14));
}

TEST(TextDefaults, NoValueIsNeitherStoredNorApplied) {
    NoTextDefaults none;
    ServedDocument served;
    CZylReportTextComponent text;
    text.InitDefaults();
    repSetTextAttribute(text, REP_TEXT_LINE_WIDTH, kRepNoTextDefault);
    CZylTextDefaults(&text).Save();
    // Only the attribute without a value is left out. The line style is still written, and its 0
    // counts as a real value.
    EXPECT_EQ(profileValue("TextDefaultLineWidth"), "<missing>");
    EXPECT_EQ(profileValue("TextDefaultLineStyle"), "0");

    // The same number met in the profile is skipped when defaults are applied, so the new text
    // keeps its weight of 400.
    setProfileValue("TextDefaultFontWeight", "-4711");
    CZylReportTextComponent next;
    next.InitDefaults();
    EXPECT_EQ(attributeOf(next, REP_TEXT_FONT_WEIGHT), 400);
}

TEST(TextDefaults, FaceAndStyleMaskLeavesSizeAndColourAlone) {
    NoTextDefaults none;
    ServedDocument served;
    for (const auto& [key, value] :
         std::vector<std::pair<const char*, std::string>>{{"TextDefaultFontFaceName", "DejaVu Sans Mono"},
                                                          {"TextDefaultFontPointSize", "30"},
                                                          {"TextDefaultFontColor", "255"},
                                                          {"TextDefaultFontWeight", "700"},
                                                          {"TextDefaultFontItalic", "1"},
                                                          {"TextDefaultFontUnderline", "1"},
                                                          {"TextDefaultFontStrikeout", "1"},
                                                          {"TextDefaultHorzAlignment", "2"}})
        setProfileValue(key, value);
    // InitDefaults is left out on purpose: it would apply the whole profile, and the untouched
    // attributes could no longer be told from the applied ones.
    CZylReportTextComponent text;
    repSetTextFace(text, "Arial");
    repSetTextAttribute(text, REP_TEXT_POINT_SIZE, 9);
    CZylTextDefaults(&text).Apply(kRepTextFaceAndStyle);
    CString face;
    repGetTextFace(text, face);
    EXPECT_EQ(face, "DejaVu Sans Mono");
    EXPECT_EQ(attributeOf(text, REP_TEXT_FONT_WEIGHT), 700);
    EXPECT_EQ(attributeOf(text, REP_TEXT_FONT_ITALIC), 1);
    EXPECT_EQ(attributeOf(text, REP_TEXT_FONT_UNDERLINE), 1);
    EXPECT_EQ(attributeOf(text, REP_TEXT_FONT_STRIKEOUT), 1);
    EXPECT_EQ(attributeOf(text, REP_TEXT_POINT_SIZE), 9);
    // The profile holds 255 for the colour, 30 for the size and 2 for the alignment. The values
    // left on the text show that the mask kept all three out.
    EXPECT_EQ(attributeOf(text, REP_TEXT_FONT_COLOR), 0);
    EXPECT_EQ(attributeOf(text, REP_TEXT_HORZ_ALIGNMENT), 0);
}

TEST(TextDefaults, OtherComponentsAreNoTexts) {
    NoTextDefaults none;
    CODRectComponent rect(CRect(0, 0, 10, 10));
    CZylTextDefaults defaults(&rect);
    EXPECT_FALSE(defaults.IsTextComponent());
    EXPECT_FALSE(CZylTextDefaults(nullptr).IsTextComponent());
    // Save on a component that is no text writes nothing at all, instead of raising or storing
    // empty entries.
    defaults.Save();
    for (const char* key : kTextDefaultKeys) EXPECT_EQ(profileValue(key), "<missing>") << key;
}

TEST(TextComponent, StoredAndReloadedByteIdentical) {
    NoTextDefaults none;
    ServedDocument served;
    CZylReportTextComponent text;
    text.InitDefaults();
    text.SetRect(CRect(10, 20, 400, 120));
    text.SetText("Sample 12\r\nstained 24 h");
    text.SetName("@title");
    for (const IntAttribute& a : kChangedAttributes) repSetTextAttribute(text, a.id, a.value);
    // Called for its effect and not its result: the margins are made at the first call, so they
    // exist before the text is stored.
    text.GetTextMargins();
    // Angles are in tenths of a degree, so this is a turn of 45 degrees.
    text.Rotate(450);
    const std::string first = scratchPath("text-1.bin"), second = scratchPath("text-2.bin");
    storeObject(text, first);
    CZylReportTextComponent loaded;
    // The result must equal the file's size, so loading may not stop short of the end.
    EXPECT_EQ(loadObject(loaded, first), fileBytes(first).size());
    // Storing the loaded copy again compares everything in the stored form at once, including what
    // has no accessor in this test.
    storeObject(loaded, second);
    EXPECT_EQ(fileBytes(first), fileBytes(second));
    EXPECT_EQ(loaded.GetText(), text.GetText());
    EXPECT_EQ(loaded.GetName(), "@title");
}

TEST(TextComponent, MarginsAreMadeFromTheProfileOnce) {
    setProfileValue("TextMarginLeft", "7");
    CZylReportTextComponent text;
    // Only the left margin has an entry. The other three sides fall back to 10.
    EXPECT_EQ(text.GetTextMargins(), CRect(7, 10, 10, 10));
    // The margins were made at the first call and now belong to this text, so a later change of
    // the profile no longer reaches it.
    setProfileValue("TextMarginLeft", "30");
    EXPECT_EQ(text.GetTextMargins(), CRect(7, 10, 10, 10));
    appWriteProfileString("Report", "TextMarginLeft", nullptr, 0);
}

TEST(TextComponent, ExtentIsTheWidestLineAndEveryLinesHeight) {
    CharacterSpacing screen(0);
    orvtest::DibCanvas canvas(10, 10);
    CZylReportTextComponent text;
    text.SetRect(CRect(0, 0, 2000, 500));
    EXPECT_EQ(text.GetTextExtent(canvas.dc), CSize(0, 0));
    repSetTextFace(text, "DejaVu Sans");
    repSetTextAttribute(text, REP_TEXT_POINT_SIZE, 10);
    // The text ends with a line break, so it has three lines, the last one empty. That is why the
    // height below is three times that of one line.
    text.SetText("ab\r\nabcdef\r\n");
    const CSize extent = text.GetTextExtent(canvas.dc);
    LOGFONT lf{};
    // 10 points in units of a tenth of a millimetre: 10 * 254 / 72 = 35.3, rounded to 35. The
    // minus sign asks GDI for the character height without the internal leading.
    lf.lfHeight = -35;
    std::strcpy(lf.lfFaceName, "DejaVu Sans");
    HFONT font = CreateFontIndirect(&lf);
    HGDIOBJ old = SelectObject(canvas.dc, font);
    SIZE widest{};
    GetTextExtentPoint32(canvas.dc, "abcdef", 6, &widest);
    // The old font goes back first, since a font that is still selected into a device context must
    // not be deleted.
    SelectObject(canvas.dc, old);
    DeleteObject(font);
    EXPECT_EQ(extent.cx, widest.cx + 5);
    EXPECT_EQ(extent.cy, 3 * widest.cy);
}

TEST(TextComponent, TurnedTextIsDrawnAlongItsTurn) {
    CharacterSpacing screen(0);
    orvtest::DibCanvas canvas(500, 500);
    CZylReportTextComponent text;
    text.SetRect(CRect(100, 200, 400, 300));
    // Only the left margin becomes 0. The right one stays at 10, so the text is centred between
    // 100 and 390, which is where the 390 in the check comes from.
    text.SetValue(REP_PROP_TEXT_MARGIN_LEFT, 0);
    repSetTextFace(text, "DejaVu Sans");
    repSetTextAttribute(text, REP_TEXT_POINT_SIZE, 10);
    repSetTextAttribute(text, REP_TEXT_HORZ_ALIGNMENT, 1);
    text.SetText("Sample 12");
    text.Draw(canvas.dc);
    const CRect flat = inkBox(canvas);
    EXPECT_TRUE(saveCanvasPng(canvas, "text-flat.png"));
    EXPECT_GT(flat.Width(), 3 * flat.Height());
    // Centred: as much room on the left as on the right.
    EXPECT_NEAR(flat.left - 100, 390 - flat.right, 8);

    // A second canvas, so that the pixels of the flat text can't enter the box measured for the
    // turned one.
    orvtest::DibCanvas turned(500, 500);
    text.Rotate(900);
    text.Draw(turned.dc);
    EXPECT_TRUE(saveCanvasPng(turned, "text-turned.png"));
    const CRect up = inkBox(turned);
    // After a quarter turn the rectangle of 300 x 100 about (250, 250) covers 200 to 300 across
    // and 100 to 400 down.
    EXPECT_GT(up.Height(), 3 * up.Width());
    EXPECT_NEAR(up.Height(), flat.Width(), 3);
    // Still inside the turned rectangle about the same centre.
    EXPECT_GE(up.left, 200);
    EXPECT_LE(up.right, 300);
    // The tolerance leaves room for the uneven margins: 0 on one side and 10 on the other put the
    // text's middle 5 units away from the rectangle's.
    EXPECT_NEAR((up.top + up.bottom) / 2, 250, 12);
}

TEST(TextComponent, WithCharacterSpacingEachLineIsAsWideAsOnPaper) {
    CharacterSpacing paper(1);
    orvtest::DibCanvas canvas(900, 300);
    // A coarse page: one unit is 2 pixels, so that screen and paper
    // rounding differ.
    SetMapMode(canvas.dc, MM_ANISOTROPIC);
    // Two units of the window extent fall on one pixel of the viewport extent, so 900 pixels show
    // the 1800 units of the text's rectangle. The extents only take effect because the anisotropic
    // mode was set first.
    SetWindowExtEx(canvas.dc, 2, 2, nullptr);
    SetViewportExtEx(canvas.dc, 1, 1, nullptr);
    CZylReportTextComponent text;
    text.SetRect(CRect(0, 0, 1800, 500));
    text.SetFormat(CODTextComponent::SingleLine);
    // Relies on the four margin ids being consecutive. With no margins the line starts at 0, and
    // the right end of the ink can be compared directly with a text width.
    for (DWORD margin = REP_PROP_TEXT_MARGIN_LEFT; margin <= REP_PROP_TEXT_MARGIN_BOTTOM; ++margin)
        text.SetValue(margin, 0);
    repSetTextFace(text, "DejaVu Sans");
    repSetTextAttribute(text, REP_TEXT_POINT_SIZE, 24);
    text.SetText("iiii llll WWWW mmmm");
    text.Draw(canvas.dc);
    EXPECT_TRUE(saveCanvasPng(canvas, "text-paper-spaced.png"));
    const CRect spaced = inkBox(canvas);

    // The width the printer gives the line, in page units.
    CDC* printer = repGetPrinterDC(TRUE, FALSE);
    const HDC p = printer->GetSafeHdc();
    // The printer context is shared by the module, so its state is saved here and restored after
    // measuring.
    const int saved = SaveDC(p);
    SetMapMode(p, MM_ANISOTROPIC);
    // 254 units to the inch, mapped onto the printer's own resolution, make one unit a tenth of a
    // millimetre, as on the page.
    SetWindowExtEx(p, 254, 254, nullptr);
    SetViewportExtEx(p, GetDeviceCaps(p, LOGPIXELSX), GetDeviceCaps(p, LOGPIXELSY), nullptr);
    LOGFONT lf{};
    // 24 points are 24 * 254 / 72 = 84.7 units, rounded to 85.
    lf.lfHeight = -85;
    std::strcpy(lf.lfFaceName, "DejaVu Sans");
    HFONT font = CreateFontIndirect(&lf);
    SelectObject(p, font);
    SIZE onPaper{};
    GetTextExtentPoint32(p, "iiii llll WWWW mmmm", 19, &onPaper);
    // Restoring also takes the font out of the context, which has to happen before the font is
    // deleted.
    RestoreDC(p, saved);
    DeleteObject(font);
    // The line ends where it ends on paper (less the last letter's side
    // bearing), in screen pixels of two units each.
    EXPECT_NEAR(spaced.right, onPaper.cx / 2, 4);
}
