// The image path that a database link carries, joined to a documents
// folder. The input is the path. Either it is refused with the report's
// error 1025, or the file it names lies below the folder.
#include "linked_image_file.h"
#include "report_errors.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = (std::filesystem::temp_directory_path() / "orv-fuzz-documents").string();
    static const bool made = std::filesystem::create_directories(folder) || true;
    (void)made;
    const std::string path(reinterpret_cast<const char*>(data), size);
    if (path.find('\0') != std::string::npos) return 0;
    std::string file;
    try {
        file = repLinkedImageFile(folder, path);
    } catch (CException* e) {
        if (repErrorNumber(e) != 1025) std::abort();
        e->Delete();
        return 0;
    }
    const auto inside = std::filesystem::path(file).lexically_normal().lexically_relative(folder);
    if (file.compare(0, folder.size() + 1, folder + "/") != 0 || inside.empty() || *inside.begin() == "..")
        std::abort();
    return 0;
}
