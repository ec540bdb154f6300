// The size a new record's image file will take, for the room tests of the
// volume that receives it.
#include <unistd.h>

#include "document.h"
#include "insert_source.h"
#include "kpx/buffers.h"
#include "kpx/overlays.h"
#include "util.h"
#include "zylbase/image_properties.h"
#include "zylutil/files.h"

namespace arc_util_image_size {

int g_sourceKind = 0;

// The archive's file type setting that stores overlays with the image.
constexpr int kFileTypeWithOverlay = 14;

bool fileSize(const std::string& path, int64_t* size) {
    tagSYSFILESTATUS status{};
    if (!sysFileStatus(path.c_str(), &status) || (status.dwAttributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
    *size = static_cast<int64_t>(status.ullSize);
    return true;
}

}  // namespace arc_util_image_size

int arcInsertionSourceKind() { return arc_util_image_size::g_sourceKind; }
void arcSetInsertionSourceKind(int kind) { arc_util_image_size::g_sourceKind = kind; }

int64_t CArcUtil::GetImageFileSize(WORD buffer, const std::string& path, CArcDoc* doc) {
    using arc_util_image_size::fileSize;
    int64_t size = 0;
    if (arcInsertionSourceKind() != kArcInsertFromBuffer) return fileSize(path, &size) ? size : 0;
    char bufferFile[MAX_PATH] = {};
    imgGetFileName(buffer, bufferFile, sizeof bufferFile);
    if (bufferFile[0] && ::access(bufferFile, R_OK) == 0 && fileSize(bufferFile, &size)) return size;
    // Estimated from the pixels; in 64 bits, so that a large image does
    // not wrap to a small or negative size.
    WORD width = 0, height = 0;
    const int64_t depth = bmpGetDimension(buffer, &width, &height);
    size = static_cast<int64_t>(width) * height * depth * 4 / 3 + 2048;
    if (doc && doc->Settings().GetColumn3681() == arc_util_image_size::kFileTypeWithOverlay) size += ovlGetSize(buffer);
    return size;
}
