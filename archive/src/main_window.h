#pragma once
// The archive window in its first form: a document window of the archive
// with its status bar and a view that lists the records in the record
// cache, opened through the module's document template.
#include <afx/bars.h>
#include <afx/view.h>

#include <cstdint>
#include <string>

#include "zylmain/zylmdi.h"

class CArcDoc;

class CArcMainMDI : public CZylMDI {
    DECLARE_DYNCREATE(CArcMainMDI)
public:
    // The kinds of the visible view.
    static constexpr uint32_t kGalleryView = 1, kFormView = 2, kSheetView = 3;

    CArcMainMDI();
    ~CArcMainMDI() override;

    uint32_t ViewKind() const { return viewKind_; }
    // Makes a view kind visible; only the record list (the gallery's
    // place) exists so far.
    void SwitchView(uint32_t kind);
    CArcDoc* Archive();
    CStatusBar& StatusBar() { return statusBar_; }
    // Shows the archive's record count, access and filter in the panes.
    void UpdateStatus();

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnMDIActivate(BOOL activate, CWnd* activateWnd, CWnd* deactivateWnd);
    // The host shows the archive window's context menu.
    afx_msg void OnContextMenu(CWnd* window, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    CStatusBar statusBar_;
    uint32_t viewKind_ = kGalleryView;
};

// The records of the cache, one line each: position and record name.
class CArcVwRecords : public CView {
    DECLARE_DYNCREATE(CArcVwRecords)
public:
    CArcVwRecords();
    void OnDraw(CDC* dc) override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    // The lines the view shows.
    std::string LineOf(int row) const;
};

// The archive window that was created or activated last; none after it
// was destroyed.
CArcMainMDI* arcGetArchiveFrame();
// The module's document template, registered with the application's
// document manager at first use; none without an application (archives
// then open without a window).
CDocTemplate* arcDocTemplate();
void arcForgetDocTemplate();
