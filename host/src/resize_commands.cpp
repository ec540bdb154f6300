/*
 * Offers two ways to resize the displayed image in its own buffer, each through its own function
 * of pixutil.dll. Both handlers follow one pattern: answer the state query, check the function and
 * the image, call the library with the image as source and destination, and refresh the views on a
 * result of 1.
 */
#include "resize_commands.h"

#include <windows.h>

#include <iterator>
#include <string>

#include "displayed_image.h"
#include "hosa/commands.h"
#include "host_commands.h"
#include "kpx/buffers.h"
#include "kpx/display.h"
#include "named_exports.h"
#include "pixutil/zoom.h"
#include "resource.h"

namespace host {
// Named: the host's sources are compiled together.
namespace resize_local {

constexpr WORD kImageTag = 0x7A03;

using ZoomImage = DWORD (*)(DWORD source, DWORD destination, tagBMPX_ZOOMINFO* info);
using ZoomBitmapDialog = DWORD (*)(DWORD source, DWORD destination);
// Each handler tests only its own pointer, so the state of one command does not depend on the
// other's function.
ZoomImage g_zoomImage = nullptr;
ZoomBitmapDialog g_zoomBitmapDialog = nullptr;

LRESULT CALLBACK onResize(tagHOSACMD* command) {
    if (command->nFlags & HOSACMD_QUERYSTATE) return enabledIf(g_zoomImage && displayedImage() != KPX_NO_BUFFER);
    const WORD image = displayedImage();
    // Repeats the query's conditions, because a run may arrive without a query before it.
    if (!g_zoomImage || image == KPX_NO_BUFFER) return 0;
    // Nothing given: the dialog starts from the settings last confirmed.
    tagBMPX_ZOOMINFO info{0,
                          0,
                          BMPX_ZOOM_NOT_GIVEN_SIZE,
                          BMPX_ZOOM_NOT_GIVEN_SIZE,
                          BMPX_ZOOM_NOT_GIVEN,
                          BMPX_ZOOM_NOT_GIVEN,
                          BMPX_ZOOM_NOT_GIVEN_SIZE,
                          BMPX_ZOOM_NOT_GIVEN_SIZE,
                          BMPX_ZOOM_ASK | BMPX_ZOOM_NO_PALETTE_INTERPOLATION};
    // Source and destination are the same buffer, so a successful resize replaces the original
    // pixels.
    const DWORD result = g_zoomImage(image, image, &info);
    // The views are refreshed only when the result is 1; any other result is returned as it came,
    // without a redraw.
    if (result == 1) bmpToDisplay(image);
    return LRESULT(result);
}

LRESULT CALLBACK onZoomImage(tagHOSACMD* command) {
    if (command->nFlags & HOSACMD_QUERYSTATE) return enabledIf(g_zoomBitmapDialog && displayedImage() != KPX_NO_BUFFER);
    const WORD image = displayedImage();
    if (!g_zoomBitmapDialog || image == KPX_NO_BUFFER) return 0;
    // No settings are passed in here, unlike in onResize: the function takes just the two buffers.
    const DWORD result = g_zoomBitmapDialog(image, image);
    if (result == 1) bmpToDisplay(image);
    return LRESULT(result);
}

}  // namespace resize_local

bool loadResizeCommands() {
    std::string missing;
    // Loaded once for both exports. The handle is not released here, since the bound pointers lead
    // into the module.
    const HMODULE library = LoadLibrary("pixutil.dll");
    bindExport(library, "bmpxZoomImage", resize_local::g_zoomImage, missing);
    bindExport(library, "bmpxZoomBitmapDlg", resize_local::g_zoomBitmapDialog, missing);
    return missing.empty();
}

void registerResizeCommands() {
    static const tagHOSAFUNC table[] = {
        {ID_IMAGE_RESIZE, 0, 0, IDS_IMAGE_RESIZE, resize_local::kImageTag, &resize_local::onResize},
        {ID_IMAGE_ZOOM_IMAGE, 0, 0, IDS_IMAGE_ZOOM_IMAGE, resize_local::kImageTag, &resize_local::onZoomImage},
    };
    HOSARegisterFuncs(&hostCommandTexts, table, UINT(std::size(table)), 0);
}

}  // namespace host
