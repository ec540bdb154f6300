/*
 * Aligns the first operand image to the second and puts the result into the destination operand,
 * using a function bound from pixutil.dll. The menu state and the command itself both depend on
 * alignable, so they apply the same conditions. One global record goes into every call.
 */
#include "align_images_command.h"

#include <windows.h>

#include <iterator>
#include <string>

#include "hosa/commands.h"
#include "host_commands.h"
#include "image_operands.h"
#include "kpx/buffers.h"
#include "named_exports.h"
#include "pixutil/align_images.h"
#include "resource.h"
#include "zylbase/image_buffers.h"

namespace host {
// Named: the host's sources are compiled together.
namespace align_images_local {

constexpr WORD kImageTag = 0x7A03;
constexpr double kDefaultSampling = 0.4;

decltype(&bmpxMultiAlignImages) g_align = nullptr;

// The user's last choices and result.
tagBMPX_MULTIALIGN initialRecord() {
    tagBMPX_MULTIALIGN record{};
    record.cbSize = sizeof record;
    record.dZoom = 1.0;
    record.dSampling = kDefaultSampling;
    return record;
}
tagBMPX_MULTIALIGN g_record = initialRecord();

bool alignable(const ImageOperands& o) {
    // Both sources must hold an image and must not be the same one. The destination only has to be
    // chosen; it may still be empty.
    return g_align != nullptr && bufferHoldsImage(o.first) && bufferHoldsImage(o.second) &&
           !imgIsSame(o.first, o.second) && o.destination != KPX_NO_BUFFER;
}

LRESULT CALLBACK onAlignImages(tagHOSACMD* command) {
    const ImageOperands o = imageOperands();
    if (command->nFlags & HOSACMD_QUERYSTATE) return enabledIf(alignable(o));
    if (!alignable(o)) return 0;
    // The record outlives the call, so the flag is cleared before each run and not just once at
    // the start.
    g_record.dwFlags &= ~BMPX_MALIGN_NODIALOG;
    const int result = g_align(o.first, o.second, o.destination, &g_record);
    if (result == IDOK) showImage(o.destination);
    return result;
}

}  // namespace align_images_local

bool loadAlignImagesCommand() {
    std::string missing;
    bindExport(LoadLibrary("pixutil.dll"), "bmpxMultiAlignImages", align_images_local::g_align, missing);
    // A null pointer makes alignable false, which greys the command and keeps it from calling the
    // library.
    if (!missing.empty()) align_images_local::g_align = nullptr;
    return missing.empty();
}

void registerAlignImagesCommand() {
    using namespace align_images_local;
    static const tagHOSAFUNC table[] = {
        {ID_IMAGE_ALIGN_IMAGES, 0, 0, IDS_IMAGE_ALIGN_IMAGES, kImageTag, &onAlignImages},
    };
    HOSARegisterFuncs(&hostCommandTexts, table, UINT(std::size(table)), 0);
}

}  // namespace host
