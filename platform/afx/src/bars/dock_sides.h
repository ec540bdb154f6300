#pragma once
// The four sides of a frame where bars dock: their alignment bit and the id
// of their dock bar, top and bottom first (they span the whole width).
#include "afx/bars.h"

namespace orv_afx {

struct DockSide {
    DWORD align;
    UINT id;
};

inline constexpr DockSide kDockSides[] = {{CBRS_ALIGN_TOP, AFX_IDW_DOCKBAR_TOP},
                                          {CBRS_ALIGN_BOTTOM, AFX_IDW_DOCKBAR_BOTTOM},
                                          {CBRS_ALIGN_LEFT, AFX_IDW_DOCKBAR_LEFT},
                                          {CBRS_ALIGN_RIGHT, AFX_IDW_DOCKBAR_RIGHT}};

// The frame's dock bar of a side (null before EnableDocking for that side).
inline CDockBar* dockBarOf(CFrameWnd* frame, UINT id) {
    return DYNAMIC_DOWNCAST(CDockBar, frame->GetControlBar(id));
}

}  // namespace orv_afx
