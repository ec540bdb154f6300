// The paths of a multiple selection of the file dialog.
#include <cstring>

#include "util.h"
#include "zylbase/image_events.h"

bool CArcUtil::ExpandFileList(const char* list, std::vector<std::string>* out, bool imagesOnly) {
    if (!list || !out) return false;
    const std::string directory = list;
    const char* name = list + directory.size() + 1;
    // A single chosen file comes as its whole path alone.
    if (!*name) {
        if (!directory.empty()) out->push_back(directory);
        return true;
    }
    for (; *name; name += std::strlen(name) + 1) {
        if (imagesOnly && !docIsImageFile(name, 0, 0)) continue;
        out->push_back(JoinPath(directory, name));
    }
    return true;
}
