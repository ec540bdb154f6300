/*
 * Answers whether the RTF export command is available and runs it. A run goes from the options
 * dialog through the question about saving an untitled report to the function in g_export, or to
 * repExportRtf while that pointer is null. The caller gets only the dialog's result, so IDOK says
 * nothing about the export itself.
 */
#include "export_rtf_command.h"

#include "exports_rtf.h"
#include "rep_doc_template.h"
#include "report_accessors.h"
#include "report_doc.h"
#include "report_module.h"
#include "report_shell.h"
#include "rtf_export_options_dlg.h"

#include <afx/doctemplate.h>
#include <afx/module_state.h>
#include <hosa/commands.h>
#include <zylmain/documents.h>

namespace {

constexpr UINT kStrSaveBeforeExport = 2714;

REPRTFEXPORT g_export = nullptr;

REPRTFEXPORT exporter() { return g_export ? g_export : repExportRtf; }

// Makes the window that was active when it was made active again when it
// goes, however the command ends.
class ActiveWindowKeeper {
public:
    ActiveWindowKeeper() : m_window(docGetActive(nullptr)) {}
    ~ActiveWindowKeeper() {
        if (m_window) docSetActive(m_window, 0);
    }
    ActiveWindowKeeper(const ActiveWindowKeeper&) = delete;
    ActiveWindowKeeper& operator=(const ActiveWindowKeeper&) = delete;

private:
    HWND m_window;
};

// False when the user cancelled at the question whether to save a report
// that was never saved.
bool savedIfWanted() {
    CZylReportDoc* document = repGetCurrentDoc(TRUE);
    if (!document || !document->IsUntitled()) return true;
    const int answer = repMessageBox(kStrSaveBeforeExport, nullptr, MB_YESNOCANCEL | MB_ICONQUESTION, IDYES);
    if (answer == IDCANCEL) return false;
    if (answer == IDYES) document->SaveToPath(nullptr, TRUE);
    return true;
}

}  // namespace

LRESULT repExportRtfState() {
    if (repIsExecutingPrintCommand()) return HOSASTATE_DISABLED;
    const CDocTemplate* docTemplate = repGetModule().m_docTemplate;
    return docTemplate && docTemplate->GetFirstDocPosition() ? HOSASTATE_ENABLED : HOSASTATE_DISABLED;
}

LRESULT repExportRtfByDialog() {
    // Declared before the dialog, so it is destroyed after it and reactivates the window on each
    // of the returns below.
    ActiveWindowKeeper active;
    CRtfExportOptionsDlg dialog;
    INT_PTR result = IDCANCEL;
    {
        // The resource scope covers only the dialog and ends before the save question and the
        // export run.
        CAfxResourceScope resources(repGetResourceHandle());
        result = dialog.DoModal();
    }
    if (result != IDOK) return IDCANCEL;
    if (!savedIfWanted()) return IDOK;
    exporter()(dialog.m_path, dialog.m_reducedPictures, dialog.m_useJpeg, dialog.m_resample, dialog.m_resolution,
               dialog.m_jpegQuality);
    return IDOK;
}

// A returned null means the built-in export was in use; passing the result back restores the
// earlier choice.
REPRTFEXPORT repSetRtfExport(REPRTFEXPORT exporter) {
    const REPRTFEXPORT previous = g_export;
    g_export = exporter;
    return previous;
}
