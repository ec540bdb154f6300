// Report components into RTF shapes: the walk over composite components
// (image frames with their parts' rules), the choice of shape kind, and
// the kit's attributes as shape attributes. Components lie on the page
// through their own transformation (the kit's groups pass their changes on
// to their children), so shapes are placed from each component's own
// bounds and points.
#include "rtf_exporter.h"

#include "diagram_component.h"
#include "graph_component.h"
#include "image_component.h"
#include "image_frame.h"
#include "line_component.h"
#include "rep_util.h"
#include "report_accessors.h"
#include "report_model.h"
#include "report_module.h"
#include "report_property_ids.h"
#include "report_viewport.h"
#include "rtf_export_units.h"
#include "rtf_kit_attributes.h"
#include "rtf_pictures.h"
#include "rtf_shapes.h"
#include "text_attributes.h"
#include "text_component.h"

#include <win/codepage.h>
#include <zylmath/zylmath.h>

#include <strings.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Texts in image frames (captions, scale texts) grow by this much.
constexpr int kFrameTextGrowth = 85;
// ConvertText compares the weight with this value exactly, so a weight of 600 or 800 does not set
// the bold bit.
constexpr int kBold = 700;
constexpr int kHatched = 2;
constexpr int kCentredVertically = 4;
constexpr int kBottom = 8;

// Whether a frame part of `role` is exported: borders and pictures always,
// the marks while their switch is set and they are visible.
bool exportsPart(const CODComponent& frame, const CODComponent& part) {
    int role = 0;
    part.GetValue(REP_PROP_PART_ROLE, role);
    DWORD frameSwitch = 0;
    switch (role) {
        // The border and the picture return before the visibility test at the end.
        // convertComposite looks at the border's visibility itself and still converts a hidden
        // border, with its fill and line made transparent.
        case REP_ROLE_FRAME_RECT:
        case REP_ROLE_PICTURE: return true;
        case REP_ROLE_MAGNIFICATION_TEXT: frameSwitch = REP_PROP_SHOW_MAGNIFICATION; break;
        case REP_ROLE_X_TEXT:
        case REP_ROLE_X_BAR: frameSwitch = REP_PROP_SHOW_X_SCALE; break;
        case REP_ROLE_Y_BAR:
        case REP_ROLE_Y_TEXT: frameSwitch = REP_PROP_SHOW_Y_SCALE; break;
        case REP_ROLE_Z_BAR:
        case REP_ROLE_Z_TEXT:
        case REP_ROLE_Z_LABEL: frameSwitch = REP_PROP_SHOW_Z_SCALE; break;
        // A role not listed has no switch on the frame, so such a part is exported even when it is
        // not visible.
        default: return true;
    }
    int shown = 0;
    frame.GetValue(frameSwitch, shown);
    return shown != 0 && part.IsVisible();
}

// Serves two callers: convertComposite finds the border by it, and setShapeRect the text of the X
// scale.
int partRole(const CODComponent& part) {
    int role = 0;
    part.GetValue(REP_PROP_PART_ROLE, role);
    return role;
}

// The component's own values of kit attributes (line and fill
// transparent) set to 1 while it is converted, then put back as they were.
class Transparent {
public:
    // For each id, the state is saved before the 1 is written; the other way round, the destructor
    // would put back the 1.
    Transparent(CODComponent& component, std::initializer_list<DWORD> ids) : m_component(component) {
        for (DWORD id : ids) {
            int value = 0;
            // An attribute counts as held only if the component has the property and its value can
            // be read. Otherwise there is nothing to put back, and the destructor removes the
            // property that SetValue is about to add.
            const bool held = m_component.GetProperty(id) && m_component.GetValue(id, value);
            m_saved.push_back({id, held, value});
            m_component.SetValue(id, 1);
        }
    }
    // Runs at the end of the scope, also when a conversion throws, so the report's components do
    // not keep the changed attributes after the export.
    ~Transparent() {
        for (const Saved& saved : m_saved) {
            if (saved.held) m_component.SetValue(saved.id, saved.value);
            else m_component.GetProperties().RemoveProperty(saved.id);
        }
    }
    // A copy would put the same attributes back a second time, perhaps over values changed in
    // between.
    Transparent(const Transparent&) = delete;
    Transparent& operator=(const Transparent&) = delete;

private:
    struct Saved {
        DWORD id;
        bool held;
        int value;
    };
    // Only a reference is held, so the component must outlive this object; convertComposite keeps
    // both within one block.
    CODComponent& m_component;
    std::vector<Saved> m_saved;
};

// The component's points on the page, in logical units.
std::vector<POINT> pagePoints(const CODComponent& component) {
    // A component that is neither a line nor a rectangle yields no points, and callers must expect
    // the empty list.
    std::vector<POINT> points;
    const CODTransform& transform = component.GetTransform();
    if (const auto* line = dynamic_cast<const CODLineComponent*>(&component)) {
        for (const CPoint& p : line->GetPoints()) points.push_back(transform.Apply(POINT{p.x, p.y}));
    } else if (const auto* rect = dynamic_cast<const CODRectComponent*>(&component)) {
        const CRect r = rect->GetRect();
        // The corners are transformed one by one, so a turned rectangle gives its true corners and
        // not those of its bounding box. They go round from the top left by way of the top right.
        for (POINT p : {POINT{r.left, r.top}, POINT{r.right, r.top}, POINT{r.right, r.bottom}, POINT{r.left, r.bottom}})
            points.push_back(transform.Apply(p));
    }
    return points;
}

// RTF arrowheads of the report's arrow styles.
int arrowhead(int style) {
    // Indexed by the report's style: style 2 gives head 5 and style 6 gives head 3. A style
    // outside 0 to 6 gives 0, the same as style 0.
    static constexpr int kHeads[] = {0, 1, 5, 0, 2, 4, 3};
    return style >= 0 && style < int(std::size(kHeads)) ? kHeads[style] : 0;
}

// RTF fill patterns of the kit's hatch styles.
int hatchPattern(int hatch) {
    // Indexed by the hatch style: 0 gives pattern 5 and 5 gives pattern 3. The -1 that
    // applyFillAttributes starts with lies outside the table and gives 0, the value it also passes
    // for fills that are not hatched.
    static constexpr int kPatterns[] = {5, 6, 4, 1, 2, 3};
    return hatch >= 0 && hatch < int(std::size(kPatterns)) ? kPatterns[hatch] : 0;
}

// The program's narrow text as the document holds it: Windows-1252, lines
// apart by CRLF.
CString narrowText(const CString& text) {
    std::string lines;
    for (const char* p = text.GetString(); *p; ++p) {
        // Only a line feed without a carriage return before it gets one: "a\nb" becomes "a\r\nb",
        // while "a\r\nb" stays as it is. The test for the first character keeps p[-1] from reading
        // before the text.
        if (*p == '\n' && (p == text.GetString() || p[-1] != '\r')) lines += '\r';
        lines += *p;
    }
    // The conversion comes after the line ends are set, so the loop works on the UTF-8 text, in
    // which the bytes of CR and LF never occur inside a longer character.
    return winCodePageFromUtf8(CP_ACP, lines).c_str();
}

}  // namespace

// ---- the walk ----

void CRtfExporter::ConvertComponent(CODComponent* component, CRtfGroupShape* parent, BOOL countsProgress) {
    // The entry of the recursion: convertComposite calls back here for each child it exports, and
    // convertLeaf ends a branch. A null component is passed over, and a null parent means that the
    // shape goes straight into the document.
    if (!component) return;
    if (component->GetChildCount() > 0) convertComposite(*component, parent, countsProgress);
    else convertLeaf(*component, parent, countsProgress);
}

// Fills a group shape with the children's shapes and places it when they are all in. In an image
// frame, parts can be left out, and a visible border is converted twice: in its turn, and again
// after the other parts.
void CRtfExporter::convertComposite(CODComponent& component, CRtfGroupShape* parent, BOOL countsProgress) {
    const bool pageModel = dynamic_cast<CZylReportModel*>(&component) != nullptr;
    CRtfGroupShape group;
    if (!pageModel) ConvertGroup(component, group);
    // A page model forms no group of its own: its children go to the parent it was given, or
    // straight into the document when that is null.
    CRtfGroupShape* target = pageModel ? parent : &group;
    const bool frame = dynamic_cast<CZylReportImage*>(&component) != nullptr;
    // Set only for a border that is to be seen; when it stays null, the second pass after the loop
    // falls away.
    CODComponent* deferredBorder = nullptr;
    bool noOutline = false;
    for (int i = 0; i < component.GetChildCount(); ++i) {
        CODComponent* child = component.GetChild(i);
        if (frame) {
            if (!exportsPart(component, *child)) continue;
            if (partRole(*child) == REP_ROLE_FRAME_RECT) {
                int shown = 0;
                component.GetValue(REP_PROP_SHOW_OUTLINE, shown);
                // The border is still converted in its turn below, with its fill, so that it lies
                // under the parts that follow. Here it is only remembered for the second pass.
                if (shown && child->IsVisible()) deferredBorder = child;
                else noOutline = true;
            }
        }
        // Once set, noOutline holds for the rest of the loop, so the parts after a hidden border
        // are also converted with transparent fill and line. The attributes are put back after
        // each child, before the next one is looked at.
        if (noOutline) {
            Transparent transparent(*child, {REP_TEXT_FILL_TRANSPARENT, REP_TEXT_LINE_TRANSPARENT});
            ConvertComponent(child, target, countsProgress);
        } else {
            ConvertComponent(child, target, countsProgress);
        }
    }
    // The model's children have been placed one by one, and the local group was never filled, so
    // there is nothing to place.
    if (pageModel) return;
    if (deferredBorder) {
        // Over the picture, the border once more: its outline alone.
        Transparent transparent(*deferredBorder, {REP_TEXT_FILL_TRANSPARENT});
        // Without the transparent fill, this second border would cover the picture. FALSE keeps
        // the border from being counted twice in the progress.
        ConvertComponent(deferredBorder, &group, FALSE);
    }
    // Placed last, because a group without a parent is written to the document here and must hold
    // its children by then.
    place(group, parent);
}

// Chooses the shape by the component's class, and the order of the tests decides where a component
// fits more than one: images come first, then metafile pictures, texts and drawn forms. A
// component that fits none gives no shape but still counts as progress.
void CRtfExporter::convertLeaf(CODComponent& component, CRtfGroupShape* parent, BOOL countsProgress) {
    // A page model without children comes here as a leaf and has nothing to draw; it is not
    // counted either.
    if (dynamic_cast<CZylReportModel*>(&component)) return;
    if (auto* image = dynamic_cast<CZylReportImageComponent*>(&component)) {
        CRtfPictureShape shape;
        ConvertImage(*image, shape);
        place(shape, parent);
    } else if (dynamic_cast<CZylReportSpectraComponent*>(&component) ||
               dynamic_cast<CZylReportDiagramComponent*>(&component) ||
               dynamic_cast<CODMetafileComponent*>(&component) ||
               strcasecmp(component.GetType().GetString(), "Metafile") == 0) {
        // The kit's metafile pictures (scale bars among them) are
        // rectangles to the kit, but pictures here.
        CRtfMetafileShape shape;
        // The class of the local shape must match the converter called: the converters take a
        // CRtfShape and cast it with static_cast, which checks nothing at run time.
        ConvertMetafile(component, shape);
        place(shape, parent);
    } else if (auto* text = dynamic_cast<CODTextComponent*>(&component)) {
        CRtfTextBoxShape shape;
        ConvertText(*text, shape);
        place(shape, parent);
    } else if (dynamic_cast<CODRectComponent*>(&component) || dynamic_cast<CODEllipseComponent*>(&component) ||
               dynamic_cast<CODLineComponent*>(&component)) {
        // An open path is what remains for a line that is neither a polygon nor a closed curve.
        int type = CRtfFreeformShape::kOpenPath;
        // Ellipses are tested before rectangles, so a component that is both becomes an ellipse.
        if (dynamic_cast<CODEllipseComponent*>(&component)) type = CRtfFreeformShape::kEllipse;
        else if (dynamic_cast<CODRectComponent*>(&component)) type = CRtfFreeformShape::kRectangle;
        else if (dynamic_cast<CODPolygonComponent*>(&component) || dynamic_cast<CODClosedCurveComponent*>(&component))
            type = CRtfFreeformShape::kClosedPath;
        CRtfFreeformShape shape;
        ConvertFreeform(component, shape, type);
        place(shape, parent);
    }
    if (countsProgress) {
        countLeaf(component);
        showProgress();
    }
}

// Shapes inside a group are only added to it and reach the document with the outermost group,
// which has no parent.
void CRtfExporter::place(CRtfShape& shape, CRtfGroupShape* parent) {
    if (parent) parent->AddChild(shape);
    else WriteShape(shape);
}

// ---- one shape ----

void CRtfExporter::ConvertGroup(CODComponent& component, CRtfShape& shape) {
    // A group takes its place from the component's own bounds and not from the children added
    // later.
    SetShapeRect(component, shape);
    shape.SetLockFlag(TRUE);
}

void CRtfExporter::SetShapeRect(CODComponent& component, CRtfShape& shape) {
    setShapeRect(component, shape, component.GetBounds());
}

// Takes the bounds as an argument, because ConvertFreeform passes a box of its own for lines,
// while SetShapeRect passes the component's bounds.
void CRtfExporter::setShapeRect(CODComponent& component, CRtfShape& shape, const CRect& bounds) {
    int left = rtfLogicalToTwips(bounds.left), top = rtfLogicalToTwips(bounds.top);
    // The size is converted from the logical difference and not taken from the rounded edges, so
    // equally large components get equal sizes wherever they lie.
    int width = rtfLogicalToTwips(bounds.right - bounds.left), height = rtfLogicalToTwips(bounds.bottom - bounds.top);
    // Only a text whose direct parent is an image frame grows. The growth is added after the
    // conversion, so it counts in twips.
    if (dynamic_cast<CODTextComponent*>(&component) && dynamic_cast<CZylReportImage*>(component.GetParent())) {
        const int orientation = GetOrientation(component);
        const bool across = orientation == 1 || orientation == 3;
        (across ? width : height) += kFrameTextGrowth;
        // The X scale's text grows away from its far edge. With orientation 1, a left of 1000 and
        // a width of 400 become 915 and 485, so the right edge stays at 1400. Orientation 2 does
        // the same with top and bottom; other texts keep their left and top.
        if (partRole(component) == REP_ROLE_X_TEXT) {
            if (across) left -= kFrameTextGrowth;
            else if (orientation == 2) top -= kFrameTextGrowth;
        }
    }
    const CZylReportOptions& options = repGetModule().m_options;
    // The option is the starting value, and an anchor mode held by the component replaces it.
    int mode = int(options.DefaultAnchorMode);
    component.GetValue(REP_PROP_ANCHOR_MODE, mode);
    int anchor = 0;
    if (mode == kAnchorFollowsMargins) {
        anchor = 1;
        double marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0;
        options.GetPrintMargins(&marginLeft, &marginRight, &marginTop, &marginBottom);
        // Under anchor 1 the position counts from the margins and not from the page's edge. A left
        // margin of 20 mm is 1134 twips, so a left of 2000 becomes 866; the result is negative for
        // a shape lying in the margin. The size does not change.
        left -= matRoundD(rtfMillimetresToTwips(marginLeft));
        top -= matRoundD(rtfMillimetresToTwips(marginTop));
    }
    shape.SetRect(left, top, width, height, anchor);
}

// The table reads turns clockwise on the page; the kit counts its angles
// counter-clockwise.
int CRtfExporter::GetOrientation(const CODComponent& component) {
    // The rotation comes in tenths of a degree: 900 gives -90 and thus orientation 4, and 2700
    // gives -270 and thus 2. The division drops the remainder, so 905 still counts as a quarter
    // turn.
    const int degrees = -CRepUtil::GetTransformRotation(&component) / 10;
    float scaleX = 1, scaleY = 1;
    CRepUtil::GetTransformScale(component.GetTransform(), scaleX, scaleY);
    switch (degrees) {
        // Both signs of each angle are listed, as the rotation may come either way. A negative
        // scale picks the opposite orientation: the X scale decides between 1 and 3, the Y scale
        // between 2 and 4.
        case 0:
        case 360: return scaleX < 0 ? 3 : 1;
        case 270:
        case -90: return scaleY < 0 ? 2 : 4;
        case 180:
        case -180: return scaleX < 0 ? 1 : 3;
        case 90:
        case -270: return scaleY < 0 ? 4 : 2;
        // Angles that are no quarter turn are treated as not turned. The result thus stays within
        // 1 to 4, which ConvertText needs to index its table of text flows.
        default: return scaleX < 0 ? 3 : 1;
    }
}

// Colour, dashing and width are set only if the attribute is found, and otherwise the shape keeps
// its own. defaultRecords goes unchanged to each lookup: ConvertFreeform passes TRUE, the other
// converters FALSE.
void CRtfExporter::applyLineAttributes(CODComponent& component, CRtfShape& shape, BOOL defaultRecords) {
    int value = 0;
    if (rtfGetKitAttribute(component, REP_TEXT_LINE_COLOR, value, defaultRecords)) shape.SetLineColor(COLORREF(value));
    // Without the attribute nothing draws the outline on the page either.
    shape.SetOutline(rtfGetKitAttribute(component, REP_TEXT_LINE_TRANSPARENT, value, defaultRecords) && value == 0);
    if (rtfGetKitAttribute(component, REP_TEXT_LINE_STYLE, value, defaultRecords)) shape.SetLineDashing(value);
    if (rtfGetKitAttribute(component, REP_TEXT_LINE_WIDTH, value, defaultRecords))
        shape.SetLineWidth(rtfLogicalToEmu(value));
    auto* line = dynamic_cast<CZylReportLineComponent*>(&component);
    // Arrowheads exist only on the report's own line components; for others the shape's heads are
    // left alone.
    if (!line) return;
    int start = arrowhead(line->GetStartArrow()), end = arrowhead(line->GetEndArrow());
    const std::vector<POINT> points = pagePoints(component);
    // The line shape runs from its left end (its top end when upright): a
    // line whose first point lies beyond takes its heads exchanged.
    if (points.size() == 2 && (points[0].x > points[1].x || (points[0].x == points[1].x && points[0].y > points[1].y)))
        std::swap(start, end);
    // For a line from (500, 100) to (200, 100) the first point lies to the right, so heads 1 and 0
    // are set as 0 and 1. Lines with more than two points keep their order.
    shape.SetArrowheads(start, end);
}

void CRtfExporter::applyFillAttributes(CODComponent& component, CRtfShape& shape, BOOL defaultRecords) {
    int value = 0, mode = 0;
    // Looked up first, because both the pattern's back colour and the opacity below depend on
    // whether the mode is held and what it is.
    const bool backModeHeld = rtfGetKitAttribute(component, REP_TEXT_FILL_BK_MODE, mode, defaultRecords);
    if (rtfGetKitAttribute(component, REP_TEXT_FILL_BK_COLOR, value, defaultRecords)) shape.SetPatternBackColor(COLORREF(value));
    // Must follow the line above: with a transparent back mode, white replaces whatever back
    // colour the component holds.
    if (backModeHeld && mode == TRANSPARENT) shape.SetPatternBackColor(RGB(255, 255, 255));
    if (rtfGetKitAttribute(component, REP_TEXT_FILL_COLOR, value, defaultRecords)) shape.SetFillColor(COLORREF(value));
    if (rtfGetKitAttribute(component, REP_TEXT_FILL_STYLE, value, defaultRecords)) {
        // Stays outside the pattern table if no hatch is found, so a hatched style without a hatch
        // ends with pattern 0.
        int hatch = -1;
        rtfGetKitAttribute(component, REP_TEXT_FILL_HATCH, hatch, defaultRecords);
        shape.SetFillPattern(value == kHatched ? hatchPattern(hatch) : 0);
    }
    // Without a back mode the fill is opaque, and with the transparent mode it is not. For another
    // mode nothing is set, and the shape keeps its own opacity.
    if (!backModeHeld) shape.SetFillOpacity(TRUE);
    else if (mode == TRANSPARENT) shape.SetFillOpacity(FALSE);
    // As with the outline, a missing attribute means no fill: the shape is filled only if the
    // attribute is found and is 0.
    shape.SetFilled(rtfGetKitAttribute(component, REP_TEXT_FILL_TRANSPARENT, value, defaultRecords) && value == 0);
}

void CRtfExporter::applyFlips(CODComponent& component, CRtfShape& shape) {
    float scaleX = 1, scaleY = 1;
    CRepUtil::GetTransformScale(component.GetTransform(), scaleX, scaleY);
    shape.SetFlipH(scaleY < 0);
    shape.SetFlipV(scaleX < 0);
}

void CRtfExporter::ConvertText(CODTextComponent& component, CRtfShape& shape) {
    // The shape must be a CRtfTextBoxShape, as convertLeaf makes it.
    auto& box = static_cast<CRtfTextBoxShape&>(shape);
    SetShapeRect(component, shape);
    // Indexed by orientation, so the first entry is never used. Orientations 1 and 3 both take
    // flow 0, 2 takes flow 3 and 4 takes flow 2.
    static constexpr int kFlows[] = {0, 0, 3, 0, 2};
    const int orientation = GetOrientation(component);
    box.SetTextFlow(kFlows[orientation]);
    applyFillAttributes(component, shape, FALSE);
    applyLineAttributes(component, shape, FALSE);
    int value = 0;
    if (rtfGetKitAttribute(component, REP_TEXT_HORZ_ALIGNMENT, value, FALSE)) box.SetAlignment(value);
    // The style is a sum of bits: bold and italic text gives 1 + 2 = 3. An attribute that is
    // missing or zero adds nothing.
    int style = 0;
    if (rtfGetKitAttribute(component, REP_TEXT_FONT_WEIGHT, value, FALSE) && value == kBold) style |= 1;
    if (rtfGetKitAttribute(component, REP_TEXT_FONT_ITALIC, value, FALSE) && value) style |= 2;
    if (rtfGetKitAttribute(component, REP_TEXT_FONT_UNDERLINE, value, FALSE) && value) style |= 4;
    if (rtfGetKitAttribute(component, REP_TEXT_FONT_STRIKEOUT, value, FALSE) && value) style |= 8;
    box.SetFontStyle(style);
    box.SetText(narrowText(component.GetText()).GetString());
    if (rtfGetKitAttribute(component, REP_TEXT_FONT_COLOR, value, FALSE)) box.SetTextColor(*this, COLORREF(value));
    CString face;
    // Face and size are set together, so without a face the point size is not passed on either.
    if (rtfGetKitFace(component, face)) {
        int points = 0;
        rtfGetKitAttribute(component, REP_TEXT_POINT_SIZE, points, FALSE);
        // RTF counts font sizes in half points: 12 points are passed as 24.
        box.SetFont(*this, narrowText(face).GetString(), 2 * points);
    }
    applyTextInsets(component, shape, orientation);
}

void CRtfExporter::ConvertFreeform(CODComponent& component, CRtfShape& shape, int type) {
    auto& freeform = static_cast<CRtfFreeformShape&>(shape);
    const std::vector<POINT> points = pagePoints(component);
    // A line without points falls back to the component's bounds, since the box below starts from
    // the first point.
    if (dynamic_cast<CODLineComponent*>(&component) && !points.empty()) {
        // A line's bounds hold its arrow heads; the path runs through its
        // points alone.
        CRect box(points[0].x, points[0].y, points[0].x, points[0].y);
        for (const POINT& p : points) {
            box.left = std::min(box.left, p.x);
            box.top = std::min(box.top, p.y);
            box.right = std::max(box.right, p.x);
            box.bottom = std::max(box.bottom, p.y);
        }
        // The box may be flat: a line from (100, 200) to (500, 200) gives a width of 400 and a
        // height of 0 in logical units.
        setShapeRect(component, shape, box);
    } else {
        SetShapeRect(component, shape);
    }
    applyFillAttributes(component, shape, TRUE);
    applyLineAttributes(component, shape, TRUE);
    // The points are page positions in twips, not offsets from the shape's corner. An ellipse that
    // is neither a line nor a rectangle component adds none.
    for (const POINT& p : points) freeform.AddPoint(rtfLogicalToTwips(p.x), rtfLogicalToTwips(p.y));
    if (points.size() == 2) {
        // The line shape runs from top left to bottom right unless flipped.
        const bool antiDiagonal = (points[0].y > points[1].y && points[0].x < points[1].x) ||
                                  (points[0].y < points[1].y && points[0].x > points[1].x);
        // From (100, 500) to (400, 200) the line rises to the right, so it is flipped vertically.
        // A horizontal or upright line meets neither condition and is not flipped. Both flips are
        // set, so neither keeps an earlier value.
        shape.SetFlipH(FALSE);
        shape.SetFlipV(antiDiagonal);
    }
    freeform.SetShapeType(type);
}

void CRtfExporter::ConvertMetafile(CODComponent& component, CRtfShape& shape) {
    auto& metafile = static_cast<CRtfMetafileShape&>(shape);
    SetShapeRect(component, shape);
    applyFlips(component, shape);
    applyLineAttributes(component, shape, FALSE);
    applyFillAttributes(component, shape, FALSE);
    // A component of another class, or one that holds no metafile, still gets its place and
    // attributes, but no picture is set.
    if (auto* picture = dynamic_cast<CODMetafileComponent*>(&component); picture && picture->GetMetafile())
        metafile.SetMetafile(picture->GetMetafile());
}

// Insets from the text's margins; the top inset takes the vertical
// alignment where the text is laid out in one block.
void CRtfExporter::applyTextInsets(CODTextComponent& component, CRtfShape& shape, int orientation) {
    auto* text = dynamic_cast<CZylReportTextComponent*>(&component);
    // Only the report's own text components have margins; another kit text gets zero insets all
    // round.
    const CRect margins = text ? text->GetTextMargins() : CRect(0, 0, 0, 0);
    int top = margins.top;
    int noAlignment = 0, alignment = 0;
    // A multiline attribute that is found and not zero switches the vertical alignment off, and
    // the top inset then stays the plain margin.
    const bool aligned = rtfGetKitAttribute(component, REP_TEXT_VERT_ALIGNMENT, alignment, FALSE) &&
                         !(rtfGetKitAttribute(component, REP_TEXT_MULTILINE, noAlignment, FALSE) && noAlignment);
    CZylReportViewport* viewport = repGetCurrentViewport(TRUE);
    // Without a viewport the text cannot be measured, and the top margin is used as it is.
    if (text && aligned && viewport && (alignment == kCentredVertically || alignment == kBottom)) {
        HDC dc = CreateCompatibleDC(nullptr);
        // The viewport prepares the DC before the text is measured, since the extent is compared
        // with the component's bounds below.
        viewport->PrepareDC(dc);
        const int laidOut = text->GetTextExtent(dc).cy;
        DeleteDC(dc);
        const CRect bounds = component.GetBounds();
        // The lines of text in orientations 2 and 4 are stacked across the width of the bounds, so
        // there the width is the room to share out.
        const int free = (orientation == 1 || orientation == 3 ? bounds.Height() : bounds.Width()) - laidOut;
        // This replaces the top margin and is not added to it. With bounds 1000 high and text 400
        // high, 600 are free: the inset is 300 for centred text and 600 for text at the bottom.
        // Text larger than its box gets 0 and not a negative inset.
        top = std::max(0, alignment == kCentredVertically ? free / 2 : free);
    }
    const int l = rtfLogicalToEmu(margins.left), t = rtfLogicalToEmu(top), r = rtfLogicalToEmu(margins.right);
    auto& box = static_cast<CRtfTextBoxShape&>(shape);
    // The margins turn with the text. The side opposite the text's top takes 0 in each case,
    // because the bottom margin is not carried over: orientation 3, for example, has t in the last
    // place and 0 in the second.
    switch (orientation) {
        case 4: box.SetInsets(t, l, 0, r); break;
        case 3: box.SetInsets(r, 0, l, t); break;
        case 2: box.SetInsets(0, r, t, l); break;
        default: box.SetInsets(l, t, r, 0); break;
    }
}
