// The volume or image directory of an archive or of the user, as other
// modules and the module itself ask for it.
#include <cstring>

#include "settings.h"
#include "util.h"
#include "zylutil/profile.h"

namespace arc_volume_directory {

// The literal 0x31 used further down is kArchive, kRequery and kReread together.
constexpr unsigned long kArchive = 0x01, kUser = 0x02, kPathList = 0x04, kRequery = 0x10, kReread = 0x20,
                        kUnlessFree = 0x40;

void copy(char* buffer, const std::string& text) {
    std::strncpy(buffer, text.c_str(), MAX_PATH - 1);
    // strncpy adds no terminator to a text that fills the buffer. The caller's buffer must hold
    // MAX_PATH bytes, as shorter texts are padded with zeros.
    buffer[MAX_PATH - 1] = '\0';
}

int fromArchiveSettings(char* buffer, unsigned long flags, CArcVolDirContext* context) {
    if (!context || !context->dbSettings) return -1;
    // A failed requery returns before the buffer is written.
    if ((flags & kRequery) && !context->dbSettings->Requery()) return -1;
    if (flags & kReread) context->dbSettings->RereadImageDirectory();
    copy(buffer, context->dbSettings->GetImageDirectory());
    return 0;
}

}  // namespace arc_volume_directory

// Path mode needs both the archive's column, read afresh here, and the value 1 in the profile.
// Missing settings count as path mode on.
bool arcCheckVolumePathMode(CArcDbSettings* settings) {
    if (!settings) return true;
    settings->RereadColumn3692();
    return settings->GetColumn3692() &&
           appGetProfileInt(arcUtil().GetString(4000).c_str(), arcUtil().GetString(4057).c_str(), 0, 3) == 1;
}

// The sources are tested in the order archive, user, path list, and the first flag set wins: 0x03
// reads the archive. Without a source flag it returns 0 and leaves the buffer alone.
int GetVolumeDirectory(char* buffer, unsigned long flags, unsigned long context) {
    using namespace arc_volume_directory;
    if (!buffer) return 0;
    auto* ctx = reinterpret_cast<CArcVolDirContext*>(context);
    if (flags & kUnlessFree) {
        if (!ctx || !ctx->dbSettings) return 0;
        // Without path mode the archive decides: 0x42 (user) becomes 0x71, which takes the archive
        // branch after a requery and reread.
        if (!arcCheckVolumePathMode(ctx->dbSettings)) flags = (flags & ~(kUser | kPathList)) | 0x31;
    }
    if (flags & kArchive) return fromArchiveSettings(buffer, flags, ctx);
    if (flags & kUser) {
        if (!ctx || !ctx->userSettings) return -1;
        if (flags & kReread) {
            char path[MAX_PATH + 1] = {};
            if (appGetProfilePaths(arcUtil().GetString(4000).c_str(), arcUtil().GetString(4046).c_str(), "", path,
                                   sizeof path, 3))
                ctx->userSettings->imageDirectory = path;
        }
        copy(buffer, ctx->userSettings->imageDirectory);
        return 0;
    }
    if (flags & kPathList) {
        if (!ctx || !ctx->dbSettings) return -1;
        const std::string list = CArcUtil::LoadPathList("", ctx->archiveId ? ctx->archiveId : "");
        copy(buffer, list);
        // An empty path list falls back to the archive's own directory.
        if (list.empty()) return fromArchiveSettings(buffer, (flags & ~(kUser | kPathList)) | 0x31, ctx);
        return 0;
    }
    return 0;
}

std::string arcGetVolumeDirectoryText(unsigned long flags, CArcVolDirContext* context, int* result) {
    // Zeroed, so that a call which writes nothing yields an empty string; result tells a failure
    // apart.
    char buffer[MAX_PATH] = {};
    const int answer = GetVolumeDirectory(buffer, flags, reinterpret_cast<unsigned long>(context));
    if (result) *result = answer;
    return buffer;
}
