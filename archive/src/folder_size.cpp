#include "folder_size.h"

#include <filesystem>

CArcFolderSize::CArcFolderSize(std::string folder) : folder_(std::move(folder)) {
    if (!folder_.empty() && folder_.back() != '/' && folder_.back() != '\\') folder_ += '/';
}

double CArcFolderSize::GetSizeMB() const {
    namespace fs = std::filesystem;
    std::error_code ec;
    uintmax_t bytes = 0;
    // Links are counted as themselves, never followed.
    for (fs::recursive_directory_iterator it(folder_, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        std::error_code sizeError;
        if (it->is_regular_file(sizeError) && !it->is_symlink(sizeError)) {
            const uintmax_t size = it->file_size(sizeError);
            if (!sizeError) bytes += size;
        }
    }
    return static_cast<double>(bytes) / 1048576.0;
}
