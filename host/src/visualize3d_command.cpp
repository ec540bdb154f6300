#include "visualize3d_command.h"

#include <windows.h>

#include <iterator>
#include <string>

#include "displayed_image.h"
#include "hosa/commands.h"
#include "host_commands.h"
#include "kpx/buffers.h"
#include "named_exports.h"
#include "pixutil/visualize3d.h"
#include "resource.h"
#include "zylbase/image_buffers.h"

namespace host {
// Named: the host's sources are compiled together.
namespace visualize3d_local {

constexpr WORD kImageTag = 0x7A03;

decltype(&bmpxVisualizeStack3D) g_visualize = nullptr;

bool holdsImage(WORD buffer) { return buffer != KPX_NO_BUFFER && bmpGetType(buffer) != KPX_TYPE_EMPTY; }

// The stack in Src, else the displayed image.
WORD stackToShow() {
    const WORD source = opGetSource();
    return holdsImage(source) ? source : displayedImage();
}

// The lowest empty buffer other than `taken`, KPX_NO_BUFFER when none is.
WORD emptyBufferBesides(WORD taken) {
    for (int b = 1; b <= opGetImageCount(); ++b)
        if (WORD(b) != taken && !holdsImage(WORD(b)) && !imgIsBusy(WORD(b))) return WORD(b);
    return KPX_NO_BUFFER;
}

LRESULT CALLBACK onVisualize3D(tagHOSACMD* command) {
    const WORD source = stackToShow();
    if (command->nFlags & HOSACMD_QUERYSTATE) return enabledIf(g_visualize != nullptr && holdsImage(source));
    if (g_visualize == nullptr || !holdsImage(source)) return 0;
    // The views never go over the stack itself: a Dest that is the stack
    // (or none) gives way to an empty buffer, as does the second view.
    WORD dest = opGetDest();
    if (dest == KPX_NO_BUFFER || dest == source) dest = emptyBufferBesides(source);
    const WORD dest2 = emptyBufferBesides(dest);
    const int answer =
        g_visualize(source, opGetSource2(), dest, dest2 == source ? KPX_NO_BUFFER : dest2, nullptr, nullptr);
    if (answer == 1 && holdsImage(dest)) showImage(dest);
    return LRESULT(answer == 1);
}

}  // namespace visualize3d_local

bool loadVisualize3DCommand() {
    std::string missing;
    bindExport(LoadLibrary("pixutil.dll"), "bmpxVisualizeStack3D", visualize3d_local::g_visualize, missing);
    return missing.empty();
}

void registerVisualize3DCommand() {
    static const tagHOSAFUNC table[] = {
        {ID_IMAGE_VISUALIZE_3D, 0, 0, IDS_IMAGE_VISUALIZE_3D, visualize3d_local::kImageTag,
         &visualize3d_local::onVisualize3D},
    };
    HOSARegisterFuncs(&hostCommandTexts, table, UINT(std::size(table)), 0);
}

}  // namespace host
