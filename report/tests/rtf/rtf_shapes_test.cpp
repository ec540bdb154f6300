// Shape records: the record openings, group frames, text boxes, freeform
// shapes and the common properties, byte for byte.
#include "rtf_test_support.h"

#include <cstdio>

using namespace rtftest;

namespace {

// Arguments beyond those the pattern asks for are ignored, so a pattern with a single %u can leave
// the second at its default.
CString format(const char* pattern, UINT first, UINT second = 0)
{
    CString text;
    text.Format(pattern, first, second);
    return text;
}

// What the common properties come to for a shape without outline, fill, name or rotation; the
// expected records below end with it.
const char kNoLineNoFill[] = "{\\sp{\\sn fLine}{\\sv 0}}\r\n{\\sp{\\sn fFilled}{\\sv 0}}\r\n";

}  // namespace

// SetRect takes left, top, width and height, while the record gives edges: 100 + 300 = 400 and 200
// + 400 = 600. The last argument is the anchor, 0 for the page and 1 for the margin, and it
// decides both \shpbx and \shpby.
TEST(RtfShapes, TopLevelOpeningAnchoredToPageOrMargin)
{
    // Ids and stacking numbers come from counters shared by all shapes, so they start over here to
    // make the numbers below predictable.
    rtfResetShapeCounters();
    CRtfFreeformShape first, second;
    EXPECT_EQ(first.GetShapeId(), 1u);
    EXPECT_EQ(second.GetStackingNumber(), 2u);
    first.SetRect(100, 200, 300, 400, 0);
    second.SetRect(-5, 7, 10, 20, 1);
    second.SetAnchor(5);  // ignored
    EXPECT_EQ(written([&](CFile& f) { first.WriteHeader(f, FALSE, nullptr); }),
              "{\\shp{\\*\\shpinst\\shpleft100\\shptop200\\shpright400\\shpbottom600\r\n"
              "\\shplid1\\shpbxpage\\shpbypage\\shpfhdr0\\shpz1\\shpwr3\r\n"
              "{\\sp{\\sn fBehindDocument}{\\sv 0}}\r\n");
    // TRUE opens a group record instead of a plain one. The second shape keeps its margin anchor,
    // since the 5 given to SetAnchor was dropped.
    EXPECT_EQ(written([&](CFile& f) { second.WriteHeader(f, TRUE, nullptr); }),
              "{\\shpgrp{\\*\\shpinst\\shpleft-5\\shptop7\\shpright5\\shpbottom27\r\n"
              "\\shplid2\\shpbxmargin\\shpbymargin\\shpfhdr0\\shpz2\\shpwr3\r\n"
              "{\\sp{\\sn fBehindDocument}{\\sv 0}}\r\n");
}

// The child is anchored to the margin and the group to the page, so they must be brought to one
// origin first. The page's margins are 1000 and 1100, which puts the child at 1000, 900 + 1100 =
// 2000, exactly the group's corner, and its relative position is 0, 0.
TEST(RtfShapes, GroupChildrenArePlacedRelativeToTheGroupAndWrittenOnce)
{
    const std::string text = document([](CRtfWriter& writer) {
        CRtfGroupShape group;  // 1000 twips from the page's edge
        group.SetRect(1000, 2000, 5000, 3000, 0);
        CRtfFreeformShape child;  // at the left margin, 1000 twips
        child.SetRect(0, 900, 400, 500, 1);
        child.SetShapeType(CRtfFreeformShape::kRectangle);
        child.SetFilled(FALSE);
        group.AddChild(child);
        EXPECT_EQ(group.GetChildCount(), 1u);
        writer.WriteShape(group);
        // Writing uses the children up, so the second WriteShape gives the same frame with nothing
        // in it.
        EXPECT_EQ(group.GetChildCount(), 0u);
        writer.WriteShape(group);
    });
    // Inside a group the record has no \shpleft to \shpbottom, no anchor and no \shpz; the relLeft
    // to relBottom properties place it instead.
    const CString childRecord =
        "{\\shp{\\*\\shpinst\\shplid%u\r\n"
        "{\\sp{\\sn relLeft}{\\sv 0}}\r\n{\\sp{\\sn relTop}{\\sv 0}}\r\n"
        "{\\sp{\\sn relRight}{\\sv 400}}\r\n{\\sp{\\sn relBottom}{\\sv 500}}\r\n"
        "{\\sp{\\sn posrelh}{\\sv 0}}\r\n{\\sp{\\sn posrelv}{\\sv 0}}\r\n"
        "{\\sp{\\sn fBehindDocument}{\\sv 0}}\r\n"
        "{\\sp{\\sn shapeType}{\\sv 1}}\r\n{\\sp{\\sn shapePath}{\\sv 4}}\r\n";
    // The group's own coordinates start at 0, 0 and span its width and height, 5000 x 3000,
    // whatever its place on the page.
    const char frame[] = "{\\shpgrp{\\*\\shpinst\\shpleft1000\\shptop2000\\shpright6000\\shpbottom5000\r\n"
                         "\\shplid1\\shpbxpage\\shpbypage\\shpfhdr0\\shpz1\\shpwr3\r\n"
                         "{\\sp{\\sn fBehindDocument}{\\sv 0}}\r\n"
                         "{\\sp{\\sn groupLeft}{\\sv 0}}\r\n{\\sp{\\sn groupTop}{\\sv 0}}\r\n"
                         "{\\sp{\\sn groupRight}{\\sv 5000}}\r\n{\\sp{\\sn groupBottom}{\\sv 3000}}\r\n";
    // The copy in the group is the third shape made (after group and child).
    const std::string once = std::string(frame) + static_cast<LPCSTR>(format(childRecord, 3)) + kNoLineNoFill +
                             "}}\r\n}}\r\n" + frame + "}}\r\n";
    EXPECT_NE(text.find(once), std::string::npos) << text;
}

// Covers the way from the setters to the text group: styles, alignment, colour, font and size come
// before the text, in this order, and the insets and text flow stand before them as properties.
TEST(RtfShapes, TextBoxOfTwoLinesWithStyles)
{
    const std::string text = document([](CRtfWriter& writer) {
        CRtfTextBoxShape box;
        box.SetRect(10, 20, 300, 200, 1);
        // Braces and backslashes are RTF syntax and must come out escaped, or they would open
        // groups and keywords. The line break turns into \par, and the last line gets one too.
        box.SetText("First {line}\r\nC:\\second");
        box.SetFontStyle(1 | 4);
        box.SetAlignment(1);
        // The insets are given as left, top, right, bottom but written as left, right, top,
        // bottom; the differing values show a swap.
        box.SetInsets(91440, 45720, 91440, 0);
        // RTF counts font sizes in half points, so \fs20 is 10 point.
        box.SetFont(writer, "Arial", 20);
        box.SetTextColor(writer, RGB(0, 0, 255));
        box.SetTextFlow(3);
        // The colour is written as one number with red lowest: 1 + 2 * 256 + 3 * 65536 = 197121.
        box.SetLineColor(RGB(1, 2, 3));
        box.SetFillColor(0xFFFFFF);
        writer.WriteShape(box);
    });
    const char record[] = "{\\shp{\\*\\shpinst\\shpleft10\\shptop20\\shpright310\\shpbottom220\r\n"
                          "\\shplid1\\shpbxmargin\\shpbymargin\\shpfhdr0\\shpz1\\shpwr3\r\n"
                          "{\\sp{\\sn fBehindDocument}{\\sv 0}}\r\n"
                          "{\\sp{\\sn shapeType}{\\sv 202}}\r\n"
                          "{\\sp{\\sn dxTextLeft}{\\sv 91440}}\r\n{\\sp{\\sn dxTextRight}{\\sv 91440}}\r\n"
                          "{\\sp{\\sn dyTextTop}{\\sv 45720}}\r\n{\\sp{\\sn dyTextBottom}{\\sv 0}}\r\n"
                          "{\\sp{\\sn txflTextFlow}{\\sv 3}}\r\n"
                          "{\\shptxt \\b \\ul \\qc \\cf1 \\f0 \\fs20 {First \\{line\\}\\par C:\\\\second\\par }}\r\n"
                          "{\\sp{\\sn fLine}{\\sv 1}}\r\n{\\sp{\\sn lineDashing}{\\sv 0}}\r\n"
                          "{\\sp{\\sn lineWidth}{\\sv 0}}\r\n{\\sp{\\sn lineColor}{\\sv 197121}}\r\n"
                          "{\\sp{\\sn lineStartArrowhead}{\\sv 0}}\r\n{\\sp{\\sn lineEndArrowhead}{\\sv 0}}\r\n"
                          "{\\sp{\\sn fillColor}{\\sv 16777215}}\r\n{\\sp{\\sn fillType}{\\sv 0}}\r\n"
                          "}}\r\n}";
    EXPECT_NE(text.find(record), std::string::npos) << text;
    // The table's entry 0 is the empty one before the first semicolon, so the text colour gets
    // index 1, as in \cf1. The line and fill colours are plain numbers in the shape's properties
    // and do not appear here.
    EXPECT_NE(text.find("{\\colortbl;\\red0\\green0\\blue255;}"), std::string::npos);
}

// A value out of range is dropped without an error and the earlier one stays, here the default.
// Each setter gets a value outside its range, the arrowheads one on either side, and the record
// must look as if they had not been called.
TEST(RtfShapes, SettersKeepOnlyValuesInRange)
{
    CRtfTextBoxShape box;
    box.SetFontStyle(16);
    box.SetAlignment(3);
    box.SetTextFlow(4);
    box.SetLineDashing(5);
    box.SetArrowheads(9, -1);
    box.SetFillPattern(7);
    box.SetFillColor(RGB(9, 9, 9));
    box.SetText("x");
    const std::string text = written([&](CFile& f) {
        CRtfWriter writer;
        box.Write(f, writer, nullptr);
    });
    EXPECT_NE(text.find("{\\shptxt \\ql \\cf0 \\f0 \\fs24 {x\\par }}"), std::string::npos) << text;
    // The default text flow is left out of the record altogether, unlike the dashing and the
    // arrowheads, which are written as 0.
    EXPECT_EQ(text.find("txflTextFlow"), std::string::npos);
    EXPECT_NE(text.find("{\\sp{\\sn lineDashing}{\\sv 0}}\r\n{\\sp{\\sn lineWidth}{\\sv 0}}\r\n"), std::string::npos);
    // Pattern 7 was dropped, so the fill stays solid, fillType 0, in the colour 9 + 9 * 256 + 9 *
    // 65536 = 592137.
    EXPECT_NE(text.find("{\\sp{\\sn lineStartArrowhead}{\\sv 0}}\r\n{\\sp{\\sn lineEndArrowhead}{\\sv 0}}\r\n"
                        "{\\sp{\\sn fillColor}{\\sv 592137}}\r\n{\\sp{\\sn fillType}{\\sv 0}}\r\n}}\r\n"),
              std::string::npos)
        << text;
}

// Sets nearly every common property at once to fix their order. Some depend on others:
// fArrowheadsOK appears because an arrowhead is set, and is absent in the records above where both
// are 0, and an unfilled shape writes fFilled in place of its fill colour and type.
TEST(RtfShapes, CommonPropertiesInTheirOrder)
{
    CRtfFreeformShape shape;
    shape.SetShapeType(CRtfFreeformShape::kEllipse);
    shape.SetName("Oval {1}");
    shape.SetLockFlag(TRUE);
    shape.SetRotation(-90);
    shape.SetFlipH(TRUE);
    shape.SetFlipV(TRUE);
    shape.SetOutline(TRUE);
    shape.SetLineDashing(2);
    shape.SetLineWidth(12700);
    shape.SetArrowheads(0, 5);
    shape.SetFilled(FALSE);
    EXPECT_EQ(written([&](CFile& f) { shape.WriteCommonProperties(f); }),
              "{\\sp{\\sn WzName}{\\sv Oval \\{1\\}}}\r\n"
              "{\\sp{\\sn fLockAdjustHandles}{\\sv 1}}\r\n"
              "{\\sp{\\sn Rotation}{\\sv -90}}\r\n"
              "{\\sp{\\sn FFlipH}{\\sv 1}}\r\n{\\sp{\\sn FFlipV}{\\sv 1}}\r\n"
              "{\\sp{\\sn fLine}{\\sv 1}}\r\n{\\sp{\\sn lineDashing}{\\sv 2}}\r\n"
              "{\\sp{\\sn lineWidth}{\\sv 12700}}\r\n{\\sp{\\sn lineColor}{\\sv 0}}\r\n"
              "{\\sp{\\sn lineStartArrowhead}{\\sv 0}}\r\n{\\sp{\\sn lineEndArrowhead}{\\sv 5}}\r\n"
              "{\\sp{\\sn fArrowheadsOK}{\\sv 1}}\r\n"
              "{\\sp{\\sn fFilled}{\\sv 0}}\r\n");
}

// An open path of just two vertices is turned into a line, type 20, which needs no vertex list.
// The rectangle and the ellipse are written without one as well, even though the ellipse was given
// points.
TEST(RtfShapes, FreeformKinds)
{
    const struct {
        const char* name;
        int type;
        std::vector<std::pair<int, int>> points;
        const char* properties;  // after the opening, before the common properties
        int typeAfter;
    } cases[] = {
        {"line of two vertices", CRtfFreeformShape::kOpenPath, {{100, 100}, {400, 300}},
         "{\\sp{\\sn shapeType}{\\sv 20}}\r\n{\\sp{\\sn shapePath}{\\sv 4}}\r\n", CRtfFreeformShape::kLine},
        {"rectangle", CRtfFreeformShape::kRectangle, {},
         "{\\sp{\\sn shapeType}{\\sv 1}}\r\n{\\sp{\\sn shapePath}{\\sv 4}}\r\n", CRtfFreeformShape::kRectangle},
        {"ellipse", CRtfFreeformShape::kEllipse, {{0, 0}, {5, 5}, {9, 9}},
         "{\\sp{\\sn shapeType}{\\sv 3}}\r\n{\\sp{\\sn shapePath}{\\sv 4}}\r\n", CRtfFreeformShape::kEllipse},
        {"closed path of three vertices", CRtfFreeformShape::kClosedPath, {{100, 100}, {400, 100}, {250, 300}},
         "{\\sp{\\sn shapeType}{\\sv 0}}\r\n{\\sp{\\sn shapePath}{\\sv 4}}\r\n"
         "{\\sp{\\sn geoLeft}{\\sv 0}}\r\n{\\sp{\\sn geoTop}{\\sv 0}}\r\n"
         "{\\sp{\\sn geoRight}{\\sv 300}}\r\n{\\sp{\\sn geoBottom}{\\sv 200}}\r\n"
         "{\\sp{\\sn pVerticies}{\\sv 8;4;(0,0);(300,0);(150,200);(0,0)}}\r\n"
         "{\\sp{\\sn pSegmentInfo}{\\sv 2;10;16384;44032;1;44032;1;44032;1;44032;24577;32768}}\r\n",
         CRtfFreeformShape::kClosedPath},
        {"open path of three vertices", CRtfFreeformShape::kOpenPath, {{100, 100}, {400, 100}, {250, 300}},
         "{\\sp{\\sn shapeType}{\\sv 0}}\r\n{\\sp{\\sn shapePath}{\\sv 4}}\r\n"
         "{\\sp{\\sn geoLeft}{\\sv 0}}\r\n{\\sp{\\sn geoTop}{\\sv 0}}\r\n"
         "{\\sp{\\sn geoRight}{\\sv 300}}\r\n{\\sp{\\sn geoBottom}{\\sv 200}}\r\n"
         "{\\sp{\\sn pVerticies}{\\sv 8;3;(0,0);(300,0);(150,200)}}\r\n"
         "{\\sp{\\sn pSegmentInfo}{\\sv 2;7;16384;44032;1;44032;1;44032;32768}}\r\n",
         CRtfFreeformShape::kOpenPath},
    };
    // Vertices are written relative to the shape's corner at 100, 100, so (400, 100) becomes (300,
    // 0) and (250, 300) becomes (150, 200). A closed path repeats its first vertex at the end,
    // which makes four of three, and its segment list has 10 entries against 7 for the open one.
    for (const auto& c : cases) {
        CRtfFreeformShape shape;
        shape.SetRect(100, 100, 300, 200, 0);
        shape.SetShapeType(c.type);
        shape.SetFilled(FALSE);
        for (const auto& [x, y] : c.points)
            shape.AddPoint(x, y);
        const std::string text = written([&](CFile& f) {
            CRtfWriter writer;
            shape.Write(f, writer, nullptr);
        });
        // The comparison starts after the opening, because the counters run on from case to case
        // and the id in it differs.
        const size_t opening = text.find("{\\sp{\\sn fBehindDocument}{\\sv 0}}\r\n");
        ASSERT_NE(opening, std::string::npos) << c.name;
        const size_t body = opening + std::strlen("{\\sp{\\sn fBehindDocument}{\\sv 0}}\r\n");
        EXPECT_EQ(text.substr(body), std::string(c.properties) + kNoLineNoFill + "}}\r\n") << c.name;
        EXPECT_EQ(shape.GetShapeType(), c.typeAfter) << c.name;
        if (c.type == CRtfFreeformShape::kOpenPath || c.type == CRtfFreeformShape::kClosedPath) {
            // Writing a real path uses up its points, while the path that became a line still has
            // its two.
            EXPECT_EQ(shape.GetPointCount(), c.points.size() == 2 ? 2u : 0u) << c.name;
        }
    }
}

// Clone is not a plain copy: a path's points and a group's children move to the clone and leave
// the source empty, while a text box keeps its text. Code that clones a path or a group must go on
// with the clone.
TEST(RtfShapes, ClonesCarryAttributesAndTakePartsOver)
{
    rtfResetShapeCounters();
    CRtfFreeformShape path;
    path.SetShapeType(CRtfFreeformShape::kClosedPath);
    path.AddPoint(1, 2);
    path.AddPoint(3, 4);
    path.AddPoint(5, 6);
    path.SetName("Path");
    std::unique_ptr<CRtfShape> copy = path.Clone();
    // The clone draws a new id and stacking number from the counters, so that no two shapes in a
    // document share one.
    EXPECT_EQ(copy->GetShapeId(), 2u);
    EXPECT_EQ(copy->GetStackingNumber(), 2u);
    EXPECT_EQ(path.GetPointCount(), 0u);
    auto* freeform = dynamic_cast<CRtfFreeformShape*>(copy.get());
    ASSERT_NE(freeform, nullptr);
    EXPECT_EQ(freeform->GetPointCount(), 3u);
    EXPECT_EQ(freeform->GetShapeType(), CRtfFreeformShape::kClosedPath);

    CRtfGroupShape group;
    group.AddChild(*freeform);
    // Adding the same shape again makes a second child, as the group holds its own copy each time.
    group.AddChild(*freeform);
    std::unique_ptr<CRtfShape> groupCopy = group.Clone();
    EXPECT_EQ(group.GetChildCount(), 0u);
    EXPECT_EQ(static_cast<CRtfGroupShape*>(groupCopy.get())->GetChildCount(), 2u);

    CRtfTextBoxShape box;
    box.SetText("Copied");
    // Indexes set directly need no font or colour table, so the box can be written below with
    // writers that were not opened.
    box.SetFontIndex(3, 18);
    box.SetColorIndex(2);
    box.SetFontStyle(2);
    box.SetAlignment(2);
    box.SetName("Box");
    std::unique_ptr<CRtfShape> boxCopy = box.Clone();
    const std::string original = written([&](CFile& f) {
        CRtfWriter writer;
        box.Write(f, writer, nullptr);
    });
    const std::string copied = written([&](CFile& f) {
        CRtfWriter writer;
        boxCopy->Write(f, writer, nullptr);
    });
    // Equal but for the id and stacking number.
    const auto withoutIds = [](std::string text) {
        // Cuts from \shplid up to \shpwr3, which also takes out the anchor keywords standing
        // between the id and the stacking number.
        const size_t from = text.find("\\shplid"), to = text.find("\\shpwr3");
        return text.erase(from, to - from);
    };
    // The source is written after it was cloned, so equal records also show that cloning took
    // nothing from the box.
    EXPECT_EQ(withoutIds(original), withoutIds(copied));
    EXPECT_NE(copied.find("\\i \\qr \\cf2 \\f3 \\fs18 {Copied\\par }}"), std::string::npos) << copied;
}
