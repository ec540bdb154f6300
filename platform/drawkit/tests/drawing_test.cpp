// Every component drawn into a bitmap through the GDI, checked on its
// pixels and written as PNG (kept with ORVANTIX_KEEP_TEST_FILES).
#include <gtest/gtest.h>

#include "kit_page.h"

#include <QImage>

#include <algorithm>

#include <orvtest/dib_canvas.h>
#include <orvtest/orvtest.h>

namespace {

// Probes compare colours for exact equality. Shapes are mostly filled red and outlined blue, so
// one pixel tells the inside, the outline and the untouched white ground apart.
constexpr COLORREF kWhite = RGB(255, 255, 255), kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255),
                   kBlack = RGB(0, 0, 0), kGrey = RGB(192, 192, 192);

// A white bitmap on a memory DC, one logical unit a pixel, that can be
// kept as a picture.
class Canvas : public orvtest::DibCanvas {
public:
    using DibCanvas::DibCanvas;
    // Copied pixel by pixel because the two sides pack colour differently: a COLORREF holds red in
    // its lowest byte, while qRgb puts blue there. Splitting and repacking the channels keeps red
    // from turning blue in the picture.
    void save(const std::string& name) const {
        QImage image(width(), height(), QImage::Format_RGB32);
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x) {
                const COLORREF c = at(x, y);
                image.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
            }
        image.save(QString::fromStdString((orvtest::tempDir() / (name + ".png")).string()));
    }
};

// Each call allocates new records, so no two components share a line or fill record.
void paint(CODComponent& c, COLORREF fill, COLORREF line) {
    auto* lineRecord = new CODLineProperties;
    lineRecord->m_color = line;
    c.AddProperty(lineRecord);
    auto* fillRecord = new CODFillProperties;
    fillRecord->m_color = fill;
    c.AddProperty(fillRecord);
}

struct Probe {
    POINT at;
    COLORREF colour;
};

struct DrawCase {
    const char* type;
    std::vector<Probe> probes;
};

TEST(KitDrawing, EveryComponentOnItsPixels) {
    // The probes follow from the shapes in componentCases(). The line runs (10, 10), (100, 50),
    // (30, 90), so (55, 30) is the middle of its first segment, and (30, 30) lies inside the
    // triangle, where white shows that an open line is not filled. The polygon has the same points
    // and is red at (47, 50), its centre of gravity. In the group, (45, 25) lies in the gap
    // between the two children.
    const DrawCase cases[] = {
        {"Group", {{{25, 25}, kRed}, {{70, 25}, kRed}, {{45, 25}, kWhite}}},
        {"Rectangle", {{{60, 50}, kRed}, {{10, 50}, kBlue}, {{60, 20}, kBlue}, {{150, 50}, kWhite}}},
        {"Ellipse", {{{60, 50}, kRed}, {{12, 22}, kWhite}, {{10, 50}, kBlue}}},
        {"Point", {{{50, 60}, kBlue}, {{40, 60}, kBlue}, {{50, 70}, kBlue}, {{45, 55}, kWhite}}},
        {"Line", {{{55, 30}, kBlue}, {{30, 30}, kWhite}}},
        {"Polygon", {{{47, 50}, kRed}, {{10, 10}, kBlue}, {{100, 90}, kWhite}}},
        // The curve's middle (t = 1/2) lies at (55, 22.5); below it nothing is filled.
        {"Curve", {{{55, 22}, kBlue}, {{55, 60}, kWhite}, {{10, 89}, kBlue}}},
        {"Closed curve", {{{60, 50}, kRed}, {{60, 30}, kRed}, {{5, 50}, kWhite}}},
        {"Text", {{{5, 5}, kWhite}}},
        {"Label", {{{150, 50}, kWhite}}},
        {"Symbol", {{{50, 40}, kRed}, {{20, 12}, kWhite}}},
        {"Picture", {{{60, 35}, kBlue}, {{15, 15}, kBlue}, {{105, 55}, kBlue}, {{5, 5}, kWhite}}},
    };
    // Entry i here is paired with entry i of componentCases(), so both tables need the same length
    // and order. The type check in the loop catches a swapped pair.
    ASSERT_EQ(std::size(cases), kittest::componentCases().size());
    for (size_t i = 0; i < std::size(cases); ++i) {
        const DrawCase& c = cases[i];
        SCOPED_TRACE(c.type);
        std::unique_ptr<CODComponent> component(kittest::componentCases()[i].make());
        ASSERT_STREQ(component->GetType().GetString(), c.type);
        paint(*component, kRed, kBlue);
        // Group and Symbol are built from child shapes, so the direct children get records too.
        // Deeper levels are not reached, and these cases have none.
        for (int k = 0; k < component->GetChildCount(); ++k) paint(*component->GetChild(k), kRed, kBlue);
        Canvas canvas(200, 130);
        component->Draw(canvas.dc);
        canvas.save(c.type);
        for (const Probe& p : c.probes)
            EXPECT_EQ(canvas.at(p.at.x, p.at.y), p.colour) << "at " << p.at.x << ", " << p.at.y;
        // Ink only within the bounds (and the pen's pixels on their edge).
        CRect area = component->GetBounds();
        area.InflateRect(2, 2);
        // Keeps the next check from passing on a blank canvas, where both counts would be 0.
        EXPECT_GT(canvas.inked(area), 0);
        EXPECT_EQ(canvas.inked({0, 0, 200, 130}), canvas.inked(area)) << "ink outside";
    }
}

TEST(KitDrawing, TextsKeepInsideTheirRectangleAndTurn) {
    CODTextComponent text(CRect(20, 20, 180, 70), "Zoom 1");
    auto* font = new CODFontProperties;
    font->m_pointSize = 12;
    font->m_color = kBlue;
    text.AddProperty(font);
    Canvas flat(200, 200);
    text.Draw(flat.dc);
    flat.save("text-flat");
    const int ink = flat.inked({20, 20, 180, 70});
    EXPECT_GT(ink, 100);
    EXPECT_EQ(flat.inked({0, 0, 200, 200}), ink);

    // Angles are in tenths of a degree, so 900 is a quarter turn. About (100, 100) the corner (20,
    // 20) goes to (20, 180) and (180, 70) goes to (70, 20), which gives the box expected below.
    text.Rotate(900, 100, 100);
    Canvas turned(200, 200);
    text.Draw(turned.dc);
    turned.save("text-turned");
    // Turned a quarter counter-clockwise, the text runs up from the bottom
    // left corner of its turned rectangle: a tall, narrow strip of ink.
    const CRect box = text.GetBounds();
    EXPECT_EQ(box, CRect(20, 20, 70, 180));
    // GDI rasterises turned glyphs differently from level ones, so the amount of ink is compared
    // only loosely.
    EXPECT_GT(turned.inked(box), ink / 2);
    EXPECT_EQ(turned.inked({80, 0, 200, 200}), 0);
}

TEST(KitDrawing, TheModelDrawsItsPageBackgroundAndComponents) {
    CODModel model;
    model.SetPageExtent(CSize(150, 100));
    static_cast<CODFillProperties*>(model.GetProperty(OD_PROP_PAGE))->m_color = kGrey;
    auto* background = new CODRectComponent(CRect(0, 0, 150, 20));
    paint(*background, kBlue, kBlue);
    model.SetBackgroundComponent(background, FALSE);
    auto* shape = new CODEllipseComponent(CRect(40, 10, 100, 70));
    paint(*shape, kRed, kRed);
    model.InsertComponent(shape);
    auto* turned = new CODRectComponent(CRect(110, 40, 140, 50));
    paint(*turned, kBlack, kBlack);
    turned->Rotate(900);  // about its centre (125, 45): now 10 wide, 30 high
    model.InsertComponent(turned);
    Canvas canvas(200, 130);
    model.DrawPage(canvas.dc);
    canvas.save("page");
    EXPECT_EQ(canvas.at(5, 5), kBlue);      // background component
    EXPECT_EQ(canvas.at(70, 15), kRed);     // the component above it
    EXPECT_EQ(canvas.at(5, 90), kGrey);     // the page
    EXPECT_EQ(canvas.at(160, 90), kWhite);  // beyond the page
    // The turned rectangle covers (120, 30) to (130, 60). This point lies above its old top edge
    // at 40, and the next one lies inside the old rectangle but outside the turned one, so both
    // fail if the turn is ignored.
    EXPECT_EQ(canvas.at(125, 33), kBlack);
    EXPECT_EQ(canvas.at(112, 45), kGrey);
    shape->SetVisible(FALSE);
    Canvas hidden(200, 130);
    model.DrawPage(hidden.dc);
    EXPECT_EQ(hidden.at(70, 40), kGrey);
}

TEST(KitDrawing, ATurnedAndMirroredPageDrawsEveryVisibleComponentInItsBounds) {
    auto page = kittest::fullPage();
    // The background of fullPage() measures 2100 by 2970 units and would lie under the whole 400
    // pixel picture.
    page->DeleteBackgroundComponent();
    Canvas canvas(400, 400);
    SetViewportOrgEx(canvas.dc, 150, 150, nullptr);  // the turned shapes reach left of and above 0
    for (int i = 0; i < page->GetComponentCount(); ++i) {
        CODComponent* c = page->GetComponent(i);
        SCOPED_TRACE(c->GetName().GetString());
        // A canvas for each component, so that ink of one cannot be counted for another.
        Canvas alone(400, 400);
        SetViewportOrgEx(alone.dc, 150, 150, nullptr);
        c->Draw(alone.dc);
        CRect area = c->GetBounds();
        // The bounds are in logical units, so they move by the same 150 as the viewport origin
        // before pixels are counted.
        area.OffsetRect(150, 150);
        area.InflateRect(2, 2);
        const int ink = alone.inked(area);
        EXPECT_EQ(alone.inked({0, 0, 400, 400}), ink);
        // Checks both directions: a visible component must leave ink and a hidden one none.
        EXPECT_EQ(ink > 0, c->IsVisible() != FALSE);
    }
    page->DrawPage(canvas.dc);
    canvas.save("page-turned");
}

TEST(KitDrawing, OutlineOnlyLeavesTheAreaEmpty) {
    CODRectComponent rect(CRect(10, 10, 60, 60));
    paint(rect, kRed, kBlue);
    rect.SetOutlineOnly(TRUE);
    Canvas canvas(100, 100);
    rect.Draw(canvas.dc);
    // The red fill record is still on the component, so white in the middle shows that the flag
    // overrides it.
    EXPECT_EQ(canvas.at(35, 35), kWhite);
    EXPECT_EQ(canvas.at(10, 35), kBlue);
}

}  // namespace
