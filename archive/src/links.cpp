// The exports that read, write and follow database links in images.
#include "archive/links.h"

#include <cstring>
#include <filesystem>
#include <string>

#include "commands.h"
#include "document.h"
#include "link_block.h"
#include "record_files.h"
#include "util.h"
#include "zylbase/image_properties.h"
#include "zylutil/profile.h"

namespace arc_links {

constexpr const char* kBlockName = "DATABASE_LINK";

// True for an archive this user has used on this machine: one that is
// open now or one of the archive paths of the profile.
bool inArchivePathList(const std::string& path) {
    std::error_code ec;
    char list[4096] = {};
    appGetProfileString(arcUtil().GetString(4000).c_str(), arcUtil().GetString(4025).c_str(), "", list, sizeof list, 3);
    std::string paths(list);
    size_t at = 0;
    while (at <= paths.size()) {
        const size_t end = paths.find(';', at);
        const std::string one = paths.substr(at, end == std::string::npos ? std::string::npos : end - at);
        // The same text names the same file; only other texts are asked of
        // the file system.
        if (!one.empty() && (one == path || std::filesystem::equivalent(one, path, ec))) return true;
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return false;
}

bool isKnownArchive(const std::string& path) {
    std::error_code ec;
    if (CArcDoc* active = CArcUtil::GetActiveDoc())
        if (std::filesystem::equivalent(active->Paths().GetDatabaseFile(false), path, ec)) return true;
    return inArchivePathList(path);
}

}  // namespace arc_links

// Remembers an archive as known to this user.
void arcRememberArchivePath(const std::string& path) {
    if (arc_links::inArchivePathList(path)) return;
    const std::string section = arcUtil().GetString(4000), key = arcUtil().GetString(4025);
    char list[4096] = {};
    appGetProfileString(section.c_str(), key.c_str(), "", list, sizeof list, 3);
    std::string paths(list);
    if (paths.size() + path.size() + 1 >= sizeof list) paths.clear();
    paths = paths.empty() ? path : paths + ";" + path;
    appWriteProfileString(section.c_str(), key.c_str(), paths.c_str(), 1);
}

int dbGetImageDatabaseLink(UINT imageBuffer, tagDBLINK* out, UINT outSize) {
    if (!out || outSize < sizeof(tagDBLINK)) return 0;
    const WORD buffer = static_cast<WORD>(imageBuffer);
    const int size = imgGetInfoSize(buffer, arc_links::kBlockName);
    if (size != static_cast<int>(kLinkBlock256) && size != static_cast<int>(kLinkBlock257)) return 0;
    std::string block(static_cast<size_t>(size), '\0');
    if (imgGetInfo(buffer, arc_links::kBlockName, block.data(), size) != size) return 0;
    return arcDecodeLinkBlock(block, out) ? 1 : 0;
}

int dbSetImageDatabaseLink(UINT imageBuffer, const tagDBLINK* link) {
    if (!link || link->version != 257) return 0;
    const std::string block = arcEncodeLinkBlock(*link);
    return imgSetInfo(static_cast<WORD>(imageBuffer), arc_links::kBlockName, block.data(), static_cast<int>(block.size()));
}

// Writes the link of the document's current record into an image after
// removing an existing one; nothing for a record id below 0.
int arcWriteDatabaseLink(WORD imageBuffer, CArcDoc* doc, int recordId, DWORD auxValue, const char* auxPath) {
    if (!doc || recordId < 0) return 0;
    imgDeleteInfo(imageBuffer, arc_links::kBlockName);
    tagDBLINK link{};
    link.size = sizeof link;
    link.version = 257;
    std::strncpy(link.databasePath, doc->Paths().GetDatabaseFile(false).c_str(), sizeof link.databasePath - 1);
    std::strncpy(link.archiveId, doc->ArchiveId().c_str(), sizeof link.archiveId - 1);
    link.recordId = static_cast<uint32_t>(recordId);
    link.auxValue = auxValue;
    if (auxPath) std::strncpy(link.auxPath, auxPath, sizeof link.auxPath - 1);
    return dbSetImageDatabaseLink(imageBuffer, &link);
}

int dbGotoRecord(const char* where) {
    CArcDoc* doc = CArcUtil::GetActiveDoc();
    if (!where || !*where || !doc || !doc->Images()) return 0;
    return doc->GotoRecord(where);
}

int dbGetCurrentRecordPosition(void) {
    CArcDoc* doc = CArcUtil::GetActiveDoc();
    return doc ? doc->CurrentPosition() : -1;
}

int dbGotoImageLinkedRecord(UINT imageBuffer) {
    tagDBLINK link{};
    if (!dbGetImageDatabaseLink(imageBuffer, &link, sizeof link) || !link.databasePath[0]) return 0;
    const std::string path = link.databasePath;
    // An image from elsewhere may name any file: an archive this user has
    // not used yet is opened only when the user agrees.
    if (!arc_links::isKnownArchive(path) &&
        arcMessageWithText(4150, path, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, IDNO) != IDYES)
        return 0;
    if (!arcOpenArchive(path)) return 0;
    CArcDoc* doc = CArcUtil::GetActiveDoc();
    if (!doc) return 0;
    return doc->GotoRecord("[" + doc->GetFieldName(1, true) + "] = " + std::to_string(link.recordId));
}

int dbGetImagePath(char* buffer, int* size, int recordId, int, int) {
    CArcDoc* doc = CArcUtil::GetActiveDoc();
    if (!doc || !buffer || !size) {
        if (buffer) buffer[0] = 0;
        return -1;
    }
    int found = 0;
    dbFindFirst(doc->Images(), ("[" + doc->GetFieldName(1, true) + "] = " + std::to_string(recordId)).c_str(), &found);
    std::string path;
    const int result = CArcImgFiles::GetImageFile(&path, doc, recordId, 1, true);
    if (result) {
        buffer[0] = 0;
        return result;
    }
    return arcCopyPathOut(buffer, size, path);
}
