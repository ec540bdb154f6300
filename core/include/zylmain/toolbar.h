#pragma once
// The tool bar class of the whole system, with its library-wide registry
// and the switches of bar-state saving and loading.
#include <afx/bars.h>
#include <afx/frame.h>

class CZylToolBar;

// The owner's change callback of a bar: code 3 after the bar was shown or
// hidden through MH_SHOWCONTROLBAR (data: the show flag).
typedef DWORD (*ZYLBARCHANGEPROC)(DWORD code, CZylToolBar* bar, DWORD data);

// Flags of a bar (GetFlags, SetFlags).
#define ZYLBAR_CUSTOMIZE 0x0001      // the user may insert and delete buttons
#define ZYLBAR_SAVESTATE 0x0002      // the state goes to and comes from bar files
#define ZYLBAR_SAVESTATE2 0x0004     // set together with ZYLBAR_SAVESTATE
#define ZYLBAR_WANTVISIBLE 0x0020    // visible when a bar file does not say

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

    // Set by the bar's owner; may be null.
    ZYLBARCHANGEPROC m_pfnChange = nullptr;

    // The flag word (ZYLBAR_*); setting ZYLBAR_SAVESTATE2 sets
    // ZYLBAR_SAVESTATE too. SetFlags answers the old word.
    DWORD GetFlags() const { return m_dwFlags; }
    DWORD SetFlags(DWORD flags);
    UINT GetBarID() const { return m_hWnd ? UINT(GetDlgCtrlID()) : 0; }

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
    static CZylToolBar* GetBarByWindow(HWND window);
    // The bar menu command of the main frame; FALSE when not handled here.
    static BOOL OnUpdateControlBarMenu(CCmdUI* cmdUI);
    static BOOL OnBarCheck(UINT id, CFrameWnd* frame);

    // A floating bar's frame takes the bar's title.
    void RefreshTitle();

private:
    DWORD m_dwFlags = 0;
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

// Applies a dock state to a frame through the host event MH_SETDOCKSTATE.
BOOL SetDockState(CFrameWnd* frame, const CDockState& state);

// appMakeRectVisible flags.
#define MKVIS_MARGIN 0x2      // the margin is the left and top of the RECT* given next
#define MKVIS_ARGLIST 0x4     // the next argument is a va_list* holding the further ones
#define MKVIS_POINT 0x8       // the rectangle is a point (its left and top)
#define MKVIS_KEEPLEFT 0x10   // an edge left or above the work area only goes up to -2

extern "C" {

// Nonzero while bar refreshing is switched off for the whole application.
BOOL barIsRefreshDisabled(void);
// Shows or hides a bar; while the application starts it also becomes the
// bar's wanted visibility.
BOOL barShow(HWND bar, BOOL show);

// Moves the rectangle (keeping its size) so that enough of it lies in the
// work area of its monitor (the primary one when it lies on none): at
// least the margin, by default the system's icon size. TRUE when it moved.
BOOL appMakeRectVisible(RECT* rect, DWORD flags, ...);
BOOL appMakePointVisible(POINT* point, DWORD flags, ...);

}  // extern "C"
