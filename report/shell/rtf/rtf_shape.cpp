// The shape attributes, the record opening, the common properties and the
// group shape.
#include "rtf_shape.h"

#include "rtf_pattern.h"
#include "rtf_pictures.h"
#include "rtf_text.h"
#include "rtf_writer.h"

#include <report_errors.h>
#include <report_shell.h>

namespace {

// Holds what the shapes have in common: numbering, attributes, record opening and end, line and
// fill properties, and the group that nests other shapes. A shape's Write calls WriteHeader, adds
// its own properties, and ends with WriteRecordEnd, which closes the braces the header opened.
// Numbers come from one shared pair of counters that runs until rtfResetShapeCounters. Groups and
// fills hold clones, and cloning may move data out of the source, which is why Clone is not const.
struct ShapeCounters {
    UINT id = 0;
    UINT stacking = 0;
};

ShapeCounters& counters()
{
    static ShapeCounters shared;
    return shared;
}

// A copy of the pattern's PNG resource of the module's own file.
std::vector<BYTE> loadPattern(int pattern)
{
    const HINSTANCE module = repGetModuleHandle();
    HRSRC resource = FindResource(module, MAKEINTRESOURCE(rtfPatternResource(pattern)), "PNG");
    if (resource == nullptr)
        repThrowError(kRtfOutOfSequence, 5190101);
    HGLOBAL loaded = LoadResource(module, resource);
    const auto* bytes = static_cast<const BYTE*>(loaded != nullptr ? LockResource(loaded) : nullptr);
    if (bytes == nullptr)
        repThrowError(kRtfOutOfSequence, 5190102);
    // Resource memory is read-only, and the recolouring writes into the picture, so it works on
    // this copy.
    return std::vector<BYTE>(bytes, bytes + SizeofResource(module, resource));
}

}  // namespace

// Shapes made earlier keep their numbers, so shapes from before and after a reset can carry the
// same ones.
void rtfResetShapeCounters() { counters() = ShapeCounters{}; }

// An out-of-range value becomes 0, not the nearest limit: 9 with a highest of 8 gives 0.
int CRtfShape::ClampedOrZero(int value, int highest) { return value >= 0 && value <= highest ? value : 0; }

// The first shape after a reset gets 1 for both numbers. A clone is built through here too and
// CopyAttributes leaves the numbers out, so it draws new ones.
CRtfShape::CRtfShape() : m_shapeId(++counters().id), m_stackingNumber(++counters().stacking) {}

CRtfShape::~CRtfShape() = default;

void CRtfShape::SetRect(int left, int top, int width, int height, int anchor)
{
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    SetAnchor(anchor);
}

// Takes 0 (page) or 1 (margin); any other value leaves the anchor as it was.
void CRtfShape::SetAnchor(int anchor)
{
    if (anchor == 0 || anchor == 1)
        m_anchor = anchor;
}

void CRtfShape::SetLineDashing(int dashing) { m_lineDashing = ClampedOrZero(dashing, 4); }

void CRtfShape::SetLineWidth(int emu) { m_lineWidth = emu; }

void CRtfShape::SetArrowheads(int start, int end)
{
    m_startArrowhead = ClampedOrZero(start, 8);
    m_endArrowhead = ClampedOrZero(end, 8);
}

void CRtfShape::SetFillPattern(int pattern) { m_fillPattern = ClampedOrZero(pattern, 6); }

// The shape owns a clone. The picture passed in gives up its DIB handle but keeps its bytes.
void CRtfShape::SetFillPicture(CRtfPictureShape& picture)
{
    std::unique_ptr<CRtfShape> copy = picture.Clone();
    m_fillPicture.reset(static_cast<CRtfPictureShape*>(copy.release()));
}

// Gives the rectangle measured from the page. For anchor 1 it adds the margins of the writer's
// current page, so the result depends on when it is called: left 200 with a left margin of 1440
// gives 1640.
CRtfRect CRtfShape::GetAbsRect() const
{
    CRtfRect rect{m_left, m_top, m_width, m_height};
    if (m_anchor == 1) {
        rect.left += CRtfWriter::CurrentPageGeometry().leftMargin;
        rect.top += CRtfWriter::CurrentPageGeometry().topMargin;
    }
    return rect;
}

// Copies only what the base class holds; each Clone adds its own type, bytes or children. `other`
// is not const because its fill picture loses its DIB handle to the copy.
void CRtfShape::CopyAttributes(CRtfShape& other)
{
    m_left = other.m_left;
    m_top = other.m_top;
    m_width = other.m_width;
    m_height = other.m_height;
    m_anchor = other.m_anchor;
    m_lineDashing = other.m_lineDashing;
    m_lineWidth = other.m_lineWidth;
    m_outline = other.m_outline;
    m_startArrowhead = other.m_startArrowhead;
    m_endArrowhead = other.m_endArrowhead;
    m_lineColour = other.m_lineColour;
    m_fillColour = other.m_fillColour;
    m_patternBackColour = other.m_patternBackColour;
    m_fillPattern = other.m_fillPattern;
    m_fillOpacity = other.m_fillOpacity;
    m_filled = other.m_filled;
    if (other.m_fillPicture)
        SetFillPicture(*other.m_fillPicture);
    else
        m_fillPicture.reset();
    m_locked = other.m_locked;
    m_rotation = other.m_rotation;
    m_flipH = other.m_flipH;
    m_flipV = other.m_flipV;
    m_name = other.m_name;
}

// Opens two groups, \shp and \shpinst, and leaves them open for WriteRecordEnd. A shape without a
// parent writes its own coordinates and names the anchor they count from; a child writes its place
// within the parent.
void CRtfShape::WriteHeader(CFile& file, BOOL isGroup, CRtfGroupShape* parent)
{
    const char* group = isGroup ? "grp" : "";
    if (parent == nullptr) {
        rtfWriteFormat(file, "{\\shp%s{\\*\\shpinst\\shpleft%d\\shptop%d\\shpright%d\\shpbottom%d", group, m_left,
                       m_top, m_left + m_width, m_top + m_height);
        rtfWriteLineEnd(file);
        const char* anchor = m_anchor == 1 ? "margin" : "page";
        rtfWriteFormat(file, "\\shplid%u\\shpbx%s\\shpby%s\\shpfhdr0\\shpz%u\\shpwr3", m_shapeId, anchor, anchor,
                       m_stackingNumber);
        rtfWriteLineEnd(file);
    } else {
        rtfWriteFormat(file, "{\\shp%s{\\*\\shpinst\\shplid%u", group, m_shapeId);
        rtfWriteLineEnd(file);
        // Both rectangles are taken from the page, so differing anchors still subtract correctly:
        // a page-anchored child at 2000 in a margin-anchored group at 300 with a margin of 1440
        // gives 2000 - 1740 = 260.
        const CRtfRect own = GetAbsRect();
        const CRtfRect outer = parent->GetAbsRect();
        const int relLeft = own.left - outer.left, relTop = own.top - outer.top;
        WriteIntProperty("relLeft", relLeft, file);
        WriteIntProperty("relTop", relTop, file);
        WriteIntProperty("relRight", relLeft + own.width, file);
        WriteIntProperty("relBottom", relTop + own.height, file);
        WriteIntProperty("posrelh", m_anchor == 0 ? 1 : 0, file);
        WriteIntProperty("posrelv", m_anchor == 0 ? 1 : 0, file);
    }
    WriteIntProperty("fBehindDocument", 0, file);
}

void CRtfShape::WriteIntProperty(LPCSTR name, int value, CFile& file)
{
    rtfWriteFormat(file, "{\\sp{\\sn %s}{\\sv %d}}", name, value);
    rtfWriteLineEnd(file);
}

void CRtfShape::WriteStringProperty(LPCSTR name, LPCSTR text, CFile& file)
{
    rtfWriteFormat(file, "{\\sp{\\sn %s}{\\sv %s}}", name, static_cast<LPCSTR>(rtfEscape(text)));
    rtfWriteLineEnd(file);
}

void CRtfShape::WriteRecordEnd(CFile& file)
{
    rtfWrite(file, "}}");
    rtfWriteLineEnd(file);
}

// Name, lock, rotation and flips are written only when set; line and fill always get at least
// their on or off property.
void CRtfShape::WriteCommonProperties(CFile& file)
{
    if (!m_name.IsEmpty())
        WriteStringProperty("WzName", m_name, file);
    if (m_locked)
        WriteIntProperty("fLockAdjustHandles", 1, file);
    if (m_rotation != 0)
        WriteIntProperty("Rotation", m_rotation, file);
    if (m_flipH)
        WriteIntProperty("FFlipH", 1, file);
    if (m_flipV)
        WriteIntProperty("FFlipV", 1, file);
    writeLine(file);
    writeFill(file);
}

void CRtfShape::writeLine(CFile& file)
{
    if (!m_outline) {
        WriteIntProperty("fLine", 0, file);
        return;
    }
    WriteIntProperty("fLine", 1, file);
    WriteIntProperty("lineDashing", m_lineDashing, file);
    WriteIntProperty("lineWidth", m_lineWidth, file);
    // A COLORREF keeps red in the low byte: pure red is written as 255, pure blue as 16711680.
    WriteIntProperty("lineColor", int(m_lineColour), file);
    WriteIntProperty("lineStartArrowhead", m_startArrowhead, file);
    WriteIntProperty("lineEndArrowhead", m_endArrowhead, file);
    if (m_startArrowhead != 0 || m_endArrowhead != 0)
        WriteIntProperty("fArrowheadsOK", 1, file);
}

// A fill picture comes before the plain colour, and the pattern is used only when there is no
// picture and its number is not 0.
void CRtfShape::writeFill(CFile& file)
{
    if (!m_filled) {
        WriteIntProperty("fFilled", 0, file);
        return;
    }
    if (m_fillPicture) {
        WriteIntProperty("fillType", 3, file);
        rtfWrite(file, "{\\sp{\\sn fillBlip}{\\sv ");
        m_fillPicture->WriteBlip(file);
        // Closes the \pict group that WriteBlip left open, then \sv and \sp.
        rtfWrite(file, "}}}");
        rtfWriteLineEnd(file);
        return;
    }
    WriteIntProperty("fillColor", int(m_fillColour), file);
    if (m_fillPattern == 0) {
        WriteIntProperty("fillType", 0, file);
        return;
    }
    WriteIntProperty("fillOpacity", m_fillOpacity ? 1 : 0, file);
    WriteIntProperty("fillType", 2, file);
    std::vector<BYTE> png = loadPattern(m_fillPattern);
    // Without a palette of two entries or more the fill ends here, with its colour and type but no
    // blip.
    if (!rtfRecolourPalette(png, m_fillColour, m_patternBackColour))
        return;
    WriteIntProperty("pibFlags", 0, file);
    rtfWriteFormat(file, "{\\sp{\\sn fillBlip}{\\sv {\\pict\\pngblip\\bin%d ", int(png.size()));
    file.Write(png.data(), UINT(png.size()));
    rtfWrite(file, "}}}");
    rtfWriteLineEnd(file);
}

// Stores a clone, so the caller still owns `shape`, but a vertex path or a group passed in is
// empty afterwards. Set a shape up fully before adding it, as later changes do not reach the
// clone.
void CRtfGroupShape::AddChild(CRtfShape& shape) { m_children.push_back(shape.Clone()); }

void CRtfGroupShape::Write(CFile& file, CRtfWriter& writer, CRtfGroupShape* parent)
{
    WriteHeader(file, TRUE, parent);
    // The group's own space runs from 0 to its width and height, the same units as the children's
    // relative positions.
    WriteIntProperty("groupLeft", 0, file);
    WriteIntProperty("groupTop", 0, file);
    WriteIntProperty("groupRight", m_width, file);
    WriteIntProperty("groupBottom", m_height, file);
    std::vector<std::unique_ptr<CRtfShape>> children;
    // Takes the children out of the group, so a second Write would give an empty group. Each child
    // is freed as soon as it is written.
    children.swap(m_children);
    for (auto& child : children) {
        child->Write(file, writer, this);
        child.reset();
    }
    WriteRecordEnd(file);
}

std::unique_ptr<CRtfShape> CRtfGroupShape::Clone()
{
    auto copy = std::make_unique<CRtfGroupShape>();
    copy->CopyAttributes(*this);
    // AddChild clones each child again, nested groups included. The copy is made before its
    // children and so has lower numbers than they do. The old children may have lost their data
    // and are dropped.
    for (auto& child : m_children)
        copy->AddChild(*child);
    m_children.clear();
    return copy;
}
