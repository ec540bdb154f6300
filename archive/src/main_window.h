#pragma once
// The document window of an open archive: its tool bar and status bar, the
// gallery, form and sheet views of which it shows one, files dropped from
// the desktop and the drag service as drop target and as drag source.
#include <afx/bars.h>
#include <afx/view.h>

#include <cstdint>
#include <string>

#include "zylmain/toolbar.h"
#include "zylmain/zylmdi.h"

class CArcDoc;
class CArcLoadGuard;
class CArcVwForm;
class CArcVwGallery;
class CArcVwSheet;

class CArcMainMDI : public CZylMDI {
    DECLARE_DYNCREATE(CArcMainMDI)
public:
    // The kinds of the visible view.
    static constexpr uint32_t kGalleryView = 1, kFormView = 2, kSheetView = 3;
    // Child ids of the views that are not shown (the shown one has the
    // frame's first pane id).
    static constexpr UINT kFormPaneId = 0xE901, kSheetPaneId = 0xE902;

    CArcMainMDI();
    ~CArcMainMDI() override;

    uint32_t ViewKind() const { return viewKind_; }
    // Shows the view of a kind (1 to 3; others are ignored) and hides the
    // one shown before; nothing happens for the kind already shown.
    void SwitchView(uint32_t kind);
    CArcDoc* Archive();
    CStatusBar& StatusBar() { return statusBar_; }
    CZylToolBar& ToolBar() { return toolBar_; }
    CArcVwGallery* Gallery() const { return gallery_; }
    CArcVwForm* Form() const { return form_; }
    CArcVwSheet* Sheet() const { return sheet_; }
    CView* ViewOf(uint32_t kind) const;
    // The gallery tells its window when it is made and destroyed.
    void SetGallery(CArcVwGallery* gallery) { gallery_ = gallery; }
    // Shows the archive's record count, access and filter in the panes.
    void UpdateStatus();
    // Closes the window, asking first (string 3938) when ask is set and
    // Shift is not held: 1 closed, else the answer that kept it open.
    int CloseArchiveWindow(bool ask);
    // A new record for the spectrum being inserted, through the
    // record-entry dialog; true when the dialog ended with OK (the new
    // record is then current).
    bool InsertSpectrumRecord();
    // The record position a drag from the form view serves, -1 otherwise.
    int DragRecordPosition() const { return dragRecord_; }

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    DWORD CloseSubDoc(int ask, int passOn, DWORD subDoc) override;

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnClose();
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
    afx_msg void OnMDIActivate(BOOL activate, CWnd* activateWnd, CWnd* deactivateWnd);
    // The host shows the archive window's context menu.
    afx_msg void OnContextMenu(CWnd* window, CPoint point);
    afx_msg void OnDropFiles(HDROP drop);
    afx_msg void OnViewGallery();
    afx_msg void OnViewForm();
    afx_msg void OnViewSheet();
    afx_msg void OnNextView();
    afx_msg void OnUpdateViewGallery(CCmdUI* cmdUI);
    afx_msg void OnUpdateViewForm(CCmdUI* cmdUI);
    afx_msg void OnUpdateViewSheet(CCmdUI* cmdUI);
    afx_msg void OnUpdateNextView(CCmdUI* cmdUI);
    afx_msg void OnCloseWithoutAsking();
    afx_msg void OnUpdateCloseWithoutAsking(CCmdUI* cmdUI);
    // The drag service (zylutil/drag_service.h).
    afx_msg LRESULT OnDragFeedback(WPARAM code, LPARAM argument);
    afx_msg LRESULT OnDragDrop(WPARAM source, LPARAM state);
    afx_msg LRESULT OnDragBegin(WPARAM subCode, LPARAM state);
    afx_msg LRESULT OnDragEnd(WPARAM took, LPARAM);
    afx_msg LRESULT OnDragRequest(WPARAM, LPARAM item);
    afx_msg LRESULT OnDragDone(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    // Creation steps; false when the part could not be made.
    bool CreateToolBar();
    bool CreateStatusBar();
    bool CreateOtherViews(CCreateContext* context);
    // The icon texts of the image manager, the active archive and the
    // record bar follow this window.
    void TakeActivation();
    // Drag source: may a drag start at a point of this window (1 yes, -1
    // refused, 0 no)?
    LRESULT MayDragFrom(int subCode, POINT client);
    bool EndDragFromHere();

    CZylToolBar toolBar_;
    CStatusBar statusBar_;
    uint32_t viewKind_ = kGalleryView;
    CArcVwGallery* gallery_ = nullptr;
    CArcVwForm* form_ = nullptr;
    CArcVwSheet* sheet_ = nullptr;
    CArcLoadGuard* dragGuard_ = nullptr;
    int dragRecord_ = -1;
};

// The archive window that was created or activated last; none after it
// was destroyed.
CArcMainMDI* arcGetArchiveFrame();
// The text of the archive window activated last (command 3480 activates
// it again); empty when no archive window is open.
const std::string& arcLastArchiveWindowText();
// The image manager's icon text for an archive window text: the text up
// to its last ".", the whole text when it has none.
std::string arcIconTextOf(const std::string& windowText);
// The view kind after a kind: gallery, form, sheet, gallery.
uint32_t arcNextViewKind(uint32_t kind);
// The module's document template, registered with the application's
// document manager at first use; none without an application (archives
// then open without a window).
CDocTemplate* arcDocTemplate();
void arcForgetDocTemplate();
