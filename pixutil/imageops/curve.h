#pragma once
// One transfer curve: control points sorted by x, the table of the curve's
// point at every x from the first control point's to the last one's (a
// Catmull-Rom spline through the points, or straight lines between them),
// its picture in a rectangle of a window and the editing of its points
// with the mouse. The curve control holds any number of them; the curves
// adjustment uses them with their fixed range of 0..255.
#include <afx/object.h>
#include <windows.h>

namespace pixutil {

class CurveFileIn;
class CurveFileOut;

// A point in curve units.
struct CurvePoint {
    int x;
    int y;
};
static_assert(sizeof(CurvePoint) == 8, "the table is handed out as x and y alternating");

class CBmpxCurve : public CObject {
public:
    static constexpr unsigned kCapacity = 256;  // table entries and control points
    static constexpr DWORD kLinear = 0x1;       // flag: straight segments instead of the spline

    // The curve reset to `defaultType` (a reset type of the curve control,
    // pixutil/curve_control.h) over [0, 255] x [0, 255], drawn with white
    // background, grey grid and black curve and markers until SetColours.
    explicit CBmpxCurve(int defaultType = 0);
    ~CBmpxCurve() override;
    CBmpxCurve(const CBmpxCurve&) = delete;
    CBmpxCurve& operator=(const CBmpxCurve&) = delete;

    // The pens and brushes of the curve, of its end points, of the selected
    // point and of the inner points' outlines.
    void SetColours(COLORREF curve, COLORREF endPoint, COLORREF selected, COLORREF innerPoint);
    // Where the curve is drawn in the window's client area.
    void SetDrawRect(const RECT& rect) { m_drawRect = rect; }
    const RECT& DrawRect() const { return m_drawRect; }

    // The control points of reset type `type` (-1: the default type), the
    // selection cleared.
    void Reset(int type);
    // Takes `count` control points (2 to kCapacity, x strictly increasing,
    // within [0, x maximum] x [0, y maximum]) and clears the selection;
    // FALSE, nothing changed, for any other set.
    BOOL SetPoints(const CurvePoint* points, unsigned count);
    // Whether `count` points make a curve's control points over [0,
    // xMaximum] x [0, yMaximum].
    static bool PointsFit(const CurvePoint* points, unsigned count, int xMaximum, int yMaximum);
    // Rebuilds the table from the control points, so that every control
    // point's x carries its y. Nothing changes when the line buffer cannot
    // be had.
    void ComputeTable();

    void SetLinear(bool linear) { m_flags = linear ? (m_flags | kLinear) : (m_flags & ~kLinear); }
    bool Linear() const { return (m_flags & kLinear) != 0; }
    int DefaultType() const { return m_defaultType; }
    int XMaximum() const { return m_xMaximum; }
    int YMaximum() const { return m_yMaximum; }
    const CurvePoint* Table() const { return m_table; }
    unsigned TableCount() const { return m_tableCount; }
    const CurvePoint* Points() const { return m_points; }
    unsigned PointCount() const { return m_pointCount; }
    int Selected() const { return m_selected; }
    bool Dragging() const { return m_dragging != FALSE; }

    // Curve units and client pixels of the drawing rectangle (rounded to
    // the nearest, halves away from zero).
    POINT ToClient(CurvePoint point) const;
    CurvePoint FromClient(POINT client) const;

    // White background and grey grid, then curve and markers; each clipped
    // to the drawing rectangle (the curves adjustment draws a histogram
    // between the two).
    void DrawBackground(HDC dc) const;
    void DrawCurve(HDC dc) const;
    void Draw(HDC dc) const
    {
        DrawBackground(dc);
        DrawCurve(dc);
    }

    // Editing at a client position of `window`; each recomputes the table
    // when it changed a point, the caller repaints. Deletes the inner point
    // within 4 units and puts the cursor on it; FALSE when none is that close.
    BOOL DeletePointNear(HWND window, POINT client);
    // Selects the point under the position (the nearest table entry), or
    // inserts one there, and starts dragging it.
    void BeginDrag(HWND window, POINT client);
    // Moves the selected point there, unless that brings it within 4 units
    // in x of a neighbour; then the cursor goes back onto it.
    void DragTo(HWND window, POINT client);
    // The last move, then the point is deselected and dragging ends.
    void EndDrag(HWND window, POINT client);

    // The one-second timer of a paused drag, its id the curve's address.
    void RestartTimer(HWND window);
    void StopTimer(HWND window);

    // A curve record: the bytes read or written, -1 for a short file, -2 for
    // another version or counts or values the curve cannot hold. Reading
    // takes nothing unless the whole record is good; version 100 records
    // leave the flags as they are.
    int Read(CurveFileIn& in);
    int Write(CurveFileOut& out) const;
    // The record's tail: table count and entries, control-point count and
    // points (the curves adjustment's records hold only these).
    int ReadTableAndPoints(CurveFileIn& in);
    int WriteTableAndPoints(CurveFileOut& out) const;

private:
    // Reads, checks against the range given and takes table and points.
    int ReadTail(CurveFileIn& in, int xMaximum, int yMaximum);
    void LinearTable(bool lastPointLast);
    void SplineTable();
    void PassThroughPoints();
    int NearestInnerPoint(CurvePoint at) const;
    CurvePoint SnapToTable(CurvePoint at) const;
    CurvePoint Clamped(CurvePoint at) const;
    void PutCursor(HWND window, CurvePoint at) const;
    void MoveSelected(HWND window, POINT client);
    void ReleaseColours();

    char m_fileName[MAX_PATH] = "";
    char m_defaultExtension[256] = "crv";
    BOOL m_dragging = FALSE;
    UINT_PTR m_timer = 0;
    int m_range[4] = {0, 255, 0, 255};  // kept in files only
    int m_xMaximum = 255;
    int m_yMaximum = 255;
    int m_gridX = 32;
    int m_gridY = 32;
    CurvePoint m_table[kCapacity] = {};
    unsigned m_tableCount = 0;
    CurvePoint m_points[kCapacity] = {};
    unsigned m_pointCount = 0;
    int m_defaultType;
    DWORD m_flags = 0;
    HBRUSH m_backgroundBrush = nullptr;
    HPEN m_backgroundPen = nullptr;
    HPEN m_gridPen = nullptr;
    HPEN m_curvePen = nullptr;
    HBRUSH m_selectedBrush = nullptr;
    HPEN m_selectedPen = nullptr;
    HBRUSH m_endBrush = nullptr;
    HPEN m_endPen = nullptr;
    HBRUSH m_innerBrush = nullptr;
    HPEN m_innerPen = nullptr;
    RECT m_drawRect{};
    int m_selected = -1;
};

}  // namespace pixutil
