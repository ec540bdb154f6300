/*
 * Resizes a stack into another buffer through a function of pixutil.dll. sourceStack and
 * destinationFor turn the Src and Dest operands into buffers, the library runs its dialog and the
 * resize, and the handler shows the destination on success. The query checks only the function and
 * the source; the destination is looked up when the command runs.
 */
#include "resize_3d_command.h"

#include <windows.h>

#include <iterator>
#include <string>

#include "displayed_image.h"
#include "hosa/commands.h"
#include "host_commands.h"
#include "kpx/buffers.h"
#include "kpx/stacks.h"
#include "named_exports.h"
#include "pixutil/zoom3d.h"
#include "resource.h"
#include "zylbase/image_buffers.h"

namespace host {
// Named: the host's sources are compiled together.
namespace resize_3d_local {

constexpr WORD kImageTag = 0x7A03;

using ZoomImage3D = int (*)(WORD source, WORD destination, tagBMPX_ZOOMINFO3D *info);
ZoomImage3D g_zoomImage3D = nullptr;

// A buffer with a single frame is no stack here. KPX_NO_BUFFER is ruled out before the engine is
// asked for a frame count.
bool holdsStack(WORD buffer) { return buffer != KPX_NO_BUFFER && bmpGetFrameCount(buffer) > 1; }

// The stack in Src, else the displayed one.
WORD sourceStack() {
    const WORD source = opGetSource();
    // The displayed image is returned untested and may be a single image or KPX_NO_BUFFER, so the
    // caller checks the result with holdsStack again.
    return holdsStack(source) ? source : displayedImage();
}

// Dest, or a free buffer when Dest is unset or is the source: the source
// stays as it was.
WORD destinationFor(WORD source) {
    const WORD destination = opGetDest();
    // For source 3, a Dest of 6 is taken, while a Dest of 3 gives the first free buffer.
    return destination != KPX_NO_BUFFER && destination != source ? destination : imgGetFirstFree();
}

LRESULT CALLBACK onResize3D(tagHOSACMD *command) {
    const WORD source = sourceStack();
    const bool ready = g_zoomImage3D && holdsStack(source);
    if (command->nFlags & HOSACMD_QUERYSTATE) return enabledIf(ready);
    if (!ready) return 0;
    const WORD destination = destinationFor(source);
    // The command can be enabled although no buffer is free; the run then ends here with 0, before
    // the dialog opens.
    if (destination == KPX_NO_BUFFER) return 0;
    // Nothing given: the dialog starts from the settings last confirmed.
    tagBMPX_ZOOMINFO3D info{0,
                            0,
                            0,
                            BMPX_ZOOM3D_UNSET_SIZE,
                            BMPX_ZOOM3D_UNSET_SIZE,
                            BMPX_ZOOM3D_UNSET_SIZE,
                            BMPX_ZOOM3D_UNSET_FACTOR,
                            BMPX_ZOOM3D_UNSET_FACTOR,
                            BMPX_ZOOM3D_UNSET_FACTOR,
                            BMPX_ZOOM3D_UNSET,
                            BMPX_ZOOM3D_UNSET,
                            BMPX_ZOOM3D_ASK | BMPX_ZOOM3D_FROM_SETTINGS | BMPX_ZOOM3D_NO_PALETTE_INTERPOLATION,
                            0,
                            0,
                            0,
                            0,
                            0};
    const int result = g_zoomImage3D(source, destination, &info);
    // Only a result of 1 brings up the destination; other results go back to the caller without
    // changing what is displayed.
    if (result == 1) showImage(destination);
    return LRESULT(result);
}

}  // namespace resize_3d_local

bool loadResize3DCommand() {
    std::string missing;
    bindExport(LoadLibrary("pixutil.dll"), "bmpxZoomImage3D", resize_3d_local::g_zoomImage3D, missing);
    return missing.empty();
}

void registerResize3DCommand() {
    static const tagHOSAFUNC table[] = {
        {ID_IMAGE_RESIZE_3D, 0, 0, IDS_IMAGE_RESIZE_3D, resize_3d_local::kImageTag, &resize_3d_local::onResize3D},
    };
    HOSARegisterFuncs(&hostCommandTexts, table, UINT(std::size(table)), 0);
}

}  // namespace host
