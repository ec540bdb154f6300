// The path list of an archive's volume directory in the profile.
#include "document.h"
#include "util.h"
#include "zylutil/profile.h"

void CArcUtil::SavePathList(const std::string& paths, CArcDoc* doc) {
    if (!doc) doc = GetActiveDoc();
    if (!doc) return;
    // Section (string 3729 with the archive id) and key (string 4022) must be built exactly as in
    // LoadPathList, or stored lists are no longer found.
    const std::string section = arcUtil().Format(3729, doc->ArchiveId().c_str());
    appWriteProfilePaths(section.c_str(), arcUtil().GetString(4022).c_str(), paths.c_str(), 1);
}

std::string CArcUtil::LoadPathList(const std::string& defaultValue, const std::string& archiveId) {
    std::string id = archiveId;
    // An id given by the caller wins; the active archive only fills in for an empty one, and
    // without either the profile is not read.
    if (id.empty() && GetActiveDoc()) id = GetActiveDoc()->ArchiveId();
    if (id.empty()) return defaultValue;
    const std::string section = arcUtil().Format(3729, id.c_str());
    char value[MAX_PATH + 1] = {};
    if (!appGetProfilePaths(section.c_str(), arcUtil().GetString(4022).c_str(), defaultValue.c_str(), value,
                            sizeof value, 3))
        return defaultValue;
    return value;
}
