#include "folder_size.h"

#include <filesystem>

CArcFolderSize::CArcFolderSize(std::string folder) : folder_(std::move(folder)) {
    if (!folder_.empty() && folder_.back() != '/' && folder_.back() != '\\') folder_ += '/';
}

bool CArcFolderSize::GetSizeBytes(uint64_t* bytes) const {
    namespace fs = std::filesystem;
    std::error_code ec;
    uint64_t total = 0;
    fs::recursive_directory_iterator it(folder_, ec);
    // A folder that is not there holds nothing.
    if (ec == std::errc::no_such_file_or_directory) ec.clear();
    // Links are counted as themselves, never followed; a folder that cannot
    // be listed ends the walk as a failure.
    for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
        std::error_code sizeError;
        if (!it->is_symlink(sizeError) && it->is_regular_file(sizeError)) {
            const uintmax_t size = it->file_size(sizeError);
            // A file deleted during the walk no longer counts.
            if (sizeError && sizeError != std::errc::no_such_file_or_directory) return false;
            if (!sizeError) total += size;
        }
    }
    if (ec) return false;
    *bytes = total;
    return true;
}

double CArcFolderSize::GetSizeMB() const {
    uint64_t bytes = 0;
    return GetSizeBytes(&bytes) ? static_cast<double>(bytes) / 1048576.0 : kUnreadable;
}
