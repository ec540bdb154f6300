#pragma once
// Views: child windows in a frame that show a document. A view is created
// by its frame from a CCreateContext naming its class and document, adds
// itself to the document, and deletes itself when its window is gone.
#include "afx/frame.h"

class CDocument;
class CDC;

// What a view is told about the printing of its pages: the page printed
// (from 1) and the range the user chose.
class CPrintInfo {
public:
    UINT m_nCurPage = 1;
    UINT m_nFromPage = 1;
    UINT m_nToPage = 1;
    BOOL m_bContinuePrinting = TRUE;
};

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
    // Printing: whether to print (TRUE), then each page drawn (OnDraw).
    virtual BOOL OnPreparePrinting(CPrintInfo* info);
    virtual void OnPrint(CDC* dc, CPrintInfo* info);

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

// A view whose logical size may exceed the window: the window's scroll bars
// move the origin. Sizes and positions are in the logical units of the
// mapping mode, MM_TEXT (pixels) or one of the fixed modes (MM_LOMETRIC,
// MM_HIMETRIC, MM_LOENGLISH, MM_HIENGLISH, MM_TWIPS), converted to pixels as
// the screen measures them; in the fixed modes y grows upward, so positions
// below the top have negative logical y. The scroll bars count pixels.
class CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)
public:
    static const SIZE sizeDefault;  // {0, 0}: a tenth of the total (page) or of the page (line)

    // Throws CNotSupportedException for another mapping mode.
    void SetScrollSizes(int mapMode, SIZE sizeTotal, const SIZE& sizePage = sizeDefault,
                        const SIZE& sizeLine = sizeDefault);
    CPoint GetScrollPosition() const;        // logical units
    CPoint GetDeviceScrollPosition() const;  // pixels
    CSize GetTotalSize() const { return m_totalLog; }
    void GetDeviceScrollSizes(int& mapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const;
    // Scrolls so that logical point pt is at the top left, within the limits.
    void ScrollToPosition(POINT pt);
    // The mapping mode, and the origin moved by the scroll position (not
    // when printing).
    void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;

    // Scrolls for scroll-bar codes: the horizontal code in the low byte,
    // the vertical one in the high byte, 0xFF for none; pos is the thumb's
    // for SB_THUMBTRACK and SB_THUMBPOSITION. With doScroll FALSE only
    // answers whether it would scroll.
    virtual BOOL OnScroll(UINT scrollCode, UINT pos, BOOL doScroll = TRUE);
    // Scrolls by sizeScroll pixels, within the limits, along the axes that
    // have a scroll bar; FALSE when the position would not change.
    virtual BOOL OnScrollBy(CSize sizeScroll, BOOL doScroll = TRUE);

    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* scrollBar);
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* scrollBar);

protected:
    CScrollView() = default;
    // Fits the bars' ranges and pages to the total size and the window,
    // moving the contents back when the position had to change.
    void UpdateBars();
    void ScrollToDevicePosition(POINT ptDev);

    int m_nMapMode = MM_TEXT;
    CSize m_totalLog;
    CSize m_totalDev;
    CSize m_pageDev;
    CSize m_lineDev;
    BOOL m_bInsideUpdate = FALSE;

    DECLARE_MESSAGE_MAP()
};

// A view that is a dialog-template child: its controls come from the
// template, the view's window being a modeless child dialog in the view's
// place. The template should have the WS_CHILD style; one made for a dialog
// box is turned into a child. The template's size is the scroll size, and
// OnInitialUpdate fills the controls from the members (UpdateData(FALSE)).
class CFormView : public CScrollView {
    DECLARE_DYNAMIC(CFormView)
public:
    BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                CCreateContext* context = nullptr) override;
    void OnInitialUpdate() override;
    void OnDraw(CDC*) override {}
    BOOL PreTranslateMessage(MSG* msg) override;

    afx_msg int OnCreate(LPCREATESTRUCT cs);

protected:
    explicit CFormView(UINT templateId) : m_lpszTemplateName(MAKEINTRESOURCE(templateId)), m_nIDHelp(templateId) {}
    explicit CFormView(LPCSTR templateName) : m_lpszTemplateName(templateName) {}

    LPCSTR m_lpszTemplateName;
    UINT m_nIDHelp = 0;
    // The creation context while Create runs: a dialog's WM_CREATE cannot
    // carry it.
    CCreateContext* m_pCreateContext = nullptr;

    DECLARE_MESSAGE_MAP()
};
