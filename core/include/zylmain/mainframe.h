#pragma once
// The main frame: the one MDI frame of the application. All document
// windows are its MDI children and all tool bars dock to it.
#include <afx/mdi.h>

class CMainFrame : public CMDIFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    // The last window rectangle (screen coordinates) while the frame was
    // neither minimised, maximised, top-most nor full-screen.
    CRect m_rectNormal;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void GetMessageString(UINT id, CString& message) const override;
    void RecalcLayout(BOOL notify = TRUE) override;

    // Stores the window rectangle as the normal rectangle when the frame is
    // in a normal state.
    void UpdateNormalRect();

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
    afx_msg void OnMenuSelect(UINT itemId, UINT flags, HMENU menu);
    afx_msg void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
    afx_msg void OnMeasureItem(int id, LPMEASUREITEMSTRUCT item);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
    afx_msg void OnUpdateControlBarMenu(CCmdUI* cmdUI);
    afx_msg BOOL OnBarCheck(UINT id);

    DECLARE_MESSAGE_MAP()
};

// Holds layouts of the main frame back while it lives (many bars change
// at once); the last unlock lays the frame out once when one was asked for.
class CLayoutLock {
public:
    CLayoutLock();
    ~CLayoutLock();
    CLayoutLock(const CLayoutLock&) = delete;
    CLayoutLock& operator=(const CLayoutLock&) = delete;
};

void mainLockLayout();
void mainUnlockLayout();

extern "C" {

// The main frame's normal rectangle; TRUE when it is not empty.
BOOL appGetNormalRect(RECT* rect);

}  // extern "C"
