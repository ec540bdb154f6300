/*
 * Runs the child window of an archive from creation to destruction. OnCreate builds the tool bar
 * and status bar and then the form and sheet, hidden, next to the gallery that the frame's own
 * creation supplies. SwitchView then exchanges the visible view by swapping child window ids, and
 * most commands lead to it. Creation, activation and destruction keep three module-wide values in
 * step: the current archive frame, the document template and the last window text.
 */
#include "main_window.h"

#include <afx/winapp.h>

#include <iterator>

#include "document.h"
#include "form_view.h"
#include "gallery_view.h"
#include "hosa/bars.h"
#include "hosa/commands.h"
#include "hosa/module_calls.h"
#include "load_guard.h"
#include "module_state.h"
#include "record_bar.h"
#include "sheet_view.h"
#include "texts.h"
#include "util.h"
#include "zylgal/requests.h"
#include "zylmain/bar_states.h"
#include "zylmain/documents.h"
#include "zylpal/palette.h"
#include "zylutil/drag_service.h"
#include "zylutil/stock_objects.h"

IMPLEMENT_DYNCREATE(CArcMainMDI, CZylMDI)

BEGIN_MESSAGE_MAP(CArcMainMDI, CZylMDI)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_CLOSE()
ON_WM_GETMINMAXINFO()
ON_WM_MDIACTIVATE()
ON_WM_CONTEXTMENU()
ON_WM_DROPFILES()
ON_COMMAND(3450, &CArcMainMDI::OnViewGallery)
ON_COMMAND(3451, &CArcMainMDI::OnViewForm)
ON_COMMAND(3452, &CArcMainMDI::OnViewSheet)
ON_COMMAND(3489, &CArcMainMDI::OnNextView)
ON_UPDATE_COMMAND_UI(3450, &CArcMainMDI::OnUpdateViewGallery)
ON_UPDATE_COMMAND_UI(3451, &CArcMainMDI::OnUpdateViewForm)
ON_UPDATE_COMMAND_UI(3452, &CArcMainMDI::OnUpdateViewSheet)
ON_UPDATE_COMMAND_UI(3489, &CArcMainMDI::OnUpdateNextView)
ON_COMMAND_EX(3460, &CArcMainMDI::OnBarCheck)
ON_UPDATE_COMMAND_UI(3460, &CArcMainMDI::OnUpdateControlBarMenu)
ON_COMMAND(3502, &CArcMainMDI::OnCloseWithoutAsking)
ON_UPDATE_COMMAND_UI(3502, &CArcMainMDI::OnUpdateCloseWithoutAsking)
ON_MESSAGE(WM_DRAGFEEDBACK, &CArcMainMDI::OnDragFeedback)
ON_MESSAGE(WM_DRAGDROP, &CArcMainMDI::OnDragDrop)
ON_MESSAGE(WM_DRAGBEGIN, &CArcMainMDI::OnDragBegin)
ON_MESSAGE(WM_DRAGEND, &CArcMainMDI::OnDragEnd)
ON_MESSAGE(WM_DRAGREQUEST, &CArcMainMDI::OnDragRequest)
ON_MESSAGE(WM_DRAGDONE, &CArcMainMDI::OnDragDone)
END_MESSAGE_MAP()

namespace arc_main_window {

// Not an owning pointer. OnCreate and TakeActivation set it; OnDestroy and the destructor clear
// it, but only when it still names the window that goes.
CArcMainMDI* g_frame = nullptr;
// The application owns the template and may drop it, so ask applicationHolds before using this
// pointer.
CDocTemplate* g_template = nullptr;
std::string g_lastWindowText;

// The panes of the status bar: position, status, access, filter.
constexpr UINT kPanes[] = {4145, 4146, 4147, 4148};
// The template's texts: window title, document name.
constexpr UINT kTemplateText = 5101;
constexpr UINT kToolBarId = 3460;
constexpr DWORD kToolBarFlags = ZYLBAR_CUSTOMIZE | ZYLBAR_MODULE | ZYLBAR_MDIBUTTONS;
constexpr DWORD kToolBarStyle = 0x5000283C;
constexpr DWORD kStatusBarStyle = 0x50008200;
constexpr UINT kStatusBarId = 59393;
constexpr DWORD kViewStyle = WS_CHILD | WS_VISIBLE | WS_BORDER;
constexpr char kWindowClass[] = "ZylDbMdiClass";
constexpr WORD kImageItemTypes[] = {1, 2};
constexpr WORD kIconTextItem = 1003;

// True while the application still holds the template (the core replaces
// its document manager, with the templates in it, while it starts).
bool applicationHolds(CWinApp* app, CDocTemplate* wanted) {
    // Only addresses are compared, so wanted may point to a template that no longer exists.
    for (POSITION at = app->GetFirstDocTemplatePosition(); at;)
        if (app->GetNextDocTemplate(at) == wanted) return true;
    return false;
}

std::string windowText(CWnd* window) {
    CString text;
    window->GetWindowText(text);
    return static_cast<const char*>(text);
}

// The window text becomes the one remembered and, up to its last ".",
// the image manager's icon text.
void rememberWindowText(const std::string& text) {
    g_lastWindowText = text;
    const std::string icon = arcIconTextOf(text);
    for (WORD type : kImageItemTypes) tbSetIconText(type, kIconTextItem, icon.c_str());
}

// Another archive window that is still open, once this one goes.
CArcMainMDI* otherArchiveWindow(const CArcMainMDI* leaving) {
    CWinApp* app = AfxGetApp();
    if (!app || !g_template || !applicationHolds(app, g_template)) return nullptr;
    // The walk goes by documents, since the template lists those and not windows. A document
    // without an archive frame is passed over, and so is the leaving window, whose document may
    // still be listed.
    for (POSITION at = g_template->GetFirstDocPosition(); at;) {
        CDocument* document = g_template->GetNextDoc(at);
        auto* frame = dynamic_cast<CArcMainMDI*>(CArcUtil::GetDocFrame(dynamic_cast<CArcDoc*>(document)));
        if (frame && frame != leaving && ::IsWindow(frame->m_hWnd)) return frame;
    }
    return nullptr;
}

// Width of a text in the default GUI font, plus 2 pixels.
int paneWidth(CWnd* window, const std::string& text) {
    HDC dc = ::GetDC(window->m_hWnd);
    // The former font is kept because it has to be selected back before the device context is
    // released.
    HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    SIZE size{};
    ::GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(window->m_hWnd, dc);
    return size.cx + 2;
}

}  // namespace arc_main_window

CArcMainMDI* arcGetArchiveFrame() { return arc_main_window::g_frame; }

const std::string& arcLastArchiveWindowText() { return arc_main_window::g_lastWindowText; }

// Only the last dot counts: "Plants.old.dba" gives "Plants.old". A text without a dot, the empty
// one included, comes back unchanged.
std::string arcIconTextOf(const std::string& windowText) {
    const size_t dot = windowText.rfind('.');
    return dot == std::string::npos ? windowText : windowText.substr(0, dot);
}

// Any value other than gallery or form leads to the gallery, so 3 wraps round to 1 and an unknown
// kind ends there too.
uint32_t arcNextViewKind(uint32_t kind) {
    return kind == CArcMainMDI::kGalleryView ? CArcMainMDI::kFormView
           : kind == CArcMainMDI::kFormView  ? CArcMainMDI::kSheetView
                                             : CArcMainMDI::kGalleryView;
}

CDocTemplate* arcDocTemplate() {
    CWinApp* app = AfxGetApp();
    if (!app || !app->m_pDocManager) return nullptr;
    // The remembered template is reused only while the application still lists it. Otherwise a new
    // one is made and the old pointer is simply overwritten, not deleted, because this module does
    // not own it.
    if (arc_main_window::g_template && arc_main_window::applicationHolds(app, arc_main_window::g_template))
        return arc_main_window::g_template;
    arc::ResourceScope resources;
    auto* made = new CZylDocTemplate(arc_main_window::kTemplateText, RUNTIME_CLASS(CArcDoc), RUNTIME_CLASS(CArcMainMDI),
                                     RUNTIME_CLASS(CArcVwGallery));
    made->LoadTemplate();
    app->AddDocTemplate(made);  // the application owns it
    arc_main_window::g_template = made;
    return made;
}

// Drops the pointer only and deletes nothing. The next arcDocTemplate call makes and registers a
// new template.
void arcForgetDocTemplate() { arc_main_window::g_template = nullptr; }

CArcMainMDI::CArcMainMDI() = default;

CArcMainMDI::~CArcMainMDI() {
    // OnDestroy does the same; repeated here so that the global cannot outlive the object. A guard
    // left by a drag that never ended is released as well.
    if (arc_main_window::g_frame == this) arc_main_window::g_frame = nullptr;
    delete dragGuard_;
}

// Gives the window a class of its own, made by copying the class the base chose and changing name,
// instance and icon. The base must therefore run first, as it fills cs.lpszClass. The first
// archive window registers the class and later ones find it.
BOOL CArcMainMDI::PreCreateWindow(CREATESTRUCT& cs) {
    if (!CZylMDI::PreCreateWindow(cs)) return FALSE;
    WNDCLASS existing{};
    if (!::GetClassInfo(AfxGetInstanceHandle(), arc_main_window::kWindowClass, &existing)) {
        WNDCLASS copy{};
        if (!::GetClassInfo(AfxGetInstanceHandle(), cs.lpszClass, &copy)) AfxThrowResourceException();
        copy.lpszClassName = arc_main_window::kWindowClass;
        copy.hInstance = AfxGetInstanceHandle();
        // If the icon cannot be loaded, the copy keeps the icon of the base's class.
        if (HICON icon = ::LoadIcon(arc::resourceInstance(), MAKEINTRESOURCE(499))) copy.hIcon = icon;
        if (!::RegisterClass(&copy)) AfxThrowResourceException();
    }
    cs.lpszClass = arc_main_window::kWindowClass;
    return TRUE;
}

// Returning -1 makes the window's creation fail. The steps build on each other: the base makes the
// window with its first pane, then come the bars, then the hidden views, then the drag
// registration.
int CArcMainMDI::OnCreate(LPCREATESTRUCT cs) {
    if (CZylMDI::OnCreate(cs) == -1) return -1;
    arc::ResourceScope resources;
    viewKind_ = kGalleryView;
    // The gallery may already have announced itself through SetGallery; if not, it is looked up as
    // the frame's first pane. The result stays null when that pane is no gallery.
    if (!gallery_)
        gallery_ = dynamic_cast<CArcVwGallery*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST)));
    if (!CreateToolBar() || !CreateStatusBar()) return -1;
    // The MDI client hands the creation context on in its own record.
    const auto* mdi = static_cast<const MDICREATESTRUCT*>(cs->lpCreateParams);
    if (!CreateOtherViews(mdi ? reinterpret_cast<CCreateContext*>(mdi->lParam) : nullptr)) return -1;
    ::DragAcceptFiles(m_hWnd, TRUE);
    const DWORD accepted[] = {16, 2048, 1024};
    if (!dragRegister(m_hWnd, 0x30032, 1024, accepted, 3, static_cast<HCURSOR>(utlGetStockObject(UTL_STOCK_NODROP))))
        return -1;
    // Done after every step that can fail, so that a window whose creation broke off is not
    // entered here as the archive frame.
    arc_main_window::g_frame = this;
    RecalcLayout();
    return 0;
}

bool CArcMainMDI::CreateToolBar() {
    toolBar_.SetFlags(arc_main_window::kToolBarFlags);
    if (!toolBar_.Create(this, arc_main_window::kToolBarStyle, arc_main_window::kToolBarId)) return false;
    // The host knows the bar's buttons once the module registered them.
    HOSASetButtons(&toolBar_, arc_main_window::kToolBarId);
    toolBar_.SetWindowText(arcUtil().GetString(500).c_str());
    toolBar_.SetMenuID(arc_main_window::kToolBarId);
    // Loaded after the buttons are registered, as the state applies to a bar that has them.
    // OnDestroy saves it with barMDISaveState.
    barMDILoadState(this, FALSE, nullptr);
    return true;
}

bool CArcMainMDI::CreateStatusBar() {
    using arc_main_window::kPanes;
    if (!statusBar_.Create(this, arc_main_window::kStatusBarStyle, arc_main_window::kStatusBarId) ||
        !statusBar_.SetIndicators(kPanes, static_cast<int>(std::size(kPanes))))
        return false;
    // One width per entry of kPanes, in the same order. The first three are measured from sample
    // texts with large values, so that six-digit record numbers fit; the last is a fixed 2000.
    const int widths[] = {
        arc_main_window::paneWidth(this, arcUtil().Format(4100, 100000, 100000)),
        arc_main_window::paneWidth(this, arcUtil().Format(4101, 100000, "(1000000 kB)")),
        arc_main_window::paneWidth(this, arcUtil().GetString(4102)),
        2000,
    };
    for (int i = 0; i < static_cast<int>(std::size(kPanes)); ++i)
        statusBar_.SetPaneInfo(i, kPanes[i], SBPS_NORMAL, widths[i]);
    return true;
}

// Makes the form and the sheet, skipping one that already exists. The context is copied because
// the frame entry is changed here; without one, the active document is used, so that the views
// still get their document.
bool CArcMainMDI::CreateOtherViews(CCreateContext* context) {
    CCreateContext made{};
    if (context)
        made = *context;
    else
        made.m_pCurrentDoc = GetActiveDocument();
    made.m_pCurrentFrame = this;
    // An empty rectangle will do, since a hidden view gets its real size only when SwitchView
    // makes it the first pane and lays the window out.
    RECT empty{0, 0, 0, 0};
    if (!form_) {
        form_ = static_cast<CArcVwForm*>(RUNTIME_CLASS(CArcVwForm)->CreateObject());
        if (!form_ || !form_->Create(nullptr, nullptr, arc_main_window::kViewStyle, empty, this, kFormPaneId, &made)) {
            form_ = nullptr;  // a view that fails deletes itself
            return false;
        }
        form_->ShowWindow(SW_HIDE);
    }
    if (!sheet_) {
        sheet_ = static_cast<CArcVwSheet*>(RUNTIME_CLASS(CArcVwSheet)->CreateObject());
        if (!sheet_ ||
            !sheet_->Create(nullptr, nullptr, arc_main_window::kViewStyle, empty, this, kSheetPaneId, &made)) {
            sheet_ = nullptr;
            return false;
        }
        sheet_->ShowWindow(SW_HIDE);
    }
    return true;
}

// Null for an unknown kind and also for a view that has not been made, so callers must check.
CView* CArcMainMDI::ViewOf(uint32_t kind) const {
    switch (kind) {
    case kGalleryView: return gallery_;
    case kFormView: return form_;
    case kSheetView: return sheet_;
    default: return nullptr;
    }
}

// Tells the visible view to show the current record without switching. OnViewSwitched normally
// gets the kind shown before; here it gets the view's own kind.
void CArcMainMDI::ShowCurrentRecord() {
    switch (viewKind_) {
    case kGalleryView:
        if (gallery_) gallery_->OnViewSwitched(viewKind_);
        break;
    case kFormView:
        if (form_) form_->OnViewSwitched(viewKind_);
        break;
    default:
        if (sheet_) sheet_->OnViewSwitched(viewKind_);
        break;
    }
    UpdateStatus();
}

void CArcMainMDI::SwitchView(uint32_t kind) {
    if (kind == viewKind_ || kind < kGalleryView || kind > kSheetView) return;
    CView* shown = ViewOf(kind);
    CView* hidden = ViewOf(viewKind_);
    // This check also covers the calls below, which use the new view's pointer without testing it.
    if (!shown) return;
    const uint32_t previous = viewKind_;
    // The new view is told while it is still hidden and viewKind_ still names the old one.
    switch (kind) {
    case kGalleryView: gallery_->OnViewSwitched(previous); break;
    case kFormView: form_->OnViewSwitched(previous); break;
    default: sheet_->OnViewSwitched(previous); break;
    }
    viewKind_ = kind;
    // MFC's layout gives the free area to the child with the id AFX_IDW_PANE_FIRST, so the two
    // views swap ids. From gallery to form, the form gets the first-pane id and the gallery
    // 0xE901; going on to the sheet, the form gets 0xE902. A hidden view's id therefore does not
    // tell which view it is: use the pointers.
    const int formerId = shown->GetDlgCtrlID();
    shown->SetDlgCtrlID(AFX_IDW_PANE_FIRST);
    if (hidden) {
        hidden->SetDlgCtrlID(formerId);
        hidden->ShowWindow(SW_HIDE);
    }
    shown->ShowWindow(SW_SHOW);
    SetActiveView(shown);
    RecalcLayout();
    // Only the gallery passes true here; OnMDIActivate applies the same rule.
    arcRecordBarStay(kind == kGalleryView, true);
}

CArcDoc* CArcMainMDI::Archive() {
    // The active document depends on the active view and can be missing; the gallery's document
    // then stands in. Callers must still expect null.
    if (auto* doc = dynamic_cast<CArcDoc*>(GetActiveDocument())) return doc;
    return gallery_ ? dynamic_cast<CArcDoc*>(gallery_->GetDocument()) : nullptr;
}

void CArcMainMDI::UpdateStatus() {
    CArcDoc* doc = Archive();
    // Nothing to fill while the window has no archive or its status bar has not been created.
    if (!doc || !statusBar_.m_hWnd) return;
    // The pane ids serve as the keys for StatusText too, so a new pane needs a text there and a
    // width in CreateStatusBar.
    for (int i = 0; i < static_cast<int>(std::size(arc_main_window::kPanes)); ++i)
        statusBar_.SetPaneText(i, doc->StatusText(static_cast<int>(arc_main_window::kPanes[i])).c_str());
}

void CArcMainMDI::OnViewGallery() { SwitchView(kGalleryView); }
void CArcMainMDI::OnViewForm() { SwitchView(kFormView); }
void CArcMainMDI::OnViewSheet() { SwitchView(kSheetView); }

void CArcMainMDI::OnNextView() {
    // The form and the sheet need records; without them the gallery stays.
    CArcDoc* doc = Archive();
    const uint32_t next = arcNextViewKind(viewKind_);
    SwitchView(doc && doc->RecordCount() > 0 ? next : kGalleryView);
}

void CArcMainMDI::OnUpdateViewGallery(CCmdUI* cmdUI) {
    cmdUI->Enable(TRUE);
    cmdUI->SetCheck(viewKind_ == kGalleryView);
}

void CArcMainMDI::OnUpdateViewForm(CCmdUI* cmdUI) {
    CArcDoc* doc = Archive();
    cmdUI->Enable(doc && doc->RecordCount() > 0);
    cmdUI->SetCheck(viewKind_ == kFormView);
}

void CArcMainMDI::OnUpdateViewSheet(CCmdUI* cmdUI) {
    CArcDoc* doc = Archive();
    cmdUI->Enable(doc && doc->RecordCount() > 0);
    cmdUI->SetCheck(viewKind_ == kSheetView);
}

// Stays enabled without records, because OnNextView then falls back to the gallery.
void CArcMainMDI::OnUpdateNextView(CCmdUI* cmdUI) { cmdUI->Enable(TRUE); }

void CArcMainMDI::OnGetMinMaxInfo(MINMAXINFO* info) {
    // With a scroll bar 17 pixels wide the smallest width is 194. The base runs last and so sees
    // these limits.
    info->ptMinTrackSize.x = ::GetSystemMetrics(SM_CXVSCROLL) + 177;
    info->ptMinTrackSize.y = 167;
    CZylMDI::OnGetMinMaxInfo(info);
}

void CArcMainMDI::OnMDIActivate(BOOL activate, CWnd* activateWnd, CWnd* deactivateWnd) {
    CZylMDI::OnMDIActivate(activate, activateWnd, deactivateWnd);
    // Both the window gaining and the one losing activation get this message; only the gaining one
    // may take over the shared state.
    const bool activated = activate && activateWnd == this;
    arcRecordBarStay(activated && viewKind_ == kGalleryView, true);
    if (activated) TakeActivation();
}

void CArcMainMDI::TakeActivation() {
    arc_main_window::rememberWindowText(arc_main_window::windowText(this));
    arc_main_window::g_frame = this;
    CArcDoc* doc = Archive();
    if (doc) arc::setActiveDocument(doc);
    arcRecordBarRefresh(doc);
    // The sheet needs neither the palette nor the immediate repaint that follow.
    if (viewKind_ == kSheetView) return;
    if (CWnd* main = AfxGetMainWnd()) palRealizePaletteEx(main, 4, FALSE);
    if (CView* shown = ViewOf(viewKind_))
        shown->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CArcMainMDI::OnContextMenu(CWnd*, CPoint point) { HOSATrackMenu(20100, nullptr, point.x, point.y, 0, 0, 0x4000); }

LRESULT CArcMainMDI::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The base goes first, so that the window already has its new size when the form is laid out
    // again.
    const LRESULT result = CZylMDI::WindowProc(message, wParam, lParam);
    // Windows uses the low four bits of a system command itself: a double click on the caption
    // sends 0xF032, which has to be masked to 0xF030 to equal SC_MAXIMIZE.
    const UINT command = static_cast<UINT>(wParam & 0xFFF0);
    if (message == WM_SYSCOMMAND && (command == SC_MAXIMIZE || command == SC_RESTORE) && viewKind_ == kFormView &&
        form_ && ::IsWindow(form_->m_hWnd))
        RecalcLayout();
    return result;
}

DWORD CArcMainMDI::CloseSubDoc(int ask, int passOn, DWORD) {
    // While the host closes every document (command 503) it asks itself.
    if (HOSAGetOnCommandInfo(503, nullptr)) return 1;
    // The question is asked only when ask is set and passOn is zero. A result other than 1 is the
    // answer that kept the window open, such as IDNO, which is 7.
    return static_cast<DWORD>(CloseArchiveWindow(ask != 0 && passOn == 0));
}

int CArcMainMDI::CloseArchiveWindow(bool ask) {
    if (ask && !(::GetKeyState(VK_SHIFT) & 0x8000)) {
        // With the host's warnings off the question is not shown: the window closes.
        const int answer =
            arcMessageWithText(3938, arc_main_window::windowText(this), MB_YESNO | MB_ICONQUESTION, IDYES);
        if (answer != IDYES) return answer;
    }
    // The gallery becomes the first pane again before the window goes. After docDestroy no member
    // is touched, since an MFC frame deletes itself once its window is gone.
    SwitchView(kGalleryView);
    docDestroy(m_hWnd);
    return 1;
}

void CArcMainMDI::OnClose() { CloseArchiveWindow(true); }

void CArcMainMDI::OnCloseWithoutAsking() { CloseArchiveWindow(false); }

void CArcMainMDI::OnUpdateCloseWithoutAsking(CCmdUI* cmdUI) { cmdUI->Enable(TRUE); }

void CArcMainMDI::OnDestroy() {
    dragUnregister(m_hWnd);
    if (m_hAccelTable) {
        ::DestroyAcceleratorTable(m_hAccelTable);
        m_hAccelTable = nullptr;
    }
    // Must come before the base handler, while the bars are still there to be read.
    barMDISaveState(this, FALSE, nullptr);
    if (arc_main_window::g_frame == this) arc_main_window::g_frame = nullptr;
    CZylMDI::OnDestroy();
    CMDIFrameWnd* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    CMDIChildWnd* active = main ? main->MDIGetActive() : nullptr;
    // Another archive window that is already active has stored its own text in TakeActivation, so
    // that text is left alone. Otherwise the text of any archive window still open is taken, or
    // the empty text if there is none.
    if (active && active != this && dynamic_cast<CArcMainMDI*>(active)) return;
    if (CArcMainMDI* other = arc_main_window::otherArchiveWindow(this))
        arc_main_window::rememberWindowText(arc_main_window::windowText(other));
    else
        arc_main_window::rememberWindowText("");
}
