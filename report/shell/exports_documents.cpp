/*
 * Creates, opens, saves, closes and deletes report files through plain C functions that turn the
 * outcome into a return value. Making a new report is the long path: the open report is closed, a
 * file is created on disk, the module makes a new document, and fillNewDocument ties the two
 * together and saves. A CException on that way ends in one handler that clears up the window and
 * the file.
 */
#include "exports_documents.h"

#include "rep_doc_template.h"
#include "rep_util.h"
#include "report_accessors.h"
#include "report_doc.h"
#include "report_errors.h"
#include "report_module.h"
#include "report_strings.h"

#include <afx/winapp.h>
#include <zylutil/system.h>

#include <ctime>
#include <string>

namespace {

constexpr int kNotMade = 1001;

// Sets the new document up on its working file and saves it once.
void fillNewDocument(CZylReportDoc& document, BOOL templateReport, const std::string& id, const std::string& path) {
    CZylReportModel& model = document.GetModel();
    document.SetUntitled(TRUE);
    document.SetPathName(path.c_str(), FALSE);
    model.SetReportType(templateReport ? "Template" : "Document");
    model.SetReportID(id.c_str());
    model.GetDatabase().Open(path.c_str(), 1);
    model.OpenReport(TRUE);
    tzset();
    document.InitDocumentInfo();
    if (templateReport && repIsEmptyTemplateName(model.GetPageTemplateName())) {
        CString name;
        // The number is fixed at 1: if the loaded text were "Page", the name would be "Page1".
        name.Format("%s%d", static_cast<LPCSTR>(repLoadString(kStrTemplatePageName)), 1);
        model.SetPageTemplateName(name);
    }
    document.SetModifiedFlag(TRUE);
    model.SaveReport();
    document.SetModifiedFlag(FALSE);
}

}  // namespace

extern "C" {

int repNewDocument(int kind, LPCSTR templateFile) {
    // Only the answer 1 counts as closed; with any other, the function leaves before anything new
    // is created.
    if (HWND open = repGetReportWindow())
        if (repCloseReportWindow(open) != 1) return kNotMade;
    const BOOL templateReport = kind != 0;
    CZylReportModule& module = repGetModule();
    std::string path;
    try {
        CRepWaitCursor wait;
        module.m_readOnlyRequest = -1;
        const std::string id = CRepUtil::MakeReportID();
        module.m_openingKind = templateReport ? CZylReportModule::kOpeningTemplate : CZylReportModule::kOpeningReport;
        CZylReportDatabase creator(1);
        const std::string folder = CZylReportDoc::GetReportFolder(templateReport);
        if (templateReport) creator.CreateTemplateFile(id, templateFile, folder);
        else creator.CreateDocumentFile(id, templateFile, folder);
        // Taken only after creation succeeded, so the path is still empty in the handler when the
        // creator threw.
        path = creator.GetPath();
        module.NewDocument();
        CZylReportDoc* document = repGetCurrentDoc(TRUE);
        if (!document) repThrowError(1001, 5170031);
        fillNewDocument(*document, templateReport, id, path);
        return 0;
    } catch (CException* e) {
        repReportException(e, MAKEINTRESOURCE(templateReport ? kStrNewTemplateFailed : kStrNewReportFailed));
        // The half-made report goes with its window; its working file with it.
        if (HWND window = repGetReportWindow()) {
            // Clearing the flag first leaves no unsaved changes to ask about when the window
            // closes.
            repGetCurrentDoc(FALSE)->SetModifiedFlag(FALSE);
            repCloseReportWindow(window);
        }
        // The window is closed before its file is deleted; FALSE skips the confirmation question.
        if (!path.empty() && sysExistsFile(path.c_str(), 1)) module.DeleteReport(path.c_str(), FALSE);
        return kNotMade;
    }
}

BOOL repOpenDocument(LPCSTR path) {
    CWinApp* app = AfxGetApp();
    return app && path && app->OpenDocumentFile(path) != nullptr;
}

BOOL repSaveDocument(LPCSTR path) {
    CZylReportDoc* document = repGetCurrentDoc(TRUE);
    if (!document) return FALSE;
    return document->SaveToPath(path ? path : static_cast<const char*>(document->GetPathName()), FALSE);
}

BOOL repCloseDocument() {
    HWND window = repGetReportWindow();
    return window && repCloseReportWindow(window) == 1;
}

// DeleteReport answers nonzero when the user declines as well as when the file cannot be deleted,
// so FALSE covers both.
BOOL repDeleteDocument(LPCSTR path) { return path && repGetModule().DeleteReport(path, TRUE) == 0; }

}  // extern "C"
