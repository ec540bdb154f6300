// Deleted rows and their purge: what the user deleted in a report stays in
// its rows and files until a writable report closes; then the rows go and
// with them the files that their ids name. Stored paths are outside input
// (a report may come from anywhere): a file is deleted only when its name is
// the one the row's id gives and it lies directly in the matching
// sub-folder of the companion folder. Links are deleted themselves, never
// followed.
#include "image_storage.h"
#include "rep_util.h"
#include "report_database.h"
#include "report_errors.h"
#include "report_module.h"
#include "report_strings.h"

#include <zylutil/system.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>

namespace {

constexpr int kFileMissing = 1027;
constexpr int kFileReadOnly = 1049;
constexpr int kFileNotDeleted = 1050;
constexpr int kUserKeptFile = 1024;

// The text of a field; empty for a null value.
std::string readText(HDBRECORDSET recordset, LPCSTR field, LONG location) {
    if (dbIsNullValue(recordset, field)) return std::string();
    char text[260] = "";
    if (dbGetField(recordset, field, text, int(sizeof text)) != 0) repThrowDatabaseError(location);
    return text;
}

int readLong(HDBRECORDSET recordset, LPCSTR field, LONG location) {
    int value = 0;
    if (dbGetField(recordset, field, &value) != 0) repThrowDatabaseError(location);
    return value;
}

// The folder holding the file and the one above it are real folders, not
// links that would lead elsewhere.
bool liesInRealFolders(const std::string& path) {
    const std::string folder = CRepUtil::GetFolderPart(path.c_str());
    const std::string companion = CRepUtil::GetFolderPart(folder.c_str());
    struct stat st {};
    for (const std::string& part : {folder, companion})
        if (part.empty() || ::lstat(part.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    return true;
}

}  // namespace

int repDeleteFileChecked(LPCSTR path) {
    struct stat st {};
    if (!path || !*path || ::lstat(path, &st) != 0 || S_ISDIR(st.st_mode)) return kFileMissing;
    if (!S_ISLNK(st.st_mode) && (st.st_mode & 0222) == 0) return kFileReadOnly;
    return ::unlink(path) == 0 ? 0 : kFileNotDeleted;
}

int CZylReportDatabase::DeleteStoredFile(LPCSTR path) {
    if (!path || !liesInRealFolders(path)) return 0;
    for (;;) {
        const int result = repDeleteFileChecked(path);
        if (result == 0 || result == kFileMissing) return 0;
        if (result == kFileNotDeleted) repThrowError(1001, 5001161, "The file %s could not be deleted.", path);
        char text[600];
        std::snprintf(text, sizeof text, repLoadString(kStrFileProtected), path);
        switch (repMessageBox(0, text, MB_ABORTRETRYIGNORE | MB_ICONEXCLAMATION, IDIGNORE)) {
        case IDABORT:
            return kUserKeptFile;
        case IDIGNORE:
            ::chmod(path, 0644);
            break;
        default:
            break;
        }
    }
}

int CZylReportDatabase::PurgeDeleted() {
    if (!m_database || m_readOnly || !m_pages || !m_images || !m_compTemplates) return 0;
    PurgeDeletedPages();
    PurgeDeletedPageTemplates();
    PurgeDeletedImages();
    PurgeDeletedComponentTemplates();
    return 0;
}

// Removes every row that the criterion finds, each after the file that its
// id names; ends when none is left or the user keeps a file. `location`
// numbers the find, then the reading of the id, then the deletion.
static void purgeRowsWithFiles(CZylReportDatabase& database, HDBRECORDSET recordset, LPCSTR criterion, LPCSTR idField,
                               LONG location, const std::function<std::string(LONG)>& fileOf) {
    for (;;) {
        int found = 0;
        if (dbFindFirst(recordset, criterion, &found) != 0) repThrowDatabaseError(location);
        if (!found) return;
        const LONG id = readLong(recordset, idField, location + 1);
        if (id < 0) repThrowError(1001, location + 1);
        if (database.DeleteStoredFile(fileOf(id).c_str()) != 0) return;
        if (dbDeleteRec(recordset) != 0) repThrowDatabaseError(location + 2);
    }
}

int CZylReportDatabase::PurgeDeletedPages() {
    if (!m_pages) repThrowError(1001, 5001321);
    purgeRowsWithFiles(*this, m_pages, "[Deleted] > 0", "PageID", 5001322,
                       [this](LONG pageId) { return MakePageFilePath(pageId); });
    return 0;
}

int CZylReportDatabase::PurgeDeletedPageTemplates() {
    if (!m_pageTemplates) repThrowError(1001, 5001901);
    for (;;) {
        int found = 0;
        if (dbFindFirst(m_pageTemplates, "[Deleted] > 0", &found) != 0) repThrowDatabaseError(5001902);
        if (!found) return 0;
        if (dbDeleteRec(m_pageTemplates) != 0) repThrowDatabaseError(5001904);
    }
}

int CZylReportDatabase::PurgeDeletedImages() {
    if (!m_images) repThrowError(1001, 5001341);
    MarkUnusedImages();
    // Copies lose their file and thumbnail; for linked images only the
    // thumbnail is the report's own.
    struct Pass {
        LPCSTR criterion;
        bool ownsImage;
        LONG findLocation;
    };
    const Pass passes[] = {{"[Deleted] > 0 AND [LinkType] = 0", true, 5001342},
                           {"[Deleted] > 0 AND [LinkType] <> 0", false, 5001351}};
    for (const Pass& pass : passes) {
        for (;;) {
            int found = 0;
            if (dbFindFirst(m_images, pass.criterion, &found) != 0) repThrowDatabaseError(pass.findLocation);
            if (!found) break;
            const LONG imageId = readLong(m_images, "ImageID", pass.findLocation + 1);
            const std::string imagePath = pass.ownsImage ? readText(m_images, "ImagePath", 5001343) : std::string();
            const std::string thumbnailPath = readText(m_images, "ThumbnailPath", 5001344);
            const std::string imageFile = ownImagePath("Images", "img", imageId, imagePath);
            const std::string thumbnailFile = ownImagePath("Thumbnails", "thu", imageId, thumbnailPath);
            if (!imageFile.empty() && DeleteStoredFile(imageFile.c_str()) != 0) break;
            if (!thumbnailFile.empty() && DeleteStoredFile(thumbnailFile.c_str()) != 0) break;
            if (dbDeleteRec(m_images) != 0) repThrowDatabaseError(5001347);
        }
    }
    return 0;
}

int CZylReportDatabase::PurgeDeletedComponentTemplates() {
    if (!m_compTemplates) repThrowError(1001, 5001361);
    purgeRowsWithFiles(*this, m_compTemplates, "[Deleted] <> 0", "TemplateID", 5001362,
                       [this](LONG templateId) { return templateFilePath(templateId); });
    return 0;
}

int CZylReportDatabase::MarkUnusedImages() {
    if (!m_database) repThrowError(1001, 5001421);
    // Rows of vanished pages go, and those of component templates whose
    // row is gone; the global data's rows stay.
    char holders[320];
    std::snprintf(holders, sizeof holders,
                  "DELETE FROM [PageImage] WHERE ([PageID] >= 0 AND [PageID] NOT IN (SELECT [PageID] FROM [Pages])) "
                  "OR ([PageID] < 0 AND [PageID] <> %d AND (-1 - [PageID]) NOT IN (SELECT [TemplateID] FROM "
                  "[CompTemplates]));",
                  int(repGlobalsImageHolder()));
    const LPCSTR statements[] = {
        holders,
        "UPDATE [Images] SET [Deleted] = 0;",
        "UPDATE [Images] SET [Deleted] = 1 WHERE [ImageID] NOT IN (SELECT [ImageID] FROM [PageImage]);",
    };
    LONG location = 5001422;
    for (LPCSTR sql : statements) {
        if (dbExecSQL(m_database, sql) != 0) repThrowDatabaseError(location);
        ++location;
    }
    if (m_images && dbRequery(m_images) != 0) repThrowDatabaseError(5001425);
    if (m_pageImage && dbRequery(m_pageImage) != 0) repThrowDatabaseError(5001426);
    return 0;
}

// Paths as the rows store them, in the order found.
static void collectPaths(HDBRECORDSET recordset, LPCSTR criterion, LPCSTR field, std::vector<std::string>& paths,
                         LONG location) {
    paths.clear();
    int found = 0;
    if (dbFindFirst(recordset, criterion, &found) != 0) repThrowDatabaseError(location);
    while (found) {
        const std::string path = readText(recordset, field, location + 1);
        if (!path.empty()) paths.push_back(path);
        if (dbFindNext(recordset, criterion, &found) != 0) repThrowDatabaseError(location + 2);
    }
}

int CZylReportDatabase::CollectImagePaths(std::vector<std::string>& paths) {
    if (!m_images) repThrowError(1001, 5001981);
    collectPaths(m_images, "[Deleted] = 0 AND [LinkType] = 0", "ImagePath", paths, 5001982);
    return 1;
}

int CZylReportDatabase::CollectThumbnailPaths(std::vector<std::string>& paths) {
    if (!m_images) repThrowError(1001, 5001201);
    collectPaths(m_images, "[Deleted] = 0", "ThumbnailPath", paths, 5001202);
    // Thumbnails of a report that moved are found beside its current file.
    for (std::string& path : paths) {
        std::string relocated;
        if (!sysExistsFile(path.c_str(), 1) && RelocateFilePath(path, &relocated)) path = relocated;
    }
    return 1;
}
