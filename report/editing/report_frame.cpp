/*
 * Runs the child window that shows a report: its window class, status bar, edit bar, title,
 * resizing and closing. The module's opening kind must be set before a frame is built, since the
 * constructor picks the edit bar by it and PreCreateWindow the window class and icon. OnCreate
 * then makes the bars, and UpdateStatusPanes fills title and panes from the current model, as the
 * frame keeps none of its own. Resizing marks the components as being sized, and the end of the
 * drag or the size timer takes the mark off again.
 */
#include "report_frame.h"

#include "report_accessors.h"
#include "report_bar.h"
#include "report_doc.h"
#include "report_errors.h"
#include "report_model.h"
#include "report_module.h"
#include "report_print.h"
#include "report_shell.h"
#include "report_view.h"

#include <afx/gdi.h>
#include <afx/winapp.h>
#include <hosa/bars.h>
#include <hosa/commands.h>
#include <win/atoms.h>
#include <zylbase/system_facts.h>
#include <zylutil/text.h>

#include <cstdio>
#include <vector>

IMPLEMENT_DYNCREATE(CZylReportFrame, CZylMDI)

static const UINT kIndicators[] = {kPagePane, kReadOnlyPane, kPositionPane, kSizePane};
static constexpr UINT kStrEditBarTitle = 230;
static constexpr UINT kStrPageOf = 300;
static constexpr UINT kStrTemplateCaption = 2705;
static constexpr UINT kStrTemplatePage = 2706;
static constexpr DWORD kStatusBarStyle = 0x50008200;
static constexpr DWORD kEditBarStyle = 0x5000283C;
static constexpr UINT kStatusBarId = 0xE801;
static constexpr DWORD kEditBarFlags = 0x409;
static constexpr UINT kPaneDisabled = 0x04000000;

UINT repGetOpeningKind() { return repGetModule().m_openingKind; }
void repSetOpeningKind(UINT kind) { repGetModule().m_openingKind = kind; }

// Windows gives the same number to every program that registers this string, so separate processes
// can exchange the message. The message map refers to this variable, not to a constant.
static UINT s_reportOpenMessage = ::RegisterWindowMessage("ZylReportOpenMessage");

UINT repReportOpenMessage() { return s_reportOpenMessage; }

BEGIN_MESSAGE_MAP(CZylReportFrame, CZylMDI)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_MOVE()
ON_WM_DROPFILES()
ON_WM_QUERYNEWPALETTE()
ON_WM_PALETTECHANGED()
ON_WM_MDIACTIVATE()
ON_WM_ENTERSIZEMOVE()
ON_WM_EXITSIZEMOVE()
ON_WM_TIMER()
ON_WM_CLOSE()
ON_REGISTERED_MESSAGE(s_reportOpenMessage, &CZylReportFrame::OnReportOpenMessage)
END_MESSAGE_MAP()

ZylPaneFormat repPaneFormat(WORD documentUnit) {
    // The values are the string id for the position, the string id for the size, and the number of
    // decimals. Unit 5, for example, gives 308, 309 and two decimals; a unit not listed falls to
    // the default with one.
    switch (documentUnit) {
        case 0: return {303, 304, 3};
        case 8: return {305, 306, 3};
        case 5: return {308, 309, 2};
        default: return {301, 302, 1};
    }
}

CString repPaneNumber(double value, int decimals, char decimalSeparator) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    // snprintf writes the point of the C locale, so it is exchanged afterwards: 12.34 with one
    // decimal and a comma as separator becomes 12.3 and then 12,3.
    for (char* c = text; *c; ++c)
        if (*c == '.') *c = decimalSeparator;
    return text;
}

CString repPagePaneText(LONG page, LONG count, const CString& reportType) {
    if (page == kTemplatePageNumber) return reportType == "Document" ? CString(repLoadString(kStrTemplatePage)) : "---";
    // UpdateStatusPanes passes this page number when there is no current model.
    if (page == LONG(0x80000000)) return "---";
    char text[128];
    // The format comes from a string resource, so each translation has to take two ints, the page
    // before the count.
    std::snprintf(text, sizeof text, repLoadString(kStrPageOf), int(page), int(count));
    return text;
}

LPCSTR CZylReportFrame::ClassNameFor(UINT openingKind) {
    return openingKind == kOpeningTemplate ? "ZylReportTemplateClass" : "ZylReportClass";
}

CZylReportFrame::CZylReportFrame()
    : m_sizeTimerDelay(sysIsWinNT() ? 500 : 1000),
      m_editBarId(repGetOpeningKind() == kOpeningTemplate ? kTemplateEditBar : kReportEditBar) {}

CZylReportFrame::~CZylReportFrame() = default;

BOOL CZylReportFrame::PreCreateWindow(CREATESTRUCT& cs) {
    // The frame is created hidden and appears only when it is activated.
    cs.style &= ~WS_VISIBLE;
    const BOOL prepared = CZylMDI::PreCreateWindow(cs);
    const UINT kind = repGetOpeningKind();
    LPCSTR name = ClassNameFor(kind);
    const HINSTANCE instance = AfxGetInstanceHandle();
    WNDCLASS wc{};
    // The class is registered by the first frame of its kind; later frames find it here and skip
    // the block.
    if (!::GetClassInfo(instance, name, &wc)) {
        // The new class is a copy of the one the base class chose, looked up first in this
        // instance and then among the system's. That is why the base's PreCreateWindow has to run
        // before.
        if (!cs.lpszClass || !::GetClassInfo(instance, cs.lpszClass, &wc)) ::GetClassInfo(nullptr, cs.lpszClass, &wc);
        // Without these styles a change of size no longer invalidates the whole client area.
        wc.style &= ~(CS_VREDRAW | CS_HREDRAW);
        wc.lpszClassName = name;
        wc.hInstance = instance;
        // The opening kind is also the resource id of the icon, so a new kind needs an icon under
        // the same number.
        wc.hIcon = ::LoadIcon(repGetModule().GetResourceHandle(), MAKEINTRESOURCE(kind));
        if (!::RegisterClass(&wc)) AfxThrowResourceException();
    }
    cs.lpszClass = name;
    return prepared;
}

BOOL CZylReportFrame::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) {
    try {
        return CZylMDI::OnCmdMsg(id, code, extra, info);
    } catch (CException* e) {
        repReportException(e);
        // A command that threw counts as not handled.
        return FALSE;
    }
}

void CZylReportFrame::ActivateFrame(int cmdShow) {
    try {
        CZylMDI::ActivateFrame(cmdShow);
        // Brings buttons and panes up to date at once instead of at the next idle time.
        SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE);
        UpdateWindow();
    } catch (CException* e) {
        repReportException(e);
    }
}

void CZylReportFrame::OnUpdateFrameMenu(BOOL active, CWnd* activateWnd, HMENU menuAlt) {
    try {
        CZylMDI::OnUpdateFrameMenu(active, activateWnd, menuAlt);
    } catch (CException* e) {
        repReportException(e);
    }
}

int CZylReportFrame::SetSubDocPathName(const char*, DWORD) { return 0; }

// The view realises the page's palette.
BOOL CZylReportFrame::OnQueryNewPalette() {
    CView* view = GetActiveView();
    return view ? BOOL(view->SendMessage(WM_QUERYNEWPALETTE, 0, 0)) : FALSE;
}

void CZylReportFrame::OnPaletteChanged(CWnd* focusWnd) {
    if (CView* view = GetActiveView()) view->SendMessage(WM_PALETTECHANGED, WPARAM(focusWnd ? focusWnd->m_hWnd : nullptr), 0);
}

void CZylReportFrame::setPaneWidths() {
    // Each pane gets the width of a sample text in the default GUI font, plus 2 pixels. The
    // samples for position and size use strings 303 and 304 whatever the document unit is, and
    // those strings must take two text arguments.
    CClientDC dc(&m_statusBar);
    if (!dc.GetSafeHdc()) return;
    CFont* old = dc.SelectObject(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
    char position[128], size[128];
    std::snprintf(position, sizeof position, repLoadString(303), "1000.0", "1000.0");
    std::snprintf(size, sizeof size, repLoadString(304), "1000.0", "1000.0");
    const CString texts[] = {"Editing Component...", repLoadString(kReadOnlyPane), position, size};
    for (int i = 0; i < 4; ++i)
        m_statusBar.SetPaneInfo(i, kIndicators[i], SBPS_NORMAL, dc.GetTextExtent(texts[i]).cx + 2);
    // The old font goes back in before the device context is released.
    dc.SelectObject(old);
}

int CZylReportFrame::OnCreate(LPCREATESTRUCT cs) {
    if (CZylMDI::OnCreate(cs) == -1) return -1;
    try {
        EnableDocking(CBRS_ALIGN_ANY);
        if (!m_statusBar.Create(this, kStatusBarStyle, kStatusBarId) || !m_statusBar.SetIndicators(kIndicators, 4))
            return -1;
        // The widths are set before UpdateStatusPanes, which reads the width of the read-only pane
        // back and keeps it.
        setPaneWidths();
        UpdateStatusPanes(0, 0, 0, 0, repGetCurrentDoc(TRUE));
        CreateEditBar();
        ShowEditBar(m_editBarShown);
        if (CWnd* view = GetDlgItem(AFX_IDW_PANE_FIRST))
            ::SetWindowPos(view->m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    } catch (CException* e) {
        repReportException(e);
        return -1;
    }
    return 0;
}

BOOL CZylReportFrame::CreateEditBar() {
    try {
        // One id serves as bar id, child window id, button set and menu id, and ShowEditBar uses
        // it too. OnCreate carries on when this method returns FALSE.
        m_editBar.SetBarID(m_editBarId);
        m_editBar.SetFlags(kEditBarFlags);
        if (!m_editBar.CreateEx(this, TBSTYLE_FLAT, kEditBarStyle, CRect(0, 0, 0, 0), m_editBarId)) return FALSE;
        if (!HOSASetButtons(&m_editBar, m_editBarId)) return FALSE;
        m_editBar.SetWindowText(repLoadString(kStrEditBarTitle));
        m_editBar.SetMenuID(m_editBarId);
        m_editBar.LayoutBoxes();
        return TRUE;
    } catch (CException* e) {
        repReportException(e);
        return FALSE;
    }
}

UINT CZylReportFrame::ShowEditBar(UINT show) {
    const UINT old = m_editBarShown;
    // What is kept is the state HOSAShowBar reports, which need not be the one asked for; the
    // command's check mark follows it.
    m_editBarShown = HOSAShowBar(m_editBarId, show);
    HOSACheckCommand(m_editBarId, m_editBarShown);
    return old;
}

void CZylReportFrame::UpdateTitle(CZylReportFrame* frame, CZylReportDoc* document, CZylReportModel* model) {
    if (!frame) return;
    const CString title = document ? document->GetTitle() : CString();
    const CString templateName = model ? model->GetCurrentPage().GetTemplateName() : CString("unnamed");
    const LONG page = model ? model->GetCurrentPage().m_pageNumber : LONG(0x80000000);
    if (page == kTemplatePageNumber) {
        char caption[512];
        std::snprintf(caption, sizeof caption, repLoadString(kStrTemplateCaption), static_cast<LPCSTR>(title),
                      static_cast<LPCSTR>(templateName));
        frame->SetWindowText(caption);
    } else {
        frame->SetWindowText(title);
    }
}

void CZylReportFrame::UpdateStatusPanes(double x, double y, double width, double height, CZylReportDoc* document) {
    if (!document) document = repGetCurrentDoc(TRUE);
    CZylReportModel* model = repGetCurrentModel(TRUE);
    // The title is set before the check for the status bar, so it is right even while that bar has
    // no window.
    UpdateTitle(this, document, model);
    if (!m_statusBar.m_hWnd) return;
    const LONG page = model ? model->GetCurrentPage().m_pageNumber : LONG(0x80000000);
    const LONG count = model ? model->GetCurrentPage().m_highestPage : 0;
    m_statusBar.SetPaneText(0, repPagePaneText(page, count, model ? model->GetReportType() : CString()), TRUE);
    m_statusBar.SetPaneText(1, repLoadString(kReadOnlyPane), TRUE);
    UINT id = 0, style = 0;
    int paneWidth = 0;
    // The pane's id and width are read first so that SetPaneInfo changes only its style. The text
    // is always there and is merely disabled when the report can be edited.
    m_statusBar.GetPaneInfo(1, id, style, paneWidth);
    m_statusBar.SetPaneInfo(1, id, repIsReadOnly() ? SBPS_NORMAL : kPaneDisabled, paneWidth);
    const ZylPaneFormat format = repPaneFormat(repGetModule().m_options.DocumentUnit);
    const char separator = utlGetDecimalSeparator();
    // Each call returns a temporary CString that lives until the end of the full snprintf
    // statement, so its pointer may be passed there but not stored.
    auto number = [&](double value) { return repPaneNumber(value, format.decimals, separator); };
    char text[256];
    std::snprintf(text, sizeof text, repLoadString(format.position), static_cast<LPCSTR>(number(x)),
                  static_cast<LPCSTR>(number(y)));
    m_statusBar.SetPaneText(2, text, TRUE);
    std::snprintf(text, sizeof text, repLoadString(format.size), static_cast<LPCSTR>(number(width)),
                  static_cast<LPCSTR>(number(height)));
    m_statusBar.SetPaneText(3, text, TRUE);
    m_statusBar.Invalidate(TRUE);
    m_statusBar.UpdateWindow();
}

// The page's components and the global ones.
void CZylReportFrame::setSizing(BOOL sizing) {
    CZylReportModel* model = repGetCurrentModel(TRUE);
    if (!model) return;
    model->SetSizing(sizing);
    if (CODComponent* background = model->GetBackgroundComponent()) background->SetSizing(sizing);
}

void CZylReportFrame::OnSize(UINT type, int cx, int cy) {
    CZylMDI::OnSize(type, cx, cy);
    try {
        setSizing(TRUE);
        // Maximizing or restoring sends no WM_EXITSIZEMOVE, so the timer has to end the sizing
        // state there. A nonzero m_sizeTimer keeps further size messages from starting another
        // one.
        if (!m_sizeTimer) m_sizeTimer = SetTimer(UINT_PTR(this), m_sizeTimerDelay, nullptr);
    } catch (CException* e) {
        repReportException(e);
    }
}

void CZylReportFrame::OnMove(int x, int y) {
    CZylMDI::OnMove(x, y);
    // Windows sends a child no WM_MOVE when only its parent moves. The coordinates passed on are
    // zeros, so the view cannot take its position from them.
    if (CView* view = GetActiveView()) view->SendMessage(WM_MOVE, 0, 0);
}

void CZylReportFrame::OnEnterSizeMove() {
    try {
        // Buffering is off for the length of the drag; OnExitSizeMove turns it on again.
        if (CZylReportViewport* viewport = repGetCurrentViewport(TRUE)) viewport->SetBuffered(FALSE);
        setSizing(TRUE);
    } catch (CException* e) {
        repReportException(e);
    }
}

void CZylReportFrame::OnExitSizeMove() {
    try {
        BeginWaitCursor();
        if (m_sizeTimer) KillTimer(m_sizeTimer);
        // Zero lets the next OnSize start a timer again.
        m_sizeTimer = 0;
        CZylReportModel* model = repGetCurrentModel(TRUE);
        CZylReportViewport* viewport = repGetCurrentViewport(TRUE);
        if (viewport && model) {
            viewport->SetBuffered(TRUE);
            viewport->SetVirtualSize(model->GetPageExtent());
            viewport->SetVirtualOrigin(model->GetLogOrigin());
            viewport->UpdatePageExtent();
        }
        // The sizing mark has to be gone before Redraw, or the components would still be drawn
        // while marked.
        setSizing(FALSE);
        if (viewport) viewport->Redraw();
    } catch (CException* e) {
        repReportException(e);
    }
    // Stands after the try block so that the wait cursor also ends when an exception was caught.
    EndWaitCursor();
}

void CZylReportFrame::OnTimer(UINT_PTR id) {
    if (CZylReportModel* model = repGetCurrentModel(TRUE)) {
        setSizing(FALSE);
        model->UpdateAllViews(OD_UPDATE_COMPONENT);
        if (CZylReportViewport* viewport = repGetCurrentViewport(TRUE)) viewport->Redraw();
    }
    CZylMDI::OnTimer(id);
}

void CZylReportFrame::OnClose() {
    // A running print stops first; the window stays until the print has
    // let go of its page.
    if (repIsExecutingPrintCommand()) {
        repAbortPrintCommand();
        // This close request is dropped, so the window has to be asked to close again once the
        // print has ended.
        return;
    }
    try {
        auto* document = dynamic_cast<CZylReportDoc*>(GetActiveDocument());
        // Shift throws the changes away; without it the flag stays as the
        // save question may already have set it.
        if (document && ::GetKeyState(VK_SHIFT) < 0) document->m_discardChanges = TRUE;
        // The base's OnClose may destroy the window and delete this object. The saved handle and
        // the comparison with this show, without touching a member, whether the frame survived.
        const HWND window = m_hWnd;
        CZylMDI::OnClose();
        if (::IsWindow(window) && CWnd::FromHandlePermanent(window) == this) {
            // The window is still there, so the close was refused; clearing the flag keeps a later
            // close from silently discarding changes.
            if (auto* still = dynamic_cast<CZylReportDoc*>(GetActiveDocument())) still->m_discardChanges = FALSE;
        }
    } catch (CException* e) {
        repReportException(e);
    }
}

LRESULT CZylReportFrame::OnReportOpenMessage(WPARAM, LPARAM lParam) {
    try {
        char name[256] = "";
        // The sender passes the file path as a global atom. The answer is 1 when this frame's
        // document has that path, ignoring case, and 0 for an unknown atom or a frame without a
        // document.
        if (!::GlobalGetAtomName(ATOM(lParam), name, sizeof name) || !name[0]) return 0;
        CDocument* document = GetActiveDocument();
        return document && document->GetPathName().CompareNoCase(name) == 0 ? 1 : 0;
    } catch (CException* e) {
        repReportException(e);
        return 0;
    }
}

void CZylReportFrame::OnDropFiles(HDROP drop) {
    try {
        char file[260] = "";
        ::DragQueryFile(drop, 0, file, sizeof file);
        ::DragFinish(drop);
        // Only the first of several dropped files is opened. Its name was copied out before the
        // drop handle was released.
        if (file[0]) AfxGetApp()->OpenDocumentFile(file);
    } catch (CException* e) {
        repReportException(e);
    }
}

void CZylReportFrame::OnMDIActivate(BOOL activate, CWnd* activateWnd, CWnd* deactivateWnd) {
    try {
        // Has its own try block so that the base class still hears of the activation when
        // switching the bars fails.
        repActivateReportBars(activate);
    } catch (CException* e) {
        repReportException(e);
    }
    CZylMDI::OnMDIActivate(activate, activateWnd, deactivateWnd);
}
