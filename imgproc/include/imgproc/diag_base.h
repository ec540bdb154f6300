#pragma once
// The diagram window of the threshold dialogs, for other libraries to
// derive from: a child window with an off-screen bitmap that the derived
// class paints, and rectangular fields that either show a series of values
// (resampled to one value a pixel column) or carry a cursor the user drags.
// The base maps between real values and pixels, finds the cursor under the
// mouse, drags it with the mouse captured and clipped, and reports each
// step through the virtual operations below. It paints nothing itself.
#include <afx/gdi.h>
#include <afx/wnd.h>

#include <vector>

#ifndef KPX_GEOMETRY_RECORDS
#define KPX_GEOMETRY_RECORDS
struct tagVEC2 {
    double x;
    double y;
};
// An x interval in left/right and a y interval in top/bottom (top the
// smaller value, drawn at the bottom row).
struct tagRECT_DBL {
    double left;
    double top;
    double right;
    double bottom;
};
#endif

class CDiagBase : public CWnd {
public:
    CDiagBase();
    ~CDiagBase() override;

    // A child window with a sunken edge at `rect`; 0 when the window or its
    // painting objects cannot be made.
    int Create(CWnd* parent, const CRect& rect, UINT id);
    // The memory DC a derived class paints into, and the client size.
    HDC GetDiagramHDC(LONG* width, LONG* height) const;
    // Repaints the whole window at once.
    void ForcePainting();

    // ---- fields, addressed by the caller's identifier ----------------------
    int fieldAdd(CRect& rect, int id);
    // Data fields: the caller keeps the values alive while they are shown.
    // With no y interval (ymin >= ymax) the values' own extremes are used.
    void fieldSet(int id, LONG* data, UINT count, UINT mode, LONG ymin, LONG ymax);
    void fieldSet(int id, double* data, UINT count, UINT mode, double ymin, double ymax);
    // Cursor fields: x and/or y point at the caller's positions (read at
    // every use); `inactive` non-zero: the cursor cannot be grabbed.
    void fieldSet(int id, double* x, double* y, const tagRECT_DBL& limits, const tagRECT_DBL& range, CRect& hit,
                  const tagVEC2* extent, HICON cursor, int inactive);
    void fieldSetHorizontalRange(int id, LONG lo, LONG hi);
    void fieldSetHorizontalRange(int id, double lo, double hi);
    void fieldSetVerticalRange(int id, LONG lo, LONG hi);
    void fieldSetVerticalRange(int id, double lo, double hi);
    // The data field's pixel rows (one a column, the curve's top), their
    // count and the field rectangle; 0 when unknown or not a data field.
    int fieldGetLine(int id, LONG** rows, LONG* count, RECT* rect);
    int fieldGetCursor(int id, RECT* rect, POINT* pos, tagVEC2* extent);
    // The pixel of a value on axis 0 (x) or 1 (y); -1 for an unknown field.
    int fieldRealToWin(int id, double value, UINT axis);
    // Pixels a real unit on an axis; 0.0 for an unknown field.
    double fieldGetZoom(int id, UINT axis);
    // Removes a field (not the one being dragged).
    void fieldRemove(int id);
    void fieldToTop(int id);

    // ---- what a derived class does -----------------------------------------
    virtual int DrawDiagram() = 0;
    // When a drag starts: narrow an axis by writing min <= max.
    virtual void fieldGetCursorLimits(int id, double* xmin, double* xmax, double* ymin, double* ymax) = 0;
    // Every mouse move of a drag: the new position, clamped to the limits.
    virtual void fieldOnCursorMove(int id, double x, double y, CPoint* pixel) = 0;
    virtual void fieldOnSelect(int id, CPoint& pixel, CPoint& mouse);
    virtual void fieldBeforeSelect(int id, CPoint& mouse);
    virtual void fieldOnDeselect(int id, CPoint& pixel, CPoint& mouse, int moved);

protected:
    // Fields set while this is true are in centred mode: each value owns a
    // cell of the axis instead of a point.
    bool m_centredCells = false;

    int DrawDiaDC(CDC* dc);
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    struct Field;
    std::vector<Field> m_fields;
    std::vector<int> m_zOrder;  // field indices, topmost first
    CDC m_memoryDC;
    CBitmap m_bitmap;
    CPoint m_grabOffset;
    LONG m_width = 0;
    LONG m_height = 0;
    int m_dragged = -1;
    bool m_moved = false;

    int SearchSegment(int id) const;
    int SearchCursorSegment(CPoint mouse);
    void SelectCursorSegment(int index, CPoint mouse);
    void EndDrag();
    bool CheckDataBeforePaint(Field& field);
    bool AllocatePaintingStuff();
    double realFromWin(const Field& field, int pixel, UINT axis) const;
    int winFromReal(const Field& field, double value, UINT axis) const;
    double zoomOf(const Field& field, UINT axis) const;
    void setDataField(int index, const void* data, bool integers, UINT count, UINT mode, double ymin, double ymax);
    void setHorizontalRange(int index, double lo, double hi);
    void setVerticalRange(int index, double lo, double hi);
};
