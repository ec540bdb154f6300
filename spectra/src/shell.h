#pragma once
// The module's window side: the document class, its templates, the
// spectrum window and its view.
#include <afx/bars.h>
#include <afx/document.h>
#include <afx/view.h>

#include "tool_bar.h"
#include "zylmain/zylmdi.h"

class CVurDoc : public CDocument {
    DECLARE_DYNCREATE(CVurDoc)
public:
    CVurDoc() = default;
    ~CVurDoc() override;

    void Serialize(CArchive& ar) override;
    void SetPathName(LPCSTR path, BOOL addToRecent = TRUE) override;
    BOOL IsModified() override;
    void SetModifiedFlag(BOOL modified = TRUE) override;
    void DeleteContents() override;
    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(LPCSTR path) override;
    BOOL OnSaveDocument(LPCSTR path) override;
    void OnCloseDocument() override;
    BOOL SaveModified() override;
    BOOL DoSave(LPCSTR path, BOOL replace = TRUE) override;
    BOOL DoFileSave() override;

    afx_msg void OnFileOpen();
    afx_msg void OnCopyPicture();
    afx_msg void OnPrint();
    afx_msg void OnQuickPrint();
    afx_msg void OnUpdateAlways(CCmdUI* ui);
    afx_msg void OnUpdateSpectrumCommand(CCmdUI* ui);
    DECLARE_MESSAGE_MAP()
};

// The one spectrum window: its sub-documents are the slots. It carries the
// spectrum tool bar with the overlay box and a one-pane status bar for the
// cursor read-out, and runs the view commands of the command table whose
// handler is the window.
class CVurFrm : public CZylMDI {
    DECLARE_DYNCREATE(CVurFrm)
public:
    CVurFrm();
    ~CVurFrm() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    DWORD CloseSubDoc(int ask, int passOn, DWORD subDoc) override;
    int EnumSubDocs(ZYLMDIENUMPROC callback, long lParam) override;
    DWORD GetActiveSubDoc() override;
    int GetSubDocPathName(char* buffer, DWORD size, DWORD subDoc) override;
    int GetSubDocTitle(char* buffer, DWORD size, DWORD subDoc) override;
    int IsModifiedSubDoc(DWORD subDoc) override;
    DWORD SaveSubDoc(int saveAs, DWORD subDoc) override;
    int SaveModifiedSubDoc(DWORD subDoc) override;
    int SetActiveSubDoc(DWORD subDoc) override;
    void SetModifiedSubDocFlag(int modified, DWORD subDoc) override;
    int SetSubDocPathName(const char* path, DWORD subDoc) override;

    // The one pane of the status bar.
    void SetReadout(const char* text);
    CString GetReadout() const;

    CVurToolBar m_toolBar;

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnMDIActivate(BOOL activate, CWnd* activated, CWnd* deactivated);
    afx_msg BOOL OnNcActivate(BOOL active);
    // The view commands (7500-7513, 7573, 7578).
    afx_msg void OnZoomXIn();
    afx_msg void OnZoomXOut();
    afx_msg void OnXCursors();
    afx_msg void OnYCursors();
    afx_msg void OnZoomYIn();
    afx_msg void OnZoomYOut();
    afx_msg void OnAutoScaleYOnce();
    afx_msg void OnFullView();
    afx_msg void OnLogX();
    afx_msg void OnLogY();
    afx_msg void OnUseDisplayedRange();
    afx_msg void OnFitOverlay();
    afx_msg void OnOverlayAdjust();
    afx_msg void OnScaleDialog();
    afx_msg void OnAutoScaleY();
    afx_msg void OnUpdateOverlayBox(CCmdUI* ui);
    DECLARE_MESSAGE_MAP()

private:
    CStatusBar m_statusBar;
};

// The view of the spectrum window: the active slot's graph, its scroll bars
// (panning the displayed range, or moving the current overlay in overlay
// adjust mode), keys, the context menu, the mouse tools and graph drops.
class CVurView : public CView {
    DECLARE_DYNCREATE(CVurView)
public:
    CVurView();
    ~CVurView() override;

    void OnDraw(CDC* dc) override;
    void OnInitialUpdate() override;
    void OnActivateView(BOOL activate, CView* activated, CView* deactivated) override;

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnContextMenu(CWnd* window, CPoint point);
    afx_msg LRESULT OnDragMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The six templates of the spectrum file types; they share one document.
class CSpectraDocTemplate : public CSnglDocTemplate {
    DECLARE_DYNAMIC(CSpectraDocTemplate)
public:
    CSpectraDocTemplate(UINT resourceId, CDocument** document);
    void SetDefaultTitle(CDocument* document) override;
};

// Creates the six templates, registers the file types and opens the
// spectrum window (host event 14014). FALSE when one of them fails.
BOOL vurCreateTemplatesAndWindow();
// Removes the templates from the application (at the module's end).
void vurReleaseTemplates();

// The module's file dialog: save mode asks for a file name into `path`;
// open mode loads the files chosen.
BOOL vurFileDialog(CString& path, UINT titleId, DWORD flags, BOOL open);
