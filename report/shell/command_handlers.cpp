// The frame every command handler of the module follows (state query or
// carrying out, errors reported once, the recorder step) and the handlers
// of new, open and delete report, the bars, page navigation, appending and
// deleting pages; one handler for the commands that come with later work.
#include "report_shell.h"

#include "dlg_rep_file.h"
#include "exports_documents.h"
#include "export_rtf_command.h"
#include "frame_image_dialog.h"
#include "table_dialog.h"
#include "choose_sheet_command.h"
#include "insert_diagram_dialog.h"
#include "insert_graph_dialog.h"
#include "choose_picture_commands.h"
#include "component_properties_command.h"
#include "text_defaults_command.h"
#include "move_selection_command.h"
#include "tool_commands.h"
#include "insert_tool_commands.h"
#include "layout_commands.h"
#include "record_queue_commands.h"
#include "template_commands.h"
#include "component_template_dialogs.h"
#include "exports_records.h"
#include "arrange_commands.h"
#include "group_commands.h"
#include "new_page_dialog.h"
#include "open_command.h"
#include "page_record.h"
#include "rep_delete_file_dialog.h"
#include "rep_doc_template.h"
#include "rep_util.h"
#include "set_text_dialog.h"
#include "report_accessors.h"
#include "report_controller.h"
#include "report_doc.h"
#include "report_errors.h"
#include "report_model.h"
#include "report_module.h"
#include "selection_status.h"

#include <afx/doctemplate.h>
#include <afx/frame.h>
#include <afx/module_state.h>
#include <hosa/arguments.h>
#include <zylbase/file_filters.h>
#include <zylbase/multi_load.h>
#include <zylmain/toolbar.h>
#include <zylutil/paths.h>
#include <win/codepage.h>

#include <string>

namespace {

constexpr LRESULT kEnabled = HOSASTATE_ENABLED, kDisabled = HOSASTATE_DISABLED;
// A bar's state joins two facts in one answer: whether the command is offered and whether it
// appears checked.
constexpr LRESULT kShownBar = HOSASTATE_ENABLED | HOSASTATE_CHECKED;
constexpr LRESULT kHiddenBar = HOSASTATE_ENABLED | HOSASTATE_UNCHECKED;
constexpr LRESULT kNoBar = HOSASTATE_DISABLED | HOSASTATE_UNCHECKED;
constexpr LRESULT kDone = 1, kNotDone = 0, kCancelled = 2;
constexpr UINT kStrDeletePage = 541;
// DeleteReport's answer for a declined deletion, which deleteReport turns into kCancelled.
constexpr int kDeclined = 1024;
constexpr UINT kNewReportCommand = 1500;
constexpr UINT kUndoCommandId = 1572;

// The handler frame: a state query answers the state (2 after an error);
// carrying out answers the result (0 after an error) and ends with the
// recorder step unless the handler says no mark.
template <class State, class CarryOut>
LRESULT handle(tagHOSACMD* command, State state, CarryOut carryOut) {
    if (!command) return kNotDone;
    const UINT id = command->nID;
    // A state query returns from inside this branch, so it never reaches the recorder step below.
    // An error while asking counts as disabled.
    if (HOSAAsksForState(command)) {
        try {
            return state(id);
        } catch (CException* e) {
            repReportException(e);
            return kDisabled;
        }
    }
    // Recording is the default, and a handler must clear the flag to prevent it. A handler that
    // throws before clearing it is therefore recorded with the result 0. The state function is not
    // asked on this path, so a condition that must also hold while carrying out has to be tested
    // again by the handler.
    bool mark = true;
    LRESULT result = kNotDone;
    try {
        result = carryOut(id, mark);
    } catch (CException* e) {
        repReportException(e);
        result = kNotDone;
    }
    if (mark) repMarkCommandRecorded(command, result);
    return result;
}

// The plain state for commands that need no open report: only a running print command disables
// them.
LRESULT idleState(UINT) { return repIsExecutingPrintCommand() ? kDisabled : kEnabled; }

bool templateView(const CZylReportModel& model) { return model.GetCurrentPage().m_pageNumber == kTemplatePageNumber; }

// The page that a navigation command goes to.
LONG targetPage(UINT id, const CZylPageRecord& page) {
    // From page 3 of pages 1 to 5, the four cases give 1, 2, 4 and 5. The result is not limited to
    // existing pages: 1532 on page 1 gives 0, a position for which gotoPageState answers disabled.
    switch (id) {
        case 1531: return page.m_lowestPage;
        case 1532: return page.m_pageNumber - 1;
        case 1533: return page.m_pageNumber + 1;
        default: return page.m_highestPage;
    }
}

LRESULT gotoPageState(UINT id) {
    CZylReportDoc* doc = repGetCurrentDoc(TRUE);
    if (!doc) return kDisabled;
    const CZylReportModel& model = doc->GetModel();
    // Paging is offered only between the ordinary pages of a report of type "Document". Records
    // waiting in the queue block it, as they also block appending and deleting pages.
    if (templateView(model) || repHasQueuedRecords() || model.GetReportType() != "Document" ||
        repIsExecutingPrintCommand())
        return kDisabled;
    const CZylPageRecord& page = model.GetCurrentPage();
    const bool backwards = id == 1531 || id == 1532;
    // With pages 1 to 4 and page 1 current, 1 > 1 fails and disables 1531 and 1532, while 1 < 4
    // enables the forward commands. A report with one page disables all four.
    return (backwards ? page.m_pageNumber > page.m_lowestPage : page.m_pageNumber < page.m_highestPage) ? kEnabled
                                                                                                          : kDisabled;
}

// Undo (1572) and redo (1573): the model's history must offer a command
// and the controller be idle; it has no tools yet, so one that exists is.
LRESULT historyState(UINT id) {
    CZylReportController* controller = repGetCurrentDoc(TRUE) ? repGetCurrentController(TRUE) : nullptr;
    if (!controller || repIsExecutingPrintCommand()) return kDisabled;
    const CZylReportModel* model = controller->GetModel();
    // Any id other than 1572 is treated as redo, here and in stepThroughHistory, so both must be
    // changed together if a further id is added.
    return (id == kUndoCommandId ? model->CanUndo() : model->CanRedo()) ? kEnabled : kDisabled;
}

LRESULT stepThroughHistory(UINT id) {
    CZylReportController* controller = repGetCurrentController(FALSE);
    CZylReportModel* model = controller->GetModel();
    if (id == kUndoCommandId) controller->Undo(model->GetLastCommand());
    else controller->Redo(model->GetNextRedoCommand());
    // Refreshed after the step, so that the status describes the selection as the undo or redo
    // left it.
    repUpdateSelectionStatus(repGetCurrentDoc(TRUE));
    return kDone;
}

LRESULT appendPageState(UINT) {
    const CZylReportModel* model = repGetCurrentDoc(TRUE) ? repGetCurrentModel(TRUE) : nullptr;
    // The null test has to stay first, because the later conditions dereference the model.
    if (!model || repIsReadOnly() || templateView(*model) || repIsExecutingPrintCommand() ||
        model->GetReportType() == "Template")
        return kDisabled;
    const CDocTemplate* docTemplate = repGetModule().m_docTemplate;
    // Having a document template is not enough: it must also hold at least one open document.
    const bool hasDocument = docTemplate && docTemplate->GetFirstDocPosition() != nullptr;
    return !repHasQueuedRecords() && hasDocument ? kEnabled : kDisabled;
}

LRESULT deletePageState(UINT) {
    const CZylReportModel* model = repGetCurrentDoc(TRUE) ? repGetCurrentModel(TRUE) : nullptr;
    // The last remaining page cannot be deleted: a highest page of 1 disables the command, 2
    // allows it.
    if (!model || repIsReadOnly() || repIsExecutingPrintCommand() || model->GetCurrentPage().m_highestPage <= 1)
        return kDisabled;
    // The template view is refused only in a report of type "Document"; in a report of another
    // type the current page may be deleted even when it carries the template page number.
    if (templateView(*model) && model->GetReportType() == "Document") return kDisabled;
    return repHasQueuedRecords() ? kDisabled : kEnabled;
}

// Components are filled, saved and loaded while the open report can change
// and no records wait to be placed.
LRESULT pageChangeState(UINT) {
    const bool open = repGetCurrentDoc(TRUE) && repGetCurrentModel(TRUE);
    // The shared state of the handlers that put content into the page. It says nothing about the
    // selection, so the functions they call have to deal with an unsuitable one themselves.
    return open && !repIsReadOnly() && !repIsExecutingPrintCommand() && !repHasQueuedRecords() ? kEnabled : kDisabled;
}

LRESULT barState(UINT id) {
    if (repIsExecutingPrintCommand()) return kDisabled;
    const CZylToolBar* bar = CZylToolBar::GetBarByBarID(id);
    // A bar object can exist without a window, and its style can be read only when there is one.
    // Both cases answer disabled and unchecked.
    if (!bar || !bar->m_hWnd) return kNoBar;
    return bar->GetStyle() & WS_VISIBLE ? kShownBar : kHiddenBar;
}

// Shows a hidden bar and hides a shown one, when it holds buttons.
LRESULT toggleBar(UINT id) {
    CZylToolBar* bar = CZylToolBar::GetBarByBarID(id);
    if (!bar || !bar->m_hWnd) return kNotDone;
    const BOOL shown = (bar->GetStyle() & WS_VISIBLE) != 0;
    // A bar without buttons is left as it is, but the command still answers 1; only a missing bar
    // or window answers 0.
    if (bar->GetCount() > 0) CZylToolBar::ShowBar(bar->GetParentFrame(), bar, !shown, FALSE);
    return kDone;
}

// The answer of deleting a report: 1 deleted, 2 declined, 0 not deleted.
LRESULT deleteReport(LPCSTR path) {
    const int answer = repGetModule().DeleteReport(path, TRUE);
    // The two numberings differ: 0 becomes 1, 1024 becomes 2, and every other answer becomes 0.
    return answer == 0 ? kDone : answer == kDeclined ? kCancelled : kNotDone;
}

// The report file that the user chooses to delete, starting at `initial`;
// empty when the user cancels.
CString chooseReportToDelete(const CString& initial) {
    CAfxResourceScope resources(repGetResourceHandle());
    const WORD types[] = {kAllReportFilesType, kReportDocumentType, kReportTemplateType};
    CString filter;
    if (LPSTR list = sysGetFileFilterString(types, 3, 0)) {
        // The list holds strings that each end in a null character, with a second null after the
        // last. Each inner null becomes a bar and the loop stops at the double null: "A", "*.a"
        // gives "A|*.a", and the next line adds the closing "||" that the file dialog expects.
        for (const char* c = list; *c || c[1]; ++c) filter += *c ? *c : '|';
        filter += "||";
        // The string was allocated by the filter function and must go back to its own release
        // function; the copy in filter outlives it.
        sysFileFilterFree(list);
    }
    CRepDeleteFileDialog dialog(initial, filter);
    return dialog.DoModal() == IDOK ? dialog.GetPathName() : CString();
}

LRESULT deleteReportFile(tagHOSACMD* command, bool& mark) {
    CString folder;
    repGetModule().m_options.GetDocumentDirectory(&folder);
    // The dialog starts in the document folder with the patterns of the report files as its file
    // name, unless a path from the command replaces it below.
    CString initial = CRepUtil::JoinPath(std::string(folder), "*.zrd;*.zrt;*.zrc;*.ztc").c_str();
    const LPCSTR argument = HOSAGetArgText(command, 0);
    char path[MAX_PATH] = "";
    // Only an argument shorter than MAX_PATH is converted, which leaves room for the closing null.
    // A longer or empty one leaves path empty, and the command then behaves as if no file had been
    // named.
    if (argument && *argument && std::string(argument).size() < MAX_PATH) sysCvtToAbsPath(argument, path, MAX_PATH);
    // Bit 0 of the argument flags decides how a named file is used. When it is clear, the file
    // goes straight to deletion without the file dialog and the recorder step is skipped; when it
    // is set, the file is only the dialog's starting point.
    if (*path && !(command->nArgFlags & 1)) {
        mark = false;
        return deleteReport(path);
    }
    if (*path) initial = path;
    const CString chosen = chooseReportToDelete(initial);
    return chosen.IsEmpty() ? kCancelled : deleteReport(chosen);
}

// The chosen file of a report file dialog, folder and name joined.
std::string chosenFile(const CDlgRepFile& dialog) {
    return CRepUtil::JoinPath(std::string(dialog.m_selectedFolder), dialog.m_selectedName);
}

// A new report from the template the user picks; the dialog's answer.
LRESULT newReport() {
    CDlgRepFileNew dialog;
    INT_PTR answer = IDCANCEL;
    {
        // The inner block limits the switch to this module's resources to the time the dialog
        // runs, so it is over before the new document is created.
        CAfxResourceScope resources(repGetResourceHandle());
        answer = dialog.DoModal();
    }
    CZylReportOptions& options = repGetModule().m_options;
    if (answer == IDOK) {
        const std::string templateFile = chosenFile(dialog);
        options.SetTemplateFile(templateFile.c_str());
        // An empty selected name passes a null template instead of the joined path, which would
        // then hold only the folder.
        repNewDocument(dialog.m_createKind, dialog.m_selectedName.IsEmpty() ? nullptr : templateFile.c_str());
    }
    // This and the code page below run after a cancelled dialog too. The model is fetched only
    // now, because a new document may have become the current one.
    if (CZylReportModel* model = repGetCurrentModel(TRUE)) model->UpdateAllViews(OD_UPDATE_ALL);
    options.CodePage = GetACP();
    // The dialog's answer can serve as the command's result because IDOK is 1, like kDone, and
    // IDCANCEL is 2, like kCancelled.
    return answer;
}

// Opens the report that the command names, or the one the user picks: the
// host's answer of loading it, 2 when nothing was chosen.
LRESULT openReport(const tagHOSACMD* command) {
    // Any argument bypasses the dialog, so a command that names its file runs without asking the
    // user.
    if (HOSAGetArgCount(command) > 0) return repOpenFromCommandArgs(command);
    CDlgRepFileOpen dialog;
    INT_PTR answer = IDCANCEL;
    {
        CAfxResourceScope resources(repGetResourceHandle());
        answer = dialog.DoModal();
    }
    // A file chosen elsewhere was loaded by the dialog that chose it.
    if (answer == CDlgRepFileOpen::kOtherFileId) return dialog.m_otherFileLoaded ? kDone : kCancelled;
    // Confirming without a file name counts as cancelling, since the joined path would name only
    // the folder.
    if (answer != IDOK || dialog.m_selectedName.IsEmpty()) return kCancelled;
    return sysMultiLoad(chosenFile(dialog).c_str(), 0, 0, 0, 0);
}

// The new-page dialog adds the page; its answer counts for nothing.
LRESULT appendPage() {
    {
        CAfxResourceScope resources(repGetResourceHandle());
        CRepNewPageDlg dialog;
        dialog.DoModal();
    }
    // The document is looked up after the dialog has closed, so the status follows whichever
    // document is current then.
    if (CZylReportDoc* doc = repGetCurrentDoc(TRUE)) repUpdateSelectionStatus(doc);
    return kDone;
}

}  // namespace

BOOL repIsExecutingPrintCommand() { return repGetModule().m_printCommandRunning; }

BOOL repHasQueuedRecords() {
    CZylReportModel* model = repGetCurrentModel(TRUE);
    // Without a model there is no queue, so the answer is false and not an error.
    return model && model->GetRecordQueue().HasEntries();
}

LRESULT CALLBACK repCmdNewOrOpen(tagHOSACMD* command) {
    return handle(command, &idleState, [command](UINT id, bool& mark) {
        // The print check of idleState is repeated because handle does not ask the state before
        // carrying out. The refusal answers 2 and leaves no recorder step.
        if (repIsExecutingPrintCommand()) {
            mark = false;
            return kCancelled;
        }
        return id == kNewReportCommand ? newReport() : openReport(command);
    });
}

LRESULT CALLBACK repCmdDeleteReportFile(tagHOSACMD* command) {
    // Offered in every situation, even while a print command runs, since it works on a file and
    // needs no open report.
    return handle(command, [](UINT) { return kEnabled; },
                  [command](UINT, bool& mark) { return deleteReportFile(command, mark); });
}

LRESULT CALLBACK repCmdBar(tagHOSACMD* command) {
    return handle(command, &barState, [](UINT id, bool& mark) {
        // Without this test a bar could be switched during a print command, although barState
        // already reports it as disabled.
        if (repIsExecutingPrintCommand()) {
            mark = false;
            return kCancelled;
        }
        return toggleBar(id);
    });
}

LRESULT CALLBACK repCmdGotoPage(tagHOSACMD* command) {
    return handle(command, &gotoPageState, [](UINT id, bool& mark) {
        CZylReportDoc* doc = repGetCurrentDoc(TRUE);
        if (!doc) {
            mark = false;
            return kCancelled;
        }
        // The target is computed from the page current at this moment, not from the one seen by
        // the last state query.
        doc->GotoPage(targetPage(id, doc->GetModel().GetCurrentPage()), TRUE);
        return kDone;
    });
}

LRESULT CALLBACK repCmdAppendPage(tagHOSACMD* command) {
    return handle(command, &appendPageState, [](UINT, bool&) { return appendPage(); });
}

LRESULT CALLBACK repCmdDeletePage(tagHOSACMD* command) {
    return handle(command, &deletePageState, [](UINT, bool&) {
        // MB_DEFBUTTON2 puts the default on Cancel, so pressing Enter does not delete the page.
        const int answer = repMessageBox(kStrDeletePage, nullptr, MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2, IDOK);
        // Declining answers 0 here, the same as a failed deletion, whereas declining to delete a
        // report file answers 2.
        if (answer != IDOK) return kNotDone;
        return repGetCurrentModel(FALSE)->DeleteCurrentPage() == 0 ? kDone : kNotDone;
    });
}

LRESULT CALLBACK repCmdInsertFrameImage(tagHOSACMD* command) {
    return handle(command, &pageChangeState, [](UINT, bool&) { return repInsertImageIntoFrame(); });
}

// A record template the person chooses, put onto the page as a new record:
// 1, or 2 when the choice was cancelled.
LRESULT CALLBACK repCmdLoadRecordTemplate(tagHOSACMD* command) {
    return handle(command, &pageChangeState, [](UINT, bool&) -> LRESULT {
        CString name;
        try {
            repChooseComponentTemplate(&name, 1);
        } catch (CException* e) {
            // The silent error number is how the chooser reports a cancelled choice. Any other
            // error is thrown on to handle, which reports it and answers 0.
            if (repErrorNumber(e) != kReportErrorSilent) throw;
            // An MFC exception caught by pointer belongs to whoever stops it, so it is deleted
            // here; on the rethrow path it must stay alive for handle.
            e->Delete();
            return kCancelled;
        }
        // repLoadRecord answers 0 for success, which is the reverse of the command results, hence
        // the translation.
        return repLoadRecord(name) == 0 ? kDone : kNotDone;
    });
}

LRESULT CALLBACK repCmdSetText(tagHOSACMD* command) {
    return handle(command, &pageChangeState, [](UINT, bool&) { return repSetTextOfComponent(); });
}

LRESULT CALLBACK repCmdSetTableCell(tagHOSACMD* command) {
    return handle(command, &pageChangeState, [](UINT, bool&) { return repSetTableCellByDialog(); });
}

LRESULT CALLBACK repCmdInsertTableFromSheet(tagHOSACMD* command) {
    return handle(command, &pageChangeState, [](UINT, bool&) { return repInsertTableFromSheetByDialog(); });

}

LRESULT CALLBACK repCmdChooseTableSheet(tagHOSACMD* command) {
    // The state function takes no id, so a lambda drops the one that handle passes. Functions that
    // accept the id are handed over directly, as in repCmdMoveSelection.
    return handle(command, [](UINT) { return repChooseSheetState(); }, [](UINT, bool&) { return repChooseSheetOfSelection(); });
}

LRESULT CALLBACK repCmdInsertDiagram(tagHOSACMD* command) {
    return handle(command, &pageChangeState, [](UINT, bool&) { return repInsertDiagramIntoComponent(); });
}

LRESULT CALLBACK repCmdInsertGraph(tagHOSACMD* command) {
    return handle(command, &pageChangeState, [](UINT, bool&) { return repInsertGraphIntoComponent(); });
}

LRESULT CALLBACK repCmdUndoRedo(tagHOSACMD* command) {
    // Both ids share this handler, and the id passed through picks the direction in the state and
    // in the step.
    return handle(command, &historyState, [](UINT id, bool&) { return stepThroughHistory(id); });
}

LRESULT CALLBACK repCmdChooseDiagram(tagHOSACMD* command) {
    return handle(command, [](UINT) { return repChooseDiagramState(); },
                  [](UINT, bool&) { return repChooseDiagramOfSelection(); });
}

LRESULT CALLBACK repCmdChooseGraph(tagHOSACMD* command) {
    return handle(command, [](UINT) { return repChooseGraphState(); },
                  [](UINT, bool&) { return repChooseGraphOfSelection(); });
}

LRESULT CALLBACK repCmdMoveSelection(tagHOSACMD* command) {
    // The lambda takes the mark only to match the frame and leaves it set, so the move is recorded
    // whatever it answers.
    return handle(command, &repMoveSelectionState, [](UINT id, bool&) { return repMoveSelection(id); });
}

LRESULT CALLBACK repCmdRefreshAutoText(tagHOSACMD* command) {
    return handle(command, [](UINT) { return repRefreshAutoTextState(); },
                  [](UINT, bool&) { return repRefreshAutoTextTime(); });
}

LRESULT CALLBACK repCmdSelectTool(tagHOSACMD* command) {
    return handle(command, &repSelectToolState, [](UINT id, bool&) { return repSelectTool(id); });
}

LRESULT CALLBACK repCmdTool(tagHOSACMD* command) {
    return handle(command, &repToolState, [](UINT id, bool&) { return repSwitchTool(id); });
}

LRESULT CALLBACK repCmdRotate(tagHOSACMD* command) {
    // The result is passed on unchanged, so a rotation refused at the page border reaches the
    // recorder step as 0.
    return handle(command, &repRotateState, [](UINT id, bool&) { return repRotateSelection(id); });
}

LRESULT CALLBACK repCmdAlign(tagHOSACMD* command) {
    return handle(command, &repAlignState, [](UINT id, bool&) { return repAlignSelection(id); });
}

LRESULT CALLBACK repCmdOrder(tagHOSACMD* command) {
    return handle(command, &repOrderState, [](UINT id, bool&) { return repOrderSelection(id); });
}

LRESULT CALLBACK repCmdGroup(tagHOSACMD* command) {
    return handle(command, &repGroupState, [](UINT id, bool&) { return repGroupSelection(id); });
}

LRESULT CALLBACK repCmdFitFrame(tagHOSACMD* command) {
    return handle(command, [](UINT) { return repFitFrameState(); }, [](UINT, bool&) { return repFitSelectedFrame(); });
}

LRESULT CALLBACK repCmdClearContents(tagHOSACMD* command) {
    return handle(command, [](UINT) { return repClearContentsState(); },
                  [](UINT, bool&) { return repClearSelectedContents(); });
}

LRESULT CALLBACK repCmdComponentProperties(tagHOSACMD* command) {
    // State and command are separate functions that each look at the situation anew; nothing found
    // by the query is kept for the command.
    return handle(command, [](UINT) { return repComponentPropertiesState(); },
                  [](UINT, bool&) { return repShowComponentProperties(); });
}

LRESULT CALLBACK repOnSaveTextDefaults(tagHOSACMD* command) {
    return handle(command, [](UINT) { return repSaveTextDefaultsState(); }, [](UINT, bool&) { return repSaveTextDefaults(); });
}

LRESULT CALLBACK repCmdExportRtf(tagHOSACMD* command) {
    return handle(command, [](UINT) { return repExportRtfState(); }, [](UINT, bool&) { return repExportRtfByDialog(); });
}

LRESULT CALLBACK repCmdInsertTool(tagHOSACMD* command) {
    return handle(command, &repInsertToolState, [](UINT id, bool&) { return repSwitchInsertTool(id); });
}

LRESULT CALLBACK repCmdRecordTemplate(tagHOSACMD* command) {
    return handle(command, &repRecordTemplateState, [](UINT id, bool&) { return repRunRecordTemplateCommand(id); });
}

LRESULT CALLBACK repCmdPageTemplate(tagHOSACMD* command) {
    // The command function is handed over without a lambda, so it must accept both the id and the
    // mark that handle passes. The lambdas of the neighbouring handlers ignore the mark instead,
    // which leaves their steps recorded.
    return handle(command, &repPageTemplateState, &repRunPageTemplateCommand);
}

LRESULT CALLBACK repCmdLayout(tagHOSACMD* command) {
    // An exception from the layout functions needs no handling here: handle answers 2 for the
    // query and 0 for the command.
    return handle(command, &repLayoutState, [](UINT id, bool&) { return repLayoutSelection(id); });
}
