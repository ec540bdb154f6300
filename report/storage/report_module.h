#pragma once
// The report module object: what the storage layer needs of it so far (the
// read-only request of the next open, the options, the module's strings,
// the printer device context). The module shell completes it.
#include "report_options.h"

#include <afx/doctemplate.h>
#include <afx/gdi.h>
#include <windows.h>

#include <memory>

class CZylReportDoc;
class CRepDocTemplate;

class CZylReportModule {
public:
    // A string of the module's language resources, the caller's own copy;
    // a fallback text for a missing id.
    CString LoadString(UINT id) const;
    // The instance whose resources serve the module (the program's own
    // until the module is attached).
    HINSTANCE GetResourceHandle() const;
    void SetModuleHandle(HINSTANCE instance) { m_instance = instance; }
    // The report document that the module serves, or null.
    CZylReportDoc* GetCurrentDoc() const { return m_currentDoc; }
    void SetCurrentDoc(CZylReportDoc* document) { m_currentDoc = document; }
    // The printer device context the module keeps: with `create` made from
    // the application's printer when none is kept yet. Without one, null
    // when `allowNone` is set, else error 1001.
    CDC* GetPrinterDC(BOOL create, BOOL allowNone);
    // Lets the kept printer device context go: the device context is
    // detached from its object and deleted, then the object; nothing when
    // none is kept.
    void FreePrinterDC();

    // -1 undecided, 0 no, 1 open read-only; the next open of a report
    // database consumes it.
    int m_readOnlyRequest = -1;
    CZylReportOptions m_options;

private:
    HINSTANCE m_instance = nullptr;
    CZylReportDoc* m_currentDoc = nullptr;
    std::unique_ptr<CDC> m_printerDC;

    // ---- report documents: the template, new reports, deleting reports ----
public:
    // The template of report windows; set when the module starts.
    CRepDocTemplate* m_docTemplate = nullptr;
    // The kind of the report window made next: a report document or a
    // page template.
    static constexpr DWORD kOpeningReport = 1003;
    static constexpr DWORD kOpeningTemplate = 1004;
    DWORD m_openingKind = kOpeningReport;
    // A new untitled report through the template; TRUE.
    BOOL NewDocument();
    // Deletes the report file and its companion folder "<name>_<ext>_files"
    // beside it (a container: the file alone), nothing else; with
    // `confirm` asks first. 0, 1024 when the user declined, or the error of
    // the file deletion (1027, 1049, 1050), which the user is shown.
    int DeleteReport(LPCSTR path, BOOL confirm);

    // ---- the module in the host: start and end, help, options ----
    virtual BOOL Init();
    virtual BOOL Exit();
    virtual LRESULT WinHelp(DWORD_PTR data, UINT command);
    void LoadOptions();
    void SaveOptions();
    CString m_helpPath;
    // Set while a print command runs; the command handlers then refuse.
    BOOL m_printCommandRunning = FALSE;
};

CZylReportModule& repGetModule();
CString repLoadString(UINT id);
CDC* repGetPrinterDC(BOOL create, BOOL allowNone);
extern "C" {
// Lets the printer device context that the module keeps go (for other
// modules, once they have printed); the next repGetPrinterDC makes one anew.
void repReleasePrinterDC(void);
}
// A message box that shows nothing and answers `defaultAnswer` while the
// host's warnings are switched off. Without a text the string `id` is shown.
int repMessageBox(WORD id, LPCSTR text, WORD style, WORD defaultAnswer);
