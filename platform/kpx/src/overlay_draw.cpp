// Overlay figures drawn through GDI, and the overlay colours.
#include "overlay_draw.h"

#include <algorithm>
#include <array>

namespace kpx {

namespace {

// The sixteen colours of the standard 16-colour display.
constexpr std::array<COLORREF, kOverlayPlanes> kOverlayColours = {
    RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
    RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
    RGB(128, 128, 128), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
    RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255),
};

// A pen and a brush selected for one figure, put back and deleted after.
class FigureTools {
public:
    FigureTools(HDC dc, const OverlayItem& item) : dc_(dc)
    {
        pen_ = CreatePen(item.penStyle, std::max(item.penWidth, 1), item.colour);
        // Without a fill no brush is made, and the stock NULL_BRUSH selected below leaves the
        // figure's inside untouched.
        brush_ = item.filled ? CreateSolidBrush(item.fill) : nullptr;
        oldPen_ = SelectObject(dc, pen_);
        oldBrush_ = SelectObject(dc, brush_ != nullptr ? static_cast<HGDIOBJ>(brush_) : GetStockObject(NULL_BRUSH));
    }
    // The old objects go back first, because GDI does not delete a pen or brush properly while it
    // is selected in a device context. The stock brush is not ours to delete, hence the null
    // check.
    ~FigureTools()
    {
        SelectObject(dc_, oldPen_);
        SelectObject(dc_, oldBrush_);
        DeleteObject(pen_);
        if (brush_ != nullptr)
            DeleteObject(brush_);
    }
    // A copy would restore and delete the same GDI objects a second time.
    FigureTools(const FigureTools&) = delete;
    FigureTools& operator=(const FigureTools&) = delete;

private:
    HDC dc_;
    HPEN pen_ = nullptr;
    HBRUSH brush_ = nullptr;
    HGDIOBJ oldPen_ = nullptr;
    HGDIOBJ oldBrush_ = nullptr;
};

// Reads the values as x, y pairs; an odd value left at the end is ignored.
std::vector<POINT> centres(const OverlayItem& item, const DisplayTransform& t)
{
    std::vector<POINT> out;
    for (size_t i = 0; i + 1 < item.points.size(); i += 2)
        out.push_back(t.centre(item.points[i], item.points[i + 1]));
    return out;
}

// The display rectangle of a figure given by its pixel-area edges; at
// least one pixel wide and high.
RECT edgeRect(const OverlayItem& item, const DisplayTransform& t)
{
    // Needs four values, which drawOverlayItems checks before the call. At zoom 0.25 the edges 4
    // and 5 both land on display pixel 1, so the right side is moved to 2 to keep the figure
    // visible.
    POINT a = t.edge(item.points[0], item.points[1]);
    POINT b = t.edge(item.points[2], item.points[3]);
    return RECT{a.x, a.y, std::max(b.x, a.x + 1), std::max(b.y, a.y + 1)};
}

void drawPolyline(HDC dc, const OverlayItem& item, const DisplayTransform& t)
{
    std::vector<POINT> p = centres(item, t);
    if (p.empty())
        return;
    // One point makes no line for GDI; it then appears only through the SetPixel below.
    if (p.size() > 1)
        Polyline(dc, p.data(), int(p.size()));
    // A line includes its last pixel (GDI leaves it out).
    if (item.penWidth <= 1 && item.penStyle == PS_SOLID)
        SetPixel(dc, p.back().x, p.back().y, item.colour);
}

void drawMarker(HDC dc, const OverlayItem& item, const DisplayTransform& t)
{
    POINT c = t.centre(item.points[0], item.points[1]);
    int s = item.markerSize;
    // Bit 0x100 marks a size already in display pixels. Otherwise the size follows the zoom: 3 at
    // zoom 2.5 is 7.5 and rounds to 8, while at zoom 0.1 it would round to 0 and is held at 1.
    if ((item.markerKind & 0x100) == 0)
        s = std::max(1, int(std::lround(s * t.zoom)));
    // Offsets are relative to the marker's centre. LineTo stops short of its end point, so that
    // pixel is set separately for thin pens to keep the arms symmetrical.
    auto line = [&](int x0, int y0, int x1, int y1) {
        MoveToEx(dc, c.x + x0, c.y + y0, nullptr);
        LineTo(dc, c.x + x1, c.y + y1);
        if (item.penWidth <= 1)
            SetPixel(dc, c.x + x1, c.y + y1, item.colour);
    };
    switch (item.markerKind & 0xFF) {
    case 2:  // diagonal cross
        line(-s, -s, s, s);
        line(-s, s, s, -s);
        break;
    case 3:  // square
        // GDI leaves out the right and bottom edges, so the added 1 makes the square reach s
        // pixels on both sides of the centre.
        Rectangle(dc, c.x - s, c.y - s, c.x + s + 1, c.y + s + 1);
        break;
    case 4: {  // diamond
        POINT d[4] = {{c.x, c.y - s}, {c.x + s, c.y}, {c.x, c.y + s}, {c.x - s, c.y}};
        Polygon(dc, d, 4);
        break;
    }
    case 5:  // star: both crosses
        line(-s, 0, s, 0);
        line(0, -s, 0, s);
        line(-s, -s, s, s);
        line(-s, s, s, -s);
        break;
    default:  // upright cross
        line(-s, 0, s, 0);
        line(0, -s, 0, s);
        break;
    }
}

// Whole pixel areas, exact at every zoom (GDI's FillRect takes no pen).
void drawCells(HDC dc, const OverlayItem& item, const DisplayTransform& t)
{
    HBRUSH brush = CreateSolidBrush(item.fill);
    // Takes four values per cell and ignores an incomplete group at the end. Adjacent cells share
    // an edge value and so the same display coordinate, which leaves no gap between them.
    for (size_t i = 0; i + 3 < item.points.size(); i += 4) {
        POINT a = t.edge(item.points[i], item.points[i + 1]);
        POINT b = t.edge(item.points[i + 2], item.points[i + 3]);
        RECT r{a.x, a.y, std::max(b.x, a.x + 1), std::max(b.y, a.y + 1)};
        FillRect(dc, &r, brush);
    }
    DeleteObject(brush);
}

void drawText(HDC dc, const OverlayItem& item, const DisplayTransform& t)
{
    POINT at = t.edge(item.points[0], item.points[1]);
    // The font is shared by all texts, so it is only deselected at the end and not deleted. The
    // other text settings are saved here too and put back in reverse, leaving the caller's device
    // context as it was.
    HGDIOBJ oldFont = SelectObject(dc, overlayFont());
    COLORREF oldText = SetTextColor(dc, item.colour);
    int oldMode = SetBkMode(dc, item.opaque ? OPAQUE : TRANSPARENT);
    COLORREF oldBack = SetBkColor(dc, item.background);
    UINT oldAlign = SetTextAlign(dc, TA_LEFT | TA_TOP);
    TextOut(dc, at.x, at.y, item.text.c_str(), int(item.text.size()));
    SetTextAlign(dc, oldAlign);
    SetBkColor(dc, oldBack);
    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldText);
    SelectObject(dc, oldFont);
}

}  // namespace

COLORREF overlayColour(int index)
{
    // The mask wraps any index into the table: 17 gives entry 1 and -1 gives entry 15.
    return kOverlayColours[size_t(index & 15)];
}

COLORREF resolveOverlayColour(DWORD value)
{
    // With the top bit set, only the low four bits count, so 0x80000003 is entry 3. A bare 15 is
    // entry 15, but 16 is already a colour, a very dark red, since the low byte of a COLORREF is
    // red.
    if ((value & 0x80000000u) != 0 || value < DWORD(kOverlayPlanes))
        return overlayColour(int(value & 15));
    return value & 0x00FFFFFFu;
}

HFONT overlayFont()
{
    // Created on the first call and kept for the life of the process, so callers must not delete
    // it. It is the default GUI font with only the quality changed.
    static HFONT font = [] {
        LOGFONT log{};
        GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof log, &log);
        log.lfQuality = NONANTIALIASED_QUALITY;
        return CreateFontIndirect(&log);
    }();
    return font;
}

int& shownPlanes()
{
    // Starts with all sixteen planes shown. The reference lets callers change the mask in place;
    // drawOverlayItems does not consult it, so choosing planes is up to its caller.
    static int planes = 0xFFFF;
    return planes;
}

void drawOverlayItems(HDC dc, const std::vector<OverlayItem>& items, const DisplayTransform& t)
{
    // Figures are painted in list order, so later ones cover earlier ones.
    for (const OverlayItem& item : items) {
        // Guarantees the first x, y pair that the text and marker functions read without checking.
        if (item.points.size() < 2)
            continue;
        FigureTools tools(dc, item);
        switch (item.shape) {
        case OverlayShape::Polyline: drawPolyline(dc, item, t); break;
        case OverlayShape::Polygon: {
            std::vector<POINT> p = centres(item, t);
            Polygon(dc, p.data(), int(p.size()));
            break;
        }
        case OverlayShape::Rectangle:
        case OverlayShape::Ellipse: {
            if (item.points.size() < 4)
                break;
            RECT r = edgeRect(item, t);
            if (item.shape == OverlayShape::Rectangle)
                Rectangle(dc, r.left, r.top, r.right, r.bottom);
            else
                Ellipse(dc, r.left, r.top, r.right, r.bottom);
            break;
        }
        case OverlayShape::Text: drawText(dc, item, t); break;
        case OverlayShape::Marker: drawMarker(dc, item, t); break;
        case OverlayShape::Cells: drawCells(dc, item, t); break;
        }
    }
}

}  // namespace kpx
