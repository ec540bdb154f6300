/*
 * Opens a transform dialog, bound by name at run time, on the displayed image and redraws that
 * image when the dialog is confirmed. Loading sets g_transformImage, registering connects
 * onTransformImage to its command, and a null pointer keeps the handler idle in between.
 */
#include "transform_image_command.h"

#include <windows.h>

#include <iterator>
#include <string>

#include "displayed_image.h"
#include "hosa/commands.h"
#include "host_commands.h"
#include "kpx/buffers.h"
#include "kpx/display.h"
#include "named_exports.h"
#include "resource.h"
#include "zylbase/image_buffers.h"

// Declared without a body because the code only names a pointer to it and passes null.
struct tagBMPX_AFFINTRAFO;

namespace host {
// Named: the host's sources are compiled together.
namespace transform_image_local {

constexpr WORD kImageTag = 0x7A03;
constexpr int kConfirmed = 1;

using TransformImageDialog = DWORD (*)(DWORD source, DWORD destination, DWORD reference, tagBMPX_AFFINTRAFO* trafo);
TransformImageDialog g_transformImage = nullptr;

LRESULT CALLBACK onTransformImage(tagHOSACMD* command) {
    const WORD image = displayedImage();
    if (command->nFlags & HOSACMD_QUERYSTATE)
        return enabledIf(g_transformImage && image != KPX_NO_BUFFER);
    if (!g_transformImage || image == KPX_NO_BUFFER) return 0;
    // The image is given as source and destination, so the result replaces it in its own buffer.
    // Source 2 goes along unchecked, since the command does not depend on it being set.
    const DWORD end = g_transformImage(image, image, opGetSource2(), nullptr);
    // Other answers skip the redraw but still go back to the caller unchanged.
    if (end == kConfirmed) bmpToDisplay(image);
    return LRESULT(end);
}

}  // namespace transform_image_local

bool loadTransformImageCommand() {
    std::string missing;
    bindExport(LoadLibrary("pixutil.dll"), "bmpxAffinTransformImageDlg", transform_image_local::g_transformImage,
               missing);
    return missing.empty();
}

void registerTransformImageCommand() {
    static const tagHOSAFUNC table[] = {
        {ID_IMAGE_TRANSFORM, 0, 0, IDS_IMAGE_TRANSFORM, transform_image_local::kImageTag,
         &transform_image_local::onTransformImage},
    };
    HOSARegisterFuncs(&hostCommandTexts, table, UINT(std::size(table)), 0);
}

}  // namespace host
