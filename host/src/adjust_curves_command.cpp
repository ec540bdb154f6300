/*
 * Offers the curves adjustment of pixutil.dll as a single host command. Loading binds the
 * library's function to a global pointer, and registering connects the command id to
 * onAdjustCurves, which reads that pointer for both state queries and runs.
 */
#include "adjust_curves_command.h"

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
namespace adjust_curves {

constexpr WORD kImageTag = 0x7A03;
constexpr unsigned kNoMask = 0xFFFF;
constexpr BOOL kInteractive = TRUE;

using AdjustCurves = int (*)(unsigned source, unsigned destination, char* name, BOOL interactive, unsigned mask,
                             BOOL maskInverted, BOOL* executed);
// Another source of the host has a pointer of this name; the namespace keeps the two apart.
AdjustCurves g_adjustCurves = nullptr;

LRESULT CALLBACK onAdjustCurves(tagHOSACMD* command) {
    const WORD image = displayedImage();
    if (command->nFlags & HOSACMD_QUERYSTATE)
        return g_adjustCurves && image != KPX_NO_BUFFER ? HOSASTATE_ENABLED : HOSASTATE_DISABLED;
    if (!g_adjustCurves || image == KPX_NO_BUFFER) return 0;
    char settings[MAX_PATH] = "";
    BOOL executed = FALSE;
    // The displayed image is both source and destination, so the adjustment works in place.
    const int end = g_adjustCurves(image, image, settings, kInteractive, kNoMask, FALSE, &executed);
    // Only a result of 1 sends the image to the display again; any result is passed back to the
    // caller.
    if (end == 1) bmpToDisplay(image);
    return end;
}

}  // namespace adjust_curves

bool loadAdjustCurvesCommand() {
    std::string missing;
    bindExport(LoadLibrary("pixutil.dll"), "bmpxAdjustCurves", adjust_curves::g_adjustCurves, missing);
    return missing.empty();
}

void registerAdjustCurvesCommand() {
    static const tagHOSAFUNC table[] = {
        {ID_IMAGE_ADJUST_CURVES, 0, 0, IDS_IMAGE_ADJUST_CURVES, adjust_curves::kImageTag, &adjust_curves::onAdjustCurves},
    };
    HOSARegisterFuncs(&hostCommandTexts, table, UINT(std::size(table)), 0);
}

}  // namespace host
