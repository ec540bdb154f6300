// The print job of a report: dialog, printer, print form, the loop over
// passes, pages and copies, the abort dialog, and the clean-up that puts
// the page's look, picture mode and current page back on every path.
#include "report_print.h"

#include "rep_util.h"
#include "report_accessors.h"
#include "report_controller.h"
#include "report_doc.h"
#include "report_errors.h"
#include "report_model.h"
#include "report_module.h"
#include "report_print_dialog.h"
#include "report_shell.h"
#include "report_viewport.h"

#include <afx/gdi.h>
#include <afx/module_state.h>
#include <afx/view.h>
#include <afx/winapp.h>
#include <hosa/commands.h>
#include <zylmain/app.h>
#include <zylbase/printing.h>
#include <zylutil/busy_light.h>
#include <zylutil/dialog_store.h>
#include <zylutil/dialogs.h>
#include <zylutil/messages.h>
#include <zylutil/windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// The edit bar's page box and zoom box stay off while a print runs.
constexpr UINT kPageBoxCommand = 1577, kZoomBoxCommand = 1518;
// Control numbers of the abort dialog's template; printPages, toggleBusyLight and RepAbortDlgProc
// address the controls by them.
constexpr int kAbortDialog = 54, kStatusText = 250, kSecondLine = 251, kPrinterText = 252, kBusyLight = 253;
// Sent to the abort dialog: Cancel goes grey.
constexpr UINT kDisableCancel = 0x501;
constexpr UINT kStartFailedText = 256, kCancellingText = 531, kPageStatusFormat = 532;
constexpr DWORD kBlinkMilliseconds = 500;
constexpr int kPrinterTextCapacity = 260;
constexpr size_t kMostDocumentName = 259;
constexpr int kHundredthsOfMillimetre = 8;

// The module's print state.
struct PrintState {
    // TRUE only while OnPrint draws one copy of a page, not for the whole job; repIsPrinting hands
    // it out.
    BOOL pageDrawing = FALSE;
    // Set by a printer error, a page that fails, WM_QUIT, Cancel or repAbortPrintCommand. The page
    // loop and the abort procedure both read it, so setting it is enough to stop a job.
    BOOL abort = FALSE;
    // The abort came from the user (Cancel, repAbortPrintCommand), not from
    // the printer.
    BOOL stoppedByUser = FALSE;
    HWND abortDialog = nullptr;
    // Tick count of the last change of the busy light, or of the job's start.
    DWORD blinkTime = 0;
    tagREPPRINTINFO settings{};
    tagDLGPOS abortDialogPosition{};
};
PrintState g_print;

// What one call of repPrint holds and the clean-up puts back or frees.
struct Job {
    // Its record m_pd holds the printer's device context and memory handles, so the dialog object
    // has to outlive the page loop; cleanUp frees the handles before it.
    std::unique_ptr<CReportPrint> dialog;
    CZylReportViewport* viewport = nullptr;
    CZylReportModel* model = nullptr;
    CZylReportDoc* doc = nullptr;
    CDC dc;
    // StartDoc succeeded and the job was neither ended nor aborted yet.
    bool started = false;
    // The current page is a page template's page: it prints as page 1 of 1 and is never loaded
    // through GotoPage.
    bool templatePage = false;
    // Says that pictureMode and page below hold values read from the report; until then they are
    // mere defaults that must not be written back.
    bool keptModel = false;
    int pictureMode = 2;
    LONG page = 0;
};

HWND mainWindow() {
    CWnd* main = AfxGetMainWnd();
    return main ? main->GetSafeHwnd() : nullptr;
}

void enableEditBoxes(BOOL on) {
    HOSAEnableCommand(kPageBoxCommand, on);
    HOSAEnableCommand(kZoomBoxCommand, on);
}

void toggleBusyLight() {
    HWND light = ::GetDlgItem(g_print.abortDialog, kBusyLight);
    if (!light) return;
    const LRESULT on = ::SendMessage(light, BUSYLIGHT_GETSTATE, 0, 0);
    ::SendMessage(light, BUSYLIGHT_SETSTATE, on ? 0 : 1, 0);
}

// Keeps the abort dialog, the report window and the host's commands live
// while a page goes to the printer; FALSE stops the job.
BOOL CALLBACK RepPrintAbortProc(HDC, int error) {
    // stoppedByUser stays as it is, so a printer error alone ends as a failure and not as a
    // cancellation.
    if (error) g_print.abort = TRUE;
    CZylApp* app = mainGetZylApp();
    MSG msg;
    // Empties the whole message queue of the thread on each call. This is what lets the Cancel
    // button work during a page, and also why commands can arrive while a print runs.
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // The program ends: the job stops and the loop that ends it gets the request back.
            ::PostQuitMessage(int(msg.wParam));
            g_print.abort = TRUE;
            break;
        }
        // The application sees a message first, as in its normal loop; one it handles is not
        // dispatched a second time.
        if (app && app->PreTranslateMessage(&msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    const DWORD now = ::GetTickCount();
    // The light changes after more than 500 ms: not at a difference of 500, but at 501. The
    // unsigned subtraction also holds when the tick count wraps: from 0xFFFFFF00 to 100 gives 356,
    // so no change yet.
    if (now - g_print.blinkTime > kBlinkMilliseconds) {
        g_print.blinkTime = now;
        toggleBusyLight();
    }
    return g_print.abort ? FALSE : TRUE;
}

INT_PTR CALLBACK RepAbortDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        // WM_MOVE stores the position in the print state, so the dialog of the next print opens
        // where the user left this one.
        dlgRestorePos(dialog, &g_print.abortDialogPosition);
        g_print.abort = FALSE;
        ::SetFocus(dialog);
        return TRUE;
    case WM_MOVE: dlgSavePos(dialog, &g_print.abortDialogPosition); return FALSE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL) {
            ::SetDlgItemText(dialog, kStatusText, repLoadString(kCancellingText));
            ::SetDlgItemText(dialog, kSecondLine, "");
            // The dialog stays open after Cancel: the handler only sets the flags, and cleanUp
            // destroys the window once the job has ended. Greying the button is posted, so it
            // happens after this click has been handled.
            g_print.abort = TRUE;
            g_print.stoppedByUser = TRUE;
            ::PostMessage(dialog, kDisableCancel, 0, 0);
            ::SendDlgItemMessage(dialog, kBusyLight, BUSYLIGHT_SETSTATE, 0, 0);
        }
        return TRUE;
    case kDisableCancel: EnableDlgItem(dialog, IDCANCEL, FALSE); return TRUE;
    default: return FALSE;
    }
}

// The printer's device context from the record's device names and mode.
HDC createPrinterDC(const PRINTDLG& pd) {
    // DEVNAMES holds offsets from the start of its own block, so the names are valid only while
    // the block is locked; CreateDC therefore runs before the unlock.
    const auto* names = static_cast<const char*>(::GlobalLock(pd.hDevNames));
    if (!names) return nullptr;
    // A missing device mode is no error: CreateDC takes a null mode as the driver's default
    // settings.
    const auto* mode = static_cast<const DEVMODE*>(::GlobalLock(pd.hDevMode));
    const auto* header = reinterpret_cast<const DEVNAMES*>(names);
    HDC dc = ::CreateDC(names + header->wDriverOffset, names + header->wDeviceOffset, nullptr, mode);
    if (mode) ::GlobalUnlock(pd.hDevMode);
    ::GlobalUnlock(pd.hDevNames);
    return dc;
}

// The page in full-page mode lands relative to the paper's corner, not the
// printable area's.
void shiftToPaperCorner(CDC& dc) {
    // The origin and the offsets are read from the attribute context when there is one, and the
    // new origin is set on the output context. With an origin of 0 and a physical offset of 75
    // device units the new origin is -75, which places the drawing's zero point at the paper's
    // edge.
    const HDC attributes = dc.m_hAttribDC ? dc.m_hAttribDC : dc.m_hDC;
    POINT origin{};
    ::GetViewportOrgEx(attributes, &origin);
    ::SetViewportOrgEx(dc.m_hDC, origin.x - ::GetDeviceCaps(attributes, PHYSICALOFFSETX),
                       origin.y - ::GetDeviceCaps(attributes, PHYSICALOFFSETY), nullptr);
}

void showPageStatus(const CString& format, LONG page, LONG last) {
    char text[260];
    // The format comes from a string resource and must take two int values, page and last page; a
    // longer text is cut at 259 characters.
    std::snprintf(text, sizeof text, static_cast<LPCSTR>(format), int(page), int(last));
    ::SetDlgItemText(g_print.abortDialog, kStatusText, text);
}

// The loop over passes, pages and copies of a started job; the job's end.
int printPages(Job& job, LONG first, LONG last, bool collate, bool shiftOrigin) {
    const HDC hdc = job.dc.GetSafeHdc();
    const CString format = repLoadString(kPageStatusFormat);
    CPrintInfo info;
    bool failed = false;
    // The copies are printed by this loop, not by the driver. Two copies of pages 1 to 3 give the
    // visits 1, 2, 3, 1, 2, 3 with one copy each when collated, else 1, 2, 3 with two copies each.
    // In the second case a page is loaded once and drawn twice.
    for (const RepPrintVisit& visit : repPrintVisits(first, last, job.dialog->m_pd.nCopies, collate)) {
        showPageStatus(format, visit.page, last);
        // A page that cannot be loaded has been reported; nothing of it prints.
        if (!job.templatePage && job.doc->GotoPage(visit.page) != 0) failed = g_print.abort = TRUE;
        for (int copy = 0; copy < visit.copies && !g_print.abort; ++copy) {
            if (::StartPage(hdc) <= 0) {
                // failed marks an error of the job itself, so the result is a failure even if the
                // user pressed Cancel as well.
                failed = g_print.abort = TRUE;
                break;
            }
            job.viewport->OnPrepareDC(&job.dc, &info);
            // Comes after OnPrepareDC, since an origin set earlier could be replaced by the view's
            // own preparation.
            if (shiftOrigin) shiftToPaperCorner(job.dc);
            g_print.pageDrawing = TRUE;
            job.viewport->OnPrint(&job.dc, &info);
            g_print.pageDrawing = FALSE;
            if (::EndPage(hdc) <= 0) g_print.abort = TRUE;
        }
        if (g_print.abort) break;
    }
    // Cleared before the job is ended below, so that cleanUp does not abort it a second time.
    job.started = false;
    if (g_print.abort) {
        ::AbortDoc(hdc);
        // An abort counts as cancelled only when the user asked for it and no page failed; a
        // failed EndPage without a request from the user gives kRepPrintFailed.
        return g_print.stoppedByUser && !failed ? kRepPrintCancelled : kRepPrintFailed;
    }
    return ::EndDoc(hdc) > 0 ? kRepPrinted : kRepPrintFailed;
}

// Everything from the dialog to the job's end; the clean-up follows.
int runPrint(BOOL withDialog, Job& job) {
    CZylReportOptions& options = repGetModule().m_options;
    // The direct print shows no dialog: the record serves only as a container for the printer's
    // handles, the flags and the copies.
    const DWORD flags = withDialog ? PD_PAGENUMS | PD_RETURNDC
                                   : PD_NOSELECTION | PD_NOPAGENUMS | PD_USEDEVMODECOPIES | PD_HIDEPRINTTOFILE;
    job.dialog = std::make_unique<CReportPrint>(FALSE, flags, withDialog ? AfxGetMainWnd() : nullptr);
    job.viewport = repGetCurrentViewport(FALSE);
    job.model = repGetCurrentModel(FALSE);
    job.doc = repGetCurrentDoc(FALSE);
    CZylReportController* controller = repGetCurrentController(FALSE);
    PRINTDLG& pd = job.dialog->m_pd;
    appGetPrinterDeviceDefaults(&pd);
    pd.hwndOwner = utlGetActiveFrameChild();
    const LONG currentPage = job.model->GetCurrentPage().m_pageNumber;
    const LONG lowestPage = job.model->GetCurrentPage().m_lowestPage;
    const LONG highestPage = job.model->GetCurrentPage().m_highestPage;
    // Decides the dialog template, the page range and whether pages are loaded, so it is settled
    // before the dialog is prepared.
    job.templatePage = currentPage == kTemplatePageNumber;

    if (withDialog) {
        auto* mode = static_cast<DEVMODE*>(::GlobalLock(pd.hDevMode));
        if (!mode) return kRepPrintFailed;
        // The dialog opens with the report's own orientation and paper, the values
        // CheckPrinterPageFormat compares with once it has closed.
        mode->dmOrientation = SHORT(options.PageOrientation);
        mode->dmPaperSize = SHORT(options.PageSize);
        ::GlobalUnlock(pd.hDevMode);
        pd.Flags = PD_RETURNDC | PD_ENABLEPRINTHOOK | PD_ENABLESETUPHOOK | PD_ENABLEPRINTTEMPLATE |
                   (job.templatePage ? PD_NOSELECTION : 0);
    } else {
        pd.Flags |= PD_RETURNDEFAULT;
    }
    InitPrintDialog(*job.dialog, g_print.settings, job.templatePage, withDialog, currentPage, lowestPage, highestPage);
    {
        CAfxResourceScope resources(repGetResourceHandle());
        if (withDialog) {
            if (job.dialog->DoModal() != IDOK) return kRepPrintCancelled;
        } else {
            // No dialog runs here that could return a device context, so it is made from the same
            // names and mode.
            pd.hDC = createPrinterDC(pd);
        }
    }
    if (!pd.hDC) return kRepPrintFailed;
    // The printer is selected before the format question, so declining that question still leaves
    // the chosen printer selected.
    appSelectPrinter(pd.hDevNames, pd.hDevMode, 0);
    appNotifyPrinterChanged(0);
    {
        const auto* mode = static_cast<const DEVMODE*>(::GlobalLock(pd.hDevMode));
        if (!mode) return kRepPrintFailed;
        const int goOn = CheckPrinterPageFormat(mode);
        ::GlobalUnlock(pd.hDevMode);
        if (!goOn) return kRepPrintCancelled;
    }

    // The page's print form.
    job.viewport->SetGridVisible(FALSE);
    options.SetShowBorder(0);
    repSetPageBackground(FALSE);
    LRESULT unused = 0;
    // Ends a mouse capture or similar mode in the report window before its pages are drawn for the
    // printer.
    controller->HandleMessage(WM_CANCELMODE, 0, 0, &unused);

    LONG first = job.templatePage ? 1 : lowestPage, last = job.templatePage ? 1 : highestPage;
    if (pd.Flags & PD_PAGENUMS) {
        // A typed range is cut to the pages the report has: with pages 1 to 10, a range of 3 to 20
        // prints 3 to 10.
        first = std::max<LONG>(first, pd.nFromPage);
        last = std::min<LONG>(last, pd.nToPage);
    } else if ((pd.Flags & PD_SELECTION) && !job.templatePage) {
        first = last = currentPage;
    }
    if (withDialog) {
        // A direct print leaves the remembered choices in the profile untouched.
        StorePrintDialog(&g_print.settings, *job.dialog, first, last, job.templatePage);
        SavePrintInfo(&g_print.settings, job.templatePage);
    }

    if (!job.dc.Attach(pd.hDC)) return kRepPrintFailed;
    job.doc->StampPrinted();
    // Picture mode and page are noted before the dialog's quality replaces the mode and the loop
    // changes the page. keptModel is set last, when both values are there for cleanUp.
    job.pictureMode = job.model->GetImageResolution();
    job.page = currentPage;
    job.keptModel = true;
    char printerText[kPrinterTextCapacity] = "";
    if (pd.hDevNames) GetPrinterText(pd.hDevNames, printerText, kPrinterTextCapacity);
    job.model->SetImageResolution(job.dialog->m_quality);

    // lpszDocName points into this string, so it has to live until StartDoc has returned.
    const std::string name = std::string(static_cast<LPCSTR>(job.doc->GetPathName())).substr(0, kMostDocumentName);
    DOCINFO document{};
    document.cbSize = sizeof document;
    document.lpszDocName = name.c_str();
    document.lpszOutput = (pd.Flags & PD_PRINTTOFILE) ? "FILE:" : nullptr;
    g_print.blinkTime = ::GetTickCount();
    if (::StartDoc(pd.hDC, &document) <= 0) {
        dlgMessage(repLoadString(kStartFailedText), nullptr, 0, MB_ICONSTOP);
        return kRepPrintFailed;
    }
    // From here an early return or an exception leaves an open job, which cleanUp aborts because
    // of this flag.
    job.started = true;
    if (g_print.abort) return kRepPrintCancelled;
    ::SetAbortProc(pd.hDC, &RepPrintAbortProc);
    utlRegisterBusyLight();
    g_print.abortDialog = CreateDialogNew(repGetResourceHandle(), kAbortDialog, mainWindow(), &RepAbortDlgProc);
    ::SetDlgItemText(g_print.abortDialog, kPrinterText, printerText);
    int32_t borders[4] = {0, 0, 0, 0};
    CRepUtil::GetPrinterMargins(AfxGetApp(), borders, kHundredthsOfMillimetre);

    const bool collate = (pd.Flags & PD_COLLATE) != 0;
    const bool shiftOrigin = repGetCurrentDoc(TRUE) && job.viewport->IsFullPageMode();
    return printPages(job, first, last, collate, shiftOrigin);
}

// Puts the page's look, picture mode and page back and frees the job; on
// every path. A job an error interrupted is dropped, not committed.
void cleanUp(Job& job, UINT keptGrid, UINT keptBorder) {
    g_print.pageDrawing = FALSE;
    // AbortDoc needs the handle, so it comes before Detach. Detach in turn keeps the CDC's
    // destructor from deleting a context that is deleted through the dialog's record below.
    if (job.started) ::AbortDoc(job.dc.GetSafeHdc());
    job.dc.Detach();
    if (g_print.abortDialog && ::IsWindow(g_print.abortDialog)) ::DestroyWindow(g_print.abortDialog);
    g_print.abortDialog = nullptr;
    // An error while the page's look is put back is reported and goes no further, so the handles
    // below are still freed and the next print is not locked out.
    try {
        CZylReportOptions& options = repGetModule().m_options;
        CZylReportViewport* viewport = repGetCurrentViewport(TRUE);
        if (viewport) {
            options.SetShowGrid(keptGrid);
            viewport->SetGridVisible(BOOL(keptGrid));
        }
        options.SetShowBorder(keptBorder);
        if (CZylReportModel* model = repGetCurrentModel(TRUE)) {
            // The background is not remembered like grid and border but derived from the page that
            // is current now.
            repSetPageBackground(model->GetCurrentPage().m_pageNumber == kTemplatePageNumber ||
                                 model->IsTemplateReport());
            // Without this test a print cancelled in its dialog would write the default mode 2 and
            // go to page 0.
            if (job.keptModel) {
                model->SetImageResolution(job.pictureMode);
                if (!job.templatePage) job.doc->GotoPage(job.page);
            }
        }
        if (viewport) viewport->Redraw();
    } catch (CException* e) {
        repReportException(e);
    }
    if (job.dialog) {
        PRINTDLG& pd = job.dialog->m_pd;
        // The returns of runPrint free nothing themselves; the handles of the printer record are
        // released here, each only if it was obtained.
        if (pd.hDC) ::DeleteDC(pd.hDC);
        if (pd.hDevNames) ::GlobalFree(pd.hDevNames);
        if (pd.hDevMode) ::GlobalFree(pd.hDevMode);
        job.dialog.reset();
    }
    repGetModule().m_printCommandRunning = FALSE;
    enableEditBoxes(TRUE);
}

}  // namespace

int WINAPI repPrint(int withDialog) {
    CZylReportModule& module = repGetModule();
    // The abort procedure dispatches messages during a job, so a second print command can arrive
    // here. It is refused before it touches the print state, which both calls would share.
    if (module.m_printCommandRunning) return kRepPrintFailed;
    CZylReportOptions& options = module.m_options;
    if (repGetCurrentViewport(TRUE)) options.GetShowGrid(TRUE);
    const UINT keptGrid = options.ShowGrid, keptBorder = options.ShowBorder;
    // Both flags are cleared before the job begins, so a stop request made while no print ran does
    // not end this one.
    g_print.abort = FALSE;
    g_print.stoppedByUser = FALSE;
    module.m_printCommandRunning = TRUE;
    g_print.abortDialog = nullptr;
    enableEditBoxes(FALSE);
    LoadPrintInfo(&g_print.settings);
    Job job;
    int result = kRepPrintFailed;
    try {
        result = runPrint(withDialog, job);
    } catch (CException* e) {
        repReportException(e);
        result = kRepPrintFailed;
    }
    // Reached after a normal return as well as after a reported CException, with the grid and
    // border values read before runPrint changed them.
    cleanUp(job, keptGrid, keptBorder);
    return result;
}

BOOL WINAPI repIsPrinting(void) { return g_print.pageDrawing; }

// Only leaves the request; the job ends when the page loop or the abort procedure next looks at
// the flag.
BOOL WINAPI repAbortPrintCommand(void) {
    g_print.abort = TRUE;
    g_print.stoppedByUser = TRUE;
    return TRUE;
}
