// The rows of table Images: pictures copied into the companion folder,
// linked files, and records and record files of image databases.
#include "image_storage.h"
#include "rep_util.h"
#include "report_database.h"
#include "report_errors.h"

#include <kpx/types.h>
#include <zylbase/image_files.h>
#include <zylbase/image_properties.h>
#include <zylbase/status.h>

#include <cstdio>
#include <filesystem>

namespace {

constexpr WORD kNoImageBuffer = 0xFFFF;
constexpr int kImageCopyFailed = 1029;
constexpr int kImageBufferNotSaved = 1014;

// The extension of the file name of a path, with its dot; empty without one.
std::string imageExtensionOf(const std::string& path) {
    const std::string name = repFileName(path);
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
}

bool isPlainImageFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// Copies a file onto a new name; an existing file of that name is kept.
bool copyImageExclusively(const std::string& source, const std::string& target) {
    std::error_code error;
    return std::filesystem::copy_file(source, target, std::filesystem::copy_options::none, error) && !error;
}

void clearImageReadOnly(const std::string& path) {
    std::error_code error;
    std::filesystem::permissions(path, std::filesystem::perms::owner_write, std::filesystem::perm_options::add, error);
}

// Saves a buffer as a TIFF file without changing what the buffer
// remembers of its own file, and with the host's file menu off meanwhile.
bool saveBufferCopy(WORD buffer, const std::string& path) {
    char ownFile[MAX_PATH] = "";
    imgGetFileName(buffer, ownFile, int(sizeof ownFile));
    const BOOL changed = imgGetChanged(buffer);
    const BOOL invalidPath = imgHasInvalidPath(buffer);
    const BOOL menu = menuEnableFileMenu(FALSE);
    const BOOL saved = imgSave(buffer, path.c_str(), TIF_COMPRESSION_NONE);
    menuEnableFileMenu(menu);
    imgSetFileName(buffer, ownFile);
    imgSetChanged(buffer, changed);
    imgSetInvalidPath(buffer, invalidPath);
    return saved != FALSE;
}

}  // namespace

std::string CZylReportDatabase::ownImageFileName(LPCSTR kind, LONG imageId, const std::string& extension) {
    std::string reportId;
    GetReportID(reportId);
    char stem[64];
    std::snprintf(stem, sizeof stem, "R-%s-%s%010lu", reportId.c_str(), kind,
                  static_cast<unsigned long>(ULONG(imageId)));
    return stem + extension;
}

void CZylReportDatabase::findImageRow(LONG imageId, LONG notFoundLocation, LONG failLocation) {
    if (!m_images) repThrowError(1001, failLocation);
    char criteria[64];
    std::snprintf(criteria, sizeof criteria, "[ImageID] = %lu", static_cast<unsigned long>(ULONG(imageId)));
    int found = 0;
    const int code = dbFindFirst(m_images, criteria, &found) & 0xFFFF;
    if (code == 3021 || (code == 0 && !found)) repThrowError(kRepImageRowMissing, notFoundLocation);
    if (code != 0) repThrowDatabaseError(failLocation);
}

int CZylReportDatabase::AddImage(LPCSTR sourceFile, WORD buffer, LONG frame, LONG* imageId, UINT linkOnly) {
    const bool hasSource = sourceFile && *sourceFile;
    if (!hasSource && buffer == kNoImageBuffer) repThrowError(1001, 5000541);
    if (!imageId) repThrowError(1001, 5000542);
    if (linkOnly) {
        if (!hasSource) repThrowError(1001, 5000543);
        addImageRow(imageId, sourceFile, frame, true, nullptr);
        if (*imageId == kRepNoId) repThrowError(1001, 5000544);
        return *imageId;
    }
    std::string source = hasSource ? sourceFile : "";
    if (buffer != kNoImageBuffer) {
        // The file the buffer came from stands for it only while the
        // buffer still shows that file's pixels.
        char loaded[MAX_PATH] = "";
        imgGetFileName(buffer, loaded, int(sizeof loaded));
        if (imgGetChanged(buffer))
            source.clear();
        else if (*loaded && isPlainImageFile(loaded))
            source = loaded;
    }
    std::string copyPath;
    addImageRow(imageId, source.empty() ? ".tif" : source.c_str(), frame, false, &copyPath);
    if (*imageId == kRepNoId) repThrowError(1001, 5000544);
    if (copyPath.empty()) repThrowError(1001, 5000545);
    if (!source.empty()) {
        if (!copyImageExclusively(source, copyPath)) {
            dropImageRow(*imageId);
            repThrowError(kImageCopyFailed, 5000546, "The file %s could not be copied to %s.", source.c_str(),
                          copyPath.c_str());
        }
    } else if (!saveBufferCopy(buffer, copyPath)) {
        dropImageRow(*imageId);
        repThrowError(kImageBufferNotSaved, 5000561, "The image could not be saved as %s.", copyPath.c_str());
    }
    clearImageReadOnly(copyPath);
    return *imageId;
}

// A row whose copy could not be made goes again: no row may name a file
// that is not the copy (a file already there under the copy's name stays
// the user's).
void CZylReportDatabase::dropImageRow(LONG imageId) {
    try {
        findImageRow(imageId, 5000547, 5000547);
        if (dbDeleteRec(m_images) != 0) repThrowDatabaseError(5000547);
    } catch (CException* e) {
        e->Delete();
    }
}

// A copy takes its extension from `path` (the source file, or ".tif" for a
// buffer); a linked file row keeps the path itself.
void CZylReportDatabase::addImageRow(LONG* imageId, LPCSTR path, LONG frame, bool linked, std::string* copyPath) {
    if (!imageId) repThrowError(1001, 5000581);
    if (!path || !*path) repThrowError(1001, 5000582);
    if (!linked && m_filesFolder.empty()) repThrowError(1001, 5000582);
    if (!m_images || dbAddNewRec(m_images) != 0) repThrowDatabaseError(5000583);
    try {
        if (dbSetField(m_images, "LinkType", linked ? kRepLinkFile : kRepLinkCopy) != 0) repThrowDatabaseError(5000584);
        if (dbSetField(m_images, "DatabaseLinkID", int(kRepNoId)) != 0) repThrowDatabaseError(5000585);
        int id = int(kRepNoId);
        if (dbGetField(m_images, "ImageID", &id) != 0) repThrowDatabaseError(5000586);
        if (id == int(kRepNoId)) repThrowError(1001, 5000587);
        std::string file, full;
        if (linked) {
            file = repFileName(path);
            full = path;
        } else {
            file = ownImageFileName("img", id, imageExtensionOf(path).empty() ? ".tif" : imageExtensionOf(path));
            full = CRepUtil::JoinPath(CRepUtil::JoinPath(m_filesFolder, "Images"), file.c_str());
        }
        if (dbSetField(m_images, "ImageFile", file.c_str()) != 0) repThrowDatabaseError(5000588);
        if (dbSetField(m_images, "ImagePath", full.c_str()) != 0) repThrowDatabaseError(5000589);
        if (dbSetField(m_images, "ImageFrame", int(frame)) != 0 || dbSetField(m_images, "Deleted", 0) != 0)
            repThrowDatabaseError(5000590);
        if (dbUpdateRec(m_images) != 0) repThrowDatabaseError(5000591);
        *imageId = id;
        if (copyPath) *copyPath = linked ? std::string() : full;
    } catch (CException*) {
        dbCancelUpdate(m_images);
        throw;
    }
}

// The rows of image database records; `path` (type 3 only) is the record
// file's path as the image database gave it.
static LONG addArchiveRow(HDBRECORDSET images, LONG databaseLinkId, LPCSTR path, LONG frame, const LONG (&at)[8]) {
    if (!images || dbAddNewRec(images) != 0) repThrowDatabaseError(at[0]);
    try {
        if (dbSetField(images, "LinkType", path ? kRepLinkRecordFile : kRepLinkRecord) != 0)
            repThrowDatabaseError(at[1]);
        if (dbSetField(images, "DatabaseLinkID", int(databaseLinkId)) != 0) repThrowDatabaseError(at[2]);
        if (path && dbSetField(images, "ImagePath", path) != 0) repThrowDatabaseError(at[3]);
        if (dbSetField(images, "ImageFrame", int(frame)) != 0 || dbSetField(images, "Deleted", 0) != 0)
            repThrowDatabaseError(at[4]);
        int id = int(kRepNoId);
        if (dbGetField(images, "ImageID", &id) != 0) repThrowDatabaseError(at[5]);
        if (id == int(kRepNoId)) repThrowError(1001, at[6]);
        if (dbUpdateRec(images) != 0) repThrowDatabaseError(at[7]);
        return id;
    } catch (CException*) {
        dbCancelUpdate(images);
        throw;
    }
}

int CZylReportDatabase::AddArchiveImageRow(LONG* imageId, LONG databaseLinkId, LONG frame) {
    if (!imageId) repThrowError(1001, 5001501);
    static const LONG at[8] = {5001502, 5000583, 5001504, 5001504, 5001508, 5001505, 5001506, 5001507};
    *imageId = addArchiveRow(m_images, databaseLinkId, nullptr, frame, at);
    return *imageId;
}

int CZylReportDatabase::AddArchiveFileRow(LONG* imageId, LONG databaseLinkId, LPCSTR path, LONG frame) {
    if (!imageId) repThrowError(1001, 5001961);
    if (!path || !*path) repThrowError(1001, 5001966);
    static const LONG at[8] = {5001962, 5001963, 5001965, 5001966, 5001510, 5001967, 5001968, 5001969};
    *imageId = addArchiveRow(m_images, databaseLinkId, path, frame, at);
    return *imageId;
}

LONG CZylReportDatabase::GetImageFrame(LONG imageId) {
    if (imageId == kRepNoId) repThrowError(1073, 5001221);
    findImageRow(imageId, 5001222, 5001223);
    int frame = 0;
    if (dbIsNullValue(m_images, "ImageFrame")) return 0;
    const int code = dbGetField(m_images, "ImageFrame", &frame) & 0xFFFF;
    // Rows of files written before frames existed show the first one.
    if (code == 3265) return 0;
    if (code != 0) repThrowDatabaseError(5001224);
    return frame;
}
