// The module object's start and end: host events, options, help file,
// the libraries the module keeps loaded, the document template and the
// file types; help from the module's help file and new reports.
#include "report_shell.h"

#include "report_doc.h"
#include "report_module.h"
#include "rep_doc_template.h"
#include "report_view.h"

#include <afx/docmanager.h>
#include <afx/mdi.h>
#include <afx/module_state.h>
#include <afx/winapp.h>
#include <zylutil/system.h>

#include <functional>
#include <string>

namespace {

constexpr UINT kStrNoRichEdit = 108;

HMODULE g_imageManager = nullptr;

// One step of loading the options: an error is forgotten and the next step runs.
void quietly(const std::function<void()>& step) {
    try {
        step();
    } catch (CException* e) {
        e->Delete();
    }
}

std::string helpPathBesideProgram() {
    char program[MAX_PATH] = "";
    GetModuleFileName(nullptr, program, MAX_PATH);
    std::string path = program;
    const size_t separator = path.find_last_of("/\\");
    path.resize(separator == std::string::npos ? 0 : separator + 1);
    return path + "report.hlp";
}


// The template goes from the application's list; a template that the
// application no longer has went with its document manager.
void removeDocTemplate(CDocTemplate* docTemplate) {
    CWinApp* app = AfxGetApp();
    if (app && app->m_pDocManager && app->m_pDocManager->RemoveDocTemplate(docTemplate)) delete docTemplate;
}

}  // namespace

BOOL CZylReportModule::Init() {
    if (!repJoinHostHooks()) return FALSE;
    LoadOptions();
    m_helpPath = helpPathBesideProgram().c_str();
    if (!appLoadLibrary("RICHED32.DLL", APPLIB_SILENT, 0, 0)) {
        repMessageBox(kStrNoRichEdit, nullptr, MB_OK | MB_ICONEXCLAMATION, IDOK);
        return FALSE;
    }
    g_imageManager = appLoadLibrary("zylgal.dll", APPLIB_SILENT, 0, 0);
    repRegisterFileTypes();
    return TRUE;
}

BOOL CZylReportModule::Exit() {
    if (g_imageManager) FreeLibrary(g_imageManager);
    g_imageManager = nullptr;
    if (HMODULE richEdit = GetModuleHandle("RICHED32.DLL")) FreeLibrary(richEdit);
    SaveOptions();
    repUnregisterFileTypes();
    if (m_docTemplate) removeDocTemplate(m_docTemplate);
    m_docTemplate = nullptr;
    repLeaveHostHooks();
    return TRUE;
}

BOOL repAddDocTemplate() {
    CZylReportModule& module = repGetModule();
    CWinApp* app = AfxGetApp();
    if (module.m_docTemplate || !app) return module.m_docTemplate != nullptr;
    CAfxResourceScope resources(repGetResourceHandle());
    module.m_docTemplate = repMakeDocTemplate();
    app->AddDocTemplate(module.m_docTemplate);
    // The menus and short-cut keys come from the host's registration.
    if (module.m_docTemplate->m_hMenuShared) DestroyMenu(module.m_docTemplate->m_hMenuShared);
    module.m_docTemplate->m_hMenuShared = nullptr;
    module.m_docTemplate->m_hAccelTable = nullptr;
    return TRUE;
}

LRESULT CZylReportModule::WinHelp(DWORD_PTR data, UINT command) {
    constexpr UINT kContents = 3, kFinder = 11;
    CWinApp* app = AfxGetApp();
    if (!app) return 0;
    const LPCSTR ownHelp = app->m_pszHelpFilePath;
    app->m_pszHelpFilePath = m_helpPath;
    app->WinHelp(data, command == kContents ? kFinder : command);
    app->m_pszHelpFilePath = ownHelp;
    return 1;
}

void CZylReportModule::LoadOptions() {
    CString folder;
    quietly([&] { m_options.GetDocumentDirectory(&folder); });
    quietly([&] { m_options.GetUserTemplateDirectory(&folder); });
    quietly([&] { m_options.GetWorkgroupTemplateDirectory(&folder); });
    quietly([&] { m_options.GetTemplateFile(&folder); });
    quietly([&] { m_options.LoadProfile(); });
}

void CZylReportModule::SaveOptions() { m_options.SaveProfile(); }
