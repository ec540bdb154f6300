/*
 * Turns a stored image path into a file path under a given folder: it checks the path's text, then
 * where both paths lead once links are resolved, and raises an error when either check refuses it.
 */
#include "linked_image_file.h"

#include "rep_util.h"
#include "report_errors.h"

#include <filesystem>

namespace {

constexpr int kPathFailed = 1025;
constexpr UINT kStrNoRecordImage = 2504;

}  // namespace

std::string repLinkedImageFile(const std::string& folder, std::string imagePath) {
    for (char& c : imagePath)
        if (c == '\\') c = '/';
    const std::filesystem::path relative(imagePath);
    bool safe = !folder.empty() && !imagePath.empty() && relative.is_relative() &&
                imagePath.find(':') == std::string::npos;
    for (const auto& part : relative)
        if (part == "..") safe = false;
    if (safe) {
        std::error_code error;
        const auto base = std::filesystem::weakly_canonical(folder, error);
        const auto file = error ? base : std::filesystem::weakly_canonical(std::filesystem::path(folder) / relative, error);
        // For the folder /r/docs and the image a\b.png this is a/b.png; a leading ".." means a
        // link led outside, and "." is the folder itself.
        const auto inside = file.lexically_relative(base);
        safe = !error && !inside.empty() && *inside.begin() != ".." && inside != ".";
    }
    if (!safe) repThrowError(kPathFailed, 5060284, MAKEINTRESOURCE(kStrNoRecordImage));
    return CRepUtil::JoinPath(folder, imagePath.c_str());
}
