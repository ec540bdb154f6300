#pragma once
// Views: child windows in a frame that show a document. A view is created
// by its frame from a CCreateContext naming its class and document, adds
// itself to the document, and deletes itself when its window is gone.
#include "afx/frame.h"

class CDocument;
class CDC;
class CPrintInfo;

#define AFX_WS_DEFAULT_VIEW (WS_CHILD | WS_VISIBLE | WS_BORDER)

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    CFrameWnd* GetParentFrame() const { return CWnd::GetParentFrame(); }

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The view first, then its document.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    virtual void OnDraw(CDC* dc) = 0;
    virtual void OnInitialUpdate();
    // hint 0 with no object: redraw everything.
    virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
    virtual void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView);
    virtual void OnActivateFrame(UINT state, CFrameWnd* frame);
    virtual void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr);

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg int OnMouseActivate(CWnd* topParent, UINT hitTest, UINT message);
    afx_msg LRESULT OnInitialUpdateMessage(WPARAM wParam, LPARAM lParam);

protected:
    CView() = default;
    void PostNcDestroy() override;

    // Joins the document of the creation context (at WM_CREATE).
    void JoinContextDocument(CCreateContext* context);

    CDocument* m_pDocument = nullptr;
    friend class CDocument;

    DECLARE_MESSAGE_MAP()
};

// A view whose logical size may exceed the window: scroll bars move the
// origin. Sizes are in device units (MM_TEXT).
class CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)
public:
    void SetScrollSizes(int mapMode, SIZE sizeTotal, const SIZE& sizePage = SIZE{0, 0},
                        const SIZE& sizeLine = SIZE{0, 0});
    CPoint GetScrollPosition() const;
    CSize GetTotalSize() const { return m_totalLog; }
    void ScrollToPosition(POINT pt);
    void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;

    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* scrollBar);
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* scrollBar);

protected:
    CScrollView() = default;
    void UpdateBars();
    void ScrollBy(int bar, UINT code, UINT pos);

    int m_nMapMode = MM_TEXT;
    CSize m_totalLog;
    CSize m_pageDev;
    CSize m_lineDev;

    DECLARE_MESSAGE_MAP()
};

// A view that is a dialog-template child: its controls come from the
// template, created as a modeless child dialog in the view's place.
class CFormView : public CScrollView {
    DECLARE_DYNAMIC(CFormView)
public:
    BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                CCreateContext* context = nullptr) override;
    void OnInitialUpdate() override;
    void OnDraw(CDC*) override {}
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    explicit CFormView(UINT templateId) : m_lpszTemplateName(MAKEINTRESOURCE(templateId)), m_nIDHelp(templateId) {}
    explicit CFormView(LPCSTR templateName) : m_lpszTemplateName(templateName) {}

    LPCSTR m_lpszTemplateName;
    UINT m_nIDHelp = 0;
};
