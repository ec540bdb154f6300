#pragma once
// A rectangle the user moves or sizes with the mouse: drawn with a border
// (hatched or lined) and handles, tracked in a message loop of its own
// during which it shows as an inverted frame.
#include <windows.h>

#include "afx/gdi.h"
#include "afx/geometry.h"
#include "afx/wnd.h"

class CRectTracker {
public:
    enum StyleFlags { solidLine = 1, dottedLine = 2, hatchedBorder = 4, resizeInside = 8, resizeOutside = 16,
                      hatchInside = 32 };
    enum TrackerHit { hitNothing = -1, hitTopLeft = 0, hitTopRight = 1, hitBottomRight = 2, hitBottomLeft = 3,
                      hitTop = 4, hitRight = 5, hitBottom = 6, hitLeft = 7, hitMiddle = 8 };

    CRectTracker() = default;
    CRectTracker(LPCRECT rect, UINT style) : m_rect(rect), m_nStyle(style) {}
    virtual ~CRectTracker() = default;

    void Draw(CDC* dc) const;
    // The rectangle with the border and outside handles.
    void GetTrueRect(LPRECT rect) const;
    int HitTest(CPoint point) const;
    // `wnd` null (the desktop): the rectangle and point are in screen
    // coordinates.
    // Runs until the left button goes up (TRUE when the rectangle changed)
    // or Escape / the right button cancels (FALSE, rectangle restored).
    BOOL Track(CWnd* wnd, CPoint point, BOOL allowInvert = FALSE, CWnd* clipTo = nullptr);
    BOOL TrackRubberBand(CWnd* wnd, CPoint point, BOOL allowInvert = TRUE);

    virtual void AdjustRect(int handle, LPRECT rect);
    virtual void OnChangedRect(const CRect& oldRect);

    CRect m_rect;
    UINT m_nStyle = 0;
    int m_nHandleSize = 7;
    CSize m_sizeMin{4, 4};

protected:
    BOOL TrackHandle(int handle, CWnd* wnd, CPoint point, BOOL allowInvert);
    CRect HandleRect(int handle) const;
};
