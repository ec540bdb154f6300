// Saving a report: in place, under another name, and the question whether
// to keep the changes. A report is saved into the file it is moved to; the
// file it was opened from keeps the state it was opened in.
#include "rep_util.h"
#include "report_doc.h"
#include "exports_containers.h"
#include "open_command.h"
#include "report_errors.h"
#include "report_module.h"
#include "report_strings.h"

#include <afx/winapp.h>
#include <zylbase/documents.h>
#include <zylutil/messages.h>
#include <zylutil/system.h>

#include <strings.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

namespace {

constexpr const char* kWorkingMarker = "~$";
constexpr UINT kSaveQuestionHelp = 0xF103;

// The same name, or two names of one file (through a link or another
// spelling of its folder).
bool samePath(const std::string& a, const std::string& b) {
    std::error_code error;
    return strcasecmp(a.c_str(), b.c_str()) == 0 || std::filesystem::equivalent(a, b, error);
}

std::string extensionOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    const size_t dot = path.rfind('.');
    return dot == std::string::npos || (slash != std::string::npos && dot < slash) ? std::string() : path.substr(dot);
}

// The path with the working-file marker taken out of its file name.
std::string withoutMarker(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    std::string result = path;
    if (result.compare(start, 2, kWorkingMarker) == 0) result.erase(start, 2);
    return result;
}

bool fileExists(const std::string& path) { return sysExistsFile(path.c_str(), 1) != 0; }

void warn(UINT stringId, const std::string& value) {
    char text[800];
    std::snprintf(text, sizeof text, repLoadString(stringId), value.c_str());
    repMessageBox(0, text, MB_OK | MB_ICONEXCLAMATION, IDOK);
}

}  // namespace

std::string CZylReportDoc::GetReportFolder(BOOL templateReport) {
    CString folder;
    CZylReportOptions& options = repGetModule().m_options;
    if (templateReport) options.GetUserTemplateDirectory(&folder);
    else options.GetDocumentDirectory(&folder);
    if (folder.IsEmpty()) repThrowError(1001, 5170062);
    return static_cast<const char*>(folder);
}

namespace {

// The user's choice of a name to save under, starting from `name`; false
// when cancelled.
bool askName(CZylReportDoc* document, CString& name, BOOL templateReport) {
    return repDoFileDialog(document, name, templateReport ? kStrSaveTemplateTitle : kStrSaveReportTitle, REP_FD_SAVE) == 1;
}

}  // namespace

BOOL CZylReportDoc::SaveModified() {
    if (m_discardChanges || m_model.IsLocked()) {
        // Nothing of the page is kept, but the groups waiting in the queue
        // give it back as it was.
        m_model.GetRecordQueue().SaveAll(TRUE, FALSE);
        return TRUE;
    }
    if (!IsModified()) return TRUE;
    if (!utlWarningsEnabled()) return DoFileSave();
    CString prompt;
    prompt.Format("Save changes to %s?", GetTitle().GetString());
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL | MB_ICONEXCLAMATION, kSaveQuestionHelp)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        if (!DoFileSave()) return FALSE;
        m_discardChanges = FALSE;
        return TRUE;
    default:
        m_discardChanges = TRUE;
        return TRUE;
    }
}

BOOL CZylReportDoc::DoFileSave() {
    const std::string path = static_cast<const char*>(GetPathName());
    if (m_untitled || repIsReadOnlyFile(path)) return DoSave(nullptr);
    return DoSave(path.c_str());
}

BOOL CZylReportDoc::DoSave(LPCSTR pathName, BOOL) {
    CRepWaitCursor wait;
    try {
        const CString name = pathName && *pathName ? CString(pathName)
                                                   : ProposeFileName(this, m_model.IsTemplateReport(), FALSE);
        // Another name given is the answer already; the report's own name
        // may still need one (a read-only report is saved under another).
        const bool named = pathName && *pathName && !samePath(pathName, static_cast<const char*>(GetPathName()));
        return SaveToFile(name, !named);
    } catch (CException* e) {
        repReportException(e);
        return FALSE;
    }
}

BOOL CZylReportDoc::SaveToPath(LPCSTR path, BOOL ask) {
    const CString name = path && *path ? CString(path) : ProposeFileName(this, m_model.IsTemplateReport(), FALSE);
    return SaveToFile(name, ask);
}

BOOL CZylReportDoc::SaveToFile(LPCSTR name, BOOL ask) {
    const std::string target = name && *name ? std::string(name)
                                             : std::string(ProposeFileName(this, m_model.IsTemplateReport(), FALSE));
    int status = kSaveFailed;
    if (m_untitled) {
        SaveReportAs(TRUE, ask, target.c_str(), &status);
        if (status == kSaved) m_untitled = FALSE;
        return status == kSaved;
    }
    if (!ValidateFileName(target.c_str())) return FALSE;
    // The document names the file that was written: another name is a
    // save under that name.
    if (samePath(target, static_cast<const char*>(GetPathName()))) return SaveReport(ask, TRUE) == kSaved;
    SaveReportAs(FALSE, ask, target.c_str(), &status);
    return status == kSaved;
}

int CZylReportDoc::SaveReport(BOOL ask, BOOL refresh) {
    const std::string path = static_cast<const char*>(GetPathName());
    if (m_untitled || path.find(kWorkingMarker) != std::string::npos || repIsReadOnly() || m_model.IsLocked())
        return SaveAs(ask);
    StampSaved();
    m_model.SaveReport();
    SetModifiedFlag(FALSE);
    UpdateAllViews(nullptr);
    if (refresh) refreshBackup();
    return kSaved;
}

// The backup and the lists of pictures follow a save, so that throwing
// changes away never goes back behind it.
void CZylReportDoc::refreshBackup() {
    const std::string path = static_cast<const char*>(GetPathName());
    CZylReportDatabase& database = m_model.GetDatabase();
    DeleteBackup(path.c_str());
    database.Close();
    BackupReport(path.c_str());
    database.Open(path.c_str(), 0);
    readImageLists();
}

int CZylReportDoc::SaveAs(BOOL ask) {
    int status = kSaveFailed;
    if (!m_untitled) {
        SaveReportAs(FALSE, ask, nullptr, &status);
        return status;
    }
    SaveReportAs(TRUE, ask, ProposeFileName(this, m_model.IsTemplateReport(), FALSE), &status);
    if (status == kSaved) m_untitled = FALSE;
    return status;
}

void CZylReportDoc::SaveReportAs(BOOL isNew, BOOL ask, LPCSTR proposed, int* status) {
    const BOOL templateReport = m_model.IsTemplateReport();
    const std::string oldPath = static_cast<const char*>(GetPathName());
    std::string name;
    bool copyStarted = false;
    try {
        GetReportFolder(templateReport);  // error 1001 without a folder for the kind
        // A report from a container is offered under the container's name
        // as a report file.
        std::string containerName;
        if (!m_containerPath.empty())
            containerName = m_containerPath.substr(0, m_containerPath.size() - 4) + (templateReport ? ".zrt" : ".zrd");
        std::string start = proposed && *proposed ? std::string(proposed)
                                                  : (containerName.empty() ? oldPath : containerName);
        if (start.find(kWorkingMarker) != std::string::npos) {
            start = withoutMarker(start);
            isNew = TRUE;
        }
        if (ask) {
            for (CString chosen = start.c_str();; chosen = start.c_str()) {
                if (!askName(this, chosen, templateReport)) {
                    if (status) *status = kSaveCancelled;
                    return;
                }
                if (ValidateFileName(chosen)) {
                    name = static_cast<const char*>(chosen);
                    break;
                }
            }
        } else {
            name = start.empty() ? std::string(ProposeFileName(this, templateReport, FALSE)) : start;
            if (!ValidateFileName(name.c_str())) {
                if (status) *status = kSaveCancelled;
                return;
            }
        }
        if (repIsContainerPath(name)) {
            // Packed; the document then works on its report file for the container.
            if (!repNameFitsContainer(oldPath)) {
                warn(kStrNameTooLongForContainer, static_cast<LPCSTR>(GetTitle()));
                return;
            }
            if (!RepackContainer(oldPath.c_str(), name.c_str())) {
                warn(kStrNotPacked, name);
                return;
            }
            SetModifiedFlag(FALSE);
            if (status) *status = kSaved;
            return;
        }
        if (samePath(name, oldPath)) {
            CZylReportDatabase& database = m_model.GetDatabase();
            if (database.IsReadOnly()) {
                // Opened read-only by choice: the file itself is writable.
                database.Close();
                repGetModule().m_readOnlyRequest = 0;
                database.Open(oldPath.c_str(), 0);
            }
            StampSaved();
            m_model.SaveReport();
            SetModifiedFlag(FALSE);
            refreshBackup();
        } else {
            moveReportTo(oldPath, name, isNew, copyStarted);
        }
        const std::string container = m_containerPath;
        SetContainer(std::string(), std::string());
        if (!isNew) menuAddToRecentFileList(container.empty() ? oldPath.c_str() : container.c_str(), 0);
        if (ask) menuAddToRecentFileList(GetPathName(), 0);
        if (status) *status = kSaved;
    } catch (CException* e) {
        repReportException(e);
        returnToOldFile(oldPath, copyStarted ? name : std::string());
    }
}

void CZylReportDoc::moveReportTo(const std::string& oldPath, const std::string& newName, BOOL isNew, bool& copyStarted) {
    const std::string folder = CRepUtil::GetFolderPart(newName.c_str());
    if (folder.empty()) repThrowError(1001, 5170068);
    // The file written is the one the read-only and existing-file checks
    // ran on: the chosen name, its extension's case included.
    const std::string written = CRepUtil::JoinPath(folder, repFileName(newName).c_str());
    CZylReportDatabase& database = m_model.GetDatabase();
    // What the current page holds that is not in the file yet goes into the
    // copy, never into the file the report was opened from.
    database.Close();
    std::string staleFolder;
    CZylReportDatabase::MakeFilesFolderPath(staleFolder, written);
    copyStarted = true;
    CRepUtil::DeleteFolderTree(staleFolder, false, true);
    database.CopyReportTo(oldPath.c_str(), folder.c_str(), repFileStem(newName).c_str(), extensionOf(newName).c_str(), 1);
    RestoreBackup(oldPath.c_str(), TRUE);
    DeleteBackup(oldPath.c_str());
    database.Open(written.c_str(), 1);
    database.ReadFilesFolder();
    // Named first, so that the stamp of the save carries the new title into the file.
    SetPathName(written.c_str(), FALSE);
    StampSaved();
    m_model.SaveReport();
    SetModifiedFlag(FALSE);
    BackupReport(written.c_str());
    readImageLists();
    if (isNew) repGetModule().DeleteReport(oldPath.c_str(), FALSE);
}

// After a failed save under another name: the partly written report goes,
// and the document works on its old file again.
void CZylReportDoc::returnToOldFile(const std::string& oldPath, const std::string& newPath) {
    CZylReportDatabase& database = m_model.GetDatabase();
    try {
        database.Close();
        if (!newPath.empty() && !samePath(newPath, oldPath)) repGetModule().DeleteReport(newPath.c_str(), FALSE);
    } catch (CException* e) {
        repReportException(e);
    }
    try {
        if (!m_backupComplete && !m_untitled && !repIsReadOnlyFile(oldPath)) BackupReport(oldPath.c_str());
        database.Open(oldPath.c_str(), 0);
        SetPathName(oldPath.c_str(), !m_untitled);
    } catch (CException* e) {
        repReportException(e);
    }
}

int CZylReportDoc::RepackContainer(LPCSTR reportFile, LPCSTR container) {
    if (!repSaveAsContainer(reportFile, container, 0)) return 0;
    menuAddToRecentFileList(container, 0);
    SetTitle(repFileStem(container).c_str());
    StampSaved();
    return 1;
}

CString CZylReportDoc::ProposeFileName(CZylReportDoc* document, BOOL templateReport, BOOL container) {
    const std::string folder = GetReportFolder(templateReport);
    const char* extension = container ? (templateReport ? ".ztc" : ".zrc") : (templateReport ? ".zrt" : ".zrd");
    const std::string title = document ? static_cast<const char*>(document->GetTitle()) : "xxx";
    std::string path = CRepUtil::JoinPath(folder, (title + extension).c_str());
    if (container || !fileExists(path)) return path.c_str();
    const std::string base = repLoadString(templateReport ? kStrTemplateBaseName : kStrReportBaseName).str();
    for (int n = 1;; ++n) {
        path = CRepUtil::JoinPath(folder, (base + std::to_string(n) + extension).c_str());
        if (!fileExists(path)) return path.c_str();
    }
}

BOOL CZylReportDoc::ValidateFileName(LPCSTR name) {
    const std::string target = name ? name : "";
    if (fileExists(target) && repIsReadOnlyFile(target)) {
        warn(kStrTargetReadOnly, target);
        return FALSE;
    }
    if (!samePath(target, static_cast<const char*>(GetPathName())) && !fileExists(target) &&
        m_model.GetDatabase().FilesFolderExists(target.c_str())) {
        warn(kStrTargetFolderExists, target);
        return FALSE;
    }
    const bool templateReport = m_model.IsTemplateReport();
    const bool fits = templateReport ? repHasExtension(target, ".zrt") || repHasExtension(target, ".ztc")
                                     : repHasExtension(target, ".zrd") || repHasExtension(target, ".zrc");
    if (!fits) {
        warn(kStrWrongExtension, target);
        return FALSE;
    }
    return TRUE;
}
