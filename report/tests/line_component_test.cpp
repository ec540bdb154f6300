// Report lines: arrow heads drawn into a bitmap and looked at pixel by
// pixel (saved as PNG files beside the test), the heads' shapes, the line's
// outline, its arrow properties and its stored form.
#include "canvas_png.h"
#include "line_arrow_head.h"
#include "line_component.h"
#include "report_fixture.h"
#include "report_property_ids.h"

#include <orvtest/dib_canvas.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace reptest;

namespace {

// Pixels per page unit: thick enough to look at a head of 15 units.
constexpr int kScale = 4;
constexpr COLORREF kBlue = RGB(0, 0, 200);
constexpr COLORREF kRed = RGB(220, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

struct PagePoint {
    double x, y;
};

// A white bitmap 100 x 60 page units large that draws kScale pixels a unit.
class LineCanvas {
public:
    LineCanvas() : m_canvas(100 * kScale, 60 * kScale) {
        SetMapMode(m_canvas.dc, MM_ANISOTROPIC);
        SetWindowExtEx(m_canvas.dc, 1, 1, nullptr);
        SetViewportExtEx(m_canvas.dc, kScale, kScale, nullptr);
    }
    HDC dc() { return m_canvas.dc; }
    COLORREF at(PagePoint p) const {
        return m_canvas.at(int(std::lround(p.x * kScale)), int(std::lround(p.y * kScale)));
    }
    int inked() const { return m_canvas.inked(RECT{0, 0, m_canvas.width(), m_canvas.height()}); }
    bool sameAs(const LineCanvas& other) const {
        for (int y = 0; y < m_canvas.height(); ++y)
            for (int x = 0; x < m_canvas.width(); ++x)
                if (m_canvas.at(x, y) != other.m_canvas.at(x, y)) return false;
        return true;
    }
    void save(const std::string& name) const {
        EXPECT_TRUE(saveCanvasPng(m_canvas, name + ".png"));
    }

private:
    orvtest::DibCanvas m_canvas;
};

void setPen(CODComponent& line, int width, COLORREF colour, int style = PS_SOLID) {
    auto* record = new CODLineProperties;
    record->m_width = width;
    record->m_color = colour;
    record->m_style = style;
    line.AddProperty(record);
}

// The line from (10, 30) to (80, 30) in blue.
void makeLine(CZylReportLineComponent& line, int width, int start, int end,
              std::vector<CPoint> points = {CPoint(10, 30), CPoint(80, 30)}) {
    line.Create(points);
    line.SetStartArrow(start);
    line.SetEndArrow(end);
    setPen(line, width, kBlue);
}

}  // namespace

// The cases of the arrow table on the line from (10, 30) to (80, 30):
// points that the head inks and points it leaves white, in page units.
TEST(LineComponent, ArrowHeadsDrawnOnThePixels) {
    struct Case {
        const char* name;
        int width, start, end;
        std::vector<PagePoint> inked, blank;
    } cases[] = {
        // Width 1, triangle: 15 long, 26 degrees to each side of the shaft
        // (corners at 66.5, 30 -/+ 6.6, taken to 67, 23 and 67, 37).
        {"triangle", 1, 0, 1,
         {{79, 30}, {70, 26}, {70, 34}, {68, 24}, {68, 36}, {67, 23.5}, {67, 36.5}},
         {{82, 30}, {70, 23}, {70, 37}, {68, 22}, {68, 38}, {65, 33}, {65, 27}}},
        // Width 10, open arrow: strokes 40 long ending near (44, 12.5) and
        // (44, 47.5) with round caps; the line stops 10 before the tip, so
        // that its square cap shows nowhere beside the tip's round cap.
        {"open-width-10", 10, 0, 2,
         {{80, 30}, {44, 12.5}, {44, 47.5}, {41, 12.5}, {60, 30}},
         {{84, 34}, {84, 26}, {37.5, 9.3}, {37.5, 50.7}, {50, 23}, {50, 37}}},
        // Width 2, dot at the first point: radius 5, the round pen adding 1.
        {"dot-width-2", 2, 5, 0,
         {{10, 30}, {6, 30}, {10, 26}, {13.5, 33.5}},
         {{3.5, 30}, {10, 23.5}, {10, 36.5}, {5, 35}}},
        // Width 2, bar: 8 to each side of the end, across it.
        {"bar-width-2", 2, 0, 3,
         {{80, 23}, {80, 37}, {80, 30}},
         {{80, 19.5}, {80, 40.5}, {83, 30}, {77, 25}}},
        // Width 4, barbed head: the notch 7.5 behind the tip leaves a white
        // gap between the corners and the shaft that a triangle fills.
        {"barbed-width-4", 4, 0, 4,
         {{79, 30}, {70, 25}, {70, 35}},
         {{66, 33}, {66, 27}, {85, 30}}},
        // Width 6: the notch lies 9 behind the tip, under the thick pen.
        {"barbed-width-6", 6, 0, 4,
         {{79, 30}, {70, 25}, {70, 35}},
         {{88, 30}, {60, 35}}},
        {"triangle-width-4", 4, 0, 1,
         {{79, 30}, {70, 25}, {70, 35}, {66, 33}, {66, 27}},
         {{85, 30}}},
        // Width 2, diamond about the tip: 5 along the line and across it.
        {"diamond-width-2", 2, 0, 6,
         {{84, 30}, {80, 26}, {80, 34}, {76, 30}},
         {{84, 34}, {87.5, 30}, {80, 37.5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CZylReportLineComponent line;
        makeLine(line, c.width, c.start, c.end);
        LineCanvas canvas;
        line.Draw(canvas.dc());
        canvas.save(std::string("arrow-") + c.name);
        for (const PagePoint& p : c.inked) EXPECT_EQ(canvas.at(p), kBlue) << p.x << "," << p.y;
        for (const PagePoint& p : c.blank) EXPECT_EQ(canvas.at(p), kWhite) << p.x << "," << p.y;
    }
}

// Styles outside 0 to 6 draw no head and add nothing to the outline.
TEST(LineComponent, UnknownStylesDrawNothing) {
    CZylReportLineComponent plain, seven;
    makeLine(plain, 2, 0, 0);
    makeLine(seven, 2, 7, 7);
    LineCanvas a, b;
    plain.Draw(a.dc());
    seven.Draw(b.dc());
    b.save("arrow-style-7");
    EXPECT_TRUE(a.sameAs(b));
    EXPECT_EQ(b.at({83, 30}), kWhite);
    EXPECT_EQ(seven.GetBounds(), plain.GetBounds());
}

// A last segment of length 0 keeps its end (no head can point anywhere);
// the start, whose segment has a length, is still cut under its head.
TEST(LineComponent, ADegenerateEndIsNotCut) {
    CZylReportLineComponent line;
    makeLine(line, 4, 0, 1, {CPoint(10, 30), CPoint(80, 30), CPoint(80, 30)});
    LineCanvas canvas;
    line.Draw(canvas.dc());
    canvas.save("arrow-degenerate-end");
    // The square cap of width 4 reaches 2 beyond the uncut end.
    EXPECT_EQ(canvas.at({81.5, 30}), kBlue);
    EXPECT_EQ(canvas.at({83, 30}), kWhite);
    // No head at the end.
    EXPECT_EQ(canvas.at({70, 34.5}), kWhite);
}

// While the kit drags the line: the polyline with the DC's pen, no heads.
TEST(LineComponent, WhileDraggedOnlyThePolylineWithTheDCsPen) {
    CZylReportLineComponent line;
    makeLine(line, 4, 5, 1);
    line.SetTracking(TRUE);
    LineCanvas canvas;
    HPEN red = CreatePen(PS_SOLID, 1, kRed);
    HGDIOBJ old = SelectObject(canvas.dc(), red);
    line.Draw(canvas.dc());
    SelectObject(canvas.dc(), old);
    DeleteObject(red);
    EXPECT_EQ(canvas.at({45, 30}), kRed);
    EXPECT_EQ(canvas.at({70, 33}), kWhite);
    EXPECT_EQ(canvas.at({10, 33}), kWhite);
}

// A transparent line (the null pen) shows neither line nor heads.
TEST(LineComponent, ATransparentLineShowsNothing) {
    CZylReportLineComponent line;
    line.Create({CPoint(10, 30), CPoint(80, 30)});
    line.SetEndArrow(1);
    line.SetStartArrow(5);
    setPen(line, 3, kBlue, PS_NULL);
    LineCanvas canvas;
    line.Draw(canvas.dc());
    EXPECT_EQ(canvas.inked(), 0);
}

// Widths that only a damaged or foreign page holds draw and outline every
// style without fault.
TEST(LineComponent, AbsurdWidthsDrawWithoutFault) {
    for (int width : {0, -5, 100000, std::numeric_limits<int>::max()})
        for (int style = 0; style <= 7; ++style) {
            SCOPED_TRACE(testing::Message() << "width " << width << " style " << style);
            CZylReportLineComponent line;
            makeLine(line, width, style, style, {CPoint(10, 30), CPoint(80, 30), CPoint(90, 50)});
            LineCanvas canvas;
            line.Draw(canvas.dc());
            const CRect bounds = line.GetBounds();
            EXPECT_LE(bounds.left, 10);
            EXPECT_GE(bounds.right, 90);
        }
}

// The heads' corners, notches and boxes; the notch lies 0.5 of the length
// behind the tip below width 5, else 0.6.
TEST(LineComponent, HeadShapes) {
    const POINT from{0, 0}, tip{100, 0};
    struct Case {
        int style, width;
        std::vector<POINT> points;
        RECT box;
    } cases[] = {
        {1, 1, {{100, 0}, {87, -7}, {87, 7}}, {}},
        {1, 10, {{100, 0}, {82, -9}, {82, 9}}, {}},
        {2, 10, {{100, 0}, {64, -18}, {64, 18}}, {}},
        {3, 2, {{100, 0}, {100, -8}, {100, 8}}, {}},
        {3, 10, {{100, 0}, {100, -15}, {100, 15}}, {}},
        {4, 4, {{100, 0}, {87, -7}, {93, 0}, {87, 7}}, {}},   // notch at 92.5, rounded away from 0
        {4, 6, {{100, 0}, {87, -7}, {91, 0}, {87, 7}}, {}},   // notch at 91
        {4, 10, {{100, 0}, {82, -9}, {88, 0}, {82, 9}}, {}},  // length 20, notch 12 back
        {5, 2, {}, {95, -5, 105, 5}},
        {5, 8, {}, {92, -8, 108, 8}},
        {6, 2, {{95, 0}, {100, -5}, {105, 0}, {100, 5}}, {}},
        {6, 5, {{93, 0}, {100, -8}, {108, 0}, {100, 8}}, {}},  // 7.5 rounded away from 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " width " << c.width);
        const RepArrowHead head = repMakeArrowHead(from, tip, c.style, c.width);
        EXPECT_EQ(head.style, c.style);
        ASSERT_EQ(head.points.size(), c.points.size());
        for (size_t i = 0; i < c.points.size(); ++i) {
            EXPECT_EQ(head.points[i].x, c.points[i].x) << i;
            EXPECT_EQ(head.points[i].y, c.points[i].y) << i;
        }
        EXPECT_TRUE(EqualRect(&head.box, &c.box));
    }
    // No direction: only the dot has a shape.
    EXPECT_EQ(repMakeArrowHead(tip, tip, 1, 2).style, REP_ARROW_NONE);
    EXPECT_EQ(repMakeArrowHead(tip, tip, 6, 2).style, REP_ARROW_NONE);
    EXPECT_EQ(repMakeArrowHead(tip, tip, 5, 2).style, REP_ARROW_DOT);
    for (int style : {0, 7, -1, 1000}) EXPECT_EQ(repMakeArrowHead(from, tip, style, 2).style, REP_ARROW_NONE);
}

// The outline covers the heads: polygons of the filled heads, boxes about
// the tip for the others.
TEST(LineComponent, OutlineCoversTheHeads) {
    struct Case {
        int start, end, width;
        CRect bounds;
    } cases[] = {
        {0, 0, 2, CRect(10, 30, 80, 30)},
        {0, 1, 1, CRect(10, 23, 80, 37)},
        {0, 2, 10, CRect(10, -10, 120, 70)},  // box of 40 about the tip
        {3, 0, 2, CRect(2, 22, 80, 38)},      // box of 8 about the start
        {5, 6, 2, CRect(5, 25, 85, 35)},
        {7, 7, 2, CRect(10, 30, 80, 30)},
    };
    for (const Case& c : cases) {
        CZylReportLineComponent line;
        makeLine(line, c.width, c.start, c.end);
        EXPECT_EQ(line.GetBounds(), c.bounds) << c.start << " " << c.end << " " << c.width;
    }
}

TEST(LineComponent, ArrowProperties) {
    CZylReportLineComponent line;
    EXPECT_EQ(line.GetStartArrow(), 0);
    EXPECT_FALSE(line.GetProperties().HasProperty(REP_PROP_START_ARROW));
    const POINT points[] = {{0, 0}, {50, 0}};
    line.Create(points, 2);
    EXPECT_TRUE(line.GetProperties().HasProperty(REP_PROP_START_ARROW));
    EXPECT_TRUE(line.GetProperties().HasProperty(REP_PROP_END_ARROW));
    EXPECT_EQ(line.GetPointCount(), 2);
    line.SetStartArrow(3);
    line.SetEndArrow(6);
    EXPECT_EQ(line.GetStartArrow(), 3);
    EXPECT_EQ(line.GetEndArrow(), 6);
    // A text stored under the id (a foreign page) reads as no arrow.
    line.AddProperty(new CODStringProperty(REP_PROP_END_ARROW, "6"));
    EXPECT_EQ(line.GetEndArrow(), 0);
}

// The line stores the kit line's data alone: no block follows, and it loads
// back with its points and arrows.
TEST(LineComponent, StoresOnlyTheKitsData) {
    CZylReportLineComponent line;
    makeLine(line, 3, 2, 4, {CPoint(5, 5), CPoint(40, 9), CPoint(70, 30)});
    CODLineComponent kit({CPoint(5, 5), CPoint(40, 9), CPoint(70, 30)});
    kit.GetProperties() = line.GetProperties();
    storeObject(line, scratchPath("line.bin"));
    storeObject(kit, scratchPath("kit-line.bin"));
    EXPECT_EQ(runPython("print(open(r'" + scratchPath("line.bin") + "', 'rb').read() == open(r'" +
                        scratchPath("kit-line.bin") + "', 'rb').read())"),
              "True\n");
    CZylReportLineComponent again;
    loadObject(again, scratchPath("line.bin"));
    EXPECT_EQ(again.GetPointCount(), 3);
    EXPECT_EQ(again.GetPoint(2), CPoint(70, 30));
    EXPECT_EQ(again.GetStartArrow(), 2);
    EXPECT_EQ(again.GetEndArrow(), 4);
    EXPECT_EQ(again.GetLineProperties().m_width, 3);
}
