#include "copy_image_file.h"

#include <filesystem>

#include "kpx/buffers.h"
#include "kpx/colour.h"
#include "zylbase/image_files.h"

namespace arc_copy_image_file {

// The text from the last '.' of the file name ("" without one).
std::string extensionOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\"), dot = path.find_last_of('.');
    return dot == std::string::npos || (slash != std::string::npos && dot < slash) ? std::string() : path.substr(dot);
}

}  // namespace arc_copy_image_file

bool arcCopyImageFile(const std::string& source, const std::string& target, unsigned flags) {
    using arc_copy_image_file::extensionOf;
    if (!(flags & 1) && extensionOf(source) == extensionOf(target)) {
        std::error_code ec;
        return std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing, ec);
    }
    const WORD buffer = imgAlloc(1, 1, 1);
    if (buffer == 0xFFFF) return false;
    const bool loaded = imgLoad(buffer, source.c_str());
    bool copied = loaded && imgSave(buffer, target.c_str(), tifGetCompression());
    // A format of one byte a sample (JPEG) takes a deeper image through its
    // display map, as the user sees it.
    if (loaded && !copied) {
        const WORD narrow = imgAlloc(1, 1, 1);
        copied = narrow != 0xFFFF && imgCvtTo8Bit(buffer, narrow) && imgSave(narrow, target.c_str(), tifGetCompression());
        if (narrow != 0xFFFF) imgFree(narrow);
    }
    imgFree(buffer);
    return copied;
}
