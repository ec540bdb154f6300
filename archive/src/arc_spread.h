#pragma once
// The sheet view's grid: a child window of the grid control's class, and
// the archive's form of it that remembers a size change until the view has
// recomputed its rows.
#include <afx/wnd.h>

#include <cstdint>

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
    DECLARE_MESSAGE_MAP()

private:
    uint32_t resized_ = 0;
};
