/*
 * Offers the library's colour depth dialog as a host command that converts the displayed image in
 * place. Loading binds the function pointer and registering enters the handler in the command
 * table. The handler serves state queries and runs alike, and both depend on the pointer and on a
 * displayed image.
 */
#include "colour_depth_command.h"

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

namespace host {
namespace {

constexpr WORD kImageTag = 0x7A03;
constexpr HWND kOpenPreviewWindow = nullptr;

using ChangeColorDepthDlg = int (*)(unsigned source, unsigned destination, HWND previewWindow);
ChangeColorDepthDlg g_changeColorDepth = nullptr;

LRESULT CALLBACK onChangeColorDepth(tagHOSACMD* command) {
    const WORD image = displayedImage();
    if (command->nFlags & HOSACMD_QUERYSTATE)
        return g_changeColorDepth && image != KPX_NO_BUFFER ? HOSASTATE_ENABLED : HOSASTATE_DISABLED;
    if (!g_changeColorDepth || image == KPX_NO_BUFFER) return 0;
    // The same buffer is passed as source and destination, so the result replaces the image.
    const int end = g_changeColorDepth(image, image, kOpenPreviewWindow);
    // The view is redrawn for result 1 only; other results are just passed on.
    if (end == 1) bmpToDisplay(image);
    return end;
}

}  // namespace

bool loadColourDepthCommand() {
    std::string missing;
    bindExport(LoadLibrary("pixutil.dll"), "bmpxChangeColorDepthDlg", g_changeColorDepth, missing);
    return missing.empty();
}

void registerColourDepthCommand() {
    static const tagHOSAFUNC table[] = {
        {ID_IMAGE_COLOR_DEPTH, 0, 0, IDS_IMAGE_COLOR_DEPTH, kImageTag, &onChangeColorDepth},
    };
    HOSARegisterFuncs(&hostCommandTexts, table, UINT(std::size(table)), 0);
}

}  // namespace host
