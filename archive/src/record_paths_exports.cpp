// The image-file callback other modules install, and the documents folder
// of a record.
#include <cstring>

#include "archive/record_paths.h"
#include "document.h"
#include "record_files.h"
#include "util.h"

namespace arc_record_paths {
DBIMAGEFILECALLBACK g_imageFileCallback = nullptr;
}  // namespace arc_record_paths

DBIMAGEFILECALLBACK arcImageFileCallback() { return arc_record_paths::g_imageFileCallback; }

int dbSetCallBack(int kind, DBIMAGEFILECALLBACK callback) {
    if (kind != 1) return -1;
    arc_record_paths::g_imageFileCallback = callback;
    return 0;
}

int arcCopyPathOut(char* buffer, int* size, const std::string& path) {
    if (static_cast<int>(path.size()) >= *size) {
        *size = static_cast<int>(path.size());
        return 0;
    }
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return 0;
}

int dbGetDocumentPath(char* buffer, int* size, int recordId, int, int) {
    CArcDoc* doc = CArcUtil::GetActiveDoc();
    if (!doc || !buffer || !size) {
        if (buffer) buffer[0] = 0;
        return -1;
    }
    // The documents root of a record is the place of its volume.
    std::string root;
    if (CArcImgFiles::HandleGetSafeVolLocation(&root, doc, recordId) != 0 || root.empty()) {
        buffer[0] = 0;
        return -1;
    }
    const std::string folder = CArcImgFiles::GetRecordFolder(doc->ArchiveId(), doc, recordId, true);
    return arcCopyPathOut(buffer, size, CArcUtil::JoinPath(root, folder.c_str()));
}
