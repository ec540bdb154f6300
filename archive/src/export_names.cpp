// File names made from record names: the same rule for exporting and for
// sending, so that a record name never leads a file out of its folder.
#include <sys/stat.h>

#include "export_records.h"

std::string arcSanitisedRecordName(const std::string& recordName, int recordId) {
    std::string name = recordName.empty() ? "Record " + std::to_string(recordId) : recordName;
    for (char& c : name) {
        if (c == '"') c = '\'';
        else if (static_cast<unsigned char>(c) < 0x20 || std::string_view("<>/\\:*?|").find(c) != std::string::npos)
            c = '_';
    }
    if (name == "." || name == "..") name = "_";
    return name;
}

std::string arcUnusedTargetPath(const std::string& folder, const std::string& name, const std::string& extension) {
    const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    struct stat info;
    std::string path = base + name + extension;
    for (int counter = 1; ::lstat(path.c_str(), &info) == 0; ++counter)
        path = base + name + " " + std::to_string(counter) + extension;
    return path;
}
