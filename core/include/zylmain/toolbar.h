#pragma once
// The tool bar class of the whole system, with its library-wide registry
// and the switches of bar-state saving and loading.
#include <afx/bars.h>
#include <afx/frame.h>

class CZylToolBar : public CToolBar {
    DECLARE_DYNAMIC(CZylToolBar)
public:
    CZylToolBar();
    ~CZylToolBar() override;

    // Every constructed bar, in construction order.
    static CPtrList m_ToolBarList;
    // Bar-state saving and loading switched on (both on at load); a load
    // asked for while loading was off.
    static BOOL m_bSaveState;
    static BOOL m_bLoadState;
    static BOOL m_bLoadStateCalled;
    // While the application starts: floating bars to show once the main
    // window is visible (null otherwise).
    static CPtrList* m_plistFloatingBarsToShow;

    static BOOL EnableSaveState(BOOL enable);
    static BOOL EnableLoadState(BOOL enable);
    static BOOL SaveBarStates(const char* file, CFrameWnd* frame);
    static BOOL LoadBarStates(const char* file, DWORD flags, CFrameWnd* frame);
    // Shows or hides a bar through the host event MH_SHOWCONTROLBAR.
    static BOOL ShowBar(CFrameWnd* frame, CControlBar* bar, BOOL show, BOOL delay);
    static void RefreshAll(BOOL idle, BOOL erase);
    static void RefreshTitles();
    static void UnRegisterAllBitmaps();
    static CZylToolBar* GetBarByBarID(UINT barId);
    // The bar menu command of the main frame; FALSE when not handled here.
    static BOOL OnUpdateControlBarMenu(CCmdUI* cmdUI);
    static BOOL OnBarCheck(UINT id, CFrameWnd* frame);
};

// The record of MH_SHOWCONTROLBAR.
struct tagMHSHOWCONTROLBAR {
    CFrameWnd* pFrame;
    CControlBar* pBar;
    BOOL bShow;
    BOOL bDelay;
};

// The record of MH_SETDOCKSTATE.
struct tagMHSETDOCKSTATE {
    CFrameWnd* pFrame;
    CDockState* pDockState;
};

extern "C" {

// Nonzero while bar refreshing is switched off for the whole application.
BOOL barIsRefreshDisabled(void);

}  // extern "C"
