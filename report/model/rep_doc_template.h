#pragma once
// The document template of the report module: report document, report
// frame and report view, and never more than one report open.
#include <zylmain/zylmdi.h>

class CRepDocTemplate : public CZylDocTemplate {
    DECLARE_DYNAMIC(CRepDocTemplate)
public:
    CRepDocTemplate(UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                    const CRuntimeClass* viewClass);
    ~CRepDocTemplate() override;
    // Closes the open report first (none when the user keeps it), sets the
    // kind of the report window from the extension (".zrt": page template),
    // and opens the report always visible; null when nothing was opened.
    CDocument* OpenDocumentFile(LPCSTR pathName, BOOL makeVisible = TRUE) override;
    // Report files and their containers are the template's own, whatever
    // the case of their extension; containers are then refused with
    // their message when opened.
    Confidence MatchDocType(LPCSTR pathName, CDocument*& match) override;
};

// The module's template: resource 128, the report document, the report
// window's frame and the report view.
CRepDocTemplate* repMakeDocTemplate();

// The window of the report that the module serves, or null.
HWND repGetReportWindow();
// Closes the report window asking whether to keep changes: 1 when it was
// closed (or there was none), 2 when it stays. The module's temporary
// folder is removed either way.
DWORD repCloseReportWindow(HWND window);
