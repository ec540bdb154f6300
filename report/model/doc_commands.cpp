// The host commands the report document answers: opening and saving a
// report and the editing commands it hands to the page's window.
#include "open_command.h"
#include "report_accessors.h"
#include "report_controller.h"
#include "report_doc.h"
#include "report_errors.h"
#include "report_property_ids.h"
#include "report_view.h"
#include "selection_status.h"

#include <hosa/commands.h>
#include <hosa/module_calls.h>
#include <zylutil/macro_recording.h>

namespace {

constexpr UINT kOpenCommand = 101;
constexpr UINT kSaveCommand = 103;
constexpr UINT kSaveAsCommand = 104;
// The report module's own save commands.
constexpr UINT kSaveReportCommand = 1613;
constexpr UINT kSaveReportAsCommand = 1614;
constexpr UINT kUndoCommand = 200;
constexpr UINT kCutCommand = 201;
constexpr UINT kCopyCommand = 202;
constexpr UINT kPasteCommand = 203;
constexpr UINT kDeleteCommand = 204;
constexpr UINT kPrintCommand = 107;
constexpr UINT kPrintDirectCommand = 110;
// The framework's edit commands, carried out in the page's window.
constexpr UINT kClearCommand = 0xE120;
constexpr UINT kCopyEditCommand = 0xE122;
constexpr UINT kCutEditCommand = 0xE123;
constexpr UINT kPasteEditCommand = 0xE125;
constexpr UINT kOpenMenu = 20028;
constexpr DWORD kMenuBelowButton = 0x4000;
// The parts of record groups that wait in the record queue carry these.
constexpr DWORD kQueuedPartMarks[] = {0x10017, 0x10018};

BOOL isQueuedPart(const CODComponent* component) {
    for (DWORD id : kQueuedPartMarks)
        if (component->GetProperty(id)) return TRUE;
    return FALSE;
}

// The controller works in the page's window, the report view: the
// message's answer, 0 without a window.
LRESULT sendToPage(CZylReportDoc* document, UINT message, WPARAM wParam) {
    CZylReportView* view = document->GetReportView();
    return view && view->GetSafeHwnd() ? view->SendMessage(message, wParam, 0) : 0;
}

// Copy and cut act on the text of a text component edited in place when
// it is the only one selected; else on the selected components.
LRESULT copyOrCut(CZylReportDoc* document, UINT textMessage, UINT editCommand) {
    CZylReportController* controller = repGetCurrentController(TRUE);
    const HWND edit = controller ? controller->GetEditWindow() : nullptr;
    if (edit && controller->GetSelection().GetSize() == 1 &&
        controller->GetSelection().GetAt(0) == controller->GetEditedText())
        return ::SendMessage(edit, textMessage, 0, 0);
    return sendToPage(document, WM_COMMAND, editCommand);
}

}  // namespace

BOOL repCanDeleteSelection(const CODComponentSet* selection, const CODModel& page, BOOL editFlag, BOOL locked,
                           BOOL recordsQueued) {
    if (!selection || selection->GetSize() == 0 || (!editFlag && locked)) return FALSE;
    for (int i = 0; i < selection->GetSize(); ++i) {
        int deletable = 1;
        if (selection->GetAt(i)->GetValue(REP_PROP_PART_FLAG, deletable) && deletable == 0) return FALSE;
    }
    if (!recordsQueued) return TRUE;
    int outsideQueue = 0;
    for (int i = 0; i < page.GetComponentCount(); ++i)
        if (!isQueuedPart(page.GetComponent(i))) ++outsideQueue;
    return selection->GetSize() < outsideQueue;
}

BEGIN_MESSAGE_MAP(CZylReportDoc, CDocument)
    ON_COMMAND(kOpenCommand, &CZylReportDoc::OnFileOpen)
    ON_COMMAND(kSaveCommand, &CZylReportDoc::OnFileSave)
    ON_COMMAND(kSaveReportCommand, &CZylReportDoc::OnFileSave)
    ON_COMMAND(kSaveAsCommand, &CZylReportDoc::OnFileSaveAs)
    ON_COMMAND(kSaveReportAsCommand, &CZylReportDoc::OnFileSaveAs)
    ON_COMMAND(kUndoCommand, &CZylReportDoc::OnEditUndo)
    ON_COMMAND(kCutCommand, &CZylReportDoc::OnEditCut)
    ON_COMMAND(kCopyCommand, &CZylReportDoc::OnEditCopy)
    ON_COMMAND(kPasteCommand, &CZylReportDoc::OnEditPaste)
    ON_COMMAND(kDeleteCommand, &CZylReportDoc::OnEditDelete)
    ON_UPDATE_COMMAND_UI(kUndoCommand, &CZylReportDoc::OnUpdateEditUndo)
    ON_UPDATE_COMMAND_UI(kDeleteCommand, &CZylReportDoc::OnUpdateEditDelete)
    ON_UPDATE_COMMAND_UI(kCutCommand, &CZylReportDoc::OnUpdateEditCut)
    ON_UPDATE_COMMAND_UI(kCopyCommand, &CZylReportDoc::OnUpdateEditCopy)
    ON_UPDATE_COMMAND_UI(kPasteCommand, &CZylReportDoc::OnUpdateEditPaste)
    ON_COMMAND(kPrintCommand, &CZylReportDoc::OnFilePrint)
    ON_COMMAND(kPrintDirectCommand, &CZylReportDoc::OnFilePrintDirect)
END_MESSAGE_MAP()

void CZylReportDoc::OnFileOpen() {
    tagHOSACMD info{};
    if (!HOSAGetOnCommandInfo(kOpenCommand, &info)) return;
    LRESULT result = 0;
    if (info.nFlags & HOSACMD_DROPDOWN) {
        // The drop-down part of the bar button: the recent reports' menu below it.
        RECT button{};
        if (HOSAGetButtonRectOfCommand(&info.button, &button, nullptr)) {
            recMarkAsRecorded(TRUE);
            HOSATrackMenu(kOpenMenu, nullptr, button.left, button.bottom, 0, 0, kMenuBelowButton);
            result = 1;
        }
    } else {
        result = repOpenFromCommandArgs(&info);
    }
    HOSASetCommandReturnValue(kOpenCommand, result, 1);
}

void CZylReportDoc::OnFileSave() {
    try {
        SaveReport(TRUE, TRUE);
    } catch (CException* e) {
        repReportException(e);
    }
    try {
        repUpdateSelectionStatus(this);
        readImageLists();
    } catch (CException* e) {
        repReportException(e);
    }
}

void CZylReportDoc::OnFileSaveAs() {
    try {
        SaveAs(TRUE);
    } catch (CException* e) {
        repReportException(e);
    }
}

void CZylReportDoc::OnEditUndo() {
    if (CZylReportController* controller = repGetCurrentController(TRUE)) controller->Undo(GetModel().GetLastCommand());
    HOSASetCommandReturnValue(kUndoCommand, 1, 1);
}

void CZylReportDoc::OnEditCut() { HOSASetCommandReturnValue(kCutCommand, copyOrCut(this, WM_CUT, kCutEditCommand), 1); }

void CZylReportDoc::OnEditCopy() { HOSASetCommandReturnValue(kCopyCommand, copyOrCut(this, WM_COPY, kCopyEditCommand), 1); }

void CZylReportDoc::OnEditPaste() {
    HOSASetCommandReturnValue(kPasteCommand, sendToPage(this, WM_COMMAND, kPasteEditCommand), 1);
}

void CZylReportDoc::OnEditDelete() {
    HOSASetCommandReturnValue(kDeleteCommand, sendToPage(this, WM_COMMAND, kClearCommand), 1);
}

// The controller keeps no state of its own yet: with one, it is idle.
void CZylReportDoc::OnUpdateEditUndo(CCmdUI* ui) {
    ui->Enable(GetModel().CanUndo() && repGetCurrentController(TRUE) != nullptr);
}

// No page edit flag and no record queue exist yet: the page's lock alone
// decides, and no record group waits.
void CZylReportDoc::OnUpdateEditDelete(CCmdUI* ui) {
    ui->Enable(repCanDeleteSelection(repGetCurrentSelection(TRUE), GetModel(), FALSE, GetModel().IsLocked(), FALSE));
}

void CZylReportDoc::OnUpdateEditCopy(CCmdUI* ui) {
    const CODComponentSet* selection = repGetCurrentSelection(TRUE);
    ui->Enable(selection && selection->GetSize() > 0);
}

// Components to paste are on the clipboard, and the page takes them.
void CZylReportDoc::OnUpdateEditPaste(CCmdUI* ui) {
    if (CZylReportController* controller = repGetCurrentController(TRUE))
        controller->OnUpdateEditPaste(ui);
    else
        ui->Enable(FALSE);
}
