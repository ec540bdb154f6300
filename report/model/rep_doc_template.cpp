/*
 * Builds the report module's document template and keeps one report open at a time. Opening a
 * report first finds the window of the current one through the accessors and closes it, and only
 * when that close succeeds does the base template create the new document, frame and view.
 */
#include "rep_doc_template.h"

#include "rep_util.h"
#include "report_accessors.h"
#include "report_doc.h"
#include "report_frame.h"
#include "report_module.h"
#include "report_view.h"

#include <afx/frame.h>
#include <afx/mdi.h>
#include <afx/module_state.h>
#include <afx/view.h>
#include <zylmain/documents.h>

IMPLEMENT_DYNAMIC(CRepDocTemplate, CZylDocTemplate)

namespace {

constexpr UINT kReportResource = 128;
constexpr LPCSTR kReportExtensions[] = {".zrd", ".zrt", ".zrc", ".ztc"};

}  // namespace

CRepDocTemplate::CRepDocTemplate(UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                                 const CRuntimeClass* viewClass)
    : CZylDocTemplate(resourceId, docClass, frameClass, viewClass) {}

CRepDocTemplate::~CRepDocTemplate() = default;

CRepDocTemplate* repMakeDocTemplate() {
    return new CRepDocTemplate(kReportResource, RUNTIME_CLASS(CZylReportDoc), RUNTIME_CLASS(CZylReportFrame),
                               RUNTIME_CLASS(CZylReportView));
}

HWND repGetReportWindow() {
    CZylReportDoc* document = repGetCurrentDoc(TRUE);
    POSITION position = document ? document->GetFirstViewPosition() : nullptr;
    CFrameWnd* frame = position ? document->GetNextView(position)->GetParentFrame() : nullptr;
    return frame ? frame->GetSafeHwnd() : nullptr;
}

// Without a window there is nothing to close, which counts as closed (1).
DWORD repCloseReportWindow(HWND window) {
    const DWORD closed = window ? docClose(window, TRUE, 0, 0) : 1;
    CRepUtil::RemoveTempFolder();
    return closed;
}

// The visibility argument is ignored: the base is always passed TRUE. A null path, as NewDocument
// passes, leaves the opening kind as it was.
CDocument* CRepDocTemplate::OpenDocumentFile(LPCSTR pathName, BOOL) {
    CZylReportModule& module = repGetModule();
    if (pathName) module.m_openingKind = repHasExtension(pathName, ".zrt") ? CZylReportModule::kOpeningTemplate : CZylReportModule::kOpeningReport;
    // This must come before the base call, because a new document makes itself the module's
    // current one on construction.
    if (HWND open = repGetReportWindow())
        if (repCloseReportWindow(open) != 1) return nullptr;
    CDocument* document = CZylDocTemplate::OpenDocumentFile(pathName, TRUE);
    if (document) document->SetModifiedFlag(FALSE);
    return document;
}

// Only yesAttemptForeign is raised, so a stronger answer, such as a document already open, passes
// through with its match.
CDocTemplate::Confidence CRepDocTemplate::MatchDocType(LPCSTR pathName, CDocument*& match) {
    const Confidence confidence = CZylDocTemplate::MatchDocType(pathName, match);
    if (confidence != yesAttemptForeign || !pathName) return confidence;
    for (LPCSTR extension : kReportExtensions)
        if (repHasExtension(pathName, extension)) return yesAttemptNative;
    return confidence;
}

BOOL CZylReportModule::NewDocument() {
    // Lives until the return, so the resources the template loads meanwhile come from this module.
    CAfxResourceScope resources(GetResourceHandle());
    if (m_docTemplate) m_docTemplate->OpenDocumentFile(nullptr, TRUE);
    return TRUE;
}
