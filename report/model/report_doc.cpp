#include "report_doc.h"

#include "exports_containers.h"
#include "rep_util.h"
#include "report_errors.h"
#include "report_module.h"
#include "report_strings.h"
#include "report_view.h"

#include <afx/winapp.h>
#include <zylbase/status.h>
#include <zylutil/profile.h>
#include <zylutil/system.h>

IMPLEMENT_DYNCREATE(CZylReportDoc, CDocument)

CZylReportDoc::CZylReportDoc() {
    m_model.SetDocument(this);
    repGetModule().SetCurrentDoc(this);
}

CZylReportDoc::~CZylReportDoc() {
    if (repGetModule().GetCurrentDoc() == this) repGetModule().SetCurrentDoc(nullptr);
}

CZylReportView* CZylReportDoc::GetReportView() const {
    POSITION position = GetFirstViewPosition();
    if (!position) return nullptr;
    CView* first = GetNextView(position);
    return DYNAMIC_DOWNCAST(CZylReportView, first);
}

CODTimeProperty* CZylReportDoc::GetTimeProperty(int id) {
    for (const auto& time : m_times)
        if (time->HasId(id)) return time.get();
    // A stamp that nobody set stays empty, also once stored and read again.
    m_times.push_back(std::make_unique<CODTimeProperty>(id));
    m_times.back()->Clear();
    return m_times.back().get();
}

void CZylReportDoc::Serialize(CArchive& ar) { m_model.Serialize(ar); }

void CZylReportDoc::SetPathName(LPCSTR pathName, BOOL addToMRU) {
    const std::string path = pathName ? pathName : "";
    // A report from a container keeps working on its unpacked file.
    if (repIsContainerPath(path) && !GetPathName().IsEmpty()) return;
    CString title = repFileStem(path).c_str();
    if (title.GetLength() > 2 && title.Left(2) == "~$") {
        // A working file never joins the recent files.
        const BOOL menuWasOn = menuEnableFileMenu(FALSE);
        CDocument::SetPathName(pathName, FALSE);
        menuEnableFileMenu(menuWasOn);
        title = title.Mid(2);
    } else {
        CDocument::SetPathName(pathName, addToMRU);
    }
    SetTitle(title);
}

void CZylReportDoc::SetModifiedFlag(BOOL modified) {
    CDocument::SetModifiedFlag(m_model.GetDatabase().IsReadOnly() ? FALSE : modified);
}

void CZylReportDoc::DeleteContents() { m_model.ResetPage(TRUE); }

BOOL CZylReportDoc::CanCloseFrame(CFrameWnd*) { return SaveModified(); }

// Only an undecided request is decided here: a choice made in the open
// dialog stays as it is. Shift held while opening inverts the default.
void CZylReportDoc::decideReadOnly() {
    int& request = repGetModule().m_readOnlyRequest;
    if (request != -1) return;
    request = appGetProfileInt("Report", "OpenReadOnly", 0, 0) == 1 ? 1 : 0;
    if (::GetKeyState(VK_SHIFT) & 0x8000) request = !request;
}

void CZylReportDoc::readImageLists() {
    CZylReportDatabase& database = m_model.GetDatabase();
    m_listsRead = FALSE;
    database.CollectImagePaths(m_imagePaths);
    database.CollectThumbnailPaths(m_thumbnailPaths);
    m_listsRead = TRUE;
}

// The report file of the container, unpacked into the module's temporary
// folder; the document works on it from now on.
std::string CZylReportDoc::unpackContainer(const std::string& container) {
    char unpacked[1024] = "";
    repUnpackContainer(container.c_str(), "", unpacked, sizeof unpacked);
    const std::string path = unpacked;
    SetContainer(container, path);
    if (path.empty() || path.back() == '/') repThrowError(1078, 5170103);
    SetPathName(path.c_str(), FALSE);
    return path;
}

// A failed open leaves nothing of an unpacked container behind.
void CZylReportDoc::forgetUnpackedReport() {
    if (m_containerPath.empty()) return;
    SetContainer(std::string(), std::string());
    m_strPathName.Empty();
    CRepUtil::RemoveTempFolder();
}

BOOL CZylReportDoc::OnOpenDocument(LPCSTR pathName) {
    const std::string requested = pathName ? pathName : "";
    std::string path = requested;
    CZylReportViewport* viewport = GetReportView() ? &GetReportView()->GetViewport() : nullptr;
    BOOL backedUp = FALSE;
    std::string madeFolder;  // a companion folder this open made, removed again when it fails
    try {
        if (path.empty()) repThrowError(1001, 5170101);
        if (!sysExistsFile(path.c_str(), 1)) return FALSE;
        if (repIsContainerPath(path)) path = unpackContainer(path);
        // A file that is no report gets no backup folder beside it.
        CRepUtil::CheckJetDatabaseFile(path.c_str());
        decideReadOnly();
        std::string companion;
        CZylReportDatabase::MakeFilesFolderPath(companion, path);
        if (!sysExistsFile(companion.c_str(), 0)) madeFolder = companion;
        // Only a report that will be written to needs a way back.
        const bool writable = repGetModule().m_readOnlyRequest != 1 && !repIsReadOnlyFile(path) &&
                              repIsFolderWritable(CRepUtil::GetFolderPart(path.c_str()));
        if (writable) backedUp = BackupReport(path.c_str());
        m_model.GetDatabase().Open(path.c_str(), 0);
        if (viewport) viewport->EnableDrawing(FALSE);
        m_model.OpenReport(FALSE);
        if (viewport) viewport->EnableDrawing(TRUE);
        readImageLists();
        SetTitle(repFileStem(path).c_str());
        return TRUE;
    } catch (CException* e) {
        char text[600];
        std::snprintf(text, sizeof text, repLoadString(kStrOpenFailed), requested.c_str());
        repMessageBox(0, text, MB_OK | MB_ICONSTOP, IDOK);
        repReportException(e);
        if (viewport) viewport->EnableDrawing(TRUE);
        repGetModule().m_readOnlyRequest = -1;
        try {
            m_model.GetDatabase().Close();
        } catch (CException* closing) {
            closing->Delete();
        }
        if (backedUp) DeleteBackup(path.c_str());
        if (!madeFolder.empty()) CRepUtil::DeleteFolderTree(madeFolder, false, false);
        forgetUnpackedReport();
        return FALSE;
    }
}
