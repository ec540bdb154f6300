#pragma once
// The sheet view's grid: a child window of the grid control's class, and
// the archive's form of it that remembers a size change until the view has
// recomputed its rows.
#include <afx/wnd.h>

#include <cstdint>

// Sent to the grid's parent: a double click on a cell (lParam: the
// SPREAD_CELL under it, headers 0), and, at the host's next idle tick, a
// size change of the grid (wParam: the grid's id).
constexpr UINT kSpreadDoubleClick = WM_APP + 0x451;
constexpr UINT kSpreadResized = WM_APP + 0x452;

// Makes the grid control; nothing more.
class TSpread : public CWnd {
    DECLARE_DYNAMIC(TSpread)
public:
    TSpread() = default;
    // A child grid window with the given style, rectangle, parent and id.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

protected:
    WNDPROC* GetSuperWndProcAddr() override;
};

class CArcSpread : public TSpread {
    DECLARE_DYNAMIC(CArcSpread)
public:
    CArcSpread() = default;
    ~CArcSpread() override;

    // Set after the grid changed size, cleared once the view has
    // recomputed its rows for it.
    bool Resized() const { return resized_ != 0; }
    void SetResized(bool resized);

    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    // A key that moves the active cell to another row selects that row, as
    // a click on it does (SPN_ROWCLICK to the parent).
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    DECLARE_MESSAGE_MAP()

private:
    uint32_t resized_ = 0;
};

// The module's handler of the host's idle tick while some grid waits for
// its rows to be recomputed; passes the event on.
LRESULT CALLBACK arcSpreadIdleTick(LPARAM argument);
