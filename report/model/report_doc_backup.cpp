// The backup that makes throwing changes away possible (the report database
// and its page files are edited in place), and the close that uses it.
#include "rep_util.h"
#include "report_doc.h"
#include "report_errors.h"
#include "report_module.h"
#include "report_strings.h"

#include <zylbase/documents.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr const char* kBackupFolder = "Temp";
constexpr const char* kGlobalsFile = "globals.bin";
constexpr const char* kSwapSuffix = ".restore";
constexpr const char* kOldSuffix = ".replaced";
// The parts of the companion folder that the backup holds as folders.
constexpr const char* kBackedUpFolders[] = {"CompTpts", "Pages"};

bool isEntry(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool isRealFolder(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Copies a plain file over the target; false when it could not.
bool copyPlainFile(const std::string& source, const std::string& target) {
    std::error_code error;
    if (!fs::is_regular_file(fs::symlink_status(source, error))) return false;
    fs::remove(target, error);
    return fs::copy_file(source, target, error) && !error;
}

// A folder copied whole; a missing source gives an empty folder.
bool copyFolder(const std::string& source, const std::string& target) {
    CRepUtil::DeleteFolderTree(target, false, true);
    if (!isRealFolder(source)) return ::mkdir(target.c_str(), 0777) == 0;
    return CRepUtil::CopyFolderTree(source, target, false) == 0;
}

// Removes a file or folder tree; true when nothing of it is left.
bool removeEntry(const std::string& path) {
    if (isRealFolder(path)) return CRepUtil::DeleteFolderTree(path, false, true) == 0;
    std::error_code error;
    fs::remove(path, error);
    return !isEntry(path);
}

std::string companionOf(const std::string& reportPath) {
    std::string folder;
    CZylReportDatabase::MakeFilesFolderPath(folder, reportPath);
    return folder;
}

void warnIncomplete(const std::string& report) {
    char text[600];
    std::snprintf(text, sizeof text, repLoadString(kStrBackupIncomplete), report.c_str());
    repMessageBox(0, text, MB_OK | MB_ICONEXCLAMATION, IDOK);
}

// One part of the report put back from the backup: first copied beside its
// place, inside the companion folder, then swapped in.
struct RestoredPart {
    std::string backup;     // the copy in "Temp" (missing: the part did not exist)
    std::string place;      // where it belongs
    std::string companion;  // where the copies wait
    bool folder;
    std::string side(const char* suffix) const { return CRepUtil::JoinPath(companion, (repFileName(place) + suffix).c_str()); }
    bool prepare() const {
        removeEntry(side(kSwapSuffix));
        if (folder) return isRealFolder(backup) && copyFolder(backup, side(kSwapSuffix));
        return !isEntry(backup) || copyPlainFile(backup, side(kSwapSuffix));
    }
    void swapIn() const {
        const std::string waiting = side(kSwapSuffix);
        if (!folder) {
            // A file is replaced in one step; one that the backup did not
            // have goes.
            if (isEntry(waiting)) std::rename(waiting.c_str(), place.c_str());
            else removeEntry(place);
            return;
        }
        const std::string old = side(kOldSuffix);
        removeEntry(old);
        if (isEntry(place)) std::rename(place.c_str(), old.c_str());
        std::rename(waiting.c_str(), place.c_str());
        removeEntry(old);
    }
};

}  // namespace

int CZylReportDoc::BackupReport(LPCSTR file) {
    const std::string path = file && *file ? file : std::string(GetPathName());
    m_backupComplete = FALSE;
    if (path.empty()) return 0;
    const std::string companion = companionOf(path);
    const std::string backup = CRepUtil::JoinPath(companion, kBackupFolder);
    CRepUtil::DeleteFolderTree(backup, false, true);
    bool complete = CRepUtil::CreateFolderPath(backup) != 0 &&
                    copyPlainFile(path, CRepUtil::JoinPath(backup, repFileName(path).c_str()));
    const std::string globals = CRepUtil::JoinPath(companion, kGlobalsFile);
    if (complete && isEntry(globals)) complete = copyPlainFile(globals, CRepUtil::JoinPath(backup, kGlobalsFile));
    for (const char* part : kBackedUpFolders)
        if (complete) complete = copyFolder(CRepUtil::JoinPath(companion, part), CRepUtil::JoinPath(backup, part));
    if (!complete) {
        // Half a backup would put half a report back: none is kept, and the
        // changes can then not be thrown away.
        CRepUtil::DeleteFolderTree(backup, false, true);
        warnIncomplete(path);
        return 0;
    }
    m_backupComplete = TRUE;
    return 1;
}

int CZylReportDoc::DeleteBackup(LPCSTR file) {
    const std::string path = file && *file ? file : std::string(GetPathName());
    if (path.empty()) return 0;
    const std::string backup = CRepUtil::JoinPath(companionOf(path), kBackupFolder);
    if (!isRealFolder(backup)) return 0;
    CRepUtil::DeleteFolderTree(backup, false, true);
    return 1;
}

int CZylReportDoc::RestoreBackup(LPCSTR file, BOOL closing) {
    const std::string path = file && *file ? file : std::string(GetPathName());
    if (path.empty() || !m_backupComplete) return 0;
    const std::string companion = companionOf(path);
    const std::string backup = CRepUtil::JoinPath(companion, kBackupFolder);
    if (!isRealFolder(companion) || !isRealFolder(backup)) return 0;

    std::vector<RestoredPart> parts = {
        {CRepUtil::JoinPath(backup, repFileName(path).c_str()), path, companion, false},
        {CRepUtil::JoinPath(backup, kGlobalsFile), CRepUtil::JoinPath(companion, kGlobalsFile), companion, false},
    };
    for (const char* folder : kBackedUpFolders)
        parts.push_back({CRepUtil::JoinPath(backup, folder), CRepUtil::JoinPath(companion, folder), companion, true});
    // Nothing is replaced before every part has its copy beside it; without
    // the report file's own copy there is nothing to go back to.
    const bool prepared = isEntry(parts.front().backup) &&
                          std::all_of(parts.begin(), parts.end(), [](const RestoredPart& part) { return part.prepare(); });
    if (!prepared) {
        for (const RestoredPart& part : parts) removeEntry(part.side(kSwapSuffix));
        warnIncomplete(path);
        return 0;
    }

    // Pictures and thumbnails added since the lists were taken go; with
    // lists that could not be read, nothing is deleted.
    if (m_listsRead) {
        const std::pair<const char*, const std::vector<std::string>*> kept[] = {{"Images", &m_imagePaths},
                                                                                {"Thumbnails", &m_thumbnailPaths}};
        for (const auto& [folder, listed] : kept) {
            const std::string dir = CRepUtil::JoinPath(companion, folder);
            std::error_code error;
            if (!isRealFolder(dir)) continue;
            for (const fs::directory_entry& entry : fs::directory_iterator(dir, error)) {
                const std::string name = entry.path().filename().string();
                const bool known = std::any_of(listed->begin(), listed->end(),
                                               [&](const std::string& stored) { return repFileName(stored) == name; });
                if (!known) removeEntry(entry.path().string());
            }
        }
    }

    CZylReportDatabase& database = m_model.GetDatabase();
    const bool reopen = !closing && database.IsOpen();
    if (reopen) database.Close();
    for (const RestoredPart& part : parts) part.swapIn();
    // A log left from the session would bring its changes back.
    repDeleteEngineFiles(path);
    if (reopen) database.Open(path.c_str(), 0);
    return 1;
}

void CZylReportDoc::OnCloseDocument() {
    const std::string path = static_cast<const char*>(GetPathName());
    const BOOL untitled = m_untitled;
    // What was marked deleted goes for good when a writable report closes,
    // unless its changes are thrown away; the images that only the global
    // data show are registered first, so that they stay. A failed purge is
    // shown; the report closes all the same.
    try {
        CZylReportDatabase& database = m_model.GetDatabase();
        if (database.IsOpen() && !database.IsReadOnly() && !m_model.IsLocked() && !m_discardChanges) {
            database.WriteGlobalsImages(CZylReportModel::CollectImageIds(m_model.GetBackgroundComponent()));
            database.PurgeDeleted();
        }
    } catch (CException* e) {
        repReportException(e);
    }
    try {
        m_model.CloseDatabase();
    } catch (CException* e) {
        repReportException(e);
    }
    if (untitled) {
        CDocument::OnCloseDocument();
        if (!path.empty()) repGetModule().DeleteReport(path.c_str(), FALSE);
        return;
    }
    const std::string container = m_containerPath;
    if (!path.empty()) {
        menuAddToRecentFileList(container.empty() ? path.c_str() : container.c_str(), 0);
        if (m_discardChanges) RestoreBackup(path.c_str(), TRUE);
        DeleteBackup(path.c_str());
    }
    if (!container.empty()) closeContainer(path, container);
    CRepUtil::RemoveTempFolder();
    CDocument::OnCloseDocument();
}

// The report goes back into its container unless its changes are thrown
// away; the unpacked copy is removed then. One that could not be packed
// back stays where it is, and the user is told where.
void CZylReportDoc::closeContainer(const std::string& path, const std::string& container) {
    bool packed = false;
    if (!m_discardChanges) {
        try {
            packed = RepackContainer(path.c_str(), container.c_str()) == 1;
        } catch (CException* e) {
            repReportException(e);
        }
        if (!packed) {
            CString text;
            text.Format(repLoadString(kStrNotPackedBack), container.c_str(), path.c_str());
            repMessageBox(0, text, MB_OK | MB_ICONSTOP, IDOK);
            CRepUtil::LeaveTempFolder();
            return;
        }
    }
    try {
        repGetModule().DeleteReport(path.c_str(), FALSE);
    } catch (CException* e) {
        repReportException(e);
    }
}
