#pragma once
// What the file calls need to know about a path or an open file, and the
// Windows attributes kept for it (see win/files.h for the mapping).
#include <sys/types.h>

#include <cstdint>
#include <string>

#include "win/types.h"

namespace orv_win_detail {

// The path with every '\' turned into '/'.
std::string nativePath(const char* path);

// Sets the last error from errno for a failed call on a path; a missing
// folder on the way gives ERROR_PATH_NOT_FOUND, a missing last part
// ERROR_FILE_NOT_FOUND.
void setPathError(const std::string& path, int err);

struct FileFacts {
    bool isDirectory = false;
    mode_t mode = 0;
    uint64_t size = 0;
    FILETIME creation{};
    FILETIME lastAccess{};
    FILETIME lastWrite{};
    // A file without any write permission bit.
    bool readOnly() const;
};

// False with errno set when the path or file cannot be examined.
bool pathFacts(const std::string& path, FileFacts& facts);
bool handleFacts(int fd, FileFacts& facts);

// The Windows attributes of an examined path.
DWORD windowsAttributes(const std::string& path, const FileFacts& facts);
// The attribute bits kept in the extended attribute (0 when none).
DWORD storedAttributes(const std::string& path);
// Sets the Windows attributes of a path; false with the last error set.
bool applyAttributes(const std::string& path, DWORD attributes);

}  // namespace orv_win_detail
