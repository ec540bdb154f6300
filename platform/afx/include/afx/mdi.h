#pragma once
// MDI frames: the main frame holds an MDI client window ("MDIClient") whose
// children are CMDIChildWnd frames, each with its document's views. The
// active child's menu (shared by its document template) replaces the main
// menu while it is active.
#include "afx/frame.h"
// Callers of the frames' GetActiveView use the view it returns.
#include "afx/view.h"

class CMDIChildWnd;

#define AFX_IDM_FIRST_MDICHILD 0xFF00

class CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIFrameWnd)
public:
    CMDIFrameWnd() = default;

    HWND m_hWndMDIClient = nullptr;

    BOOL LoadFrame(UINT nIDResource, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
                   CCreateContext* context = nullptr) override;
    BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) override;
    virtual BOOL CreateClient(LPCREATESTRUCT cs, HMENU windowMenu);
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // Active child first, then this frame's own route.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    CFrameWnd* GetActiveFrame() override;
    HMENU GetWindowMenuPopup(HMENU menuBar) override;

    CMDIChildWnd* MDIGetActive(BOOL* maximized = nullptr) const;
    void MDIActivate(CWnd* child);
    void MDINext();
    void MDICascade();
    void MDITile(int how = MDITILE_HORIZONTAL);
    void MDIIconArrange();
    void MDIMaximize(CWnd* child);
    void MDIRestore(CWnd* child);
    HMENU MDISetMenu(HMENU frameMenu, HMENU windowMenu);
    void OnUpdateFrameTitle(BOOL addToTitle) override;

    afx_msg BOOL OnMDIWindowCmd(UINT id);
    afx_msg void OnWindowNew();
    afx_msg void OnUpdateMDIWindowCmd(CCmdUI* cmdUI);

    DECLARE_MESSAGE_MAP()
};

class CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIChildWnd)
public:
    CMDIChildWnd() = default;

    // The menu and accelerators this child shows in the main frame.
    HMENU m_hMenuShared = nullptr;

    virtual BOOL Create(LPCSTR className, LPCSTR title, DWORD style = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                        const RECT& rect = rectDefault, CMDIFrameWnd* parent = nullptr,
                        CCreateContext* context = nullptr);
    BOOL LoadFrame(UINT nIDResource, DWORD style = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* parent = nullptr, CCreateContext* context = nullptr) override;
    BOOL DestroyWindow() override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void ActivateFrame(int cmdShow = -1) override;
    void OnUpdateFrameTitle(BOOL addToTitle) override;

    CMDIFrameWnd* GetMDIFrame() const;
    void MDIActivate();
    void MDIDestroy();
    void MDIMaximize();
    void MDIRestore();
    // Puts this child's shared menu into the main frame (or the default one).
    virtual void OnUpdateFrameMenu(BOOL active, CWnd* activateWnd, HMENU menuAlt);

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnMDIActivate(BOOL activate, CWnd* activateWnd, CWnd* deactivateWnd);
    afx_msg void OnSize(UINT type, int cx, int cy);

    DECLARE_MESSAGE_MAP()
};
